// Forms of real DDL files beyond the base grammar: qualified schema and index names, ON COMMIT
// DROP, BigQuery CREATE TABLE ... PARTITION BY ... AS, MySQL DROP INDEX / KEY / PRIMARY KEY,
// T-SQL clustering words on column keys, sequence types and NOCACHE, WITH [NO] DATA, GLOBAL
// TEMPORARY, Teradata RANGE_N partitions (with NO RANGE / UNKNOWN) and expression index columns.
#include <gtest/gtest.h>

#include "ddl_support.h"

namespace tessoran {
namespace ddl_real_forms_test {

using D = DialectType;

// Parses one DDL statement or query per row in a named dialect and compares the JSON at one path
// of the tree with an expected text. A row therefore pins a single field and says nothing about
// the rest of its node; statements that matter in several places appear in several rows with
// different paths. Numbers in a path are zero-based positions in a list, so they depend on the
// order of clauses in the SQL. The expected text is JSON, which is why a string carries its own
// double quotes inside the raw literal while true and false stand bare.
TEST(DdlRealForms, ReadIntoTheRecords) {
  // A qualified name is kept whole in one string, so db.s is not split into parts. In the BigQuery
  // row OPTIONS is property 2 because PARTITION BY and CLUSTER BY take 0 and 1. DROP index_count
  // guards the word boundary: it must drop a column, not read INDEX as a keyword. GLOBAL TEMPORARY
  // sets the temporary flag in Oracle but is checked as table_modifier text in Teradata. For
  // RANGE_N, no_range keeps the difference between NO RANGE OR UNKNOWN, NO RANGE, UNKNOWN with a
  // comma, and UNKNOWN alone. An expression used as an index column is stored as text in the
  // column's name.
  test::expect_json_cases({
      {"CREATE SCHEMA db.s", D::Snowflake, "/create_schema/name/name", R"j("db.s")j"},
      {"CREATE SCHEMA IF NOT EXISTS \"S\"", D::Postgres, "/create_schema/name/quoted", "true"},
      {"DROP SCHEMA IF EXISTS proj.ds CASCADE", D::BigQuery, "/drop_schema/name/name",
       R"j("proj.ds")j"},
      {"CREATE INDEX hr.idx ON hr.t (a)", D::Oracle, "/create_index/name/name", R"j("hr.idx")j"},
      {"CREATE TEMP TABLE t (a INT) ON COMMIT DROP", D::Postgres, "/create_table/on_commit",
       R"j("Drop")j"},
      {"CREATE TABLE ds.t PARTITION BY d CLUSTER BY a OPTIONS (description = 'x') AS SELECT "
       "CURRENT_DATE() AS d, 1 AS a",
       D::BigQuery, "/create_table/properties/2/properties/expressions/0/eq/left/column/name/name",
       R"j("description")j"},
      {"CREATE TABLE ds.t PARTITION BY d AS SELECT CURRENT_DATE() AS d", D::BigQuery,
       "/create_table/as_select/select/expressions/0/alias/alias/name", R"j("d")j"},
      {"ALTER TABLE t DROP INDEX idx", D::MySql, "/alter_table/actions/0",
       R"j({"DropIndex":{"name":{"name":"idx","quoted":false,"trailing_comments":[]},"use_key_keyword":false}})j"},
      {"ALTER TABLE t DROP KEY idx, DROP COLUMN c", D::MySql,
       "/alter_table/actions/0/DropIndex/use_key_keyword", "true"},
      {"ALTER TABLE t DROP PRIMARY KEY", D::MySql, "/alter_table/actions/0",
       R"j("DropPrimaryKey")j"},
      {"ALTER TABLE t DROP index_count", D::MySql, "/alter_table/actions/0/DropColumn/name/name",
       R"j("index_count")j"},
      {"CREATE TABLE t (id INT PRIMARY KEY NONCLUSTERED, u INT UNIQUE CLUSTERED)", D::TSql,
       "/create_table/columns/0/options", R"j([{"var":{"this":"NONCLUSTERED"}}])j"},
      {"CREATE TABLE t (id INT PRIMARY KEY NONCLUSTERED, u INT UNIQUE CLUSTERED)", D::TSql,
       "/create_table/columns/1/options", R"j([{"var":{"this":"CLUSTERED"}}])j"},
      {"CREATE TABLE t (id INT, CONSTRAINT pk PRIMARY KEY NONCLUSTERED (id))", D::TSql,
       "/create_table/constraints/0/PrimaryKey/modifiers/clustered", R"j("NONCLUSTERED")j"},
      {"CREATE SEQUENCE s AS BIGINT START WITH 1", D::Postgres,
       "/create_sequence/data_type/data_type", R"j("big_int")j"},
      {"CREATE SEQUENCE s AS BIGINT START WITH 1", D::Postgres, "/create_sequence/property_order",
       R"j(["As","Start"])j"},
      {"CREATE SEQUENCE s START WITH 1 NOCACHE NOCYCLE", D::Oracle,
       "/create_sequence/property_order", R"j(["Start","NoCache","NoCycle"])j"},
      {"CREATE MATERIALIZED VIEW v AS SELECT 1 WITH NO DATA", D::Postgres, "/create_view/with_data",
       "false"},
      {"CREATE MATERIALIZED VIEW v AS SELECT 1 WITH DATA", D::Postgres, "/create_view/with_data",
       "true"},
      {"CREATE TABLE t AS SELECT 1 AS a WITH NO DATA", D::Postgres, "/create_table/with_data",
       "false"},
      {"CREATE GLOBAL TEMPORARY TABLE t (a INT) ON COMMIT PRESERVE ROWS", D::Oracle,
       "/create_table/temporary", "true"},
      {"CREATE LOCAL TEMPORARY TABLE t (a INT)", D::Postgres, "/create_table/temporary", "true"},
      {"CREATE GLOBAL TEMPORARY TABLE t (a INT)", D::Teradata, "/create_table/table_modifier",
       R"j("GLOBAL TEMPORARY")j"},
      {"CREATE TABLE t (d DATE) PRIMARY INDEX (d) PARTITION BY RANGE_N(d BETWEEN DATE '2020-01-01' "
       "AND "
       "DATE '2030-12-31' EACH INTERVAL '1' MONTH)",
       D::Teradata,
       "/create_table/properties/1/partitioned_by_property/this/range_n/each/interval/unit",
       R"j({"type":"simple","unit":"Month","use_plural":false})j"},
      {"CREATE TABLE t AS (SELECT 1 AS a) WITH DATA PRIMARY INDEX (a) PARTITION BY RANGE_N(a "
       "BETWEEN 1 AND 10 EACH 1)",
       D::Teradata,
       "/create_table/properties/0/partitioned_by_property/this/range_n/each/literal/value",
       R"j("1")j"},
      {"CREATE TABLE t (d INT) PRIMARY INDEX (d) PARTITION BY RANGE_N(d BETWEEN 1 AND 100 EACH 10, "
       "NO RANGE OR UNKNOWN)",
       D::Teradata, "/create_table/properties/1/partitioned_by_property/this/range_n/no_range",
       R"j("NO RANGE OR UNKNOWN")j"},
      {"SELECT RANGE_N(d BETWEEN 1 AND 10, 11 AND 20, NO RANGE, UNKNOWN) FROM t", D::Teradata,
       "/select/expressions/0/range_n/no_range", R"j("NO RANGE, UNKNOWN")j"},
      {"SELECT RANGE_N(d BETWEEN 1 AND 10 EACH 1, UNKNOWN) FROM t", D::Teradata,
       "/select/expressions/0/range_n/no_range", R"j("UNKNOWN")j"},
      {"CREATE INDEX i ON t (lower(email))", D::Postgres, "/create_index/columns/0/column/name",
       R"j("lower(email)")j"},
      {"CREATE INDEX i ON t (f(a, 'x') DESC)", D::Postgres, "/create_index/columns/0/column/name",
       R"j("f(a, 'x')")j"},
  });
}

}  // namespace ddl_real_forms_test
}  // namespace tessoran
