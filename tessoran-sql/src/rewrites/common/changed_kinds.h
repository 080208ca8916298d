// The kinds of node a rule may change, as tables indexed by kind, for node transforms that name
// them (the walk hands such a transform no node of another kind). A shared rule's table sits
// beside its declaration; a target's table joins those of the shared rules it calls with the
// cases of its own rules, all at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ast/expression.h"
#include "ast/kind.h"
#include "ast/kind_set.h"

namespace tessoran::rewrites {

using ast::kind_set;
using ast::KindSet;

// Every kind whose record is `R`: for the rules that read the record whatever its kind.
template <class R>
constexpr KindSet kinds_with_record() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return KindSet{std::is_same_v<ast::RecordOf<static_cast<ast::Kind>(I)>, R>...};
  }
  (std::make_index_sequence<ast::kKindCount>{});
}

// The kinds of the rows of a table of rules by kind (rows with a `kind` member).
template <class Rows>
constexpr KindSet kinds_of_rows(const Rows& rows) {
  KindSet set{};
  for (const auto& row : rows) set[static_cast<std::size_t>(row.kind)] = true;
  return set;
}

// The `name` of each row of such a table, indexed by its kind (empty for other kinds): a rule
// asks it once per node instead of comparing the kind with each row.
template <class Rows>
constexpr std::array<std::string_view, ast::kKindCount> names_by_kind(const Rows& rows) {
  std::array<std::string_view, ast::kKindCount> names{};
  for (const auto& row : rows) names[static_cast<std::size_t>(row.kind)] = row.name;
  return names;
}

// Whether `node` is of a kind in `set`: a rule whose kinds a table names is asked only then.
inline bool in_kinds(const KindSet& set, const ast::Expression& node) {
  return !node.empty() && set[static_cast<std::size_t>(node.kind())];
}

// Kinds a target's rules change only through an operand of other kinds (MySQL parenthesises a
// comparison's JSON arrow operand and leaves every other comparison as it is): such a node is
// handed to the rules only when one of the nodes it holds is of `operand_kinds`.
struct OperandGate {
  KindSet kinds;
  KindSet operand_kinds;
};

// The kinds in any of the sets.
template <class... Sets>
constexpr KindSet any_of_kinds(const Sets&... sets) {
  KindSet out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = (sets[i] || ...);
  return out;
}

}  // namespace tessoran::rewrites
