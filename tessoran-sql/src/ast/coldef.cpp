// Per-kind operations of the column definition, constraint and index records.
#include "ast/coldef.h"

#include <type_traits>

#include "ast/reflect_impl.h"

namespace tessoran::ast {

TESSORAN_VARIANT_DEFINE(AlterColumnAction)
TESSORAN_VARIANT_DEFINE(ColumnConstraint)
// The first alternative has default member initialisers, which do not count
// inside the enumeration's definition; build it here, where it is complete.
TableConstraint::TableConstraint() : value(PrimaryKey{}) {}
TESSORAN_VARIANT_DEFINE_COPY_MOVE(TableConstraint)

static_assert(std::is_default_constructible_v<ColumnPosition>);

}  // namespace tessoran::ast

#define TESSORAN_OPS_IN_coldef(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_coldef
