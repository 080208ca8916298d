// Per-kind operations of the ALTER TABLE records.
#include "ast/ddl_alter_table.h"

#include "ast/reflect_impl.h"

namespace tessoran::ast {

// A first alternative with default member initialisers does not count as
// default-constructible inside its enumeration's definition: built here, where it is complete.
AlterTableAction::AlterTableAction() : value(AddColumn{}) {}
TESSORAN_VARIANT_DEFINE_COPY_MOVE(AlterTableAction)

}  // namespace tessoran::ast

#define TESSORAN_OPS_IN_ddl_alter_table(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_ddl_alter_table
