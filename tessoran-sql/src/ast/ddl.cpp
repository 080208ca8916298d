// Per-kind operations of the data-definition statement records.
#include "ast/ddl.h"

#include <type_traits>

#include "ast/reflect_impl.h"

namespace tessoran::ast {

// A first alternative with default member initialisers does not count as
// default-constructible inside its enumeration's definition, so these
// enumerations build their first alternative here, where it is complete.
SequenceBound::SequenceBound() : value(Value{}) {}
TESSORAN_VARIANT_DEFINE_COPY_MOVE(SequenceBound)
FunctionSetValue::FunctionSetValue() : value(Value{}) {}
TESSORAN_VARIANT_DEFINE_COPY_MOVE(FunctionSetValue)

TESSORAN_VARIANT_DEFINE(FunctionBody)
TESSORAN_VARIANT_DEFINE(TypeDefinition)
TESSORAN_VARIANT_DEFINE(AlterViewAction)

static_assert(std::is_default_constructible_v<TriggerEvent> &&
              std::is_default_constructible_v<TriggerBody> &&
              std::is_default_constructible_v<AlterIndexAction> &&
              std::is_default_constructible_v<DatabaseOption>);

}  // namespace tessoran::ast

#define TESSORAN_OPS_IN_ddl(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_ddl
