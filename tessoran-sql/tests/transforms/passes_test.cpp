// The statement passes of the later pipeline steps, as (SQL, read, write, expected SQL) through
// `transpile_sql`, plus the passes whose input the reader cannot produce, on trees.
#include <gtest/gtest.h>

#include <string>

#include "ast/all.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"
#include "transforms/passes.h"
#include "transforms/replace_columns.h"

namespace tessoran {
namespace passes_test {

using D = DialectType;
using ast::Expression;
using ast::Kind;

// One row of a table test: `sql` is read as `read`, written as `write`, and must match `expected`
// character for character.
struct Case {
  const char* sql;
  D read;
  D write;
  const char* expected;
};

// Runs the rows in order, and each must give exactly one statement. A row that fails to transpile
// ends this call, because ASSERT returns from the helper, but the calling test carries on after
// it. A row with the wrong text is only recorded, so the rows after it still run.
void check_all(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    auto out = transpile_sql(c.sql, c.read, c.write);
    ASSERT_TRUE(out) << c.sql << ": " << out.error().to_string();
    ASSERT_EQ(out->size(), 1u) << c.sql;
    EXPECT_EQ(out->front(), c.expected) << c.sql << " -> " << dialect_name(c.write);
  }
}

// Window names match without regard to case, so `W` finds `w`. In the first row `(W ORDER BY c)`
// takes PARTITION BY a and the ROWS frame from the definition, but its own ORDER BY c replaces
// ORDER BY b. The Postgres row shows a target that keeps the WINDOW clause and the reference as
// they are.
TEST(Passes, NamedWindowsAreInlined) {
  check_all({
      {"SELECT SUM(x) OVER w AS total, AVG(y) OVER (W ORDER BY c) FROM t WINDOW w AS (PARTITION "
       "BY a ORDER BY b ROWS BETWEEN 1 PRECEDING AND CURRENT ROW)",
       D::Generic, D::Snowflake,
       "SELECT SUM(x) OVER (PARTITION BY a ORDER BY b ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) "
       "AS total, AVG(y) OVER (PARTITION BY a ORDER BY c ROWS BETWEEN 1 PRECEDING AND CURRENT "
       "ROW) FROM t"},
      // The later of two definitions wins; an undefined window and a nested use stay references.
      {"SELECT SUM(x) OVER w, SUM(x) OVER v, SUM(x) OVER w + 1 FROM t WINDOW w AS (ORDER BY a), "
       "w AS (ORDER BY b)",
       D::Generic, D::Presto,
       "SELECT SUM(x) OVER (ORDER BY b), SUM(x) OVER v, SUM(x) OVER w + 1 FROM t"},
      // ORDER BY items that name a window are resolved too, since the WINDOW clause goes.
      {"SELECT a FROM t WINDOW w AS (ORDER BY b) ORDER BY RANK() OVER w", D::Generic, D::Redshift,
       "SELECT a FROM t ORDER BY RANK() OVER (ORDER BY b)"},
      {"SELECT SUM(x) OVER w FROM t WINDOW w AS (ORDER BY a)", D::Generic, D::Postgres,
       "SELECT SUM(x) OVER w FROM t WINDOW w AS (ORDER BY a)"},
  });
}

// The number in `_t0`, `_t1` counts only the sources that lack a name. In the second row `v` keeps
// its name and uses up no number, so the third source becomes `_t1`, not `_t2`.
TEST(Passes, AnonymousFromAliasesGetNames) {
  check_all({
      {"SELECT * FROM (VALUES (1, 2)) AS (a, b)", D::Generic, D::Spark,
       "SELECT * FROM (VALUES (1, 2)) AS _t0(a, b)"},
      {"SELECT * FROM (VALUES (1, 2)) AS (a, b), (VALUES (3)) AS v(c), (VALUES (4)) AS (d)",
       D::Generic, D::Databricks,
       "SELECT * FROM (VALUES (1, 2)) AS _t0(a, b) CROSS JOIN (VALUES (3)) AS v(c) CROSS JOIN "
       "(VALUES (4)) AS _t1(d)"},
  });
}

// Column names are paired with projections by position. A listed name replaces an alias already
// there, so `x AS z` under `t (a)` becomes `x AS a`, and projections past the end of the list,
// such as `y`, stay as written. Surplus names are dropped: `u (a, b, c)` over two projections
// loses `c`.
TEST(Passes, CteColumnListsMoveIntoTheQuery) {
  check_all({
      {"WITH t (a, b) AS (SELECT x, y FROM s) SELECT * FROM t", D::Generic, D::BigQuery,
       "WITH t AS (SELECT x AS a, y AS b FROM s) SELECT * FROM t"},
      {"WITH t (a) AS (SELECT x AS z, y FROM s), u (a, b, c) AS (SELECT x, y FROM s) SELECT 1",
       D::Generic, D::BigQuery,
       "WITH t AS (SELECT x AS a, y FROM s), u AS (SELECT x AS a, y AS b FROM s) SELECT 1"},
      // A set operation takes the names in its first branch.
      {"WITH w (a) AS (SELECT x FROM s UNION ALL SELECT y FROM r) SELECT a FROM w", D::Generic,
       D::BigQuery, "WITH w AS (SELECT x AS a FROM s UNION ALL SELECT y FROM r) SELECT a FROM w"},
      // Without projections to name (a star, VALUES) the names are lost.
      {"WITH u (a, b) AS (SELECT x, * FROM s), v (k) AS (VALUES (1)) SELECT 1", D::Generic,
       D::BigQuery, "WITH u AS (SELECT x, * FROM s), v AS (VALUES (1)) SELECT 1"},
  });
}

TEST(Passes, ParenthesisedValuesAreUnwrapped) {
  check_all({
      {"SELECT * FROM ((VALUES (1, 2)))", D::Generic, D::Spark, "SELECT * FROM (VALUES (1, 2))"},
      {"SELECT * FROM (VALUES (1, 2)) AS v(a, b)", D::Generic, D::Databricks,
       "SELECT * FROM (VALUES (1, 2)) AS v(a, b)"},
  });
  // A subquery around parenthesised VALUES keeps its alias.
  auto values = parse_one("SELECT * FROM (VALUES (1)) AS v", D::Generic);
  ASSERT_TRUE(values);
  // The tree is edited by hand to get a Subquery whose content is a Paren around VALUES. Both
  // references point into the statement, so they must not be used once it is moved into the pass
  // below.
  Expression& item = values->get<Kind::Select>().from->expressions[0];
  auto& sub = item.get<Kind::Subquery>();
  // The old content is moved into the new Paren before the assignment puts that Paren in its
  // place, so the VALUES node is kept and only gains a layer.
  sub.this_ = Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(sub.this_)});
  auto out = transforms::unwrap_parenthesized_values(std::move(*values));
  ASSERT_TRUE(out);
  EXPECT_EQ(generate_sql(*out, D::Spark), "SELECT * FROM (VALUES (1)) AS v");
}

// A bare column or a call such as COUNT(*) in a condition gains `<> 0`, and TRUE and FALSE become
// `(1 = 1)` and `(1 = 0)`. Comparisons, IN and IS NULL are predicates already and stay. A
// projected `a = b` needs both WHEN branches: when `a` is NULL neither one matches, so the CASE
// gives NULL as the comparison would, where a plain ELSE 0 would turn it into 0.
TEST(Passes, TsqlBooleans) {
  check_all({
      {"SELECT a FROM t WHERE flag", D::Generic, D::TSql, "SELECT a FROM t WHERE flag <> 0"},
      {"SELECT a FROM t WHERE TRUE AND NOT FALSE", D::Generic, D::TSql,
       "SELECT a FROM t WHERE (1 = 1) AND NOT (1 = 0)"},
      {"SELECT a FROM t WHERE (flag OR x > 2) AND x IN (1, 2) AND y IS NULL", D::Generic, D::TSql,
       "SELECT a FROM t WHERE (flag <> 0 OR x > 2) AND x IN (1, 2) AND y IS NULL"},
      // Only the WHEN conditions of a searched CASE: not its values, nor a simple CASE's WHENs.
      // A projected comparison is a number, not a column named by `a =`.
      {"SELECT CASE WHEN flag THEN 1 ELSE 0 END AS f, CASE x WHEN 1 THEN 2 END, flag AS g, a = b "
       "FROM t GROUP BY a HAVING COUNT(*)",
       D::Generic, D::TSql,
       "SELECT CASE WHEN flag <> 0 THEN 1 ELSE 0 END AS f, CASE x WHEN 1 THEN 2 END, flag AS g, "
       "CASE WHEN a = b THEN 1 WHEN NOT (a = b) THEN 0 END FROM t GROUP BY a HAVING COUNT(*) <> 0"},
  });
}

// Both bounds are inclusive, so the negated form uses `<` and `>`. Parentheses appear where
// precedence needs them: without them `d < 1 OR d > 5 AND k = 2` would apply `k = 2` to the second
// half only, and NOT would cover just `d >= 1`. Beside an OR the AND pair needs none, since AND
// binds tighter.
TEST(Passes, StarRocksDeleteSpellsOutBetween) {
  check_all({
      {"DELETE FROM t WHERE d BETWEEN 1 AND 5", D::Generic, D::StarRocks,
       "DELETE FROM t WHERE d >= 1 AND d <= 5"},
      {"DELETE FROM t WHERE d NOT BETWEEN 1 AND 5 AND k = 2", D::MySql, D::StarRocks,
       "DELETE FROM t WHERE (d < 1 OR d > 5) AND k = 2"},
      {"DELETE FROM t WHERE NOT d BETWEEN 1 AND 5", D::Generic, D::StarRocks,
       "DELETE FROM t WHERE NOT (d >= 1 AND d <= 5)"},
      {"DELETE FROM t WHERE (k = 1 OR d BETWEEN a + 1 AND b)", D::Generic, D::StarRocks,
       "DELETE FROM t WHERE (k = 1 OR d >= a + 1 AND d <= b)"},
      // Other targets and other statements keep BETWEEN.
      {"DELETE FROM t WHERE d BETWEEN 1 AND 5", D::Generic, D::MySql,
       "DELETE FROM t WHERE d BETWEEN 1 AND 5"},
      {"SELECT 1 FROM t WHERE d BETWEEN 1 AND 5", D::Generic, D::StarRocks,
       "SELECT 1 FROM t WHERE d BETWEEN 1 AND 5"},
  });
}

// A series of positions as long as the longest array is cross joined with each array, and WHERE
// lines them up. Say `a` has 3 elements and `b` has 1. At position 3, `b` has no match, but 3 > 1
// keeps its last row, so the result row survives and the IF gives NULL for `b`. Presto and Trino
// count from 1, while BigQuery offsets start at 0, hence the `- 1` on its lengths. Postgres needs
// only UNNEST, and a call without arguments is left alone.
TEST(Passes, ExplodeToUnnest) {
  check_all({
      {"SELECT id, EXPLODE(tags) AS tag FROM t", D::Spark, D::Presto,
       "SELECT id, IF(_u.pos = _u_2.pos_2, _u_2.tag) AS tag FROM t CROSS JOIN "
       "UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(tags)))) AS _u(pos) CROSS JOIN UNNEST(tags) WITH "
       "ORDINALITY AS _u_2(tag, pos_2) WHERE _u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(tags) "
       "AND _u_2.pos_2 = CARDINALITY(tags))"},
      {"SELECT PosExplode(arr) FROM t", D::Spark, D::BigQuery,
       "SELECT IF(pos = pos_2, col, NULL) AS col, IF(pos = pos_2, pos_2, NULL) AS pos_2 FROM t "
       "CROSS JOIN UNNEST(GENERATE_ARRAY(0, GREATEST(ARRAY_LENGTH(arr)) - 1)) AS pos CROSS JOIN "
       "UNNEST(arr) AS col WITH OFFSET AS pos_2 WHERE pos = pos_2 OR (pos > (ARRAY_LENGTH(arr) - "
       "1) AND pos_2 = (ARRAY_LENGTH(arr) - 1))"},
      {"SELECT EXPLODE(a), EXPLODE_OUTER(b) FROM t", D::Spark, D::Trino,
       "SELECT IF(_u.pos = _u_2.pos_2, _u_2.col) AS col, IF(_u.pos = _u_3.pos_3, _u_3.col_2) AS "
       "col_2 FROM t CROSS JOIN UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(a), CARDINALITY(b)))) AS "
       "_u(pos) CROSS JOIN UNNEST(a) WITH ORDINALITY AS _u_2(col, pos_2) CROSS JOIN UNNEST(b) WITH "
       "ORDINALITY AS _u_3(col_2, pos_3) WHERE (_u.pos = _u_2.pos_2 OR (_u.pos > CARDINALITY(a) "
       "AND _u_2.pos_2 = CARDINALITY(a))) AND (_u.pos = _u_3.pos_3 OR (_u.pos > CARDINALITY(b) "
       "AND _u_3.pos_3 = CARDINALITY(b)))"},
      // Names already taken move the chosen ones on; POSEXPLODE(x) AS (p, v) names both.
      {"SELECT pos, POSEXPLODE(x) AS (p, v) FROM _u", D::Spark, D::Trino,
       "SELECT pos, IF(_u_2.pos_2 = _u_3.p, _u_3.v) AS v, IF(_u_2.pos_2 = _u_3.p, _u_3.p) AS p "
       "FROM _u CROSS JOIN UNNEST(SEQUENCE(1, GREATEST(CARDINALITY(x)))) AS _u_2(pos_2) CROSS "
       "JOIN UNNEST(x) WITH ORDINALITY AS _u_3(v, p) WHERE _u_2.pos_2 = _u_3.p OR (_u_2.pos_2 > "
       "CARDINALITY(x) AND _u_3.p = CARDINALITY(x))"},
      {"SELECT POSEXPLODE() FROM t", D::Spark, D::Trino, "SELECT POSEXPLODE() FROM t"},
      {"SELECT EXPLODE(a) FROM t", D::Spark, D::Postgres, "SELECT UNNEST(a) FROM t"},
  });
}

// A name that is not a plain word is quoted in the assembled text, never pasted raw, so it
// cannot change the shape of the statement.
TEST(Passes, ExplodeToUnnestQuotesNames) {
  // Left unquoted, the `--` in this alias would start a comment and cut off the rest of the
  // statement.
  auto out = transpile_sql("SELECT EXPLODE(x) AS `a FROM s --` FROM t", D::Spark, D::Trino);
  ASSERT_TRUE(out) << out.error().to_string();
  // A result of 0 from rfind with start position 0 means the output begins with this text. The
  // alias must be quoted in both places it is used, as the source column and as the projection
  // name.
  EXPECT_EQ(out->front().rfind("SELECT IF(_u.pos = _u_2.pos_2, _u_2.\"a FROM s --\") AS \"a FROM "
                               "s --\" FROM t CROSS JOIN UNNEST(SEQUENCE(",
                               0),
            0u)
      << out->front();
}

// One projection becomes two: the subscripts, less 1 because they start at 1 while POSEXPLODE
// counts from 0, and the unnested values. A pair of aliases names both, a single alias names only
// the value, and without one the names are `pos` and `col`. In FROM the pair is wrapped in a
// subquery. Calls with two arguments, the OUTER form and calls inside a larger expression stay
// unchanged.
TEST(Passes, DuckDbPosexplode) {
  check_all({
      {"SELECT id, POSEXPLODE(arr) AS (p, v) FROM t", D::Spark, D::DuckDb,
       "SELECT id, GENERATE_SUBSCRIPTS(arr, 1) - 1 AS p, UNNEST(arr) AS v FROM t"},
      {"SELECT posexplode(arr) AS x, PosExplode(b) FROM t", D::Spark, D::DuckDb,
       "SELECT GENERATE_SUBSCRIPTS(arr, 1) - 1 AS pos, UNNEST(arr) AS x, "
       "GENERATE_SUBSCRIPTS(b, 1) - 1 AS pos, UNNEST(b) AS col FROM t"},
      {"SELECT p FROM POSEXPLODE(arr) AS t(p, v)", D::Spark, D::DuckDb,
       "SELECT p FROM (SELECT GENERATE_SUBSCRIPTS(arr, 1) - 1 AS p, UNNEST(arr) AS v)"},
      {"SELECT POSEXPLODE(a, b), POSEXPLODE_OUTER(a), 1 + POSEXPLODE(a) FROM t", D::Spark,
       D::DuckDb, "SELECT POSEXPLODE(a, b), POSEXPLODE_OUTER(a), 1 + POSEXPLODE(a) FROM t"},
  });
}

TEST(Passes, SnowflakeFlattenAlignment) {
  // FLATTEN returns six columns, with the index fourth and the value fifth. The series source
  // takes its position from the value column, so `pos` is fifth there, while the array source has
  // `pos_2` as its index and `entity` as its value. ARRAY_GENERATE_RANGE leaves out its end, so
  // `(size - 1) + 1` gives positions 0, 1 and 2 for an array of 3.
  const char* joins =
      " CROSS JOIN TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => "
      "t.arr)) - 1) + 1))) AS _u(seq, key, path, \"index\", pos, this) CROSS JOIN "
      "TABLE(FLATTEN(INPUT => t.arr)) AS _u_2(seq, key, path, pos_2, entity, this)";
  // The query's own filter `w` stays first and the alignment test is wrapped in parentheses.
  // Without them its OR would let rows through that fail `w`.
  const std::string expected =
      std::string(
          "SELECT (SELECT f.value FROM LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) "
          "AS f(SEQ, KEY, PATH, INDEX, VALUE, THIS)) FROM t") +
      joins +
      " WHERE w AND (_u.pos = _u_2.pos_2 OR (_u.pos > (ARRAY_SIZE(INPUT => t.arr) - 1) AND "
      "_u_2.pos_2 = (ARRAY_SIZE(INPUT => t.arr) - 1)))";
  auto out =
      transpile_sql("SELECT (SELECT f.value FROM LATERAL FLATTEN(input => t.arr) f) FROM t WHERE w",
                    D::Snowflake, D::Snowflake);
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(out->front(), expected);
  // Two projections: a second pair of sources named after input number 2.
  out = transpile_sql(
      "SELECT (SELECT 1 FROM LATERAL FLATTEN(a) f), (SELECT 1 FROM LATERAL Flatten(INPUT => b) "
      "g) FROM t",
      D::Snowflake, D::Snowflake);
  ASSERT_TRUE(out) << out.error().to_string();
  // Source aliases count on across projections, so after `_u` and `_u_2` come `_u_3` and `_u_4`.
  // The series position is now `pos_2`, which pushes the array's own index on to `pos_2_2`. Only
  // this fragment is checked, not the whole statement.
  EXPECT_NE(out->front().find("AS _u_3(seq, key, path, \"index\", pos_2, this) CROSS JOIN "
                              "TABLE(FLATTEN(INPUT => b)) AS _u_4(seq, key, path, pos_2_2, "
                              "entity_2, this)"),
            std::string::npos)
      << out->front();
  // Not projected: the pass leaves it, and the Snowflake rewrite names FLATTEN's columns.
  check_all({{"SELECT a FROM t, LATERAL FLATTEN(input => t.arr) AS f", D::Snowflake, D::Snowflake,
              "SELECT a FROM t, LATERAL FLATTEN(input => t.arr) AS f(SEQ, KEY, PATH, INDEX, VALUE, "
              "THIS)"}});
}

// The single upper-case key matches `x`, `X` and the quoted `"x"`, and the output keeps the
// spelling of the input. Casts appear on operands of binary operators, inside parentheses and in
// arguments of a function such as `my_fn`. A qualified `t.x` is left alone, as are columns below
// UPPER, NOT, unary minus, CASE and an existing CAST.
TEST(ReplaceColumnsByName, CastsMappedReferences) {
  transforms::TypesByName types;
  types.emplace("X", ast::DataType(ast::DataType::Int{}));
  // `in` is a bare expression and `out` is the Generic text expected after the replacement.
  struct Row {
    const char* in;
    const char* out;
  };
  const Row rows[] = {
      {"x + 1 > y", "CAST(x AS INT) + 1 > y"},
      {"(X)", "(CAST(X AS INT))"},
      {"my_fn(\"x\", 2)", "MY_FN(CAST(\"x\" AS INT), 2)"},
      {"upper(x)", "UPPER(x)"},
      {"t.x = x", "t.x = CAST(x AS INT)"},
      {"NOT x", "NOT x"},
      {"-x", "-x"},
      {"CASE WHEN x = 1 THEN 2 END", "CASE WHEN x = 1 THEN 2 END"},
      {"CAST(x AS TEXT)", "CAST(x AS TEXT)"},
  };
  for (const Row& row : rows) {
    // The parser is given a whole statement, so the expression is wrapped in a SELECT and then
    // moved out as its first projection.
    auto select = parse_one(std::string("SELECT ") + row.in, D::Generic);
    ASSERT_TRUE(select) << row.in;
    Expression e = std::move(select->get<Kind::Select>().expressions[0]);
    EXPECT_EQ(generate_sql(transforms::replace_columns_by_name(std::move(e), types), D::Generic),
              row.out)
        << row.in;
  }
  // Operators lose their comments even when nothing below them matches.
  auto commented = parse_one("SELECT a /* c */ + b", D::Generic);
  // With an empty map no cast can be added, so the lost comment is the only change that the result
  // can show.
  Expression e = std::move(commented->get<Kind::Select>().expressions[0]);
  EXPECT_EQ(generate_sql(transforms::replace_columns_by_name(std::move(e), {}), D::Generic),
            "a + b");
}

}  // namespace passes_test
}  // namespace tessoran
