// Trino (and Dune) output through `transpile_sql`.
#include "rewrites/trino/trino_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace trino_test {

// Runs SQL through `transpile_sql` for Trino and its relatives Presto, Athena and Dune and
// compares the text written. The tests hand rows to `check_all`, which transpiles a row, compares
// the result and parses it again in the target. One test instead calls `trino_interval_unit`
// directly, from inside `tessoran::rewrites`. The tests share no state and need no order.
TEST(TrinoRewrites, NodesAndCalls) {
  // LOCATE with a start searches the tail and shifts the hit back. For s = 'axbx' and start 3 the
  // tail is 'bx', STRPOS gives 2, and 2 + 3 - 1 = 4. The CASE is needed for a miss, where 0 + 3 -
  // 1 would give 2 instead of 0.
  const Case cases[] = {
      {"SELECT nvl(a, b), myFunc(x)", D::Generic, D::Trino, "SELECT COALESCE(a, b), MYFUNC(x)"},
      {"SELECT RAND(42), LOCATE('x', s, 3), INSTR(s, 'x')", D::Generic, D::Trino,
       "SELECT RANDOM(), CASE WHEN STRPOS(SUBSTRING(s, 3), 'x') > 0 THEN STRPOS(SUBSTRING(s, 3), "
       "'x') + 3 - 1 ELSE 0 END, STRPOS(s, 'x')"},
      {"SELECT TO_DATE(s), TO_DATE(s, fmt), STRFTIME(fmt, t)", D::Generic, D::Trino,
       "SELECT CAST(s AS DATE), DATE_PARSE(s, fmt), STRFTIME(fmt, t)"},
      // LISTAGG without a separator joins with nothing.
      {"SELECT COUNT_IF(x > 1), LISTAGG(x)", D::Generic, D::Trino,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END), LISTAGG(x, '')"},
      {"SELECT STRING_AGG(x, ';' ORDER BY x)", D::Postgres, D::Trino,
       "SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY x)"},
      {"SELECT x ILIKE 'a%'", D::Postgres, D::Trino, "SELECT LOWER(x) LIKE LOWER('a%')"},
      {"SELECT INTERVAL '3 hours', INTERVAL '2 weeks', INTERVAL '1 day 2 hours'", D::Postgres,
       D::Trino, "SELECT INTERVAL '3' HOUR, INTERVAL '2 weeks', INTERVAL '1 day 2 hours'"},
      {"SELECT nvl(a, b)", D::Generic, D::Dune, "SELECT COALESCE(a, b)"},
  };
  check_all(cases);
}

// No quantified LIKE: one match per pattern, joined by OR (ANY) or AND (ALL).
TEST(TrinoRewrites, QuantifiedLike) {
  // The parentheses keep the OR chain together beside `AND y`, since AND binds tighter. An ESCAPE
  // is repeated on each match made from the list.
  const Case cases[] = {
      {"SELECT x ILIKE ANY ('a%', 'B%'), x NOT LIKE ALL ('a', 'b') FROM t", D::Snowflake, D::Trino,
       "SELECT (LOWER(x) LIKE LOWER('a%') OR LOWER(x) LIKE LOWER('B%')), (x NOT LIKE 'a' AND x "
       "NOT LIKE 'b') FROM t"},
      {"SELECT 1 FROM t WHERE x LIKE ANY ('a!%', 'b') ESCAPE '!' AND y", D::Snowflake, D::Presto,
       "SELECT 1 FROM t WHERE (x LIKE 'a!%' ESCAPE '!' OR x LIKE 'b' ESCAPE '!') AND y"},
      {"SELECT x ILIKE ANY ('a%', 'B%')", D::Snowflake, D::Athena,
       "SELECT (LOWER(x) LIKE LOWER('a%') OR LOWER(x) LIKE LOWER('B%'))"},
  };
  check_all(cases);
}

}  // namespace trino_test
}  // namespace tessoran::rewrites_test

namespace tessoran::rewrites {
namespace trino_test {

TEST(TrinoRewrites, IntervalUnits) {
  using U = ast::IntervalUnit;
  // The amount stays text, so "x" and "1.5" come back unchanged. Outer blanks, letter case and a
  // plural s do not matter to the unit.
  const std::pair<const char*, std::pair<const char*, U>> found[] = {
      {"5 days", {"5", U::Day}},
      {" 10   Minutes ", {"10", U::Minute}},
      {"x hours", {"x", U::Hour}},
      {"1.5 SECONDS", {"1.5", U::Second}},
      // No-break space and ideographic space separate like ASCII blanks.
      {"\u00a07\u3000days\u2003", {"7", U::Day}},
  };
  for (const auto& [text, want] : found) {
    auto got = trino_interval_unit(text);
    ASSERT_TRUE(got) << text;
    EXPECT_EQ(got->first, want.first) << text;
    EXPECT_EQ(got->second.if_<ast::IntervalUnitSpec::Simple>()->unit, want.second) << text;
  }
  // No result for weeks, quarters, a missing unit, several parts or empty text.
  for (const char* none : {"1 week", "2 quarters", "5", "1 day 2 hours", ""})
    EXPECT_FALSE(trino_interval_unit(none)) << none;
}

}  // namespace trino_test
}  // namespace tessoran::rewrites

namespace tessoran::rewrites_test {
namespace trino_test {

TEST(AthenaRewrites, NodesAndCalls) {
  // LOCATE takes the needle first and INSTR the text first, yet both must end in the same CASE.
  // With one argument `isnull` stays a plain call, and the seed of RAND is dropped.
  const Case cases[] = {
      {"SELECT NVL(a, b), isnull(a), LOCATE('x', s, 3), INSTR(s, 'x', 3)", D::Generic, D::Athena,
       "SELECT COALESCE(a, b), ISNULL(a), CASE WHEN STRPOS(SUBSTRING(s, 3), 'x') > 0 THEN "
       "STRPOS(SUBSTRING(s, 3), 'x') + 3 - 1 ELSE 0 END, CASE WHEN STRPOS(SUBSTRING(s, 3), 'x') > "
       "0 THEN STRPOS(SUBSTRING(s, 3), 'x') + 3 - 1 ELSE 0 END"},
      {"SELECT STRFTIME('%Y', d), TO_CHAR(d, 'yyyy'), TO_DATE(x), TO_DATE(x, 'fmt')", D::Generic,
       D::Athena,
       "SELECT DATE_FORMAT(d, '%Y'), DATE_FORMAT(d, '%Y'), CAST(x AS DATE), "
       "DATE_PARSE(x, 'fmt')"},
      {"SELECT RAND(42), NOW(3), COUNT_IF(x > 0)", D::Generic, D::Athena,
       "SELECT RANDOM(), CURRENT_TIMESTAMP, SUM(CASE WHEN x > 0 THEN 1 ELSE 0 END)"},
      {"SELECT x ILIKE 'x%', SAFE_CAST(x AS INT) FROM t WHERE EXPLODE(arr) > 1", D::Generic,
       D::Athena,
       "SELECT LOWER(x) LIKE LOWER('x%'), TRY_CAST(x AS INT) FROM t WHERE UNNEST(arr) > 1"},
  };
  check_all(cases);
}

}  // namespace trino_test
}  // namespace tessoran::rewrites_test
