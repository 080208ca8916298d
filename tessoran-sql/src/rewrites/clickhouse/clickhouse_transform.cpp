// ClickHouse node transform: camelCase function names, parentheses around the operands and
// predicates ClickHouse would otherwise bind differently, NOT over the positive form of NOT IN,
// IS NOT NULL and NOT LIKE, CASE for IF, CAST for TRY_CAST and map() for {k: v}.
#include "rewrites/clickhouse/clickhouse_transform.h"

#include <algorithm>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/bit_types.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "tessoran/generate.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace clickhouse_transform {

constexpr Kind kOperandKinds[] = {Kind::Case, Kind::And, Kind::Or,  Kind::Add,    Kind::Sub,
                                  Kind::Mul,  Kind::Div, Kind::Mod, Kind::Concat, Kind::Not};
constexpr Kind kPredicateKinds[] = {
    Kind::Like,       Kind::ILike,   Kind::In,        Kind::Between,    Kind::IsNull,
    Kind::IsTrue,     Kind::IsFalse, Kind::IsJson,    Kind::Is,         Kind::MemberOf,
    Kind::RegexpLike, Kind::Glob,    Kind::SimilarTo, Kind::RegexpILike};

// Function nodes that become one ClickHouse call of their operand.
struct KindCall {
  Kind kind;
  std::string_view name;
};
constexpr KindCall kUnaryCalls[] = {{Kind::Explode, "arrayJoin"},
                                    {Kind::Typeof, "toTypeName"},
                                    {Kind::MapKeys, "mapKeys"},
                                    {Kind::MapValues, "mapValues"},
                                    {Kind::ArrayReverse, "arrayReverse"},
                                    {Kind::ToJson, "toJSONString"},
                                    {Kind::JsonKeys, "JSONExtractKeys"},
                                    // Monday 1 to Sunday 7.
                                    {Kind::DayOfWeekIso, "toDayOfWeek"}};
// Function nodes of two operands that become one ClickHouse call of both.
constexpr KindCall kBinaryCalls[] = {{Kind::IfNull, "ifNull"},
                                     {Kind::Nvl, "ifNull"},
                                     {Kind::ArrayPosition, "indexOf"},
                                     {Kind::ArrayAppend, "arrayPushBack"},
                                     {Kind::ArrayPrepend, "arrayPushFront"},
                                     {Kind::MapContainsKey, "mapContains"}};

// Calls renamed to ClickHouse's spelling (case-sensitive), arguments kept.
constexpr std::size_t kAny = kAnyCount;
constexpr CallRow kCallNames[] = {
    {"CHAR", 0, kAny, "CHAR"},
    {"CHR", 0, kAny, "CHAR"},
    {"CURRENTDATABASE", 0, kAny, "CURRENT_DATABASE"},
    {"CURRENTSCHEMAS", 0, kAny, "CURRENT_SCHEMAS"},
    {"CURRENT_DATABASE", 0, kAny, "CURRENT_DATABASE"},
    {"CURRENT_SCHEMAS", 0, kAny, "CURRENT_SCHEMAS"},
    {"ARRAY_CONTAINS", 2, 2, "has"},
    {"ARRAY_LENGTH", 1, 1, "length"},
    {"ARRAY_SIZE", 1, 1, "length"},
    {"CARDINALITY", 1, 1, "length"},
    {"DATETRUNC", 0, kAny, "dateTrunc"},
    {"DATE_TRUNC", 0, kAny, "dateTrunc"},
    {"EDITDISTANCE", 0, kAny, "editDistance"},
    {"ISNAN", 0, kAny, "isNaN"},
    {"IS_NAN", 0, kAny, "isNaN"},
    {"JSONEXTRACTSTRING", 0, kAny, "JSONExtractString"},
    {"LEVENSHTEIN", 0, kAny, "editDistance"},
    {"LEVENSHTEINDISTANCE", 0, kAny, "editDistance"},
    // DuckDB's aggregate of the values into a list.
    {"LIST", 1, 1, "groupArray"},
    {"MAP", 0, kAny, "map"},
    {"MATCH", 0, kAny, "match"},
    {"NVL", 2, 2, "ifNull"},
    {"REPEAT", 2, 2, "repeat"},
    {"STR_TO_DATE", 0, kAny, "STR_TO_DATE"},
    {"TYPEOF", 0, kAny, "toTypeName"},
    // The ISO week, as MySQL's WEEKOFYEAR counts it.
    {"WEEKOFYEAR", 1, 1, "toISOWeek"},
};

// Aggregate nodes the reader types, handed to the aggregate rewrite under the name they stand for.
struct KindAggregate {
  Kind kind;
  std::string_view name;
};
constexpr KindAggregate kTypedAggregates[] = {
    {Kind::Stddev, "STDDEV"},
    {Kind::StddevPop, "STDDEV_POP"},
    {Kind::Variance, "VARIANCE"},
    {Kind::VarPop, "VAR_POP"},
    {Kind::Median, "MEDIAN"},
    {Kind::ApproxDistinct, "APPROX_DISTINCT"},
    {Kind::ApproxCountDistinct, "APPROX_COUNT_DISTINCT"},
    // Names the aggregate rewrite leaves as they are: ClickHouse's own.
    {Kind::BitwiseAndAgg, "groupBitAnd"},
    {Kind::BitwiseOrAgg, "groupBitOr"},
    {Kind::BitwiseXorAgg, "groupBitXor"},
    {Kind::ArrayConcatAgg, "groupArrayArray"},
};

template <std::size_t N>
bool is_one_of(const Kind (&kinds)[N], Kind kind) {
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

Expression fold(Kind op, std::vector<Expression> args) {
  Expression out = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i)
    out = make_binary(op, std::move(out), std::move(args[i]));
  return out;
}

Expression like(Kind kind, std::vector<Expression>& a) {
  Expression node =
      Expression::make<Kind::Like>(ast::LikeOp{.left = std::move(a[0]), .right = std::move(a[1])});
  node.retag(kind);
  return node;
}

using Out = Result<ast::OptExpr>;

// or(a, b, c) and and(a, b, c) as the operators, folded from the left.
Out or_call(std::string_view, ast::Function& c) {
  return clickhouse_transform_expr(fold(Kind::Or, std::move(c.args)));
}
Out and_call(std::string_view, ast::Function& c) { return fold(Kind::And, std::move(c.args)); }
Out like_call(std::string_view name, ast::Function& c) {
  if (name == "NOTLIKE")
    return Expression::make<Kind::Not>(ast::UnaryOp{.this_ = like(Kind::Like, c.args)});
  return like(name == "ILIKE" ? Kind::ILike : Kind::Like, c.args);
}
Out to_start_of_day(std::string_view, ast::Function& c) {
  return make_call("dateTrunc", make_string("DAY"), std::move(c.args[0]));
}
// Written with its name as it came.
Out substring_index(std::string_view, ast::Function& c) {
  return make_call(c.name, std::move(c.args));
}

// STRFTIME that `date_formatting_call` did not write as formatDateTime (a computed format, a
// field ClickHouse's codes lack): ClickHouse has no such call.
Out unwritten_format(std::string_view name, ast::Function&) {
  return unsupported(std::string(name) + " with this format", DialectType::ClickHouse);
}

// An aggregate the reader took for a plain call (AVG_IF ...): the aggregate rewrite's.
Out as_aggregate(std::string_view, ast::Function& c) {
  return clickhouse_rewrite_aggregate(
      ast::AggregateFunction{.name = std::move(c.name), .args = std::move(c.args)});
}

constexpr CallRow kCallRules[] = {
    {"SUM_IF", 1, kAny, {}, {}, as_aggregate},
    {"AVG_IF", 1, kAny, {}, {}, as_aggregate},
    {"COUNT_IF", 1, kAny, {}, {}, as_aggregate},
    {"UNNEST", 1, 1, "arrayJoin"},
    {"OR", 2, kAny, {}, {}, or_call},
    {"AND", 2, kAny, {}, {}, and_call},
    {"LIKE", 2, 2, {}, {}, like_call},
    {"ILIKE", 2, 2, {}, {}, like_call},
    {"NOTLIKE", 2, 2, {}, {}, like_call},
    {"TOSTARTOFDAY", 1, 1, {}, {}, to_start_of_day},
    {"SUBSTRING_INDEX", 0, kAny, {}, {}, substring_index},
    {"SHA2", 1, 2, {}, {}, clickhouse_sha2},
    {"DATEDIFF", 2, 2, {}, {}, clickhouse_day_difference},
    {"STRFTIME", 2, 2, {}, {}, unwritten_format},
};

Result<Expression> rewrite_function(ast::Function call) {
  static const CallTable& table = *new CallTable({kCallRules, kCallNames});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

// ClickHouse has no string aggregate: the collected values joined by the separator (a comma
// for GROUP_CONCAT without one, as GROUP_CONCAT joins by default). DISTINCT collects each value
// once and a FILTER keeps the rows it passes; the collected order is not the rows', so only an
// order by the value itself is kept, by sorting the values.
template <class R>
Result<Expression> string_aggregate(Expression node) {
  const bool comma_default = node.kind() == Kind::GroupConcat;
  auto g = std::move(node).take<R>();
  Expression key = g.this_.clone();
  std::string collect = g.distinct ? "groupUniqArray" : "groupArray";
  // A FILTER is the conditional form of the collecting aggregate.
  Expression values = g.filter ? make_call(collect + "If", std::move(g.this_), std::move(*g.filter))
                               : make_call(collect, std::move(g.this_));
  if (g.order_by && !g.order_by->empty()) {
    const ast::Ordered& order = g.order_by->front();
    if (g.order_by->size() != 1 || !(order.this_ == key))
      return std::unexpected(SqlError::unsupported("an ordered string aggregation", "clickhouse"));
    values = make_call(order.desc ? "arrayReverseSort" : "arraySort", std::move(values));
  }
  if (g.separator)
    return make_call("arrayStringConcat", std::move(values), std::move(*g.separator));
  if (comma_default) return make_call("arrayStringConcat", std::move(values), make_string(","));
  return make_call("arrayStringConcat", std::move(values));
}

Expression paren(Expression inner) { return make_paren(std::move(inner)); }

constexpr auto kUnaryCallNames = names_by_kind(kUnaryCalls);
constexpr auto kBinaryCallNames = names_by_kind(kBinaryCalls);
constexpr auto kTypedAggregateNames = names_by_kind(kTypedAggregates);

// The cases of the rule switch in `clickhouse_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Operators and predicates whose operands need parentheses, and statements.
    Kind::Or, Kind::Not, Kind::Is, Kind::In, Kind::IsNull, Kind::Insert,
    // Calls, casts, types and aggregates.
    Kind::Coalesce, Kind::TryCast, Kind::SafeCast, Kind::DataType, Kind::IfFunc, Kind::CountIf,
    Kind::Mode, Kind::StrPosition, Kind::StartsWith, Kind::EndsWith, Kind::Random, Kind::Rand,
    Kind::MapFunc, Kind::Unnest, Kind::ArrayAgg, Kind::GroupConcat, Kind::StringAgg, Kind::ListAgg,
    Kind::AggregateFunction, Kind::Function};

}  // namespace clickhouse_transform

// Every rule below is asked by the kind of its node: the shared rules and typed calls asked
// first, the call tables and the switch.
constexpr KindSet kClickHouseRewrittenKinds =
    any_of_kinds(kWithinGroupKinds, kDateFormattingCallKinds, kClickHouseTypedCallKinds,
                 kinds_of_rows(clickhouse_transform::kUnaryCalls),
                 kinds_of_rows(clickhouse_transform::kBinaryCalls),
                 kinds_of_rows(clickhouse_transform::kTypedAggregates),
                 kind_set(clickhouse_transform::kSwitchKindList));

Expression clickhouse_parenthesize_operand(Expression node) {
  return clickhouse_transform::is_one_of(clickhouse_transform::kOperandKinds, node.kind())
             ? clickhouse_transform::paren(std::move(node))
             : std::move(node);
}

Expression clickhouse_parenthesize_predicate(Expression node) {
  return clickhouse_transform::is_one_of(clickhouse_transform::kPredicateKinds, node.kind())
             ? clickhouse_transform::paren(std::move(node))
             : std::move(node);
}

std::vector<Expression> clickhouse_unwrap_single_array_arg(std::vector<Expression> list,
                                                           bool has_query, bool has_unnest) {
  if (has_query || has_unnest || list.size() != 1 || list[0].kind() != Kind::ArrayFunc) return list;
  return std::move(list[0].get<Kind::ArrayFunc>().expressions);
}

Result<Expression> clickhouse_transform_expr(Expression node) {
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return clickhouse_transform_expr(std::move(*inner));
  if (ast::OptExpr out = date_formatting_call(node, {"formatDateTime", DateCodes::kClickHouse}))
    return std::move(*out);
  TESSORAN_TRY(ast::OptExpr typed, clickhouse_typed_call(node));
  if (typed) return std::move(*typed);
  const Kind kind = node.kind();
  const auto row = static_cast<std::size_t>(kind);
  if (std::string_view name = clickhouse_transform::kUnaryCallNames[row]; !name.empty())
    return make_call(name, std::move(node.as<ast::UnaryFunc>().this_));
  if (std::string_view name = clickhouse_transform::kBinaryCallNames[row]; !name.empty()) {
    auto f = std::move(node).take<ast::BinaryFunc>();
    return make_call(name, std::move(f.this_), std::move(f.expression));
  }
  if (std::string_view name = clickhouse_transform::kTypedAggregateNames[row]; !name.empty()) {
    auto agg = std::move(node).take<ast::AggFunc>();
    std::vector<Expression> args;
    args.push_back(std::move(agg.this_));
    return clickhouse_rewrite_aggregate(ast::AggregateFunction{.name = std::string(name),
                                                               .args = std::move(args),
                                                               .distinct = agg.distinct,
                                                               .filter = std::move(agg.filter)});
  }
  switch (kind) {
    case Kind::Or: {
      auto& op = node.get<Kind::Or>();
      if (op.left.kind() == Kind::And) op.left = clickhouse_transform::paren(std::move(op.left));
      if (op.right.kind() == Kind::And) op.right = clickhouse_transform::paren(std::move(op.right));
      return node;
    }
    case Kind::Not: {
      auto& op = node.get<Kind::Not>();
      op.this_ = clickhouse_parenthesize_predicate(std::move(op.this_));
      return node;
    }
    case Kind::Is: {
      auto& op = node.get<Kind::Is>();
      op.left = clickhouse_parenthesize_operand(std::move(op.left));
      return node;
    }
    case Kind::In: {
      auto& in = node.get<Kind::In>();
      if (in.not_ && in.global) return node;
      in.expressions = clickhouse_unwrap_single_array_arg(
          std::move(in.expressions), in.query.has_value(), in.unnest.has_value());
      in.this_ = clickhouse_parenthesize_operand(std::move(in.this_));
      if (!in.not_) return node;
      in.not_ = false;
      return Expression::make<Kind::Not>(
          ast::UnaryOp{.this_ = clickhouse_parenthesize_predicate(std::move(node))});
    }
    case Kind::IsNull: {
      auto& is = node.get<Kind::IsNull>();
      is.this_ = clickhouse_parenthesize_operand(std::move(is.this_));
      if (!is.not_) return node;
      is.not_ = false;
      is.postfix_form = false;
      return Expression::make<Kind::Not>(
          ast::UnaryOp{.this_ = clickhouse_parenthesize_predicate(std::move(node))});
    }
    case Kind::Insert:
      for (auto& row : node.get<Kind::Insert>().values)
        for (Expression& value : row)
          if (value.kind() != Kind::Paren) value = clickhouse_transform::paren(std::move(value));
      return node;
    // IFNULL read as COALESCE is written under that name, which ClickHouse has.
    case Kind::Coalesce: node.as<ast::VarArgFunc>().original_name.reset(); return node;
    // Its CAST fails where a conversion fails: accurateCastOrNull gives NULL, as TRY_CAST does,
    // and takes the type as text.
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = node.as<ast::Cast>();
      if (cast.format || cast.default_)
        return std::unexpected(
            SqlError::unsupported("TRY_CAST with a format or a default", "clickhouse"));
      std::string type = generate_sql(Expression::make<Kind::DataType>(std::move(cast.to)),
                                      DialectType::ClickHouse);
      return make_call("accurateCastOrNull", std::move(cast.this_), make_string(std::move(type)));
    }
    case Kind::DataType: {
      Result<ast::DataType> type =
          bit_as_boolean(std::move(node).take<ast::DataType>(), DialectType::ClickHouse);
      if (!type) return std::unexpected(std::move(type).error());
      return Expression::make<Kind::DataType>(std::move(*type));
    }
    case Kind::IfFunc: return if_as_case(std::move(node).take<ast::IfFunc>());
    case Kind::CountIf: return make_call("countIf", std::move(node.get<Kind::CountIf>().this_));
    // topK and anyHeavy only estimate the most frequent value.
    case Kind::Mode: return std::unexpected(SqlError::unsupported("MODE", "clickhouse"));
    case Kind::StrPosition:
      // POSITION counts no occurrences: without the count it would find the first match instead.
      if (node.get<Kind::StrPosition>().occurrence)
        return std::unexpected(
            SqlError::unsupported("a position search with an occurrence", "clickhouse"));
      return node;
    case Kind::StartsWith:
    case Kind::EndsWith: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call(kind == Kind::StartsWith ? "startsWith" : "endsWith", std::move(f.this_),
                       std::move(f.expression));
    }
    case Kind::Random:
    case Kind::Rand: return make_call("randCanonical", std::vector<Expression>{});
    case Kind::MapFunc: {
      auto& map = node.get<Kind::MapFunc>();
      // A struct in braces has no ClickHouse form with its field names: the generator refuses it.
      if (!map.curly_brace_syntax || !map.with_map_keyword) return node;
      std::vector<Expression> args;
      const std::size_t pairs = std::min(map.keys.size(), map.values.size());
      for (std::size_t i = 0; i < pairs; ++i) {
        args.push_back(std::move(map.keys[i]));
        args.push_back(std::move(map.values[i]));
      }
      return make_call("map", std::move(args));
    }
    case Kind::Unnest: return make_call("arrayJoin", std::move(node.get<Kind::Unnest>().this_));
    case Kind::ArrayAgg: {
      // DISTINCT collects each value once; only an order by the value itself has a form.
      auto& agg = node.get<Kind::ArrayAgg>();
      Expression key = agg.this_.clone();
      Expression values =
          make_call(agg.distinct ? "groupUniqArray" : "groupArray", std::move(agg.this_));
      if (agg.order_by.empty()) return values;
      if (agg.order_by.size() != 1 || !(agg.order_by.front().this_ == key))
        return std::unexpected(SqlError::unsupported("an ordered ARRAY_AGG", "clickhouse"));
      return make_call(agg.order_by.front().desc ? "arrayReverseSort" : "arraySort",
                       std::move(values));
    }
    case Kind::GroupConcat:
      return clickhouse_transform::string_aggregate<ast::GroupConcatFunc>(std::move(node));
    case Kind::StringAgg:
      return clickhouse_transform::string_aggregate<ast::StringAggFunc>(std::move(node));
    case Kind::ListAgg:
      return clickhouse_transform::string_aggregate<ast::ListAggFunc>(std::move(node));
    case Kind::AggregateFunction:
      return clickhouse_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::Function:
      return clickhouse_transform::rewrite_function(std::move(node).take<ast::Function>());
    default: return node;
  }
}

}  // namespace tessoran::rewrites
