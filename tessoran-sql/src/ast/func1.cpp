// Per-kind operations of the generic call and first-series function records.
#include "ast/func1.h"

#include <type_traits>

#include "ast/reflect_impl.h"

namespace tessoran::ast {

TESSORAN_VARIANT_DEFINE(DateTimeField)

static_assert(std::is_default_constructible_v<ListAggOverflow>);

}  // namespace tessoran::ast

#define TESSORAN_OPS_IN_func1(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_func1
