// The kind -> operations table. Sees only the kind list, no record definitions.
#include "ast/kind_ops.h"

namespace tessoran::ast {

#define AST_KIND(V, R, G) extern const KindOps ops_##V;
#include "ast/kinds.def"
#undef AST_KIND

constinit const KindOps* const kKindOps[kKindCount] = {
#define AST_KIND(V, R, G) &ops_##V,
#include "ast/kinds.def"
#undef AST_KIND
};

}  // namespace tessoran::ast
