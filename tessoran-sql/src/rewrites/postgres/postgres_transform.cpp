// The PostgreSQL node transform: operators and predicates, date arithmetic and differences,
// vendor aggregates and JSON access in PostgreSQL's forms; calls, aggregates and types go to the
// rewrites in postgres_functions.cpp.
#include "rewrites/postgres/postgres_transform.h"

#include <array>
#include <utility>

#include "ast/kind_set.h"
#include "generator/text_case.h"
#include "parser/try.h"
#include "rewrites/common/convert_styles.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/function_bodies.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;

// TO_DATE(x [, format]) or TO_TIMESTAMP(x [, format]) from either record.
template <class R>
Expression format_call(std::string_view name, Expression node) {
  auto f = std::move(node).take<R>();
  std::vector<Expression> args;
  args.push_back(std::move(f.this_));
  if (f.format) args.push_back(std::move(*f.format));
  return make_call(name, std::move(args));
}

// The single-argument aggregates PostgreSQL spells as plain calls.
struct AggCall {
  Kind kind;
  std::string_view name;
};
constexpr std::array<AggCall, 7> kAggCalls{{
    {Kind::Variance, "VAR_SAMP"},
    {Kind::VarPop, "VAR_POP"},
    {Kind::LogicalAnd, "BOOL_AND"},
    {Kind::LogicalOr, "BOOL_OR"},
    {Kind::BitwiseAndAgg, "BIT_AND"},
    {Kind::BitwiseOrAgg, "BIT_OR"},
    {Kind::BitwiseXorAgg, "BIT_XOR"},
}};

std::string_view aggregate_call_name(Kind kind) {
  for (const AggCall& a : kAggCalls)
    if (a.kind == kind) return a.name;
  return {};
}

// The unit text DATE_TRUNC takes for a field: its name in lower case; a custom unit's own text.
std::string trunc_unit(const ast::DateTimeField& field) {
  static constexpr std::string_view kNames[] = {
      "year",         "month",          "day",         "hour",      "minute",
      "second",       "millisecond",    "microsecond", "dayofweek", "dayofyear",
      "week",         "week",           "quarter",     "epoch",     "timezone",
      "timezonehour", "timezoneminute", "date",        "time",      ""};
  if (const auto* custom = field.if_<ast::DateTimeField::Custom>())
    return gen::to_lower(custom->value);
  return std::string(kNames[field.index()]);
}

// CURRENT_DATE and CURRENT_TIMESTAMP as PostgreSQL's parameterless keywords.
Expression keyword_call(std::string_view name) {
  ast::Function call = ast::new_function(name, {});
  call.no_parens = true;
  return Expression::make<Kind::Function>(std::move(call));
}

Expression interval_of(Expression value, ast::IntervalUnit unit) {
  return Expression::make<Kind::Interval>(ast::Interval{
      .this_ = std::move(value), .unit = ast::IntervalUnitSpec::Simple{.unit = unit}});
}

// A function body that is a bare expression (`AS (x + 1)`) is PostgreSQL's RETURN x + 1; a body
// of statements or text stays.
Expression expression_body_as_return(Expression node) {
  auto& f = node.get<Kind::CreateFunction>();
  auto* held = f.body ? f.body->if_<ast::FunctionBody::Expression>() : nullptr;
  if (!held || is_query(held->value)) return node;
  Expression value = std::move(held->value);
  if (auto* paren = value.try_get<Kind::Paren>()) {
    Expression inner = std::move(paren->this_);
    value = std::move(inner);
  }
  f.body = ast::FunctionBody::Return{std::move(value)};
  return node;
}

}  // namespace

namespace {

using ast::kind_set;

// The kinds the shared rules and the aggregate names read: every other node (the literals,
// comparisons and types of nearly every statement) goes straight to the rule switch.
constexpr Kind kSharedRuleKindList[] = {
    // Foreign idioms, null replacements, positions with a start.
    Kind::Function, Kind::Decode, Kind::Add, Kind::Sub, Kind::TruncFunc, Kind::Select, Kind::Nvl,
    Kind::IfNull, Kind::Coalesce, Kind::StrPosition, Kind::Nvl2, Kind::IfFunc,
    // Aggregates spelt as plain calls.
    Kind::Variance, Kind::VarPop, Kind::LogicalAnd, Kind::LogicalOr, Kind::BitwiseAndAgg,
    Kind::BitwiseOrAgg, Kind::BitwiseXorAgg};
constexpr std::array<bool, ast::kKindCount> kSharedRuleKinds = kind_set(kSharedRuleKindList);

// The cases of the rule switch.
constexpr Kind kOwnRuleKindList[] = {
    // Operands in parentheses, operators PostgreSQL spells otherwise.
    Kind::Eq, Kind::Neq, Kind::Lt, Kind::Lte, Kind::Gt, Kind::Gte, Kind::Not, Kind::In,
    Kind::BitwiseXor, Kind::ArrayContainedBy, Kind::ArrayContains,
    // Calls, types and clauses.
    Kind::AggregateFunction, Kind::DataType, Kind::TryCast, Kind::SafeCast, Kind::Trim,
    Kind::Unicode, Kind::IntDiv, Kind::Rand, Kind::Uuid, Kind::DateAdd, Kind::DateSub,
    Kind::DateDiff, Kind::ToDate, Kind::ToTimestamp, Kind::TimeToUnix, Kind::GroupConcat,
    Kind::CountIf, Kind::ArrayConcat, Kind::JsonExtract, Kind::JsonExtractScalar, Kind::Join,
    Kind::Literal, Kind::LastDay, Kind::MakeTimestamp, Kind::ArrayPrepend, Kind::Explode,
    Kind::ExplodeOuter, Kind::JSONPathRoot, Kind::CurrentDate, Kind::CurrentTimestamp,
    Kind::TimeFromParts, Kind::TimestampTrunc, Kind::CreateFunction, Kind::JsonObjectAgg,
    Kind::ExplodingGenerateSeries, Kind::JSONExtract, Kind::IfFunc, Kind::ToNumber, Kind::ListAgg,
    Kind::JSONObjectAgg, Kind::JSONArrayAgg, Kind::Log, Kind::WithinGroup};

}  // namespace

// Its own cases and those of the shared rules it asks first, and the call the rules every target
// shares read: the walk hands the transform no node of another kind, and the transform itself
// returns one without asking each rule in turn. A rule for a new kind adds the kind here.
constexpr std::array<bool, ast::kKindCount> kPostgresRewrittenKinds = [] {
  std::array<bool, ast::kKindCount> set = kind_set(kOwnRuleKindList);
  for (std::size_t i = 0; i < set.size(); ++i) set[i] = set[i] || kSharedRuleKinds[i];
  return set;
}();

namespace {

bool in_set(const std::array<bool, ast::kKindCount>& set, const Expression& node) {
  if (node.empty()) return false;
  const auto index = static_cast<std::size_t>(node.kind());
  return index < set.size() && set[index];
}

}  // namespace

Expression postgres_build_cast_difference(const Expression& a, const Expression& b) {
  return make_binary(Kind::Sub, make_cast(a.clone(), DataType(DataType::Timestamp{})),
                     make_cast(b.clone(), DataType(DataType::Timestamp{})));
}

Expression postgres_build_age_call(const Expression& a, const Expression& b) {
  return make_call("AGE", make_cast(a.clone(), DataType(DataType::Timestamp{})),
                   make_cast(b.clone(), DataType(DataType::Timestamp{})));
}

Expression postgres_build_extract(ast::DateTimeField field, Expression e) {
  return Expression::make<Kind::Extract>(
      ast::ExtractFunc{.this_ = std::move(e), .field = std::move(field)});
}

Expression postgres_build_cast_bigint(Expression e) {
  return make_cast(std::move(e), DataType(DataType::BigInt{}));
}

ast::OptExpr postgres_date_difference(std::string_view unit, const Expression& end,
                                      const Expression& start) {
  // EXTRACT's own units where it has them, so that the text reads back as the same tree.
  using F = ast::DateTimeField;
  auto x = [](F field, Expression e) {
    return postgres_build_extract(std::move(field), std::move(e));
  };
  auto epoch = [&] { return x(F::Epoch{}, postgres_build_cast_difference(end, start)); };
  auto age = [&](F field) { return x(std::move(field), postgres_build_age_call(end, start)); };
  auto num = [](const char* n) { return make_number(n); };
  Expression formula;
  if (unit == "SECOND")
    formula = epoch();
  else if (unit == "MINUTE")
    formula = make_binary(Kind::Div, epoch(), num("60"));
  else if (unit == "HOUR")
    formula = make_binary(Kind::Div, epoch(), num("3600"));
  else if (unit == "DAY")
    formula = make_binary(Kind::Div, epoch(), num("86400"));
  else if (unit == "WEEK")
    formula = make_binary(
        Kind::Div, x(F::Custom{"days"}, make_paren(postgres_build_cast_difference(end, start))),
        num("7"));
  else if (unit == "MILLISECOND")
    formula = make_binary(Kind::Mul, epoch(), num("1000"));
  else if (unit == "MICROSECOND")
    formula = make_binary(Kind::Mul, epoch(), num("1000000"));
  else if (unit == "YEAR")
    formula = age(F::Year{});
  else if (unit == "MONTH")
    formula =
        make_binary(Kind::Add, make_binary(Kind::Mul, age(F::Year{}), num("12")), age(F::Month{}));
  else if (unit == "QUARTER")
    formula = make_binary(Kind::Add, make_binary(Kind::Mul, age(F::Year{}), num("4")),
                          make_binary(Kind::Div, age(F::Month{}), num("3")));
  else
    return std::nullopt;
  // Whole units: the fraction cut toward zero, where the cast alone would round it.
  return postgres_build_cast_bigint(make_call("TRUNC", std::move(formula)));
}

Result<Expression> postgres_cast_to_text_only(Expression node, std::string_view target) {
  const DataType& to = node.as<ast::Cast>().to;
  if (!to.is<DataType::VarChar>() && !to.is<DataType::Char>() && !to.is<DataType::Text>() &&
      !to.is<DataType::String>())
    return std::unexpected(SqlError::unsupported("TRY_CAST or SAFE_CAST", std::string(target)));
  node.retag(Kind::Cast);
  return node;
}

ast::OptExpr postgres_date_boundaries(std::string_view unit, const Expression& end,
                                      const Expression& start) {
  for (IntervalUnit u : {IntervalUnit::Year, IntervalUnit::Quarter, IntervalUnit::Month})
    if (unit == interval_unit_name(u))
      return postgres_build_cast_bigint(std::move(*calendar_boundaries(u, end, start)));
  // Shorter units: the elapsed time between the two values cut to the unit, a whole number of
  // units, so the division is exact (weeks start on Monday, as DATE_TRUNC's do).
  static constexpr std::pair<std::string_view, std::string_view> kPerUnit[] = {
      {"WEEK", "604800"}, {"DAY", "86400"},         {"HOUR", "3600"},           {"MINUTE", "60"},
      {"SECOND", "1"},    {"MILLISECOND", "0.001"}, {"MICROSECOND", "0.000001"}};
  for (const auto& [name, seconds] : kPerUnit) {
    if (unit != name) continue;
    auto truncated = [&](const Expression& value) {
      return make_call("DATE_TRUNC", make_string(gen::to_lower(name)),
                       make_cast(value.clone(), DataType(DataType::Timestamp{})));
    };
    Expression elapsed = postgres_build_extract(
        ast::DateTimeField::Epoch{}, make_binary(Kind::Sub, truncated(end), truncated(start)));
    return postgres_build_cast_bigint(
        seconds == "1"
            ? std::move(elapsed)
            : make_binary(Kind::Div, std::move(elapsed), make_number(std::string(seconds))));
  }
  return postgres_date_difference(unit, end, start);
}

namespace {

// The rules PostgreSQL shares with other targets, asked in turn; nullopt when none rewrote the
// node (a rule may still have changed it in place).
Result<ast::OptExpr> shared_rules(Expression& node) {
  if (auto* call = node.try_get<Kind::Function>()) {
    TESSORAN_TRY(ast::OptExpr convert,
                 convert_with_type_first(*call, "postgres", StyleNotation::kFormatModel));
    if (convert) return convert;
  }
  TESSORAN_TRY(ast::OptExpr idiom,
               foreign_idiom_in_standard_form(node, {.dialect = "postgres",
                                                     .decode = true,
                                                     .nvl2 = true,
                                                     .if_call = true,
                                                     .unnest_lateral_views = true,
                                                     .group_by_all = true}));
  if (idiom) return idiom;
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return out;
  if (ast::OptExpr out = str_position_with_start(node)) return out;
  if (std::string_view name = aggregate_call_name(node.kind()); !name.empty())
    return make_call(name, std::move(node.as<ast::AggFunc>().this_));
  return std::nullopt;
}

// TOP n WITH TIES as FETCH FIRST n ROWS WITH TIES, which keeps the rows tied with the last one
// as TOP does (the writer refuses a TOP it cannot write as a LIMIT).
Expression top_with_ties_as_fetch(Expression node) {
  auto& select = node.get<Kind::Select>();
  if (!select.top || !select.top->with_ties || select.top->percent || !select.order_by) return node;
  select.fetch = ast::Fetch{
      .direction = "FIRST", .count = std::move(select.top->this_), .rows = true, .with_ties = true};
  select.top.reset();
  return node;
}

}  // namespace

Result<Expression> postgres_transform_expr(Expression node) {
  if (!in_set(kPostgresRewrittenKinds, node)) return node;
  if (in_set(kSharedRuleKinds, node)) {
    TESSORAN_TRY(ast::OptExpr shared, shared_rules(node));
    if (shared) return std::move(*shared);
  }
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return postgres_transform_expr(std::move(*inner));
  const Kind kind = node.kind();
  switch (kind) {
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Not:
    case Kind::In: return parenthesize_json_arrow_operands(std::move(node));
    case Kind::Select: return top_with_ties_as_fetch(std::move(node));
    case Kind::BitwiseXor: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("__PG_BITWISE_XOR__", std::move(op.left), std::move(op.right));
    }
    case Kind::ArrayContainedBy: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_binary(Kind::ArrayContainsAll, std::move(op.right), std::move(op.left));
    }
    case Kind::ArrayContains: {
      // value = ANY(array): true when an element equals the value, NULL when none does but
      // one is NULL, as ARRAY_CONTAINS answers.
      auto f = std::move(node).take<ast::BinaryFunc>();
      return Expression::make<Kind::Any>(ast::QuantifiedExpr{.this_ = std::move(f.expression),
                                                             .subquery = std::move(f.this_),
                                                             .op = ast::QuantifiedOp::Eq});
    }
    case Kind::Function: return postgres_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction:
      return postgres_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::DataType: return postgres_rewrite_data_type(std::move(node).take<DataType>());
    case Kind::TryCast:
    case Kind::SafeCast: return postgres_cast_to_text_only(std::move(node), "postgres");
    case Kind::Coalesce: node.as<ast::VarArgFunc>().original_name.reset(); return node;
    case Kind::Trim: {
      auto& trim = node.get<Kind::Trim>();
      if (!trim.sql_standard_syntax && trim.characters) trim.sql_standard_syntax = true;
      return node;
    }
    case Kind::Unicode: return make_call("ASCII", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::IntDiv: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("DIV", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Rand: return Expression::make<Kind::Random>({});
    // LOG with a base takes NUMERIC only (a DOUBLE has no implicit cast to it); a literal or
    // a cast to NUMERIC is one already.
    case Kind::Log: {
      auto& log = node.get<Kind::Log>();
      if (!log.base) return node;
      for (Expression* arg : {&log.this_, &*log.base}) {
        const auto* cast = arg->try_get<Kind::Cast>();
        if (!arg->is(Kind::Literal) && !(cast && cast->to.is<DataType::Decimal>()))
          *arg = make_cast(std::move(*arg), DataType(DataType::Decimal{}));
      }
      return node;
    }
    case Kind::ListAgg: {
      if (node.get<Kind::ListAgg>().on_overflow)
        return std::unexpected(SqlError::unsupported("LISTAGG ON OVERFLOW", "postgres"));
      return listagg_as_string_agg(std::move(node));
    }
    case Kind::ToNumber: {
      // TO_NUMBER here needs a format and fails on text that does not fit it.
      const auto& number = node.get<Kind::ToNumber>();
      if (!number.format || number.safe || number.precision)
        return std::unexpected(SqlError::unsupported(
            "TO_NUMBER without a format, with a precision, or as TRY_TO_NUMBER", "postgres"));
      return node;
    }
    // PostgreSQL has no IF call.
    case Kind::IfFunc: return if_as_case(std::move(node).take<ast::IfFunc>());
    case Kind::Uuid: return make_call("GEN_RANDOM_UUID", std::vector<Expression>{});
    case Kind::DateAdd:
    case Kind::DateSub: {
      auto f = std::move(node).take<ast::DateAddFunc>();
      return make_binary(kind == Kind::DateAdd ? Kind::Add : Kind::Sub, std::move(f.this_),
                         interval_of(std::move(f.interval), f.unit));
    }
    case Kind::DateDiff: {
      auto& f = node.get<Kind::DateDiff>();
      std::string_view unit = f.unit ? interval_unit_name(*f.unit) : "DAY";
      return std::move(*postgres_date_difference(unit, f.this_, f.expression));
    }
    case Kind::ToDate: return format_call<ast::ToDateFunc>("TO_DATE", std::move(node));
    case Kind::ToTimestamp:
      return format_call<ast::ToTimestampFunc>("TO_TIMESTAMP", std::move(node));
    case Kind::TimeToUnix:
      return make_call("DATE_PART", make_string("epoch"),
                       std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::GroupConcat:
      return group_concat_as_string_agg(std::move(node).take<ast::GroupConcatFunc>(), true);
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::ArrayConcat: return array_cat(std::move(node.as<ast::VarArgFunc>().expressions));
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      // A JSON text written out has no type here, which the operators need.
      if (Expression& operand = node.as<ast::JsonExtractFunc>().this_; string_literal_text(operand))
        operand = make_cast(std::move(operand), DataType(DataType::Json{}));
      TESSORAN_TRY(ast::OptExpr path_call, postgres_json_path_call(node));
      if (path_call) return std::move(*path_call);
      auto& j = node.as<ast::JsonExtractFunc>();
      if (kind == Kind::JsonExtractScalar && j.hash_arrow_syntax) return node;
      j.arrow_syntax = postgres_is_json_path_argument(j.path);
      return node;
    }
    case Kind::Join: {
      auto& join = node.get<Kind::Join>();
      if (join.kind != ast::JoinKind::OuterApply && join.kind != ast::JoinKind::CrossApply)
        return node;
      const bool outer = join.kind == ast::JoinKind::OuterApply;
      join.kind = outer ? ast::JoinKind::LeftLateral : ast::JoinKind::Lateral;
      // PostgreSQL reads LEFT JOIN LATERAL (...) and CROSS JOIN LATERAL (...): over a subquery
      // the LATERAL goes on the subquery and the join keeps its plain kind.
      if (auto* sub = join.this_.try_get<Kind::Subquery>()) {
        sub->lateral = true;
        join.kind = outer ? ast::JoinKind::Left : ast::JoinKind::Cross;
      }
      join.on.reset();
      if (outer) join.on = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
      join.use_inner_keyword = join.use_outer_keyword = join.deferred_condition = false;
      join.join_hint.reset();
      join.match_condition.reset();
      return node;
    }
    case Kind::Literal: {
      auto& literal = node.get<Kind::Literal>();
      // The bytes in bytea's hexadecimal input form, which no byte can change the reading of.
      if (literal.kind != ast::LiteralKind::ByteString) return node;
      return make_cast(make_string("\\x" + byte_string_hex(literal.text)),
                       DataType(DataType::VarBinary{}));
    }
    case Kind::LastDay: {
      // DATE_TRUNC('month', d) + INTERVAL '1' MONTH - INTERVAL '1' DAY, as a DATE.
      auto f = std::move(node).take<ast::LastDayFunc>();
      Expression month_start = make_call("DATE_TRUNC", make_string("month"), std::move(f.this_));
      Expression next_month = make_binary(Kind::Add, std::move(month_start),
                                          interval_of(make_string("1"), ast::IntervalUnit::Month));
      Expression last = make_binary(Kind::Sub, std::move(next_month),
                                    interval_of(make_string("1"), ast::IntervalUnit::Day));
      Expression cast = make_cast(std::move(last), DataType(DataType::Date{}));
      cast.as<ast::Cast>().double_colon_syntax = true;
      return cast;
    }
    case Kind::MakeTimestamp: {
      auto f = std::move(node).take<ast::MakeTimestampFunc>();
      std::vector<Expression> args;
      for (Expression* part : {&f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second})
        args.push_back(std::move(*part));
      return make_call("MAKE_TIMESTAMP", std::move(args));
    }
    case Kind::ArrayPrepend: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("ARRAY_PREPEND", std::move(f.expression), std::move(f.this_));
    }
    case Kind::Explode:
    case Kind::ExplodeOuter:
      return Expression::make<Kind::Unnest>(
          ast::UnnestFunc{.this_ = std::move(node.as<ast::UnaryFunc>().this_)});
    case Kind::JSONPathRoot: return make_string("");
    case Kind::CurrentDate: return keyword_call("CURRENT_DATE");
    case Kind::CurrentTimestamp:
      // A precision is PostgreSQL's too: CURRENT_TIMESTAMP(3) stays.
      if (node.get<Kind::CurrentTimestamp>().precision) return node;
      return keyword_call("CURRENT_TIMESTAMP");
    case Kind::TimeFromParts: {
      auto f = std::move(node).take<ast::TimeFromParts>();
      std::vector<Expression> args;
      for (ast::OptExpr* part : {&f.hour, &f.min, &f.sec})
        if (*part) args.push_back(std::move(**part));
      return make_call("MAKE_TIME", std::move(args));
    }
    case Kind::TimestampTrunc: {
      auto f = std::move(node).take<ast::DateTruncFunc>();
      return make_call("DATE_TRUNC", make_string(trunc_unit(f.unit)), std::move(f.this_));
    }
    case Kind::CreateFunction: return expression_body_as_return(std::move(node));
    case Kind::JsonObjectAgg: {
      auto f = std::move(node).take<ast::JsonObjectAggFunc>();
      return make_call("JSON_OBJECT_AGG", std::move(f.key), std::move(f.value));
    }
    case Kind::JSONObjectAgg: {
      if (ast::OptExpr out = json_objectagg_as_call(node, "JSON_OBJECT_AGG"))
        return std::move(*out);
      return node;
    }
    case Kind::JSONArrayAgg: {
      // JSON_ARRAYAGG(x) of the standard is JSON_AGG(x) here; its clauses stay as written.
      auto& f = node.get<Kind::JSONArrayAgg>();
      if (f.order || f.null_handling || f.return_type || f.strict) return node;
      return make_call("JSON_AGG", std::move(f.this_));
    }
    case Kind::ExplodingGenerateSeries: {
      auto f = std::move(node).take<ast::SequenceFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.start));
      args.push_back(std::move(f.stop));
      if (f.step) args.push_back(std::move(*f.step));
      return make_call("GENERATE_SERIES", std::move(args));
    }
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      if (!j.variant_extract) return node;
      std::vector<Expression> args = postgres_path_keys(std::move(j.expression));
      args.insert(args.begin(), std::move(j.this_));
      return make_call("JSON_EXTRACT_PATH", std::move(args));
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
