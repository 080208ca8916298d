// The BigQuery node transform: casts to BigQuery's types (TRY_CAST as SAFE_CAST, JSON casts as
// PARSE_JSON), typed nodes BigQuery writes as calls, and array membership as EXISTS over UNNEST.
#include "rewrites/bigquery/bigquery_transform.h"

#include <array>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/bit_types.h"
#include "rewrites/common/regexp_calls.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace bigquery_transform {

// Typed nodes BigQuery writes as a call over their single operand.
struct NodeCall {
  Kind kind;
  std::string_view name;
};
constexpr std::array<NodeCall, 13> kUnaryCalls{{
    {Kind::DateFromUnixDate, "DATE_FROM_UNIX_DATE"},
    {Kind::UnixDate, "UNIX_DATE"},
    {Kind::TsOrDsToDatetime, "DATETIME"},
    {Kind::TsOrDsToTimestamp, "TIMESTAMP"},
    {Kind::BitwiseCount, "BIT_COUNT"},
    {Kind::ByteLength, "BYTE_LENGTH"},
    {Kind::SHA, "SHA1"},
    {Kind::CountIf, "COUNTIF"},
    {Kind::VarPop, "VAR_POP"},
    {Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"},
    {Kind::BitwiseAndAgg, "BIT_AND"},
    {Kind::BitwiseOrAgg, "BIT_OR"},
    {Kind::BitwiseXorAgg, "BIT_XOR"},
}};
constexpr auto kUnaryCallNames = names_by_kind(kUnaryCalls);

bool is_json_type(const DataType& type) {
  if (type.is<DataType::Json>() || type.is<DataType::JsonB>()) return true;
  auto* c = type.if_<DataType::Custom>();
  return c && (gen::iequals(c->name, "JSON") || gen::iequals(c->name, "JSONB"));
}

// The operand of a unary-family node, whichever record holds it.
Expression operand_of(Expression node) {
  if (node.holds<ast::AggFunc>()) return std::move(node.as<ast::AggFunc>().this_);
  return std::move(node.as<ast::UnaryFunc>().this_);
}

Expression lower(Expression e) {
  return Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(e)});
}

// GROUP BY items equal to an aliased select item are written as that alias (BigQuery groups by
// output names); positions and other items stay.
Expression group_by_aliases(Expression node) {
  auto& select = node.get<Kind::Select>();
  if (!select.group_by || !select.order_by) return node;
  for (Expression& item : select.group_by->expressions) {
    if (item.empty()) continue;
    if (auto* literal = item.try_get<Kind::Literal>();
        literal && literal->kind == ast::LiteralKind::Number)
      continue;
    for (const Expression& projected : select.expressions) {
      const auto* alias = projected.try_get<Kind::Alias>();
      if (!alias || !(alias->this_ == item)) continue;
      item = Expression::make<Kind::Column>(ast::Column{.name = alias->alias});
      break;
    }
  }
  return node;
}

// ARRAY_CONTAINS(array, value) as EXISTS (SELECT 1 FROM UNNEST(array) AS _col WHERE _col = value).
Expression array_contains_as_exists(Expression node) {
  auto f = std::move(node).take<ast::BinaryFunc>();
  ast::Select select;
  select.expressions.push_back(make_number("1"));
  Expression unnest = Expression::make<Kind::Unnest>(ast::UnnestFunc{.this_ = std::move(f.this_)});
  select.from = ast::From{};
  select.from->expressions.push_back(Expression::make<Kind::Alias>(
      ast::Alias{.this_ = std::move(unnest), .alias = ast::Identifier::new_("_col")}));
  select.where_clause = ast::Where{.this_ = make_binary(Kind::Eq,
                                                        Expression::make<Kind::Column>(ast::Column{
                                                            .name = ast::Identifier::new_("_col")}),
                                                        std::move(f.expression))};
  return Expression::make<Kind::Exists>(
      ast::Exists{.this_ = Expression::make<Kind::Select>(std::move(select))});
}

// The cases of the rule switch in `bigquery_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Calls, types and casts.
    Kind::Function, Kind::MapFromArrays, Kind::MapFromEntries, Kind::ArrayPosition,
    Kind::MethodCall, Kind::AggregateFunction, Kind::DataType, Kind::Cast, Kind::TryCast,
    Kind::SafeCast, Kind::Select, Kind::CreateFunction, Kind::ArrayContains, Kind::Explode,
    Kind::ExplodeOuter, Kind::Nvl, Kind::GroupConcat, Kind::IntDiv, Kind::IfFunc,
    // Operators, literals and the remaining calls.
    Kind::ILike, Kind::Random, Kind::Rand, Kind::JSONExtract, Kind::Literal, Kind::Unhex,
    Kind::UnixToTime, Kind::DateDiff};

}  // namespace bigquery_transform

// Every rule below is asked by the kind of its node: the call table and the switch.
constexpr KindSet kBigQueryRewrittenKinds = any_of_kinds(
    kinds_of_rows(bigquery_transform::kUnaryCalls), kind_set(bigquery_transform::kSwitchKindList));

Result<Expression> bigquery_transform_expr(Expression node) {
  const Kind kind = node.kind();
  if (std::string_view name = bigquery_transform::kUnaryCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, bigquery_transform::operand_of(std::move(node)));
  switch (kind) {
    case Kind::Function: {
      // BigQuery's REGEXP_REPLACE replaces every match and takes nothing after the replacement.
      if (auto& call = node.get<Kind::Function>();
          call.args.size() > 3 && upper_name_is(call.name, "REGEXP_REPLACE"))
        return regexp_replace_every_match(std::move(call), DialectType::BigQuery, false);
      if (auto& call = node.get<Kind::Function>(); upper_name_is(call.name, "REGEXP_SUBSTR"))
        return regexp_substr_as_positioned_extract(std::move(call.args), DialectType::BigQuery);
      return bigquery_rewrite_function(std::move(node).take<ast::Function>());
    }
    // BigQuery has no maps, and no call for an element's position.
    case Kind::MapFromArrays:
      return std::unexpected(SqlError::unsupported("MAP_FROM_ARRAYS", "bigquery"));
    case Kind::MapFromEntries:
      return std::unexpected(SqlError::unsupported("MAP_FROM_ENTRIES", "bigquery"));
    case Kind::ArrayPosition:
      return std::unexpected(SqlError::unsupported("ARRAY_POSITION", "bigquery"));
    case Kind::MethodCall:
      return bigquery_rewrite_method_call(std::move(node).take<ast::MethodCall>());
    case Kind::AggregateFunction:
      return bigquery_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::DataType: {
      Result<DataType> type =
          bit_as_boolean(std::move(node).take<DataType>(), DialectType::BigQuery);
      if (!type) return std::unexpected(std::move(type).error());
      return Expression::make<Kind::DataType>(bigquery_rewrite_data_type(std::move(*type)));
    }
    case Kind::Cast: {
      auto& cast = node.as<ast::Cast>();
      if (bigquery_transform::is_json_type(cast.to))
        return Expression::make<Kind::ParseJson>(ast::UnaryFunc{.this_ = std::move(cast.this_)});
      cast.to = bigquery_rewrite_data_type(std::move(cast.to));
      return node;
    }
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = node.as<ast::Cast>();
      cast.to = bigquery_rewrite_data_type(std::move(cast.to));
      node.retag(Kind::SafeCast);
      return node;
    }
    case Kind::Select: return bigquery_transform::group_by_aliases(std::move(node));
    case Kind::CreateFunction: return bigquery_create_function(std::move(node));
    case Kind::ArrayContains: return bigquery_transform::array_contains_as_exists(std::move(node));
    case Kind::Explode:
    case Kind::ExplodeOuter:
      return Expression::make<Kind::Unnest>(
          ast::UnnestFunc{.this_ = std::move(node.as<ast::UnaryFunc>().this_)});
    case Kind::Nvl: {
      // BigQuery has no NVL; IFNULL keeps both operands.
      node.retag(Kind::IfNull);
      return node;
    }
    case Kind::GroupConcat:
      return group_concat_as_string_agg(std::move(node).take<ast::GroupConcatFunc>(), true);
    case Kind::IntDiv: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("DIV", std::move(f.this_), std::move(f.expression));
    }
    case Kind::IfFunc: return if_as_call(std::move(node).take<ast::IfFunc>(), "IF");
    case Kind::ILike: {
      // BigQuery has no ILIKE: both sides in lower case.
      auto& like = node.as<ast::LikeOp>();
      like.left = bigquery_transform::lower(std::move(like.left));
      // LIKE ANY ('a', 'b'): each pattern in lower case.
      if (auto* patterns = like.right.try_get<Kind::Tuple>())
        for (Expression& pattern : patterns->expressions)
          pattern = bigquery_transform::lower(std::move(pattern));
      else
        like.right = bigquery_transform::lower(std::move(like.right));
      node.retag(Kind::Like);
      return node;
    }
    // BigQuery's RAND takes no seed.
    case Kind::Random:
    case Kind::Rand: return Expression::make<Kind::Rand>({});
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      if (!j.variant_extract) return node;
      return get_path_as_json_extract(std::move(j.this_), std::move(j.expression));
    }
    case Kind::Literal: {
      // X'0A1B' has no BigQuery spelling: the bytes of its hex digits.
      auto& literal = node.get<Kind::Literal>();
      if (literal.kind != ast::LiteralKind::HexString) return node;
      return make_call("FROM_HEX", make_string(std::move(literal.text)));
    }
    case Kind::Unhex: return make_call("FROM_HEX", std::move(node.get<Kind::Unhex>().this_));
    case Kind::UnixToTime: {
      auto f = std::move(node).take<ast::UnixToTime>();
      return epoch_as_timestamp(std::move(f.this_), f.scale.value_or(0));
    }
    case Kind::DateDiff: {
      auto f = std::move(node).take<ast::DateDiffFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.expression));
      args.push_back(make_identifier(std::string(f.unit ? interval_unit_name(*f.unit) : "DAY")));
      return make_call("DATE_DIFF", std::move(args));
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
