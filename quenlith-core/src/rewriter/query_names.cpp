/*
 * Reads plain table and column names out of syntax tree nodes for the rewrite rules, giving
 * nothing where a node is not a simple name.
 */
#include "quenlith/rewriter/query_names.h"

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/query.h"

namespace quenlith {

using tessoran::ast::Expression;
using tessoran::ast::Kind;

std::optional<std::string> relation_table_name(const Expression& relation) {
  if (const auto* table = relation.try_get<Kind::Table>()) return table->name.name;
  return std::nullopt;
}

std::optional<std::string> identifier_column_name(const Expression& expression) {
  if (const auto* column = expression.try_get<Kind::Column>()) return column->name.name;
  if (const auto* identifier = expression.try_get<Kind::Identifier>()) return identifier->name;
  return std::nullopt;
}

// Lists FROM items first, then joined tables, in written order and with repeats. Subqueries and
// other relations that are not plain tables are left out, so the result can be empty.
std::vector<std::string> from_table_names(const tessoran::ast::Select& select) {
  std::vector<std::string> names;
  if (select.from) {
    for (const Expression& item : select.from->expressions) {
      if (auto name = relation_table_name(item)) names.push_back(std::move(*name));
    }
  }
  for (const auto& join : select.joins) {
    if (auto name = relation_table_name(join.this_)) names.push_back(std::move(*name));
  }
  return names;
}

}  // namespace quenlith
