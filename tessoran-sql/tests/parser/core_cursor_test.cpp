// The token cursor: word tests and their case folding, expectation errors, the split of ">>"
// in nested type lists, and the text rebuilt from tokens.
#include <gtest/gtest.h>

#include "core_support.h"
#include "parser/parser.h"
#include "parser/token_text.h"
#include "tessoran/tokenizer.h"

namespace tessoran {
namespace core_cursor_test {

using T = TokenType;

// Uses the default tokenizer settings and passes no dialect to the parser; dialect_parser further
// down is the counterpart for tests that need one.
Parser parser_for(std::string_view sql) {
  auto tokens = Tokenizer(TokenizerConfig::default_()).tokenize(sql);
  EXPECT_TRUE(tokens.has_value());
  return Parser(std::move(*tokens), sql, std::nullopt);
}

TEST(TokenTests, WordsAndKinds) {
  // Five tokens: a quoted name at 0, a string at 1, then with, unique and keys at 2 to 4. The
  // expectations below walk through them in order, so they depend on what the earlier ones
  // consumed.
  Parser p = parser_for("\"select\" 'select' with unique keys");
  EXPECT_TRUE(p.check_identifier_text("select"));  // a quoted name passes the name-word test
  EXPECT_TRUE(p.match_identifier("SELECT"));
  EXPECT_FALSE(p.match_identifier("SELECT"));  // a string is not name-like ...
  EXPECT_TRUE(p.check_text("select"));         // ... but passes the any-kind test
  EXPECT_FALSE(p.match_text("select"));        // match_text takes its word upper-cased
  EXPECT_TRUE(p.match_text("SELECT"));
  // WITH and UNIQUE match before ROWS fails against keys, so the cursor has already something to
  // undo; it has to be back at 2 for the next attempt to succeed.
  EXPECT_FALSE(p.match_text_seq({"WITH", "UNIQUE", "ROWS"}));
  EXPECT_EQ(p.current, 2u);  // a failed sequence consumes nothing
  EXPECT_TRUE(p.match_text_seq({"WITH", "UNIQUE", "KEYS"}));
  EXPECT_TRUE(p.at_end());
  EXPECT_FALSE(p.match_token(T::With));
  EXPECT_FALSE(p.check_keyword());
  // Comparing addresses shows that both calls return the same token. The cursor stays at the
  // number of tokens and does not run past it.
  EXPECT_EQ(&p.advance(), &p.advance());  // at the end the last token again
  EXPECT_EQ(p.current, p.tokens.size());
}

TEST(TokenTests, FullUnicodeUpperCase) {
  Parser p = parser_for("straße");
  EXPECT_TRUE(p.check_text("STRASSE"));  // ß upper-cases to two letters
}

TEST(TokenTests, KeywordClasses) {
  // The three words belong to different classes: SELECT is a keyword but not a safe one, date is
  // safe, and COMMENT may be part of a name.
  Parser p = parser_for("SELECT date COMMENT");
  EXPECT_TRUE(p.check_keyword());
  EXPECT_FALSE(p.check_safe_keyword());  // SELECT starts a clause
  p.advance();
  EXPECT_TRUE(p.check_safe_keyword());
  p.advance();
  EXPECT_TRUE(p.check_name_part_keyword());
}

TEST(TokenTests, DashNames) {
  Parser adjacent = parser_for("-abc");
  EXPECT_TRUE(adjacent.check_dash_name());
  // Both inputs give the same two tokens, a dash and a word, so only their positions in the text
  // can tell them apart.
  Parser apart = parser_for("-  abc");
  EXPECT_FALSE(apart.check_dash_name());
}

TEST(Expect, SplitsDoubleGreaterThan) {
  Parser p = parser_for("ARRAY<ARRAY<INT>>");
  // ARRAY, <, ARRAY, < and INT take the places 0 to 4. Setting the cursor directly skips the type
  // parser and tests the split alone.
  p.current = 5;  // at ">>"
  ASSERT_TRUE(p.check(T::GtGt));
  std::uint64_t column = p.peek().column;
  ASSERT_TRUE(p.expect_gt().has_value());
  // The first call uses up half of the token: what remains at the same index is a single ">",
  // whose column is one further right. The cursor advances only with the second call, so two
  // nested lists can each expect their own closing sign.
  EXPECT_EQ(p.current, 5u);
  EXPECT_TRUE(p.check(T::Gt));
  EXPECT_EQ(p.peek().column, column + 1);
  ASSERT_TRUE(p.expect_gt().has_value());
  EXPECT_TRUE(p.at_end());
  EXPECT_EQ(p.expect_gt().error().to_string(), "Parse error: Expected Gt, got end of input");
}

TEST(Expect, ContextOfFirstToken) {
  Parser p = parser_for("a b c d e f");
  // The context shows four tokens of the six, which keeps messages short for long input. A failed
  // expectation leaves the cursor where it was.
  EXPECT_EQ(p.expect(T::Comma).error().message, "Expected Comma, got Var ('a') near [a b c d]");
  EXPECT_EQ(p.current, 0u);
}

TEST(TokenText, LayoutKeepsLinesAndQuotes) {
  Parser p = parser_for("SELECT a,\n  b 'it''s'");
  // The line break and the indent come back as written, and the string regains its quotes with the
  // inner quote doubled. An empty range gives an empty text.
  EXPECT_EQ(join_token_texts_with_layout(p.tokens, 0, p.tokens.size()), "SELECT a,\n  b 'it''s'");
  EXPECT_EQ(join_token_texts_with_layout(p.tokens, 1, 1), "");
}

TEST(TokenText, CommandText) {
  // Slashes and dots are joined to their neighbours without spaces, so a path split into seven
  // tokens becomes one word again.
  EXPECT_EQ(join_token_texts({{"@stage", T::Var},
                              {"/", T::Slash},
                              {"path", T::Var},
                              {"/", T::Slash},
                              {"file", T::Var},
                              {".", T::Dot},
                              {"csv", T::Var}}),
            "@stage/path/file.csv");
  EXPECT_EQ(join_token_texts({{"NAME", T::Var}, {"=", T::Eq}, {"'x'", T::String}}), "NAME='x'");
  // The first three tokens are the same as in the line above. The comma after the string is what
  // puts spaces around the equals sign, so the spacing cannot be decided from the neighbours of
  // "=" alone.
  EXPECT_EQ(join_token_texts({{"NAME", T::Var}, {"=", T::Eq}, {"'x'", T::String}, {",", T::Comma}}),
            "NAME = 'x',");
}

TEST(TokenText, SpacedText) {
  Parser create = parser_for("create table t ( a b, c )");
  // Keywords are written in upper case while names keep their spelling. The bracket follows the
  // table name directly, but CHECK below keeps a space before its bracket.
  EXPECT_EQ(create.spaced_text_of_tokens(0, create.tokens.size()), "CREATE TABLE t(a b, c)");
  Parser check = parser_for("check ( x > 0 )");
  EXPECT_EQ(check.spaced_text_of_tokens(0, check.tokens.size()), "CHECK (x > 0)");
}

TEST(Statements, EmptyInputAndSeparators) {
  Parser empty = parser_for("  /* nothing */ ");
  auto none = empty.parse();
  // Input that holds only a comment is a success with an empty list, not an error. Asking for the
  // comments of a previous token is allowed here too and gives none.
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(empty.previous_trailing_comments().size(), 0u);
}

}  // namespace core_cursor_test
}  // namespace tessoran

namespace tessoran {
namespace core_cursor_test {

// The same dialect is used for the tokenizer and the parser, because both the tokens and the names
// accepted from them can depend on it.
Parser dialect_parser(std::string_view sql, DialectType dialect) {
  auto tokens = Dialect::get(dialect).tokenize(sql);
  EXPECT_TRUE(tokens.has_value());
  return Parser(std::move(*tokens), sql, dialect);
}

TEST(Names, DialectForms) {
  // The dashes are joined into one unquoted name, and the parse has to end before AS.
  Parser bigquery = dialect_parser("my-project-123 AS x", DialectType::BigQuery);
  auto dashed = bigquery.parse_table_part();
  ASSERT_TRUE(dashed.has_value());
  EXPECT_EQ(dashed->name, "my-project-123");
  EXPECT_FALSE(dashed->quoted);

  Parser duckdb = dialect_parser("'tbl'", DialectType::DuckDb);
  // The same string token is taken as a quoted identifier in one dialect and refused with an error
  // in the other.
  auto from_string = duckdb.parse_identifier_or_string();
  ASSERT_TRUE(from_string.has_value());
  EXPECT_TRUE(from_string->quoted);
  Parser postgres = dialect_parser("'tbl'", DialectType::Postgres);
  EXPECT_EQ(postgres.parse_identifier_or_string().error().message,
            "Expected identifier, got String");

  Parser keyword = parser_for("select");
  // Both calls get the same word: the first accepts any keyword as a name, the second refuses
  // select because it starts a clause.
  EXPECT_EQ(keyword.parse_identifier_or_keyword()->name, "select");
  Parser strict = parser_for("select");
  EXPECT_EQ(strict.parse_identifier_or_safe_keyword().error().message,
            "Expected identifier, got Select");
}

TEST(Names, QualifiedNamesAndLists) {
  // There is room for a catalog, a schema and a name. With four parts the last three are kept, so
  // w does not appear in the result.
  Parser three = parser_for("w.x.y.z");
  auto table = three.parse_qualified_name();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->catalog->name, "x");
  EXPECT_EQ(table->schema->name, "y");
  EXPECT_EQ(table->name.name, "z");

  // A dot with no name after it is tolerated: a becomes the schema and b the name.
  Parser dangling = parser_for("a.b.,");
  auto two = dangling.parse_qualified_name();
  ASSERT_TRUE(two.has_value());
  EXPECT_FALSE(two->catalog.has_value());
  EXPECT_TRUE(dangling.check(TokenType::Comma));  // the dot is consumed, the comma left

  Parser list = parser_for("a /* x */, b");
  auto names = list.parse_identifier_list();
  ASSERT_TRUE(names.has_value());
  ASSERT_EQ(names->size(), 2u);
  // The comment stands before the comma and is kept with the name it follows.
  EXPECT_EQ(names->at(0).trailing_comments.size(), 1u);

  Parser numbers = parser_for("42 1.5 9223372036854775808 x");
  // The calls share one cursor. An unusable number is still consumed, which is why each call
  // reports the next one. 9223372036854775808 is one more than the largest signed 64-bit value, so
  // it is refused like the fraction.
  EXPECT_EQ(numbers.expect_number(), 42);
  EXPECT_EQ(numbers.expect_number().error().message, "Invalid number: 1.5");
  EXPECT_EQ(numbers.expect_number().error().message, "Invalid number: 9223372036854775808");
  EXPECT_EQ(numbers.expect_number().error().message, "Expected number");
  EXPECT_TRUE(numbers.check(TokenType::Var));  // nothing consumed on "Expected number"
}

}  // namespace core_cursor_test
}  // namespace tessoran
