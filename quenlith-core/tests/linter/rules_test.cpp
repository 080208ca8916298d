// Each lint rule as a table of (SQL, expected findings): when it fires, where, and the look-alikes
// it must leave alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quenlith/linter/lint.h"

namespace quenlith {
namespace rules_test {

// The call's result; a failed call fails the test.
LintResult linted(std::string_view sql, const SchemaDefinition& schema) {
  return lint_query(sql, schema).value();
}

// The four tables cover different needs of the rules: orders has no primary key, users has a key
// of one column, order_items has a composite key and events is partitioned. Expected messages
// quote the type text and column names as written here, so changing DECIMAL(10,2) or a key column
// also changes the L007, L023 or L026 expectations.
SchemaDefinition test_schema() {
  SchemaDefinition schema;
  auto column = [](std::string name, std::string type) {
    return schema::ColumnDef{.name = std::move(name), .type = std::move(type)};
  };
  // The types matter to L007: user_id is INTEGER while users.id is VARCHAR, which makes the join
  // between them a mismatch, and id against amount pairs an integer with a decimal.
  schema.tables["orders"] =
      TableDef{.columns = {column("id", "INT"), column("user_id", "INTEGER"),
                           column("amount", "DECIMAL(10,2)"), column("status", "VARCHAR(20)")}};
  // The NUMBER type of score draws no finding when compared with an INT column, so it serves as a
  // silent case for L007.
  schema.tables["users"] =
      TableDef{.columns = {column("id", "VARCHAR"), column("email", "TEXT"),
                           column("created_at", "TIMESTAMPTZ"), column("score", "NUMBER")},
               .primary_key = std::vector<std::string>{"id"}};
  // L026 names the key columns in this order, even when the query groups by line_no first.
  schema.tables["order_items"] = TableDef{
      .columns = {column("order_id", "INT"), column("line_no", "INT"), column("qty", "INT")},
      .primary_key = std::vector<std::string>{"order_id", "line_no"}};
  // L023 takes the partition columns from these statistics, so a table without them, such as
  // orders, gives it nothing to report.
  schema.tables["events"] = TableDef{
      .columns = {column("user_id", "BIGINT"), column("event_date", "DATE")},
      .statistics = TableStatistics{.partitioned = true, .partition_columns = {"event_date"}}};
  return schema;
}

// "severity|message|line" of each finding of one rule code; line "-" when absent.
std::vector<std::string> findings_of(const char* sql, std::string_view code) {
  // Built on the first call and shared by the later ones. It is const, so a test that needs a
  // different schema has to make its own copy.
  static const SchemaDefinition schema = test_schema();
  std::vector<std::string> out;
  for (const LintFinding& f : linted(sql, schema).findings) {
    // One text often trips several rules. For example, SELECT * FROM a, b gives L001, L004 and
    // L018 among others, so each table pins one code and ignores the rest.
    if (f.code != code) continue;
    // These two checks run for each matching finding, so the rule tables also pin that no column
    // is set and that a suggestion exists. The suggestion's wording is not part of the returned
    // string.
    EXPECT_FALSE(f.column.has_value());
    EXPECT_TRUE(f.suggestion.has_value());
    out.push_back(std::string(serialize_lint_severity(f.severity)) + "|" + f.message + "|" +
                  (f.line ? std::to_string(*f.line) : "-"));
  }
  return out;
}

// An empty expected list means the rule must stay silent on that text, whatever other rules
// report. The SQL is a borrowed pointer, so text built at run time has to outlive the case.
struct Case {
  const char* sql;
  std::vector<std::string> expected;
};

// The whole list is compared, so a duplicate finding, a missing one or a change of order fails the
// case. The failure message carries the code and the SQL, because the cases share one assertion.
void check_rule(std::string_view code, const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(findings_of(c.sql, code), c.expected) << code << ": " << c.sql;
}

TEST(LintRules, L001SelectStar) {
  const std::string f = "warning|SELECT * is used — consider listing columns explicitly|";
  check_rule("L001", {
                         {"SELECT * FROM t", {f + "1"}},
                         {"SELECT *\nFROM (\nSELECT * FROM t) x", {f + "1", f + "3"}},
                         {"SELECT a FROM t WHERE b IN (SELECT * FROM u)", {}},
                         {"SELECT t.* FROM t", {}},
                         {"WITH c AS (SELECT * FROM t) SELECT a FROM c", {}},
                         {"SELECT a FROM t UNION ALL SELECT * FROM u", {f + "1"}},
                         {"SELECT '*' FROM t", {}},
                         {"SELECT a FROM t -- SELECT * FROM u", {}},
                         {"SELECT \"*\" FROM t", {}},
                     });
}

// Two situations share this code: a comma list without a WHERE, and a JOIN with neither ON nor
// USING. CROSS JOIN and NATURAL JOIN state their intent and stay silent. The message names the
// joined table as written, with qualifier and quotes, and uses ? for a derived table even when it
// has an alias.
TEST(LintRules, L004CartesianProduct) {
  check_rule(
      "L004",
      {
          {"SELECT * FROM a, b",
           {"warning|Multiple tables in FROM without WHERE may produce a cartesian product|1"}},
          {"SELECT * FROM a, b WHERE a.id = b.id", {}},
          {"SELECT *\nFROM a\nJOIN b",
           {"warning|JOIN with b has no ON condition — creates cartesian product|3"}},
          {"SELECT * FROM a CROSS JOIN b", {}},
          {"SELECT * FROM a JOIN b USING (id)", {}},
          {"SELECT * FROM a NATURAL JOIN b", {}},
          {"SELECT * FROM a JOIN (SELECT 1) x",
           {"warning|JOIN with ? has no ON condition — creates cartesian product|1"}},
          {"SELECT * FROM a JOIN s.\"B\"",
           {"warning|JOIN with s.\"B\" has no ON condition — creates cartesian product|1"}},
      });
}

TEST(LintRules, L005AndL011Distinct) {
  // The rule looks for explicit joins, so a comma list does not trigger it. Two joins in one
  // SELECT still give a single finding.
  check_rule("L005",
             {
                 {"SELECT DISTINCT a FROM t JOIN u ON t.id = u.id JOIN v ON v.id = u.id",
                  {"info|SELECT DISTINCT with JOINs may indicate incorrect join conditions|1"}},
                 {"SELECT DISTINCT a FROM t, u", {}},
                 {"SELECT a FROM t JOIN u ON t.id = u.id", {}},
             });
  // GROUP BY ALL counts as grouping here, although it names no columns.
  check_rule("L011", {
                         {"SELECT DISTINCT a FROM t GROUP BY a",
                          {"info|DISTINCT is redundant when GROUP BY is used|1"}},
                         {"SELECT DISTINCT a FROM t GROUP BY ALL",
                          {"info|DISTINCT is redundant when GROUP BY is used|1"}},
                         {"SELECT a FROM t GROUP BY a", {}},
                         {"SELECT DISTINCT a FROM t", {}},
                     });
}

// The place of the subquery decides how much LIMIT excuses. In a derived table or under EXISTS,
// ORDER BY is reported even with a LIMIT; in an IN subquery a LIMIT silences it. NOT EXISTS is
// seen through, but an IN wrapped in NOT ( ... ) is not.
TEST(LintRules, L006OrderByInSubquery) {
  const std::string derived =
      "warning|ORDER BY in subquery is usually wasteful — the outer query controls ordering|1";
  check_rule("L006",
             {
                 {"SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 5) x", {derived}},
                 {"SELECT * FROM (SELECT * FROM (SELECT a FROM t ORDER BY a) y) x", {derived}},
                 {"SELECT a FROM t WHERE a IN (SELECT a FROM u ORDER BY a LIMIT 5)", {}},
                 {"SELECT a FROM t WHERE a IN (SELECT a FROM u ORDER BY a)",
                  {"warning|ORDER BY in subquery without LIMIT is wasteful|1"}},
                 {"SELECT a FROM t WHERE NOT EXISTS (SELECT 1 FROM u ORDER BY a LIMIT 1)",
                  {"warning|ORDER BY inside EXISTS subquery is wasteful|1"}},
                 {"SELECT a FROM t WHERE NOT (a IN (SELECT a FROM u ORDER BY a))", {}},
                 {"SELECT a FROM t ORDER BY a", {}},
             });
}

// Only a comparison of two columns with known types can fire. Types fall into integer, numeric and
// string groups, and the message lists the two sides in written order. Comparing with the literal
// '1' is silent, as are two string types such as VARCHAR(20) and TEXT, and so is a column of a
// table the schema lacks.
TEST(LintRules, L007ImplicitTypeCoercion) {
  check_rule("L007", {
                         {"SELECT * FROM orders o JOIN users u ON o.user_id = u.id",
                          {"warning|Comparing integer column (INTEGER) with string column "
                           "(VARCHAR) — implicit type coercion|1"}},
                         {"SELECT * FROM orders o, users u WHERE o.amount <> u.id",
                          {"warning|Comparing numeric column (DECIMAL(10,2)) with string column "
                           "(VARCHAR) — implicit type coercion|1"}},
                         {"SELECT * FROM orders o JOIN users u ON o.id = o.amount",
                          {"warning|Comparing integer column (INT) with numeric column "
                           "(DECIMAL(10,2)) — implicit type coercion|1"}},
                         {"SELECT * FROM orders WHERE user_id = '1'", {}},
                         {"SELECT * FROM orders o JOIN users u ON o.status = u.email", {}},
                         {"SELECT * FROM orders o JOIN users u ON o.id = u.score", {}},
                         {"SELECT * FROM orders o JOIN missing m ON o.id = m.id", {}},
                     });
}

TEST(LintRules, L008LikeLeadingWildcard) {
  // The wildcard need not be the very first character: '_%x' fires because % follows the
  // underscore, while '_abc' does not. The pattern has to be a string literal, so a column or the
  // double-quoted name "%x" is left alone.
  const std::string f = "warning|LIKE pattern with leading wildcard prevents index usage|1";
  check_rule("L008", {
                         {"SELECT a FROM t WHERE name LIKE '%x'", {f}},
                         {"SELECT a FROM t WHERE name NOT LIKE '%x'", {f}},
                         {"SELECT a FROM t WHERE name ILIKE '_%x'", {f}},
                         {"SELECT a FROM t WHERE name LIKE 'x%'", {}},
                         {"SELECT a FROM t WHERE name LIKE '_abc'", {}},
                         {"SELECT a FROM t WHERE name LIKE other", {}},
                         {"SELECT a FROM t WHERE name = '%x' /* LIKE '%x' */", {}},
                         {"SELECT a FROM t WHERE name LIKE \"%x\"", {}},
                     });
}

TEST(LintRules, L009NullComparison) {
  // NULL may stand on either side of the operator. There is one finding per comparison, so the
  // second text expects the same string twice. A comparison with < is outside the rule, and 'NULL'
  // in quotes is an ordinary string.
  check_rule("L009", {
                         {"SELECT a FROM t WHERE a = NULL",
                          {"error|Comparison with NULL using = or != always yields NULL|1"}},
                         {"SELECT a FROM t WHERE NULL <> a AND b != NULL",
                          {"error|Comparison with NULL using = or != always yields NULL|1",
                           "error|Comparison with NULL using = or != always yields NULL|1"}},
                         {"SELECT a FROM t WHERE a IS NULL", {}},
                         {"SELECT a FROM t WHERE a < NULL", {}},
                         {"SELECT a FROM t WHERE a = 'NULL'", {}},
                     });
}

// UPDATE and DELETE statements anywhere in a script; the finding is placed on the first
// "UPDATE" or "DELETE" of the text, wherever it stands (a plain substring search).
TEST(LintRules, L002AndL003MissingWhereOnDml) {
  const std::string update = "error|UPDATE without WHERE clause will modify all rows|";
  // Only a WHERE belonging to the UPDATE itself counts. One inside a SET subquery, a string, a
  // comment or a quoted name leaves the statement reported, as does a join condition. The UPDATE
  // branch of a MERGE is no statement of its own and stays silent.
  check_rule(
      "L002",
      {
          {"UPDATE t SET a = 1", {update + "1"}},
          {"UPDATE t SET a = 1 WHERE id = 2", {}},
          {"SELECT 1;\nUPDATE t SET a = 1;\nUPDATE u SET b = 2", {update + "2", update + "3"}},
          {"WITH c AS (SELECT 1 AS x) UPDATE t SET a = 1", {update + "1"}},
          {"UPDATE t SET a = u.b FROM u WHERE t.id = u.id", {}},
          {"UPDATE t SET a = (SELECT MAX(b) FROM u WHERE u.id = t.id)", {update + "1"}},
          {"UPDATE t SET a = 'WHERE'", {update + "1"}},
          {"UPDATE t SET a = 1 -- WHERE id = 1", {update + "1"}},
          {"UPDATE \"where\" SET \"where\" = 1", {update + "1"}},
          {"-- updated nightly\nUPDATE t SET a = 1", {update + "2"}},
          {"UPDATE t SET a = 1 RETURNING a", {update + "1"}},
          {"UPDATE t JOIN u ON t.k = u.k SET t.a = u.b", {update + "1"}},
          {"SELECT * FROM updates", {}},
          {"INSERT INTO t SELECT * FROM u", {}},
          {"MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET a = s.a", {}},
          {"DELETE FROM t", {}},
      });
  const std::string del = "error|DELETE without WHERE clause will delete all rows|";
  check_rule("L003", {
                         {"DELETE FROM t", {del + "1"}},
                         {"DELETE FROM t WHERE a = 1", {}},
                         {"SELECT 1;\nDELETE FROM t;\nDELETE FROM u WHERE a = 1;\nDELETE FROM v",
                          {del + "2", del + "4"}},
                         {"DELETE FROM t USING u WHERE t.id = u.id", {}},
                         {"WITH stale AS (SELECT id FROM u) DELETE FROM t", {del + "1"}},
                         {"DELETE FROM t WHERE id IN (SELECT id FROM u)", {}},
                         {"DELETE FROM t RETURNING id", {del + "1"}},
                         {"DELETE t FROM t JOIN u ON t.k = u.k", {del + "1"}},
                         {"DELETE t FROM t JOIN u ON t.k = u.k WHERE u.gone", {}},
                         {"DELETE FROM t -- WHERE a = 1", {del + "1"}},
                         {"DELETE FROM \"where\"", {del + "1"}},
                         {"SELECT 'DELETE FROM t' FROM u", {}},
                         {"TRUNCATE TABLE t", {}},
                         {"UPDATE t SET a = 1", {}},
                     });
}

// L009 reads the WHERE clause of top-level SELECTs, UPDATEs and DELETEs, never SET assignments
// or subqueries; each finding's suggestion follows its operator.
TEST(LintRules, L009NullComparisonInDml) {
  // This test reads the findings itself because findings_of leaves the suggestion out of its
  // string, and the suggestion is what varies here.
  static const SchemaDefinition schema = test_schema();
  const std::string eq = "Use IS NULL instead of = NULL";
  // Both spellings of the operator share this text, so b <> NULL is answered with != NULL as well.
  const std::string neq = "Use IS NOT NULL instead of != NULL";
  // SET a = NULL is an assignment, and the CASE inside SET is not read either. Parentheses and
  // both sides of an OR are entered, with findings in written order: b <> NULL OR c = NULL gives
  // neq and then eq. A subquery in a DELETE is not entered, whereas NestedQueriesAndPlaces expects
  // this rule inside a subquery of a SELECT. The SELECT feeding an INSERT is skipped.
  const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
      {"UPDATE t SET a = 1 WHERE b = NULL", {eq + "|1"}},
      {"UPDATE t SET a = NULL", {}},
      {"UPDATE t SET a = NULL\nWHERE b = NULL", {eq + "|1"}},
      {"UPDATE t SET a = CASE WHEN b = NULL THEN 1 END WHERE c = 1", {}},
      {"UPDATE t SET a = 1 FROM u WHERE t.id = u.id AND u.b <> NULL", {neq + "|1"}},
      {"DELETE FROM t WHERE b <> NULL OR c = NULL", {neq + "|1", eq + "|1"}},
      {"DELETE FROM t WHERE (a = NULL)", {eq + "|1"}},
      {"DELETE FROM t WHERE a IS NULL AND b IS NOT NULL", {}},
      {"DELETE FROM t WHERE a IN (SELECT b FROM u WHERE b = NULL)", {}},
      {"WITH c AS (SELECT 1 AS a) SELECT * FROM c WHERE a = NULL", {eq + "|1"}},
      {"WITH c AS (SELECT 1 AS a) DELETE FROM t WHERE a != NULL", {neq + "|1"}},
      {"INSERT INTO t SELECT a FROM u WHERE a = NULL", {}},
      {"DELETE FROM t WHERE a = NULL;\nSELECT 1 FROM u WHERE b != NULL", {eq + "|1", neq + "|2"}},
  };
  for (const auto& [sql, expected] : cases) {
    std::vector<std::string> got;
    for (const LintFinding& f : linted(sql, schema).findings) {
      if (f.code != "L009") continue;
      // Severity and message are the same for either operator and either kind of statement, so
      // they are checked once per finding rather than spelled out in the table.
      EXPECT_EQ(f.severity, LintSeverity::Error);
      EXPECT_EQ(f.message, "Comparison with NULL using = or != always yields NULL");
      // A missing suggestion becomes an empty string, which matches no expected entry, so it shows
      // up as a readable mismatch instead of an exception.
      got.push_back(f.suggestion.value_or("") + "|" + (f.line ? std::to_string(*f.line) : "-"));
    }
    EXPECT_EQ(got, expected) << sql;
  }
}

TEST(LintRules, L010AndL025Functions) {
  const std::string count = "info|COUNT(column) excludes NULLs — did you mean COUNT(*)?|1";
  // The call has to be a whole select item; an alias is allowed. COUNT(DISTINCT b) is exempt, so
  // the second text gives one finding and not two. A count inside a larger expression such as
  // COUNT(a) + 1, or in HAVING, is not examined.
  check_rule("L010", {
                         {"SELECT COUNT(id) FROM t", {count}},
                         {"SELECT COUNT(a), COUNT(DISTINCT b) AS n FROM t", {count}},
                         {"SELECT COUNT(*), COUNT(1), COUNT(a) + 1 FROM t", {}},
                         {"SELECT a FROM t HAVING COUNT(a) > 1", {}},
                     });
  // The rule covers certain window functions, shown here with ROW_NUMBER and LAG, and names the
  // function in the message. SUM over an empty window stays silent, as do a reference to a named
  // window and a call buried in arithmetic.
  check_rule("L025",
             {
                 {"SELECT ROW_NUMBER() OVER (ORDER BY x) FROM t",
                  {"info|ROW_NUMBER() without PARTITION BY operates over the entire result set|1"}},
                 {"SELECT LAG(x) OVER (ORDER BY x) AS p FROM t",
                  {"info|LAG() without PARTITION BY operates over the entire result set|1"}},
                 {"SELECT ROW_NUMBER() OVER (PARTITION BY y ORDER BY x) FROM t", {}},
                 {"SELECT ROW_NUMBER() OVER w FROM t WINDOW w AS (ORDER BY x)", {}},
                 {"SELECT SUM(x) OVER () FROM t", {}},
                 {"SELECT 1 + ROW_NUMBER() OVER (ORDER BY x) FROM t", {}},
             });
}

TEST(LintRules, L012MissingTableAlias) {
  // One finding covers the whole FROM and lists just the tables that lack an alias, so a x JOIN b
  // names b alone. A single table needs no alias. Quoted names keep their quotes in the message.
  check_rule("L012", {
                         {"SELECT * FROM a JOIN b ON a.x = b.x",
                          {"info|Multi-table query without aliases for: a, b|1"}},
                         {"SELECT * FROM a x JOIN b ON x.x = b.x",
                          {"info|Multi-table query without aliases for: b|1"}},
                         {"SELECT * FROM a", {}},
                         {"SELECT * FROM a x, (SELECT 1) y", {}},
                         {"SELECT * FROM \"A\" JOIN b AS \"B\" ON 1 = 1",
                          {"info|Multi-table query without aliases for: \"A\"|1"}},
                     });
}

TEST(LintRules, L013CorrelatedSubquery) {
  // A subquery is correlated when it refers to an outer table by its name or alias and no inner
  // table hides that name. In u.c = x.c the x belongs to the outer query, so it fires. Compared
  // with an operator, the subquery gets the "scalar" wording; under IN or EXISTS it gets the
  // general one. Without an outer FROM there is nothing to refer to.
  check_rule(
      "L013",
      {
          {"SELECT * FROM orders o WHERE EXISTS (SELECT 1 FROM items i WHERE i.order_id = o.id)",
           {"warning|Correlated subquery detected — may cause N+1 query pattern|1"}},
          {"SELECT * FROM orders o WHERE id IN (SELECT order_id FROM items)", {}},
          {"SELECT * FROM t x WHERE a > (SELECT MAX(b) FROM u WHERE u.c = x.c)",
           {"warning|Correlated scalar subquery detected — may cause N+1 query pattern|1"}},
          {"SELECT * FROM accounts a2 WHERE a IN (SELECT b FROM u)", {}},
          // Names are matched as names: the alias o inside the word "orders" is no reference.
          {"SELECT * FROM users o WHERE a IN (SELECT b FROM orders)", {}},
          {"SELECT a FROM t WHERE a NOT IN (SELECT a FROM u)", {}},
          // An inner table of the same name hides the outer one.
          {"SELECT * FROM t WHERE a IN (SELECT t.a FROM t)", {}},
          {"SELECT * FROM t\nWHERE a IN (SELECT u.a FROM u WHERE u.b = t.b)",
           {"warning|Correlated subquery detected — may cause N+1 query pattern|2"}},
          {"SELECT 1 WHERE EXISTS (SELECT 1 FROM t)", {}},
      });
}

TEST(LintRules, L014NonSargablePredicate) {
  check_rule("L014",
             {
                 {"SELECT a FROM t WHERE UPPER(name) = 'X'",
                  {"warning|Wrapping column in UPPER() prevents index usage (non-SARGable)|1"}},
                 {"SELECT date_col\nFROM t\nWHERE DATE(created_at) >= '2024-01-01'",
                  {"warning|Wrapping column in DATE() prevents index usage (non-SARGable)|3"}},
                 {"SELECT a FROM t WHERE UPPER(a) = LOWER(b)", {}},
                 {"SELECT a FROM t WHERE NOT UPPER(a) = 'X'", {}},
                 {"SELECT a FROM t WHERE UPPER('x') = a", {}},
             });
}

TEST(LintRules, L015NotInSubquery) {
  // The danger is SQL's three-valued logic: 2 NOT IN (1, NULL) is NULL rather than true, so the
  // row is lost. The rule wants NOT IN written directly on a subquery; NOT around a parenthesised
  // IN and plain value lists are left alone. NestedQueriesAndPlaces covers columns known to hold
  // no NULL.
  check_rule("L015",
             {
                 {"SELECT * FROM t WHERE a NOT IN (SELECT b FROM u) AND c = 1",
                  {"error|NOT IN (subquery) returns no rows if any subquery value is NULL|1"}},
                 {"SELECT * FROM t WHERE NOT (a IN (SELECT b FROM u))", {}},
                 {"SELECT * FROM t WHERE a IN (SELECT b FROM u)", {}},
                 {"SELECT * FROM t WHERE a NOT IN (1, 2)", {}},
                 {"SELECT * FROM t WHERE a = 'NOT IN (SELECT b FROM u)' -- NOT IN (SELECT 1)", {}},
             });
}

TEST(LintRules, L016UnusedCte) {
  // A use has to be a table reference outside the CTE's own body. A column that shares the name
  // does not count, nor does r reading itself, nor orders for a CTE called ord. Reading a from a
  // later CTE or from a subquery does count. The message keeps the name's written case.
  check_rule("L016", {
                         {"WITH a AS (SELECT 1), b AS (SELECT * FROM a) SELECT * FROM b", {}},
                         {"WITH a AS (SELECT 1) SELECT 2",
                          {"info|CTE 'a' is defined but never referenced|1"}},
                         {"SELECT 1;\nWITH Unused AS (SELECT 1) SELECT 2",
                          {"info|CTE 'Unused' is defined but never referenced|2"}},
                         {"WITH ord AS (SELECT 1) SELECT * FROM orders",
                          {"info|CTE 'ord' is defined but never referenced|1"}},
                         {"WITH a AS (SELECT 1) SELECT a FROM t",
                          {"info|CTE 'a' is defined but never referenced|1"}},
                         {"WITH r AS (SELECT 1 UNION ALL SELECT n FROM r) SELECT 2",
                          {"info|CTE 'r' is defined but never referenced|1"}},
                         {"WITH c AS (SELECT 1) SELECT * FROM t WHERE a IN (SELECT * FROM c)", {}},
                     });
}

TEST(LintRules, L017UnionWithoutAll) {
  const std::string f =
      "warning|UNION without ALL forces a deduplication sort — consider UNION ALL|1";
  // There is one finding per UNION that removes duplicates, so a chain of two gives f twice, while
  // the mixed chain gives it once. UNION DISTINCT means the same as plain UNION and is reported.
  // UNION BY NAME is left alone.
  check_rule("L017", {
                         {"SELECT 1 UNION SELECT 2 UNION ALL SELECT 3", {f}},
                         {"SELECT 1 UNION SELECT 2 UNION SELECT 3", {f, f}},
                         {"SELECT 1 UNION DISTINCT SELECT 2", {f}},
                         // Every UNION is seen, below other set operations too.
                         {"(SELECT 1 UNION SELECT 2) EXCEPT SELECT 3", {f}},
                         {"SELECT 1 UNION BY NAME SELECT 2", {}},
                         {"SELECT 'UNION' FROM t", {}},
                     });
}

TEST(LintRules, L018AndL004OnCommaJoins) {
  // Unlike L004, this rule is not silenced by a WHERE. The list holds the first table of each
  // comma-separated item, so a JOIN c ..., b reads "a, b" without c. Derived tables add no name,
  // so with nothing but those the message ends right after the colon and space.
  check_rule("L018", {
                         {"SELECT * FROM a, b",
                          {"warning|Implicit cross join — comma-separated tables: a, b|1"}},
                         {"SELECT * FROM a, b WHERE a.id = b.id",
                          {"warning|Implicit cross join — comma-separated tables: a, b|1"}},
                         {"SELECT * FROM a JOIN c ON a.x = c.x, b",
                          {"warning|Implicit cross join — comma-separated tables: a, b|1"}},
                         {"SELECT * FROM (SELECT 1) x, (SELECT 2) y",
                          {"warning|Implicit cross join — comma-separated tables: |1"}},
                         {"SELECT * FROM a JOIN b ON a.x = b.x", {}},
                     });
}

TEST(LintRules, L019SelectStarInSubquery) {
  // This complements L001: the outermost star is left out, so the first text gives one finding for
  // two stars. Derived tables, EXISTS and scalar subqueries in the select list all count, at any
  // depth shown here.
  const std::string f =
      "warning|SELECT * inside a subquery — consider listing columns explicitly|1";
  check_rule("L019", {
                         {"SELECT * FROM (SELECT * FROM t) x", {f}},
                         {"SELECT a FROM t WHERE EXISTS (SELECT * FROM u)", {f}},
                         {"SELECT (SELECT * FROM u) AS s FROM t", {f}},
                         {"SELECT a FROM (SELECT b FROM (SELECT * FROM t) y) x", {f}},
                         {"SELECT * FROM t", {}},
                     });
}

TEST(LintRules, L020AndL024JoinConditions) {
  // The search for OR goes through parentheses and AND but does not enter function arguments, so
  // COALESCE(a.x OR a.y, b.z) is silent. An OR in the WHERE is no join condition, and the table
  // name orders is not mistaken for the keyword.
  check_rule("L020",
             {
                 {"SELECT * FROM a JOIN b ON a.x = b.x OR a.y = b.y",
                  {"warning|OR condition in JOIN ON clause — may cause cartesian-like behavior|1"}},
                 {"SELECT * FROM a JOIN b ON (a.x = b.x AND (a.y = 1 OR a.z = 2))",
                  {"warning|OR condition in JOIN ON clause — may cause cartesian-like behavior|1"}},
                 {"SELECT * FROM a JOIN b ON COALESCE(a.x OR a.y, b.z)", {}},
                 {"SELECT * FROM orders JOIN b ON a.x = b.x WHERE a = 1 OR b = 2", {}},
             });
  const std::string non_equi =
      "warning|Non-equi join condition detected — may produce large result sets|1";
  // An ordering comparison counts when both sides are columns, so a.d >= b.start fires and a.d > 5
  // does not. LIKE and NOT LIKE fire even against a literal pattern. An equality next to the
  // condition does not excuse it.
  check_rule("L024",
             {
                 {"SELECT * FROM a JOIN b ON a.x = b.x AND a.d >= b.start", {non_equi}},
                 {"SELECT * FROM a JOIN b ON a.x = b.x AND a.name LIKE 'x%'", {non_equi}},
                 {"SELECT * FROM a JOIN b ON a.x = b.x AND a.name NOT LIKE b.p", {non_equi}},
                 {"SELECT * FROM a JOIN b ON a.x = b.x AND a.d > 5", {}},
                 {"SELECT * FROM a JOIN b ON a.id = b.id", {}},
             });
}

TEST(LintRules, L021OrderByWithoutLimitInSubquery) {
  const std::string f = "warning|ORDER BY in subquery without LIMIT adds cost with no benefit|1";
  // Only LIMIT excuses the ordering here, and OFFSET alone does not. This differs from L006, which
  // reports a derived table's ORDER BY even with a LIMIT, so a text can trip one rule and not the
  // other.
  check_rule("L021", {
                         {"SELECT * FROM (SELECT a FROM t ORDER BY a) x", {f}},
                         {"SELECT * FROM (SELECT a FROM t ORDER BY a LIMIT 10) x", {}},
                         {"SELECT * FROM (SELECT a FROM t ORDER BY a OFFSET 5) x", {f}},
                         {"SELECT a FROM t WHERE EXISTS (SELECT 1 FROM u ORDER BY a)", {f}},
                     });
}

TEST(LintRules, L022LargeInList) {
  // Builds a list of n distinct integers from 0 to n - 1; in_list(3) ends in IN (0, 1, 2).
  auto in_list = [](int n) {
    std::string sql = "SELECT a FROM t WHERE a IN (";
    for (int i = 0; i < n; ++i) sql += (i ? ", " : "") + std::to_string(i);
    return sql + ")";
  };
  // The two lists sit on either side of the threshold: 101 values fire and 100 do not. They are
  // named variables because the cases hold only pointers into them, which must stay valid through
  // check_rule.
  const std::string big = in_list(101);
  const std::string limit = in_list(100);
  check_rule("L022",
             {
                 {big.c_str(),
                  {"warning|IN list has 101 values — consider using a temporary table or JOIN|1"}},
                 {limit.c_str(), {}},
             });
}

TEST(LintRules, L023MissingPartitionFilter) {
  const std::string f =
      "warning|Table 'events' is partitioned by [event_date] but no partition filter found in "
      "WHERE|1";
  // Any mention of the partition column in a WHERE condition shown here is enough: equality or
  // BETWEEN, qualified or not, in either case. An aliased table without such a filter yields the
  // same finding twice, so that case lists f two times. The double-quoted table name is not
  // matched to the schema.
  check_rule(
      "L023",
      {
          {"SELECT * FROM events WHERE user_id = 1", {f}},
          {"SELECT * FROM events e WHERE e.event_date = '2024-01-01'", {}},
          {"SELECT * FROM events e WHERE EVENT_DATE BETWEEN '2024-01-01' AND '2024-02-01'", {}},
          {"SELECT * FROM events e WHERE user_id = 1", {f, f}},
          {"SELECT * FROM \"events\" WHERE user_id = 1", {}},
          {"SELECT * FROM orders", {}},
      });
}

TEST(LintRules, L026GroupByPrimaryKey) {
  const std::string f =
      "info|GROUP BY on primary key column 'id' in table 'users' — each group has exactly one "
      "row|1";
  // The key column is recognised with or without a qualifier and regardless of case, so u.ID
  // matches id. For an aliased table, the unqualified form gives two equal findings and the
  // qualified form one. A table the schema lacks has no known key, and GROUP BY ALL names no
  // column to compare.
  check_rule("L026", {
                         {"SELECT id FROM users GROUP BY id", {f}},
                         {"SELECT u.id FROM users u GROUP BY id", {f, f}},
                         {"SELECT u.id FROM users u GROUP BY u.ID", {f}},
                         {"SELECT COUNT(*) FROM users GROUP BY email", {}},
                         {"SELECT id FROM accounts GROUP BY id", {}},
                         {"SELECT id FROM users GROUP BY ALL", {}},
                     });
  // Only the whole of a composite key is unique.
  const std::string whole =
      "info|GROUP BY on primary key column 'order_id, line_no' in table 'order_items' — each "
      "group has exactly one row|1";
  // Column order is irrelevant, and extra columns such as qty do not matter once the whole key is
  // present, because the groups are already single rows. Qualifiers do matter: u.line_no belongs
  // to users, so together with i.order_id it does not complete the key of order_items.
  check_rule("L026",
             {
                 {"SELECT order_id, COUNT(*) FROM order_items GROUP BY order_id", {}},
                 {"SELECT 1 FROM order_items i GROUP BY i.line_no, qty", {}},
                 {"SELECT 1 FROM order_items GROUP BY line_no, order_id", {whole}},
                 {"SELECT 1 FROM order_items i GROUP BY i.order_id, i.line_no, qty", {whole}},
                 {"SELECT 1 FROM order_items i JOIN users u ON u.id = i.qty "
                  "GROUP BY i.order_id, u.line_no",
                  {}},
             });
}

// A text that cannot be parsed yields L000 in place of rule findings. Codes from L027 up are still
// tolerated, since those are tag findings made apart from the rules. Comparing codes as strings
// works because they all have three digits.
TEST(LintRules, TextThatDoesNotParseIsAnError) {
  const SchemaDefinition schema = test_schema();
  // Three ways to fail: a misspelled keyword, a parenthesis left open and a string that never
  // ends.
  for (const char* sql : {"SELEC * FROM x", "SELECT * FROM (", "SELECT 'unterminated"}) {
    const LintResult result = linted(sql, schema);
    EXPECT_FALSE(result.clean) << sql;
    // This stops the test before findings[0] is read from an empty list.
    ASSERT_FALSE(result.findings.empty()) << sql;
    EXPECT_EQ(result.findings[0].code, "L000") << sql;
    EXPECT_EQ(result.findings[0].severity, LintSeverity::Error) << sql;
    EXPECT_GE(result.error_count, 1u) << sql;
    // No rule reads it.
    for (const LintFinding& f : result.findings)
      EXPECT_TRUE(f.code == "L000" || f.code >= "L027") << sql << " gave " << f.code;
  }
  // A tokenizer error names its line.
  EXPECT_EQ(linted("SELECT 1;\nSELECT 'open", schema).findings[0].line, 2u);
  // What only the schema's dialect reads (# is PostgreSQL's XOR) is a note: the tag checks ran,
  // the rules could not.
  SchemaDefinition postgres = schema;
  // Only the dialect differs from the schema used above, so the change in severity below comes
  // from the dialect alone.
  postgres.dialect = SqlDialect::postgres;
  // The LIMIT keeps the missing-limit finding L030 away, which leaves L000 as the single finding.
  const LintResult dialect_only = linted("SELECT a # 3 FROM t LIMIT 1", postgres);
  ASSERT_EQ(dialect_only.findings.size(), 1u);
  EXPECT_EQ(dialect_only.findings[0].code, "L000");
  EXPECT_EQ(dialect_only.findings[0].severity, LintSeverity::Info);
  // An informational finding is enough to make a result not clean, even with no errors or
  // warnings.
  EXPECT_FALSE(dialect_only.clean);
}

// Rules that look at every SELECT see the nested ones, and each finding is placed on the line
// where its construct is written.
TEST(LintRules, NestedQueriesAndPlaces) {
  // Only the code and the lines are compared here, since the tables above already pin the wording
  // of the messages.
  struct Row {
    std::string_view code;
    const char* sql;
    std::vector<std::string> lines;  // the lines of that code's findings
  };
  const std::vector<Row> rows{
      {"L018", "WITH c AS (\n  SELECT * FROM a, b WHERE a.x = b.x\n) SELECT x FROM c", {"2"}},
      {"L004", "SELECT x FROM (\n  SELECT * FROM a, b) d WHERE d.x = 1", {"2"}},
      {"L011", "SELECT x FROM (SELECT DISTINCT a FROM t GROUP BY a) d WHERE d.a = 1", {"1"}},
      {"L017", "WITH u AS (SELECT 1 UNION SELECT 2)\nSELECT * FROM u", {"1"}},
      {"L017", "SELECT 1\nUNION ALL\nSELECT 2\nUNION\nSELECT 3", {"4"}},
      {"L012", "SELECT 1 WHERE EXISTS (\nSELECT 1 FROM a JOIN b ON a.x = b.x)", {"2"}},
      {"L009", "SELECT a FROM t WHERE a IN (\n  SELECT b FROM u WHERE b = NULL)", {"2"}},
      {"L001", "SELECT a FROM t;\nSELECT * FROM u", {"2"}},
      {"L019", "SELECT a\nFROM t\nWHERE a IN (\n  SELECT * FROM u)", {"4"}},
      {"L015", "SELECT a FROM t\nWHERE a NOT IN (SELECT a FROM u)", {"2"}},
      {"L014", "SELECT upper_name FROM t\nWHERE UPPER(name) = 'X'", {"2"}},
      {"L030", "SELECT a FROM t LIMIT 1;\nSELECT b FROM u", {"2"}},
      // NOT NULL columns give no NULL to NOT IN; an outer join may.
      {"L015", "SELECT a FROM t WHERE a NOT IN (SELECT id FROM orders)", {}},
      {"L015",
       "SELECT a FROM t WHERE a NOT IN (SELECT o.id FROM orders o LEFT JOIN u ON u.x = o.id)",
       {"1"}},
      {"L015", "SELECT a FROM t WHERE a NOT IN (SELECT user_id FROM orders)", {"1"}},
  };
  SchemaDefinition schema = test_schema();
  // This marks orders.id as NOT NULL by its position, so id must stay first in test_schema. The
  // first of the last three L015 rows depends on it. user_id keeps the default and still fires.
  // The change is made to a local copy, so the schema shared by the other tests is untouched.
  schema.tables["orders"].columns[0].nullable = false;
  for (const Row& row : rows) {
    std::vector<std::string> lines;
    for (const LintFinding& f : linted(row.sql, schema).findings) {
      // Lines are collected in the order of the findings, and a finding without a line adds "-",
      // so a lost position fails the row instead of being skipped.
      if (f.code == row.code) lines.push_back(f.line ? std::to_string(*f.line) : "-");
    }
    EXPECT_EQ(lines, row.lines) << row.code << ": " << row.sql;
  }
}

}  // namespace rules_test
}  // namespace quenlith
