// PostgreSQL, Redshift, RisingWave, Materialize and CockroachDB output through `transpile_sql`.
#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/postgres/postgres_transform.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace postgres_test {

TEST(PostgresRewrites, NodesAndDateDifferences) {
  const Case cases[] = {
      // LOG with a base takes NUMERIC only; LOG(x) is decimal, and the natural LOG of other
      // dialects is LN. BigQuery names the value first.
      {"SELECT LOG(y, x), LOG(CAST(x AS NUMERIC), 10), LOG(x)", D::BigQuery, D::Postgres,
       "SELECT LOG(CAST(x AS DECIMAL), CAST(y AS DECIMAL)), LOG(10, CAST(x AS DECIMAL)), LN(x)"},
      {"SELECT LOG(2, 8), LOG(x)", D::Postgres, D::Postgres, "SELECT LOG(2, 8), LOG(x)"},
      // DATEDIFF counts the month boundaries crossed; TIMESTAMPDIFF, and DATEDIFF where it
      // means TIMESTAMPDIFF, counts whole months.
      {"SELECT DATEDIFF(month, a, b)", D::Snowflake, D::Postgres,
       "SELECT CAST(((EXTRACT(YEAR FROM b) - EXTRACT(YEAR FROM a)) * 12 + (EXTRACT(MONTH FROM b) - "
       "EXTRACT(MONTH FROM a))) AS BIGINT)"},
      {"SELECT TIMESTAMPDIFF(MONTH, a, b)", D::MySql, D::Postgres,
       "SELECT CAST(TRUNC(EXTRACT(YEAR FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP))) * 12 "
       "+ "
       "EXTRACT(MONTH FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP)))) AS BIGINT)"},
      {"SELECT DATEDIFF(month, a, b)", D::Databricks, D::Postgres,
       "SELECT CAST(TRUNC(EXTRACT(YEAR FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP))) * 12 "
       "+ "
       "EXTRACT(MONTH FROM AGE(CAST(b AS TIMESTAMP), CAST(a AS TIMESTAMP)))) AS BIGINT)"},
      {"SELECT DATEDIFF(hour, a, b)", D::Generic, D::Postgres,
       "SELECT CAST(EXTRACT(EPOCH FROM DATE_TRUNC('hour', CAST(b AS TIMESTAMP)) - "
       "DATE_TRUNC('hour', CAST(a AS TIMESTAMP))) / 3600 AS BIGINT)"},
      {"SELECT DATEDIFF(days, a, b)", D::Generic, D::Postgres,
       "SELECT CAST(EXTRACT(EPOCH FROM DATE_TRUNC('day', CAST(b AS TIMESTAMP)) - DATE_TRUNC('day', "
       "CAST(a AS TIMESTAMP))) / 86400 AS BIGINT)"},
      {"SELECT NVL(a, b)", D::Generic, D::Postgres, "SELECT COALESCE(a, b)"},
      {"SELECT IFNULL(a, b)", D::Generic, D::Postgres, "SELECT COALESCE(a, b)"},
      {"SELECT CHARINDEX('a', s)", D::Generic, D::Postgres, "SELECT STRPOS(s, 'a')"},
      {"SELECT RAND(5)", D::Generic, D::Postgres, "SELECT RANDOM()"},
      {"SELECT UUID()", D::Generic, D::Postgres, "SELECT GEN_RANDOM_UUID()"},
      {"SELECT UNIX_TIMESTAMP(d)", D::Generic, D::Postgres, "SELECT EXTRACT(EPOCH FROM d)"},
      // EXTRACT's units in capitals, as it writes its own; a unit from a value stays a call.
      {"SELECT DATE_PART('dow', d), DATE_PART(epoch_millisecond, ts), DATE_PART(t.unit, d)",
       D::Generic, D::Postgres,
       "SELECT EXTRACT(DOW FROM d), EXTRACT(EPOCH_MILLISECOND FROM ts), DATE_PART(t.unit, d)"},
      {"SELECT SHA2(x, 256), SHA2(x, 512)", D::Generic, D::Postgres,
       "SELECT ENCODE(SHA256(CONVERT_TO(x, 'UTF8')), 'hex'), "
       "ENCODE(SHA512(CONVERT_TO(x, 'UTF8')), 'hex')"},
      {"SELECT CAST(a AS TINYINT), CAST(b AS DOUBLE), CAST(c AS BLOB)", D::Generic, D::Postgres,
       "SELECT CAST(a AS SMALLINT), CAST(b AS DOUBLE PRECISION), CAST(c AS BYTEA)"},
      {"SELECT COUNT_IF(x > 1)", D::Generic, D::Postgres,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
      {"SELECT VARIANCE(x), STDEV(y)", D::Generic, D::Postgres, "SELECT VAR_SAMP(x), STDDEV(y)"},
      {"SELECT GROUP_CONCAT(x)", D::MySql, D::Postgres, "SELECT STRING_AGG(CAST(x AS TEXT), ',')"},
      {"SELECT a ^ b", D::MySql, D::Postgres,
       "SELECT CASE WHEN (a # b) < 0 THEN CAST(a # b AS DECIMAL(38, 0)) + 18446744073709551616 "
       "ELSE (a # b) END"},
      // A cast to text cannot fail, so TRY_CAST to text is a plain cast.
      {"SELECT TRY_CAST(a AS TEXT)", D::Generic, D::Postgres, "SELECT CAST(a AS TEXT)"},
      {"SELECT CAST(s AS DATETIME), CAST(s AS DATETIME2(3)), CAST(s AS DATETIMEOFFSET)", D::TSql,
       D::Postgres, "SELECT CAST(s AS TIMESTAMP), CAST(s AS TIMESTAMP(3)), CAST(s AS TIMESTAMPTZ)"},
      {"SELECT LAST_DAY(d)", D::Snowflake, D::Postgres,
       "SELECT CAST(DATE_TRUNC('month', d) + INTERVAL '1' MONTH - INTERVAL '1' DAY AS DATE)"},
      {"SELECT * FROM a OUTER APPLY (SELECT * FROM b WHERE b.x = a.x) AS s", D::TSql, D::Postgres,
       "SELECT * FROM a LEFT JOIN LATERAL (SELECT * FROM b WHERE b.x = a.x) AS s ON TRUE"},
      {"SELECT * FROM a CROSS APPLY (SELECT * FROM b WHERE b.x = a.x) AS s", D::TSql, D::Postgres,
       "SELECT * FROM a CROSS JOIN LATERAL (SELECT * FROM b WHERE b.x = a.x) AS s"},
  };
  check_all(cases);
  // A plain CAST would raise an error where TRY_CAST gives NULL.
  const Refusal refused[] = {
      {"SELECT TRY_CAST(a AS INT)", D::Generic, D::Postgres,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in postgres"},
  };
  check_all(refused);
}

// Faults that gave other rows than the source: an ordered GROUP_CONCAT lost its order, date
// formats kept another dialect's notation, T-SQL table hints stayed.
TEST(PostgresRewrites, OrderingFormatsAndForeignWords) {
  const Case cases[] = {
      {"SELECT GROUP_CONCAT(name ORDER BY id DESC SEPARATOR ';') FROM t", D::MySql, D::Postgres,
       "SELECT STRING_AGG(CAST(name AS TEXT), ';' ORDER BY id DESC NULLS LAST) FROM t"},
      // PostgreSQL aggregates only text; under DISTINCT with ORDER BY the value stays as named.
      {"SELECT GROUP_CONCAT(DISTINCT name ORDER BY name) FROM t", D::MySql, D::Postgres,
       "SELECT STRING_AGG(DISTINCT name, ',' ORDER BY name NULLS FIRST) FROM t"},
      {"SELECT GROUP_CONCAT(DISTINCT id) FROM t", D::MySql, D::Postgres,
       "SELECT STRING_AGG(DISTINCT CAST(id AS TEXT), ',') FROM t"},
      {"SELECT GROUP_CONCAT(CAST(id AS CHAR)) FROM t", D::MySql, D::Postgres,
       "SELECT STRING_AGG(CAST(id AS TEXT), ',') FROM t"},
      // STRFTIME with the format first (SQLite) or second (DuckDB).
      {"SELECT STRFTIME('%Y-%m-%d %H:%M', d)", D::Sqlite, D::Postgres,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI')"},
      {"SELECT STRFTIME(d, '%Y-%m-%d')", D::DuckDb, D::Postgres, "SELECT TO_CHAR(d, 'YYYY-MM-DD')"},
      {"SELECT STRFTIME(d, '%d.%m.%Y')", D::DuckDb, D::Redshift, "SELECT TO_CHAR(d, 'DD.MM.YYYY')"},
      {"SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i')", D::MySql, D::Redshift,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI')"},
      {"SELECT STRFTIME(d, '%Y-%m-%d')", D::DuckDb, D::Sqlite, "SELECT STRFTIME('%Y-%m-%d', d)"},
      {"SELECT date_format(d, 'yyyy-MM-dd HH:mm:ss'), date_format(d, 'd MMMM yy ''at'' h a')",
       D::Spark, D::Postgres,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI:SS'), TO_CHAR(d, 'FMDD FMMonth YY \"at\" FMHH12 "
       "AM')"},
      {"SELECT DATE_FORMAT(d, '%Y-%m-%d %H:%i'), DATE_FORMAT(d, f)", D::MySql, D::Postgres,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD HH24:MI'), DATE_FORMAT(d, f)"},
      {"SELECT TO_CHAR(d, 'YYYY-MM-DD') FROM dual", D::Oracle, D::Postgres,
       "SELECT TO_CHAR(d, 'YYYY-MM-DD')"},
      {"SELECT a FROM t WITH (NOLOCK) JOIN u AS x WITH (NOLOCK) ON t.id = x.id", D::TSql,
       D::Postgres, "SELECT a FROM t JOIN u AS x ON t.id = x.id"},
  };
  check_all(cases);
}

TEST(PostgresFamilyRewrites, RedshiftAndCompatibleEngines) {
  const Case cases[] = {
      {"SELECT NVL(a, b, c)", D::Generic, D::Redshift, "SELECT COALESCE(a, b, c)"},
      {"SELECT STRFTIME('%Y', d)", D::Generic, D::Redshift, "SELECT TO_CHAR(d, 'YYYY')"},
      {"SELECT CONVERT_TIMEZONE('PST', ts)", D::Generic, D::Redshift,
       "SELECT CONVERT_TIMEZONE('UTC', 'PST', ts)"},
      {"SELECT TOP 5 a FROM t", D::TSql, D::Redshift, "SELECT a FROM t LIMIT 5"},
      {"SELECT STRING_AGG(x, ',')", D::Postgres, D::Redshift, "SELECT LISTAGG(x, ',')"},
      {"SELECT CHARINDEX('a', s)", D::Generic, D::RisingWave, "SELECT STRPOS(s, 'a')"},
      {"SELECT JSON_EXTRACT(j, 'a')", D::Generic, D::Materialize,
       "SELECT JSON_EXTRACT_PATH_TEXT(j, 'a')"},
      {"SELECT JSON_EXTRACT(j, 'a')", D::Generic, D::CockroachDb,
       "SELECT JSONB_EXTRACT_PATH(j, 'a')"},
      // The arrows stay arrows where the target reads them (as a call they came back as text).
      {"SELECT f(x) -> 'a', x ->> 'b', (x -> 'a') = 1 FROM t", D::Postgres, D::Materialize,
       "SELECT F(x) -> 'a', x ->> 'b', (x -> 'a') = 1 FROM t"},
      {"SELECT j -> 'a' -> 'b', j ->> 'c' FROM t", D::Postgres, D::RisingWave,
       "SELECT j -> 'a' -> 'b', j ->> 'c' FROM t"},
      {"SELECT RLIKE(s, 'a')", D::Generic, D::CockroachDb, "SELECT REGEXP_LIKE(s, 'a')"},
      {"SELECT LEN(s)", D::Generic, D::CockroachDb, "SELECT LENGTH(s)"},
      // Formats in strftime or MySQL codes take PostgreSQL's format models, in either order.
      {"SELECT STRFTIME('%Y-%m %H', d)", D::Sqlite, D::RisingWave,
       "SELECT TO_CHAR(d, 'YYYY-MM HH24')"},
      {"SELECT STRFTIME(d, '%Y-%m'), DATE_FORMAT(d, '%Y')", D::DuckDb, D::CockroachDb,
       "SELECT TO_CHAR(d, 'YYYY-MM'), TO_CHAR(d, 'YYYY')"},
      {"SELECT DATE_FORMAT(d, '%d.%m.%Y')", D::MySql, D::Materialize,
       "SELECT TO_CHAR(d, 'DD.MM.YYYY')"},
      // T-SQL's CONVERT: a cast, or the format model of its date style.
      {"SELECT CONVERT(VARCHAR(10), x, 112), CONVERT(INT, y), CONVERT(VARCHAR(20), z, 0)", D::TSql,
       D::Redshift,
       "SELECT SUBSTRING(TO_CHAR(x, 'YYYYMMDD'), 1, 10), CAST(y AS INTEGER), SUBSTRING(CAST(z AS "
       "VARCHAR), 1, 20)"},
      {"SELECT CONVERT(DATE, s, 103), CONVERT(DATETIME, s, 120), CONVERT(NVARCHAR(8), x, 23)",
       D::TSql, D::Postgres,
       "SELECT TO_DATE(s, 'DD/MM/YYYY'), TO_TIMESTAMP(s, 'YYYY-MM-DD HH24:MI:SS'), "
       "SUBSTRING(TO_CHAR(x, 'YYYY-MM-DD'), 1, 8)"},
      {"SELECT CONVERT(INTEGER, x)", D::Redshift, D::Redshift, "SELECT CAST(x AS INTEGER)"},
      // CONVERT(type, value) is a cast, with the target's own cast rules.
      {"SELECT CONVERT(INTEGER, x), CONVERT(VARCHAR(10), y)", D::Redshift, D::MySql,
       "SELECT CAST(x AS SIGNED), CAST(y AS CHAR(10))"},
      {"SELECT CONVERT(INT, x, 0)", D::TSql, D::SingleStore, "SELECT x :> INT"},
      // Date arithmetic spelt as calls; PostgreSQL reads INTERVAL '2' WEEK as two seconds.
      {"SELECT DATEADD(week, 1, d), DATEADD(mm, n, d), DATEADD(qq, 2, d)", D::TSql, D::Postgres,
       "SELECT d + INTERVAL '7' DAY, d + n * INTERVAL '1' MONTH, d + INTERVAL '6' MONTH"},
      {"SELECT DATE_ADD('day', 2, d), DATE_ADD('month', n + 1, d), DATE_ADD('day', 1.5, d)",
       D::Trino, D::Postgres,
       "SELECT d + INTERVAL '2' DAY, d + (n + 1) * INTERVAL '1' MONTH, d + 1.5 * INTERVAL '1' DAY"},
      {"SELECT DATE_SUB('MONTH', 2, d)", D::Generic, D::Postgres, "SELECT d - INTERVAL '2' MONTH"},
      {"SELECT DATE_SUB(d, 2), DATE_ADD(d, 3)", D::Spark, D::Postgres,
       "SELECT CAST(d AS DATE) - 2, CAST(d AS DATE) + 3"},
      {"SELECT DATE_SUB(d, INTERVAL 2 MONTH), DATE_ADD(d, INTERVAL 2 WEEK), "
       "DATE_ADD(d, INTERVAL n QUARTER), d + INTERVAL 5 MILLISECOND",
       D::MySql, D::Postgres,
       "SELECT d - INTERVAL '2' MONTH, d + INTERVAL '2 week', d + (n) * INTERVAL '3 month', "
       "d + INTERVAL '5 millisecond'"},
  };
  check_all(cases);
}

TEST(PostgresRewrites, TimesAndVariantPaths) {
  const Case cases[] = {
      {"SELECT TIME_FROM_PARTS(1, 2, 3)", D::Snowflake, D::Postgres, "SELECT MAKE_TIME(1, 2, 3)"},
      // A dotted variant path is a path of keys; a bracketed key is one key.
      {"SELECT v:a.b, v:\"x y\" FROM t", D::Snowflake, D::Postgres,
       "SELECT JSON_EXTRACT_PATH(v, 'a', 'b'), JSON_EXTRACT_PATH(v, 'x y') FROM t"},
  };
  check_all(cases);
}

// Typed nodes no reader builds yet but a tree from elsewhere may hold.
TEST(PostgresRewrites, TypedTimeTruncAndSetNodes) {
  using ast::Expression;
  using ast::Kind;
  auto written = [](Expression node) {
    auto out = rewrites::postgres_transform_expr(std::move(node));
    EXPECT_TRUE(out);
    return out ? generate_sql(*out, D::Postgres) : std::string();
  };
  EXPECT_EQ(written(Expression::make<Kind::TimeFromParts>(ast::TimeFromParts{
                .hour = rewrites::make_number("1"), .min = rewrites::make_number("2")})),
            "MAKE_TIME(1, 2)");
  EXPECT_EQ(written(Expression::make<Kind::TimestampTrunc>(ast::DateTruncFunc{
                .this_ = rewrites::make_identifier("ts"), .unit = ast::DateTimeField::Month{}})),
            "DATE_TRUNC('month', ts)");
  EXPECT_EQ(
      written(Expression::make<Kind::TimestampTrunc>(ast::DateTruncFunc{
          .this_ = rewrites::make_identifier("ts"), .unit = ast::DateTimeField::Custom{"Decade"}})),
      "DATE_TRUNC('decade', ts)");
  EXPECT_EQ(written(Expression::make<Kind::JsonObjectAgg>(ast::JsonObjectAggFunc{
                .key = rewrites::make_identifier("k"), .value = rewrites::make_identifier("v")})),
            "JSON_OBJECT_AGG(k, v)");
  EXPECT_EQ(written(Expression::make<Kind::ExplodingGenerateSeries>(
                ast::SequenceFunc{.start = rewrites::make_number("1"),
                                  .stop = rewrites::make_number("9"),
                                  .step = rewrites::make_number("2")})),
            "GENERATE_SERIES(1, 9, 2)");
  EXPECT_EQ(written(Expression::make<Kind::CurrentTimestamp>({.sysdate = true})),
            "CURRENT_TIMESTAMP");
  EXPECT_EQ(written(Expression::make<Kind::CurrentTimestamp>({.precision = 3})),
            "CURRENT_TIMESTAMP(3)");
}

// A function body that is an expression is PostgreSQL's RETURN form (run on PostgreSQL in
// tests/engines/functions.test.js).
TEST(PostgresRewrites, ExpressionBodiesReturn) {
  const Case cases[] = {
      {"CREATE FUNCTION add_two(x INT64) RETURNS INT64 AS (x + 2)", D::BigQuery, D::Postgres,
       "CREATE FUNCTION add_two(x BIGINT) RETURNS BIGINT RETURN x + 2"},
      {"CREATE FUNCTION f(x INT) RETURNS INT AS 'SELECT x' LANGUAGE sql", D::Postgres, D::Postgres,
       "CREATE FUNCTION f(x INT) RETURNS INT AS 'SELECT x' LANGUAGE sql"},
  };
  check_all(cases);
}

}  // namespace postgres_test
}  // namespace tessoran::rewrites_test
