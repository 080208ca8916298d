// Composite values: bracketed arrays and comprehensions, brace maps, wildcards and ODBC escapes,
// ROW(...), and the typed constructors ARRAY<T>[...], STRUCT<...>(...), MAP {...}.
#include <algorithm>

#include "ast/func2_a.h"
#include "parser/build.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Marks the array as written in bare brackets. The typed ARRAY<T>[...] form builds a different
// node, Kind::Array inside a cast.
Expression array_constructor(std::vector<Expression> elements) {
  return Expression::make<Kind::ArrayFunc>(ast::ArrayConstructor{
      .expressions = std::move(elements), .bracket_notation = true, .use_list_keyword = false});
}

// Keys and values are parallel lists: keys[i] belongs to values[i], so a caller must push to both
// for each pair. map_keyword is true only for the MAP {...} spelling, which keeps it distinct from
// a plain {...}.
Expression brace_map(std::vector<Expression> keys, std::vector<Expression> values,
                     bool map_keyword) {
  return Expression::make<Kind::MapFunc>(ast::MapConstructor{.keys = std::move(keys),
                                                             .values = std::move(values),
                                                             .curly_brace_syntax = true,
                                                             .with_map_keyword = map_keyword});
}

// Typed constructors are stored as an untyped value under a cast: ARRAY<INT64>[1, 2] becomes a
// cast of the array 1, 2 to ARRAY<INT64>.
Expression cast_to(Expression value, ast::DataType type) {
  return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(value), .to = std::move(type)});
}

}  // namespace

// Must be entered with FOR as the current token and the element already parsed; it consumes
// everything through the closing token. For [x * 2 FOR x IN xs IF x > 0], this_ is x * 2,
// expression is x, iterator is xs and condition is x > 0.
Result<Expression> Parser::parse_comprehension_tail(Expression element, TokenType closing) {
  advance();  // FOR
  // Read as a primary because a full expression could take the following IN as its own operator
  // and swallow the iterator.
  TESSORAN_TRY(Expression variable, parse_primary());
  OptExpr position;
  // An optional second name, as in FOR x, i IN xs, goes into position; without the comma position
  // stays empty.
  if (match_token(T::Comma)) {
    TESSORAN_TRY(position, parse_primary());
  }
  if (!match_token(T::In)) return std::unexpected(SqlError::parse("Expected IN in comprehension"));
  TESSORAN_TRY(Expression iterator, parse_expression());
  OptExpr condition;
  if (match_token(T::If)) {
    TESSORAN_TRY(condition, parse_expression());
  }
  TESSORAN_TRY_VOID(expect(closing));
  return Expression::make<Kind::Comprehension>(
      ast::Comprehension{.this_ = std::move(element),
                         .expression = std::move(variable),
                         .position = std::move(position),
                         .iterator = std::move(iterator),
                         .condition = std::move(condition)});
}

// An array and a comprehension look the same until the first expression has been read, so the
// choice is made on whether FOR follows it.
Result<Expression> Parser::parse_bracket_form() {
  advance();  // [
  if (match_token(T::RBracket)) return array_constructor({});
  TESSORAN_TRY(Expression first, parse_expression());
  if (check(T::For)) return parse_comprehension_tail(std::move(first), T::RBracket);
  std::vector<Expression> elements;
  elements.push_back(std::move(first));
  while (match_token(T::Comma)) {
    // Allows a trailing comma: [1, 2,] leaves the loop here with two elements.
    if (check(T::RBracket)) break;
    TESSORAN_TRY(Expression next, parse_expression());
    elements.push_back(std::move(next));
  }
  TESSORAN_TRY_VOID(expect(T::RBracket));
  // The cast suffix is looked for only after the closing bracket, so it wraps the whole array and
  // not its last element.
  return parse_cast_postfix(array_constructor(std::move(elements)));
}

// Tries the special forms before the map, because the map loop would read their first token as the
// start of a key. The order is the empty map, the FN escape, the D, T and TS literals, the two
// wildcards, then key: value pairs.
Result<Expression> Parser::parse_brace_form() {
  advance();  // {
  if (match_token(T::RBrace)) return parse_cast_postfix(brace_map({}, {}, false));
  if (check_identifier_text("FN")) {
    advance();
    TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
    TESSORAN_TRY_VOID(expect(T::LParen));
    std::vector<Expression> args;
    if (!check(T::RParen)) {
      do {
        TESSORAN_TRY(Expression arg, parse_expression());
        args.push_back(std::move(arg));
      } while (match_token(T::Comma));
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    TESSORAN_TRY_VOID(expect(T::RBrace));
    // The escape itself leaves no trace in the tree: {fn CONCAT('a', 'b')} gives the same node as
    // a plain call built from that name and those arguments.
    return build::function(std::move(name.name), std::move(args));
  }
  // The string must come directly after the word, so {d: 1} is not taken for a date literal and
  // goes on to the map loop. Words other than D, T and TS also fall through with nothing consumed.
  if ((check(T::Identifier) || check(T::Var)) && check_next(T::String)) {
    std::string word = upper_text(peek().text);
    if (word == "D" || word == "T" || word == "TS") {
      advance();
      TESSORAN_TRY(std::string text, expect_string());
      TESSORAN_TRY_VOID(expect(T::RBrace));
      Expression literal = build::string_literal(std::move(text));
      if (word == "TS")
        return Expression::make<Kind::Timestamp>(ast::TimestampFunc{.this_ = std::move(literal)});
      // Date and time literals share the UnaryFunc payload, so the node is built as a Date and
      // only its kind is changed for T.
      Expression e = Expression::make<Kind::Date>(ast::UnaryFunc{.this_ = std::move(literal)});
      if (word == "T") e.retag(Kind::Time);
      return e;
    }
  }
  if (match_token(T::Star)) {
    Expression inner;
    if (check_text("ILIKE")) {
      advance();
      TESSORAN_TRY(Expression pattern, parse_expression());
      // {* ILIKE 'a%'} is held as an ILike with a bare star on its left, so the pattern travels
      // inside the wildcard node.
      inner = Expression::make<Kind::ILike>(ast::LikeOp{
          .left = Expression::make<Kind::Star>(ast::Star{}), .right = std::move(pattern)});
    } else {
      TESSORAN_TRY(inner, parse_star_modifiers(*this, std::nullopt, {}));
    }
    TESSORAN_TRY_VOID(expect(T::RBrace));
    return Expression::make<Kind::BracedWildcard>(std::move(inner));
  }
  // Looks three tokens ahead before consuming anything, so a brace that opens with a qualified
  // name but no star can still be read as a map key.
  if ((check(T::Identifier) || check(T::Var)) && check_next(T::Dot) && check_at(2, T::Star)) {
    TESSORAN_TRY(ast::Identifier table, parse_identifier_or_keyword());
    TESSORAN_TRY_VOID(expect(T::Dot));
    TESSORAN_TRY_VOID(expect(T::Star));
    TESSORAN_TRY(Expression star, parse_star_modifiers(*this, std::move(table), {}));
    TESSORAN_TRY_VOID(expect(T::RBrace));
    return Expression::make<Kind::BracedWildcard>(std::move(star));
  }
  std::vector<Expression> keys;
  std::vector<Expression> values;
  // Needs at least one pair, since {} has already returned above. Each round pushes one key and
  // one value, so the lists stay equal in length.
  for (;;) {
    TESSORAN_TRY(Expression key, parse_expression());
    TESSORAN_TRY_VOID(expect(T::Colon));
    TESSORAN_TRY(Expression value, parse_expression());
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
    // The comma is consumed before the brace is tested, which lets {'a': 1,} end after one pair.
    if (!match_token(T::Comma) || check(T::RBrace)) break;
  }
  TESSORAN_TRY_VOID(expect(T::RBrace));
  return parse_cast_postfix(brace_map(std::move(keys), std::move(values), false));
}

// ROW has no node kind of its own here: it becomes a function call named ROW, with an empty
// argument list for ROW().
Result<Expression> Parser::parse_row_constructor() {
  advance();  // ROW
  TESSORAN_TRY_VOID(expect(T::LParen));
  std::vector<Expression> args;
  if (!check(T::RParen)) {
    TESSORAN_TRY(args, parse_expression_list());
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return parse_window_suffixes(build::function("ROW", std::move(args)));
}

// An empty result means that no typed constructor starts here and no token was consumed, so the
// caller can try another reading. Errors are returned only once a form has been recognised by the
// token after the word.
Result<OptExpr> Parser::parse_typed_constructor() {
  // Saved before advancing, because both the type parser and the STRUCT and ARRAY tests below
  // still need the word.
  std::string word = upper_text(peek().text);
  if (check_next(T::Lt)) {
    advance();
    TESSORAN_TRY(ast::DataType type, parse_nested_type(word));
    if (check(T::LParen) && word == "STRUCT") {
      advance();
      std::vector<Expression> items;
      if (!check(T::RParen)) {
        TESSORAN_TRY(items, parse_aliased_arguments());
      }
      TESSORAN_TRY_VOID(expect(T::RParen));
      std::vector<std::pair<ast::Optional<std::string>, Expression>> fields;
      // Fields are added without names; each item goes in whole, in source order, as
      // parse_aliased_arguments returned it.
      for (Expression& item : items) fields.emplace_back(std::nullopt, std::move(item));
      Expression value = Expression::make<Kind::Struct>(ast::Struct{.fields = std::move(fields)});
      TESSORAN_TRY(Expression cast, parse_cast_postfix(cast_to(std::move(value), std::move(type))));
      return OptExpr(std::move(cast));
    }
    // The parenthesised spelling yields the same tree as ARRAY<T>[...]: an Array under a cast to
    // the parsed type.
    if (check(T::LParen) && word == "ARRAY") {
      advance();
      std::vector<Expression> elements;
      if (!check(T::RParen)) {
        do {
          TESSORAN_TRY(Expression element, parse_expression());
          elements.push_back(std::move(element));
        } while (match_token(T::Comma));
      }
      TESSORAN_TRY_VOID(expect(T::RParen));
      Expression value =
          Expression::make<Kind::Array>(ast::Array{.expressions = std::move(elements)});
      TESSORAN_TRY(Expression cast, parse_cast_postfix(cast_to(std::move(value), std::move(type))));
      return OptExpr(std::move(cast));
    }
    // Open to any type word, not just ARRAY. An empty pair of brackets gives a cast of an empty
    // array.
    if (!check(T::LParen) && match_token(T::LBracket)) {
      std::vector<Expression> elements;
      if (!check(T::RBracket)) {
        TESSORAN_TRY(elements, parse_expression_list());
      }
      TESSORAN_TRY_VOID(expect(T::RBracket));
      Expression value =
          Expression::make<Kind::Array>(ast::Array{.expressions = std::move(elements)});
      TESSORAN_TRY(Expression cast, parse_cast_postfix(cast_to(std::move(value), std::move(type))));
      return OptExpr(std::move(cast));
    }
    // With no value list after it, the type stands as an expression by itself, and the token that
    // follows is left unread.
    return OptExpr(Expression::make<Kind::DataType>(std::move(type)));
  }
  if (word == "MAP" && check_next(T::LBrace)) {
    // Steps over MAP and the brace together; the condition above has already checked both.
    current += 2;
    std::vector<Expression> keys;
    std::vector<Expression> values;
    if (!match_token(T::RBrace)) {
      for (;;) {
        // The key is read as a primary here, whereas the plain brace map takes a full expression.
        TESSORAN_TRY(Expression key, parse_primary());
        TESSORAN_TRY_VOID(expect(T::Colon));
        TESSORAN_TRY(Expression value, parse_expression());
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
        if (!match_token(T::Comma) || check(T::RBrace)) break;
      }
      TESSORAN_TRY_VOID(expect(T::RBrace));
    }
    TESSORAN_TRY(Expression map,
                 parse_cast_postfix(brace_map(std::move(keys), std::move(values), true)));
    return OptExpr(std::move(map));
  }
  return OptExpr();
}

}  // namespace tessoran
