#include "rewrites/common/date_unit_calls.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ast/all.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DateTimeField;
using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;

// The EXTRACT field of a unit whose number is the same in every dialect. Weeks and weekdays are
// counted from different days in different dialects and stay as written.
std::optional<DateTimeField> same_everywhere_field(IntervalUnit unit) {
  switch (unit) {
    case IntervalUnit::Year: return DateTimeField::Year{};
    case IntervalUnit::Quarter: return DateTimeField::Quarter{};
    case IntervalUnit::Month: return DateTimeField::Month{};
    case IntervalUnit::Day: return DateTimeField::Day{};
    case IntervalUnit::Hour: return DateTimeField::Hour{};
    case IntervalUnit::Minute: return DateTimeField::Minute{};
    case IntervalUnit::Second: return DateTimeField::Second{};
    default: return std::nullopt;
  }
}

// A unit word of DATEPART that names the day of the year (T-SQL's `y` too).
bool is_day_of_year(std::string_view word, dialects::UnitLetters letters) {
  return word == "DAYOFYEAR" || word == "DOY" || word == "DY" ||
         (word == "Y" && letters == dialects::UnitLetters::TSql);
}

// A unit word of DATEDIFF or DATEADD, with the letters the shared table leaves out (they name
// different units in different dialects) read as the source reads them.
std::optional<IntervalUnit> source_unit(const Expression& arg, dialects::UnitLetters letters) {
  if (std::optional<IntervalUnit> unit = unit_of_argument(arg)) return unit;
  using L = dialects::UnitLetters;
  struct Letter {
    std::string_view word;
    L letters;
    IntervalUnit unit;
  };
  static constexpr Letter kLetters[] = {
      {"M", L::TSql, IntervalUnit::Month},     {"Y", L::TSql, IntervalUnit::Day},
      {"W", L::TSql, IntervalUnit::Day},       {"DY", L::TSql, IntervalUnit::Day},
      {"DW", L::TSql, IntervalUnit::Day},      {"N", L::TSql, IntervalUnit::Minute},
      {"S", L::TSql, IntervalUnit::Second},    {"M", L::Snowflake, IntervalUnit::Minute},
      {"Y", L::Snowflake, IntervalUnit::Year}, {"W", L::Snowflake, IntervalUnit::Week},
      {"H", L::Snowflake, IntervalUnit::Hour}, {"S", L::Snowflake, IntervalUnit::Second},
  };
  const std::string word = unit_text(arg);
  for (const Letter& l : kLetters)
    if (l.letters == letters && l.word == word) return l.unit;
  return std::nullopt;
}

ast::OptExpr portable_call(ast::Function& call, const dialects::DialectSemantics& source) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  if ((name == "DATE_DIFF" || name == "DATEDIFF" || name == "DATETIME_DIFF" ||
       name == "TIMESTAMP_DIFF") &&
      a.size() == 3 && !source_unit(a[0], source.unit_letters)) {
    const std::optional<IntervalUnit> unit = unit_of_argument(a[2]);
    if (!unit) return std::nullopt;
    std::vector<Expression> args;
    args.push_back(make_identifier(std::string(interval_unit_name(*unit))));
    args.push_back(std::move(a[1]));
    args.push_back(std::move(a[0]));
    return make_call("DATEDIFF", std::move(args));
  }
  if ((name == "DATEDIFF" || name == "DATEADD") && a.size() == 3) {
    // Short unit words (mm, dd, yy) spelt out, as the targets' rules read units.
    const std::optional<IntervalUnit> unit = source_unit(a[0], source.unit_letters);
    if (!unit) return std::nullopt;
    a[0] = make_identifier(std::string(interval_unit_name(*unit)));
    if (name == "DATEDIFF" && source.datediff_whole_units)
      return make_call("TIMESTAMPDIFF", std::move(a));
    return std::nullopt;
  }
  if ((name == "DATEPART" || name == "DATE_PART") && a.size() == 2) {
    const std::optional<IntervalUnit> unit = unit_of_argument(a[0]);
    std::optional<DateTimeField> field = unit ? same_everywhere_field(*unit) : std::nullopt;
    if (is_day_of_year(unit_text(a[0]), source.unit_letters)) field = DateTimeField::DayOfYear{};
    if (!field) return std::nullopt;
    return Expression::make<Kind::Extract>(
        ast::ExtractFunc{.this_ = std::move(a[1]), .field = *field});
  }
  return std::nullopt;
}

}  // namespace

void make_date_unit_call_portable(Expression& node, const dialects::DialectSemantics& source) {
  if (auto* call = node.try_get<Kind::Function>()) {
    if (ast::OptExpr portable = portable_call(*call, source)) node = std::move(*portable);
    return;
  }
  auto* last_day = node.try_get<Kind::LastDay>();
  if (last_day && last_day->unit && last_day->unit->is<DateTimeField::Month>())
    last_day->unit.reset();
}

}  // namespace tessoran::rewrites
