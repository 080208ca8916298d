#include "rewrites/node_transforms.h"

#include <array>

namespace tessoran::rewrites {
namespace {

// One entry per dialect, in numbering order. A dialect's rules go in `rewrites/<dialect>/` as a
// function `Result<ast::Expression> <dialect>_transform_expr(ast::Expression)`, declared in that
// folder's header and named here; null leaves every node unchanged.
constexpr std::array<DialectTransformFn, kDialectCount> kNodeTransforms{};

}  // namespace

DialectTransformFn node_transform(DialectType type) {
  return kNodeTransforms[static_cast<std::size_t>(type)];
}

Dialect dialect_with_rewrites(DialectType type) {
  Dialect dialect = Dialect::get(type);
  dialect.dialect_type = type;
  dialect.transform = node_transform(type);
  return dialect;
}

}  // namespace tessoran::rewrites
