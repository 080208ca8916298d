// Redshift, and the PostgreSQL-compatible engines RisingWave, Materialize and CockroachDB: the
// constructs their PostgreSQL lineage does not cover, as tables of call rules and a few nodes.
#include "rewrites/postgres/postgres_family.h"

#include <array>
#include <string_view>
#include <utility>

#include "generator/text_case.h"
#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/convert_styles.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/typed_calls.h"
#include "rewrites/postgres/postgres_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace postgres_family {
// Upper bound of a row's argument count, for a row that takes any number from its minimum up.
constexpr std::size_t N = kAnyCount;

// Redshift's renames, arguments kept or reordered.
constexpr CallRow kRedshiftCalls[] = {
    {"DATE_ADD", 0, N, "DATEADD"},
    {"DATE_DIFF", 0, N, "DATEDIFF"},
    {"DATE_FORMAT", 2, N, "TO_CHAR"},
    {"FROM_BASE", 2, 2, "STRTOL"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_PATH_TEXT"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"INSTR", 2, 2, "CHARINDEX", "21"},
    {"JSON_EXTRACT", 2, N, "JSON_EXTRACT_PATH_TEXT"},
    {"JSON_EXTRACT_SCALAR", 2, N, "JSON_EXTRACT_PATH_TEXT"},
    {"LENGTH", 1, 1, "LEN"},
    {"LOCATE", 2, 2, "CHARINDEX", "12"},
    {"POSITION", 2, 2, "CHARINDEX", "12"},
    {"SPLIT", 1, N, "SPLIT_TO_ARRAY"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"STRING_TO_ARRAY", 1, N, "SPLIT_TO_ARRAY"},
    {"STRPOS", 2, 2, "CHARINDEX", "21"},
    {"SUBSTR", 0, N, "SUBSTRING"},
};

// The PostgreSQL-like engines; the CockroachDB table differs in its JSON and RLIKE rows.
constexpr CallRow kPgLikeCommonCalls[] = {
    // ARRAY_LENGTH takes the dimension there; CARDINALITY counts every element, as SIZE does.
    {"LEN", 1, 1, "LENGTH"},          {"SIZE", 1, 1, "CARDINALITY"},
    {"SUBSTR", 0, N, "SUBSTRING"},    {"INSTR", 2, 2, "STRPOS"},
    {"LOCATE", 2, 2, "STRPOS", "21"}, {"DATE_FORMAT", 2, N, "TO_CHAR"},
    {"LISTAGG", 1, N, "STRING_AGG"},  {"GROUP_CONCAT", 1, N, "STRING_AGG"},
};
// DATEDIFF(end, start) counting days, as PostgreSQL writes it.
Result<ast::OptExpr> day_difference(std::string_view, ast::Function& call) {
  // The row lets through exactly two arguments, so PostgreSQL's own two-argument DATEDIFF row
  // takes the call: DATEDIFF(a, b) becomes (CAST(a AS DATE) - CAST(b AS DATE)). The result is
  // never null, so a matched call is settled here.
  TESSORAN_TRY(Expression out, postgres_rewrite_function(std::move(call)));
  return out;
}
// Kept to two arguments, because a third would mean that a unit is named first. No row of these
// engines' tables takes that longer form.
constexpr CallRow kPgLikeDayDifference[] = {{"DATEDIFF", 2, 2, {}, {}, day_difference}};
// Both source calls end in the function that gives text. The new name starts with JSON, which is
// what `with_path_keys` looks for afterwards: JSON_EXTRACT(j, '$.a.b') ends as
// JSON_EXTRACT_PATH_TEXT(j, 'a', 'b').
constexpr CallRow kRisingWaveMaterializeCalls[] = {
    {"JSON_EXTRACT", 2, N, "JSON_EXTRACT_PATH_TEXT"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_PATH_TEXT"},
};
// Here the two JSON calls part ways: JSON_EXTRACT keeps a JSONB result, while GET_JSON_OBJECT
// gives text. Both new names still start with JSON, so their `$.` paths are split into keys as
// well.
constexpr CallRow kCockroachCalls[] = {
    {"JSON_EXTRACT", 2, N, "JSONB_EXTRACT_PATH"},
    {"GET_JSON_OBJECT", 2, 2, "JSONB_EXTRACT_PATH_TEXT"},
    {"RLIKE", 2, N, "REGEXP_LIKE"},
};

// Type names CONVERT(type, x) accepts.
struct ConvertType {
  // Written in upper case, since the lookup upper-cases the source name and then compares exactly.
  std::string_view name;
  // Builds a fresh type for each match, with no length, precision or scale set.
  DataType (*make)();
};
// Searched from the top for an equal name. A name that is not listed leaves CONVERT as a call, so
// a new row changes what is turned into a cast.
const ConvertType kConvertTypes[] = {
    {"INT", [] { return DataType(DataType::Int{}); }},
    {"INTEGER", [] { return DataType(DataType::Int{}); }},
    {"TINYINT", [] { return DataType(DataType::TinyInt{}); }},
    {"SMALLINT", [] { return DataType(DataType::SmallInt{}); }},
    {"BIGINT", [] { return DataType(DataType::BigInt{}); }},
    {"REAL", [] { return DataType(DataType::Float{}); }},
    {"FLOAT", [] { return DataType(DataType::Float{}); }},
    {"DOUBLE", [] { return DataType(DataType::Double{}); }},
    {"DECIMAL", [] { return DataType(DataType::Decimal{}); }},
    {"NUMERIC", [] { return DataType(DataType::Decimal{}); }},
    {"BOOL", [] { return DataType(DataType::Boolean{}); }},
    {"BOOLEAN", [] { return DataType(DataType::Boolean{}); }},
    {"CHAR", [] { return DataType(DataType::Char{}); }},
    {"VARCHAR", [] { return DataType(DataType::VarChar{}); }},
    {"TEXT", [] { return DataType(DataType::Text{}); }},
    {"DATE", [] { return DataType(DataType::Date{}); }},
    {"TIMESTAMP", [] { return DataType(DataType::Timestamp{}); }},
};

// Needs two arguments, which the CONVERT row guarantees. CONVERT(bigint, x) becomes CAST(x AS
// BIGINT): the type word is looked up and only the second argument is kept.
Expression redshift_convert(ast::Function call) {
  const ast::Identifier* name = nullptr;
  // A bare type word can reach this point as a column reference or as a plain identifier, so both
  // are tried. `name` points into the first argument, which must stay in place until the name has
  // been copied.
  if (auto* column = call.args[0].try_get<Kind::Column>())
    name = &column->name;
  else if (auto* id = call.args[0].try_get<Kind::Identifier>())
    name = id;
  // A first argument of another kind, such as a string, names no type, and the call falls through
  // to the end.
  if (name) {
    const std::string upper = gen::to_upper(name->name);
    for (const ConvertType& t : kConvertTypes)
      if (upper == t.name) return make_cast(std::move(call.args[1]), t.make());
  }
  // Nothing is moved out before a type matches, so the call goes back with both arguments whole.
  return Expression::make<Kind::Function>(std::move(call));
}

// A JSON call with a `$` path text (JSON_EXTRACT(j, '$.a.b'), GET_JSON_OBJECT) renamed by a rule
// to a path call: the path's keys one by one, as the path call takes them.
ast::OptExpr with_path_keys(ast::OptExpr out) {
  // Takes null and gives null back, so callers can pass on a rule's result unchecked. A call with
  // more than two arguments has its keys listed already, and a name without the JSON prefix is not
  // a path call; both come back as they are.
  auto* call = out ? out->try_get<Kind::Function>() : nullptr;
  if (!call || call->args.size() != 2 || !upper_name(call->name).starts_with("JSON")) return out;
  // Just a literal path that starts with `$.` is split. A column, or a text such as '$[0]', stays
  // the single second argument.
  const std::string* path = string_literal_text(call->args[1]);
  if (!path || !path->starts_with("$.")) return out;
  // `path` points into the argument being moved here, so it must not be read from this line on.
  // The emptied slot is then popped before the keys are added, or it would stand between the
  // document and its first key.
  std::vector<Expression> keys = postgres_path_keys(std::move(call->args[1]));
  call->args.pop_back();
  for (Expression& key : keys) call->args.push_back(std::move(key));
  return out;
}

// DATE_ADD(d, n) and DATEDIFF(end, start), counting days, as Redshift's DATEADD and DATEDIFF,
// which name the unit first; null for any other call.
Result<ast::OptExpr> redshift_day_arithmetic(std::string_view name, ast::Function& call) {
  // The table tries this rule before the renames, so a null result sends DATE_ADD and DATE_DIFF on
  // to their rename rows. For that to work, nothing may be moved out of the arguments before the
  // rule is sure to apply.
  auto& a = call.args;
  if (a.size() != 2) return std::nullopt;
  // DATE_ADD(d, 7) becomes DATEADD(day, 7, d). An interval as second argument carries its own
  // unit, so "day" would be wrong for it and the call is declined.
  if (name == "DATE_ADD" && !a[1].is(Kind::Interval)) {
    std::vector<Expression> args;
    args.push_back(make_identifier("day"));
    args.push_back(std::move(a[1]));
    args.push_back(std::move(a[0]));
    return make_call("DATEADD", std::move(args));
  }
  // The end date is passed first, in the order the source call has it; the helper puts the unit in
  // front.
  if (name == "DATEDIFF" || name == "DATE_DIFF")
    return day_difference_unit_first(std::move(a[0]), std::move(a[1]));
  // Reached by DATE_ADD with an interval, its arguments untouched.
  return std::nullopt;
}

// The node is built empty, so whatever arguments the call had are dropped.
Result<ast::OptExpr> random_node(std::string_view, ast::Function&) {
  return Expression::make<Kind::Random>({});
}
// Null when the format is no string literal or the call has not two arguments. With two or more
// arguments the DATE_FORMAT rename row then still writes TO_CHAR with the arguments as they stand.
Result<ast::OptExpr> date_format_call(std::string_view, ast::Function& call) {
  return postgres_date_format_call(call);
}
// STRFTIME has no rename row to fall back on, so after a null result it keeps its name.
Result<ast::OptExpr> strftime_call(std::string_view, ast::Function& call) {
  return postgres_strftime_call(call);
}
// The rows for RLIKE and REGEXP fix the count at two, which makes both index reads valid. A form
// with a third argument for flags meets no row and stays a call, since this node is given no
// flags.
Result<ast::OptExpr> regexp_like_node(std::string_view, ast::Function& call) {
  return Expression::make<Kind::RegexpLike>(
      ast::RegexpFunc{.this_ = std::move(call.args[0]), .pattern = std::move(call.args[1])});
}
// Never null: even a CONVERT whose type is unknown is settled here and comes back as a call.
Result<ast::OptExpr> convert_call(std::string_view, ast::Function& call) {
  return redshift_convert(std::move(call));
}
// ADD_MONTHS(d, 3) becomes DATEADD(month, 3, d): the unit goes first and the two arguments swap
// places.
Result<ast::OptExpr> add_months_call(std::string_view, ast::Function& call) {
  std::vector<Expression> args;
  args.push_back(ast::month_identifier());
  args.push_back(std::move(call.args[1]));
  args.push_back(std::move(call.args[0]));
  return make_call("DATEADD", std::move(args));
}
// The two-argument form names the target zone and the value. Putting 'UTC' in front spells out the
// source zone: CONVERT_TIMEZONE(tz, ts) becomes CONVERT_TIMEZONE('UTC', tz, ts). A call that
// already has three arguments does not meet this row.
Result<ast::OptExpr> from_utc_call(std::string_view, ast::Function& call) {
  call.args.insert(call.args.begin(), make_string("UTC"));
  return rename_call(std::move(call), "CONVERT_TIMEZONE");
}

// Redshift's rules that build a node or reorder the arguments; null leaves the call to the
// renames.
constexpr CallRow kRedshiftRules[] = {
    {"ADD_MONTHS", 2, 2, {}, {}, add_months_call},
    {"CONVERT", 2, 2, {}, {}, convert_call},
    {"CONVERT_TIMEZONE", 2, 2, {}, {}, from_utc_call},
    {"DATEDIFF", 2, 2, {}, {}, redshift_day_arithmetic},
    {"DATE_ADD", 2, 2, {}, {}, redshift_day_arithmetic},
    {"DATE_DIFF", 2, 2, {}, {}, redshift_day_arithmetic},
    {"DATE_FORMAT", 0, N, {}, {}, date_format_call},
    {"RAND", 0, N, {}, {}, random_node},
    {"REGEXP", 2, 2, {}, {}, regexp_like_node},
    {"RLIKE", 2, 2, {}, {}, regexp_like_node},
    {"STRFTIME", 0, N, {}, {}, strftime_call},
};

// The rules the PostgreSQL-like targets share for nodes other than calls; null when none applies.
ast::OptExpr common_node_rule(Expression& node) {
  // The shared helpers are asked first and look at the node's kind themselves. Each gives null
  // when it does not apply, and the node must then still be whole for the next one.
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return out;
  if (ast::OptExpr out = str_position_with_start(node)) return out;
  switch (node.kind()) {
    // Counting rows where a condition holds is written as a sum. DISTINCT and the FILTER clause go
    // along, as either would change the count if lost.
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::Rand: return Expression::make<Kind::Random>({});
    // COUNT_IF can also arrive as an aggregate known only by its name. The check for arguments
    // comes first, because args[0] is read right after it; any other aggregate is left to the
    // caller.
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty() || upper_name(agg.name) != "COUNT_IF") return std::nullopt;
      return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
    }
    default: return std::nullopt;
  }
}

// `calls`: the shared rows and the engine's own, whose JSON renames take the path's keys.
Result<Expression> pg_like_transform(Expression node, const CallTable& calls, DialectType type) {
  const std::string_view target = dialect_name(type);
  // A typed call the engine lacks is refused before PostgreSQL's form of it is written.
  if (std::optional<SqlError> lacked = typed_call_lacked(node, type))
    return std::unexpected(std::move(*lacked));
  // Tried on calls before any other rewrite, so a CONVERT that names its type first becomes its
  // final form here and never reaches the call table. An error from the helper ends the transform.
  if (auto* call = node.try_get<Kind::Function>()) {
    TESSORAN_TRY(ast::OptExpr convert,
                 convert_with_type_first(*call, target, StyleNotation::kFormatModel));
    if (convert) return std::move(*convert);
  }
  // Runs ahead of the switch, so a kind handled in both places is settled here whenever the shared
  // rule applies, and the switch sees just what is left.
  if (ast::OptExpr out = common_node_rule(node)) return std::move(*out);
  switch (node.kind()) {
    // Clears the name stored on the node, so that it carries no spelling other than its own
    // kind's.
    case Kind::Coalesce: node.as<ast::VarArgFunc>().original_name.reset(); return node;
    // STRING_AGG as in PostgreSQL.
    case Kind::ListAgg:
    case Kind::GroupConcat:
    // PostgreSQL's forms of these typed calls, which the engines share.
    case Kind::ArrayContains:
    case Kind::ArrayPrepend:
    case Kind::IfFunc:
    case Kind::Nvl2:
    case Kind::LastDay:
    case Kind::Explode:
    case Kind::ExplodeOuter:
    case Kind::DateDiff:
    case Kind::JSONArrayAgg:
    // The whole node is handed over, and PostgreSQL's result or error is returned as it is. The
    // check at the top has already refused the typed calls this engine lacks, so PostgreSQL's form
    // is not written for those.
    case Kind::JSONObjectAgg: return postgres_transform_expr(std::move(node));
    case Kind::ArrayLength:
    case Kind::Cardinality:
      // The typed nodes end in the same function as a plain SIZE call does through the table, so
      // the output does not depend on how the call was parsed.
      return make_call("CARDINALITY", std::move(node.as<ast::UnaryFunc>().this_));
    // The engines all have JSONB; not all of them have JSON.
    case Kind::ParseJson:
      return make_cast(std::move(node.as<ast::UnaryFunc>().this_), DataType(DataType::JsonB{}));
    case Kind::ToJson: return make_call("TO_JSONB", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::TryCast:
    case Kind::SafeCast: return postgres_cast_to_text_only(std::move(node), target);
    case Kind::JsonExtract: {
      // JSON_EXTRACT(j, path) read as a call; the arrow forms are PostgreSQL's own.
      auto& j = node.get<Kind::JsonExtract>();
      // Must come before the node is taken apart, since the arrow forms are returned whole.
      if (j.arrow_syntax || j.hash_arrow_syntax) return node;
      // From here on `node` is moved from, so each way out returns the rebuilt call. Building a
      // plain JSON_EXTRACT lets the engine's own row choose the name: JSON_EXTRACT(j, '$.a')
      // becomes JSONB_EXTRACT_PATH(j, 'a') for CockroachDB.
      auto rec = std::move(node).take<ast::JsonExtractFunc>();
      Expression call = make_call("JSON_EXTRACT", std::move(rec.this_), std::move(rec.path));
      auto& f = call.get<Kind::Function>();
      TESSORAN_TRY(ast::OptExpr out, calls.apply("JSON_EXTRACT", f));
      // `with_path_keys` returns null only for null, so after the check the result can be
      // dereferenced. The same holds for the call case below.
      if (out) return std::move(*with_path_keys(std::move(out)));
      return call;
    }
    case Kind::Function: {
      auto& call = node.get<Kind::Function>();
      const std::string name = upper_name(call.name);
      // Current-value calls are asked for in PostgreSQL's spelling, whichever engine of the three
      // is the target.
      if (ast::OptExpr out = current_value_call(DialectType::Postgres, call))
        return std::move(*out);
      if (name == "RAND") return Expression::make<Kind::Random>({});
      // Has to come before the table: its DATE_FORMAT row just renames to TO_CHAR and would carry
      // the source's format codes over untranslated. That row is left for formats that are no
      // string literal.
      if (name == "DATE_FORMAT")
        if (ast::OptExpr out = postgres_date_format_call(call)) return std::move(*out);
      if (name == "STRFTIME")
        if (ast::OptExpr out = postgres_strftime_call(call)) return std::move(*out);
      // The table's INSTR and LOCATE rows take two arguments only, so a search that also gives a
      // start position has to be rewritten here.
      if (ast::OptExpr out = position_call_with_start(name, call)) return std::move(*out);
      // The digits in a row give the new argument order. LOCATE(x, s) with "21" becomes STRPOS(s,
      // x), while INSTR(s, x) has the order already.
      TESSORAN_TRY(ast::OptExpr out, calls.apply(name, call));
      if (out) return std::move(*with_path_keys(std::move(out)));
      return node;
    }
    default: return node;
  }
}

// The kinds `common_node_rule` rewrites: the shared rules it asks and its own cases.
constexpr Kind kCommonNodeRuleKindList[] = {Kind::CountIf, Kind::Rand, Kind::AggregateFunction};
// Joins the kinds the two shared helpers read with the rule's own cases. A case added to
// `common_node_rule` needs its kind listed as well, or a node it rewrites would count as one that
// comes back unchanged.
constexpr KindSet kCommonNodeRuleKinds = any_of_kinds(
    kNullReplacementKinds, kStrPositionWithStartKinds, kind_set(kCommonNodeRuleKindList));

// The cases of the rule switch in `pg_like_transform`.
constexpr Kind kPgLikeSwitchKindList[] = {
    Kind::Coalesce,      Kind::ListAgg,      Kind::GroupConcat, Kind::ArrayContains,
    Kind::ArrayPrepend,  Kind::IfFunc,       Kind::Nvl2,        Kind::LastDay,
    Kind::Explode,       Kind::ExplodeOuter, Kind::DateDiff,    Kind::JSONArrayAgg,
    Kind::JSONObjectAgg, Kind::ArrayLength,  Kind::Cardinality, Kind::ParseJson,
    Kind::ToJson,        Kind::TryCast,      Kind::SafeCast,    Kind::JsonExtract,
    Kind::Function};

// The cases of the rule switch in `redshift_transform_expr`, and the kinds its rules before the
// switch read.
constexpr Kind kRedshiftKindList[] = {Kind::Function,
                                      Kind::AggregateFunction,
                                      Kind::TryCast,
                                      Kind::SafeCast,
                                      Kind::Select,
                                      Kind::JsonExtract,
                                      Kind::JsonExtractScalar,
                                      Kind::StringAgg,
                                      Kind::GroupConcat,
                                      Kind::ApproxCountDistinct,
                                      Kind::IfFunc,
                                      Kind::ParseJson,
                                      Kind::Convert};

}  // namespace postgres_family

// The engines of the family name the kinds their rules change; the typed calls they lack are the
// shared rules' (`typed_call_lacked`), which every walk of a target hands on.
constexpr KindSet kPgLikeRewrittenKinds = any_of_kinds(
    postgres_family::kCommonNodeRuleKinds, kind_set(postgres_family::kPgLikeSwitchKindList));
// Adds the kinds `date_formatting_call` reads, which Redshift asks for and the other engines'
// transform does not. Any rule added to `redshift_transform_expr` must have its kind in this
// union.
constexpr KindSet kRedshiftRewrittenKinds =
    any_of_kinds(kDateFormattingCallKinds, postgres_family::kCommonNodeRuleKinds,
                 kind_set(postgres_family::kRedshiftKindList));

Result<Expression> redshift_rewrite_function(ast::Function call) {
  // Built on the first call and never destroyed, so it stays valid while other static objects are
  // torn down at exit. The rules are listed before the renames because a DATE_ADD must be offered
  // to the day arithmetic before the row that merely renames it.
  static const CallTable& table =
      *new CallTable({postgres_family::kRedshiftRules, postgres_family::kRedshiftCalls});
  const std::string name = upper_name(call.name);
  TESSORAN_TRY(ast::OptExpr ruled, table.apply(name, call));
  // Only the JSON renames give a path call: their path becomes its keys.
  if (ruled) return std::move(*postgres_family::with_path_keys(std::move(ruled)));
  // Asked only when no row has settled the call. Both helpers leave the call whole when they
  // return null, which the last line relies on.
  if (ast::OptExpr out = current_value_call(DialectType::Redshift, call)) return std::move(*out);
  if (ast::OptExpr out = position_call_with_start(name, call)) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Result<Expression> redshift_transform_expr(Expression node) {
  if (auto* call = node.try_get<Kind::Function>()) {
    TESSORAN_TRY(ast::OptExpr convert,
                 convert_with_type_first(*call, "redshift", StyleNotation::kFormatModel));
    if (convert) return std::move(*convert);
  }
  // Stands before the switch, so a formatting call rewritten here does not go through
  // `redshift_rewrite_function` as well.
  if (ast::OptExpr out = date_formatting_call(node, {"", DateCodes::kStrftime}))
    return std::move(*out);
  if (node.is(Kind::AggregateFunction)) {
    auto& agg = node.get<Kind::AggregateFunction>();
    const std::string name = upper_name(agg.name);
    if (!agg.args.empty() && (name == "STRING_AGG" || name == "GROUP_CONCAT"))
      return make_call("LISTAGG", std::move(agg.args));
  }
  if (node.is(Kind::TryCast) || node.is(Kind::SafeCast))
    return postgres_cast_to_text_only(std::move(node), "redshift");
  if (ast::OptExpr out = postgres_family::common_node_rule(node)) return std::move(*out);
  switch (node.kind()) {
    case Kind::Select: {
      auto& select = node.get<Kind::Select>();
      // TOP 10 becomes LIMIT 10. TOP with PERCENT or WITH TIES asks for something a plain LIMIT
      // cannot say, so it is kept as written.
      if (select.top && !select.top->percent && !select.top->with_ties) {
        select.limit = ast::Limit{.this_ = std::move(select.top->this_)};
        // Cleared after its count has been moved into the limit; otherwise the query would carry
        // both clauses, one of them emptied.
        select.top.reset();
      }
      return node;
    }
    case Kind::Function: return redshift_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      // Written JSON_EXTRACT_PATH_TEXT(j, path): a `$` path as its keys.
      auto& j = node.as<ast::JsonExtractFunc>();
      const std::string* path = string_literal_text(j.path);
      // Returned before anything is moved, so a path given as a column or without `$.` leaves the
      // node intact.
      if (!path || !path->starts_with("$.")) return node;
      return std::move(*postgres_family::with_path_keys(
          make_call("JSON_EXTRACT_PATH_TEXT", std::move(j.this_), std::move(j.path))));
    }
    // LISTAGG keeps DISTINCT and the order (WITHIN GROUP); GROUP_CONCAT's separator is ",".
    case Kind::StringAgg: {
      auto agg = std::move(node).take<ast::StringAggFunc>();
      return Expression::make<Kind::ListAgg>(ast::ListAggFunc{.this_ = std::move(agg.this_),
                                                              .separator = std::move(agg.separator),
                                                              .order_by = std::move(agg.order_by),
                                                              .distinct = agg.distinct,
                                                              .filter = std::move(agg.filter)});
    }
    case Kind::GroupConcat: {
      auto agg = std::move(node).take<ast::GroupConcatFunc>();
      // A missing separator is written out as ',', because LISTAGG without one joins the values
      // with nothing between them: GROUP_CONCAT(x) becomes LISTAGG(x, ',').
      return Expression::make<Kind::ListAgg>(
          ast::ListAggFunc{.this_ = std::move(agg.this_),
                           .separator = agg.separator ? std::move(agg.separator) : make_string(","),
                           .order_by = std::move(agg.order_by),
                           .distinct = agg.distinct,
                           .filter = std::move(agg.filter)});
    }
    // Changes just the kind; the argument and the rest of the node stay in place.
    case Kind::ApproxCountDistinct: node.retag(Kind::ApproxDistinct); return node;
    case Kind::IfFunc: return if_as_case(std::move(node).take<ast::IfFunc>());
    case Kind::ParseJson:
      return make_call("JSON_PARSE", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::Convert: {
      auto c = std::move(node).take<ast::ConvertFunc>();
      return make_cast(std::move(c.this_), std::move(c.to));
    }
    default: return node;
  }
}

namespace postgres_family {

// One table serves both engines, as their rows are the same. It is built on first use and kept
// until the process ends.
const CallTable& risingwave_materialize_calls() {
  static const CallTable& table =
      *new CallTable({kPgLikeCommonCalls, kPgLikeDayDifference, kRisingWaveMaterializeCalls});
  return table;
}

}  // namespace postgres_family

// Differs from Materialize only in the dialect passed on, which decides the typed calls that are
// refused and the name the cast helpers receive.
Result<Expression> risingwave_transform_expr(Expression node) {
  return postgres_family::pg_like_transform(
      std::move(node), postgres_family::risingwave_materialize_calls(), DialectType::RisingWave);
}

Result<Expression> materialize_transform_expr(Expression node) {
  return postgres_family::pg_like_transform(
      std::move(node), postgres_family::risingwave_materialize_calls(), DialectType::Materialize);
}

Result<Expression> cockroachdb_transform_expr(Expression node) {
  // A table of its own, because its JSON rows choose the JSONB functions and it alone has a row
  // for RLIKE.
  static const CallTable& table =
      *new CallTable({postgres_family::kPgLikeCommonCalls, postgres_family::kPgLikeDayDifference,
                      postgres_family::kCockroachCalls});
  return postgres_family::pg_like_transform(std::move(node), table, DialectType::CockroachDb);
}

}  // namespace tessoran::rewrites
