// Query structure: SELECT clauses, aliases, FROM items, joins, set operations, WITH, VALUES and
// FROM-first queries, compared in the clause-naming rendering of query_support.h.
#include <gtest/gtest.h>

#include "query_support.h"

namespace tessoran {
namespace query_select_test {

using test::parse_query_text;
using D = DialectType;

using Case = test::ParseCase;

// Parses one short SQL text per table row and compares the resulting tree, written out as a single
// line, with the expected line. A row holds the text, a dialect (left at its default where it says
// `{}`) and the expected rendering. Six tables feed the one test body through this fixture, which
// adds no state of its own, so rows do not depend on each other. A rejected text also yields a
// string, starting with `error: `, which lets accepted and rejected input share one comparison.
// Details that the rendering leaves out are not compared.
class QueryTable : public testing::TestWithParam<Case> {};

// googletest runs this body once for each row and numbers the rows by position inside their table,
// as in `Joins/QueryTable.ParsesToTree/1`. A row inserted in the middle therefore shifts the
// numbers of the rows after it, which matters to anyone running one row through a test filter.
TEST_P(QueryTable, ParsesToTree) {
  const Case& c = GetParam();
  // The comparison is exact, down to spaces and clause order, so a change to the format in
  // query_support.h has to be carried into the expected strings of these tables. Streaming the SQL
  // makes a failure readable without counting rows.
  EXPECT_EQ(parse_query_text(c.sql, c.dialect), c.expected) << c.sql;
}

// Clauses print in the fixed order of `select_text`, not in the order written: `OFFSET 5 LIMIT 3`
// gives `limit: 3 | offset: 5`. In `LIMIT 2, 5` the first number is the offset, hence limit 5 and
// offset 2. GROUP BY ALL leaves a grouping clause with no items, which shows as `group: ` with
// nothing behind it, whereas a missing clause prints nothing. ROLLUP (a, b) is one function item,
// but a trailing WITH ROLLUP adds an extra `Rollup()` item after a and b. A WHERE after ORDER BY
// is no longer part of the query, so the parser asks for a semicolon there.
INSTANTIATE_TEST_SUITE_P(
    Clauses, QueryTable,
    testing::Values(
        Case{
            "SELECT a, b AS c FROM t WHERE x > 1 GROUP BY a HAVING COUNT(*) > 2 ORDER BY 1 LIMIT 5",
            {},
            "Select[a, b AS c | from: t | where: Gt(x, 1) | group: a | having: Gt(Count(), 2) | "
            "order: 1 | limit: 5]"},
        Case{"SELECT a FROM t ORDER BY a DESC NULLS FIRST, b ASC",
             {},
             "Select[a | from: t | order: a DESC NULLS FIRST, b ASC]"},
        Case{"SELECT a FROM t LIMIT 2, 5", {}, "Select[a | from: t | limit: 5 | offset: 2]"},
        Case{"SELECT a FROM t OFFSET 5 LIMIT 3", {}, "Select[a | from: t | limit: 3 | offset: 5]"},
        Case{"SELECT a FROM t GROUP BY ALL ORDER BY a",
             {},
             "Select[a | from: t | group:  | order: a]"},
        Case{"SELECT a FROM t GROUP BY GROUPING SETS ((a, b), (a), ())",
             {},
             "Select[a | from: t | group: Function:GROUPING SETS(Tuple(a, b), Tuple(a), Tuple())]"},
        Case{"SELECT a FROM t GROUP BY ROLLUP (a, b), CUBE (c)",
             {},
             "Select[a | from: t | group: Function:ROLLUP(a, b), Function:CUBE(c)]"},
        Case{"SELECT a FROM t GROUP BY a, b WITH ROLLUP",
             {},
             "Select[a | from: t | group: a, b, Rollup()]"},
        Case{"SELECT grouping_key FROM t GROUP BY grouping_key",
             {},
             "Select[grouping_key | from: t | group: grouping_key]"},
        Case{"SELECT a FROM t WINDOW w AS (PARTITION BY a) QUALIFY ROW_NUMBER() OVER w = 1",
             {},
             "Select[a | from: t | qualify: Eq(WindowFunction(RowNumber()), 1)]"},
        Case{"SELECT a FROM t ORDER BY a WHERE b",
             {},
             "error: Expected Semicolon, got Where ('WHERE') near [ORDER BY a WHERE b]"}));

// Whether a keyword after an expression is an alias depends on what follows it. `a LIMIT 1` starts
// a clause because a number comes next, while in Hive `a limit FROM t` names the column limit; `a
// group` at the end of the text is an alias too. A comma directly before FROM is dropped, and an
// empty projection is accepted. EXCLUDE and EXCEPT share one field and both print as EXCEPT, and
// the parentheses are optional for EXCEPT but required for REPLACE. The numbers after REPLACE and
// RENAME are entry counts, so `REPLACE 1` says nothing about which column is replaced.
INSTANTIATE_TEST_SUITE_P(
    Projection, QueryTable,
    testing::Values(Case{"SELECT a b, c AS d, e \"q\"", {}, "Select[a AS b, c AS d, e AS \"q\"]"},
                    Case{"SELECT a AS (x, y)", {}, "Select[a AS (x, y)]"},
                    Case{"SELECT total: 1 + 2", {}, "Select[Add(1, 2) AS total]"},
                    Case{"SELECT a, FROM t", {}, "Select[a | from: t]"},
                    Case{"SELECT FROM t", {}, "Select[ | from: t]"},
                    Case{"SELECT a group", {}, "Select[a AS group]"},
                    Case{"SELECT a LIMIT 1", {}, "Select[a | limit: 1]"},
                    Case{"SELECT a LIMIT 1", D::Hive, "Select[a | limit: 1]"},
                    Case{"SELECT a limit FROM t", D::Hive, "Select[a AS limit | from: t]"},
                    Case{"SELECT a FORMAT JSON", D::ClickHouse, "Select[a]"},
                    Case{"SELECT * EXCLUDE (a, t.b) REPLACE (x + 1 AS x) RENAME (y AS z) FROM t",
                         {},
                         "Select[* EXCEPT a t.b REPLACE 1 RENAME 1 | from: t]"},
                    Case{"SELECT * EXCEPT a FROM t", {}, "Select[* EXCEPT a | from: t]"},
                    Case{"SELECT * REPLACE x AS y",
                         {},
                         "error: Expected LParen, got Var ('x') near [SELECT * REPLACE x AS y]"},
                    Case{"SELECT * APPLY(sum)", D::ClickHouse, "Select[Apply(Star(), sum)]"}));

// Parentheses in FROM build different nodes according to their content: `(t)` is a Paren, `(a JOIN
// b ...)` a Joined and `(SELECT 1)` a subquery. With `((SELECT 1) ORDER BY x LIMIT 1)` the order
// and limit belong to the outer pair, so they print after both closing brackets. An empty column
// list passes after `AS x` but is an error after a bare `x`. GLOBAL becomes a join hint when a
// join follows and an alias at the end of the text. The subquery inside IN prints as `Select(b,
// Table())` because it sits within an expression, which `render` writes in its own form.
INSTANTIATE_TEST_SUITE_P(
    FromItems, QueryTable,
    testing::Values(
        Case{"SELECT * FROM db.s.t AS x(a, b), u v",
             {},
             "Select[* | from: db.s.t AS x(a, b), u AS v]"},
        Case{"SELECT * FROM a.b.c.d", {}, "Select[* | from: a.b.c.d]"},
        Case{"SELECT * FROM db..t", {}, "Select[* | from: db..t]"},
        Case{"SELECT * FROM (SELECT 1) AS s, LATERAL (SELECT 2) u",
             {},
             "Select[* | from: (Select[1]) AS s, LATERAL (Select[2]) AS u]"},
        Case{"SELECT * FROM (t)", {}, "Select[* | from: Paren(t)]"},
        Case{"SELECT * FROM (a JOIN b ON a.x = b.x)",
             {},
             "Select[* | from: Joined(a | Inner b ON Eq(a.x, b.x))]"},
        Case{"SELECT * FROM ((SELECT 1) ORDER BY x LIMIT 1)",
             {},
             "Select[* | from: ((Select[1])) order: x limit: 1]"},
        Case{"SELECT * FROM ((SELECT 1) AS s)", {}, "Select[* | from: Paren((Select[1]) AS s)]"},
        Case{"SELECT * FROM (VALUES (1), (2)) AS v(x)",
             {},
             "Select[* | from: (Values[(1)(2)]) AS v(x)]"},
        Case{"SELECT * FROM pivot", {}, "Select[* | from: pivot]"},
        Case{"SELECT * FROM t x()", {}, "error: Expected identifier, got RParen"},
        Case{"SELECT * FROM t AS x()", {}, "Select[* | from: t AS x]"},
        Case{"SELECT * FROM t AS (a, b)", {}, "Select[* | from: t AS (a, b)]"},
        Case{"SELECT * FROM t WINDOW w AS (ORDER BY a)", {}, "Select[* | from: t]"},
        Case{"SELECT * FROM t window, u", {}, "Select[* | from: t AS window, u]"},
        // Clause keywords and join prefixes are not aliases; quoted names are.
        Case{"SELECT a FROM t LIMIT 5", D::Hive, "Select[a | from: t | limit: 5]"},
        Case{"SELECT * FROM t OFFSET 2", D::Spark, "Select[* | from: t | offset: 2]"},
        Case{"SELECT * FROM t limit JOIN u ON limit.a = u.a", D::Hive,
             "Select[* | from: t AS limit | join: Inner u ON Eq(limit.a, u.a)]"},
        Case{"SELECT * FROM t offset, u", D::Spark, "Select[* | from: t AS offset, u]"},
        Case{"SELECT * FROM catalog_sales \"cs\"", D::Teradata,
             "Select[* | from: catalog_sales AS \"cs\"]"},
        Case{"SELECT * FROM a \"x\" JOIN b \"y\" ON 1 = 1",
             {},
             "Select[* | from: a AS \"x\" | join: Inner b AS \"y\" ON Eq(1, 1)]"},
        Case{"SELECT * FROM t GLOBAL ANY LEFT JOIN u USING (a)", D::ClickHouse,
             "Select[* | from: t | join: Left u hint GLOBAL ANY USING a]"},
        Case{"SELECT * FROM t GLOBAL JOIN u USING (a)", D::ClickHouse,
             "Select[* | from: t | join: Inner u hint GLOBAL USING a]"},
        Case{"SELECT * FROM t global", D::ClickHouse, "Select[* | from: t AS global]"},
        Case{"SELECT * FROM x: tbl", D::DuckDb, "Select[* | from: tbl AS x]"},
        Case{"SELECT * FROM events_*", D::BigQuery, "Select[* | from: events_*]"},
        Case{"SELECT * FROM ds.*", D::BigQuery, "Select[* | from: ds.*]"},
        Case{"SELECT * FROM proj.INFORMATION_SCHEMA.TABLES", D::BigQuery,
             "Select[* | from: proj.\"INFORMATION_SCHEMA.TABLES\" AS TABLES]"},
        Case{"SELECT * FROM ,", {}, "error: Expected table name or subquery, got Comma"},
        Case{"SELECT * FROM t WHERE a IN (SELECT b FROM u)",
             {},
             "Select[* | from: t | where: In(a, Select(b, Table()))]"}));

// An ON goes to the nearest join still without a condition. In `a JOIN b JOIN c ON c.x = b.x ON
// b.y = a.y` the first ON belongs to c and the second goes back to b, which is then marked
// deferred; the joins themselves keep their written order. A comma after a join adds an Implicit
// join, although a comma between plain tables adds another FROM item. HASH, MERGE, ANY and GLOBAL
// are kept as hints beside the join kind, and so is SEMI without a side in ClickHouse, where the
// kind stays Inner. Several arrays after ARRAY JOIN are gathered into one Tuple, so there is still
// a single join.
INSTANTIATE_TEST_SUITE_P(
    Joins, QueryTable,
    testing::Values(
        Case{"SELECT * FROM a LEFT OUTER JOIN b USING (id) CROSS JOIN c",
             {},
             "Select[* | from: a | join: Left b USING id | join: Cross c]"},
        Case{"SELECT * FROM a JOIN b JOIN c ON c.x = b.x ON b.y = a.y",
             {},
             "Select[* | from: a | join: Inner b ON Eq(b.y, a.y) (deferred) | join: Inner c ON "
             "Eq(c.x, b.x)]"},
        Case{"SELECT * FROM a JOIN b JOIN c WHERE x",
             {},
             "Select[* | from: a | join: Inner b | join: Inner c | where: x]"},
        Case{"SELECT * FROM a JOIN b, c",
             {},
             "Select[* | from: a | join: Inner b | join: Implicit c]"},
        Case{"SELECT * FROM a INNER HASH JOIN b ON p",
             {},
             "Select[* | from: a | join: Inner b hint HASH ON p]"},
        Case{"SELECT * FROM a LEFT MERGE JOIN b ON p",
             {},
             "Select[* | from: a | join: Left b hint MERGE ON p]"},
        Case{"SELECT * FROM a CROSS APPLY f(x) OUTER APPLY g(y)",
             {},
             "Select[* | from: a | join: CrossApply Function:f(x) | join: OuterApply "
             "Function:g(y)]"},
        Case{"SELECT * FROM a NATURAL FULL OUTER JOIN b",
             {},
             "Select[* | from: a | join: NaturalFull b]"},
        Case{"SELECT * FROM a LEFT ANTI JOIN b ON p",
             {},
             "Select[* | from: a | join: LeftAnti b ON p]"},
        Case{"SELECT * FROM a ASOF JOIN b MATCH_CONDITION (a.t >= b.t) ON a.id = b.id",
             {},
             "Select[* | from: a | join: AsOf b MATCH_CONDITION Gte(a.t, b.t) ON Eq(a.id, b.id)]"},
        Case{"SELECT * FROM a LATERAL b",
             {},
             "error: Expected Join, got Var ('b') near [FROM a LATERAL b]"},
        Case{"SELECT * FROM a FULL OUTER UNION SELECT 1",
             {},
             "error: Expected Join, got Union ('UNION') near [a FULL OUTER UNION SELECT 1]"},
        Case{"SELECT * FROM a ANY LEFT JOIN b USING id", D::ClickHouse,
             "Select[* | from: a | join: Left b hint ANY USING id]"},
        Case{"SELECT * FROM a SEMI JOIN b ON p", D::ClickHouse,
             "Select[* | from: a | join: Inner b hint SEMI ON p]"},
        Case{"SELECT * FROM a LEFT ARRAY JOIN arr AS x", D::ClickHouse,
             "Select[* | from: a | join: LeftArray arr AS x]"},
        Case{"SELECT * FROM a ARRAY JOIN arr1, arr2", D::ClickHouse,
             "Select[* | from: a | join: Array Tuple(arr1, arr2)]"}));

// In the chain of five, 2 INTERSECT 3 INTERSECT 4 is grouped first, UNION then takes 1 and that
// group, and EXCEPT comes outermost with 5. A tail printed after the closing bracket belongs to
// the set operation; one printed inside `Select[2 | ...]` stayed on the last block. The FETCH
// count and the PERCENT mark have no text in the rendering, so those two rows check where the tail
// lands and not its full content. LEFT before UNION is a side when a table precedes it, but in
// `SELECT 1 LEFT UNION` it is the alias of 1. CORRESPONDING shows up as kind INNER.
INSTANTIATE_TEST_SUITE_P(
    SetOperations, QueryTable,
    testing::Values(
        // Chains fold to the left with INTERSECT binding tighter (left to right throughout in
        // oracle and sqlite), and the tail after the last operand closes the whole chain.
        Case{"SELECT 1 UNION SELECT 2 INTERSECT SELECT 3",
             {},
             "Union(Select[1], Intersect(Select[2], Select[3]))"},
        Case{"SELECT 1 INTERSECT SELECT 2 UNION SELECT 3",
             {},
             "Union(Intersect(Select[1], Select[2]), Select[3])"},
        Case{"SELECT 1 EXCEPT SELECT 2 UNION SELECT 3",
             {},
             "Union(Except(Select[1], Select[2]), Select[3])"},
        Case{"SELECT 1 UNION SELECT 2 INTERSECT SELECT 3 INTERSECT SELECT 4 EXCEPT SELECT 5",
             {},
             "Except(Union(Select[1], Intersect(Intersect(Select[2], Select[3]), Select[4])), "
             "Select[5])"},
        Case{"SELECT 1 UNION SELECT 2 INTERSECT SELECT 3", D::Oracle,
             "Intersect(Union(Select[1], Select[2]), Select[3])"},
        Case{"SELECT 1 UNION ALL SELECT 2 ORDER BY 1",
             {},
             "Union ALL(Select[1], Select[2]) order: 1"},
        Case{"SELECT a FROM t UNION SELECT a FROM u ORDER BY a LIMIT 5 OFFSET 2",
             {},
             "Union(Select[a | from: t], Select[a | from: u]) order: a limit: 5 offset: 2"},
        Case{"SELECT 1 UNION SELECT 2 INTERSECT SELECT 3 LIMIT 1",
             {},
             "Union(Select[1], Intersect(Select[2], Select[3])) limit: 1"},
        Case{"FROM t UNION FROM u ORDER BY 1",
             {},
             "Union(Select[* | from: t], Select[* | from: u]) order: 1"},
        // A tail the set operation cannot hold stays whole on the last block.
        Case{"SELECT 1 UNION SELECT 2 ORDER BY 1 FETCH FIRST 1 ROWS ONLY",
             {},
             "Union(Select[1], Select[2 | order: 1])"},
        Case{"SELECT 1 UNION SELECT 2 ORDER BY 1 LIMIT 10 PERCENT",
             {},
             "Union(Select[1], Select[2 | order: 1 | limit: 10])"},
        // A parenthesised query in operand position leaves the set operation to the enclosing
        // query.
        Case{"SELECT a FROM t GROUP BY a HAVING SUM(x) > (SELECT AVG(y) FROM u) UNION ALL SELECT b "
             "FROM v",
             {},
             "Union ALL(Select[a | from: t | group: a | having: Gt(Sum(x), Subquery(Select(Avg(y), "
             "Table())))], "
             "Select[b | from: v])"},
        Case{"SELECT * FROM (SELECT 1) UNION SELECT 2",
             {},
             "Union(Select[* | from: (Select[1])], Select[2])"},
        Case{"SELECT (SELECT 1) UNION SELECT 2", {}, "Union(Select[(Select[1])], Select[2])"},
        Case{"SELECT * FROM ((SELECT 1) UNION SELECT 2) AS s",
             {},
             "Select[* | from: (Union((Select[1]), Select[2])) AS s]"},
        Case{"SELECT * FROM t WHERE x IN ((SELECT 1) UNION (SELECT 2))",
             {},
             "Select[* | from: t | where: In(x, Union(Subquery(Select(1)), Subquery(Select(2))))]"},
        Case{"(SELECT 1) LEFT INNER SELECT 2",
             {},
             "error: Expected UNION, INTERSECT, or EXCEPT after set operation modifier"},
        Case{"(SELECT 1) UNION (SELECT 2) ORDER BY 1 LIMIT 5",
             {},
             "Union((Select[1]), (Select[2])) order: 1 limit: 5"},
        Case{"(SELECT 1) UNION (SELECT 2) EXCEPT (SELECT 3)",
             {},
             "Except(Union((Select[1]), (Select[2])), (Select[3]))"},
        Case{"SELECT 1 UNION (SELECT 2) AS t", {}, "Union(Select[1], (Select[2]) AS t)"},
        Case{"SELECT 1 FROM t LEFT UNION ALL SELECT 2",
             {},
             "Union ALL side LEFT(Select[1 | from: t], Select[2])"},
        Case{"SELECT 1 FROM t FULL INNER UNION SELECT 2",
             {},
             "Union side FULL kind INNER(Select[1 | from: t], Select[2])"},
        Case{"SELECT 1 LEFT UNION SELECT 2", {}, "Union(Select[1 AS LEFT], Select[2])"},
        Case{"SELECT 1 UNION ALL CORRESPONDING SELECT 2",
             {},
             "Union ALL kind INNER(Select[1], Select[2])"},
        Case{"SELECT 1 UNION BY NAME SELECT 2", {}, "Union BY NAME(Select[1], Select[2])"},
        Case{"SELECT 1 UNION (", {}, "error: Expected SELECT or ( after ("},
        Case{"SELECT 1 UNION (2)", {}, "error: Expected SELECT or ( after ("},
        Case{"SELECT 1 UNION FROM t SELECT a", {}, "Union(Select[1], Select[a | from: t])"}));

// A FROM-first query without SELECT is given a star projection, so `FROM t` and `SELECT * FROM t`
// render alike, and a SELECT after the FROM replaces that star. WITH prints last although it is
// written first. An entry shows its name and body only, so the column list of `b (x)` is parsed
// but does not appear, and AS before the body may be left out. In ClickHouse the expression comes
// first and the name second, giving `two = Add(1, 1)`. The rendering of VALUES has no place for
// WITH, so that row shows just that the prefix is accepted.
INSTANTIATE_TEST_SUITE_P(
    StatementForms, QueryTable,
    testing::Values(
        Case{"WITH a AS (SELECT 1), b (x) AS (SELECT 2) SELECT * FROM a",
             {},
             "Select[* | from: a | with: a = Select[1], b = Select[2]]"},
        Case{"WITH a (SELECT 1) SELECT * FROM a", {}, "Select[* | from: a | with: a = Select[1]]"},
        Case{"WITH 1 + 1 AS two SELECT two", D::ClickHouse, "Select[two | with: two = Add(1, 1)]"},
        Case{"WITH a AS (SELECT 1) VALUES (1)", {}, "Values[(1)]"},
        Case{"VALUES (1, 'a'), (2, 'b') AS t(x, y)", {}, "Values[(1, 'a')(2, 'b')] AS t(x, y)"},
        Case{"VALUES (1) UNION VALUES (2)", {}, "Union(Values[(1)], Values[(2)])"},
        Case{"VALUES (1), 2", {}, "error: Expected LParen, got Number ('2') near [1), 2]"},
        Case{"FROM t", {}, "Select[* | from: t]"},
        Case{"FROM t SELECT a WHERE a > 1 ORDER BY a LIMIT 3",
             {},
             "Select[a | from: t | where: Gt(a, 1) | order: a | limit: 3]"},
        Case{"FROM t UNION FROM u", {}, "Union(Select[* | from: t], Select[* | from: u])"},
        Case{"FROM t GROUP y", {}, "error: Expected By, got Var ('y') near [FROM t GROUP y]"}));

}  // namespace query_select_test
}  // namespace tessoran
