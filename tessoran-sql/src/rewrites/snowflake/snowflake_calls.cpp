// Snowflake rules for calls of values, strings, numbers, conditionals, JSON and arrays.
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_rules.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace snowflake_calls {
// As the upper bound of a row in `kRules`, it lets the row take every argument count from its
// minimum up.
constexpr std::size_t N = kAnyCount;

Expression null_node() { return Expression::make<Kind::Null>({}); }

Expression is_null(Expression e) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e)});
}

// Keeps an operand grouped once `div0` puts it beside = or /. DIV0(x + 1, y - 1) has to divide as
// (x + 1) / (y - 1); without the parentheses it would be written x + 1 / y - 1, which divides 1 by
// y. Other kinds of node pass through unchanged.
Expression paren_if_arithmetic(Expression e) {
  const bool arithmetic = e.is(Kind::Add) || e.is(Kind::Sub) || e.is(Kind::Mul) || e.is(Kind::Div);
  return arithmetic ? make_paren(std::move(e)) : std::move(e);
}

// Both JSON names share the path rewrite and differ in the target: JSON_EXTRACT becomes GET_PATH,
// and the other, JSON_EXTRACT_SCALAR, becomes JSON_EXTRACT_PATH_TEXT, which returns text. Reading
// args[1] relies on the rows asking for exactly two arguments.
Result<ast::OptExpr> json_path_call(std::string_view name, ast::Function& call) {
  call.args[1] = snowflake_json_path_from_root(std::move(call.args[1]));
  return rename_call(std::move(call),
                     name == "JSON_EXTRACT" ? "GET_PATH" : "JSON_EXTRACT_PATH_TEXT");
}

Result<ast::OptExpr> get_path(std::string_view, ast::Function& call) {
  // Only a path written as a string literal can be normalized here; a computed path goes through
  // as it is.
  if (const std::string* path = string_literal_text(call.args[1]))
    call.args[1] = make_string(snowflake_normalize_json_path(*path));
  return rename_call(std::move(call), "GET_PATH");
}

Result<ast::OptExpr> iff(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  // A two-argument IF gets its NULL branch written out, so IF(c, 1) becomes IFF(c, 1, NULL). A
  // two-argument IFF keeps the false branch empty.
  ast::OptExpr otherwise;
  if (a.size() >= 3)
    otherwise = std::move(a[2]);
  else if (name == "IF")
    otherwise = null_node();
  return snowflake_iff(std::move(a[0]), std::move(a[1]), std::move(otherwise));
}

Result<ast::OptExpr> zero_if_null(std::string_view, ast::Function& call) {
  // The argument is needed twice, in the test and as the result, so the copy is taken before the
  // original is moved. ZEROIFNULL(x) becomes IFF(x IS NULL, 0, x).
  Expression copy = call.args[0].clone();
  return snowflake_iff(is_null(std::move(call.args[0])), make_number("0"), std::move(copy));
}

// NULLIFZERO(x) becomes IFF(x = 0, NULL, x). For a NULL x the comparison is not true, so the last
// branch returns x, which is NULL as well.
Result<ast::OptExpr> null_if_zero(std::string_view, ast::Function& call) {
  Expression copy = call.args[0].clone();
  return snowflake_iff(make_binary(Kind::Eq, std::move(call.args[0]), make_number("0")),
                       null_node(), std::move(copy));
}

// DIV0(a, b): 0 where b is 0 and a is not NULL; DIV0NULL(a, b): 0 where b is 0 or NULL.
Result<ast::OptExpr> div0(std::string_view name, ast::Function& call) {
  // Both operands are parenthesized before any clone is taken, so the copies in the condition and
  // the originals in the division carry the same grouping.
  Expression a = paren_if_arithmetic(std::move(call.args[0]));
  Expression b = paren_if_arithmetic(std::move(call.args[1]));
  Expression zero_divisor = make_binary(Kind::Eq, b.clone(), make_number("0"));
  // With a = 7 and b = NULL, the DIV0 test is not true, so 7 / NULL gives NULL, while the DIV0NULL
  // test holds through b IS NULL and gives 0. With b = 0 both give 0 for a = 7, and only DIV0 lets
  // a NULL a go on to the division.
  Expression condition =
      name == "DIV0"
          ? make_binary(Kind::And, std::move(zero_divisor),
                        Expression::make<Kind::Not>(ast::UnaryOp{.this_ = is_null(a.clone())}))
          : make_binary(Kind::Or, std::move(zero_divisor), is_null(b.clone()));
  // The originals are moved here, last; the condition above holds clones only, so it must be built
  // before this point.
  return snowflake_iff(std::move(condition), make_number("0"),
                       make_binary(Kind::Div, std::move(a), std::move(b)));
}

Result<ast::OptExpr> safe_divide(std::string_view, ast::Function& call) {
  // Cloned in its own statement because C++ leaves the order of evaluating function arguments
  // open: inside the call below, args[1] might already be moved from. A NULL divisor makes the <>
  // test not true, so the result is NULL, as it is for 0.
  Expression divisor = call.args[1].clone();
  return snowflake_iff(make_binary(Kind::Neq, std::move(divisor), make_number("0")),
                       make_binary(Kind::Div, std::move(call.args[0]), std::move(call.args[1])),
                       null_node());
}

Result<ast::OptExpr> length(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(call.args[0])});
}

Result<ast::OptExpr> power(std::string_view name, ast::Function& call) {
  // SQUARE comes with one argument, so the name has to be tested before args[1] is read. SQUARE(x)
  // becomes the power node of x and 2.
  Expression exponent = name == "SQUARE" ? make_number("2") : std::move(call.args[1]);
  return Expression::make<Kind::Power>(
      ast::BinaryFunc{.this_ = std::move(call.args[0]), .expression = std::move(exponent)});
}

Result<ast::OptExpr> modulo(std::string_view, ast::Function& call) {
  return make_binary(Kind::Mod, std::move(call.args[0]), std::move(call.args[1]));
}

Result<ast::OptExpr> ceil(std::string_view, ast::Function& call) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(call.args[0])});
}

// STRTOK(s [, delimiters]): the first token, SPLIT_PART's default blank delimiter included.
Result<ast::OptExpr> strtok(std::string_view, ast::Function& call) {
  // The delimiter must be in place before the position is appended, as SPLIT_PART reads them in
  // that order: STRTOK('a b') becomes SPLIT_PART('a b', ' ', 1). Three or more arguments already
  // include a position and take the plain rename row instead.
  if (call.args.size() == 1) call.args.push_back(make_string(" "));
  call.args.push_back(make_number("1"));
  return rename_call(std::move(call), "SPLIT_PART");
}

// REPLACE(s, x) and REGEXP_REPLACE(s, x) remove x: the empty replacement written out.
Result<ast::OptExpr> append_empty(std::string_view name, ast::Function& call) {
  // The name is passed back unchanged, so the call keeps its function and gains a third argument.
  // Calls that already have three do not match these two-argument rows.
  call.args.push_back(make_string(""));
  return rename_call(std::move(call), name);
}

// ROUND(EXPR => x, SCALE => s, ROUNDING_MODE => m) positionally; a call without EXPR stays.
Result<ast::OptExpr> round_named(std::string_view, ast::Function& call) {
  // One slot for each position of the written call, so the order of the named arguments does not
  // matter: ROUND(SCALE => 1, EXPR => 2.25) becomes ROUND(2.25, 1).
  ast::OptExpr slots[3];
  bool named = false;
  for (Expression& arg : call.args) {
    auto* n = arg.try_get<Kind::NamedArgument>();
    if (!n) continue;
    named = true;
    const std::string key = gen::to_upper(n->name.name);
    const int slot = key == "EXPR" ? 0 : key == "SCALE" ? 1 : key == "ROUNDING_MODE" ? 2 : -1;
    // Cloned rather than moved: the function may still return nullopt below, and the call must
    // then be intact.
    if (slot >= 0) slots[slot] = n->value.clone();
  }
  // An ordinary ROUND(x, 2) has no named argument and leaves here unchanged.
  if (!named || !slots[0]) return std::nullopt;
  std::vector<Expression> args;
  for (ast::OptExpr& slot : slots)
    if (slot) args.push_back(std::move(*slot));
  return make_call("ROUND", std::move(args));
}

Result<ast::OptExpr> uuid(std::string_view, ast::Function&) {
  return make_call("UUID_STRING", std::vector<Expression>{});
}

// CONVERT(x, SQL_type): the ODBC type names as a cast.
Result<ast::OptExpr> convert_odbc(std::string_view, ast::Function& call) {
  // A bare type name such as SQL_INTEGER is parsed as a column reference, so that is the node to
  // look for. Upper-casing its name lets sql_integer match too.
  const auto* column = call.args[1].try_get<Kind::Column>();
  if (!column) return std::nullopt;
  const std::string type = gen::to_upper(column->name.name);
  std::optional<DataType> to;
  if (type == "SQL_INT" || type == "SQL_INTEGER")
    to = DataType::Int{};
  else if (type == "SQL_SMALLINT")
    to = DataType::SmallInt{};
  else if (type == "SQL_BIGINT")
    to = DataType::BigInt{};
  else if (type == "SQL_REAL")
    to = DataType::Float{.real_spelling = true};
  else if (type == "SQL_FLOAT")
    to = DataType::Float{};
  else if (type == "SQL_DOUBLE")
    to = DataType::Double{};
  else if (type == "SQL_DECIMAL")
    to = DataType::Decimal{};
  else if (type == "SQL_VARCHAR")
    to = DataType::VarChar{};
  else if (type == "SQL_DATE")
    to = DataType::Date{};
  else if (type == "SQL_TIME")
    to = DataType::Time{};
  else if (type == "SQL_TIMESTAMP")
    to = DataType::Timestamp{};
  // An unknown type name leaves the call as it was, which works because args[0] is not moved until
  // a type has been found.
  if (!to) return std::nullopt;
  return make_cast(std::move(call.args[0]), std::move(*to));
}

Result<ast::OptExpr> like(std::string_view name, ast::Function& call) {
  auto& a = call.args;
  ast::LikeOp op{.left = std::move(a[0]), .right = std::move(a[1])};
  // The optional third argument of the call form is the escape character, so LIKE(s, p, e) becomes
  // s LIKE p ESCAPE e.
  if (a.size() >= 3) op.escape = std::move(a[2]);
  return name == "LIKE" ? Expression::make<Kind::Like>(std::move(op))
                        : Expression::make<Kind::ILike>(std::move(op));
}

Result<ast::OptExpr> ends_with(std::string_view, ast::Function& call) {
  return Expression::make<Kind::EndsWith>(
      ast::BinaryFunc{.this_ = std::move(call.args[0]), .expression = std::move(call.args[1])});
}

// ARRAY_CONCAT(a, b, c ...): Snowflake's ARRAY_CAT joins two arrays, so more nest.
Result<ast::OptExpr> array_cat(std::string_view, ast::Function& call) {
  // Folds from the left: ARRAY_CONCAT(a, b, c) becomes ARRAY_CAT(ARRAY_CAT(a, b), c), which keeps
  // the elements in order.
  Expression joined = std::move(call.args[0]);
  for (std::size_t i = 1; i < call.args.size(); ++i)
    joined = make_call("ARRAY_CAT", std::move(joined), std::move(call.args[i]));
  return joined;
}

// Epoch numbers as TO_TIMESTAMP with the scale of their unit.
Result<ast::OptExpr> epoch_timestamp(std::string_view name, ast::Function& call) {
  // The scale says how many decimal digits of a second the number holds: TIMESTAMP_MILLIS(1500)
  // becomes TO_TIMESTAMP(1500, 3), 1.5 seconds after the epoch. TIMESTAMP_SECONDS adds none, since
  // whole seconds are the default.
  if (name == "TIMESTAMP_MILLIS") call.args.push_back(make_number("3"));
  if (name == "TIMESTAMP_MICROS") call.args.push_back(make_number("6"));
  return rename_call(std::move(call), "TO_TIMESTAMP");
}

// A row matches by name and by its least and greatest argument count, then gives either a new name
// or a function that builds the result. The functions index `call.args` unchecked, so a row's
// minimum must cover what its function reads. Names with several rows keep their ranges apart:
// CEILING with one argument becomes a node, with two or more a CEIL call. Functions shared by
// several names branch on the name, so check those branches before adding a row for another one.
constexpr CallRow kRules[] = {
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"LEVENSHTEIN", 0, N, "EDITDISTANCE"},
    {"REGEXP_SUBSTR_ALL", 0, N, "REGEXP_EXTRACT_ALL"},
    // RLIKE(s, p, flags) is Snowflake's whole-text match, named REGEXP_LIKE by its reader (with
    // two arguments it is a search for a match anywhere, written by the shared rule).
    {"RLIKE", 3, 3, "REGEXP_LIKE"},
    {"LOG", 1, 1, "LN"},
    {"CEILING", 1, 1, {}, {}, ceil},
    {"CEILING", 2, N, "CEIL"},
    {"TO_DECIMAL", 0, N, "TO_NUMBER"},
    {"TO_NUMERIC", 0, N, "TO_NUMBER"},
    {"TRY_TO_DECIMAL", 0, N, "TRY_TO_NUMBER"},
    {"TRY_TO_NUMERIC", 0, N, "TRY_TO_NUMBER"},
    {"BIT_OR", 2, N, "BITOR"},
    {"BIT_AND", 2, N, "BITAND"},
    {"BIT_XOR", 2, N, "BITXOR"},
    {"BIT_NOT", 1, 1, "BITNOT"},
    {"BIT_SHIFTLEFT", 2, N, "BITSHIFTLEFT"},
    {"BIT_SHIFTRIGHT", 2, N, "BITSHIFTRIGHT"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"VAR_POP", 0, N, "VARIANCE_POP"},
    {"VAR_SAMP", 0, N, "VARIANCE"},
    {"STDDEV_SAMP", 0, N, "STDDEV"},
    {"ARBITRARY", 0, N, "ANY_VALUE"},
    {"APPROX_DISTINCT", 0, N, "APPROX_COUNT_DISTINCT"},
    {"APPROXIMATE_JACCARD_INDEX", 0, N, "APPROXIMATE_SIMILARITY"},
    {"ARRAY", 0, N, "ARRAY_CONSTRUCT"},
    {"LIST_VALUE", 0, N, "ARRAY_CONSTRUCT"},
    {"COLLECT_LIST", 1, 1, "ARRAY_AGG"},
    {"COLLECT_SET", 1, 1, "ARRAY_UNIQUE_AGG"},
    {"LIST", 1, 1, "ARRAY_AGG"},
    {"JSON_TYPE", 1, 1, "TYPEOF"},
    {"ARRAY_LENGTH", 1, 1, "ARRAY_SIZE"},
    {"CARDINALITY", 1, 1, "ARRAY_SIZE"},
    {"ARRAY_CONCAT", 2, N, {}, {}, array_cat},
    {"ARRAY_INTERSECT", 2, 2, "ARRAY_INTERSECTION"},
    {"UNNEST", 0, N, "FLATTEN"},
    {"EXPLODE", 0, N, "FLATTEN"},
    {"JSON_EXTRACT", 2, 2, {}, {}, json_path_call},
    {"JSON_EXTRACT_SCALAR", 2, 2, {}, {}, json_path_call},
    {"JSON_PARSE", 0, N, "PARSE_JSON"},
    {"JSON_KEYS", 1, 1, "OBJECT_KEYS"},
    {"JSON_OBJECT", 0, N, "OBJECT_CONSTRUCT_KEEP_NULL"},
    {"JSON_BUILD_OBJECT", 0, N, "OBJECT_CONSTRUCT_KEEP_NULL"},
    {"TO_JSON_STRING", 1, 1, "TO_JSON"},
    {"SHA", 0, N, "SHA1"},
    {"SHA1_HEX", 0, N, "SHA1"},
    {"SHA2_HEX", 0, N, "SHA2"},
    {"MD5_HEX", 0, N, "MD5"},
    {"UNHEX", 1, 1, "HEX_DECODE_BINARY"},
    {"BYTE_LENGTH", 1, 1, "OCTET_LENGTH"},
    {"TO_BASE64", 1, 1, "BASE64_ENCODE"},
    {"STRTOK", 1, 2, {}, {}, strtok},
    {"STRTOK", 3, N, "SPLIT_PART"},
    // Split on the whole delimiter, as STRING_TO_ARRAY does (STRTOK_TO_ARRAY splits on each
    // of its characters).
    {"STRING_TO_ARRAY", 2, 2, "SPLIT"},
    {"STUFF", 4, 4, "INSERT"},
    {"STARTS_WITH", 2, 2, "STARTSWITH"},
    {"ENDSWITH", 2, 2, {}, {}, ends_with},
    {"ENDS_WITH", 2, 2, {}, {}, ends_with},
    {"XOR", 2, 2, "BOOLXOR"},
    {"ST_POINT", 2, 2, "ST_MAKEPOINT"},
    {"REPLACE", 2, 2, {}, {}, append_empty},
    {"REGEXP_REPLACE", 2, 2, {}, {}, append_empty},
    {"ROUND", 1, N, {}, {}, round_named},
    {"GET_PATH", 2, N, {}, {}, get_path},
    {"NVL", 2, 2, "COALESCE"},
    {"IFNULL", 2, 2, "COALESCE"},
    {"IFF", 2, N, {}, {}, iff},
    {"IF", 2, N, {}, {}, iff},
    {"ZEROIFNULL", 1, 1, {}, {}, zero_if_null},
    {"NULLIFZERO", 1, 1, {}, {}, null_if_zero},
    {"DIV0", 2, 2, {}, {}, div0},
    {"DIV0NULL", 2, 2, {}, {}, div0},
    {"SAFE_DIVIDE", 2, 2, {}, {}, safe_divide},
    {"LEN", 1, 1, {}, {}, length},
    {"POW", 2, 2, {}, {}, power},
    {"SQUARE", 1, 1, {}, {}, power},
    {"MOD", 2, 2, {}, {}, modulo},
    {"LIKE", 2, 3, {}, {}, like},
    {"ILIKE", 2, 3, {}, {}, like},
    {"UUID", 0, N, {}, {}, uuid},
    {"NEWID", 0, N, {}, {}, uuid},
    {"GEN_RANDOM_UUID", 0, N, {}, {}, uuid},
    {"UUID_STRING", 0, 0, {}, {}, uuid},
    {"CONVERT", 2, 2, {}, {}, convert_odbc},
    {"FROM_UNIXTIME", 1, 1, "TO_TIMESTAMP"},
    {"TIMESTAMP_SECONDS", 1, 1, {}, {}, epoch_timestamp},
    {"TIMESTAMP_MILLIS", 1, 1, {}, {}, epoch_timestamp},
    {"TIMESTAMP_MICROS", 1, 1, {}, {}, epoch_timestamp},
};

}  // namespace snowflake_calls

// Builds a conditional node that remembers the name IFF, not a plain function call. An empty
// `otherwise` stays empty, so callers that need an explicit NULL pass one in.
Expression snowflake_iff(Expression condition, Expression then, ast::OptExpr otherwise) {
  return Expression::make<Kind::IfFunc>(ast::IfFunc{.condition = std::move(condition),
                                                    .true_value = std::move(then),
                                                    .false_value = std::move(otherwise),
                                                    .original_name = "IFF"});
}

Expression snowflake_random_fraction(ast::OptExpr seed) {
  std::vector<Expression> generator_args;
  if (seed) generator_args.push_back(std::move(*seed));
  std::vector<Expression> args;
  // The bounds are cast to DOUBLE because UNIFORM returns whole numbers for integer bounds; plain
  // 0 and 1 would yield only those two values. The seed belongs to RANDOM, the generator in third
  // place, and not to UNIFORM.
  args.push_back(make_cast(make_number("0"), ast::DataType::Double{}));
  args.push_back(make_cast(make_number("1"), ast::DataType::Double{}));
  args.push_back(make_call("RANDOM", std::move(generator_args)));
  return make_call("UNIFORM", std::move(args));
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const CallRow> snowflake_value_rules() { return snowflake_calls::kRules; }

}  // namespace tessoran::rewrites
