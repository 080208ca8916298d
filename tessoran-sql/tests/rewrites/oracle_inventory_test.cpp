// The Oracle rule inventory: every rule of the Oracle node transform and call rewrites, written
// as SQL in a dialect where people write the call, with Oracle's output. A call with another
// argument count than its rule takes stays as written. Rows with a comment differ on purpose from
// a plain reading of the rule. oracle_test.cpp holds ILIKE, IFNULL, TRY_CAST, GETDATE, one-argument
// TRUNC, LEN, the DATE_TRUNC units, STRING_AGG and GROUP_CONCAT; they are not repeated here.
//
// Rules no SQL text reaches, and why:
// - the plain calls CEIL, CEILING, NOW, CURRENT_DATE, LOG, POW, POWER, STRPOS, POSITION,
//   CHARINDEX, JSON_EXTRACT, JSON_EXTRACT_SCALAR, STRING_AGG, GROUP_CONCAT and ARRAY_AGG: the
//   readers build typed nodes of them, whose Oracle form is asserted instead;
// - the two-operand COALESCE node: the readers give COALESCE as a plain call, which Oracle has.
#include <gtest/gtest.h>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/oracle/oracle_transform.h"

#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace oracle_inventory_test {

// The nodes: null replacement, casts, random numbers, unnesting and aggregates.
TEST(OracleRuleInventory, Nodes) {
  const Case cases[] = {
      {"SELECT COALESCE(a, b), COALESCE(a, b, c)", D::Postgres, D::Oracle,
       "SELECT COALESCE(a, b), COALESCE(a, b, c)"},
      {"SELECT NVL(a, b)", D::Oracle, D::Oracle, "SELECT NVL(a, b)"},
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Oracle, "SELECT CAST(x AS NUMBER(19))"},
      {"SELECT RANDOM()", D::Postgres, D::Oracle, "SELECT DBMS_RANDOM.VALUE()"},
      {"SELECT RAND(7)", D::MySql, D::Oracle, "SELECT DBMS_RANDOM.VALUE()"},
      {"SELECT ARRAY_AGG(x), ARRAY_AGG(DISTINCT x)", D::Postgres, D::Oracle,
       "SELECT COLLECT(x), COLLECT(DISTINCT x)"},
      {"SELECT * FROM UNNEST(arr)", D::Postgres, D::Oracle, "SELECT * FROM TABLE(arr)"},
      // Oracle names no columns of a FROM item, nor takes AS before its name.
      {"SELECT t.x FROM UNNEST(arr) AS t(x)", D::Postgres, D::Oracle,
       "SELECT t.x FROM (SELECT COLUMN_VALUE AS x FROM TABLE(arr)) t"},
      {"SELECT * FROM UNNEST(arr) AS t", D::Postgres, D::Oracle, "SELECT * FROM TABLE(arr) t"},
      {"SELECT * FROM TABLE(arr) t", D::Oracle, D::Oracle, "SELECT * FROM TABLE(arr) t"},
  };
  check_all(cases);
  const Refusal refused[] = {
      // COLLECT keeps no order and takes no filter.
      {"SELECT ARRAY_AGG(x ORDER BY y)", D::Postgres, D::Oracle,
       "Unsupported: ARRAY_AGG with ORDER BY or FILTER is not supported in oracle"},
      // SPLIT gives an array; REGEXP_SUBSTR(s, ',') would give the first comma.
      {"SELECT SPLIT(s, ',')", D::Spark, D::Oracle,
       "Unsupported: SPLIT is not supported in oracle"},
      {"SELECT REPEAT(s, 2)", D::Generic, D::Oracle,
       "Unsupported: REPEAT is not supported in oracle"},
      {"SELECT ARRAY_CONTAINS(a, 1)", D::Generic, D::Oracle,
       "Unsupported: ARRAY_CONTAINS is not supported in oracle"},
      {"SELECT DATE_DIFF(a, b, MONTH)", D::BigQuery, D::Oracle,
       "Unsupported: DATEDIFF by MONTH is not supported in oracle"},
  };
  check_all(refused);
}

// A collection's rows have one column in Oracle: a second name has nothing to name.
TEST(OracleRuleInventory, CollectionWithSeveralColumnNames) {
  ast::Alias alias{.this_ = rewrites::make_call("TABLE", rewrites::make_identifier("arr")),
                   .alias = ast::Identifier::new_("t")};
  alias.column_aliases.push_back(ast::Identifier::new_("x"));
  alias.column_aliases.push_back(ast::Identifier::new_("y"));
  auto out =
      rewrites::oracle_transform_expr(ast::Expression::make<ast::Kind::Alias>(std::move(alias)));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().to_string(),
            "Unsupported: TABLE() with several column names is not supported in oracle");
}

// The call rewrites: nodes, renames and reshaped argument lists, with their count guards.
TEST(OracleRuleInventory, Calls) {
  const Case cases[] = {
      {"SELECT nvl(a, b), ISNULL(a, b)", D::Generic, D::Oracle, "SELECT NVL(a, b), NVL(a, b)"},
      {"SELECT NVL(a)", D::Generic, D::Oracle, "SELECT NVL(a)"},
      {"SELECT LEN(a, b)", D::Generic, D::Oracle, "SELECT LEN(a, b)"},
      {"SELECT CEILING(x), CEIL(x)", D::TSql, D::Oracle, "SELECT CEIL(x), CEIL(x)"},
      {"SELECT NOW(), CURRENT_DATE", D::MySql, D::Oracle, "SELECT CURRENT_TIMESTAMP, CURRENT_DATE"},
      {"SELECT CURRENT_TIMESTAMP()", D::MySql, D::Oracle, "SELECT CURRENT_TIMESTAMP"},
      {"SELECT LOG(x)", D::MySql, D::Oracle, "SELECT LN(x)"},
      // A one-argument LOG is decimal where it is read so; Oracle's LOG names the base.
      {"SELECT LOG(x)", D::Postgres, D::Oracle, "SELECT LOG(10, x)"},
      {"SELECT LOG(2, 8)", D::Oracle, D::Oracle, "SELECT LOG(2, 8)"},
      {"SELECT POW(x, 2), power(x, 2)", D::MySql, D::Oracle, "SELECT POWER(x, 2), POWER(x, 2)"},
      {"SELECT SUBSTRING(s, 2, 3)", D::Generic, D::Oracle, "SELECT SUBSTR(s, 2, 3)"},
      {"SELECT STRPOS(s, 'a')", D::Postgres, D::Oracle, "SELECT INSTR(s, 'a')"},
      {"SELECT POSITION('a' IN s)", D::Postgres, D::Oracle, "SELECT INSTR(s, 'a')"},
      {"SELECT CHARINDEX('a', s)", D::TSql, D::Oracle, "SELECT INSTR(s, 'a')"},
      // The format is Oracle's format model.
      {"SELECT DATE_FORMAT(d, '%Y-%m-%d')", D::MySql, D::Oracle, "SELECT TO_CHAR(d, 'YYYY-MM-DD')"},
      {"SELECT STRFTIME(d, '%Y')", D::DuckDb, D::Oracle, "SELECT TO_CHAR(d, 'YYYY')"},
      {"SELECT JSON_EXTRACT_SCALAR(j, '$.a'), JSON_EXTRACT(j, '$.b')", D::BigQuery, D::Oracle,
       "SELECT JSON_VALUE(j, '$.a'), JSON_VALUE(j, '$.b')"},
      {"SELECT GETDATE()", D::TSql, D::Oracle, "SELECT SYSDATE"},
      {"SELECT TRUNC(d, 'MM')", D::Oracle, D::Oracle, "SELECT TRUNC(d, 'MM')"},
      {"SELECT DATEDIFF(month, a, b)", D::Oracle, D::Oracle, "SELECT DATEDIFF(month, a, b)"},
      // Oracle has no DATEDIFF: the days between the dates, as the source counts them.
      {"SELECT DATEDIFF(a, b)", D::Spark, D::Oracle, "SELECT TRUNC(a, 'DD') - TRUNC(b, 'DD')"},
      {"SELECT DATEDIFF(a, b)", D::Generic, D::Oracle, "SELECT TRUNC(a, 'DD') - TRUNC(b, 'DD')"},
      {"SELECT DATEDIFF(day, a, b)", D::Snowflake, D::Oracle,
       "SELECT TRUNC(b, 'DD') - TRUNC(a, 'DD')"},
      // Typed nodes of calls Oracle spells otherwise.
      {"SELECT ARRAY_LENGTH(a), CONTAINS(s, 'x')", D::Generic, D::Oracle,
       "SELECT CARDINALITY(a), INSTR(s, 'x') > 0"},
  };
  check_all(cases);
}

// CURRENT_TIMESTAMP(n) takes a whole number within 32 bits; anything else stays as written.
TEST(OracleRuleInventory, CurrentTimestampPrecision) {
  const Case cases[] = {
      {"SELECT CURRENT_TIMESTAMP(+3)", D::Generic, D::Oracle, "SELECT CURRENT_TIMESTAMP(3)"},
      {"SELECT CURRENT_TIMESTAMP('3')", D::Generic, D::Oracle, "SELECT CURRENT_TIMESTAMP('3')"},
      {"SELECT CURRENT_TIMESTAMP(3.5)", D::Generic, D::Oracle, "SELECT CURRENT_TIMESTAMP(3.5)"},
      {"SELECT CURRENT_TIMESTAMP(4294967296)", D::Generic, D::Oracle,
       "SELECT CURRENT_TIMESTAMP(4294967296)"},
  };
  check_all(cases);
}

// The names Oracle has, passed through from Oracle SQL as written.
TEST(OracleRuleInventory, KeptNames) {
  const Case cases[] = {
      {"SELECT LN(x), NVL2(a, b, c), INSTR(s, 'a'), SUBSTR(s, 1), LENGTH(s)", D::Oracle, D::Oracle,
       "SELECT LN(x), NVL2(a, b, c), INSTR(s, 'a'), SUBSTR(s, 1), LENGTH(s)"},
      {"SELECT DECODE(a, 1, 'x', 'y'), TO_DATE(s, 'YYYY'), TO_CHAR(d, 'YYYY')", D::Oracle,
       D::Oracle, "SELECT DECODE(a, 1, 'x', 'y'), TO_DATE(s, 'YYYY'), TO_CHAR(d, 'YYYY')"},
      {"SELECT EXTRACT(YEAR FROM d), ADD_MONTHS(d, 1), MONTHS_BETWEEN(a, b)", D::Oracle, D::Oracle,
       "SELECT EXTRACT(YEAR FROM d), ADD_MONTHS(d, 1), MONTHS_BETWEEN(a, b)"},
      {"SELECT JSON_VALUE(j, '$.a'), JSON_QUERY(j, '$.a'), TO_TIMESTAMP(s, 'YYYY')", D::Oracle,
       D::Oracle, "SELECT JSON_VALUE(j, '$.a'), JSON_QUERY(j, '$.a'), TO_TIMESTAMP(s, 'YYYY')"},
      {"SELECT x FROM t WHERE REGEXP_LIKE(s, 'a')", D::Oracle, D::Oracle,
       "SELECT x FROM t WHERE REGEXP_LIKE(s, 'a')"},
      {"SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x)", D::Oracle, D::Oracle,
       "SELECT LISTAGG(x, ',') WITHIN GROUP (ORDER BY x)"},
  };
  check_all(cases);
}

}  // namespace oracle_inventory_test
}  // namespace tessoran::rewrites_test
