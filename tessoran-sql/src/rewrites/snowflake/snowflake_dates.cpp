/*
 * Maps spellings of Snowflake date parts and format models to one canonical form, and turns
 * percent-style date formats into such models. The part lookup upper-cases its input and searches
 * a sorted alias table, reporting a miss so that the caller can choose what to do. The two format
 * functions instead scan left to right, replace the elements they know and copy what they do not
 * recognise. They share no mutable state, only constant tables, so the calls may come in any
 * order.
 */
#include "rewrites/snowflake/snowflake_dates.h"

#include <algorithm>
#include <array>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

// Alias → canonical date part, sorted by alias for `find_rename`.
constexpr auto kDateParts = [] {
  // Aliases must be upper case, because the lookup upper-cases its input first. The count must
  // equal the number of rows: too small fails to compile, too large leaves blank rows that sort to
  // the front.
  std::array<Rename, 94> rows{{
      {"Y", "YEAR"},
      {"YY", "YEAR"},
      {"YYY", "YEAR"},
      {"YYYY", "YEAR"},
      {"YR", "YEAR"},
      {"YRS", "YEAR"},
      {"YEARS", "YEAR"},
      {"Q", "QUARTER"},
      {"QTR", "QUARTER"},
      {"QTRS", "QUARTER"},
      {"QUARTERS", "QUARTER"},
      {"MM", "MONTH"},
      {"MON", "MONTH"},
      {"MONS", "MONTH"},
      {"MONTHS", "MONTH"},
      {"W", "WEEK"},
      {"WK", "WEEK"},
      {"WY", "WEEK"},
      {"WOY", "WEEK"},
      {"WEEKOFYEAR", "WEEK"},
      {"WEEK_ISO", "WEEKISO"},
      {"WEEKOFYEARISO", "WEEKISO"},
      {"WEEKOFYEAR_ISO", "WEEKISO"},
      {"D", "DAY"},
      {"DD", "DAY"},
      {"DAYS", "DAY"},
      {"DAYOFMONTH", "DAY"},
      {"DW", "DAYOFWEEK"},
      {"DOW", "DAYOFWEEK"},
      {"WEEKDAY", "DAYOFWEEK"},
      {"DAY OF WEEK", "DAYOFWEEK"},
      {"DW_ISO", "DAYOFWEEKISO"},
      {"DOW_ISO", "DAYOFWEEKISO"},
      {"WEEKDAY_ISO", "DAYOFWEEKISO"},
      {"DAYOFWEEK_ISO", "DAYOFWEEKISO"},
      {"DY", "DAYOFYEAR"},
      {"DOY", "DAYOFYEAR"},
      {"DAY OF YEAR", "DAYOFYEAR"},
      {"H", "HOUR"},
      {"HH", "HOUR"},
      {"HR", "HOUR"},
      {"HRS", "HOUR"},
      {"HOURS", "HOUR"},
      {"MI", "MINUTE"},
      {"MIN", "MINUTE"},
      {"MINS", "MINUTE"},
      {"MINUTES", "MINUTE"},
      {"S", "SECOND"},
      {"SEC", "SECOND"},
      {"SECS", "SECOND"},
      {"SECONDS", "SECOND"},
      {"MS", "MILLISECOND"},
      {"MSEC", "MILLISECOND"},
      {"MSECS", "MILLISECOND"},
      {"MSECOND", "MILLISECOND"},
      {"MSECONDS", "MILLISECOND"},
      {"MILLISEC", "MILLISECOND"},
      {"MILLISECS", "MILLISECOND"},
      {"MILLISECON", "MILLISECOND"},
      {"MILLISECONDS", "MILLISECOND"},
      {"US", "MICROSECOND"},
      {"USEC", "MICROSECOND"},
      {"USECS", "MICROSECOND"},
      {"USECOND", "MICROSECOND"},
      {"USECONDS", "MICROSECOND"},
      {"MICROSEC", "MICROSECOND"},
      {"MICROSECS", "MICROSECOND"},
      {"MICROSECONDS", "MICROSECOND"},
      {"NS", "NANOSECOND"},
      {"NSEC", "NANOSECOND"},
      {"NSECOND", "NANOSECOND"},
      {"NSECONDS", "NANOSECOND"},
      {"NANOSEC", "NANOSECOND"},
      {"NANOSECS", "NANOSECOND"},
      {"EPOCH_SECOND", "EPOCH_SECOND"},
      {"EPOCH_SECONDS", "EPOCH_SECOND"},
      {"EPOCH_MILLISECOND", "EPOCH_MILLISECOND"},
      {"EPOCH_MILLISECONDS", "EPOCH_MILLISECOND"},
      {"EPOCH_MICROSECOND", "EPOCH_MICROSECOND"},
      {"EPOCH_MICROSECONDS", "EPOCH_MICROSECOND"},
      {"EPOCH_NANOSECOND", "EPOCH_NANOSECOND"},
      {"EPOCH_NANOSECONDS", "EPOCH_NANOSECOND"},
      {"TZH", "TIMEZONE_HOUR"},
      {"TZM", "TIMEZONE_MINUTE"},
      {"DEC", "DECADE"},
      {"DECS", "DECADE"},
      {"DECADES", "DECADE"},
      {"C", "CENTURY"},
      {"CENT", "CENTURY"},
      {"CENTS", "CENTURY"},
      {"CENTURIES", "CENTURY"},
      {"MIL", "MILLENNIUM"},
      {"MILS", "MILLENNIUM"},
      {"MILLENIA", "MILLENNIUM"},
  }};
  // Sorting during constant evaluation lets the rows above stay grouped by meaning. An alias
  // listed twice would leave it unspecified which of its rows comes first.
  std::sort(rows.begin(), rows.end(),
            [](const Rename& a, const Rename& b) { return a.from < b.from; });
  return rows;
}();

// Format-model elements in the order they are tried, with their canonical spelling.
struct Element {
  // Upper case only, since at_upper folds the text and not the pattern.
  std::string_view pattern;
  std::string_view canonical;
};
// The first match wins, so a longer element stands before its own prefix: YYYY is taken whole, not
// as two YY, and HH24 is tried before HH.
constexpr Element kElements[] = {
    {"YYYY", "yyyy"}, {"YY", "yy"}, {"MMMM", "mmmm"}, {"MON", "mon"},   {"MM", "mm"},
    {"DD", "DD"},     {"DY", "dy"}, {"HH24", "hh24"}, {"HH12", "hh12"}, {"HH", "hh"},
    {"MISS", "miss"}, {"MI", "mi"}, {"SS", "ss"},
};
// Tried after the table: FF with or without a digit, AM/PM, TZH, TZM.

struct Specifier {
  // Compared exactly, as case changes the meaning: Y gives yyyy but y gives yy, and m gives mm but
  // M gives mmmm.
  char letter;
  std::string_view model;
};
constexpr Specifier kSpecifiers[] = {
    {'Y', "yyyy"}, {'y', "yy"}, {'m', "mm"}, {'d', "DD"},         {'H', "hh24"},
    {'i', "mi"},   {'s', "ss"}, {'S', "ss"}, {'f', "ff"},         {'b', "mon"},
    {'M', "mmmm"}, {'a', "DY"}, {'w', "dy"}, {'T', "hh24:mi:ss"},
};

bool at_upper(std::string_view text, std::size_t at, std::string_view pattern) {
  // Needs at <= text.size(), or the unsigned subtraction wraps; the scanner calls it only with p
  // inside the text.
  if (text.size() - at < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    char c = text[at + i];
    // Folds ASCII letters alone, whatever the locale, so other bytes must match as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != pattern[i]) return false;
  }
  return true;
}

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string_view> snowflake_normalize_date_part(std::string_view text) {
  // The upper-cased text is a temporary that ends with this statement, so the view kept here has
  // to point into the table.
  std::string_view found = find_rename(kDateParts, gen::to_upper(text));
  // YEAR has no row and ends here like an unknown word; snowflake_canonical_unit then upper-cases
  // the name itself.
  if (found.empty()) return std::nullopt;
  return found;
}

// Elements are ASCII, so a case-insensitive byte comparison finds the same matches as
// upper-casing the rest of the text, without the copy at every character.
std::string snowflake_normalize_format_model(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t p = 0;
  while (p < text.size()) {
    if (text[p] == '"') {
      std::size_t close = text.find('"', p + 1);
      // An unclosed quote runs to the end of the text, and everything after it is copied verbatim.
      std::size_t end = close == std::string_view::npos ? text.size() : close;
      out.append(text.substr(p + 1, end - p - 1));
      p = close == std::string_view::npos ? text.size() : close + 1;
      continue;
    }
    bool matched = false;
    for (const Element& e : kElements) {
      if (!at_upper(text, p, e.pattern)) continue;
      out += e.canonical;
      p += e.pattern.size();
      matched = true;
      break;
    }
    if (matched) continue;
    if (at_upper(text, p, "FF")) {
      // Fractional seconds keep a given digit and otherwise get 9: SS.FF3 becomes ss.ff3, SS.FF
      // becomes ss.ff9. The bounds test comes first because FF may end the text.
      if (p + 2 < text.size() && is_decimal_digit(text[p + 2])) {
        (out += "ff") += text[p + 2];
        p += 3;
      } else {
        out += "ff9";
        p += 2;
      }
    } else if (at_upper(text, p, "AM") || at_upper(text, p, "PM")) {
      // AM and PM both become the same element.
      out += "pm";
      p += 2;
    } else if (at_upper(text, p, "TZH")) {
      out += "tzh";
      p += 3;
    } else if (at_upper(text, p, "TZM")) {
      out += "tzm";
      p += 3;
    } else {
      // Separators and unknown letters pass through one byte at a time with their case kept, which
      // also guarantees that the loop advances.
      out += text[p++];
    }
  }
  return out;
}

std::string snowflake_date_format_to_format_model(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign at the very end has no letter to read and is copied as plain text.
    if (text[i] != '%' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    // Advancing i here consumes the letter, so the next round does not copy it again: %H:%i gives
    // hh24:mi.
    const char letter = text[++i];
    std::string_view model;
    for (const Specifier& s : kSpecifiers)
      if (s.letter == letter) model = s.model;
    // A letter without a row keeps its percent sign, so %j stays %j.
    if (model.empty())
      (out += '%') += letter;
    else
      out += model;
  }
  return out;
}

}  // namespace tessoran::rewrites
