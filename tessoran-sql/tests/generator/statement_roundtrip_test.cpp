// Round trips and cross-dialect writes of the statements that are neither queries nor DDL:
// INSERT, UPDATE, DELETE, MERGE, session and transaction control, privileges, COPY, SHOW.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "roundtrip_support.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran {
namespace statement_roundtrip_test {

// One row of the same-dialect tables. Each test below builds a braced list of these rows and hands
// it to check_same_dialect, which expands a row into one check per listed dialect. The text serves
// as both input and expected output, so it must already be in the writer's own spelling; a
// statement whose text changes on writing belongs in CrossDialect.
struct SameDialect {
  // Only a view, so the characters must outlive the check. The rows use string literals, which
  // last for the whole program. Where a statement spans several literals, the compiler joins them
  // with nothing between, so the space at the end of a piece matters: "WHERE t.b < " and "5"
  // become "WHERE t.b < 5".
  std::string_view sql;
  // Dialects in which the text must come back unchanged. Leaving a dialect out makes no claim that
  // it refuses the statement; it may write it differently. An empty list would run no check, and
  // the row would pass without testing anything.
  std::vector<D> dialects;
};

// Each statement reads back to the same tree and writes to the same text in each dialect.
void check_same_dialect(const std::vector<SameDialect>& cases) {
  for (const SameDialect& c : cases) {
    // A row counts once per dialect: the DEFAULT VALUES insert lists four, so it is parsed and
    // written four times, each time with that dialect on both sides.
    for (D d : c.dialects) {
      // Rows share the assertion below, so a failure's source line does not say which case broke.
      // The trace adds the dialect and the statement to the message, and it lapses at the end of
      // each pass.
      SCOPED_TRACE(std::string(dialect_name(d)) + ": " + std::string(c.sql));
      // The read dialect comes first, then the write dialect, the same order as in CrossDialect.
      const std::string out = check_round_trip(c.sql, d, d);
      // The comparison is exact, including letter case, spacing and quotes. EXPECT rather than
      // ASSERT lets the loop go on, so one run reports each dialect and row that differs.
      EXPECT_EQ(out, c.sql);
    }
  }
}

// The ten dialects used for plain statements that they spell alike. Adding one here widens each
// row that names kAll, in the INSERT, UPDATE, DELETE, SET and TRUNCATE tables. Dialects such as
// Sqlite, Hive, Redshift and ClickHouse are not in it, so a row must name them itself.
const std::vector<D> kAll = {D::Generic, D::Postgres, D::MySql, D::Snowflake, D::BigQuery,
                             D::TSql,    D::DuckDb,   D::Spark, D::Oracle,    D::Trino};

// Near-synonyms must stay apart in the tree: REPLACE INTO and INSERT OR REPLACE both return as
// written, and ON CONFLICT keeps its target, which may be a column list, a named constraint or
// nothing.
TEST(StatementRoundTrip, Insert) {
  // Some rows pin small details. PARTITION(ds = '1', hr) mixes a partition column that has a value
  // with one that has none, and both must survive. VALUES ((1)) keeps its inner parentheses. In ON
  // DUPLICATE KEY UPDATE a = v.a, t.b = 2, the row alias on the right and the table qualifier on
  // the left are both retained. ON CONFLICT(a) is written without a space before the parenthesis.
  check_same_dialect({
      {"INSERT INTO t VALUES (1, 'a'), (2, 'b')", kAll},
      {"INSERT INTO s.t (a, b) SELECT a, b FROM u WHERE a > 1", kAll},
      {"INSERT INTO t (a) VALUES (DEFAULT)", {D::Generic, D::Postgres, D::MySql}},
      {"INSERT INTO t DEFAULT VALUES", {D::Generic, D::Postgres, D::TSql, D::Sqlite}},
      {"INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING", {D::Postgres, D::Sqlite, D::DuckDb}},
      {"INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT(a) DO UPDATE SET b = excluded.b WHERE t.b < "
       "5",
       {D::Postgres, D::Sqlite}},
      {"INSERT INTO t VALUES (1) ON CONFLICT ON CONSTRAINT pk DO NOTHING", {D::Postgres}},
      {"INSERT INTO t (a) VALUES (1) RETURNING a, b", {D::Postgres, D::Sqlite, D::DuckDb}},
      {"INSERT INTO t VALUES (1) AS v ON DUPLICATE KEY UPDATE a = v.a, t.b = 2", {D::MySql}},
      {"INSERT IGNORE INTO t VALUES (1)", {D::MySql, D::Doris}},
      {"INSERT OR REPLACE INTO t VALUES (1)", {D::Sqlite}},
      {"REPLACE INTO t (a, b) VALUES (1, 2), (3, 4)", {D::MySql, D::Sqlite}},
      {"INSERT OVERWRITE TABLE t PARTITION(ds = '1', hr) SELECT * FROM u", {D::Hive, D::Spark}},
      {"INSERT OVERWRITE LOCAL DIRECTORY '/tmp/x' ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' "
       "STORED AS TEXTFILE SELECT * FROM t",
       {D::Hive}},
      {"INSERT INTO t BY NAME SELECT 1 AS a", {D::DuckDb}},
      {"INSERT INTO t REPLACE WHERE d > 1 SELECT * FROM u", {D::Databricks}},
      {"INSERT INTO FUNCTION remote('h', db.t) VALUES ((1))", {D::ClickHouse}},
      {"INSERT INTO t (a) OUTPUT inserted.a INTO log VALUES (1)", {D::TSql}},
      {"INSERT ALL INTO t1 VALUES (1) INTO t2 (a) VALUES (2) SELECT 1 FROM dual", {D::Oracle}},
      {"INSERT FIRST WHEN c > 0 THEN INTO t1 ELSE INTO t2 SELECT c FROM s",
       {D::Snowflake, D::Oracle}},
      {"WITH c AS (SELECT 1 AS a) INSERT INTO t SELECT a FROM c", {D::Postgres, D::Generic}},
  });
}

// Clause position depends on the dialect: T-SQL's OUTPUT stands before WHERE, while RETURNING
// comes after it. MySQL's two multi-table deletes, DELETE t1, t2 FROM and DELETE FROM t1, t2
// USING, are not folded into one form, so the tree has to tell them apart.
TEST(StatementRoundTrip, UpdateAndDelete) {
  check_same_dialect({
      {"UPDATE t SET a = 1", kAll},
      {"UPDATE s.t AS x SET a = 1, b = x.c + 1 WHERE x.id = 2",
       {D::Generic, D::Postgres, D::MySql, D::Snowflake, D::BigQuery, D::TSql, D::DuckDb, D::Spark,
        D::Trino}},
      // Oracle refuses AS before a table alias.
      {"UPDATE s.t x SET a = 1, b = x.c + 1 WHERE x.id = 2", {D::Oracle}},
      {"UPDATE t SET a = s.a FROM s WHERE t.id = s.id", {D::Postgres, D::Snowflake, D::TSql}},
      {"UPDATE t SET a = 1 WHERE id = 2 RETURNING a", {D::Postgres, D::Sqlite}},
      {"UPDATE t SET a = 1 ORDER BY b LIMIT 10", {D::MySql}},
      {"UPDATE t1 INNER JOIN t2 ON t1.id = t2.id SET t1.v = t2.v", {D::MySql}},
      {"UPDATE t SET a = 1 OUTPUT inserted.a WHERE id = 2", {D::TSql}},
      {"DELETE FROM t WHERE id = 1", kAll},
      {"DELETE FROM t AS x WHERE x.id IN (SELECT id FROM u)", kAll},
      {"DELETE FROM t USING u WHERE t.id = u.id", {D::Postgres, D::DuckDb}},
      {"DELETE FROM t USING (SELECT 1 AS a) AS s(a) WHERE t.a = s.a", {D::Postgres}},
      {"DELETE FROM t WHERE a = 1 RETURNING *", {D::Postgres}},
      {"DELETE FROM t WHERE a = 1 ORDER BY b LIMIT 5", {D::MySql}},
      {"DELETE t1, t2 FROM t1 INNER JOIN t2 ON t1.id = t2.id WHERE t1.a = 1", {D::MySql}},
      {"DELETE FROM t1, t2 USING t1 INNER JOIN t2 ON t1.id = t2.id", {D::MySql}},
      {"DELETE FROM t FORCE INDEX (idx) WHERE a = 1", {D::MySql}},
      {"DELETE FROM t ON CLUSTER c WHERE a = 1", {D::ClickHouse}},
      {"DELETE FROM t OUTPUT deleted.a WHERE a = 1", {D::TSql}},
  });
}

// The branches cover an extra AND condition, an INSERT with and without a column list, INSERT ROW,
// DELETE and DO NOTHING. The first row keeps the qualifier in SET t.v and does not list Postgres;
// CrossDialect shows that writing for Postgres turns SET x.v into SET v.
TEST(StatementRoundTrip, Merge) {
  check_same_dialect({
      {"MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN UPDATE SET t.v = s.v "
       "WHEN NOT MATCHED THEN INSERT (id, v) VALUES (s.id, s.v)",
       {D::Snowflake, D::BigQuery, D::TSql, D::Oracle, D::Generic}},
      {"MERGE INTO t AS x USING (SELECT * FROM s) AS y ON x.id = y.id "
       "WHEN MATCHED AND y.d = 1 THEN DELETE WHEN NOT MATCHED THEN INSERT VALUES (y.id)",
       {D::Generic, D::Snowflake, D::Databricks}},
      {"MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY SOURCE THEN DELETE", {D::TSql}},
      {"MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DO NOTHING", {D::Postgres}},
      {"WITH s AS (SELECT 1 AS id) MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE",
       {D::Postgres, D::TSql, D::Generic}},
      {"MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN INSERT ROW", {D::BigQuery}},
      {"MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE OUTPUT $action, inserted.a",
       {D::TSql}},
  });
}

// Generic appears under both BEGIN and BEGIN TRANSACTION, so the optional word has to be
// remembered rather than normalized. T-SQL is listed under COMMIT TRANSACTION but not under plain
// COMMIT, because its writer adds the word, as CrossDialect checks.
TEST(StatementRoundTrip, SessionAndTransactions) {
  check_same_dialect({
      {"SET x = 1", kAll},
      {"SET GLOBAL max_connections = 100", {D::MySql}},
      {"SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", {D::MySql}},
      {"SET NAMES utf8mb4", {D::MySql}},
      {"SET @@session.sql_mode = 'x', @v = 2", {D::MySql}},
      {"SET NOCOUNT ON", {D::TSql}},
      {"BEGIN", {D::Generic, D::Postgres, D::Sqlite, D::DuckDb}},
      {"BEGIN TRANSACTION", {D::Generic, D::TSql}},
      {"START TRANSACTION READ ONLY", {D::MySql, D::Trino}},
      {"COMMIT", {D::Generic, D::Postgres, D::MySql}},
      {"COMMIT TRANSACTION", {D::TSql}},
      {"COMMIT AND NO CHAIN", {D::MySql}},
      {"ROLLBACK", {D::Generic, D::Postgres}},
      {"ROLLBACK TO sp1", {D::Postgres}},
      {"USE db1", {D::MySql, D::TSql, D::Spark}},
      {"USE WAREHOUSE wh", {D::Snowflake}},
      {"USE SECONDARY ROLES ALL", {D::Snowflake}},
  });
}

// Option lists keep the separators of their dialect: Snowflake's FILE_FORMAT options are split by
// spaces, those in a Postgres WITH by commas. In GRANT EXECUTE the function name is given as F
// because the writer upper-cases it; CrossDialect reads f(INT) and expects F(INT). DESCRIBE t and
// DESCRIBE TABLE t sit in separate rows since Snowflake writes the word TABLE.
TEST(StatementRoundTrip, ShowDescribeGrantCopyTruncate) {
  check_same_dialect({
      {"SHOW TABLES", {D::MySql, D::Snowflake, D::Spark, D::Hive}},
      {"SHOW TERSE TABLES IN SCHEMA db.s STARTS WITH 'a' LIMIT 10 FROM 'x'", {D::Snowflake}},
      {"SHOW COLUMNS FROM t FROM db LIKE 'a%'", {D::MySql}},
      {"SHOW ENGINE INNODB STATUS", {D::MySql}},
      {"SHOW GRANTS FOR u", {D::MySql}},
      {"SHOW GRANTS FOR 'app'", {D::MySql}},
      // The object of SHOW CREATE is a name: its case and quotes are kept.
      {"SHOW CREATE TABLE db.MyTable", {D::MySql}},
      {"SHOW CREATE VIEW `order`", {D::MySql}},
      {"SHOW CREATE MATERIALIZED VIEW db.Mv", {D::MySql, D::ClickHouse}},
      {"DESCRIBE t", {D::Generic, D::MySql, D::Spark}},
      {"DESCRIBE EXTENDED db.t", {D::Spark}},
      {"DESCRIBE TABLE t", {D::Snowflake}},
      {"DESCRIBE t PARTITION(ds = '2024-01-01')", {D::Hive}},
      {"EXPLAIN SELECT a FROM t WHERE b = 1", {D::Generic}},
      {"EXPLAIN ANALYZE SELECT 1", {D::Generic, D::Postgres}},
      {"GRANT SELECT, INSERT(a, b) ON TABLE s.t TO ROLE r, u WITH GRANT OPTION",
       {D::Generic, D::Snowflake}},
      {"GRANT USAGE ON SCHEMA s TO GROUP g", {D::Redshift}},
      {"GRANT EXECUTE ON FUNCTION F(INT, TEXT) TO u", {D::Postgres}},
      {"GRANT ALL PRIVILEGES ON db.t TO admin AS owner_role", {D::Generic}},
      {"REVOKE GRANT OPTION FOR SELECT ON t FROM u CASCADE", {D::Postgres}},
      {"REVOKE SELECT ON t FROM u RESTRICT", {D::Postgres}},
      {"COPY INTO t FROM @stage/path FILE_FORMAT = (TYPE=CSV SKIP_HEADER=1)", {D::Snowflake}},
      {"COPY INTO @stage FROM (SELECT * FROM t)", {D::Snowflake}},
      {"COPY t (a, b) FROM 's3://b/k' IAM_ROLE 'arn' FORMAT CSV IGNOREHEADER 1", {D::Redshift}},
      {"COPY t TO 'f.csv' WITH (FORMAT csv, HEADER)", {D::Postgres, D::DuckDb}},
      {"COPY t FROM 's3://b/k' CREDENTIALS 'aws_access_key_id=x'", {D::Redshift}},
      {"TRUNCATE TABLE a, b RESTART IDENTITY CASCADE", {D::Postgres}},
      {"TRUNCATE TABLE t", kAll},
      {"TRUNCATE TABLE t ON CLUSTER c", {D::ClickHouse}},
      {"TRUNCATE TABLE t PARTITION(ds = 1)", {D::Hive}},
  });
}

// The lower-case reset row shows that the source spelling survives here, whereas CrossDialect
// expects a lower-case insert to come back with its keywords in capitals. Quotes are kept too,
// both the doubled one in 'it''s' and those around each part of 'app'@'%'.
TEST(StatementRoundTrip, StatementsKeptAsText) {
  check_same_dialect({
      {"CALL proc(1, 'it''s')", {D::Generic, D::MySql, D::Postgres}},
      {"LOCK TABLES t WRITE", {D::MySql}},
      {"reset search_path", {D::Postgres}},
      {"RESET ALL", {D::Postgres}},
      {"DEALLOCATE PREPARE stmt1", {D::MySql}},
      {"DEALLOCATE ALL", {D::Postgres}},
      {"VACUUM", {D::Postgres}},
      {"ANALYZE TABLE t VALIDATE STRUCTURE CASCADE FAST", {D::Oracle}},
      {"DROP ROLE r", {D::Postgres, D::Snowflake, D::TSql, D::Oracle}},
      {"DROP ROLE IF EXISTS r1, r2", {D::Postgres, D::MySql}},
      {"DROP ROLE 'app'@'%', 'ro'", {D::MySql}},
  });
}

// Several rows fix what must not be normalized. COMMENT ON FUNCTION keeps s.f(integer, text) in
// lower case, unlike the name in GRANT EXECUTE. RESET SESSION keeps the quotes on "foo-bar", which
// its hyphen requires, and adds none to baz. The T-SQL table variable has no AS and keeps INT,
// while the scalar @x is written with AS and INTEGER.
TEST(StatementRoundTrip, SmallUtilityStatements) {
  check_same_dialect({
      {"KILL 5", {D::MySql}},
      {"KILL QUERY 42", {D::MySql}},
      {"CACHE LAZY TABLE t OPTIONS('storageLevel' = 'DISK_ONLY') AS SELECT * FROM s", {D::Spark}},
      {"UNCACHE TABLE IF EXISTS t", {D::Spark}},
      {"PRAGMA table_info(t)", {D::Sqlite}},
      {"PRAGMA main.cache_size = 1000", {D::Sqlite}},
      {"COMMENT ON TABLE t IS 'x'", {D::Postgres, D::Snowflake}},
      {"COMMENT ON COLUMN db.t.c IS NULL", {D::Postgres}},
      {"COMMENT ON FUNCTION s.f(integer, text) IS 'x'", {D::Postgres}},
      {"REFRESH TABLE t", {D::Spark}},
      {"REFRESH MATERIALIZED VIEW v", {D::Postgres}},
      {"INSTALL httpfs", {D::DuckDb}},
      {"FORCE INSTALL httpfs FROM 'https://x'", {D::DuckDb}},
      {"ATTACH IF NOT EXISTS 'f.db' AS f (READ_ONLY)", {D::DuckDb}},
      {"DETACH DATABASE IF EXISTS f", {D::DuckDb}},
      {"LOAD DATA LOCAL INPATH '/p' OVERWRITE INTO TABLE t PARTITION(ds = '2024')",
       {D::Hive, D::Spark}},
      {"PUT 'file:///tmp/a.csv' @my_stage/dir AUTO_COMPRESS=TRUE", {D::Snowflake}},
      {"DECLARE @x AS INTEGER = 5, @y AS VARCHAR(10)", {D::TSql}},
      {"DECLARE c CURSOR FOR SELECT a FROM t", {D::TSql}},
      {"DECLARE @t TABLE (a INT PRIMARY KEY CLUSTERED, b INT)", {D::TSql}},
      {"DECLARE a, b, c INT", {D::BigQuery}},
      // A type without a fixed spelling keeps its text; BigQuery's initial value follows DEFAULT.
      {"DECLARE @p AS bit = 0, @q AS DATETIMEOFFSET(3)", {D::TSql}},
      {"DECLARE x INT64 DEFAULT 5", {D::BigQuery}},
      {"INSERT INTO t (a) VALUES (1) AS new ON DUPLICATE KEY UPDATE a = new.a", {D::MySql}},
      {"RESET SESSION \"foo-bar\".baz", {D::Trino}},
      {"SELECT TRY_TO_NUMBER(x, '999'), TO_NUMBER(x, '999', 10, 2)", {D::Snowflake}},
      {"EXEC dbo.p @a=1, @b='x'", {D::Generic, D::TSql}},
      {"PIVOT cities ON year USING SUM(population) GROUP BY country", {D::DuckDb}},
      {"UNPIVOT monthly ON jan, feb INTO NAME month VALUE sales", {D::DuckDb}},
      {"SUMMARIZE SELECT * FROM t", {D::DuckDb}},
      {"SUMMARIZE TABLE t", {D::DuckDb}},
      {"FOR r IN (SELECT a FROM t) DO SELECT r.a", {D::Snowflake, D::BigQuery}},
      {"ANALYZE", {D::Postgres}},
      {"ANALYZE VERBOSE t(a, b)", {D::Postgres}},
      {"ANALYZE TABLE t COMPUTE STATISTICS NOSCAN", {D::Spark, D::Databricks}},
      {"ANALYZE TABLE t PARTITION(ds = '1') COMPUTE STATISTICS FOR COLUMNS a, b", {D::Spark}},
      {"ANALYZE TABLES IN db COMPUTE STATISTICS", {D::Spark}},
      {"ANALYZE TABLE t DELETE SYSTEM STATISTICS", {D::Oracle}},
      {"ANALYZE TABLE t LIST CHAINED ROWS INTO ch", {D::Oracle}},
      {"ANALYZE TABLE t WITH SYNC MODE", {D::StarRocks}},
      {"ANALYZE TABLE t PROPERTIES ('sample_rows'='100')", {D::StarRocks, D::Doris}},
      {"EXPORT DATA OPTIONS (uri='gs://b/*.csv', format='CSV') AS SELECT * FROM t", {D::BigQuery}},
  });
}

// Covers text that changes between reading and writing, which check_same_dialect cannot express.
// Some rows name the same dialect twice, because a dialect may also rewrite its own input:
// BigQuery drops the AS in DECLARE x AS INT64.
TEST(StatementRoundTrip, CrossDialect) {
  // A row gives the input, the dialect read, the dialect written and the expected text. For MySQL,
  // UPDATE t SET a = s.a FROM s becomes a join ON TRUE; the real condition stays in WHERE, and the
  // assigned column gains its table, t.a, or the alias u where one exists. Teradata instead moves
  // FROM before SET. In the string rows, '/a''b' stands for /a'b, which Hive writes as '/a\'b' and
  // Postgres with a doubled quote; the second backslash in the source is C++ escaping.
  static const Case kCases[] = {
      {"INSERT INTO t VALUES (1), (2)", D::Generic, D::TSql, "INSERT INTO t VALUES (1), (2)"},
      {"UPDATE t SET a = s.a FROM s WHERE t.id = s.id", D::Postgres, D::MySql,
       "UPDATE t JOIN s ON TRUE SET t.a = s.a WHERE t.id = s.id"},
      {"UPDATE t AS u SET a = 1 FROM s WHERE u.id = s.id", D::Postgres, D::MySql,
       "UPDATE t AS u JOIN s ON TRUE SET u.a = 1 WHERE u.id = s.id"},
      {"UPDATE t SET a = s.a FROM s WHERE t.id = s.id", D::Postgres, D::Teradata,
       "UPDATE t FROM s SET a = s.a WHERE t.id = s.id"},
      {"DELETE t WHERE a = 1", D::BigQuery, D::Postgres, "DELETE FROM t WHERE a = 1"},
      // Snowflake's clause order wherever its STARTS WITH is written.
      {"SHOW TERSE TABLES IN SCHEMA db.s STARTS WITH 'a' LIMIT 10 FROM 'x'", D::Snowflake,
       D::Generic, "SHOW TERSE TABLES IN SCHEMA db.s STARTS WITH 'a' LIMIT 10 FROM 'x'"},
      // String keys of PROPERTIES stay strings in WITH.
      {"ANALYZE TABLE t PROPERTIES ('sample_rows'='100')", D::StarRocks, D::Generic,
       "ANALYZE TABLE t WITH ('sample_rows'='100')"},
      // Teradata's DELETE … ALL deletes every row.
      {"DELETE FROM t ALL", D::Teradata, D::Teradata, "DELETE FROM t"},
      {"DELETE FROM s.t AS x ALL", D::Teradata, D::Postgres, "DELETE FROM s.t AS x"},
      {"DELETE FROM t x WHERE x.a = 1", D::Postgres, D::BigQuery,
       "DELETE FROM t AS x WHERE x.a = 1"},
      {"INSERT INTO t (a) VALUES (1) ON CONFLICT DO NOTHING", D::Postgres, D::Materialize,
       "INSERT INTO t (a) VALUES (1)"},
      {"MERGE INTO t AS x USING s ON x.id = s.id WHEN MATCHED THEN UPDATE SET x.v = s.v",
       D::Snowflake, D::Postgres,
       "MERGE INTO t AS x USING s ON x.id = s.id WHEN MATCHED THEN UPDATE SET v = s.v"},
      {"MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY SOURCE THEN DELETE", D::TSql,
       D::Snowflake, "MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED THEN DELETE"},
      {"WITH c AS (SELECT 1 AS a) INSERT INTO t SELECT a FROM c", D::Postgres, D::Spark,
       "WITH c AS (SELECT 1 AS a) INSERT INTO t SELECT a FROM c"},
      {"INSERT INTO t SELECT * FROM (WITH c AS (SELECT 1 AS a) SELECT a FROM c) AS q", D::Generic,
       D::Generic, ""},
      {"COMMIT", D::Postgres, D::TSql, "COMMIT TRANSACTION"},
      {"BEGIN TRANSACTION", D::TSql, D::Postgres, "BEGIN TRANSACTION"},
      {"SET x = 1", D::MySql, D::Postgres, "SET x = 1"},
      {"USE db1", D::MySql, D::Teradata, "DATABASE db1"},
      {"insert into t values (1)", D::Generic, D::Generic, "INSERT INTO t VALUES (1)"},
      {"DELETE FROM t USING u WHERE t.id = u.id", D::Postgres, D::DuckDb,
       "DELETE FROM t USING u WHERE t.id = u.id"},
      {"MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE RETURNING t.id", D::Postgres,
       D::TSql, "MERGE INTO t USING s ON t.id = s.id WHEN MATCHED THEN DELETE OUTPUT t.id"},
      {"INSERT INTO t (a) VALUES (1) RETURNING a", D::Postgres, D::Sqlite,
       "INSERT INTO t (a) VALUES (1) RETURNING a"},
      {"INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2", D::MySql, D::Doris,
       "INSERT INTO t VALUES (1) ON DUPLICATE KEY UPDATE a = 2"},
      {"LOAD DATA INPATH '/p' INTO TABLE t", D::Hive, D::Spark,
       "LOAD DATA INPATH '/p' INTO TABLE t"},
      {"ROLLBACK", D::Postgres, D::TSql, "ROLLBACK TRANSACTION"},
      {"START TRANSACTION", D::MySql, D::Postgres, "START TRANSACTION"},
      {"GRANT SELECT ON TABLE t TO u", D::Postgres, D::Snowflake, "GRANT SELECT ON TABLE t TO u"},
      {"REVOKE INSERT ON t FROM u", D::MySql, D::Postgres, "REVOKE INSERT ON t FROM u"},
      {"GRANT EXECUTE ON FUNCTION f(INT) TO u", D::MySql, D::Postgres,
       "GRANT EXECUTE ON FUNCTION F(INT) TO u"},
      {"DESCRIBE t", D::MySql, D::Snowflake, "DESCRIBE TABLE t"},
      {"DESCRIBE TABLE t", D::Snowflake, D::Spark, "DESCRIBE t"},
      {"EXPLAIN SELECT 1", D::Postgres, D::DuckDb, "EXPLAIN SELECT 1"},
      {"DESCRIBE SELECT 1", D::MySql, D::Postgres, "EXPLAIN SELECT 1"},
      {"SHOW TABLES LIKE 'a%'", D::MySql, D::Snowflake, "SHOW TABLES LIKE 'a%'"},
      {"TRUNCATE t", D::Postgres, D::MySql, "TRUNCATE TABLE t"},
      {"COPY t FROM 'f.csv' WITH (FORMAT csv)", D::Postgres, D::DuckDb,
       "COPY t FROM 'f.csv' WITH (FORMAT csv)"},
      // T-SQL declares with AS and spells INT as INTEGER, but for a cursor and a table with an
      // index; BigQuery has no AS there.
      {"DECLARE @x INT = 5, @t TABLE (a INT, b INT NOT NULL), @c CURSOR", D::TSql, D::TSql,
       "DECLARE @x AS INTEGER = 5, @t AS TABLE (a INTEGER, b INTEGER NOT NULL), @c CURSOR"},
      {"DECLARE x AS INT64 DEFAULT 5", D::BigQuery, D::BigQuery, "DECLARE x INT64 DEFAULT 5"},
      // Paths, formats and credentials are strings like any other.
      {"LOAD DATA INPATH '/a''b' INTO TABLE t INPUTFORMAT 'x''y' SERDE 's''z'", D::Hive, D::Hive,
       "LOAD DATA INPATH '/a\\'b' INTO TABLE t INPUTFORMAT 'x\\'y' SERDE 's\\'z'"},
      {"COPY INTO t FROM 's3://b' CREDENTIALS = (AWS_KEY_ID='x''y' AWS_SECRET_KEY='z')",
       D::Snowflake, D::Snowflake,
       "COPY INTO t FROM 's3://b' CREDENTIALS = (AWS_KEY_ID='x\\'y' AWS_SECRET_KEY='z')"},
      {"COPY t FROM 's3://b' CREDENTIALS 'k=x''y'", D::Redshift, D::Postgres,
       "COPY t FROM 's3://b' CREDENTIALS 'k=x''y'"},
      {"INSERT OVERWRITE LOCAL DIRECTORY 'a''b' ROW FORMAT DELIMITED FIELDS TERMINATED BY '\\t' "
       "SELECT 1",
       D::Hive, D::Hive,
       "INSERT OVERWRITE LOCAL DIRECTORY 'a\\'b' ROW FORMAT DELIMITED FIELDS TERMINATED BY "
       "'\\t' SELECT 1"},
      {"DECLARE x AS INT DEFAULT 5", D::Snowflake, D::Generic, "DECLARE x AS INT = 5"},
  };
  for (const Case& c : kCases) {
    // The trace shows the statement without its dialects. One UPDATE appears twice, for MySQL and
    // for Teradata, and there the expected text tells the rows apart.
    SCOPED_TRACE(std::string(c.sql));
    // The last argument is passed explicitly here, while check_same_dialect leaves it to its
    // default.
    const std::string out = check_round_trip(c.sql, c.read, c.write, false);
    // An empty expected text switches off only the comparison; check_round_trip has already run
    // for the row.
    if (!c.expected.empty()) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

// Where `@x` reads as ABS(x), T-SQL's @names are refused rather than written to mean that.
TEST(StatementRoundTrip, AtNamesRefusedWhereAtIsAnOperator) {
  // The @name appears in turn as a scalar variable, a table variable, a named EXEC argument, a
  // function parameter and a procedure parameter. Each statement goes to two targets that must
  // refuse it and one that must accept it.
  for (const char* sql :
       {"DECLARE @x INT = 5", "DECLARE @t TABLE (a INT, b INT)", "EXEC dbo.p @a=1, @b='x'",
        "CREATE FUNCTION f(@a INT = 2) RETURNS INT AS BEGIN RETURN @a END",
        "CREATE PROCEDURE p(@a INT) AS BEGIN SELECT 1; END"}) {
    for (D target : {D::Postgres, D::DuckDb}) {
      auto text = transpile_joined(sql, D::TSql, target);
      // ASSERT leaves the test at once, since the next check reads error(), which needs a failed
      // result. The message may dereference text because it is built only when the assertion
      // fails, which is when text holds a value.
      ASSERT_FALSE(text) << sql << " -> " << *text;
      // The kind matters: a syntax error while reading the T-SQL would also produce no text, but
      // it would not show that the writer refused the name.
      EXPECT_EQ(text.error().kind, SqlError::Kind::Unsupported) << sql;
    }
    // The counterpart to the refusals: the same input succeeds for Snowflake, so the T-SQL itself
    // is readable and the refusal depends on the target. Only success is checked, not the
    // resulting text.
    EXPECT_TRUE(transpile_joined(sql, D::TSql, D::Snowflake)) << sql;
  }
}

TEST(StatementRoundTrip, PrettyInsertAndMerge) {
  auto trees = parse_sql("INSERT INTO t VALUES (1, 2), (3, 4)", D::Generic);
  // Stops here if parsing failed, as trees->front() below needs a parsed statement.
  ASSERT_TRUE(trees.has_value());
  // Unlike the single-line text compared elsewhere, this layout puts VALUES on its own line,
  // indents each row by two spaces and ends the statement with a semicolon.
  EXPECT_EQ(generate_sql_generic(trees->front()).value(),
            "INSERT INTO t\nVALUES\n  (1, 2),\n  (3, 4);");
}

}  // namespace statement_roundtrip_test
}  // namespace tessoran
