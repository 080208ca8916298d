// Per-kind operations of the second-series function (III) records.
#include "ast/func2_c.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_func2_c(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_func2_c
