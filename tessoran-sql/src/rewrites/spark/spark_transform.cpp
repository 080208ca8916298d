// Spark node transform: string aggregation as COLLECT_LIST, || as CONCAT, NVL as COALESCE, cast
// types, standard TRIM, EXPLODE for UNNEST, `${name}` parameters and GET_JSON_OBJECT.
#include "rewrites/spark/spark_transform.h"

#include <string>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace spark_transform {

Expression rewrite_aggregate(Expression node) {
  auto& agg = node.get<Kind::AggregateFunction>();
  // The joined form below takes the first argument unchecked, so a call without arguments must
  // leave here.
  if (agg.args.empty()) return node;
  const std::string name = upper_name(agg.name);
  if (name == "LISTAGG" || name == "STRING_AGG" || name == "GROUP_CONCAT")
    return spark_joined_collect_list(name, std::move(agg.args));
  // From here on just the name changes, in place, so everything else the node carries is kept.
  if (name == "ARRAY_AGG") agg.name = "COLLECT_LIST";
  if (name == "LOGICAL_OR") agg.name = "BOOL_OR";
  if (name == "LOGICAL_AND") agg.name = "BOOL_AND";
  return node;
}

// The cases of the rule switch in `spark_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::Function,    Kind::AggregateFunction,
                                    Kind::GroupConcat, Kind::StringAgg,
                                    Kind::ListAgg,     Kind::ArrayAgg,
                                    Kind::JsonExtract, Kind::JsonExtractScalar,
                                    Kind::Concat,      Kind::IfNull,
                                    Kind::Nvl,         Kind::Cast,
                                    Kind::TryCast,     Kind::SafeCast,
                                    Kind::Trim,        Kind::Random,
                                    Kind::Unnest,      Kind::Parameter,
                                    Kind::JSONExtract};

}  // namespace spark_transform

// Every rule below is asked by the kind of its node: the shared rules asked first, the typed
// calls of the family and the switch.
constexpr KindSet kSparkRewrittenKinds =
    any_of_kinds(kWithinGroupKinds, kNullReplacementKinds, kDateFormattingCallKinds,
                 kSparkFamilyTypedCallKinds, kind_set(spark_transform::kSwitchKindList));

// The order of the steps matters: the shared rules look at the node first, and the switch gets
// what they leave. Each helper takes the node by reference and returns null when it does not
// apply, so the node can still be moved into a later step.
Result<Expression> spark_transform_expr(Expression node) {
  // The unwrapped aggregation is itself a node that Spark spells differently, so it goes through
  // the whole transform again.
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return spark_transform_expr(std::move(*inner));
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  // Runs ahead of the Function case: a TO_CHAR whose date model can be written in Java notation is
  // settled here, and `spark_family_partial_call` refuses the date models that remain.
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kJavaPattern}))
    return std::move(*out);
  if (ast::OptExpr typed = spark_family_typed_call(node)) return std::move(*typed);
  switch (node.kind()) {
    case Kind::Function: {
      // Asked before the rename tables, so that a call with an argument Spark cannot take is
      // reworked or reported as an error first.
      TESSORAN_TRY(ast::OptExpr partial,
                   spark_family_partial_call(node.get<Kind::Function>(), DialectType::Spark));
      if (partial) return std::move(*partial);
      return spark_rewrite_function(std::move(node).take<ast::Function>());
    }
    case Kind::AggregateFunction: return spark_transform::rewrite_aggregate(std::move(node));
    case Kind::GroupConcat:
    case Kind::StringAgg:
    case Kind::ListAgg: return spark_joined_string_aggregation(std::move(node), DialectType::Spark);
    case Kind::ArrayAgg: return spark_array_aggregation(std::move(node), DialectType::Spark);
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: return spark_json_extract_call(std::move(node));
    case Kind::Concat: {
      // Each operator gives its own two-argument call; in a || b || c one Concat node is an
      // operand of the other, and this step does not flatten them.
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("CONCAT", std::move(op.left), std::move(op.right));
    }
    case Kind::IfNull:
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_coalesce(std::move(f.this_), std::move(f.expression));
    }
    case Kind::Cast: {
      auto& cast = node.get<Kind::Cast>();
      cast.to = spark_rewrite_data_type(std::move(cast.to));
      return node;
    }
    case Kind::TryCast:
    case Kind::SafeCast: {
      auto& cast = node.as<ast::Cast>();
      cast.to = spark_rewrite_data_type(std::move(cast.to));
      // Both kinds share the ast::Cast payload, so changing the tag is enough to turn a SafeCast
      // into a TryCast, and it changes nothing for a TryCast.
      node.retag(Kind::TryCast);
      return node;
    }
    case Kind::Trim: {
      auto& trim = node.get<Kind::Trim>();
      // With characters to strip, the form is TRIM(chars FROM x), which states which operand is
      // which; a plain TRIM(x) keeps its syntax.
      if (trim.characters) trim.sql_standard_syntax = true;
      return node;
    }
    case Kind::Random: return Expression::make<Kind::Rand>({});
    case Kind::Unnest: return spark_unnest_node(std::move(node));
    case Kind::Parameter: {
      auto& p = node.get<Kind::Parameter>();
      // Other styles, `?` among them, pass through unchanged.
      if (p.style != ast::ParameterStyle::Dollar) return node;
      // `${name}` substitutes a variable; a numbered marker has no Spark form (`?` markers bind
      // by position, which `$2 ... $1` or a repeated `$1` would change).
      if (p.index) {
        std::string marker(1, '$');  // built by appends: GCC 12 warns falsely on "$" + string
        marker += std::to_string(*p.index);
        marker += " parameter";
        return std::unexpected(SqlError::unsupported(marker, "spark"));
      }
      p.style = ast::ParameterStyle::DollarBrace;
      return node;
    }
    case Kind::JSONExtract: {
      auto& j = node.get<Kind::JSONExtract>();
      // Only the variant path form is rewritten: a path a.b on column c gives GET_JSON_OBJECT(c,
      // '$.a.b').
      if (!j.variant_extract) return node;
      Expression path = std::move(j.expression);
      // The prefixed text is built before the assignment replaces the literal that `text` points
      // into. A path that is not a literal goes in without the "$." root.
      if (const std::string* text = string_literal_text(path)) path = make_string("$." + *text);
      return make_call("GET_JSON_OBJECT", std::move(j.this_), std::move(path));
    }
    // A case added to this switch must also be added to `kSwitchKindList`, because
    // `kSparkRewrittenKinds` promises that a node of any kind outside the set comes back as it
    // came.
    default: return node;
  }
}

}  // namespace tessoran::rewrites
