#include "rewrites/common/source_meaning.h"

#include <optional>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "dialects/semantics.h"
#include "rewrites/common/date_unit_calls.h"
#include "rewrites/common/number_types.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using dialects::Division;
using dialects::NullOrdering;

struct NullOrders {
  NullOrdering source;
  NullOrdering target;

  void make_explicit(std::vector<ast::Ordered>& items) const {
    for (ast::Ordered& item : items) {
      if (item.nulls_first) continue;
      const std::optional<bool> meant = dialects::default_nulls_first(source, item.desc);
      if (meant != dialects::default_nulls_first(target, item.desc)) item.nulls_first = meant;
    }
  }
  void make_explicit(std::optional<std::vector<ast::Ordered>>& items) const {
    if (items) make_explicit(*items);
  }
  void make_explicit(std::optional<ast::OrderBy>& order) const {
    if (order) make_explicit(order->expressions);
  }

  // The ORDER BY lists the node itself holds (not those of nodes below it).
  void apply(Expression& node) const {
    switch (node.kind()) {
      case Kind::Select: {
        auto& select = node.get<Kind::Select>();
        make_explicit(select.order_by);
        if (select.windows)
          for (ast::NamedWindow& window : *select.windows) make_explicit(window.spec.order_by);
        return;
      }
      case Kind::Union: return make_explicit(node.get<Kind::Union>().order_by);
      case Kind::Intersect: return make_explicit(node.get<Kind::Intersect>().order_by);
      case Kind::Except: return make_explicit(node.get<Kind::Except>().order_by);
      case Kind::Subquery: return make_explicit(node.get<Kind::Subquery>().order_by);
      case Kind::WindowFunction:
        return make_explicit(node.get<Kind::WindowFunction>().over.order_by);
      case Kind::Window: return make_explicit(node.get<Kind::Window>().order_by);
      case Kind::GroupConcat: return make_explicit(node.get<Kind::GroupConcat>().order_by);
      case Kind::StringAgg: return make_explicit(node.get<Kind::StringAgg>().order_by);
      case Kind::ArrayAgg: return make_explicit(node.get<Kind::ArrayAgg>().order_by);
      default: return;
    }
  }
};

// `a / b` written so that the target computes the source's quotient (a cast to DECIMAL or to
// DOUBLE, as the target's data says). Operands are typed as the
// source types them; an operand of unknown type is taken to be an integer where that is the
// safe guess (a cast to DOUBLE keeps a real quotient real), and left alone where it is not (an
// integer division of a fraction would truncate it), unless the target's integer division
// truncates only integers.
Expression keep_quotient(Expression node, Division source,
                         const dialects::DialectSemantics& target) {
  auto& op = node.get<Kind::Div>();
  const NumberType left = number_type(op.left, source);
  const NumberType right = number_type(op.right, source);
  if (left == NumberType::NonInteger || right == NumberType::NonInteger) return node;
  if (source == Division::Integer) {
    const bool integers = left == NumberType::Integer && right == NumberType::Integer;
    if (!integers && !target.integer_division_of_any_type) return node;
    return Expression::make<Kind::IntDiv>(
        ast::BinaryFunc{.this_ = std::move(op.left), .expression = std::move(op.right)});
  }
  op.left = make_cast(std::move(op.left), target.decimal_quotients
                                              ? ast::DataType(ast::DataType::Decimal{})
                                              : ast::DataType(ast::DataType::Double{}));
  return node;
}

}  // namespace

Expression keep_source_meaning(Expression statement, DialectType read, DialectType write) {
  if (read == write) return statement;
  const dialects::DialectSemantics& from = dialects::dialect_semantics(read);
  const dialects::DialectSemantics& to = dialects::dialect_semantics(write);
  const bool orders = from.null_ordering != NullOrdering::Unknown &&
                      to.null_ordering != NullOrdering::Unknown &&
                      from.null_ordering != to.null_ordering;
  const bool divides = from.division != Division::Unknown && to.division != Division::Unknown &&
                       from.division != to.division;
  const NullOrders null_orders{from.null_ordering, to.null_ordering};
  visit_nodes(statement, [&](Expression& node) {
    make_date_unit_call_portable(node, from.datediff_whole_units);
    if (orders) null_orders.apply(node);
    if (divides && node.is(Kind::Div)) node = keep_quotient(std::move(node), from.division, to);
    return true;
  });
  return statement;
}

}  // namespace tessoran::rewrites
