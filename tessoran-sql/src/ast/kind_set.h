// A set of node kinds as a table indexed by kind, built at compile time from a list.
#pragma once

#include <array>
#include <cstddef>

#include "ast/kind.h"

namespace tessoran::ast {

using KindSet = std::array<bool, kKindCount>;

template <std::size_t N>
constexpr KindSet kind_set(const Kind (&kinds)[N]) {
  KindSet set{};
  for (Kind k : kinds) set[static_cast<std::size_t>(k)] = true;
  return set;
}

}  // namespace tessoran::ast
