// Fabric converts a time-zone-aware timestamp between zones through DATETIMEOFFSET:
// CAST(x AS TIMESTAMP(p) WITH TIME ZONE) AT TIME ZONE z becomes
// CAST(CAST(x AS DATETIMEOFFSET(p)) AT TIME ZONE z AS DATETIME2(p)), p capped at 6. It runs
// before the node transform, which would otherwise rewrite the inner cast's type first (to
// DATETIME2, losing the time zone) and leave nothing to recognise.
#include <string>

#include "transforms/passes.h"
#include "transforms/walk.h"

namespace tessoran::transforms {
namespace {

ast::DataType with_precision(std::string_view base, std::uint32_t precision) {
  return ast::DataType(
      ast::DataType::Custom{std::string(base) + "(" + std::to_string(precision) + ")"});
}

Result<Expression> convert_time_zone(Expression node) {
  auto* at = node.try_get<Kind::AtTimeZone>();
  auto* cast = at ? at->this_.try_get<Kind::Cast>() : nullptr;
  const auto* ts = cast ? cast->to.if_<ast::DataType::Timestamp>() : nullptr;
  if (!ts || !ts->timezone) return node;
  const std::uint32_t p = ts->precision && *ts->precision < 6 ? *ts->precision : 6;
  ast::Cast offset{.this_ = std::move(cast->this_), .to = with_precision("DATETIMEOFFSET", p)};
  offset.trailing_comments = std::move(cast->trailing_comments);
  at->this_ = Expression::make<Kind::Cast>(std::move(offset));
  return Expression::make<Kind::Cast>(
      ast::Cast{.this_ = std::move(node), .to = with_precision("DATETIME2", p)});
}

}  // namespace

Result<Expression> fabric_convert_time_zones(Expression statement) {
  static constexpr Kind kStepped[] = {Kind::AtTimeZone};
  static constexpr KindSet kSteppedKinds = kind_set(kStepped);
  const DialectTransformFn step = convert_time_zone;
  // The step never fails: lenient lists need no backups.
  Walker<const DialectTransformFn> walker(step, /*step_can_fail=*/false,
                                          /*offer_built_nodes=*/false, kSteppedKinds.data());
  return walker.walk(std::move(statement));
}

}  // namespace tessoran::transforms
