#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tessoran/tokenizer.h"
#include "tokens/tokenize_viewing.h"

namespace tessoran {
namespace tokenizer_test {

// Tokens as "Kind(text)" joined by blanks, or "error: <display text>".
std::string render(const TokenizerConfig& config, std::string_view sql) {
  auto tokens = tokenize(config, sql);
  if (!tokens) return "error: " + tokens.error().to_string();
  std::string out;
  for (const Token& token : *tokens) {
    if (!out.empty()) out += ' ';
    out += std::string(token_type_name(token.token_type)) + "(" + token.text + ")";
  }
  return out;
}

const TokenizerConfig& defaults() {
  static const TokenizerConfig config = TokenizerConfig::default_();
  return config;
}

struct Case {
  std::string_view sql;
  std::string_view expected;
};

TEST(Tokenizer, DefaultSettings) {
  const Case cases[] = {
      {"SELECT a FROM t", "Select(SELECT) Var(a) From(FROM) Var(t)"},
      {"select x minus y Except", "Select(select) Var(x) Except(minus) Var(y) Except(Except)"},
      {"GROUP BY", "Group(GROUP) By(BY)"},
      {"a REGEXP b rlike c", "Var(a) RLike(REGEXP) Var(b) RLike(rlike) Var(c)"},
      {"x IS NOT NULL and y ISNULL",
       "Var(x) Is(IS) Not(NOT) Null(NULL) And(and) Var(y) IsNull(ISNULL)"},
      {"qualify temp proc", "Qualify(qualify) Temporary(temp) Procedure(proc)"},
      {"tbl_1 $x a$b c@d e#f", "Var(tbl_1) Dollar($) Var(x) Var(a$b) Var(c@d) Var(e#f)"},
      {"café", "Var(café)"},
      // numbers
      {"1..2", "Number(1) Dot(.) Dot(.) Number(2)"},
      {"a.1", "Var(a) Dot(.) Number(1)"},
      {".5 + x", "Number(.5) Plus(+) Var(x)"},
      {"(.5)", "LParen(() Number(.5) RParen())"},
      {"t.5", "Var(t) Dot(.) Number(5)"},
      {"1e", "Number(1e)"},
      {"1.5e-3 2E+10 3.", "Number(1.5e-3) Number(2E+10) Number(3.)"},
      {"1_000 1_", "Number(1_000) Number(1) Var(_)"},
      {"0x1F", "Number(0) Var(x1F)"},
      {"10L", "Number(10) Var(L)"},
      {"1abc", "Number(1) Var(abc)"},
      // parameters and variables
      {"$1 ? :name", "Parameter(1) Parameter(?) Colon(:) Var(name)"},
      {"@name ##tmp #t @@version", "Var(@name) Var(##tmp) Var(#t) AtAt(@@) Var(version)"},
      {"@ #", "DAt(@) Hash(#)"},
      // operators
      {"a <=> b", "Var(a) NullsafeEq(<=>) Var(b)"},
      {"a::b", "Var(a) DColon(::) Var(b)"},
      {"a !~~* b", "Var(a) NotILike(!~~*) Var(b)"},
      {"a !~x", "Var(a) NotRLike(!~) Var(x)"},
      {"j->>'k' j->'k' j#>>p j#>p",
       "Var(j) DArrow(->>) String(k) Var(j) Arrow(->) String(k) Var(j) DHashArrow(#>>) Var(p) "
       "Var(j) HashArrow(#>) Var(p)"},
      {"a||b || c", "Var(a) DPipe(||) Var(b) DPipe(||) Var(c)"},
      {"<> != ^= == >= <= => := ::$",
       "Neq(<>) Neq(!=) Neq(^=) Eq(==) Gte(>=) Lte(<=) FArrow(=>) ColonEq(:=) DColonDollar(::$)"},
      {"not= 1", "Neq(not=) Number(1)"},
      {"NOT =1", "Not(NOT) Eq(=) Number(1)"},
      // strings and quoted identifiers
      {"'it''s' ''", "String(it's) String()"},
      {"'a\\nb'", "String(a\\nb)"},
      {"'a\\'", "String(a\\)"},
      {"\"Col\" `c 2`", "QuotedIdentifier(Col) QuotedIdentifier(c 2)"},
      // A doubled closing quote is one quote inside the name, as the generator writes it.
      {"\"a\"\"b\" `c``d` \"\"", "QuotedIdentifier(a\"b) QuotedIdentifier(c`d) QuotedIdentifier()"},
      {"\"a\"\"\" \"x\"", "QuotedIdentifier(a\") QuotedIdentifier(x)"},
      {"\"\"\"a\"b\"\"\"", "TripleDoubleQuotedString(a\"b)"},
      {"[a]", "LBracket([) Var(a) RBracket(])"},
      {"$$ body $$ x", "DollarString( body ) Var(x)"},
      {"$$ open", "DollarString( open)"},
      {"$name", "Dollar($) Var(name)"},
      {"$1$", "Parameter(1) Dollar($)"},
      // prefixed literals
      {"E'a\\'b' e'x'", "EscapeString(E:a\\'b) EscapeString(e:x)"},
      {"R'a\\'b' r\"x\"\"y\"", "RawString(a'b) RawString(x\"y)"},
      {"R'''a'b'''", "RawString(a'b)"},
      {"B'0101' X'FF' N'n' U&'u'",
       "BitString(0101) HexString(FF) NationalString(n) UnicodeString(u)"},
      {"N'it''s'", "NationalString(it's)"},
      {"b \"q\"", "Var(b) QuotedIdentifier(q)"},
      {"x'", "error: Tokenization error at line 1, column 3: Unterminated string"},
      // hints and comments
      {"SELECT /*+ INDEX(t i) */ 1", "Select(SELECT) Hint(INDEX(t i)) Number(1)"},
      {"/* a /* b */ c */ x", "Var(x)"},
      {"-- only a comment", ""},
      {"", ""},
      {" \t\r\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(render(defaults(), c.sql), c.expected) << c.sql;
}

TEST(Tokenizer, Errors) {
  struct ErrorCase {
    std::string_view sql;
    std::string_view message;
    uint64_t line, column;
  };
  const ErrorCase cases[] = {
      {"/*", "Unterminated block comment", 1, 3},
      {"x /* a /* b */", "Unterminated block comment", 1, 15},
      {"/*+ hint", "Unterminated hint comment", 1, 9},
      {"'abc", "Unterminated string", 1, 5},
      {"'a\nb", "Unterminated string", 2, 2},
      {"'abc\\", "Unterminated string", 1, 6},
      {"\"\"\"abc", "Unterminated triple-quoted string", 1, 7},
      {"`abc", "Unterminated identifier", 1, 5},
      {"R'abc", "Unterminated raw string", 1, 6},
      {"R'''", "Unterminated raw triple-quoted string", 1, 5},
      {"R'''abc''", "Unterminated raw triple-quoted string", 1, 10},
      {"E'abc", "Unterminated string", 1, 6},
      {"a\n  \\", "Unexpected character: '\\'", 2, 4},
      {"a € b", "Unexpected character: '€'", 1, 4},
      {"a\x01", "Unexpected character: '\x01'", 1, 3},
  };
  for (const auto& c : cases) {
    auto result = tokenize(defaults(), c.sql);
    ASSERT_FALSE(result) << c.sql;
    EXPECT_EQ(result.error().kind, SqlError::Kind::Tokenize);
    EXPECT_EQ(result.error().message, c.message) << c.sql;
    EXPECT_EQ(result.error().line, c.line) << c.sql;
    EXPECT_EQ(result.error().column, c.column) << c.sql;
  }
}

TEST(Tokenizer, PositionsCountCodePoints) {
  auto tokens = tokenize(defaults(), "a\nbc");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 2u);
  const Token& bc = (*tokens)[1];
  EXPECT_EQ(bc.line, 2u);
  EXPECT_EQ(bc.column, 3u);
  EXPECT_EQ(bc.start, 2u);
  EXPECT_EQ(bc.end, 4u);

  tokens = tokenize(defaults(), "\xC3\xA9 a 'ü' b");  // é, then a, a string and b
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 4u);
  EXPECT_EQ((*tokens)[1].start, 2u);
  EXPECT_EQ((*tokens)[1].column, 4u);
  EXPECT_EQ((*tokens)[2].text, "ü");
  EXPECT_EQ((*tokens)[2].start, 4u);
  EXPECT_EQ((*tokens)[2].end, 7u);
  EXPECT_EQ((*tokens)[3].text, "b");
  EXPECT_EQ((*tokens)[3].start, 8u);

  tokens = tokenize(defaults(), "SELECT");
  ASSERT_TRUE(tokens);
  EXPECT_EQ((*tokens)[0].line, 1u);
  EXPECT_EQ((*tokens)[0].column, 7u);
}

// Runs of blanks of every length around a multiple of eight, mixed with tabs and line breaks,
// and runs that end the text: the token after them keeps its offsets, line and column.
TEST(Tokenizer, BlankRunsKeepPositions) {
  for (size_t spaces = 0; spaces <= 20; ++spaces) {
    const std::string run(spaces, ' ');
    const std::string sql = "a\t" + run + "\n" + run + "\tb" + run;
    auto tokens = tokenize(defaults(), sql);
    ASSERT_TRUE(tokens) << spaces;
    ASSERT_EQ(tokens->size(), 2u) << spaces;
    const Token& b = (*tokens)[1];
    EXPECT_EQ(b.text, "b");
    EXPECT_EQ(b.start, 4 + 2 * spaces) << spaces;
    EXPECT_EQ(b.line, 2u) << spaces;
    EXPECT_EQ(b.column, spaces + 3) << spaces;
  }
}

TEST(Tokenizer, CommentsTravelOnTokens) {
  auto tokens = tokenize(defaults(), "/* lead */ SELECT 1 --  one \t\nFROM t /* tail */ -- end");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 4u);
  EXPECT_EQ(tokens->comments((*tokens)[0]), std::vector<std::string>{"/* lead */"});
  EXPECT_TRUE(tokens->trailing_comments((*tokens)[0]).empty());
  EXPECT_EQ(tokens->trailing_comments((*tokens)[1]), std::vector<std::string>{"one"});
  EXPECT_TRUE(tokens->comments((*tokens)[2]).empty());
  EXPECT_EQ(tokens->trailing_comments((*tokens)[3]),
            (std::vector<std::string>{"/* tail */", "end"}));

  tokens = tokenize(defaults(), "-- a\n/* b */");
  ASSERT_TRUE(tokens);
  EXPECT_TRUE(tokens->empty());
}

TEST(Tokenizer, NestedCommentSwitch) {
  TokenizerConfig flat = TokenizerConfig::default_();
  flat.nested_comments = false;
  EXPECT_EQ(render(defaults(), "/* a /* b */ c */ x"), "Var(x)");
  EXPECT_EQ(render(flat, "/* a /* b */ c */ x"), "Var(c) Star(*) Slash(/) Var(x)");
  auto tokens = tokenize(flat, "1 /* a /* b */");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->trailing_comments((*tokens)[0]), std::vector<std::string>{"/* a /* b */"});
}

// PostgreSQL's operators: the longest run of operator characters, a trailing sign cut off
// unless the run holds one of ~ ! @ # % ^ & | ` ?; an unknown run is one user operator.
TEST(Tokenizer, PostgresOperatorRuns) {
  TokenizerConfig pg = TokenizerConfig::default_();
  pg.postgres_operators = true;
  static constexpr Case kCases[] = {
      {"a @@@ b", "Var(a) UserOperator(@@@) Var(b)"},
      {"a ?- b", "Var(a) UserOperator(?-) Var(b)"},
      {"a !=- b", "Var(a) UserOperator(!=-) Var(b)"},
      {"a=-1", "Var(a) Eq(=) Dash(-) Number(1)"},
      {"a<>-1", "Var(a) Neq(<>) Dash(-) Number(1)"},
      {"a*-+1", "Var(a) Star(*) Dash(-) Plus(+) Number(1)"},
      {"a->>'k'", "Var(a) DArrow(->>) String(k)"},
      {"i >>= j", "Var(i) UserOperator(>>=) Var(j)"},
      {"p <<| q", "Var(p) UserOperator(<<|) Var(q)"},
      {"a+--c\n1", "Var(a) Plus(+) Number(1)"},
      {"a*/*c*/b", "Var(a) Star(*) Var(b)"},
      {"a+`b`", "Var(a) Plus(+) QuotedIdentifier(b)"},
  };
  for (const Case& c : kCases) EXPECT_EQ(render(pg, c.sql), c.expected) << c.sql;
  // Elsewhere the known operators are taken as before.
  EXPECT_EQ(render(defaults(), "a @@@ b"), "Var(a) AtAt(@@) DAt(@) Var(b)");
}

// Where `@` is an operator it never joins a name or makes a variable.
TEST(Tokenizer, AtSignAsOperator) {
  TokenizerConfig at = TokenizerConfig::default_();
  at.at_sign_is_operator = true;
  EXPECT_EQ(render(at, "@a a@b x@é @@v"),
            "DAt(@) Var(a) Var(a) DAt(@) Var(b) Var(x) DAt(@) "
            "Var(é) AtAt(@@) Var(v)");
  EXPECT_EQ(render(defaults(), "@a a@b"), "Var(@a) Var(a@b)");
}

// Oracle's q-quoted strings: the delimiter after the quote, its mirror for brackets.
TEST(Tokenizer, QQuotedStrings) {
  TokenizerConfig q = TokenizerConfig::default_();
  q.q_quoted_strings = true;
  static constexpr Case kCases[] = {
      {"q'[it's]'", "String(it's)"}, {"Q'{a}b}' x", "String(a}b) Var(x)"},
      {"q'<>>'", "String(>)"},       {"q'(a)'", "String(a)"},
      {"q'!x'!'", "String(x')"},     {"q'#a b#'", "String(a b)"},
  };
  for (const Case& c : kCases) EXPECT_EQ(render(q, c.sql), c.expected) << c.sql;
  EXPECT_FALSE(tokenize(q, "q'[never closed'").has_value());
  EXPECT_FALSE(tokenize(q, "q'").has_value());
  // Elsewhere q is a name before a string.
  EXPECT_EQ(render(defaults(), "q'x'"), "Var(q) String(x)");
}

TEST(Tokenizer, HexAndSuffixSwitches) {
  TokenizerConfig hex = TokenizerConfig::default_();
  hex.hex_number_literals = true;
  EXPECT_EQ(render(hex, "0x1F 0XaB"), "HexString(1F) HexString(aB)");
  hex.hex_literals_are_numbers = true;
  EXPECT_EQ(render(hex, "0x1F"), "HexNumber(1F)");
  EXPECT_EQ(render(hex, "0xZ"), "Number(0) Var(xZ)");
  // Backing out of "0x" leaves the same positions as the default settings.
  auto with_hex = tokenize(hex, "0xZ");
  auto without = tokenize(defaults(), "0xZ");
  ASSERT_TRUE(with_hex && without);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ((*with_hex)[i].start, (*without)[i].start);
    EXPECT_EQ((*with_hex)[i].end, (*without)[i].end);
    EXPECT_EQ((*with_hex)[i].column, (*without)[i].column);
  }

  TokenizerConfig suffixed = TokenizerConfig::default_();
  suffixed.numeric_suffixes = {{"L", "BIGINT"}, {"BD", "DECIMAL"}};
  EXPECT_EQ(render(suffixed, "10L 10l 1.5bd"),
            "Number(10::BIGINT) Number(10::BIGINT) Number(1.5::DECIMAL)");
  EXPECT_EQ(render(suffixed, "10Lx"), "Number(10) Var(Lx)");
  EXPECT_EQ(render(suffixed, "10L,"), "Number(10::BIGINT) Comma(,)");
  suffixed.identifiers_can_start_with_digit = true;
  EXPECT_EQ(render(suffixed, "10Lx 1_a"), "Identifier(10Lx) Identifier(1_a)");
}

TEST(Tokenizer, StringEscapeSwitches) {
  TokenizerConfig escaping = TokenizerConfig::default_();
  escaping.string_escapes.push_back(U'\\');
  EXPECT_EQ(render(escaping, "'a\\nb'"), "String(a\nb)");
  EXPECT_EQ(render(escaping, "'\\q' '\\''"), "String(\\q) String(')");
  escaping.escape_sequence_chars = {U'n'};
  EXPECT_EQ(render(escaping, "'\\q'"), "String(q)");
  auto tokens = tokenize(escaping, "'\\0\\Z'");
  ASSERT_TRUE(tokens);
  EXPECT_EQ((*tokens)[0].text, std::string("\0\x1A", 2));
  escaping.quotes["\""] = "\"";
  EXPECT_EQ(render(escaping, "B\"\\x41\\xq\\n\""), "ByteString(A\\xq\n)");

  TokenizerConfig raw = TokenizerConfig::default_();
  raw.raw_string_escapes_quote = false;
  EXPECT_EQ(render(raw, "R'a\\' b"), "RawString(a\\) Var(b)");

  TokenizerConfig bytes = TokenizerConfig::default_();
  bytes.b_strings_are_bytes = true;
  EXPECT_EQ(render(bytes, "B'0101'"), "ByteString(0101)");
  // Bytes decode their escapes in single quotes as in double quotes.
  bytes.string_escapes.push_back(U'\\');
  EXPECT_EQ(render(bytes, "b'a\\'\\x41\\\\n'"), "ByteString(a'A\\n)");
  // One character per byte: an escape is one byte, a character written out its UTF-8 bytes.
  EXPECT_EQ(render(bytes, "b'\\xff\u00e9'"), "ByteString(\u00ff\u00c3\u00a9)");
}

TEST(Tokenizer, DoubleQuoteRoles) {
  TokenizerConfig string_only = TokenizerConfig::default_();
  string_only.quotes["\""] = "\"";
  string_only.identifiers.erase(U'"');
  EXPECT_EQ(render(string_only, "\"a\"\"b\""), "String(a\"b)");

  TokenizerConfig both = string_only;
  both.identifiers.insert(U'"', U'"');
  EXPECT_EQ(render(both, "\"a\""), "QuotedIdentifier(a)");

  TokenizerConfig neither = TokenizerConfig::default_();
  neither.identifiers.erase(U'"');
  EXPECT_EQ(render(neither, "\"a\""),
            "error: Tokenization error at line 1, column 2: Unexpected character: '\"'");
}

TEST(Tokenizer, TaggedDollarStrings) {
  auto tokens = tokenize(defaults(), "AS $fn$ SELECT $$x$$ $fn$ ;");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 3u);
  EXPECT_EQ((*tokens)[1].token_type, TokenType::DollarString);
  EXPECT_EQ((*tokens)[1].text, std::string("fn\0 SELECT $$x$$ ", 17));
  auto parts = split_dollar_string((*tokens)[1].text);
  EXPECT_EQ(parts.tag, "fn");
  EXPECT_EQ(parts.body, " SELECT $$x$$ ");
  parts = split_dollar_string("plain");
  EXPECT_FALSE(parts.tag);
  EXPECT_EQ(parts.body, "plain");

  // "$fn" with no closing "$fn$" backs out: Dollar and Var at their own columns.
  tokens = tokenize(defaults(), "$fn x");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 3u);
  EXPECT_EQ((*tokens)[0].token_type, TokenType::Dollar);
  EXPECT_EQ((*tokens)[0].column, 2u);
  EXPECT_EQ((*tokens)[1].text, "fn");
  EXPECT_EQ((*tokens)[1].column, 4u);
}

TEST(Tokenizer, TextsOutliveTheTokenizedString) {
  // Texts spelled as written view the list's own copy of the input; unescaped and changed texts
  // are the token's own. Either must stay readable after the caller's string, a move of the list
  // and the token list itself are gone.
  auto sql = std::make_unique<std::string>("SELECT abc, 'it''s', '\xFF' FROM t");
  auto tokens = tokenize(defaults(), *sql);
  ASSERT_TRUE(tokens);
  sql.reset();
  TokenList moved = std::move(*tokens);
  std::vector<Token> copies(moved.begin(), moved.end());
  copies[1].text = "changed";
  EXPECT_EQ(moved[1].text, "abc");
  EXPECT_EQ(moved[3].text, "it's");
  EXPECT_EQ(moved[5].text, "\xEF\xBF\xBD");  // the invalid byte reads as U+FFFD
  EXPECT_EQ(moved[7].text, "t");
  const Token owned_copy = moved[3];
  moved = TokenList();
  EXPECT_EQ(owned_copy.text, "it's");
  EXPECT_EQ(copies[1].text, "changed");
  EXPECT_EQ(copies[1].text + "!" + TokenText::view_of("?"), "changed!?");
}

TEST(Tokenizer, ViewingTokensReadTheCallersText) {
  // The parse entries' tokens view the caller's text, which outlives them, instead of a copy;
  // a text with invalid UTF-8 is repaired into a copy of the list's own.
  const std::string sql = "SELECT abc, 'it''s' FROM t";
  auto tokens = tokens::tokenize_viewing(defaults(), sql);
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 6u);
  EXPECT_EQ((*tokens)[1].text.data(), sql.data() + 7);
  EXPECT_EQ((*tokens)[3].text, "it's");
  EXPECT_EQ((*tokens)[5].text.data(), sql.data() + sql.size() - 1);

  const std::string invalid = "SELECT '\xFF' FROM t";
  tokens = tokens::tokenize_viewing(defaults(), invalid);
  ASSERT_TRUE(tokens);
  const std::string_view last = (*tokens)[3].text;
  EXPECT_EQ((*tokens)[1].text, "\xEF\xBF\xBD");
  EXPECT_EQ(last, "t");
  EXPECT_FALSE(last.data() >= invalid.data() && last.data() < invalid.data() + invalid.size());

  const char byte = 'x';
  const auto too_long =
      tokens::tokenize_viewing(defaults(), std::string_view(&byte, kMaxTokenizedBytes + 1));
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().kind, SqlError::Kind::Tokenize);
}

TEST(Tokenizer, ListsMadeOneAfterAnotherStayApart) {
  // A destroyed list's storage serves the next list made on its thread; lists alive together,
  // lists destroyed in any order and lists moved to and destroyed on other threads must each
  // keep their own tokens.
  auto texts = [](const TokenList& tokens) {
    std::string out;
    for (const Token& token : tokens) out += std::string(token.text) + " ";
    return out;
  };
  auto first = tokenize(defaults(), "SELECT a, b FROM t WHERE c = 'x'");
  auto second = tokenize(defaults(), "x");
  ASSERT_TRUE(first && second);
  *first = TokenList();
  auto third = tokenize(defaults(), "VALUES (1, 2), (3, 4)");
  std::thread([list = std::move(*third)]() mutable { list = TokenList(); }).join();
  auto fourth = tokenize(defaults(), "DELETE FROM u");
  std::string long_text;
  for (int i = 0; i < 50'000; ++i) long_text += "abc, ";
  auto fifth = tokenize(defaults(), long_text);
  ASSERT_TRUE(fourth && fifth);
  EXPECT_EQ(texts(*second), "x ");
  EXPECT_EQ(texts(*fourth), "DELETE FROM u ");
  EXPECT_EQ(fifth->size(), 100'000u);
  *fifth = std::move(*fourth);
  EXPECT_EQ(texts(*fifth), "DELETE FROM u ");
  EXPECT_EQ(texts(*tokenize(defaults(), "y z")), "y z ");
}

TEST(Tokenizer, ListsGrowAndErase) {
  // One-character tokens outnumber the room reserved from the text's length (more than a thread
  // keeps between lists), so the list grows while tokenizing; erasing and building from a vector
  // keep the tokens and their texts.
  const std::string commas(40'000, ',');
  auto tokens = tokenize(defaults(), "x" + commas + "y");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 40'002u);
  EXPECT_EQ(tokens->front().text, "x");
  EXPECT_EQ((*tokens)[20'000].token_type, TokenType::Comma);
  EXPECT_EQ(tokens->back().text, "y");
  EXPECT_EQ(tokens->back().start, 40'001u);
  tokens->erase(tokens->begin() + 1, tokens->end() - 1);
  ASSERT_EQ(tokens->size(), 2u);
  EXPECT_EQ((*tokens)[1].text, "y");

  std::vector<Token> made(2);
  made[0].text = TokenText("own");
  made[1].text = TokenText::view_of("viewed");
  TokenList from_vector = std::move(made);
  ASSERT_EQ(from_vector.size(), 2u);
  EXPECT_EQ(from_vector[0].text, "own");
  EXPECT_EQ(from_vector[1].text, "viewed");
  from_vector.erase(from_vector.begin(), from_vector.begin() + 1);
  ASSERT_EQ(from_vector.size(), 1u);
  EXPECT_EQ(from_vector.front().text, "viewed");
}

TEST(Tokenizer, ListsKeepCommentsBesideTheirTokens) {
  auto tokens = tokenize(defaults(), "a /* 1 */ b -- 2\n/* 3 */ c");
  ASSERT_TRUE(tokens);
  ASSERT_EQ(tokens->size(), 3u);
  using List = std::vector<std::string>;
  EXPECT_EQ(tokens->trailing_comments((*tokens)[0]), List{"/* 1 */"});
  EXPECT_EQ(tokens->trailing_comments((*tokens)[1]), (List{"2", "/* 3 */"}));

  // Erasing moves tokens with their comments; a copy of a token reads the same entry.
  tokens->erase(tokens->begin(), tokens->begin() + 1);
  const Token copy = tokens->front();
  EXPECT_EQ(tokens->trailing_comments(copy), (List{"2", "/* 3 */"}));
  EXPECT_TRUE(tokens->comments(copy).empty());

  // Editing makes an entry on first use and reuses it after; dropping detaches the comments.
  Token& last = tokens->back();
  tokens->edit_comments(last).push_back("/* lead */");
  tokens->edit_trailing_comments(last).push_back("tail");
  EXPECT_EQ(tokens->comments(last), List{"/* lead */"});
  EXPECT_EQ(tokens->trailing_comments(last), List{"tail"});
  TokenList moved = std::move(*tokens);
  EXPECT_EQ(moved.trailing_comments(moved.back()), List{"tail"});
  TokenList::drop_comments(moved.back());
  EXPECT_TRUE(moved.comments(moved.back()).empty());
  EXPECT_TRUE(moved.trailing_comments(moved.back()).empty());

  // A token made by hand, or one whose entry this list does not hold, has none.
  EXPECT_TRUE(moved.comments(Token{}).empty());
  Token stray;
  stray.comment_entry = 99;
  EXPECT_TRUE(moved.trailing_comments(stray).empty());
  moved.edit_comments(stray).push_back("x");
  EXPECT_EQ(moved.comments(stray), List{"x"});
}

TEST(Tokenizer, TextTooLongForPositions) {
  // Refused before a byte is read, so the view need not point at that much memory.
  const char byte = 'x';
  const auto result = tokenize(defaults(), std::string_view(&byte, kMaxTokenizedBytes + 1));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, SqlError::Kind::Tokenize);
  EXPECT_EQ(result.error().message,
            "Text too long: 4294967295 bytes; at most 4294967294 can be read");
}

TEST(Tokenizer, HostileInputNeverCrashes) {
  // Invalid UTF-8 reads as U+FFFD; NUL bytes inside strings are kept.
  EXPECT_EQ(render(defaults(), "SELECT 'a\xFF\xC3'"),
            "Select(SELECT) String(a\xEF\xBF\xBD\xEF\xBF\xBD)");
  auto tokens = tokenize(defaults(), std::string_view("'a\0b'", 5));
  ASSERT_TRUE(tokens);
  EXPECT_EQ((*tokens)[0].text, std::string("a\0b", 3));
  EXPECT_FALSE(tokenize(defaults(), std::string_view("a\0", 2)));

  // Large and pathological inputs finish in linear time.
  const size_t big = 2'000'000;
  EXPECT_EQ(tokenize(defaults(), std::string(big / 10, '('))->size(), big / 10);
  EXPECT_FALSE(tokenize(defaults(), "'" + std::string(big, 'x')));
  EXPECT_FALSE(tokenize(defaults(), "/*" + std::string(big, '*')));
  std::string block_openers;
  for (size_t i = 0; i < big / 2; ++i) block_openers += "/*";
  EXPECT_FALSE(tokenize(defaults(), block_openers));
  std::string unclosed_tags;
  for (size_t i = 0; i < 100'000; ++i) unclosed_tags += "$t" + std::to_string(i) + "$ ";
  EXPECT_TRUE(tokenize(defaults(), unclosed_tags));

  // Random bytes under every switch combination: tokens or an error, nothing else.
  std::mt19937 random(7);
  const std::string alphabet =
      "'\"`$/*-+\\#@?:!~<>=|&^%()[]{}.,;0123456789xXeEbBnNrRuU& \n\t\xC3\xA9\xFF";
  TokenizerConfig all_on = TokenizerConfig::default_();
  all_on.string_escapes.push_back(U'\\');
  all_on.quotes["\""] = "\"";
  all_on.quotes["'''"] = "'''";
  all_on.hex_number_literals = true;
  all_on.identifiers_can_start_with_digit = true;
  all_on.numeric_suffixes = {{"L", "BIGINT"}};
  for (int round = 0; round < 3000; ++round) {
    std::string sql;
    const size_t length = random() % 40;
    for (size_t i = 0; i < length; ++i) sql += alphabet[random() % alphabet.size()];
    for (const TokenizerConfig* config :
         {&defaults(), static_cast<const TokenizerConfig*>(&all_on)}) {
      auto result = tokenize(*config, sql);
      if (result) {
        for (const Token& token : *result) EXPECT_LE(token.start, token.end) << sql;
      }
    }
  }
}

}  // namespace tokenizer_test
}  // namespace tessoran
