// The function-call parser: one table from upper-cased function names to the form that reads the
// call. Names without an entry (and entries whose dialect condition fails) are generic calls.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/functions_common.h"
#include "parser/functions_generic.h"
#include "parser/name_index.h"
#include "parser/query.h"
#include "parser/try.h"

namespace tessoran {

using ast::Kind;
namespace f = functions;
using G = functions::GenericForm;

namespace {

// Turns a function name into the parser routine that reads its call. The named forms and the names
// kept as generic calls are gathered once into a single table, built on first use and then only
// read. A call is looked up by its upper-cased name; a miss goes to the parser's generic call,
// while a hit packs the entry's kind and variant into a FunctionCall and hands control to the
// entry's form. Many names can therefore share one form and differ only in the data of their row.
struct FormEntry {
  // Called through the pointer with no null check, so each row has to name a form.
  FunctionForm form;
  // Rows such as ARRAY and MD5 leave this at Function.
  Kind kind = Kind::Function;
  // The meaning belongs to the form in the same row: for strpos_form STRPOS carries 0, LOCATE 1
  // and INSTR 2, while for generic_form the byte is a GenericForm value. A number is therefore not
  // portable from one form's rows to another's.
  std::uint8_t variant = 0;
};

// Packs a GenericForm into the variant byte; generic_form casts it back to the same enum. Rows of
// generic_form need it, because a row without a variant carries 0 and would be read as whichever
// shape has that value.
constexpr std::uint8_t V(G g) { return static_cast<std::uint8_t>(g); }

// Variant flags of the one-argument forms.
constexpr std::uint8_t kSecondArgumentMakesCall = 1;

// One row of kForms. The name must be in upper case, since the lookup compares it with the
// upper-cased name of the call; a row spelled in lower case would never be found. Aliases get rows
// of their own, so LCASE and LOWER both build Kind::Lower.
struct NamedForm {
  std::string_view name;
  FormEntry entry;
};

// clang-format off
constexpr NamedForm kForms[] = {
    // COUNT, ARRAY and related named forms.
    {"COUNT", {f::count_form, Kind::Count}},
    {"ARRAY", {f::array_form}},
    {"NTILE", {f::ntile_form, Kind::NTile}},
    {"ATAN2", {f::binary_form, Kind::Atan2}},
    {"MONTH", {f::unary_form, Kind::Month}},
    {"EPOCH", {f::unary_form, Kind::Epoch}},
    {"TO_TIMESTAMP", {f::to_timestamp_form}},
    {"INSTR", {f::strpos_form, Kind::StrPosition, 2}},
    {"LOWER", {f::unary_form, Kind::Lower}},
    {"LCASE", {f::unary_form, Kind::Lower}},
    {"UPPER", {f::unary_form, Kind::Upper}},
    {"UCASE", {f::unary_form, Kind::Upper}},
    {"FLOOR", {f::floor_form, Kind::Floor}},
    {"LEAST", {f::generic_form, Kind::Function, V(G::L)}},
    {"ASINH", {f::generic_form, Kind::Function, V(G::L)}},
    {"ACOSH", {f::generic_form, Kind::Function, V(G::L)}},
    {"ATANH", {f::generic_form, Kind::Function, V(G::L)}},
    {"BITOR", {f::generic_form, Kind::Function, V(G::L)}},
    {"RLIKE", {f::regexp_like_form}},
    {"REGEXP_LIKE", {f::regexp_like_form}},
    {"ILIKE", {f::generic_form, Kind::Function, V(G::L)}},
    {"MATCH", {f::match_against_form, Kind::MatchAgainst}},
    // The shared aggregate grammar.
    {"SUM", {f::aggregate_form, Kind::Sum}},
    {"AVG", {f::aggregate_form, Kind::Avg}},
    {"MIN", {f::aggregate_form, Kind::Min}},
    {"MAX", {f::aggregate_form, Kind::Max}},
    {"STDDEV", {f::aggregate_form, Kind::Stddev}},
    {"STDDEV_POP", {f::aggregate_form, Kind::StddevPop}},
    {"STDDEV_SAMP", {f::aggregate_form, Kind::StddevSamp}},
    {"VARIANCE", {f::aggregate_form, Kind::Variance}},
    {"VAR_POP", {f::aggregate_form, Kind::VarPop}},
    {"VAR_SAMP", {f::aggregate_form, Kind::VarSamp}},
    {"MEDIAN", {f::aggregate_form, Kind::Median}},
    {"MODE", {f::aggregate_form, Kind::Mode}},
    {"FIRST", {f::aggregate_form, Kind::First}},
    {"LAST", {f::aggregate_form, Kind::Last}},
    {"ANY_VALUE", {f::aggregate_form, Kind::AnyValue}},
    {"ARRAY_AGG", {f::aggregate_form, Kind::ArrayAgg}},
    {"ARRAY_CONCAT_AGG", {f::aggregate_form, Kind::ArrayConcatAgg}},
    {"APPROX_DISTINCT", {f::aggregate_form, Kind::ApproxDistinct}},
    {"APPROX_COUNT_DISTINCT", {f::aggregate_form, Kind::ApproxCountDistinct}},
    {"BIT_AND", {f::aggregate_form, Kind::BitwiseAndAgg}},
    {"BIT_OR", {f::aggregate_form, Kind::BitwiseOrAgg}},
    {"BIT_XOR", {f::aggregate_form, Kind::BitwiseXorAgg}},
    // String aggregation, conditional and generic aggregates.
    {"STRING_AGG", {f::string_agg_form, Kind::StringAgg}},
    {"LISTAGG", {f::listagg_form, Kind::ListAgg}},
    {"GROUP_CONCAT", {f::group_concat_form, Kind::GroupConcat}},
    {"COUNT_IF", {f::count_if_form, Kind::CountIf}},
    {"COUNTIF", {f::count_if_form, Kind::CountIf}},
    {"HLL", {f::hll_form, Kind::AggregateFunction}},
    {"REGR_SXX", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_SXY", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_SYY", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_AVGX", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_AVGY", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_VALX", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    {"REGR_VALY", {f::generic_form, Kind::AggregateFunction, V(G::AG)}},
    // Window and ranking functions.
    {"RANK", {f::rank_form, Kind::Rank}},
    {"CUME_DIST", {f::rank_form, Kind::CumeDist}},
    {"PERCENT_RANK", {f::rank_form, Kind::PercentRank}},
    {"DENSE_RANK", {f::dense_rank_form, Kind::DenseRank}},
    {"ROW_NUMBER", {f::row_number_form, Kind::RowNumber}},
    {"LAG", {f::lead_lag_form, Kind::Lag}},
    {"LEAD", {f::lead_lag_form, Kind::Lead}},
    {"NTH_VALUE", {f::nth_value_form, Kind::NthValue}},
    {"FIRST_VALUE", {f::first_last_value_form, Kind::FirstValue}},
    {"LAST_VALUE", {f::first_last_value_form, Kind::LastValue}},
    // Numeric and trigonometric functions.
    {"ABS", {f::unary_form, Kind::Abs}},
    {"EXP", {f::unary_form, Kind::Exp}},
    {"LN", {f::unary_form, Kind::Ln}},
    {"SQRT", {f::unary_form, Kind::Sqrt}},
    {"SIN", {f::unary_form, Kind::Sin}},
    {"COS", {f::unary_form, Kind::Cos}},
    {"TAN", {f::unary_form, Kind::Tan}},
    {"ASIN", {f::unary_form, Kind::Asin}},
    {"ACOS", {f::unary_form, Kind::Acos}},
    {"ATAN", {f::atan_form, Kind::Atan}},
    {"RADIANS", {f::unary_form, Kind::Radians}},
    {"DEGREES", {f::unary_form, Kind::Degrees}},
    {"MOD", {f::binary_form, Kind::ModFunc}},
    {"POW", {f::binary_form, Kind::Power}},
    {"LOG", {f::log_form, Kind::Log}},
    {"CEIL", {f::ceil_form, Kind::Ceil}},
    {"CEILING", {f::ceil_form, Kind::Ceil}},
    {"PI", {f::pi_form, Kind::Pi}},
    {"RAND", {f::rand_form, Kind::Rand}},
    {"RANDOM", {f::random_form, Kind::Random}},
    {"CBRT", {f::generic_form, Kind::Function, V(G::L)}},
    {"SINH", {f::generic_form, Kind::Function, V(G::L)}},
    {"COSH", {f::generic_form, Kind::Function, V(G::L)}},
    {"TANH", {f::generic_form, Kind::Function, V(G::L)}},
    {"FACTORIAL", {f::generic_form, Kind::Function, V(G::L)}},
    // String functions.
    {"TRIM", {f::trim_form, Kind::Trim}},
    {"SUBSTRING", {f::substring_form, Kind::Substring}},
    {"SUBSTR", {f::substring_form, Kind::Substring}},
    {"OVERLAY", {f::overlay_form, Kind::Overlay}},
    {"POSITION", {f::position_form, Kind::StrPosition}},
    {"STRPOS", {f::strpos_form, Kind::StrPosition, 0}},
    {"LOCATE", {f::strpos_form, Kind::StrPosition, 1}},
    {"CHARINDEX", {f::strpos_form, Kind::StrPosition, 1}},
    {"CHAR", {f::char_form, Kind::CharFunc}},
    {"CHR", {f::char_form, Kind::CharFunc}},
    {"LEN", {f::length_form, Kind::Length}},
    {"LENGTH", {f::length_form, Kind::Length}},
    {"CHAR_LENGTH", {f::length_form, Kind::Length}},
    {"CHARACTER_LENGTH", {f::length_form, Kind::Length}},
    {"INITCAP", {f::initcap_form, Kind::Initcap}},
    {"NORMALIZE", {f::normalize_form, Kind::Normalize}},
    {"TRANSLATE", {f::translate_form, Kind::TranslateCharacters}},
    {"CONTAINS", {f::binary_form, Kind::Contains}},
    {"STARTS_WITH", {f::binary_form, Kind::StartsWith}},
    {"STARTSWITH", {f::binary_form, Kind::StartsWith}},
    {"ENDS_WITH", {f::binary_form, Kind::EndsWith}},
    {"ENDSWITH", {f::binary_form, Kind::EndsWith}},
    // Date and time functions.
    {"YEAR", {f::unary_form, Kind::Year}},
    {"QUARTER", {f::unary_form, Kind::Quarter}},
    {"DAY", {f::unary_form, Kind::Day}},
    {"HOUR", {f::unary_form, Kind::Hour}},
    {"MINUTE", {f::unary_form, Kind::Minute}},
    {"SECOND", {f::unary_form, Kind::Second}},
    {"DAYOFWEEK", {f::day_of_week_form, Kind::DayOfWeek}},
    // Monday 1 to Sunday 7, where DAYOFWEEK counts from Sunday.
    {"DAY_OF_WEEK", {f::unary_form, Kind::DayOfWeekIso}},
    {"DAYOFWEEK_ISO", {f::unary_form, Kind::DayOfWeekIso}},
    {"DAYOFMONTH", {f::unary_form, Kind::DayOfMonth}},
    {"DAY_OF_MONTH", {f::unary_form, Kind::DayOfMonth}},
    {"DAYOFYEAR", {f::unary_form, Kind::DayOfYear}},
    {"DAY_OF_YEAR", {f::unary_form, Kind::DayOfYear}},
    {"WEEKOFYEAR", {f::unary_form, Kind::WeekOfYear}},
    {"WEEK_OF_YEAR", {f::unary_form, Kind::WeekOfYear}},
    {"EPOCH_MS", {f::unary_form, Kind::EpochMs}},
    {"EXTRACT", {f::extract_form, Kind::Extract}},
    {"DATE_PART", {f::date_part_form}},
    {"DATEPART", {f::date_part_form}},
    {"LAST_DAY", {f::last_day_form, Kind::LastDay}},
    {"ADD_MONTHS", {f::month_arithmetic_form, Kind::AddMonths}},
    {"MONTHS_BETWEEN", {f::month_arithmetic_form, Kind::MonthsBetween, 1}},
    {"NEXT_DAY", {f::month_arithmetic_form, Kind::NextDay}},
    {"DATE_ADD", {f::two_or_three_call_form}},
    {"DATEDIFF", {f::two_or_three_call_form}},
    {"DATE_DIFF", {f::two_or_three_call_form}},
    {"TIMEDIFF", {f::two_or_three_call_form}},
    {"MONTHNAME", {f::generic_form, Kind::Function, V(G::L)}},
    // Array, map and JSON functions.
    {"ARRAY_LENGTH", {f::unary_form, Kind::ArrayLength, kSecondArgumentMakesCall}},
    {"ARRAY_SIZE", {f::unary_form, Kind::ArraySize, kSecondArgumentMakesCall}},
    {"ARRAY_REVERSE", {f::unary_form, Kind::ArrayReverse}},
    {"ARRAY_DISTINCT", {f::unary_form, Kind::ArrayDistinct}},
    {"ARRAY_COMPACT", {f::unary_form, Kind::ArrayCompact}},
    {"EXPLODE", {f::unary_form, Kind::Explode}},
    {"EXPLODE_OUTER", {f::unary_form, Kind::ExplodeOuter}},
    {"MAP_KEYS", {f::unary_form, Kind::MapKeys}},
    {"MAP_VALUES", {f::unary_form, Kind::MapValues}},
    {"CARDINALITY", {f::unary_form, Kind::Cardinality}},
    {"MAP_FROM_ENTRIES", {f::unary_form, Kind::MapFromEntries}},
    {"ARRAY_CONTAINS", {f::array_contains_form, Kind::ArrayContains}},
    {"ARRAY_POSITION", {f::binary_form, Kind::ArrayPosition}},
    {"ARRAY_APPEND", {f::binary_form, Kind::ArrayAppend}},
    {"ARRAY_PREPEND", {f::array_prepend_form, Kind::ArrayPrepend}},
    {"ARRAY_INTERSECT", {f::binary_form, Kind::ArrayIntersect}},
    {"ARRAY_EXCEPT", {f::binary_form, Kind::ArrayExcept}},
    {"ARRAY_REMOVE", {f::binary_form, Kind::ArrayRemove}},
    {"MAP_FROM_ARRAYS", {f::binary_form, Kind::MapFromArrays}},
    {"ELEMENT_AT", {f::element_at_form, Kind::ElementAt}},
    {"ARRAY_UNION", {f::binary_form, Kind::ArrayUnion}},
    {"MAP_CONTAINS_KEY", {f::binary_form, Kind::MapContainsKey}},
    {"JSON_EXTRACT", {f::json_extract_form, Kind::JsonExtract}},
    {"JSON_EXTRACT_SCALAR", {f::json_extract_form, Kind::JsonExtractScalar}},
    {"JSON_QUERY", {f::json_extract_form, Kind::JsonQuery}},
    {"JSON_VALUE", {f::json_extract_form, Kind::JsonValue}},
    {"JSON_EXISTS", {f::json_exists_form, Kind::JSONExists}},
    {"JSON_ARRAY_LENGTH", {f::json_unary_form, Kind::JsonArrayLength}},
    {"JSON_KEYS", {f::json_unary_form, Kind::JsonKeys}},
    {"JSON_TYPE", {f::json_unary_form, Kind::JsonType}},
    {"TO_JSON", {f::json_unary_form, Kind::ToJson}},
    {"TYPEOF", {f::json_unary_form, Kind::Typeof}},
    {"TOTYPENAME", {f::json_unary_form, Kind::Typeof}},
    {"PARSE_JSON", {f::json_unary_form, Kind::ParseJson}},
    {"MAP", {f::map_list_form, Kind::ToMap}},
    {"LIST", {f::map_list_form, Kind::List}},
    {"FLATTEN", {f::flatten_form, Kind::Function, V(G::A)}},
    {"TO_ARRAY", {f::generic_form, Kind::Function, V(G::L)}},
    {"MAP_PICK", {f::generic_form, Kind::Function, V(G::L)}},
    {"MAP_SIZE", {f::generic_form, Kind::Function, V(G::L)}},
    {"GET_PATH", {f::get_path_form}},
    {"JSON_ARRAY", {f::json_array_form, Kind::JSONArray}},
    {"JSON_ARRAYAGG", {f::json_arrayagg_form, Kind::JSONArrayAgg}},
    {"JSON_OBJECT", {f::json_object_form, Kind::JsonObject}},
    {"JSON_OBJECTAGG", {f::json_objectagg_form, Kind::JSONObjectAgg}},
    {"JSON_TABLE", {f::json_table_form, Kind::JSONTable}},
    // Conditional, conversion, hashing and XML functions.
    {"NVL", {f::nvl_form, Kind::Nvl}},
    {"IF", {f::if_form, Kind::IfFunc}},
    {"IIF", {f::if_form, Kind::IfFunc}},
    {"IFF", {f::if_form, Kind::IfFunc}},
    {"NVL2", {f::nvl2_form, Kind::Nvl2}},
    {"IFNULL", {f::ifnull_form, Kind::Coalesce}},
    {"TRY_CAST", {f::try_cast_form, Kind::TryCast}},
    {"TRYCAST", {f::try_cast_form, Kind::TryCast}},
    {"TO_NUMBER", {f::to_number_form, Kind::ToNumber, 0}},
    {"TO_DECIMAL", {f::to_number_form, Kind::ToNumber, 0}},
    {"TO_NUMERIC", {f::to_number_form, Kind::ToNumber, 0}},
    {"TRY_TO_NUMBER", {f::to_number_form, Kind::ToNumber, 1}},
    {"TRY_TO_DECIMAL", {f::to_number_form, Kind::ToNumber, 1}},
    {"TRY_TO_NUMERIC", {f::to_number_form, Kind::ToNumber, 1}},
    {"CONVERT", {f::convert_form}},
    {"TRY_CONVERT", {f::convert_form}},
    {"MD5", {f::hash_form}},
    {"HASH", {f::hash_form}},
    {"SHA1", {f::hash_form}},
    {"SHA2", {f::hash_form}},
    {"SHA1_HEX", {f::hash_form}},
    {"SHA2_HEX", {f::hash_form}},
    {"HASH_AGG", {f::hash_form, Kind::AggregateFunction}},
    {"XMLTABLE", {f::xmltable_form}},
    {"GREATEST", {f::generic_form, Kind::Function, V(G::L)}},
    {"GET", {f::generic_form, Kind::Function, V(G::L)}},
    {"TO_DOUBLE", {f::generic_form, Kind::Function, V(G::L)}},
    {"TO_BINARY", {f::generic_form, Kind::Function, V(G::L)}},
    {"TO_OBJECT", {f::generic_form, Kind::Function, V(G::L)}},
    {"CHECK_XML", {f::generic_form, Kind::Function, V(G::L)}},
    {"COMPRESS", {f::generic_form, Kind::Function, V(G::L)}},
    {"RANGE_N", {f::range_n_form, Kind::RangeN}},
    {"CASE_N", {f::case_n_form}},
    {"CURRENT_SCHEMAS", {f::current_schemas_form, Kind::CurrentSchemas}},
    {"TRANSFORM", {f::transform_form, Kind::QueryTransform}},
    {"XMLELEMENT", {f::xmlelement_form}},
    {"XMLATTRIBUTES", {f::xmlattributes_form}},
    {"XMLCOMMENT", {f::xmlcomment_form}},
    {"XMLPARSE", {f::xmlparse_form, Kind::XMLParse}},
    {"XMLSERIALIZE", {f::xmlserialize_form, Kind::XMLSerialize}},
};
// clang-format on

// Every named form, then the generic names (a name with a form of its own keeps it).
struct FormTable {
  // Parallel to entries: position i in one belongs to position i in the other. The views point at
  // string literals, so they stay valid for the whole run.
  std::vector<std::string_view> names;
  // Indexed with the position that the name index returns, so it must have the same length and
  // order as names.
  std::vector<FormEntry> entries;
  // Declared after names on purpose: members are initialized in declaration order, and the index
  // is built from the finished names member. Moved above it, the index would read a vector that
  // does not exist yet.
  NameIndex index;

  // Delegates so that both lists are complete before a member is initialized; the index is then
  // built once over the full set of names instead of growing with it.
  FormTable() : FormTable(collect()) {}

 private:
  // Carries the two vectors from collect to the private constructor, which moves them into the
  // members of the same name.
  struct Collected {
    std::vector<std::string_view> names;
    std::vector<FormEntry> entries;
  };
  // Builds both vectors with paired pushes, one name and one entry at a time, which is what keeps
  // the positions aligned. A push added to one vector alone would shift the entries that follow
  // and send names to the wrong form.
  static Collected collect() {
    Collected c;
    // The named forms go in first, so they hold the lower positions. This matters for
    // TO_TIMESTAMP, which stands in both lists: its to_timestamp_form row comes before its
    // generic_form row, and both copies are handed to the index. Swapping the two loops would
    // reverse that order.
    for (const NamedForm& nf : kForms) {
      c.names.push_back(nf.name);
      c.entries.push_back(nf.entry);
    }
    // The generic names come as pairs of name and argument shape and are widened here to full
    // entries, so the lookup needs no second table and no second path.
    for (const auto& [name, form] : functions::generic_names()) {
      c.names.push_back(name);
      // The same form serves the whole list, with the shape as its variant: DATEADD becomes
      // generic_form with V(G::T). The kind stays Function even for aggregate names such as CORR,
      // because generic_form decides from the shape and not from the kind.
      c.entries.push_back(FormEntry{f::generic_form, Kind::Function, V(form)});
    }
    // Leaves with names and entries of equal length, the condition for using an index position on
    // entries without a range check.
    return c;
  }
  // Takes the collected lists by value and moves them in. The index is given the member names and
  // not c.names, which has already been moved from by then.
  explicit FormTable(Collected c)
      : names(std::move(c.names)), entries(std::move(c.entries)), index(names) {}
};

// Gives the one shared table. It is const after construction, so callers can keep references into
// its entries while nested calls look up other names.
const FormTable& form_table() {
  // A function-local static is initialized once, on the first call, even when several threads
  // arrive together. The table is created with new and bound to a reference, so no destructor runs
  // at program exit and the table stays usable while other static objects are torn down.
  static const auto& table = *new FormTable();
  return table;
}

}  // namespace

// Reads one call whose opening parenthesis has already been consumed; a shape such as the one for
// CURRENT_ROLE expects nothing but the closing one. For sum(x), name is "sum" and upper_name is
// "SUM": the lookup finds aggregate_form with Kind::Sum, while the spelling "sum" travels along in
// the call. The text behind upper_name must outlive this function and must not be name's own
// buffer, since name is moved before the form runs.
Result<ast::Expression> parse_function_call(Parser& p, std::string name,
                                            std::string_view upper_name, bool quoted) {
  // The first call that gets here pays for building the table; later ones only fetch the
  // reference.
  const FormTable& table = form_table();
  // Only the upper-cased name takes part in the lookup. The quoted flag does not, and is passed on
  // for the form or the parser to use.
  const std::uint32_t found = table.index.find(upper_name);
  // Must be tested before entries is indexed, because kMissing is not a position. An unlisted name
  // is no error: the call is left to the parser's generic reader, with the spelling and quoting
  // unchanged.
  if (found == NameIndex::kMissing)
    return p.parse_generic_function_call(std::move(name), upper_name, quoted);
  // Bound by reference, which is fine across the nested parsing below because the table does not
  // change after construction.
  const FormEntry& entry = table.entries[found];
  // The arguments of a call can hold further calls, as in ABS(ABS(x)), so this comes before the
  // form starts reading them. Names that miss the table have already returned and do not pass
  // through it.
  TESSORAN_ENTER_NESTED(p);
  // The spelling is moved in, while upper stays a view of the caller's text. The form gets the
  // call by const reference, so the object has to live until the form returns, and a form that
  // stores the name must copy it.
  FunctionCall call{.name = std::move(name),
                    .upper = upper_name,
                    .quoted = quoted,
                    .kind = entry.kind,
                    .variant = entry.variant};
  // The form's result, node or error, goes back as it is; there is no retry as a generic call when
  // a form rejects its arguments.
  return entry.form(p, call);
}

}  // namespace tessoran
