// Small value readers that expression and clause parsers call in the middle of their own work:
// a simple operand (literal, NULL, boolean, star with modifiers, name, variable) and a column
// value with its subscripts and field accesses.
#include <optional>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/ops.h"
#include "parser/build.h"
#include "parser/query_internal.h"
#include "parser/statements.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// A name from an identifier, quoted identifier or plain word; nothing otherwise.
std::optional<ast::Identifier> parse_optional_name(Parser& p) {
  // An absent name is not an error: nothing is consumed, and the list loops below use the empty
  // result as their end.
  if (!p.is_identifier_token()) return std::nullopt;
  const Token& t = p.advance();
  return build::identifier(t.text, t.token_type == TT::QuotedIdentifier);
}

// `(` name, ... `)` or one name after EXCEPT / EXCLUDE.
std::vector<ast::Identifier> parse_star_except(Parser& p) {
  std::vector<ast::Identifier> names;
  // Without a parenthesis exactly one name is read, so in `* EXCEPT a, b` the comma and `b` are
  // left to the surrounding list.
  if (!p.match_token(TT::LParen)) {
    if (auto name = parse_optional_name(p)) names.push_back(std::move(*name));
    return names;
  }
  // The loop ends at the first token that is no name, which also accepts an empty list and a comma
  // before the closing parenthesis.
  while (auto name = parse_optional_name(p)) {
    names.push_back(std::move(*name));
    if (!p.match_token(TT::Comma)) break;
  }
  p.match_token(TT::RParen);
  return names;
}

Result<std::vector<ast::Alias>> parse_star_replace(Parser& p) {
  std::vector<ast::Alias> items;
  do {
    // The position is saved because a failed expression may have consumed tokens. On failure the
    // cursor goes back, the error is dropped and the items read so far are kept.
    std::size_t start = p.current;
    auto value = p.parse_or();
    if (!value) {
      p.current = start;
      break;
    }
    ast::Alias item{.this_ = std::move(*value)};
    if (p.match_token(TT::As)) {
      if (auto name = parse_optional_name(p)) item.alias = std::move(*name);
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  p.match_token(TT::RParen);
  return items;
}

// The opening parenthesis is already consumed. Only a complete `old AS new` makes a pair, so
// `RENAME (a AS x, b AS y)` gives {a, x} and {b, y}.
std::vector<std::pair<ast::Identifier, ast::Identifier>> parse_star_rename(Parser& p) {
  std::vector<std::pair<ast::Identifier, ast::Identifier>> pairs;
  while (auto old_name = parse_optional_name(p)) {
    if (p.match_token(TT::As)) {
      if (auto new_name = parse_optional_name(p))
        pairs.emplace_back(std::move(*old_name), std::move(*new_name));
    }
    if (!p.match_token(TT::Comma)) break;
  }
  p.match_token(TT::RParen);
  return pairs;
}

// `*` [EXCEPT | EXCLUDE ...] [REPLACE (...)] [RENAME (...)]; nothing unless at `*`.
Result<OptExpr> parse_simple_star(Parser& p) {
  if (!p.match_token(TT::Star)) return OptExpr();
  // The modifiers are tried in one fixed order, EXCEPT or EXCLUDE, then REPLACE, then RENAME. Each
  // is optional, and one written out of order is left unread.
  ast::Star star;
  if (p.match_texts({"EXCEPT", "EXCLUDE"})) star.except = parse_star_except(p);
  if (p.match_text("REPLACE") && p.match_token(TT::LParen)) {
    TESSORAN_TRY(star.replace, parse_star_replace(p));
  }
  if (p.match_text("RENAME") && p.match_token(TT::LParen)) star.rename = parse_star_rename(p);
  return OptExpr(Expression::make<Kind::Star>(std::move(star)));
}

}  // namespace

// Tries one kind of operand after another and returns the first that matches; an empty result
// means that none did. An error can only come from the star branch.
Result<OptExpr> parse_simple_value(Parser& p) {
  if (OptExpr s = p.parse_string_literal()) return s;
  if (OptExpr n = p.parse_number_literal()) return n;
  // UNKNOWN becomes the same node as NULL, so the tree no longer tells the two spellings apart.
  if (p.match_token(TT::Null) || p.match_token(TT::Unknown))
    return OptExpr(Expression::make<Kind::Null>({}));
  if (p.check(TT::True) || p.check(TT::False)) {
    const bool value = p.advance().token_type == TT::True;
    return OptExpr(Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = value}));
  }
  // An error leaves at once, while an empty star means only that the cursor is not at `*` and the
  // tests go on.
  TESSORAN_TRY(OptExpr star, parse_simple_star(p));
  if (star) return star;
  if (OptExpr id = p.parse_optional_identifier()) return id;
  if (OptExpr var = p.parse_var_or_placeholder()) return var;
  // The last resort takes any keyword as a plain name, clause words included. A caller that must
  // stop at such a word has to test for it before calling.
  if (p.check_keyword()) return OptExpr(build::identifier_expr(p.advance().text));
  return OptExpr();
}

// Subscripts and field accesses are read only behind a column. When no column is found,
// parse_bracket gets an empty operand, for a bracket that stands without a value before it.
Result<OptExpr> parse_value_with_postfix(Parser& p) {
  TESSORAN_TRY(OptExpr column, p.parse_column());
  if (column) return p.parse_subscripts_and_fields(std::move(column));
  return p.parse_bracket(OptExpr());
}

}  // namespace tessoran
