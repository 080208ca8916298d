// SQLite output: the node rules and function rewrites through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace sqlite_test {

// SQLite divides two integers as integers, so 7 / 2 gives 3, and casting the left operand gives
// 3.5. A bare column has no known type here, so it gets the cast. The cast is left out when either
// side is visibly real: a literal with a decimal point, or a cast to a real type. The literal 1e3
// does not count as one, so its row keeps the cast.
TEST(SqliteRewrites, DivisionIsReal) {
  const Case cases[] = {
      {"SELECT a / b", D::Generic, D::Sqlite, "SELECT CAST(a AS DOUBLE) / b"},
      {"SELECT a / 2", D::Generic, D::Sqlite, "SELECT CAST(a AS DOUBLE) / 2"},
      {"SELECT a / 1e3", D::Generic, D::Sqlite, "SELECT CAST(a AS DOUBLE) / 1e3"},
      {"SELECT a / 2.0", D::Generic, D::Sqlite, "SELECT a / 2.0"},
      {"SELECT a / CAST(b AS DOUBLE)", D::Generic, D::Sqlite, "SELECT a / CAST(b AS DOUBLE)"},
      {"SELECT CAST(a AS REAL) / b", D::Generic, D::Sqlite, "SELECT CAST(a AS REAL) / b"},
  };
  check_all(cases);
}

TEST(SqliteRewrites, Functions) {
  // INSTR takes no start, so the CHARINDEX row searches the suffix and shifts the hit back: for
  // 'c' in 'abcabc' from 5, the suffix 'bc' gives 2, and 2 + 5 - 1 is 6. Without the CASE a miss
  // would give 4, not 0. Date differences truncate before subtracting, so 11:01 minus 10:59 is 1
  // hour, and ROUND absorbs floating-point error that the integer cast would otherwise cut down.
  // T-SQL's DATEDIFF subtracts its first date from its second, hence the swapped operands in that
  // row.
  const Case cases[] = {
      {"SELECT LIKE(p, s)", D::Generic, D::Sqlite, "SELECT s LIKE p"},
      {"SELECT LIKE(p, s, e)", D::Generic, D::Sqlite, "SELECT s LIKE p ESCAPE e"},
      {"SELECT GLOB(p, s)", D::Generic, D::Sqlite, "SELECT s GLOB p"},
      {"SELECT LIKE(p)", D::Generic, D::Sqlite, "SELECT LIKE(p)"},
      {"SELECT CHARINDEX(x, y, 5)", D::Generic, D::Sqlite,
       "SELECT CASE WHEN INSTR(SUBSTR(y, 5), x) > 0 THEN INSTR(SUBSTR(y, 5), x) + 5 - 1 ELSE 0 "
       "END"},
      {"SELECT STRPOS(x, y)", D::Generic, D::Sqlite, "SELECT INSTR(x, y)"},
      // Differences count unit boundaries crossed; weeks, which start on different days, are
      // refused.
      {"SELECT DATEDIFF(a, b, 'HOUR')", D::Generic, D::Sqlite,
       "SELECT CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d %H:00:00', a)) - "
       "JULIANDAY(STRFTIME('%Y-%m-%d %H:00:00', b))) * 24) AS INTEGER)"},
      {"SELECT DATE_DIFF(a, b, month)", D::Generic, D::Sqlite,
       "SELECT (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + CAST(STRFTIME('%m', a) AS INTEGER) - "
       "(CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + CAST(STRFTIME('%m', b) AS INTEGER)))"},
      {"SELECT DATEDIFF(day, a, b)", D::TSql, D::Sqlite,
       "SELECT CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d', b)) - JULIANDAY(STRFTIME('%Y-%m-%d', "
       "a)))) AS INTEGER)"},
      {"SELECT STRFTIME('%Y')", D::Generic, D::Sqlite, "SELECT STRFTIME('%Y', CURRENT_TIMESTAMP)"},
      {"SELECT NOW()", D::Generic, D::Sqlite, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT NVL(a, b, c)", D::Generic, D::Sqlite, "SELECT COALESCE(a, b, c)"},
      {"SELECT LEVENSHTEIN(a, b)", D::Generic, D::Sqlite, "SELECT EDITDIST3(a, b)"},
      {"SELECT a ILIKE 'x%'", D::Postgres, D::Sqlite, "SELECT a LIKE 'x%'"},
  };
  check_all(cases);
  // The message says DATEDIFF although the input spells it DATE_DIFF.
  const Refusal refused[] = {
      {"SELECT DATE_DIFF(a, b, week)", D::Generic, D::Sqlite,
       "Unsupported: DATEDIFF by this unit is not supported in sqlite"},
  };
  check_all(refused);
}

// Beyond the function table: SQLite keeps dates as text and has no EXTRACT, SUBSTRING ... FROM
// or derived-table column lists; these come from running the TPC-H queries on SQLite.
TEST(SqliteRewrites, DatesAndQueryShapes) {
  // SQLite has no date type: a plain cast of '1998-09-02' to DATE would keep just the number 1998,
  // so DATE() is called instead. STRFTIME returns text, and the integer cast lets a year compare
  // with numbers. Column names move onto the projections by position, which a star does not allow,
  // so that list stays.
  const Case cases[] = {
      {"SELECT CAST('1998-09-02' AS DATE)", D::Generic, D::Sqlite, "SELECT DATE('1998-09-02')"},
      {"SELECT DATE '1995-09-01'", D::Generic, D::Sqlite, "SELECT DATE('1995-09-01')"},
      {"SELECT EXTRACT(YEAR FROM d)", D::Generic, D::Sqlite,
       "SELECT CAST(STRFTIME('%Y', d) AS INTEGER)"},
      {"SELECT SUBSTRING(p FROM 1 FOR 2)", D::Generic, D::Sqlite, "SELECT SUBSTR(p, 1, 2)"},
      {"SELECT x FROM (SELECT a, COUNT(b) FROM t GROUP BY a) AS s(x, y)", D::Generic, D::Sqlite,
       "SELECT x FROM (SELECT a AS x, COUNT(b) AS y FROM t GROUP BY a) AS s"},
      {"SELECT x FROM (SELECT * FROM t) AS s(x)", D::Generic, D::Sqlite,
       "SELECT x FROM (SELECT * FROM t) AS s(x)"},
      // BINARY and VARBINARY would give numeric affinity.
      {"SELECT CAST(a AS BYTEA)", D::Postgres, D::Sqlite, "SELECT CAST(a AS BLOB)"},
      // Another dialect's timestamp types and T-SQL's CONVERT meet the same cast rules.
      {"SELECT CAST(a AS DATETIME2(3)), CAST(b AS DATETIMEOFFSET), CONVERT(VARBINARY(4), c), "
       "CONVERT(DATE, d)",
       D::TSql, D::Sqlite, "SELECT DATETIME(a), DATETIME(b), CAST(c AS BLOB), DATE(d)"},
      {"SELECT CAST(a AS TIMESTAMPTZ)", D::Postgres, D::Sqlite, "SELECT DATETIME(a)"},
  };
  check_all(cases);
}

}  // namespace sqlite_test
}  // namespace tessoran::rewrites_test
