// Each statement form the reader builds, in every dialect that reads it: that dialect's writer
// writes it (never the unsupported error) and the text reads back and writes again to the same
// text. Everyday forms and queries put together from clauses by a fixed seed are tried in all 34
// dialects (a reader may take another dialect's form, which its writer then spells its own
// way); a dialect's own forms in that dialect, where the text also reads back to the same tree.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran::idempotence {
namespace own_forms_test {

using D = DialectType;

// Forms most dialects read; a dialect whose reader refuses one is not asked to write it.
constexpr std::string_view kEverydayForms[] = {
    "SELECT a, b FROM t WHERE a > 1 ORDER BY b DESC",
    "SELECT DISTINCT a FROM t",
    "SELECT a, COUNT(*) AS n FROM t GROUP BY a HAVING COUNT(*) > 1",
    "SELECT t.a, u.b FROM t JOIN u ON t.id = u.id LEFT JOIN v ON v.id = u.id",
    "SELECT * FROM t CROSS JOIN u",
    "SELECT a FROM t UNION ALL SELECT a FROM u",
    "WITH c AS (SELECT a FROM t) SELECT a FROM c",
    "SELECT s.a FROM (SELECT a FROM t) AS s",
    "SELECT a FROM t WHERE a IN (SELECT a FROM u) AND b IS NOT NULL",
    "SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u WHERE u.a = t.a)",
    "SELECT CASE WHEN a > 0 THEN 'p' ELSE 'n' END AS s FROM t",
    "SELECT CAST(a AS INT) FROM t",
    "SELECT ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) AS r FROM t",
    "SELECT * FROM t ORDER BY 1",
    "INSERT INTO t (a, b) VALUES (1, 'x')",
    "INSERT INTO t SELECT * FROM u",
    "UPDATE t SET a = 1 WHERE b = 2",
    "DELETE FROM t WHERE a = 1",
    "CREATE TABLE t (a INT, b INT NOT NULL)",
    "CREATE TABLE t AS SELECT * FROM u",
    "CREATE VIEW v AS SELECT a FROM t",
    "DROP TABLE IF EXISTS t",
    "DROP VIEW v",
    "ALTER TABLE t ADD COLUMN c INT",
};

struct OwnForm {
  std::string_view sql;
  std::vector<D> dialects;
};

// Forms of one dialect or family, which other readers may not take.
const std::vector<OwnForm>& own_forms() {
  static const std::vector<OwnForm> kForms = {
      {"SELECT * FROM t INDEXED BY idx", {D::Sqlite}},
      {"SELECT * FROM t AS x INDEXED BY idx WHERE x.a = 1", {D::Sqlite}},
      {"SELECT * FROM t NOT INDEXED", {D::Sqlite}},
      {"SELECT * FROM @t", {D::TSql}},
      {"SELECT x.a FROM @t AS x JOIN u ON u.a = x.a", {D::TSql}},
      {"SELECT * FROM @my_stage", {D::Snowflake}},
      {"SELECT $1 FROM @db.s.stage/data/ (FILE_FORMAT => 'csv', PATTERN => '.*[.]csv')",
       {D::Snowflake}},
      {"SELECT TRANSFORM(a, b) USING 'cat' AS (x, y) FROM t", {D::Hive, D::Spark, D::Databricks}},
      {"CREATE TABLE t (a INT) TBLPROPERTIES ('x'='1')", {D::Hive, D::Spark, D::Databricks}},
      {"SELECT * FROM t LEFT SEMI JOIN u ON t.id = u.id", {D::Hive, D::Spark, D::Databricks}},
      {"SELECT * FROM t LEFT ANTI JOIN u USING (id)", {D::Spark, D::Databricks}},
      {"SELECT * FROM t SEMI JOIN u USING (id)", {D::DuckDb}},
      {"SELECT * FROM t ANTI JOIN u ON t.id = u.id", {D::DuckDb}},
      {"ALTER TABLE t ALTER DISTSTYLE EVEN", {D::Redshift}},
      {"ALTER TABLE t ALTER DISTSTYLE KEY DISTKEY a", {D::Redshift}},
      {"ALTER TABLE t ALTER SORTKEY AUTO", {D::Redshift}},
      {"CREATE TABLE t (d DATETIME, y AS YEAR(CAST(d AS DATE)))", {D::TSql}},
      // Not each one's default order (a default one is written without its clause).
      {"SELECT a FROM t ORDER BY a NULLS FIRST, 1 NULLS FIRST",
       {D::Postgres, D::Snowflake, D::DuckDb, D::Oracle, D::Trino}},
  };
  return kForms;
}

// Forms a reader takes that its engine lacks, which the writer refuses by design.
struct KnownRefusal {
  std::string_view fragment;
  D dialect;
};
constexpr KnownRefusal kKnownRefusals[] = {
    {" OVER (", D::Tableau},  // Tableau's calculations have no window functions
};

bool known_refusal(std::string_view sql, D dialect) {
  for (const KnownRefusal& k : kKnownRefusals)
    if (k.dialect == dialect && sql.find(k.fragment) != std::string_view::npos) return true;
  return false;
}

// What went wrong with one form in one dialect, or empty.
std::string round_trip_fault(std::string_view sql, D dialect, bool same_tree) {
  auto read = parse_sql(sql, dialect);
  if (!read) return {};  // not this dialect's form
  auto written = transpile_sql(sql, dialect, dialect);
  if (!written) return known_refusal(sql, dialect) ? "" : "refused: " + written.error().to_string();
  std::string text;
  for (const std::string& statement : *written) text += (text.empty() ? "" : ";\n") + statement;
  auto again = parse_sql(text, dialect);
  if (!again) return "does not read back: " + text + "\n" + again.error().to_string();
  if (same_tree && !(*again == *read)) return "tree changed: " + text;
  auto rewritten = transpile_sql(text, dialect, dialect);
  if (!rewritten || *rewritten != *written) return "not idempotent: " + text;
  return {};
}

void expect_round_trip(std::string_view sql, D dialect, bool same_tree = false) {
  const std::string fault = round_trip_fault(sql, dialect, same_tree);
  EXPECT_TRUE(fault.empty()) << dialect_name(dialect) << ": " << sql << "\n" << fault;
}

TEST(OwnForms, EveryDialectWritesTheEverydayFormsItReads) {
  auto ran = run_on_big_stack("own forms", kBigStackBytes, [] {
    for (D dialect : all_dialects())
      for (std::string_view sql : kEverydayForms) expect_round_trip(sql, dialect);
  });
  ASSERT_TRUE(ran) << ran.error();
}

// A query of clauses drawn by `next`: FROM items and joins, a filter, grouping, an order by
// names or positions, a limit, sometimes under a set operation or a CTE.
std::string drawn_query(std::mt19937& next) {
  const auto pick = [&next](const auto& choices) -> std::string_view {
    return choices[next() % choices.size()];
  };
  static constexpr std::array<std::string_view, 5> kProjections = {
      "a", "a, b", "t.a AS x, b + 1 AS y", "*", "a, COUNT(*) AS n"};
  static constexpr std::array<std::string_view, 4> kSources = {"t", "t AS t2",
                                                               "(SELECT a, b FROM u) AS t", "s.t"};
  static constexpr std::array<std::string_view, 5> kJoins = {
      "", " JOIN u ON u.a = t.a", " LEFT JOIN u USING (a)", " CROSS JOIN v",
      " LEFT JOIN (SELECT a FROM w) AS w ON w.a = t.a"};
  static constexpr std::array<std::string_view, 5> kFilters = {
      "", " WHERE a > 1", " WHERE a IS NULL OR b LIKE 'x%'", " WHERE a BETWEEN 1 AND 2",
      " WHERE a IN (1, 2) AND NOT b = 3"};
  static constexpr std::array<std::string_view, 4> kOrders = {"", " ORDER BY a", " ORDER BY 1 DESC",
                                                              " ORDER BY a, b"};
  static constexpr std::array<std::string_view, 2> kLimits = {"", " LIMIT 5"};
  const std::string_view projection = pick(kProjections);
  std::string query = "SELECT " + std::string(projection) + " FROM " + std::string(pick(kSources));
  query += pick(kJoins);
  query += pick(kFilters);
  if (projection.find("COUNT") != std::string_view::npos) query += " GROUP BY a";
  switch (next() % 4) {
    case 0: return query + std::string(pick(kOrders)) + std::string(pick(kLimits));
    case 1: return "WITH c AS (" + query + ") SELECT * FROM c" + std::string(pick(kOrders));
    case 2: return query + " UNION ALL SELECT a FROM u" + std::string(pick(kLimits));
    default: return query + std::string(pick(kOrders));
  }
}

TEST(OwnForms, EveryDialectWritesTheQueriesItReadsDrawnByAFixedSeed) {
  auto ran = run_on_big_stack("own forms", kBigStackBytes, [] {
    std::mt19937 next(56);
    for (int n = 0; n < 200; ++n) {
      const std::string sql = drawn_query(next);
      for (D dialect : all_dialects()) expect_round_trip(sql, dialect);
    }
  });
  ASSERT_TRUE(ran) << ran.error();
}

TEST(OwnForms, EachDialectWritesItsOwnForms) {
  auto ran = run_on_big_stack("own forms", kBigStackBytes, [] {
    for (const OwnForm& form : own_forms()) {
      for (D dialect : form.dialects) {
        ASSERT_TRUE(parse_sql(form.sql, dialect)) << dialect_name(dialect) << ": " << form.sql;
        expect_round_trip(form.sql, dialect, true);
      }
    }
  });
  ASSERT_TRUE(ran) << ran.error();
}

}  // namespace own_forms_test
}  // namespace tessoran::idempotence
