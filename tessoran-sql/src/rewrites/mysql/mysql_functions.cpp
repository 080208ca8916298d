// MySQL rewrites of calls and casts: renames as a table, the calls that change shape below it, and
// the few target types a MySQL CAST accepts.
#include <charconv>
#include <string>
#include <utility>

#include "ast/list_transforms.h"
#include "generator/text_replace.h"
#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/mysql/mysql_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace mysql_functions {
constexpr std::size_t N = kAnyCount;

constexpr CallRow kRenames[] = {
    {"DAY", 0, N, "DAYOFMONTH"},
    {"DAY_OF_MONTH", 0, N, "DAYOFMONTH"},
    {"DAY_OF_WEEK", 0, N, "DAYOFWEEK"},
    {"DAY_OF_YEAR", 0, N, "DAYOFYEAR"},
    {"WEEK_OF_YEAR", 0, N, "WEEKOFYEAR"},
    {"CEIL", 1, 1, "CEILING"},
    {"STUFF", 4, 4, "INSERT"},
    {"UCASE", 0, N, "UPPER"},
    {"LCASE", 0, N, "LOWER"},
    // Its STD, STDDEV and VARIANCE are the population ones: a sample spread keeps its own name.
    {"STDDEV", 0, N, "STDDEV_SAMP"},
    {"VARIANCE", 0, N, "VAR_SAMP"},
    {"REGEXP", 2, N, "REGEXP_LIKE"},
    {"TO_DATE", 0, N, "STR_TO_DATE"},
    {"POSITION", 2, 2, "LOCATE"},
    {"DATABASE", 0, N, "SCHEMA"},
    {"ARRAY_AGG", 1, 1, "GROUP_CONCAT"},
    {"STRING_AGG", 1, N, "GROUP_CONCAT"},
    {"TIME_STR_TO_UNIX", 0, N, "UNIX_TIMESTAMP"},
    {"INSTR", 2, 2, "LOCATE", "21"},
    {"CONVERT_TIMEZONE", 3, 3, "CONVERT_TZ", "312"},
    {"GENERATE_UUID", 0, N, "UUID", "-"},
    {"GEN_RANDOM_UUID", 0, N, "UUID", "-"},
    // Read bare elsewhere; MySQL takes these two only as calls.
    {"SESSION_USER", 0, 0, "SESSION_USER"},
    {"SYSTEM_USER", 0, 0, "SYSTEM_USER"},
};

// Custom cast targets by upper-cased name.
constexpr Rename kCustomCastTypes[] = {
    {"BLOB", "BINARY"},        {"BOOL", "SIGNED"},       {"BYTEA", "BINARY"},
    {"BYTES", "BINARY"},       {"INT64", "SIGNED"},      {"LONGBLOB", "BINARY"},
    {"LONGTEXT", "CHAR"},      {"MEDIUMBLOB", "BINARY"}, {"MEDIUMINT", "SIGNED"},
    {"MEDIUMTEXT", "CHAR"},    {"TINYBLOB", "BINARY"},   {"TINYTEXT", "CHAR"},
    {"UBIGINT", "UNSIGNED"},   {"UINT", "UNSIGNED"},     {"UMEDIUMINT", "UNSIGNED"},
    {"USMALLINT", "UNSIGNED"}, {"UTINYINT", "UNSIGNED"}, {"VARBINARY", "BINARY"},
};

std::optional<std::uint32_t> literal_u32(const Expression& node) {
  const auto* literal = node.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number) return std::nullopt;
  std::uint32_t value = 0;
  const char* end = literal->text.data() + literal->text.size();
  auto [ptr, ec] = std::from_chars(literal->text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// TIME_STR_TO_TIME(text): a cast to DATETIME with the precision the text's fraction needs.
Expression time_string_to_datetime(Expression arg) {
  std::string type = "DATETIME";
  if (const std::string* text = string_literal_text(arg)) {
    if (std::size_t dot = text->find('.'); dot != std::string::npos) {
      const std::size_t digits = ast::count_leading_digits(std::string_view(*text).substr(dot + 1));
      if (digits >= 1) type = digits <= 3 ? "DATETIME(3)" : "DATETIME(6)";
    }
  }
  return make_cast(std::move(arg), DataType(DataType::Custom{std::move(type)}));
}

// The name of a type kept as written, without its arguments: T-SQL's NVARCHAR(50) is NVARCHAR.
std::string custom_head(const DataType::Custom& custom) {
  return upper_name(std::string_view(custom.name).substr(0, custom.name.find('(')));
}

bool is_timestamp_target(const DataType& to) {
  if (to.is<DataType::Timestamp>()) return true;
  if (const auto* custom = to.if_<DataType::Custom>()) {
    const std::string head = custom_head(*custom);
    return head == "TIMESTAMPTZ" || head == "TIMESTAMPLTZ" || head == "DATETIME2" ||
           head == "DATETIMEOFFSET";
  }
  return false;
}

DataType mysql_cast_target(DataType to) {
  using T = DataType;
  if (to.is<T::Boolean>() || to.is<T::TinyInt>() || to.is<T::SmallInt>() || to.is<T::Int>() ||
      to.is<T::BigInt>())
    return T(T::Custom{"SIGNED"});
  // Another dialect's bare CHAR is one character; a bare CHAR here is text of any length.
  if (const auto* c = to.if_<T::Char>(); c && !c->length) return T(T::Char{.length = 1});
  // A cast to VARCHAR(n) keeps the first n characters, as CHAR(n) does here.
  if (const auto* v = to.if_<T::VarChar>(); v && v->length) return T(T::Char{.length = v->length});
  // Bytes of any length are a cast to BINARY (BINARY(n) pads to n bytes).
  if (to.is<T::VarBinary>() || to.is<T::Blob>()) return T(T::Binary{});
  if (to.is<T::Float>() || to.is<T::Double>() || to.is<T::Decimal>() || to.is<T::Char>() ||
      to.is<T::Binary>() || to.is<T::Date>() || to.is<T::Time>() || to.is<T::Json>() ||
      to.is<T::Enum>() || to.is<T::Set>() || to.is<T::CharacterSet>())
    return to;
  if (auto* custom = to.if_<T::Custom>()) {
    // T-SQL's national texts: MySQL casts to CHAR, with their length (CHAR(n) keeps the first n
    // characters, as NVARCHAR(n) does).
    const std::string head = custom_head(*custom);
    if (head == "NVARCHAR") {
      if (upper_name(custom->name).ends_with("(MAX)")) return T(T::Char{});
      custom->name = "CHAR" + custom->name.substr(head.size());
      return to;
    }
    if (head == "NCHAR") {
      custom->name.erase(0, 1);
      return to;
    }
    std::string_view mapped = find_rename(kCustomCastTypes, upper_name(custom->name));
    if (!mapped.empty()) custom->name = std::string(mapped);
    return to;
  }
  return T(T::Char{});
}

using Out = Result<ast::OptExpr>;

Out mod_call(std::string_view, ast::Function& c) {
  return Expression::make<Kind::ModFunc>(
      ast::BinaryFunc{.this_ = std::move(c.args[0]), .expression = std::move(c.args[1])});
}
Out parse_json(std::string_view, ast::Function& c) { return std::move(c.args[0]); }
Out random_call(std::string_view, ast::Function&) { return Expression::make<Kind::Rand>({}); }
Out current_timestamp(std::string_view, ast::Function& c) {
  ast::CurrentTimestamp now;
  if (!c.args.empty()) now.precision = literal_u32(c.args[0]);
  return Expression::make<Kind::CurrentTimestamp>(std::move(now));
}
// JSON_EXTRACT_PATH_TEXT(j, key, ...) with keys written out: the `$` path of those keys (one
// `$` path is kept). One key holding '.' or '[' may be a path of its own (Snowflake's), and a key
// of digits may name an array position: kept as written then, as with computed keys.
Out json_extract_path_text(std::string_view, ast::Function& c) {
  if (const std::string* only = c.args.size() == 2 ? string_literal_text(c.args[1]) : nullptr;
      only && only->starts_with('$'))
    return make_call("JSON_UNQUOTE", make_call("JSON_EXTRACT", std::move(c.args)));
  std::string path = "$";
  for (std::size_t i = 1; i < c.args.size(); ++i) {
    const std::string* key = string_literal_text(c.args[i]);
    if (!key || key->empty() || key->find_first_not_of("0123456789") == std::string::npos ||
        (c.args.size() == 2 && key->find_first_of(".[") != std::string::npos))
      return std::nullopt;
    path += ".\"";
    for (char ch : *key) {
      if (ch == '"' || ch == '\\') path += '\\';
      path += ch;
    }
    path += '"';
  }
  return make_call("JSON_UNQUOTE",
                   make_call("JSON_EXTRACT", std::move(c.args[0]), make_string(std::move(path))));
}
Out get_path(std::string_view, ast::Function& c) {
  auto& a = c.args;
  Expression path = std::move(a[1]);
  if (const std::string* text = string_literal_text(path)) path = mysql_json_path(*text);
  return Expression::make<Kind::JsonExtract>(
      ast::JsonExtractFunc{.this_ = std::move(a[0]), .path = std::move(path)});
}
Out date_format(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (const std::string* text = string_literal_text(a[1])) {
    const std::string format =
        gen::replace_all(gen::replace_all(*text, "%H:%i:%s", "%T"), "%H:%i:%S", "%T");
    if (format != *text) a[1] = make_string(std::move(format));
  }
  return Expression::make<Kind::Function>(std::move(c));
}
// DATEDIFF(unit, start, end) counting boundaries: MySQL's own DATEDIFF(end, start) counts
// midnights, calendar units come from EXTRACT, and hours, minutes and seconds are the whole units
// between the two values cut to the unit.
Out datediff(std::string_view, ast::Function& c) {
  auto& a = c.args;
  const std::optional<ast::IntervalUnit> unit = unit_of_argument(a[0]);
  if (unit == ast::IntervalUnit::Day)
    return make_call("DATEDIFF", std::move(a[2]), std::move(a[1]));
  // Weeks starting on Sunday: the days between the two values' Sundays, a whole number of weeks.
  if (unit == ast::IntervalUnit::Week) {
    Expression start_day = make_call("DAYOFWEEK", a[1].clone());
    Expression end_day = make_call("DAYOFWEEK", a[2].clone());
    Expression days = make_call("DATEDIFF", std::move(a[2]), std::move(a[1]));
    Expression sundays =
        make_binary(Kind::Sub, make_binary(Kind::Add, std::move(days), std::move(start_day)),
                    std::move(end_day));
    return make_paren(Expression::make<Kind::IntDiv>(
        ast::BinaryFunc{.this_ = make_paren(std::move(sundays)), .expression = make_number("7")}));
  }
  std::string_view cut;
  if (unit == ast::IntervalUnit::Hour) cut = "%Y-%m-%d %H:00:00";
  if (unit == ast::IntervalUnit::Minute) cut = "%Y-%m-%d %H:%i:00";
  if (unit == ast::IntervalUnit::Second) cut = "%Y-%m-%d %H:%i:%s";
  if (!cut.empty()) {
    auto truncated = [&](Expression& value) {
      return make_call("DATE_FORMAT", std::move(value), make_string(std::string(cut)));
    };
    std::vector<Expression> args;
    args.push_back(make_identifier(std::string(interval_unit_name(*unit))));
    args.push_back(truncated(a[1]));
    args.push_back(truncated(a[2]));
    return make_call("TIMESTAMPDIFF", std::move(args));
  }
  if (unit) return calendar_boundaries(*unit, a[2], a[1]);
  return std::nullopt;
}
// Other dialects' date arithmetic calls as MySQL's: the unit first as `d ± INTERVAL`, days as a
// bare number as DATE_ADD(CAST(d AS DATE), INTERVAL (n) DAY) (`DATE + n` is a sum of numbers
// here), TIMESTAMPADD(d, n) without the cast; MySQL's own DATE_ADD(d, INTERVAL ...) and
// TIMESTAMPADD(unit, n, d) stay.
Out date_arithmetic(std::string_view name, ast::Function& c) {
  auto& a = c.args;
  if (a.size() == 3) return date_add_call_as_arithmetic(c);
  if (a[1].is(Kind::Interval) || name == "DATEADD") return std::nullopt;
  if (name == "TIMESTAMPADD")
    c.name = "DATE_ADD";
  else
    a[0] = make_cast(std::move(a[0]), DataType::Date{});
  a[1] = Expression::make<Kind::Interval>(
      ast::Interval{.this_ = make_paren(std::move(a[1])),
                    .unit = ast::IntervalUnitSpec::Simple{.unit = ast::IntervalUnit::Day}});
  return Expression::make<Kind::Function>(std::move(c));
}
// TRUNC(x [, d]) of a number is TRUNCATE(x, d) here, which needs its places; TRUNC of a date to a
// unit named in text stays.
Out trunc_call(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (a.size() == 2 && string_literal_text(a[1])) return std::nullopt;
  if (a.size() == 1) a.push_back(make_number("0"));
  return make_call("TRUNCATE", std::move(a));
}
// SHA2(x) of one argument is the 256-bit digest, whose length MySQL's SHA2 needs written.
Out sha2_call(std::string_view, ast::Function& c) {
  c.args.push_back(make_number("256"));
  return Expression::make<Kind::Function>(std::move(c));
}
// Oracle's bare SYSDATE and SYSTIMESTAMP are the statement's time (a DATE to the second, a
// TIMESTAMP to the microsecond); MySQL's own SYSDATE() is the time each row is read.
Out bare_clock(std::string_view name, ast::Function& c) {
  if (!c.no_parens) return std::nullopt;
  ast::CurrentTimestamp now;
  if (name == "SYSTIMESTAMP") now.precision = 6;
  return Expression::make<Kind::CurrentTimestamp>(std::move(now));
}
Out time_str_to_time(std::string_view, ast::Function& c) {
  auto& a = c.args;
  return a.size() == 1 ? time_string_to_datetime(std::move(a[0]))
                       : make_call("TIMESTAMP", std::move(a[0]));
}

// TO_TIMESTAMP(text, format) parses; TO_TIMESTAMP(n) of a number counts seconds since the epoch,
// TO_TIMESTAMP of a text literal reads it as a timestamp.
Out to_timestamp(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (a.size() == 1) {
    const auto* literal = a[0].try_get<Kind::Literal>();
    const bool number = (literal && literal->kind == ast::LiteralKind::Number) ||
                        a[0].is(Kind::Neg) || a[0].is(Kind::Div) || a[0].is(Kind::Mul) ||
                        a[0].is(Kind::Add) || a[0].is(Kind::Sub);
    if (number) return make_call("FROM_UNIXTIME", std::move(a[0]));
    if (string_literal_text(a[0])) return make_call("TIMESTAMP", std::move(a[0]));
  }
  return rename_call(std::move(c), "STR_TO_DATE");
}

// TIME_FROM_PARTS(h, m, s) carries parts beyond their range into the next unit and wraps at
// midnight, where MAKETIME gives NULL or a time past 24 hours: the seconds added to a midnight,
// as a time of day.
Out time_from_parts(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (time_parts_in_range(a)) return rename_call(std::move(c), "MAKETIME");
  Expression seconds = seconds_of_time_parts(a);
  ast::OptExpr step = interval_of_unit_word("SECOND", seconds);
  Expression midnight = make_call("TIMESTAMP", make_string("2000-01-01"));
  return make_cast(make_binary(Kind::Add, std::move(midnight), std::move(*step)), DataType::Time{});
}

// LTRIM and RTRIM take only the text here: the set of characters another dialect cuts has no
// form (TRIM(LEADING c FROM s) cuts c as one text).
Out set_trim(std::string_view upper, ast::Function&) {
  return std::unexpected(
      SqlError::unsupported(std::string(upper) + " of a set of characters", "mysql"));
}

// The calls that change shape.
constexpr CallRow kCalls[] = {
    {"TIME_FROM_PARTS", 3, 3, {}, {}, time_from_parts},
    {"MOD", 2, 2, {}, {}, mod_call},
    {"TO_TIMESTAMP", 0, N, {}, {}, to_timestamp},
    {"PARSE_JSON", 1, 1, {}, {}, parse_json},
    {"RANDOM", 0, N, {}, {}, random_call},
    {"CURRENT_TIMESTAMP", 0, N, {}, {}, current_timestamp},
    {"GETDATE", 0, 0, {}, {}, current_timestamp},
    {"SYSDATE", 0, 0, {}, {}, bare_clock},
    {"SYSTIMESTAMP", 0, 0, {}, {}, bare_clock},
    {"SHA2", 1, 1, {}, {}, sha2_call},
    {"JSON_EXTRACT_PATH_TEXT", 2, N, {}, {}, json_extract_path_text},
    {"GET_PATH", 2, 2, {}, {}, get_path},
    {"DATE_FORMAT", 2, N, {}, {}, date_format},
    {"DATEDIFF", 3, 3, {}, {}, datediff},
    {"DATEADD", 3, 3, {}, {}, date_arithmetic},
    {"DATE_ADD", 2, 3, {}, {}, date_arithmetic},
    {"DATE_SUB", 2, 3, {}, {}, date_arithmetic},
    {"TIMESTAMPADD", 2, 2, {}, {}, date_arithmetic},
    {"TRUNC", 1, 2, {}, {}, trunc_call},
    {"TIME_STR_TO_TIME", 1, N, {}, {}, time_str_to_time},
    {"LTRIM", 2, 2, {}, {}, set_trim},
    {"RTRIM", 2, 2, {}, {}, set_trim},
};

}  // namespace mysql_functions

Expression mysql_json_path(std::string_view text) {
  return make_string(json_path_with_root(json_path_bracket_keys_to_dots(text)));
}

Result<Expression> mysql_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  if (name.size() < 3 || name.size() > 22) return Expression::make<Kind::Function>(std::move(call));
  // The cast meets the cast rules as a node of its own.
  if (ast::OptExpr cast = convert_call_as_cast(call, name)) return std::move(*cast);
  static const CallTable& table =
      *new CallTable({mysql_functions::kRenames, mysql_functions::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(name, call));
  if (out) return std::move(*out);
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, {.ifnull = true}))
    return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression mysql_rewrite_cast(ast::Cast cast) {
  if (mysql_functions::is_timestamp_target(cast.to))
    return make_call("TIMESTAMP", std::move(cast.this_));
  // VARBINARY(n) keeps the first n bytes, without BINARY(n)'s padding.
  if (const auto* bytes = cast.to.if_<DataType::VarBinary>(); bytes && bytes->length) {
    Expression length = make_number(std::to_string(*bytes->length));
    return make_call("LEFT", make_cast(std::move(cast.this_), DataType::Binary{}),
                     std::move(length));
  }
  cast.to = mysql_functions::mysql_cast_target(std::move(cast.to));
  return Expression::make<Kind::Cast>(std::move(cast));
}

}  // namespace tessoran::rewrites
