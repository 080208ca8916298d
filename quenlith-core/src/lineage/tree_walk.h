#pragma once
// Small reads of the syntax tree shared by the lineage walks.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "ast/all.h"
#include "ast/kind_ops.h"

namespace quenlith::lineage {

// The name a derived table without alias goes by.
inline constexpr std::string_view kUnnamedDerived = "__derived__";

// Calls fn on every node that the payload of `e` holds directly.
template <class F>
void each_child(const tessoran::ast::Expression& e, F&& fn) {
  void* payload = const_cast<void*>(e.raw());
  if (!payload) return;
  tessoran::ast::ops_of(e.kind()).each_child(
      payload,
      [](void* ctx, tessoran::ast::Expression& child) {
        (*static_cast<std::remove_reference_t<F>*>(ctx))(std::as_const(child));
      },
      &fn);
}

// The text upper-cased in ASCII letters only.
std::string ascii_upper(std::string_view text);

// Whether `word` is one of `words`.
template <std::size_t N>
bool contains(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// A table's name with its schema and catalog, joined by dots, unquoted.
std::string dotted_name(const tessoran::ast::TableRef& table);

// The first argument of a date function that names a date part (DATEADD(day, 1, d)) or is a
// quoted text is no column: that argument, or null.
const tessoran::ast::Expression* date_part_argument(const tessoran::ast::Function& call);

}  // namespace quenlith::lineage
