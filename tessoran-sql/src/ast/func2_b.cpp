// Per-kind operations of the second-series function (II) records.
#include "ast/func2_b.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_func2_b(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_func2_b
