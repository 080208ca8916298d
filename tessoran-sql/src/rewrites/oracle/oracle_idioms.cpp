#include "rewrites/oracle/oracle_idioms.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/aggregate_kinds.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using ast::PseudocolumnType;

bool is_pseudocolumn(const Expression& e, PseudocolumnType type) {
  const auto* p = e.try_get<Kind::Pseudocolumn>();
  return p && p->kind == type;
}

std::size_t count_pseudocolumns(Expression& root, PseudocolumnType type) {
  std::size_t n = 0;
  visit_nodes(root, [&](const Expression& e) {
    n += is_pseudocolumn(e, type);
    return true;
  });
  return n;
}

bool is_rownum_name(const ast::Identifier& id) { return upper_name(id.name) == "ROWNUM"; }

// Whether a select list or derived table below `root` names an output ROWNUM, as the usual
// `ROW_NUMBER() OVER (…) AS rownum` of a subquery does. Dialects other than Oracle read an
// unquoted ROWNUM as the pseudocolumn too, and there it is that column, not a row count.
bool names_a_rownum_column(Expression& root) {
  bool found = false;
  visit_nodes(root, [&](const Expression& e) {
    if (const auto* alias = e.try_get<Kind::Alias>()) {
      found = found || is_rownum_name(alias->alias);
      for (const ast::Identifier& c : alias->column_aliases) found = found || is_rownum_name(c);
    } else if (const auto* sub = e.try_get<Kind::Subquery>()) {
      for (const ast::Identifier& c : sub->column_aliases) found = found || is_rownum_name(c);
    }
    return !found;
  });
  return found;
}

// Calls that work on groups of rows (and plain calls, which may), whose result would change if
// the rows were cut before them.
bool works_on_row_groups(const Expression& e) {
  const Kind k = e.kind();
  return k == Kind::Function || k == Kind::WindowFunction || ast::is_aggregate_kind(k);
}

bool works_on_row_groups_below(Expression& root) {
  bool found = false;
  visit_nodes(root, [&](const Expression& n) {
    found = found || works_on_row_groups(n);
    return !found;
  });
  return found;
}

// The largest value of `pseudo` that `test` admits, for `pseudo <= n`, `pseudo < n` and
// `pseudo = n` in either order of operands, n a whole number.
std::optional<long long> upper_bound_of(const Expression& test, PseudocolumnType pseudo) {
  Kind kind = test.kind();
  if (!(kind == Kind::Lte || kind == Kind::Lt || kind == Kind::Gte || kind == Kind::Gt ||
        kind == Kind::Eq))
    return std::nullopt;
  const auto* op = &test.as<ast::BinaryOp>();
  const bool left_is_pseudo = is_pseudocolumn(op->left, pseudo);
  if (!left_is_pseudo && !is_pseudocolumn(op->right, pseudo)) return std::nullopt;
  std::optional<long long> n = whole_number_literal(left_is_pseudo ? op->right : op->left);
  if (!n) return std::nullopt;
  if (kind == Kind::Eq) return *n == 1 ? n : std::nullopt;
  if (!left_is_pseudo) kind = kind == Kind::Gte ? Kind::Lte : kind == Kind::Gt ? Kind::Lt : kind;
  if (kind == Kind::Lte) return n;
  if (kind == Kind::Lt) return *n - 1;
  return std::nullopt;
}

// A conjunct of a condition (an operand through AND) that bounds a pseudocolumn.
struct BoundConjunct {
  Expression* node;
  Expression* parent;  // the AND holding `node`; null when `node` is the whole condition
  long long bound;
};

// False when no conjunct of `condition` can bound `pseudo`, found without the search's stack: the
// usual left-deep AND chain is followed in a loop, and a right operand that is itself an AND
// answers true (the search decides).
bool may_hold_bound(const Expression& condition, PseudocolumnType pseudo) {
  const Expression* node = &condition;
  for (; node->is(Kind::And); node = &node->as<ast::BinaryOp>().left) {
    const Expression& right = node->as<ast::BinaryOp>().right;
    if (right.is(Kind::And) || upper_bound_of(right, pseudo)) return true;
  }
  return upper_bound_of(*node, pseudo).has_value();
}

// The first conjunct of `condition` bounding `pseudo`; only the AND chain is searched.
std::optional<BoundConjunct> find_bound(Expression& condition, PseudocolumnType pseudo) {
  std::vector<std::pair<Expression*, Expression*>> stack{{&condition, nullptr}};
  while (!stack.empty()) {
    auto [node, parent] = stack.back();
    stack.pop_back();
    if (std::optional<long long> bound = upper_bound_of(*node, pseudo))
      return BoundConjunct{node, parent, *bound};
    if (node->is(Kind::And)) {
      auto& op = node->as<ast::BinaryOp>();
      stack.emplace_back(&op.right, node);
      stack.emplace_back(&op.left, node);
    }
  }
  return std::nullopt;
}

// `condition` without the conjunct: its AND is replaced by the other operand; the whole
// condition becomes empty when it was the conjunct.
void remove_conjunct(Expression& condition, const BoundConjunct& at) {
  if (!at.parent) {
    condition = Expression();
    return;
  }
  auto& op = at.parent->as<ast::BinaryOp>();
  Expression other = std::move(at.node == &op.left ? op.right : op.left);
  *at.parent = std::move(other);
}

bool is_dual(const Expression& e) {
  const auto* table = e.try_get<Kind::Table>();
  return table && !table->schema && !table->alias && upper_name(table->name.name) == "DUAL";
}

}  // namespace

ast::OptExpr decode_as_case(Expression& node) {
  ast::DecodeFunc decode;
  if (auto* typed = node.try_get<Kind::Decode>()) {
    decode = std::move(*typed);
  } else if (auto* call = node.try_get<Kind::Function>();
             call && call->args.size() >= 3 && upper_name(call->name) == "DECODE") {
    auto& a = call->args;
    decode.this_ = std::move(a[0]);
    std::size_t i = 1;
    for (; i + 1 < a.size(); i += 2)
      decode.search_results.emplace_back(std::move(a[i]), std::move(a[i + 1]));
    if (i < a.size()) decode.default_ = std::move(a[i]);
  } else {
    return std::nullopt;
  }
  auto operand = [](const Expression& e) {
    return e.is(Kind::Literal) || e.is(Kind::Column) || e.is(Kind::Paren) ? e.clone()
                                                                          : make_paren(e.clone());
  };
  auto is_null = [](Expression e) {
    return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e)});
  };
  ast::Case c;
  for (auto& [search, result] : decode.search_results) {
    Expression test;
    if (search.is(Kind::Null))
      test = is_null(operand(decode.this_));
    else if (search.is(Kind::Literal))
      test = make_binary(Kind::Eq, operand(decode.this_), std::move(search));
    else
      test = make_binary(Kind::Or, make_binary(Kind::Eq, operand(decode.this_), operand(search)),
                         make_paren(make_binary(Kind::And, is_null(operand(decode.this_)),
                                                is_null(operand(search)))));
    c.whens.emplace_back(std::move(test), std::move(result));
  }
  if (decode.default_) c.else_ = std::move(*decode.default_);
  return Expression::make<Kind::Case>(std::move(c));
}

namespace {

// The SELECT's only source when that is a subquery sorting its rows and taking all of them.
ast::Select* sole_sorted_source(ast::Select& sel) {
  if (!sel.from || sel.from->expressions.size() != 1 || !sel.joins.empty() ||
      !sel.lateral_views.empty())
    return nullptr;
  auto* sub = sel.from->expressions[0].try_get<Kind::Subquery>();
  if (!sub || sub->order_by || sub->limit || sub->offset) return nullptr;
  auto* inner = sub->this_.try_get<Kind::Select>();
  if (!inner || !inner->order_by || inner->limit || inner->offset || inner->fetch || inner->top)
    return nullptr;
  return inner;
}

}  // namespace

ast::OptExpr rownum_filter_as_limit(Expression& node) {
  auto* sel = node.try_get<Kind::Select>();
  if (!sel || !sel->where_clause || sel->limit || sel->offset || sel->fetch || sel->top ||
      sel->distinct || sel->distinct_on || sel->group_by || sel->having || sel->qualify ||
      sel->windows || sel->connect)
    return std::nullopt;
  Expression& condition = sel->where_clause->this_;
  // Most statements have no ROWNUM: answer them without the search.
  if (!may_hold_bound(condition, PseudocolumnType::Rownum)) return std::nullopt;
  std::optional<BoundConjunct> at = find_bound(condition, PseudocolumnType::Rownum);
  if (!at || count_pseudocolumns(node, PseudocolumnType::Rownum) != 1) return std::nullopt;
  if (names_a_rownum_column(node)) return std::nullopt;
  for (Expression& e : sel->expressions)
    if (works_on_row_groups_below(e)) return std::nullopt;
  if (sel->order_by)
    for (ast::Ordered& key : sel->order_by->expressions)
      if (works_on_row_groups_below(key.this_)) return std::nullopt;
  const long long bound = at->bound;
  remove_conjunct(condition, *at);
  if (condition.empty()) sel->where_clause.reset();
  ast::Limit limit{.this_ = make_number(std::to_string(bound < 0 ? 0 : bound))};
  // Over one sorted subquery and nothing else filtering, Oracle numbers the rows in the
  // subquery's order; a target may read a derived table's ORDER BY without LIMIT as no order at
  // all, so the limit goes beside the sort.
  if (ast::Select* sorted = sole_sorted_source(*sel); sorted && !sel->where_clause)
    sorted->limit = std::move(limit);
  else
    sel->limit = std::move(limit);
  return std::move(node);
}

ast::OptExpr connect_by_level_as_series(Expression& node) {
  auto* sel = node.try_get<Kind::Select>();
  if (!sel || !sel->connect || sel->connect->start || sel->connect->nocycle ||
      !sel->joins.empty() || !sel->lateral_views.empty())
    return std::nullopt;
  if (sel->from && !(sel->from->expressions.size() == 1 && is_dual(sel->from->expressions[0])))
    return std::nullopt;
  std::optional<long long> levels = upper_bound_of(sel->connect->connect, PseudocolumnType::Level);
  if (!levels) return std::nullopt;
  sel->connect.reset();
  visit_nodes(node, [](Expression& e) {
    if (!is_pseudocolumn(e, PseudocolumnType::Level)) return true;
    // Spelled as every reader writes the word back, so the text is stable on a second pass.
    e = Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier::new_("LEVEL")});
    return false;
  });
  Expression series = make_call("GENERATE_SERIES", make_number("1"),
                                make_number(std::to_string(*levels < 1 ? 1 : *levels)));
  ast::Alias alias{.this_ = std::move(series), .alias = ast::Identifier::new_("_levels")};
  alias.column_aliases.push_back(ast::Identifier::new_("level"));
  sel->from = ast::From{};
  sel->from->expressions.push_back(Expression::make<Kind::Alias>(std::move(alias)));
  return std::move(node);
}

namespace {

bool reads_clock_timestamp(const Expression& e) {
  switch (e.kind()) {
    case Kind::CurrentTimestamp:
    case Kind::Localtimestamp:
    case Kind::Systimestamp: return true;
    case Kind::AtTimeZone: return reads_clock_timestamp(e.get<Kind::AtTimeZone>().this_);
    case Kind::Function: {
      static constexpr std::string_view kNames[] = {
          "SYSDATE", "SYSTIMESTAMP",      "GETDATE",       "SYSDATETIME",
          "NOW",     "CURRENT_TIMESTAMP", "LOCALTIMESTAMP"};
      const std::string name = upper_name(e.get<Kind::Function>().name);
      for (std::string_view n : kNames)
        if (name == n) return true;
      return false;
    }
    default: return false;
  }
}

}  // namespace

ast::OptExpr clock_day_arithmetic_as_interval(Expression& node) {
  if (!node.is(Kind::Add) && !node.is(Kind::Sub)) return std::nullopt;
  auto& op = node.as<ast::BinaryOp>();
  const auto* days = op.right.try_get<Kind::Literal>();
  if (!days || days->kind != ast::LiteralKind::Number || !reads_clock_timestamp(op.left))
    return std::nullopt;
  auto day = [](std::string amount) {
    return Expression::make<Kind::Interval>(
        ast::Interval{.this_ = make_string(std::move(amount)),
                      .unit = ast::IntervalUnitSpec::Simple{.unit = ast::IntervalUnit::Day}});
  };
  if (whole_number_literal(op.right))
    op.right = day(days->text);
  else
    op.right = make_binary(Kind::Mul, std::move(op.right), day("1"));
  return std::move(node);
}

ast::OptExpr clock_trunc_as_date(Expression& node) {
  Expression* value = nullptr;
  if (auto* call = node.try_get<Kind::Function>();
      call && call->args.size() == 1 && upper_name(call->name) == "TRUNC")
    value = &call->args[0];
  else if (auto* trunc = node.try_get<Kind::TruncFunc>(); trunc && !trunc->decimals)
    value = &trunc->this_;
  if (!value || !reads_clock_timestamp(*value)) return std::nullopt;
  return make_cast(std::move(*value), ast::DataType::Date{});
}

namespace {

// Oracle's date format models for TRUNC (and the long words other dialects' TRUNC takes) with
// the DATE_TRUNC unit that starts the same period. Models left out have no such unit: CC/SCC
// (DuckDB's centuries begin a year early), the ISO year, WW and W (weeks starting on the
// weekday of January 1 or of the 1st), DAY/DY/D (the week's first day, which depends on the
// session, and the day itself in Snowflake).
struct TruncFormat {
  std::string_view model;
  std::string_view unit;
};
constexpr TruncFormat kTruncFormats[] = {
    {"SYYYY", "year"},      {"YYYY", "year"},   {"YEAR", "year"}, {"SYEAR", "year"},
    {"YYY", "year"},        {"YY", "year"},     {"Y", "year"},    {"Q", "quarter"},
    {"QUARTER", "quarter"}, {"MONTH", "month"}, {"MON", "month"}, {"MM", "month"},
    {"RM", "month"},        {"IW", "week"},     {"WEEK", "week"}, {"DDD", "day"},
    {"DD", "day"},          {"J", "day"},       {"HH", "hour"},   {"HH12", "hour"},
    {"HH24", "hour"},       {"HOUR", "hour"},   {"MI", "minute"}, {"MINUTE", "minute"},
};

bool is_whole_number_text(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

Result<ast::OptExpr> trunc_with_format_as_date_trunc(Expression& node, std::string_view target) {
  auto* call = node.try_get<Kind::Function>();
  if (!call || call->args.size() != 2 || upper_name(call->name) != "TRUNC") return std::nullopt;
  const std::string* format = string_literal_text(call->args[1]);
  if (!format || is_whole_number_text(*format)) return std::nullopt;
  const std::string model = upper_name(*format);
  for (const TruncFormat& f : kTruncFormats) {
    if (model != f.model) continue;
    const bool whole_days = f.unit != "hour" && f.unit != "minute";
    Expression start =
        make_call("DATE_TRUNC", make_string(std::string(f.unit)), std::move(call->args[0]));
    // Oracle's result is a date, which holds a time of day only below whole days.
    if (whole_days) return make_cast(std::move(start), ast::DataType::Date{});
    return make_cast(std::move(start), ast::DataType::Timestamp{});
  }
  return std::unexpected(
      SqlError::unsupported("TRUNC of a date to '" + *format + "'", std::string(target)));
}

}  // namespace tessoran::rewrites
