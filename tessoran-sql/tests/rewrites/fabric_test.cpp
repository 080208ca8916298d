// Fabric output through `transpile_sql`: its own type, epoch and time-zone rules over T-SQL's.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace fabric_test {

TEST(FabricRewrites, Types) {
  const Case cases[] = {
      {"SELECT CAST(a AS TIMESTAMP), CAST(a AS TIMESTAMP(3)), CAST(a AS TIMESTAMP(9)), "
       "CAST(a AS TIME(7)), CAST(a AS TIME(0))",
       D::Generic, D::Fabric,
       "SELECT CAST(a AS DATETIME2(6)), CAST(a AS DATETIME2(3)), CAST(a AS DATETIME2(6)), "
       "CAST(a AS TIME(6)), CAST(a AS TIME(0))"},
      {"SELECT CAST(a AS DECIMAL(10, 2)), CAST(a AS DECIMAL(10)), CAST(a AS DECIMAL)", D::Generic,
       D::Fabric, "SELECT CAST(a AS DECIMAL(10, 2)), CAST(a AS DECIMAL(10)), CAST(a AS DECIMAL)"},
      // T-SQL's own rules first, then Fabric's type rewrite of what they return.
      {"SELECT CAST(a AS TINYINT), CAST(a AS INTEGER), CAST(a AS JSON), CAST(a AS UUID), "
       "CAST(a AS BOOLEAN), CAST(a AS TEXT)",
       D::Generic, D::Fabric,
       "SELECT CAST(a AS SMALLINT), CAST(a AS INT), CAST(a AS VARCHAR), "
       "CAST(a AS UNIQUEIDENTIFIER), CAST(a AS BIT), CAST(a AS VARCHAR(MAX))"},
      {"SELECT CAST(a AS JSONB)", D::Postgres, D::Fabric, "SELECT CAST(a AS VARCHAR)"},
      {"SELECT TRUNC(d, 'HH') FROM t", D::Oracle, D::Fabric,
       "SELECT CAST(DATETRUNC(HOUR, d) AS DATETIME2(6)) FROM t"},
      {"SELECT date_trunc(month, '2024-05-17')", D::Generic, D::Fabric,
       "SELECT DATETRUNC(MONTH, CAST('2024-05-17' AS DATETIME2(6)))"},
      {"SELECT CAST(a AS NVARCHAR(100)), CAST(a AS NVARCHAR(MAX)), CAST(a AS NVARCHAR), "
       "CAST(a AS DATETIME), CAST(a AS DATETIME2(7)), CAST(a AS DATETIMEOFFSET(2)), "
       "CAST(a AS MONEY), CAST(a AS NCHAR(4)), CAST(a AS XML), CAST(a AS IMAGE)",
       D::TSql, D::Fabric,
       "SELECT CAST(a AS VARCHAR(100)), CAST(a AS VARCHAR), CAST(a AS VARCHAR), "
       "CAST(a AS DATETIME2(6)), CAST(a AS DATETIME2(6)), CAST(a AS DATETIMEOFFSET(2)), "
       "CAST(a AS DECIMAL), CAST(a AS CHAR(4)), CAST(a AS VARCHAR), CAST(a AS VARBINARY)"},
      {"CREATE TABLE t (a VARCHAR, b CHAR, c VARCHAR(10), d TIMESTAMP, e TINYINT, f NUMERIC(8, 3))",
       D::Generic, D::Fabric,
       "CREATE TABLE t (a VARCHAR(1), b CHAR(1), c VARCHAR(10), d DATETIME2(6), e SMALLINT, "
       "f DECIMAL(8, 3))"},
  };
  check_all(cases);
}

TEST(FabricRewrites, EpochAndTimeZones) {
  const Case cases[] = {
      // Days, then seconds, then microseconds: DATEADD's int holds none of today's counts of
      // microseconds since 1970. A scale of 3 counts milliseconds.
      {"SELECT UNIX_TO_TIME(ts), unix_to_time(ts, 3)", D::Generic, D::Fabric,
       "SELECT DATEADD(MICROSECOND, CAST(ROUND((ts - FLOOR(ts)) * 1e6, 0) AS BIGINT), "
       "DATEADD(SECOND, CAST(FLOOR(ts) AS BIGINT) % 86400, DATEADD(DAY, CAST(FLOOR(ts) AS BIGINT) "
       "/ 86400, CAST('1970-01-01' AS DATETIME2(6))))), DATEADD(MICROSECOND, CAST(ROUND(((ts / "
       "1e3) - FLOOR(ts / 1e3)) * 1e6, 0) AS BIGINT), DATEADD(SECOND, CAST(FLOOR(ts / 1e3) AS "
       "BIGINT) % 86400, DATEADD(DAY, CAST(FLOOR(ts / 1e3) AS BIGINT) / 86400, "
       "CAST('1970-01-01' AS DATETIME2(6)))))"},
      // A time-zone-aware value is converted through DATETIMEOFFSET.
      {"SELECT CAST(x AS TIMESTAMP(3) WITH TIME ZONE) AT TIME ZONE z", D::Postgres, D::Fabric,
       "SELECT CAST(CAST(x AS DATETIMEOFFSET(3)) AT TIME ZONE z AS DATETIME2(3))"},
      // The walk enters AT TIME ZONE and ||: a timestamp without time zone gets Fabric's type.
      {"SELECT CAST(x AS TIMESTAMP) AT TIME ZONE 'UTC', 'a' || CAST(y AS TIMESTAMP(3))",
       D::Postgres, D::Fabric,
       "SELECT CAST(x AS DATETIME2(6)) AT TIME ZONE 'UTC', 'a' + CAST(y AS DATETIME2(3))"},
      // T-SQL's statement passes run for Fabric too.
      {"SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1", D::Generic, D::Fabric,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t) AS _t WHERE _w = 1"},
      {"SELECT 1 FROM a LEFT SEMI JOIN b ON a.x = b.x WHERE c", D::Spark, D::Fabric,
       "SELECT 1 FROM a WHERE c <> 0 AND EXISTS(SELECT 1 FROM b WHERE a.x = b.x)"},
      // Everything else is T-SQL's.
      {"SELECT ISNULL(a, b), LENGTH(s) FROM t WHERE x IS TRUE", D::Generic, D::Fabric,
       "SELECT ISNULL(a, b), LEN(s) FROM t WHERE x = 1"},
  };
  check_all(cases);
}

}  // namespace fabric_test
}  // namespace tessoran::rewrites_test
