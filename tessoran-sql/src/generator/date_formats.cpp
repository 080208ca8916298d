// Date parsing, formatting and epoch conversion, with their format texts translated between
// the strftime notation ("%Y-%m-%d") and the format-model notations ("YYYY-MM-DD").
#include "generator/date_formats.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ast/func2_c.h"
#include "generator/generator.h"

namespace tessoran {

using D = DialectType;

namespace {

using Replacement = std::pair<std::string_view, std::string_view>;

// strftime codes replaced, one pair after another, for the date-parsing call of a notation.
constexpr std::array<Replacement, 13> kPostgresDateCodes = {{
    {"%Y", "YYYY"},
    {"%y", "YY"},
    {"%m", "MM"},
    {"%B", "Month"},
    {"%b", "Mon"},
    {"%d", "DD"},
    {"%j", "DDD"},
    {"%H", "HH24"},
    {"%M", "MI"},
    {"%S", "SS"},
    {"%f", "US"},
    {"%A", "Day"},
    {"%a", "Dy"},
}};
// Letter case carries the meaning here: MM is the month and mm the minute, DDD the day of the year
// and dd the day of the month. Changing the case of an entry gives another field rather than
// another spelling.
constexpr std::array<Replacement, 13> kHiveDateCodes = {{
    {"%Y", "yyyy"},
    {"%y", "yy"},
    {"%m", "MM"},
    {"%B", "MMMM"},
    {"%b", "MMM"},
    {"%d", "dd"},
    {"%j", "DDD"},
    {"%H", "HH"},
    {"%M", "mm"},
    {"%S", "ss"},
    {"%f", "SSSSSS"},
    {"%A", "EEEE"},
    {"%a", "EEE"},
}};
// Close to the Postgres table but not interchangeable with it: the hour is plain HH, month and day
// names are spelled by repeated letters (MMMM, EEEE), and the fraction is six S.
constexpr std::array<Replacement, 13> kTeradataDateCodes = {{
    {"%Y", "YYYY"},
    {"%y", "YY"},
    {"%m", "MM"},
    {"%B", "MMMM"},
    {"%b", "MMM"},
    {"%d", "DD"},
    {"%j", "DDD"},
    {"%H", "HH"},
    {"%M", "MI"},
    {"%S", "SS"},
    {"%f", "SSSSSS"},
    {"%A", "EEEE"},
    {"%a", "EEE"},
}};

// strftime pairs in TO_CHAR's format model.
constexpr std::array<Replacement, 21> kToCharCodes = {{
    {"%A", "TMDay"}, {"%B", "TMMonth"}, {"%H", "HH24"}, {"%I", "HH12"}, {"%M", "MI"},
    {"%S", "SS"},    {"%Y", "YYYY"},    {"%Z", "TZ"},   {"%a", "TMDy"}, {"%b", "TMMon"},
    {"%d", "DD"},    {"%f", "US"},      {"%j", "DDD"},  {"%m", "MM"},   {"%u", "ID"},
    {"%V", "IW"},    {"%G", "IYYY"},    {"%e", "FMDD"}, {"%y", "YY"},   {"%z", "OF"},
    {"%p", "AM"},
}};

// Format-model codes in matching order; the digits after "ff" are dropped.
struct ModelCode {
  std::string_view code;
  std::string_view strftime;
  // Spark's spelling differs by case from the matched code in places: "mm" (month) becomes "MM",
  // while "mi" (minute) becomes "mm".
  std::string_view spark;
};
// The first entry that fits wins, so a longer code has to stand before its own prefix: "yyyy"
// before "yy", "mmmm" before "mm", "hh24" and "hh12" before "hh". With "yy" first, "yyyy" would
// come out as "%y%y".
constexpr std::array<ModelCode, 16> kModelCodes = {{
    {"yyyy", "%Y", "yyyy"},
    {"yy", "%y", "yy"},
    {"mmmm", "%B", "MMMM"},
    {"mon", "%b", "MMM"},
    {"mm", "%m", "MM"},
    {"DD", "%d", "dd"},
    {"dy", "%a", "EEE"},
    {"hh24", "%H", "HH"},
    {"hh12", "%I", "hh"},
    {"hh", "%H", "HH"},
    {"mi", "%M", "mm"},
    {"ss", "%S", "ss"},
    {"ff", "%f", "SSS"},
    {"am", "%p", "a"},
    {"pm", "%p", "a"},
    {"tz", "%Z", "z"},
}};

// Runs one full pass over the text for each pair, so a later pair sees what earlier ones wrote.
// The date tables can rely on this because their search texts start with "%" and their
// replacements contain none. An empty pair list returns the text unchanged; a search text must not
// be empty, or the scan would never advance.
std::string replace_all(std::string text, std::span<const Replacement> pairs) {
  for (const auto& [from, to] : pairs) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, at)) {
      out.append(text, at, hit - at);
      out.append(to);
      // Continuing behind the match in the old text means that a replacement is not searched again
      // for the same pair.
      at = hit + from.size();
    }
    out.append(text, at);
    text = std::move(out);
  }
  return text;
}

// Walks the model once from left to right, trying the table at each position, so text already
// written is not matched again. That matters for Spark: "hh12" gives "hh", which a pair-by-pair
// replacement would then turn into the 24-hour "HH". As strftime, "yyyy-mm-DD hh24:mi:ss" becomes
// "%Y-%m-%d %H:%M:%S".
std::string convert_format_model(std::string_view model, bool spark) {
  std::string out;
  out.reserve(model.size() + 8);
  std::size_t i = 0;
  while (i < model.size()) {
    const ModelCode* match = nullptr;
    for (const ModelCode& c : kModelCodes) {
      if (model.substr(i).starts_with(c.code)) {
        match = &c;
        break;
      }
    }
    // Separators and other text that starts no code are copied one character at a time.
    if (!match) {
      out.push_back(model[i++]);
      continue;
    }
    out.append(spark ? match->spark : match->strftime);
    i += match->code.size();
    // "ff3" and "ff6" both end up as the bare fraction code; a digit left behind would be read as
    // literal text after it.
    if (match->code == "ff")
      while (i < model.size() && model[i] >= '0' && model[i] <= '9') ++i;
  }
  return out;
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Builds the TO_CHAR model in a single pass, looking back at the last character written to decide
// whether two fields need separating. "%Y-%m-%dT%H:%M" becomes YYYY-MM-DD"T"HH24:MI. A lone "%" at
// the end is copied as it is.
std::string strftime_to_to_char(std::string_view format) {
  std::string out;
  out.reserve(format.size() + 8);
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      // Letters between fields would read as fields of the model: they go in double quotes.
      if (!is_letter(format[i])) {
        out.push_back(format[i]);
        continue;
      }
      out.push_back('"');
      while (i < format.size() && is_letter(format[i])) out.push_back(format[i++]);
      out.push_back('"');
      // The inner loop stops one past the last letter, and the for loop steps on again; without
      // stepping back, the character after the letters would be lost.
      --i;
      continue;
    }
    // Two fields side by side would read as other fields (DD DD as DDD D): an empty quoted text
    // keeps them apart.
    if (!out.empty() && is_letter(out.back())) out += "\"\"";
    // %-d and the like: the field without its padding.
    const bool unpadded = format[i + 1] == '-' && i + 2 < format.size();
    // Moving one character on makes the lookup below see "%d" for "%-d", giving FMDD. A trailing
    // "%-" has no field letter after it, so it is not treated as unpadded.
    if (unpadded) {
      out += "FM";
      ++i;
    }
    // The braces build a two-character string from the list; parentheses would select the
    // constructor taking a count and a character.
    const std::string pair{'%', format[i + 1]};
    // Starts as a view of the pair itself, so a code the table lacks is written out as it stood.
    // The view needs the string above to stay alive until the append.
    std::string_view replacement = pair;
    for (const auto& [from, to] : kToCharCodes)
      if (from == pair) replacement = to;
    out.append(replacement);
    ++i;
  }
  return out;
}

// Teradata's conversion: CAST(x AS <type> FORMAT '<format in Teradata's codes>').
Status write_teradata_format_cast(Generator& g, const ast::Expression& x, std::string_view type,
                                  const std::string* strftime) {
  g.write_keyword("CAST");
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write_keyword(" AS ");
  g.write_keyword(type);
  // With "%Y-%m-%d" and type DATE the result is CAST(x AS DATE FORMAT 'YYYY-MM-DD'); a null
  // pointer leaves a plain cast.
  if (strftime) {
    g.write_keyword(" FORMAT ");
    g.write_string_literal(replace_all(*strftime, kTeradataDateCodes));
  }
  g.write(')');
  return {};
}

// NAME(this, 'format').
Status write_formatted_call(Generator& g, std::string_view name, const ast::Expression& x,
                            std::string_view format) {
  g.write_function_name(name);
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(", ");
  g.write_string_literal(format);
  g.write(')');
  return {};
}

// NAME(this).
Status write_unary_call(Generator& g, std::string_view name, const ast::Expression& x) {
  g.write_function_name(name);
  g.write('(');
  TESSORAN_GEN_TRY(g.generate_expression(x));
  g.write(')');
  return {};
}

}  // namespace

std::string convert_format_model_to_strftime(std::string_view model) {
  return convert_format_model(model, false);
}

std::string convert_format_model_to_spark_pattern(std::string_view model) {
  return convert_format_model(model, true);
}

// The node's format is optional and in strftime notation, so dialects that parse with strftime
// codes get it untouched and the others get it through a table.
Status Generator::generate_str_to_date(const ast::StrToDate& s) {
  const ast::Expression& x = s.this_;
  // Without a format the call is written with the value alone.
  auto with_codes = [&](std::string_view name, std::span<const Replacement> codes) -> Status {
    if (!s.format) return write_unary_call(*this, name, x);
    return write_formatted_call(*this, name, x, replace_all(*s.format, codes));
  };
  if (is_any(D::Postgres, D::Redshift)) return with_codes("TO_DATE", kPostgresDateCodes);
  if (is_any(D::Hive, D::Spark, D::Databricks)) return with_codes("TO_DATE", kHiveDateCodes);
  // PARSE_DATE takes the format before the value, the reverse of the argument order in
  // write_formatted_call, so it is written out here.
  if (is(D::BigQuery)) {
    write_keyword("PARSE_DATE");
    write('(');
    if (s.format) {
      write_string_literal(*s.format);
      write(", ");
    }
    TESSORAN_GEN_TRY(generate_expression(x));
    write(')');
    return {};
  }
  // STRPTIME yields a timestamp, so the cast is what makes the result a date.
  if (is(D::DuckDb)) {
    write_keyword("CAST");
    write('(');
    TESSORAN_GEN_TRY(s.format ? write_formatted_call(*this, "STRPTIME", x, *s.format)
                              : write_unary_call(*this, "STRPTIME", x));
    write_keyword(" AS ");
    write_keyword("DATE");
    write(')');
    return {};
  }
  if (is(D::Teradata))
    return write_teradata_format_cast(*this, x, "DATE", s.format ? &*s.format : nullptr);
  // The empty table leaves the strftime format unchanged.
  return with_codes("STR_TO_DATE", {});
}

Status Generator::generate_str_to_time(const ast::StrToTime& s) {
  if (is(D::BigQuery)) {
    // The shorthands can only be found once the model is in strftime notation, so the conversion
    // runs first: "yyyy-mm-DD hh24:mi:ss" becomes "%Y-%m-%d %H:%M:%S" and then "%F %T". The
    // temporary array lives until the end of the statement, and replace_all returns a string of
    // its own.
    const std::string format =
        replace_all(convert_format_model_to_strftime(s.format),
                    std::array<Replacement, 2>{{{"%Y-%m-%d", "%F"}, {"%H:%M:%S", "%T"}}});
    write_keyword("PARSE_TIMESTAMP");
    write('(');
    write_string_literal(format);
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(s.this_));
    write(')');
    return {};
  }
  // Snowflake reads format-model notation itself, so the text goes through unconverted.
  if (is(D::Snowflake)) return write_formatted_call(*this, "TO_TIMESTAMP", s.this_, s.format);
  if (is(D::DuckDb))
    return write_formatted_call(*this, "STRPTIME", s.this_,
                                convert_format_model_to_strftime(s.format));
  if (is_any(D::Spark, D::Databricks))
    return write_formatted_call(*this, "TO_TIMESTAMP", s.this_,
                                convert_format_model_to_spark_pattern(s.format));
  if (is_any(D::Trino, D::Presto))
    return write_formatted_call(*this, "DATE_PARSE", s.this_,
                                convert_format_model_to_strftime(s.format));
  if (is(D::Teradata)) return write_teradata_format_cast(*this, s.this_, "TIMESTAMP", &s.format);
  return write_formatted_call(*this, "STR_TO_TIME", s.this_, s.format);
}

// Here the node holds a strftime format, unlike generate_str_to_time, whose branches convert from
// the model notation. Outside the TO_CHAR dialects it is passed on as written.
Status Generator::generate_time_to_str(const ast::TimeToStr& t) {
  if (is_any(D::Postgres, D::Redshift, D::RisingWave, D::Materialize, D::CockroachDb))
    return write_formatted_call(*this, "TO_CHAR", t.this_, strftime_to_to_char(t.format));
  return write_formatted_call(*this, "TIME_TO_STR", t.this_, t.format);
}

// The scale is the power of ten that divides the number into seconds: 0 for seconds, 3 for
// milliseconds, 6 for microseconds. Branches prefer a function made for the unit where the dialect
// has one and otherwise divide, so 1500 at scale 3 stands for 1.5 seconds.
Status Generator::generate_unix_to_time(const ast::UnixToTime& u) {
  // A missing scale counts as seconds; only the last call in this method still tells it apart from
  // an explicit 0.
  const std::int64_t scale = u.scale.value_or(0);
  const std::string digits = std::to_string(scale);
  const ast::Expression& x = u.this_;
  // "<x> / POWER(10, <scale>)"
  auto scaled = [&](std::string_view power) -> Status {
    TESSORAN_GEN_TRY(generate_expression(x));
    write(" / ");
    write(power);
    write("(10, ");
    write(digits);
    write(')');
    return {};
  };
  if (is(D::BigQuery)) {
    if (scale == 0) return write_unary_call(*this, "TIMESTAMP_SECONDS", x);
    if (scale == 3) return write_unary_call(*this, "TIMESTAMP_MILLIS", x);
    if (scale == 6) return write_unary_call(*this, "TIMESTAMP_MICROS", x);
    // TIMESTAMP_SECONDS takes an INT64, while dividing by POWER gives a floating-point number,
    // hence the cast around the quotient.
    write_keyword("TIMESTAMP_SECONDS");
    write("(CAST(");
    TESSORAN_GEN_TRY(scaled("POWER"));
    write(" AS INT64))");
    return {};
  }
  if (is(D::Snowflake)) {
    write_function_name("TO_TIMESTAMP");
    write('(');
    TESSORAN_GEN_TRY(generate_expression(x));
    // Snowflake assumes scale 0 when the argument is absent, so seconds need no second argument.
    if (scale > 0) {
      write(", ");
      write(digits);
    }
    write(')');
    return {};
  }
  if (is(D::DuckDb)) {
    if (scale == 0) return write_unary_call(*this, "TO_TIMESTAMP", x);
    if (scale == 3) return write_unary_call(*this, "EPOCH_MS", x);
    if (scale == 6) return write_unary_call(*this, "MAKE_TIMESTAMP", x);
    // TO_TIMESTAMP expects seconds and returns a timestamp with time zone; AT TIME ZONE 'UTC'
    // turns that into a plain timestamp in UTC. Scale 9 gives TO_TIMESTAMP(x / POWER(10, 9)) AT
    // TIME ZONE 'UTC'.
    write_function_name("TO_TIMESTAMP");
    write('(');
    TESSORAN_GEN_TRY(scaled("POWER"));
    write(')');
    write_keyword(" AT TIME ZONE");
    write(" 'UTC'");
    return {};
  }
  if (is_any(D::Spark, D::Databricks)) {
    if (scale == 3) return write_unary_call(*this, "TIMESTAMP_MILLIS", x);
    if (scale == 6) return write_unary_call(*this, "TIMESTAMP_MICROS", x);
    // Spark's FROM_UNIXTIME returns a string, so the cast is needed to get a timestamp.
    if (scale == 0) {
      write_keyword("CAST");
      write('(');
      TESSORAN_GEN_TRY(write_unary_call(*this, "FROM_UNIXTIME", x));
      write_space();
      write_keyword("AS TIMESTAMP");
      write(')');
      return {};
    }
    write_keyword("TIMESTAMP_SECONDS");
    write('(');
    TESSORAN_GEN_TRY(scaled("POWER"));
    write(')');
    return {};
  }
  if (is_any(D::Trino, D::Presto, D::Athena, D::Dune)) {
    if (scale == 0) return write_unary_call(*this, "FROM_UNIXTIME", x);
    // The cast covers the value alone, not the quotient, which is why the scaled helper is not
    // used. Scale 3 gives FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, 3)).
    write_keyword("FROM_UNIXTIME");
    write("(CAST(");
    TESSORAN_GEN_TRY(generate_expression(x));
    write(" AS DOUBLE) / POW(10, ");
    write(digits);
    write("))");
    return {};
  }
  if (is(D::TSql) && scale == 0) {
    // Seconds after the epoch, counted from its start.
    write_function_name("DATEADD");
    write('(');
    write_keyword("SECOND");
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(x));
    write(", ");
    write_keyword("CAST");
    write("('1970-01-01' ");
    write_keyword("AS DATETIME2");
    write("))");
    return {};
  }
  if (is_any(D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks)) {
    if (scale == 0) return write_unary_call(*this, "FROM_UNIXTIME", x);
    write_function_name("FROM_UNIXTIME");
    write('(');
    TESSORAN_GEN_TRY(scaled("POWER"));
    write(')');
    return {};
  }
  // Adds a number of one-second intervals to the epoch. Scale 3 gives (TIMESTAMP 'epoch' + (x /
  // POWER(10, 3)) * INTERVAL '1 SECOND'); the outer parentheses keep the sum whole inside a larger
  // expression.
  if (is(D::Redshift)) {
    write("(TIMESTAMP 'epoch' + ");
    if (scale == 0) {
      TESSORAN_GEN_TRY(generate_expression(x));
    } else {
      write('(');
      TESSORAN_GEN_TRY(scaled("POWER"));
      write(')');
    }
    write(" * INTERVAL '1 SECOND')");
    return {};
  }
  write_function_name("TO_TIMESTAMP");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(x));
  // Tests the optional rather than its value, so an explicit 0 is written as TO_TIMESTAMP(x, 0)
  // and a missing scale as TO_TIMESTAMP(x).
  if (u.scale) {
    write(", ");
    write(digits);
  }
  write(')');
  return {};
}

}  // namespace tessoran
