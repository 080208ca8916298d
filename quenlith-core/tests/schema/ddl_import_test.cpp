// Building schemas from CREATE TABLE text: columns, types, nullability, keys, errors and files.
#include "quenlith/schema/ddl_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "quenlith/schema/ddl_export.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace ddl_import_test {

namespace fs = std::filesystem;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// import the caller gets an empty schema, so the failure is recorded and a later tables.at()
// throws.
SchemaDefinition imported(std::string_view sql, SqlDialect dialect = SqlDialect::generic) {
  auto schema = schema_from_ddl(sql, dialect);
  EXPECT_TRUE(schema) << (schema ? "" : schema.error().message());
  return schema ? std::move(*schema) : SchemaDefinition{};
}

// Returns the marker "<imported>" when the import succeeds, so a test can require a failure
// without fixing its message by comparing against the marker.
std::string import_error(std::string_view sql, SqlDialect dialect = SqlDialect::generic) {
  auto schema = schema_from_ddl(sql, dialect);
  return schema ? "<imported>" : schema.error().message();
}

// The export is not the input text again: VARCHAR(100) loses its length, TEXT is stored as
// VARCHAR, and the inline PRIMARY KEY becomes NOT NULL on the column plus a key line at the end.
TEST(DdlImport, ReadsColumnsNullabilityAndKeysAndExportsTheFixedLayout) {
  const SchemaDefinition schema =
      imported("CREATE TABLE t (id INT PRIMARY KEY, name VARCHAR(100) NOT NULL, note TEXT)");
  // The DDL carries no version, so this is the value an imported schema starts with.
  EXPECT_EQ(schema.version, "1");
  ASSERT_EQ(schema.tables.size(), 1u);
  const TableDef& t = schema.tables.at("t");
  ASSERT_EQ(t.columns.size(), 3u);
  EXPECT_EQ(t.columns[0], (schema::ColumnDef{.name = "id", .type = "INT", .nullable = false}));
  EXPECT_EQ(t.columns[1],
            (schema::ColumnDef{.name = "name", .type = "VARCHAR", .nullable = false}));
  EXPECT_EQ(t.columns[2], (schema::ColumnDef{.name = "note", .type = "VARCHAR", .nullable = true}));
  EXPECT_EQ(t.primary_key, (std::vector<std::string>{"id"}));
  EXPECT_EQ(schema_to_ddl(schema),
            "CREATE TABLE t (\n    id INT NOT NULL,\n    name VARCHAR NOT NULL,\n"
            "    note VARCHAR,\n    PRIMARY KEY (id)\n);\n");
}

// The last option written decides: PRIMARY KEY makes a column not nullable and a NULL after it
// makes it nullable again, as in a, while NULL followed by NOT NULL leaves b not nullable.
TEST(DdlImport, AppliesColumnOptionsInTheOrderWritten) {
  const SchemaDefinition schema = imported(
      "CREATE TABLE t (a INT PRIMARY KEY NULL, b INT NULL NOT NULL, c INT PRIMARY KEY, d INT, "
      "PRIMARY KEY (d, a))");
  const TableDef& t = schema.tables.at("t");
  EXPECT_TRUE(t.columns[0].nullable);
  EXPECT_FALSE(t.columns[1].nullable);
  EXPECT_FALSE(t.columns[2].nullable);  // a table key replaces the list, not the flags
  // Being listed in a table-level key does not make a column NOT NULL.
  EXPECT_TRUE(t.columns[3].nullable);
  // The inline keys on a and c are gone, and the columns stand in the order of the table key, not
  // of the table.
  EXPECT_EQ(t.primary_key, (std::vector<std::string>{"d", "a"}));
  // Without any key the optional stays unset, which the export treats differently from an empty
  // list.
  EXPECT_FALSE(imported("CREATE TABLE t (a INT)").tables.at("t").primary_key);
}

// Covers how written types are reduced to stored ones. Only DECIMAL keeps its arguments, without
// the space: NUMERIC(10, 2) becomes DECIMAL(10,2). Lengths and time precision are dropped, so
// VARCHAR(255) is VARCHAR and TIME(3) is TIME. A name with no mapping is kept in upper case, as
// order_status shows. Note that bigserial is stored as INT although INT8 is stored as BIGINT.
TEST(DdlImport, MapsTypes) {
  struct Case {
    std::string type;
    std::string stored;
  };
  for (const Case& c : {Case{"NUMERIC(10, 2)", "DECIMAL(10,2)"},
                        Case{"DECIMAL(7)", "DECIMAL(7)"},
                        Case{"DEC", "DECIMAL"},
                        Case{"TIMESTAMP WITH TIME ZONE", "TIMESTAMP"},
                        Case{"TIME(3)", "TIME"},
                        Case{"VARCHAR(255)", "VARCHAR"},
                        Case{"CHARACTER VARYING(9)", "VARCHAR"},
                        Case{"STRING", "VARCHAR"},
                        Case{"CHAR(2)", "CHAR"},
                        Case{"BYTEA", "BINARY"},
                        Case{"BLOB", "BINARY"},
                        Case{"REAL", "FLOAT"},
                        Case{"FLOAT4", "FLOAT"},
                        Case{"INT2", "SMALLINT"},
                        Case{"INTEGER", "INT"},
                        Case{"INT8", "BIGINT"},
                        Case{"FLOAT8", "DOUBLE"},
                        Case{"DOUBLE PRECISION", "DOUBLE"},
                        Case{"BOOL", "BOOLEAN"},
                        Case{"DATETIME", "DATETIME"},
                        Case{"JSONB", "JSON"},
                        Case{"bigserial", "INT"},
                        Case{"serial", "INT"},
                        Case{"variant", "JSON"},
                        Case{"order_status", "ORDER_STATUS"},
                        Case{"UUID", "UUID"}}) {
    // The type is pasted in as the only column's type, so each case has to parse in the generic
    // dialect.
    const SchemaDefinition schema = imported("CREATE TABLE t (c " + c.type + ")");
    EXPECT_EQ(schema.tables.at("t").columns.at(0).type, c.stored) << c.type;
  }
}

// Qualifiers are dropped from table names, so public.orders and the later orders share one entry.
// "Sales"."Orders" keeps its own because names differ by case.
TEST(DdlImport, KeysTablesByTheLastNamePartAndReadsTableForeignKeysOnly) {
  const SchemaDefinition schema = imported(
      "CREATE TABLE public.orders (id INT, customer_id INT REFERENCES customers(id));\n"
      "CREATE TABLE \"Sales\".\"Orders\" (x INT, y INT, FOREIGN KEY (x, y) REFERENCES "
      "sales.customers(a, b), FOREIGN KEY (y) REFERENCES other);\n"
      "CREATE VIEW v AS SELECT 1; INSERT INTO orders VALUES (1, 2); CREATE INDEX i ON orders (id);"
      "CREATE TABLE orders (only_col INT)");
  // Three CREATE TABLE statements give two entries, and the view, insert and index between them
  // add none.
  ASSERT_EQ(schema.tables.size(), 2u);
  EXPECT_EQ(schema.tables.at("orders").columns.at(0).name, "only_col");  // the later one wins
  const TableDef& upper = schema.tables.at("Orders");
  ASSERT_EQ(upper.foreign_keys.size(), 2u);
  // The referenced table loses its qualifier too, so sales.customers is stored as customers and
  // matches the key that table would have.
  EXPECT_EQ(upper.foreign_keys[0],
            (ForeignKeyDef{{"x", "y"}, ForeignKeyRef{"customers", {"a", "b"}}}));
  // A reference without a column list keeps an empty list; no key columns are filled in for it.
  EXPECT_EQ(upper.foreign_keys[1], (ForeignKeyDef{{"y"}, ForeignKeyRef{"other", {}}}));
  // Checked on a table of its own, since the orders table with the inline REFERENCES was replaced
  // by the later one above.
  EXPECT_TRUE(
      imported("CREATE TABLE o (c INT REFERENCES p(id))").tables.at("o").foreign_keys.empty());
}

// The columns of a CREATE TABLE AS are not worked out from its query, even for a plain "1 AS x".
// The table is still kept, with an empty column list.
TEST(DdlImport, KeepsTablesWithoutColumnsAndTheDialectPassedIn) {
  const SchemaDefinition schema =
      imported("CREATE TABLE t AS SELECT 1 AS x", SqlDialect::snowflake);
  EXPECT_EQ(schema.dialect, SqlDialect::snowflake);
  EXPECT_TRUE(schema.tables.at("t").columns.empty());
}

TEST(DdlImport, ReportsParseFailuresAndTextsWithoutTables) {
  // Text that parses but creates no table is an error with the same prefix as a syntax error, and
  // so is empty text.
  EXPECT_EQ(import_error("CREATE VIEW v AS SELECT 1; INSERT INTO t VALUES (1)"),
            "Failed to parse DDL: No CREATE TABLE statements found in DDL");
  EXPECT_EQ(import_error(""), "Failed to parse DDL: No CREATE TABLE statements found in DDL");
  const std::string bad = import_error("CREATE TABLE t (id INT);\nCREATE TABLE u (id INT,,)");
  EXPECT_TRUE(bad.starts_with("Failed to parse DDL: ")) << bad;
  // The bad statement starts after the newline, so the position must count lines over the whole
  // text and not within the statement. The column number is left open.
  EXPECT_NE(bad.find("(line 2, column "), std::string::npos) << bad;
  // Very deep nesting must come back as an ordinary error value and not exhaust the stack.
  EXPECT_NE(import_error(std::string(100000, '(')), "<imported>");
}

TEST(DdlImport, ReadsTheTpcSchemas) {
  for (const auto& [file, tables] :
       {std::pair{"tpch/schema.sql", 8u}, std::pair{"tpcds/schema.sql", 24u}}) {
    auto schema = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / file);
    ASSERT_TRUE(schema) << schema.error().message();
    EXPECT_EQ(schema->tables.size(), tables) << file;
    EXPECT_TRUE(validate_schema_definition(*schema)) << file;
    // Reading back the export has to give an equal schema. Since types were already reduced on the
    // first import, a second pass must change nothing. The dialect is part of the comparison, and
    // generic is what load_schema_file gives a .sql file.
    auto again = schema_from_ddl(schema_to_ddl(*schema).value(), SqlDialect::generic);
    ASSERT_TRUE(again) << again.error().message();
    EXPECT_EQ(*again, *schema) << file;
  }
  // The loop above has asserted that this file loads, so the result is used without another check.
  const auto tpch = load_schema_file(fs::path(QUENLITH_FIXTURE_DIR) / "tpch/schema.sql");
  const TableDef& nation = tpch->tables.at("nation");
  EXPECT_EQ(nation.primary_key, (std::vector<std::string>{"n_nationkey"}));
  EXPECT_EQ(nation.foreign_keys.at(0),
            (ForeignKeyDef{{"n_regionkey"}, ForeignKeyRef{"region", {"r_regionkey"}}}));
}

TEST(DdlImport, ReadsTheDialectFixtures) {
  // The export of each reads back to the same schema, tables without columns (CREATE TABLE AS)
  // and typeless computed columns included.
  struct Case {
    std::string file;
    SqlDialect dialect;
  };
  for (const Case& c :
       {Case{"postgres.sql", SqlDialect::postgres}, Case{"mysql.sql", SqlDialect::mysql},
        Case{"snowflake.sql", SqlDialect::snowflake},
        Case{"clickhouse.sql", SqlDialect::clickhouse}, Case{"hive_spark.sql", SqlDialect::spark},
        Case{"bigquery.sql", SqlDialect::bigquery}, Case{"tsql.sql", SqlDialect::tsql},
        Case{"oracle_teradata.sql", SqlDialect::oracle},
        Case{"teradata.sql", SqlDialect::teradata}}) {
    auto schema = load_schema_sql_file(fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / c.file, c.dialect);
    ASSERT_TRUE(schema) << c.file << ": " << schema.error().message();
    EXPECT_FALSE(schema->tables.empty()) << c.file;
    EXPECT_EQ(schema->dialect, c.dialect);
    const std::string ddl = schema_to_ddl(*schema).value();
    // The export is written in the schema's own dialect, so it must be read with that dialect and
    // not with the generic one.
    auto again = schema_from_ddl(ddl, c.dialect);
    ASSERT_TRUE(again) << c.file << ": " << again.error().message();
    EXPECT_EQ(*again, *schema) << c.file << "\n" << ddl;
  }
  const auto postgres = load_schema_sql_file(
      fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / "postgres.sql", SqlDialect::postgres);
  // Spot checks on single tables follow, because the round trip alone would also pass if both
  // imports lost the same thing.
  const TableDef& customers = postgres->tables.at("customers");
  EXPECT_EQ(customers.columns.at(0),
            (schema::ColumnDef{.name = "customer_id", .type = "INT", .nullable = false}));
  EXPECT_EQ(customers.primary_key, (std::vector<std::string>{"customer_id"}));
  const auto tsql =
      load_schema_sql_file(fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / "tsql.sql", SqlDialect::tsql);
  // Table and column names keep the case of the fixture, so lookups must spell them the same way.
  EXPECT_EQ(tsql->tables.at("Employees").primary_key, (std::vector<std::string>{"EmployeeID"}));
  EXPECT_EQ(tsql->tables.at("Employees").columns.at(1).type, "VARCHAR");
  const auto bigquery = load_schema_sql_file(
      fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / "bigquery.sql", SqlDialect::bigquery);
  EXPECT_TRUE(bigquery->tables.contains("orders"));
}

TEST(DdlImport, ReadsTeradataTablesWithTheirKindsOptionsAndIndexes) {
  const auto teradata = load_schema_sql_file(
      fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / "teradata.sql", SqlDialect::teradata);
  ASSERT_TRUE(teradata) << teradata.error().message();
  EXPECT_EQ(teradata->tables.size(), 5u);
  using Column = schema::ColumnDef;
  const TableDef& fact = teradata->tables.at("sales_fact");
  // These indexes follow the column order in teradata.sql, so a column inserted there shifts them.
  EXPECT_EQ(fact.columns.at(2), (Column{.name = "sale_date", .type = "DATE", .nullable = false}));
  // Where the expected column leaves out nullable, it takes the default, true, which is how a
  // column without NOT NULL is imported.
  EXPECT_EQ(fact.columns.at(3), (Column{.name = "amount", .type = "DECIMAL(12,2)"}));
  EXPECT_EQ(fact.columns.at(4), (Column{.name = "sku", .type = "VARCHAR"}));
  // A primary index spreads rows; it is not a key.
  EXPECT_FALSE(fact.primary_key);
  EXPECT_TRUE(teradata->tables.at("session_totals").columns.empty());
  const TableDef& line = teradata->tables.at("sales_line");
  // Two key columns, in key order; the test compares the list and not a set.
  EXPECT_EQ(line.primary_key, (std::vector<std::string>{"sale_id", "line_no"}));
  EXPECT_EQ(line.foreign_keys,
            (std::vector<ForeignKeyDef>{{{"store_id"}, ForeignKeyRef{"stores", {"store_id"}}}}));
  EXPECT_EQ(line.columns.at(3), (Column{.name = "qty", .type = "INT", .nullable = false}));
  EXPECT_EQ(line.columns.at(5), (Column{.name = "sold_at", .type = "TIMESTAMP"}));
  EXPECT_EQ(line.columns.at(6), (Column{.name = "channel", .type = "CHAR"}));
  EXPECT_EQ(line.columns.at(7), (Column{.name = "note", .type = "VARCHAR"}));
  EXPECT_EQ(teradata->tables.at("regions").primary_key, (std::vector<std::string>{"region_id"}));
  // The generic reader has no MULTISET tables.
  EXPECT_NE(import_error("CREATE MULTISET TABLE t, NO FALLBACK (a INT) PRIMARY INDEX (a)"),
            "<imported>");
}

TEST(DdlImport, DictionariesAndTablesBuiltUnderAWithClause) {
  // A ClickHouse dictionary is queried like a table: its columns and key are imported.
  const SchemaDefinition clickhouse = imported(
      "CREATE DICTIONARY d (id UInt64, name String) PRIMARY KEY id SOURCE(CLICKHOUSE(TABLE 'n')) "
      "LAYOUT(HASHED()) LIFETIME(300);\n"
      "WITH a AS (SELECT 1 AS x) CREATE TABLE t AS SELECT x FROM a",
      SqlDialect::clickhouse);
  const TableDef& dictionary = clickhouse.tables.at("d");
  EXPECT_EQ(dictionary.columns.at(1), (schema::ColumnDef{.name = "name", .type = "VARCHAR"}));
  // ClickHouse's PRIMARY KEY orders the data; it does not make rows unique.
  EXPECT_FALSE(dictionary.primary_key);
  // The leading WITH clause must not hide the CREATE TABLE behind it. The table is found, and like
  // other tables made from a query it has no columns.
  EXPECT_TRUE(clickhouse.tables.at("t").columns.empty());
  EXPECT_TRUE(
      imported("WITH a AS (SELECT 1) CREATE TABLE t AS SELECT * FROM a").tables.contains("t"));
}

TEST(DdlImport, EveryDialectOfAFamilyReadsTheFamilyFixtureAlike) {
  // Each dialect reads with its own reader; the shared forms of a family give one schema.
  struct Family {
    std::string file;
    std::vector<SqlDialect> dialects;
  };
  using S = SqlDialect;
  for (const Family& family :
       {Family{"postgres.sql",
               {S::postgres, S::redshift, S::cockroachdb, S::materialize, S::risingwave}},
        Family{"mysql.sql", {S::mysql, S::singlestore, S::tidb, S::doris, S::starrocks}},
        Family{"tsql.sql", {S::tsql, S::fabric}},
        Family{"hive_spark.sql", {S::spark, S::hive, S::databricks}}}) {
    const fs::path file = fs::path(QUENLITH_FIXTURE_DIR) / "ddl" / family.file;
    // The first dialect of the family sets the schema that the others are compared with, so it has
    // to load before the inner loop starts.
    const auto first = load_schema_sql_file(file, family.dialects.front());
    ASSERT_TRUE(first) << family.file << ": " << first.error().message();
    for (SqlDialect dialect : family.dialects) {
      auto schema = load_schema_sql_file(file, dialect);
      ASSERT_TRUE(schema) << family.file << " as " << write_name(dialect) << ": "
                          << schema.error().message();
      // The dialect is the one field that is meant to differ, so it is made equal first and the
      // comparison covers everything else.
      schema->dialect = first->dialect;
      EXPECT_EQ(*schema, *first) << family.file << " as " << write_name(dialect);
    }
  }
  // Every dialect name has a reader: a plain table reads alike in all of them.
  for (SqlDialect dialect : all_sql_dialects()) {
    const SchemaDefinition schema = imported("CREATE TABLE t (id INT NOT NULL)", dialect);
    // A failed import gives an empty schema, so this stops the test with the dialect's name before
    // at() would throw.
    ASSERT_TRUE(schema.tables.contains("t")) << write_name(dialect);
    EXPECT_EQ(schema.tables.at("t").columns.at(0),
              (schema::ColumnDef{.name = "id", .type = "INT", .nullable = false}));
  }
}

// Sort direction and prefix length are not part of a key column's name: "a DESC" gives a, and
// b(10) gives b. The quoted "c DESC" is a whole name and must stay uncut, so the direction cannot
// be removed by trimming the text.
TEST(DdlImport, KeyColumnsWithoutDirectionOrPrefixLength) {
  const SchemaDefinition schema = imported(
      "CREATE TABLE t (a INT, b VARCHAR(100), \"c DESC\" INT, PRIMARY KEY (a DESC, b(10), \"c "
      "DESC\"))");
  EXPECT_EQ(schema.tables.at("t").primary_key, (std::vector<std::string>{"a", "b", "c DESC"}));
}

TEST(DdlImport, LoaderErrorsForSqlFiles) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("quenlith-ddl-" + std::to_string(::getpid()));
  // Creates the parent directory as well, so it must come before the files are written. The
  // directory itself ends in .sql to test a path that has the right extension but is not a file.
  fs::create_directories(dir / "folder.sql");
  // The byte 0xE9 followed by a space is not valid UTF-8. The stream is a temporary, so it is
  // closed and its text written out by the end of the statement.
  std::ofstream(dir / "latin1.SQL", std::ios::binary) << "CREATE TABLE caf\xe9 (a INT)";
  std::ofstream(dir / "ok.Sql", std::ios::binary) << "CREATE TABLE t (a INT)";
  EXPECT_EQ(load_schema_file(dir / "missing.sql").error().message(),
            "Failed to read schema file: " + (dir / "missing.sql").string() +
                ": No such file or directory");
  // Bad encoding counts as a failure to read, not to parse. The mixed-case extensions here and in
  // ok.Sql must still select the SQL reader.
  EXPECT_EQ(load_schema_file(dir / "latin1.SQL").error().kind(), SchemaLoadError::Kind::Read);
  EXPECT_EQ(load_schema_file(dir / "folder.sql").error().kind(), SchemaLoadError::Kind::Read);
  auto ok = load_schema_file(dir / "ok.Sql");
  ASSERT_TRUE(ok);
  // No dialect is passed for this file, so the generic one is used.
  EXPECT_EQ(ok->dialect, SqlDialect::generic);
  fs::remove_all(dir);
}

}  // namespace ddl_import_test
}  // namespace quenlith
