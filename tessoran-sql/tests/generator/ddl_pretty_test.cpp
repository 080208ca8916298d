// Pretty layout of the DDL writers: one column, constraint, property clause or ALTER action per
// line, and the pretty text reads back to the tree of the compact one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ast/expression.h"
#include "generator/generator.h"
#include "tessoran/dialect.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran {
namespace ddl_pretty_test {

using D = DialectType;

// Starts from a copy of the dialect's own generator settings and switches on nothing but the
// pretty flag, so the text differs from the compact one by that flag alone. A tree that cannot be
// written comes back as an error for the caller to handle.
Result<std::string> pretty(const ast::Expression& tree, D dialect) {
  GeneratorConfig config = Dialect::get(dialect).generator_config;
  config.pretty = true;
  return Generator::render(config, tree);
}

// Turns a failure to parse or to write into bracketed text, so the comparison in the layout test
// fails and shows the message instead of dereferencing a missing result. Only the first statement
// is laid out, so each case holds a single one.
std::string pretty_text(std::string_view sql, D dialect) {
  auto trees = parse_sql(sql, dialect);
  if (!trees) return "<parse error: " + trees.error().to_string() + ">";
  auto text = pretty(trees->at(0), dialect);
  return text ? *text : "<error: " + text.error().to_string() + ">";
}

TEST(DdlPretty, Layouts) {
  // One dialect serves both to read the SQL and to write it, so no case translates between
  // dialects. The views point at string literals, which outlive the table.
  struct Layout {
    std::string_view sql;
    D dialect;
    std::string_view expected;
  };
  // The expected texts carry the writer's spelling as well as its line breaks: T-SQL parameters
  // turn from INT to INTEGER, TEMP becomes TEMPORARY and INTERVAL 1 MONTH gets a quoted number.
  // List length matters for some clauses and not for others: a single setting stays on the line of
  // SETTINGS while two go on lines of their own, but a lone column is still broken out. T-SQL
  // functions break their parameters out, procedures keep them on the line of the name, and an
  // empty parameter list stays closed up as "()".
  const std::vector<Layout> cases = {
      {"CREATE TABLE t (a INT NOT NULL, b INT, PRIMARY KEY (a), FOREIGN KEY (a, b) REFERENCES u "
       "(x, y) ON DELETE CASCADE)",
       D::Postgres,
       "CREATE TABLE t (\n"
       "  a INT NOT NULL,\n"
       "  b INT,\n"
       "  PRIMARY KEY (a),\n"
       "  FOREIGN KEY (a, b) REFERENCES u (\n"
       "    x,\n"
       "    y\n"
       "  ) ON DELETE CASCADE\n"
       ")"},
      // An inline REFERENCES keeps its columns on the column's line.
      {"CREATE TABLE t (a INT REFERENCES u (x))", D::Postgres,
       "CREATE TABLE t (\n  a INT REFERENCES u (x)\n)"},
      {"CREATE TABLE t (id INT NOT NULL AUTO_INCREMENT, PRIMARY KEY (id)) ENGINE=InnoDB "
       "COMMENT='x'",
       D::MySql,
       "CREATE TABLE t (\n  id INT NOT NULL AUTO_INCREMENT,\n  PRIMARY KEY (id)\n)\n"
       "ENGINE=InnoDB\nCOMMENT='x'"},
      {"CREATE TABLE t (a INT) WITH (fillfactor=70, autovacuum_enabled=false)", D::Postgres,
       "CREATE TABLE t (\n  a INT\n)\nWITH (\n  fillfactor=70,\n  autovacuum_enabled=false\n)"},
      {"CREATE TABLE t (a INT) COMMENT 'c' PARTITIONED BY (b STRING, c INT) STORED AS PARQUET "
       "TBLPROPERTIES ('k'='v', 'x'='y')",
       D::Hive,
       "CREATE TABLE t (\n  a INT\n)\nCOMMENT 'c'\nPARTITIONED BY (\n  b STRING,\n  c INT\n)\n"
       "STORED AS PARQUET\nTBLPROPERTIES (\n  'k' = 'v',\n  'x' = 'y'\n)"},
      {"CREATE TABLE t (k Int32, d DATE) ENGINE=MergeTree() ORDER BY k TTL d + INTERVAL 1 MONTH "
       "DELETE, d + INTERVAL 2 MONTH TO DISK 'a' WHERE k = 1 SETTINGS a = 1, b = 2",
       D::ClickHouse,
       "CREATE TABLE t (\n  k Int32,\n  d DATE\n)\nENGINE=MergeTree()\nORDER BY k\n"
       "TTL\n  d + INTERVAL '1' MONTH DELETE,\n  d + INTERVAL '2' MONTH TO DISK 'a'\n"
       "WHERE\n  k = 1\nSETTINGS\n  a = 1,\n  b = 2"},
      {"CREATE TABLE t (k Int32, x Int32, d DATE) ENGINE=MergeTree() ORDER BY k TTL d + INTERVAL "
       "1 MONTH GROUP BY k SET x = max(x), y = min(y) SETTINGS a = 1",
       D::ClickHouse,
       "CREATE TABLE t (\n  k Int32,\n  x Int32,\n  d DATE\n)\nENGINE=MergeTree()\nORDER BY k\n"
       "TTL\n  d + INTERVAL '1' MONTH\nGROUP BY\n  k\nSET\n  x = max(x),\n  y = min(y)\n"
       "SETTINGS a = 1"},
      {"CREATE TABLE t (d DATE, e INT) UNIQUE PRIMARY INDEX (d), INDEX (e)", D::Teradata,
       "CREATE TABLE t (\n  d DATE,\n  e INT\n)\nUNIQUE PRIMARY INDEX (d),\nINDEX (e)"},
      {"CREATE TABLE t AS SELECT a FROM u", D::Postgres, "CREATE TABLE t AS SELECT\n  a\nFROM u"},
      {"ALTER TABLE t ADD COLUMN a INT, DROP COLUMN b", D::Postgres,
       "ALTER TABLE t\n  ADD COLUMN a INT,\n  DROP COLUMN b"},
      {"ALTER TABLE t ADD COLUMN c INT AFTER b, ALGORITHM=INPLACE", D::MySql,
       "ALTER TABLE t\n  ADD COLUMN c INT AFTER b, ALGORITHM=INPLACE"},
      // Routines: T-SQL puts the parameters on a line of their own two levels in, RETURNS on
      // its own line and RETURN after AS; BigQuery RETURNS, LANGUAGE and a quoted body.
      {"CREATE FUNCTION dbo.f(@a INT, @b INT = 2) RETURNS INT AS BEGIN RETURN @a + @b END", D::TSql,
       "CREATE FUNCTION dbo.f(\n    @a INTEGER, @b INTEGER = 2\n)\nRETURNS INT AS BEGIN RETURN @a "
       "+ "
       "@b END"},
      {"CREATE FUNCTION dbo.g(@a INT) RETURNS TABLE AS RETURN SELECT @a AS x", D::TSql,
       "CREATE FUNCTION dbo.g(\n    @a INTEGER\n)\nRETURNS TABLE AS\nRETURN SELECT\n  @a AS x"},
      {"CREATE FUNCTION dbo.h() RETURNS INT AS BEGIN RETURN 1 END", D::TSql,
       "CREATE FUNCTION dbo.h()\nRETURNS INT AS BEGIN RETURN 1 END"},
      {"CREATE PROCEDURE p @a INT = 1 AS BEGIN SELECT @a; END", D::TSql,
       "CREATE PROCEDURE p @a INTEGER = 1 AS BEGIN SELECT\n  @a; END"},
      {"CREATE PROCEDURE p(@a INT) AS BEGIN SELECT 1; END", D::TSql,
       "CREATE PROCEDURE p(@a INTEGER) AS BEGIN SELECT\n  1; END"},
      {"CREATE TEMP FUNCTION f(x FLOAT64) RETURNS FLOAT64 LANGUAGE js OPTIONS (library = "
       "['gs://a.js']) AS 'return x;'",
       D::BigQuery,
       "CREATE TEMPORARY FUNCTION f(x FLOAT64)\nRETURNS FLOAT64\nLANGUAGE js OPTIONS (library = "
       "['gs://a.js']) AS\n'return x;'"},
      {"CREATE FUNCTION p.d.f(x INT64) RETURNS INT64 AS (x + 1)", D::BigQuery,
       "CREATE FUNCTION p.d.f(x INT64)\nRETURNS INT64 AS (x + 1)"},
      {"CREATE FUNCTION f(a INT) RETURNS INT LANGUAGE sql AS $$ SELECT a $$", D::Postgres,
       "CREATE FUNCTION f(a INT) RETURNS INT LANGUAGE sql AS $$ SELECT a $$"},
      // A dictionary source with several settings puts one per line.
      {"CREATE DICTIONARY d (id UInt64) PRIMARY KEY id SOURCE(CLICKHOUSE(HOST 'h' PORT 9000)) "
       "LAYOUT(FLAT()) LIFETIME(MIN 0 MAX 10)",
       D::ClickHouse,
       "CREATE DICTIONARY d (\n  id UInt64\n)\nPRIMARY KEY (id)\nSOURCE(CLICKHOUSE(\n  HOST 'h'\n  "
       "PORT 9000\n))\nLAYOUT(FLAT())\nLIFETIME(MIN 0 MAX 10)"},
  };
  for (const Layout& c : cases) {
    // A mismatch prints just the two layouts, so the trace adds which dialect and source statement
    // they came from.
    SCOPED_TRACE(std::string(dialect_name(c.dialect)) + ": " + std::string(c.sql));
    EXPECT_EQ(pretty_text(c.sql, c.dialect), c.expected);
  }
}

// Opens the file in binary mode, so its line endings reach the parser as they are stored. A file
// that cannot be opened gives an empty string, which the caller must check for. The path is
// appended directly to the fixture directory and so has to begin with a slash.
std::string read_fixture(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen((std::string(QUENLITH_FIXTURE_DIR) + path).c_str(), "rb");
  if (f == nullptr) return text;
  char buffer[4096];
  // Appends just the n bytes each call delivered, not the whole buffer: a file of 5000 bytes comes
  // in as 4096, then 904, and the next read of 0 ends the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Every DDL statement of the fixtures and TPC schemas that is written at all reads back from its
// pretty text to the tree its compact text reads back to.
TEST(DdlPretty, ReadsBackToTheSameTree) {
  // The dialect is the one the file is parsed in and both texts are written and read back in.
  struct Fixture {
    std::string path;
    D dialect;
  };
  // Counts the statements that got as far as the comparison, since the loop may skip some.
  std::size_t checked = 0;
  for (const Fixture& f :
       {Fixture{"/ddl/postgres.sql", D::Postgres}, Fixture{"/ddl/mysql.sql", D::MySql},
        Fixture{"/ddl/snowflake.sql", D::Snowflake}, Fixture{"/ddl/bigquery.sql", D::BigQuery},
        Fixture{"/ddl/clickhouse.sql", D::ClickHouse}, Fixture{"/ddl/hive_spark.sql", D::Spark},
        Fixture{"/ddl/tsql.sql", D::TSql}, Fixture{"/ddl/oracle_teradata.sql", D::Oracle},
        Fixture{"/ddl/teradata.sql", D::Teradata}, Fixture{"/tpch/schema.sql", D::Generic},
        Fixture{"/tpcds/schema.sql", D::Generic}}) {
    const std::string sql = read_fixture(f.path);
    // An unreadable fixture comes back as empty text; without this stop it could pass as a file
    // with no statements to check.
    ASSERT_FALSE(sql.empty()) << f.path;
    auto trees = parse_sql(sql, f.dialect);
    ASSERT_TRUE(trees) << f.path;
    for (const ast::Expression& tree : *trees) {
      auto compact = try_generate_sql(tree, f.dialect);
      // A statement the compact writer refuses is passed over, not failed. Once the compact text
      // exists, the pretty one must exist too, as the assertion below demands.
      if (!compact) continue;
      auto text = pretty(tree, f.dialect);
      ASSERT_TRUE(text) << *compact;
      // Placed after the assertion because it dereferences the pretty text. It stays in force for
      // the rest of this pass, so a failure while reading back shows the text that caused it.
      SCOPED_TRACE(f.path + ":\n" + *text);
      // Both sides are read back from written text, and the original tree is not compared.
      // Spelling that the writer normalizes in either layout, such as TEMP to TEMPORARY, therefore
      // cannot fail the test; only a difference between the two layouts can.
      auto from_compact = parse_sql(*compact, f.dialect);
      auto from_pretty = parse_sql(*text, f.dialect);
      ASSERT_TRUE(from_compact && from_pretty);
      // Compares the whole lists of statements, so a pretty text that reads back as more or fewer
      // statements than the compact one fails as well.
      EXPECT_TRUE(*from_compact == *from_pretty);
      ++checked;
    }
  }
  // Guards against a hollow pass: if the writer refused nearly everything, the loop would skip it
  // all without a failure. At least 101 statements must have been compared.
  EXPECT_GT(checked, 100u);
  // Routines, dictionaries and a WITH clause ahead of CREATE TABLE.
  for (const auto& [sql, dialect] : std::vector<std::pair<std::string_view, D>>{
           {"CREATE FUNCTION dbo.f(@a INT, @b INT = 2) RETURNS INT AS BEGIN RETURN @a + @b END",
            D::TSql},
           {"CREATE FUNCTION dbo.g(@a INT) RETURNS TABLE AS RETURN (SELECT @a AS x)", D::TSql},
           {"CREATE FUNCTION dbo.g(@a INT) RETURNS TABLE AS RETURN (SELECT @a AS x)", D::Fabric},
           {"CREATE TEMP FUNCTION f(x FLOAT64) RETURNS FLOAT64 LANGUAGE js OPTIONS (library = "
            "['gs://a.js']) AS 'return x;'",
            D::BigQuery},
           {"CREATE FUNCTION f(x STRING) RETURNS STRING NOT DETERMINISTIC LANGUAGE js AS 'r'",
            D::BigQuery},
           {"CREATE DICTIONARY d (id UInt64, v String) PRIMARY KEY id SOURCE(MYSQL(HOST 'h' PORT "
            "3306 TABLE 't')) LAYOUT(HASHED()) LIFETIME(300)",
            D::ClickHouse},
           {"WITH a AS (SELECT 1 AS x) CREATE TABLE t AS SELECT x FROM a", D::Generic}}) {
    // The same steps as for the fixtures, on statements given in place. The table function is run
    // as both T-SQL and Fabric from the same text.
    auto trees = parse_sql(sql, dialect);
    ASSERT_TRUE(trees) << sql;
    auto compact = try_generate_sql(trees->at(0), dialect);
    auto text = pretty(trees->at(0), dialect);
    // Nothing is skipped here: each statement has to be written in both layouts, so this loop
    // needs no count of its own.
    ASSERT_TRUE(compact && text) << sql;
    SCOPED_TRACE(*text);
    auto from_compact = parse_sql(*compact, dialect);
    auto from_pretty = parse_sql(*text, dialect);
    ASSERT_TRUE(from_compact && from_pretty);
    EXPECT_TRUE(*from_compact == *from_pretty);
  }
}

}  // namespace ddl_pretty_test
}  // namespace tessoran
