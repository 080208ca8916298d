#include "ast/operator_binding.h"

namespace tessoran::ast {

namespace {

constexpr int kComparison = 3;
// Binds tighter than comparisons in every dialect, but against arithmetic and the other such
// operators in an order that differs between them.
constexpr int kUnordered = 100;

// Higher binds tighter; 0 for anything that is not an infix operator.
int binding_level(Kind kind) {
  switch (kind) {
    case Kind::Or: return 1;
    case Kind::And: return 2;
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::NullSafeEq:
    case Kind::NullSafeNeq: return kComparison;
    case Kind::Add:
    case Kind::Sub: return 4;
    case Kind::Mul:
    case Kind::Div:
    case Kind::IntDiv:   // written as DIV or // by some dialects
    case Kind::ModFunc:  // written as % by some dialects
    case Kind::Mod: return 5;
    case Kind::Power: return 6;  // written as ** by Teradata
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseAnd:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift:
    case Kind::Concat: return kUnordered;
    default: return 0;
  }
}

bool associative(Kind kind) {
  switch (kind) {
    case Kind::Add:
    case Kind::Mul:
    case Kind::And:
    case Kind::Or:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseAnd:
    case Kind::Concat: return true;
    default: return false;
  }
}

}  // namespace

bool needs_parentheses(Kind parent, Kind operand, bool right) {
  const int inner = binding_level(operand);
  const int outer = binding_level(parent);
  if (inner == 0 || outer == 0) return false;
  // PostgreSQL reads no comparison as the operand of another (a < b = c is an error).
  if (inner == kComparison && outer == kComparison) return true;
  // Dialects group a chain of powers from the left (PostgreSQL's ^) or from the right.
  if (operand == Kind::Power && parent == Kind::Power) return true;
  if (operand == parent) return right && !associative(parent);
  if (inner == kUnordered || outer == kUnordered) return inner != kUnordered || outer > kComparison;
  return inner < outer || (inner == outer && right);
}

bool prefix_needs_parentheses(Kind prefix, Kind operand) {
  const int inner = binding_level(operand);
  if (prefix == Kind::Not) return inner != 0 && inner < kComparison;
  return inner != 0 && (prefix == Kind::Neg || prefix == Kind::BitwiseNot);
}

}  // namespace tessoran::ast
