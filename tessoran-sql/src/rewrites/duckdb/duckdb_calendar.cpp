// DuckDB rewrites of calendar calls: month arithmetic that keeps the end of the month, the next
// and previous weekday, the last day of a period, time slices and times built from parts.
#include <algorithm>
#include <array>
#include <utility>

#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::DateTimeField;
using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;

namespace duckdb_calendar {

Expression extract(DateTimeField field, Expression from) {
  return Expression::make<Kind::Extract>(
      ast::ExtractFunc{.this_ = std::move(from), .field = std::move(field)});
}

// Filled with push_back because the elements of an initializer list are const and cannot be moved
// out.
Expression call3(std::string_view name, Expression a, Expression b, Expression c) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  args.push_back(std::move(c));
  return make_call(name, std::move(args));
}

// The upper-cased name of an identifier or column, the text of a string literal when
// `strings` is set, or empty.
std::string unit_word(const Expression& e, bool strings) {
  // A bare unit word can arrive as an identifier or as a column. For a column only its own name
  // counts, and a table qualifier is ignored.
  if (const auto* id = e.try_get<Kind::Identifier>()) return upper_name(id->name);
  if (const auto* column = e.try_get<Kind::Column>()) return upper_name(column->name.name);
  if (const std::string* text = string_literal_text(e); text && strings) return upper_name(*text);
  return {};
}

// ADD_MONTHS(d, n): when d is the last day of its month, so is the result, of d's type.
Expression add_months(Expression date, Expression months) {
  // The type to return is read before the date is wrapped below, so a plain string, which gets a
  // TIMESTAMP cast of its own, is not cast back at the end.
  std::optional<DataType> cast_type;
  if (const auto* cast = date.try_get<Kind::Cast>()) cast_type = cast->to;
  if (const auto* literal = date.try_get<Kind::Literal>();
      literal && literal->kind == ast::LiteralKind::Date)
    cast_type = DataType::Date{};
  if (string_literal_text(date)) date = make_cast(std::move(date), DataType(DataType::Timestamp{}));
  const auto* cast = months.try_get<Kind::Cast>();
  const auto* neg = months.try_get<Kind::Neg>();
  Expression step;
  // A fractional count is rounded to whole months first: 1.5 becomes TO_MONTHS(CAST(ROUND(1.5) AS
  // INT)), two months. The minus sign may be a Neg node around the number, so its operand is
  // tested as well.
  if (is_fractional_number(months) || (cast && cast->to.is<DataType::Decimal>()) ||
      (neg && is_fractional_number(neg->this_))) {
    step = make_call("TO_MONTHS",
                     make_cast(make_call("ROUND", std::move(months)), DataType(DataType::Int{})));
  } else {
    const ast::Literal* literal = number_literal(months);
    // Negative and NULL amounts go in parentheses, as in INTERVAL (-1) MONTH. The parentheses also
    // hide a literal from duckdb_interval, which would otherwise turn it into a string. The flag
    // is worked out before months is moved.
    const bool negative =
        (literal && literal->text.starts_with('-')) || neg || months.is(Kind::Null);
    step = duckdb_interval(negative ? make_paren(std::move(months)) : std::move(months),
                           IntervalUnit::Month);
  }
  // Builds CASE WHEN LAST_DAY(d) = d THEN LAST_DAY(d + step) ELSE d + step END. For 2024-02-29
  // plus one month the sum is 2024-03-29, and the first branch lifts it to 2024-03-31. The date
  // expression appears four times in the output, so each use but the last is a clone.
  Expression sum = make_binary(Kind::Add, date.clone(), std::move(step));
  Expression month_end = make_call("LAST_DAY", date.clone());
  Expression at_month_end = make_binary(Kind::Eq, std::move(month_end), std::move(date));
  Expression sum_month_end = make_call("LAST_DAY", sum.clone());
  Expression result = make_case(std::move(at_month_end), std::move(sum_month_end), std::move(sum));
  // LAST_DAY yields a DATE while adding an interval to a date can yield a TIMESTAMP, so a known
  // input type is restored by a cast.
  return cast_type ? make_cast(std::move(result), std::move(*cast_type)) : std::move(result);
}

// LAST_DAY(d, unit) for an unquoted unit; any other second argument keeps the call.
Expression last_day(Expression date, Expression unit) {
  // A quoted unit leaves the word empty, matches no branch and ends in the two-argument call at
  // the bottom.
  const std::string word =
      unit.is(Kind::Identifier) || unit.is(Kind::Column) ? unit_word(unit, false) : "";
  if (word == "YEAR")
    return call3("MAKE_DATE", extract(DateTimeField::Year{}, std::move(date)), make_number("12"),
                 make_number("31"));
  // Quarter times 3 is the quarter's last month: a day in August is in quarter 3, giving month 9,
  // and LAST_DAY of September 1st is September 30th. The product is built in its own statement
  // from a clone, since date is moved in the next one.
  if (word == "QUARTER") {
    Expression quarter_month = make_binary(
        Kind::Mul, extract(DateTimeField::Custom{"QUARTER"}, date.clone()), make_number("3"));
    return make_call("LAST_DAY", call3("MAKE_DATE", extract(DateTimeField::Year{}, std::move(date)),
                                       std::move(quarter_month), make_number("1")));
  }
  if (word == "MONTH") return make_call("LAST_DAY", std::move(date));
  if (word == "WEEK") {
    // Days left until Sunday, with DuckDB's DAYOFWEEK running from 0 for Sunday to 6 for Saturday.
    // Wednesday gives (7 - 3) % 7 = 4. Sunday gives 7 % 7 = 0 and stays put; without the modulo it
    // would move a whole week.
    Expression days = make_paren(make_binary(
        Kind::Mod,
        make_paren(make_binary(Kind::Sub, make_number("7"),
                               extract(DateTimeField::Custom{"DAYOFWEEK"}, date.clone()))),
        make_number("7")));
    return make_cast(make_binary(Kind::Add, std::move(date),
                                 duckdb_interval(std::move(days), IntervalUnit::Day)),
                     DataType(DataType::Date{}));
  }
  return make_call("LAST_DAY", std::move(date), std::move(unit));
}

// The position plus one is the ISODOW number, Monday 1 to Sunday 7, so the order carries meaning.
constexpr std::array<std::string_view, 7> kWeekdays{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

// The ISO number of the weekday a name starts with: a literal for a known string, else a CASE.
Expression weekday_number(const Expression& day) {
  // Two letters are enough to tell the weekdays apart: 'friday' gives FR and the number 5. A
  // shorter or unmatched text falls through to the CASE.
  if (const std::string* text = string_literal_text(day); text && text->size() >= 2) {
    const std::string prefix = upper_name(text->substr(0, 2));
    for (std::size_t i = 0; i < kWeekdays.size(); ++i)
      if (prefix == kWeekdays[i]) return make_number(std::to_string(i + 1));
  }
  // The CASE has no ELSE, so a name that matches no prefix gives NULL, and the date computed from
  // it is NULL too.
  ast::Case c;
  for (std::size_t i = 0; i < kWeekdays.size(); ++i) {
    Expression upper = Expression::make<Kind::Upper>(ast::UnaryFunc{.this_ = day.clone()});
    c.whens.emplace_back(
        make_call("STARTS_WITH", std::move(upper), make_string(std::string(kWeekdays[i]))),
        make_number(std::to_string(i + 1)));
  }
  return Expression::make<Kind::Case>(std::move(c));
}

// NEXT_DAY(d, w) and PREVIOUS_DAY(d, w): d moved 1 to 7 days to the named weekday.
Expression next_or_previous_day(Expression date, const Expression& day, bool next) {
  // The distance is (diff + 6) % 7 + 1. From Wednesday (3) to the next Friday (5) that is (2 + 6)
  // % 7 + 1 = 2 days; on the named weekday itself it is 6 % 7 + 1 = 7, not 0. As diff is at least
  // -6, adding 6 keeps the dividend from going negative, where % would return a negative
  // remainder. For the previous day the operands of the difference swap and the days are
  // subtracted.
  Expression target = weekday_number(day);
  Expression today = make_call("ISODOW", date.clone());
  Expression diff = next ? make_binary(Kind::Sub, std::move(target), std::move(today))
                         : make_binary(Kind::Sub, std::move(today), std::move(target));
  Expression days = make_paren(make_binary(
      Kind::Add,
      make_paren(make_binary(
          Kind::Mod,
          make_paren(make_binary(Kind::Add, make_paren(std::move(diff)), make_number("6"))),
          make_number("7"))),
      make_number("1")));
  return make_cast(make_binary(next ? Kind::Add : Kind::Sub, std::move(date),
                               duckdb_interval(std::move(days), IntervalUnit::Day)),
                   DataType(DataType::Date{}));
}

struct SliceUnit {
  std::string_view word;
  IntervalUnit unit;
};
constexpr SliceUnit kSliceUnits[] = {
    {"YEAR", IntervalUnit::Year},     {"QUARTER", IntervalUnit::Quarter},
    {"MONTH", IntervalUnit::Month},   {"WEEK", IntervalUnit::Week},
    {"DAY", IntervalUnit::Day},       {"HOUR", IntervalUnit::Hour},
    {"MINUTE", IntervalUnit::Minute}, {"SECOND", IntervalUnit::Second},
};

// TIME_SLICE(e, n, unit [, 'START' | 'END']) as a TIME_BUCKET, shifted by one slice for 'END'.
Expression time_slice(std::vector<Expression>& a) {
  // Day is what remains when the word is not in kSliceUnits or the unit argument has no readable
  // word.
  IntervalUnit unit = IntervalUnit::Day;
  const std::string word = unit_word(a[2], true);
  for (const SliceUnit& u : kSliceUnits)
    if (u.word == word) unit = u.unit;
  // Both arguments are cloned because they are needed again for 'END': a[1] as the shift and a[0]
  // to look at its type.
  Expression bucket = make_call("TIME_BUCKET", duckdb_interval(a[1].clone(), unit), a[0].clone());
  const std::string* kind = a.size() >= 4 ? string_literal_text(a[3]) : nullptr;
  // Without a fourth argument, or with one other than a literal END in any case, the start of the
  // slice is returned.
  if (!kind || upper_name(*kind) != "END") return bucket;
  Expression end =
      make_binary(Kind::Add, std::move(bucket), duckdb_interval(std::move(a[1]), unit));
  // Adding the interval can turn a DATE into a TIMESTAMP, so an input explicitly cast to DATE gets
  // that type back. For other inputs the type is not visible here.
  const auto* cast = a[0].try_get<Kind::Cast>();
  if (cast && cast->to.is<DataType::Date>()) return make_cast(std::move(end), cast->to);
  return end;
}

// TIME_FROM_PARTS(h, m, s [, ns]): MAKE_TIME for parts in range, else midnight plus the seconds,
// so that overflowing parts carry as they do in the source dialect.
Expression time_from_parts(std::vector<Expression>& a) {
  // Four parts take the additive route even when all are in range, since the range check applies
  // to three only. There, 1 hour and 75 minutes end up as 02:15:00.
  if (a.size() == 3 && time_parts_in_range(a)) return make_call("MAKE_TIME", std::move(a));
  Expression seconds = seconds_of_time_parts(a);
  // The fourth part is nanoseconds, scaled to a fraction of a second: 500000000 adds 0.5.
  if (a.size() == 4)
    seconds = make_binary(
        Kind::Add, std::move(seconds),
        make_paren(make_binary(Kind::Div, std::move(a[3]), make_number("1000000000.0"))));
  return make_binary(Kind::Add, make_cast(make_string("00:00:00"), DataType(DataType::Time{})),
                     duckdb_interval(make_paren(std::move(seconds)), IntervalUnit::Second));
}

// Unit words of DATEADD-style calls: the interval unit and the factor the amount is scaled by.
struct AddUnit {
  std::string_view word;
  ast::IntervalUnit unit;
  std::string_view factor;  // empty: the amount as given
};
// Words are compared exactly with what unit_text returns. Weeks and quarters are expressed through
// a smaller unit, 7 days and 3 months. Nanoseconds are absent because date_add handles them before
// it searches this table.
constexpr AddUnit kAddUnits[] = {
    {"YEAR", ast::IntervalUnit::Year, ""},
    {"YYYY", ast::IntervalUnit::Year, ""},
    {"YY", ast::IntervalUnit::Year, ""},
    {"MONTH", ast::IntervalUnit::Month, ""},
    {"MON", ast::IntervalUnit::Month, ""},
    {"MM", ast::IntervalUnit::Month, ""},
    {"HOUR", ast::IntervalUnit::Hour, ""},
    {"HH", ast::IntervalUnit::Hour, ""},
    {"MINUTE", ast::IntervalUnit::Minute, ""},
    {"MIN", ast::IntervalUnit::Minute, ""},
    {"MI", ast::IntervalUnit::Minute, ""},
    {"SECOND", ast::IntervalUnit::Second, ""},
    {"SEC", ast::IntervalUnit::Second, ""},
    {"SS", ast::IntervalUnit::Second, ""},
    {"MILLISECOND", ast::IntervalUnit::Millisecond, ""},
    {"MS", ast::IntervalUnit::Millisecond, ""},
    {"MICROSECOND", ast::IntervalUnit::Microsecond, ""},
    {"US", ast::IntervalUnit::Microsecond, ""},
    {"MCS", ast::IntervalUnit::Microsecond, ""},
    {"DAY", ast::IntervalUnit::Day, ""},
    {"DD", ast::IntervalUnit::Day, ""},
    {"D", ast::IntervalUnit::Day, ""},
    {"WEEK", ast::IntervalUnit::Day, "7"},
    {"WK", ast::IntervalUnit::Day, "7"},
    {"WW", ast::IntervalUnit::Day, "7"},
    {"QUARTER", ast::IntervalUnit::Month, "3"},
    {"QTR", ast::IntervalUnit::Month, "3"},
    {"QQ", ast::IntervalUnit::Month, "3"},
    {"Q", ast::IntervalUnit::Month, "3"},
};

DataType timestamp_ns() { return DataType::Custom{.name = "TIMESTAMP_NS"}; }

// DATEADD(unit, amount, ts) as ts + INTERVAL amount UNIT (nanoseconds through EPOCH_NS).
Expression date_add(std::vector<Expression> a) {
  const std::string unit = unit_text(a[0]);
  Expression amount = std::move(a[1]);
  Expression ts = std::move(a[2]);
  // DuckDB intervals resolve only to microseconds, so nanoseconds are added as an integer to the
  // epoch count and turned back into a timestamp.
  if (unit == "NANOSECOND" || unit == "NS")
    return make_call(
        "MAKE_TIMESTAMP_NS",
        make_binary(Kind::Add, make_call("EPOCH_NS", duckdb_cast(std::move(ts), timestamp_ns())),
                    std::move(amount)));
  // Any other word (DAY, DD, 'fortnight', an expression) counts days.
  static constexpr AddUnit kDays{"DAY", ast::IntervalUnit::Day, ""};
  const AddUnit* found = &kDays;
  for (const AddUnit& u : kAddUnits)
    if (u.word == unit) found = &u;
  const ast::IntervalUnit interval_unit = found->unit;
  // Two weeks become the product 2 * 7 in days. Being a product and not a literal, it passes
  // through duckdb_interval without being quoted.
  if (!found->factor.empty())
    amount = make_binary(Kind::Mul, std::move(amount), make_number(std::string(found->factor)));
  return make_binary(Kind::Add, std::move(ts), duckdb_interval(std::move(amount), interval_unit));
}

// DATEDIFF(unit, start, end) as DATE_DIFF('UNIT', start, end), weeks counted between week starts.
Expression date_diff(std::vector<Expression> a) {
  const std::string unit = unit_text(a[0]);
  Expression start = std::move(a[1]);
  Expression end = std::move(a[2]);
  // Truncating both ends to their Monday makes the result the number of week starts crossed:
  // Sunday 2024-01-07 to Monday 2024-01-08 becomes 2024-01-01 to 2024-01-08, one week.
  if (unit == "WEEK" || unit == "WK") {
    auto week_start = [](Expression e) {
      return make_call("DATE_TRUNC", make_string("WEEK"),
                       duckdb_cast(std::move(e), DataType(DataType::Date{})));
    };
    std::vector<Expression> args;
    args.push_back(make_string("WEEK"));
    args.push_back(week_start(std::move(start)));
    args.push_back(week_start(std::move(end)));
    return make_call("DATE_DIFF", std::move(args));
  }
  // The operands swap places, as the call names the start first but the difference is end minus
  // start.
  if (unit == "NS" || unit == "NANOSECOND")
    return make_binary(Kind::Sub,
                       make_call("EPOCH_NS", duckdb_cast(std::move(end), timestamp_ns())),
                       make_call("EPOCH_NS", duckdb_cast(std::move(start), timestamp_ns())));
  auto as_date = [](Expression e) {
    return string_literal_text(e) ? duckdb_cast(std::move(e), DataType(DataType::Date{}))
                                  : std::move(e);
  };
  std::vector<Expression> args;
  args.push_back(make_string(unit));
  args.push_back(as_date(std::move(start)));
  args.push_back(as_date(std::move(end)));
  return make_call("DATE_DIFF", std::move(args));
}

// TIMESTAMPDIFF(unit, start, end): the whole units elapsed from start to end (negative when end
// is earlier). DATE_SUB counts them for units of a fixed length; for months and longer it takes
// a month's last day to the next month's as a whole month, so months are counted here as the
// month boundaries crossed, less one where the end's day and time of its month fall short of the
// start's (more one going backwards). Other unit words keep the call.
ast::OptExpr elapsed_difference(std::vector<Expression>& a) {
  const std::string unit = unit_text(a[0]);
  // Zero marks a unit that is not made of months and selects the DATE_SUB path.
  const int months_per_unit = unit == "MONTH" ? 1 : unit == "QUARTER" ? 3 : unit == "YEAR" ? 12 : 0;
  auto timestamp = [](Expression e) { return duckdb_cast(std::move(e), DataType::Timestamp{}); };
  if (months_per_unit == 0) {
    constexpr std::string_view kFixed[] = {"MICROSECOND", "SECOND", "MINUTE",
                                           "HOUR",        "DAY",    "WEEK"};
    // This return comes before any argument is moved. The list was passed by reference, so the
    // call that is kept still has its arguments.
    if (std::find(std::begin(kFixed), std::end(kFixed), unit) == std::end(kFixed))
      return std::nullopt;
    return call3("DATE_SUB", make_string(unit), timestamp(std::move(a[1])),
                 timestamp(std::move(a[2])));
  }
  Expression start = timestamp(std::move(a[1]));
  Expression end = timestamp(std::move(a[2]));
  // The interval since the start of the month, that is the day and time within it, which lets two
  // dates in different months be compared.
  auto into_month = [](const Expression& e) {
    return make_paren(make_binary(Kind::Sub, e.clone(),
                                  make_call("DATE_TRUNC", make_string("MONTH"), e.clone())));
  };
  auto both = [](Expression x, Expression y) {
    return make_binary(Kind::And, std::move(x), std::move(y));
  };
  // The correction to subtract from the boundary count. From January 31st to February 29th, 2024
  // one boundary is crossed, but 28 days into the month is less than 30, so the result is 1 - 1 =
  // 0. Backwards, from March 15th to January 20th, the count is -2 and 19 days exceed 14, so it is
  // -2 + 1 = -1.
  ast::Case short_month;
  short_month.whens.emplace_back(both(make_binary(Kind::Gte, end.clone(), start.clone()),
                                      make_binary(Kind::Lt, into_month(end), into_month(start))),
                                 make_number("1"));
  short_month.whens.emplace_back(both(make_binary(Kind::Lt, end.clone(), start.clone()),
                                      make_binary(Kind::Gt, into_month(end), into_month(start))),
                                 make_number("-1"));
  // With a NULL on either side neither condition holds and this 0 is used; the result is still
  // NULL through DATE_DIFF.
  short_month.else_ = make_number("0");
  Expression months = make_binary(
      Kind::Sub, call3("DATE_DIFF", make_string("MONTH"), std::move(start), std::move(end)),
      Expression::make<Kind::Case>(std::move(short_month)));
  if (months_per_unit == 1) return months;
  // TRUNC drops the fraction towards zero in both directions: 14 months are 1 year, and -4 months
  // are -1 quarter, where FLOOR would give -2. The cast makes the result an integer again.
  Expression units = make_binary(Kind::Div, make_paren(std::move(months)),
                                 make_number(std::to_string(months_per_unit)));
  return duckdb_cast(make_call("TRUNC", std::move(units)), DataType::BigInt{});
}

using OptExpr = ast::OptExpr;
constexpr std::size_t N = kAnyCount;

// This and the functions below adapt the rewrites to the signature stored in kRules. They index
// the arguments without a check and rely on the argument counts in their rows.
Result<OptExpr> add_months_rule(std::string_view, ast::Function& call) {
  return add_months(std::move(call.args[0]), std::move(call.args[1]));
}

Result<OptExpr> last_day_rule(std::string_view, ast::Function& call) {
  return last_day(std::move(call.args[0]), std::move(call.args[1]));
}

Result<OptExpr> next_day_rule(std::string_view name, ast::Function& call) {
  // One rule serves two rows, so the name picks the direction; whatever is not exactly NEXT_DAY
  // goes backwards. The weekday is passed by reference because it may be cloned once per CASE
  // branch.
  return next_or_previous_day(std::move(call.args[0]), call.args[1], name == "NEXT_DAY");
}

Result<OptExpr> time_slice_rule(std::string_view, ast::Function& call) {
  return time_slice(call.args);
}

Result<OptExpr> time_from_parts_rule(std::string_view, ast::Function& call) {
  return time_from_parts(call.args);
}

Result<OptExpr> date_add_rule(std::string_view, ast::Function& call) {
  return date_add(std::move(call.args));
}

Result<OptExpr> date_diff_rule(std::string_view, ast::Function& call) {
  return date_diff(std::move(call.args));
}

Result<OptExpr> elapsed_difference_rule(std::string_view, ast::Function& call) {
  return elapsed_difference(call.args);
}

Result<OptExpr> date_part_rule(std::string_view, ast::Function& call) {
  return duckdb_rewrite_date_part(std::move(call.args));
}

// The two numbers are the least and greatest argument counts. DATEDIFF and TIMESTAMPDIFF differ on
// purpose: in months, January 31st to February 1st is 1 for the former, which counts boundaries,
// and 0 for the latter, which counts whole elapsed months.
constexpr CallRow kRules[] = {
    {"ADD_MONTHS", 2, 2, {}, {}, add_months_rule},
    {"LAST_DAY", 2, 2, {}, {}, last_day_rule},
    {"NEXT_DAY", 2, 2, {}, {}, next_day_rule},
    {"PREVIOUS_DAY", 2, 2, {}, {}, next_day_rule},
    {"TIME_SLICE", 3, N, {}, {}, time_slice_rule},
    {"TIME_FROM_PARTS", 3, 4, {}, {}, time_from_parts_rule},
    {"TIMEFROMPARTS", 3, 4, {}, {}, time_from_parts_rule},
    {"DATEADD", 3, 3, {}, {}, date_add_rule},
    {"TIMEADD", 3, 3, {}, {}, date_add_rule},
    {"TIMESTAMPADD", 3, 3, {}, {}, date_add_rule},
    {"DATEDIFF", 3, 3, {}, {}, date_diff_rule},
    {"TIMEDIFF", 3, 3, {}, {}, date_diff_rule},
    {"TIMESTAMPDIFF", 3, 3, {}, {}, elapsed_difference_rule},
    {"DATEPART", 2, 2, {}, {}, date_part_rule},
    {"DATE_PART", 2, 2, {}, {}, date_part_rule},
};

}  // namespace duckdb_calendar

Expression duckdb_interval(Expression amount, IntervalUnit unit) {
  // A bare number is written as a quoted string, as in INTERVAL '3' MONTH. Other expressions,
  // including a number in parentheses, go in unchanged.
  if (auto* n = amount.try_get<Kind::Literal>(); n && n->kind == ast::LiteralKind::Number)
    n->kind = ast::LiteralKind::String;
  return Expression::make<Kind::Interval>(ast::Interval{
      .this_ = std::move(amount), .unit = ast::IntervalUnitSpec::Simple{.unit = unit}});
}

// The span points at a constexpr array of static storage, so it stays valid for the whole run.
std::span<const CallRow> duckdb_calendar_rules() { return duckdb_calendar::kRules; }

// The counterpart of last_day_rule for calls already parsed into a LastDayFunc. An empty result
// means no rewrite, and on those paths the node has not been touched.
ast::OptExpr duckdb_last_day_node(ast::LastDayFunc& last) {
  if (!last.unit) return std::nullopt;
  std::string word;
  if (last.unit->is<DateTimeField::Year>())
    word = "YEAR";
  else if (last.unit->is<DateTimeField::Quarter>())
    word = "QUARTER";
  else if (last.unit->is<DateTimeField::Month>())
    word = "MONTH";
  else if (last.unit->is<DateTimeField::Week>())
    word = "WEEK";
  else if (const auto* custom = last.unit->if_<DateTimeField::Custom>())
    word = custom->value;
  else
    return std::nullopt;
  // The word travels as an identifier because last_day ignores string literals. It upper-cases the
  // word itself, so a custom unit may come in any case; one it does not know yields a two-argument
  // LAST_DAY call.
  return duckdb_calendar::last_day(std::move(last.this_), make_identifier(std::move(word)));
}

}  // namespace tessoran::rewrites
