// MySQL node transform: JSON operands, casts and types, aggregates MySQL only knows as
// GROUP_CONCAT or BIT_* functions, typed date functions as MySQL calls, and SHOW details.
#include "rewrites/mysql/mysql_transform.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ast/tree_check.h"
#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/null_order_keys.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "transforms/entry_step.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace mysql_transform {

// Whether MySQL's CAST to `type` is NULL where TRY_CAST would be: its casts to numbers give 0 for
// text that is no number, those to dates and times NULL, and text needs no conversion.
bool cast_gives_null_on_failure(const DataType& type) {
  if (type.is<DataType::Date>() || type.is<DataType::Time>() || type.is<DataType::Timestamp>() ||
      type.is<DataType::Char>() || type.is<DataType::VarChar>() || type.is<DataType::String>() ||
      type.is<DataType::Text>())
    return true;
  const auto* custom = type.if_<DataType::Custom>();
  return custom && upper_name_is(custom->name, "DATETIME");
}

// Nodes of one-argument functions written as a MySQL call of the same argument.
struct UnaryCall {
  Kind kind;
  std::string_view name;
};
constexpr UnaryCall kUnaryCalls[] = {
    {Kind::DayOfWeek, "DAYOFWEEK"},    {Kind::DayOfMonth, "DAYOFMONTH"},
    {Kind::DayOfYear, "DAYOFYEAR"},    {Kind::WeekOfYear, "WEEKOFYEAR"},
    {Kind::BitwiseCount, "BIT_COUNT"}, {Kind::TimeStrToUnix, "UNIX_TIMESTAMP"},
};
// Aggregates MySQL has under another name, or approximates with one.
constexpr UnaryCall kAggregateCalls[] = {
    {Kind::ArrayAgg, "GROUP_CONCAT"}, {Kind::LogicalAnd, "MIN"},
    {Kind::LogicalOr, "MAX"},         {Kind::BitwiseAndAgg, "BIT_AND"},
    {Kind::BitwiseOrAgg, "BIT_OR"},   {Kind::BitwiseXorAgg, "BIT_XOR"},
};

constexpr auto kUnaryCallNames = names_by_kind(kUnaryCalls);
constexpr auto kAggregateCallNames = names_by_kind(kAggregateCalls);

// The cases of the rule switch in `mysql_transform_expr` and the SELECTs of `rewrite_select`.
constexpr Kind kSwitchKindList[] = {
    // Casts, types, operators and the calls of other dialects.
    Kind::TryCast, Kind::SafeCast, Kind::Cast, Kind::DataType, Kind::Initcap, Kind::Eq, Kind::Neq,
    Kind::Lt, Kind::Lte, Kind::Gt, Kind::Gte, Kind::Not, Kind::In, Kind::Concat,
    Kind::ArrayOverlaps, Kind::ILike, Kind::NullSafeNeq, Kind::MemberOf, Kind::Function,
    Kind::AggregateFunction, Kind::GroupConcat, Kind::StringAgg, Kind::ListAgg, Kind::CountIf,
    Kind::JsonExtractScalar, Kind::JsonArrayLength, Kind::Nvl, Kind::DateDiff, Kind::TimestampDiff,
    Kind::SessionUser, Kind::Unnest, Kind::TimeFromParts, Kind::StrPosition, Kind::Stuff,
    Kind::Random, Kind::Substring, Kind::AtTimeZone, Kind::JSONExtract, Kind::Show, Kind::Extract,
    Kind::Mul, Kind::Trim, Kind::Length, Kind::Literal,
    // Queries and their orders.
    Kind::Subquery, Kind::Select, Kind::Union, Kind::Intersect, Kind::Except, Kind::WindowFunction};

Expression rewrite_data_type(Expression node) {
  auto& type = node.get<Kind::DataType>();
  if (auto* ts = type.if_<DataType::Timestamp>()) {
    ts->timezone = false;
  } else if (auto* custom = type.if_<DataType::Custom>()) {
    const std::string name = upper_name(custom->name);
    if (name == "TIMESTAMPTZ" || name == "TIMESTAMPLTZ") type = DataType::Timestamp{};
  }
  return node;
}

// An arrow extraction as the right side of MEMBER OF becomes the call form.
Expression member_of_operand(Expression right) {
  const Kind kind = right.kind();
  if (kind != Kind::JsonExtract && kind != Kind::JsonExtractScalar) return right;
  if (!right.as<ast::JsonExtractFunc>().arrow_syntax) return right;
  auto j = std::move(right).take<ast::JsonExtractFunc>();
  Expression call = make_call("JSON_EXTRACT", std::move(j.this_), std::move(j.path));
  return kind == Kind::JsonExtract ? std::move(call) : make_call("JSON_UNQUOTE", std::move(call));
}

bool keeps_time_zone(const Expression& value) {
  if (value.kind() == Kind::CurrentDate || value.kind() == Kind::CurrentTimestamp) return true;
  const auto* call = value.try_get<Kind::Function>();
  if (!call || !call->no_parens) return false;
  const std::string name = upper_name(call->name);
  return name == "CURRENT_TIMESTAMP" || name == "CURRENT_DATE";
}

Expression rewrite_show(Expression node) {
  auto& show = node.get<Kind::Show>();
  if (show.this_ == "SLAVE STATUS") {
    show.this_ = "REPLICA STATUS";
    return node;
  }
  if ((show.this_ != "INDEX" && show.this_ != "COLUMNS") || show.db || !show.target) return node;
  auto* table = show.target->try_get<Kind::Table>();
  if (!table) return node;
  ast::Optional<ast::Identifier>& db = table->schema ? table->schema : table->catalog;
  if (!db) return node;
  show.db = Expression::make<Kind::Identifier>(std::move(*db));
  show.target = Expression::make<Kind::Identifier>(std::move(table->name));
  return node;
}

// The first SELECT of a query (the leftmost branch of a set operation), or null.
ast::Select* leading_select(Expression& query) {
  Expression* at = &query;
  for (;;) {
    if (auto* u = at->try_get<Kind::Union>())
      at = &u->left;
    else if (auto* i = at->try_get<Kind::Intersect>())
      at = &i->left;
    else if (auto* e = at->try_get<Kind::Except>())
      at = &e->left;
    else if (auto* set = at->try_get<Kind::SetOperation>())
      at = &set->this_;
    else
      return at->try_get<Kind::Select>();
  }
}

// `(query) AS t(a, b)`: MariaDB and MySQL before 8.0.19 have no column list on a derived table,
// so the names go onto the query's projections instead. A list the projections cannot take (a
// star among them, more names than projections) stays.
Expression name_derived_table_columns(Expression node) {
  auto& subquery = node.get<Kind::Subquery>();
  if (subquery.column_aliases.empty()) return node;
  ast::Select* select = leading_select(subquery.this_);
  if (!select || select->expressions.size() < subquery.column_aliases.size()) return node;
  for (std::size_t i = 0; i < subquery.column_aliases.size(); ++i)
    if (select->expressions[i].is(Kind::Star)) return node;
  for (std::size_t i = 0; i < subquery.column_aliases.size(); ++i) {
    Expression& projection = select->expressions[i];
    ast::Identifier& name = subquery.column_aliases[i];
    if (auto* alias = projection.try_get<Kind::Alias>()) {
      alias->alias = std::move(name);
    } else {
      projection = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(projection), .alias = std::move(name)});
    }
  }
  subquery.column_aliases.clear();
  return node;
}

// MySQL reads a bare * only as the whole projection list: beside other projections it must name
// its table, which it can when the query reads one table.
void qualify_mixed_star(ast::Select& select) {
  if (select.expressions.size() < 2 || !select.joins.empty() || !select.from ||
      select.from->expressions.size() != 1)
    return;
  const auto* table = select.from->expressions[0].try_get<Kind::Table>();
  if (!table) return;
  for (Expression& projection : select.expressions) {
    auto* star = projection.try_get<Kind::Star>();
    if (star && !star->table) star->table = table->alias ? *table->alias : table->name;
  }
}

// GROUP BY ROLLUP(a, b) as MySQL's GROUP BY a, b WITH ROLLUP (an empty ROLLUP writes the
// suffix). MySQL has no partial rollup, so a ROLLUP beside other keys stays.
void group_with_rollup(std::vector<Expression>& keys) {
  if (keys.size() != 1) return;
  // The reader gives ROLLUP(...) as a call, an empty ROLLUP node as WITH ROLLUP.
  std::vector<Expression>* items = nullptr;
  if (auto* rollup = keys[0].try_get<Kind::Rollup>()) items = &rollup->expressions;
  if (auto* call = keys[0].try_get<Kind::Function>(); call && upper_name(call->name) == "ROLLUP")
    items = &call->args;
  if (!items || items->empty()) return;
  std::vector<Expression> plain = std::move(*items);
  plain.push_back(Expression::make<Kind::Rollup>({}));
  keys = std::move(plain);
}

bool has_with_rollup(const ast::Select& select) {
  if (!select.group_by) return false;
  const std::vector<Expression>& keys = select.group_by->expressions;
  return !keys.empty() && keys.back().is(Kind::Rollup) &&
         keys.back().get<Kind::Rollup>().expressions.empty();
}

// The name a projection gives its result column, or empty when it has none of its own.
std::string_view output_name(const Expression& projection) {
  if (const auto* alias = projection.try_get<Kind::Alias>()) return alias->alias.name;
  if (const auto* column = projection.try_get<Kind::Column>()) return column->name.name;
  return {};
}

// Whether a sort key reads GROUPING(), which only the grouping query itself can evaluate.
bool reads_grouping(Expression& key) {
  std::vector<Expression*> stack{&key};
  while (!stack.empty()) {
    Expression* e = stack.back();
    stack.pop_back();
    if (e->empty()) continue;
    if (e->is(Kind::Grouping) || e->is(Kind::GroupingId)) return true;
    if (const auto* call = e->try_get<Kind::Function>();
        call && upper_name(call->name) == "GROUPING")
      return true;
    ast::for_each_child(*e, [&](Expression& child) { stack.push_back(&child); });
  }
  return false;
}

// MariaDB refuses ORDER BY (and LIMIT after it) beside WITH ROLLUP, so a rollup query that
// orders is read as a derived table and ordered outside it, as MySQL also accepts. The outer
// query names the inner one's columns where every projection has a name (so positions and NULL
// order keys resolve), else reads `*`; a sort key naming a table column drops the table, which
// the derived table hides.
Expression order_outside_rollup(Expression node) {
  auto& inner = node.get<Kind::Select>();
  ast::Select outer;
  outer.with = std::move(inner.with);
  outer.order_by = std::move(inner.order_by);
  outer.limit = std::move(inner.limit);
  outer.offset = std::move(inner.offset);
  inner.with.reset();
  inner.order_by.reset();
  inner.limit.reset();
  inner.offset.reset();
  for (const Expression& projection : inner.expressions) {
    const std::string_view name = output_name(projection);
    if (name.empty()) {
      outer.expressions.clear();
      break;
    }
    outer.expressions.push_back(
        Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier::new_(name)}));
  }
  const bool named = !outer.expressions.empty();
  if (!named) outer.expressions.push_back(Expression::make<Kind::Star>({}));
  std::size_t hidden = 0;
  for (ast::Ordered& key : outer.order_by->expressions) {
    if (auto* column = key.this_.try_get<Kind::Column>()) column->table.reset();
    // A key over GROUPING() is computed inside as an extra column the outer query does not show.
    if (named && reads_grouping(key.this_)) {
      ast::Identifier name = ast::Identifier::new_("_k" + std::to_string(hidden++));
      inner.expressions.push_back(
          Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(key.this_), .alias = name}));
      key.this_ = Expression::make<Kind::Column>(ast::Column{.name = std::move(name)});
    }
  }
  std::vector<Expression> sources;
  sources.push_back(Expression::make<Kind::Subquery>(
      ast::Subquery{.this_ = std::move(node), .alias = ast::Identifier::new_("_r")}));
  outer.from = ast::From{.expressions = std::move(sources)};
  order_nulls_by_key(outer.order_by->expressions, &outer, NullKey::IsNull);
  return Expression::make<Kind::Select>(std::move(outer));
}

// The forms of other dialects MySQL writes otherwise.
constexpr ForeignIdiomTarget kForeignIdioms{.dialect = "mysql",
                                            .decode = true,
                                            .nvl2 = true,
                                            .level_series = false,
                                            .group_by_all = true,
                                            .unnest = false};

// A SELECT's own clauses are visited once, for the qualifiers to spell as their FROM items and for
// arrayJoin: as the walk enters the SELECT (`matched_on_entering`: then it holds no arrayJoin
// call), or here, between the shared SELECT rules that rewrite clauses in place and those that
// may replace the SELECT (a SELECT rewritten for its ROWNUM filter keeps its qualifiers). The
// rules between entering and here add no qualified column, rename no FROM item and write no
// arrayJoin call, so both give the same qualifiers.
Result<Expression> rewrite_select(Expression node, bool matched_on_entering) {
  select_clauses_in_standard_form(node.get<Kind::Select>(), kForeignIdioms);
  // A SELECT without FROM items has no qualifier to match: arrayJoin is searched for all the same.
  const bool has_items = node.get<Kind::Select>().from || !node.get<Kind::Select>().joins.empty();
  bool array_join_call = !matched_on_entering;
  std::vector<ast::Column*>* qualified =
      has_items && !matched_on_entering ? &mysql_qualified_columns(node, array_join_call) : nullptr;
  // A SELECT rebuilt in standard form (a ROWNUM bound as LIMIT) still meets the rules below.
  TESSORAN_TRY(ast::OptExpr out, select_in_standard_form(node, kForeignIdioms, array_join_call));
  if (out) {
    if (out->is(Kind::Select)) return rewrite_select(std::move(*out), false);
    return std::move(*out);
  }
  auto& select = node.get<Kind::Select>();
  if (qualified) mysql_match_qualifier_case(select, *qualified);
  if (select.group_by) group_with_rollup(select.group_by->expressions);
  qualify_mixed_star(select);
  if (select.order_by && has_with_rollup(select)) return order_outside_rollup(std::move(node));
  if (select.order_by) order_nulls_by_key(select.order_by->expressions, &select, NullKey::IsNull);
  return node;
}

// `n * INTERVAL '1' UNIT`, which MySQL does not read, as `INTERVAL (n) UNIT`.
Expression interval_of_amount(Expression node) {
  auto& product = node.get<Kind::Mul>();
  auto* interval = product.right.try_get<Kind::Interval>();
  if (!interval || !interval->this_ || !interval->unit) return node;
  const std::string* text = string_literal_text(*interval->this_);
  if (text ? *text != "1" : whole_number_literal(*interval->this_) != 1) return node;
  interval->this_ =
      product.left.is(Kind::Paren) ? std::move(product.left) : make_paren(std::move(product.left));
  return std::move(product.right);
}

// TRIM(s, c) cuts any of the characters c; MySQL takes them only in the standard form,
// TRIM(c FROM s), where they are one text cut as a whole: the same for one character alone.
Result<Expression> trim_characters(Expression node) {
  auto& trim = node.get<Kind::Trim>();
  if (!trim.characters || trim.sql_standard_syntax) return node;
  const std::string* text = string_literal_text(*trim.characters);
  const auto code_points = [](std::string_view s) {
    return std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; });
  };
  if (!text || code_points(*text) != 1)
    return std::unexpected(SqlError::unsupported("TRIM of a set of characters", "mysql"));
  trim.sql_standard_syntax = true;
  return node;
}

// A timestamp literal keeps the fraction of its second, which the cast to a bare DATETIME it is
// written as drops: a cast to DATETIME with as many digits (up to 6).
Expression timestamp_with_fraction(Expression node) {
  const auto& literal = node.get<Kind::Literal>();
  const std::size_t colon = literal.text.rfind(':');
  const std::size_t dot = colon == std::string::npos ? colon : literal.text.find('.', colon);
  if (literal.kind != ast::LiteralKind::Timestamp || dot == std::string::npos) return node;
  const std::size_t digits =
      ast::count_leading_digits(std::string_view(literal.text).substr(dot + 1));
  if (digits == 0) return node;
  const std::string type = "DATETIME(" + std::to_string(std::min<std::size_t>(digits, 6)) + ")";
  return make_cast(make_string(literal.text), DataType(DataType::Custom{type}));
}

}  // namespace mysql_transform

// Every rule below is asked by the kind of its node: the shared rules asked first, the call
// tables and the switch.
constexpr KindSet kMySqlRewrittenKinds = any_of_kinds(
    kForeignIdiomKinds, kFilterAsCaseKinds, kDateFormattingCallKinds, kWithinGroupKinds,
    kinds_of_rows(mysql_transform::kUnaryCalls), kinds_of_rows(mysql_transform::kAggregateCalls),
    kind_set(mysql_transform::kSwitchKindList));

Result<Expression> mysql_transform_expr(Expression node) {
  if (node.is(Kind::Select)) {
    const bool matched_on_entering = transforms::entry_step_made(node);
    return mysql_transform::rewrite_select(std::move(node), matched_on_entering);
  }
  // The shared rules are asked by their kinds: most nodes are of none of them.
  if (in_kinds(kForeignIdiomKinds, node)) {
    TESSORAN_TRY(ast::OptExpr idiom,
                 foreign_idiom_in_standard_form(node, mysql_transform::kForeignIdioms));
    if (idiom) return std::move(*idiom);
  }
  if (in_kinds(kFilterAsCaseKinds, node)) filter_as_case(node);
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return mysql_transform_expr(std::move(*inner));
  if (in_kinds(kDateFormattingCallKinds, node))
    if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
      return std::move(*out);
  const Kind kind = node.kind();
  if (std::string_view name = mysql_transform::kUnaryCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::UnaryFunc>().this_));
  if (std::string_view name = mysql_transform::kAggregateCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::AggFunc>().this_));
  switch (kind) {
    case Kind::TryCast:
    case Kind::SafeCast:
      if (!mysql_transform::cast_gives_null_on_failure(node.as<ast::Cast>().to))
        return std::unexpected(SqlError::unsupported("TRY_CAST", "mysql"));
      // Handed back as a CAST, which meets the cast rules once (a second time would read the
      // text type they write, a bare CHAR, as one character).
      node.retag(Kind::Cast);
      return node;
    case Kind::Cast: return mysql_rewrite_cast(std::move(node).take<ast::Cast>());
    case Kind::DataType: return mysql_transform::rewrite_data_type(std::move(node));
    case Kind::Initcap: return std::unexpected(SqlError::unsupported("INITCAP", "mysql"));
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Not:
    case Kind::In: return parenthesize_json_arrow_operands(std::move(node));
    // MySQL reads `||` as OR and `&&` as AND; it has no arrays to overlap.
    case Kind::Concat: return concat_as_call(std::move(node));
    case Kind::ArrayOverlaps:
      return std::unexpected(SqlError::unsupported("the array overlap operator &&", "mysql"));
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::NullSafeNeq: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return Expression::make<Kind::Not>(ast::UnaryOp{
          .this_ = make_binary(Kind::NullSafeEq, std::move(op.left), std::move(op.right))});
    }
    case Kind::MemberOf: {
      auto& op = node.as<ast::BinaryOp>();
      op.right = mysql_transform::member_of_operand(std::move(op.right));
      return node;
    }
    case Kind::Function: return mysql_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      const std::string name = upper_name(agg.name);
      if ((name == "ARRAY_AGG" || name == "STRING_AGG") && !agg.args.empty())
        return make_call("GROUP_CONCAT", std::move(agg.args));
      if (ast::OptExpr out = boolean_aggregate_as_min_max(agg)) return std::move(*out);
      return node;
    }
    case Kind::GroupConcat: {
      if (auto& order = node.get<Kind::GroupConcat>().order_by)
        order_nulls_by_key(*order, nullptr, NullKey::IsNull);
      return node;
    }
    case Kind::StringAgg: {
      auto s = std::move(node).take<ast::StringAggFunc>();
      if (s.order_by) order_nulls_by_key(*s.order_by, nullptr, NullKey::IsNull);
      return string_agg_as_group_concat(std::move(s));
    }
    case Kind::ListAgg: {
      if (node.get<Kind::ListAgg>().filter)
        return std::unexpected(SqlError::unsupported("LISTAGG with FILTER", "mysql"));
      if (auto& order = node.get<Kind::ListAgg>().order_by)
        order_nulls_by_key(*order, nullptr, NullKey::IsNull);
      return listagg_as_group_concat(std::move(node).take<ast::ListAggFunc>(), "mysql");
    }
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::JsonExtractScalar: {
      if (node.get<Kind::JsonExtractScalar>().arrow_syntax) return node;
      auto f = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("JSON_UNQUOTE",
                       make_call("JSON_EXTRACT", std::move(f.this_), std::move(f.path)));
    }
    case Kind::JsonArrayLength:
      return make_call("JSON_LENGTH", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::Nvl: node.retag(Kind::IfNull); return node;
    // LENGTH counts bytes: a count of characters (read under another name) is CHAR_LENGTH.
    case Kind::Length: {
      auto& f = node.as<ast::UnaryFunc>();
      if (!f.original_name) f.original_name = "CHAR_LENGTH";
      return node;
    }
    // EXTRACT has no weekday, day-of-year or ISO fields here; DAYOFWEEK counts from Sunday 1
    // where the field counts from Sunday 0, WEEKDAY from Monday 0.
    case Kind::Extract: {
      auto& e = node.get<Kind::Extract>();
      if (e.field.is<ast::DateTimeField::DayOfWeek>())
        return make_paren(
            make_binary(Kind::Sub, make_call("DAYOFWEEK", std::move(e.this_)), make_number("1")));
      if (e.field.is<ast::DateTimeField::DayOfYear>())
        return make_call("DAYOFYEAR", std::move(e.this_));
      if (e.field == ast::DateTimeField::Custom{"ISODOW"})
        return make_paren(
            make_binary(Kind::Add, make_call("WEEKDAY", std::move(e.this_)), make_number("1")));
      if (e.field == ast::DateTimeField::Custom{"ISOYEAR"})
        return Expression::make<Kind::IntDiv>(
            ast::BinaryFunc{.this_ = make_call("YEARWEEK", std::move(e.this_), make_number("3")),
                            .expression = make_number("100")});
      return node;
    }
    case Kind::Mul: return mysql_transform::interval_of_amount(std::move(node));
    case Kind::Literal: return mysql_transform::timestamp_with_fraction(std::move(node));
    case Kind::Trim: return mysql_transform::trim_characters(std::move(node));
    case Kind::DateDiff: {
      auto f = std::move(node).take<ast::DateDiffFunc>();
      return make_call("DATEDIFF", std::move(f.this_), std::move(f.expression));
    }
    case Kind::TimestampDiff: {
      auto f = std::move(node).take<ast::TimestampDiff>();
      return make_call("TIMESTAMPDIFF", std::move(f.this_), std::move(f.expression));
    }
    case Kind::SessionUser: return make_call("SESSION_USER", std::vector<Expression>{});
    // MySQL's JSON_TABLE needs a row path and a column list, which an UNNEST does not give.
    case Kind::Unnest: return std::unexpected(SqlError::unsupported("UNNEST", "mysql"));
    case Kind::TimeFromParts: {
      auto f = std::move(node).take<ast::TimeFromParts>();
      std::vector<Expression> args;
      for (ast::OptExpr* part : {&f.hour, &f.min, &f.sec})
        if (*part) args.push_back(std::move(**part));
      return make_call("MAKETIME", std::move(args));
    }
    case Kind::StrPosition: {
      // LOCATE counts no occurrences: without the count it would find the first match instead.
      if (node.get<Kind::StrPosition>().occurrence)
        return std::unexpected(
            SqlError::unsupported("a position search with an occurrence", "mysql"));
      auto f = std::move(node).take<ast::StrPosition>();
      std::vector<Expression> args;
      if (f.substr) args.push_back(std::move(*f.substr));
      args.push_back(std::move(f.this_));
      if (f.position) args.push_back(std::move(*f.position));
      return make_call("LOCATE", std::move(args));
    }
    case Kind::Stuff: {
      auto f = std::move(node).take<ast::Stuff>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      if (f.start) args.push_back(std::move(*f.start));
      if (f.length) args.push_back(make_number(std::to_string(*f.length)));
      args.push_back(std::move(f.expression));
      return make_call("INSERT", std::move(args));
    }
    case Kind::Random: return Expression::make<Kind::Rand>({});
    case Kind::Substring: node.get<Kind::Substring>().from_for_syntax = false; return node;
    case Kind::AtTimeZone: {
      auto& at = node.get<Kind::AtTimeZone>();
      if (mysql_transform::keeps_time_zone(at.this_)) return node;
      return std::move(at.this_);
    }
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      if (!j.variant_extract) return node;
      Expression path = std::move(j.expression);
      if (const std::string* text = string_literal_text(path)) path = mysql_json_path(*text);
      return make_call("JSON_EXTRACT", std::move(j.this_), std::move(path));
    }
    case Kind::Show: return mysql_transform::rewrite_show(std::move(node));
    case Kind::Subquery: {
      if (auto& order = node.get<Kind::Subquery>().order_by)
        order_nulls_by_key(order->expressions, nullptr, NullKey::IsNull);
      return mysql_transform::name_derived_table_columns(std::move(node));
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::WindowFunction: order_nulls_in(node, NullKey::IsNull); return node;
    default: return node;
  }
}

}  // namespace tessoran::rewrites
