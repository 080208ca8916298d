// Small node builders shared by the parser's routines.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"

namespace tessoran::build {

using ast::Expression;
using ast::Kind;

inline ast::Identifier identifier(std::string name, bool quoted = false) {
  return ast::Identifier{.name = std::move(name), .quoted = quoted};
}

// The builders below build each record inside its node from the fields given (in the record's
// field order), so each text or name moves once, into the record: short texts sit in the
// string's inline buffer, so every further move would copy them.
inline Expression identifier_expr(std::string name, bool quoted = false) {
  return Expression::emplace<Kind::Identifier>(std::move(name), quoted);
}

inline Expression column(ast::Identifier&& name,
                         std::optional<ast::Identifier> table = std::nullopt,
                         std::vector<std::string> trailing_comments = {}) {
  return Expression::emplace<Kind::Column>(std::move(name), std::move(table), false,
                                           std::move(trailing_comments));
}

// A qualified column: the table's name moves straight into the record.
inline Expression column(ast::Identifier&& name, ast::Identifier&& table,
                         std::vector<std::string> trailing_comments = {}) {
  return Expression::emplace<Kind::Column>(std::move(name), std::move(table), false,
                                           std::move(trailing_comments));
}

inline Expression literal(ast::LiteralKind kind, std::string text) {
  return Expression::emplace<Kind::Literal>(kind, std::move(text));
}

inline Expression string_literal(std::string text) {
  return Expression::emplace<Kind::Literal>(ast::LiteralKind::String, std::move(text));
}

inline Expression number_literal(std::string text) {
  return Expression::emplace<Kind::Literal>(ast::LiteralKind::Number, std::move(text));
}

inline Expression boolean(bool value) {
  return Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = value});
}

// A node of one of the `BinaryOp` operator kinds, comment lists given or empty.
inline Expression binary(Kind kind, Expression left, Expression right,
                         std::vector<std::string> left_comments = {},
                         std::vector<std::string> operator_comments = {},
                         std::vector<std::string> trailing_comments = {}) {
  Expression e =
      Expression::emplace<Kind::Add>(std::move(left), std::move(right), std::move(left_comments),
                                     std::move(operator_comments), std::move(trailing_comments));
  e.retag(kind);
  return e;
}

// A node of one of the `UnaryOp` kinds (Not, Neg, BitwiseNot).
inline Expression unary(Kind kind, Expression operand) {
  Expression e = Expression::emplace<Kind::Not>(std::move(operand));
  e.retag(kind);
  return e;
}

// A plain call: no DISTINCT, no comments, written with parentheses unless `no_parens`.
inline Expression function(std::string name, std::vector<Expression> args, bool no_parens = false) {
  return Expression::make<Kind::Function>(
      ast::Function{.name = std::move(name), .args = std::move(args), .no_parens = no_parens});
}

}  // namespace tessoran::build
