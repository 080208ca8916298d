// The Spark, Databricks and Hive rule inventory: every rule of their node transforms and call and
// type rewrites, and Spark's naming of STRUCT fields, written as SQL in a dialect that has the
// call, with each target's output. A call with another argument count than its rule takes stays
// as written. Rows with a comment differ on purpose from a plain reading of the rule.
//
// Rules no SQL text reaches, and why:
// - calls a reader refuses with another argument count: STRPOS(s), CHARINDEX with four
//   arguments, CARDINALITY(a, b), STRING_AGG(), LISTAGG(), and TO_DATE, CEIL, LEN or JSON
//   extraction the reader types already;
// - a `Parameter` with an index as a name, and a `JSONExtract` with a variant flag from a reader
//   other than Snowflake's colon path: no reader builds them;
// - the Databricks `DateSub` node: readers build DATE_SUB(d, n) as the call, which Databricks has;
// - GROUP_CONCAT(a, b, ';') with a middle argument: readers take GROUP_CONCAT's list as values to
//   concatenate (MySQL's meaning);
// - CONTAINS(arr, 1) for Databricks: the reader types CONTAINS as a text search, which Databricks
//   writes as its own CONTAINS.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace spark_inventory_test {

// The node transform: aggregates, null replacements, casts, TRIM, UNNEST, parameters and variant
// paths;
TEST(SparkRuleInventory, NodeRules) {
  // A row gives the SQL, the dialect that reads it, the dialect to write and the expected output.
  // The reader matters because it settles what a short form means: LISTAGG(x) with no separator
  // joins by '', while MySQL's SEPARATOR ';' is carried over into ARRAY_JOIN. A text type becomes
  // STRING only where no length is given, also inside STRUCT and array types, so CHAR(3) keeps its
  // 3. For UNNEST(a, b), ARRAYS_ZIP pairs the elements by position into an array of structs and
  // INLINE turns those into rows; two separate EXPLODE calls could not keep the pairs together.
  const Case cases[] = {
      // String aggregation joins the collected values: COLLECT_SET under DISTINCT, sorted for an
      // order by the value itself.
      {"SELECT STRING_AGG(x, ',' ORDER BY x), STRING_AGG(DISTINCT x, ',')", D::Postgres, D::Spark,
       "SELECT ARRAY_JOIN(SORT_ARRAY(COLLECT_LIST(x)), ','), ARRAY_JOIN(COLLECT_SET(x), ',')"},
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x DESC)", D::Snowflake, D::Spark,
       "SELECT ARRAY_JOIN(SORT_ARRAY(COLLECT_LIST(x), FALSE), ',')"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';')", D::MySql, D::Spark,
       "SELECT ARRAY_JOIN(COLLECT_LIST(x), ';')"},
      {"SELECT LISTAGG(x), STRING_AGG(x, ',')", D::Generic, D::Spark,
       "SELECT ARRAY_JOIN(COLLECT_LIST(x), ''), ARRAY_JOIN(COLLECT_LIST(x), ',')"},
      {"SELECT ARRAY_AGG(x), ARRAY_AGG(DISTINCT x)", D::Postgres, D::Spark,
       "SELECT COLLECT_LIST(x), COLLECT_SET(x)"},
      {"SELECT LOGICAL_OR(c), LOGICAL_AND(c)", D::BigQuery, D::Spark,
       "SELECT BOOL_OR(c), BOOL_AND(c)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Spark, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Spark, "SELECT COALESCE(a, b)"},
      {"SELECT CAST(x AS VARCHAR), CAST(x AS CHAR), CAST(x AS CHAR(3))", D::Postgres, D::Spark,
       "SELECT CAST(x AS STRING), CAST(x AS STRING), CAST(x AS CHAR(3))"},
      {"SELECT CAST(x AS STRUCT(a TEXT, b INT))", D::DuckDb, D::Spark,
       "SELECT CAST(x AS STRUCT<a: STRING, b: INT>)"},
      {"SELECT CAST(a AS TEXT[])", D::Postgres, D::Spark, "SELECT CAST(a AS ARRAY<STRING>)"},
      {"SELECT TRY_CAST(x AS TEXT)", D::Snowflake, D::Spark, "SELECT TRY_CAST(x AS STRING)"},
      {"SELECT TRIM(s, 'x')", D::Snowflake, D::Spark, "SELECT TRIM('x' FROM s)"},
      {"SELECT TRIM(s)", D::Postgres, D::Spark, "SELECT TRIM(s)"},
      {"SELECT UNNEST(arr)", D::Postgres, D::Spark, "SELECT EXPLODE(arr)"},
      // Several arrays are walked side by side.
      {"SELECT UNNEST(a, b)", D::Postgres, D::Spark, "SELECT INLINE(ARRAYS_ZIP(a, b))"},
      {"SELECT $name", D::Snowflake, D::Spark, "SELECT ${name}"},
      {"SELECT ?", D::Generic, D::Spark, "SELECT ?"},
      {"SELECT v:a.b", D::Snowflake, D::Spark, "SELECT GET_JSON_OBJECT(v, '$.a.b')"},
  };
  check_all(cases);
  // A refusal row has the same four fields as a case row, with the message in place of the output,
  // so a row put in the wrong array still compiles and would then compare a message with SQL.
  // SORT_ARRAY can sort a collected list only by its own values: ORDER BY x over x has a form
  // above, ORDER BY y over x has none. Dropping the order would give a query that runs but returns
  // its values in another sequence. The message ends with the target's name in lower case.
  const Refusal refused[] = {
      // No ordered form of the collected list.
      {"SELECT ARRAY_AGG(x ORDER BY y)", D::Postgres, D::Spark,
       "Unsupported: an ordered aggregation into a list is not supported in spark"},
      {"SELECT STRING_AGG(x, ',' ORDER BY y)", D::Postgres, D::Spark,
       "Unsupported: an ordered aggregation into a list is not supported in spark"},
      // Numbered markers bind by position in Spark.
      {"SELECT $1", D::Postgres, D::Spark, "Unsupported: $1 parameter is not supported in spark"},
  };
  check_all(refused);
}

// The renamed calls, each written where people write it.
TEST(SparkRuleInventory, Renames) {
  // Argument order carries the meaning in the date rows. BigQuery's DATE_DIFF(a, b, DAY) counts
  // from b to a, and Spark's DATEDIFF with a unit takes the start first, so the two dates swap:
  // for a = 5 January and b = 1 January both forms give 4. Snowflake's DATEDIFF(day, a, b) already
  // has the start first and keeps its order. Format texts are translated along with the name:
  // 'YYYY' and '%Y' both become 'yyyy', since capital Y in a Java pattern means the week-based
  // year. RLIKE read as Generic stays unanchored, unlike Snowflake's whole-text match.
  const Case cases[] = {
      {"SELECT ARRAY_AGG(x)", D::Generic, D::Spark, "SELECT COLLECT_LIST(x)"},
      {"SELECT TO_CHAR(d, 'YYYY'), STRFTIME(d, '%Y')", D::Generic, D::Spark,
       "SELECT DATE_FORMAT(d, 'yyyy'), DATE_FORMAT(d, 'yyyy')"},
      {"SELECT DATEPART(year, d)", D::TSql, D::Spark, "SELECT EXTRACT(year FROM d)"},
      {"SELECT DATEADD(day, 1, d)", D::Snowflake, D::Spark, "SELECT DATE_ADD(DAY, 1, d)"},
      {"SELECT DATEDIFF(day, a, b)", D::Snowflake, D::Spark, "SELECT DATEDIFF(DAY, a, b)"},
      {"SELECT DATE_DIFF(a, b, DAY)", D::BigQuery, D::Spark, "SELECT DATEDIFF(DAY, b, a)"},
      {"SELECT DATEDIFF(a, b)", D::Spark, D::Spark, "SELECT DATEDIFF(a, b)"},
      {"SELECT DATE_FROM_PARTS(2020, 1, 2)", D::Snowflake, D::Spark,
       "SELECT MAKE_DATE(2020, 1, 2)"},
      {"SELECT WEEK_OF_YEAR(d)", D::Generic, D::Spark, "SELECT WEEKOFYEAR(d)"},
      {"SELECT CARDINALITY(a)", D::Trino, D::Spark, "SELECT SIZE(a)"},
      {"SELECT ARRAY_LENGTH(a)", D::BigQuery, D::Spark, "SELECT SIZE(a)"},
      {"SELECT ARRAY_SLICE(a, 0, 2), ARRAY_TO_STRING(a, ',')", D::Snowflake, D::Spark,
       "SELECT SLICE(a, 0, 2), ARRAY_JOIN(a, ',')"},
      {"SELECT GENERATE_SERIES(1, 5)", D::Postgres, D::Spark, "SELECT SEQUENCE(1, 5)"},
      {"SELECT ROW(1, 2)", D::Trino, D::Spark, "SELECT STRUCT(1, 2)"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::MySql, D::Spark, "SELECT GET_JSON_OBJECT(j, '$.a')"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a')", D::BigQuery, D::Spark,
       "SELECT GET_JSON_OBJECT(j, '$.a')"},
      {"SELECT RLIKE(s, 'a')", D::Generic, D::Spark, "SELECT s RLIKE 'a'"},
      {"SELECT STARTS_WITH(s, 'a')", D::Trino, D::Spark, "SELECT STARTSWITH(s, 'a')"},
      {"SELECT STARTSWITH(s, 'a'), ENDSWITH(s, 'a')", D::Snowflake, D::Spark,
       "SELECT STARTSWITH(s, 'a'), ENDSWITH(s, 'a')"},
      {"SELECT ENDS_WITH(s, 'a')", D::Generic, D::Spark, "SELECT ENDSWITH(s, 'a')"},
      {"SELECT FORMAT('%d', x)", D::Trino, D::Spark, "SELECT FORMAT_STRING('%d', x)"},
      {"SELECT APPROX_DISTINCT(x)", D::Trino, D::Spark, "SELECT APPROX_COUNT_DISTINCT(x)"},
      {"SELECT VARIANCE_POP(x)", D::Snowflake, D::Spark, "SELECT VAR_POP(x)"},
      {"SELECT BITWISE_LEFT_SHIFT(a, 1), BITWISE_RIGHT_SHIFT(a, 1)", D::Trino, D::Spark,
       "SELECT SHIFTLEFT(a, 1), SHIFTRIGHT(a, 1)"},
      {"SELECT UUID_STRING()", D::Snowflake, D::Spark, "SELECT UUID()"},
      // ARRAY_LENGTH of a dimension has no SIZE form.
      {"SELECT ARRAY_LENGTH(a, 1)", D::Postgres, D::Spark, "SELECT ARRAY_LENGTH(a, 1)"},
  };
  check_all(cases);
}

// The calls that change shape, with their argument-count guards; GET_PATH, OBJECT_CONSTRUCT,
// CHARINDEX, STRPOS, DATE_PART, TO_DATE, PARSE_JSON, STRUCT and TO_ARRAY are in
// spark_family_test.cpp.
TEST(SparkRuleInventory, ShapedCalls) {
  // The argument count often decides whether a rule applies. ISNULL(a, b) is a null replacement,
  // but ISNULL(a) is Spark's null test and must stay, as COALESCE(a) would return the value
  // itself. T-SQL's LEN ignores trailing blanks, hence RTRIM: 'ab' followed by two blanks has
  // length 2; LEN with two arguments is left alone. Snowflake counts dow from Sunday = 0 and Spark
  // from Sunday = 1, so 1 is taken off. DAYOFWEEK_ISO goes the other way: Sunday is 6 in WEEKDAY,
  // plus 1 gives 7. STR_TO_MAP(s) gets its default separators written out.
  const Case cases[] = {
      {"SELECT IFNULL(a, b, c), NVL(a, b, c), ISNULL(a)", D::Generic, D::Spark,
       "SELECT COALESCE(a, b, c), COALESCE(a, b, c), ISNULL(a)"},
      {"SELECT RANDOM(7)", D::Generic, D::Spark, "SELECT RAND(7)"},
      {"SELECT RAND(7)", D::Generic, D::Spark, "SELECT RAND(7)"},
      {"SELECT GETDATE()", D::TSql, D::Spark, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT NOW(), CURRENT_TIMESTAMP(3), CURRENT_DATE()", D::MySql, D::Spark,
       "SELECT CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, CURRENT_DATE"},
      {"SELECT UNIX_TIMESTAMP()", D::MySql, D::Spark, "SELECT UNIX_TIMESTAMP(CURRENT_TIMESTAMP)"},
      {"SELECT UNIX_TIMESTAMP(d)", D::Generic, D::Spark, "SELECT UNIX_TIMESTAMP(d)"},
      {"SELECT DATE_PART('dow', d), DATE_PART(dow, d), DATE_PART('Dd', d), DATE_PART('Quarters', "
       "d)",
       D::Snowflake, D::Spark,
       "SELECT (EXTRACT(dow FROM d) - 1), (EXTRACT(dow FROM d) - 1), EXTRACT(day FROM d), "
       "EXTRACT(quarter FROM d)"},
      // The single letter M is no unit.
      {"SELECT DATE_PART('M', d)", D::Snowflake, D::Spark, "SELECT EXTRACT(M FROM d)"},
      {"SELECT DATE_PART('epoch', d), DATE_PART('doy', d), DATE_PART('week', d)", D::Postgres,
       D::Spark, "SELECT EXTRACT(epoch FROM d), EXTRACT(doy FROM d), EXTRACT(week FROM d)"},
      {"SELECT CHARINDEX('x', s)", D::TSql, D::Spark, "SELECT LOCATE('x', s)"},
      {"SELECT LEN(s)", D::TSql, D::Spark, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT LEN(s, 1)", D::Generic, D::Spark, "SELECT LEN(s, 1)"},
      {"SELECT CEILING(x)", D::TSql, D::Spark, "SELECT CEIL(x)"},
      {"SELECT CEIL(x, 2)", D::Snowflake, D::Spark, "SELECT CEIL(x, 2)"},
      {"SELECT REGEXP_SUBSTR(s, 'a(b)', 1, 1, 'e', 1)", D::Snowflake, D::Spark,
       "SELECT REGEXP_EXTRACT(s, 'a(b)', 1)"},
      {"SELECT STR_TO_MAP(s), STR_TO_MAP(s, ';', '=')", D::Generic, D::Spark,
       "SELECT STR_TO_MAP(s, ',', ':'), STR_TO_MAP(s, ';', '=')"},
      {"SELECT UUID_STRING(x, 'n')", D::Generic, D::Spark, "SELECT UUID()"},
      {"SELECT PARSE_JSON(s, o)", D::Generic, D::Spark, "SELECT FROM_JSON(s, o)"},
      {"SELECT GET_PATH(v, a)", D::Snowflake, D::Spark, "SELECT GET_JSON_OBJECT(v, a)"},
      {"SELECT OBJECT_CONSTRUCT('a'), OBJECT_CONSTRUCT(k, 1)", D::Snowflake, D::Spark,
       "SELECT OBJECT_CONSTRUCT('a'), STRUCT(1)"},
      {"SELECT ARRAY_CONSTRUCT_COMPACT(1, NULL, 2)", D::Snowflake, D::Spark,
       "SELECT ARRAY_COMPACT(ARRAY(1, NULL, 2))"},
      {"SELECT TO_ARRAY(x, y)", D::Snowflake, D::Spark, "SELECT TO_ARRAY(x, y)"},
      {"SELECT STRUCT(a, b + 1)", D::BigQuery, D::Spark, "SELECT STRUCT(a AS a, b + 1 AS col2)"},
      {"SELECT STRUCT()", D::Spark, D::Spark, "SELECT STRUCT()"},
      // DAYOFWEEK counts from Sunday; WEEKDAY from Monday = 0.
      {"SELECT DAYOFWEEK_ISO(d)", D::Snowflake, D::Spark, "SELECT (WEEKDAY(d) + 1)"},
  };
  check_all(cases);
}

// The unit names DATE_PART reads (the Hive rule reads them alike), one group per field.
TEST(SparkRuleInventory, DateUnits) {
  // Many spellings of a unit come out as one lower-case name, so the expected text repeats the
  // same EXTRACT once for each spelling in the query: eight spellings of year, eight times
  // EXTRACT(year FROM d). A new spelling therefore needs an entry on both sides. The quoted 'd' is
  // the unit and the bare d is the column. Short names are easy to confuse: 'mm' is month and 'mi'
  // is minute. A unit that no group knows is written in capitals, as 'fortnight' is in
  // spark_family_test.cpp. These rows are read as Generic, so dow has no subtraction, unlike the
  // Snowflake rows in ShapedCalls.
  const Case cases[] = {
      {"SELECT DATE_PART('y', d), DATE_PART('yy', d), DATE_PART('yr', d), DATE_PART('yyy', d), "
       "DATE_PART('yrs', d), DATE_PART('year', d), DATE_PART('yyyy', d), DATE_PART('years', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(year FROM d), EXTRACT(year FROM d), EXTRACT(year FROM d), EXTRACT(year FROM "
       "d), EXTRACT(year FROM d), EXTRACT(year FROM d), EXTRACT(year FROM d), EXTRACT(year FROM "
       "d)"},
      {"SELECT DATE_PART('mm', d), DATE_PART('mon', d), DATE_PART('mons', d), DATE_PART('month', "
       "d), DATE_PART('months', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(month FROM d), EXTRACT(month FROM d), EXTRACT(month FROM d), EXTRACT(month "
       "FROM d), EXTRACT(month FROM d)"},
      {"SELECT DATE_PART('d', d), DATE_PART('dd', d), DATE_PART('day', d), DATE_PART('days', d), "
       "DATE_PART('dayofmonth', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(day FROM d), EXTRACT(day FROM d), EXTRACT(day FROM d), EXTRACT(day FROM d), "
       "EXTRACT(day FROM d)"},
      {"SELECT DATE_PART('h', d), DATE_PART('hh', d), DATE_PART('hr', d), DATE_PART('hrs', d), "
       "DATE_PART('hour', d), DATE_PART('hours', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(hour FROM d), EXTRACT(hour FROM d), EXTRACT(hour FROM d), EXTRACT(hour FROM "
       "d), EXTRACT(hour FROM d), EXTRACT(hour FROM d)"},
      {"SELECT DATE_PART('mi', d), DATE_PART('min', d), DATE_PART('mins', d), DATE_PART('minute', "
       "d), DATE_PART('minutes', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(minute FROM d), EXTRACT(minute FROM d), EXTRACT(minute FROM d), "
       "EXTRACT(minute FROM d), EXTRACT(minute FROM d)"},
      {"SELECT DATE_PART('s', d), DATE_PART('sec', d), DATE_PART('secs', d), DATE_PART('second', "
       "d), DATE_PART('seconds', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(second FROM d), EXTRACT(second FROM d), EXTRACT(second FROM d), "
       "EXTRACT(second FROM d), EXTRACT(second FROM d)"},
      {"SELECT DATE_PART('ms', d), DATE_PART('msec', d), DATE_PART('millisecond', d), "
       "DATE_PART('milliseconds', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(millisecond FROM d), EXTRACT(millisecond FROM d), EXTRACT(millisecond FROM "
       "d), EXTRACT(millisecond FROM d)"},
      {"SELECT DATE_PART('us', d), DATE_PART('usec', d), DATE_PART('microsecond', d), "
       "DATE_PART('microseconds', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(microsecond FROM d), EXTRACT(microsecond FROM d), EXTRACT(microsecond FROM "
       "d), EXTRACT(microsecond FROM d)"},
      {"SELECT DATE_PART('dw', d), DATE_PART('dow', d), DATE_PART('dayofweek', d), "
       "DATE_PART('dayofweek_iso', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(dow FROM d), EXTRACT(dow FROM d), EXTRACT(dow FROM d), EXTRACT(dow FROM d)"},
      {"SELECT DATE_PART('doy', d), DATE_PART('dayofyear', d)", D::Generic, D::Spark,
       "SELECT EXTRACT(doy FROM d), EXTRACT(doy FROM d)"},
      {"SELECT DATE_PART('w', d), DATE_PART('wk', d), DATE_PART('woy', d), DATE_PART('week', d), "
       "DATE_PART('weekofyear', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(week FROM d), EXTRACT(week FROM d), EXTRACT(week FROM d), EXTRACT(week FROM "
       "d), EXTRACT(week FROM d)"},
      {"SELECT DATE_PART('q', d), DATE_PART('qtr', d), DATE_PART('qtrs', d), DATE_PART('quarter', "
       "d), DATE_PART('quarters', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(quarter FROM d), EXTRACT(quarter FROM d), EXTRACT(quarter FROM d), "
       "EXTRACT(quarter FROM d), EXTRACT(quarter FROM d)"},
      {"SELECT DATE_PART('epoch', d), DATE_PART('epoch_second', d), DATE_PART('epoch_seconds', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(epoch FROM d), EXTRACT(epoch FROM d), EXTRACT(epoch FROM d)"},
      {"SELECT DATE_PART('tzh', d), DATE_PART('timezone', d), DATE_PART('timezone_hour', d)",
       D::Generic, D::Spark,
       "SELECT EXTRACT(timezone_hour FROM d), EXTRACT(timezone_hour FROM d), EXTRACT(timezone_hour "
       "FROM d)"},
      {"SELECT DATE_PART('tzm', d), DATE_PART('timezone_minute', d)", D::Generic, D::Spark,
       "SELECT EXTRACT(timezone_minute FROM d), EXTRACT(timezone_minute FROM d)"},
  };
  check_all(cases);
}

// Names Spark has, kept as written.
TEST(SparkRuleInventory, KeptNames) {
  // Most rows read and write Spark, so they catch a rename or reshaping rule that reaches too far.
  // Several names are rewritten for a sibling target and must not be here: DATE_SUB stays, though
  // Hive gets DATE_ADD with a negated count, and GET_JSON_OBJECT stays a call, though Databricks
  // gets the path operator. SUBSTR is the exception, as it is written as SUBSTRING. The lambda
  // rows check that both x -> x + 1 and the bracketed pair (acc, x) survive a round trip, and
  // DATE_TRUNC('MM', d) that the unit text is not normalised.
  const Case cases[] = {
      {"SELECT LENGTH(s), LOCATE('a', s), SUBSTR(s, 1), SPLIT(s, ','), TRUNC(x)", D::Generic,
       D::Spark, "SELECT LENGTH(s), LOCATE('a', s), SUBSTRING(s, 1), SPLIT(s, ','), TRUNC(x)"},
      {"SELECT NVL2(a, b, c), SIZE(a), ELEMENT_AT(a, 1), TRY_ELEMENT_AT(a, 1), MAP_FROM_ARRAYS(a, "
       "b), NAMED_STRUCT('a', 1)",
       D::Spark, D::Spark,
       "SELECT NVL2(a, b, c), SIZE(a), ELEMENT_AT(a, 1), TRY_ELEMENT_AT(a, 1), MAP_FROM_ARRAYS(a, "
       "b), NAMED_STRUCT('a', 1)"},
      {"SELECT COLLECT_SET(x), COLLECT_LIST(x), ARRAY_CONTAINS(a, 1), ARRAY_DISTINCT(a), "
       "ARRAY_SORT(a)",
       D::Spark, D::Spark,
       "SELECT COLLECT_SET(x), COLLECT_LIST(x), ARRAY_CONTAINS(a, 1), ARRAY_DISTINCT(a), "
       "ARRAY_SORT(a)"},
      {"SELECT ARRAY_UNION(a, b), ARRAY_EXCEPT(a, b), ARRAY_INTERSECT(a, b)", D::Spark, D::Spark,
       "SELECT ARRAY_UNION(a, b), ARRAY_EXCEPT(a, b), ARRAY_INTERSECT(a, b)"},
      {"SELECT TO_TIMESTAMP(s), FROM_UNIXTIME(x), TIMESTAMPADD(DAY, 1, d), TIMESTAMPDIFF(DAY, a, "
       "b)",
       D::Spark, D::Spark,
       "SELECT TO_TIMESTAMP(s), FROM_UNIXTIME(x), TIMESTAMPADD(DAY, 1, d), TIMESTAMPDIFF(DAY, a, "
       "b)"},
      {"SELECT ADD_MONTHS(d, 1), MONTHS_BETWEEN(a, b), REGEXP_EXTRACT(s, 'a', 0), "
       "REGEXP_EXTRACT_ALL(s, 'a')",
       D::Spark, D::Spark,
       "SELECT ADD_MONTHS(d, 1), MONTHS_BETWEEN(a, b), REGEXP_EXTRACT(s, 'a', 0), "
       "REGEXP_EXTRACT_ALL(s, 'a')"},
      {"SELECT DATE_SUB(d, 1), SEQUENCE(1, 3), DATE_TRUNC('MM', d), DATE_FORMAT(d, 'yyyy')",
       D::Spark, D::Spark,
       "SELECT DATE_SUB(d, 1), SEQUENCE(1, 3), DATE_TRUNC('MM', d), DATE_FORMAT(d, 'yyyy')"},
      {"SELECT TRANSFORM(a, x -> x + 1), FILTER(a, x -> x > 1), AGGREGATE(a, 0, (acc, x) -> acc + "
       "x)",
       D::Spark, D::Spark,
       "SELECT TRANSFORM(a, x -> x + 1), FILTER(a, x -> x > 1), AGGREGATE(a, 0, (acc, x) -> acc + "
       "x)"},
      {"SELECT TO_JSON(s), FROM_JSON(s, 'a INT'), GET_JSON_OBJECT(j, '$.a'), FLATTEN(a), ARRAY(1), "
       "MAP(1, 2)",
       D::Spark, D::Spark,
       "SELECT TO_JSON(s), FROM_JSON(s, 'a INT'), GET_JSON_OBJECT(j, '$.a'), FLATTEN(a), ARRAY(1), "
       "MAP(1, 2)"},
  };
  check_all(cases);
}

// The node transform; SAFE_CAST and NVL are in spark_family_test.cpp.
TEST(DatabricksRuleInventory, NodeRules) {
  // The separator again follows the reader: Snowflake's LISTAGG(x) joins by '' and MySQL's
  // GROUP_CONCAT(x) by ','. A FILTER clause has to stay attached to the aggregate after its name
  // changes, which the APPROX_DISTINCT row checks. Typed literals are written as casts of their
  // text. A TIMESTAMP literal has no time zone, so its inner cast goes to TIMESTAMP_NTZ; a plain
  // TIMESTAMP on Databricks is an instant read in the session's zone. A TIMESTAMP named as the
  // target of a cast, as in the first half of that row, stays TIMESTAMP.
  const Case cases[] = {
      // String aggregation joins the collected values: COLLECT_SET under DISTINCT, sorted for an
      // order by the value itself.
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x), LISTAGG(x)", D::Snowflake, D::Databricks,
       "SELECT ARRAY_JOIN(SORT_ARRAY(COLLECT_LIST(x)), ','), ARRAY_JOIN(COLLECT_LIST(x), '')"},
      {"SELECT GROUP_CONCAT(x SEPARATOR ';'), GROUP_CONCAT(x)", D::MySql, D::Databricks,
       "SELECT ARRAY_JOIN(COLLECT_LIST(x), ';'), ARRAY_JOIN(COLLECT_LIST(x), ',')"},
      {"SELECT STRING_AGG(DISTINCT x, ',')", D::Postgres, D::Databricks,
       "SELECT ARRAY_JOIN(COLLECT_SET(x), ',')"},
      {"SELECT ARRAY_AGG(x), ARRAY_AGG(DISTINCT x)", D::Postgres, D::Databricks,
       "SELECT COLLECT_LIST(x), COLLECT_SET(x)"},
      {"SELECT APPROX_DISTINCT(x)", D::Trino, D::Databricks, "SELECT APPROX_COUNT_DISTINCT(x)"},
      {"SELECT APPROX_DISTINCT(x) FILTER (WHERE c)", D::Generic, D::Databricks,
       "SELECT APPROX_COUNT_DISTINCT(x) FILTER(WHERE c)"},
      {"SELECT a || b", D::Postgres, D::Databricks, "SELECT CONCAT(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Databricks, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Databricks, "SELECT COALESCE(a, b)"},
      {"SELECT CAST(x AS TEXT), TRY_CAST(x AS TEXT)", D::Postgres, D::Databricks,
       "SELECT CAST(x AS STRING), TRY_CAST(x AS STRING)"},
      {"SELECT RANDOM()", D::Postgres, D::Databricks, "SELECT RAND()"},
      {"SELECT UNNEST(arr)", D::Postgres, D::Databricks, "SELECT EXPLODE(arr)"},
      {"SELECT UNNEST(a, b)", D::Postgres, D::Databricks, "SELECT INLINE(ARRAYS_ZIP(a, b))"},
      {"SELECT CAST(DATE '2020-01-01' AS TIMESTAMP), CAST(TIMESTAMP '2020-01-01 00:00:00' AS DATE)",
       D::Generic, D::Databricks,
       "SELECT CAST(CAST('2020-01-01' AS DATE) AS TIMESTAMP), CAST(CAST('2020-01-01 00:00:00' AS "
       "TIMESTAMP_NTZ) AS DATE)"},
  };
  check_all(cases);
  // The sorted LISTAGG above orders x by x, which SORT_ARRAY can do. Here the order comes from y,
  // which is no longer available once COLLECT_LIST has gathered only the x values, so the call is
  // refused instead of losing its order. Spark and Hive refuse the same query, and only the
  // dialect name in the message differs.
  const Refusal refused[] = {
      {"SELECT STRING_AGG(x, ',' ORDER BY y)", D::Postgres, D::Databricks,
       "Unsupported: an ordered aggregation into a list is not supported in databricks"},
  };
  check_all(refused);
}

// The call table with its argument-count guards; DATE_ADD, DATEDIFF, STRFTIME, CHARINDEX,
// FROM_UTC_TIMESTAMP, UNIFORM and GET_JSON_OBJECT of a path are in spark_family_test.cpp.
TEST(DatabricksRuleInventory, Calls) {
  // A literal JSON path loses its '$' and the dot after it: '$.a' gives j:a and '$[0]' gives
  // j:[0], while 'a' needs no stripping. Formats follow the same split: STRFTIME with a literal
  // format is translated, but STRFTIME(f, d) stays because f is not known until the query runs.
  // LOCATE takes the searched text first, so STRPOS(s, 'a') and INSTR(s, 'a') swap their arguments
  // and CHARINDEX does not. REGEXP_EXTRACT returns '' when nothing matches, so the CASE around it
  // restores the NULL of REGEXP_SUBSTR. UNIFORM takes the seed itself, hence RANDOM(5) shrinks to
  // 5.
  const Case cases[] = {
      {"SELECT SUBSTR(s, 1, 2)", D::MySql, D::Databricks, "SELECT SUBSTRING(s, 1, 2)"},
      // JSON_EXTRACT is GET_JSON_OBJECT, whose written paths take the path operator.
      {"SELECT JSON_EXTRACT(j, '$.a')", D::MySql, D::Databricks, "SELECT j:a"},
      {"SELECT JSON_EXTRACT_SCALAR(j, p)", D::BigQuery, D::Databricks,
       "SELECT GET_JSON_OBJECT(j, p)"},
      {"SELECT ROW(1, 2)", D::Trino, D::Databricks, "SELECT STRUCT(1, 2)"},
      {"SELECT ARRAY_AGG(x)", D::Generic, D::Databricks, "SELECT COLLECT_LIST(x)"},
      {"SELECT GENERATE_SERIES(1, 3)", D::Postgres, D::Databricks, "SELECT SEQUENCE(1, 3)"},
      {"SELECT s REGEXP '[0-9]'", D::MySql, D::Databricks, "SELECT s RLIKE '[0-9]'"},
      {"SELECT REGEXP(s, 'a'), POSITION('a', s)", D::Generic, D::Databricks,
       "SELECT RLIKE(s, 'a'), LOCATE('a', s)"},
      {"SELECT POSITION('a' IN s)", D::Postgres, D::Databricks, "SELECT LOCATE('a', s)"},
      {"SELECT CARDINALITY(a)", D::Trino, D::Databricks, "SELECT SIZE(a)"},
      {"SELECT ARRAY_LENGTH(a)", D::BigQuery, D::Databricks, "SELECT SIZE(a)"},
      {"SELECT CONTAINS(a, 'x')", D::Snowflake, D::Databricks, "SELECT CONTAINS(a, 'x')"},
      {"SELECT CONTAINS(LOWER(a), LOWER(b))", D::Generic, D::Databricks,
       "SELECT CONTAINS(LOWER(a), LOWER(b))"},
      {"SELECT DATEADD(day, 1, d), DATEADD('day', 1, d)", D::Snowflake, D::Databricks,
       "SELECT DATEADD(DAY, 1, d), DATEADD(DAY, 1, d)"},
      {"SELECT DATE_DIFF(day, a, b)", D::Generic, D::Databricks, "SELECT DATEDIFF(DAY, a, b)"},
      {"SELECT DATE_DIFF(a, b, DAY)", D::BigQuery, D::Databricks, "SELECT DATEDIFF(DAY, b, a)"},
      {"SELECT RANDOM(), RANDOM(7)", D::Generic, D::Databricks, "SELECT RAND(), RAND(7)"},
      {"SELECT GETDATE()", D::TSql, D::Databricks, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT NOW(), CURDATE(), CURRENT_DATE()", D::MySql, D::Databricks,
       "SELECT CURRENT_TIMESTAMP, CURRENT_DATE, CURRENT_DATE"},
      {"SELECT CURRENT_DATE(x)", D::Generic, D::Databricks, "SELECT CURRENT_DATE(x)"},
      {"SELECT LEN(s)", D::TSql, D::Databricks, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT STRPOS(s, 'a')", D::Postgres, D::Databricks, "SELECT LOCATE('a', s)"},
      {"SELECT CHARINDEX('a', s, 3)", D::TSql, D::Databricks, "SELECT LOCATE('a', s, 3)"},
      {"SELECT REGEXP_SUBSTR(s, 'a')", D::Snowflake, D::Databricks,
       "SELECT CASE WHEN s RLIKE 'a' THEN REGEXP_EXTRACT(s, 'a', 0) END"},
      {"SELECT STRFTIME('%Y', d)", D::Sqlite, D::Databricks, "SELECT DATE_FORMAT(d, 'yyyy')"},
      {"SELECT STRFTIME(f, d)", D::Generic, D::Databricks, "SELECT STRFTIME(f, d)"},
      {"SELECT DATE_ADD(d, -n)", D::Spark, D::Databricks, "SELECT DATE_ADD(d, -n)"},
      // An interval is added to the date.
      {"SELECT DATE_ADD(d, INTERVAL 1 DAY)", D::MySql, D::Databricks,
       "SELECT d + INTERVAL '1' DAY"},
      {"SELECT DATEDIFF(e, s)", D::MySql, D::Databricks, "SELECT DATEDIFF(DAY, s, e)"},
      {"SELECT FROM_UTC_TIMESTAMP(CAST(ts AS TIMESTAMP), 'UTC')", D::Spark, D::Databricks,
       "SELECT FROM_UTC_TIMESTAMP(CAST(ts AS TIMESTAMP), 'UTC')"},
      {"SELECT STRING_AGG(x), STRING_AGG(x, ',')", D::Generic, D::Databricks,
       "SELECT ARRAY_JOIN(COLLECT_LIST(x), ''), ARRAY_JOIN(COLLECT_LIST(x), ',')"},
      {"SELECT UNIFORM(1, 10, RANDOM(5)), UNIFORM(1, 10)", D::Snowflake, D::Databricks,
       "SELECT UNIFORM(1, 10, 5), UNIFORM(1, 10)"},
      // The path operator takes a written path: a computed one stays in the call.
      {"SELECT GET_JSON_OBJECT(j, '$[0]'), GET_JSON_OBJECT(j, p), GET_JSON_OBJECT(j, 'a')",
       D::Spark, D::Databricks, "SELECT j:[0], GET_JSON_OBJECT(j, p), j:a"},
      {"SELECT SIZE(a), INSTR(s, 'a'), SEQUENCE(1, 3), TO_DATE(s), FLATTEN(a), COLLECT_SET(x), "
       "ARRAY_CONTAINS(a, 1)",
       D::Spark, D::Databricks,
       "SELECT SIZE(a), LOCATE('a', s), SEQUENCE(1, 3), TO_DATE(s), FLATTEN(a), COLLECT_SET(x), "
       "ARRAY_CONTAINS(a, 1)"},
      {"SELECT RAND(), CURRENT_TIMESTAMP(), RLIKE(s, 'a'), LOCATE('a', s), TO_CHAR(x), "
       "PARSE_JSON(s), LEVENSHTEIN(a, b)",
       D::Spark, D::Databricks,
       "SELECT RAND(), CURRENT_TIMESTAMP(), s RLIKE 'a', LOCATE('a', s), TO_CHAR(x), "
       "PARSE_JSON(s), LEVENSHTEIN(a, b)"},
  };
  check_all(cases);
}

// The node transform; ILIKE, SAFE_CAST, NVL, UNNEST, STRING_AGG and GROUP_CONCAT are in
// spark_family_test.cpp.
TEST(HiveRuleInventory, NodeRules) {
  // CONCAT_WS takes the separator first, where Spark's ARRAY_JOIN takes it last. ILIKE is imitated
  // by lowering both sides: 'ABC' ILIKE 'a%' becomes 'abc' LIKE 'a%'. The ESCAPE character stays
  // outside LOWER, since it belongs to LIKE and not to the pattern text. TRY_CAST can become a
  // plain CAST because Hive's CAST already gives NULL for text it cannot convert. In the COUNT_IF
  // form a NULL condition falls to ELSE: for x of 5, 1 and NULL, the sum for x > 1 is 1 + 0 + 0 =
  // 1.
  const Case cases[] = {
      // String aggregation joins the collected values: COLLECT_SET under DISTINCT, sorted for an
      // order by the value itself.
      {"SELECT STRING_AGG(x, ',' ORDER BY x), STRING_AGG(DISTINCT x, ',')", D::Postgres, D::Hive,
       "SELECT CONCAT_WS(',', SORT_ARRAY(COLLECT_LIST(x))), CONCAT_WS(',', COLLECT_SET(x))"},
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x)", D::Snowflake, D::Hive,
       "SELECT CONCAT_WS(',', SORT_ARRAY(COLLECT_LIST(x)))"},
      {"SELECT ARRAY_AGG(x), ARRAY_AGG(DISTINCT x)", D::Postgres, D::Hive,
       "SELECT COLLECT_LIST(x), COLLECT_SET(x)"},
      {"SELECT a ILIKE 'x!%' ESCAPE '!'", D::Postgres, D::Hive,
       "SELECT LOWER(a) LIKE LOWER('x!%') ESCAPE '!'"},
      {"SELECT a || b", D::Postgres, D::Hive, "SELECT CONCAT(a, b)"},
      {"SELECT IFNULL(a, b)", D::MySql, D::Hive, "SELECT COALESCE(a, b)"},
      {"SELECT ISNULL(a, b)", D::TSql, D::Hive, "SELECT COALESCE(a, b)"},
      {"SELECT TRY_CAST(x AS INT)", D::Snowflake, D::Hive, "SELECT CAST(x AS INT)"},
      {"SELECT RANDOM()", D::Postgres, D::Hive, "SELECT RAND()"},
      // Hive has no COUNT_IF.
      {"SELECT COUNT_IF(x > 1)", D::Generic, D::Hive,
       "SELECT SUM(CASE WHEN x > 1 THEN 1 ELSE 0 END)"},
  };
  check_all(cases);
  // One array has the EXPLODE form, but exploding two arrays separately would combine every
  // element of one with every element of the other: arrays of 2 and 3 elements would give 6 rows
  // where PostgreSQL gives 3, padding the shorter one with NULL. The second row is refused for the
  // reason that holds in Spark: SORT_ARRAY cannot order x by y.
  const Refusal refused[] = {
      // Hive has no ARRAYS_ZIP to walk several arrays side by side.
      {"SELECT UNNEST(a, b)", D::Postgres, D::Hive,
       "Unsupported: UNNEST of several arrays is not supported in hive"},
      {"SELECT STRING_AGG(x, ',' ORDER BY y)", D::Postgres, D::Hive,
       "Unsupported: an ordered aggregation into a list is not supported in hive"},
  };
  check_all(refused);
}

// The call table with its argument-count guards; DATE_SUB, REGEXP_REPLACE, CHARINDEX with a start,
// DATE_PART and GETDATE are in spark_family_test.cpp.
// Typed calls Hive has no function of, in its terms or refused.
TEST(HiveRuleInventory, TypedCallsInHiveTerms) {
  // LOCATE returns the 1-based position of the first occurrence, or 0, so a prefix test is "= 1".
  // A suffix cannot be tested from the front: in 'aba' the first 'a' is at 1 although the text
  // also ends in one. Reversing both texts makes the suffix a prefix: 'cba' becomes 'abc', where
  // 'a' is at 1. A longer suffix has to be reversed as well, which is why REVERSE also wraps the
  // literal. FROM_UNIXTIME returns text, so a cast is needed to get a timestamp back. PARSE_JSON
  // leaves just its text argument, as Hive handles JSON as strings.
  const Case cases[] = {
      {"SELECT STARTS_WITH(s, 'a'), ENDS_WITH(s, 'a')", D::Generic, D::Hive,
       "SELECT LOCATE('a', s) = 1, LOCATE(REVERSE('a'), REVERSE(s)) = 1"},
      {"SELECT MAP_KEYS(m), MAP_VALUES(m)", D::Generic, D::Hive,
       "SELECT MAP_KEYS(m), MAP_VALUES(m)"},
      {"SELECT TO_TIMESTAMP(i)", D::DuckDb, D::Hive, "SELECT CAST(FROM_UNIXTIME(i) AS TIMESTAMP)"},
      {"SELECT PARSE_JSON(s, 'd')", D::Snowflake, D::Hive, "SELECT s"},
      // MOD is the % operator; TRIM, LTRIM and RTRIM strip blanks only; ARRAY_JOIN is Hive 4's.
      {"SELECT MOD(i, 3), TRIM(LEADING FROM s), TRIM(TRAILING FROM s), TRIM(s)", D::Generic,
       D::Hive, "SELECT i % 3, LTRIM(s), RTRIM(s), TRIM(s)"},
      {"SELECT ARRAY_TO_STRING(arr, ','), NVL2(a, b, c)", D::Generic, D::Hive,
       "SELECT ARRAY_JOIN(arr, ','), CASE WHEN a IS NOT NULL THEN b ELSE c END"},
  };
  check_all(cases);
  // Refusing here reports the problem while the SQL is being written, not when Hive runs it. The
  // TRIM row marks the limit of the LTRIM form used above: LTRIM strips blanks, so using it for
  // 'x' would leave 'xxa' unchanged where 'a' is expected. The messages have two forms: a call
  // without any Hive form is named alone, as ARRAY_POSITION is, while a call that is refused only
  // in part also names the part, as in "TRIM of given characters".
  const Refusal refused[] = {
      {"SELECT ARRAY_POSITION(arr, 1)", D::Generic, D::Hive,
       "Unsupported: ARRAY_POSITION is not supported in hive"},
      {"SELECT TRIM(LEADING 'x' FROM s)", D::Generic, D::Hive,
       "Unsupported: TRIM of given characters is not supported in hive"},
      {"SELECT TO_JSON(s)", D::Spark, D::Hive, "Unsupported: TO_JSON is not supported in hive"},
  };
  check_all(refused);
}

// Typed calls Spark and Databricks name otherwise, or have no form of.
TEST(SparkRuleInventory, TypedCallsInSparkTerms) {
  // Spark and Databricks must agree on these calls, so one list of expectations runs for both
  // targets. A rule changed for only one of them fails on that pass of the loop. A call that the
  // two should write differently belongs in their separate tests.
  for (D target : {D::Spark, D::Databricks}) {
    // The array is built inside the loop because its rows contain the current target. Spark's
    // REVERSE accepts arrays as well as strings, so ARRAY_REVERSE needs only a new name. TO_NUMBER
    // with a format passes through; its counterpart without a format is in the list below.
    const Case cases[] = {
        {"SELECT ARRAY_REVERSE(arr), JSON_KEYS(j), CHR(65)", D::Generic, target,
         "SELECT REVERSE(arr), JSON_OBJECT_KEYS(j), CHR(65)"},
        {"SELECT TO_NUMBER(s, '999')", D::Spark, target, "SELECT TO_NUMBER(s, '999')"},
    };
    check_all(cases);
    // These rows have no target and no full message, only the SQL, its reader and the words for
    // what is lacking. Two of them mark the edge of a call that is otherwise accepted: TO_NUMBER
    // needs its format argument in Spark, so TO_NUMBER(s) is refused while TO_NUMBER(s, '999')
    // above is not, and CHAR is refused for its USING clause, while a plain CHR(65) is kept.
    const Lacked lacked[] = {
        {"SELECT TO_NUMBER(s)", D::Snowflake, "TO_NUMBER without a format"},
        {"SELECT CHAR(77 USING utf8mb4)", D::MySql, "CHAR with a character set"},
        {"SELECT ARRAY_CONCAT_AGG(arr)", D::BigQuery, "ARRAY_CONCAT_AGG"},
        {"SELECT JSON_VALUE(j, '$.a')", D::Generic, "JSON_VALUE"},
        {"SELECT EPOCH(ts)", D::DuckDb, "EPOCH"},
        {"SELECT LIST(i) FROM t", D::DuckDb, "LIST"},
    };
    // The target is passed on its own, so the same rows serve both passes without repeating the
    // dialect name.
    check_lacked(lacked, target);
  }
}

// The rows cover renamed calls, calls rebuilt from other Hive functions, and calls read and
// written as Hive that should mostly stay as they are. The reading dialect is part of what is
// tested: LOG(x) gives LOG10 from PostgreSQL and LN from Hive, and moving such a row to another
// reader changes its expected output.
TEST(HiveRuleInventory, Calls) {
  // Snowflake's REGEXP_LIKE must match the whole text while RLIKE finds a match anywhere, so the
  // pattern is anchored. The parentheses matter for alternatives: 'a|b' without them would become
  // '^a|b$', which also accepts 'ax'. Snowflake's STDDEV and VARIANCE are sample statistics: for 1
  // and 3 the sample variance is 2 and the population variance 1, so the _SAMP names are needed.
  // ANY_VALUE may return any value of the group, so MAX is a valid pick. LOCATE gives 0 for no
  // match, hence "> 0" for CONTAINS. DATE_SUB(d) has no count to negate and stays as written.
  const Case cases[] = {
      {"SELECT LOG(10, x)", D::Snowflake, D::Hive, "SELECT LOG(10, x)"},
      {"SELECT INSTR(s, 'a')", D::MySql, D::Hive, "SELECT LOCATE('a', s)"},
      {"SELECT POSITION('a' IN s)", D::Postgres, D::Hive, "SELECT LOCATE('a', s)"},
      {"SELECT POSITION('a', s)", D::Generic, D::Hive, "SELECT LOCATE('a', s)"},
      {"SELECT REGEXP_LIKE(s, 'a'), RLIKE(s, 'a')", D::Snowflake, D::Hive,
       "SELECT s RLIKE '^(a)$', s RLIKE '^(a)$'"},
      {"SELECT FLATTEN(a)", D::Snowflake, D::Hive, "SELECT EXPLODE(a)"},
      {"SELECT ARRAY_AGG(x), LISTAGG(x, ','), STRING_AGG(x)", D::Generic, D::Hive,
       "SELECT COLLECT_LIST(x), CONCAT_WS(',', COLLECT_LIST(x)), CONCAT_WS('', COLLECT_LIST(x))"},
      {"SELECT TO_CHAR(d, 'YYYY-MM-DD')", D::Postgres, D::Hive,
       "SELECT DATE_FORMAT(d, 'yyyy-MM-dd')"},
      {"SELECT STRFTIME(d, '%Y')", D::DuckDb, D::Hive, "SELECT DATE_FORMAT(d, 'yyyy')"},
      {"SELECT DATEPART(year, d)", D::TSql, D::Hive, "SELECT EXTRACT(year FROM d)"},
      // TRUNC takes the date first and truncates to years, quarters and months.
      {"SELECT DATE_TRUNC('year', d), DATE_TRUNC('quarter', d)", D::Postgres, D::Hive,
       "SELECT TRUNC(d, 'YEAR'), TRUNC(d, 'QUARTER')"},
      {"SELECT ARRAY_SIZE(a)", D::Snowflake, D::Hive, "SELECT SIZE(a)"},
      {"SELECT CARDINALITY(a)", D::Trino, D::Hive, "SELECT SIZE(a)"},
      {"SELECT ARRAY_LENGTH(a)", D::BigQuery, D::Hive, "SELECT SIZE(a)"},
      {"SELECT PARSE_JSON(s)", D::Snowflake, D::Hive, "SELECT s"},
      {"SELECT JSON_EXTRACT(j, '$.a')", D::MySql, D::Hive, "SELECT GET_JSON_OBJECT(j, '$.a')"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a')", D::BigQuery, D::Hive,
       "SELECT GET_JSON_OBJECT(j, '$.a')"},
      {"SELECT LEN(s)", D::TSql, D::Hive, "SELECT LENGTH(RTRIM(s))"},
      {"SELECT CEILING(x)", D::TSql, D::Hive, "SELECT CEIL(x)"},
      // LOG(x) of a reader whose LOG is decimal; Hive's own LOG(x) is the natural one.
      {"SELECT LOG(x), LOG(2, x)", D::Postgres, D::Hive, "SELECT LOG10(x), LOG(2, x)"},
      {"SELECT LOG(x)", D::Hive, D::Hive, "SELECT LN(x)"},
      // Hive's STDDEV and VARIANCE are the population ones.
      {"SELECT STDDEV(x), VARIANCE(x), ANY_VALUE(s), APPROX_COUNT_DISTINCT(s)", D::Snowflake,
       D::Hive, "SELECT STDDEV_SAMP(x), VAR_SAMP(x), MAX(s), COUNT(DISTINCT s)"},
      {"SELECT CONTAINS(s, 'a'), MAP_CONTAINS_KEY(m, 'k')", D::Spark, D::Hive,
       "SELECT LOCATE('a', s) > 0, ARRAY_CONTAINS(MAP_KEYS(m), 'k')"},
      {"SELECT RANDOM(), RANDOM(7)", D::Generic, D::Hive, "SELECT RAND(), RAND(7)"},
      {"SELECT NOW(), CURRENT_DATE()", D::MySql, D::Hive, "SELECT CURRENT_TIMESTAMP, CURRENT_DATE"},
      {"SELECT CURRENT_TIMESTAMP(), CURRENT_DATE", D::Generic, D::Hive,
       "SELECT CURRENT_TIMESTAMP, CURRENT_DATE"},
      {"SELECT STRPOS(s, 'a')", D::Postgres, D::Hive, "SELECT LOCATE('a', s)"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Hive, "SELECT LOCATE('a', s)"},
      {"SELECT DATE_SUB(d)", D::Generic, D::Hive, "SELECT DATE_SUB(d)"},
      {"SELECT DATE_PART(dow, d)", D::Snowflake, D::Hive, "SELECT EXTRACT(dow FROM d)"},
      {"SELECT REGEXP_SUBSTR(s, 'a'), REGEXP_SUBSTR(s, 'a(b)', 1, 1, 'e', 2)", D::Snowflake,
       D::Hive,
       "SELECT CASE WHEN s RLIKE 'a' THEN REGEXP_EXTRACT(s, 'a', 0) END, REGEXP_EXTRACT(s, 'a(b)', "
       "2)"},
      // Hive has no TO_TIMESTAMP: one argument is cast.
      {"SELECT TO_TIMESTAMP(s)", D::Snowflake, D::Hive, "SELECT CAST(s AS TIMESTAMP)"},
      // Hive has no NVL2 (and no TO_JSON, refused in HiveRuleInventory.TypedCallsInHiveTerms).
      {"SELECT MAP(1, 2), SIZE(a), NVL2(a, b, c), TRUNC(d, 'MM'), SPLIT(s, ','), ARRAY(1), "
       "LENGTH(s)",
       D::Hive, D::Hive,
       "SELECT MAP(1, 2), SIZE(a), CASE WHEN a IS NOT NULL THEN b ELSE c END, TRUNC(d, 'MM'), "
       "SPLIT(s, ','), ARRAY(1), LENGTH(s)"},
      {"SELECT LOCATE('a', s), STRUCT(1), SUBSTR(s, 1), SUBSTRING(s, 1), TO_DATE(s), "
       "DATEDIFF(a, b)",
       D::Hive, D::Hive,
       "SELECT LOCATE('a', s), STRUCT(1), SUBSTRING(s, 1), SUBSTRING(s, 1), TO_DATE(s), "
       "DATEDIFF(a, b)"},
      {"SELECT DATE_ADD(d, 1), ADD_MONTHS(d, 1), DATE_FORMAT(d, 'yyyy'), COLLECT_SET(x), "
       "COLLECT_LIST(x)",
       D::Hive, D::Hive,
       "SELECT DATE_ADD(d, 1), ADD_MONTHS(d, 1), DATE_FORMAT(d, 'yyyy'), COLLECT_SET(x), "
       "COLLECT_LIST(x)"},
      {"SELECT NAMED_STRUCT('a', 1), FROM_UNIXTIME(x), UNIX_TIMESTAMP(), REGEXP_EXTRACT(s, 'a', 0)",
       D::Hive, D::Hive,
       "SELECT NAMED_STRUCT('a', 1), FROM_UNIXTIME(x), UNIX_TIMESTAMP(), REGEXP_EXTRACT(s, 'a', "
       "0)"},
      {"SELECT MONTHS_BETWEEN(a, b), GET_JSON_OBJECT(j, '$.a')", D::Hive, D::Hive,
       "SELECT MONTHS_BETWEEN(a, b), GET_JSON_OBJECT(j, '$.a')"},
  };
  check_all(cases);
  // DATE_TRUNC to year, quarter or month has a TRUNC form above, but a day is finer than TRUNC
  // reaches. CEIL without a scale is accepted, so only the second argument causes the refusal.
  // Scaling by hand fails in binary arithmetic: 1.1 * 100 is slightly above 110, CEIL makes it
  // 111, and dividing gives 1.11 where 1.1 is right. Dividing EPOCH_MS down to whole seconds would
  // lose the fraction: 1500 milliseconds would become 1 second.
  const Refusal refused[] = {
      {"SELECT DATE_TRUNC('day', d)", D::Postgres, D::Hive,
       "Unsupported: DATE_TRUNC to this unit is not supported in hive"},
      // Hive's CEIL and FLOOR take no scale; scaling a DOUBLE by 10^n first rounds 1.1 up to 1.11.
      {"SELECT CEIL(x, 2)", D::Snowflake, D::Hive,
       "Unsupported: CEIL with a scale is not supported in hive"},
      {"SELECT FLOOR(x, 2)", D::Snowflake, D::Hive,
       "Unsupported: FLOOR with a scale is not supported in hive"},
      // A count of milliseconds since 1970: FROM_UNIXTIME takes whole seconds.
      {"SELECT EPOCH_MS(i)", D::DuckDb, D::Hive, "Unsupported: EPOCH_MS is not supported in hive"},
      {"SELECT MEDIAN(x)", D::Snowflake, D::Hive, "Unsupported: MEDIAN is not supported in hive"},
      {"SELECT ATAN2(y, x)", D::Spark, D::Hive, "Unsupported: ATAN2 is not supported in hive"},
  };
  check_all(refused);
}

}  // namespace spark_inventory_test
}  // namespace tessoran::rewrites_test
