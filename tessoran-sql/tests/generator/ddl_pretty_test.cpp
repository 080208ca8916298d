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
namespace {

using D = DialectType;

Result<std::string> pretty(const ast::Expression& tree, D dialect) {
  GeneratorConfig config = Dialect::get(dialect).generator_config;
  config.pretty = true;
  return Generator::render(config, tree);
}

std::string pretty_text(std::string_view sql, D dialect) {
  auto trees = parse_sql(sql, dialect);
  if (!trees) return "<parse error: " + trees.error().to_string() + ">";
  auto text = pretty(trees->at(0), dialect);
  return text ? *text : "<error: " + text.error().to_string() + ">";
}

TEST(DdlPretty, Layouts) {
  struct Layout {
    std::string_view sql;
    D dialect;
    std::string_view expected;
  };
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
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(std::string(dialect_name(c.dialect)) + ": " + std::string(c.sql));
    EXPECT_EQ(pretty_text(c.sql, c.dialect), c.expected);
  }
}

std::string read_fixture(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen((std::string(QUENLITH_FIXTURE_DIR) + path).c_str(), "rb");
  if (f == nullptr) return text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// Every DDL statement of the fixtures and TPC schemas that is written at all reads back from its
// pretty text to the tree its compact text reads back to.
TEST(DdlPretty, ReadsBackToTheSameTree) {
  struct Fixture {
    std::string path;
    D dialect;
  };
  std::size_t checked = 0;
  for (const Fixture& f :
       {Fixture{"/ddl/postgres.sql", D::Postgres}, Fixture{"/ddl/mysql.sql", D::MySql},
        Fixture{"/ddl/snowflake.sql", D::Snowflake}, Fixture{"/ddl/bigquery.sql", D::BigQuery},
        Fixture{"/ddl/clickhouse.sql", D::ClickHouse}, Fixture{"/ddl/hive_spark.sql", D::Spark},
        Fixture{"/ddl/tsql.sql", D::TSql}, Fixture{"/ddl/oracle_teradata.sql", D::Oracle},
        Fixture{"/ddl/teradata.sql", D::Teradata}, Fixture{"/tpch/schema.sql", D::Generic},
        Fixture{"/tpcds/schema.sql", D::Generic}}) {
    const std::string sql = read_fixture(f.path);
    ASSERT_FALSE(sql.empty()) << f.path;
    auto trees = parse_sql(sql, f.dialect);
    ASSERT_TRUE(trees) << f.path;
    for (const ast::Expression& tree : *trees) {
      auto compact = try_generate_sql(tree, f.dialect);
      if (!compact) continue;
      auto text = pretty(tree, f.dialect);
      ASSERT_TRUE(text) << *compact;
      SCOPED_TRACE(f.path + ":\n" + *text);
      auto from_compact = parse_sql(*compact, f.dialect);
      auto from_pretty = parse_sql(*text, f.dialect);
      ASSERT_TRUE(from_compact && from_pretty);
      EXPECT_TRUE(*from_compact == *from_pretty);
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace tessoran
