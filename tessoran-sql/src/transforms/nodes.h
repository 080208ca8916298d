// Builders of the plain nodes the statement passes make: no comments, names unquoted, every
// other field empty, absent or false.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/build.h"
#include "ast/clauses.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"

namespace tessoran::transforms::nodes {

using ast::Expression;
using ast::Kind;

inline ast::Identifier name(std::string_view text) { return ast::Identifier::new_(text); }

inline Expression number(std::string_view digits) {
  return Expression::make<Kind::Literal>(ast::Literal::number(std::string(digits)));
}

inline Expression column(std::string_view text) {
  return Expression::make<Kind::Column>(ast::Column{.name = name(text)});
}

inline Expression binary(Kind op, Expression left, Expression right) {
  Expression e = Expression::make<Kind::And>(
      ast::BinaryOp{.left = std::move(left), .right = std::move(right)});
  e.retag(op);
  return e;
}

inline Expression paren(Expression inner) {
  return Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(inner)});
}

inline Expression alias(Expression inner, ast::Identifier as) {
  return Expression::make<Kind::Alias>(
      ast::Alias{.this_ = std::move(inner), .alias = std::move(as)});
}

inline Expression function(std::string_view fn, std::vector<Expression> args) {
  return Expression::make<Kind::Function>(ast::new_function(fn, std::move(args)));
}

inline Expression subquery(Expression query, std::optional<ast::Identifier> as = std::nullopt) {
  return Expression::make<Kind::Subquery>(
      ast::Subquery{.this_ = std::move(query), .alias = std::move(as)});
}

// SELECT projections [FROM sources] [WHERE condition].
inline Expression select(std::vector<Expression> projections, std::vector<Expression> sources,
                         ast::OptExpr condition = {}) {
  ast::Select s;
  s.expressions = std::move(projections);
  if (!sources.empty()) s.from = ast::From{.expressions = std::move(sources)};
  if (condition) s.where_clause = ast::Where{.this_ = condition.take()};
  return Expression::make<Kind::Select>(std::move(s));
}

// [NOT] EXISTS over a query, held directly as the parser holds it (a subquery node in between
// would be written with a second pair of parentheses).
inline Expression exists(Expression query, bool negated = false) {
  return Expression::make<Kind::Exists>(ast::Exists{.this_ = std::move(query), .not_ = negated});
}

// The writer puts a tree out as it stands, so an operand that binds more loosely than the
// operator it is put under gets parentheses here: OR under AND, AND or OR under NOT.
inline Expression as_and_operand(Expression e) {
  return e.is(Kind::Or) ? paren(std::move(e)) : std::move(e);
}
inline Expression as_not_operand(Expression e) {
  return e.is(Kind::Or) || e.is(Kind::And) ? paren(std::move(e)) : std::move(e);
}

// `existing AND added`, or `added` alone when there is no condition yet.
inline void and_into(ast::Optional<ast::Where>& where, Expression added) {
  if (!where) {
    where = ast::Where{.this_ = std::move(added)};
  } else {
    where->this_ = binary(Kind::And, as_and_operand(std::move(where->this_)),
                          as_and_operand(std::move(added)));
  }
}

}  // namespace tessoran::transforms::nodes
