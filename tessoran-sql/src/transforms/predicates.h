// The node kinds that test a value and give a truth value (comparisons, LIKE, IN, IS NULL ...),
// without the logical operators that combine them.
#pragma once

#include "ast/kind.h"

namespace tessoran::transforms {

inline bool is_predicate(ast::Kind k) {
  using ast::Kind;
  switch (k) {
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Like:
    case Kind::ILike:
    case Kind::In:
    case Kind::Between:
    case Kind::IsNull:
    case Kind::IsTrue:
    case Kind::IsFalse:
    case Kind::Is:
    case Kind::Exists:
    case Kind::RegexpLike:
    case Kind::RegexpILike:
    case Kind::Glob:
    case Kind::SimilarTo:
    case Kind::Any:
    case Kind::All:
    case Kind::EqualNull: return true;
    default: return false;
  }
}

}  // namespace tessoran::transforms
