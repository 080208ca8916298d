#include "general_parser/parse.h"

#include <array>

#include "ast/all.h"
#include "parser/parser.h"
#include "tessoran/dialect.h"
#include "tokens/tokenize_viewing.h"

namespace general_parser {
namespace {

using tessoran::SqlError;
using tessoran::Token;
using tessoran::TokenType;
using tessoran::ast::Expression;
using tessoran::ast::Kind;

// The header group of each node kind: statements live in the query, DML, DDL and utility groups.
constexpr std::array<std::string_view, tessoran::ast::kKindCount> kKindGroups{
#define AST_KIND(Variant, Record, Group) #Group,
#include "ast/kinds.def"
#undef AST_KIND
};

bool is_expression_group(std::string_view group) {
  return group == "names" || group == "ops" || group == "func1" || group == "func2_a" ||
         group == "func2_b" || group == "func2_c" || group == "clauses" || group == "from";
}

// Leading semicolons and semicolons right after another one carry no statement. Dropped in place:
// the token list is the largest allocation of a parse (and its tokens' texts view the text it
// keeps), so a copy would double the peak.
void drop_stray_semicolons(tessoran::TokenList& tokens) {
  std::size_t kept = 0;
  bool after_semicolon = true;  // the start of the text counts as one
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const bool semicolon = tokens[i].token_type == TokenType::Semicolon;
    if (!(semicolon && after_semicolon)) {
      if (kept != i) tokens[kept] = std::move(tokens[i]);
      ++kept;
    }
    after_semicolon = semicolon;
  }
  tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(kept), tokens.end());
}

bool nesting_exceeds(const tessoran::TokenList& tokens, std::size_t limit) {
  std::size_t depth = 0;
  for (const Token& t : tokens) {
    if (t.token_type == TokenType::LParen || t.token_type == TokenType::LBracket) {
      if (++depth > limit) return true;
    } else if ((t.token_type == TokenType::RParen || t.token_type == TokenType::RBracket) &&
               depth > 0) {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::string_view kind_group(Kind kind) { return kKindGroups[tessoran::ast::index(kind)]; }

bool is_statement(const Expression& node) {
  const Expression* e = &node;
  while (e->is(Kind::Paren)) e = &e->get<Kind::Paren>().this_;
  if (e->is(Kind::Subquery)) return is_statement(e->get<Kind::Subquery>().this_);
  return !is_expression_group(kind_group(e->kind()));
}

std::expected<std::vector<Expression>, std::string> parse_statements(
    std::string_view sql, const ParseOptions& options, tessoran::TokenList* tokens_out) {
  const tessoran::Dialect& dialect = tessoran::Dialect::get(options.dialect);
  // Tokens dropped before the return may view `sql` itself, as the tree copies what it keeps; a
  // caller that takes them gets tokens viewing a copy of their own.
  auto tokens = tokens_out == nullptr
                    ? tessoran::tokens::tokenize_viewing(dialect.tokenizer_config, sql)
                    : dialect.tokenize(sql);
  if (!tokens) return std::unexpected(tokens.error().to_string());
  drop_stray_semicolons(*tokens);
  if (nesting_exceeds(*tokens, options.max_nesting)) {
    return std::unexpected(SqlError::parse("recursion limit exceeded").to_string());
  }
  tessoran::Parser parser(std::move(*tokens), sql, options.dialect);
  auto not_a_statement = [](const Expression& statement) {
    return std::unexpected(
        SqlError::parse("Expected an SQL statement, found " + tessoran::ast::short_text(statement))
            .to_string());
  };
  auto statements = parser.parse();
  if (!statements) {
    // An expression where the first statement belongs ("SELEC 1") explains the failure better
    // than the text after it.
    parser.current = 0;
    auto first = parser.parse_statement();
    if (first && !is_statement(*first)) return not_a_statement(*first);
    return std::unexpected(statements.error().to_string());
  }
  for (const Expression& statement : *statements) {
    if (!is_statement(statement)) return not_a_statement(statement);
  }
  if (tokens_out != nullptr) *tokens_out = std::move(parser.tokens);
  return std::move(*statements);
}

}  // namespace general_parser
