// Per-kind operations of the data-changing statements records.
#include "ast/dml.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_dml(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_dml
