// CREATE TABLE: modifiers, the forms, table constraints and elements, and the table options of
// each family, as (SQL, dialect, place in the tree, expected JSON) cases.
#include <gtest/gtest.h>

#include "ddl_support.h"

namespace tessoran {
namespace ddl_tables_test {

using D = DialectType;
// Rows marked G are read with the generic dialect; a D:: value in a row picks a family whose own
// syntax the row needs or whose reading of shared syntax it pins.
constexpr D G = D::Generic;
// The dump of the number literal 1, with the value held as a string. Expected objects must list
// their keys in alphabetical order and without blanks, because nlohmann::json sorts keys and
// dump() adds no spacing; the same tree written with "value" first would fail the comparison. The
// raw-string delimiter j lets the text hold quotes and parentheses unescaped.
constexpr std::string_view kNumber1 = R"j({"literal":{"literal_type":"number","value":"1"}})j";

// Each row parses its SQL afresh and compares one node of the first statement with the expected
// dump. A dumped string keeps its JSON quotes, hence "TRANSIENT" in quotes but true without. A
// wrong pointer gives "missing: " and the whole tree, and a parse failure gives "error: " and its
// message, so the failure output shows which of the two happened. Rows are checked with EXPECT_EQ,
// so one failing row doesn't hide the rest.
TEST(DdlTables, ModifiersAndForms) {
  // Word order matters: with TEMPORARY ahead of OR REPLACE the statement is kept whole under
  // /raw/sql. as_select_parenthesized is true only when the parentheses hold the entire query: AS
  // (SELECT 1) gives true, but in (SELECT 1) UNION (SELECT 2) they wrap just the operands, so it
  // is false. Redshift options written between the name and AS land in post_table_properties,
  // those after a column list in properties. LIKE options are upper-cased (defaults becomes
  // DEFAULTS), while the DISTSTYLE word keeps its case (even stays even).
  test::expect_json_cases({
      {"CREATE OR REPLACE TEMPORARY TABLE t (a INT)", G, "/create_table/or_replace", "true"},
      {"CREATE OR REPLACE TEMPORARY TABLE t (a INT)", G, "/create_table/temporary", "true"},
      {"CREATE TEMPORARY OR REPLACE TABLE t (a INT)", G, "/raw/sql",
       R"j("CREATE TEMPORARY OR REPLACE TABLE t (a INT)")j"},
      {"CREATE TRANSIENT TABLE t (a INT)", D::Snowflake, "/create_table/table_modifier",
       R"j("TRANSIENT")j"},
      {"CREATE MULTISET VOLATILE TABLE t (a INT)", D::Teradata, "/create_table/table_modifier",
       R"j("MULTISET VOLATILE")j"},
      {"CREATE SET TABLE t (a INT)", D::Teradata, "/create_table/table_modifier", R"j("SET")j"},
      {"CREATE TABLE IF NOT EXISTS s.t (a INT)", G, "/create_table/if_not_exists", "true"},
      {"CREATE TABLE t AS SELECT 1", G, "/create_table/as_select_parenthesized", "false"},
      {"CREATE TABLE t AS (SELECT 1)", G, "/create_table/as_select_parenthesized", "true"},
      {"CREATE TABLE t (SELECT 1)", G, "/create_table/as_select_parenthesized", "true"},
      {"CREATE TABLE t AS (SELECT 1) UNION (SELECT 2)", G, "/create_table/as_select_parenthesized",
       "false"},
      {"CREATE TABLE t DISTSTYLE ALL AS SELECT 1", D::Redshift,
       "/create_table/post_table_properties/0/dist_style_property/this/var/this",
       R"j("ALL")j"},
      {"CREATE TABLE t (a INT) DISTSTYLE ALL", D::Redshift,
       "/create_table/properties/0/dist_style_property/this/var/this", R"j("ALL")j"},
      {"CREATE TABLE t (a INT) DISTSTYLE even", D::Redshift,
       "/create_table/properties/0/dist_style_property/this/var/this", R"j("even")j"},
      {"CREATE TABLE t (a INT, b INT) DISTKEY (a) COMPOUND SORTKEY (a, b)", D::Redshift,
       "/create_table/properties/1/sort_key_property/compound", R"j({"boolean":{"value":true}})j"},
      {"CREATE TABLE t (a INT) SORTKEY a BACKUP NO", D::Redshift,
       "/create_table/properties/1/backup_property/this/identifier/name", R"j("NO")j"},
      {"CREATE TABLE t (a INT) DISTKEY (a", D::Redshift,
       "/create_table/properties/0/dist_key_property/this/identifier/name", R"j("a")j"},
      {"CREATE TABLE t INTERLEAVED SORTKEY (a, b) AS SELECT 1", D::Redshift,
       "/create_table/post_table_properties/0/sort_key_property/this/tuple/expressions/1/"
       "identifier/name",
       R"j("b")j"},
      {"CREATE TABLE t DISTKEY (a) (a INT)", D::Redshift, "/create_table/properties", "[]"},
      {"CREATE TABLE t LIKE s", G, "/create_table/constraints/0/Like/options", "[]"},
      {"CREATE TABLE t (LIKE s INCLUDING defaults EXCLUDING indexes)", G,
       "/create_table/constraints/0/Like/options",
       R"j([["Including","DEFAULTS"],["Excluding","INDEXES"]])j"},
      {"CREATE TABLE t CLONE s", D::Snowflake, "/create_table/clone_source/name/name", R"j("s")j"},
      {"CREATE TABLE t COPY s", D::Snowflake, "/create_table/is_copy", "true"},
      {"CREATE TABLE t SHALLOW CLONE s", D::Databricks, "/create_table/shallow_clone", "true"},
      {"CREATE TABLE t CLONE s AT (TIMESTAMP => '2024-01-01')", D::Snowflake,
       "/create_table/clone_at_clause/raw/sql", R"j("AT (TIMESTAMP => '2024-01-01')")j"},
      {"CREATE TABLE t CLONE s BEFORE (OFFSET => -60)", D::Snowflake,
       "/create_table/clone_at_clause/raw/sql", R"j("BEFORE (OFFSET => -60)")j"},
      {"CREATE TABLE t COPY GRANTS AS SELECT 1", D::Snowflake, "/create_table/copy_grants", "true"},
      {"CREATE TABLE t WITH (a = 1) COPY GRANTS AS SELECT 1", G, "/create_table/with_properties",
       R"j([["a","1"]])j"},
      {"CREATE TABLE t USING TEMPLATE (SELECT 1)", D::Snowflake,
       "/create_table/using_template/subquery/this/select/expressions/0",
       std::string_view(kNumber1)},
      {"CREATE DYNAMIC TABLE t (a, b) TARGET_LAG = '1 minute' WAREHOUSE = w AS SELECT 1",
       D::Snowflake, "/create_table/with_properties",
       R"j([["TARGET_LAG","'1 minute'"],["WAREHOUSE","w"]])j"},
      {"CREATE DYNAMIC TABLE t (a, b) TARGET_LAG = '1 minute' WAREHOUSE = w AS SELECT 1",
       D::Snowflake, "/create_table/columns/1/name/name", R"j("b")j"},
      {"CREATE EXTERNAL TABLE t (a INT) LOCATION = @st/data/ AUTO_REFRESH = TRUE", D::Snowflake,
       "/create_table/with_properties", R"j([["LOCATION","@st/data/"],["AUTO_REFRESH","TRUE"]])j"},
      {"CREATE EXTERNAL TABLE t (a INT) LOCATION = @st/data/ FILE_FORMAT = (TYPE = PARQUET)",
       D::Snowflake, "/create_table/with_properties/1", R"j(["FILE_FORMAT","(TYPE = PARQUET)"])j"},
      {"CREATE EXTERNAL TABLE t WAREHOUSE = w x = 'y'", D::Snowflake,
       "/create_table/with_properties", R"j([["WAREHOUSE","w"],["x","'y'"]])j"},
      {"CREATE TABLE t TAG (a = 'b')", D::Snowflake,
       "/create_table/constraints/0/Tags/expressions/0/property/this/identifier/name", R"j("a")j"},
      {"CREATE TABLE t (a INT) INHERITS (p, q.r)", D::Postgres,
       "/create_table/inherits/1/schema/name", R"j("q")j"},
  });
}

// The pointers show how the bound's two halves are stored: the parent's property holds a
// partition_bound_spec under expression, whose fields depend on the form (IN, FROM ... TO or
// WITH). A DEFAULT partition has a plain var there instead of a bound.
TEST(DdlTables, PartitionOf) {
  // With no bound at all the partition reads as DEFAULT, as the first row shows. A single IN value
  // sits directly under this, with no tuple around it. WITH (4, 0) puts the second number, 0,
  // under expression. A trailing PARTITION BY belongs to the new table and is kept as text, here
  // as RANGE(a,b) with no blank after the comma. In the last row the column has no type, and
  // constraint_order records DEFAULT before NOT NULL as written.
  test::expect_json_cases({
      {"CREATE TABLE c PARTITION OF p", D::Postgres,
       "/create_table/partition_of/partitioned_of_property/expression/var/this", R"j("DEFAULT")j"},
      {"CREATE TABLE c PARTITION OF p FOR VALUES IN ('a')", D::Postgres,
       "/create_table/partition_of/partitioned_of_property/expression/partition_bound_spec/this/"
       "literal/value",
       R"j("a")j"},
      {"CREATE TABLE c PARTITION OF p FOR VALUES FROM (MINVALUE) TO (MAXVALUE)", D::Postgres,
       "/create_table/partition_of/partitioned_of_property/expression/partition_bound_spec/"
       "to_expressions/var/this",
       R"j("MAXVALUE")j"},
      {"CREATE TABLE c PARTITION OF p FOR VALUES WITH (4, 0)", D::Postgres,
       "/create_table/partition_of/partitioned_of_property/expression/partition_bound_spec/"
       "expression/literal/value",
       R"j("0")j"},
      {"CREATE TABLE c PARTITION OF p FOR VALUES FROM (1) TO (2) PARTITION BY RANGE (a, b)",
       D::Postgres, "/create_table/properties/0/raw/sql", R"j("PARTITION BY RANGE(a,b)")j"},
      {"CREATE TABLE c PARTITION OF p (a DEFAULT 0 NOT NULL, CONSTRAINT ck CHECK (a > 0)) DEFAULT",
       D::Postgres, "/create_table/columns/0/constraint_order", R"j(["Default","NotNull"])j"},
  });
  // After FOR VALUES only three words can go on, so LIKE stops the parse. The full message is
  // compared, so rewording it in the parser means changing this line too.
  EXPECT_EQ(test::error_of("CREATE TABLE c PARTITION OF p FOR VALUES LIKE (1)", D::Postgres),
            "Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF");
}

// Many words that open a constraint can also name a column, so the rows come in pairs: key INT and
// period INT must stay columns, while KEY (a) and PERIOD FOR SYSTEM_TIME (a, b) must become
// constraints. The element after constraints/0 in a pointer is the variant chosen, so a row also
// fails if the right text was filed under the wrong kind.
TEST(DdlTables, TableConstraints) {
  // Key columns are stored as name text, so b DESC and the prefix a(10) are each one name. MySQL's
  // UNIQUE KEY is filed as Index, not Unique. NOT ENFORCED is stored as enforced being false, and
  // a foreign key may leave out REFERENCES and still keep its ON UPDATE action. A string used as
  // the key's name, 'pk', loses its quotes and is marked quoted. A trailing comma after the last
  // column and an empty list are both accepted; the latter gives no columns.
  test::expect_json_cases({
      {"CREATE TABLE t (a INT, CONSTRAINT pk PRIMARY KEY (a))", G,
       "/create_table/constraints/0/PrimaryKey/has_constraint_keyword", "true"},
      {"CREATE TABLE t (a INT, PRIMARY KEY (a, b DESC))", G,
       "/create_table/constraints/0/PrimaryKey/columns/1/name", R"j("b DESC")j"},
      {"CREATE TABLE t (PRIMARY KEY CLUSTERED (a))", D::TSql,
       "/create_table/constraints/0/PrimaryKey/modifiers/clustered", R"j("CLUSTERED")j"},
      {"CREATE TABLE t (PRIMARY KEY 'pk' (a))", D::MySql,
       "/create_table/constraints/0/PrimaryKey/name",
       R"j({"name":"pk","quoted":true,"trailing_comments":[]})j"},
      {"CREATE TABLE t (PRIMARY KEY (a) INCLUDE (b, c))", G,
       "/create_table/constraints/0/PrimaryKey/include_columns/1/name", R"j("c")j"},
      {"CREATE TABLE t (UNIQUE a)", G, "/create_table/constraints/0/Unique/columns_parenthesized",
       "false"},
      {"CREATE TABLE t (UNIQUE (a))", G, "/create_table/constraints/0/Unique/columns_parenthesized",
       "true"},
      {"CREATE TABLE t (UNIQUE KEY uk (a(10)))", D::MySql,
       "/create_table/constraints/0/Index/columns/0/name", R"j("a(10)")j"},
      {"CREATE TABLE t (FOREIGN KEY (a) REFERENCES s (b) ON DELETE CASCADE NOT ENFORCED)", G,
       "/create_table/constraints/0/ForeignKey/modifiers/enforced", "false"},
      {"CREATE TABLE t (FOREIGN KEY (a) ON DELETE SET NULL ON UPDATE RESTRICT)", G,
       "/create_table/constraints/0/ForeignKey/on_update", R"j("Restrict")j"},
      {"CREATE TABLE t (CHECK (a > 0) NOT VALID)", D::Postgres,
       "/create_table/constraints/0/Check/modifiers/not_valid", "true"},
      {"CREATE TABLE t (EXCLUDE USING gist (c WITH &&, tstzrange(a, b) WITH &&) WHERE (x > 0))",
       D::Postgres, "/create_table/constraints/0/Exclude/elements/1",
       R"j({"expression":"tstzrange(a, b)","operator":"&&"})j"},
      {"CREATE TABLE t (a INT, UNIQUE (a) DEFERRABLE INITIALLY DEFERRED)", G,
       "/create_table/constraints/0/Unique/modifiers/initially_deferred", "true"},
      {"CREATE TABLE t (a INT, KEY k (a) USING HASH COMMENT 'c')", D::MySql,
       "/create_table/constraints/0/Index/modifiers/comment", R"j("c")j"},
      {"CREATE TABLE t (INDEX USING BTREE i (a))", D::MySql,
       "/create_table/constraints/0/Index/modifiers/using_before_columns", "true"},
      {"CREATE TABLE t (key INT)", D::MySql, "/create_table/columns/0/name/name", R"j("key")j"},
      {"CREATE TABLE t (KEY (a))", D::MySql, "/create_table/constraints/0/Index/use_key_keyword",
       "true"},
      {"CREATE TABLE t (FULLTEXT ft (txt))", D::MySql, "/create_table/constraints/0/Index/kind",
       R"j("FULLTEXT")j"},
      {"CREATE TABLE t (period INT)", G, "/create_table/columns/0/name/name", R"j("period")j"},
      {"CREATE TABLE t (a DATE, b DATE, PERIOD FOR SYSTEM_TIME (a, b))", D::TSql,
       "/create_table/constraints/0/PeriodForSystemTime/end_col/name", R"j("b")j"},
      {"CREATE TABLE t (a INT,)", G, "/create_table/columns/0/name/name", R"j("a")j"},
      {"CREATE TABLE t ()", G, "/create_table/columns", "[]"},
      {"CREATE TABLE t (INDEX i x TYPE minmax GRANULARITY 4)", D::ClickHouse,
       "/create_table/constraints/0/Index/index_type/identifier/name", R"j("minmax")j"},
      {"CREATE TABLE t (PROJECTION p (SELECT a ORDER BY b))", D::ClickHouse,
       "/create_table/constraints/0/Projection/name/name", R"j("p")j"},
  });
  // INITIALLY at the start of an element is taken as a constraint word and not as a column name,
  // so LATER is rejected as its argument. The dialect is left to the default, Generic.
  EXPECT_EQ(test::error_of("CREATE TABLE t (INITIALLY LATER)"),
            "Expected DEFERRED or IMMEDIATE after INITIALLY");
  // Once CONSTRAINT and a name are read the parser is committed: FOO can no longer be taken as a
  // column and must begin one of the five kinds.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a INT, CONSTRAINT c FOO)"),
            "Expected PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, or EXCLUDE");
}

// An option may end up in any of several places, depending on the dialect and the syntax: MySQL's
// go to mysql_table_options and Trino's to with_properties as name and value pairs, while others
// become typed nodes or raw text in properties or post_table_properties. The index in a pointer is
// the option's position in its list, so adding an option before the checked one shifts it.
TEST(DdlTables, FamilyOptions) {
  // MySQL names are normalised but values are not: engine = 'InnoDB' gives ENGINE with the quotes
  // kept, and DEFAULT CHARSET becomes DEFAULT CHARACTER SET. Trino joins PARTITIONED BY into
  // PARTITIONED_BY and respaces (a,b (c)) as (a, b(c)). STORED AS sets hive_format, whereas USING
  // leaves it null. PARTITION BY RANGE is raw text for MySQL but a tree for Doris, where the
  // second partition's upper bound, 2025-01-01, is reached through expressions/1 twice. A ROLLUP
  // entry without columns, r2, has an empty list.
  test::expect_json_cases({
      {"CREATE TABLE t (a INT) ENGINE=InnoDB AUTO_INCREMENT=10 DEFAULT CHARSET=utf8mb4 "
       "COLLATE=utf8mb4_bin COMMENT='t'",
       D::MySql, "/create_table/mysql_table_options",
       R"j([["ENGINE","InnoDB"],["AUTO_INCREMENT","10"],["DEFAULT CHARACTER SET","utf8mb4"],["COLLATE","utf8mb4_bin"],["COMMENT","'t'"]])j"},
      {"CREATE TABLE t (a INT) engine = 'InnoDB', ROW_FORMAT=DYNAMIC", D::MySql,
       "/create_table/mysql_table_options",
       R"j([["ENGINE","'InnoDB'"],["ROW_FORMAT","DYNAMIC"]])j"},
      {"CREATE TABLE t (a INT) WITH (format = 'ORC', partitioned_by = ARRAY['ds', 'hr'], "
       "bucket_count = 8)",
       D::Trino, "/create_table/with_properties",
       R"j([["format","'ORC'"],["partitioned_by","ARRAY['ds', 'hr']"],["bucket_count","8"]])j"},
      {"CREATE TABLE t (a INT) WITH (PARTITIONED BY = x, k = (a,b (c)))", D::Trino,
       "/create_table/with_properties", R"j([["PARTITIONED_BY","x"],["k","(a, b(c))"]])j"},
      {"CREATE TABLE t (a INT) ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' STORED AS TEXTFILE "
       "LOCATION '/p' TBLPROPERTIES ('a'='1')",
       D::Hive, "/create_table/properties/1/file_format_property/hive_format",
       R"j({"boolean":{"value":true}})j"},
      {"CREATE TABLE t (a INT) USING parquet", D::Spark,
       "/create_table/properties/0/file_format_property/hive_format", "null"},
      {"CREATE TABLE t (a INT) CLUSTERED BY (a) SORTED BY (b) INTO 4 BUCKETS", D::Hive,
       "/create_table/properties/0/clustered_by_property/buckets/literal/value", R"j("4")j"},
      {"CREATE TABLE t (a INT) PARTITIONED BY (ds INT, bucket(16, id))", D::Spark,
       "/create_table/properties/0/partitioned_by_property/this/tuple/expressions/1/function/name",
       R"j("bucket")j"},
      {"CREATE TABLE t (a INT) ROW FORMAT SERDE 'S' WITH SERDEPROPERTIES ('a'='b')", D::Hive,
       "/create_table/properties/0/row_format_serde_property/serde_properties/serde_properties/"
       "with_",
       R"j({"boolean":{"value":true}})j"},
      {"CREATE TABLE t (a INT) PARTITION BY RANGE (a, b)", D::MySql,
       "/create_table/properties/0/raw/sql", R"j("PARTITION BY RANGE(a, b)")j"},
      {"CREATE TABLE t (a INT) PARTITION BY toYYYYMM(d)", D::BigQuery,
       "/create_table/properties/0/raw/sql", R"j("PARTITION BY toYYYYMM(d)")j"},
      {"CREATE TABLE t (a INT) PARTITION BY a, b", D::BigQuery,
       "/create_table/properties/0/raw/sql", R"j("PARTITION BY a, b")j"},
      {"CREATE TABLE t (a INT) PARTITION BY DATE(ts) CLUSTER BY a, b OPTIONS (description = 'x')",
       D::BigQuery, "/create_table/properties/1/raw/sql", R"j("CLUSTER BY a, b")j"},
      {"CREATE TABLE t (a INT) CLUSTER BY (a, b)", D::Snowflake,
       "/create_table/properties/0/raw/sql", R"j("CLUSTER BY (a, b)")j"},
      {"CREATE TABLE t (a INT) ON fg", D::TSql, "/create_table/on_property/this/identifier/name",
       R"j("fg")j"},
      {"CREATE TABLE t (a INT) ON ps (d)", D::TSql,
       "/create_table/on_property/this/schema/expressions/0/identifier/name", R"j("d")j"},
      {"CREATE TABLE t (a INT) ON COMMIT DELETE ROWS", D::Oracle, "/create_table/on_commit",
       R"j("DeleteRows")j"},
      {"CREATE TABLE t (a INT) WITH (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.h, "
       "HISTORY_RETENTION_PERIOD = 6 MONTHS))",
       D::TSql,
       "/create_table/post_table_properties/0/with_system_versioning_property/this/table/schema/"
       "name",
       R"j("dbo")j"},
      {"CREATE TABLE t (a INT) DUPLICATE KEY (a) DISTRIBUTED BY HASH (a) BUCKETS 10 PROPERTIES "
       "('replication_num' = '1')",
       D::Doris,
       "/create_table/post_table_properties/1/distributed_by_property/buckets/literal/value",
       R"j("10")j"},
      {"CREATE TABLE t (a INT) DISTRIBUTED BY RANDOM BUCKETS AUTO", D::StarRocks,
       "/create_table/properties/0/distributed_by_property/kind", R"j("RANDOM")j"},
      {"CREATE TABLE t (d DATE) PARTITION BY RANGE (d) (PARTITION p1 VALUES LESS THAN "
       "('2024-01-01'), "
       "PARTITION p2 VALUES [('2024-01-01'), ('2025-01-01')))",
       D::Doris,
       "/create_table/properties/0/partition_by_range_property/create_expressions/tuple/"
       "expressions/1/partition/expressions/0/partition_range/expressions/1/tuple/expressions/0/"
       "literal/value",
       R"j("2025-01-01")j"},
      {"CREATE TABLE t (r INT) PARTITION BY LIST (r) (PARTITION pa VALUES IN (1, 2), PARTITION pb "
       "VALUES IN (3))",
       D::StarRocks,
       "/create_table/properties/0/partition_by_list_property/create_expressions/tuple/expressions/"
       "1/partition/expressions/0/partition_list/this/identifier/name",
       R"j("pb")j"},
      {"CREATE TABLE t (d DATE) PARTITION BY RANGE (d) (FROM ('2024-01-01') TO ('2025-01-01') "
       "INTERVAL 1 MONTH)",
       D::Doris,
       "/create_table/properties/0/partition_by_range_property/create_expressions/"
       "partition_by_range_property_dynamic/start/literal/value",
       R"j("2024-01-01")j"},
      {"CREATE TABLE t (a INT) ROLLUP (r1 (a, b), r2)", D::Doris,
       "/create_table/rollup/expressions/1/expressions", "[]"},
      {"CREATE TABLE t, NO FALLBACK, DATABLOCKSIZE = 16384 BYTES, FREESPACE = 10 PERCENT (a INT)",
       D::Teradata, "/create_table/teradata_post_name_options",
       R"j(["NO FALLBACK","DATABLOCKSIZE=16384 BYTES","FREESPACE=10 PERCENT"])j"},
      {"CREATE TABLE t (a INT) UNIQUE PRIMARY INDEX (a), INDEX (b)", D::Teradata,
       "/create_table/properties/1/index/unique", "false"},
      {"CREATE TABLE t AS (SELECT 1) WITH NO DATA AND STATISTICS PRIMARY INDEX pi (a, b)",
       D::Teradata, "/create_table/teradata_indexes",
       R"j([{"columns":["a","b"],"kind":"Primary","name":"pi"}])j"},
      {"CREATE TABLE t AS (SELECT 1) WITH NO DATA AND STATISTICS", D::Teradata,
       "/create_table/with_statistics", "true"},
      {"CREATE TABLE t (a INT) OPTIONS (description = 'x')", D::BigQuery,
       "/create_table/properties/0/properties/expressions/0/eq/left/column/name/name",
       R"j("description")j"},
      // A data source's options are marked apart from TBLPROPERTIES; keys may be strings or
      // dotted names and the equals sign may be left out.
      {"CREATE TABLE t (a INT) USING parquet OPTIONS (path '/x')", D::Spark,
       "/create_table/properties/1/properties",
       R"j({"data_source_options":true,"expressions":[{"eq":{"left":{"column":{"join_mark":false,"name":{"name":"path","quoted":false,"trailing_comments":[]},"table":null,"trailing_comments":[]}},"left_comments":[],"operator_comments":[],"right":{"literal":{"literal_type":"string","value":"/x"}},"trailing_comments":[]}}]})j"},
      {"CREATE TABLE t USING csv OPTIONS ('header' 'true', spark.x.y = 2) AS SELECT 1",
       D::Databricks, "/create_table/properties/1/properties/expressions/1/eq/left/dot/field/name",
       R"j("y")j"},
      {"CREATE TABLE t USING csv OPTIONS ('header' 'true', spark.x.y = 2) AS SELECT 1",
       D::Databricks, "/create_table/properties/1/properties/expressions/0/eq/left/literal/value",
       R"j("header")j"},
      {"CREATE TABLE t (a INT) USING delta TBLPROPERTIES ('k' 'v', delta.appendOnly = true)",
       D::Databricks, "/create_table/properties/1/properties",
       R"j({"expressions":[{"eq":{"left":{"literal":{"literal_type":"string","value":"k"}},"left_comments":[],"operator_comments":[],"right":{"literal":{"literal_type":"string","value":"v"}},"trailing_comments":[]}},{"eq":{"left":{"column":{"join_mark":false,"name":{"name":"appendOnly","quoted":false,"trailing_comments":[]},"table":{"name":"delta","quoted":false,"trailing_comments":[]},"trailing_comments":[]}},"left_comments":[],"operator_comments":[],"right":{"boolean":{"value":true}},"trailing_comments":[]}}]})j"},
      {"CREATE TABLE t (a INT) USING delta COMMENT 'c' LOCATION '/x'", D::Databricks,
       "/create_table/properties/2/schema_comment_property/this/literal/value", R"j("c")j"},
      {"CREATE TABLE t (a INT) PARTITION BY CASE_N(a < 10, NO CASE OR UNKNOWN)", D::Teradata,
       "/create_table/properties/0/partitioned_by_property/this/function/args/1/var/this",
       R"j("NO CASE OR UNKNOWN")j"},
  });
  // NO CASE OR UNKNOWN is read as one argument, so after OR the parser accepts UNKNOWN alone and
  // not an expression such as b.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a INT) PARTITION BY CASE_N(a < 1, NO CASE OR b)",
                           D::Teradata),
            "Expected UNKNOWN after NO CASE OR");
  // Only the start is compared, because the rest of the message is not what this checks: "Expected
  // Case," is exactly 14 characters. Should the text parse after all, error_of returns "parsed",
  // which is shorter than 14 and still fails the comparison.
  EXPECT_EQ(
      test::error_of("CREATE TABLE t (a INT) PARTITION BY CASE_N(a < 1, NO RANGE)", D::Teradata)
          .substr(0, 14),
      "Expected Case,");
  // The count alone is not enough: the text ends after 4, where the BUCKETS keyword has to follow.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a INT) CLUSTERED BY (a) INTO 4", D::Hive),
            "Expected BUCKETS after INTO <n>");
  // KEEP is no synonym of PRESERVE here. The accepted spelling DELETE ROWS is checked above,
  // through on_commit.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a INT) ON COMMIT KEEP ROWS", D::Postgres),
            "Expected PRESERVE ROWS or DELETE ROWS after ON COMMIT");
  // The setting takes only ON or OFF; the row above shows ON followed by its parenthesised history
  // options.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a INT) WITH (SYSTEM_VERSIONING = MAYBE)", D::TSql),
            "Expected ON or OFF after SYSTEM_VERSIONING=");
}

// The engine, its clauses and the dictionary parts all go into the one properties list in the
// order written, so the numbers in these pointers follow the SQL text.
TEST(DdlTables, ClickHouseProperties) {
  // One statement serves several rows. Its properties are numbered ENGINE 0, ORDER BY 1, PARTITION
  // BY 2, TTL 3 and SETTINGS 4; ON CLUSTER stands before the columns and has its own field.
  // Reordering or inserting a clause here means renumbering the pointers below.
  constexpr std::string_view kSql =
      "CREATE TABLE t ON CLUSTER c (d Date, a Int32) ENGINE = MergeTree() ORDER BY (a, d) "
      "PARTITION BY toYYYYMM(d) "
      "TTL d + INTERVAL 1 MONTH DELETE, d + INTERVAL 1 WEEK TO VOLUME 'slow' SETTINGS "
      "index_granularity = 8192";
  // An ENGINE followed by AS SELECT 1 reports as_select_parenthesized as true though no
  // parentheses are written, unlike the generic rows. ORDER BY (a) gives a paren node but ORDER BY
  // (a, d) a tuple, so a reader of the tree must handle both. An unfinished TTL element, d +
  // before a comma, is kept as the text "d +" rather than refused. ENGINE works with or without
  // the equals sign, and the SET after a TTL's GROUP BY fills aggregates.
  test::expect_json_cases({
      {kSql, D::ClickHouse, "/create_table/on_cluster/this/identifier/name", R"j("c")j"},
      {kSql, D::ClickHouse, "/create_table/properties/0/engine_property/this/anonymous/expressions",
       "[]"},
      {kSql, D::ClickHouse,
       "/create_table/properties/1/order_by/expressions/0/this/tuple/expressions/1/column/name/"
       "name",
       R"j("d")j"},
      {kSql, D::ClickHouse,
       "/create_table/properties/3/merge_tree_t_t_l/expressions/1/merge_tree_t_t_l_action/"
       "to_volume/literal/value",
       R"j("slow")j"},
      {kSql, D::ClickHouse,
       "/create_table/properties/4/settings_property/expressions/0/eq/right/literal/value",
       R"j("8192")j"},
      {"CREATE TABLE t ENGINE = Memory AS SELECT 1", D::ClickHouse,
       "/create_table/as_select_parenthesized", "true"},
      {"CREATE TABLE t (d Date) ENGINE = MergeTree ORDER BY d TTL d + , d + INTERVAL 1 DAY DELETE "
       "WHERE x = 1",
       D::ClickHouse, "/create_table/properties/2/merge_tree_t_t_l/expressions/0/var/this",
       R"j("d +")j"},
      {"CREATE TABLE t (d Date) ENGINE = MergeTree ORDER BY d TTL d + INTERVAL 1 DAY GROUP BY k "
       "SET v = max(v)",
       D::ClickHouse,
       "/create_table/properties/2/merge_tree_t_t_l/aggregates/tuple/expressions/0/eq/left/column/"
       "name/name",
       R"j("v")j"},
      {"CREATE TABLE t (a Int32) ENGINE Memory ORDER BY (a)", D::ClickHouse,
       "/create_table/properties/1/order_by/expressions/0/this/paren/this/column/name/name",
       R"j("a")j"},
      {"CREATE TABLE t (a Int32) ENGINE = MergeTree PRIMARY KEY id", D::ClickHouse,
       "/create_table/properties/1/primary_key/expressions/0/column/name/name", R"j("id")j"},
  });
  // A dictionary shares the create_table node. Its parts are numbered PRIMARY KEY 0, SOURCE 1,
  // LAYOUT 2 and LIFETIME 3, and the rows below rely on that order.
  constexpr std::string_view kDictionary =
      "CREATE DICTIONARY d (id UInt64, name String) PRIMARY KEY id "
      "SOURCE(CLICKHOUSE(HOST 'localhost', PORT 9000)) LAYOUT(FLAT()) LIFETIME(MIN 0 MAX 1000)";
  // Settings form a tuple of pairs, so PORT 9000 is expressions/1 and its value expressions/1
  // within that. An empty list, as in FLAT(), gives null rather than an empty tuple. LIFETIME(300)
  // has no MIN, so min is filled with 0. The last row drops PRIMARY KEY, which makes SOURCE number
  // 0, and shows that TABLE can serve as a setting's key.
  test::expect_json_cases({
      {kDictionary, D::ClickHouse, "/create_table/table_modifier", R"j("DICTIONARY")j"},
      {kDictionary, D::ClickHouse, "/create_table/properties/1/dict_property/kind",
       R"j("CLICKHOUSE")j"},
      {kDictionary, D::ClickHouse,
       "/create_table/properties/1/dict_property/settings/tuple/expressions/1/tuple/expressions/1/"
       "literal/value",
       R"j("9000")j"},
      {kDictionary, D::ClickHouse, "/create_table/properties/2/dict_property/settings", "null"},
      {kDictionary, D::ClickHouse, "/create_table/properties/3/dict_range/max/literal/value",
       R"j("1000")j"},
      {"CREATE DICTIONARY d (id UInt64) PRIMARY KEY id LIFETIME(300)", D::ClickHouse,
       "/create_table/properties/1/dict_range/min/literal/value", R"j("0")j"},
      // Settings pairs may be separated by blanks alone, as the engine writes them.
      {"CREATE DICTIONARY d (id UInt64) SOURCE(CLICKHOUSE(HOST 'h' PORT 9000 TABLE 't'))",
       D::ClickHouse,
       "/create_table/properties/0/dict_property/settings/tuple/expressions/2/tuple/expressions/0/"
       "identifier/name",
       R"j("TABLE")j"},
  });
  // The text breaks off after the key PORT, so the parser gives up looking for the closing
  // parenthesis. Only the start of the message is checked, leaving the part after the token name
  // free to change.
  EXPECT_TRUE(test::error_of("CREATE DICTIONARY d (id UInt64) SOURCE(CLICKHOUSE(HOST 'h' PORT",
                             D::ClickHouse)
                  .starts_with("Expected RParen"));
  // SOURCE must be given a named kind such as CLICKHOUSE; a parenthesis in that place is an error
  // and not an unnamed list.
  EXPECT_EQ(test::error_of("CREATE DICTIONARY d (id UInt64) SOURCE(('x'))", D::ClickHouse),
            "Expected dictionary property kind");
  // The equals sign is optional, but a name must follow ENGINE either way.
  EXPECT_EQ(test::error_of("CREATE TABLE t (a Int32) ENGINE =", D::ClickHouse),
            "Expected engine name after ENGINE");
  // The parenthesis of the column list can't pass for the cluster's name, so the parser reports
  // the name instead of failing later in the columns.
  EXPECT_EQ(test::error_of("CREATE TABLE t ON CLUSTER (a Int32)", D::ClickHouse),
            "Expected cluster name after ON CLUSTER");
}

}  // namespace ddl_tables_test
}  // namespace tessoran
