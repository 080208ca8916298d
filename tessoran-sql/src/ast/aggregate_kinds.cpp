/*
 * Classifies tree nodes as aggregate calls through one fixed list of kinds, without looking at a
 * node's name or arguments.
 */
#include "ast/aggregate_kinds.h"

namespace tessoran::ast {

// Sum gives true, while a call held as a plain Function node gives false even if its name is SUM.
bool is_aggregate_kind(Kind k) noexcept {
  switch (k) {
    case Kind::AggregateFunction:
    case Kind::Count:
    case Kind::Sum:
    case Kind::Avg:
    case Kind::Min:
    case Kind::Max:
    case Kind::StringAgg:
    case Kind::ListAgg:
    case Kind::ArrayAgg:
    case Kind::CountIf:
    case Kind::SumIf:
    case Kind::Stddev:
    case Kind::StddevPop:
    case Kind::StddevSamp:
    case Kind::Variance:
    case Kind::VarPop:
    case Kind::VarSamp:
    case Kind::Median:
    case Kind::Mode:
    case Kind::First:
    case Kind::Last:
    case Kind::AnyValue:
    case Kind::ApproxDistinct:
    case Kind::ApproxCountDistinct:
    case Kind::LogicalAnd:
    case Kind::LogicalOr:
    case Kind::Skewness:
    case Kind::ArrayConcatAgg:
    case Kind::ArrayUniqueAgg:
    case Kind::BoolXorAgg:
    case Kind::JsonArrayAgg:
    case Kind::JsonObjectAgg:
    case Kind::BitwiseAndAgg:
    case Kind::BitwiseOrAgg:
    case Kind::BitwiseXorAgg:
    case Kind::GroupConcat:
    case Kind::ArgMax:
    case Kind::ParameterizedAgg:
    case Kind::AnonymousAggFunc:
    case Kind::CombinedAggFunc: return true;
    // A kind missing from the list lands here without a compiler warning, so a new aggregate kind
    // must be added above by hand.
    default: return false;
  }
}

}  // namespace tessoran::ast
