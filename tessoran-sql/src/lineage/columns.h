// The name-level questions the lineage asks of a syntax tree: the output name of a projection and
// of a query, the dotted name of a table, and the columns an expression's value is computed from.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ast/names.h"

namespace tessoran::column_lineage {

// The name a projection is known by outside its query: "*" for a star, the alias, the column's
// name without its qualifier; none for other expressions.
std::optional<std::string> lineage_output_name(const ast::Expression& projection);

bool is_set_operation(const ast::Expression& e);
// SUM, COUNT, EXTRACT, SUBSTRING and every other call the parser gives a kind of its own.
bool is_typed_call(ast::Kind k);
// The left and right operands of a set operation, read as queries: a parenthesised operand is
// the query inside its parentheses.
const ast::Expression& set_operation_left(const ast::Expression& op);
const ast::Expression& set_operation_right(const ast::Expression& op);
// The query reached from `query` through the left operands of set operations (and, with
// `through_ctes`, through the bodies of CTE nodes).
const ast::Expression& leftmost_query(const ast::Expression& query, bool through_ctes);

// The output names of the leftmost SELECT of a query (through set operations and CTE nodes),
// skipping the projections without one; empty when that query is no SELECT.
std::vector<std::string> lineage_select_column_names(const ast::Expression& query);

// catalog.schema.name of a table, leaving out absent or empty parts; never the alias.
std::string lineage_qualified_name(const ast::TableRef& table);

// A query nested in an expression: the body of a scalar subquery (`scalar`), the query of an IN
// or of an EXISTS.
struct NestedQuery {
  const ast::Expression* query;
  bool scalar;
};
// The queries nested in an expression at any depth of its operands, in pre-order (an IN's operand
// before its query), without looking inside them.
std::vector<NestedQuery> lineage_nested_queries(const ast::Expression& root);

struct ColumnReference {
  std::string name;
  ast::Optional<ast::Identifier> qualifier;
};

// Appends the column references an expression's value is computed from, in walking order (a
// column referenced twice comes twice). Typed calls (SUM, EXTRACT, SUBSTRING ...) give the columns
// of all their operands; a window function its own operands, or its PARTITION BY and ORDER BY when
// it reads none; subqueries, IN, EXISTS, LIKE and other predicates give none. With
// `value_columns_only`, the columns that only choose a value (CASE operand and conditions, the
// first argument of IFF and DECODE) are left out.
void lineage_collect_columns(const ast::Expression& expression, std::vector<ColumnReference>& out,
                             bool value_columns_only);

}  // namespace tessoran::column_lineage
