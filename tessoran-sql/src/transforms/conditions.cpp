// T-SQL has no boolean values: bare values in condition positions become comparisons. StarRocks
// DELETE cannot read BETWEEN: it is spelled out as two comparisons.
#include "ast/dml.h"
#include "generator/text_case.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"
#include "transforms/predicates.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

// A value standing where a condition is expected, made a condition.
Expression boolean_value_to_condition(Expression e) {
  if (e.empty()) return e;  // left by a failed rewrite; the writer reports it
  const Kind kind = e.kind();
  if (is_predicate(kind)) return e;
  // T-SQL's own REGEXP_LIKE, read as a plain call, is a condition too.
  if (const auto* call = e.try_get<Kind::Function>();
      call != nullptr && gen::iequals(call->name, "REGEXP_LIKE"))
    return e;
  if (kind == Kind::And || kind == Kind::Or) {
    auto& op = e.as<ast::BinaryOp>();
    op.left = boolean_value_to_condition(std::move(op.left));
    op.right = boolean_value_to_condition(std::move(op.right));
    return e;
  }
  if (kind == Kind::Not) {
    auto& op = e.as<ast::UnaryOp>();
    op.this_ = boolean_value_to_condition(std::move(op.this_));
    return e;
  }
  if (auto* paren = e.try_get<Kind::Paren>()) {
    paren->this_ = boolean_value_to_condition(std::move(paren->this_));
    return e;
  }
  if (const auto* boolean = e.try_get<Kind::Boolean>()) {
    return nodes::paren(
        nodes::binary(Kind::Eq, nodes::number("1"), nodes::number(boolean->value ? "1" : "0")));
  }
  return nodes::binary(Kind::Neq, std::move(e), nodes::number("0"));
}

// `@v = expr` in a select list assigns a variable: no truth value.
bool assigns_variable(const Expression& e) {
  const auto* eq = e.try_get<Kind::Eq>();
  if (!eq) return false;
  const ast::Identifier* name = eq->left.try_get<Kind::Identifier>();
  if (const auto* column = eq->left.try_get<Kind::Column>()) name = &column->name;
  return name && name->name.starts_with('@');
}

// A truth value where a value is projected, as 1, 0 or NULL: CASE WHEN p THEN 1 WHEN NOT p THEN
// 0 END, with ELSE 0 where p is never unknown.
Expression truth_as_number(Expression e) {
  const Kind kind = e.kind();
  const bool never_unknown =
      kind == Kind::IsNull || kind == Kind::IsTrue || kind == Kind::IsFalse || kind == Kind::Exists;
  Expression condition = boolean_value_to_condition(std::move(e));
  ast::Case c;
  if (!never_unknown) {
    Expression negated =
        Expression::make<Kind::Not>(ast::UnaryOp{.this_ = nodes::paren(condition.clone())});
    c.whens.emplace_back(std::move(condition), nodes::number("1"));
    c.whens.emplace_back(std::move(negated), nodes::number("0"));
  } else {
    c.whens.emplace_back(std::move(condition), nodes::number("1"));
    c.else_ = nodes::number("0");
  }
  return Expression::make<Kind::Case>(std::move(c));
}

// Value positions (projections, alias bodies, CASE branches, parentheses): a truth value there
// becomes a number, and the WHEN conditions of searched CASE expressions conditions. The WHEN
// entries of a simple CASE are values compared with its operand, not conditions, and stay.
Expression boolean_projection_to_case(Expression e, bool value_position = true) {
  if (e.empty()) return e;
  switch (e.kind()) {
    case Kind::Select:
      for (Expression& p : e.get<Kind::Select>().expressions) {
        p = boolean_projection_to_case(std::move(p));
      }
      return e;
    case Kind::Alias: {
      auto& alias = e.get<Kind::Alias>();
      alias.this_ = boolean_projection_to_case(std::move(alias.this_));
      return e;
    }
    case Kind::Paren: {
      auto& paren = e.get<Kind::Paren>();
      paren.this_ = boolean_projection_to_case(std::move(paren.this_), value_position);
      return e;
    }
    case Kind::Case: {
      auto& c = e.get<Kind::Case>();
      for (auto& [condition, value] : c.whens) {
        condition = boolean_projection_to_case(std::move(condition), false);
        if (!c.operand) condition = boolean_value_to_condition(std::move(condition));
        value = boolean_projection_to_case(std::move(value));
      }
      if (c.else_) c.else_ = boolean_projection_to_case(c.else_.take());
      return e;
    }
    case Kind::And:
    case Kind::Or:
    case Kind::Not: return value_position ? truth_as_number(std::move(e)) : e;
    default:
      return value_position && is_predicate(e.kind()) && !assigns_variable(e)
                 ? truth_as_number(std::move(e))
                 : e;
  }
}

// A spelled-out NOT BETWEEN is an OR and BETWEEN an AND: under AND or NOT they get parentheses,
// since the writer does not add any.
Expression starrocks_delete_condition(Expression e) {
  if (e.empty()) return e;
  const Kind kind = e.kind();
  if (kind == Kind::And || kind == Kind::Or) {
    auto& op = e.as<ast::BinaryOp>();
    op.left = starrocks_delete_condition(std::move(op.left));
    op.right = starrocks_delete_condition(std::move(op.right));
    if (kind == Kind::And && op.left.is(Kind::Or)) op.left = nodes::paren(std::move(op.left));
    if (kind == Kind::And && op.right.is(Kind::Or)) op.right = nodes::paren(std::move(op.right));
    return e;
  }
  if (kind == Kind::Not) {
    auto& op = e.as<ast::UnaryOp>();
    op.this_ = nodes::as_not_operand(starrocks_delete_condition(std::move(op.this_)));
    return e;
  }
  if (auto* paren = e.try_get<Kind::Paren>()) {
    paren->this_ = starrocks_delete_condition(std::move(paren->this_));
    return e;
  }
  auto* between = e.try_get<Kind::Between>();
  if (!between) return e;
  Expression value = starrocks_delete_condition(std::move(between->this_));
  Expression low = starrocks_delete_condition(std::move(between->low));
  Expression high = starrocks_delete_condition(std::move(between->high));
  Expression value_copy = value.clone();
  if (between->not_) {
    return nodes::binary(Kind::Or, nodes::binary(Kind::Lt, std::move(value_copy), std::move(low)),
                         nodes::binary(Kind::Gt, std::move(value), std::move(high)));
  }
  return nodes::binary(Kind::And, nodes::binary(Kind::Gte, std::move(value_copy), std::move(low)),
                       nodes::binary(Kind::Lte, std::move(value), std::move(high)));
}

}  // namespace

Result<Expression> tsql_rewrite_booleans(Expression statement) {
  Expression e = boolean_projection_to_case(std::move(statement));
  if (e.is(Kind::And) || e.is(Kind::Or) || e.is(Kind::Not)) {
    return boolean_value_to_condition(std::move(e));
  }
  if (auto* select = e.try_get<Kind::Select>()) {
    if (select->where_clause) {
      select->where_clause->this_ =
          boolean_value_to_condition(std::move(select->where_clause->this_));
    }
    if (select->having) {
      select->having->this_ = boolean_value_to_condition(std::move(select->having->this_));
    }
  }
  return e;
}

Result<Expression> starrocks_rewrite_delete(Expression statement) {
  auto* del = statement.try_get<Kind::Delete>();
  if (!del || !del->where_clause) return statement;
  del->where_clause->this_ = starrocks_delete_condition(std::move(del->where_clause->this_));
  return statement;
}

}  // namespace tessoran::transforms
