/*
 * Checks that dialect names and the enum agree in both directions, and how each dialect maps to
 * the lineage parser's smaller set. Names written by write_name go through the JSON schema reader,
 * while the lookup functions are called directly with exact, differently cased and alias
 * spellings.
 */
#include "quenlith/schema/dialect.h"

#include <gtest/gtest.h>

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace dialect_test {

TEST(Dialects, EveryWrittenNameReadsBackThroughTheSchemaReaders) {
  // Ties the list to the enum count, so that the loop below covers as many dialects as are
  // declared.
  ASSERT_EQ(all_sql_dialects().size(), kSqlDialectCount);
  for (const SqlDialect dialect : all_sql_dialects()) {
    const std::string name(write_name(dialect));
    const auto schema = read_schema_json(R"({"dialect":")" + name + R"(","tables":{}})");
    ASSERT_TRUE(schema) << name;
    EXPECT_EQ(schema->dialect, dialect) << name;
  }
}

TEST(Dialects, ArgumentNamesIgnoreCaseAndAcceptAliases) {
  EXPECT_EQ(sql_dialect_from_argument("PostgreSQL"), SqlDialect::postgres);
  EXPECT_EQ(sql_dialect_from_argument("MSSQL"), SqlDialect::tsql);
  EXPECT_EQ(sql_dialect_from_argument("TSQL"), SqlDialect::tsql);
  // Case is ignored but spaces are not trimmed. The lookup by name below is stricter and takes
  // neither other case nor aliases.
  EXPECT_FALSE(sql_dialect_from_argument("postgres "));
  EXPECT_FALSE(sql_dialect_from_name("Postgres"));
  EXPECT_FALSE(sql_dialect_from_name("postgresql"));
}

TEST(Dialects, LineageParserDialectMap) {
  struct Case {
    SqlDialect dialect;
    ParserDialect lineage;
  };
  // Several dialects share one parser dialect, and some, such as tsql and trino, fall back to
  // generic.
  for (const Case& c : {Case{SqlDialect::spark, ParserDialect::hive},
                        Case{SqlDialect::cockroachdb, ParserDialect::postgresql},
                        Case{SqlDialect::risingwave, ParserDialect::postgresql},
                        Case{SqlDialect::tidb, ParserDialect::mysql},
                        Case{SqlDialect::tsql, ParserDialect::generic},
                        Case{SqlDialect::databricks, ParserDialect::generic},
                        Case{SqlDialect::clickhouse, ParserDialect::generic},
                        Case{SqlDialect::trino, ParserDialect::generic}}) {
    EXPECT_EQ(parser_dialect(c.dialect), c.lineage) << write_name(c.dialect);
  }
}

}  // namespace dialect_test
}  // namespace quenlith
