// SingleStore node transform: casts, the aggregates it names otherwise, time parts, SHOW KEYS
// and collations over casts; every plain call goes to the call rewrites.
#include "rewrites/singlestore/singlestore_transform.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/json_path_keys.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/mysql_family/mysql_family_transform.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace singlestore_transform {

constexpr Rename kAggregateCalls[] = {
    {"HLL", "APPROX_COUNT_DISTINCT"},
    {"VARIANCE", "VAR_SAMP"},
};

Expression rewrite_aggregate(Expression node) {
  auto& agg = node.get<Kind::AggregateFunction>();
  if (agg.args.empty()) return node;
  const std::string name = upper_name(agg.name);
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
  if (std::string_view to = find_rename(kAggregateCalls, name); !to.empty())
    return make_call(to, std::move(agg.args));
  return node;
}

// CAST(x AS T) COLLATE c: the cast wrapped in another plain cast to T, so the collation applies
// to the cast's result. A cast that already wraps a cast to T (this rule's output, read back)
// is left as it is.
Expression collate_cast(Expression node) {
  auto& collation = node.get<Kind::Collation>();
  const auto* cast = collation.this_.try_get<Kind::Cast>();
  if (!cast) return node;
  if (const auto* inner = cast->this_.try_get<Kind::Cast>(); inner && inner->to == cast->to)
    return node;
  ast::DataType to = cast->to;
  collation.this_ = make_cast(std::move(collation.this_), std::move(to));
  return node;
}

}  // namespace singlestore_transform

Result<Expression> singlestore_json_extract(Expression object, Expression path) {
  const std::string* text = string_literal_text(path);
  if (!text)
    return std::unexpected(
        SqlError::unsupported("JSON_EXTRACT with a computed path", "singlestore"));
  std::vector<Expression> args;
  args.push_back(std::move(object));
  if (!text->starts_with('$')) {
    args.push_back(std::move(path));
    return make_call("JSON_EXTRACT_JSON", std::move(args));
  }
  std::optional<std::vector<Expression>> keys = json_path_key_arguments(*text, 0);
  if (!keys)
    return std::unexpected(
        SqlError::unsupported("a JSON path with wildcards or filters", "singlestore"));
  if (keys->empty()) return std::move(args.front());
  for (Expression& key : *keys) args.push_back(std::move(key));
  return make_call("JSON_EXTRACT_JSON", std::move(args));
}

namespace singlestore_transform {

// The cases of the rule switch in `singlestore_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    Kind::Nvl,           Kind::SafeCast,    Kind::ApproxDistinct,    Kind::Random,  Kind::Concat,
    Kind::ArrayOverlaps, Kind::Function,    Kind::AggregateFunction, Kind::CountIf, Kind::StringAgg,
    Kind::ListAgg,       Kind::JsonExtract, Kind::Variance,          Kind::Hour,    Kind::Minute,
    Kind::Second,        Kind::Show,        Kind::Collation};

}  // namespace singlestore_transform

// Every rule below is asked by the kind of its node: the date formatting and typed calls asked
// first and the switch.
constexpr KindSet kSingleStoreRewrittenKinds =
    any_of_kinds(kDateFormattingCallKinds, kMySqlFamilyTypedCallKinds,
                 kind_set(singlestore_transform::kSwitchKindList));

Result<Expression> singlestore_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  TESSORAN_TRY(ast::OptExpr typed, mysql_family_typed_call(node, false));
  if (typed) return std::move(*typed);
  switch (node.kind()) {
    case Kind::Nvl: node.retag(Kind::IfNull); return node;
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    // Its approximate count is APPROX_COUNT_DISTINCT, its random number RAND.
    case Kind::ApproxDistinct: node.retag(Kind::ApproxCountDistinct); return node;
    case Kind::Random: return Expression::make<Kind::Rand>({});
    // SingleStore reads `||` as OR and `&&` as AND, as MySQL does; it has no arrays to overlap.
    case Kind::Concat: return concat_as_call(std::move(node));
    case Kind::ArrayOverlaps:
      return std::unexpected(SqlError::unsupported("the array overlap operator &&", "singlestore"));
    case Kind::Function: return singlestore_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction: return singlestore_transform::rewrite_aggregate(std::move(node));
    case Kind::CountIf: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(f.this_), f.distinct, std::move(f.filter));
    }
    // The readers' nodes for the calls the call rules rename.
    case Kind::StringAgg:
      return string_agg_as_group_concat(std::move(node).take<ast::StringAggFunc>());
    case Kind::ListAgg:
      return listagg_as_group_concat(std::move(node).take<ast::ListAggFunc>(), "singlestore");
    case Kind::JsonExtract: {
      if (node.get<Kind::JsonExtract>().arrow_syntax) return node;
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      return singlestore_json_extract(std::move(j.this_), std::move(j.path));
    }
    case Kind::Variance: return make_call("VAR_SAMP", std::move(node.get<Kind::Variance>().this_));
    case Kind::Hour: return singlestore_time_part(std::move(node.get<Kind::Hour>().this_), "%k");
    case Kind::Minute:
      return singlestore_time_part(std::move(node.get<Kind::Minute>().this_), "%i");
    case Kind::Second:
      return singlestore_time_part(std::move(node.get<Kind::Second>().this_), "%s");
    case Kind::Show: {
      auto& show = node.get<Kind::Show>();
      if (show.this_ == "KEYS" || show.this_ == "INDEXES") show.this_ = "INDEX";
      return node;
    }
    case Kind::Collation: return singlestore_transform::collate_cast(std::move(node));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
