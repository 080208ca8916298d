// Operators that follow a finished operand: casts written with colons, JSON arrows, COLLATE,
// the outer-join mark, brackets (subscripts, slices, ARRAY[...]/MAP[...]) and dotted field
// access; the bracket and brace forms read outside the chain; and CONNECT BY conditions.
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/statements.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// The node is built as a Cast and then retagged, so Cast and TryCast share one payload type.
// `double_colon` keeps the spelling, which the kind alone does not tell.
Expression cast_node(Kind kind, Expression operand, ast::DataType to, bool double_colon) {
  Expression e = Expression::make<Kind::Cast>(ast::Cast{
      .this_ = std::move(operand), .to = std::move(to), .double_colon_syntax = double_colon});
  e.retag(kind);
  return e;
}

// Builds JsonExtract and retags it, which lets JsonExtractScalar share the same payload. The two
// flags record which arrow was written.
Expression json_extract(Kind kind, Expression operand, Expression path, bool arrow,
                        bool hash_arrow) {
  Expression e =
      Expression::make<Kind::JsonExtract>(ast::JsonExtractFunc{.this_ = std::move(operand),
                                                               .path = std::move(path),
                                                               .arrow_syntax = arrow,
                                                               .hash_arrow_syntax = hash_arrow});
  e.retag(kind);
  return e;
}

// Turns path syntax into an ordinary two-argument call: for `a::b` the call is
// JSON_EXTRACT_JSON(a, 'b'), with the key as a string literal.
Expression json_call(std::string name, Expression operand, std::string key) {
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  args.push_back(build::string_literal(std::move(key)));
  return build::function(std::move(name), std::move(args));
}

// The constructor name of an operand followed by brackets: an identifier, or a column
// without a table.
std::string constructor_name(const Expression& operand) {
  // The name is upper-cased so that `array[1]` and `ARRAY[1]` both match in parse_bracket_postfix.
  // An operand such as `t.array` yields an empty name, and its brackets are then read as a
  // subscript or slice.
  if (auto* id = operand.try_get<Kind::Identifier>()) return upper_text(id->name);
  if (auto* col = operand.try_get<Kind::Column>(); col != nullptr && !col->table)
    return upper_text(col->name.name);
  return {};
}

// Minus one is a negation applied to the literal 1, not a literal with a sign.
Expression neg_one() { return build::unary(Kind::Neg, build::number_literal("1")); }

}  // namespace

namespace {

// (CASESPECIFIC), (NOT CS), (UPPERCASE) ...: the case attributes. UPPERCASE becomes UPPER of the
// value, [NOT] CASESPECIFIC a node of its own.
bool check_case_attribute(const Parser& p) {
  // Offsets count from the opening parenthesis, which the caller has to have checked. In `(CS)`
  // the word is at 1 and the closing parenthesis at 2; in `(NOT CS)` they are at 2 and 3. Nothing
  // is consumed.
  const std::size_t word = p.check_at(1, T::Not) ? 2 : 1;
  const Token* t = p.peek_at(word);
  return t != nullptr && p.check_at(word + 1, T::RParen) &&
         (upper_equals(t->text, "CASESPECIFIC") || upper_equals(t->text, "CS") ||
          upper_equals(t->text, "UPPERCASE") || upper_equals(t->text, "UC"));
}

bool is_uppercase_word(std::string_view word) {
  return upper_equals(word, "UPPERCASE") || upper_equals(word, "UC");
}

// (UPPERCASE) or (UC): the value upper-cased.
bool check_uppercase_attribute(const Parser& p) {
  // Looks at offset 1 only, so `(NOT UC)` does not match here; parse_teradata_attributes meets it
  // in the case attribute branch and reports it.
  const Token* t = p.peek_at(1);
  return t != nullptr && p.check_at(2, T::RParen) && is_uppercase_word(t->text);
}

}  // namespace

Expression upper_case(Expression operand) {
  return Expression::make<Kind::Upper>(ast::UnaryFunc{.this_ = std::move(operand)});
}

Expression case_specific(Kind kind, Expression operand) {
  return kind == Kind::NotCaseSpecific ? Expression::make<Kind::NotCaseSpecific>(std::move(operand))
                                       : Expression::make<Kind::CaseSpecific>(std::move(operand));
}

// Matches the bare word without parentheses and consumes it on success. The end test stands before
// peek() so that no token is read past the input.
bool match_uppercase_attribute(Parser& p) {
  if (!p.is_dialect(D::Teradata) || p.at_end() || !is_uppercase_word(p.peek().text)) return false;
  p.advance();
  return true;
}

// A pure lookahead over the attribute forms. It also accepts `(NAMED x)`, which
// parse_teradata_attributes does not read itself, so that function tests for the name separately.
bool check_teradata_attributes(const Parser& p) {
  return p.is_dialect(D::Teradata) && p.check(T::LParen) &&
         (p.check_next(T::Format) || p.check_next_identifier("TITLE") || check_case_attribute(p) ||
          check_teradata_name(p));
}

// Counted from the parenthesis, NAMED is at 1, the name at 2 and the closing parenthesis at 3. The
// token at 2 is not examined.
bool check_teradata_name(const Parser& p) {
  return p.is_dialect(D::Teradata) && p.check(T::LParen) && p.check_next_identifier("NAMED") &&
         p.check_at(3, T::RParen);
}

bool check_teradata_conversion(Parser& p) {
  // `current == 0` is ruled out before previous() is used. The parenthesis must also start beyond
  // the end of the token before it: with a previous end of 5, a start of 5 is refused and a start
  // of 6 accepted. This separates a conversion written after a space from a parenthesis attached
  // to a name.
  if (!p.is_dialect(D::Teradata) || !p.check(T::LParen) || p.current == 0 ||
      p.peek().start <= p.previous().end)
    return false;
  // The type is parsed only as a trial, and the position is restored whatever the outcome. The
  // caller therefore parses the same tokens again to get the type.
  const std::size_t mark = p.current;
  p.advance();
  // After the type there must be a closing parenthesis or `, FORMAT`; a list such as `(DATE, x)`
  // is not a conversion.
  const bool conversion = p.is_data_type_word() && p.parse_column_data_type().has_value() &&
                          (p.check(T::RParen) || (p.check(T::Comma) && p.check_next(T::Format)));
  p.current = mark;
  return conversion;
}

// Each round wraps the operand once more, so `x (FORMAT '9') (TITLE 'n')` becomes a TitlePhrase
// around a FormatPhrase around x. The loop ends at the first token that starts no attribute, and
// also before `(NAMED x)`, which stays unread for the caller.
Result<Expression> parse_teradata_attributes(Parser& p, Expression operand) {
  for (;;) {
    if (check_teradata_conversion(p)) {
      p.advance();
      TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
      OptExpr format;
      if (p.match_token(T::Comma)) {
        // Skipped without a test because check_teradata_conversion accepts a comma only when
        // FORMAT follows it.
        p.advance();  // FORMAT
        TESSORAN_TRY(std::string text, p.expect_string());
        format = build::string_literal(std::move(text));
      }
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      operand = Expression::make<Kind::Cast>(ast::Cast{
          .this_ = std::move(operand), .to = std::move(type), .format = std::move(format)});
      continue;
    }
    if (!check_teradata_attributes(p) || check_teradata_name(p)) break;
    if (check_uppercase_attribute(p)) {
      p.current += 3;  // ( UPPERCASE )
      operand = upper_case(std::move(operand));
      continue;
    }
    if (check_case_attribute(p)) {  // (UPPERCASE) was read above
      const bool negated = p.check_next(T::Not);
      // The pointer is used without a null test because check_case_attribute has just confirmed a
      // token at this position. Only the negated form can get this far, as the plain one was
      // handled by the branch before.
      if (is_uppercase_word(p.peek_at(negated ? 2 : 1)->text))
        return std::unexpected(SqlError::parse("Unsupported: NOT UPPERCASE"));
      // Moves past the whole attribute at once: three tokens for `(CS)`, four for `(NOT CS)`.
      p.current += negated ? 4 : 3;  // ( [NOT] CASESPECIFIC )
      operand =
          case_specific(negated ? Kind::NotCaseSpecific : Kind::CaseSpecific, std::move(operand));
      continue;
    }
    p.advance();
    // One pair of parentheses may hold several phrases. In `(FORMAT 'X', TITLE 'Y')` the format is
    // applied first and ends up innermost.
    do {
      bool format = p.match_token(T::Format);
      if (!format && !p.match_identifier("TITLE")) {
        return std::unexpected(
            SqlError::parse("Expected FORMAT or TITLE in a data attribute list"));
      }
      TESSORAN_TRY(std::string text, p.expect_string());
      if (format) {
        operand = Expression::make<Kind::FormatPhrase>(
            ast::FormatPhrase{.this_ = std::move(operand), .format = std::move(text)});
      } else {
        operand = Expression::make<Kind::TitlePhrase>(
            ast::TitlePhrase{.this_ = std::move(operand), .title = std::move(text)});
      }
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  return operand;
}

// Reads a chain of postfix operators from left to right. Each case consumes its operator, wraps
// the operand and goes round again, so `a::INT::TEXT` casts to INT first and then casts that
// result to TEXT. `continue` inside the switch applies to the while loop; a token with no case
// ends the chain unread.
Result<Expression> Parser::parse_cast_postfix(Expression operand) {
  while (!at_end()) {
    TokenType kind = peek().token_type;
    switch (kind) {
      case T::LParen:
        // `(+)` after a column sets its outer-join mark. Any parenthesis ends the chain, marked or
        // not, so no further operator is read here after the mark.
        if (check_next(T::Plus) && check_at(2, T::RParen) && operand.is(Kind::Column)) {
          current += 3;
          operand.get<Kind::Column>().join_mark = true;
        }
        return operand;
      case T::LBracket: {
        TESSORAN_TRY(operand, parse_bracket_postfix(std::move(operand)));
        continue;
      }
      case T::Dot: {
        TESSORAN_TRY(operand, parse_dot_postfix(std::move(operand)));
        continue;
      }
      case T::DotColon: {
        advance();
        TESSORAN_TRY(ast::DataType type, parse_column_data_type());
        operand = Expression::make<Kind::JSONCast>(
            ast::JSONCast{.this_ = std::move(operand), .to = std::move(type)});
        continue;
      }
      case T::DColon:
      case T::DColonDollar:
      case T::DColonPercent:
      case T::DColonQMark: {
        advance();
        // In SingleStore these tokens select a JSON key instead of naming a type, so they have to
        // be handled before the cast below. A quoted key is accepted only after the plain `::`.
        if (is_dialect(D::SingleStore)) {
          bool quoted_ok = kind == T::DColon;
          if (!(check(T::Number) || check(T::Identifier) || check(T::Var) ||
                (quoted_ok && check(T::QuotedIdentifier)))) {
            std::string_view op = kind == T::DColon          ? "::"
                                  : kind == T::DColonDollar  ? "::$"
                                  : kind == T::DColonPercent ? "::%"
                                                             : "::?";
            return std::unexpected(SqlError::parse("Expected identifier or number after " +
                                                   std::string(op) + " in JSON path"));
          }
          std::string name = kind == T::DColon          ? "JSON_EXTRACT_JSON"
                             : kind == T::DColonDollar  ? "JSON_EXTRACT_STRING"
                             : kind == T::DColonPercent ? "JSON_EXTRACT_DOUBLE"
                                                        : "__SS_JSON_PATH_QMARK__";
          // The operator picks the function and the next token's text becomes the key: `a::$b`
          // turns into JSON_EXTRACT_STRING(a, 'b').
          operand = json_call(std::move(name), std::move(operand), advance().text);
          continue;
        }
        TESSORAN_TRY(ast::DataType type, parse_cast_type());
        operand = cast_node(Kind::Cast, std::move(operand), std::move(type), true);
        continue;
      }
      case T::ColonGt:
      case T::NColonGt:
      case T::QDColon: {
        advance();
        TESSORAN_TRY(ast::DataType type, parse_cast_type());
        // `:>` gives a Cast, the other two tokens a TryCast. The double-colon flag is set for
        // QDColon alone, so the spelling can still be told from NColonGt.
        operand = cast_node(kind == T::ColonGt ? Kind::Cast : Kind::TryCast, std::move(operand),
                            std::move(type), kind == T::QDColon);
        continue;
      }
      case T::Arrow:
      case T::DArrow:
      case T::HashArrow:
      case T::DHashArrow: {
        advance();
        TESSORAN_TRY(Expression path, parse_json_path_segment());
        // HashArrow has its own node, whose paths are a list; here the list holds exactly one. The
        // other three share json_extract: Arrow keeps the kind JsonExtract, while DArrow and
        // DHashArrow become JsonExtractScalar.
        if (kind == T::HashArrow) {
          std::vector<Expression> paths;
          paths.push_back(std::move(path));
          operand = Expression::make<Kind::JsonExtractPath>(
              ast::JsonPathFunc{.this_ = std::move(operand), .paths = std::move(paths)});
        } else {
          operand = json_extract(kind == T::Arrow ? Kind::JsonExtract : Kind::JsonExtractScalar,
                                 std::move(operand), std::move(path), kind != T::DHashArrow,
                                 kind == T::DHashArrow);
        }
        continue;
      }
      case T::Collate: {
        advance();
        ast::CollationExpr collation{.this_ = std::move(operand)};
        // A collation name can be an identifier in quotes, a string or a bare word. The separate
        // flags keep the first two apart, since only the text is stored.
        if (check(T::QuotedIdentifier)) {
          collation.collation = advance().text;
          collation.double_quoted = true;
        } else if (check(T::String)) {
          collation.collation = advance().text;
          collation.quoted = true;
        } else {
          TESSORAN_TRY(collation.collation, expect_identifier_or_keyword());
        }
        operand = Expression::make<Kind::Collation>(std::move(collation));
        continue;
      }
      default: return operand;
    }
  }
  return operand;
}

// Unlike the loop in parse_cast_postfix, this runs a fixed sequence of steps: join mark, `:>`
// casts, model attributes, colon paths, double-colon operators and finally Teradata attributes.
// Each step receives what the one before it built, so their order decides the nesting.
Result<Expression> Parser::parse_operand_postfix(Expression operand) {
  // The tokens the forms below start with; after any other the operand is complete.
  static constexpr TokenSet kPostfixStarts{T::LParen,       T::ColonGt,       T::NColonGt,
                                           T::Exclamation,  T::Colon,         T::DColon,
                                           T::DColonDollar, T::DColonPercent, T::DColonQMark};
  // This test looks only at the first token. A form added to the steps below also needs its
  // starting token in the set, or it will not be reached.
  if (at_end() || !kPostfixStarts.contains(peek().token_type)) return operand;
  if (check(T::LParen) && check_next(T::Plus)) {
    if (check_at(2, T::RParen)) {
      current += 3;
      if (auto* col = operand.try_get<Kind::Column>()) col->join_mark = true;
    }
  }
  // A cast written `:>` after a form that reads no postfix of its own (x OVER () :> INT).
  if (check(T::ColonGt) || check(T::NColonGt)) {
    TESSORAN_TRY(operand, parse_cast_postfix(std::move(operand)));
  }
  // A star names no model (`MODEL_ATTRIBUTE(*, a)` would not read).
  while (!operand.is(Kind::Star) && match_token(T::Exclamation)) {
    // The right side is a single primary, so `m!a!b` nests to the left: the attribute b is taken
    // from the result of `m!a`.
    TESSORAN_TRY(Expression attribute, parse_primary());
    operand = Expression::make<Kind::ModelAttribute>(
        ast::ModelAttribute{.this_ = std::move(operand), .expression = std::move(attribute)});
  }
  // Runs before the `::` loops so that in `a:b::INT` the cast applies to the extracted path and
  // not to b.
  TESSORAN_TRY(operand, parse_colon_json_path(std::move(operand)));
  if (is_dialect(D::SingleStore)) {
    for (;;) {
      // Eof stands in at the end of the input, so peek() is not called there and the loop ends
      // through the same test as for any other token.
      TokenType kind = at_end() ? T::Eof : peek().token_type;
      if (kind != T::DColon && kind != T::DColonDollar && kind != T::DColonPercent &&
          kind != T::DColonQMark)
        break;
      advance();
      // A number is a valid key only after the plain `::`, as in `a::0`; the other three operators
      // need a word.
      bool number_ok = kind == T::DColon;
      if (!(check(T::Identifier) || check(T::Var) || (number_ok && check(T::Number)))) {
        std::string_view op = kind == T::DColon          ? "::"
                              : kind == T::DColonDollar  ? "::$"
                              : kind == T::DColonPercent ? "::%"
                                                         : "::?";
        return std::unexpected(SqlError::parse("Expected identifier after " + std::string(op)));
      }
      std::string key = advance().text;
      // `::?` has no function of its own here. The question mark moves into the key instead, so
      // `a::?b` becomes JSON_EXTRACT_JSON(a, '?b').
      if (kind == T::DColonQMark) key = "?" + key;
      std::string name = kind == T::DColonDollar    ? "JSON_EXTRACT_STRING"
                         : kind == T::DColonPercent ? "JSON_EXTRACT_DOUBLE"
                                                    : "JSON_EXTRACT_JSON";
      operand = json_call(std::move(name), std::move(operand), std::move(key));
    }
  } else {
    // A loop, so that chained casts are all read; the first one written ends up innermost.
    while (match_token(T::DColon)) {
      TESSORAN_TRY(ast::DataType type, parse_cast_type());
      operand = cast_node(Kind::Cast, std::move(operand), std::move(type), true);
    }
  }
  // Comes last, so an attribute after a cast applies to the cast value.
  return parse_teradata_attributes(*this, std::move(operand));
}

// The current token must be the opening bracket. The operand's name is looked at first, because
// ARRAY, LIST and MAP turn the brackets into a constructor; otherwise they hold an index or a
// slice.
Result<Expression> Parser::parse_bracket_postfix(Expression operand) {
  advance();  // [
  std::string name = constructor_name(operand);
  // The operand served only as the keyword and is not kept in the result. `ARRAY[]` yields an
  // empty element list, and LIST survives as a flag on the same node.
  if (name == "ARRAY" || name == "LIST") {
    std::vector<Expression> elements;
    if (!match_token(T::RBracket)) {
      TESSORAN_TRY(elements, parse_expression_list());
      TESSORAN_TRY_VOID(expect(T::RBracket));
    }
    return Expression::make<Kind::ArrayFunc>(
        ast::ArrayConstructor{.expressions = std::move(elements),
                              .bracket_notation = false,
                              .use_list_keyword = name == "LIST"});
  }
  if (name == "MAP") {
    // Materialize writes `MAP['a' => 1]`. Each pair becomes a PropertyEQ inside an unnamed struct
    // field, and the struct is wrapped in ToMap.
    if (is_dialect(D::Materialize)) {
      std::vector<std::pair<ast::Optional<std::string>, Expression>> fields;
      if (!match_token(T::RBracket)) {
        for (;;) {
          TESSORAN_TRY(Expression key, parse_expression());
          TESSORAN_TRY_VOID(expect(T::FArrow));
          TESSORAN_TRY(Expression value, parse_expression());
          fields.emplace_back(std::nullopt,
                              build::binary(Kind::PropertyEQ, std::move(key), std::move(value)));
          if (!match_token(T::Comma)) break;
        }
        TESSORAN_TRY_VOID(expect(T::RBracket));
      }
      return Expression::make<Kind::ToMap>(ast::ToMap{
          .this_ = Expression::make<Kind::Struct>(ast::Struct{.fields = std::move(fields)})});
    }
    // In other dialects the brackets hold exactly two expressions, the keys and the values, as in
    // `MAP[['a'], [1]]`. The result is a two-argument MAP call with a flag for the bracket
    // spelling.
    TESSORAN_TRY(Expression keys, parse_expression());
    TESSORAN_TRY_VOID(expect(T::Comma));
    TESSORAN_TRY(Expression values, parse_expression());
    TESSORAN_TRY_VOID(expect(T::RBracket));
    std::vector<Expression> args;
    args.push_back(std::move(keys));
    args.push_back(std::move(values));
    return Expression::make<Kind::Function>(
        ast::Function{.name = "MAP", .args = std::move(args), .use_bracket_syntax = true});
  }
  OptExpr start;
  // `a[:2]` has no start, so its colon is skipped at once. Otherwise the first bound is read, and
  // only a colon after it makes the form a slice: `a[1]` returns as a Subscript, `a[1:2]` goes on
  // to the end bound.
  if (!check(T::Colon)) {
    start = parse_slice_bound();
    if (!match_token(T::Colon)) {
      TESSORAN_TRY_VOID(expect(T::RBracket));
      // Empty brackets leave no bound, and the index is then a NULL literal, because a Subscript
      // is built with an index in every case.
      Expression index = start ? start.take() : Expression::make<Kind::Null>(ast::Null{});
      return Expression::make<Kind::Subscript>(
          ast::Subscript{.this_ = std::move(operand), .index = std::move(index)});
    }
  } else {
    advance();
  }
  OptExpr end = parse_slice_bound();
  OptExpr step;
  if (match_token(T::Colon)) step = parse_slice_bound();
  TESSORAN_TRY_VOID(expect(T::RBracket));
  // Without a step the result is an ArraySlice, and `a[1:2:]` counts as such because its last
  // bound is empty. With a step, as in `a[1:10:2]`, the result is a Subscript whose index is a
  // Slice of all three parts.
  if (!step)
    return Expression::make<Kind::ArraySlice>(ast::ArraySlice{
        .this_ = std::move(operand), .start = std::move(start), .end = std::move(end)});
  return Expression::make<Kind::Subscript>(ast::Subscript{
      .this_ = std::move(operand),
      .index = Expression::make<Kind::Slice>(ast::Slice{
          .this_ = std::move(start), .expression = std::move(end), .step = std::move(step)})});
}

OptExpr Parser::parse_slice_bound() {
  // A bracket or colon at this point means the bound was omitted. It is not consumed, so the
  // caller can still match it.
  if (check(T::RBracket) || check(T::Colon)) return OptExpr();
  // A dash directly before a colon stands for minus one, so the start of `a[-:2]` is -1. The colon
  // stays for the caller.
  if (check(T::Dash) && check_next(T::Colon)) {
    advance();
    return neg_one();
  }
  auto bound = parse_or();
  if (!bound) return OptExpr();
  return std::move(*bound);
}

// Takes the start bound already read, or an empty one for `[:2]`, and returns it untouched if no
// colon follows. Used by parse_bracket. Its result is a Slice with or without a step, where
// parse_bracket_postfix chooses between two nodes.
Result<OptExpr> Parser::parse_slice(OptExpr start) {
  if (!match_token(T::Colon)) return start;
  OptExpr end;
  if (check(T::Dash) && check_next(T::Colon)) {
    advance();
    end = neg_one();
  } else if (!check(T::RBracket) && !check(T::Colon)) {
    TESSORAN_TRY(end, parse_unary());
  }
  OptExpr step;
  // The test for the bracket lets `1:2:` end without a step instead of trying to parse the bracket
  // as one.
  if (match_token(T::Colon) && !check(T::RBracket)) {
    TESSORAN_TRY(step, parse_unary());
  }
  return OptExpr(Expression::make<Kind::Slice>(ast::Slice{
      .this_ = std::move(start), .expression = std::move(end), .step = std::move(step)}));
}

// Tries to read `key: value` or `key => value`. An empty result means that no such pair stands
// here, and `current` is put back in both failing cases, so the caller can read the same tokens as
// a plain expression.
OptExpr Parser::parse_comprehension_argument() {
  std::size_t mark = current;
  auto key = parse_primary();
  if (!key || !(match_token(T::Colon) || match_text_seq({"=>"}))) {
    current = mark;
    return OptExpr();
  }
  auto value = parse_expression();
  if (!value) {
    current = mark;
    return OptExpr();
  }
  ast::Identifier name;
  // An identifier or a string literal can supply the name, which is moved out of the parsed key.
  if (auto* id = key->try_get<Kind::Identifier>())
    name = std::move(*id);
  else if (auto* lit = key->try_get<Kind::Literal>();
           lit != nullptr && lit->kind == ast::LiteralKind::String)
    name = build::identifier(std::move(lit->text));
  return Expression::make<Kind::NamedArgument>(
      ast::NamedArgument{.name = std::move(name),
                         .value = std::move(*value),
                         .separator = ast::NamedArgSeparator::DArrow});
}

// Braces give a Struct. Brackets give an Array when there is no base and subscripts on the base
// when there is one. With neither token next, the base is returned as it came, possibly empty, and
// callers have to allow for that.
Result<OptExpr> Parser::parse_bracket(OptExpr base) {
  if (match_token(T::LBrace)) {
    std::vector<std::pair<ast::Optional<std::string>, Expression>> fields;
    if (!check(T::RBrace)) {
      do {
        OptExpr item = parse_comprehension_argument();
        if (!item) {
          auto e = parse_expression();
          if (!e) break;
          item = std::move(*e);
        }
        fields.emplace_back(std::nullopt, item.take());
      } while (match_token(T::Comma));
    }
    TESSORAN_TRY_VOID(expect(T::RBrace));
    return OptExpr(Expression::make<Kind::Struct>(ast::Struct{.fields = std::move(fields)}));
  }
  if (!match_token(T::LBracket)) return base;
  std::vector<Expression> elements;
  if (!check(T::RBracket)) {
    OptExpr first;
    if (check(T::Colon)) {
      // A colon directly after the bracket means that the slice has no start.
      TESSORAN_TRY(first, parse_slice(OptExpr()));
    } else {
      first = parse_comprehension_argument();
      if (!first) {
        TESSORAN_TRY(Expression e, parse_expression());
        if (check(T::Colon)) {
          TESSORAN_TRY(first, parse_slice(std::move(e)));
        } else {
          first = std::move(e);
        }
      }
    }
    // FOR can follow only the first element, as the test is made once before the comma loop. The
    // closing bracket is passed on as the terminator, and this path returns without the expect()
    // below.
    if (check(T::For)) {
      TESSORAN_TRY(Expression comprehension, parse_comprehension_tail(first.take(), T::RBracket));
      return OptExpr(std::move(comprehension));
    }
    elements.push_back(first.take());
    while (match_token(T::Comma)) {
      OptExpr next = parse_comprehension_argument();
      if (!next) {
        auto e = parse_expression();
        if (!e) break;
        next = std::move(*e);
      }
      elements.push_back(next.take());
    }
  }
  TESSORAN_TRY_VOID(expect(T::RBracket));
  if (!base)
    return OptExpr(Expression::make<Kind::Array>(ast::Array{.expressions = std::move(elements)}));
  Expression result = base.take();
  // With a base, each element becomes one more subscript: `x[1, 2]` yields the subscript 2 on top
  // of the subscript 1 of x.
  for (Expression& element : elements)
    result = Expression::make<Kind::Subscript>(
        ast::Subscript{.this_ = std::move(result), .index = std::move(element)});
  return OptExpr(std::move(result));
}

Result<Expression> Parser::parse_dot_postfix(Expression operand) {
  advance();  // .
  if (match_token(T::Star)) {
    // In `t.*` the name t was first read as a column, so it is moved over to become the star's
    // table.
    if (auto* col = operand.try_get<Kind::Column>()) {
      ast::Identifier table = col->table ? std::move(*col->table) : std::move(col->name);
      return Expression::make<Kind::Star>(ast::Star{.table = std::move(table)});
    }
    // An operand that is no column cannot name a table, so the star is kept as a field named `*`.
    return Expression::make<Kind::Dot>(
        ast::DotAccess{.this_ = std::move(operand), .field = build::identifier("*")});
  }
  // A number is allowed as a field, as in `x.1`; its text becomes the field name.
  if (check(T::Number))
    return Expression::make<Kind::Dot>(
        ast::DotAccess{.this_ = std::move(operand), .field = build::identifier(advance().text)});
  // Keywords and other words are accepted too, since after a dot they can only be field names.
  if (!(is_identifier_token() || check_keyword() || check_word()))
    return std::unexpected(SqlError::parse("Expected field name after dot"));
  const Token& tok = advance();
  bool quoted = tok.token_type == T::QuotedIdentifier;
  ast::Identifier field = build::identifier(tok.text, quoted);
  // Only an unquoted name followed by a parenthesis is a method call. After a quoted name the
  // parenthesis is left unread. Empty parentheses give a call without arguments.
  if (!quoted && match_token(T::LParen)) {
    std::vector<Expression> args;
    if (!check(T::RParen)) {
      TESSORAN_TRY(args, parse_expression_list());
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::MethodCall>(ast::MethodCall{
        .this_ = std::move(operand), .method = std::move(field), .args = std::move(args)});
  }
  return Expression::make<Kind::Dot>(
      ast::DotAccess{.this_ = std::move(operand), .field = std::move(field)});
}

// Wraps the operand in the forms that follow it in a fixed order: one subscript, then dotted
// fields, then one model attribute, then Teradata attributes. An operand that comes in empty goes
// out empty.
Result<OptExpr> Parser::parse_subscripts_and_fields(OptExpr operand) {
  if (operand && match_token(T::LBracket)) {
    auto index = parse_or();
    match_token(T::RBracket);
    if (index)
      operand = Expression::make<Kind::Subscript>(
          ast::Subscript{.this_ = operand.take(), .index = std::move(*index)});
  }
  while (match_token(T::Dot)) {
    if (!operand || !(is_identifier_token() || check_keyword() || check_word())) break;
    const Token& tok = advance();
    // Every field wraps what has been built so far, so `a.b.c` is field c of field b of a.
    operand = Expression::make<Kind::Dot>(ast::DotAccess{
        .this_ = operand.take(),
        .field = build::identifier(tok.text, tok.token_type == T::QuotedIdentifier)});
  }
  if (match_token(T::Exclamation) && operand) {
    TESSORAN_TRY(Expression attribute, parse_unary());
    operand = Expression::make<Kind::ModelAttribute>(
        ast::ModelAttribute{.this_ = operand.take(), .expression = std::move(attribute)});
  }
  if (match_token(T::DColon)) {
    if (match_text_seq({"SYSUDTLIB", "."}) && operand) return operand;
    (void)(match_text_seq({"WITH", "TIME", "ZONE"}) ||
           match_text_seq({"WITH", "LOCAL", "TIME", "ZONE"}));
  }
  if (operand) {
    TESSORAN_TRY(operand, parse_teradata_attributes(*this, operand.take()));
  }
  return operand;
}

Result<Expression> Parser::parse_connect_by_root() {
  // CONNECT_BY_ROOT is recognised by its text in upper or lower case, as it arrives as a plain
  // word and not as a token type of its own.
  if (check(T::Var) && upper_equals(peek().text, "CONNECT_BY_ROOT")) {
    advance();
    TESSORAN_TRY(OptExpr column, parse_column());
    OptExpr node;
    if (column) {
      TESSORAN_TRY(node, parse_subscripts_and_fields(std::move(column)));
    } else {
      // With no column, an array or struct literal may still follow. parse_bracket returns the
      // empty base it was given when neither is there, and the check below turns that into an
      // error.
      TESSORAN_TRY(node, parse_bracket(OptExpr()));
    }
    if (!node) return std::unexpected(SqlError::parse("Expected column after CONNECT_BY_ROOT"));
    return Expression::make<Kind::ConnectByRoot>(ast::ConnectByRoot{.this_ = node.take()});
  }
  if (match_token(T::Prior)) {
    // PRIOR binds to a single primary, so `PRIOR a = b` compares the prior value of a with b and
    // does not apply to the whole comparison.
    TESSORAN_TRY(Expression operand, parse_primary());
    return Expression::make<Kind::Prior>(ast::Prior{.this_ = std::move(operand)});
  }
  return parse_primary();
}

// Reads one comparison at most. Without an operator the left side is returned alone, and the token
// after it stays unread.
Result<Expression> Parser::parse_connect_by_comparison() {
  TESSORAN_TRY(Expression left, parse_connect_by_root());
  if (at_end()) return left;
  Kind kind;
  switch (peek().token_type) {
    case T::Lt: kind = Kind::Lt; break;
    case T::Lte: kind = Kind::Lte; break;
    case T::Gt: kind = Kind::Gt; break;
    case T::Gte: kind = Kind::Gte; break;
    case T::Eq: kind = Kind::Eq; break;
    case T::Neq: kind = Kind::Neq; break;
    // Returns before `kind` is used, so the variable has a value whenever the lines below are
    // reached.
    default: return left;
  }
  advance();
  // The right side goes through the same function, so PRIOR and CONNECT_BY_ROOT can stand on
  // either side: `a = PRIOR b` works like `PRIOR a = b`.
  TESSORAN_TRY(Expression right, parse_connect_by_root());
  return build::binary(kind, std::move(left), std::move(right));
}

// Joins comparisons by AND from left to right: three of them give And(And(c1, c2), c3). Only AND
// is handled in this loop; another token, such as OR, ends the condition and is left for the
// caller.
Result<Expression> Parser::parse_connect_by_condition() {
  TESSORAN_TRY(Expression condition, parse_connect_by_comparison());
  while (match_token(T::And)) {
    TESSORAN_TRY(Expression next, parse_connect_by_comparison());
    condition = build::binary(Kind::And, std::move(condition), std::move(next));
  }
  return condition;
}

}  // namespace tessoran
