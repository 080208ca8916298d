/*
 * Checks the per-dialect settings handed out by Dialect::get: that each dialect has one shared
 * entry, that names map to dialects and back, and that tokenizer and generator switches have the
 * expected values. Tokenizer behaviour is compared as text: render runs a statement through a
 * dialect's tokenizer and flattens the tokens into one line, so a table row needs only a dialect,
 * its SQL and a string. Generator settings are read directly from the entry and no SQL is
 * generated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tessoran/dialect.h"

namespace tessoran {
namespace dialect_test {

using D = DialectType;

// Writes each token as its type name with the text in parentheses, one space apart, so "a DIV b"
// in Hive gives "Var(a) Div(DIV) Var(b)". A tokenizer failure becomes an "error: " string instead
// of failing the test, which lets a table row expect an error like any other result.
std::string render(D dialect, std::string_view sql) {
  auto tokens = Dialect::get(dialect).tokenize(sql);
  if (!tokens) return "error: " + tokens.error().message;
  std::string out;
  for (const Token& token : *tokens) {
    if (!out.empty()) out += ' ';
    out += std::string(token_type_name(token.token_type)) + "(" + token.text + ")";
  }
  return out;
}

// First in this executable, so that the threads race on first requests: each dialect is built
// once and every thread sees the same settings.
TEST(DialectRegistry, FirstRequestsFromManyThreads) {
  constexpr int kThreads = 8;
  // Sized before the threads start, so the outer vector never reallocates under them. Each thread
  // appends only to its own element, which is why no lock is needed.
  std::vector<std::vector<const Dialect*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index t is captured by value because the loop goes on changing it while the thread runs.
    // seen is captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&seen, t] {
      for (std::size_t i = 0; i < kDialectCount; ++i) {
        // Half the threads go through the dialects backwards, so each is asked for by two at once.
        const std::size_t index = t % 2 ? kDialectCount - 1 - i : i;
        seen[t].push_back(&Dialect::get(all_dialects()[index]));
      }
      // Odd threads collected their pointers from last to first. Turning them round puts dialect i
      // at position i in every row, as the comparison below requires.
      if (t % 2) std::reverse(seen[t].begin(), seen[t].end());
    });
  }
  // All threads must have finished before seen is read; the join also makes their writes visible
  // here.
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    EXPECT_EQ(seen[0][i]->dialect_type, all_dialects()[i]);
    // Compares addresses, not contents: two separately built entries with equal settings would
    // still fail. Thread 0's row was just checked against the dialect list, so a match ties the
    // other rows to the right dialect too.
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]) << all_dialects()[i];
  }
  // A value outside the numbering reads the generic dialect's settings.
  EXPECT_EQ(&Dialect::get(static_cast<D>(kDialectCount + 3)), &Dialect::get(D::Generic));
}

TEST(DialectRegistry, EveryDialectHasItsSettings) {
  // A fixed count, so adding or removing a dialect means changing this number as well.
  ASSERT_EQ(all_dialects().size(), 34u);
  for (D dialect : all_dialects()) {
    const Dialect& entry = Dialect::get(dialect);
    EXPECT_EQ(entry.dialect_type, dialect);
    EXPECT_EQ(&entry, &Dialect::get(dialect)) << "built once";
    // The generic dialect is marked by an empty optional in its generator settings; every other
    // dialect carries itself.
    EXPECT_EQ(entry.generator_config.dialect,
              dialect == D::Generic ? std::nullopt : std::optional<D>(dialect));
    EXPECT_TRUE(entry.transform == nullptr);
    EXPECT_TRUE(entry.preprocess_hook == nullptr);
    // Only the first token is compared, which shows that the keyword map is in place without
    // fixing how a dialect names the rest.
    EXPECT_TRUE(render(dialect, "SELECT a FROM t").starts_with("Select(SELECT)")) << dialect;
  }
}

TEST(DialectRegistry, Names) {
  // Pins the numeric values of two enumerators, so a reordering that shifts either of them is
  // noticed.
  EXPECT_EQ(static_cast<int>(D::Athena), 16);
  EXPECT_EQ(static_cast<int>(D::DataFusion), 33);
  // Round trip: the name a dialect prints must parse back to that same dialect.
  for (D dialect : all_dialects()) EXPECT_EQ(parse_dialect_name(dialect_name(dialect)), dialect);
  EXPECT_EQ(dialect_name(D::CockroachDb), "cockroachdb");
  // Parsing ignores letter case and takes aliases, such as MSSQL for TSql. An unknown name gives
  // nullopt and does not fall back to Generic.
  EXPECT_EQ(parse_dialect_name("PostgreSQL"), D::Postgres);
  EXPECT_EQ(parse_dialect_name("MSSQL"), D::TSql);
  EXPECT_EQ(parse_dialect_name("BigQuery"), D::BigQuery);
  EXPECT_EQ(parse_dialect_name("sql server"), std::nullopt);
  EXPECT_EQ(parse_dialect_name(""), std::nullopt);
}

// These three dialects differ from the default keyword map by the absence of QUALIFY, which makes
// the word an ordinary name.
TEST(DialectRegistry, PrestoFamilySharesTokenizerSettings) {
  for (D dialect : {D::Trino, D::Presto, D::Dune}) {
    const TokenizerConfig& config = Dialect::get(dialect).tokenizer_config;
    EXPECT_FALSE(config.nested_comments);
    EXPECT_FALSE(config.keywords.contains("QUALIFY"));
    // Exactly one entry fewer than the default, so beyond QUALIFY no keyword can have been dropped
    // unless another was added.
    EXPECT_EQ(config.keywords.size(), TokenizerConfig::default_().keywords.size() - 1);
    EXPECT_EQ(render(dialect, "qualify qualified_total"), "Var(qualify) Var(qualified_total)");
    // Both quote characters open an identifier, and the token text comes without them.
    EXPECT_EQ(render(dialect, "\"a\" `b`"), "QuotedIdentifier(a) QuotedIdentifier(b)");
  }
  // The counterpart under default settings: the same word is a keyword, and the token keeps the
  // spelling of the input.
  EXPECT_EQ(render(D::Generic, "qualify"), "Qualify(qualify)");
}

TEST(DialectRegistry, DefaultKeywordMap) {
  // Keys are upper case and find matches the exact spelling, so "select" is not found. Generic
  // still reads a lower-case qualify as a keyword, which means letter case is folded before the
  // lookup and not by it.
  const TokenizerConfig config = TokenizerConfig::default_();
  EXPECT_EQ(config.keywords.size(), 241u);
  EXPECT_EQ(config.single_tokens.size(), 27u);
  EXPECT_EQ(config.keywords.find("SELECT"), TokenType::Select);
  EXPECT_EQ(config.keywords.find("select"), std::nullopt);
  // MINUS shares the token type of EXCEPT, so later stages cannot tell the two apart by type.
  EXPECT_EQ(config.keywords.find("MINUS"), TokenType::Except);
  EXPECT_EQ(config.keywords.find("AUTOINCREMENT"), TokenType::AutoIncrement);
  EXPECT_EQ(config.keywords.find("GROUP"), TokenType::Group);
  // DIV is not a default keyword; Hive adds it, as the switch table below shows.
  EXPECT_EQ(config.keywords.find("DIV"), std::nullopt);
}

// Per-dialect lexical switches: quote characters, comment nesting, escapes, literals.
TEST(DialectTokenizer, Switches) {
  // One row per lexical rule. The SQL is a C++ literal, so "\\n" in it is a backslash followed by
  // n as the tokenizer sees it.
  struct Case {
    D dialect;
    std::string_view sql;
    // The complete output of render, compared exactly; a row that must fail holds the error text.
    std::string_view expected;
  };
  const Case cases[] = {
      // bracketed identifiers
      {D::TSql, "[a b]", "QuotedIdentifier(a b)"},
      {D::Tableau, "[x]", "QuotedIdentifier(x)"},
      {D::Fabric, "[x]", "QuotedIdentifier(x)"},
      {D::Exasol, "[x]", "QuotedIdentifier(x)"},
      {D::Sqlite, "[x]", "QuotedIdentifier(x)"},
      {D::Postgres, "[x]", "LBracket([) Var(x) RBracket(])"},
      // backslash escapes in strings
      {D::ClickHouse, "'a\\nb'", "String(a\nb)"},
      {D::Athena, "'a\\nb'", "String(a\nb)"},
      {D::Generic, "'a\\nb'", "String(a\\nb)"},
      // \% keeps its backslash: a literal % in a LIKE pattern, the two characters elsewhere.
      {D::MySql, "'a\\qb' '\\%'", "String(aqb) String(\\%)"},
      {D::Hive, "'a\\qb' '\\%' 'a\\_'", "String(aqb) String(\\%) String(a\\_)"},
      {D::Spark, "'\\d' '\\%'", "String(d) String(\\%)"},
      {D::BigQuery, "'it\\'s'", "String(it's)"},
      // nested comments
      {D::Postgres, "/* a /* b */ c */ x", "Var(x)"},
      {D::Generic, "/* a /* b */ c */ x", "Var(x)"},
      {D::Redshift, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Snowflake, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::StarRocks, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Teradata, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Oracle, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Doris, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::SingleStore, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::TiDb, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Sqlite, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::ClickHouse, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      {D::Athena, "/* a /* b */ c */", "Var(c) Star(*) Slash(/)"},
      // `||` and `&&` as the logical operators of the MySQL family
      {D::MySql, "a || b && c", "Var(a) Or(||) Var(b) And(&&) Var(c)"},
      {D::Doris, "a || b", "Var(a) Or(||) Var(b)"},
      {D::Postgres, "a || b && c", "Var(a) DPipe(||) Var(b) DAmp(&&) Var(c)"},
      // double quotes as strings
      {D::BigQuery, "\"text\" `p.d.t`", "String(text) QuotedIdentifier(p.d.t)"},
      {D::MySql, "\"text\" `c`", "String(text) QuotedIdentifier(c)"},
      {D::StarRocks, "\"text\" `c`", "String(text) QuotedIdentifier(c)"},
      {D::Hive, "\"text\" `c`", "String(text) QuotedIdentifier(c)"},
      {D::BigQuery, "'''a'b''' \"\"\"c\"\"\"",
       "TripleSingleQuotedString(a'b) TripleDoubleQuotedString(c)"},
      // hex, bit and byte strings
      {D::BigQuery, "0x1F b'01' B\"xy\"", "HexNumber(1F) ByteString(01) ByteString(xy)"},
      {D::Sqlite, "0x1F", "HexString(1F)"},
      {D::Teradata, "0x1F", "HexString(1F)"},
      {D::Generic, "0x1F B'01'", "HexNumber(1F) BitString(01)"},
      // numbers and words
      {D::Hive, "10L 2S 3y 4D 5F 1.5BD",
       "Number(10::BIGINT) Number(2::SMALLINT) Number(3::TINYINT) Number(4::DOUBLE) "
       "Number(5::FLOAT) Number(1.5::DECIMAL)"},
      {D::Spark, "1abc 10L", "Identifier(1abc) Number(10::BIGINT)"},
      {D::MySql, "1abc", "Identifier(1abc)"},
      {D::ClickHouse, "1abc", "Identifier(1abc)"},
      {D::Generic, "1abc", "Number(1) Var(abc)"},
      // raw strings
      {D::Hive, "R'a\\'b'", "RawString(a'b)"},
      {D::Spark, "R'a\\' b", "RawString(a\\) Var(b)"},
      // dialect keywords
      {D::Teradata, "SEL 1 MOD 2", "Select(SEL) Number(1) Mod(MOD) Number(2)"},
      {D::Teradata, "a GE b NE c", "Var(a) Gte(GE) Var(b) Neq(NE) Var(c)"},
      {D::Teradata, "1 % 2", "error: Unexpected character: '%'"},
      {D::Postgres, "EXEC", "Command(EXEC)"},
      {D::Generic, "EXEC", "Execute(EXEC)"},
      {D::Redshift, "MINUS", "Except(MINUS)"},
      {D::StarRocks, "LARGEINT", "Int128(LARGEINT)"},
      {D::Hive, "a DIV b", "Var(a) Div(DIV) Var(b)"},
      {D::MySql, "a XOR b", "Var(a) Xor(XOR) Var(b)"},
      {D::Generic, "a XOR b", "Var(a) Var(XOR) Var(b)"},
      // dollar strings
      {D::Postgres, "$$ body $$", "DollarString( body )"},
      {D::Snowflake, "$$ body $$", "DollarString( body )"},
  };
  for (const auto& c : cases) {
    // The message names dialect and SQL, because many rows share the same statement and could not
    // be told apart by their output.
    EXPECT_EQ(render(c.dialect, c.sql), c.expected) << dialect_name(c.dialect) << ": " << c.sql;
  }
}

TEST(DialectGenerator, SettingsDifferPerDialect) {
  // The baseline for the comparison at the end of this test, where some dialects must match these
  // defaults.
  const GeneratorConfig generic = Dialect::get(D::Generic).generator_config;
  EXPECT_EQ(generic.identifier_quote_start, U'"');
  EXPECT_EQ(generic.indent, "  ");
  EXPECT_EQ(generic.max_text_width, 80u);
  EXPECT_TRUE(generic.uppercase_keywords);
  // Generic holds no dialect here, so the optional tests false.
  EXPECT_FALSE(generic.dialect);

  const auto& mysql = Dialect::get(D::MySql).generator_config;
  // MySQL quotes names with a backtick on both sides. The quote settings are char32_t, hence the U
  // prefix.
  EXPECT_EQ(mysql.identifier_quote_start, U'`');
  EXPECT_EQ(mysql.identifier_quote_end, U'`');
  EXPECT_TRUE(mysql.digit_start_names_unquoted);
  EXPECT_FALSE(mysql.alias_column_lists);

  const auto& tsql = Dialect::get(D::TSql).generator_config;
  // T-SQL is the case where the opening and closing quotes differ, which is why start and end are
  // separate settings. identifier_quote repeats the opening one.
  EXPECT_EQ(tsql.identifier_quote_start, U'[');
  EXPECT_EQ(tsql.identifier_quote_end, U']');
  EXPECT_EQ(tsql.identifier_quote, U'[');
  EXPECT_TRUE(tsql.parameter_default_equals);
  EXPECT_FALSE(tsql.computed_column_data_type);

  EXPECT_EQ(Dialect::get(D::BigQuery).generator_config.function_name_case, FunctionNameCase::AsIs);
  EXPECT_EQ(Dialect::get(D::BigQuery).generator_config.properties_keyword, "OPTIONS");
  EXPECT_EQ(Dialect::get(D::DataFusion).generator_config.function_name_case,
            FunctionNameCase::Lower);
  EXPECT_EQ(Dialect::get(D::Drill).generator_config.function_name_case, FunctionNameCase::AsIs);
  // The leading space is part of the value and is compared too. Snowflake's text includes INTO,
  // StarRocks' does not.
  EXPECT_EQ(Dialect::get(D::Snowflake).generator_config.insert_overwrite_keyword,
            " OVERWRITE INTO");
  EXPECT_EQ(Dialect::get(D::StarRocks).generator_config.insert_overwrite_keyword, " OVERWRITE");
  EXPECT_EQ(Dialect::get(D::Oracle).generator_config.table_sample_keyword, "SAMPLE");
  EXPECT_EQ(Dialect::get(D::Postgres).generator_config.sample_seed_keyword, "REPEATABLE");
  EXPECT_TRUE(Dialect::get(D::DuckDb).generator_config.struct_literal_braces);
  EXPECT_TRUE(Dialect::get(D::Exasol).generator_config.lowercase_frame_keywords);
  EXPECT_FALSE(Dialect::get(D::Athena).generator_config.comment_property_equals);
  EXPECT_TRUE(Dialect::get(D::Redshift).generator_config.outer_join_marks);
  EXPECT_FALSE(Dialect::get(D::Redshift).generator_config.named_window_clause);

  // Dialects without differences equal the defaults apart from their dialect.
  for (D dialect : {D::Materialize, D::RisingWave, D::CockroachDb, D::Druid, D::Dune}) {
    // Taken by value, since the next line clears a field and the registry's entry is shared by
    // every lookup.
    GeneratorConfig config = Dialect::get(dialect).generator_config;
    config.dialect.reset();
    EXPECT_EQ(config.json_key_value_separator, generic.json_key_value_separator);
    EXPECT_EQ(config.identifier_quote_start, generic.identifier_quote_start);
    EXPECT_EQ(config.join_hints, generic.join_hints);
    EXPECT_EQ(config.fold_limit_constants, generic.fold_limit_constants);
  }
}

}  // namespace dialect_test
}  // namespace tessoran
