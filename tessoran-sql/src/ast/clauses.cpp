// Per-kind operations of the clause records.
#include "ast/clauses.h"
#include "ast/ops.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_clauses(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_clauses

// Records held only inside other records.
static_assert(tessoran::ast::fields_complete<tessoran::ast::Top>());
static_assert(tessoran::ast::fields_complete<tessoran::ast::SelectInto>());
static_assert(tessoran::ast::fields_complete<tessoran::ast::NamedWindow>());
static_assert(tessoran::ast::fields_complete<tessoran::ast::WindowFrame>());

namespace tessoran::ast {

bool is_limit_all(const Limit& limit) {
  const auto* word = limit.this_.try_get<Kind::Var>();
  return word != nullptr && word->this_ == "ALL";
}

}  // namespace tessoran::ast
