// Spark rewrites of plain calls (renames as a table, the calls that change shape below it), of
// cast types, and the date-unit reader the Hive rewrites share.
#include <utility>
#include <vector>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/regexp_calls.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::DateTimeField;
using ast::Expression;
using ast::Kind;

namespace spark_functions {
// Short name for the upper bound of rows that accept any number of arguments.
constexpr std::size_t N = kAnyCount;

// Renames, arguments kept.
constexpr CallRow kCalls[] = {
    {"ARRAY_AGG", 0, N, "COLLECT_LIST"},
    {"DATEPART", 0, N, "EXTRACT"},
    {"DATEADD", 0, N, "DATE_ADD"},
    {"DATE_ADD", 0, N, "DATE_ADD"},
    {"DATE_DIFF", 0, N, "DATEDIFF"},
    {"DATEDIFF", 0, N, "DATEDIFF"},
    {"DATE_FROM_PARTS", 0, N, "MAKE_DATE"},
    {"DAYOFWEEK_ISO", 0, N, "DAYOFWEEK"},
    {"WEEK_OF_YEAR", 0, N, "WEEKOFYEAR"},
    {"CARDINALITY", 1, 1, "SIZE"},
    {"ARRAY_LENGTH", 1, 1, "SIZE"},
    {"ARRAY_SLICE", 0, N, "SLICE"},
    {"ARRAY_TO_STRING", 0, N, "ARRAY_JOIN"},
    {"GENERATE_SERIES", 0, N, "SEQUENCE"},
    {"UNNEST", 1, 1, "EXPLODE"},
    {"ROW", 0, N, "STRUCT"},
    {"JSON_EXTRACT", 0, N, "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", 0, N, "GET_JSON_OBJECT"},
    {"REGEXP_LIKE", 0, N, "RLIKE"},
    {"RLIKE", 0, N, "RLIKE"},
    {"STARTS_WITH", 0, N, "STARTSWITH"},
    {"STARTSWITH", 0, N, "STARTSWITH"},
    {"ENDS_WITH", 0, N, "ENDSWITH"},
    {"ENDSWITH", 0, N, "ENDSWITH"},
    {"FORMAT", 0, N, "FORMAT_STRING"},
    {"APPROX_DISTINCT", 0, N, "APPROX_COUNT_DISTINCT"},
    {"VARIANCE_POP", 0, N, "VAR_POP"},
    {"LOGICAL_AND", 0, N, "BOOL_AND"},
    {"BITWISE_LEFT_SHIFT", 0, N, "SHIFTLEFT"},
    {"BITWISE_RIGHT_SHIFT", 0, N, "SHIFTRIGHT"},
    {"STRPOS", 2, 2, "LOCATE", "21"},
    {"UUID_STRING", 0, N, "UUID", "-"},
};

// One accepted spelling of a unit, in upper case, with the field it stands for; several spellings
// may share a field.
struct UnitName {
  std::string_view name;
  DateTimeField field;
};
using F = DateTimeField;
// Unit names a date-part argument may use.
// Never destroyed, as a running task may read it while the process exits.
const std::vector<UnitName>& kUnitNames = *new std::vector<UnitName>{
    {"D", F::Day{}},
    {"DAY", F::Day{}},
    {"DAYOFMONTH", F::Day{}},
    {"DAYOFWEEK", F::DayOfWeek{}},
    {"DAYOFWEEK_ISO", F::DayOfWeek{}},
    {"DAYOFYEAR", F::DayOfYear{}},
    {"DAYS", F::Day{}},
    {"DD", F::Day{}},
    {"DOW", F::DayOfWeek{}},
    {"DOY", F::DayOfYear{}},
    {"DW", F::DayOfWeek{}},
    {"EPOCH", F::Epoch{}},
    {"EPOCH_SECOND", F::Epoch{}},
    {"EPOCH_SECONDS", F::Epoch{}},
    {"H", F::Hour{}},
    {"HH", F::Hour{}},
    {"HOUR", F::Hour{}},
    {"HOURS", F::Hour{}},
    {"HR", F::Hour{}},
    {"HRS", F::Hour{}},
    {"MI", F::Minute{}},
    {"MICROSECOND", F::Microsecond{}},
    {"MICROSECONDS", F::Microsecond{}},
    {"MILLISECOND", F::Millisecond{}},
    {"MILLISECONDS", F::Millisecond{}},
    {"MIN", F::Minute{}},
    {"MINS", F::Minute{}},
    {"MINUTE", F::Minute{}},
    {"MINUTES", F::Minute{}},
    {"MM", F::Month{}},
    {"MON", F::Month{}},
    {"MONS", F::Month{}},
    {"MONTH", F::Month{}},
    {"MONTHS", F::Month{}},
    {"MS", F::Millisecond{}},
    {"MSEC", F::Millisecond{}},
    {"Q", F::Quarter{}},
    {"QTR", F::Quarter{}},
    {"QTRS", F::Quarter{}},
    {"QUARTER", F::Quarter{}},
    {"QUARTERS", F::Quarter{}},
    {"S", F::Second{}},
    {"SEC", F::Second{}},
    {"SECOND", F::Second{}},
    {"SECONDS", F::Second{}},
    {"SECS", F::Second{}},
    {"TIMEZONE", F::TimezoneHour{}},
    {"TIMEZONE_HOUR", F::TimezoneHour{}},
    {"TIMEZONE_MINUTE", F::TimezoneMinute{}},
    {"TZH", F::TimezoneHour{}},
    {"TZM", F::TimezoneMinute{}},
    {"US", F::Microsecond{}},
    {"USEC", F::Microsecond{}},
    {"W", F::Week{}},
    {"WEEK", F::Week{}},
    {"WEEKOFYEAR", F::Week{}},
    {"WK", F::Week{}},
    {"WOY", F::Week{}},
    {"Y", F::Year{}},
    {"YEAR", F::Year{}},
    {"YEARS", F::Year{}},
    {"YR", F::Year{}},
    {"YRS", F::Year{}},
    {"YY", F::Year{}},
    {"YYY", F::Year{}},
    {"YYYY", F::Year{}},
};

// TO_ARRAY(x): an array literal as ARRAY(...) of its elements; anything else wrapped in a
// one-element array unless NULL, which stays NULL.
Expression to_array(Expression x) {
  // The elements are moved into a fresh ARRAY call, so an array literal is not wrapped a second
  // time.
  if (auto* array = x.try_get<Kind::ArrayFunc>())
    return make_call("ARRAY", std::move(array->expressions));
  // The operand appears in both the test and the result, so it is cloned before the original is
  // moved: TO_ARRAY(c) becomes IF(c IS NULL, NULL, ARRAY(c)).
  Expression test = x.clone();
  return Expression::make<Kind::IfFunc>(ast::IfFunc{
      .condition = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(test)}),
      .true_value = Expression::make<Kind::Null>({}),
      .false_value = make_call("ARRAY", std::move(x)),
      .original_name = "IF"});
}

using Out = Result<ast::OptExpr>;

// The unit first (Trino's DATE_ADD('month', n, d)): Spark's DATE_ADD counts days only.
Out unit_first_date_add(std::string_view, ast::Function& c) {
  // Declined before anything is moved out of the call, so its arguments are still whole for
  // whoever handles it next.
  if (!string_literal_text(c.args[0])) return std::nullopt;
  return date_add_call_as_arithmetic(c);
}
// The call without arguments gets the current timestamp as an explicit argument; the 0, 0 bounds
// of its row keep calls with arguments away from here.
Out unix_timestamp(std::string_view, ast::Function&) {
  return make_call("UNIX_TIMESTAMP", Expression::make<Kind::CurrentTimestamp>({}));
}
// Spark's default pattern needs no argument.
Out to_date(std::string_view, ast::Function& c) {
  // The comparison is exact, so another pattern, or one that is not a literal, declines with both
  // arguments still in place.
  const std::string* format = string_literal_text(c.args[1]);
  if (!format || *format != "yyyy-MM-dd") return std::nullopt;
  return make_call("TO_DATE", std::move(c.args[0]));
}
Out str_to_map(std::string_view, ast::Function& c) {
  // Spells out the separators: STR_TO_MAP(x) becomes STR_TO_MAP(x, ',', ':'). The row admits one
  // argument, so these land second and third.
  c.args.push_back(make_string(","));
  c.args.push_back(make_string(":"));
  return make_call("STR_TO_MAP", std::move(c.args));
}
// PARSE_JSON of one text is the text: Spark's JSON functions read it as it is.
Out parse_json(std::string_view, ast::Function& c) { return std::move(c.args[0]); }
Out get_path(std::string_view, ast::Function& c) {
  Expression path = std::move(c.args[1]);
  // A literal path is rewritten with its root. `text` points into `path`, and the new literal is
  // built before the assignment replaces it. A computed path is passed on as it is.
  if (const std::string* text = string_literal_text(path))
    path = make_string(json_path_with_root(*text));
  return make_call("GET_JSON_OBJECT", std::move(c.args[0]), std::move(path));
}
// OBJECT_CONSTRUCT(key, value, ...) as a STRUCT whose fields are named by the literal keys.
Out object_construct(std::string_view, ast::Function& c) {
  auto& a = c.args;
  // Keys and values must pair up; checked before the loop starts moving values, so that a declined
  // call is still intact.
  if (a.size() % 2 != 0) return std::nullopt;
  std::vector<Expression> fields;
  for (std::size_t i = 0; i < a.size(); i += 2) {
    const std::string* key = string_literal_text(a[i]);
    if (!key) {
      fields.push_back(std::move(a[i + 1]));
      continue;
    }
    // The key stays in `a[i]` while its value is moved, so `key` is still valid here.
    // OBJECT_CONSTRUCT('a', 1, 'b', x) gives STRUCT(1 AS a, x AS b).
    fields.push_back(Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(a[i + 1]), .alias = ast::Identifier::new_(*key)}));
  }
  return make_call("STRUCT", std::move(fields));
}
// ARRAY keeps NULL elements, so ARRAY_COMPACT around it does the dropping.
Out array_construct_compact(std::string_view, ast::Function& c) {
  return make_call("ARRAY_COMPACT", make_call("ARRAY", std::move(c.args)));
}
Out named_struct(std::string_view, ast::Function& c) {
  // Numbering starts at 1 for each call: STRUCT(a, x + 1) becomes STRUCT(a AS a, x + 1 AS col2).
  std::uint32_t position = 1;
  return make_call("STRUCT", spark_name_unnamed_columns(std::move(c.args), position));
}
Out to_array_call(std::string_view, ast::Function& c) { return to_array(std::move(c.args[0])); }

// Calls that need a function to reshape them. The argument bounds are preconditions, since the
// rules index `args` without checking: `to_date` reads args[1] and so needs two, and the string
// aggregations take the first argument and so need one. UNNEST is split between the tables: one
// array is a plain rename to EXPLODE in kCalls, two or more are zipped here.
constexpr CallRow kRules[] = {
    {"LISTAGG", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"STRING_AGG", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"GROUP_CONCAT", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"DATE_ADD", 3, 3, {}, {}, unit_first_date_add},
    {"DATE_SUB", 3, 3, {}, {}, unit_first_date_add},
    {"IFNULL", 2, 2, {}, {}, spark_rule_coalesce},
    {"NVL", 2, 2, {}, {}, spark_rule_coalesce},
    {"ISNULL", 2, 2, {}, {}, spark_rule_coalesce},
    {"RAND", 0, N, {}, {}, spark_rule_rand},
    {"RANDOM", 0, N, {}, {}, spark_rule_rand},
    {"GETDATE", 0, N, {}, {}, spark_rule_current_timestamp},
    {"NOW", 0, N, {}, {}, spark_rule_current_timestamp},
    {"CURRENT_TIMESTAMP", 0, N, {}, {}, spark_rule_current_timestamp},
    {"CURRENT_DATE", 0, N, {}, {}, spark_rule_current_date},
    {"UNIX_TIMESTAMP", 0, 0, {}, {}, unix_timestamp},
    {"TO_DATE", 2, 2, {}, {}, to_date},
    {"DATE_PART", 2, 2, {}, {}, spark_rule_date_part},
    {"LEN", 1, 1, {}, {}, spark_rule_length},
    {"CEIL", 1, 1, {}, {}, spark_rule_ceil},
    {"CEILING", 1, 1, {}, {}, spark_rule_ceil},
    {"STR_TO_MAP", 1, 1, {}, {}, str_to_map},
    {"PARSE_JSON", 1, 1, {}, {}, parse_json},
    {"PARSE_JSON", 0, N, "FROM_JSON"},
    {"GET_PATH", 2, 2, {}, {}, get_path},
    {"OBJECT_CONSTRUCT", 2, N, {}, {}, object_construct},
    {"ARRAY_CONSTRUCT_COMPACT", 0, N, {}, {}, array_construct_compact},
    {"STRUCT", 0, N, {}, {}, named_struct},
    {"TO_ARRAY", 1, 1, {}, {}, to_array_call},
    {"UNNEST", 2, N, {}, {}, spark_zipped_unnest},
};

}  // namespace spark_functions

// Filled by push_back because a braced list would copy its elements instead of moving them.
Expression make_coalesce(Expression a, Expression b) {
  std::vector<Expression> items;
  items.push_back(std::move(a));
  items.push_back(std::move(b));
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(items)});
}

// ARRAYS_ZIP makes one array of structs, the n-th struct holding the n-th element of each input,
// and INLINE turns every struct into a row with one column per array.
Result<ast::OptExpr> spark_zipped_unnest(std::string_view, ast::Function& call) {
  return make_call("INLINE", make_call("ARRAYS_ZIP", std::move(call.args)));
}

// Requires an Unnest node. Its first array is in `this_` and any further ones in `expressions`.
Expression spark_unnest_node(Expression node) {
  auto& u = node.get<Kind::Unnest>();
  if (u.expressions.empty())
    return Expression::make<Kind::Explode>(ast::UnaryFunc{.this_ = std::move(u.this_)});
  // The first array goes back to the front so that the zipped columns keep the written order: `a`
  // with [b, c] gives ARRAYS_ZIP(a, b, c).
  u.expressions.insert(u.expressions.begin(), std::move(u.this_));
  return make_call("INLINE", make_call("ARRAYS_ZIP", std::move(u.expressions)));
}

Expression spark_json_extract_call(Expression node) {
  // Read by payload type, since the JsonExtract and JsonExtractScalar kinds both arrive here with
  // it.
  auto& j = node.as<ast::JsonExtractFunc>();
  // GET_JSON_OBJECT takes a value and a path and nothing else, so a node with any of these options
  // is kept whole instead of losing them.
  if (j.arrow_syntax || j.hash_arrow_syntax || j.returning || j.wrapper_option || j.quotes_option ||
      j.on_error)
    return node;
  return make_call("GET_JSON_OBJECT", std::move(j.this_), std::move(j.path));
}

std::optional<DateTimeField> date_unit_from_expression(const Expression& unit) {
  const std::string* text = string_literal_text(unit);
  if (const auto* id = unit.try_get<Kind::Identifier>()) text = &id->name;
  // A qualified column such as t.day is a value and not a unit name, so it gives no text.
  if (const auto* column = unit.try_get<Kind::Column>(); column && !column->table)
    text = &column->name.name;
  if (!text) return std::nullopt;
  const std::string upper = upper_name(*text);
  for (const spark_functions::UnitName& row : spark_functions::kUnitNames)
    if (row.name == upper) return row.field;
  // An unknown name is still a result: 'hrs' gives Hour, 'fortnight' gives Custom with FORTNIGHT.
  // Callers get nullopt solely when the expression holds no readable text.
  return DateTimeField(DateTimeField::Custom{upper});
}

Expression spark_date_part(Expression unit, Expression value) {
  // The unit is read by reference, so it is still whole for the rebuilt call below. Because
  // unknown names come back as Custom, they take the EXTRACT way too; the fallback serves computed
  // units.
  if (std::optional<DateTimeField> field = date_unit_from_expression(unit))
    return Expression::make<Kind::Extract>(
        ast::ExtractFunc{.this_ = std::move(value), .field = std::move(*field)});
  return make_call("DATE_PART", std::move(unit), std::move(value));
}

// Null means that the call was not touched, which `spark_transform_expr` relies on when it hands
// the same node to the rename tables afterwards. Once one of the regular expression branches is
// entered, the call or its arguments have been moved away, and the outcome is a rewrite or an
// error.
Result<ast::OptExpr> spark_family_partial_call(ast::Function& call, DialectType target) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  if (name == "REGEXP_SUBSTR" && a.size() >= 2) {
    // REGEXP_EXTRACT without a group gives the first group, not the whole match.
    TESSORAN_TRY(Expression out, regexp_substr_as_extract(std::move(a), target, false));
    return ast::OptExpr(std::move(out));
  }
  // Up to three arguments there is neither position nor occurrence to deal with, so the call
  // passes through. The last flag is false for Hive, which takes no position.
  if (name == "REGEXP_REPLACE" && a.size() > 3) {
    TESSORAN_TRY(Expression out,
                 regexp_replace_every_match(std::move(call), target, target != DialectType::Hive));
    return ast::OptExpr(std::move(out));
  }
  if (name != "TO_CHAR" || a.size() != 2) return std::nullopt;
  const std::string where(dialect_name(target));
  // A date model the Java notation writes alike became DATE_FORMAT in `date_formatting_call`.
  if (const std::string* model = string_literal_text(a[1]);
      model && convert_date_model(*model, DateCodes::kJavaPattern).date)
    return std::unexpected(SqlError::unsupported("TO_CHAR with this date format", where));
  // Reached with a literal that is no date model, or with a computed format. Spark has TO_CHAR and
  // keeps the call; Hive has none and gets an error.
  if (target == DialectType::Hive)
    return std::unexpected(
        SqlError::unsupported("TO_CHAR of a number or a computed format", where));
  return std::nullopt;
}

// Needs at least one argument and an upper-case name, as the name is compared as it stands.
Expression spark_joined_collect_list(std::string_view upper_name, std::vector<Expression> args) {
  Expression list = make_call("COLLECT_LIST", std::move(args.front()));
  // Moving the first argument out leaves the vector's size as it was, so the count still tells
  // whether a separator was given. STRING_AGG(x, '-') joins with '-', GROUP_CONCAT(x) with ',' and
  // LISTAGG(x) with ''.
  Expression separator = args.size() > 1 ? std::move(args.back())
                                         : make_string(upper_name == "GROUP_CONCAT" ? "," : "");
  return make_call("ARRAY_JOIN", std::move(list), std::move(separator));
}

Result<ast::OptExpr> spark_rule_joined_collect_list(std::string_view name, ast::Function& c) {
  return spark_joined_collect_list(name, std::move(c.args));
}
// Both arguments are read unchecked, so a table row using this rule must demand two.
Result<ast::OptExpr> spark_rule_coalesce(std::string_view, ast::Function& c) {
  return make_coalesce(std::move(c.args[0]), std::move(c.args[1]));
}

Result<ast::OptExpr> spark_rule_rand(std::string_view, ast::Function&) {
  return Expression::make<Kind::Rand>({});
}

Result<ast::OptExpr> spark_rule_current_timestamp(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentTimestamp>({});
}

Result<ast::OptExpr> spark_rule_current_date(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentDate>({});
}

Result<ast::OptExpr> spark_rule_date_part(std::string_view, ast::Function& c) {
  return spark_date_part(std::move(c.args[0]), std::move(c.args[1]));
}

Result<ast::OptExpr> spark_rule_length(std::string_view, ast::Function& c) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(c.args[0])});
}

Result<ast::OptExpr> spark_rule_ceil(std::string_view, ast::Function& c) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(c.args[0])});
}

Result<Expression> spark_rewrite_function(ast::Function call) {
  // Built once, on the first call, and held by a reference to a heap object so that it is not
  // destroyed at exit. A name may stand in both lists: DATE_ADD has a rule for three arguments in
  // kRules and a row for any count in kCalls.
  static const CallTable& table =
      *new CallTable({spark_functions::kRules, spark_functions::kCalls});
  // The lookup uses an upper-cased copy, so the call keeps its own spelling; an error from a rule
  // is returned to the caller.
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  // Without a result the call goes back with the arguments it still holds, which is why a rule has
  // to decline before it moves any of them.
  return Expression::make<Kind::Function>(std::move(call));
}

std::vector<Expression> spark_name_unnamed_columns(std::vector<Expression> items,
                                                   std::uint32_t& position) {
  for (Expression& item : items) {
    // Counted before the skip below, so stars and aliases use up a number as well: in (*, a + b)
    // the sum is col2.
    const std::uint32_t at = position++;
    if (item.is(Kind::Star) || item.is(Kind::Alias)) continue;
    const auto* column = item.try_get<Kind::Column>();
    // The name is copied out while `column` is valid; the item it points into is moved just below.
    ast::Identifier name = column ? ast::Identifier::new_(column->name.name)
                                  : ast::Identifier::new_("col" + std::to_string(at));
    item = Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(item), .alias = std::move(name)});
  }
  return items;
}

// CHAR and VARCHAR lose their name only when they carry no length: VARCHAR becomes STRING,
// VARCHAR(20) stays.
DataType spark_rewrite_data_type(DataType type) {
  if (const auto* c = type.if_<DataType::Char>(); c && !c->length)
    return DataType::Custom{"STRING"};
  if (const auto* v = type.if_<DataType::VarChar>(); v && !v->length)
    return DataType::Custom{"STRING"};
  if (type.is<DataType::Text>()) return DataType::Custom{"STRING"};
  // Fields are changed in place through recursion, so a TEXT inside a struct inside a struct
  // becomes STRING too.
  if (auto* s = type.if_<DataType::Struct>())
    for (ast::StructField& field : s->fields)
      field.data_type = spark_rewrite_data_type(std::move(field.data_type));
  return type;
}

}  // namespace tessoran::rewrites
