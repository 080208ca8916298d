// Hive node transform and call rewrites: string aggregation as COLLECT_LIST joined by its
// separator, ILIKE over lower-cased operands, || as CONCAT, NVL as COALESCE, SAFE_CAST as CAST,
// UNNEST as EXPLODE, and the calls Hive names or shapes otherwise.
#include "rewrites/hive/hive_transform.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace hive_transform {
constexpr std::size_t N = kAnyCount;

// Renames, arguments kept (STRPOS reordered).
constexpr CallRow kCalls[] = {
    {"LOG", 1, 1, "LN"},
    {"INSTR", 2, 2, "LOCATE", "21"},
    {"POSITION", 2, 2, "LOCATE"},
    {"RLIKE", 0, N, "RLIKE"},
    {"REGEXP_LIKE", 0, N, "RLIKE"},
    {"UNNEST", 1, 1, "EXPLODE"},
    // FLATTEN's named options (OUTER, PATH, ...) have no EXPLODE form: kept as written.
    {"FLATTEN", 1, 1, "EXPLODE"},
    {"ARRAY_AGG", 0, N, "COLLECT_LIST"},
    {"DATEPART", 0, N, "EXTRACT"},
    {"ARRAY_SIZE", 0, N, "SIZE"},
    // Hive 4 joins an array's elements with ARRAY_JOIN.
    {"ARRAY_TO_STRING", 2, 2, "ARRAY_JOIN"},
    {"CARDINALITY", 0, N, "SIZE"},
    {"ARRAY_LENGTH", 0, N, "SIZE"},
    {"JSON_EXTRACT", 0, N, "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", 0, N, "GET_JSON_OBJECT"},
    {"STRPOS", 2, 2, "LOCATE", "21"},
};

bool is_string_aggregate(std::string_view upper) {
  return upper == "LISTAGG" || upper == "STRING_AGG" || upper == "GROUP_CONCAT";
}

// CONCAT_WS(separator, COLLECT_LIST(x)): Hive's string aggregation.
Expression joined_collect_list(std::string_view upper, std::vector<Expression> args) {
  Expression list = make_call("COLLECT_LIST", std::move(args.front()));
  Expression separator =
      args.size() > 1 ? std::move(args.back()) : make_string(upper == "GROUP_CONCAT" ? "," : "");
  return make_call("CONCAT_WS", std::move(separator), std::move(list));
}

Expression date_sub(Expression date, Expression amount) {
  const Kind kind = amount.kind();
  if (kind != Kind::Literal && kind != Kind::Identifier && kind != Kind::Column)
    amount = make_paren(std::move(amount));
  return make_call("DATE_ADD", std::move(date),
                   make_binary(Kind::Mul, std::move(amount), make_number("-1")));
}

using Out = Result<ast::OptExpr>;

Out string_aggregate(std::string_view name, ast::Function& c) {
  return joined_collect_list(name, std::move(c.args));
}
Out date_sub_call(std::string_view, ast::Function& c) {
  return date_sub(std::move(c.args[0]), std::move(c.args[1]));
}

// DATE_TRUNC(unit, d) as TRUNC(d, unit), whose date comes first; Hive truncates to years,
// quarters and months only.
Out date_trunc(std::string_view, ast::Function& c) {
  const std::optional<ast::DateTimeField> field = date_unit_from_expression(c.args[0]);
  const char* unit = nullptr;
  if (field && field->is<ast::DateTimeField::Year>()) unit = "YEAR";
  if (field && field->is<ast::DateTimeField::Quarter>()) unit = "QUARTER";
  if (field && field->is<ast::DateTimeField::Month>()) unit = "MONTH";
  if (!unit) return std::unexpected(SqlError::unsupported("DATE_TRUNC to this unit", "hive"));
  return make_call("TRUNC", std::move(c.args[1]), make_string(unit));
}
// Several arrays walked side by side have no Hive form (it has no ARRAYS_ZIP).
Out zipped_unnest(std::string_view, ast::Function&) {
  return std::unexpected(SqlError::unsupported("UNNEST of several arrays", "hive"));
}
// Hive has no TO_TIMESTAMP: the one argument is cast.
Out to_timestamp(std::string_view, ast::Function& c) {
  return make_cast(std::move(c.args[0]), ast::DataType(ast::DataType::Timestamp{}));
}

// Hive has no FROM_JSON: its JSON functions read the text as it is, and PARSE_JSON's option
// only relaxes the check of duplicate keys.
Out json_text(std::string_view, ast::Function& c) { return std::move(c.args[0]); }

constexpr CallRow kRules[] = {
    {"PARSE_JSON", 1, 2, {}, {}, json_text},
    {"DATE_TRUNC", 2, 2, {}, {}, date_trunc},
    {"TO_TIMESTAMP", 1, 1, {}, {}, to_timestamp},
    {"UNNEST", 2, N, {}, {}, zipped_unnest},
    {"LISTAGG", 1, N, {}, {}, string_aggregate},
    {"STRING_AGG", 1, N, {}, {}, string_aggregate},
    {"GROUP_CONCAT", 1, N, {}, {}, string_aggregate},
    {"NVL", 2, 2, {}, {}, spark_rule_coalesce},
    {"IFNULL", 2, 2, {}, {}, spark_rule_coalesce},
    {"ISNULL", 2, 2, {}, {}, spark_rule_coalesce},
    {"LEN", 1, 1, {}, {}, spark_rule_length},
    {"CEIL", 1, 1, {}, {}, spark_rule_ceil},
    {"CEILING", 1, 1, {}, {}, spark_rule_ceil},
    {"RAND", 0, N, {}, {}, spark_rule_rand},
    {"RANDOM", 0, N, {}, {}, spark_rule_rand},
    {"NOW", 0, N, {}, {}, spark_rule_current_timestamp},
    {"GETDATE", 0, N, {}, {}, spark_rule_current_timestamp},
    {"CURRENT_TIMESTAMP", 0, N, {}, {}, spark_rule_current_timestamp},
    {"CURRENT_DATE", 0, N, {}, {}, spark_rule_current_date},
    {"DATE_SUB", 2, 2, {}, {}, date_sub_call},
    {"DATE_PART", 2, 2, {}, {}, spark_rule_date_part},
};

// Hive has no STARTS_WITH or ENDS_WITH: the first match at the start, of the reversed texts for
// the end (an empty search is found at 1).
Expression prefix_test(Expression node) {
  const bool at_end = node.kind() == Kind::EndsWith;
  auto f = std::move(node).take<ast::BinaryFunc>();
  Expression text = std::move(f.this_), search = std::move(f.expression);
  if (at_end) {
    text = make_call("REVERSE", std::move(text));
    search = make_call("REVERSE", std::move(search));
  }
  return make_binary(Kind::Eq, make_call("LOCATE", std::move(search), std::move(text)),
                     make_number("1"));
}

// The cases of the rule switch in `hive_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Calls, aggregates and operators.
    Kind::Function, Kind::AggregateFunction, Kind::GroupConcat, Kind::StringAgg, Kind::ListAgg,
    Kind::ArrayAgg, Kind::CountIf, Kind::JsonExtract, Kind::JsonExtractScalar, Kind::ILike,
    Kind::Concat, Kind::IfNull, Kind::Nvl, Kind::SafeCast, Kind::StartsWith, Kind::EndsWith,
    // Typed calls Hive lacks or spells otherwise.
    Kind::MapContainsKey, Kind::ArrayPosition, Kind::UnixToTime, Kind::Random, Kind::ModFunc,
    Kind::Trim, Kind::Nvl2, Kind::ArrayToString, Kind::Ceil, Kind::Floor, Kind::Unnest};

}  // namespace hive_transform

// Every rule below is asked by the kind of its node: the shared rules asked first and the switch.
constexpr KindSet kHiveRewrittenKinds =
    any_of_kinds(kWithinGroupKinds, kNullReplacementKinds, kDateFormattingCallKinds,
                 kind_set(hive_transform::kSwitchKindList));

Result<Expression> hive_rewrite_function(ast::Function call) {
  static const CallTable& table = *new CallTable({hive_transform::kRules, hive_transform::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Result<Expression> hive_transform_expr(Expression node) {
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return hive_transform_expr(std::move(*inner));
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {.nvl = true})) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kJavaPattern}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::Function: {
      TESSORAN_TRY(ast::OptExpr partial,
                   spark_family_partial_call(node.get<Kind::Function>(), DialectType::Hive));
      if (partial) return std::move(*partial);
      return hive_rewrite_function(std::move(node).take<ast::Function>());
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      const std::string name = upper_name(agg.name);
      if (agg.args.empty()) return node;
      if (hive_transform::is_string_aggregate(name))
        return hive_transform::joined_collect_list(name, std::move(agg.args));
      if (name == "ARRAY_AGG") return make_call("COLLECT_LIST", std::move(agg.args));
      return node;
    }
    case Kind::GroupConcat:
    case Kind::StringAgg:
    case Kind::ListAgg: {
      TESSORAN_TRY(SparkStringAggregation agg,
                   spark_string_aggregation(std::move(node), DialectType::Hive));
      return make_call("CONCAT_WS", agg.separator ? std::move(*agg.separator) : make_string(""),
                       std::move(agg.list));
    }
    case Kind::ArrayAgg: return spark_array_aggregation(std::move(node), DialectType::Hive);
    case Kind::CountIf: {
      // Hive has no COUNT_IF: the rows that pass counted as a sum.
      auto& agg = node.get<Kind::CountIf>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: return spark_json_extract_call(std::move(node));
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::Concat: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("CONCAT", std::move(op.left), std::move(op.right));
    }
    case Kind::IfNull:
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_coalesce(std::move(f.this_), std::move(f.expression));
    }
    case Kind::SafeCast: node.retag(Kind::Cast); return node;
    case Kind::StartsWith:
    case Kind::EndsWith: return hive_transform::prefix_test(std::move(node));
    case Kind::MapContainsKey: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("ARRAY_CONTAINS", make_call("MAP_KEYS", std::move(f.this_)),
                       std::move(f.expression));
    }
    case Kind::ArrayPosition:
      return std::unexpected(SqlError::unsupported("ARRAY_POSITION", "hive"));
    case Kind::UnixToTime: {
      // FROM_UNIXTIME reads whole seconds in the session's time zone only.
      auto& u = node.get<Kind::UnixToTime>();
      if (u.scale.value_or(0) != 0 || u.zone)
        return std::unexpected(SqlError::unsupported("this epoch conversion", "hive"));
      return make_cast(make_call("FROM_UNIXTIME", std::move(u.this_)),
                       ast::DataType(ast::DataType::Timestamp{}));
    }
    case Kind::Random: return Expression::make<Kind::Rand>({});
    // MOD is the % operator there.
    case Kind::ModFunc: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_binary(Kind::Mod, std::move(f.this_), std::move(f.expression));
    }
    // Its TRIM, LTRIM and RTRIM take the text alone and strip blanks.
    case Kind::Trim: return trim_of_blanks(std::move(node), "hive");
    case Kind::Nvl2: {
      TESSORAN_TRY(ast::OptExpr out, foreign_idiom_in_standard_form(node, {.nvl2 = true}));
      if (out) return std::move(*out);
      return node;
    }
    case Kind::ArrayToString: {
      auto f = std::move(node).take<ast::ArrayJoinFunc>();
      if (f.null_replacement)
        return std::unexpected(
            SqlError::unsupported("ARRAY_TO_STRING with a NULL replacement", "hive"));
      return make_call("ARRAY_JOIN", std::move(f.this_), std::move(f.separator));
    }
    // Hive rounds up or down to a whole number only.
    case Kind::Ceil:
    case Kind::Floor: {
      const bool ceil = node.is(Kind::Ceil);
      const bool whole = ceil ? !node.get<Kind::Ceil>().decimals && !node.get<Kind::Ceil>().to
                              : !node.get<Kind::Floor>().scale && !node.get<Kind::Floor>().to;
      if (whole) return node;
      return std::unexpected(
          SqlError::unsupported(ceil ? "CEIL with a scale" : "FLOOR with a scale", "hive"));
    }
    case Kind::Unnest:
      if (!node.get<Kind::Unnest>().expressions.empty())
        return std::unexpected(SqlError::unsupported("UNNEST of several arrays", "hive"));
      return Expression::make<Kind::Explode>(
          ast::UnaryFunc{.this_ = std::move(node.get<Kind::Unnest>().this_)});
    default: return node;
  }
}

}  // namespace tessoran::rewrites
