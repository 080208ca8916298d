/*
 * Rewrites an expression tree in place: each child is moved out of its node, walked recursively
 * and put back, and the references reached at the leaves are wrapped in casts. A node kind the
 * walk does not handle comes back whole, so a reference already under a cast stays as it is.
 */
#include "transforms/replace_columns.h"

#include "ast/func1.h"
#include "ast/ops.h"
#include "generator/text_case.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

// The caller reads each kind accepted here as a BinaryOp, so a kind with another payload must not
// be added.
bool is_rebuilt_operator(Kind k) {
  switch (k) {
    case Kind::And:
    case Kind::Or:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte: return true;
    default: return false;
  }
}

Expression cast_if_mapped(Expression ref, std::string_view name, const TypesByName& types) {
  if (types.empty()) return ref;
  const auto found = types.find(gen::to_upper(name));
  if (found == types.end()) return ref;
  return Expression::make<Kind::Cast>(ast::Cast{.this_ = std::move(ref), .to = found->second});
}

}  // namespace

Expression replace_columns_by_name(Expression e, const TypesByName& types) {
  if (e.empty()) return e;
  const Kind kind = e.kind();
  if (kind == Kind::Identifier) {
    // Copied first, since the lookup takes a view of the name and the node holding it is moved
    // away.
    const std::string name = e.get<Kind::Identifier>().name;
    return cast_if_mapped(std::move(e), name, types);
  }
  if (kind == Kind::Column) {
    const auto& column = e.get<Kind::Column>();
    // With X mapped, x is cast but t.x is left alone.
    if (column.table) return e;
    const std::string name = column.name.name;
    return cast_if_mapped(std::move(e), name, types);
  }
  if (is_rebuilt_operator(kind)) {
    auto& op = e.as<ast::BinaryOp>();
    op.left = replace_columns_by_name(std::move(op.left), types);
    op.right = replace_columns_by_name(std::move(op.right), types);
    op.left_comments.clear();
    op.operator_comments.clear();
    op.trailing_comments.clear();
    return e;
  }
  if (auto* paren = e.try_get<Kind::Paren>()) {
    paren->this_ = replace_columns_by_name(std::move(paren->this_), types);
    return e;
  }
  if (auto* call = e.try_get<Kind::Function>()) {
    for (Expression& arg : call->args) arg = replace_columns_by_name(std::move(arg), types);
  }
  return e;
}

}  // namespace tessoran::transforms
