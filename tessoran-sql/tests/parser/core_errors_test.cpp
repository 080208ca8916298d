// Error texts of the expression parser and the statement loop.
#include <gtest/gtest.h>

#include "core_support.h"

namespace tessoran {
namespace core_errors_test {

using test::parse_rendered;
using D = DialectType;

// One row of the failure table. Rows are brace-initialized by position, so the field order
// matters: a dialect of {} leaves the optional empty, and a value such as D::TSql picks that
// dialect.
struct ErrorCase {
  const char* sql;
  std::optional<DialectType> dialect;
  // The test adds "error: " itself, so a row must leave it out but keep the "Parse error: " that
  // follows. The row for ")" is therefore compared with "error: Parse error: Unexpected token:
  // RParen".
  const char* message;  // the display text after "error: "
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ErrorCase. Without it a failing row would be shown as the raw bytes of the struct instead of its
// SQL.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.sql; }

class ErrorTable : public testing::TestWithParam<ErrorCase> {};

// Runs once for each row as a separate test, so a wrong message in one row does not hide the
// result of the next.
TEST_P(ErrorTable, FailsWithMessage) {
  const ErrorCase& c = GetParam();
  // The whole text is compared, so a changed token name or "near" excerpt fails the row, and so
  // does input that starts to parse. In these rows the excerpt begins at most three tokens before
  // the stopping point: "CASE WHEN a THEN 1" stops at the end and shows [a THEN 1].
  EXPECT_EQ(parse_rendered(c.sql, c.dialect), std::string("error: ") + c.message) << c.sql;
}

// Tests are numbered by row position, so a row put in the middle renumbers those after it. Some
// rows come in pairs that must agree: "$99999999999" and "$ 99999999999" give the same text,
// because the space is not part of the message. That number is also above 4294967295, the largest
// value of an unsigned 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorTable,
    testing::Values(
        ErrorCase{"f(a, b", {}, "Parse error: Expected RParen, got end of input ('') near [a, b]"},
        ErrorCase{")", {}, "Parse error: Unexpected token: RParen"},
        ErrorCase{"1 +", {}, "Parse error: Unexpected token: Plus"},
        ErrorCase{"()", {}, "Parse error: Unexpected token: RParen"},
        ErrorCase{"SELECT 1;;", {}, "Parse error: Unexpected end of input"},
        ErrorCase{";", {}, "Parse error: Unexpected end of input"},
        ErrorCase{"x AT LOCAL", {}, "Parse error: Expected TIME after AT"},
        ErrorCase{"x AT TIME 'UTC'", {}, "Parse error: Expected ZONE after AT TIME"},
        ErrorCase{"CASE WHEN a THEN 1",
                  {},
                  "Parse error: Expected End, got end of input ('') near [a THEN 1]"},
        ErrorCase{
            "a NOT IN b", {}, "Parse error: Expected LParen, got Var ('b') near [a NOT IN b]"},
        ErrorCase{"LAMBDA: 1", {}, "Parse error: LAMBDA requires at least one parameter"},
        ErrorCase{"LAMBDA x 1", {}, "Parse error: Expected ':' after LAMBDA parameters"},
        ErrorCase{"(1) -> x", {}, "Parse error: Expected identifier as lambda parameter"},
        ErrorCase{"(x, 1, y) -> x", {}, "Parse error: Expected identifier as lambda parameter"},
        ErrorCase{"(t.a) -> a", {}, "Parse error: Expected identifier as lambda parameter"},
        ErrorCase{"[x FOR x l]", {}, "Parse error: Expected IN in comprehension"},
        ErrorCase{"$99999999999", {}, "Parse error: Invalid dollar parameter: $99999999999"},
        ErrorCase{"$ 99999999999", {}, "Parse error: Invalid dollar parameter: $99999999999"},
        ErrorCase{":select", {}, "Parse error: Expected parameter name after :"},
        ErrorCase{"${}", {}, "Parse error: Expected identifier after ${"},
        // A call of one argument given more: the reader says so instead of misreading it.
        ErrorCase{"EPOCH(a, b)", D::DuckDb, "Parse error: EPOCH takes one argument"},
        ErrorCase{"%S", {}, "Parse error: Expected 's' or '(' after % for parameter"},
        ErrorCase{"CAST(a AS INT DEFAULT 0)", {}, "Parse error: Expected ON CONVERSION ERROR"},
        ErrorCase{"f(x) KEEP (RANK FIRST ORDER BY y)",
                  {},
                  "Parse error: Expected DENSE_RANK in KEEP clause"},
        ErrorCase{
            "f(x) OVER (ORDER BY x NULLS)", {}, "Parse error: Expected FIRST or LAST after NULLS"},
        ErrorCase{"f(x) OVER", {}, "Parse error: Expected identifier, got end of input"},
        ErrorCase{"f(x) OVER (ROWS UNBOUNDED x)",
                  {},
                  "Parse error: Expected PRECEDING or FOLLOWING after UNBOUNDED"},
        ErrorCase{"f(x) OVER (ROWS 1 PRECEDING EXCLUDE OTHERS)",
                  {},
                  "Parse error: Expected CURRENT ROW, GROUP, TIES, or NO OTHERS after EXCLUDE"},
        ErrorCase{"x.", {}, "Parse error: Expected identifier, got end of input"},
        ErrorCase{"(x).", {}, "Parse error: Expected field name after dot"},
        ErrorCase{"1 -> ,", {}, "Parse error: Unexpected token in JSON path: Comma"},
        ErrorCase{"x ->> EXISTS", {}, "Parse error: Unexpected token in JSON path: Exists"},
        ErrorCase{"CAST(x AS VARCHAR(1.5))", {}, "Parse error: Invalid number: 1.5"},
        ErrorCase{"CAST(x AS ENUM(1))", {}, "Parse error: Expected string, got Number"},
        ErrorCase{"IF x THEN", {}, "Parse error: Expected expression after THEN"},
        // Forms the writer could not write back: a star takes no name, a pivot's IN needs a list or
        // a name.
        ErrorCase{
            "SELECT name: * FROM t", {}, "Parse error: Expected an expression to name, got *"},
        ErrorCase{"SELECT * FROM t PIVOT (SUM(v) FOR k IN) AS p",
                  {},
                  "Parse error: Expected a list or a name after IN in PIVOT"},
        // Refused rather than misread (as an alias, as an unknown order).
        ErrorCase{"SELECT x + 1 EXPORT_STATE FROM t", D::DuckDb,
                  "Parse error: EXPORT_STATE follows an aggregate call"},
        ErrorCase{"SELECT (d2 - d1) DAY( FROM t", D::Teradata,
                  "Parse error: Expected an interval precision"},
        ErrorCase{"SELECT (d2 - d1) DAY TO x FROM t", D::Teradata,
                  "Parse error: Expected an interval field after TO"},
        ErrorCase{"SELECT a FROM t ORDER BY a USING ~<~", D::Postgres,
                  "Parse error: Unsupported: ORDER BY USING an operator other than < or >"},
        ErrorCase{"SELECT * FROM [srv].[db].dbo.t", D::TSql,
                  "Parse error: Unsupported: quoted server or database in a four-part name"},
        ErrorCase{"SELECT * FROM [srv]..dbo.t", D::TSql,
                  "Parse error: Unsupported: quoted server or database in a four-part name"},
        ErrorCase{"SELECT * FROM a.`b I`(1)", D::SingleStore,
                  "Parse error: Unsupported: a quoted part in a dotted table function name"},
        // Forms with their own lists of words.
        ErrorCase{"SELECT XMLPARSE(x)", D::Postgres,
                  "Parse error: Expected DOCUMENT or CONTENT in XMLPARSE"},
        ErrorCase{"SELECT a (TITLE 'x', NAMED y) FROM t", D::Teradata,
                  "Parse error: Expected FORMAT or TITLE in a data attribute list"},
        ErrorCase{"SELECT a (NOT UPPERCASE) FROM t", D::Teradata,
                  "Parse error: Unsupported: NOT UPPERCASE"},
        // T-SQL's IF needs a statement for each branch.
        ErrorCase{"IF @a > 0", D::TSql,
                  "Parse error: Expected a statement after the IF condition, got end of input"},
        ErrorCase{"IF @a > 0 ELSE SELECT 1", D::TSql,
                  "Parse error: Expected a statement after the IF condition, got Else"}));

// Statements must be separated by `;`, except where a dialect's scripts run statements together;
// there the next one must start with a statement word. Text the first statement could not read
// is an error where it stopped, never further statements.
struct SplitCase {
  const char* sql;
  std::optional<DialectType> dialect;
  // Because 0 selects the failure branch, this table cannot express input that parses successfully
  // to no statements at all.
  std::size_t statements;    // 0: a parse error
  // Read only when statements is 0, so rows that parse leave it at its default. A failing row must
  // set it, as the test compares whatever value stands here.
  std::uint64_t column = 0;  // of the error: just after the token where the first statement stopped
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.sql; }

class StatementSplitTable : public testing::TestWithParam<SplitCase> {};

// Calls the parse functions directly instead of comparing rendered text, because it needs the
// error's position and the number of statements.
TEST_P(StatementSplitTable, SplitsOnlyWhereAllowed) {
  const SplitCase& c = GetParam();
  // The optional is dereferenced only when it holds a dialect; an empty one goes to the generic
  // entry point.
  auto parsed = c.dialect ? parse_sql_in_dialect(c.sql, *c.dialect) : parse_sql_generic(c.sql);
  if (c.statements == 0) {
    // Must be a fatal check: the lines below read parsed.error(), which has no meaning if the
    // parse succeeded.
    ASSERT_FALSE(parsed) << c.sql;
    EXPECT_EQ(parsed.error().kind, SqlError::Kind::Parse);
    // Holds because each row is a single line of SQL; a row with a line break before the error
    // would need its own line field.
    EXPECT_EQ(parsed.error().line, 1u);
    // Columns count from 1. In "SELECT 2 SELECT 3" the second SELECT fills columns 10 to 15, so
    // the expected value is 16.
    EXPECT_EQ(parsed.error().column, c.column) << parsed.error().to_string();
  } else {
    // The streamed text is evaluated only when the check fails, so error() is not called on a
    // successful parse.
    ASSERT_TRUE(parsed) << parsed.error().to_string();
    // Only the count is checked, so a row does not show where one statement ended and the next
    // began.
    EXPECT_EQ(parsed->size(), c.statements);
  }
}

// In T-SQL "SELECT 2 'x' AS y" expects 16, the column after AS, not 13, the column after 'x': the
// first statement takes the string and stops at AS. "SELECT 1 (SELECT 2)" gives 2 there, as an
// opening parenthesis may start a statement too. With IF, the SELECT after ELSE belongs to the IF,
// so only SELECT 3 is counted beside it.
INSTANTIATE_TEST_SUITE_P(
    Loop, StatementSplitTable,
    testing::Values(SplitCase{"SELECT 2 SELECT 3", D::Postgres, 0, 16},
                    SplitCase{"SELECT 2 SELECT 3", {}, 0, 16},
                    SplitCase{"SELECT 2; SELECT 3", D::Postgres, 2},
                    SplitCase{"SELECT 1; 2 AS x", {}, 2},
                    SplitCase{"SELECT a FROM t WHERE b = 1 'x'", D::MySql, 0, 32},
                    SplitCase{"SELECT 2 SELECT 3", D::TSql, 2},
                    SplitCase{"SELECT a FROM t WHERE b = 1 UPDATE t SET a = 1 DELETE FROM t",
                              D::TSql, 3},
                    SplitCase{"SELECT 2 'x' AS y", D::TSql, 0, 16},
                    SplitCase{"SELECT a FROM t WHERE b = 1 'x'", D::Fabric, 0, 32},
                    SplitCase{"SELECT 1 (SELECT 2)", D::TSql, 2},
                    // An IF ends with the statement of its last branch.
                    SplitCase{"IF @a > 0 SELECT 1 ELSE SELECT 2 SELECT 3", D::TSql, 2},
                    SplitCase{"IF (SELECT COUNT(*) FROM t) > 0 SELECT 1 SELECT 2", D::TSql, 2},
                    // A block ends at its END.
                    SplitCase{"BEGIN SELECT 1 END SELECT 2 SELECT 3", D::TSql, 3},
                    SplitCase{"BEGIN TRY SELECT 1 END TRY BEGIN CATCH SELECT 2 END CATCH SELECT 3",
                              D::TSql, 3}));

}  // namespace core_errors_test
}  // namespace tessoran
