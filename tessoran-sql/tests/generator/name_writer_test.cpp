// The public name writer: plain names stay bare, any other is quoted so that it reads back as
// itself, and a name the dialect cannot quote is the unsupported error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessoran/names.h"

namespace tessoran {
namespace name_writer_test {

using D = DialectType;

TEST(WriteName, QuotesWhatWouldNotReadBackAsTheSameName) {
  struct Case {
    std::string name;
    D dialect;
    std::string expected;
  };
  const Case cases[] = {
      {"orders", D::Postgres, "orders"},
      {"_x$1", D::Snowflake, "_x$1"},
      {"größe", D::Postgres, "größe"},
      {"my table", D::Postgres, "\"my table\""},
      {"x; DROP TABLE t; --", D::Trino, "\"x; DROP TABLE t; --\""},
      {"a--b", D::Sqlite, "\"a--b\""},
      {"a/*b", D::DuckDb, "\"a/*b\""},
      {"my-db", D::TSql, "[my-db]"},
      {"a]b", D::TSql, "[a]]b]"},
      {"a[b", D::TSql, "[a[b]"},
      {"a\"b", D::Postgres, "\"a\"\"b\""},
      {"a`b", D::MySql, "`a``b`"},
      {"a'b", D::BigQuery, "`a'b`"},
      // BigQuery escapes inside backquotes with a backslash, as in its strings.
      {"a`b", D::BigQuery, "`a\\`b`"},
      {"a\\`; DROP TABLE t; --", D::BigQuery, "`a\\\\\\`; DROP TABLE t; --`"},
      {"a\\b", D::MySql, "`a\\b`"},
      {"select", D::Postgres, "\"select\""},
      {"SELECT", D::MySql, "`SELECT`"},
      {"1abc", D::MySql, "1abc"},
      {"1abc", D::Postgres, "\"1abc\""},
      {"123", D::MySql, "`123`"},
      {"1e5", D::Spark, "`1e5`"},
      {"@v", D::TSql, "[@v]"},
      {"#t", D::TSql, "#t"},
      {"a#b", D::MySql, "`a#b`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in " + std::string(dialect_name(c.dialect)));
    auto written = write_name(c.name, c.dialect);
    ASSERT_TRUE(written.has_value()) << written.error();
    EXPECT_EQ(*written, c.expected);
  }
}

TEST(WriteName, RefusesWhatTheDialectCannotQuote) {
  // Three double quotes open a string there, so no quoted name can begin with a double quote.
  for (const auto& [name, dialect] : {std::pair{"\"x", D::Postgres}, std::pair{"", D::MySql}}) {
    auto written = write_name(name, dialect);
    ASSERT_FALSE(written.has_value()) << *written;
    EXPECT_EQ(written.error().kind, SqlError::Kind::Unsupported);
  }
}

TEST(WriteName, QualifiedNamesQuoteEachPart) {
  const std::vector<std::string> parts = {"db", "my schema", "t"};
  EXPECT_EQ(write_qualified_name(parts, D::Postgres).value(), "db.\"my schema\".t");
  EXPECT_EQ(write_qualified_name(parts, D::TSql).value(), "db.[my schema].t");
  const std::vector<std::string> bad = {"db", ""};
  EXPECT_FALSE(write_qualified_name(bad, D::Postgres).has_value());
}

}  // namespace name_writer_test
}  // namespace tessoran
