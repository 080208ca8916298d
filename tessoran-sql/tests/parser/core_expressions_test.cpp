// Expression forms of every precedence level, read as expression statements and compared in
// the compact rendering of core_support.h.
#include <gtest/gtest.h>

#include "ast/ddl.h"
#include "ast/query.h"
#include "core_support.h"

namespace tessoran {
namespace core_expressions_test {

using test::parse_rendered;
using D = DialectType;

using Case = test::ParseCase;

// Shared by the five tables below (Chain, Predicates, Primaries, DialectForms and Subqueries),
// which differ only in their rows. A new row needs the SQL, a dialect or {}, and the exact
// rendering. Each suite prefix must stay unique for this class, since GoogleTest builds the test
// names from it.
class ExpressionTable : public testing::TestWithParam<Case> {};

// The nesting of the expected text is what proves precedence: the operator that binds tightest
// ends up innermost. "a OR b XOR c AND d OR e" in MySQL gives Or(Or(a, Xor(b, And(c, d))), e), so
// AND binds before XOR and XOR before OR, while the two ORs group from the left. Grouping from the
// left also holds for "2 ** 3 ** 2", which becomes Power(Power(2, 3), 2), that is 64 and not 512.
// For the bitwise operators the rows fix the order from loosest to tightest as |, ^, &, shifts,
// then +.
TEST_P(ExpressionTable, ParsesToTree) {
  // The dialect is part of the case, because the same text can give different trees. "a ^ b" is
  // BitwiseXor in MySQL but Power in Postgres, and "_utf8mb4'abc'" is an Introducer in MySQL but a
  // Cast in Postgres. How much an operator takes in can be surprising as well: DuckDB's "@x + 1"
  // is Abs(Add(x, 1)), so the prefix covers the whole sum and not just x.
  const Case& c = GetParam();
  // The rendering leaves out some flags, so a match does not prove that every part was read. "a
  // NOT BETWEEN 1 AND 2" is expected as Between(a, 1, 2) and "a IS NOT TRUE" as IsTrue(a), with no
  // trace of the NOT, whereas "a NOT LIKE b" does show it as Not(Like(a, b)). Such flags need a
  // check on the node itself, as in core_fields_test.cpp. A failed parse renders as text that
  // starts with "error: ", which lets rows for refused input share this comparison.
  EXPECT_EQ(parse_rendered(c.sql, c.dialect), c.expected) << c.sql;
}

// Precedence, associativity and the dialect-dependent operators of the chain.
INSTANTIATE_TEST_SUITE_P(
    Chain, ExpressionTable,
    testing::Values(
        Case{"1 - 2 - 3", {}, "Sub(Sub(1, 2), 3)"}, Case{"a + b * c", {}, "Add(a, Mul(b, c))"},
        Case{"a || b", {}, "Concat(a, b)"}, Case{"a OR b AND c", {}, "Or(a, And(b, c))"},
        Case{"a AND b OR c AND d", {}, "Or(And(a, b), And(c, d))"},
        Case{"a OR b XOR c AND d OR e", D::MySql, "Or(Or(a, Xor(b, And(c, d))), e)"},
        Case{"a XOR b XOR c", D::MySql, "Xor(Xor(a, b), c)"}, Case{"NOT NOT a", {}, "Not(Not(a))"},
        Case{"NOT a = b", {}, "Not(Eq(a, b))"}, Case{"2 ** 3 ** 2", {}, "Power(Power(2, 3), 2)"},
        Case{"- - 1", {}, "Neg(Neg(1))"}, Case{"a ^ b", D::MySql, "BitwiseXor(a, b)"},
        Case{"a ^ b", D::Postgres, "Power(a, b)"}, Case{"a # b", D::Postgres, "BitwiseXor(a, b)"},
        Case{"a << 2 | b & c", {}, "BitwiseOr(BitwiseLeftShift(a, 2), BitwiseAnd(b, c))"},
        Case{"a | b ^ c & d >> e << f",
             {},
             "BitwiseOr(a, BitwiseXor(b, BitwiseAnd(c, BitwiseLeftShift(BitwiseRightShift(d, e), "
             "f))))"},
        Case{
            "a & b | c ^ d | e", {}, "BitwiseOr(BitwiseOr(BitwiseAnd(a, b), BitwiseXor(c, d)), e)"},
        Case{"a << b + c & d", {}, "BitwiseAnd(BitwiseLeftShift(a, Add(b, c)), d)"},
        Case{"a MOD b", {}, "Mod(a, b)"}, Case{"~a", {}, "BitwiseNot(a)"},
        Case{"|/ 16", {}, "Sqrt(16)"},
        Case{"x AT TIME ZONE 'UTC' AT TIME ZONE 'CET'",
             {},
             "AtTimeZone(AtTimeZone(x, 'UTC'), 'CET')"},
        Case{"a := b := c", {}, "PropertyEQ(PropertyEQ(a, b), c)"},
        Case{"c ? 1 : 2", D::ClickHouse, "IfFunc(c, 1, 2)"},
        Case{"c ? 1", D::ClickHouse, "IfFunc(c, 1, NULL)"},
        Case{"x APPLY(sum) APPLY(max)", D::ClickHouse, "Apply(Apply(x, sum), max)"},
        Case{"@ -5", D::DuckDb, "Abs(Neg(5))"},
        Case{"PRIOR id = parent", {}, "Eq(Prior(id), parent)"}));

// Comparisons and predicates.
INSTANTIATE_TEST_SUITE_P(
    Predicates, ExpressionTable,
    testing::Values(
        Case{"a = b = c", {}, "Eq(Eq(a, b), c)"}, Case{"a < b IS NULL", {}, "IsNull(Lt(a, b))"},
        Case{"a SOUNDS LIKE b", {}, "Eq(Function:SOUNDEX(a), Function:SOUNDEX(b))"},
        Case{"a NOT SOUNDS LIKE b", {}, "Not(Eq(Function:SOUNDEX(a), Function:SOUNDEX(b)))"},
        Case{"a LIKE 'x!%' ESCAPE '!'", {}, "Like(a, 'x!%', '!')"},
        Case{"a ~~ 'x'", {}, "Like(a, 'x')"}, Case{"a NOT LIKE b", {}, "Not(Like(a, b))"},
        Case{"a NOT BETWEEN 1 AND 2", {}, "Between(a, 1, 2)"},
        Case{"a NOT SIMILAR TO b", {}, "SimilarTo(a, b)"}, Case{"a IN (1, 2)", {}, "In(a, 1, 2)"},
        Case{"a IN b", {}, "In(a, b)"}, Case{"a IN UNNEST(arr)", {}, "In(a, arr)"},
        Case{"a IS NOT DISTINCT FROM b", {}, "NullSafeEq(a, b)"},
        Case{"a IS DISTINCT FROM b", {}, "NullSafeNeq(a, b)"},
        Case{"a IS UNKNOWN", {}, "IsNull(a)"}, Case{"a IS NOT TRUE", {}, "IsTrue(a)"},
        Case{"a IS b", {}, "Is(a, b)"}, Case{"a IS NOT b", {}, "Not(Is(a, b))"},
        Case{"a ISNULL", {}, "IsNull(a)"}, Case{"a NOT NULL", {}, "Not(Is(a, NULL))"},
        Case{"a ? 'k'", {}, "JSONBContains(a, 'k')"}, Case{"a @> b", {}, "ArrayContainsAll(a, b)"},
        Case{"a ^@ 'x'", {}, "StartsWith(a, 'x')"}, Case{"a OVERLAPS b", {}, "Overlaps(a, b)"},
        Case{"a RLIKE 'x'", {}, "RegexpLike(a, 'x')"},
        Case{"a MEMBER OF (b)", {}, "MemberOf(a, b)"},
        Case{"a OPERATOR(pg_catalog.+) b", {}, "Operator(a, Identifier(pg_catalog.+), b)"},
        Case{"a GLOBAL IN (1)", D::ClickHouse, "In(a, 1)"}));

// Primary forms: literals, names, calls, parentheses, parameters, constructors, keyword forms.
INSTANTIATE_TEST_SUITE_P(
    Primaries, ExpressionTable,
    testing::Values(
        Case{"'a' 'b' 'c'", {}, "Function:CONCAT('a', 'b', 'c')"}, Case{"NULL", {}, "NULL"},
        Case{"TRUE", {}, "TRUE"}, Case{"NULL::INT", {}, "Cast(NULL AS INT)"},
        Case{"10::BIGINT", {}, "Cast(10 AS BIGINT)"}, Case{"now", {}, "Function:now"},
        Case{"CURRENT_TIMESTAMP", D::ClickHouse, "CURRENT_TIMESTAMP"}, Case{"now.x", {}, "now.x"},
        Case{"t.c", {}, "t.c"}, Case{"t.c (+)", {}, "t.c(+)"},
        Case{"t.c(1, 2)", {}, "MethodCall(t, 1, 2)"}, Case{"t.1", {}, "Dot(t)"},
        Case{"a.b.c", {}, "Dot(a.b)"}, Case{"date.x", {}, "date.x"},
        Case{"timestamp.x", {}, "timestamp.x"}, Case{"ROWNUM", {}, "Pseudocolumn()"},
        Case{"ROWNUM", D::Sqlite, "ROWNUM"}, Case{"level", {}, "Pseudocolumn()"},
        Case{"object_ıd", {}, "Pseudocolumn()"},  // dotless i upper-cases to ASCII I
        Case{"rowidx", {}, "rowidx"}, Case{"rowıdé", {}, "rowıdé"},
        Case{"SYSDATE", {}, "Function:SYSDATE"},
        Case{"(INSERT(s, 1, 2, 'x'))", {}, "Paren(Function:INSERT(s, 1, 2, 'x'))"},
        Case{"(a)", {}, "Paren(a)"}, Case{"(a AS b)", {}, "Paren(Alias(a))"},
        Case{"(a, b)", {}, "Tuple(a, b)"}, Case{"(a, b) AS t", {}, "Alias(Tuple(a, b))"},
        Case{"x -> x + 1", {}, "Lambda(Add(x, 1))"},
        Case{"LAMBDA x, y: x + y", {}, "Lambda(Add(x, y))"}, Case{"?", {}, "Placeholder()"},
        Case{"$1", {}, "Parameter()"}, Case{":name", {}, "Parameter()"},
        Case{"@@x.y", {}, "Parameter()"}, Case{"%(user)s", {}, "Parameter()"},
        Case{"[]", {}, "ArrayFunc()"}, Case{"[1, 2, ]", {}, "ArrayFunc(1, 2)"},
        Case{"[x + 1 FOR x IN l IF x > 0]", {}, "Comprehension(Add(x, 1), x, l, Gt(x, 0))"},
        Case{"{'a': 1, 'b': 2, }", {}, "MapFunc('a', 'b', 1, 2)"},
        Case{"MAP {'a': 1}", {}, "MapFunc('a', 1)"},
        Case{"{fn UCASE('x')}", {}, "Function:UCASE('x')"},
        Case{"{d '2020-01-01'}", {}, "Date('2020-01-01')"},
        Case{"{*}", {}, "BracedWildcard(Star())"},
        Case{"ARRAY<INT>[1, 2]", {}, "Cast(Array(1, 2) AS ARRAY(INT))"},
        Case{"ARRAY<INT>", {}, "DataType(ARRAY(INT))"},
        Case{"ROW(1, 'a')", {}, "Function:ROW(1, 'a')"},
        Case{"CASE WHEN a THEN 1 ELSE 2 END", {}, "Case(a, 1, 2)"},
        Case{"CASE x END", {}, "Case(x)"},
        Case{"EXISTS(arr, x -> x > 1)", {}, "Function:EXISTS(arr, Lambda(Gt(x, 1)))"},
        Case{"DATE '2020-01-01'", {}, "Date'2020-01-01'"}, Case{"date", {}, "Identifier(date)"},
        Case{"TIMESTAMP(3) WITH TIME ZONE", {}, "DataType(TIMESTAMPTZ(3))"},
        Case{"numeric '1.5'", {}, "Cast('1.5' AS DECIMAL)"},
        Case{"bool 't'", D::Postgres, "Cast('t' AS BOOLEAN)"},
        Case{"float8 '1.5' + int4 '1'", D::Postgres,
             "Add(Cast('1.5' AS FLOAT8), Cast('1' AS INT4))"},
        Case{"text 'x'", D::Redshift, "Cast('x' AS TEXT)"},
        Case{"BINARY x", {}, "Cast(x AS BINARY)"},
        Case{"_utf8mb4'abc'", D::MySql, "Introducer(_utf8mb4, 'abc')"},
        Case{"INTERVAL '1' DAY", {}, "Interval('1')"}, Case{"INTERVAL 5 DAY", {}, "Interval('5')"},
        Case{"INTERVAL '1' DAY '2' HOUR", {}, "Add(Interval('1'), Interval('2'))"},
        Case{"CAST(a AS INT)", {}, "Cast(a AS INT)"},
        Case{"TRY_CAST(a AS VARCHAR(10))", {}, "TryCast(a AS VARCHAR(10))"},
        Case{"a::INT::TEXT", {}, "Cast(Cast(a AS INT) AS TEXT)"},
        Case{"x[1:2]", {}, "ArraySlice(x, 1, 2)"},
        Case{"x[1:2:3]", {}, "Subscript(x, Slice(1, 2, 3))"}, Case{"x[]", {}, "Subscript(x, NULL)"},
        Case{"ARRAY[1, 2]", {}, "ArrayFunc(1, 2)"}, Case{"MAP[k, v]", {}, "Function:MAP(k, v)"},
        Case{"a -> 'b' ->> 'c'", {}, "JsonExtractScalar(JsonExtract(a, 'b'), 'c')"},
        Case{"x COLLATE \"de\"", {}, "Collation(x)"},
        Case{"v:a.b[0]", D::Snowflake, "JSONExtract(v, 'a.b[0]', TRUE)"},
        Case{"my_agg(x) FILTER (WHERE y > 0) OVER (PARTITION BY z)",
             {},
             "WindowFunction(Agg:my_agg(x, Gt(y, 0)), z)"},
        Case{"f(x) OVER (ORDER BY y ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW)",
             {},
             "WindowFunction(Function:f(x), y)"},
        Case{"f(a,,b)", {}, "Function:f(a, b)"},
        Case{"f(TABLE t)", {}, "Function:f(TableArgument(Table()))"},
        Case{"f(x := 1)", {}, "Function:f(NamedArgument(1))"},
        Case{"NEXT VALUE FOR db.s", {}, "NextValueFor(db.s)"}));

// Forms that only some dialects read.
INSTANTIATE_TEST_SUITE_P(
    DialectForms, ExpressionTable,
    testing::Values(
        Case{"x::a", D::SingleStore, "Function:JSON_EXTRACT_JSON(x, 'a')"},
        Case{"x::$a", D::SingleStore, "Function:JSON_EXTRACT_STRING(x, 'a')"},
        Case{"x:>INT", D::SingleStore, "Cast(x AS INT)"},
        Case{"price (FORMAT '9.99')", D::Teradata, "FormatPhrase(price)"},
        Case{"0xFF", D::Teradata, "HexString'FF'"}, Case{"1_000", D::ClickHouse, "1_000"},
        Case{"MAP['a' => 1, 'b' => 2]", D::Materialize,
             "ToMap(Struct(PropertyEQ('a', 1), PropertyEQ('b', 2)))"},
        Case{"v:a.b", D::Snowflake, "JSONExtract(v, 'a.b', TRUE)"},
        Case{"v:\"my key\"", D::Snowflake, "JSONExtract(v, '[\"my key\"]', TRUE)"},
        // Text after a complete expression is an error, not a second statement.
        Case{"v:a", D::DuckDb,
             "error: Parse error: Expected Semicolon, got Colon (':') near [v:a]"},
        Case{"{id: UInt32}", D::ClickHouse, "Parameter()"},
        Case{"quantile(0.9)(x)", D::ClickHouse,
             "CombinedParameterizedAgg(Identifier(quantile), x, 0.9)"},
        Case{"f(1)(2)", D::Postgres,
             "error: Parse error: Expected Semicolon, got LParen ('(') near [(1)(2)]"},
        Case{"_foo'abc'", D::MySql,
             "error: Parse error: Expected Semicolon, got String ('abc') near [_foo'abc']"},
        // Any name before a string is a type there.
        Case{"_utf8mb4'abc'", D::Postgres, "Cast('abc' AS _UTF8MB4)"},
        Case{"@x + 1", D::DuckDb, "Abs(Add(x, 1))"},
        Case{"(d) DAY(2) TO SECOND(3)", D::Oracle,
             "Interval(Paren(d), Anonymous(Identifier(DAY), 2), Anonymous(Identifier(SECOND), "
             "3))"}));

// Operands that hold whole queries; the queries themselves are read by the query parser.
INSTANTIATE_TEST_SUITE_P(
    Subqueries, ExpressionTable,
    testing::Values(Case{"EXISTS (SELECT 1)", {}, "Exists(Select(1))"},
                    Case{"EXISTS ((SELECT 1))", {}, "Exists(Subquery(Select(1)))"},
                    Case{"x = ANY (SELECT y FROM t)", {}, "Any(x, Select(y, Table()))"},
                    Case{"x > ALL (SELECT 1)", {}, "All(x, Select(1))"},
                    Case{"a IN (SELECT 1)", {}, "In(a, Select(1))"},
                    Case{
                        "((SELECT 1)) UNION SELECT 2", {}, "Subquery(Union(Select(1), Select(2)))"},
                    Case{"((SELECT 1) AS s)", {}, "Paren(Alias(Subquery(Select(1))))"},
                    Case{"(VALUES (1), (2))", {}, "Subquery(Values(1, 2))"},
                    Case{"APPROXIMATE COUNT(DISTINCT a)", {}, "ApproxDistinct(a)"}));

// Covers what surrounds a bare expression when it stands as a statement: aliases, comments,
// separators and empty input.
TEST(ExpressionStatements, AliasAndComments) {
  // The alias name is not part of the rendering, so this shows that an alias was read but not that
  // it is x.
  EXPECT_EQ(parse_rendered("1 AS x"), "Alias(1)");
  // AS is optional: a name directly after a complete expression becomes its alias, not a second
  // statement.
  EXPECT_EQ(parse_rendered("a b"), "Alias(a)");
  // A comment after a literal wraps it in an Annotated node, while the same comment after the
  // column on the next line leaves the rendering unchanged. Code that looks for a literal has to
  // expect the wrapper.
  EXPECT_EQ(parse_rendered("1 /* note */"), "Annotated(1)");
  EXPECT_EQ(parse_rendered("a /* note */"), "a");
  // Several statements are rendered in order and joined with "; ".
  EXPECT_EQ(parse_rendered("1; 2"), "1; 2");
  // Empty input is a success with no statements. A lone ";" is not: the error table expects
  // "Unexpected end of input" for it.
  EXPECT_EQ(parse_rendered(""), "");
  // A comment with no statement to attach to counts as empty input and raises no error.
  EXPECT_EQ(parse_rendered("  -- only a comment\n"), "");
  // The list after AS may stand without a table name before it. Its names x and y do not appear in
  // the rendering, only the Alias around the parenthesized operand.
  EXPECT_EQ(parse_rendered("(a) AS (x, y)"), "Alias(Paren(a))");
  // A column-alias list needs a name and its closing parenthesis.
  EXPECT_EQ(parse_rendered("a AS ()"), "error: Parse error: Expected identifier, got RParen");
  // Input ends where the closing parenthesis should be, so the found token is the end of input
  // with empty text. The excerpt holds the three tokens before that point, AS, ( and x, which is
  // why the leading a is missing from it.
  EXPECT_EQ(parse_rendered("a AS (x"),
            "error: Parse error: Expected RParen, got end of input ('') near [AS (x]");
  // IF after END is no statement of its own, and an expression may not follow a statement
  // without `;`.
  EXPECT_EQ(parse_rendered("END IF", DialectType::MySql),
            "error: Parse error: Expected Semicolon, got If ('IF') near [END IF]");
}

// These cases read node fields directly, because a hint kept as a comment and a flag set from a
// condition are easy to lose without changing the shape of the tree.
TEST(ExpressionStatements, HintsAndTsqlExistenceTest) {
  // The hint stands before SELECT, not after it, so it is kept among the comments of the
  // statement.
  auto hinted = test::parse_single("/*+ INDEX(t) */ SELECT 1");
  // Stops the test on a failed parse, since the next line dereferences the result.
  ASSERT_TRUE(hinted.has_value()) << hinted.error().to_string();
  EXPECT_EQ(hinted->get<ast::Kind::Select>().leading_comments.at(0), "/* + INDEX(t) */");

  // In T-SQL this existence test is folded into the statement it guards, so the result is a
  // DropTable node and not an IF with a branch.
  auto drop = test::parse_single("IF OBJECT_ID('t') IS NOT NULL DROP TABLE t, u", D::TSql);
  ASSERT_TRUE(drop.has_value()) << drop.error().to_string();
  // Both t and u belong to the one DROP, although the condition names only t.
  EXPECT_EQ(drop->get<ast::Kind::DropTable>().names.size(), 2u);
  // The SQL has no IF EXISTS words; the flag comes from the OBJECT_ID condition alone, so losing
  // it would turn a guarded drop into an unconditional one.
  EXPECT_TRUE(drop->get<ast::Kind::DropTable>().if_exists);
  // With THEN and END the same keyword is an expression, and its parts become the condition, the
  // true value and the false value, in that order.
  EXPECT_EQ(parse_rendered("IF x > 0 THEN 1 ELSE 2 END"), "IfFunc(Gt(x, 0), 1, 2)");
  // Without THEN there is no IF to read (the IF was dropped, leaving its condition).
  EXPECT_EQ(parse_rendered("IF x"), "error: Parse error: Unexpected token: If");
}

}  // namespace core_expressions_test
}  // namespace tessoran
