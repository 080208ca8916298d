// One table: a row per call name, a column per target. A target's cell says how the call is
// written there; every target of a row is written in a form its engine accepts. A second table
// gives the UTC clock of the writers the first has no column for.
#include "rewrites/common/current_values.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace current_values {

enum class Form : uint8_t {
  Keep,          // the target has the call under this name
  Timestamp,     // the current-timestamp node, spelt by each writer
  Date,          // the current-date node
  Time,          // the current-time node
  UtcTimestamp,  // CURRENT_TIMESTAMP AT TIME ZONE 'UTC'
  Word,          // `text` without parentheses
  Call,          // `text()`
  CallUtc,       // `text('UTC')`
  Rename,        // `text` with the call's arguments and parentheses (or their absence) kept
  Refused,       // no form of this meaning: the unsupported error
};

enum class CastTo : uint8_t { None, Date, Time };

struct Spelling {
  Form form = Form::Keep;
  std::string_view text = {};
  CastTo cast = CastTo::None;
};

// Which arguments a row accepts (and drops); a call with others is left as it is.
enum class Args : uint8_t {
  None,
  Any,        // SYSDATE, NOW ...: every dialect ignores them
  Precision,  // one number: fractional digits, which the row's targets do not take
};

struct CurrentValueRow {
  std::string_view name;
  Args args;
  Spelling duckdb, postgres, redshift, sqlite, snowflake, bigquery;
};

constexpr Spelling kKeep{};
constexpr Spelling kTimestamp{Form::Timestamp};
constexpr Spelling kDate{Form::Date};
constexpr Spelling kTime{Form::Time};
constexpr Spelling kUtcTimestamp{Form::UtcTimestamp};
constexpr Spelling kUtcDate{Form::UtcTimestamp, {}, CastTo::Date};
constexpr Spelling kUtcTime{Form::UtcTimestamp, {}, CastTo::Time};
constexpr Spelling kLocalTimestamp{Form::Word, "LOCALTIMESTAMP"};
constexpr Spelling kPi{Form::Call, "PI"};
// Redshift
constexpr Spelling kGetDate{Form::Call, "GETDATE"};
constexpr Spelling kGetDateTime{Form::Call, "GETDATE", CastTo::Time};
constexpr Spelling kSysdateWord{Form::Word, "SYSDATE"};
constexpr Spelling kRefused{Form::Refused};
// Snowflake
constexpr Spelling kSnowflakeNow{Form::Rename, "CURRENT_TIMESTAMP"};
constexpr Spelling kSysdate{Form::Call, "SYSDATE"};
constexpr Spelling kSysdateDate{Form::Call, "SYSDATE", CastTo::Date};
constexpr Spelling kSysdateTime{Form::Call, "SYSDATE", CastTo::Time};
// BigQuery
constexpr Spelling kDatetime{Form::Call, "CURRENT_DATETIME"};
constexpr Spelling kTimeCall{Form::Call, "CURRENT_TIME"};
constexpr Spelling kUtcDatetimeCall{Form::CallUtc, "CURRENT_DATETIME"};
constexpr Spelling kUtcDateCall{Form::CallUtc, "CURRENT_DATE"};
constexpr Spelling kUtcTimeCall{Form::CallUtc, "CURRENT_TIME"};

// SQLite's clock is UTC, and so is Snowflake's SYSDATE(); PostgreSQL and DuckDB read UTC through
// AT TIME ZONE. Redshift's clocks (GETDATE(), SYSDATE, CURRENT_DATE) follow the session's zone,
// UTC only by default, and it has none that reads UTC whatever the zone: its UTC cells refuse.
// BigQuery's DATETIME values (SYSDATE, local timestamps) come from CURRENT_DATETIME; Snowflake's
// local timestamp is its CURRENT_TIMESTAMP, the name its LOCALTIMESTAMP is written with. A
// precision argument is dropped where the target takes none (BigQuery's argument of CURRENT_TIME is
// a time zone), DuckDB's timestamp cut to it (`clock_cut`).
// clang-format off
constexpr CurrentValueRow kRows[] = {
    // name                arguments        duckdb         postgres         redshift       sqlite      snowflake        bigquery
    {"CURDATE",           Args::Any,       kDate,          kDate,           kDate,         kDate,      kDate,           kDate},
    {"CURRENT_DATE",      Args::None,      kDate,          kDate,           kDate,         kDate,      kDate,           kDate},
    {"CURRENT_DATETIME",  Args::None,      kLocalTimestamp, kLocalTimestamp, kGetDate,     kTimestamp, kTimestamp,      kKeep},
    {"CURRENT_TIME",      Args::Precision, kTime,          kKeep,           kKeep,         kTime,      kKeep,           kTimeCall},
    {"CURRENT_TIMESTAMP", Args::Precision, kTimestamp,     kKeep,           kKeep,         kTimestamp, kKeep,           kTimestamp},
    {"GETDATE",           Args::Any,       kTimestamp,     kTimestamp,      kGetDate,      kTimestamp, kSnowflakeNow,   kTimestamp},
    {"LOCALTIME",         Args::None,      kKeep,          kKeep,           kGetDateTime,  kTime,      kKeep,           kTimeCall},
    {"LOCALTIMESTAMP",    Args::None,      kKeep,          kKeep,           kGetDate,      kTimestamp, kSnowflakeNow,   kDatetime},
    {"NOW",               Args::Any,       kTimestamp,     kTimestamp,      kGetDate,      kTimestamp, kSnowflakeNow,   kTimestamp},
    {"PI",                Args::None,      kPi,            kPi,             kPi,           kPi,        kPi,             kKeep},
    {"SYSDATE",           Args::Any,       kUtcTimestamp,  kTimestamp,      kSysdateWord,  kTimestamp, kSysdate,        kDatetime},
    {"SYSDATETIME",       Args::Any,       kTimestamp,     kTimestamp,      kGetDate,      kTimestamp, kTimestamp,      kTimestamp},
    {"SYSTIMESTAMP",      Args::Any,       kTimestamp,     kTimestamp,      kGetDate,      kTimestamp, kSnowflakeNow,   kTimestamp},
    {"UTC_DATE",          Args::None,      kUtcDate,       kUtcDate,        kRefused,      kDate,      kSysdateDate,    kUtcDateCall},
    {"UTC_TIME",          Args::None,      kUtcTime,       kUtcTime,        kRefused,      kTime,      kSysdateTime,    kUtcTimeCall},
    {"UTC_TIMESTAMP",     Args::None,      kUtcTimestamp,  kUtcTimestamp,   kRefused,      kTimestamp, kSysdate,        kUtcDatetimeCall},
};
// clang-format on

const Spelling* spelling_for(DialectType target, const CurrentValueRow& row) {
  using D = DialectType;
  switch (target) {
    case D::DuckDb: return &row.duckdb;
    case D::Postgres:
    case D::RisingWave:
    case D::Materialize:
    case D::CockroachDb: return &row.postgres;
    case D::Redshift: return &row.redshift;
    case D::Sqlite: return &row.sqlite;
    case D::Snowflake: return &row.snowflake;
    case D::BigQuery: return &row.bigquery;
    default: return nullptr;
  }
}

bool has_column(DialectType target) { return spelling_for(target, kRows[0]) != nullptr; }

bool accepts(Args accepted, const std::vector<Expression>& args) {
  switch (accepted) {
    case Args::None: return args.empty();
    case Args::Any: return true;
    case Args::Precision: {
      if (args.empty()) return true;
      const auto* number = args.size() == 1 ? args[0].try_get<Kind::Literal>() : nullptr;
      return number && number->kind == ast::LiteralKind::Number;
    }
  }
  return false;
}

Expression no_paren_word(std::string_view text) {
  ast::Function word = ast::new_function(std::string(text), {});
  word.no_parens = true;
  return Expression::make<Kind::Function>(std::move(word));
}

Expression build(const Spelling& s) {
  switch (s.form) {
    case Form::Keep:
    case Form::Rename:
    case Form::Timestamp: return Expression::make<Kind::CurrentTimestamp>({});
    case Form::Date: return Expression::make<Kind::CurrentDate>({});
    case Form::Time: return Expression::make<Kind::CurrentTime>({});
    case Form::UtcTimestamp:
      return Expression::make<Kind::AtTimeZone>(ast::AtTimeZone{
          .this_ = Expression::make<Kind::CurrentTimestamp>({}), .zone = make_string("UTC")});
    case Form::Word: return no_paren_word(s.text);
    case Form::Call: return make_call(s.text, std::vector<Expression>{});
    case Form::CallUtc: return make_call(s.text, make_string("UTC"));
    case Form::Refused: break;
  }
  return Expression::make<Kind::CurrentTimestamp>({});
}

// DuckDB's clock counts microseconds and takes no precision: a call that asks for whole seconds
// or milliseconds is cut to them; for other digits there is no unit (kept as written, which
// DuckDB rejects).
std::optional<std::string_view> clock_cut(DialectType target, const std::vector<Expression>& args) {
  if (target != DialectType::DuckDb || args.size() != 1) return std::string_view();
  const std::string& digits = args[0].get<Kind::Literal>().text;
  if (digits == "0") return "second";
  if (digits == "3") return "millisecond";
  if (digits == "6") return std::string_view();
  return std::nullopt;
}

// A reader's clock call and the call of the same meaning the rows above spell for each target;
// an empty `meaning` is the tree's current-timestamp node, the session's local time.
struct ReadClock {
  DialectType read;
  std::string_view name;
  std::string_view meaning;
};
constexpr ReadClock kReadClocks[] = {
    // The current time in UTC, without a zone, where SYSDATE elsewhere is the server's local time.
    {DialectType::Snowflake, "SYSDATE", "UTC_TIMESTAMP"},
    // The session's local time, where SYSDATE elsewhere is UTC (Snowflake) or the server's time
    // (Oracle), and GETDATE a name few writers have.
    {DialectType::Redshift, "SYSDATE", ""},
    {DialectType::Redshift, "GETDATE", ""},
};

// The UTC time without a zone in the writers the rows above have no column for. A writer with
// MySQL's UTC calls keeps them; any writer named nowhere has no such clock whose zone the library
// can know (Hive, Presto and Teradata read their clocks in the session's zone, and converting back
// needs a zone name they do not give).
enum class UtcNow : uint8_t {
  Kept,             // UTC_TIMESTAMP() as written
  SysUtcDateTime,   // SYSUTCDATETIME()
  ExtractedUtc,     // SYS_EXTRACT_UTC(SYSTIMESTAMP)
  ToUtcTimestamp,   // TO_UTC_TIMESTAMP(CURRENT_TIMESTAMP, CURRENT_TIMEZONE())
  ZoneDropped,      // CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIMESTAMP)
  ClickHouseNow64,  // now64(6, 'UTC')
};

// How UTC_DATE() and UTC_TIME() are taken from that time.
enum class Part : uint8_t {
  Kept,       // the call as written
  Cast,       // CAST(now AS DATE) or CAST(now AS TIME)
  Truncated,  // TRUNC(now): Oracle's DATE holds a time of day, which a cast keeps
  None,       // no such type: the unsupported error
};

struct UtcClock {
  DialectType writer;
  UtcNow now;
  Part date, time;
};

// clang-format off
constexpr UtcClock kUtcClocks[] = {
    {DialectType::MySql,       UtcNow::Kept,            Part::Kept,      Part::Kept},
    {DialectType::TiDb,        UtcNow::Kept,            Part::Kept,      Part::Kept},
    {DialectType::SingleStore, UtcNow::Kept,            Part::Kept,      Part::Kept},
    {DialectType::Doris,       UtcNow::Kept,            Part::Cast,      Part::None},
    {DialectType::StarRocks,   UtcNow::Kept,            Part::Cast,      Part::None},
    {DialectType::TSql,        UtcNow::SysUtcDateTime,  Part::Cast,      Part::Cast},
    {DialectType::Fabric,      UtcNow::SysUtcDateTime,  Part::Cast,      Part::Cast},
    {DialectType::Oracle,      UtcNow::ExtractedUtc,    Part::Truncated, Part::None},
    {DialectType::Spark,       UtcNow::ToUtcTimestamp,  Part::Cast,      Part::None},
    {DialectType::Databricks,  UtcNow::ToUtcTimestamp,  Part::Cast,      Part::None},
    {DialectType::Trino,       UtcNow::ZoneDropped,     Part::Cast,      Part::Cast},
    {DialectType::Athena,      UtcNow::ZoneDropped,     Part::Cast,      Part::Cast},
    {DialectType::ClickHouse,  UtcNow::ClickHouseNow64, Part::Cast,      Part::None},
};
// clang-format on

Expression utc_now(UtcNow now) {
  switch (now) {
    case UtcNow::Kept: return make_call("UTC_TIMESTAMP", std::vector<Expression>{});
    case UtcNow::SysUtcDateTime: return make_call("SYSUTCDATETIME", std::vector<Expression>{});
    case UtcNow::ExtractedUtc: return make_call("SYS_EXTRACT_UTC", no_paren_word("SYSTIMESTAMP"));
    case UtcNow::ToUtcTimestamp:
      return make_call("TO_UTC_TIMESTAMP", Expression::make<Kind::CurrentTimestamp>({}),
                       make_call("CURRENT_TIMEZONE", std::vector<Expression>{}));
    case UtcNow::ZoneDropped: return make_cast(build(kUtcTimestamp), DataType::Timestamp{});
    case UtcNow::ClickHouseNow64: return make_call("now64", make_number("6"), make_string("UTC"));
  }
  return make_call("UTC_TIMESTAMP", std::vector<Expression>{});
}

}  // namespace current_values

Result<ast::OptExpr> utc_clock_call(DialectType target, const ast::Function& call) {
  using current_values::Part;
  using current_values::UtcNow;
  const std::string name = upper_name(call.name);
  const bool date = name == "UTC_DATE";
  const bool time = name == "UTC_TIME";
  if ((!date && !time && name != "UTC_TIMESTAMP") || !call.args.empty()) return std::nullopt;
  // The writers of the table above spell these in their own transforms, where they can.
  if (current_values::has_column(target)) {
    const auto* row =
        std::ranges::find(current_values::kRows, name, &current_values::CurrentValueRow::name);
    if (current_values::spelling_for(target, *row)->form != current_values::Form::Refused)
      return std::nullopt;
    return unsupported(name + " (the UTC time)", target);
  }
  const auto* clock =
      std::ranges::find(current_values::kUtcClocks, target, &current_values::UtcClock::writer);
  if (clock == std::end(current_values::kUtcClocks))
    return unsupported(name + " (the UTC time)", target);
  if (!date && !time)
    return clock->now == UtcNow::Kept ? std::nullopt
                                      : ast::OptExpr(current_values::utc_now(clock->now));
  switch (date ? clock->date : clock->time) {
    case Part::Kept: return std::nullopt;
    case Part::Cast:
      return make_cast(current_values::utc_now(clock->now),
                       date ? DataType(DataType::Date{}) : DataType(DataType::Time{}));
    case Part::Truncated: return make_call("TRUNC", current_values::utc_now(clock->now));
    case Part::None: break;
  }
  return unsupported(name + " (the UTC time)", target);
}

ast::OptExpr current_value_as_read(DialectType read, const ast::Function& call) {
  if (!call.args.empty()) return std::nullopt;
  for (const current_values::ReadClock& clock : current_values::kReadClocks)
    if (clock.read == read && upper_name_is(call.name, clock.name))
      return clock.meaning.empty() ? Expression::make<Kind::CurrentTimestamp>({})
                                   : make_call(clock.meaning, std::vector<Expression>{});
  return std::nullopt;
}

ast::OptExpr current_value_call(DialectType target, ast::Function& call) {
  const std::string name = upper_name(call.name);
  for (const current_values::CurrentValueRow& row : current_values::kRows) {
    if (row.name != name) continue;
    const current_values::Spelling* spelling = current_values::spelling_for(target, row);
    if (!spelling || spelling->form == current_values::Form::Keep ||
        spelling->form == current_values::Form::Refused)
      return std::nullopt;
    if (spelling->form == current_values::Form::Rename) {
      const bool no_parens = call.no_parens;
      Expression renamed = rename_call(std::move(call), spelling->text);
      renamed.get<Kind::Function>().no_parens = no_parens;
      return renamed;
    }
    if (!current_values::accepts(row.args, call.args)) return std::nullopt;
    Expression value = current_values::build(*spelling);
    if (row.args == current_values::Args::Precision &&
        spelling->form == current_values::Form::Timestamp) {
      const std::optional<std::string_view> cut = current_values::clock_cut(target, call.args);
      if (!cut) return std::nullopt;
      if (!cut->empty())
        value = make_call("DATE_TRUNC", make_string(std::string(*cut)), std::move(value));
    }
    switch (spelling->cast) {
      case current_values::CastTo::None: return value;
      case current_values::CastTo::Date: return make_cast(std::move(value), DataType::Date{});
      case current_values::CastTo::Time: return make_cast(std::move(value), DataType::Time{});
    }
    return value;
  }
  return std::nullopt;
}

}  // namespace tessoran::rewrites
