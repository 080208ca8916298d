/*
 * Pins the numbers and names of TokenType, the kinds is_keyword accepts and the text SqlError
 * values display. The expected values are written out by hand, so a deliberate change to the enum,
 * the keyword set or a message has to be made here as well.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "tessoran/error.h"
#include "tessoran/token.h"

namespace tessoran {
namespace token_test {

TEST(TokenType, NumberingAndNames) {
  // The samples run from 0 to 532, so a new kind that pushes the later ones up fails at least the
  // Eof line.
  EXPECT_EQ(static_cast<int>(TokenType::LParen), 0);
  EXPECT_EQ(static_cast<int>(TokenType::Not), 25);
  EXPECT_EQ(static_cast<int>(TokenType::String), 78);
  EXPECT_EQ(static_cast<int>(TokenType::Var), 93);
  EXPECT_EQ(static_cast<int>(TokenType::Bit), 104);
  EXPECT_EQ(static_cast<int>(TokenType::Add), 225);
  EXPECT_EQ(static_cast<int>(TokenType::Check), 528);
  EXPECT_EQ(static_cast<int>(TokenType::Eof), 532);
  EXPECT_EQ(token_type_name(TokenType::RParen), "RParen");
  EXPECT_EQ(token_type_name(TokenType::DColonQMark), "DColonQMark");
  EXPECT_EQ(fmt::format("{}", TokenType::Select), "Select");
}

TEST(TokenType, KeywordTest) {
  int count = 0;
  // Each true adds 1. The total cannot notice one kind swapped for another; the two lists below
  // do, for the kinds they name.
  for (size_t i = 0; i < kTokenTypeCount; ++i) count += is_keyword(static_cast<TokenType>(i));
  EXPECT_EQ(count, 200);
  for (TokenType type : {TokenType::Not, TokenType::Check, TokenType::Select, TokenType::Int,
                         TokenType::GroupBy, TokenType::Format}) {
    EXPECT_TRUE(is_keyword(type)) << type;
  }
  for (TokenType type :
       {TokenType::Identifier, TokenType::QuotedIdentifier, TokenType::Var, TokenType::String,
        TokenType::Number, TokenType::Qualify, TokenType::Returning, TokenType::Command,
        TokenType::Hint, TokenType::Authorization, TokenType::Restart, TokenType::Eof}) {
    EXPECT_FALSE(is_keyword(type)) << type;
  }
}

TEST(SqlError, DisplayTexts) {
  struct Case {
    SqlError error;
    std::string text;
  };
  const Case cases[] = {
      {SqlError::tokenize("Unterminated block comment", 3, 14),
       "Tokenization error at line 3, column 14: Unterminated block comment"},
      {SqlError::parse("Expected 1 statement, found 2"),
       "Parse error: Expected 1 statement, found 2"},
      {SqlError::generate("Failed to parse template SQL"),
       "Generation error: Failed to parse template SQL"},
      {SqlError::unsupported("QUALIFY", "mysql"), "Unsupported: QUALIFY is not supported in mysql"},
      {SqlError::syntax("bad", 1, 2), "Syntax error at line 1, column 2: bad"},
      {SqlError::internal(""), "Internal error: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.error.to_string(), c.text);
    EXPECT_EQ(fmt::format("{}", c.error), c.text);
  }
}

}  // namespace token_test
}  // namespace tessoran
