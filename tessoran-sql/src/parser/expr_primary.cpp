// The primary-expression dispatch: decides which operand form starts at the current token and
// reads literals, stars, names, columns and calls itself; the other forms live in their own
// files (parentheses, parameters, constructors, keyword-led forms).
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ast/func2_a.h"
#include "ast/query.h"
#include "dialects/teradata_values.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"
#include "tessoran/keywords.h"
#include "tokens/unicode.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// The first characters and lengths of a fixed list of upper-case names, so that nearly every
// name is told apart from all of them without upper-casing it.
class NameFilter {
 public:
  template <class Names>
  explicit NameFilter(const Names& names) {
    for (std::string_view name : names) {
      const auto first = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
      if (first >= 0x80 || name.size() >= 64) {  // nothing to tell by: every name is a candidate
        every_name_ = true;
        break;
      }
      lengths_[first] |= std::uint64_t{1} << name.size();
    }
  }

  // False when `text` cannot equal any of the names in any letter case: it starts with an ASCII
  // character that starts none of them, or it is ASCII and none of them with its initial has its
  // length (a name holding other characters may upper-case to another length).
  bool may_match(std::string_view text) const {
    if (every_name_ || text.empty()) return true;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 0x80) return true;
    const std::uint64_t lengths = lengths_[first >= 'a' && first <= 'z' ? first - 32 : first];
    if (lengths == 0) return false;
    if (text.size() < 64 && ((lengths >> text.size()) & 1) != 0) return true;
    return !unicode::is_ascii(text);
  }

 private:
  std::array<std::uint64_t, 128> lengths_{};  // by initial: bit n set for a name of n bytes
  bool every_name_ = false;
};

bool may_be_no_paren_function(std::string_view text) {
  static const NameFilter filter(force_no_paren_functions());
  return filter.may_match(text);
}

bool may_be_pseudocolumn(std::string_view text) {
  static const NameFilter filter = [] {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < ast::PseudocolumnType_ast_names.size(); ++i)
      names.push_back(ast::pseudocolumn_sql_name(static_cast<ast::PseudocolumnType>(i)));
    return NameFilter(names);
  }();
  return filter.may_match(text);
}

bool is_hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Teradata's words for values of the session and the row: USER is the standard CURRENT_USER, the
// others are Teradata's own values; none is a column. Tried at every name, so the dialect test is
// inline and the reader out of line.
[[gnu::noinline]] OptExpr read_teradata_session_word(Parser& p) {
  if (p.at_end() || p.check_next(T::LParen) || p.check_next(T::Dot)) return OptExpr();
  const UpperText upper(p.peek().text);
  const bool user = upper.view() == "USER";
  if (!user && !is_teradata_own_value(upper.view())) return OptExpr();
  p.advance();
  return build::function(user ? "CURRENT_USER" : std::string(upper.view()), {}, true);
}

OptExpr read_teradata_session_value(Parser& p) {
  if (!p.is_dialect(D::Teradata)) return OptExpr();
  return read_teradata_session_word(p);
}

// Teradata's hexadecimal literals: 'FF00'XB is a byte string; the same digits before XC (the
// characters of those codes) or XI (an integer, signed by its width) mean values this tree has no
// literal for, so they are refused rather than read as a string followed by an alias.
Result<OptExpr> parse_teradata_hex_suffix(Parser& p) {
  const Token& string = p.previous();
  const Token* next = p.peek_at(0);
  if (next == nullptr || next->start != string.end || next->token_type != T::Var) return OptExpr();
  const UpperText upper(next->text);
  static constexpr std::string_view kBytes[] = {"XB", "XBF", "XBV"};
  static constexpr std::string_view kOthers[] = {"XC",  "XCF", "XCV", "XI",
                                                 "XI1", "XI2", "XI4", "XI8"};
  const auto listed = [&upper](std::span<const std::string_view> names) {
    return std::find(names.begin(), names.end(), upper.view()) != names.end();
  };
  if (listed(kOthers))
    return std::unexpected(SqlError::unsupported(
        fmt::format("the hexadecimal literal '...'{}", upper.view()), "teradata"));
  if (!listed(kBytes)) return OptExpr();
  std::string hex = string.text;
  if (!std::all_of(hex.begin(), hex.end(), is_hex_digit))
    return std::unexpected(SqlError::parse("Invalid hexadecimal literal"));
  p.advance();
  return OptExpr(build::literal(ast::LiteralKind::HexString, std::move(hex)));
}

// 0x followed by something that is not a hexadecimal digit: a name in that dialect.
bool is_hex_like_name(std::string_view text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  for (char c : text.substr(2))
    if (!is_hex_digit(c)) return true;
  return false;
}

ast::LiteralKind literal_kind_of(TokenType t) {
  switch (t) {
    case T::DollarString: return ast::LiteralKind::DollarString;
    case T::BitString: return ast::LiteralKind::BitString;
    case T::HexString: return ast::LiteralKind::HexString;
    case T::HexNumber: return ast::LiteralKind::HexNumber;
    case T::ByteString: return ast::LiteralKind::ByteString;
    case T::NationalString: return ast::LiteralKind::NationalString;
    case T::EscapeString: return ast::LiteralKind::EscapeString;
    case T::RawString: return ast::LiteralKind::RawString;
    case T::Number: return ast::LiteralKind::Number;
    default: return ast::LiteralKind::String;
  }
}

// A literal node whose text is `text` as written, its record built in its node from a string
// constructed from the text (cheaper than assigning the text to the record's empty one).
Expression literal_of(ast::LiteralKind kind, std::string_view text) {
  return Expression::emplace<Kind::Literal>(kind, std::string(text.data(), text.size()));
}

// ARRAY, STRUCT or MAP as a name or safe keyword, the current token being followed by `<` or `{`.
[[gnu::noinline]] bool is_constructor_word(const Parser& p) {
  static constexpr std::string_view kWords[] = {"ARRAY", "STRUCT", "MAP"};
  static const NameFilter filter(kWords);
  if (!(p.is_identifier_token() || p.check_safe_keyword())) return false;
  const auto& text = p.peek().text;
  if (!filter.may_match(text)) return false;
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [&text](std::string_view word) { return equals_ignoring_case(text, word); });
}

// ARRAY, STRUCT or MAP as a name or safe keyword: perhaps a typed constructor (ARRAY<...>(...),
// STRUCT<...>(...), MAP {...}). Their reader takes the word only before `<` (MAP also before
// `{`), which settles nearly every name inline.
bool at_constructor_word(const Parser& p) {
  return (p.check_next(T::Lt) || p.check_next(T::LBrace)) && is_constructor_word(p);
}

bool is_literal_token(TokenType t) {
  switch (t) {
    case T::String:
    case T::DollarString:
    case T::TripleDoubleQuotedString:
    case T::TripleSingleQuotedString:
    case T::BitString:
    case T::HexString:
    case T::HexNumber:
    case T::ByteString:
    case T::NationalString:
    case T::EscapeString:
    case T::RawString:
    case T::Number: return true;
    default: return false;
  }
}

}  // namespace

bool string_alias_without_as(const Parser& p) {
  return p.is_dialect_any(
      {D::MySql, D::TiDb, D::SingleStore, D::Doris, D::StarRocks, D::TSql, D::Fabric, D::Sqlite});
}

bool adjacent_strings_concatenate(const Parser& p) {
  return !p.is_dialect_any({D::TSql, D::Fabric, D::Sqlite});
}

Result<Expression> Parser::parse_primary() {
  TESSORAN_ENTER_NESTED(*this);

  // Prefix words that may fall back to a plain name.
  // No text of fewer bytes than APPROXIMATE upper-cases to either word.
  if (check(T::Var) && peek().text.size() >= 11 &&
      (!initials_differ(peek().text, "APPROXIMATE") ||
       !initials_differ(peek().text, "CONNECT_BY_ROOT"))) {
    if (upper_equals(peek().text, "APPROXIMATE")) {
      TESSORAN_TRY(OptExpr approx, parse_approximate());
      if (approx) return std::move(*approx);
    } else if (upper_equals(peek().text, "CONNECT_BY_ROOT")) {
      return parse_connect_by_root_word();
    }
  }
  if (is_dialect_any({D::MySql, D::Doris, D::StarRocks, D::SingleStore})) {
    TESSORAN_TRY(OptExpr introduced, parse_introducer());
    if (introduced) return std::move(*introduced);
  }
  // Names, most operands, go straight to their reader: no form tested below starts with one.
  if (is_identifier_token()) return parse_name_form();

  if (!at_end()) {
    switch (peek().token_type) {
      case T::LParen: return parse_parenthesized();
      case T::LBracket: return parse_bracket_form();
      case T::LBrace: {
        if (is_dialect(D::ClickHouse)) {
          TESSORAN_TRY(OptExpr parameter, parse_query_parameter());
          if (parameter) return std::move(*parameter);
        }
        return parse_brace_form();
      }
      case T::Null: advance(); return Expression::make<Kind::Null>(ast::Null{});
      case T::True:
      case T::False: {
        bool value = advance().token_type == T::True;
        return Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = value});
      }
      case T::Lambda: return parse_lambda_keyword();
      case T::UnicodeString: {
        // U&'...' [UESCAPE '!']: the escapes stay as written, to be read by the engine.
        ast::UnicodeString text{.this_ = build::string_literal(advance().text)};
        if (check_text("UESCAPE") && check_next(T::String)) {
          advance();
          text.escape = build::string_literal(advance().text);
        }
        return parse_cast_postfix(Expression::make<Kind::UnicodeString>(std::move(text)));
      }
      default: break;
    }
  }

  if (!at_end()) {
    TokenType kind = peek().token_type;
    if (is_literal_token(kind)) {
      Result<Expression> literal = parse_literal_token();
      if (!literal || at_operand_end()) return literal;  // no postfix can follow
      return parse_cast_postfix(std::move(*literal));
    }
    switch (kind) {
      // A type word that qualifies a column (date.x) is a name like any other keyword.
      case T::Time:
      case T::Date:
      case T::DateTime:
        if (check_next(T::Dot)) return parse_keyword_as_name();
        return parse_date_time_word();
      case T::Timestamp:
        if (check_next(T::Dot)) return parse_keyword_as_name();
        return parse_timestamp_word();
      case T::Case:
        if (check_next(T::Dot)) break;
        {
          TESSORAN_TRY(Expression node, parse_case());
          return parse_window_suffixes(std::move(node));
        }
      case T::Exists: return parse_exists();
      case T::Star: return parse_star_form();
      case T::Interval: return parse_interval_word();
      case T::Row:
        if (check_next(T::LParen)) return parse_row_constructor();
        break;
      case T::Cast:
      case T::TryCast:
      case T::SafeCast: {
        Result<Expression> cast = kind == T::Cast      ? parse_cast()
                                  : kind == T::TryCast ? parse_try_cast()
                                                       : parse_safe_cast();
        if (!cast) return cast;
        return parse_cast_postfix(std::move(*cast));
      }
      default: break;
    }
    if (at_constructor_word(*this)) {
      TESSORAN_TRY(OptExpr constructed, parse_typed_constructor());
      if (constructed) return std::move(*constructed);
    }
  }

  if (!at_end()) {
    TokenType kind = peek().token_type;
    if (kind == T::RLike && check_next(T::LParen) && is_dialect(DialectType::Snowflake)) {
      // Snowflake's RLIKE(s, p [, flags]) is its regular expression match, read as REGEXP_LIKE.
      std::string name = advance().text;
      advance();  // (
      return parse_function_call(*this, std::move(name), "RLIKE", false);
    }
    if (kind == T::Mod && check_next(T::LParen)) {
      // Teradata's MOD keyword also names the function MOD(a, b).
      std::string name = advance().text;
      advance();  // (
      return parse_function_call(*this, std::move(name), "MOD", false);
    }
    if ((kind == T::Insert || kind == T::RLike) && check_next(T::LParen))
      return parse_keyword_call();
    if ((kind == T::Top || kind == T::Case) && check_next(T::Dot))
      return parse_keyword_qualified_column();
    if (kind == T::CurrentDate || kind == T::CurrentDateTime || kind == T::CurrentTime ||
        kind == T::CurrentTimestamp)
      return parse_current_datetime_function();
    if (kind == T::If && !check_next(T::Dot) && !check_next(T::LParen)) {
      std::size_t start = current;
      advance();
      TESSORAN_TRY(OptExpr node, parse_if());
      if (node) return std::move(*node);
      current = start;
    }
    if (kind == T::Next && peek_at(1) != nullptr && peek_at(2) != nullptr &&
        upper_equals(peek_at(1)->text, "VALUE") && upper_equals(peek_at(2)->text, "FOR")) {
      advance();
      TESSORAN_TRY(OptExpr node, parse_next_value_for());
      if (node) return std::move(*node);
    }
    // NOT is always the operator, ALL the quantifier and IF the condition: a name spelt so would
    // be written back bare and read as the word where it comes first (after SELECT, LIMIT, CAST).
    if (check_safe_keyword() && kind != T::Not &&
        ((kind != T::All && kind != T::If) || check_next(T::Dot) || check_next(T::LParen)))
      return parse_keyword_as_name();
    if (check_soft_word() && !check_next(T::LParen)) return parse_keyword_as_name();
    switch (kind) {
      case T::AtAt:
      case T::DAt:
      case T::Parameter:
      case T::Colon:
      case T::Dollar:
      case T::Percent: return parse_parameter_form();
      default: break;
    }
  }
  return std::unexpected(
      SqlError::parse(fmt::format("Unexpected token: {}", token_type_name(peek().token_type))));
}

Result<Expression> Parser::parse_literal_token() {
  const Token& tok = advance();
  TokenType kind = tok.token_type;
  if (kind == T::String && is_dialect(D::Teradata)) {
    TESSORAN_TRY(OptExpr hex, parse_teradata_hex_suffix(*this));
    if (hex) return std::move(*hex);
  }
  // Strings and numbers with nothing to read after them, most literals, are built straight from
  // the token's text, so it is copied once, into its record.
  if ((kind == T::String && (!check(T::String) || !adjacent_strings_concatenate(*this))) ||
      (kind == T::Number && !is_dialect_any({D::MySql, D::ClickHouse, D::Teradata}) &&
       tok.text.find("::") == TokenText::npos &&
       (tok.text != "0" || !is_dialect_any({D::TSql, D::Fabric}))))
    return literal_of(kind == T::String ? ast::LiteralKind::String : ast::LiteralKind::Number,
                      tok.text);
  std::string text = tok.text;
  switch (kind) {
    case T::String: {
      std::vector<Expression> parts;
      parts.push_back(build::string_literal(std::move(text)));
      while (check(T::String)) parts.push_back(build::string_literal(advance().text));
      return build::function("CONCAT", std::move(parts));
    }
    case T::TripleDoubleQuotedString:
    case T::TripleSingleQuotedString:
      return Expression::make<Kind::Literal>(
          ast::Literal{.kind = ast::LiteralKind::TripleQuotedString,
                       .text = std::move(text),
                       .quote = kind == T::TripleDoubleQuotedString ? U'"' : U'\''});
    case T::HexNumber:
      if (is_dialect(D::MySql) && is_hex_like_name(text))
        return build::identifier_expr(std::move(text), true);
      return build::literal(ast::LiteralKind::HexNumber, std::move(text));
    case T::Number: break;
    default: return build::literal(literal_kind_of(kind), std::move(text));
  }
  // Numbers.
  if (is_dialect(D::MySql) && is_hex_like_name(text))
    return build::identifier_expr(std::move(text), true);
  const Token& number = previous();
  const Token* next = peek_at(0);
  bool adjacent_word = next != nullptr && next->start == number.end &&
                       (next->token_type == T::Var || next->token_type == T::Identifier);
  if (is_dialect(D::ClickHouse) && adjacent_word && !next->text.empty() && next->text[0] == '_') {
    text += advance().text;
    return build::number_literal(std::move(text));
  }
  if (is_dialect(D::Teradata) && text == "0" && adjacent_word && next->text.size() >= 2 &&
      (next->text[0] == 'x' || next->text[0] == 'X')) {
    std::string_view digits = std::string_view(next->text).substr(1);
    if (std::all_of(digits.begin(), digits.end(), is_hex_digit)) {
      std::string hex(digits);
      advance();
      return build::literal(ast::LiteralKind::HexString, std::move(hex));
    }
  }
  // T-SQL's empty binary value `0x`: the hex digits that would make it one token are missing.
  if (is_dialect_any({D::TSql, D::Fabric}) && text == "0" && adjacent_word &&
      (next->text == "x" || next->text == "X")) {
    advance();
    return build::literal(ast::LiteralKind::HexString, std::string());
  }
  if (std::size_t colons = text.find("::"); colons != std::string::npos) {
    return Expression::make<Kind::Cast>(
        ast::Cast{.this_ = build::number_literal(text.substr(0, colons)),
                  .to = number_suffix_type(std::string_view(text).substr(colons + 2))});
  }
  return build::number_literal(std::move(text));
}

Result<Expression> Parser::parse_star_form() {
  if (check_next_identifier("COLUMNS") && check_at(2, T::LParen)) {
    current += 3;
    Expression inner;
    if (match_token(T::Star)) {
      inner = Expression::make<Kind::Star>(ast::Star{});
    } else {
      TESSORAN_TRY(inner, parse_expression());
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::Columns>(
        ast::Columns{.this_ = std::move(inner), .unpack = build::boolean(true)});
  }
  advance();
  return parse_star_modifiers(*this, std::nullopt, {});
}

Result<Expression> Parser::parse_call_handoff(std::string name, std::string_view upper_name,
                                              bool quoted) {
  TESSORAN_TRY(Expression call, parse_function_call(*this, std::move(name), upper_name, quoted));
  TESSORAN_TRY(call, parse_parameterized_aggregate(std::move(call)));
  return parse_window_suffixes(std::move(call));
}

// A primary led by a name token: a typed constructor, BINARY x, NUMERIC 'text', a niladic
// function, a call, a qualified or plain column, a pseudocolumn or a lambda.
Result<Expression> Parser::parse_name_form() {
  if (at_constructor_word(*this)) {
    TESSORAN_TRY(OptExpr constructed, parse_typed_constructor());
    if (constructed) return std::move(*constructed);
  }
  if (check(T::Var) && !initials_differ(peek().text, "BINARY") &&
      ascii_iequals(peek().text, "binary") && peek_at(1) != nullptr) {
    TokenType next = peek_at(1)->token_type;
    if (next != T::LParen && next != T::RParen && next != T::Comma && next != T::Dot &&
        next != T::Semicolon && next != T::Eof) {
      advance();
      TESSORAN_TRY(Expression operand, parse_unary());
      return Expression::make<Kind::Cast>(
          ast::Cast{.this_ = std::move(operand), .to = ast::DataType{ast::DataType::Binary{}}});
    }
  }
  if (check_next(T::String)) {
    const auto& text = peek().text;
    if (equals_ignoring_case(text, "NUMERIC") || equals_ignoring_case(text, "DECIMAL") ||
        equals_ignoring_case(text, "BIGNUMERIC") || equals_ignoring_case(text, "BIGDECIMAL")) {
      advance();
      std::string text = advance().text;
      return Expression::make<Kind::Cast>(ast::Cast{.this_ = build::string_literal(std::move(text)),
                                                    .to = ast::DataType{ast::DataType::Decimal{}}});
    }
  }
  const Token& tok = peek();
  if (!check_next(T::LParen) && !check_next(T::Dot) && may_be_no_paren_function(tok.text)) {
    const UpperText upper_form(tok.text);
    const std::string_view upper = upper_form.view();
    if (is_no_paren_function(upper) &&
        !(is_dialect(D::ClickHouse) && upper == "CURRENT_TIMESTAMP")) {
      std::string name = advance().text;
      return parse_cast_postfix(build::function(std::move(name), {}, true));
    }
  }
  if (OptExpr value = read_teradata_session_value(*this))
    return parse_cast_postfix(std::move(*value));
  // The name is used where it was read, not moved out of its result first.
  Result<ast::Identifier> read = parse_identifier();
  if (!read) return std::unexpected(std::move(read).error());
  ast::Identifier& name = *read;
  if (check(T::LParen) && !check_teradata_attributes(*this) && !check_teradata_conversion(*this)) {
    advance();
    const UpperText upper(name.name);
    return parse_call_handoff(std::move(name.name), upper.view(), name.quoted);
  }
  if (match_token(T::Dot)) {
    if (match_token(T::Star)) return parse_star_modifiers(*this, std::move(name), {});
    if (check(T::Number)) {
      std::string field = advance().text;
      Expression dot = Expression::make<Kind::Dot>(ast::DotAccess{
          .this_ = build::column(std::move(name)), .field = build::identifier(std::move(field))});
      return parse_cast_postfix(std::move(dot));
    }
    TESSORAN_TRY(ast::Identifier second, parse_identifier_or_keyword());
    if (check(T::LParen) && check_next(T::Plus)) {
      std::size_t mark = current;
      if (match_token(T::LParen) && match_token(T::Plus) && match_token(T::RParen)) {
        Expression col = Expression::make<Kind::Column>(
            ast::Column{.name = std::move(second),
                        .table = std::move(name),
                        .join_mark = true,
                        .trailing_comments = previous_trailing_comments()});
        return parse_cast_postfix(std::move(col));
      }
      current = mark;
    }
    if (match_token(T::LParen)) {
      std::vector<Expression> args;
      if (!check(T::RParen)) {
        TESSORAN_TRY(args, parse_expression_list());
      }
      TESSORAN_TRY_VOID(expect(T::RParen));
      Expression call = Expression::make<Kind::MethodCall>(
          ast::MethodCall{.this_ = build::column(std::move(name)),
                          .method = std::move(second),
                          .args = std::move(args)});
      return parse_cast_postfix(std::move(call));
    }
    return parse_cast_postfix(
        build::column(std::move(second), std::move(name), previous_trailing_comments()));
  }
  if (!name.quoted && !is_dialect(D::Sqlite) && may_be_pseudocolumn(name.name)) {
    if (auto pseudo = ast::pseudocolumn_type_from_name(name.name))
      return Expression::make<Kind::Pseudocolumn>(ast::Pseudocolumn{.kind = *pseudo});
  }
  if (check(T::Arrow) && !check_next(T::String)) {
    advance();
    std::vector<ast::Identifier> parameters;
    parameters.push_back(std::move(name));
    return parse_lambda_body(std::move(parameters));
  }
  // The plain column, nearly every name: its record built in its node, so the name moves once.
  Expression column = build::column(std::move(name), std::nullopt, previous_trailing_comments());
  if (at_operand_end()) return column;  // no postfix can follow
  return parse_cast_postfix(std::move(column));
}

Result<Expression> Parser::parse_keyword_as_name() {
  if (OptExpr value = read_teradata_session_value(*this))
    return parse_cast_postfix(std::move(*value));
  std::string text = advance().text;
  if (check(T::LParen) && !check_teradata_attributes(*this) && !check_teradata_conversion(*this)) {
    advance();
    const UpperText upper(text);
    return parse_call_handoff(std::move(text), upper.view(), false);
  }
  if (!match_token(T::Dot))
    return parse_cast_postfix(build::column(build::identifier(std::move(text)), std::nullopt,
                                            previous_trailing_comments()));
  if (match_token(T::Star))
    return parse_star_modifiers(*this, build::identifier(std::move(text)), {});
  TESSORAN_TRY(ast::Identifier second, parse_identifier_or_keyword());
  if (check(T::LParen) && check_next(T::Plus)) {
    std::size_t mark = current;
    if (match_token(T::LParen) && match_token(T::Plus) && match_token(T::RParen)) {
      return parse_cast_postfix(Expression::make<Kind::Column>(
          ast::Column{.name = std::move(second),
                      .table = build::identifier(std::move(text)),
                      .join_mark = true,
                      .trailing_comments = previous_trailing_comments()}));
    }
    current = mark;
  }
  if (match_token(T::LParen)) {
    std::vector<Expression> args;
    if (!check(T::RParen)) {
      TESSORAN_TRY(args, parse_expression_list());
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    return parse_cast_postfix(Expression::make<Kind::MethodCall>(
        ast::MethodCall{.this_ = build::identifier_expr(std::move(text)),
                        .method = std::move(second),
                        .args = std::move(args)}));
  }
  return parse_cast_postfix(build::column(std::move(second), build::identifier(std::move(text)),
                                          previous_trailing_comments()));
}

Result<Expression> Parser::parse_keyword_qualified_column() {
  std::string text = advance().text;
  TESSORAN_TRY_VOID(expect(T::Dot));
  if (match_token(T::Star))
    return parse_star_modifiers(*this, build::identifier(std::move(text)), {});
  TESSORAN_TRY(ast::Identifier second, parse_identifier_or_keyword());
  bool join_mark = false;
  if (check(T::LParen) && check_next(T::Plus)) {
    std::size_t mark = current;
    if (match_token(T::LParen) && match_token(T::Plus) && match_token(T::RParen))
      join_mark = true;
    else
      current = mark;
  }
  return parse_cast_postfix(Expression::make<Kind::Column>(
      ast::Column{.name = std::move(second),
                  .table = build::identifier(std::move(text)),
                  .join_mark = join_mark,
                  .trailing_comments = previous_trailing_comments()}));
}

Result<Expression> Parser::parse_keyword_call() {
  std::string name = advance().text;
  advance();  // (
  std::vector<Expression> args;
  if (!check(T::RParen)) {
    TESSORAN_TRY(args, parse_function_args());
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return parse_window_suffixes(build::function(std::move(name), std::move(args)));
}

Result<Expression> Parser::parse_current_datetime_function() {
  std::string name = advance().text;
  if (!match_token(T::LParen))
    return parse_cast_postfix(build::function(std::move(name), {}, true));
  std::vector<Expression> args;
  if (!check(T::RParen)) {
    TESSORAN_TRY(args, parse_function_args());
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return parse_cast_postfix(build::function(std::move(name), std::move(args)));
}

}  // namespace tessoran
