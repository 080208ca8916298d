#include "rewrites/common/date_trunc.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/try.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/oracle/oracle_idioms.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace date_trunc {
using D = DialectType;

// Periods in one spelling: the lower-case unit of DATE_TRUNC('unit', d). "week" starts on Monday
// (as in PostgreSQL, DuckDB, Snowflake, Spark, Trino and Oracle's IW); BigQuery's plain WEEK
// starts on Sunday and T-SQL's week on the session's first day.
constexpr std::string_view kSundayWeek = "week(sunday)";
constexpr std::string_view kSessionWeek = "week of the session";
constexpr std::string_view kIsoYear = "isoyear";

struct UnitWord {
  std::string_view word;
  std::string_view unit;
};
constexpr UnitWord kUnitWords[] = {
    {"YEAR", "year"},
    {"YEARS", "year"},
    {"YYYY", "year"},
    {"YY", "year"},
    {"YR", "year"},
    {"QUARTER", "quarter"},
    {"QUARTERS", "quarter"},
    {"QTR", "quarter"},
    {"QQ", "quarter"},
    {"MONTH", "month"},
    {"MONTHS", "month"},
    {"MON", "month"},
    {"MM", "month"},
    {"WEEK", "week"},
    {"WEEKS", "week"},
    {"WK", "week"},
    {"ISOWEEK", "week"},
    {"ISO_WEEK", "week"},
    {"DAY", "day"},
    {"DAYS", "day"},
    {"DD", "day"},
    {"HOUR", "hour"},
    {"HOURS", "hour"},
    {"HH", "hour"},
    {"MINUTE", "minute"},
    {"MINUTES", "minute"},
    {"MI", "minute"},
    {"MIN", "minute"},
    {"SECOND", "second"},
    {"SECONDS", "second"},
    {"SS", "second"},
    {"SEC", "second"},
    {"MILLISECOND", "millisecond"},
    {"MS", "millisecond"},
    {"MICROSECOND", "microsecond"},
    {"US", "microsecond"},
};

std::string_view unit_of_word(std::string_view upper) {
  for (const UnitWord& u : kUnitWords)
    if (u.word == upper) return u.unit;
  return {};
}

// A unit written as a bare word (not a string): `month`, `WEEK`.
std::string bare_unit_word(const Expression& e) {
  if (string_literal_text(e) != nullptr) return {};
  return unit_text(e);
}

// BigQuery's unit after the value: a word, or WEEK(weekday).
std::string_view bigquery_unit(const Expression& e) {
  if (const auto* call = e.try_get<Kind::Function>()) {
    if (upper_name(call->name) != "WEEK" || call->args.size() != 1) return {};
    const std::string weekday = unit_text(call->args[0]);
    if (weekday == "MONDAY") return "week";
    if (weekday == "SUNDAY") return kSundayWeek;
    return {};
  }
  const std::string word = bare_unit_word(e);
  if (word == "WEEK") return kSundayWeek;
  if (word == "ISOYEAR") return kIsoYear;
  return unit_of_word(word);
}

struct Truncation {
  std::string_view unit;  // empty: a unit this rewrite does not know
  std::string word;       // the unit as written, for the error
  bool unit_first = true;
  bool tsql = false;  // DATETRUNC(word, d)
};

std::optional<Truncation> read_truncation(const ast::Function& call) {
  if (call.args.size() != 2) return std::nullopt;
  const std::string name = upper_name(call.name);
  const bool bigquery_only = name == "TIMESTAMP_TRUNC" || name == "DATETIME_TRUNC";
  if (!bigquery_only && name != "DATE_TRUNC" && name != "DATETRUNC") return std::nullopt;
  if (!bigquery_only) {
    if (const std::string* text = string_literal_text(call.args[0]))
      return Truncation{unit_of_word(upper_name(*text)), *text};
    const std::string word = bare_unit_word(call.args[0]);
    if (!word.empty() && !unit_of_word(word).empty()) {
      const bool tsql = name == "DATETRUNC";
      std::string_view unit = unit_of_word(word);
      if (tsql && unit == "week" && word != "ISO_WEEK" && word != "ISOWEEK") unit = kSessionWeek;
      return Truncation{unit, word, true, tsql};
    }
  }
  const std::string_view unit = bigquery_unit(call.args[1]);
  if (unit.empty() && !bigquery_only) return std::nullopt;
  return Truncation{unit, bare_unit_word(call.args[1]), false};
}

bool below_a_day(std::string_view unit) {
  return unit == "hour" || unit == "minute" || unit == "second" || unit == "millisecond" ||
         unit == "microsecond";
}

std::string upper(std::string_view unit) { return upper_name(unit); }

Result<Expression> refuse(const Truncation& t, DialectType target) {
  const std::string what = t.unit == kSundayWeek    ? "weeks starting on Sunday"
                           : t.unit == kSessionWeek ? "weeks of the session's first day"
                           : t.unit == kIsoYear     ? "ISO years"
                                                    : "'" + t.word + "'";
  return std::unexpected(
      SqlError::unsupported("DATE_TRUNC to " + what, std::string(dialect_name(target))));
}

// CAST(DATE_FORMAT(d, format) AS DATE): MySQL's first day of a month or year.
Expression mysql_first_day(Expression value, std::string format) {
  return make_cast(make_call("DATE_FORMAT", std::move(value), make_string(std::move(format))),
                   ast::DataType(ast::DataType::Date{}));
}

Result<Expression> write_truncation(ast::Function& call, const Truncation& t, DialectType target) {
  Expression& value = call.args[t.unit_first ? 1 : 0];
  // Periods only their own dialect has a unit for.
  const bool own_dialect_only =
      t.unit == kSundayWeek || t.unit == kSessionWeek || t.unit == kIsoYear;
  switch (target) {
    case D::BigQuery: {
      if (!t.unit_first) return Expression::make<Kind::Function>(std::move(call));
      if (t.unit.empty() || own_dialect_only) return refuse(t, target);
      const std::string_view word = t.unit == "week" ? "ISOWEEK" : std::string_view();
      Expression unit = make_identifier(word.empty() ? upper(t.unit) : std::string(word));
      // A text first reads as the unit of the unit-first form: a text date becomes BigQuery's
      // timestamp without a time zone, which DATETIME_TRUNC takes at every unit.
      if (string_literal_text(value) != nullptr)
        return make_call(
            "DATETIME_TRUNC",
            make_cast(std::move(value), ast::DataType(ast::DataType::Custom{.name = "DATETIME"})),
            std::move(unit));
      return make_call(below_a_day(t.unit) ? "TIMESTAMP_TRUNC" : "DATE_TRUNC", std::move(value),
                       std::move(unit));
    }
    case D::TSql:
    case D::Fabric:
      if (t.tsql) return Expression::make<Kind::Function>(std::move(call));
      if (t.unit.empty() || own_dialect_only) return refuse(t, target);
      return make_call("DATETRUNC", make_identifier(t.unit == "week" ? "ISO_WEEK" : upper(t.unit)),
                       std::move(value));
    case D::MySql:
      if (t.unit == "day") return make_call("DATE", std::move(value));
      if (t.unit == "month") return mysql_first_day(std::move(value), "%Y-%m-01");
      if (t.unit == "year") return mysql_first_day(std::move(value), "%Y-01-01");
      return refuse(t, target);
    case D::Sqlite:
      if (t.unit == "day") return make_call("DATE", std::move(value));
      if (t.unit == "month")
        return make_call("DATE", std::move(value), make_string("start of month"));
      if (t.unit == "year")
        return make_call("DATE", std::move(value), make_string("start of year"));
      return refuse(t, target);
    default:
      // The unit-first spellings other dialects share stay as written; Snowflake's own rules
      // quote its bare unit words.
      if (t.unit_first && !t.tsql && (string_literal_text(call.args[0]) || target == D::Snowflake))
        return upper_name(call.name) == "DATE_TRUNC"
                   ? Expression::make<Kind::Function>(std::move(call))
                   : make_call("DATE_TRUNC", std::move(call.args));
      if (t.unit.empty() || own_dialect_only) return refuse(t, target);
      return make_call("DATE_TRUNC", make_string(std::string(t.unit)), std::move(value));
  }
}

// Dialects whose TRUNC takes a date and a format model, as Oracle's does.
bool trunc_takes_date_format(DialectType target) {
  switch (target) {
    case D::Oracle:
    case D::Snowflake:
    case D::Exasol:
    case D::Teradata:
    case D::Hive:
    case D::Spark:
    case D::Databricks: return true;
    default: return false;
  }
}

}  // namespace date_trunc

Result<Expression> date_trunc_for_target(Expression node, DialectType target) {
  auto* call = node.try_get<Kind::Function>();
  if (call == nullptr || target == date_trunc::D::Generic) return node;
  if (upper_name(call->name) == "TRUNC") {
    // TRUNC(d, 'MM') elsewhere: CAST(DATE_TRUNC('month', d) AS DATE) with the inner call in the
    // target's own form (a TRUNC of a number, TRUNC(x, 2), stays as it is).
    if (date_trunc::trunc_takes_date_format(target)) return node;
    TESSORAN_TRY(ast::OptExpr start, trunc_with_format_as_date_trunc(node, dialect_name(target)));
    if (!start) return node;
    auto& cast = start->get<Kind::Cast>();
    TESSORAN_TRY(cast.this_, date_trunc_for_target(std::move(cast.this_), target));
    // MySQL's first day of a month is a date already.
    if (const auto* inner = cast.this_.try_get<Kind::Cast>(); inner && inner->to == cast.to)
      return std::move(cast.this_);
    return std::move(*start);
  }
  const std::optional<date_trunc::Truncation> t = date_trunc::read_truncation(*call);
  if (!t) return node;
  return date_trunc::write_truncation(*call, *t, target);
}

}  // namespace tessoran::rewrites
