// TiDB, Doris and StarRocks node transforms: the rules they share, then each one's own call
// table and node rules. Unlike the MySQL transform they leave casts and types alone.
#include "rewrites/mysql_family/mysql_family_transform.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/null_order_keys.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace mysql_family_transform {
constexpr std::size_t N = kAnyCount;

using Out = Result<ast::OptExpr>;

Out current_timestamp(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentTimestamp>({});
}
Out coalesce_call(std::string_view, ast::Function& c) {
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(c.args)});
}

constexpr CallRow kSharedCalls[] = {
    {"NOW", 0, N, {}, {}, current_timestamp},
    {"GETDATE", 0, N, {}, {}, current_timestamp},
    {"COALESCE", 0, N, {}, {}, coalesce_call},
    {"NVL", 2, 2, "IFNULL"},
    {"ISNULL", 2, 2, "IFNULL"},
    {"LEN", 1, 1, "LENGTH"},
    {"STRPOS", 2, N, "INSTR"},
    {"LISTAGG", 1, N, "GROUP_CONCAT"},
    {"STRING_AGG", 1, N, "GROUP_CONCAT"},
    // The format text is not translated.
    {"TO_CHAR", 2, N, "DATE_FORMAT"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT"},
};
// TiDB has REGEXP_LIKE (with match flags) and no REGEXP call: REGEXP is its operator.
constexpr CallRow kTidbCalls[] = {
    {"TO_DATE", 2, N, "STR_TO_DATE"},
};
constexpr CallRow kDorisCalls[] = {
    {"CURRENT_TIMESTAMP", 0, N, {}, {}, current_timestamp},
    {"LOCATE", 2, N, "INSTR", "21"},
    {"ARRAY_AGG", 1, N, "COLLECT_LIST"},
    {"ADD_MONTHS", 2, 2, "MONTHS_ADD"},
    // Read as a call with DISTINCT, which the approximation does not need.
    {"HLL_COUNT_DISTINCT", 1, N, "APPROX_COUNT_DISTINCT"},
    {"REGEXP_LIKE", 2, N, "REGEXP"},
    {"ARRAYSUM", 1, 2, "ARRAY_SUM"},
    {"ARRAY_LENGTH", 1, 1, "ARRAY_SIZE"},
    {"ARRAY_TO_STRING", 2, 3, "ARRAY_JOIN"},
    {"CHR", 1, 1, "CHAR"},
};
constexpr CallRow kStarRocksCalls[] = {
    {"FLATTEN", 1, 1, "ARRAY_FLATTEN"},
    {"COLLECT_LIST", 1, N, "ARRAY_AGG"},
    {"ST_MAKEPOINT", 2, 2, "ST_POINT"},
    {"ARRAY_INTERSECTION", 0, N, "ARRAY_INTERSECT"},
    {"REGEXP_LIKE", 2, N, "REGEXP"},
    {"ARRAYSUM", 1, 2, "ARRAY_SUM"},
    {"ARRAY_SIZE", 1, 1, "ARRAY_LENGTH"},
    {"ARRAY_TO_STRING", 2, 3, "ARRAY_JOIN"},
    {"CHR", 1, 1, "CHAR"},
};

// Typed calls a target names otherwise, operands kept in order (an aggregate keeps DISTINCT and
// its filter).
struct KindName {
  Kind kind;
  std::string_view name;
};
constexpr KindName kTidbNames[] = {{Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"}};
constexpr KindName kDorisNames[] = {
    {Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"},
    {Kind::BitwiseAndAgg, "GROUP_BIT_AND"},
    {Kind::BitwiseOrAgg, "GROUP_BIT_OR"},
    {Kind::BitwiseXorAgg, "GROUP_BIT_XOR"},
    {Kind::ArrayAppend, "ARRAY_PUSHBACK"},
    {Kind::ArrayPrepend, "ARRAY_PUSHFRONT"},
    {Kind::ArrayReverse, "REVERSE"},
    {Kind::ArrayToString, "ARRAY_JOIN"},
    {Kind::ParseJson, "JSON_PARSE"},
};
constexpr KindName kStarRocksNames[] = {
    {Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"},
    {Kind::ArrayReverse, "REVERSE"},
    {Kind::ArrayToString, "ARRAY_JOIN"},
    {Kind::DayOfWeekIso, "DAYOFWEEK_ISO"},
};

// The typed call as the call `table` names it, or null where the table has no row for its kind.
ast::OptExpr named_typed_call(Expression& node, std::span<const KindName> table) {
  const auto row = std::find_if(table.begin(), table.end(),
                                [&](const KindName& r) { return r.kind == node.kind(); });
  if (row == table.end()) return std::nullopt;
  if (auto* f = node.try_as<ast::UnaryFunc>()) return make_call(row->name, std::move(f->this_));
  if (auto* f = node.try_as<ast::BinaryFunc>())
    return make_call(row->name, std::move(f->this_), std::move(f->expression));
  if (auto* f = node.try_as<ast::ArrayJoinFunc>()) {
    std::vector<Expression> args;
    args.push_back(std::move(f->this_));
    args.push_back(std::move(f->separator));
    if (f->null_replacement) args.push_back(std::move(*f->null_replacement));
    return make_call(row->name, std::move(args));
  }
  auto& agg = node.as<ast::AggFunc>();
  std::vector<Expression> args;
  args.push_back(std::move(agg.this_));
  return Expression::make<Kind::AggregateFunction>(
      ast::AggregateFunction{.name = std::string(row->name),
                             .args = std::move(args),
                             .distinct = agg.distinct,
                             .filter = std::move(agg.filter)});
}

// The call rewritten by `table` (the shared rows, then the dialect's own), or as written.
Result<Expression> rewrite_function(Expression node, const CallTable& table) {
  auto& call = node.get<Kind::Function>();
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return node;
}

// The rules all three share; null when none applies. `dialect` names the target in errors.
Result<ast::OptExpr> shared_rule(Expression& node, std::string_view dialect) {
  switch (node.kind()) {
    // The readers' nodes for STRING_AGG and LISTAGG, as the GROUP_CONCAT their calls become.
    case Kind::StringAgg:
      return string_agg_as_group_concat(std::move(node).take<ast::StringAggFunc>());
    case Kind::ListAgg:
      return listagg_as_group_concat(std::move(node).take<ast::ListAggFunc>(), dialect);
    case Kind::Nvl: node.retag(Kind::IfNull); return std::move(node);
    case Kind::TryCast:
    case Kind::SafeCast: node.retag(Kind::Cast); return std::move(node);
    // All three read `||` as OR and `&&` as AND, as MySQL does.
    case Kind::Concat: return concat_as_call(std::move(node));
    case Kind::ArrayOverlaps: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("ARRAYS_OVERLAP", std::move(op.left), std::move(op.right));
    }
    case Kind::CountIf: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(f.this_), f.distinct, std::move(f.filter));
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty() || upper_name(agg.name) != "COUNT_IF") return std::nullopt;
      return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
    }
    default: return std::nullopt;
  }
}

// ST_DISTANCE(a, b) as ST_DISTANCE_SPHERE(ST_X(a), ST_Y(a), ST_X(b), ST_Y(b)).
Expression distance_sphere(Expression a, Expression b) {
  std::vector<Expression> args;
  args.push_back(make_call("ST_X", a.clone()));
  args.push_back(make_call("ST_Y", std::move(a)));
  args.push_back(make_call("ST_X", b.clone()));
  args.push_back(make_call("ST_Y", std::move(b)));
  return make_call("ST_DISTANCE_SPHERE", std::move(args));
}

// LATERAL UNNEST(...) needs a table alias and a column name for its values.
Expression name_lateral_unnest(Expression node) {
  auto& lateral = node.get<Kind::Lateral>();
  if (!lateral.this_.is(Kind::Unnest)) return node;
  if (!lateral.alias) {
    lateral.alias = "unnest";
    lateral.column_aliases.emplace_back("unnest");
  } else if (lateral.column_aliases.empty()) {
    lateral.column_aliases.emplace_back("unnest");
  }
  return node;
}

// StarRocks reads a two-argument JSON_EXTRACT call as the extraction node, which it writes with
// the arrow (below): a call renamed to JSON_EXTRACT is built as that node.
Expression json_extract_call_as_arrow(Expression node) {
  auto* call = node.try_get<Kind::Function>();
  if (!call || call->args.size() != 2 || upper_name(call->name) != "JSON_EXTRACT") return node;
  return Expression::make<Kind::JsonExtract>(ast::JsonExtractFunc{
      .this_ = std::move(call->args[0]), .path = std::move(call->args[1]), .arrow_syntax = true});
}

// Doris's GROUP_CONCAT takes the separator as its second argument, before the order: it has no
// SEPARATOR clause.
Expression separator_as_argument(Expression node) {
  if (!node.is(Kind::GroupConcat) || !node.get<Kind::GroupConcat>().separator) return node;
  auto g = std::move(node).take<ast::GroupConcatFunc>();
  std::vector<Expression> args;
  args.push_back(std::move(g.this_));
  args.push_back(std::move(*g.separator));
  return Expression::make<Kind::AggregateFunction>(ast::AggregateFunction{
      .name = "GROUP_CONCAT",
      .args = std::move(args),
      .distinct = g.distinct,
      .filter = std::move(g.filter),
      .order_by = g.order_by ? std::move(*g.order_by) : std::vector<ast::Ordered>{}});
}

// TRIM(LEADING c FROM s) as LTRIM(s, c), and so on: Doris and StarRocks take the characters as a
// second argument. Of several characters Doris strips the repeated text, StarRocks any of the set,
// as the readers differ too: only one character reads the same everywhere.
Result<Expression> trim_of_one_character(Expression node, std::string_view dialect) {
  const auto& trim = node.get<Kind::Trim>();
  if (!trim.characters)
    return trim.position == ast::TrimPosition::Both ? std::move(node)
                                                    : trim_as_call(std::move(node));
  const std::string* text = string_literal_text(*trim.characters);
  if (!text || text->size() != 1)
    return std::unexpected(
        SqlError::unsupported("TRIM of other than one given character", std::string(dialect)));
  return trim_as_call(std::move(node));
}

// The cases of `shared_rule`.
constexpr Kind kSharedRuleKindList[] = {
    Kind::StringAgg, Kind::ListAgg,       Kind::Nvl,     Kind::TryCast,          Kind::SafeCast,
    Kind::Concat,    Kind::ArrayOverlaps, Kind::CountIf, Kind::AggregateFunction};
// The kinds every one of the three asks its rules about: date formatting, the typed calls and
// the shared rules.
constexpr KindSet kFamilyKinds = any_of_kinds(kDateFormattingCallKinds, kMySqlFamilyTypedCallKinds,
                                              kind_set(kSharedRuleKindList));

// TiDB's refusals and calls; the cases of Doris's and StarRocks's switches.
constexpr Kind kTidbKindList[] = {Kind::ArrayOverlaps, Kind::TryCast, Kind::SafeCast,
                                  Kind::Function};
constexpr Kind kDorisKindList[] = {Kind::GroupConcat, Kind::Function,  Kind::AggregateFunction,
                                   Kind::ArrayAgg,    Kind::AddMonths, Kind::Trim,
                                   Kind::RegexpLike};
constexpr Kind kStarRocksKindList[] = {Kind::Function, Kind::JsonExtract, Kind::JsonExtractScalar,
                                       Kind::Trim,     Kind::Lateral,     Kind::AggregateFunction};

}  // namespace mysql_family_transform

constexpr KindSet kTidbRewrittenKinds = any_of_kinds(
    mysql_family_transform::kFamilyKinds, kinds_of_rows(mysql_family_transform::kTidbNames),
    kind_set(mysql_family_transform::kTidbKindList), kNullOrderKinds);
constexpr KindSet kDorisRewrittenKinds = any_of_kinds(
    mysql_family_transform::kFamilyKinds, kinds_of_rows(mysql_family_transform::kDorisNames),
    kind_set(mysql_family_transform::kDorisKindList));
constexpr KindSet kStarRocksRewrittenKinds = any_of_kinds(
    mysql_family_transform::kFamilyKinds, kinds_of_rows(mysql_family_transform::kStarRocksNames),
    kind_set(mysql_family_transform::kStarRocksKindList));

Result<ast::OptExpr> mysql_family_typed_call(Expression& node, bool unquote) {
  switch (node.kind()) {
    case Kind::WeekOfYear:
      return make_call("WEEKOFYEAR", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::JsonArrayLength:
      return make_call("JSON_LENGTH", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::Nvl2: return foreign_idiom_in_standard_form(node, {.nvl2 = true});
    // A LENGTH read under its name counts bytes as here; any other count of characters.
    case Kind::Length: {
      auto& f = node.as<ast::UnaryFunc>();
      if (f.original_name) return std::nullopt;
      f.original_name = "CHAR_LENGTH";
      return std::move(node);
    }
    case Kind::JsonExtractScalar: {
      if (!unquote || node.get<Kind::JsonExtractScalar>().arrow_syntax) return std::nullopt;
      auto f = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("JSON_UNQUOTE",
                       make_call("JSON_EXTRACT", std::move(f.this_), std::move(f.path)));
    }
    default: return std::nullopt;
  }
}

Result<Expression> tidb_transform_expr(Expression node) {
  // TiDB reads no NULLS FIRST or NULLS LAST: a sort key in front puts NULLs where they asked.
  if (in_kinds(kNullOrderKinds, node)) order_nulls_in(node, NullKey::IsNull);
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  // TiDB has no arrays to overlap.
  if (node.is(Kind::ArrayOverlaps))
    return std::unexpected(SqlError::unsupported("the array overlap operator &&", "tidb"));
  // Its CAST gives zero and a warning where a conversion fails, not NULL.
  if (node.is(Kind::TryCast) || node.is(Kind::SafeCast))
    return std::unexpected(SqlError::unsupported("TRY_CAST or SAFE_CAST", "tidb"));
  TESSORAN_TRY(ast::OptExpr typed, mysql_family_typed_call(node, true));
  if (typed) return std::move(*typed);
  if (ast::OptExpr named =
          mysql_family_transform::named_typed_call(node, mysql_family_transform::kTidbNames))
    return std::move(*named);
  TESSORAN_TRY(ast::OptExpr done, mysql_family_transform::shared_rule(node, "tidb"));
  if (done) return std::move(*done);
  static const CallTable& table =
      *new CallTable({mysql_family_transform::kSharedCalls, mysql_family_transform::kTidbCalls});
  if (node.is(Kind::Function))
    return mysql_family_transform::rewrite_function(std::move(node), table);
  return node;
}

Result<Expression> doris_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  TESSORAN_TRY(ast::OptExpr typed, mysql_family_typed_call(node, true));
  if (typed) return std::move(*typed);
  if (ast::OptExpr named =
          mysql_family_transform::named_typed_call(node, mysql_family_transform::kDorisNames))
    return std::move(*named);
  TESSORAN_TRY(ast::OptExpr done, mysql_family_transform::shared_rule(node, "doris"));
  if (done) return mysql_family_transform::separator_as_argument(std::move(*done));
  switch (node.kind()) {
    case Kind::GroupConcat: return mysql_family_transform::separator_as_argument(std::move(node));
    case Kind::Function: {
      static const CallTable& table = *new CallTable(
          {mysql_family_transform::kSharedCalls, mysql_family_transform::kDorisCalls});
      return mysql_family_transform::rewrite_function(std::move(node), table);
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty() || upper_name(agg.name) != "HLL_COUNT_DISTINCT") return node;
      return make_call("APPROX_COUNT_DISTINCT", std::move(agg.args));
    }
    // The readers' nodes for ARRAY_AGG and ADD_MONTHS, under Doris's names: a distinct list is
    // COLLECT_SET, and neither takes an order.
    case Kind::ArrayAgg: {
      auto& agg = node.get<Kind::ArrayAgg>();
      if (!agg.order_by.empty() || agg.limit)
        return std::unexpected(
            SqlError::unsupported("an ordered aggregation into a list", "doris"));
      return make_call(agg.distinct ? "COLLECT_SET" : "COLLECT_LIST", std::move(agg.this_));
    }
    case Kind::AddMonths: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("MONTHS_ADD", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Trim: return mysql_family_transform::trim_of_one_character(std::move(node), "doris");
    case Kind::RegexpLike: {
      auto f = std::move(node).take<ast::RegexpFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.pattern));
      if (f.flags) args.push_back(std::move(*f.flags));
      return make_call("REGEXP", std::move(args));
    }
    default: return node;
  }
}

Result<Expression> starrocks_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  TESSORAN_TRY(ast::OptExpr typed, mysql_family_typed_call(node, false));
  if (typed) return std::move(*typed);
  if (ast::OptExpr named =
          mysql_family_transform::named_typed_call(node, mysql_family_transform::kStarRocksNames))
    return std::move(*named);
  TESSORAN_TRY(ast::OptExpr done, mysql_family_transform::shared_rule(node, "starrocks"));
  if (done) return std::move(*done);
  switch (node.kind()) {
    case Kind::Function: {
      auto& call = node.get<Kind::Function>();
      if (call.args.size() == 2 && upper_name(call.name) == "ST_DISTANCE")
        return mysql_family_transform::distance_sphere(std::move(call.args[0]),
                                                       std::move(call.args[1]));
      static const CallTable& table = *new CallTable(
          {mysql_family_transform::kSharedCalls, mysql_family_transform::kStarRocksCalls});
      TESSORAN_TRY(Expression out,
                   mysql_family_transform::rewrite_function(std::move(node), table));
      return mysql_family_transform::json_extract_call_as_arrow(std::move(out));
    }
    case Kind::JsonExtract: node.as<ast::JsonExtractFunc>().arrow_syntax = true; return node;
    // Its arrow gives JSON; the text of a value comes from GET_JSON_STRING.
    case Kind::JsonExtractScalar: {
      auto f = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("GET_JSON_STRING", std::move(f.this_), std::move(f.path));
    }
    case Kind::Trim:
      return mysql_family_transform::trim_of_one_character(std::move(node), "starrocks");
    case Kind::Lateral: return mysql_family_transform::name_lateral_unnest(std::move(node));
    case Kind::AggregateFunction: {
      // COLLECT_LIST and COLLECT_SET are read as aggregate calls: ARRAY_AGG, of distinct values
      // for the set.
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty()) return node;
      const std::string name = upper_name(agg.name);
      if (name == "COLLECT_LIST") return make_call("ARRAY_AGG", std::move(agg.args));
      if (name != "COLLECT_SET" || agg.args.size() != 1) return node;
      agg.name = "ARRAY_AGG";
      agg.distinct = true;
      return node;
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
