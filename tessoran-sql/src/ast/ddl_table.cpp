// Per-kind operations of the CREATE and DROP TABLE records.
#include "ast/ddl_table.h"

#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_ddl_table(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_ddl_table
