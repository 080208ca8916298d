#include "rewrites/common/typed_calls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

#include "generator/kind_names.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/visit_nodes.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using D = DialectType;

// Typed calls whose plain form some target's call rules rewrite: the rules see them first.
constexpr std::pair<Kind, std::string_view> kRoutedCalls[] = {
    {Kind::ArrayLength, "ARRAY_LENGTH"}, {Kind::ArraySize, "ARRAY_SIZE"},
    {Kind::Cardinality, "CARDINALITY"},  {Kind::ArrayContains, "ARRAY_CONTAINS"},
    {Kind::AnyValue, "ANY_VALUE"},       {Kind::WeekOfYear, "WEEKOFYEAR"},
};

// Date parts a target reads through EXTRACT alone; DAYOFWEEK counts from 1 on Sunday, the
// field from 0.
struct DatePart {
  Kind kind;
  ast::DateTimeField field;
  // When set, `typed_call_stand_in` adds 1 to the extracted field, so that Sunday 0 becomes 1 and
  // Saturday 6 becomes 7.
  bool from_one = false;
};
// `date_part` hands out pointers into this table, so the table has to outlive its callers. Day and
// DayOfMonth share one field. Every kind named here also passes `any_target_reads`, so a new row
// needs no entry there.
const DatePart kTypedDateParts[] = {
    {Kind::Year, ast::DateTimeField::Year{}},
    {Kind::Quarter, ast::DateTimeField::Quarter{}},
    {Kind::Month, ast::DateTimeField::Month{}},
    {Kind::Day, ast::DateTimeField::Day{}},
    {Kind::DayOfMonth, ast::DateTimeField::Day{}},
    {Kind::DayOfYear, ast::DateTimeField::DayOfYear{}},
    {Kind::Hour, ast::DateTimeField::Hour{}},
    {Kind::Minute, ast::DateTimeField::Minute{}},
    {Kind::DayOfWeek, ast::DateTimeField::DayOfWeek{}, true},
    {Kind::WeekOfYear, ast::DateTimeField::Week{}},
};
// The targets that write those parts through EXTRACT, and the parts each of them lacks even so.
struct ExtractTarget {
  D target;
  // Kinds for which `date_part` gives null, so that the node stays the call it was. Whether it is
  // then written or refused depends on the lacked tables. The list refers to an array that lives
  // as long as the table it is written in, so a row has to be spelt out in the table and not built
  // in a function.
  std::initializer_list<Kind> besides;
};
// The lookup goes through `rules_of`, so the T-SQL row serves Fabric too. In that row YEAR, MONTH
// and DAY stay calls, while DayOfMonth is not held back and goes through EXTRACT with the Day
// field. SQLite's two exceptions and Teradata's four are also in `kLacked`, so there they end in
// an error.
const ExtractTarget kExtractTargets[] = {
    {D::Postgres, {}},
    {D::Sqlite, {Kind::Quarter, Kind::WeekOfYear}},
    {D::Teradata, {Kind::Quarter, Kind::DayOfWeek, Kind::DayOfYear, Kind::WeekOfYear}},
    {D::TSql, {Kind::Year, Kind::Month, Kind::Day, Kind::DayOfWeek, Kind::WeekOfYear}},
    {D::Redshift, {}},
    {D::CockroachDb, {}},
    {D::Materialize, {}},
    {D::RisingWave, {}},
};
// How a target without a call for the ISO weekday (Monday 1 to Sunday 7) computes it.
enum class IsoWeekday : std::uint8_t { Extract, WeekdayPlusOne, FromSundayZero };
constexpr std::pair<D, IsoWeekday> kIsoWeekdays[] = {
    {D::Postgres, IsoWeekday::Extract},      {D::MySql, IsoWeekday::WeekdayPlusOne},
    {D::Spark, IsoWeekday::WeekdayPlusOne},  {D::Databricks, IsoWeekday::WeekdayPlusOne},
    {D::Sqlite, IsoWeekday::FromSundayZero}, {D::TiDb, IsoWeekday::WeekdayPlusOne},
    {D::Doris, IsoWeekday::WeekdayPlusOne},  {D::SingleStore, IsoWeekday::WeekdayPlusOne},
};

// Targets whose only weekday call is the ISO one: DAYOFWEEK (Sunday 1) as ISO % 7 + 1.
constexpr D kIsoWeekdayOnly[] = {D::Trino, D::Presto, D::Athena, D::Dune};

// Targets without approximate distinct counts, which count exactly instead.
constexpr D kExactCounts[] = {D::Postgres, D::Sqlite,      D::MySql,       D::Hive,
                              D::Teradata, D::CockroachDb, D::Materialize, D::RisingWave,
                              D::Tableau,  D::Solr};

// Targets without CONTAINS, which find the text with a position call: > 0 where found.
struct PositionCall {
  D target;
  std::string_view name;
  // True where the call takes the text to look for before the text to look in, as in LOCATE('b',
  // s) against INSTR(s, 'b').
  bool search_first;
};
constexpr PositionCall kContainsBy[] = {
    {D::Hive, "LOCATE", true},      {D::Exasol, "INSTR", false},     {D::Teradata, "INSTR", false},
    {D::MySql, "INSTR", false},     {D::TiDb, "INSTR", false},       {D::Doris, "INSTR", false},
    {D::StarRocks, "INSTR", false}, {D::SingleStore, "INSTR", false}};

// Targets whose STDDEV and VARIANCE are the population ones (Hive, the MySQL-compatible ones) or
// absent: the sample ones by their own names.
constexpr D kSampleByName[] = {D::Hive,  D::Teradata,  D::MySql,      D::TiDb,
                               D::Doris, D::StarRocks, D::SingleStore};
// Readers whose STDDEV and VARIANCE are the population ones.
constexpr D kPopulationSpread[] = {D::Hive,  D::MySql,     D::TiDb,
                                   D::Doris, D::StarRocks, D::SingleStore};

// Targets without ANY_VALUE, which take the greatest value: one of the group's values too.
constexpr D kAnyValueAsMax[] = {D::Teradata, D::Exasol, D::Hive, D::TSql};

// The typed calls each target has no counterpart of, where its rules give none either.
struct Lacked {
  D target;
  // Found under the `rules_of` dialect, so a kind in the T-SQL row is refused for Fabric as well.
  std::initializer_list<Kind> kinds;
};

// clang-format off
constexpr Kind kArrayAndMapCalls[] = {
    Kind::ArrayLength, Kind::ArraySize, Kind::Cardinality, Kind::ArrayContains,
    Kind::ArrayPosition, Kind::ArrayAppend, Kind::ArrayPrepend, Kind::ArrayReverse,
    Kind::ArrayDistinct, Kind::ArrayCompact, Kind::ArrayIntersect, Kind::ArrayExcept,
    Kind::ArrayUnion, Kind::ArrayRemove, Kind::ElementAt, Kind::Explode, Kind::ExplodeOuter,
    Kind::MapKeys, Kind::MapValues, Kind::MapContainsKey, Kind::MapFromArrays,
    Kind::MapFromEntries, Kind::ToMap, Kind::List, Kind::ArrayAgg, Kind::ArrayConcatAgg,
    Kind::ArrayToString};

// JSON built, inspected or tested by path, for targets whose JSON functions are others.
constexpr Kind kJsonCalls[] = {
    Kind::JsonQuery, Kind::JSONExists, Kind::JsonArrayLength, Kind::JsonKeys, Kind::JSONKeys,
    Kind::JsonType, Kind::JSONType, Kind::JsonArray, Kind::JSONArray,
    Kind::JsonObject, Kind::JSONObject, Kind::JsonArrayAgg, Kind::JSONArrayAgg,
    Kind::JsonObjectAgg, Kind::JSONObjectAgg};

const Lacked kLacked[] = {
    {D::Postgres, {Kind::Median, Kind::ArrayConcatAgg, Kind::Contains, Kind::EndsWith,
                   Kind::Second, Kind::Epoch, Kind::EpochMs,
                   Kind::Mode,
                   Kind::AddMonths, Kind::MonthsBetween, Kind::NextDay, Kind::ArraySize,
                   Kind::ArrayReverse, Kind::ArrayDistinct, Kind::ArrayCompact,
                   Kind::ArrayIntersect, Kind::ArrayExcept, Kind::ArrayUnion, Kind::ElementAt,
                   Kind::MapKeys, Kind::MapValues, Kind::MapContainsKey, Kind::MapFromArrays,
                   Kind::MapFromEntries, Kind::ToMap, Kind::List, Kind::JsonKeys, Kind::JsonType,
                   Kind::Typeof, Kind::Nvl2, Kind::CharFunc}},
    {D::Sqlite, {Kind::Median, Kind::Mode, Kind::AnyValue, Kind::BitwiseAndAgg,
                 Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::Overlay, Kind::Initcap,
                 Kind::Normalize, Kind::Contains, Kind::StartsWith, Kind::EndsWith,
                 Kind::Second, Kind::Quarter, Kind::WeekOfYear, Kind::Epoch,
                 Kind::EpochMs, Kind::LastDay, Kind::AddMonths, Kind::MonthsBetween,
                 Kind::NextDay, Kind::JsonQuery, Kind::JsonValue, Kind::JSONExists,
                 Kind::JsonKeys, Kind::ToJson, Kind::Nvl2, Kind::ToNumber, Kind::CharFunc}},
    {D::MySql, {Kind::Median, Kind::Mode, Kind::ArrayConcatAgg, Kind::Overlay, Kind::Initcap,
                Kind::Normalize, Kind::StartsWith, Kind::EndsWith,
                Kind::Epoch, Kind::EpochMs, Kind::AddMonths, Kind::MonthsBetween,
                Kind::NextDay, Kind::ToJson, Kind::Typeof, Kind::ToNumber, Kind::JsonQuery,
                Kind::JSONExists}},
    {D::Snowflake, {Kind::Overlay, Kind::Normalize, Kind::Epoch, Kind::EpochMs,
                    Kind::ArrayPosition, Kind::ElementAt, Kind::MapFromArrays,
                    Kind::MapFromEntries, Kind::ExplodeOuter, Kind::JsonArray, Kind::JsonArrayAgg,
                    Kind::JsonArrayLength, Kind::JsonQuery, Kind::JsonValue, Kind::JSONExists,
                    Kind::JsonKeys, Kind::JsonType, Kind::JSONArray, Kind::JSONArrayAgg}},
    {D::DuckDb, {Kind::Initcap, Kind::MonthsBetween, Kind::ArrayIntersect, Kind::ArrayExcept,
                 Kind::ArrayUnion, Kind::ArrayRemove}},
    {D::ClickHouse, {Kind::Epoch, Kind::EpochMs, Kind::MonthsBetween, Kind::NextDay,
                     Kind::ArrayDistinct, Kind::ArrayIntersect, Kind::ArrayExcept,
                     Kind::ArrayUnion, Kind::ArrayRemove, Kind::ElementAt, Kind::MapFromEntries,
                     Kind::JsonExtract, Kind::JsonExtractScalar, Kind::JsonArrayLength,
                     Kind::JsonType, Kind::JsonArray, Kind::JsonObject, Kind::JsonArrayAgg,
                     Kind::JsonObjectAgg, Kind::JSONArray, Kind::JSONArrayAgg,
                     Kind::JSONObjectAgg, Kind::ParseJson, Kind::ToNumber}},
    {D::Hive, {Kind::Median, Kind::Mode, Kind::ArrayConcatAgg, Kind::BitwiseAndAgg,
               Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::NthValue, Kind::Atan2,
               Kind::Overlay, Kind::Normalize, Kind::CharFunc, Kind::Epoch, Kind::EpochMs,
               Kind::ArrayAppend, Kind::ArrayPrepend, Kind::ArrayReverse, Kind::ArrayCompact,
               Kind::ElementAt, Kind::ExplodeOuter, Kind::MapFromArrays, Kind::MapFromEntries,
               Kind::List, Kind::JsonValue, Kind::Typeof, Kind::ToNumber, Kind::ToJson}},
    {D::TSql, {Kind::ArrayToString, Kind::Median, Kind::Mode, Kind::BitwiseAndAgg,
               Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::NthValue, Kind::Overlay,
               Kind::Initcap, Kind::Normalize, Kind::Contains, Kind::StartsWith, Kind::EndsWith,
               Kind::CharFunc, Kind::Epoch, Kind::EpochMs, Kind::AddMonths, Kind::MonthsBetween,
               Kind::NextDay, Kind::JsonArrayLength, Kind::JsonKeys, Kind::JSONKeys,
               Kind::JsonType, Kind::JSONType, Kind::ToJson, Kind::Typeof, Kind::Nvl2,
               Kind::ToNumber, Kind::DayOfWeek}},
    // Exasol: no MODE, NEXT_DAY or TRY_CAST either.
    {D::Exasol, {Kind::Mode, Kind::NextDay, Kind::TryCast, Kind::SafeCast, Kind::AnyValue, Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg,
                 Kind::Normalize, Kind::StartsWith, Kind::EndsWith, Kind::CharFunc,
                 Kind::DayOfWeek, Kind::DayOfYear, Kind::Epoch, Kind::EpochMs,
                 Kind::UnixToTime, Kind::MapFunc, Kind::Map, Kind::JsonExtract, Kind::ToJson}},
    // Teradata: no NTH_VALUE; JSON through its own methods and constructors only.
    {D::Teradata, {Kind::NthValue, Kind::JsonValue, Kind::ParseJson, Kind::AnyValue, Kind::Repeat, Kind::Mode, Kind::Quarter, Kind::DayOfWeek,
                   Kind::DayOfYear, Kind::WeekOfYear, Kind::Second, Kind::ArrayAgg,
                   Kind::ArrayConcatAgg, Kind::BitwiseAndAgg, Kind::BitwiseOrAgg,
                   Kind::BitwiseXorAgg, Kind::StringAgg, Kind::ListAgg, Kind::GroupConcat,
                   Kind::Overlay, Kind::Normalize, Kind::StartsWith, Kind::EndsWith,
                   Kind::CharFunc, Kind::Epoch, Kind::EpochMs, Kind::ArrayContains,
                   Kind::ArrayPosition, Kind::ArrayAppend, Kind::ArrayPrepend, Kind::ArrayReverse,
                   Kind::ArrayDistinct, Kind::ArrayCompact, Kind::ArrayIntersect,
                   Kind::ArrayExcept, Kind::ArrayUnion, Kind::ArrayRemove, Kind::ElementAt,
                   Kind::Explode, Kind::ExplodeOuter, Kind::MapKeys, Kind::MapValues,
                   Kind::MapContainsKey, Kind::MapFromArrays, Kind::MapFromEntries, Kind::ToMap,
                   Kind::MapFunc, Kind::Map, Kind::List, Kind::ArrayToString, Kind::JsonExtract,
                   Kind::JsonExtractScalar, Kind::JsonArrayLength, Kind::JsonKeys,
                   Kind::JSONKeys, Kind::JsonType, Kind::JSONType, Kind::ToJson, Kind::Typeof}},
    {D::Redshift, {Kind::Mode, Kind::BitwiseXorAgg, Kind::Overlay, Kind::Normalize, Kind::Contains,
                   Kind::StartsWith, Kind::EndsWith, Kind::Second, Kind::Epoch, Kind::EpochMs,
                   Kind::JsonKeys, Kind::ToJson, Kind::Typeof, Kind::JSONArrayAgg,
                   Kind::JSONObjectAgg}},
    {D::Materialize, {Kind::DateDiff}},
    {D::Tableau, {Kind::DateDiff}},
    {D::Solr, {Kind::Median}},
    {D::TiDb, {Kind::Median, Kind::Mode, Kind::Initcap, Kind::StartsWith, Kind::EndsWith,
               Kind::AddMonths, Kind::MonthsBetween, Kind::NextDay, Kind::ToJson, Kind::JsonValue}},
    // SingleStore: no ADD_MONTHS or NEXT_DAY; JSON_GET_TYPE names the types otherwise.
    {D::SingleStore, {Kind::AddMonths, Kind::NextDay, Kind::JsonType, Kind::Mode,
                      Kind::StartsWith, Kind::EndsWith, Kind::JsonValue,
                      Kind::JsonExtractScalar, Kind::JSONArray, Kind::JsonObject,
                      Kind::JSONArrayAgg, Kind::JSONObjectAgg}},
    {D::Doris, {Kind::NextDay, Kind::MapFromArrays, Kind::JsonKeys}},
    {D::StarRocks, {Kind::BitwiseAndAgg, Kind::BitwiseOrAgg, Kind::BitwiseXorAgg, Kind::Initcap,
                    Kind::ArrayPrepend, Kind::ArrayExcept, Kind::ArrayUnion,
                    Kind::MapContainsKey}},
};

// Typed calls a family of targets lacks alike.
constexpr Kind kSparkFamilyLacks[] = {
    Kind::ArrayConcatAgg, Kind::Normalize,    Kind::Epoch,        Kind::EpochMs,
    Kind::JsonType,       Kind::JSONArrayAgg, Kind::JSONObjectAgg};
// JSON built or queried by the standard's calls, which these targets have no form of.
constexpr Kind kStandardJsonCalls[] = {Kind::JsonQuery, Kind::JsonValue, Kind::JSONExists,
                                       Kind::JSONArray, Kind::JsonObject};
// The PostgreSQL-compatible engines: what PostgreSQL lacks, and the calls of its later versions.
constexpr Kind kPostgresLikeLacks[] = {
    Kind::Median, Kind::Mode, Kind::AnyValue, Kind::ArrayConcatAgg, Kind::Normalize,
    Kind::Contains, Kind::EndsWith, Kind::Second, Kind::Epoch, Kind::EpochMs, Kind::AddMonths,
    Kind::MonthsBetween, Kind::NextDay, Kind::ArraySize, Kind::ArrayReverse, Kind::ArrayDistinct,
    Kind::ArrayCompact, Kind::ArrayIntersect, Kind::ArrayExcept, Kind::ArrayUnion, Kind::ElementAt,
    Kind::MapKeys, Kind::MapValues, Kind::MapContainsKey, Kind::MapFromArrays,
    Kind::MapFromEntries, Kind::ToMap, Kind::List, Kind::JsonKeys, Kind::JsonType, Kind::Typeof,
    Kind::ToNumber, Kind::SHA2};
// The smaller engines: calls of one other dialect (EXPLODE, EPOCH, the map builders).
constexpr Kind kSmallEngineLacks[] = {
    Kind::ArrayConcatAgg, Kind::Normalize,      Kind::Epoch,         Kind::EpochMs,
    Kind::Explode,        Kind::ExplodeOuter,   Kind::MapFromArrays, Kind::MapFromEntries,
    Kind::MapContainsKey};
// The MySQL-compatible targets, as MySQL.
constexpr Kind kMySqlFamilyLacks[] = {
    Kind::ArrayConcatAgg, Kind::Overlay,    Kind::Normalize, Kind::Epoch,   Kind::EpochMs,
    Kind::JsonQuery,      Kind::JSONExists, Kind::Typeof,    Kind::ToNumber};
// Those of them without PostgreSQL's aggregates of JSON values.
constexpr Kind kJsonbOnlyLacks[] = {Kind::JSONArrayAgg, Kind::JSONObjectAgg};
// The MySQL-compatible targets with arrays and maps: the calls neither of them has (Doris's
// ARRAY_COMPACT drops repeated neighbours, not NULLs, and its JSON_TYPE takes a path).
constexpr Kind kDorisStarRocksLacks[] = {
    Kind::Median,        Kind::Mode,           Kind::NthValue,  Kind::MonthsBetween,
    Kind::ArrayCompact,  Kind::Explode,        Kind::ExplodeOuter, Kind::MapFromEntries,
    Kind::JsonValue,     Kind::JsonType,       Kind::ToJson};
// Tableau's calculations and Solr's SQL: no ordered or bitwise aggregation, no aggregation into
// text, and none of the calendar, conversion, JSON and digest calls of the larger engines.
constexpr Kind kTableauSolrLacks[] = {
    Kind::Mode,          Kind::AnyValue,      Kind::BitwiseAndAgg, Kind::BitwiseOrAgg,
    Kind::BitwiseXorAgg, Kind::StringAgg,     Kind::ListAgg,       Kind::GroupConcat,
    Kind::CountIf,       Kind::NthValue,      Kind::Overlay,       Kind::Initcap,
    Kind::DayOfWeek,     Kind::DayOfYear,     Kind::LastDay,       Kind::AddMonths,
    Kind::MonthsBetween, Kind::NextDay,       Kind::UnixToTime,    Kind::Nvl2,
    Kind::ToNumber,      Kind::Typeof,        Kind::ToJson,        Kind::ParseJson,
    Kind::JsonExtract,   Kind::JsonExtractScalar, Kind::Repeat,    Kind::SHA2};
struct FamilyLacks {
  // A view of one of the arrays above, not a copy, so the array has to be one that lasts as long
  // as the program.
  std::span<const Kind> kinds;
  std::initializer_list<D> targets;
};
// A target may be in several rows and lacks everything in all of them: StarRocks takes the kinds
// of three. Moving a kind into a shared list changes every target named beside that list, so a
// call that one member of a family does have belongs in the others' own rows in `kLacked`.
const FamilyLacks kFamilyLacks[] = {
    {kSparkFamilyLacks, {D::Spark, D::Databricks}},
    {kStandardJsonCalls,
     {D::Spark, D::Databricks, D::Redshift, D::CockroachDb, D::Materialize, D::RisingWave}},
    {kPostgresLikeLacks, {D::CockroachDb, D::Materialize, D::RisingWave}},
    {kJsonbOnlyLacks, {D::Materialize, D::RisingWave, D::StarRocks}},
    {kDorisStarRocksLacks, {D::Doris, D::StarRocks}},
    {kMySqlFamilyLacks, {D::TiDb, D::Doris, D::StarRocks, D::SingleStore}},
    {kSmallEngineLacks, {D::Dremio, D::Drill, D::Druid, D::Tableau, D::Solr, D::DataFusion}},
    {kStandardJsonCalls, {D::Dremio, D::Drill, D::Tableau, D::Solr, D::DataFusion}},
    {kTableauSolrLacks, {D::Tableau, D::Solr}},
};
// clang-format on

// Plain calls (and aggregates) each target lacks, by upper-case name.
struct LackedCalls {
  D target;
  // Compared with the upper-cased name of the call by plain equality, so an entry with a
  // lower-case letter would match nothing.
  std::initializer_list<std::string_view> names;
};
// ELEMENT_AT stays a plain call where DuckDB's is read (a map's value in a list).
const LackedCalls kLackedCalls[] = {
    {D::Postgres, {"ELEMENT_AT", "LIST", "MAP", "SHA1"}},
    {D::Sqlite,
     {"ARRAY_TO_STRING", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP", "MD5",
      "REPEAT", "SHA1", "SHA2"}},
    {D::MySql,
     {"ARRAY_TO_STRING", "CHR", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::Snowflake, {"ELEMENT_AT"}},
    {D::ClickHouse, {"COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST"}},
    {D::Hive, {"ELEMENT_AT", "LIST"}},
    {D::TSql,
     {"ARRAY_AGG", "ARRAY_TO_STRING", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::Exasol, {"ARRAY_TO_STRING", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::Teradata,
     {"REPEAT", "ARRAY_AGG", "ARRAY_TO_STRING", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT",
      "GROUP_CONCAT", "LIST", "LISTAGG", "MAP", "MD5", "SHA1", "SHA2", "STRING_AGG"}},
    {D::Spark, {"LIST"}},
    {D::Databricks, {"LIST"}},
    {D::Redshift, {"COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::CockroachDb, {"COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "SHA2"}},
    {D::Materialize,
     {"COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP", "SHA2", "DATEDIFF"}},
    {D::RisingWave, {"COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP", "SHA2"}},
    {D::TiDb,
     {"ARRAY_TO_STRING", "CHR", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::SingleStore,
     {"ARRAY_TO_STRING", "CHR", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP"}},
    {D::Doris, {"LIST"}},
    {D::StarRocks, {"LIST", "SHA1"}},
    {D::Dremio, {"COLLECT_LIST", "COLLECT_SET", "LIST"}},
    {D::Drill, {"COLLECT_LIST", "COLLECT_SET", "LIST"}},
    {D::Druid, {"COLLECT_LIST", "COLLECT_SET", "LIST"}},
    // Tableau's DATEDIFF takes the unit first and the start before the end.
    {D::Tableau,
     {"ARRAY_TO_STRING", "DATEDIFF", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP",
      "MD5", "REPEAT", "SHA1", "SHA2"}},
    {D::Solr,
     {"ARRAY_TO_STRING", "COLLECT_LIST", "COLLECT_SET", "ELEMENT_AT", "LIST", "MAP", "MD5",
      "REPEAT", "SHA1", "SHA2"}},
    {D::DataFusion, {"COLLECT_LIST", "COLLECT_SET", "LIST"}},
};

// Targets whose TO_NUMBER takes a format it cannot do without.
constexpr D kNumberFormatRequired[] = {D::Spark, D::Databricks, D::Redshift};

// Targets whose CHAR takes no character set (CHAR(n USING cs) builds text of the bytes n).
constexpr D kWithoutCharsetChar[] = {D::Spark,       D::Databricks, D::Redshift,  D::CockroachDb,
                                     D::Materialize, D::RisingWave, D::StarRocks, D::Dremio,
                                     D::Drill,       D::Druid,      D::Tableau,   D::Solr,
                                     D::DataFusion,  D::Dune};

// Typed calls only these targets write (their rules or the generic writer); all others lack them.
struct OnlyIn {
  Kind kind;
  std::initializer_list<D> targets;
};
const OnlyIn kOnlyIn[] = {
    {Kind::DayOfWeekIso,
     {D::Generic, D::Snowflake, D::DuckDb, D::Trino, D::Presto, D::Athena, D::Dune, D::StarRocks}},
};

// Targets without arrays or maps lack every call over them.
constexpr D kWithoutArrays[] = {D::Sqlite, D::MySql,       D::TSql,    D::Exasol, D::Redshift,
                                D::TiDb,   D::SingleStore, D::Tableau, D::Solr};
// `kJsonCalls` leaves out JsonExtract, JsonExtractScalar, JsonValue, ParseJson and ToJson, so a
// target here without one of those needs it in another table too. Hive's own row adds JsonValue
// and ToJson, and JsonExtract stays allowed.
constexpr D kWithoutJsonCalls[] = {D::Hive, D::Exasol, D::Tableau, D::Solr, D::Teradata};

// Fabric writes through T-SQL's rules: it has and lacks the calls T-SQL has and lacks.
constexpr D rules_of(D target) { return target == D::Fabric ? D::TSql : target; }

using KindSet = std::array<bool, ast::kKindCount>;

// Joins the tables above into one array of flags, read as [dialect][kind], so that a check on a
// node costs two index steps and no search. Apart from the `kOnlyIn` rows nothing is entered for
// Fabric itself, so callers index with `rules_of(target)`.
const std::array<KindSet, kDialectCount>& lacked_sets() {
  // Filled by the first call, and by one thread only, as the language promises for a local static.
  // The array is on the heap and is never freed, so it can still be read while other static
  // objects are being destroyed at exit.
  static const auto& sets = *new std::array<KindSet, kDialectCount>([] {
    std::array<KindSet, kDialectCount> out{};
    auto add = [&](D target, Kind kind) {
      // The enum values serve as indexes, so they have to run from 0 and stay below
      // `kDialectCount` and `kKindCount`. Flags are only ever set, so neither the order of the
      // loops below nor a repeated entry matters.
      out[static_cast<std::size_t>(target)][static_cast<std::size_t>(kind)] = true;
    };
    for (const Lacked& row : kLacked)
      for (Kind kind : row.kinds) add(row.target, kind);
    for (D target : kWithoutArrays)
      for (Kind kind : kArrayAndMapCalls) add(target, kind);
    for (D target : kWithoutJsonCalls)
      for (Kind kind : kJsonCalls) add(target, kind);
    for (const FamilyLacks& row : kFamilyLacks)
      for (D target : row.targets)
        for (Kind kind : row.kinds) add(target, kind);
    // The rows of `kOnlyIn` name who has a call, so they are turned round here: every dialect that
    // is not in the row is marked as lacking the kind.
    for (const OnlyIn& row : kOnlyIn)
      for (D target : all_dialects())
        if (std::find(row.targets.begin(), row.targets.end(), target) == row.targets.end())
          add(target, row.kind);
    return out;
  }());
  return sets;
}

// An empty result means that the kind has no route to the call rules. The names are string
// literals, so the view stays valid.
std::string_view routed_name(Kind kind) {
  for (const auto& [k, name] : kRoutedCalls)
    if (k == kind) return name;
  return {};
}

// Null means that the call is to be left as it is: the target does not use EXTRACT, the part is
// one of its exceptions, or the kind is no date part. For PostgreSQL, Year finds its row; for
// T-SQL, Year is in `besides` and gives null.
const DatePart* date_part(Kind kind, D target) {
  for (const ExtractTarget& t : kExtractTargets) {
    if (t.target != rules_of(target)) continue;
    if (std::find(t.besides.begin(), t.besides.end(), kind) != t.besides.end()) return nullptr;
    for (const DatePart& part : kTypedDateParts)
      if (part.kind == kind) return &part;
  }
  return nullptr;
}

ast::OptExpr iso_weekday(Expression& node, D target) {
  const auto* row = std::find_if(std::begin(kIsoWeekdays), std::end(kIsoWeekdays),
                                 [&](const auto& r) { return r.first == target; });
  // Tested before the operand is moved out, so that the node is still whole when the caller goes
  // on with it.
  if (row == std::end(kIsoWeekdays)) return std::nullopt;
  Expression date = std::move(node.as<ast::UnaryFunc>().this_);
  switch (row->second) {
    // PostgreSQL's ISODOW already runs from Monday 1 to Sunday 7, so this form needs no
    // arithmetic.
    case IsoWeekday::Extract:
      return Expression::make<Kind::Extract>(ast::ExtractFunc{
          .this_ = std::move(date), .field = ast::DateTimeField::Custom{"ISODOW"}});
    // WEEKDAY counts from Monday 0 to Sunday 6, so adding 1 gives the ISO number. The parentheses
    // keep the sum together inside a larger expression, such as a product.
    case IsoWeekday::WeekdayPlusOne:
      return make_paren(
          make_binary(Kind::Add, make_call("WEEKDAY", std::move(date)), make_number("1")));
    // STRFTIME returns text, so the digit is cast to an integer before anything is added to it.
    case IsoWeekday::FromSundayZero: {
      // STRFTIME('%w') counts from Sunday 0: Sunday goes to 7 and the others keep their number.
      Expression sunday_zero = make_cast(make_call("STRFTIME", make_string("%w"), std::move(date)),
                                         ast::DataType::Int{.integer_spelling = true});
      // Sunday gives (0 + 6) % 7 = 6 and then 7, Monday (1 + 6) % 7 = 0 and then 1, Saturday (6 +
      // 6) % 7 = 5 and then 6. Adding 6 rather than taking 1 away keeps the left side from going
      // negative: in SQLite -1 % 7 is -1, which would number Sunday 0.
      Expression shifted = make_paren(make_binary(
          Kind::Mod, make_paren(make_binary(Kind::Add, std::move(sunday_zero), make_number("6"))),
          make_number("7")));
      return make_paren(make_binary(Kind::Add, std::move(shifted), make_number("1")));
    }
  }
  return std::nullopt;
}

ast::OptExpr any_value_as_max(Expression& node, D target) {
  // Returns before anything is moved, as does the test below, so a refused node goes on unchanged
  // to the lacked check. `rules_of` brings Fabric in with T-SQL.
  if (std::find(std::begin(kAnyValueAsMax), std::end(kAnyValueAsMax), rules_of(target)) ==
      std::end(kAnyValueAsMax))
    return std::nullopt;
  auto& agg = node.as<ast::AggFunc>();
  // An order, a limit or HAVING MAX say which value: no counterpart in MAX.
  if (!agg.order_by.empty() || agg.having_max || agg.limit) return std::nullopt;
  // DISTINCT and FILTER go along because they decide which rows are looked at. `ignore_nulls`
  // needs no test above, since MAX passes over NULLs anyway.
  return Expression::make<Kind::Max>(ast::AggFunc{
      .this_ = std::move(agg.this_), .distinct = agg.distinct, .filter = std::move(agg.filter)});
}

ast::OptExpr contains_by_position(Expression& node, D target) {
  for (const PositionCall& row : kContainsBy) {
    if (row.target != target) continue;
    auto& f = node.as<ast::BinaryFunc>();
    // CONTAINS holds the text searched in `this_` and the text looked for in `expression`. LOCATE
    // wants them the other way round, and passing them unswapped would look for the long text in
    // the short one.
    Expression call = row.search_first
                          ? make_call(row.name, std::move(f.expression), std::move(f.this_))
                          : make_call(row.name, std::move(f.this_), std::move(f.expression));
    // The position counts from 1 and is 0 where nothing is found, so the comparison turns it into
    // a truth value: INSTR('abc', 'c') is 3 and gives true, INSTR('abc', 'z') is 0 and gives
    // false. A NULL position keeps the result NULL.
    return make_binary(Kind::Gt, std::move(call), make_number("0"));
  }
  return std::nullopt;
}

// Compares the target itself, not its `rules_of` dialect, so a dialect that borrows another's
// rules counts exactly only if it has its own entry.
bool counts_exactly(Kind kind, D target) {
  return (kind == Kind::ApproxDistinct || kind == Kind::ApproxCountDistinct) &&
         std::find(std::begin(kExactCounts), std::end(kExactCounts), target) !=
             std::end(kExactCounts);
}

}  // namespace

namespace typed_calls {

// The row of plain calls `target` lacks, if any.
const LackedCalls* lacked_calls_of(D target) {
  static const auto& rows = *new std::array<const LackedCalls*, kDialectCount>([] {
    std::array<const LackedCalls*, kDialectCount> out{};
    // Keeps a pointer into the table, one per target. A second row for the same target would
    // replace the first and not add to it, so all names of a target belong in one row.
    for (const LackedCalls& row : kLackedCalls) out[static_cast<std::size_t>(row.target)] = &row;
    return out;
  }());
  // Null for a target without a row, such as DuckDB, so the caller has to test the pointer.
  return rows[static_cast<std::size_t>(target)];
}

// Whether a stand-in, a route to the call rules or a refusal is written for this kind for any
// target.
bool any_target_reads(Kind kind) {
  if (!routed_name(kind).empty() || kind == Kind::Atan2) return true;
  for (const DatePart& part : kTypedDateParts)
    if (part.kind == kind) return true;
  // PostgreSQL serves as a sample target: it is in `kExactCounts`, so the call comes down to a
  // test of the two approximate-count kinds. ToNumber and CharFunc are named because they can be
  // refused for their arguments alone, whatever the lacked sets say.
  if (counts_exactly(kind, D::Postgres) || kind == Kind::DayOfWeek || kind == Kind::DayOfWeekIso ||
      kind == Kind::Contains || kind == Kind::Stddev || kind == Kind::Variance ||
      kind == Kind::ToNumber || kind == Kind::CharFunc)
    return true;
  // Goes through the set of every dialect, which is too slow to repeat for each node;
  // `typed_call_kind` keeps the answers.
  for (const KindSet& set : lacked_sets())
    if (set[static_cast<std::size_t>(kind)]) return true;
  return false;
}

}  // namespace typed_calls

ast::OptExpr typed_call_stand_in(Expression& node, DialectType target) {
  // A returned expression takes the place of the node, whose operands have been moved into it, so
  // the node must not be read afterwards. With no value the node stays in use, though its kind or
  // its recorded name may have been changed in place.
  if (node.empty() || !typed_call_kind(node.kind())) return std::nullopt;
  const Kind kind = node.kind();
  // ATAN(y, x) is ATAN2 wherever ATAN takes one argument.
  if (kind == Kind::Atan2 && target != D::MySql) {
    // Only the recorded spelling is cleared; the kind and both operands stay, so there is nothing
    // to replace. MySQL is left out because its own ATAN takes two arguments.
    node.as<ast::BinaryFunc>().original_name.reset();
    return std::nullopt;
  }
  // A kind that is a date part for this target is settled here, DAYOFWEEK included, so the weekday
  // branch further down sees it only for targets that do not write it through EXTRACT.
  if (const DatePart* part = date_part(kind, target)) {
    Expression extract = Expression::make<Kind::Extract>(ast::ExtractFunc{
        .this_ = std::move(node.as<ast::UnaryFunc>().this_), .field = part->field});
    if (!part->from_one) return extract;
    // The field gives 0 for a Sunday and the typed call has to give 1. The parentheses keep a
    // following operator from binding to the 1 alone.
    return make_paren(make_binary(Kind::Add, std::move(extract), make_number("1")));
  }
  // Targets with an ISO weekday call of their own get no value here, and no later branch takes
  // this kind, so their node is left as it is.
  if (kind == Kind::DayOfWeekIso)
    if (ast::OptExpr iso = iso_weekday(node, target)) return iso;
  if (kind == Kind::DayOfWeek && std::find(std::begin(kIsoWeekdayOnly), std::end(kIsoWeekdayOnly),
                                           target) != std::end(kIsoWeekdayOnly)) {
    // Builds the typed ISO call, not one by name, so that the writer can give it the target's own
    // spelling. The sum around it takes Sunday from 7 to 7 % 7 + 1 = 1, Monday from 1 to 2 and
    // Saturday from 6 to 7.
    Expression iso = Expression::make<Kind::DayOfWeekIso>(
        ast::UnaryFunc{.this_ = std::move(node.as<ast::UnaryFunc>().this_)});
    return make_paren(
        make_binary(Kind::Add, make_paren(make_binary(Kind::Mod, std::move(iso), make_number("7"))),
                    make_number("1")));
  }
  // Falls through when the call says which value it wants; the lacked check then decides, so the
  // choice is not silently dropped.
  if (kind == Kind::AnyValue)
    if (ast::OptExpr max = any_value_as_max(node, target)) return max;
  if (kind == Kind::Contains)
    if (ast::OptExpr found = contains_by_position(node, target)) return found;
  if ((kind == Kind::Stddev || kind == Kind::Variance) &&
      std::find(std::begin(kSampleByName), std::end(kSampleByName), target) !=
          std::end(kSampleByName)) {
    // The typed kinds mean the sample forms, so the plain name would change the result on a target
    // that reads it as the population one. For the values 1 and 3 the sample variance is 2 and the
    // population variance 1. Only the kind changes, and the arguments stay in the node.
    node.retag(kind == Kind::Stddev ? Kind::StddevSamp : Kind::VarSamp);
    return std::nullopt;
  }
  // COUNT(DISTINCT x) gives the number that the approximate call estimates, and both leave NULLs
  // out. The filter moves along, so the same rows are counted.
  if (counts_exactly(kind, target)) {
    auto& agg = node.as<ast::AggFunc>();
    std::vector<Expression> args;
    args.push_back(std::move(agg.this_));
    return Expression::make<Kind::AggregateFunction>(
        ast::AggregateFunction{.name = "COUNT",
                               .args = std::move(args),
                               .distinct = true,
                               .filter = std::move(agg.filter)});
  }
  return std::nullopt;
}

void read_spread_as_population(Expression& statement, DialectType read) {
  // For other readers STDDEV and VARIANCE keep the sample meaning and the statement is not walked
  // at all.
  if (std::find(std::begin(kPopulationSpread), std::end(kPopulationSpread), read) ==
      std::end(kPopulationSpread))
    return;
  visit_nodes(statement, [](Expression& e) {
    if (e.is(Kind::Stddev)) e.retag(Kind::StddevPop);
    if (e.is(Kind::Variance)) e.retag(Kind::VarPop);
    return true;
  });
}

std::string_view typed_call_name(const Expression& node) {
  // An empty name means that the node is not to be shown to the call rules. A name that is given
  // goes to `typed_call_as_plain` to build the call, and to `call_rules_left_alone` to see what
  // became of it.
  if (node.empty() || !typed_call_kind(node.kind())) return {};
  // An aggregate with parts its plain call has no place for keeps its own writer.
  if (node.is(Kind::AnyValue)) {
    // DISTINCT and FILTER are not tested because the plain aggregate has a place for both and
    // `typed_call_as_plain` copies them. The parts that are tested would be lost on the way.
    const auto& agg = node.as<ast::AggFunc>();
    if (!agg.order_by.empty() || agg.ignore_nulls || agg.having_max || agg.limit) return {};
  }
  return routed_name(node.kind());
}

Expression typed_call_as_plain(const Expression& node, std::string_view name) {
  // The parts are cloned and the node is left intact, so the typed call can still be written by
  // its own writer if the rules do nothing with the plain one.
  if (node.is(Kind::AnyValue)) {
    const auto& agg = node.as<ast::AggFunc>();
    std::vector<Expression> args;
    args.push_back(agg.this_.clone());
    return Expression::make<Kind::AggregateFunction>(ast::AggregateFunction{
        .name = std::string(name),
        .args = std::move(args),
        .distinct = agg.distinct,
        .filter = agg.filter ? ast::OptExpr(agg.filter->clone()) : std::nullopt});
  }
  // The one routed kind with two operands: the array first, then the value looked for.
  if (node.is(Kind::ArrayContains)) {
    const auto& f = node.as<ast::BinaryFunc>();
    return make_call(name, f.this_.clone(), f.expression.clone());
  }
  // The remaining kinds in `kRoutedCalls` hold a single operand. A kind of another shape added to
  // that table needs a branch of its own above, since this cast would not fit it.
  return make_call(name, node.as<ast::UnaryFunc>().this_.clone());
}

bool call_rules_left_alone(const Expression& result, std::string_view name) {
  // Looks at the kind and the name of the result, not at its arguments. A result that is neither a
  // plain call nor a plain aggregate, such as a cast or an operator, means that a rule has
  // rewritten it.
  if (const auto* call = result.try_get<Kind::Function>()) return upper_name_is(call->name, name);
  if (const auto* agg = result.try_get<Kind::AggregateFunction>())
    return upper_name_is(agg->name, name);
  return false;
}

std::optional<SqlError> typed_call_lacked(const Expression& node, DialectType target) {
  if (node.empty()) return std::nullopt;
  // Plain calls are judged by name alone and return from this branch, so the typed checks below
  // never see them.
  if (node.is(Kind::Function) || node.is(Kind::AggregateFunction)) {
    const LackedCalls* row = typed_calls::lacked_calls_of(rules_of(target));
    if (row == nullptr) return std::nullopt;
    const std::string& name = node.is(Kind::Function) ? node.get<Kind::Function>().name
                                                      : node.get<Kind::AggregateFunction>().name;
    // Upper-casing makes the match blind to case: sha1(x) written for PostgreSQL becomes SHA1, is
    // found in its row and is refused. The error names the real target, so Fabric is reported as
    // itself although T-SQL's row was used.
    const std::string upper = upper_name(name);
    if (std::find(row->names.begin(), row->names.end(), upper) != row->names.end())
      return SqlError::unsupported(upper, std::string(dialect_name(target)));
    return std::nullopt;
  }
  if (!typed_call_kind(node.kind())) return std::nullopt;
  // Depends on the argument and not on the kind, so the lacked sets cannot express it. With a
  // format the call goes on to the check of the sets like any other.
  if (node.is(Kind::ToNumber) && !node.get<Kind::ToNumber>().format &&
      std::find(std::begin(kNumberFormatRequired), std::end(kNumberFormatRequired), target) !=
          std::end(kNumberFormatRequired))
    return SqlError::unsupported("TO_NUMBER without a format", std::string(dialect_name(target)));
  // Only the form with a character set is refused here; CHAR(65) goes on to the lacked sets.
  if (node.is(Kind::CharFunc) && node.get<Kind::CharFunc>().charset &&
      std::find(std::begin(kWithoutCharsetChar), std::end(kWithoutCharsetChar), target) !=
          std::end(kWithoutCharsetChar))
    return SqlError::unsupported("CHAR with a character set", std::string(dialect_name(target)));
  // The dialect index comes first and is mapped by `rules_of`, since the sets hold T-SQL's gaps
  // under T-SQL and not under Fabric.
  if (!lacked_sets()[static_cast<std::size_t>(rules_of(target))]
                    [static_cast<std::size_t>(node.kind())])
    return std::nullopt;
  return SqlError::unsupported(std::string(gen::function_name_of(node.kind())),
                               std::string(dialect_name(target)));
}

bool typed_call_kind(Kind kind) {
  // Works out the answer for every kind once, on the first call, and keeps it for good.
  // `any_target_reads` must not call back into this function: entering a static's initialisation
  // again from within itself is undefined behaviour.
  static const KindSet& kinds = *new KindSet([] {
    KindSet out{};
    // Turns each index back into a kind, so the enum values have to fill the range from 0 to
    // `kKindCount` - 1.
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = typed_calls::any_target_reads(static_cast<Kind>(i));
    return out;
  }());
  return kinds[static_cast<std::size_t>(kind)];
}

}  // namespace tessoran::rewrites
