// T-SQL node transform: booleans as numbers, named projections of
// derived tables and CTEs, APPLY for lateral joins, STRING_AGG, T-SQL type names, DATEADD-style
// date arithmetic, JSON_QUERY/JSON_VALUE extraction, HASHBYTES and one-function renames.
#include "rewrites/tsql/tsql_transform.h"

#include <string>
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/null_order_keys.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace tsql_transform {

struct KindCall {
  Kind kind;
  std::string_view name;
};
// One-operand nodes written as a T-SQL call of the same operand.
constexpr KindCall kUnaryCalls[] = {
    {Kind::Length, "LEN"},
    {Kind::Ln, "LOG"},
    {Kind::Chr, "CHAR"},
    {Kind::Explode, "OPENJSON"},
};
constexpr KindCall kAggregateCalls[] = {{Kind::Stddev, "STDEV"},     {Kind::StddevSamp, "STDEV"},
                                        {Kind::StddevPop, "STDEVP"}, {Kind::Variance, "VAR"},
                                        {Kind::VarSamp, "VAR"},      {Kind::VarPop, "VARP"}};

constexpr auto kUnaryCallNames = names_by_kind(kUnaryCalls);
constexpr auto kAggregateCallNames = names_by_kind(kAggregateCalls);

Expression rewrite_data_type(Expression node) {
  auto& type = node.get<Kind::DataType>();
  if (type.is<DataType::Boolean>()) {
    type = DataType::Custom{"BIT"};
  } else if (auto* d = type.if_<DataType::Decimal>()) {
    std::string name = "NUMERIC";
    if (d->precision && d->scale)
      name = "NUMERIC(" + std::to_string(*d->precision) + ", " + std::to_string(*d->scale) + ")";
    else if (d->precision)
      name = "NUMERIC(" + std::to_string(*d->precision) + ")";
    type = DataType::Custom{std::move(name)};
  } else if (type.is<DataType::Text>()) {
    type = DataType::Custom{"VARCHAR(MAX)"};
  } else if (type.is<DataType::Timestamp>()) {
    type = DataType::Custom{"DATETIME2"};
  } else if (type.is<DataType::Uuid>()) {
    type = DataType::Custom{"UNIQUEIDENTIFIER"};
  }
  return node;
}

// TRUE, or the 1 it has already become.
bool is_true_constant(const Expression& e) {
  if (const auto* b = e.try_get<Kind::Boolean>()) return b->value;
  const auto* literal = e.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number && literal->text == "1";
}

Expression hashbytes(std::string algorithm, Expression value) {
  return make_call("HASHBYTES", make_string(std::move(algorithm)), std::move(value));
}

// DATEPART(part, x) of a one-operand date call.
Expression datepart(std::string part, Expression node) {
  return make_call("DATEPART", make_identifier(std::move(part)),
                   std::move(node.as<ast::UnaryFunc>().this_));
}

// JSON_EXISTS(x, path) as JSON_PATH_EXISTS(x, path), 1 or 0 as T-SQL's truth values are, for a
// written path without filters, wildcards or the clauses T-SQL's call lacks.
Result<Expression> json_path_exists(Expression node) {
  auto& f = node.get<Kind::JSONExists>();
  const std::string* path = f.path ? string_literal_text(*f.path) : nullptr;
  if (!path || path->find_first_of("?*") != std::string::npos || f.passing || f.on_condition ||
      f.from_dcolonqmark)
    return std::unexpected(SqlError::unsupported("JSON_EXISTS with this path", "tsql"));
  return make_call("JSON_PATH_EXISTS", std::move(f.this_), std::move(*f.path));
}

// The cases of the rule switch in `tsql_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Truth values, operators and queries.
    Kind::Boolean, Kind::IsTrue, Kind::IsFalse, Kind::In, Kind::Concat, Kind::ILike, Kind::Select,
    Kind::Union, Kind::Intersect, Kind::Except, Kind::WindowFunction, Kind::Subquery, Kind::Cte,
    Kind::Join, Kind::CreateView, Kind::DropView, Kind::DataType, Kind::SafeCast,
    // Calls and aggregates.
    Kind::Function, Kind::AggregateFunction, Kind::GroupConcat, Kind::ListAgg, Kind::StringAgg,
    Kind::JSONExists, Kind::Repeat, Kind::Ceil, Kind::Nvl, Kind::Coalesce, Kind::IfFunc,
    Kind::Unnest, Kind::Lateral, Kind::Random, Kind::Uuid, Kind::AutoIncrementColumnConstraint,
    Kind::CurrentTimestamp, Kind::CurrentDate, Kind::DateAdd, Kind::DateDiff, Kind::LastDay,
    Kind::WeekOfYear, Kind::Second, Kind::ApproxDistinct, Kind::CountIf, Kind::MD5Digest, Kind::SHA,
    Kind::SHA1Digest, Kind::JsonExtract, Kind::JsonExtractScalar, Kind::JsonValue, Kind::JsonQuery,
    Kind::JSONExtract};

}  // namespace tsql_transform

// Every rule below is asked by the kind of its node: the shared rules asked first, the call
// tables and the switch.
constexpr KindSet kTSqlRewrittenKinds = any_of_kinds(
    kWithinGroupKinds, kDateFormattingCallKinds, kinds_of_rows(tsql_transform::kUnaryCalls),
    kinds_of_rows(tsql_transform::kAggregateCalls), kind_set(tsql_transform::kSwitchKindList));

Result<Expression> tsql_transform_expr(Expression node) {
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return tsql_transform_expr(std::move(*inner));
  if (ast::OptExpr out = date_formatting_call(node, {"FORMAT", DateCodes::kDotNet}))
    return std::move(*out);
  const Kind kind = node.kind();
  if (std::string_view name = tsql_transform::kUnaryCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::UnaryFunc>().this_));
  if (std::string_view name = tsql_transform::kAggregateCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::AggFunc>().this_));
  switch (kind) {
    case Kind::Boolean: return make_number(node.get<Kind::Boolean>().value ? "1" : "0");
    case Kind::IsTrue:
    case Kind::IsFalse: {
      // IS NOT TRUE and IS NOT FALSE hold for NULL, where a comparison with NULL does not.
      auto t = std::move(node).take<ast::IsTrueFalse>();
      Expression value = make_number(kind == Kind::IsTrue ? "1" : "0");
      if (!t.not_) return make_binary(Kind::Eq, std::move(t.this_), std::move(value));
      Expression missing = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = t.this_.clone()});
      return make_paren(make_binary(Kind::Or, std::move(missing),
                                    make_binary(Kind::Neq, std::move(t.this_), std::move(value))));
    }
    case Kind::In: {
      auto& in = node.get<Kind::In>();
      if (!in.not_) return node;
      in.not_ = false;
      return Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(node)});
    }
    case Kind::Concat: node.retag(Kind::Add); return node;
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::Select: {
      auto& select = node.get<Kind::Select>();
      if (select.order_by) order_nulls_by_key(select.order_by->expressions, &select, NullKey::Case);
      // OPENJSON, what EXPLODE and UNNEST become, gives rows only as a FROM item.
      for (const Expression& p : select.expressions) {
        const Expression& item = p.is(Kind::Alias) ? p.get<Kind::Alias>().this_ : p;
        if (const auto* call = item.try_get<Kind::Function>();
            call && upper_name_is(call->name, "OPENJSON"))
          return std::unexpected(
              SqlError::unsupported("EXPLODE or UNNEST in a select list", "tsql"));
      }
      if (select.with)
        for (ast::Cte& cte : select.with->ctes)
          if (cte.columns.empty()) cte.this_ = alias_select_projections(std::move(cte.this_));
      return node;
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::WindowFunction: order_nulls_in(node, NullKey::Case); return node;
    case Kind::Subquery: {
      auto& sub = node.get<Kind::Subquery>();
      if (sub.alias && sub.column_aliases.empty())
        sub.this_ = alias_select_projections(std::move(sub.this_));
      return node;
    }
    case Kind::Cte: {
      auto& cte = node.get<Kind::Cte>();
      if (cte.columns.empty()) cte.this_ = alias_select_projections(std::move(cte.this_));
      return node;
    }
    case Kind::Join: {
      auto& join = node.get<Kind::Join>();
      // A LATERAL derived table joined by CROSS JOIN or LEFT JOIN ... ON TRUE is an APPLY too.
      if (auto* sub = join.this_.try_get<Kind::Subquery>(); sub && sub->lateral) {
        if (join.kind == ast::JoinKind::Cross && !join.on) {
          join.kind = ast::JoinKind::Lateral;
          sub->lateral = false;
        } else if (join.kind == ast::JoinKind::Left && join.on &&
                   tsql_transform::is_true_constant(*join.on)) {
          join.kind = ast::JoinKind::LeftLateral;
          sub->lateral = false;
        }
      }
      if (join.kind != ast::JoinKind::Lateral && join.kind != ast::JoinKind::LeftLateral)
        return node;
      join.kind = join.kind == ast::JoinKind::Lateral ? ast::JoinKind::CrossApply
                                                      : ast::JoinKind::OuterApply;
      join.on.reset();
      join.join_hint.reset();
      join.match_condition.reset();
      join.use_inner_keyword = join.use_outer_keyword = join.deferred_condition = false;
      return node;
    }
    case Kind::CreateView: node.get<Kind::CreateView>().name.catalog.reset(); return node;
    case Kind::DropView: node.get<Kind::DropView>().name.catalog.reset(); return node;
    case Kind::DataType: return tsql_transform::rewrite_data_type(std::move(node));
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    case Kind::Function: return tsql_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      const std::string name = upper_name(agg.name);
      if ((name == "LISTAGG" || name == "GROUP_CONCAT") && !agg.args.empty())
        return make_call("STRING_AGG", std::move(agg.args));
      return node;
    }
    // STRING_AGG takes no default separator: GROUP_CONCAT's comma is written out.
    case Kind::GroupConcat:
      return group_concat_as_string_agg(std::move(node).take<ast::GroupConcatFunc>(), false);
    case Kind::ListAgg: return listagg_as_string_agg(std::move(node));
    // STRING_AGG takes no DISTINCT, and its order no NULLS clause.
    case Kind::StringAgg: {
      auto& agg = node.get<Kind::StringAgg>();
      if (agg.distinct)
        return std::unexpected(SqlError::unsupported("STRING_AGG with DISTINCT", "tsql"));
      if (agg.order_by) order_nulls_by_key(*agg.order_by, nullptr, NullKey::Case);
      return node;
    }
    case Kind::JSONExists: return tsql_transform::json_path_exists(std::move(node));
    case Kind::Repeat: {
      auto f = std::move(node).take<ast::RepeatFunc>();
      return make_call("REPLICATE", std::move(f.this_), std::move(f.times));
    }
    case Kind::Ceil: return make_call("CEILING", std::move(node.get<Kind::Ceil>().this_));
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("ISNULL", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Coalesce: {
      auto& items = node.as<ast::VarArgFunc>().expressions;
      if (items.size() != 2) return node;
      return make_call("ISNULL", std::move(items[0]), std::move(items[1]));
    }
    case Kind::IfFunc: return if_as_call(std::move(node).take<ast::IfFunc>(), "IIF");
    case Kind::Unnest: return make_call("OPENJSON", std::move(node.get<Kind::Unnest>().this_));
    // A LATERAL item or view other than a derived table (which the join rule below makes an
    // APPLY) has no T-SQL form: OPENJSON's columns are not the unnested values'.
    case Kind::Lateral: return std::unexpected(SqlError::unsupported("LATERAL", "tsql"));
    case Kind::Random: return Expression::make<Kind::Rand>({});
    case Kind::Uuid: return make_call("NEWID", std::vector<Expression>{});
    case Kind::AutoIncrementColumnConstraint:
      return make_call("IDENTITY", std::vector<Expression>{});
    case Kind::CurrentTimestamp: return make_call("GETDATE", std::vector<Expression>{});
    case Kind::CurrentDate:
      return make_cast(make_call("GETDATE", std::vector<Expression>{}), DataType(DataType::Date{}));
    case Kind::DateAdd: {
      auto f = std::move(node).take<ast::DateAddFunc>();
      return tsql_dateadd(f.unit, std::move(f.interval), std::move(f.this_));
    }
    case Kind::DateDiff: {
      auto f = std::move(node).take<ast::DateDiffFunc>();
      std::vector<Expression> args;
      const ast::IntervalUnit unit = f.unit.value_or(ast::IntervalUnit::Day);
      args.push_back(make_identifier(std::string(interval_unit_name(unit))));
      args.push_back(std::move(f.expression));
      args.push_back(std::move(f.this_));
      return make_call("DATEDIFF", std::move(args));
    }
    case Kind::LastDay: return make_call("EOMONTH", std::move(node.get<Kind::LastDay>().this_));
    // WEEKOFYEAR counts ISO weeks; T-SQL's WEEK counts from January 1.
    case Kind::WeekOfYear: return tsql_transform::datepart("ISO_WEEK", std::move(node));
    case Kind::Second: return tsql_transform::datepart("SECOND", std::move(node));
    case Kind::ApproxDistinct:
      return make_call("APPROX_COUNT_DISTINCT", std::move(node.as<ast::AggFunc>().this_));
    case Kind::CountIf: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(f.this_), f.distinct, std::move(f.filter));
    }
    case Kind::MD5Digest:
      return tsql_transform::hashbytes("MD5", std::move(node.get<Kind::MD5Digest>().this_));
    case Kind::SHA:
    case Kind::SHA1Digest:
      return tsql_transform::hashbytes("SHA1", std::move(node.as<ast::UnaryFunc>().this_));
    // JSON_EXTRACT yields objects, arrays and scalars: JSON_QUERY gives the first two, JSON_VALUE
    // the last; its scalar form is JSON_VALUE alone.
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      if (node.as<ast::JsonExtractFunc>().arrow_syntax) return node;
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      if (kind == Kind::JsonExtractScalar)
        return make_call("JSON_VALUE", std::move(j.this_), std::move(j.path));
      return tsql_json_query_or_value(std::move(j.this_), std::move(j.path));
    }
    case Kind::JsonValue: {
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("JSON_VALUE", std::move(j.this_), std::move(j.path));
    }
    // A JSON_QUERY left here means what T-SQL's does (NULL for a scalar): other readers' ones,
    // which yield scalars too, were written with a JSON_VALUE fallback before this transform.
    case Kind::JsonQuery: {
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("JSON_QUERY", std::move(j.this_), std::move(j.path));
    }
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      if (!j.variant_extract) return node;
      return tsql_json_query_or_value(std::move(j.this_), tsql_json_path(std::move(j.expression)));
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
