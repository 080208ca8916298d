// CREATE dispatch and the forms kept as text, CREATE VIEW/INDEX/SCHEMA/DATABASE/SEQUENCE, DROP and
// ALTER, as (SQL, dialect, place in the tree, expected JSON) cases.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ddl_support.h"

namespace tessoran {
namespace ddl_statements_test {

using D = DialectType;
// Short name for the Generic dialect, given to the cases whose syntax is not tied to one vendor,
// so that each row of a table stays on a line or two. A constexpr variable at namespace scope has
// internal linkage, so this name is local to the translation unit.
constexpr D G = D::Generic;

// Separates the CREATE statements that get a node of their own from those kept as text. The choice
// shows in the first step of the path: /raw/sql for WAREHOUSE, TAG, STAGE and FILE FORMAT, and a
// typed node such as /create_view or /create_index for the others. Modifiers in front of the
// object word, such as OR REPLACE or SECURE, must not hide that word from the dispatch.
TEST(DdlStatements, CreateDispatchAndRawForms) {
  // Raw text is rebuilt, not always copied. A CREATE with nothing after its last recognised word
  // keeps a trailing space, as in "CREATE TAG ". STAGE options lose the spaces around "=", and a
  // bare format name is wrapped, so FILE_FORMAT = my_csv becomes FILE_FORMAT=(FORMAT_NAME=my_csv),
  // while a list already in parentheses is not wrapped again. FILE FORMAT keeps its spacing. The
  // function_log table shows that a name merely starting with FUNCTION stays a table name.
  // COLUMNSTORE with no clustering word is recorded as NONCLUSTERED COLUMNSTORE.
  test::expect_json_cases({
      {"CREATE OR REPLACE TEMPORARY WAREHOUSE w", D::Snowflake, "/raw/sql",
       R"j("CREATE OR REPLACE TEMPORARY WAREHOUSE w")j"},
      {"CREATE", G, "/raw/sql", R"j("CREATE ")j"},
      {"CREATE OR REPLACE", G, "/raw/sql", R"j("CREATE OR REPLACE ")j"},
      {"CREATE TAG", D::Snowflake, "/raw/sql", R"j("CREATE TAG ")j"},
      {"CREATE OR REPLACE TAG t COMMENT='c'", D::Snowflake, "/raw/sql",
       R"j("CREATE OR REPLACE TAG t COMMENT='c'")j"},
      {"CREATE STAGE s URL = 's3://b/p' FILE_FORMAT = my_csv COMMENT = 'x'", D::Snowflake,
       "/raw/sql",
       R"j("CREATE STAGE s URL='s3://b/p' FILE_FORMAT=(FORMAT_NAME=my_csv) COMMENT='x'")j"},
      {"CREATE STAGE s FILE_FORMAT = (TYPE = CSV)", D::Snowflake, "/raw/sql",
       R"j("CREATE STAGE s FILE_FORMAT=(TYPE=CSV)")j"},
      {"CREATE STAGE s FILE_FORMAT = db.fmt", D::Snowflake, "/raw/sql",
       R"j("CREATE STAGE s FILE_FORMAT=(FORMAT_NAME=db.fmt)")j"},
      {"CREATE FILE FORMAT f TYPE = CSV", D::Snowflake, "/raw/sql",
       R"j("CREATE FILE FORMAT f TYPE = CSV")j"},
      // SECURE is kept: without it the view would show the definition it hides.
      {"CREATE SECURE MATERIALIZED VIEW v AS SELECT 1", D::Snowflake, "/create_view/secure",
       "true"},
      {"CREATE MATERIALIZED VIEW v AS SELECT 1", G, "/create_view/materialized", "true"},
      {"CREATE OR REPLACE PROCEDURE w AS 'x'", D::Snowflake, "/create_procedure/or_replace",
       "true"},
      {"CREATE TABLE function_log (a INT)", G, "/create_table/name/name/name",
       R"j("function_log")j"},
      {"CREATE UNIQUE NONCLUSTERED COLUMNSTORE INDEX i ON t (a)", D::TSql,
       "/create_index/clustered", R"j("NONCLUSTERED COLUMNSTORE")j"},
      {"CREATE COLUMNSTORE INDEX i ON t", D::TSql, "/create_index/clustered",
       R"j("NONCLUSTERED COLUMNSTORE")j"},
      {"CREATE CLUSTERED INDEX i ON t (a)", D::TSql, "/create_index/clustered", R"j("CLUSTERED")j"},
  });
  // A form kept as text has no grammar to say where it ends, so the semicolon has to end it. This
  // input puts an ordinary SELECT behind one to show that the raw form does not run on into the
  // next statement.
  auto statements = parse_sql_in_dialect("CREATE WAREHOUSE w; SELECT 1", D::Snowflake);
  // This has to be an ASSERT: the next line reads through the result, which is valid only when
  // parsing succeeded. A failure leaves the test here instead of dereferencing an empty result.
  ASSERT_TRUE(statements.has_value());
  // Two means one raw CREATE and one SELECT. If the raw form had swallowed the rest of the input,
  // the count would be 1.
  EXPECT_EQ(statements->size(), 2u);
}

// Covers functions and procedures together, since they share parameters, bodies and options that
// may come in different orders. Many of the cases pin details that matter for writing the
// statement back as it was given: the order of the clauses, whether parentheses were present,
// which dollar tag was used, and whether PROC or PROCEDURE was written.
TEST(DdlStatements, Routines) {
  // Shared by the first four cases, each reading a different part of the same tree. The clauses
  // after RETURNS are recorded in the order written, so LANGUAGE, IMMUTABLE and AS give Language,
  // Determinism, As. The return type is not part of that list, and language_first is false because
  // LANGUAGE comes after RETURNS here.
  constexpr std::string_view kSql =
      "CREATE FUNCTION f() RETURNS INT LANGUAGE sql IMMUTABLE AS 'select 1'";
  // Some inputs differ slightly and must be told apart, others must meet. IN OUT and INOUT both
  // give InOut. A lone word in the parameter list is a type, so f(my_type) has a null name.
  // RETURNS TABLE with a column list is kept as text in returns_table_body, with a space put in
  // before "<"; without a list it is a custom type named TABLE. An @t variable in front of TABLE
  // belongs to that text. In the BEGIN ... END body of the MySQL procedure each statement is
  // parsed, so index 1 of Statements is SELECT 2.
  test::expect_json_cases({
      {kSql, D::Postgres, "/create_function/property_order",
       R"j(["Language","Determinism","As"])j"},
      {kSql, D::Postgres, "/create_function/body", R"j({"StringLiteral":"select 1"})j"},
      {kSql, D::Postgres, "/create_function/language_first", "false"},
      {kSql, D::Postgres, "/create_function/has_parens", "true"},
      {"CREATE FUNCTION f(a INT, OUT b TEXT DEFAULT 'x') RETURNS INT AS $$ SELECT 1 $$ LANGUAGE "
       "sql",
       D::Postgres, "/create_function/parameters/1/mode", R"j("Out")j"},
      {"CREATE FUNCTION f() RETURNS INT AS $body$ SELECT 1 $body$", D::Postgres,
       "/create_function/body/DollarQuoted/tag", R"j("body")j"},
      {"CREATE FUNCTION f(IN OUT x INT) RETURNS INT AS 'x'", D::Postgres,
       "/create_function/parameters/0/mode", R"j("InOut")j"},
      {"CREATE FUNCTION f(INOUT x INT) RETURNS INT AS 'x'", D::Postgres,
       "/create_function/parameters/0/mode", R"j("InOut")j"},
      {"CREATE FUNCTION f(my_type) RETURNS INT AS 'x'", D::Postgres,
       "/create_function/parameters/0/name", "null"},
      {"CREATE FUNCTION f RETURNS INT AS 'x'", G, "/create_function/has_parens", "false"},
      {"CREATE FUNCTION f() RETURNS TABLE<a INT64, b STRING> AS (SELECT 1, 'x')", D::BigQuery,
       "/create_function/returns_table_body", R"j("TABLE <a INT64, b STRING>")j"},
      {"CREATE FUNCTION f() RETURNS TABLE (a INT) AS 'x'", D::Postgres,
       "/create_function/returns_table_body", R"j("TABLE (a INT)")j"},
      {"CREATE FUNCTION f() RETURNS TABLE AS 'x'", G, "/create_function/return_type",
       R"j({"data_type":"custom","name":"TABLE"})j"},
      {"CREATE FUNCTION f() RETURNS @t TABLE (id INT, name VARCHAR(10)) AS BEGIN RETURN END",
       D::TSql, "/create_function/returns_table_body",
       R"j("@t TABLE (id INT, name VARCHAR(10))")j"},
      {"CREATE FUNCTION f() RETURNS INT STRICT SECURITY DEFINER SET search_path = public AS 'x'",
       D::Postgres, "/create_function/property_order", R"j(["NullInput","Security","Set","As"])j"},
      {"CREATE FUNCTION f() RETURNS INT SET a FROM CURRENT AS 'x'", D::Postgres,
       "/create_function/set_options/0/value", R"j("FromCurrent")j"},
      {"CREATE FUNCTION f(x INT) RETURNS INT DETERMINISTIC READS SQL DATA RETURN x + 1", D::MySql,
       "/create_function/sql_data_access", R"j("ReadsSqlData")j"},
      {"CREATE TEMPORARY FUNCTION f(x INT64) AS (x * 2)", D::BigQuery, "/create_function/temporary",
       "true"},
      {"CREATE TABLE FUNCTION f() AS SELECT 1", D::BigQuery, "/create_function/is_table_function",
       "true"},
      {"CREATE PROCEDURE p @a INT, @b VARCHAR(10) = 'x' AS SELECT 1", D::TSql,
       "/create_procedure/parameters/1/name/name", R"j("@b")j"},
      {"CREATE PROC p WITH EXECUTE AS OWNER, RECOMPILE AS SELECT 1", D::TSql,
       "/create_procedure/with_options", R"j(["EXECUTE AS OWNER","RECOMPILE"])j"},
      {"CREATE PROC p AS SELECT 1", D::TSql, "/create_procedure/use_proc_keyword", "true"},
      {"CREATE PROCEDURE p(a INT) LANGUAGE plpgsql AS $$ BEGIN NULL; END $$", D::Postgres,
       "/create_procedure/language", R"j("plpgsql")j"},
      {"CREATE PROCEDURE p() AS BEGIN SELECT 1; SELECT 2; END", D::MySql,
       "/create_procedure/body/Statements/1/select/expressions/0/literal/value", R"j("2")j"},
  });
  // A SET option takes its value after = or TO, or uses FROM CURRENT as in the table above. Here
  // the key a is followed directly by 1, which fits none of these, so the parser stops instead of
  // guessing that a separator was meant.
  EXPECT_EQ(test::error_of("CREATE FUNCTION f() RETURNS INT SET a 1 AS 'x'", D::Postgres),
            "Expected = or TO after SET key");
  // FROM leads to a single form, FROM CURRENT, recorded as the value FromCurrent. Another word
  // after it is an error and is not read as a value.
  EXPECT_EQ(test::error_of("CREATE FUNCTION f() RETURNS INT SET a FROM x", D::Postgres),
            "Expected CURRENT after FROM in SET option");
  // A column list opened with "<" has to be closed with ">". After a INT64 the parser meets AS,
  // which neither continues the list nor closes it. Without this check the rest of the statement
  // could be taken into the text of the return type.
  EXPECT_EQ(test::error_of("CREATE FUNCTION f() RETURNS TABLE<a INT64 AS 'x'", D::BigQuery),
            "Expected > after TABLE column definitions");
}

// Triggers differ by dialect in what may be left out, so the SQLite and Postgres cases are best
// read against each other. Types and domains share the create_type node and are told apart by the
// key under definition: Enum, Composite, Range or Domain.
TEST(DdlStatements, TriggersTypesDomains) {
  // One trigger that carries most of the Postgres clauses, read by the first six cases. The events
  // form a list, so UPDATE OF a, b is at index 1 after INSERT, and its column b is at index 1
  // within Update. In REFERENCING the word TABLE decides the field: NEW TABLE AS n fills
  // new_table, while OLD AS o, without TABLE, fills old_row.
  constexpr std::string_view kTrigger =
      "CREATE OR REPLACE TRIGGER tr AFTER INSERT OR UPDATE OF a, b ON s.t REFERENCING NEW TABLE AS "
      "n OLD AS o "
      "FOR EACH ROW WHEN (1 = 1) EXECUTE FUNCTION f(1, 'x')";
  // In SQLite the WHEN condition may stand with or without parentheses, and both spellings give
  // the same gt node. In (NEW.a > 0) OR old.b the closing parenthesis must not end the condition;
  // the path through or/right proves that the second operand was read. A BEGIN block is kept as
  // text rebuilt from tokens, hence the space before the semicolon in "DELETE FROM t ;". For
  // Postgres, a trigger with no FOR EACH is a Statement trigger. In the domain cases DEFAULT is
  // not counted among the constraints, so CHECK is at index 0 and NOT NULL at index 1.
  test::expect_json_cases({
      {kTrigger, D::Postgres, "/create_trigger/timing", R"j("After")j"},
      {kTrigger, D::Postgres, "/create_trigger/events/1/Update/1/name", R"j("b")j"},
      {kTrigger, D::Postgres, "/create_trigger/referencing/new_table/name", R"j("n")j"},
      {kTrigger, D::Postgres, "/create_trigger/referencing/old_row/name", R"j("o")j"},
      {kTrigger, D::Postgres, "/create_trigger/for_each", R"j("Row")j"},
      {kTrigger, D::Postgres, "/create_trigger/body/Execute/args/1/literal/value", R"j("x")j"},
      {"CREATE TRIGGER tr INSTEAD OF DELETE ON v BEGIN DELETE FROM t; END", D::Sqlite,
       "/create_trigger/body", R"j({"Block":"DELETE FROM t ;"})j"},
      {"CREATE TRIGGER tr AFTER INSERT ON t WHEN NEW.a > 0 BEGIN SELECT 1; END", D::Sqlite,
       "/create_trigger/when/gt/left/column/table/name", R"j("NEW")j"},
      {"CREATE TRIGGER tr AFTER INSERT ON t WHEN (NEW.a > 0) BEGIN SELECT 1; END", D::Sqlite,
       "/create_trigger/when/gt/left/column/table/name", R"j("NEW")j"},
      {"CREATE TRIGGER tr AFTER INSERT ON t WHEN (NEW.a > 0) OR old.b BEGIN SELECT 1; END",
       D::Sqlite, "/create_trigger/when/or/right/column/table/name", R"j("old")j"},
      {"CREATE TRIGGER tr BEFORE TRUNCATE ON t EXECUTE PROCEDURE f()", D::Postgres,
       "/create_trigger/for_each", R"j("Statement")j"},
      // SQLite: row triggers whether or not FOR EACH ROW is written; BEFORE unless a timing is.
      {"CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END", D::Sqlite,
       "/create_trigger/for_each", R"j("Row")j"},
      {"CREATE TRIGGER IF NOT EXISTS tr UPDATE OF a ON t BEGIN SELECT 1; END", D::Sqlite,
       "/create_trigger/timing", R"j("Before")j"},
      {"CREATE TRIGGER IF NOT EXISTS tr DELETE ON t BEGIN SELECT 1; END", D::Sqlite,
       "/create_trigger/if_not_exists", "true"},
      {"CREATE CONSTRAINT TRIGGER tr AFTER INSERT ON t DEFERRABLE INITIALLY DEFERRED FOR EACH ROW "
       "EXECUTE FUNCTION f()",
       D::Postgres, "/create_trigger/initially_deferred", "true"},
      {"CREATE TYPE s.mood AS ENUM ('sad', 'ok')", D::Postgres, "/create_type/definition/Enum",
       R"j(["sad","ok"])j"},
      {"CREATE TYPE pair AS (a INT, b TEXT COLLATE c)", D::Postgres,
       "/create_type/definition/Composite/1/collate/name", R"j("c")j"},
      {"CREATE TYPE r AS RANGE (SUBTYPE = float8, SUBTYPE_DIFF = float8mi)", D::Postgres,
       "/create_type/definition/Range/subtype_diff", R"j("float8mi")j"},
      {"CREATE DOMAIN pos AS INT DEFAULT 1 CONSTRAINT c CHECK (VALUE > 0) NOT NULL", D::Postgres,
       "/create_type/definition/Domain/constraints/1/check/is_null/not", "true"},
      {"CREATE DOMAIN pos AS INT DEFAULT 1 CONSTRAINT c CHECK (VALUE > 0) NOT NULL", D::Postgres,
       "/create_type/definition/Domain/constraints/0/name/name", R"j("c")j"},
  });
  // The counterpart of the SQLite cases above, where a missing timing means BEFORE. Postgres has
  // no such default, so going straight from the trigger name to ON is an error.
  EXPECT_EQ(test::error_of("CREATE TRIGGER tr ON t EXECUTE FUNCTION f()", D::Postgres),
            "Expected BEFORE, AFTER, or INSTEAD OF in trigger");
  // The body has to begin with EXECUTE or BEGIN. A bare SELECT after the table name is refused, so
  // it cannot become the trigger's body or a separate statement.
  EXPECT_EQ(test::error_of("CREATE TRIGGER tr AFTER INSERT ON t SELECT 1", D::Postgres),
            "Expected EXECUTE or BEGIN in trigger body");
  // After AS the parser accepts ENUM, RANGE or an opening parenthesis for a composite type. OBJECT
  // is none of these, and the error comes at that word, before its column list is read.
  EXPECT_EQ(test::error_of("CREATE TYPE t AS OBJECT (a INT)", D::Postgres),
            "Expected ENUM, composite type definition, or RANGE after AS");
  // An enum needs at least one label here: after the opening parenthesis a string must follow, so
  // an empty list fails at the closing one. Only the start of the message is compared, which
  // leaves its remaining text free to change.
  EXPECT_TRUE(test::error_of("CREATE TYPE t AS ENUM ()", D::Postgres)
                  .starts_with("Expected String, got RParen"));
}

// Covers options in the places a dialect allows them: before VIEW, between the name and AS, at the
// start of the query, and after it. The risk is at the edges, where an option can be mistaken for
// part of the query or the other way round, as with LOCKING ROW FOR ACCESS in front of a SELECT
// and WITH NO SCHEMA BINDING behind one.
TEST(DdlStatements, Views) {
  // The MySQL prefix values are not treated alike: merge is stored as MERGE, INVOKER becomes the
  // value Invoker, and the definer admin keeps its case. A view with no AS part still has a query
  // field, holding {"null":null}, both for a bare CREATE VIEW v and for the Spark form with USING.
  // A Spark column may carry a type and a comment together. In the StarRocks refresh clause the
  // words IMMEDIATE ASYNC are joined into one method, and INTERVAL 1 DAY is split, with 1 in every
  // and DAY in unit.
  test::expect_json_cases({
      {"CREATE ALGORITHM = merge DEFINER = admin SQL SECURITY INVOKER VIEW v AS SELECT 1", D::MySql,
       "/create_view/algorithm", R"j("MERGE")j"},
      {"CREATE ALGORITHM = merge DEFINER = admin SQL SECURITY INVOKER VIEW v AS SELECT 1", D::MySql,
       "/create_view/definer", R"j("admin")j"},
      {"CREATE ALGORITHM = merge DEFINER = admin SQL SECURITY INVOKER VIEW v AS SELECT 1", D::MySql,
       "/create_view/security", R"j("Invoker")j"},
      {"CREATE VIEW v (a COMMENT 'x', b) AS SELECT 1, 2", D::Hive, "/create_view/columns/0/comment",
       R"j("x")j"},
      {"CREATE VIEW v AS (SELECT 1)", G, "/create_view/query_parenthesized", "true"},
      {"CREATE VIEW v AS WITH c AS (SELECT 1) SELECT * FROM c", G,
       "/create_view/query/select/with/ctes/0/alias/name", R"j("c")j"},
      {"CREATE VIEW v SECURITY DEFINER AS SELECT 1", G, "/create_view/security_sql_style", "false"},
      {"CREATE SECURE VIEW v COPY GRANTS COMMENT = 'c' TAG (a = 'b') AS SELECT 1", D::Snowflake,
       "/create_view/tags", R"j([["a","b"]])j"},
      {"CREATE VIEW v OPTIONS (description = 'd') AS SELECT 1", D::BigQuery,
       "/create_view/options/0/eq/right/literal/value", R"j("d")j"},
      {"CREATE VIEW v AS LOCKING ROW FOR ACCESS SELECT 1", D::Teradata,
       "/create_view/locking_access", R"j("ACCESS")j"},
      {"CREATE VIEW v AS SELECT 1 WITH NO SCHEMA BINDING", D::Redshift,
       "/create_view/no_schema_binding", "true"},
      {"CREATE MATERIALIZED VIEW mv TO t AS SELECT 1", D::ClickHouse,
       "/create_view/to_table/name/name", R"j("t")j"},
      {"CREATE VIEW v", G, "/create_view/query", R"j({"null":null})j"},
      {"CREATE OR REPLACE TEMPORARY VIEW v USING parquet OPTIONS (path '/x')", D::Spark,
       "/create_view/table_properties/1/properties/data_source_options", "true"},
      {"CREATE TEMPORARY VIEW v (a INT, b STRING COMMENT 'x') USING parquet", D::Spark,
       "/create_view/columns/1/data_type/data_type", R"j("string")j"},
      {"CREATE TEMPORARY VIEW v (a INT, b STRING COMMENT 'x') USING parquet", D::Spark,
       "/create_view/columns/1/comment", R"j("x")j"},
      {"CREATE TEMPORARY VIEW v USING parquet OPTIONS (path '/x')", D::Spark, "/create_view/query",
       R"j({"null":null})j"},
      {"CREATE MATERIALIZED VIEW mv REFRESH IMMEDIATE ASYNC START ('2024-01-01') EVERY (INTERVAL "
       "1 DAY) AS SELECT 1",
       D::StarRocks, "/create_view/refresh",
       R"j({"every":{"literal":{"literal_type":"number","value":"1"}},"kind":null,"method":"IMMEDIATE ASYNC","starts":{"literal":{"literal_type":"string","value":"2024-01-01"}},"unit":"DAY"})j"},
  });
  // EVERY takes an interval, and the INTERVAL keyword is required. (1 DAY) fails at the 1,
  // although the number and the unit are those of the accepted case above. The check covers only
  // the start of the message.
  EXPECT_TRUE(test::error_of("CREATE MATERIALIZED VIEW mv REFRESH ASYNC EVERY (1 DAY) AS SELECT 1",
                             D::StarRocks)
                  .starts_with("Expected Interval"));
}

// Four kinds of object with small grammars but many optional parts. What needs care is how a
// missing or bare part is stored, since an empty string, a None value and a property that was
// never written have to stay distinct.
TEST(DdlStatements, IndexSchemaDatabaseSequence) {
  // With no index name, ON must not be taken for one, and the name is an empty string. An indexed
  // expression is stored as text in the column name, here my_fn(a), with its operator class apart.
  // MySQL index options become pairs: the = is optional, COMMENT keeps its quotes, and INVISIBLE,
  // which has no value, pairs with "". A filegroup loses its brackets, but ps([d]) keeps those
  // inside the parentheses. For sequences, NO MAXVALUE still appears in property_order as Maxvalue
  // while the field holds None, and INCREMENT BY -2 gives the number -2, sign included.
  test::expect_json_cases({
      {"CREATE INDEX CONCURRENTLY IF NOT EXISTS ON t (a)", D::Postgres, "/create_index/name/name",
       R"j("")j"},
      {"CREATE INDEX i ON t USING gin (my_fn(a) text_ops DESC NULLS LAST)", D::Postgres,
       "/create_index/columns/0",
       R"j({"asc":false,"column":{"name":"my_fn(a)","quoted":false,"trailing_comments":[]},"desc":true,"nulls_first":false,"opclass":"text_ops"})j"},
      {"CREATE INDEX i ON t (a) INCLUDE (b) WITH (fillfactor = 70) WHERE a > 0", D::Postgres,
       "/create_index/with_options", R"j([["fillfactor","70"]])j"},
      {"CREATE INDEX i ON t (a) KEY_BLOCK_SIZE 4 COMMENT 'c' INVISIBLE ALGORITHM = INPLACE",
       D::MySql, "/create_index/index_options",
       R"j([["KEY_BLOCK_SIZE","4"],["COMMENT","'c'"],["INVISIBLE",""],["ALGORITHM","INPLACE"]])j"},
      {"CREATE TABLE t (a INT, KEY k (a) USING BTREE KEY_BLOCK_SIZE = 8)", D::MySql,
       "/create_table/constraints/0/Index/modifiers/key_block_size", R"j("8")j"},
      {"CREATE INDEX i ON t (a) ON [PRIMARY]", D::TSql, "/create_index/on_filegroup",
       R"j("PRIMARY")j"},
      {"CREATE INDEX i ON t (a) ON ps ([d])", D::TSql, "/create_index/on_filegroup",
       R"j("ps([d])")j"},
      {"CREATE SCHEMA IF NOT EXISTS s AUTHORIZATION u", G, "/create_schema/authorization/name",
       R"j("u")j"},
      {"CREATE SCHEMA s CLONE src AT (OFFSET => -60)", D::Snowflake,
       "/create_schema/at_clause/raw/sql", R"j("AT (OFFSET => -60)")j"},
      {"CREATE SCHEMA s DEFAULT COLLATE 'und:ci'", D::BigQuery,
       "/create_schema/properties/0/collate_property/default", R"j({"boolean":{"value":true}})j"},
      {"CREATE DATABASE d OWNER = u TEMPLATE template0 ENCODING 'UTF8'", D::Postgres,
       "/create_database/options",
       R"j([{"Owner":{"name":"u","quoted":false,"trailing_comments":[]}},{"Template":{"name":"template0","quoted":false,"trailing_comments":[]}},{"Encoding":"UTF8"}])j"},
      {"CREATE DATABASE IF NOT EXISTS d CHARACTER SET = utf8mb4 COLLATE utf8mb4_bin", D::MySql,
       "/create_database/options", R"j([{"CharacterSet":"utf8mb4"},{"Collate":"utf8mb4_bin"}])j"},
      {"CREATE SEQUENCE s START WITH 10 INCREMENT BY -2 MINVALUE 1 NO MAXVALUE CACHE 5 NO CYCLE "
       "OWNED BY t.c",
       D::Postgres, "/create_sequence/property_order",
       R"j(["Start","Increment","Minvalue","Maxvalue","Cache","NoCycle","OwnedBy"])j"},
      {"CREATE SEQUENCE s START WITH 10 INCREMENT BY -2", D::Postgres, "/create_sequence/increment",
       "-2"},
      {"CREATE SEQUENCE s NO MAXVALUE", D::Postgres, "/create_sequence/maxvalue", R"j("None")j"},
      {"CREATE SEQUENCE s START = 1 INCREMENT = 1 ORDER COMMENT = 'ids'", D::Snowflake,
       "/create_sequence/comment", R"j("ids")j"},
      {"CREATE TEMPORARY SEQUENCE s", D::Postgres, "/create_sequence/temporary", "true"},
  });
  // The value of COMMENT must be a string literal. VISIBLE must not be taken as the comment's
  // text, nor may COMMENT be stored as an option without a value in the way INVISIBLE is in the
  // table above.
  EXPECT_EQ(test::error_of("CREATE INDEX i ON t (a) COMMENT VISIBLE", D::MySql),
            "Expected a string after COMMENT");
  // Once = has been read, a value has to follow. Input that ends there gives an error that says
  // so, and not a pair with an empty value, which is how an option written without a value is
  // recorded.
  EXPECT_EQ(test::error_of("CREATE INDEX i ON t (a) ALGORITHM =", D::MySql),
            "Expected a value for the index option, got end of input");
}

// Each kind of object has its own node, with a few that share one: DROP DOMAIN goes to drop_type,
// and a ClickHouse DICTIONARY goes to drop_table with the word kept in table_modifier. The kinds
// without a node are stored under /command/this, unlike their CREATE forms, which use /raw/sql.
TEST(DdlStatements, Drop) {
  // f() and f are different requests: the first gives an empty parameter list, the second null,
  // and Postgres uses the list to choose between overloads. CASCADE CONSTRAINTS sets
  // cascade_constraints and leaves cascade false, so the two flags must not be merged. RESTRICT is
  // read but shows up only as cascade being false. Qualified names are stored in two ways: a table
  // has a separate schema, so b is found under names/1/schema, while an index or namespace keeps
  // the whole name in one string, as in "s.i" and "a.b".
  test::expect_json_cases({
      {"DROP TABLE IF EXISTS a, b.c CASCADE", G, "/drop_table/names/1/schema/name", R"j("b")j"},
      {"DROP TABLE IF EXISTS a, b.c CASCADE", G, "/drop_table/cascade", "true"},
      {"DROP TABLE t CASCADE CONSTRAINTS PURGE", D::Oracle, "/drop_table/cascade_constraints",
       "true"},
      {"DROP TABLE t CASCADE CONSTRAINTS PURGE", D::Oracle, "/drop_table/cascade", "false"},
      {"DROP FUNCTION f()", D::Postgres, "/drop_function/parameters", "[]"},
      {"DROP FUNCTION f", D::Postgres, "/drop_function/parameters", "null"},
      {"DROP PROCEDURE p(INT, TEXT)", D::Postgres, "/drop_procedure/parameters/1/data_type",
       R"j("text")j"},
      {"DROP INDEX CONCURRENTLY IF EXISTS s.i ON t", D::Postgres, "/drop_index/name/name",
       R"j("s.i")j"},
      {"DROP MATERIALIZED VIEW v", G, "/drop_view/materialized", "true"},
      {"DROP VIEW IF EXISTS s.v", G, "/drop_view/if_exists", "true"},
      {"DROP DOMAIN d CASCADE", D::Postgres, "/drop_type/cascade", "true"},
      {"DROP SCHEMA IF EXISTS s RESTRICT", G, "/drop_schema/cascade", "false"},
      {"DROP DATABASE IF EXISTS d", G, "/drop_database/if_exists", "true"},
      {"DROP SEQUENCE s CASCADE", G, "/drop_sequence/cascade", "true"},
      {"DROP TRIGGER IF EXISTS tr ON t", D::Postgres, "/drop_trigger/table/name/name", R"j("t")j"},
      {"DROP NAMESPACE IF EXISTS a.b", D::Spark, "/drop_namespace/name/name", R"j("a.b")j"},
      {"DROP TEMPORARY TABLE IF EXISTS t", D::MySql, "/drop_table/temporary", "true"},
      {"DROP TABLE db.t ON CLUSTER c SYNC", D::ClickHouse,
       "/drop_table/on_cluster/this/identifier/name", R"j("c")j"},
      {"DROP TABLE db.t ON CLUSTER c SYNC", D::ClickHouse, "/drop_table/sync", "true"},
      {"DROP DICTIONARY IF EXISTS db.d", D::ClickHouse, "/drop_table/table_modifier",
       R"j("DICTIONARY")j"},
      {"DROP DATABASE db ON CLUSTER c", D::ClickHouse,
       "/drop_database/on_cluster/this/identifier/name", R"j("c")j"},
      {"DROP VIEW v ON CLUSTER c", D::ClickHouse, "/drop_view/on_cluster/this/identifier/name",
       R"j("c")j"},
      // Objects kept as text, as their CREATE is.
      {"DROP STAGE IF EXISTS db.s", D::Snowflake, "/command/this",
       R"j("DROP STAGE IF EXISTS db.s")j"},
      {"DROP FILE FORMAT f", D::Snowflake, "/command/this", R"j("DROP FILE FORMAT f")j"},
      {"DROP EXTENSION IF EXISTS a, b CASCADE", D::Postgres, "/command/this",
       R"j("DROP EXTENSION IF EXISTS a, b CASCADE")j"},
  });
  // The flags left at their defaults stay out of the JSON form.
  EXPECT_TRUE(test::json_at("DROP TABLE t", G, "/drop_table/temporary").starts_with("missing"));
  // No dialect is passed, so this runs with the helper's default. The message ends with the kind
  // of token that was met, Var, and not with the word WIDGET. The adjacent literals join into one
  // string, so the space at the end of each piece is part of the text compared.
  EXPECT_EQ(test::error_of("DROP WIDGET u"),
            "Expected TABLE, VIEW, INDEX, SCHEMA, DATABASE, FUNCTION, PROCEDURE, SEQUENCE, "
            "TRIGGER, TYPE, or NAMESPACE "
            "after DROP, got Var");
  // CONCURRENTLY comes before IF EXISTS; after it, the rest is not a second statement.
  EXPECT_TRUE(test::error_of("DROP INDEX IF EXISTS CONCURRENTLY i", D::Postgres)
                  .starts_with("Expected Semicolon"));
}

// An ALTER TABLE holds a list of actions, and the number after actions in a path says which one is
// checked. What applies to the statement as a whole, such as with_check, lock and on_cluster, is
// stored beside that list. A comma has several meanings here: it can start another action,
// continue the current one, or introduce a statement option, and the cases below pin each of
// these.
TEST(DdlStatements, Alter) {
  // ADD COLUMN a INT, b INT, COLUMN c INT gives three AddColumn actions, so c is at index 2
  // whether or not COLUMN is repeated. In Hive, two PARTITION clauses after one DROP are a single
  // action with two partitions; in ClickHouse, a repeated DROP starts a second action. After SET,
  // the next tokens choose the action: parentheses give SetOptions, name = value gives
  // SetProperty, and words alone, such as LOGGED, give SetAttribute. T-SQL's ALTER COLUMN a INT
  // ends in the same SetDataType as the longer spelling. RESTART WITH 5 stores 5, a bare RESTART
  // stores null, and so does OWNED BY NONE.
  test::expect_json_cases({
      {"ALTER TABLE IF EXISTS ONLY t ADD COLUMN a INT, b INT, COLUMN c INT", D::Postgres,
       "/alter_table/actions/2/AddColumn/column/name/name", R"j("c")j"},
      {"ALTER TABLE IF EXISTS ONLY t ADD COLUMN a INT", D::Postgres, "/alter_table/name/only",
       "true"},
      {"ALTER TABLE t ADD COLUMN a INT FIRST", D::MySql,
       "/alter_table/actions/0/AddColumn/position", R"j("First")j"},
      {"ALTER TABLE t ADD COLUMN a INT AFTER b", D::MySql,
       "/alter_table/actions/0/AddColumn/position/After/name", R"j("b")j"},
      {"ALTER TABLE t ADD CONSTRAINT fk FOREIGN KEY (a) REFERENCES s (b)", G,
       "/alter_table/actions/0/AddConstraint/ForeignKey/name/name", R"j("fk")j"},
      {"ALTER TABLE t ADD UNIQUE KEY uk (a)", D::MySql,
       "/alter_table/actions/0/AddConstraint/Index/kind", R"j("UNIQUE")j"},
      {"ALTER TABLE t ADD COLUMNS (a INT, b STRING) CASCADE", D::Hive,
       "/alter_table/actions/0/AddColumns/cascade", "true"},
      {"ALTER TABLE t ALTER COLUMN a SET DATA TYPE BIGINT", G,
       "/alter_table/actions/0/AlterColumn/action/SetDataType/data_type/data_type",
       R"j("big_int")j"},
      {"ALTER TABLE t ALTER COLUMN a TYPE BIGINT USING a::BIGINT", D::Postgres,
       "/alter_table/actions/0/AlterColumn/action/SetDataType/using/cast/to/data_type",
       R"j("big_int")j"},
      {"ALTER TABLE t ALTER a SET DEFAULT 1", G,
       "/alter_table/actions/0/AlterColumn/action/SetDefault/literal/value", R"j("1")j"},
      {"ALTER TABLE t ALTER COLUMN a DROP NOT NULL", G, "/alter_table/actions/0/AlterColumn/action",
       R"j("DropNotNull")j"},
      {"ALTER TABLE t ALTER COLUMN a INT", D::TSql,
       "/alter_table/actions/0/AlterColumn/action/SetDataType/data_type/data_type", R"j("int")j"},
      {"ALTER TABLE t DROP COLUMN IF EXISTS a CASCADE", G,
       "/alter_table/actions/0/DropColumn/if_exists", "true"},
      {"ALTER TABLE t DROP CONSTRAINT IF EXISTS c", D::Postgres,
       "/alter_table/actions/0/DropConstraint/if_exists", "true"},
      {"ALTER TABLE t DROP FOREIGN KEY fk", D::MySql,
       "/alter_table/actions/0/DropForeignKey/name/name", R"j("fk")j"},
      {"ALTER TABLE t RENAME COLUMN a TO b", G, "/alter_table/actions/0/RenameColumn/new_name/name",
       R"j("b")j"},
      {"ALTER TABLE t RENAME TO s.u", G, "/alter_table/actions/0/RenameTable/schema/name",
       R"j("s")j"},
      {"ALTER TABLE t MODIFY COLUMN a VARCHAR(10)", D::MySql,
       "/alter_table/actions/0/AlterColumn/use_modify_keyword", "true"},
      {"ALTER TABLE t CHANGE COLUMN a b BIGINT COMMENT 'x'", D::Hive,
       "/alter_table/actions/0/ChangeColumn/comment", R"j("x")j"},
      {"ALTER TABLE t SWAP WITH u", D::Snowflake, "/alter_table/actions/0/SwapWith/name/name",
       R"j("u")j"},
      {"ALTER TABLE t MODIFY COLUMN c VARCHAR(10) COLLATE utf8mb4_bin", D::MySql,
       "/alter_table/actions/0/AlterColumn/action/SetDataType/collate", R"j("utf8mb4_bin")j"},
      {"ALTER TABLE t REPLACE PARTITION ID '2024' FROM src", D::ClickHouse,
       "/alter_table/actions/0/ReplacePartition/partition/raw/sql", R"j("ID '2024'")j"},
      {"ALTER TABLE t REPLACE PARTITION ID 5", D::ClickHouse,
       "/alter_table/actions/0/ReplacePartition/partition/raw/sql", R"j("ID ?")j"},
      {"ALTER TABLE t REPLACE PARTITION ALL FROM src", D::ClickHouse,
       "/alter_table/actions/0/ReplacePartition/source/table/name/name", R"j("src")j"},
      {"ALTER TABLE t SET (DATA_DELETION = ON (FILTER_COLUMN = ts, RETENTION_PERIOD = 1 YEAR))",
       D::TSql, "/alter_table/actions/0/SetOptions/expressions/0/data_deletion_property",
       R"j({"filter_column":{"column":{"join_mark":false,"name":{"name":"ts","quoted":false,"trailing_comments":[]},"table":null,"trailing_comments":[]}},"on":{"boolean":{"value":true}},"retention_period":{"var":{"this":"1 YEAR"}}})j"},
      {"ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = INFINITE))", D::TSql,
       "/alter_table/actions/0/SetOptions/expressions/0/with_system_versioning_property/"
       "retention_period/var/this",
       R"j("INFINITE")j"},
      {"ALTER TABLE t UNSET TBLPROPERTIES IF EXISTS ('a', b.c)", D::Hive,
       "/alter_table/actions/0/UnsetTableProperties/properties/1/column/table/name", R"j("b")j"},
      {"ALTER TABLE t UNSET TBLPROPERTIES IF EXISTS ('a', b.c)", D::Hive,
       "/alter_table/actions/0/UnsetTableProperties/if_exists", "true"},
      {"ALTER TABLE t SET SERDEPROPERTIES ('field.delim' = ',')", D::Hive,
       "/alter_table/actions/0/SetSerde/properties/0/eq/right/literal/value", R"j(",")j"},
      {"ALTER TABLE t SET SERDE 'org.x.S' WITH SERDEPROPERTIES ('a' = 'b')", D::Hive,
       "/alter_table/actions/0/SetSerde/serde", R"j("org.x.S")j"},
      {"ALTER TABLE t SET FILEFORMAT PARQUET", D::Spark,
       "/alter_table/actions/0/SetFileFormat/format", R"j("PARQUET")j"},
      {"ALTER TABLE t ALTER COLUMN c SET OPTIONS (description = 'x')", D::BigQuery,
       "/alter_table/actions/0/AlterColumn/action/SetOptions/0/eq/right/literal/value", R"j("x")j"},
      {"ALTER TABLE t SET TBLPROPERTIES ('k' = 'v')", D::Databricks,
       "/alter_table/actions/0/SetTableProperties/properties/0/1/literal/value", R"j("v")j"},
      {"ALTER TABLE t CLUSTER BY (a, b DESC)", D::Snowflake,
       "/alter_table/actions/0/ClusterBy/expressions/1/ordered/desc", "true"},
      {"ALTER TABLE t WITH CHECK ADD CONSTRAINT c CHECK (a > 0)", D::TSql,
       "/alter_table/with_check", R"j("WITH CHECK")j"},
      {"ALTER TABLE t DROP COLUMN a, ALGORITHM = inplace, LOCK = none", D::MySql,
       "/alter_table/lock", R"j("NONE")j"},
      {"ALTER TABLE t ON CLUSTER c DROP COLUMN a", D::ClickHouse,
       "/alter_table/on_cluster/this/identifier/name", R"j("c")j"},
      {"ALTER INDEX i RENAME TO j", D::Postgres, "/alter_index/actions/0/Rename/name", R"j("j")j"},
      {"ALTER WAREHOUSE w SET WAREHOUSE_SIZE = 'SMALL'", D::Snowflake, "/command/this",
       R"j("ALTER WAREHOUSE w SET WAREHOUSE_SIZE='SMALL'")j"},
      {"ALTER TABLE t SET (fillfactor = 70, autovacuum_enabled = false)", D::Postgres,
       "/alter_table/actions/0/SetOptions/expressions/1/eq/left/column/name/name",
       R"j("autovacuum_enabled")j"},
      {"ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.h))", D::TSql,
       "/alter_table/actions/0/SetOptions/expressions/0/with_system_versioning_property/this/table/"
       "name/name",
       R"j("h")j"},
      {"ALTER TABLE t SET TAG gov.pii = 'high', cost = 'x'", D::Snowflake,
       "/alter_table/actions/0/SetTag/expressions/0/0", R"j("gov.pii")j"},
      {"ALTER TABLE t UNSET TAG gov.pii", D::Snowflake, "/alter_table/actions/0/UnsetTag/names",
       R"j(["gov.pii"])j"},
      {"ALTER TABLE t SET STAGE_FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = ',' NULL_IF = ('', "
       "'NA'))",
       D::Snowflake,
       "/alter_table/actions/0/SetStageFileFormat/options/tuple/expressions/2/property/value/tuple/"
       "expressions/1/literal/value",
       R"j("NA")j"},
      {"ALTER TABLE t SET STAGE_COPY_OPTIONS = (PURGE = TRUE)", D::Snowflake,
       "/alter_table/actions/0/SetStageCopyOptions/options/tuple/expressions/0/property/value",
       R"j({"boolean":{"value":true}})j"},
      {"ALTER TABLE t SET LOGGED", D::Postgres, "/alter_table/actions/0/SetAttribute/attribute",
       R"j("LOGGED")j"},
      {"ALTER TABLE t SET ACCESS METHOD heap", D::Postgres,
       "/alter_table/actions/0/SetAttribute/attribute", R"j("ACCESS METHOD heap")j"},
      {"ALTER TABLE t SET AUTHORIZATION ROLE admin", D::Snowflake,
       "/alter_table/actions/0/SetAttribute/attribute", R"j("AUTHORIZATION ROLE admin")j"},
      {"ALTER TABLE t SET DATA_RETENTION_TIME_IN_DAYS = 1", D::Snowflake,
       "/alter_table/actions/0/SetProperty/properties/0/0", R"j("DATA_RETENTION_TIME_IN_DAYS")j"},
      {"ALTER TABLE t SET PROPERTIES 'x' = DEFAULT", D::Trino,
       "/alter_table/actions/0/SetProperty/properties/0/1/var/this", R"j("DEFAULT")j"},
      {"ALTER TABLE t SET TABLE PROPERTIES ('a' = 'b')", D::Athena,
       "/alter_table/actions/0/SetTableProperties/properties/0/1/literal/value", R"j("b")j"},
      {"ALTER TABLE t SET LOCATION 's3://x'", D::Hive,
       "/alter_table/actions/0/SetLocation/location", R"j("s3://x")j"},
      {"ALTER TABLE t UNSET a, b", D::Snowflake, "/alter_table/actions/0/UnsetProperty/properties",
       R"j(["a","b"])j"},
      {"ALTER TABLE t ADD IF NOT EXISTS PARTITION (ds = '2024-01-01') LOCATION '/p'", D::Hive,
       "/alter_table/actions/0/AddPartition/location/literal/value", R"j("/p")j"},
      {"ALTER TABLE t ADD PARTITION (ds = '2024-01-01', hr = 1)", D::Hive,
       "/alter_table/actions/0/AddPartition/partition/partition/expressions/1/eq/right/literal/"
       "value",
       R"j("1")j"},
      {"ALTER TABLE t DROP IF EXISTS PARTITION (ds = '2024-01-01'), PARTITION (ds = '2024-01-02')",
       D::Hive, "/alter_table/actions/0/DropPartition/partitions/1/0/1/literal/value",
       R"j("2024-01-02")j"},
      {"ALTER TABLE t DROP PARTITION 'p1', DROP PARTITION ALL", D::ClickHouse,
       "/alter_table/actions/1/DropPartition/partitions/0/0/0/name", R"j("ALL")j"},
      {"ALTER VIEW v RENAME TO w", G, "/alter_view/actions/0/Rename/name/name", R"j("w")j"},
      {"ALTER VIEW v OWNER TO u", D::Postgres, "/alter_view/actions/0/OwnerTo/name", R"j("u")j"},
      {"ALTER VIEW v SET TBLPROPERTIES ('a' = 'b')", D::Spark,
       "/alter_view/actions/0/SetTblproperties", R"j([["a","b"]])j"},
      {"ALTER VIEW v UNSET TBLPROPERTIES ('a')", D::Spark,
       "/alter_view/actions/0/UnsetTblproperties", R"j(["a"])j"},
      {"ALTER VIEW v (a COMMENT 'x') AS SELECT 1", D::Snowflake, "/alter_view/columns/0/comment",
       R"j("x")j"},
      {"ALTER VIEW v ALTER COLUMN c SET DEFAULT 1", D::Postgres,
       "/alter_view/actions/0/AlterColumn/action/SetDefault/literal/value", R"j("1")j"},
      {"ALTER ALGORITHM = merge DEFINER = 'a'@'h' SQL SECURITY invoker VIEW v AS SELECT 1",
       D::MySql, "/alter_view/definer", R"j("'a'@'h'")j"},
      {"ALTER ALGORITHM = merge DEFINER = 'a'@'h' SQL SECURITY invoker VIEW v AS SELECT 1",
       D::MySql, "/alter_view/sql_security", R"j("INVOKER")j"},
      {"ALTER SEQUENCE IF EXISTS s RESTART WITH 5 INCREMENT BY 2 NO MAXVALUE", D::Postgres,
       "/alter_sequence/restart", "5"},
      {"ALTER SEQUENCE s RESTART", D::Postgres, "/alter_sequence/restart", "null"},
      {"ALTER SEQUENCE s OWNED BY NONE", D::Postgres, "/alter_sequence/owned_by", "null"},
  });
  // An unknown word after the table name is an error in the helper's default dialect. This differs
  // from ALTER WAREHOUSE in the table above, which is kept as text: once the statement is known to
  // be ALTER TABLE, its actions have to be recognised.
  EXPECT_EQ(test::error_of("ALTER TABLE t FOO"),
            "Expected ADD, DROP, RENAME, ALTER, SET, UNSET, SWAP, CLUSTER, or REPLACE in ALTER "
            "TABLE, got Var");
  // SET inside ALTER COLUMN is stricter than SET on the table itself. A name it does not know is
  // refused here, where the table form can store other names as properties or attributes.
  EXPECT_EQ(test::error_of("ALTER TABLE t ALTER COLUMN a SET FOO"),
            "Expected NOT NULL, DEFAULT, VISIBLE, or INVISIBLE after SET");
  // DROP inside ALTER COLUMN removes a property of the column, not the column. FOO must therefore
  // not be read as the name of something to drop.
  EXPECT_EQ(test::error_of("ALTER TABLE t ALTER COLUMN a DROP FOO"),
            "Expected NOT NULL or DEFAULT after DROP");
  // This is the MySQL action inside ALTER TABLE, not the separate ALTER INDEX statement that
  // Postgres uses for a rename. The index name i is read first, so the error is about the word
  // after it.
  EXPECT_EQ(test::error_of("ALTER TABLE t ALTER INDEX i FOO", D::MySql),
            "Expected VISIBLE or INVISIBLE after ALTER INDEX name");
  // ACCESS METHOD is a two-word attribute. Without the check for METHOD, heap would be read in its
  // place and the attribute would lose a word compared with the accepted "ACCESS METHOD heap".
  EXPECT_EQ(test::error_of("ALTER TABLE t SET ACCESS heap", D::Postgres),
            "Expected METHOD after ACCESS");
  // Views accept less than tables here: ALTER TABLE t UNSET a, b is a valid list of properties in
  // Snowflake, while a Spark view needs TBLPROPERTIES before its keys.
  EXPECT_EQ(test::error_of("ALTER VIEW v UNSET x", D::Spark), "Expected TBLPROPERTIES after UNSET");
  // REPLACE is followed by PARTITION and then by a partition given as ID, ALL or another
  // expression. A plain name right after REPLACE is refused, so x cannot pass for a partition or a
  // column.
  EXPECT_EQ(test::error_of("ALTER TABLE t REPLACE x", D::ClickHouse),
            "Expected PARTITION after REPLACE in ALTER TABLE");
  // Redshift's distribution styles and sort keys are closed lists.
  for (const auto& [sql, error] : std::vector<std::pair<std::string, std::string>>{
           {"ALTER TABLE t ALTER DISTSTYLE FOO",
            "Expected ALL, EVEN, AUTO, or KEY after DISTSTYLE"},
           {"ALTER TABLE t ALTER DISTSTYLE KEY a", "Expected DISTKEY after DISTSTYLE KEY"},
           {"ALTER TABLE t ALTER SORTKEY FOO", "Expected AUTO, NONE, or (columns) after SORTKEY"},
           {"ALTER TABLE t ALTER COMPOUND SORTKEY AUTO",
            "Expected (columns) after COMPOUND SORTKEY"},
       })
    EXPECT_TRUE(test::error_of(sql, D::Redshift).starts_with(error)) << sql;
}

}  // namespace ddl_statements_test
}  // namespace tessoran
