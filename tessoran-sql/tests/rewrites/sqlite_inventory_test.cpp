// The SQLite rule inventory: every rule of the SQLite node transform and its double-cast test,
// written as SQL in a dialect where people write the call, with SQLite's output. A call with
// another argument count than its rule takes stays as written. Rows with a comment differ on
// purpose from a plain reading of the rule. sqlite_test.cpp holds division, LIKE, GLOB, STRPOS,
// CHARINDEX with a start, the date differences, one-argument STRFTIME, NOW, LEVENSHTEIN and ILIKE;
// they are not repeated here.
//
// Rules no SQL text reaches, and why:
// - the plain calls LEN, CEILING, POSITION, CHARINDEX, COALESCE, STRING_AGG, LISTAGG and
//   ANY_VALUE of most readers: they are typed nodes, whose SQLite form is asserted instead.
#include <gtest/gtest.h>

#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace sqlite_inventory_test {

TEST(SqliteRuleInventory, Nodes) {
  const Case cases[] = {
      {"SELECT IF(c, 1, 2)", D::MySql, D::Sqlite, "SELECT IIF(c, 1, 2)"},
      {"SELECT NVL(a, b)", D::Oracle, D::Sqlite, "SELECT IFNULL(a, b)"},
      {"SELECT COUNT_IF(x > 1)", D::Snowflake, D::Sqlite,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT RAND(), RANDOM()", D::Generic, D::Sqlite, "SELECT RANDOM(), RANDOM()"},
      // A failed conversion gives NULL only where SQLite's does: a text type or a date function.
      {"SELECT TRY_CAST(x AS TEXT)", D::Snowflake, D::Sqlite, "SELECT CAST(x AS TEXT)"},
      {"SELECT a / CAST(b AS REAL), a / CAST(b AS FLOAT)", D::Generic, D::Sqlite,
       "SELECT a / CAST(b AS REAL), a / CAST(b AS FLOAT)"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT TRY_CAST(x AS INT)", D::Snowflake, D::Sqlite,
       "Unsupported: TRY_CAST is not supported in sqlite"},
      {"SELECT RAND(3)", D::MySql, D::Sqlite,
       "Unsupported: RANDOM with a seed is not supported in sqlite"},
  };
  check_all(refused);
}

TEST(SqliteRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT NVL(a, b)", D::Generic, D::Sqlite, "SELECT IFNULL(a, b)"},
      {"SELECT CHR(65)", D::Postgres, D::Sqlite, "SELECT CHAR(65)"},
      {"SELECT GETDATE()", D::TSql, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LEN(s)", D::TSql, D::Sqlite, "SELECT LENGTH(RTRIM(s))"},
      // SQLite's RANDOM draws 64-bit integers: 53 of their bits make the fraction.
      {"SELECT RAND()", D::MySql, D::Sqlite,
       "SELECT ABS(RANDOM() % 9007199254740992) / 9007199254740992.0"},
      {"SELECT POSITION('a' IN s)", D::Postgres, D::Sqlite, "SELECT INSTR(s, 'a')"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Sqlite, "SELECT INSTR(s, 'a')"},
      {"SELECT CEILING(x)", D::TSql, D::Sqlite, "SELECT CEIL(x)"},
      {"SELECT COALESCE(a, b, c)", D::Postgres, D::Sqlite, "SELECT COALESCE(a, b, c)"},
      {"SELECT SUBSTRING(s, 1, 2)", D::MySql, D::Sqlite, "SELECT SUBSTR(s, 1, 2)"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Sqlite, "SELECT STRFTIME('%Y', d)"},
      {"SELECT DATEDIFF(a, b)", D::Generic, D::Sqlite,
       "SELECT CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d', a)) - JULIANDAY(STRFTIME('%Y-%m-%d', "
       "b)))) AS INTEGER)"},
      {"SELECT LIKE(a, b, c, d)", D::Generic, D::Sqlite, "SELECT LIKE(a, b, c, d)"},
  };
  check_all(cases);
}

TEST(SqliteRuleInventory, Aggregates) {
  const Case cases[] = {
      {"SELECT STRING_AGG(x, ',')", D::Postgres, D::Sqlite, "SELECT GROUP_CONCAT(x, ',')"},
      {"SELECT LISTAGG(x, ';')", D::Snowflake, D::Sqlite, "SELECT GROUP_CONCAT(x, ';')"},
      {"SELECT ANY_VALUE(x)", D::Snowflake, D::Sqlite, "SELECT MAX(x)"},
      // A DISTINCT aggregate takes one argument here: the comma is GROUP_CONCAT's own.
      {"SELECT GROUP_CONCAT(DISTINCT x)", D::MySql, D::Sqlite, "SELECT GROUP_CONCAT(DISTINCT x)"},
      {"SELECT STRING_AGG(DISTINCT x, ',')", D::Postgres, D::Sqlite,
       "SELECT GROUP_CONCAT(DISTINCT x)"},
  };
  check_all(cases);
  // No ORDER BY in an aggregate before SQLite 3.44, and no separator beside DISTINCT.
  const Refusal refusals[] = {
      {"SELECT STRING_AGG(x, ',' ORDER BY x)", D::Postgres, D::Sqlite,
       "Unsupported: GROUP_CONCAT with ORDER BY is not supported in sqlite"},
      {"SELECT GROUP_CONCAT(x ORDER BY y)", D::MySql, D::Sqlite,
       "Unsupported: GROUP_CONCAT with ORDER BY is not supported in sqlite"},
      {"SELECT LISTAGG(x, ';') WITHIN GROUP (ORDER BY x)", D::Snowflake, D::Sqlite,
       "Unsupported: GROUP_CONCAT with ORDER BY is not supported in sqlite"},
      {"SELECT GROUP_CONCAT(DISTINCT x SEPARATOR ';')", D::MySql, D::Sqlite,
       "Unsupported: GROUP_CONCAT of DISTINCT values with a separator is not supported in sqlite"},
  };
  check_all(refusals);
}

}  // namespace sqlite_inventory_test
}  // namespace tessoran::rewrites_test
