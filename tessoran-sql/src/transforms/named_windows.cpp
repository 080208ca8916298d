// Named windows inlined into the window functions that name them, and names for anonymous
// FROM aliases that carry a column list.
#include <string>
#include <unordered_map>

#include "generator/text_case.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;
using WindowTable = std::unordered_map<std::string, const ast::NamedWindow*>;

// Parts the function states itself win over the definition.
Expression inline_window_references(Expression e, const WindowTable& windows) {
  if (auto* alias = e.try_get<Kind::Alias>()) {
    alias->this_ = inline_window_references(std::move(alias->this_), windows);
    return e;
  }
  auto* function = e.try_get<Kind::WindowFunction>();
  if (!function || !function->over.window_name) return e;
  const auto found = windows.find(gen::to_lower(function->over.window_name->name));
  if (found == windows.end()) return e;
  const ast::Over& spec = found->second->spec;
  ast::Over& over = function->over;
  if (over.partition_by.empty() && !spec.partition_by.empty()) {
    over.partition_by = std::vector<Expression>(spec.partition_by);
  }
  if (over.order_by.empty() && !spec.order_by.empty()) {
    over.order_by = std::vector<ast::Ordered>(spec.order_by);
  }
  if (!over.frame && spec.frame) over.frame = spec.frame;
  over.window_name.reset();
  return e;
}

}  // namespace

Result<Expression> inline_named_windows(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || !select->windows) return statement;
  std::vector<ast::NamedWindow> definitions = std::move(*select->windows);
  select->windows.reset();
  WindowTable windows;
  for (const ast::NamedWindow& w : definitions) windows[gen::to_lower(w.name.name)] = &w;
  for (Expression& e : select->expressions) e = inline_window_references(std::move(e), windows);
  // The WINDOW clause is gone, so ORDER BY items that name a window are resolved as well.
  if (select->order_by) {
    for (ast::Ordered& item : select->order_by->expressions) {
      item.this_ = inline_window_references(std::move(item.this_), windows);
    }
  }
  return statement;
}

Result<Expression> name_anonymous_table_aliases(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || !select->from) return statement;
  unsigned next = 0;
  for (Expression& source : select->from->expressions) {
    auto* alias = source.try_get<Kind::Alias>();
    if (!alias || !alias->alias.name.empty() || alias->column_aliases.empty()) continue;
    alias->alias = nodes::name("_t" + std::to_string(next++));
  }
  return statement;
}

}  // namespace tessoran::transforms
