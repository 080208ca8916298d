// Resolution of one output column of a scope into the tree of the columns its value comes from,
// followed through CTEs, derived tables, set-operation branches and scalar subqueries, down to
// columns of tables, stars over sources and references that cannot be followed further.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "ast/expression.h"
#include "lineage/scope.h"
#include "tessoran/error.h"

namespace tessoran::column_lineage {

// Nested resolutions deeper than this fail.
inline constexpr std::size_t kMaxLineageDepth = 50;
// Resolutions one output column may take. Queries whose columns refer to a CTE or derived column
// several times, level after level, make trees that grow exponentially with the nesting; past
// this many the column fails instead.
inline constexpr std::size_t kMaxLineageResolutions = 10000;

// One node of a resolution tree. Its expression and source are nodes of the scope tree it was
// resolved in (which must outlive it), or nodes made for a leaf and held by the node itself.
struct LineageTreeNode {
  // The column's output name, or a made-up one: "q.c" for a qualified reference, "s.*" for a star
  // over one source, "_i" or "?" for an unnamed column.
  std::string name;
  std::vector<LineageTreeNode> children;  // in the order they were resolved
  // The projection, or the column reference or bare star made for a leaf.
  const ast::Expression* expression = nullptr;
  // The query the projection was found in, or for a leaf the source item or the referring query.
  const ast::Expression* source = nullptr;
  ast::Expression made_expression;
  ast::Expression made_source;

  const ast::Expression& expr() const { return expression ? *expression : made_expression; }
  const ast::Expression& src() const { return source ? *source : made_source; }
};

// Which projection to resolve: the first whose output name equals a text, or the one at a
// zero-based position.
struct LineageColumnRef {
  std::variant<std::string, std::size_t> which;

  static LineageColumnRef name(std::string n) { return {std::move(n)}; }
  static LineageColumnRef index(std::size_t i) { return {i}; }
};

// The CTE scopes a lookup by name may return: the CTE children of `scope`, then those of the
// scopes further out, nearest first. Each resolution adds its scope in front of its caller's
// chain, which it reads and never copies.
struct VisibleCtes {
  const Scope* scope = nullptr;
  const VisibleCtes* outer = nullptr;
};

// The resolution tree of one column of `scope`. Fails with a parse error when the query is no
// SELECT or set operation, the column is not there, `depth` exceeds the limit, or the tree
// would take more resolutions than the limit.
Result<LineageTreeNode> lineage_resolve_column(const LineageColumnRef& column, const Scope& scope,
                                               const VisibleCtes* visible, std::size_t depth,
                                               bool value_columns_only);

}  // namespace tessoran::column_lineage
