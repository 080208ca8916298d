// Snowflake's data types and intervals: vendor type names in Snowflake's spelling, intervals as one
// text of amount and unit.
#include <algorithm>
#include <cctype>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace snowflake_types {

// Custom and vendor type names → Snowflake's type.
struct TypeName {
  // Upper-case spelling, because the lookup upper-cases the incoming name and compares the whole
  // of it.
  std::string_view from;
  // A function instead of a value, so that the table can be constexpr while a type holding a
  // std::string is built on a match.
  DataType (*to)();
};
DataType varchar() { return DataType::VarChar{}; }
// NUMBER's default in Snowflake, written out: 38 digits and no fraction.
DataType number() { return DataType::Decimal{.precision = 38, .scale = 0}; }
DataType double_type() { return DataType::Double{}; }
DataType int_type() { return DataType::Int{}; }
// The name is passed by reference because a string_view cannot be a template argument by value; a
// reference needs an object of static storage, hence the named constants below.
template <const std::string_view& Name>
DataType custom() {
  return DataType::Custom{.name = std::string(Name)};
}
// Declared ahead of the table, whose custom<...> entries bind to these objects.
constexpr std::string_view kObject = "OBJECT", kTz = "TIMESTAMPTZ", kNtz = "TIMESTAMPNTZ",
                           kLtz = "TIMESTAMPLTZ";
constexpr TypeName kTypeNames[] = {
    {"BIGDECIMAL", double_type},
    {"BIGNUMERIC", double_type},
    {"BYTEINT", int_type},
    {"CHAR VARYING", varchar},
    {"CHARACTER VARYING", varchar},
    {"NATIONAL CHAR", varchar},
    {"NATIONAL CHARACTER VARYING", varchar},
    {"NCHAR", varchar},
    {"NCHAR VARYING", varchar},
    {"NESTED", custom<kObject>},
    {"NVARCHAR", varchar},
    {"NVARCHAR2", varchar},
    {"SQL_DOUBLE", double_type},
    {"SQL_VARCHAR", varchar},
    {"STRING", varchar},
    {"TIMESTAMP_LTZ", custom<kLtz>},
    {"TIMESTAMP_NTZ", custom<kNtz>},
    {"TIMESTAMP_TZ", custom<kTz>},
    {"VARCHAR2", varchar},
};

// `word` is an accepted spelling in upper case, `unit` the singular name written in its place.
struct IntervalWord {
  std::string_view word;
  std::string_view unit;
};
// Unit words of an interval text ('2 days'), sorted; a lone M is minutes.
constexpr IntervalWord kIntervalWords[] = {
    {"D", "DAY"},
    {"DAY", "DAY"},
    {"DAYS", "DAY"},
    {"H", "HOUR"},
    {"HOUR", "HOUR"},
    {"HOURS", "HOUR"},
    {"M", "MINUTE"},
    {"MICROSECOND", "MICROSECOND"},
    {"MICROSECONDS", "MICROSECOND"},
    {"MILLISECOND", "MILLISECOND"},
    {"MILLISECONDS", "MILLISECOND"},
    {"MINUTE", "MINUTE"},
    {"MINUTES", "MINUTE"},
    {"MONTH", "MONTH"},
    {"MONTHS", "MONTH"},
    {"MS", "MILLISECOND"},
    {"NANOSECOND", "NANOSECOND"},
    {"NANOSECONDS", "NANOSECOND"},
    {"NS", "NANOSECOND"},
    {"Q", "QUARTER"},
    {"QUARTER", "QUARTER"},
    {"QUARTERS", "QUARTER"},
    {"S", "SECOND"},
    {"SECOND", "SECOND"},
    {"SECONDS", "SECOND"},
    {"US", "MICROSECOND"},
    {"W", "WEEK"},
    {"WEEK", "WEEK"},
    {"WEEKS", "WEEK"},
    {"Y", "YEAR"},
    {"YEAR", "YEAR"},
    {"YEARS", "YEAR"},
};

// The binary search in `interval_unit_word` relies on this order, so a row added out of place
// stops the build instead of making lookups miss.
static_assert(std::is_sorted(std::begin(kIntervalWords), std::end(kIntervalWords),
                             [](const IntervalWord& a, const IntervalWord& b) {
                               return a.word < b.word;
                             }));

// Expects upper-case input and gives an empty view for an unknown word. The result points at the
// table's literals and not into `upper`, so a caller may pass a temporary string.
std::string_view interval_unit_word(std::string_view upper) {
  auto found =
      std::lower_bound(std::begin(kIntervalWords), std::end(kIntervalWords), upper,
                       [](const IntervalWord& w, std::string_view key) { return w.word < key; });
  // lower_bound stops at the first word not less than the key, so equality is still to be checked:
  // DAYZ lands on H and gives "".
  return found != std::end(kIntervalWords) && found->word == upper ? found->unit : "";
}

// The length of a number at the start of `text`: an optional minus, digits, optionally a point
// and more digits; 0 when there is none.
std::size_t number_prefix(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  // Where the digits must begin: after the minus, if there is one. No progress past this point
  // means no number, so "-" and ".5" both give 0.
  const std::size_t digits = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  if (i == digits) return 0;
  // The point counts only with a digit behind it: "-2.5 days" gives 4, while "2.x" gives 1 and
  // leaves ".x" to the caller.
  if (i + 1 < text.size() && text[i] == '.' &&
      std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
    ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  }
  return i;
}

// The result is a view into the caller's buffer and lives no longer than it does.
std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\n\r");
  // Blank text ends here; past this line a non-blank character exists, so the search from the end
  // cannot fail.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\n\r") - first + 1);
}

}  // namespace snowflake_types

Expression snowflake_rewrite_data_type(DataType type) {
  return Expression::make<Kind::DataType>(snowflake_data_type(std::move(type)));
}

// The steps run in sequence on the same value, and types that match none of them come back as
// given.
DataType snowflake_data_type(DataType type) {
  if (type.is<DataType::Blob>()) type = DataType::VarBinary{};
  if (type.is<DataType::Float>()) type = DataType::Double{};
  if (type.is<DataType::Text>()) type = DataType::VarChar{};
  // Applies when both are missing: a bare DECIMAL becomes DECIMAL(38, 0), while DECIMAL(10) keeps
  // its own precision.
  if (auto* d = type.if_<DataType::Decimal>(); d && !d->precision && !d->scale)
    type = snowflake_types::number();
  if (auto* c = type.if_<DataType::Custom>()) {
    const std::string upper = gen::to_upper(c->name);
    auto found =
        std::find_if(std::begin(snowflake_types::kTypeNames), std::end(snowflake_types::kTypeNames),
                     [&](const snowflake_types::TypeName& t) { return t.from == upper; });
    if (found != std::end(snowflake_types::kTypeNames)) type = found->to();
  }
  return type;
}

// Snowflake reads an interval as one text of amount and unit: '2 days' becomes '2 DAY', and
// INTERVAL 2 DAY the same text.
Expression snowflake_rewrite_interval(ast::Interval interval) {
  // `text` and `literal` refer to the amount held in `interval.this_`, so they may be read only
  // until that member is replaced.
  const std::string* text = interval.this_ ? string_literal_text(*interval.this_) : nullptr;
  const auto* literal = interval.this_ ? interval.this_->try_get<Kind::Literal>() : nullptr;
  if (interval.unit) {
    const auto* simple = interval.unit->if_<ast::IntervalUnitSpec::Simple>();
    // The number must fill the whole trimmed literal: '2' and 2 pass, but '1-2' stops after its
    // first digit and the interval is left alone.
    const bool number = literal && (literal->kind == ast::LiteralKind::Number || text) &&
                        !literal->text.empty() &&
                        snowflake_types::number_prefix(snowflake_types::trim(literal->text)) ==
                            snowflake_types::trim(literal->text).size();
    if (!simple || !number) return Expression::make<Kind::Interval>(std::move(interval));
    // The new text is complete before the assignment replaces the literal it was read from.
    interval.this_ = make_string(std::string(snowflake_types::trim(literal->text)) + " " +
                                 std::string(interval_unit_name(simple->unit)));
    // The unit now stands inside the text; left set, it would be given twice.
    interval.unit.reset();
    return Expression::make<Kind::Interval>(std::move(interval));
  }
  if (!text) return Expression::make<Kind::Interval>(std::move(interval));
  const std::string_view t = snowflake_types::trim(*text);
  const std::size_t prefix = snowflake_types::number_prefix(t);
  const std::string_view rest = snowflake_types::trim(t.substr(prefix));
  // Just one amount and one word qualify. '1.5h' passes with the rest "h"; '2' has no word, and '1
  // day 2 hours' leaves a rest with blanks and a digit, so both stay as written.
  if (prefix == 0 || rest.empty() || !std::all_of(rest.begin(), rest.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c));
      }))
    return Expression::make<Kind::Interval>(std::move(interval));
  const std::string_view unit = snowflake_types::interval_unit_word(gen::to_upper(rest));
  if (unit.empty()) return Expression::make<Kind::Interval>(std::move(interval));
  interval.this_ = make_string(std::string(t.substr(0, prefix)) + " " + std::string(unit));
  return Expression::make<Kind::Interval>(std::move(interval));
}

}  // namespace tessoran::rewrites
