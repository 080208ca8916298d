// Presto rewrites of plain calls (renames and the calls that change shape, in one rule table) and
// the unqualifying walk of aliased DELETE conditions.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/presto/presto_family_calls.h"
#include "rewrites/presto/presto_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

namespace presto_functions {
constexpr std::size_t N = kAnyCount;

// Calls that need only another name and, at times, other arguments. TO_DATE and TO_TIMESTAMP begin
// at two arguments because the shared rows turn the one-argument forms into casts. LOCATE takes
// the substring first and STRPOS the string first, hence the order 21: LOCATE('b', 'abc') becomes
// STRPOS('abc', 'b').
constexpr CallRow kCalls[] = {
    {"SIZE", 1, 1, "CARDINALITY"},
    {"ARRAY_LENGTH", 1, 1, "CARDINALITY"},
    {"ARRAY_SIZE", 1, 1, "CARDINALITY"},
    {"INSTR", 2, N, "STRPOS"},
    {"RLIKE", 2, 2, "REGEXP_LIKE"},
    {"REGEXP", 2, 2, "REGEXP_LIKE"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"TO_DATE", 2, N, "DATE_PARSE"},
    {"TO_TIMESTAMP", 2, N, "DATE_PARSE"},
    {"PARSE_JSON", 0, N, "JSON_PARSE"},
    {"LEVENSHTEIN", 1, N, "LEVENSHTEIN_DISTANCE"},
    {"COLLECT_LIST", 1, N, "ARRAY_AGG"},
    {"ARRAY_CONTAINS", 2, 2, "CONTAINS"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_SCALAR"},
    {"RAND", 0, N, "RANDOM", "-"},
    {"LOCATE", 2, N, "STRPOS", "21"},
};

Expression cast_to(Expression value, DataType to) {
  return make_cast(std::move(value), std::move(to));
}

// TO_UNIXTIME takes a timestamp, so the cast lets a date or a text value through as well.
Expression to_unixtime(Expression value) {
  return make_call("TO_UNIXTIME", cast_to(std::move(value), DataType(DataType::Timestamp{})));
}

// The walk stops descending this deep; what lies below keeps its qualifiers.
constexpr int kMaxUnqualifyDepth = 5000;

Expression unqualify(Expression node, int depth);

// Every step down passes through here, so the depth grows by one per level. The node is moved out,
// rewritten and put back in its slot.
void unqualify_in_place(Expression& e, int depth) { e = unqualify(std::move(e), depth + 1); }

Expression unqualify(Expression node, int depth) {
  if (depth > kMaxUnqualifyDepth) return node;
  switch (node.kind()) {
    case Kind::Column: node.get<Kind::Column>().table.reset(); return node;
    // A qualified name can also be held as a Dot. Its field becomes a bare column and all that
    // stood to the left is dropped, so `t.id` gives `id`.
    case Kind::Dot: {
      ast::Identifier field = std::move(node.get<Kind::Dot>().field);
      field.trailing_comments.clear();
      return Expression::make<Kind::Column>(ast::Column{.name = std::move(field)});
    }
    case Kind::Select: {
      auto& select = node.get<Kind::Select>();
      for (Expression& p : select.expressions) unqualify_in_place(p, depth);
      if (select.where_clause) unqualify_in_place(select.where_clause->this_, depth);
      return node;
    }
    case Kind::Subquery: unqualify_in_place(node.get<Kind::Subquery>().this_, depth); return node;
    case Kind::Alias: unqualify_in_place(node.get<Kind::Alias>().this_, depth); return node;
    case Kind::Paren: unqualify_in_place(node.get<Kind::Paren>().this_, depth); return node;
    // These kinds share the BinaryOp payload, so one branch walks both sides.
    case Kind::And:
    case Kind::Or:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte: {
      auto& op = node.as<ast::BinaryOp>();
      unqualify_in_place(op.left, depth);
      unqualify_in_place(op.right, depth);
      return node;
    }
    case Kind::Not: unqualify_in_place(node.get<Kind::Not>().this_, depth); return node;
    case Kind::IsNull: unqualify_in_place(node.get<Kind::IsNull>().this_, depth); return node;
    case Kind::In: {
      auto& in = node.get<Kind::In>();
      unqualify_in_place(in.this_, depth);
      for (Expression& e : in.expressions) unqualify_in_place(e, depth);
      if (in.query) unqualify_in_place(*in.query, depth);
      return node;
    }
    case Kind::Function:
      for (Expression& e : node.get<Kind::Function>().args) unqualify_in_place(e, depth);
      return node;
    default: return node;
  }
}

Result<OptExpr> json_extract(std::string_view, ast::Function& call) {
  Expression path = std::move(call.args[1]);
  // `text` points into `path`; the new string is complete before the assignment replaces what it
  // points to. A computed path passes as it is.
  if (const std::string* text = string_literal_text(path))
    path = make_string(json_path_with_root(*text));
  return Expression::make<Kind::JsonExtract>(
      ast::JsonExtractFunc{.this_ = std::move(call.args[0]), .path = std::move(path)});
}

// DATE_PART of an epoch unit written as a bare name; any other unit keeps the call.
Result<OptExpr> epoch_part(std::string_view, ast::Function& call) {
  auto& a = call.args;
  std::string unit;
  // A bare unit name may arrive as a column or as an identifier. Anything else, such as a string
  // literal, leaves `unit` empty and matches no epoch name.
  if (const auto* column = a[0].try_get<Kind::Column>()) unit = upper_name(column->name.name);
  if (const auto* id = a[0].try_get<Kind::Identifier>()) unit = upper_name(id->name);
  if (unit == "EPOCH_SECOND" || unit == "EPOCH_SECONDS") return to_unixtime(std::move(a[1]));
  // Seconds times 1000: 1.5 seconds past the epoch give 1500.
  if (unit == "EPOCH_MILLISECOND" || unit == "EPOCH_MILLISECONDS")
    return make_binary(Kind::Mul, to_unixtime(std::move(a[1])), make_number("1000"));
  // The arguments are moved only in the branches above, so the call is still whole here.
  return std::nullopt;
}

// Writes out the replacement that the two-argument form leaves unsaid; `upper` keeps the call's
// own name, so one builder serves both REPLACE and REGEXP_REPLACE.
Result<OptExpr> with_empty_replacement(std::string_view upper, ast::Function& call) {
  call.args.push_back(make_string(""));
  return make_call(upper, std::move(call.args));
}

Result<OptExpr> joined_array_agg(std::string_view upper, ast::Function& call) {
  return presto_joined_array_agg(upper, std::move(call.args));
}

constexpr CallRow kBuilds[] = {
    {"GET_PATH", 2, 2, {}, {}, json_extract},
    {"DATE_PART", 2, 2, {}, {}, epoch_part},
    {"REPLACE", 2, 2, {}, {}, with_empty_replacement},
    {"REGEXP_REPLACE", 2, 2, {}, {}, with_empty_replacement},
    {"LISTAGG", 1, N, {}, {}, joined_array_agg},
    {"STRING_AGG", 1, N, {}, {}, joined_array_agg},
    {"GROUP_CONCAT", 1, N, {}, {}, joined_array_agg},
    {"COLLECT_SET", 1, N, {}, {}, presto_family_collect_set},
};

}  // namespace presto_functions

// `args` must hold at least one expression. The transform's with_ordered_values recognises this
// result by the names ARRAY_JOIN and ARRAY_AGG and by the list coming first; with another shape it
// would leave out DISTINCT and the ordering.
Expression presto_joined_array_agg(std::string_view upper_name, std::vector<Expression> args) {
  Expression list = make_call("ARRAY_AGG", std::move(args.front()));
  // Moving out the first element did not change the vector's size, so the count still holds. The
  // last argument is the separator: STRING_AGG(x, ';') becomes ARRAY_JOIN(ARRAY_AGG(x), ';').
  Expression separator = args.size() > 1 ? std::move(args.back())
                                         : make_string(upper_name == "GROUP_CONCAT" ? "," : "");
  return make_call("ARRAY_JOIN", std::move(list), std::move(separator));
}

Expression presto_unqualify_columns(Expression node) {
  return presto_functions::unqualify(std::move(node), 0);
}

Result<Expression> presto_rewrite_function(ast::Function call) {
  static const CallTable& table = *new CallTable(
      {presto_family_build_rules(), presto_functions::kBuilds, presto_functions::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  // Reached when no rule gave a replacement, so a builder that returns null must leave the call's
  // arguments in place.
  return Expression::make<Kind::Function>(std::move(call));
}

}  // namespace tessoran::rewrites
