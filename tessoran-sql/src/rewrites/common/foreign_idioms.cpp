#include "rewrites/common/foreign_idioms.h"

#include <string>
#include <utility>
#include <vector>

#include "rewrites/common/group_by_all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"
#include "rewrites/oracle/oracle_idioms.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace foreign_idioms {

// ARRAY(a, b, ...) read as a call (the Hive family's array constructor) as the bracketed
// constructor; ARRAY over a query and the empty ARRAY() stay calls.
ast::OptExpr array_call_as_constructor(ast::Function& call) {
  if (call.args.empty()) return std::nullopt;
  for (const Expression& arg : call.args)
    if (arg.is(Kind::Subquery) || arg.is(Kind::Select)) return std::nullopt;
  ast::ArrayConstructor array{.expressions = std::move(call.args), .bracket_notation = true};
  return Expression::make<Kind::ArrayFunc>(std::move(array));
}

Expression array_argument(Expression arg) {
  if (auto* call = arg.try_get<Kind::Function>(); call && upper_name(call->name) == "ARRAY")
    if (ast::OptExpr array = array_call_as_constructor(*call)) return std::move(*array);
  return arg;
}

Expression nvl2_as_case(Expression value, Expression present, Expression absent) {
  Expression test =
      Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(value), .not_ = true});
  return make_case(std::move(test), std::move(present), std::move(absent));
}

Result<ast::OptExpr> call_in_standard_form(Expression& node, ForeignIdiomTarget target) {
  auto& call = node.as<ast::Function>();
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  if (name == "ARRAY") return array_call_as_constructor(call);
  if (name == "TRUNC" && a.size() == 2)
    return trunc_with_format_as_date_trunc(node, target.dialect);
  if (name == "TRUNC") return clock_trunc_as_date(node);
  if (name == "DECODE") return target.decode ? decode_as_case(node) : std::nullopt;
  if (name == "NVL2" && a.size() == 3 && target.nvl2)
    return nvl2_as_case(std::move(a[0]), std::move(a[1]), std::move(a[2]));
  if ((name == "IF" || name == "IIF") && (a.size() == 2 || a.size() == 3) && target.if_call) {
    ast::OptExpr otherwise;
    if (a.size() == 3) otherwise = std::move(a[2]);
    return make_case(std::move(a[0]), std::move(a[1]), std::move(otherwise));
  }
  if (name == "TODATE" && a.size() == 1) return make_cast(std::move(a[0]), DataType::Date{});
  if (name == "TODATETIME" && a.size() == 1)
    return make_cast(std::move(a[0]), DataType::Timestamp{});
  return std::nullopt;
}

// A column, a literal or a placeholder, under an alias or bare: a projection item that holds no
// call, so the search for arrayJoin below need not enter it (most items are of these kinds).
bool holds_no_call(const Expression& item) {
  const Expression* e = &item;
  if (const auto* alias = e->try_get<Kind::Alias>()) e = &alias->this_;
  return in_kinds(kChildlessKinds, *e);
}

// ClickHouse's arrayJoin(a) in a projection gives a row per element, as UNNEST(a) there does. Two
// of them give every pair of elements in ClickHouse and the elements side by side with UNNEST, so
// a SELECT with more than one (in any of its own clauses) keeps them. A target without UNNEST
// refuses the one it would rewrite.
Result<void> array_join_as_unnest(Expression& select, ForeignIdiomTarget target) {
  // The arrayJoin calls below `root` that belong to this SELECT (not to a nested query).
  auto calls_below = [&](Expression& root) {
    std::vector<Expression*> calls;
    visit_inner_nodes(root, [&](Expression& e) {
      if (in_kinds(kChildlessKinds, e) || (&e != &select && in_kinds(kQueryKinds, e))) return false;
      if (!is_array_join_call(e)) return true;
      calls.push_back(&e);
      return false;
    });
    return calls;
  };
  std::size_t in_projection = 0;
  for (Expression& e : select.as<ast::Select>().expressions)
    if (!holds_no_call(e)) in_projection += calls_below(e).size();
  if (in_projection != 1) return {};
  std::vector<Expression*> calls = calls_below(select);
  if (calls.size() != 1) return {};
  if (!target.unnest)
    return std::unexpected(SqlError::unsupported("UNNEST", std::string(target.dialect)));
  Expression array = std::move(calls.front()->as<ast::Function>().args[0]);
  *calls.front() = Expression::make<Kind::Unnest>(ast::UnnestFunc{.this_ = std::move(array)});
  return {};
}

// EXPLODE in the LATERAL VIEWs of a SELECT (which the node walk does not enter) with its array
// argument in the constructor form, and over UNNEST when the target asks for it.
void rewrite_lateral_views(ast::Select& select, ForeignIdiomTarget target) {
  for (ast::LateralView& view : select.lateral_views) {
    Expression* argument = nullptr;
    if (view.this_.is(Kind::Explode) || view.this_.is(Kind::ExplodeOuter))
      argument = &view.this_.as<ast::UnaryFunc>().this_;
    else if (auto* call = view.this_.try_get<Kind::Function>();
             call && call->args.size() == 1 && upper_name(call->name) == "EXPLODE")
      argument = &call->args[0];
    if (!argument) continue;
    *argument = array_argument(std::move(*argument));
    if (!target.unnest_lateral_views) continue;
    // EXPLODE_OUTER keeps a row for an empty array: the view's OUTER once the call is UNNEST.
    view.outer = view.outer || view.this_.is(Kind::ExplodeOuter);
    view.this_ = Expression::make<Kind::Unnest>(ast::UnnestFunc{.this_ = std::move(*argument)});
  }
}

}  // namespace foreign_idioms

void select_clauses_in_standard_form(ast::Select& select, ForeignIdiomTarget target) {
  if (target.group_by_all) group_by_all_as_list(select);
  foreign_idioms::rewrite_lateral_views(select, target);
}

Result<ast::OptExpr> select_in_standard_form(Expression& node, ForeignIdiomTarget target,
                                             bool may_hold_array_join) {
  if (may_hold_array_join)
    if (Result<void> s = foreign_idioms::array_join_as_unnest(node, target); !s)
      return std::unexpected(std::move(s.error()));
  if (ast::OptExpr out = rownum_filter_as_limit(node)) return out;
  return target.level_series ? connect_by_level_as_series(node) : std::nullopt;
}

Result<ast::OptExpr> foreign_idiom_in_standard_form(Expression& node, ForeignIdiomTarget target) {
  switch (node.kind()) {
    case Kind::Function: return foreign_idioms::call_in_standard_form(node, target);
    case Kind::Decode: return target.decode ? decode_as_case(node) : std::nullopt;
    case Kind::Nvl2: {
      if (!target.nvl2) return std::nullopt;
      auto f = std::move(node).take<ast::Nvl2Func>();
      return foreign_idioms::nvl2_as_case(std::move(f.this_), std::move(f.true_value),
                                          std::move(f.false_value));
    }
    case Kind::IfFunc: {
      if (!target.if_call) return std::nullopt;
      auto f = std::move(node).take<ast::IfFunc>();
      return make_case(std::move(f.condition), std::move(f.true_value), std::move(f.false_value));
    }
    case Kind::Add:
    case Kind::Sub: return clock_day_arithmetic_as_interval(node);
    case Kind::TruncFunc: return clock_trunc_as_date(node);
    case Kind::Select:
      select_clauses_in_standard_form(node.as<ast::Select>(), target);
      return select_in_standard_form(node, target, /*may_hold_array_join=*/true);
    default: return std::nullopt;
  }
}

}  // namespace tessoran::rewrites
