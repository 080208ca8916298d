// The function-call parser: named forms become typed nodes, other names generic calls; the
// dialect conditions and the forms' own errors.
#include <gtest/gtest.h>

#include "ast/func1.h"
#include "ast/func2_a.h"
#include "core_support.h"

namespace tessoran {
namespace query_functions_test {

using test::parse_rendered;
using D = DialectType;

using Case = test::ParseCase;

// Parses one SQL expression per case and compares the outcome as text. A Case holds the SQL, a
// dialect ({} when the case names none) and the expected text, which is either the rendered tree
// or "error: " plus the parse message, so failures are checked exactly like successes. Three
// tables of cases feed the one parameterised body. The rendered text leaves out details such as
// DISTINCT and the null-handling flags, so the FunctionFields tests parse again and read those
// from the node itself.
class FunctionTable : public testing::TestWithParam<Case> {};

// The match is exact, so spacing, child order and the wording of an error all count. The SQL is
// streamed into the failure message because parameterised cases are by default named only by their
// index.
TEST_P(FunctionTable, ParsesToTree) {
  const Case& c = GetParam();
  EXPECT_EQ(parse_rendered(c.sql, c.dialect), c.expected) << c.sql;
}

// The prefix shows which route a call took: a bare node name is a typed node, "Function:" a
// generic call and "Agg:" a generic aggregate. Argument count can decide it: COUNT(a, b) stays
// generic, while COUNT(DISTINCT a, b) is typed with its arguments in one Tuple. Clauses become
// further children in the node's own order, not the written one: STRING_AGG writes its LIMIT 3
// before FILTER, yet renders the filter z before the 3.
INSTANTIATE_TEST_SUITE_P(
    CountAndAggregates, FunctionTable,
    testing::Values(
        Case{"count(*)", {}, "Count()"}, Case{"\"COUNT\"(*)", {}, "Count()"},
        Case{"COUNT(DISTINCT a, b)", {}, "Count(Tuple(a, b))"},
        Case{"COUNT(a, b)", {}, "Function:COUNT(a, b)"},
        Case{"count(x) FILTER (WHERE y > 1)", {}, "Count(x, Gt(y, 1))"},
        Case{"SUM(DISTINCT)", {}, "error: Parse error: SUM cannot have zero arguments"},
        Case{"LAST()", {}, "error: Parse error: LAST cannot have zero arguments"},
        Case{"MODE()", {}, "Mode(NULL)"}, Case{"FIRST(x, TRUE)", {}, "First(x)"},
        Case{"FIRST(x, FALSE)", {}, "Function:FIRST(x, FALSE)"},
        Case{"ARRAY_AGG(x ORDER BY y DESC LIMIT 5, 10)", {}, "ArrayAgg(x, y, Tuple(5, 10))"},
        Case{"MAX(x HAVING MIN y)", {}, "Max(x, y)"},
        Case{"MAX(x HAVING y)",
             {},
             "error: Parse error: Expected MAX or MIN after HAVING in aggregate"},
        Case{"STRING_AGG(DISTINCT x, ',' ORDER BY y LIMIT 3) FILTER (WHERE z)",
             {},
             "StringAgg(x, ',', y, z, 3)"},
        Case{"LISTAGG(x, ',' ON OVERFLOW TRUNCATE '...' WITHOUT COUNT)",
             {},
             "ListAgg(x, ',', '...')"},
        Case{"GROUP_CONCAT(a, b SEPARATOR '-')", {}, "GroupConcat(Function:CONCAT(a, b), '-')"},
        Case{"COUNT_IF(x > 1)", {}, "CountIf(Gt(x, 1))"},
        Case{"countIf(x, y)", D::ClickHouse, "CombinedAggFunc(Identifier(countIf), x, y)"},
        Case{"HLL(*)", {}, "Agg:HLL(Star())"},
        Case{"PERCENTILE(DISTINCT x, 0.5)", {}, "Agg:PERCENTILE(x, 0.5)"},
        Case{"KURTOSIS(a, b)",
             {},
             "error: Parse error: Expected RParen, got Comma (',') near [KURTOSIS(a, b)]"},
        Case{"OBJECT_CONSTRUCT('a', 1) FILTER (WHERE c)", {}, "Agg:OBJECT_CONSTRUCT('a', 1, c)"},
        Case{"BOOLAND_AGG(a)", {}, "Agg:BOOLAND_AGG(a)"},
        Case{"BOOLAND(a, b)", {}, "Function:BOOLAND(a, b)"}));

// IGNORE NULLS is accepted both after the closing parenthesis (LAG) and before it (NTH_VALUE).
// Neither rendering shows it, so these two cases prove only that the clause is consumed. An ORDER
// BY inside the parentheses becomes the last child, as in NTile(4, x).
INSTANTIATE_TEST_SUITE_P(
    WindowFunctions, FunctionTable,
    testing::Values(Case{"RANK()", {}, "Rank()"}, Case{"RANK(ORDER BY x)", {}, "Rank(x)"},
                    Case{"RANK(ORDER x)",
                         {},
                         "error: Parse error: Expected By, got Var ('x') near [RANK(ORDER x)]"},
                    Case{"ROW_NUMBER()", {}, "RowNumber()"},
                    Case{"ROW_NUMBER(x)", {}, "Function:ROW_NUMBER(x)"},
                    Case{"LAG(x, 1, 0) IGNORE NULLS", {}, "Lag(x, 1, 0)"},
                    Case{"NTH_VALUE(x, 2 IGNORE NULLS)", {}, "NthValue(x, 2)"},
                    Case{"NTILE(4 ORDER BY x)", {}, "NTile(4, x)"}));

// Typed nodes have a fixed child order, so arguments may be swapped: LOCATE('b', s, 2) and
// INSTR(s, 'a', 3) both put s first, and LOG(2, 8) becomes Log(8, 2) except in BigQuery. Omitted
// parts can be filled in: SUBSTRING(x FOR 3) starts at 1, JSON_VALUE(doc) gets '$' and an unpaired
// JSON_OBJECT key gets NULL. Surplus arguments have three outcomes: a generic call (LEN), an error
// (PI) or being dropped (the d of IIF, the 7 of TO_NUMBER).
INSTANTIATE_TEST_SUITE_P(
    Scalars, FunctionTable,
    testing::Values(
        Case{"ucase(x)", {}, "Upper(x)"}, Case{"FLOOR(x, 2)", {}, "Floor(x, 2)"},
        Case{"INSTR(s, 'a', 3)", {}, "StrPosition(s, 'a', 3)"},
        Case{"LOCATE('b', s, 2)", {}, "StrPosition(s, 'b', 2)"}, Case{"LOG(2, 8)", {}, "Log(8, 2)"},
        Case{"LOG(2, 8)", D::BigQuery, "Log(2, 8)"}, Case{"LOG(x)", D::MySql, "Ln(x)"},
        Case{"LOG(x)", D::Postgres, "Log(x)"}, Case{"ATAN(y, x)", {}, "Atan2(y, x)"},
        Case{"PI(1)", {}, "error: Parse error: Expected RParen, got Number ('1') near [PI(1)]"},
        Case{"MOD(a)", {}, "error: Parse error: Expected Comma, got RParen (')') near [MOD(a)]"},
        Case{"RANDOM(1, 10)", {}, "Rand(1, 10)"},
        Case{"TRIM(LEADING 'a' FROM x)", {}, "Trim(x, 'a')"}, Case{"TRIM(a, b)", {}, "Trim(a, b)"},
        Case{"TRIM(a, b)", D::Spark, "Trim(b, a)"},
        Case{"SUBSTRING(x FOR 3)", {}, "Substring(x, 1, 3)"},
        Case{"SUBSTRING(x)", {}, "Function:SUBSTRING(x)"},
        Case{"OVERLAY(s PLACING 'x' FROM 2 FOR 1)", {}, "Overlay(s, 'x', 2, 1)"},
        Case{"CHR(65)", {}, "Function:CHR(65)"}, Case{"LEN(x, y)", {}, "Function:LEN(x, y)"},
        Case{"EXTRACT(YEAR FROM d)", {}, "Extract(d)"},
        Case{"EXTRACT(YEAR d)",
             {},
             "error: Parse error: Expected FROM or comma after EXTRACT field"},
        Case{"EXTRACT('abc', s)", {}, "Function:EXTRACT('abc', s)"},
        Case{"DATEPART(year, d)", {}, "Function:DATE_PART(year, d)"},
        Case{"MONTHS_BETWEEN(a, b, TRUE)", {}, "Function:MONTHS_BETWEEN(a, b, TRUE)"},
        Case{"DATEADD(day, 1, d)", {}, "Function:DATEADD(day, 1, d)"},
        Case{"DATEDIFF(a)",
             {},
             "error: Parse error: Expected Comma, got RParen (')') near [DATEDIFF(a)]"},
        Case{"ARRAY_LENGTH(a, 1)", {}, "Function:ARRAY_LENGTH(a, 1)"},
        Case{"EXPLODE(a, b)", {}, "error: Parse error: EXPLODE takes one argument"},
        Case{"CARDINALITY(a)", {}, "Cardinality(a)"},
        Case{"JSON_VALUE(doc)", {}, "JsonValue(doc, '$')"},
        Case{"JSON_EXTRACT(doc, '$.a', 'x')", {}, "Function:JSON_EXTRACT(doc, '$.a', 'x')"},
        Case{"JSON_OBJECT('a', 1, 'b')", {}, "JsonObject('a', 1, 'b', NULL)"},
        Case{"TYPEOF(a, b)", {}, "Function:TYPEOF(a, b)"},
        Case{"NVL(a, b, c)", {}, "Function:COALESCE(a, b, c)"},
        Case{"IIF(c, a, b, d)", {}, "IfFunc(c, a, b)"},
        Case{"IFNULL(a, b, c)", {}, "Coalesce(a, b, c)"},
        Case{"TO_NUMBER(x, 'fmt', 10, 2, 7)", {}, "ToNumber(x, 'fmt', 10, 2)"},
        Case{"TRYCAST(x INT)",
             {},
             "error: Parse error: Expected As, got Var ('INT') near [TRYCAST(x INT)]"},
        Case{"CONVERT(VARCHAR(10), d, 120)", D::TSql,
             "Function:CONVERT(DataType(VARCHAR(10)), d, 120)"},
        Case{"CONVERT(a, b, c)", {}, "Function:CONVERT(a, b, c)"},
        Case{"MATCH(a) AGAINST ('x' IN BOOLEAN MODE)", {}, "MatchAgainst('x', a, Var())"},
        Case{"MATCH(a)", {}, "Function:MATCH(a)"}, Case{"MD5(x)", {}, "Function:MD5(x)"},
        Case{"HASH_AGG(x)", {}, "Agg:HASH_AGG(x)"},
        Case{"CURRENT_WAREHOUSE(1)",
             {},
             "error: Parse error: Expected RParen, got Number ('1') near [CURRENT_WAREHOUSE(1)]"},
        Case{"to_date(x)", {}, "Function:to_date(x)"},
        Case{"TO_DATE()", {}, "error: Parse error: Unexpected token: RParen"},
        Case{"my_Func(1)", {}, "Function:my_Func(1)"},
        Case{"UPPER(x",
             {},
             "error: Parse error: Expected RParen, got end of input ('') near [UPPER(x]"}));

// Each ASSERT_TRUE ends the test when the parse gave no tree, so the get call after it never reads
// an empty result.
TEST(FunctionFields, KeepTheNameAsWrittenAndTheFlags) {
  auto count = test::parse_single("count(x IGNORE NULLS)");
  ASSERT_TRUE(count);
  const auto& c = count->get<ast::Kind::Count>();
  EXPECT_EQ(c.original_name, "count");
  EXPECT_EQ(c.ignore_nulls, true);

  // RESPECT NULLS is recorded as false, the opposite of the true that IGNORE NULLS gives above,
  // and here it follows the closing parenthesis instead of standing inside.
  auto sum = test::parse_single("sum(DISTINCT x) RESPECT NULLS");
  ASSERT_TRUE(sum);
  const auto& s = sum->get<ast::Kind::Sum>();
  EXPECT_EQ(s.name, "sum");
  EXPECT_TRUE(s.distinct);
  EXPECT_EQ(s.ignore_nulls, false);

  // Two arguments give the typed Nvl node; the three-argument call in the Scalars table becomes a
  // generic COALESCE instead.
  auto nvl = test::parse_single("NVL(a, b)");
  ASSERT_TRUE(nvl);
  EXPECT_EQ(nvl->get<ast::Kind::Nvl>().original_name, "NVL");

  // Here the stored name is upper case although the call is written in lower case, unlike count
  // and sum above.
  auto iff = test::parse_single("if(c, a, b)");
  ASSERT_TRUE(iff);
  EXPECT_EQ(iff->get<ast::Kind::IfFunc>().original_name, "IF");
}

TEST(FunctionFields, ClausesOfSqlJsonQueries) {
  auto query = test::parse_single(
      "JSON_QUERY(doc, '$.a' WITH CONDITIONAL WRAPPER OMIT QUOTES ON SCALAR STRING NULL ON ERROR)");
  ASSERT_TRUE(query);
  const auto& q = query->get<ast::Kind::JsonQuery>();
  // Wrapper, quotes and error clauses are stored as whole phrases, while ON SCALAR STRING is split
  // off the quotes text into its own flag.
  EXPECT_EQ(q.wrapper_option, "WITH CONDITIONAL WRAPPER");
  EXPECT_EQ(q.quotes_option, "OMIT QUOTES");
  EXPECT_TRUE(q.on_scalar_string);
  EXPECT_EQ(q.on_error, "NULL ON ERROR");
  // FOO starts no known clause and is not the closing parenthesis, so the whole parse fails rather
  // than skipping the word.
  EXPECT_FALSE(test::parse_single("JSON_VALUE(doc, '$.a' FOO)"));
}

}  // namespace query_functions_test
}  // namespace tessoran
