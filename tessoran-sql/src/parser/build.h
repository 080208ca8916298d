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

// The builders below move each text or name they are given once, into the record: short texts
// sit in the string's inline buffer, so every further move would copy them.
inline Expression identifier_expr(std::string name, bool quoted = false) {
  return Expression::make<Kind::Identifier>(
      ast::Identifier{.name = std::move(name), .quoted = quoted});
}

inline Expression column(ast::Identifier&& name,
                         std::optional<ast::Identifier> table = std::nullopt,
                         std::vector<std::string> trailing_comments = {}) {
  return Expression::make<Kind::Column>(
      ast::Column{.name = std::move(name),
                  .table = std::move(table),
                  .join_mark = false,
                  .trailing_comments = std::move(trailing_comments)});
}

inline Expression literal(ast::LiteralKind kind, std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal{.kind = kind, .text = std::move(text)});
}

inline Expression string_literal(std::string text) {
  return Expression::make<Kind::Literal>(
      ast::Literal{.kind = ast::LiteralKind::String, .text = std::move(text)});
}

inline Expression number_literal(std::string text) {
  return Expression::make<Kind::Literal>(
      ast::Literal{.kind = ast::LiteralKind::Number, .text = std::move(text)});
}

// A node of one of the `BinaryOp` operator kinds, comment lists given or empty.
inline Expression binary(Kind kind, Expression left, Expression right,
                         std::vector<std::string> left_comments = {},
                         std::vector<std::string> operator_comments = {},
                         std::vector<std::string> trailing_comments = {}) {
  Expression e =
      Expression::make<Kind::Add>(ast::BinaryOp{.left = std::move(left),
                                                .right = std::move(right),
                                                .left_comments = std::move(left_comments),
                                                .operator_comments = std::move(operator_comments),
                                                .trailing_comments = std::move(trailing_comments)});
  e.retag(kind);
  return e;
}

// A node of one of the `UnaryOp` kinds (Not, Neg, BitwiseNot).
inline Expression unary(Kind kind, Expression operand) {
  Expression e = Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(operand)});
  e.retag(kind);
  return e;
}

// A plain call: no DISTINCT, no comments, written with parentheses unless `no_parens`.
inline Expression function(std::string name, std::vector<Expression> args, bool no_parens = false) {
  return Expression::make<Kind::Function>(
      ast::Function{.name = std::move(name), .args = std::move(args), .no_parens = no_parens});
}

}  // namespace tessoran::build
