// Druid: % as MOD and the current timestamp without precision.
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

Result<ast::Expression> druid_transform_expr(ast::Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"TIME_FORMAT", DateCodes::kJavaPattern}))
    return std::move(*out);
  using ast::Expression;
  using ast::Kind;
  switch (node.kind()) {
    case Kind::Mod: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("MOD", std::move(op.left), std::move(op.right));
    }
    case Kind::CurrentTimestamp: return Expression::make<Kind::CurrentTimestamp>({});
    case Kind::Function:
      if (upper_name(node.get<Kind::Function>().name) == "CURRENT_TIMESTAMP")
        return Expression::make<Kind::CurrentTimestamp>({});
      return node;
    default: return node;
  }
}

}  // namespace tessoran::rewrites
