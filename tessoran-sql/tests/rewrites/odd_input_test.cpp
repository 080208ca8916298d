// Calls of every name the rewrites know, with zero to four arguments, and deeply nested input:
// each target either writes them or reports an error, never crashes or leaves an empty handle.
#include <gtest/gtest.h>

#include <string>

#include "ast/tree_check.h"
#include "rewrites/node_transforms.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace odd_input_test {

// Each name is spliced into a SELECT and parsed as the Generic dialect, so an entry has to be a
// bare word that can stand before a parenthesis. One more name adds 320 statements: 5 argument
// lists, 2 forms, 32 targets.
constexpr const char* kNames[] = {
    "NVL",
    "IFNULL",
    "ISNULL",
    "LEN",
    "CHR",
    "NOW",
    "GETDATE",
    "LIKE",
    "GLOB",
    "RAND",
    "STRPOS",
    "POSITION",
    "CHARINDEX",
    "INSTR",
    "LOCATE",
    "CEILING",
    "COALESCE",
    "LISTAGG",
    "STRING_AGG",
    "GROUP_CONCAT",
    "SUBSTRING",
    "SUBSTR",
    "LEVENSHTEIN",
    "STRFTIME",
    "DATEDIFF",
    "DATE_DIFF",
    "DATEADD",
    "DATE_ADD",
    "DATE_SUB",
    "TIMESTAMPDIFF",
    "UNIX_TIMESTAMP",
    "REGEXP_REPLACE",
    "SHA2",
    "EDITDISTANCE",
    "CONVERT",
    "ADD_MONTHS",
    "CONVERT_TIMEZONE",
    "JSON_EXTRACT",
    "GET_JSON_OBJECT",
    "RLIKE",
    "IFF",
    "IF",
    "NVL2",
    "EQUAL_NULL",
    "REPLACE",
    "TO_HEX",
    "TO_DATE",
    "TO_TIMESTAMP",
    "TRY_TO_DATE",
    "TO_CHAR",
    "DATE_FORMAT",
    "DATE_PARSE",
    "PARSE_TIMESTAMP",
    "SQUARE",
    "RANGE",
    "GENERATE_SERIES",
    "ARRAY_SORT",
    "LOGICAL_OR",
    "LOGICAL_AND",
    "ZEROIFNULL",
    "NULLIFZERO",
    "SAFE_DIVIDE",
    "STRTOK",
    "APPROX_TOP_K",
    "POW",
    "UUID",
    "REGEXP_SUBSTR",
    "COUNT_IF",
    "MAX_BY",
    "ANY_VALUE",
    "STDEV",
    "VARIANCE",
    "APPROX_DISTINCT",
    "SKEW",
    "LAST_DAY",
    "NEXT_DAY",
    "PREVIOUS_DAY",
    "TIME_SLICE",
    "TIME_FROM_PARTS",
    "TIMEFROMPARTS",
    "CEIL",
    "FLOOR",
    "BITSHIFTLEFT",
    "BITSHIFTRIGHT",
    "NORMAL",
    "DECODE",
    "GET",
    "STRUCT_PACK",
    "BITMAP_CONSTRUCT_AGG",
    "MAP",
    "TIMESTAMP",
    "TRY_TO_TIMESTAMP",
    "TO_TIMESTAMP_TZ",
    "PARSE_DATE",
};
// Entry i holds i arguments. The shapes vary too: a string literal second, a bare date unit first,
// a literal zero last, so rules that look at the kind of an argument are reached as well as those
// that count them.
constexpr const char* kArgs[] = {"", "a", "a, 'b'", "day, a, b", "a, b, c, 0"};
constexpr DialectType kTargets[] = {
    DialectType::Postgres,    DialectType::Redshift,    DialectType::RisingWave,
    DialectType::Materialize, DialectType::CockroachDb, DialectType::DuckDb,
    DialectType::Sqlite,      DialectType::Snowflake,   DialectType::BigQuery,
    DialectType::MySql,       DialectType::TSql,        DialectType::Spark,
    DialectType::Databricks,  DialectType::Hive,        DialectType::Presto,
    DialectType::Trino,       DialectType::Athena,      DialectType::ClickHouse,
    DialectType::Oracle,      DialectType::Fabric,      DialectType::TiDb,
    DialectType::Doris,       DialectType::StarRocks,   DialectType::SingleStore,
    DialectType::Teradata,    DialectType::Dremio,      DialectType::Exasol,
    DialectType::Tableau,     DialectType::DataFusion,  DialectType::Solr,
    DialectType::Drill,       DialectType::Druid,
};

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed check
// therefore ends this one statement, and the caller's loops go on to the next combination.
void expect_clean(DialectType target, const std::string& sql) {
  const Dialect dialect = rewrites::dialect_with_rewrites(target);
  auto parsed = parse_sql(sql, DialectType::Generic);
  if (!parsed) return;  // the parser refuses some shapes; nothing reaches the rewrites
  for (auto& statement : *parsed) {
    // The tree is moved into the transform, so from here on only `out` may be read. An error of
    // any kind is accepted at this step, while the writer below may fail only with Unsupported.
    auto out = dialect_transform(dialect, std::move(statement));
    if (!out) continue;
    // Checked before writing, so that a hole left by a rule is reported with its target and SQL
    // instead of being met by the writer.
    ASSERT_TRUE(ast::tree_is_complete(*out)) << dialect_name(target) << ": " << sql;
    auto text = dialect_generate(dialect, *out);
    // The writer's refusal of a form the target lacks is a clean answer too.
    if (!text && text.error().kind == SqlError::Kind::Unsupported) continue;
    // The streamed message is evaluated only when the assertion fails, so `text.error()` is not
    // called on a successful result.
    ASSERT_TRUE(text) << dialect_name(target) << ": " << sql << ": " << text.error().to_string();
  }
}

TEST(RewritesOddInput, EveryRuleNameWithAnyArgumentCount) {
  auto ran = run_on_big_stack("rewrites-odd", kBigStackBytes, [] {
    for (DialectType target : kTargets)
      for (const char* name : kNames)
        for (const char* args : kArgs) {
          expect_clean(target, std::string("SELECT ") + name + "(" + args + ")");
          // The same call under a window: a rule that replaces the call with another expression
          // must still leave a complete tree around the OVER clause.
          expect_clean(target, std::string("SELECT ") + name + "(" + args + ") OVER (ORDER BY x)");
        }
  });
  // The lambda returns nothing, so this covers only the run itself; failed checks inside
  // `expect_clean` are recorded by gtest on their own.
  ASSERT_TRUE(ran) << ran.error();
}

TEST(RewritesOddInput, DeeplyNestedCallsFailCleanly) {
  std::string sql = "SELECT ";
  constexpr int kDepth = 20000;
  // The two loops must run equally often to balance the parentheses: a depth of 2 would give
  // `SELECT NVL(NVL(x, 1), 1)`.
  for (int i = 0; i < kDepth; ++i) sql += "NVL(";
  sql += "x";
  for (int i = 0; i < kDepth; ++i) sql += ", 1)";
  auto ran = run_on_big_stack("rewrites-deep", kBigStackBytes, [&] {
    for (DialectType target : kTargets) {
      auto out = transpile_sql(sql, DialectType::Generic, target);
      // A refusal passes, since input this deep may be turned down; only a success with empty text
      // fails.
      if (out) {
        EXPECT_FALSE(out->empty());
      }
    }
  });
  ASSERT_TRUE(ran) << ran.error();
}

}  // namespace odd_input_test
}  // namespace tessoran
