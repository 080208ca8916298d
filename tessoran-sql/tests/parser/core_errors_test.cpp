// Error texts of the expression parser and the statement loop.
#include <gtest/gtest.h>

#include "core_support.h"

namespace tessoran {
namespace {

using test::parse_rendered;
using D = DialectType;

struct ErrorCase {
  const char* sql;
  std::optional<DialectType> dialect;
  const char* message;  // the display text after "error: "
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.sql; }

class ErrorTable : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTable, FailsWithMessage) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(parse_rendered(c.sql, c.dialect), std::string("error: ") + c.message) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorTable, testing::Values(
    ErrorCase{"f(a, b", {}, "Parse error: Expected RParen, got end of input ('') near [a, b]"},
    ErrorCase{")", {}, "Parse error: Unexpected token: RParen"},
    ErrorCase{"1 +", {}, "Parse error: Unexpected token: Plus"},
    ErrorCase{"()", {}, "Parse error: Unexpected token: RParen"},
    ErrorCase{"SELECT 1;;", {}, "Parse error: Unexpected end of input"},
    ErrorCase{";", {}, "Parse error: Unexpected end of input"},
    ErrorCase{"x AT LOCAL", {}, "Parse error: Expected TIME after AT"},
    ErrorCase{"x AT TIME 'UTC'", {}, "Parse error: Expected ZONE after AT TIME"},
    ErrorCase{"CASE WHEN a THEN 1", {},
              "Parse error: Expected End, got end of input ('') near [a THEN 1]"},
    ErrorCase{"a NOT IN b", {}, "Parse error: Expected LParen, got Var ('b') near [a NOT IN b]"},
    ErrorCase{"LAMBDA: 1", {}, "Parse error: LAMBDA requires at least one parameter"},
    ErrorCase{"LAMBDA x 1", {}, "Parse error: Expected ':' after LAMBDA parameters"},
    ErrorCase{"(1) -> x", {}, "Parse error: Expected identifier as lambda parameter"},
    ErrorCase{"[x FOR x l]", {}, "Parse error: Expected IN in comprehension"},
    ErrorCase{"$99999999999", {}, "Parse error: Invalid dollar parameter: $99999999999"},
    ErrorCase{"$ 99999999999", {}, "Parse error: Invalid dollar parameter: $99999999999"},
    ErrorCase{":select", {}, "Parse error: Expected parameter name after :"},
    ErrorCase{"${}", {}, "Parse error: Expected identifier after ${"},
    ErrorCase{"%S", {}, "Parse error: Expected 's' or '(' after % for parameter"},
    ErrorCase{"CAST(a AS INT DEFAULT 0)", {}, "Parse error: Expected ON CONVERSION ERROR"},
    ErrorCase{"f(x) KEEP (RANK FIRST ORDER BY y)", {}, "Parse error: Expected DENSE_RANK in KEEP clause"},
    ErrorCase{"f(x) OVER (ORDER BY x NULLS)", {}, "Parse error: Expected FIRST or LAST after NULLS"},
    ErrorCase{"f(x) OVER", {}, "Parse error: Expected identifier, got end of input"},
    ErrorCase{"f(x) OVER (ROWS UNBOUNDED x)", {},
              "Parse error: Expected PRECEDING or FOLLOWING after UNBOUNDED"},
    ErrorCase{"f(x) OVER (ROWS 1 PRECEDING EXCLUDE OTHERS)", {},
              "Parse error: Expected CURRENT ROW, GROUP, TIES, or NO OTHERS after EXCLUDE"},
    ErrorCase{"x.", {}, "Parse error: Expected identifier, got end of input"},
    ErrorCase{"(x).", {}, "Parse error: Expected field name after dot"},
    ErrorCase{"1 -> ,", {}, "Parse error: Unexpected token in JSON path: Comma"},
    ErrorCase{"CAST(x AS VARCHAR(1.5))", {}, "Parse error: Invalid number: 1.5"},
    ErrorCase{"CAST(x AS ENUM(1))", {}, "Parse error: Expected string, got Number"},
    ErrorCase{"IF x THEN", {}, "Parse error: Expected expression after THEN"}));

}  // namespace
}  // namespace tessoran
