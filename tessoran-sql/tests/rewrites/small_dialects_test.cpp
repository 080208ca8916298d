// Tableau, DataFusion, Solr, Drill and Druid output through `transpile_sql`.
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace small_dialects_test {

TEST(SmallDialectRewrites, NodesAndCalls) {
  const Case cases[] = {
      // FIND takes the text first, then what it looks for.
      {"SELECT COALESCE(a, b), COALESCE(a, b, c), charindex('x', s), LOCATE('y', s, 2)", D::Generic,
       D::Tableau, "SELECT IFNULL(a, b), COALESCE(a, b, c), FIND(s, 'x'), FIND(s, 'y', 2)"},
      {"SELECT COUNT(DISTINCT x), COUNT(x)", D::Generic, D::Tableau, "SELECT COUNTD(x), COUNT(x)"},
      {"SELECT square(x), ifnull(a, b), GROUP_CONCAT(x)", D::Generic, D::DataFusion,
       "SELECT power(x, 2), coalesce(a, b), string_agg(x, ',')"},
      // Calls the library writes from its own nodes take DataFusion's lower case too, as its
      // reader gives them back as plain calls.
      {"SELECT 7 // 2, TO_TIMESTAMP(col), UUID()", D::DuckDb, D::DataFusion,
       "SELECT div(7, 2), to_timestamp(col), uuid()"},
      {"SELECT v:a.b, STRUCT(1, 'x') FROM t", D::Snowflake, D::DataFusion,
       "SELECT get_path(v, 'a.b'), row(1, 'x') FROM t"},
      // Solr reads || and && as OR and AND.
      {"SELECT a || b && c FROM t", D::Solr, D::Solr, "SELECT a OR b AND c FROM t"},
      {"SELECT TRY_CAST(x AS INT), CARDINALITY(arr), CURRENT_TIMESTAMP(3), UNIX_TIMESTAMP()",
       D::Generic, D::Drill,
       "SELECT CAST(x AS INT), REPEATED_COUNT(arr), CURRENT_TIMESTAMP, UNIX_TIMESTAMP()"},
      {"SELECT a % b, CURRENT_TIMESTAMP(3)", D::Generic, D::Druid,
       "SELECT MOD(a, b), CURRENT_TIMESTAMP"},
      // A regular-expression match's operands take the target's rules too.
      {"SELECT a ~ b ^ c", D::Postgres, D::Drill, "SELECT REGEXP_MATCHES(a, POW(b, c))"},
      {"SELECT UUID_STRING()", D::Snowflake, D::DataFusion, "SELECT uuid()"},
  };
  check_all(cases);
}

// Solr's || is OR, and it has no other concatenation: written there, a concatenation would
// become a disjunction.
TEST(SmallDialectRewrites, SolrRefusesConcatenation) {
  const Refusal refused[] = {
      {"SELECT a || b || c", D::Generic, D::Solr,
       "Unsupported: concatenation is not supported in solr"},
      {"SELECT x FROM t WHERE s ~ ('^' || p)", D::Postgres, D::Solr,
       "Unsupported: concatenation is not supported in solr"},
      // Anchoring a computed pattern for a whole-text match would need one.
      {"SELECT REGEXP_LIKE(a, p) FROM t", D::Snowflake, D::Solr,
       "Unsupported: concatenation is not supported in solr"},
      {"SELECT a && b FROM t", D::Postgres, D::Solr,
       "Unsupported: the array overlap operator && is not supported in solr"},
  };
  check_all(refused);
}

// The calls of one other dialect the smaller engines have no form of are refused.
TEST(SmallDialectRewrites, TypedCallsTheyLack) {
  for (D target : {D::Dremio, D::Drill, D::Druid, D::Tableau, D::Solr, D::DataFusion}) {
    const Lacked lacked[] = {
        {"SELECT EXPLODE(arr)", D::Spark, "EXPLODE"},
        {"SELECT EPOCH_MS(i)", D::DuckDb, "EPOCH_MS"},
        {"SELECT MAP_FROM_ARRAYS(a, b)", D::Spark, "MAP_FROM_ARRAYS"},
        {"SELECT COLLECT_SET(i) FROM t", D::Spark, "COLLECT_SET"},
        {"SELECT CHAR(77 USING utf8mb4)", D::MySql, "CHAR with a character set"},
    };
    check_lacked(lacked, target);
  }
  const Case cases[] = {
      // array_prepend takes the element first.
      {"SELECT ARRAY_PREPEND(arr, 1)", D::Generic, D::DataFusion, "SELECT array_prepend(1, arr)"},
      {"SELECT JSON_VALUE(j, '$.a')", D::Generic, D::Druid, "SELECT JSON_VALUE(j, '$.a')"},
  };
  check_all(cases);
  const Refusal refused[] = {
      {"SELECT JSON_VALUE(j, '$.a')", D::Generic, D::Drill,
       "Unsupported: JSON_VALUE is not supported in drill"},
  };
  check_all(refused);
}

}  // namespace small_dialects_test
}  // namespace tessoran::rewrites_test
