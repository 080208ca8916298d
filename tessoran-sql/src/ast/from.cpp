// Per-kind operations of the FROM-item records.
#include "ast/from.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_from(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_from
