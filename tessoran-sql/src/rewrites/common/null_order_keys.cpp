#include "rewrites/common/null_order_keys.h"

#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

bool is_position(const Expression& key) {
  const auto* literal = key.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number &&
         literal->text.find_first_not_of("0123456789") == std::string::npos;
}

// The projection a bare name refers to as an alias (MySQL refuses an expression over the alias
// of an aggregate), or null.
const Expression* aliased_projection(const Expression& key, const ast::Select* select) {
  const auto* column = key.try_get<Kind::Column>();
  if (!select || !column || column->table) return nullptr;
  for (const Expression& projection : select->expressions) {
    const auto* alias = projection.try_get<Kind::Alias>();
    if (alias && alias->alias.name == column->name.name) return &alias->this_;
  }
  return nullptr;
}

// The value a sort key orders by: the key itself, the projection an alias or a position
// (ORDER BY 2) names; null when that cannot be told (a star, a position out of range, no
// projections).
ast::OptExpr sorted_value(const Expression& key, const ast::Select* select) {
  if (const Expression* projection = aliased_projection(key, select)) return projection->clone();
  if (!is_position(key)) return key.clone();
  if (!select) return std::nullopt;
  const std::string& digits = key.get<Kind::Literal>().text;
  if (digits.size() > 6) return std::nullopt;
  const std::size_t at = std::stoul(digits);
  if (at == 0 || at > select->expressions.size()) return std::nullopt;
  const Expression& projection = select->expressions[at - 1];
  if (projection.is(Kind::Star)) return std::nullopt;
  if (const auto* alias = projection.try_get<Kind::Alias>()) return alias->this_.clone();
  return projection.clone();
}

// The ORDER BY of a set operation (UNION, INTERSECT, EXCEPT) names result columns: a position
// there is left as it is.
template <Kind K>
void order_set_operation_nulls(Expression& node, NullKey key) {
  auto& set = node.get<K>();
  if (set.order_by) order_nulls_by_key(set.order_by->expressions, nullptr, key);
}

}  // namespace

void order_nulls_by_key(std::vector<ast::Ordered>& items, const ast::Select* select, NullKey key) {
  bool any = false;
  for (const ast::Ordered& item : items) any = any || item.nulls_first.has_value();
  if (!any) return;
  std::vector<ast::Ordered> out;
  out.reserve(items.size() + 1);
  for (ast::Ordered& item : items) {
    if (item.nulls_first && *item.nulls_first == item.desc) {
      // NULLS FIRST descending or NULLS LAST ascending: `key IS NULL` DESC puts NULLs first,
      // ASC last. A key whose value is unknown (a position over a star) stays as written
      // without the clause, which the target cannot read: its NULLs sort the target's way.
      ast::OptExpr value = sorted_value(item.this_, select);
      if (!value) {
        item.nulls_first.reset();
        out.push_back(std::move(item));
        continue;
      }
      Expression is_null = Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(*value)});
      if (key == NullKey::Case) {
        ast::Case when;
        when.whens.emplace_back(std::move(is_null), make_number("1"));
        when.else_ = make_number("0");
        is_null = Expression::make<Kind::Case>(std::move(when));
      }
      out.push_back(ast::Ordered{.this_ = std::move(is_null), .desc = *item.nulls_first});
    }
    item.nulls_first.reset();
    out.push_back(std::move(item));
  }
  items = std::move(out);
}

void order_nulls_in(Expression& node, NullKey key) {
  switch (node.kind()) {
    case Kind::Select: {
      auto& select = node.get<Kind::Select>();
      if (select.order_by) order_nulls_by_key(select.order_by->expressions, &select, key);
      return;
    }
    case Kind::Subquery:
      if (auto& order = node.get<Kind::Subquery>().order_by)
        order_nulls_by_key(order->expressions, nullptr, key);
      return;
    case Kind::Union: order_set_operation_nulls<Kind::Union>(node, key); return;
    case Kind::Intersect: order_set_operation_nulls<Kind::Intersect>(node, key); return;
    case Kind::Except: order_set_operation_nulls<Kind::Except>(node, key); return;
    case Kind::WindowFunction:
      order_nulls_by_key(node.get<Kind::WindowFunction>().over.order_by, nullptr, key);
      return;
    case Kind::GroupConcat:
      if (auto& order = node.get<Kind::GroupConcat>().order_by)
        order_nulls_by_key(*order, nullptr, key);
      return;
    default: return;
  }
}

}  // namespace tessoran::rewrites
