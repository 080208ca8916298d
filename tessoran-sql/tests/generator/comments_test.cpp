// Comments survive writing: where the tree keeps them they come back in place, and every other
// one is added at the end of its statement, always in block form, so no comment is lost and none
// can swallow the SQL after it.
#include <gtest/gtest.h>

#include "roundtrip_support.h"

namespace tessoran {
namespace comments_test {

TEST(Comments, NoneIsLostAndNoneSwallowsSql) {
  static const Case kCases[] = {
      // The first line inside a CTE or a derived table leads the query inside it.
      {"WITH a AS (\n  -- pick rows\n  SELECT x FROM t\n)\nSELECT x FROM a -- trailing",
       D::Postgres, D::Postgres,
       "WITH a AS (/* pick rows */ SELECT x FROM t) SELECT x FROM a /* trailing */"},
      {"SELECT x FROM (\n -- inner\n SELECT x FROM t) AS s", D::Generic, D::DuckDb,
       "SELECT x FROM (/* inner */ SELECT x FROM t) AS s"},
      // After a literal, a closing parenthesis, a comma, a semicolon or an operator the tree has
      // no place for a comment: it ends its statement.
      {"SELECT x FROM t WHERE y = 'a' -- only a", D::Postgres, D::Postgres,
       "SELECT x FROM t WHERE y = 'a' /* only a */"},
      {"SELECT a, -- first\n b -- second\nFROM t", D::Generic, D::Generic,
       "SELECT a, b /* second */ FROM t /* first */"},
      {"SELECT 1; -- one\nSELECT 2 -- two", D::Postgres, D::Postgres,
       "SELECT 1 /* one */;\nSELECT 2 /* two */"},
      {"SELECT 1 UNION ALL -- second\nSELECT 2", D::Postgres, D::Postgres,
       "SELECT 1 UNION ALL SELECT 2 /* second */"},
      {"SELECT a FROM t WHERE b IN (SELECT c FROM u -- inner\n) -- outer", D::Postgres, D::MySql,
       "SELECT a FROM t WHERE b IN (SELECT c FROM u /* inner */) /* outer */"},
      {"-- load\nINSERT INTO t VALUES (1) -- one", D::Postgres, D::Postgres,
       "/* load */ INSERT INTO t VALUES (1) /* one */"},
      {"CREATE TABLE t (a INT -- id\n, b TEXT)", D::Postgres, D::Postgres,
       "CREATE TABLE t (a INT, b TEXT) /* id */"},
      {"SELECT TOP 1 a FROM t -- first row", D::TSql, D::Postgres,
       "SELECT a FROM t /* first row */ LIMIT 1"},
      // Equal comments are each kept.
      {"SELECT 1 -- x\n, 2 -- x", D::Postgres, D::Postgres, "SELECT 1 /* x */, 2 /* x */"},
      // A "*/" or, where comments nest, a "/*" inside is broken so it cannot end or open one.
      {"SELECT 1 -- a */ DROP TABLE t", D::Postgres, D::Postgres,
       "SELECT 1 /* a * / DROP TABLE t */"},
      {"SELECT 1 -- a /* b", D::MySql, D::Postgres, "SELECT 1 /* a / * b */"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sql);
    // Comments move, so the tree read back differs; the text must be stable.
    EXPECT_EQ(check_round_trip(c.sql, c.read, c.write, /*same_tree=*/false), c.expected);
  }
}

// Many comments on one statement, all alike or all different: each is written once, in order.
// The sizes grow tenfold; the cost of keeping them must grow with them, not with their square.
TEST(Comments, EveryCommentOfALongRunIsKeptOnce) {
  for (const std::size_t count : {10, 1000, 100000}) {
    for (const bool alike : {true, false}) {
      SCOPED_TRACE(testing::Message() << count << (alike ? " alike" : " different"));
      std::string sql = "SELECT a FROM t ";
      std::string expected = "SELECT a FROM t";
      for (std::size_t i = 0; i < count; ++i) {
        const std::string text = alike ? "c" : "c" + std::to_string(i);
        sql += "-- " + text + "\n";
        expected += " /* " + text + " */";
      }
      auto out = transpile_sql(sql, D::Generic, D::Postgres);
      ASSERT_TRUE(out) << out.error().to_string();
      ASSERT_EQ(out->size(), 1u);
      EXPECT_EQ(out->front(), expected);
    }
  }
}

}  // namespace comments_test
}  // namespace tessoran
