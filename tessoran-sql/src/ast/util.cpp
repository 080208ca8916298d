// Per-kind operations of the utility, session, transaction and maintenance statements records.
#include "ast/util.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_util(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_util
