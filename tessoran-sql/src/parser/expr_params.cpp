// Parameter markers and variables: ?, $1, :name, @name, @@name, ${name}, %s, %(name)s and the
// {name: Type} query parameter.
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "parser/build.h"
#include "parser/parser.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// A numbered marker: decimal digits that fit in 32 bits.
std::optional<std::uint32_t> marker_number(std::string_view text) {
  // Parsing into an unsigned type refuses a minus sign, and the end check refuses trailing
  // characters such as in "1a". 4294967295 is the largest number accepted; 4294967296 gives no
  // value.
  std::uint32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

Expression parameter(ast::ParameterStyle style, std::optional<std::string> name,
                     std::optional<std::uint32_t> index = std::nullopt, bool quoted = false,
                     std::optional<std::string> expression = std::nullopt) {
  return Expression::make<Kind::Parameter>(ast::Parameter{.name = std::move(name),
                                                          .index = index,
                                                          .style = style,
                                                          .quoted = quoted,
                                                          .expression = std::move(expression)});
}

SqlError fail(std::string message) { return SqlError::parse(std::move(message)); }

}  // namespace

// Reads one marker, starting on its first token. The switch has no case for percent by name: its
// default branch treats whatever else arrives as percent, so callers must come here only on one of
// the marker kinds.
Result<Expression> Parser::parse_parameter_form() {
  using Style = ast::ParameterStyle;
  TokenType marker = advance().token_type;
  auto name_like_or_safe = [this] { return is_identifier_token() || check_safe_keyword(); };
  switch (marker) {
    case T::AtAt: {
      std::string name;
      if (check(T::Identifier) || check(T::Var)) {
        name = advance().text;
        // A scope is kept inside the name rather than as a part of its own: `@@session.x` gives
        // the single name "session.x".
        if (match_token(T::Dot) && (is_identifier_token() || check_safe_keyword()))
          name += "." + advance().text;
      } else if (check_keyword()) {
        name = advance().text;
      } else {
        return std::unexpected(fail("Expected variable name after @@"));
      }
      return parameter(Style::DoubleAt, std::move(name));
    }
    case T::DAt: {
      if (!is_identifier_token()) return std::unexpected(fail("Expected variable name after @"));
      const Token& tok = advance();
      // The quoted flag comes from the token, so a quoted name after @ stays distinguishable from
      // a bare one.
      return parameter(Style::At, tok.text, std::nullopt, tok.token_type == T::QuotedIdentifier);
    }
    case T::Parameter: {
      // This token kind carries its own text, so the number is read from the marker just consumed,
      // not from the token after it.
      const auto& text = previous().text;
      bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                 [](char c) { return c >= '0' && c <= '9'; });
      // A number too large for an index is refused rather than turned into an anonymous "?".
      if (digits && !marker_number(text))
        return std::unexpected(fail(fmt::format("Invalid dollar parameter: ${}", text)));
      // A JSON path is read before a cast, so in `$1:a::int` the cast applies to the extracted
      // value and not to the parameter.
      if (auto index = marker_number(text)) {
        TESSORAN_TRY(Expression path,
                     parse_colon_json_path(parameter(Style::Dollar, std::nullopt, index)));
        return parse_cast_postfix(std::move(path));
      }
      // Reached only when the text is not a number, including when it is empty; such a marker
      // becomes an anonymous placeholder.
      return Expression::make<Kind::Placeholder>(ast::Placeholder{});
    }
    case T::Colon: {
      if (check(T::Identifier) || check(T::QuotedIdentifier)) {
        // Has to be saved first, since advance() moves the position off the token that check()
        // examines.
        const bool quoted = check(T::QuotedIdentifier);
        return parameter(Style::Colon, advance().text, std::nullopt, quoted);
      }
      if (check(T::Number)) {
        const auto& text = advance().text;
        auto index = marker_number(text);
        if (!index) return std::unexpected(fail(fmt::format("Invalid colon parameter: :{}", text)));
        // A numbered marker sets the index and leaves the name unset: `:1` has index 1 and no
        // name.
        return parameter(Style::Colon, std::nullopt, index);
      }
      if (check(T::Var) || check_safe_keyword()) return parameter(Style::Colon, advance().text);
      return std::unexpected(fail("Expected parameter name after :"));
    }
    case T::Dollar: {
      // The braces may hold a second word after a colon. `${a:b}` stores a as the name and b in
      // the expression field, which stays unset for `${a}`.
      if (match_token(T::LBrace)) {
        if (!name_like_or_safe()) return std::unexpected(fail("Expected identifier after ${"));
        std::string name = advance().text;
        std::optional<std::string> type_text;
        if (match_token(T::Colon)) {
          if (!name_like_or_safe())
            return std::unexpected(fail("Expected identifier after : in ${...}"));
          type_text = advance().text;
        }
        TESSORAN_TRY_VOID(expect(T::RBrace));
        return parameter(Style::DollarBrace, std::move(name), std::nullopt, false,
                         std::move(type_text));
      }
      // Here the dollar sign and the number are separate tokens. The result is built just as for
      // the Parameter token above, with the same path and cast handling.
      if (check(T::Number)) {
        const auto& text = advance().text;
        auto index = marker_number(text);
        if (!index)
          return std::unexpected(fail(fmt::format("Invalid dollar parameter: ${}", text)));
        TESSORAN_TRY(Expression path,
                     parse_colon_json_path(parameter(Style::Dollar, std::nullopt, index)));
        return parse_cast_postfix(std::move(path));
      }
      if (check(T::Identifier) || check(T::Var) || check_safe_keyword())
        return parameter(Style::Dollar, advance().text);
      return std::unexpected(fail("Expected number or identifier after $"));
    }
    default: {  // Percent
      if (match_token(T::LParen)) {
        if (!name_like_or_safe()) return std::unexpected(fail("Expected parameter name after %("));
        std::string name = advance().text;
        TESSORAN_TRY_VOID(expect(T::RParen));
        // The trailing s of `%(name)s` is consumed if present but not required.
        if (check(T::Var) && peek().text == "s") advance();
        return parameter(Style::Percent, std::move(name));
      }
      // Without a parenthesis only a lower-case s is accepted. Other text after the percent sign
      // is an error, not an empty result.
      if (!(check(T::Var) && peek().text == "s"))
        return std::unexpected(fail("Expected 's' or '(' after % for parameter"));
      advance();
      return parameter(Style::Percent, std::nullopt);
    }
  }
}

// Reads ClickHouse's `{name: Type}`. Until the colon has been seen the brace may open something
// else, so a mismatch rewinds and returns empty; after the colon the form is settled and problems
// become errors.
Result<OptExpr> Parser::parse_query_parameter() {
  if (!is_dialect(DialectType::ClickHouse) || !check(T::LBrace)) return OptExpr();
  std::size_t brace = current;
  advance();
  if (!(is_identifier_token() || check_safe_keyword())) {
    current = brace;
    return OptExpr();
  }
  std::string name = advance().text;
  if (!match_token(T::Colon)) {
    current = brace;
    return OptExpr();
  }
  std::size_t type_start = current;
  // Nesting is tracked so that the type ends only at a closing brace outside parentheses and
  // brackets, as types may be nested: `{ids: Array(Tuple(UInt8, String))}`.
  int parens = 0;
  int brackets = 0;
  for (;;) {
    if (at_end()) return std::unexpected(fail("Expected } in ClickHouse query parameter"));
    TokenType k = peek().token_type;
    if (k == T::RBrace && parens == 0 && brackets == 0) break;
    if (k == T::LParen) ++parens;
    if (k == T::LBracket) ++brackets;
    // The old depth is tested and then lowered. In `Array(UInt8)` the closing parenthesis sees 1
    // and leaves 0, while a stray one sees 0 and is refused.
    if (k == T::RParen && parens-- == 0)
      return std::unexpected(fail("Expected } in ClickHouse query parameter"));
    if (k == T::RBracket && brackets-- == 0)
      return std::unexpected(fail("Expected } in ClickHouse query parameter"));
    advance();
  }
  if (current == type_start)
    return std::unexpected(fail("Expected } in ClickHouse query parameter"));
  // Must run before the closing brace is consumed, since current marks where the type's tokens
  // end.
  std::string type_text = join_token_texts_with_layout(tokens, type_start, current);
  advance();  // }
  auto not_space = [](char c) { return c != ' ' && c != '\n' && c != '\t' && c != '\r'; };
  auto first = std::find_if(type_text.begin(), type_text.end(), not_space);
  // base() of the reverse iterator points one past the last character that is not a space, which
  // makes it a proper end for the range. If the text is all spaces, first is at the end and last
  // at the beginning, so the comparison below yields an empty string.
  auto last = std::find_if(type_text.rbegin(), type_text.rend(), not_space).base();
  type_text = first < last ? std::string(first, last) : std::string();
  if (type_text.empty())
    return std::unexpected(fail("Expected parameter kind in ClickHouse query parameter"));
  return OptExpr(parameter(ast::ParameterStyle::Brace, std::move(name), std::nullopt, false,
                           std::move(type_text)));
}

// Turns a Parameter token into a Colon-style parameter with the token's text as its name, even
// when that is a number. parse_parameter_form instead gives the same kind of token a Dollar style
// and an index, so the two are not interchangeable.
OptExpr Parser::parse_placeholder() {
  if (check(T::Parameter)) return parameter(ast::ParameterStyle::Colon, advance().text);
  if (match_token(T::Placeholder)) return Expression::make<Kind::Placeholder>(ast::Placeholder{});
  return OptExpr();
}

}  // namespace tessoran
