// SQLite has no typed dates, no EXTRACT, no ILIKE and integer division between integers: the
// rules below map those constructs, and the functions SQLite names otherwise, onto its
// built-ins.
#include "rewrites/sqlite/sqlite_transform.h"

#include <utility>

#include "generator/text_case.h"
#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/sqlite/sqlite_date_diff.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace sqlite_transform {

DataType real_type() { return DataType(DataType::Float{.real_spelling = true}); }
DataType integer_type() { return DataType(DataType::Int{.integer_spelling = true}); }

Expression lower(Expression inner) {
  return Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(inner)});
}

Expression current_timestamp() { return Expression::make<Kind::CurrentTimestamp>({}); }

// What SQLite has no counterpart of: grouping sets and the GROUPING() that reads them, INITCAP.
constexpr std::pair<Kind, std::string_view> kMissing[] = {
    {Kind::Rollup, "ROLLUP"},
    {Kind::Cube, "CUBE"},
    {Kind::GroupingSets, "GROUPING SETS"},
    {Kind::Grouping, "GROUPING"},
    {Kind::GroupingId, "GROUPING_ID"},
    {Kind::Initcap, "INITCAP"},
};

// CONCAT(a, b, ...) skips NULL parts; SQLite's || gives NULL for any: each part that is no
// literal text reads as COALESCE(part, '').
Expression concat_as_pipes(std::vector<Expression> parts) {
  auto text_of = [](Expression part) {
    if (string_literal_text(part)) return part;
    std::vector<Expression> either;
    either.push_back(std::move(part));
    either.push_back(make_string(""));
    return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(either)});
  };
  Expression out = text_of(std::move(parts[0]));
  for (std::size_t i = 1; i < parts.size(); ++i)
    out = Expression::make<Kind::DPipe>(
        ast::DPipe{.this_ = std::move(out), .expression = text_of(std::move(parts[i]))});
  return out;
}

using Args = std::vector<Expression>;

Expression swapped_call(std::string_view name, Args& a) {
  return make_call(name, std::move(a[1]), std::move(a[0]));
}

// One builder per call shape; each gets the arguments of a call whose count its row allows and
// returns the replacement, or null to keep the call as written.
Result<ast::OptExpr> concat_rule(Args& a) { return concat_as_pipes(std::move(a)); }
Result<ast::OptExpr> length_rule(Args& a) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
}
Result<ast::OptExpr> like_rule(Args& a) {
  ast::LikeOp like{.left = std::move(a[1]), .right = std::move(a[0])};
  if (a.size() == 3) like.escape = std::move(a[2]);
  return Expression::make<Kind::Like>(std::move(like));
}
Result<ast::OptExpr> glob_rule(Args& a) {
  return make_binary(Kind::Glob, std::move(a[1]), std::move(a[0]));
}
Result<ast::OptExpr> position_rule(Args& a) { return swapped_call("INSTR", a); }
Result<ast::OptExpr> ceil_rule(Args& a) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
}
Result<ast::OptExpr> coalesce_rule(Args& a) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(a)});
}
Result<ast::OptExpr> random_rule(Args&) { return make_call("RANDOM", Args{}); }
// DATEDIFF(end, start): whole days between the two dates, their times left out.
Result<ast::OptExpr> day_difference_rule(Args& a) {
  return sqlite_boundaries_between(ast::IntervalUnit::Day, std::move(a[1]), std::move(a[0]));
}
// DuckDB's order (value, format) as SQLite's (format, value).
Result<ast::OptExpr> strftime_rule(Args& a) {
  ast::Function call{.name = "STRFTIME", .args = std::move(a)};
  if (auto parts = strftime_arguments(call))
    return make_call("STRFTIME", std::move(parts->format), std::move(parts->value));
  a = std::move(call.args);
  return std::nullopt;
}
Result<ast::OptExpr> strftime_now_rule(Args& a) {
  a.push_back(current_timestamp());
  return make_call("STRFTIME", std::move(a));
}
// DATEDIFF(unit, start, end) as Snowflake and T-SQL write it, or DATE_DIFF(end, start, unit); a
// short unit word can also be a column's name, so the call's name decides which end is tried
// first.
template <bool unit_last>
Result<ast::OptExpr> unit_difference_rule(Args& a) {
  if (std::optional<ast::IntervalUnit> unit = unit_of_argument(a[unit_last ? 2 : 0]))
    return unit_last ? sqlite_boundaries_between(*unit, std::move(a[1]), std::move(a[0]))
                     : sqlite_boundaries_between(*unit, std::move(a[1]), std::move(a[2]));
  if (std::optional<ast::IntervalUnit> unit = unit_of_argument(a[unit_last ? 0 : 2]))
    return unit_last ? sqlite_boundaries_between(*unit, std::move(a[1]), std::move(a[2]))
                     : sqlite_boundaries_between(*unit, std::move(a[1]), std::move(a[0]));
  return std::nullopt;
}

constexpr std::size_t N = kAnyCount;

// The call rules: a call of `name` with `min`..`max` arguments is built by its builder, or,
// without one, renamed with its arguments; rows of one name are tried in order.
constexpr CallRow kCalls[] = {
    {"ATAN", 2, 2, "ATAN2"},
    {"CEILING", 1, 1, {}, {}, on_args<ceil_rule>},
    {"CHR", 1, N, "CHAR"},
    {"COALESCE", 0, N, {}, {}, on_args<coalesce_rule>},
    {"CONCAT", 1, N, {}, {}, on_args<concat_rule>},
    {"DATEDIFF", 2, 2, {}, {}, on_args<day_difference_rule>},
    {"DATEDIFF", 3, 3, {}, {}, on_args<unit_difference_rule<false>>},
    {"DATE_DIFF", 3, 3, {}, {}, on_args<unit_difference_rule<true>>},
    {"GLOB", 2, 2, {}, {}, on_args<glob_rule>},
    {"LEN", 1, 1, {}, {}, on_args<length_rule>},
    {"LEVENSHTEIN", 1, N, "EDITDIST3"},
    {"LIKE", 2, 3, {}, {}, on_args<like_rule>},
    {"LISTAGG", 1, N, "GROUP_CONCAT"},
    {"POSITION", 2, 2, {}, {}, on_args<position_rule>},
    {"RAND", 0, N, {}, {}, on_args<random_rule>},
    {"STRFTIME", 1, 1, {}, {}, on_args<strftime_now_rule>},
    {"STRFTIME", 2, 2, {}, {}, on_args<strftime_rule>},
    {"STRING_AGG", 1, N, "GROUP_CONCAT"},
    {"STRPOS", 2, 2, "INSTR"},
    {"SUBSTRING", 0, N, "SUBSTR"},
};

Result<Expression> rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  static const CallTable& table = *new CallTable({kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, {.ifnull = true}))
    return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::Sqlite, call)) return std::move(*out);
  // CONVERT(type, x) is a cast, which the cast rules below then spell for SQLite.
  if (ast::OptExpr cast = convert_call_as_cast(call, name)) return std::move(*cast);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression rewrite_aggregate(Expression node) {
  auto& agg = node.get<Kind::AggregateFunction>();
  if (agg.args.empty()) return node;
  const std::string name = upper_name(agg.name);
  if (name == "LISTAGG" || name == "ARRAY_AGG" || name == "STRING_AGG")
    return make_call("GROUP_CONCAT", std::move(agg.args));
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
  if (ast::OptExpr out = boolean_aggregate_as_min_max(agg)) return std::move(*out);
  if (name == "ANY_VALUE")
    return Expression::make<Kind::Max>(ast::AggFunc{.this_ = std::move(agg.args[0]),
                                                    .distinct = agg.distinct,
                                                    .filter = std::move(agg.filter)});
  return node;
}

// The strftime code of an EXTRACT field SQLite can compute, or empty.
std::string_view extract_code(const ast::DateTimeField& field) {
  using F = ast::DateTimeField;
  if (field.is<F::Year>()) return "%Y";
  if (field.is<F::Month>()) return "%m";
  if (field.is<F::Day>()) return "%d";
  if (field.is<F::Hour>()) return "%H";
  if (field.is<F::Minute>()) return "%M";
  if (field.is<F::Second>()) return "%S";
  if (field.is<F::DayOfWeek>()) return "%w";
  if (field.is<F::DayOfYear>()) return "%j";
  if (field.is<F::Epoch>()) return "%s";
  return {};
}

// SQLite keeps dates as ISO texts: a cast to DATE or a timestamp type (which SQLite would read
// as a cast to a number) becomes DATE(x) or DATETIME(x); other dialects' timestamp types, which
// the writer spells TIMESTAMP or TIMESTAMPTZ, too.
std::string_view date_function_of(const DataType& type) {
  if (type.is<DataType::Date>()) return "DATE";
  if (type.is<DataType::Timestamp>()) return "DATETIME";
  if (const auto* custom = type.if_<DataType::Custom>()) {
    const std::string_view name = custom->name;
    const std::string head = upper_name(name.substr(0, name.find('(')));
    for (std::string_view timestamp :
         {"DATETIME2", "SMALLDATETIME", "DATETIMEOFFSET", "TIMESTAMPTZ", "TIMESTAMPLTZ"})
      if (head == timestamp) return "DATETIME";
  }
  return {};
}

// SQLite has no column list after a derived table's alias: the names move onto the select
// list of the subquery (`(SELECT a, COUNT(b) ...) AS t(x, y)` → `(SELECT a AS x, COUNT(b) AS
// y ...) AS t`). A subquery whose list does not match one name per item is left as it is.
// Whether a cast to `type` means in SQLite what TRY_CAST means: only a cast to text, which never
// fails. Its number casts give 0 for text that is no number, and its date functions keep days
// no month has ('2024-02-30') and cut a time off where TRY_CAST gives NULL.
bool cast_never_fails(const DataType& type) {
  return type.is<DataType::Text>() || type.is<DataType::VarChar>() || type.is<DataType::Char>() ||
         type.is<DataType::String>();
}

Expression move_column_aliases_inside(Expression node) {
  auto& sub = node.get<Kind::Subquery>();
  auto* select = sub.column_aliases.empty() ? nullptr : sub.this_.try_get<Kind::Select>();
  if (!select || select->expressions.size() != sub.column_aliases.size()) return node;
  for (const Expression& item : select->expressions)
    if (item.is(Kind::Star)) return node;
  for (std::size_t i = 0; i < select->expressions.size(); ++i) {
    Expression& item = select->expressions[i];
    if (auto* alias = item.try_get<Kind::Alias>()) {
      alias->alias = std::move(sub.column_aliases[i]);
    } else {
      item = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = std::move(sub.column_aliases[i])});
    }
  }
  sub.column_aliases.clear();
  return node;
}

// SELECT * FROM (query): an arm SQLite can read whatever the query holds.
Expression select_star_from(Expression query) {
  ast::Select wrapper;
  wrapper.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  std::vector<Expression> sources;
  sources.push_back(std::move(query));
  wrapper.from = ast::From{.expressions = std::move(sources)};
  return Expression::make<Kind::Select>(std::move(wrapper));
}

bool is_set_operation(const Expression& e) {
  return e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except);
}

// SQLite takes no parentheses around the arms of a set operation and combines them from left
// to right: a parenthesised SELECT stands bare, any other parenthesised arm (one with its own
// ORDER BY or LIMIT, a set operation) and a set operation on the right become SELECT * FROM
// (...), which keeps what they return.
Expression unparenthesized_arm(Expression arm, bool right) {
  if (auto* paren = arm.try_get<Kind::Paren>(); paren && paren->this_.is(Kind::Select))
    arm = Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(paren->this_)});
  else if (paren && paren->this_.is(Kind::Subquery))
    arm = std::move(paren->this_);
  if (right && is_set_operation(arm))
    return select_star_from(
        Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(arm)}));
  auto* sub = arm.try_get<Kind::Subquery>();
  if (!sub || sub->alias || !sub->column_aliases.empty() || sub->order_by || sub->limit ||
      sub->offset)
    return arm;
  if (const auto* inner = sub->this_.try_get<Kind::Select>();
      inner && !inner->order_by && !inner->limit && !inner->offset && !inner->with)
    return std::move(sub->this_);
  return select_star_from(std::move(arm));
}

template <Kind K>
Expression set_operation_arms(Expression node) {
  auto& set = node.get<K>();
  set.left = unparenthesized_arm(std::move(set.left), false);
  set.right = unparenthesized_arm(std::move(set.right), true);
  return node;
}

// SQLite has no variance or standard deviation: the sums they are made of, over the values as
// REAL so that no step divides whole numbers. One value gives NULL for the sample forms, as the
// engines that have them do (a division by zero is NULL here). DISTINCT and FILTER have no place
// in the sums: refused.
Result<Expression> variance_from_sums(Expression node) {
  const Kind kind = node.kind();
  auto agg = std::move(node).take<ast::AggFunc>();
  if (agg.distinct || agg.filter || !agg.order_by.empty())
    return std::unexpected(
        SqlError::unsupported("DISTINCT or FILTER in a variance aggregate", "sqlite"));
  auto value = [&] { return make_cast(agg.this_.clone(), real_type()); };
  auto sum = [](Expression e) { return make_call("SUM", std::move(e)); };
  auto count = [&] { return make_call("COUNT", value()); };
  const bool population = kind == Kind::VarPop || kind == Kind::StddevPop;
  Expression squares = sum(make_binary(Kind::Mul, value(), value()));
  Expression square_of_sum = make_binary(Kind::Mul, sum(value()), sum(value()));
  Expression spread = make_binary(Kind::Sub, std::move(squares),
                                  make_binary(Kind::Div, std::move(square_of_sum), count()));
  Expression divisor =
      population ? count() : make_paren(make_binary(Kind::Sub, count(), make_number("1")));
  Expression variance = make_binary(Kind::Div, make_paren(std::move(spread)), std::move(divisor));
  const bool deviation =
      kind == Kind::Stddev || kind == Kind::StddevSamp || kind == Kind::StddevPop;
  return deviation ? make_call("SQRT", std::move(variance)) : std::move(variance);
}

// GROUP_CONCAT as SQLite takes it: no ORDER BY (before 3.44, the SQLite of current stable
// systems), and with DISTINCT no separator but the comma it joins with anyway.
Result<Expression> group_concat_sqlite_takes(Expression node) {
  auto& g = node.get<Kind::GroupConcat>();
  if (g.order_by && !g.order_by->empty())
    return std::unexpected(SqlError::unsupported("GROUP_CONCAT with ORDER BY", "sqlite"));
  if (g.distinct && g.separator) {
    const std::string* text = string_literal_text(*g.separator);
    if (!text || *text != ",")
      return std::unexpected(
          SqlError::unsupported("GROUP_CONCAT of DISTINCT values with a separator", "sqlite"));
    g.separator.reset();
  }
  return node;
}

// The kinds of `kMissing`, refused as the calls are.
constexpr Kind kMissingKindList[] = {Kind::Rollup,   Kind::Cube,       Kind::GroupingSets,
                                     Kind::Grouping, Kind::GroupingId, Kind::Initcap};

// The cases of the rule switch in `sqlite_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Operators, conditions, casts and aggregates.
    Kind::ILike, Kind::IfFunc, Kind::Nvl, Kind::LogicalAnd, Kind::LogicalOr, Kind::TryCast,
    Kind::SafeCast, Kind::Cast, Kind::CountIf, Kind::Stddev, Kind::StddevPop, Kind::StddevSamp,
    Kind::Variance, Kind::VarPop, Kind::VarSamp, Kind::GroupConcat, Kind::StringAgg, Kind::ListAgg,
    Kind::AggregateFunction, Kind::JSONArrayAgg, Kind::JSONObjectAgg,
    // Calls, literals and queries.
    Kind::Function, Kind::Extract, Kind::JsonExtractScalar, Kind::Literal, Kind::ParseJson,
    Kind::Rand, Kind::Random, Kind::Substring, Kind::Trim, Kind::UnixToTime, Kind::Subquery,
    Kind::Union, Kind::Intersect, Kind::Except};

}  // namespace sqlite_transform

// Every rule below is asked by the kind of its node: the refusals and shared rules asked first
// and the switch.
constexpr KindSet kSqliteRewrittenKinds = any_of_kinds(
    kind_set(sqlite_transform::kMissingKindList), kForeignIdiomKinds, kStrPositionWithStartKinds,
    kWithinGroupKinds, kind_set(sqlite_transform::kSwitchKindList));

Result<Expression> sqlite_transform_expr(Expression node) {
  for (const auto& [kind, name] : sqlite_transform::kMissing) {
    const auto* call = node.try_get<Kind::Function>();
    if (node.is(kind) || (call && upper_name_is(call->name, name)))
      return std::unexpected(SqlError::unsupported(std::string(name), "sqlite"));
  }
  TESSORAN_TRY(ast::OptExpr idiom, foreign_idiom_in_standard_form(node, {.dialect = "sqlite",
                                                                         .decode = true,
                                                                         .nvl2 = true,
                                                                         .level_series = false,
                                                                         .group_by_all = true}));
  if (idiom) return std::move(*idiom);
  // INSTR takes no start position here.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return sqlite_transform_expr(std::move(*inner));
  switch (node.kind()) {
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = sqlite_transform::lower(std::move(like.left));
      like.right = sqlite_transform::lower(std::move(like.right));
      node.retag(Kind::Like);
      return node;
    }
    case Kind::IfFunc: {
      auto f = std::move(node).take<ast::IfFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.condition));
      args.push_back(std::move(f.true_value));
      if (f.false_value) args.push_back(std::move(*f.false_value));
      return make_call("IIF", std::move(args));
    }
    case Kind::Nvl: node.retag(Kind::IfNull); return node;
    // Conditions are 0 or 1 here: all true is the least of them, any true the greatest.
    case Kind::LogicalAnd: node.retag(Kind::Min); return node;
    case Kind::LogicalOr: node.retag(Kind::Max); return node;
    case Kind::TryCast:
    case Kind::SafeCast:
      if (!sqlite_transform::cast_never_fails(node.as<ast::Cast>().to))
        return std::unexpected(SqlError::unsupported("TRY_CAST", "sqlite"));
      node.retag(Kind::Cast);
      [[fallthrough]];
    case Kind::Cast: {
      auto& cast = node.as<ast::Cast>();
      // BINARY and VARBINARY would give numeric affinity in SQLite.
      if (cast.to.is<DataType::Binary>() || cast.to.is<DataType::VarBinary>())
        cast.to = DataType::Blob{};
      // So would JSON, which turns a JSON text into 0: JSON(x) checks the text and keeps it.
      if ((cast.to.is<DataType::Json>() || cast.to.is<DataType::JsonB>()) && !cast.format)
        return make_call("JSON", std::move(cast.this_));
      std::string_view fn = sqlite_transform::date_function_of(cast.to);
      if (fn.empty() || cast.format) return node;
      std::vector<Expression> args;
      args.push_back(std::move(cast.this_));
      return make_call(fn, std::move(args));
    }
    case Kind::Literal: {
      auto& literal = node.get<Kind::Literal>();
      std::string_view fn = literal.kind == ast::LiteralKind::Date ? "DATE"
                            : literal.kind == ast::LiteralKind::Timestamp ||
                                    literal.kind == ast::LiteralKind::Datetime
                                ? "DATETIME"
                                : "";
      if (fn.empty()) return node;
      std::vector<Expression> args;
      args.push_back(make_string(std::move(literal.text)));
      return make_call(fn, std::move(args));
    }
    case Kind::Extract: {
      auto& extract = node.get<Kind::Extract>();
      std::string_view code = sqlite_transform::extract_code(extract.field);
      if (code.empty()) return node;
      std::vector<Expression> args;
      args.push_back(make_string(std::string(code)));
      args.push_back(std::move(extract.this_));
      return make_cast(make_call("STRFTIME", std::move(args)), sqlite_transform::integer_type());
    }
    case Kind::Substring: {
      auto s = std::move(node).take<ast::SubstringFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(s.this_));
      args.push_back(std::move(s.start));
      if (s.length) args.push_back(std::move(*s.length));
      return make_call("SUBSTR", std::move(args));
    }
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::Subquery: return sqlite_transform::move_column_aliases_inside(std::move(node));
    case Kind::Union: return sqlite_transform::set_operation_arms<Kind::Union>(std::move(node));
    case Kind::Intersect:
      return sqlite_transform::set_operation_arms<Kind::Intersect>(std::move(node));
    case Kind::Except: return sqlite_transform::set_operation_arms<Kind::Except>(std::move(node));
    // STRING_AGG and LISTAGG are SQLite's GROUP_CONCAT, separator and all.
    case Kind::StringAgg: {
      auto f = std::move(node).take<ast::StringAggFunc>();
      if (f.limit) return std::unexpected(SqlError::unsupported("STRING_AGG with LIMIT", "sqlite"));
      return sqlite_transform::group_concat_sqlite_takes(Expression::make<Kind::GroupConcat>(
          ast::GroupConcatFunc{.this_ = std::move(f.this_),
                               .separator = std::move(f.separator),
                               .order_by = std::move(f.order_by),
                               .distinct = f.distinct,
                               .filter = std::move(f.filter)}));
    }
    case Kind::ListAgg: {
      TESSORAN_TRY(Expression concat,
                   listagg_as_group_concat(std::move(node).take<ast::ListAggFunc>(), "sqlite"));
      return sqlite_transform::group_concat_sqlite_takes(std::move(concat));
    }
    case Kind::GroupConcat: return sqlite_transform::group_concat_sqlite_takes(std::move(node));
    case Kind::JsonExtractScalar:
      node.get<Kind::JsonExtractScalar>().arrow_syntax = true;
      return node;
    case Kind::ParseJson: return make_call("JSON", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::JSONArrayAgg: {
      auto& agg = node.get<Kind::JSONArrayAgg>();
      if (agg.order || agg.null_handling || agg.return_type || agg.strict)
        return std::unexpected(SqlError::unsupported("JSON_ARRAYAGG with options", "sqlite"));
      return make_call("JSON_GROUP_ARRAY", std::move(agg.this_));
    }
    // TRIM(LEADING c FROM s) and TRAILING are LTRIM and RTRIM of those characters here.
    case Kind::Trim:
      return node.get<Kind::Trim>().characters ? trim_as_call(std::move(node)) : node;
    // Seconds since the epoch, the one form SQLite's DATETIME reads them in.
    case Kind::UnixToTime: {
      auto& f = node.get<Kind::UnixToTime>();
      if (f.scale.value_or(0) != 0 || f.zone || f.format)
        return std::unexpected(SqlError::unsupported("TO_TIMESTAMP of another unit", "sqlite"));
      return make_call("DATETIME", std::move(f.this_), make_string("unixepoch"));
    }
    case Kind::Variance:
    case Kind::VarSamp:
    case Kind::VarPop:
    case Kind::Stddev:
    case Kind::StddevSamp:
    case Kind::StddevPop: return sqlite_transform::variance_from_sums(std::move(node));
    case Kind::JSONObjectAgg:
      if (ast::OptExpr out = json_objectagg_as_call(node, "JSON_GROUP_OBJECT"))
        return std::move(*out);
      return node;
    case Kind::Random:
    case Kind::Rand: return make_call("RANDOM", std::vector<Expression>{});
    case Kind::Function:
      return sqlite_transform::rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction: return sqlite_transform::rewrite_aggregate(std::move(node));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
