// Per-kind operations of the query records.
#include "ast/query.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_query(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_query
