#include <gtest/gtest.h>

#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace collection_meanings_test {

// T-SQL's STRING_SPLIT and Snowflake's FLATTEN are tables of a list's elements: a derived table
// that spreads the list with UNNEST where the writer does so in a select list.
TEST(CollectionMeanings, TablesOfElements) {
  const Case cases[] = {
      {"SELECT value FROM STRING_SPLIT(s, ',')", D::TSql, D::DuckDb,
       "SELECT value FROM (SELECT UNNEST(STR_SPLIT(s, ',')) AS value)"},
      {"SELECT p.value FROM t CROSS APPLY STRING_SPLIT(t.s, ';', 0) AS p", D::TSql, D::DuckDb,
       "SELECT p.value FROM t CROSS JOIN LATERAL (SELECT UNNEST(STR_SPLIT(t.s, ';')) AS value) AS "
       "p"},
      {"SELECT f.value, f.index FROM t, LATERAL FLATTEN(INPUT => t.a) f", D::Snowflake, D::DuckDb,
       "SELECT f.value, f.\"index\" FROM t, LATERAL (SELECT UNNEST(t.a) AS value, "
       "UNNEST(RANGE(0, ARRAY_LENGTH(t.a))) AS \"index\") AS f"},
      {"SELECT value FROM TABLE(FLATTEN(a, OUTER => FALSE))", D::Snowflake, D::DuckDb,
       "SELECT value FROM (SELECT UNNEST(a) AS value, UNNEST(RANGE(0, ARRAY_LENGTH(a))) AS "
       "\"index\")"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT ordinal FROM STRING_SPLIT(s, ',', 1)", D::TSql, D::DuckDb,
       "Unsupported: STRING_SPLIT with ordinals is not supported in duckdb"},
      {"SELECT value FROM TABLE(FLATTEN(INPUT => v, PATH => 'a'))", D::Snowflake, D::DuckDb,
       "Unsupported: FLATTEN with PATH, OUTER, RECURSIVE or MODE is not supported in duckdb"},
      {"SELECT value FROM TABLE(FLATTEN(INPUT => v, OUTER => TRUE))", D::Snowflake, D::DuckDb,
       "Unsupported: FLATTEN with PATH, OUTER, RECURSIVE or MODE is not supported in duckdb"},
  };
  check_all(refused);
}

// T-SQL paths in lax mode are the writers' paths without the mode; strict ones raise an error
// no writer raises. Snowflake's VARIANT path cast to text has no JSON quotes.
TEST(CollectionMeanings, JsonPathsAndVariantText) {
  const Case cases[] = {
      {"SELECT JSON_VALUE(j, 'lax $.a') FROM t", D::TSql, D::MySql,
       "SELECT JSON_VALUE(j, '$.a') FROM t"},
      {"SELECT JSON_VALUE(j, 'strict $.a') FROM t", D::TSql, D::Fabric,
       "SELECT JSON_VALUE(j, 'strict $.a') FROM t"},
      {"SELECT v:a.b::STRING FROM t", D::Snowflake, D::DuckDb,
       "SELECT CAST(v ->> '$.a.b' AS TEXT) FROM t"},
      {"SELECT v:a::VARCHAR(5) FROM t", D::Snowflake, D::Postgres,
       "SELECT CAST(v #>> '{\"a\"}' AS VARCHAR(5)) FROM t"},
      // A cast to a number reads the JSON value as written.
      {"SELECT v:a::INT FROM t", D::Snowflake, D::DuckDb, "SELECT CAST(v -> '$.a' AS INT) FROM t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_QUERY(j, 'strict $.a') FROM t", D::TSql, D::Postgres,
       "Unsupported: a strict JSON path is not supported in postgres"},
      // MySQL writes an object's JSON text with blanks Snowflake leaves out.
      {"SELECT v:a::STRING FROM t", D::Snowflake, D::MySql,
       "Unsupported: a VARIANT path cast to text is not supported in mysql"},
  };
  check_all(refused);
}

// ClickHouse's length counts an array's elements and a text's bytes: the writer's count of
// elements where the tree shows an array.
TEST(CollectionMeanings, LengthOfAnArray) {
  const Case cases[] = {
      {"SELECT length([1, 2])", D::ClickHouse, D::DuckDb, "SELECT ARRAY_LENGTH([1, 2])"},
      {"SELECT length(range(3))", D::ClickHouse, D::DuckDb, "SELECT ARRAY_LENGTH(RANGE(0, 3))"},
      {"SELECT length(array(1, 2))", D::ClickHouse, D::Postgres, "SELECT CARDINALITY(ARRAY[1, 2])"},
      {"SELECT length(s) FROM t", D::ClickHouse, D::Postgres, "SELECT OCTET_LENGTH(s) FROM t"},
  };
  check_all(cases);
}

// Oracle's CARDINALITY of an empty nested table is NULL where the other dialects count 0.
TEST(CollectionMeanings, CardinalityOfAnEmptyCollection) {
  const Case cases[] = {
      {"SELECT CARDINALITY(c) FROM t", D::Oracle, D::Postgres,
       "SELECT NULLIF(CARDINALITY(c), 0) FROM t"},
      {"SELECT CARDINALITY(c) FROM t", D::Oracle, D::DuckDb,
       "SELECT NULLIF(ARRAY_LENGTH(c), 0) FROM t"},
      {"SELECT CARDINALITY(c) FROM t", D::Postgres, D::DuckDb, "SELECT ARRAY_LENGTH(c) FROM t"},
  };
  check_all(cases);
}

}  // namespace collection_meanings_test
}  // namespace tessoran::rewrites_test
