// Kinds of the tree that are aggregate calls (typed aggregates and the generic aggregate forms).
#pragma once

#include "ast/kind.h"

namespace tessoran::ast {

// Whether a node of kind `k` computes one value over a group of rows. Window calls are not
// counted: they are a kind of their own.
bool is_aggregate_kind(Kind k) noexcept;

}  // namespace tessoran::ast
