// Oracle's MODEL clause: partitions, dimensions and measures of the query's rows, and the rules
// that compute cells, kept as written.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"
#include "parser/token_text.h"

namespace tessoran {

using ast::Expression;
using namespace query_detail;

namespace {

// The cell reference options (and, before the columns, RETURN ... ROWS) as written.
void read_options(Parser& p, std::vector<std::string>& options, bool with_return) {
  // Options may come in any order and number; the first round that matches none of them ends the
  // list, so an empty list is fine.
  for (;;) {
    const char* option = p.match_text_seq({"IGNORE", "NAV"})         ? "IGNORE NAV"
                         : p.match_text_seq({"KEEP", "NAV"})         ? "KEEP NAV"
                         : p.match_text_seq({"UNIQUE", "DIMENSION"}) ? "UNIQUE DIMENSION"
                         : p.match_text_seq({"UNIQUE", "SINGLE", "REFERENCE"})
                             ? "UNIQUE SINGLE REFERENCE"
                         : !with_return                                    ? nullptr
                         : p.match_text_seq({"RETURN", "UPDATED", "ROWS"}) ? "RETURN UPDATED ROWS"
                         : p.match_text_seq({"RETURN", "ALL", "ROWS"})     ? "RETURN ALL ROWS"
                                                                           : nullptr;
    if (option == nullptr) return;
    options.emplace_back(option);
  }
}

// `(expr [[AS] alias], ...)` after PARTITION BY, DIMENSION BY or MEASURES.
Result<std::vector<Expression>> parse_model_columns(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  std::vector<Expression> items;
  do {
    TESSORAN_TRY(Expression item, p.parse_expression());
    const bool as = p.match_token(TT::As);
    // Without AS, only a name-like token starts an alias. A token of another kind is left for the
    // comma test or the expected `)`, while after AS the name is required.
    if (as || p.check(TT::Var) || p.check(TT::Identifier) || p.check(TT::QuotedIdentifier)) {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
      item = Expression::make<ast::Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = std::move(name)});
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return items;
}

// Looks one token past the current one without consuming it; at the end of the input there is no
// such token and the answer is false.
bool next_text_is_any(const Parser& p, std::initializer_list<std::string_view> words) {
  const Token* next = p.peek_at(1);
  if (next == nullptr) return false;
  for (std::string_view w : words)
    if (upper_equals(next->text, w)) return true;
  return false;
}

}  // namespace

// The text MODEL alone could be an ordinary name such as a table alias, so the next word must also
// be one that can open the clause.
bool starts_model_clause(const Parser& p) {
  return p.is_dialect(DialectType::Oracle) && !p.at_end() && upper_equals(p.peek().text, "MODEL") &&
         next_text_is_any(p, {"PARTITION", "DIMENSION", "RETURN", "IGNORE", "KEEP", "UNIQUE",
                              "REFERENCE", "MAIN"});
}

// Returns nothing, with no token consumed, when no MODEL clause starts here. Past that point every
// mismatch is an error, because MODEL is already taken.
Result<std::optional<ast::Model>> parse_model_clause(Parser& p) {
  if (!starts_model_clause(p)) return std::nullopt;
  p.advance();  // MODEL
  ast::Model model;
  read_options(p, model.options, true);
  // starts_model_clause lets REFERENCE and MAIN through so that they end in this explicit error
  // instead of being read as something else.
  if (p.check_identifier_text("REFERENCE") || p.check_identifier_text("MAIN"))
    return parse_error("Unsupported: reference models in MODEL");
  if (p.match_pair(TT::Partition, TT::By)) {
    TESSORAN_TRY(model.partition_by, parse_model_columns(p));
  }
  if (!p.match_text_seq({"DIMENSION", "BY"})) return parse_error("Expected DIMENSION BY in MODEL");
  TESSORAN_TRY(model.dimension_by, parse_model_columns(p));
  if (!p.match_text_seq({"MEASURES"})) return parse_error("Expected MEASURES in MODEL");
  TESSORAN_TRY(model.measures, parse_model_columns(p));
  read_options(p, model.main_options, false);
  // The rules, to the parenthesis that closes their list (ITERATE (n) UNTIL (c) come before it).
  const std::size_t first = p.current;
  // Each round skips to the next parenthesis and passes over its whole group. In `RULES ITERATE
  // (3) UNTIL (x < 1) (a[1] = 2)` the first two groups follow ITERATE and UNTIL, so only the third
  // ends the loop; the text kept runs from RULES to its `)`.
  for (;;) {
    while (!p.at_end() && !p.check(TT::LParen) && !p.check(TT::Semicolon)) p.advance();
    if (!p.check(TT::LParen)) return parse_error("Expected the rules of MODEL in parentheses");
    const bool rules = p.current == 0 || !(upper_equals(p.previous().text, "ITERATE") ||
                                           upper_equals(p.previous().text, "UNTIL"));
    int depth = 0;
    // The loop is entered on `(`, so depth is 1 after the first token and nested parentheses
    // cannot end the group early.
    do {
      if (p.check(TT::LParen)) ++depth;
      if (p.check(TT::RParen)) --depth;
      p.advance();
    } while (depth > 0 && !p.at_end());
    if (depth > 0) return parse_error("Expected ) after the rules of MODEL");
    if (rules) break;
  }
  // p.current is now one past the closing parenthesis, so the token before it is the last one of
  // the rules.
  const Token& last = p.tokens[p.current - 1];
  // The source slice keeps the writer's spacing; when it is not available the same token range is
  // joined instead.
  if (auto text = p.source_text(p.tokens[first].start, last.end))
    model.rules = std::string(*text);
  else
    model.rules = join_token_texts_with_layout(p.tokens, first, p.current);
  return model;
}

}  // namespace tessoran
