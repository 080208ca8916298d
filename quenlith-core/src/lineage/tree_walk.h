#pragma once
// Small reads of the syntax tree shared by the lineage walks.
#include <utility>

#include "ast/all.h"
#include "ast/kind_ops.h"

namespace quenlith::lineage {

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

// The first argument of a date function that names a date part (DATEADD(day, 1, d)) or is a
// quoted text is no column: that argument, or null.
const tessoran::ast::Expression* date_part_argument(const tessoran::ast::Function& call);

}  // namespace quenlith::lineage
