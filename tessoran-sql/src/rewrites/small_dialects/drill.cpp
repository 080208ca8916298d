// Drill: the functions over repeated (array) values, casts without TRY, POW, and the current
// timestamp without precision.
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace drill {

// Sorted by the upper-cased source name.
constexpr Rename kCalls[] = {
    {"ARRAY_CONTAINS", "REPEATED_CONTAINS"},
    {"ARRAY_LENGTH", "REPEATED_COUNT"},
    {"ARRAY_SIZE", "REPEATED_COUNT"},
    {"CARDINALITY", "REPEATED_COUNT"},
    {"CONTAINS", "REPEATED_CONTAINS"},
    {"DATE_FORMAT", "TO_CHAR"},
    {"LEVENSHTEIN", "LEVENSHTEIN_DISTANCE"},
    {"POSITION", "STRPOS"},
    {"POWER", "POW"},
    {"REGEXP_LIKE", "REGEXP_MATCHES"},
    {"RLIKE", "REGEXP_MATCHES"},
    {"SIZE", "REPEATED_COUNT"},
};

// The cases of the rule switch in `drill_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::CurrentTimestamp, Kind::TryCast,     Kind::SafeCast,
                                    Kind::ArrayContains,    Kind::Cardinality, Kind::ArraySize,
                                    Kind::ArrayLength,      Kind::Power,       Kind::Function};

}  // namespace drill

constexpr KindSet kDrillRewrittenKinds = any_of_kinds(
    kStrPositionWithStartKinds, kDateFormattingCallKinds, kind_set(drill::kSwitchKindList));

Result<Expression> drill_transform_expr(Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"TO_CHAR", DateCodes::kJavaPattern}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::CurrentTimestamp: return Expression::make<Kind::CurrentTimestamp>({});
    case Kind::TryCast:
    case Kind::SafeCast: node.retag(Kind::Cast); return node;
    case Kind::ArrayContains: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("REPEATED_CONTAINS", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Cardinality:
    case Kind::ArraySize:
    case Kind::ArrayLength:
      return make_call("REPEATED_COUNT", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::Power: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("POW", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Function: {
      auto& call = node.get<Kind::Function>();
      const std::string name = upper_name(call.name);
      if (name == "CURRENT_TIMESTAMP") return Expression::make<Kind::CurrentTimestamp>({});
      if (std::string_view to = find_rename(drill::kCalls, name); !to.empty())
        return make_call(to, std::move(call.args));
      return node;
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
