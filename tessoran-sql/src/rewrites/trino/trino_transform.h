// Trino output (also Dune's): the node transform and its interval-unit reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> trino_transform_expr(ast::Expression node);
// The kinds some rule of `trino_transform_expr` rewrites; a node of any other kind comes back as
// it came.
extern const KindSet kTrinoRewrittenKinds;

// '5 days' as ("5", DAY): a value and a unit word (YEAR ... MICROSECOND, singular or plural)
// separated by white space; anything else gives nothing.
std::optional<std::pair<std::string, ast::IntervalUnitSpec>> trino_interval_unit(
    std::string_view text);

}  // namespace tessoran::rewrites
