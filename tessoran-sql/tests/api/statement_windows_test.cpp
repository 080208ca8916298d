// Reading a script statement by statement (the transpile and format entry) gives what reading its
// tokens all at once gives: the same statements, comments and errors, positions included.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ast/display.h"
#include "ast/expression.h"
#include "parser/parser.h"
#include "tessoran/dialect.h"
#include "tessoran/parse.h"
#include "tokens/tokenize_viewing.h"

namespace tessoran {
namespace statement_windows_test {

// Each statement's tree and comments, the statements visited up to `stop_after`, then the
// outcome.
struct Reading {
  std::vector<std::string> statements;
  std::string outcome = "ok";
  bool operator==(const Reading&) const = default;
  friend void PrintTo(const Reading& reading, std::ostream* out) {
    for (const auto& statement : reading.statements) *out << statement << "\n";
    *out << reading.outcome;
  }
};

StatementVisitor collect(Reading& reading, std::size_t stop_after) {
  return [&reading, stop_after](ast::Expression statement, std::vector<std::string> comments) {
    std::string text = ast::debug_text(statement);
    for (const auto& comment : comments) text += " | " + comment;
    reading.statements.push_back(std::move(text));
    return reading.statements.size() < stop_after;
  };
}

void finish(Reading& reading, const Result<void>& outcome) {
  if (!outcome) reading.outcome = outcome.error().to_string();
}

Reading by_statement(std::string_view sql, DialectType type, std::size_t stop_after) {
  Reading reading;
  finish(reading, dialect_parse_each(Dialect::get(type), sql, collect(reading, stop_after)));
  return reading;
}

Reading all_at_once(std::string_view sql, DialectType type, std::size_t stop_after) {
  Reading reading;
  auto tokens = tokens::tokenize_viewing(Dialect::get(type).tokenizer_config, sql);
  if (!tokens) {
    finish(reading, std::unexpected(tokens.error()));
    return reading;
  }
  Parser parser(std::move(*tokens), sql, type);
  finish(reading, parser.parse_each(collect(reading, stop_after)));
  return reading;
}

struct Script {
  DialectType dialect;
  std::string sql;
};

const std::vector<Script> kScripts = {
    {DialectType::Generic, "SELECT 1; SELECT a FROM t WHERE b > 2;\nSELECT 3"},
    {DialectType::Generic, ";; SELECT 1;;; SELECT 2;"},
    // Comments after a `;` are its own; those before the first token lead it.
    {DialectType::Generic,
     "-- head\nSELECT 1; -- after one\n/* before two */ SELECT 2 /* in two */;"},
    {DialectType::Postgres, "SELECT 'é' AS x; SELECT \"ü\" FROM t; -- ß\nSELECT 1"},
    // Statements that hold `;` of their own, and a type list closed by `>>` split in place, read
    // again with every token.
    {DialectType::TSql, "SELECT 1 BEGIN SELECT 2; SELECT 3; END SELECT 4; SELECT 5"},
    {DialectType::MySql,
     "SELECT 1; CREATE PROCEDURE p() BEGIN SELECT 1; SELECT 2; END; SELECT CAST(x AS CHAR)"},
    {DialectType::BigQuery,
     "SELECT 1; BEGIN SELECT 2; END; SELECT CAST(x AS ARRAY<STRUCT<a INT64>>); SELECT 3"},
    {DialectType::Postgres, "SELECT 1; DO $$ BEGIN PERFORM 1; END $$; SELECT 2"},
    // Errors: in a later statement, at the end, a tokenize error after a parse error (the
    // tokenize error wins), statements run together where a `;` must be.
    {DialectType::Generic, "SELECT 1; SELECT (2;\nSELECT 3"},
    {DialectType::Generic, "SELECT 1; SELECT 2 FROM"},
    {DialectType::Generic, "SELECT (1; SELECT 2; SELECT 'open"},
    {DialectType::Generic, "SELECT 1 SELECT 2; SELECT 3"},
    {DialectType::Postgres, "SELECT 1; SELECT 'é' + ; SELECT 3"},
    {DialectType::Generic, "SELECT 1; /* open comment"},
};

TEST(StatementWindows, ReadLikeTheWholeTokenList) {
  for (const Script& script : kScripts) {
    for (std::size_t stop_after : {std::size_t{100}, std::size_t{1}}) {
      EXPECT_EQ(by_statement(script.sql, script.dialect, stop_after),
                all_at_once(script.sql, script.dialect, stop_after))
          << script.sql << " (stop after " << stop_after << ")";
    }
  }
}

TEST(StatementWindows, LongScriptsReadLikeTheWholeTokenList) {
  std::string sql;
  for (int i = 0; i < 400; ++i) {
    sql += "SELECT a" + std::to_string(i) + ", CAST(b AS INT) FROM t -- row\nWHERE c IN (1, 2);\n";
    if (i == 200) sql += "SELECT CASE WHEN x THEN 1 END; ; -- lone\n";
  }
  const Reading whole = all_at_once(sql, DialectType::Generic, 10000);
  EXPECT_EQ(whole.statements.size(), 401u);
  EXPECT_EQ(by_statement(sql, DialectType::Generic, 10000), whole);
  sql += "SELECT (";
  EXPECT_EQ(by_statement(sql, DialectType::Generic, 10000),
            all_at_once(sql, DialectType::Generic, 10000));
}

}  // namespace statement_windows_test
}  // namespace tessoran
