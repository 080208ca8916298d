/*
 * Parses SQL text into expression trees, either all statements at once from a complete token list
 * or one at a time from a scanner, with a visitor receiving the results. An error from tokenizing
 * or parsing ends the call and is its result.
 */
#include "tessoran/parse.h"

#include <fmt/format.h>

#include "ast/query.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/try.h"
#include "tokens/scanner.h"
#include "tokens/tokenize_viewing.h"

namespace tessoran {

using ast::Expression;

Result<std::vector<Expression>> dialect_parse(const Dialect& dialect, std::string_view sql) {
  // The tokens view `sql`, which outlives them: the tree copies the texts it keeps.
  TESSORAN_TRY(TokenList tokens, tokens::tokenize_viewing(dialect.tokenizer_config, sql));
  Parser parser(std::move(tokens), sql, dialect.dialect_type);
  return parser.parse();
}

Result<void> dialect_parse_each(const Dialect& dialect, std::string_view sql,
                                const StatementVisitor& visit) {
  // Read a statement at a time: a long script's tokens are never all held at once.
  TESSORAN_TRY_VOID(tokens::check_tokenizable(sql));
  tokens::Scanner scanner(dialect.tokenizer_config, sql, tokens::Scanner::Source::kViewed);
  // The parser starts with an empty token list because `parse_each` is given the scanner to draw
  // on.
  Parser parser(TokenList(), sql, dialect.dialect_type);
  return parser.parse_each(scanner, visit);
}

Result<std::vector<Expression>> parse_sql(std::string_view sql, DialectType dialect) {
  return parse_sql_in_dialect(sql, dialect);
}

Result<Expression> parse_one(std::string_view sql, DialectType dialect) {
  TESSORAN_TRY(std::vector<Expression> statements, parse_sql(sql, dialect));
  // Two statements fail with "Expected 1 statement, found 2", and zero fails likewise, so
  // `front()` below has an element to move from.
  if (statements.size() != 1)
    return std::unexpected(
        SqlError::parse(fmt::format("Expected 1 statement, found {}", statements.size())));
  return std::move(statements.front());
}

// A parse error passes through as it is, while text that yields no statement becomes a generate
// error. Only the first statement is wrapped; later ones are ignored, unlike in `parse_one`.
Result<Expression> parse_template_subquery(std::string sql) {
  TESSORAN_TRY(std::vector<Expression> statements, parse_sql_generic(sql));
  if (statements.empty())
    return std::unexpected(SqlError::generate("Failed to parse template SQL"));
  return Expression::make<ast::Kind::Subquery>(
      ast::Subquery{.this_ = std::move(statements.front())});
}

}  // namespace tessoran
