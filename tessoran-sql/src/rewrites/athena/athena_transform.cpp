// Athena node transform: its own call and aggregate tables; the operator and typed-node rules it
// shares with Trino (COALESCE, COUNT_IF as a sum, ILIKE, TRY_CAST, UNNEST) come from there.
#include "rewrites/athena/athena_transform.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/presto/presto_family_calls.h"
#include "rewrites/trino/trino_transform.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace athena_transform {
constexpr std::size_t N = kAnyCount;

constexpr CallRow kCalls[] = {
    {"RAND", 0, N, "RANDOM", "-"},         {"SIZE", 1, 1, "CARDINALITY"},
    {"ARRAY_LENGTH", 1, 1, "CARDINALITY"}, {"INSTR", 2, N, "STRPOS"},
    {"ARRAY_SIZE", 1, 1, "CARDINALITY"},   {"ARRAY_CONTAINS", 2, 2, "CONTAINS"},
    {"LOCATE", 2, N, "STRPOS", "21"},      {"SUBSTR", 0, N, "SUBSTRING"},
    {"TO_DATE", 2, N, "DATE_PARSE"},       {"TO_TIMESTAMP", 2, N, "DATE_PARSE"},
    {"STRING_AGG", 1, N, "LISTAGG"},       {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"COLLECT_LIST", 1, N, "ARRAY_AGG"},   {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_SCALAR"},
};

Result<Expression> rewrite_function(ast::Function call) {
  static const CallTable& table =
      *new CallTable({presto_family_null_rules(), presto_family_build_rules(), kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

// The cases of the rule switch in `athena_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    Kind::Function,  Kind::AggregateFunction, Kind::CountIf,      Kind::IfNull,
    Kind::Nvl,       Kind::Coalesce,          Kind::TryCast,      Kind::SafeCast,
    Kind::ILike,     Kind::Explode,           Kind::ExplodeOuter, Kind::StrPosition,
    Kind::StringAgg, Kind::GroupConcat,       Kind::WithinGroup,  Kind::Variance,
    Kind::Rand};

}  // namespace athena_transform

// Every rule below is asked by the kind of its node: the date formatting asked first and the
// switch.
constexpr KindSet kAthenaRewrittenKinds =
    any_of_kinds(kDateFormattingCallKinds, kind_set(athena_transform::kSwitchKindList));

Result<Expression> athena_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::Function:
      return athena_transform::rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction:
      if (ast::OptExpr out =
              apply_aggregate_rules(trino_aggregate_rules(), node.get<Kind::AggregateFunction>()))
        return std::move(*out);
      return node;
    case Kind::CountIf:
    case Kind::IfNull:
    case Kind::Nvl:
    case Kind::Coalesce:
    case Kind::TryCast:
    case Kind::SafeCast:
    case Kind::ILike:
    case Kind::Explode:
    case Kind::ExplodeOuter:
    case Kind::StrPosition:
    case Kind::StringAgg:
    case Kind::GroupConcat:
    case Kind::WithinGroup:
    case Kind::Variance:
    case Kind::Rand: return trino_transform_expr(std::move(node));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
