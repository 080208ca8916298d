/*
 * Holds a table of SQL function signatures and answers two questions about it: which signature a
 * name has, and what type a call to it returns. A name goes through find_function, which yields a
 * pointer into the table; that signature then goes to return_type together with the call's
 * arguments, whose types must already be set, since the rules read them. The table is constant and
 * the index over it is built once, so the lookups share no state that changes afterwards. Neither
 * function compares the number of arguments with the signature's limits, so a null result and a
 * wrong argument count are both for the caller to deal with.
 */
#include "planner/functions.h"

#include <unordered_map>

namespace planner {
namespace {

using enum FunctionKind;
using enum ReturnRule;
using T = TypeId;

// Stands in the max column for "no upper limit", as for coalesce or concat. Code that checks
// argument counts has to test for it before comparing: taken as a plain bound, -1 is below every
// count and would reject every call.
constexpr std::int16_t kAny = -1;

// name, kind, min, max, rule, fixed type
constexpr FunctionSignature kFunctions[] = {
    // aggregates
    {"count", Aggregate, 0, kAny, Fixed, T::Int64},
    {"count_if", Aggregate, 1, 1, Fixed, T::Int64},
    {"sum", Aggregate, 1, 1, Sum, T::Null},
    {"avg", Aggregate, 1, 1, Avg, T::Null},
    {"mean", Aggregate, 1, 1, Avg, T::Null},
    {"min", Aggregate, 1, 1, FirstArg, T::Null},
    {"max", Aggregate, 1, 1, FirstArg, T::Null},
    {"first", Aggregate, 1, 2, FirstArg, T::Null},
    {"last", Aggregate, 1, 2, FirstArg, T::Null},
    {"any_value", Aggregate, 1, 1, FirstArg, T::Null},
    {"arbitrary", Aggregate, 1, 1, FirstArg, T::Null},
    {"median", Aggregate, 1, 1, Avg, T::Null},
    {"mode", Aggregate, 0, 1, FirstArg, T::Null},
    {"stddev", Aggregate, 1, 1, Fixed, T::Float64},
    {"stddev_pop", Aggregate, 1, 1, Fixed, T::Float64},
    {"stddev_samp", Aggregate, 1, 1, Fixed, T::Float64},
    {"variance", Aggregate, 1, 1, Fixed, T::Float64},
    {"var", Aggregate, 1, 1, Fixed, T::Float64},
    {"var_pop", Aggregate, 1, 1, Fixed, T::Float64},
    {"var_samp", Aggregate, 1, 1, Fixed, T::Float64},
    {"corr", Aggregate, 2, 2, Fixed, T::Float64},
    {"covar_pop", Aggregate, 2, 2, Fixed, T::Float64},
    {"covar_samp", Aggregate, 2, 2, Fixed, T::Float64},
    {"regr_slope", Aggregate, 2, 2, Fixed, T::Float64},
    {"regr_intercept", Aggregate, 2, 2, Fixed, T::Float64},
    {"regr_count", Aggregate, 2, 2, Fixed, T::Int64},
    {"regr_r2", Aggregate, 2, 2, Fixed, T::Float64},
    {"skewness", Aggregate, 1, 1, Fixed, T::Float64},
    {"kurtosis", Aggregate, 1, 1, Fixed, T::Float64},
    {"approx_distinct", Aggregate, 1, 1, Fixed, T::UInt64},
    {"approx_count_distinct", Aggregate, 1, 1, Fixed, T::UInt64},
    {"approx_median", Aggregate, 1, 1, FirstArg, T::Null},
    {"approx_percentile_cont", Aggregate, 2, 3, FirstArg, T::Null},
    {"percentile_cont", Aggregate, 1, 2, Fixed, T::Float64},
    {"percentile_disc", Aggregate, 1, 2, FirstArg, T::Null},
    {"array_agg", Aggregate, 1, 1, ListOfFirst, T::Null},
    {"string_agg", Aggregate, 1, 2, Fixed, T::Utf8},
    {"listagg", Aggregate, 1, 2, Fixed, T::Utf8},
    {"group_concat", Aggregate, 1, 2, Fixed, T::Utf8},
    {"bool_and", Aggregate, 1, 1, Fixed, T::Boolean},
    {"bool_or", Aggregate, 1, 1, Fixed, T::Boolean},
    {"every", Aggregate, 1, 1, Fixed, T::Boolean},
    {"logical_and", Aggregate, 1, 1, Fixed, T::Boolean},
    {"logical_or", Aggregate, 1, 1, Fixed, T::Boolean},
    {"bit_and", Aggregate, 1, 1, FirstArg, T::Null},
    {"bit_or", Aggregate, 1, 1, FirstArg, T::Null},
    {"bit_xor", Aggregate, 1, 1, FirstArg, T::Null},
    {"grouping", Aggregate, 1, kAny, Fixed, T::Int32},
    // window functions
    {"row_number", Window, 0, 0, Fixed, T::UInt64},
    {"rank", Window, 0, 0, Fixed, T::UInt64},
    {"dense_rank", Window, 0, 0, Fixed, T::UInt64},
    {"percent_rank", Window, 0, 0, Fixed, T::Float64},
    {"cume_dist", Window, 0, 0, Fixed, T::Float64},
    {"ntile", Window, 1, 1, Fixed, T::UInt64},
    {"lag", Window, 1, 3, FirstArg, T::Null},
    {"lead", Window, 1, 3, FirstArg, T::Null},
    {"first_value", Window, 1, 1, FirstArg, T::Null},
    {"last_value", Window, 1, 1, FirstArg, T::Null},
    {"nth_value", Window, 2, 2, FirstArg, T::Null},
    // numeric
    {"abs", Scalar, 1, 1, FirstArg, T::Null},
    {"ceil", Scalar, 1, 2, FirstArg, T::Null},
    {"ceiling", Scalar, 1, 2, FirstArg, T::Null},
    {"floor", Scalar, 1, 2, FirstArg, T::Null},
    {"round", Scalar, 1, 2, FirstArg, T::Null},
    {"trunc", Scalar, 1, 2, FirstArg, T::Null},
    {"truncate", Scalar, 1, 2, FirstArg, T::Null},
    {"sign", Scalar, 1, 1, FirstArg, T::Null},
    {"signum", Scalar, 1, 1, FirstArg, T::Null},
    {"mod", Scalar, 2, 2, FirstArg, T::Null},
    {"div", Scalar, 2, 2, Fixed, T::Int64},
    {"sqrt", Scalar, 1, 1, Fixed, T::Float64},
    {"cbrt", Scalar, 1, 1, Fixed, T::Float64},
    {"exp", Scalar, 1, 1, Fixed, T::Float64},
    {"ln", Scalar, 1, 1, Fixed, T::Float64},
    {"log", Scalar, 1, 2, Fixed, T::Float64},
    {"log10", Scalar, 1, 1, Fixed, T::Float64},
    {"log2", Scalar, 1, 1, Fixed, T::Float64},
    {"power", Scalar, 2, 2, Fixed, T::Float64},
    {"pow", Scalar, 2, 2, Fixed, T::Float64},
    {"pi", Scalar, 0, 0, Fixed, T::Float64},
    {"random", Scalar, 0, 1, Fixed, T::Float64},
    {"rand", Scalar, 0, 1, Fixed, T::Float64},
    {"degrees", Scalar, 1, 1, Fixed, T::Float64},
    {"radians", Scalar, 1, 1, Fixed, T::Float64},
    {"sin", Scalar, 1, 1, Fixed, T::Float64},
    {"cos", Scalar, 1, 1, Fixed, T::Float64},
    {"tan", Scalar, 1, 1, Fixed, T::Float64},
    {"asin", Scalar, 1, 1, Fixed, T::Float64},
    {"acos", Scalar, 1, 1, Fixed, T::Float64},
    {"atan", Scalar, 1, 1, Fixed, T::Float64},
    {"atan2", Scalar, 2, 2, Fixed, T::Float64},
    {"isnan", Scalar, 1, 1, Fixed, T::Boolean},
    {"width_bucket", Scalar, 4, 4, Fixed, T::Int64},
    // conditional
    {"coalesce", Scalar, 1, kAny, CommonArgs, T::Null},
    {"greatest", Scalar, 1, kAny, CommonArgs, T::Null},
    {"least", Scalar, 1, kAny, CommonArgs, T::Null},
    {"nullif", Scalar, 2, 2, FirstArg, T::Null},
    {"ifnull", Scalar, 2, 2, CommonArgs, T::Null},
    {"nvl", Scalar, 2, 2, CommonArgs, T::Null},
    {"nvl2", Scalar, 3, 3, SecondArg, T::Null},
    {"if", Scalar, 3, 3, SecondArg, T::Null},
    {"iff", Scalar, 3, 3, SecondArg, T::Null},
    {"isnull", Scalar, 1, 2, Fixed, T::Boolean},
    {"zeroifnull", Scalar, 1, 1, FirstArg, T::Null},
    {"nullifzero", Scalar, 1, 1, FirstArg, T::Null},
    // strings
    {"upper", Scalar, 1, 1, Fixed, T::Utf8},
    {"lower", Scalar, 1, 1, Fixed, T::Utf8},
    {"ucase", Scalar, 1, 1, Fixed, T::Utf8},
    {"lcase", Scalar, 1, 1, Fixed, T::Utf8},
    {"initcap", Scalar, 1, 1, Fixed, T::Utf8},
    {"length", Scalar, 1, 1, Fixed, T::Int64},
    {"len", Scalar, 1, 1, Fixed, T::Int64},
    {"char_length", Scalar, 1, 1, Fixed, T::Int64},
    {"character_length", Scalar, 1, 1, Fixed, T::Int64},
    {"octet_length", Scalar, 1, 1, Fixed, T::Int64},
    {"bit_length", Scalar, 1, 1, Fixed, T::Int64},
    {"substring", Scalar, 2, 3, Fixed, T::Utf8},
    {"substr", Scalar, 2, 3, Fixed, T::Utf8},
    {"trim", Scalar, 1, 2, Fixed, T::Utf8},
    {"ltrim", Scalar, 1, 2, Fixed, T::Utf8},
    {"rtrim", Scalar, 1, 2, Fixed, T::Utf8},
    {"btrim", Scalar, 1, 2, Fixed, T::Utf8},
    {"lpad", Scalar, 2, 3, Fixed, T::Utf8},
    {"rpad", Scalar, 2, 3, Fixed, T::Utf8},
    {"left", Scalar, 2, 2, Fixed, T::Utf8},
    {"right", Scalar, 2, 2, Fixed, T::Utf8},
    {"replace", Scalar, 2, 3, Fixed, T::Utf8},
    {"reverse", Scalar, 1, 1, Fixed, T::Utf8},
    {"repeat", Scalar, 2, 2, Fixed, T::Utf8},
    {"concat", Scalar, 1, kAny, Fixed, T::Utf8},
    {"concat_ws", Scalar, 2, kAny, Fixed, T::Utf8},
    {"position", Scalar, 2, 2, Fixed, T::Int64},
    {"strpos", Scalar, 2, 2, Fixed, T::Int64},
    {"instr", Scalar, 2, 4, Fixed, T::Int64},
    {"split_part", Scalar, 3, 3, Fixed, T::Utf8},
    {"ascii", Scalar, 1, 1, Fixed, T::Int32},
    {"chr", Scalar, 1, 1, Fixed, T::Utf8},
    {"char", Scalar, 1, kAny, Fixed, T::Utf8},
    {"translate", Scalar, 3, 3, Fixed, T::Utf8},
    {"format", Scalar, 1, kAny, Fixed, T::Utf8},
    {"md5", Scalar, 1, 1, Fixed, T::Utf8},
    {"sha256", Scalar, 1, 1, Fixed, T::Utf8},
    {"to_hex", Scalar, 1, 1, Fixed, T::Utf8},
    {"starts_with", Scalar, 2, 2, Fixed, T::Boolean},
    {"ends_with", Scalar, 2, 2, Fixed, T::Boolean},
    {"contains", Scalar, 2, 2, Fixed, T::Boolean},
    {"levenshtein", Scalar, 2, 2, Fixed, T::Int64},
    {"regexp_like", Scalar, 2, 3, Fixed, T::Boolean},
    {"regexp_replace", Scalar, 3, 4, Fixed, T::Utf8},
    {"regexp_substr", Scalar, 2, 4, Fixed, T::Utf8},
    {"regexp_extract", Scalar, 2, 3, Fixed, T::Utf8},
    {"string_to_array", Scalar, 2, 3, Fixed, T::Utf8},
    {"to_char", Scalar, 1, 2, Fixed, T::Utf8},
    {"to_number", Scalar, 1, 2, Fixed, T::Float64},
    {"uuid", Scalar, 0, 0, Fixed, T::Utf8},
    {"gen_random_uuid", Scalar, 0, 0, Fixed, T::Utf8},
    // dates and times
    {"now", Scalar, 0, 0, Fixed, T::Timestamp},
    {"current_timestamp", Scalar, 0, 1, Fixed, T::Timestamp},
    {"localtimestamp", Scalar, 0, 1, Fixed, T::Timestamp},
    {"current_date", Scalar, 0, 0, Fixed, T::Date32},
    {"current_time", Scalar, 0, 1, Fixed, T::Time64},
    {"localtime", Scalar, 0, 1, Fixed, T::Time64},
    {"getdate", Scalar, 0, 0, Fixed, T::Timestamp},
    {"sysdate", Scalar, 0, 0, Fixed, T::Timestamp},
    {"to_date", Scalar, 1, 2, Fixed, T::Date32},
    {"to_timestamp", Scalar, 1, 2, Fixed, T::Timestamp},
    {"make_date", Scalar, 3, 3, Fixed, T::Date32},
    {"date", Scalar, 1, 1, Fixed, T::Date32},
    {"date_trunc", Scalar, 2, 2, SecondArg, T::Null},
    {"date_part", Scalar, 2, 2, Fixed, T::Float64},
    {"datepart", Scalar, 2, 2, Fixed, T::Float64},
    {"extract", Scalar, 2, 2, Fixed, T::Float64},
    {"date_add", Scalar, 2, 3, FirstArg, T::Null},
    {"dateadd", Scalar, 3, 3, Fixed, T::Timestamp},
    {"date_sub", Scalar, 2, 3, FirstArg, T::Null},
    {"datediff", Scalar, 2, 3, Fixed, T::Int64},
    {"date_diff", Scalar, 2, 3, Fixed, T::Int64},
    {"age", Scalar, 1, 2, Fixed, T::Interval},
    {"add_months", Scalar, 2, 2, FirstArg, T::Null},
    {"months_between", Scalar, 2, 2, Fixed, T::Float64},
    {"last_day", Scalar, 1, 1, Fixed, T::Date32},
    {"year", Scalar, 1, 1, Fixed, T::Int32},
    {"quarter", Scalar, 1, 1, Fixed, T::Int32},
    {"month", Scalar, 1, 1, Fixed, T::Int32},
    {"week", Scalar, 1, 1, Fixed, T::Int32},
    {"day", Scalar, 1, 1, Fixed, T::Int32},
    {"dayofweek", Scalar, 1, 1, Fixed, T::Int32},
    {"dayofyear", Scalar, 1, 1, Fixed, T::Int32},
    {"hour", Scalar, 1, 1, Fixed, T::Int32},
    {"minute", Scalar, 1, 1, Fixed, T::Int32},
    {"second", Scalar, 1, 1, Fixed, T::Int32},
    {"date_format", Scalar, 2, 2, Fixed, T::Utf8},
    {"from_unixtime", Scalar, 1, 2, Fixed, T::Timestamp},
    {"unix_timestamp", Scalar, 0, 2, Fixed, T::Int64},
    {"to_unixtime", Scalar, 1, 1, Fixed, T::Float64},
    // arrays and JSON
    {"array_length", Scalar, 1, 2, Fixed, T::Int64},
    {"cardinality", Scalar, 1, 1, Fixed, T::UInt64},
    {"array_contains", Scalar, 2, 2, Fixed, T::Boolean},
    {"array_to_string", Scalar, 2, 3, Fixed, T::Utf8},
    {"json_extract", Scalar, 2, kAny, Fixed, T::Utf8},
    {"json_extract_path_text", Scalar, 2, kAny, Fixed, T::Utf8},
    {"to_json", Scalar, 1, 1, Fixed, T::Utf8},
    // session
    {"current_user", Scalar, 0, 0, Fixed, T::Utf8},
    {"session_user", Scalar, 0, 0, Fixed, T::Utf8},
    {"user", Scalar, 0, 0, Fixed, T::Utf8},
    {"current_schema", Scalar, 0, 0, Fixed, T::Utf8},
    {"current_database", Scalar, 0, 0, Fixed, T::Utf8},
    {"version", Scalar, 0, 0, Fixed, T::Utf8},
    {"typeof", Scalar, 1, 1, Fixed, T::Utf8},
};

// Result type for the Sum and Avg rules, which differ only for integers: a sum of Int32 gives
// Int64, while an average of Int32 gives Float64. The rule, not the function name, decides, so
// median follows the average path too.
DataType decimal_sum(const DataType& arg, bool average) {
  // Tested before `average`, so sums and averages of decimals both stay decimal. Precision is
  // widened to 38, the most a 128-bit decimal holds, to leave room for the total, and the scale is
  // kept: decimal(10, 2) becomes decimal(38, 2).
  if (arg.id == TypeId::Decimal128) return DataType::decimal(38, arg.scale);
  // Whatever is neither decimal nor integer ends here, so a sum of Float32 is widened to Float64,
  // and an argument that is not numeric gets Float64 as well instead of an error.
  if (average || !arg.is_integer()) return DataType::of(TypeId::Float64);
  // Only integer sums get this far. Narrow inputs are widened, so adding up many Int8 values is
  // not bound to the range of Int8.
  return DataType::of(TypeId::Int64);
}

}  // namespace

// The match is exact, so the caller must pass the name already in lower case: "count" is found,
// "COUNT" is not. The returned pointer refers to an element of the constant table; it stays valid
// for the whole run and must not be freed.
const FunctionSignature* find_function(std::string_view lower_name) {
  // Built on the first call; the language makes the initialisation of a local static safe when
  // several threads arrive together. The map is allocated and deliberately never deleted, so no
  // destructor runs at exit and lookups made by other static destructors still work.
  static const auto& kIndex =
      *new std::unordered_map<std::string_view, const FunctionSignature*>([] {
        std::unordered_map<std::string_view, const FunctionSignature*> index;
        // The keys are views of the names in the table, not copies, which is sound because the
        // table outlives the map. `emplace` leaves an existing key alone, so if a name were listed
        // twice the earlier row would win without any warning.
        for (const FunctionSignature& f : kFunctions) index.emplace(f.name, &f);
        return index;
      }());
  // `find` rather than `operator[]`: the map is shared and const, and an unknown name must not add
  // an entry.
  auto it = kIndex.find(lower_name);
  return it == kIndex.end() ? nullptr : it->second;
}

// Works from the signature's rule and the argument types alone. The `fixed` column is read only
// under the Fixed rule, which is why the rows with other rules can carry T::Null there.
DataType return_type(const FunctionSignature& signature, const ExprList& args) {
  // A default type to stand for the missing first argument. It has to outlive the statement
  // because `first` may be bound to it by reference; like the function index, it is never
  // destroyed.
  static const auto& kNone = *new DataType();
  // Guards calls without arguments, which some rows allow even though their rule looks at the
  // first one: mode() has a minimum of 0 and the FirstArg rule, so it returns the default type
  // instead of reading past an empty list.
  const DataType& first = args.empty() ? kNone : args.front()->type;
  switch (signature.rule) {
    case Fixed:
      // Timestamp and Time64 need a unit besides their id, so they cannot go through the plain
      // `of` below. now() becomes a microsecond timestamp without a time zone, the same type
      // data_type_of gives a SQL timestamp declared without one.
      if (signature.fixed == TypeId::Timestamp)
        return DataType::timestamp(TimeUnit::Microsecond, std::nullopt);
      if (signature.fixed == TypeId::Time64) return DataType::time64(TimeUnit::Microsecond);
      return DataType::of(signature.fixed);
    // Later arguments have no say: lag(x, 1, 0) has the type of x, whatever the type of the
    // default value.
    case FirstArg: return first;
    // For if(c, a, b) this is the type of a; b is not consulted. For date_trunc the first argument
    // is the unit and the second the value. The size test keeps a call with too few arguments from
    // indexing past the end.
    case SecondArg: return args.size() > 1 ? args[1]->type : first;
    case CommonArgs: {
      DataType type;
      // Folds from left to right, starting from a default DataType, so even a single argument
      // passes through common_type once. For coalesce(a, b) the result is
      // common_type(common_type(default, a), b).
      for (const ExprRef& a : args) type = common_type(type, a->type);
      return type;
    }
    case Sum: return decimal_sum(first, false);
    case Avg: return decimal_sum(first, true);
    case ListOfFirst: return DataType::list(first);
  }
  // Each rule used in the table has a case that returns, so this is reached only if a rule is
  // added without one; such a function would then quietly take the type of its first argument.
  return first;
}

}  // namespace planner
