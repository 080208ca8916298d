// Per-kind operations of the operator, predicate and small-form records.
#include "ast/ops.h"

#include "ast/names_case.h"
#include "ast/reflect_impl.h"

#define TESSORAN_OPS_IN_ops(V, R) TESSORAN_DEFINE_OPS(V, R)
#include "ast/define_ops.inc"
#undef TESSORAN_OPS_IN_ops

static_assert(tessoran::ast::fields_complete<tessoran::ast::IntervalSpanExpr>());

namespace tessoran::ast {

// Tagged inside the object by "type": {"type": "simple", "unit": "Day", ...};
// an expression unit is the tagged node form {"type": "expr", "<kind>": payload}.
void json_interval_unit(JsonWriter& out, const IntervalUnitSpec& unit) {
  out.begin_object();
  unit.visit([&](const auto& alt) {
    using A = std::decay_t<decltype(alt)>;
    static const auto& tag = *new std::string(json_key(A::ast_name));
    out.key("type");
    out.string(tag);
    if constexpr (std::is_same_v<A, IntervalUnitSpec::Simple>) {
      json_fields_into<IntervalUnitSpec>(out, alt);
    } else if constexpr (std::is_same_v<A, IntervalUnitSpec::Expr>) {
      out.key(json_name(alt.value.kind()));
      ops_of(alt.value.kind()).json(alt.value.raw(), out);
    } else {
      json_fields_into<void>(out, alt.value);
    }
  });
  out.end_object();
}

}  // namespace tessoran::ast
