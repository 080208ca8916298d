// Per-kind operations of the DDL option records.
#include "ast/props.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_props(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_props
