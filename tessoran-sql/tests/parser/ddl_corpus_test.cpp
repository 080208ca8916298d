// Whole DDL files parse: the TPC-H and TPC-DS schemas in every dialect, and the DDL fixture of
// each dialect family in the dialects of that family, each statement into its DDL node.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ast/ddl.h"
#include "ast/expression.h"
#include "ast/kind.h"
#include "parser/expressions.h"
#include "tessoran/dialect_type.h"

namespace tessoran {
namespace ddl_corpus_test {

using ast::Kind;
using D = DialectType;

std::string read_fixture(const std::string& relative) {
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The kinds of the statements of `sql` in order, or the error.
std::vector<Kind> statement_kinds(const std::string& sql, D dialect, std::string* error) {
  auto parsed = parse_sql_in_dialect(sql, dialect);
  if (!parsed) {
    *error = parsed.error().to_string();
    return {};
  }
  std::vector<Kind> kinds;
  for (const auto& statement : *parsed) kinds.push_back(statement.kind());
  return kinds;
}

TEST(DdlCorpus, TpcSchemasParseInEveryDialect) {
  for (const char* file : {"tpch/schema.sql", "tpcds/schema.sql"}) {
    std::string sql = read_fixture(file);
    ASSERT_FALSE(sql.empty()) << file;
    for (D dialect : all_dialects()) {
      std::string error;
      std::vector<Kind> kinds = statement_kinds(sql, dialect, &error);
      EXPECT_TRUE(error.empty()) << file << " in " << dialect_name(dialect) << ": " << error;
      EXPECT_EQ(kinds.size(), std::string(file) == "tpch/schema.sql" ? 8u : 24u) << file;
      for (Kind kind : kinds)
        EXPECT_EQ(kind, Kind::CreateTable) << file << " in " << dialect_name(dialect);
    }
  }
}

// The statements of a failing file that fail alone, to point at the one to look at.
std::string failing_statements(const std::string& sql, D dialect) {
  std::string out;
  std::size_t start = 0;
  while (start < sql.size()) {
    std::size_t end = sql.find(";\n", start);
    if (end == std::string::npos) end = sql.size();
    std::string statement = sql.substr(start, end - start);
    auto parsed = parse_sql_in_dialect(statement, dialect);
    if (!parsed) out += "\n  " + parsed.error().message + " in: " + statement.substr(0, 160);
    start = end + 2;
  }
  return out;
}

struct FamilyFixture {
  const char* file;
  std::vector<D> dialects;
};

TEST(DdlCorpus, FamilyFixturesParseWhole) {
  const std::vector<FamilyFixture> fixtures = {
      {"ddl/postgres.sql",
       {D::Postgres, D::Redshift, D::CockroachDb, D::Materialize, D::RisingWave}},
      {"ddl/mysql.sql", {D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks}},
      {"ddl/tsql.sql", {D::TSql, D::Fabric}},
      {"ddl/snowflake.sql", {D::Snowflake}},
      {"ddl/bigquery.sql", {D::BigQuery}},
      {"ddl/hive_spark.sql", {D::Hive, D::Spark, D::Databricks}},
      {"ddl/clickhouse.sql", {D::ClickHouse}},
      {"ddl/oracle_teradata.sql", {D::Oracle}},
      {"ddl/teradata.sql", {D::Teradata}},
  };
  for (const auto& fixture : fixtures) {
    std::string sql = read_fixture(fixture.file);
    ASSERT_TRUE(sql.starts_with("-- Written for the tests")) << fixture.file;
    for (D dialect : fixture.dialects) {
      std::string error;
      std::vector<Kind> kinds = statement_kinds(sql, dialect, &error);
      EXPECT_TRUE(error.empty()) << fixture.file << " in " << dialect_name(dialect) << ": " << error
                                 << failing_statements(sql, dialect);
      EXPECT_FALSE(kinds.empty()) << fixture.file;
    }
  }
}

}  // namespace ddl_corpus_test
}  // namespace tessoran
