// Druid: % as MOD and the current timestamp without precision.
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

namespace druid {

// The cases of the rule switch in `druid_transform_expr`.
constexpr ast::Kind kSwitchKindList[] = {ast::Kind::Mod, ast::Kind::CurrentTimestamp,
                                         ast::Kind::Function};

}  // namespace druid

constexpr KindSet kDruidRewrittenKinds = any_of_kinds(
    kStrPositionWithStartKinds, kDateFormattingCallKinds, kind_set(druid::kSwitchKindList));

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
