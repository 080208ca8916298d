// DuckDB rewrites of data types, intervals written inside their string, and DATE_PART calls.
#include <cctype>
#include <utility>
#include <vector>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;
using F = ast::DateTimeField;

// Pairs a type name that arrives as a `Custom` type with a captureless lambda that builds its
// replacement, so each match gets a new `DataType` and the table holds none.
struct CustomType {
  std::string_view name;
  DataType (*make)();
};
// Names must be upper case, since the lookup upper-cases the input and compares the whole name.
// The digits do not share one meaning: INT1, INT4 and INT8 count bytes, while INT16, INT32 and
// INT64 count bits, so INT8 is a BigInt and INT16 a SmallInt.
const CustomType kCustomTypes[] = {
    {"INT1", [] { return DataType(DataType::TinyInt{}); }},
    {"INT16", [] { return DataType(DataType::SmallInt{}); }},
    {"INT4", [] { return DataType(DataType::Int{}); }},
    {"INT32", [] { return DataType(DataType::Int{}); }},
    {"SIGNED", [] { return DataType(DataType::Int{}); }},
    {"INT8", [] { return DataType(DataType::BigInt{}); }},
    {"INT64", [] { return DataType(DataType::BigInt{}); }},
    {"LOGICAL", [] { return DataType(DataType::Boolean{}); }},
    {"BPCHAR", [] { return DataType(DataType::Text{}); }},
    {"CHAR VARYING", [] { return DataType(DataType::Text{}); }},
    {"CHARACTER VARYING", [] { return DataType(DataType::Text{}); }},
    {"FLOAT4", [] { return DataType(DataType::Custom{.name = "REAL"}); }},
    {"HUGEINT", [] { return DataType(DataType::Custom{.name = "INT128"}); }},
    {"UHUGEINT", [] { return DataType(DataType::Custom{.name = "UINT128"}); }},
    {"DECFLOAT", [] { return DataType(DataType::Decimal{.precision = 38, .scale = 5}); }},
    {"TIMESTAMPNTZ", [] { return DataType(DataType::Timestamp{}); }},
    {"TIMESTAMP_NTZ", [] { return DataType(DataType::Timestamp{}); }},
    {"TIMESTAMP_US", [] { return DataType(DataType::Timestamp{}); }},
    {"TIMESTAMPTZ", [] { return DataType(DataType::Timestamp{.timezone = true}); }},
    {"TIMESTAMPLTZ", [] { return DataType(DataType::Timestamp{.timezone = true}); }},
    {"TIMESTAMP_TZ", [] { return DataType(DataType::Timestamp{.timezone = true}); }},
    {"TIMESTAMP_LTZ", [] { return DataType(DataType::Timestamp{.timezone = true}); }},
};

// One spelling of a unit as it may stand after the number inside an interval string.
struct UnitWord {
  std::string_view word;
  IntervalUnit unit;
};
// Words are upper case and matched whole, so each plural or short form needs its own row. A lone M
// is a minute; a month needs at least MON.
constexpr UnitWord kUnitWords[] = {
    {"Y", IntervalUnit::Year},
    {"YEAR", IntervalUnit::Year},
    {"YEARS", IntervalUnit::Year},
    {"Q", IntervalUnit::Quarter},
    {"QUARTER", IntervalUnit::Quarter},
    {"QUARTERS", IntervalUnit::Quarter},
    {"MON", IntervalUnit::Month},
    {"MONS", IntervalUnit::Month},
    {"MONTH", IntervalUnit::Month},
    {"MONTHS", IntervalUnit::Month},
    {"W", IntervalUnit::Week},
    {"WEEK", IntervalUnit::Week},
    {"WEEKS", IntervalUnit::Week},
    {"D", IntervalUnit::Day},
    {"DAY", IntervalUnit::Day},
    {"DAYS", IntervalUnit::Day},
    {"H", IntervalUnit::Hour},
    {"HR", IntervalUnit::Hour},
    {"HRS", IntervalUnit::Hour},
    {"HOUR", IntervalUnit::Hour},
    {"HOURS", IntervalUnit::Hour},
    {"M", IntervalUnit::Minute},
    {"MIN", IntervalUnit::Minute},
    {"MINS", IntervalUnit::Minute},
    {"MINUTE", IntervalUnit::Minute},
    {"MINUTES", IntervalUnit::Minute},
    {"S", IntervalUnit::Second},
    {"SEC", IntervalUnit::Second},
    {"SECS", IntervalUnit::Second},
    {"SECOND", IntervalUnit::Second},
    {"SECONDS", IntervalUnit::Second},
    {"MS", IntervalUnit::Millisecond},
    {"MILLISECOND", IntervalUnit::Millisecond},
    {"MILLISECONDS", IntervalUnit::Millisecond},
    {"US", IntervalUnit::Microsecond},
    {"MICROSECOND", IntervalUnit::Microsecond},
    {"MICROSECONDS", IntervalUnit::Microsecond},
};

// DATE_PART names that are an EXTRACT field.
struct PartField {
  // Upper case, as the caller's name is upper-cased before the comparison.
  std::string_view name;
  // Copied into each extraction, so the shared table stays unchanged.
  F field;
};
// Never destroyed, as a running task may read it while the process exits.
const std::vector<PartField>& kPartFields = *new std::vector<PartField>{
    {"YY", F::Year{}},
    {"YEAR", F::Year{}},
    {"YYYY", F::Year{}},
    {"MM", F::Month{}},
    {"MON", F::Month{}},
    {"MONTH", F::Month{}},
    {"D", F::Day{}},
    {"DD", F::Day{}},
    {"DAY", F::Day{}},
    {"DAYOFMONTH", F::Day{}},
    {"HH", F::Hour{}},
    {"HOUR", F::Hour{}},
    {"MI", F::Minute{}},
    {"MIN", F::Minute{}},
    {"MINUTE", F::Minute{}},
    {"SS", F::Second{}},
    {"SEC", F::Second{}},
    {"SECOND", F::Second{}},
    {"MS", F::Millisecond{}},
    {"MILLISECOND", F::Millisecond{}},
    {"US", F::Microsecond{}},
    {"MICROSECOND", F::Microsecond{}},
    {"DOW", F::DayOfWeek{}},
    {"DAYOFWEEK", F::DayOfWeek{}},
    {"DOY", F::DayOfYear{}},
    {"DAYOFYEAR", F::DayOfYear{}},
    {"WK", F::Week{}},
    {"WEEK", F::Week{}},
    {"QTR", F::Quarter{}},
    {"QUARTER", F::Quarter{}},
    {"TIMEZONE_HOUR", F::TimezoneHour{}},
    {"TIMEZONE_MINUTE", F::TimezoneMinute{}},
    {"DAYOFWEEKISO", F::Custom{"ISODOW"}},
    {"DAYOFWEEK_ISO", F::Custom{"ISODOW"}},
};

// DATE_PART names DuckDB computes with a call: (names, call, STRFTIME format or empty, cast).
struct PartCall {
  // Upper case; looked up only after `kPartFields` has no match, so a name put in both tables
  // would become an extraction.
  std::string_view name;
  std::string_view call;
  // When empty, the call takes the value alone; otherwise the format is passed as a second
  // argument.
  std::string_view format;
  // STRFTIME yields text, so its rows need a cast to give a number again; `None` leaves the call's
  // own result type.
  enum class Cast { None, Int, BigInt } cast;
};
constexpr PartCall kPartCalls[] = {
    {"WEEKISO", "STRFTIME", "%V", PartCall::Cast::Int},
    {"YEAROFWEEK", "STRFTIME", "%G", PartCall::Cast::Int},
    {"YEAROFWEEKISO", "STRFTIME", "%G", PartCall::Cast::Int},
    {"NS", "STRFTIME", "%n", PartCall::Cast::BigInt},
    {"NANOSECOND", "STRFTIME", "%n", PartCall::Cast::BigInt},
    {"NANOSECONDS", "STRFTIME", "%n", PartCall::Cast::BigInt},
    {"EPOCH", "EPOCH", "", PartCall::Cast::BigInt},
    {"EPOCH_SECOND", "EPOCH", "", PartCall::Cast::BigInt},
    {"EPOCH_MILLISECOND", "EPOCH_MS", "", PartCall::Cast::None},
    {"EPOCH_MILLISECONDS", "EPOCH_MS", "", PartCall::Cast::None},
    {"EPOCH_MICROSECOND", "EPOCH_US", "", PartCall::Cast::None},
    {"EPOCH_MICROSECONDS", "EPOCH_US", "", PartCall::Cast::None},
    {"EPOCH_NANOSECOND", "EPOCH_NS", "", PartCall::Cast::None},
    {"EPOCH_NANOSECONDS", "EPOCH_NS", "", PartCall::Cast::None},
};

// Returns a view into the caller's text, valid only while that text lives. The casts to unsigned
// char matter because `isspace` is undefined for negative char values.
std::string_view trim_space(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

Expression extract_of(F field, Expression value) {
  return Expression::make<Kind::Extract>(
      ast::ExtractFunc{.this_ = std::move(value), .field = std::move(field)});
}

}  // namespace

// Changes at most one thing by the kind of type, and a kind without a branch passes through as it
// came. Float keeps its kind and is only marked for the REAL spelling, while Char and VarChar lose
// their length: VARCHAR(20) becomes plain Text.
Expression duckdb_rewrite_data_type(DataType type) {
  if (auto* f = type.if_<DataType::Float>())
    f->real_spelling = true;
  else if (type.is<DataType::Char>() || type.is<DataType::VarChar>())
    type = DataType::Text{};
  else if (type.is<DataType::Binary>() || type.is<DataType::Blob>())
    type = DataType::VarBinary{};
  else if (type.is<DataType::JsonB>())
    type = DataType::Json{};
  else if (auto* c = type.if_<DataType::Custom>()) {
    // An owned copy, because assigning to `type` below destroys the `Custom` value that `c` points
    // to; from then on only `upper` and `head` may be read.
    const std::string upper = gen::to_upper(c->name);
    // T-SQL's national character types (NVARCHAR(50), NCHAR(MAX)) are text, as CHAR and VARCHAR.
    const std::string_view head = std::string_view(upper).substr(0, upper.find('('));
    // `head` stops at the parenthesis, so NVARCHAR(50) compares as NVARCHAR; without one, `find`
    // gives npos and the whole name is kept.
    if (head == "NVARCHAR" || head == "NCHAR") type = DataType::Text{};
    for (const CustomType& t : kCustomTypes)
      if (upper == t.name) {
        type = t.make();
        break;
      }
  }
  return Expression::make<Kind::DataType>(std::move(type));
}

// Splits a unitless string such as '3 days' into the amount '3' and the unit Day. An interval that
// already has a unit, has no string literal, or holds text of another shape is returned unchanged.
Expression duckdb_rewrite_interval(ast::Interval interval) {
  const std::string* text =
      interval.unit || !interval.this_ ? nullptr : string_literal_text(*interval.this_);
  if (!text) return Expression::make<Kind::Interval>(std::move(interval));
  std::string_view t = trim_space(*text);
  // A leading minus stays part of the amount, while `digits` marks where the number itself must
  // start. For '-1.5 hours', `digits` is 1 and the scan ends with `i` at 4.
  std::size_t i = t.starts_with('-') ? 1 : 0;
  const std::size_t digits = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  // The space before the unit is optional, so '3days' and '3 days' both leave 'days'.
  std::string_view rest = trim_space(t.substr(i));
  // Starts false for an empty rest, so a bare '3' gets no unit. A compound such as '1 day 2 hours'
  // fails on its spaces and digit and stays whole.
  bool letters = !rest.empty();
  for (char c : rest) letters = letters && std::isalpha(static_cast<unsigned char>(c));
  if (i == digits || !letters) return Expression::make<Kind::Interval>(std::move(interval));
  const std::string upper = gen::to_upper(rest);
  for (const UnitWord& w : kUnitWords) {
    // A word missing from the table, as in '3 fortnights', lets the loop run out with the interval
    // untouched.
    if (w.word != upper) continue;
    // The amount is copied into its own string before the old literal is replaced, since `t` views
    // that literal's text. Leaving the loop right after keeps `t` from being read again.
    interval.this_ = make_string(std::string(t.substr(0, i)));
    interval.unit = ast::IntervalUnitSpec::Simple{.unit = w.unit};
    break;
  }
  return Expression::make<Kind::Interval>(std::move(interval));
}

// Needs two arguments, as both are indexed without a check. The unit may be a bare word, parsed as
// an identifier or column, or a string literal; with any other expression the unit is unknown here
// and the call stays DATE_PART with its arguments in place.
Expression duckdb_rewrite_date_part(std::vector<Expression> args) {
  std::string name;
  if (auto* id = args[0].try_get<Kind::Identifier>())
    name = id->name;
  else if (auto* column = args[0].try_get<Kind::Column>())
    name = column->name.name;
  else if (const std::string* text = string_literal_text(args[0]))
    name = *text;
  else
    return make_call("DATE_PART", std::move(args));
  const std::string upper = gen::to_upper(name);
  // A reference into `args`; each path moves it once into its result, and the TIMESTAMP_NS path
  // refills it with the cast before moving it again.
  Expression& value = args[1];
  for (const PartField& p : kPartFields)
    if (upper == p.name) return extract_of(p.field, std::move(value));
  // EPOCH_SECOND, for example, becomes EPOCH(v) cast to BigInt, and WEEKISO becomes STRFTIME(v,
  // '%V') cast to Int.
  for (const PartCall& p : kPartCalls) {
    if (upper != p.name) continue;
    Expression call;
    if (p.format.empty()) {
      call = make_call(p.call, std::move(value));
    } else {
      // The cast wraps the value before formatting, as a plain DuckDB TIMESTAMP holds only
      // microseconds and the nanosecond format needs the finer type.
      if (p.format == "%n")
        value = make_cast(std::move(value), DataType(DataType::Custom{.name = "TIMESTAMP_NS"}));
      call = make_call(p.call, std::move(value), make_string(std::string(p.format)));
    }
    if (p.cast == PartCall::Cast::Int) return make_cast(std::move(call), DataType(DataType::Int{}));
    if (p.cast == PartCall::Cast::BigInt)
      return make_cast(std::move(call), DataType(DataType::BigInt{}));
    return call;
  }
  // A name in neither table is still written as an extraction, with the upper-cased name as its
  // field: 'decade' gives the field DECADE.
  return extract_of(F::Custom{upper}, std::move(value));
}

}  // namespace tessoran::rewrites
