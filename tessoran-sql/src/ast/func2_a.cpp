// Per-kind operations of the second-series function (I) records.
#include "ast/func2_a.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_func2_a(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_func2_a
