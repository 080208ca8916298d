// Text the target would read with another meaning than the source's: the quotient of `/`, the
// place of NULL in an ORDER BY item that does not say, and date calls whose unit is a bare word.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace semantics_test {

TEST(SourceMeaning, DivisionKeepsTheSourceQuotient) {
  const Case cases[] = {
      // A real quotient for a target that truncates integers: the left operand becomes DECIMAL
      // where the target's ROUND takes no DOUBLE, else DOUBLE,
      // unless an operand is known to be a fraction (AVG, a decimal literal, another quotient).
      {"SELECT a / b, 7 / 2, SUM(x) / COUNT(*), AVG(x) / 2, 7.5 / 2, a / b / c FROM t", D::BigQuery,
       D::Postgres,
       "SELECT CAST(a AS DECIMAL) / b, CAST(7 AS DECIMAL) / 2, CAST(SUM(x) AS DECIMAL) / "
       "COUNT(*), AVG(x) / 2, 7.5 / 2, CAST(a AS DECIMAL) / b / c FROM t"},
      {"SELECT a / b, CAST(a AS DOUBLE) / b FROM t", D::MySql, D::Sqlite,
       "SELECT CAST(a AS DOUBLE) / b, CAST(a AS DOUBLE) / b FROM t"},
      {"SELECT COUNT(*) / 3 FROM t", D::Snowflake, D::TSql,
       "SELECT CAST(COUNT(*) AS FLOAT) / 3 FROM t"},
      // An integer quotient for a target that divides exactly: DuckDB's // truncates only
      // integers, so it stands for every `/`; MySQL's DIV only where both operands are known
      // integers, as a column may hold fractions.
      {"SELECT a / b, 7 / 2, COUNT(*) / 2, CAST(a AS INT) / CAST(b AS INT), SUM(x) / COUNT(*), "
       "SUM(CAST(x AS INT)) / COUNT(*) FROM t",
       D::Postgres, D::DuckDb,
       "SELECT a // b, 7 // 2, COUNT(*) // 2, CAST(a AS INT) // CAST(b AS INT), SUM(x) // "
       "COUNT(*), "
       "SUM(CAST(x AS INT)) // COUNT(*) FROM t"},
      {"SELECT 7 / 2, SUM(CAST(x AS INT)) / COUNT(*), (a + 1) / 2.0 FROM t", D::Postgres, D::MySql,
       "SELECT 7 DIV 2, SUM(CAST(x AS SIGNED)) DIV COUNT(*), (a + 1) / 2.0 FROM t"},
      {"SELECT (1 + 2) / 2, ROW_NUMBER() OVER (ORDER BY a) / 2 FROM t", D::TSql, D::BigQuery,
       "SELECT DIV((1 + 2), 2), DIV(ROW_NUMBER() OVER (ORDER BY a), 2) FROM t"},
      {"SELECT 7 / 2 FROM t", D::Redshift, D::Snowflake, "SELECT TRUNC(7 / 2) FROM t"},
      {"SELECT 7 DIV 2", D::MySql, D::Presto,
       "SELECT CAST(TRUNCATE(CAST(7 AS DOUBLE) / 2) AS INTEGER)"},
      // Dialects that agree, and the same dialect, keep the text.
      {"SELECT a / b, SUM(x) / COUNT(*) FROM t", D::Sqlite, D::Sqlite,
       "SELECT a / b, SUM(x) / COUNT(*) FROM t"},
      {"SELECT a / b, 7 / 2 FROM t", D::Postgres, D::Sqlite, "SELECT a / b, 7 / 2 FROM t"},
      {"SELECT a / b, 7 / 2 FROM t", D::BigQuery, D::DuckDb, "SELECT a / b, 7 / 2 FROM t"},
  };
  check_all(cases);
  // MySQL has no operator that truncates integers only: a column's quotient has no safe form.
  const Refusal refused[] = {
      {"SELECT (a + 1) / 2 FROM t", D::Postgres, D::MySql,
       "Unsupported: integer division of operands of unknown type is not supported in mysql"},
      {"SELECT SUM(x) / COUNT(*) FROM t", D::TSql, D::MySql,
       "Unsupported: integer division of operands of unknown type is not supported in mysql"},
  };
  check_all(refused);
}

TEST(SourceMeaning, NullOrderIsMadeExplicitWhereDefaultsDiffer) {
  const Case cases[] = {
      {"SELECT a FROM t ORDER BY a, b DESC", D::MySql, D::Postgres,
       "SELECT a FROM t ORDER BY a NULLS FIRST, b DESC NULLS LAST"},
      // MySQL has no NULLS clause: a `key IS NULL` key in front.
      {"SELECT a FROM t ORDER BY a", D::Postgres, D::MySql,
       "SELECT a FROM t ORDER BY a IS NULL, a"},
      // T-SQL has no NULLS clause either: a CASE key.
      {"SELECT a FROM t ORDER BY a, b DESC", D::Postgres, D::TSql,
       "SELECT a FROM t ORDER BY CASE WHEN a IS NULL THEN 1 ELSE 0 END, a, CASE WHEN b IS NULL "
       "THEN 1 ELSE 0 END DESC, b DESC"},
      // DuckDB sorts NULL last both ways; a clause the item says is kept.
      {"SELECT a FROM t ORDER BY a, b DESC, c NULLS FIRST", D::Postgres, D::DuckDb,
       "SELECT a FROM t ORDER BY a, b DESC NULLS FIRST, c NULLS FIRST"},
      {"SELECT a FROM t ORDER BY a DESC", D::DuckDb, D::Postgres,
       "SELECT a FROM t ORDER BY a DESC NULLS LAST"},
      // Windows, set operations and ordered aggregates too.
      {"SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", D::TSql, D::Snowflake,
       "SELECT ROW_NUMBER() OVER (ORDER BY a NULLS FIRST) FROM t"},
      {"SELECT a FROM t UNION SELECT a FROM u ORDER BY a", D::Postgres, D::Sqlite,
       "SELECT a FROM t UNION SELECT a FROM u ORDER BY a NULLS LAST"},
      {"SELECT STRING_AGG(a, ',' ORDER BY a) FROM t", D::Postgres, D::BigQuery,
       "SELECT STRING_AGG(a, ',' ORDER BY a NULLS LAST) FROM t"},
      // Same defaults, the same dialect, or a source of no known default: no clause.
      {"SELECT a FROM t ORDER BY a, b DESC", D::Postgres, D::Oracle,
       "SELECT a FROM t ORDER BY a, b DESC"},
      {"SELECT a FROM t ORDER BY a, b DESC", D::MySql, D::Sqlite,
       "SELECT a FROM t ORDER BY a, b DESC"},
      {"SELECT a FROM t ORDER BY a", D::MySql, D::MySql, "SELECT a FROM t ORDER BY a"},
      {"SELECT a FROM t ORDER BY a", D::Generic, D::Postgres, "SELECT a FROM t ORDER BY a"},
  };
  check_all(cases);
}

TEST(SourceMeaning, DateUnitsAreNeverColumns) {
  const Case cases[] = {
      {"SELECT DATE_DIFF(a, b, DAY), LAST_DAY(d, MONTH) FROM t", D::BigQuery, D::DuckDb,
       "SELECT DATE_DIFF('DAY', b, a), LAST_DAY(d) FROM t"},
      {"SELECT DATEPART(year, d), DATEDIFF(mm, a, b) FROM t", D::TSql, D::DuckDb,
       "SELECT EXTRACT(YEAR FROM d), DATE_DIFF('MONTH', a, b) FROM t"},
      // MySQL's DATEDIFF counts midnights; calendar units come from EXTRACT, T-SQL's Sunday weeks
      // from the days between the two Sundays.
      {"SELECT DATEDIFF(day, a, b), DATEDIFF(mm, a, b), DATEDIFF(week, a, b) FROM t", D::TSql,
       D::MySql,
       "SELECT DATEDIFF(b, a), ((EXTRACT(YEAR FROM b) - EXTRACT(YEAR FROM a)) * 12 + "
       "(EXTRACT(MONTH FROM b) - EXTRACT(MONTH FROM a))), ((DATEDIFF(b, a) + DAYOFWEEK(a) - "
       "DAYOFWEEK(b)) DIV 7) FROM t"},
      {"SELECT DATE_PART(quarter, d), LAST_DAY(d, month) FROM t", D::Snowflake, D::MySql,
       "SELECT EXTRACT(QUARTER FROM d), LAST_DAY(d) FROM t"},
      // SQLite counts the boundaries DATEDIFF counts; weeks and weekdays, whose first day
      // differs between dialects, stay as written and fail there.
      {"SELECT DATE_DIFF(a, b, MONTH) FROM t", D::BigQuery, D::Sqlite,
       "SELECT (CAST(STRFTIME('%Y', a) AS INTEGER) * 12 + CAST(STRFTIME('%m', a) AS INTEGER) - "
       "(CAST(STRFTIME('%Y', b) AS INTEGER) * 12 + CAST(STRFTIME('%m', b) AS INTEGER))) FROM t"},
      {"SELECT DATEDIFF(year, a, b), DATEDIFF(day, a, b), DATEDIFF(minute, a, b), "
       "DATEPART(weekday, d) FROM t",
       D::TSql, D::Sqlite,
       "SELECT (CAST(STRFTIME('%Y', b) AS INTEGER) - CAST(STRFTIME('%Y', a) AS INTEGER)), "
       "CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d', b)) - JULIANDAY(STRFTIME('%Y-%m-%d', a)))) AS "
       "INTEGER), CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d %H:%M:00', b)) - "
       "JULIANDAY(STRFTIME('%Y-%m-%d %H:%M:00', a))) * 1440) AS INTEGER), (CAST(STRFTIME('%w', d) "
       "AS INTEGER) + 1) FROM t"},
      // The letter m is a month in T-SQL and a minute in Snowflake; y and w count days in T-SQL.
      {"SELECT DATEDIFF(m, a, b), DATEADD(y, 1, d), DATEADD(m, 1, d) FROM t", D::TSql, D::Postgres,
       "SELECT CAST(((EXTRACT(YEAR FROM b) - EXTRACT(YEAR FROM a)) * 12 + (EXTRACT(MONTH FROM b) "
       "- EXTRACT(MONTH FROM a))) AS BIGINT), d + INTERVAL '1' DAY, d + INTERVAL '1' MONTH FROM t"},
      {"SELECT DATEDIFF(m, a, b), DATEADD(y, 1, d), DATEADD(w, 1, d) FROM t", D::Snowflake,
       D::Postgres,
       "SELECT CAST(EXTRACT(EPOCH FROM DATE_TRUNC('minute', CAST(b AS TIMESTAMP)) - "
       "DATE_TRUNC('minute', CAST(a AS TIMESTAMP))) / 60 AS BIGINT), d + INTERVAL '1' YEAR, d + "
       "INTERVAL '7' DAY FROM t"},
      {"SELECT DATEPART(year, d) FROM t", D::TSql, D::TSql, "SELECT DATEPART(year, d) FROM t"},
      {"SELECT DATE_DIFF(a, b, DAY), LAST_DAY(d, MONTH) FROM t", D::BigQuery, D::BigQuery,
       "SELECT DATE_DIFF(a, b, DAY), LAST_DAY(d, MONTH) FROM t"},
  };
  check_all(cases);
}

// DAYOFWEEK counts from Sunday 1 in MySQL and Spark, from Sunday 0 in DuckDB and Snowflake;
// Trino's day_of_week is the ISO weekday (Monday 1).
TEST(SourceMeaning, WeekdaysKeepTheSourceNumbering) {
  const Case cases[] = {
      {"SELECT DAYOFWEEK(d) FROM t", D::MySql, D::DuckDb,
       "SELECT (EXTRACT(DAYOFWEEK FROM d) + 1) FROM t"},
      {"SELECT DAYOFWEEK(d) FROM t", D::Spark, D::Postgres,
       "SELECT (EXTRACT(DOW FROM d) + 1) FROM t"},
      {"SELECT DAYOFWEEK(d) FROM t", D::DuckDb, D::Postgres, "SELECT EXTRACT(DOW FROM d) FROM t"},
      {"SELECT DAYOFWEEK(d) FROM t", D::Snowflake, D::DuckDb, "SELECT DAYOFWEEK(d) FROM t"},
      {"SELECT DAYOFWEEK(d) FROM t", D::DuckDb, D::DuckDb, "SELECT DAYOFWEEK(d) FROM t"},
      {"SELECT day_of_week(d) FROM t", D::Trino, D::Postgres,
       "SELECT EXTRACT(ISODOW FROM d) FROM t"},
      {"SELECT day_of_week(d) FROM t", D::Trino, D::MySql, "SELECT (WEEKDAY(d) + 1) FROM t"},
      {"SELECT day_of_week(d) FROM t", D::Trino, D::Sqlite,
       "SELECT (((CAST(STRFTIME('%w', d) AS INTEGER) + 6) % 7) + 1) FROM t"},
      {"SELECT day_of_week(d) FROM t", D::Trino, D::DuckDb, "SELECT ISODOW(d) FROM t"},
      {"SELECT day_of_week(d) FROM t", D::Trino, D::Trino, "SELECT DAY_OF_WEEK(d) FROM t"},
      {"SELECT DAYOFWEEK(d) FROM t", D::MySql, D::Trino,
       "SELECT ((DAY_OF_WEEK(d) % 7) + 1) FROM t"},
  };
  check_all(cases);
}

// An alias a later item or WHERE names, where the target resolves only the FROM clause's columns.
TEST(SourceMeaning, LateralAliasesBecomeTheirExpressions) {
  const Case cases[] = {
      {"SELECT a + 1 AS b, b * 2 AS c, c - b AS d FROM t WHERE b > 0", D::Snowflake, D::Postgres,
       "SELECT a + 1 AS b, (a + 1) * 2 AS c, ((a + 1) * 2) - (a + 1) AS d FROM t WHERE (a + 1) > "
       "0"},
      {"SELECT COALESCE(x, 0) AS b, b + id AS s FROM t", D::DuckDb, D::MySql,
       "SELECT COALESCE(x, 0) AS b, (COALESCE(x, 0)) + id AS s FROM t"},
      // A name that may be the table's column (used within its own alias, or qualified) is the
      // column's, as the source reads it; a nested query's names are its own.
      {"SELECT a + 1 AS a, a * 2 AS c FROM t", D::Snowflake, D::Postgres,
       "SELECT a + 1 AS a, a * 2 AS c FROM t"},
      {"SELECT t.b, a AS b, b * 2 AS c FROM t", D::Snowflake, D::Postgres,
       "SELECT t.b, a AS b, b * 2 AS c FROM t"},
      {"SELECT a AS b, (SELECT MAX(b) FROM u) AS c FROM t", D::Snowflake, D::Postgres,
       "SELECT a AS b, (SELECT MAX(b) FROM u) AS c FROM t"},
      // Targets that resolve such aliases, and the same dialect, keep the text.
      {"SELECT a + 1 AS b, b * 2 AS c FROM t", D::Snowflake, D::DuckDb,
       "SELECT a + 1 AS b, b * 2 AS c FROM t"},
      {"SELECT a + 1 AS b, b * 2 AS c FROM t", D::Postgres, D::Postgres,
       "SELECT a + 1 AS b, b * 2 AS c FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT SUM(a) AS s FROM t WHERE s > 1", D::Snowflake, D::Postgres,
       "Unsupported: an alias of an aggregate in WHERE is not supported in postgres"},
  };
  check_all(refused);
}

}  // namespace semantics_test
}  // namespace tessoran::rewrites_test
