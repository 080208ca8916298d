// JSON paths: the colon path operand:a.b[0] kept as normalised text, and the right-hand side of
// the arrow operators.
#include <fmt/format.h>

#include "ast/func2_b.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Puts a backslash before each double quote, since the key will stand between double quotes in the
// path: a"b becomes a\"b.
std::string escaped(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '"') out += '\\';
    out += c;
  }
  return out;
}

// ["key"]
std::string quoted_key(std::string_view key) { return "[\"" + std::string(key) + "\"]"; }

// The first name gets no leading dot; later ones are joined with one, so b and then c give b.c.
void append_name(std::string& path, std::string_view name) {
  if (!path.empty()) path += '.';
  path += name;
}

// Limits colon paths to operands that can hold JSON by their form. JSONExtract is included so that
// an extraction can itself be followed by a colon path.
bool takes_colon_path(const Expression& e) {
  return e.is(Kind::Identifier) || e.is(Kind::Column) || e.is(Kind::Function) ||
         e.is(Kind::ParseJson) || e.is(Kind::Parameter) || e.is(Kind::Dot) ||
         e.is(Kind::JSONExtract);
}

}  // namespace

// Returns the operand unchanged when no path follows. Otherwise the whole path is gathered as text
// into one JSONExtract: a:b.c[0]['x y'] gives the operand a and the path b.c[0]["x y"]. A further
// colon continues the same path, so a:b:c gives b.c.
Result<Expression> Parser::parse_colon_json_path(Expression operand) {
  if (is_dialect(DialectType::DuckDb) || !takes_colon_path(operand) || !check(T::Colon) ||
      check_next(T::Colon))
    return operand;
  auto path_keyword = [this] { return check_safe_keyword() || check_reserved_keyword(); };
  std::string path;
  while (check(T::Colon)) {
    std::size_t length = path.size();
    std::size_t colon = current;
    // Two colons in a row are a cast, so both are left unread and the path ends before them.
    if (check_next(T::Colon)) break;
    advance();
    if (check(T::Identifier) || check(T::Var) || path_keyword()) {
      append_name(path, advance().text);
    } else if (check(T::QuotedIdentifier)) {
      const auto& key = advance().text;
      // Snowflake keeps a quoted key in brackets only if it has a space or an apostrophe;
      // otherwise it joins the path as a plain name. Elsewhere a quoted key goes into brackets in
      // every case, so a:"b" gives ["b"].
      if (is_dialect(DialectType::Snowflake)) {
        if (key.find(' ') != std::string::npos || key.find('\'') != std::string::npos)
          path += quoted_key(key);
        else
          append_name(path, key);
      } else {
        path += quoted_key(escaped(key));
      }
    } else if (!check(T::LBracket)) {
      // Neither a name nor a bracket follows, so the colon belongs to something else, such as the
      // separator in {a: 1}. It is given back to the caller.
      current = colon;
      path.resize(length);
      break;
    }
    // Reads any number of brackets, then at most one dot and a name, and repeats until no dot
    // follows.
    for (;;) {
      while (match_token(T::LBracket)) {
        if (match_token(T::Star)) {
          TESSORAN_TRY_VOID(expect(T::RBracket));
          path += "[*]";
        } else if (check(T::String)) {
          std::string key = advance().text;
          TESSORAN_TRY_VOID(expect(T::RBracket));
          // A string subscript turns into a dotted name unless it has a space or a quote mark:
          // ['b'] after a gives a.b, while ['x y'] gives ["x y"].
          if (key.find_first_of(" \"'") != std::string::npos)
            path += quoted_key(escaped(key));
          else
            append_name(path, key);
        } else if (check(T::Number) || check(T::Identifier) || check(T::Var)) {
          path += "[" + advance().text;
          TESSORAN_TRY_VOID(expect(T::RBracket));
          path += "]";
        } else if (check(T::QuotedIdentifier)) {
          std::string key = advance().text;
          TESSORAN_TRY_VOID(expect(T::RBracket));
          path += quoted_key(escaped(key));
        } else {
          // Only empty brackets get through here and are kept as []; any other token fails the
          // check for the closing bracket.
          path += "[";
          TESSORAN_TRY_VOID(expect(T::RBracket));
          path += "]";
        }
      }
      if (!match_token(T::Dot)) break;
      path += '.';
      if (!(is_identifier_token() || path_keyword()))
        return std::unexpected(SqlError::parse("Expected identifier after . in JSON path"));
      path += advance().text;
    }
  }
  if (path.empty()) return operand;
  return Expression::make<Kind::JSONExtract>(
      ast::JSONExtract{.this_ = std::move(operand),
                       .expression = build::string_literal(std::move(path)),
                       .variant_extract = build::boolean(true)});
}

// Parses just one operand for the right of an arrow and stops, so that a following arrow or
// operator is left to the caller.
Result<Expression> Parser::parse_json_path_segment() {
  if (check(T::Dash) && check_next(T::Number)) {
    advance();
    return build::unary(Kind::Neg, build::number_literal(advance().text));
  }
  // A path given as an array (j #> ARRAY['a', 'b']).
  if (check_text("ARRAY") && check_next(T::LBracket)) {
    std::string word = advance().text;
    return parse_bracket_postfix(build::column(build::identifier(std::move(word))));
  }
  // A name with an optional qualifier: a.b is the column b of a.
  auto qualified = [this](ast::Identifier first) -> Result<Expression> {
    if (!match_token(T::Dot)) return build::column(std::move(first));
    if (is_identifier_token()) {
      TESSORAN_TRY(ast::Identifier second, parse_identifier());
      return build::column(std::move(second), std::move(first));
    }
    if (check_safe_keyword())
      return build::column(build::identifier(advance().text), std::move(first));
    // A dot with no name after it would be lost (`ALL .` written back as the bare word ALL).
    return std::unexpected(SqlError::parse("Expected identifier after . in JSON path"));
  };
  if (!at_end()) {
    switch (peek().token_type) {
      case T::Number: {
        std::string text = advance().text;
        // A number token may carry its cast in its own text. For 10::TEXT the colons are at index
        // 2, so the literal is 10, the type is read from TEXT at index 4, and the result is a
        // TryCast.
        if (std::size_t colons = text.find("::"); colons != std::string::npos)
          return Expression::make<Kind::TryCast>(
              ast::Cast{.this_ = build::number_literal(text.substr(0, colons)),
                        .to = number_suffix_type(std::string_view(text).substr(colons + 2))});
        return build::number_literal(std::move(text));
      }
      case T::String: return build::string_literal(advance().text);
      case T::Identifier:
      case T::QuotedIdentifier:
      case T::Var: {
        TESSORAN_TRY(ast::Identifier name, parse_identifier());
        return qualified(std::move(name));
      }
      // The parentheses are kept as a Paren node, so the grouping survives in the tree.
      case T::LParen: {
        advance();
        TESSORAN_TRY(Expression inner, parse_expression());
        TESSORAN_TRY_VOID(expect(T::RParen));
        return Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(inner)});
      }
      case T::LBracket: {
        advance();
        std::vector<Expression> elements;
        // [] gives an empty array, and a trailing comma is allowed, so [1, 2,] has two elements.
        if (!match_token(T::RBracket)) {
          TESSORAN_TRY(Expression first, parse_expression());
          elements.push_back(std::move(first));
          while (match_token(T::Comma)) {
            if (check(T::RBracket)) break;
            TESSORAN_TRY(Expression next, parse_expression());
            elements.push_back(std::move(next));
          }
          TESSORAN_TRY_VOID(expect(T::RBracket));
        }
        return Expression::make<Kind::ArrayFunc>(
            ast::ArrayConstructor{.expressions = std::move(elements), .bracket_notation = true});
      }
      // Keywords may serve as names, but ALL and IF only with a dot after them: ALL.x is the
      // column x of ALL, while a bare ALL ends in the error below.
      default:
        // NOT, EXISTS and CASE open expressions wherever the name would be written back
        // (`f(x, NOT)`); ALL and IF are no names there either (see parse_primary).
        if (check_safe_keyword() && !check(T::Not) && !check(T::Exists) && !check(T::Case) &&
            ((!check(T::All) && !check(T::If)) || check_next(T::Dot)))
          return qualified(build::identifier(advance().text));
        break;
    }
  }
  // The switch gets here only through its default branch, which has consumed nothing, so the
  // message names the token that could not start a segment.
  return std::unexpected(SqlError::parse(
      fmt::format("Unexpected token in JSON path: {}", token_type_name(peek().token_type))));
}

}  // namespace tessoran
