// The lineage entry: parses the text, builds the scope tree, resolves every output column and
// flattens each resolution tree into one record per contributing source.
#include "tessoran/lineage.h"

#include <fmt/format.h>

#include <algorithm>

#include "ast/query.h"
#include "generator/generator.h"
#include "lineage/columns.h"
#include "lineage/resolve.h"
#include "lineage/scope.h"
#include "parser/expressions.h"

namespace tessoran {
namespace {

using ast::Expression;
using ast::Kind;
using column_lineage::LineageColumnRef;
using column_lineage::LineageTreeNode;

// A rendering failure gives empty text instead of an error, so the step still takes its place in
// the path and the record is kept.
std::string step_sql(const Expression& e) {
  Result<std::string> text = Generator::render(GeneratorConfig::default_(), e);
  return text ? std::move(*text) : std::string();
}

// "o.total" gives "total" and "orders.*" gives "*"; a name without a dot comes back whole.
std::string after_last_dot(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// The dotted name of the table a star leaf stands over: its source, or the first FROM item of
// the query it was found in.
std::string star_table(const Expression& source) {
  if (source.is(Kind::Table))
    return column_lineage::lineage_qualified_name(source.get<Kind::Table>());
  // A star projection that was given no children is itself the leaf, and its source is then the
  // SELECT around it, so the table has to come from the FROM list. Anything but a plain table in
  // first place gives an empty name.
  if (source.is(Kind::Select)) {
    const auto& from = source.get<Kind::Select>().from;
    if (from && !from->expressions.empty() && from->expressions.front() &&
        from->expressions.front().is(Kind::Table))
      return column_lineage::lineage_qualified_name(from->expressions.front().get<Kind::Table>());
  }
  return {};
}

// Appends the records of one resolution tree. The path runs from the output column down while it
// is built and is reversed by the caller.
void lineage_classify_node(const LineageTreeNode& node, const std::string& name,
                           LineageTransform transform, std::vector<LineageStep> path,
                           bool with_steps, std::vector<LineageNode>& out) {
  // A node with children writes no record of its own: it settles the kind of its step, may raise
  // the transform, and hands both down to the leaves.
  if (!node.children.empty()) {
    const char* kind = "passthrough";
    const Expression& e = node.expr();
    // Two or more inputs count as a computation whatever the expression is, so `a + b AS c` is a
    // transform, and so is a set operation with two resolved branches.
    if (node.children.size() > 1) {
      kind = "transform";
      transform = LineageTransform::Transform;
    } else if (e && e.is(Kind::Alias)) {
      const auto& alias = e.get<Kind::Alias>();
      // `a AS b` is an alias, `a AS a` stays a passthrough, and an alias over anything but a bare
      // column, such as `SUM(a) AS b`, is a transform.
      if (alias.this_ && alias.this_.is(Kind::Column)) {
        if (alias.alias.name != alias.this_.get<Kind::Column>().name.name) {
          kind = "alias";
          // The maximum keeps a Transform found higher up from being lowered to Alias here, which
          // makes the order of the enumerators matter.
          transform = std::max(transform, LineageTransform::Alias);
        }
      } else {
        kind = "transform";
        transform = LineageTransform::Transform;
      }
    }
    // `kind` describes this step alone, while `transform` gathers the strongest change on the way
    // down. The path is taken by value, so siblings never see each other's steps.
    if (with_steps) path.push_back({step_sql(e), kind});
    // Under an output named "*" each child supplies the output name: a child "id" writes records
    // for "id", and a leaf "orders.*" keeps "*". Once a real name is found it stays fixed for
    // everything below.
    for (const LineageTreeNode& child : node.children)
      lineage_classify_node(child, name == "*" ? after_last_dot(child.name) : name, transform, path,
                            with_steps, out);
    return;
  }

  const Expression& e = node.expr();
  const Expression& source = node.src();
  LineageNode record{.output_column = name, .transform = transform};
  const char* kind = nullptr;
  // Stars are tested before the source, because a star leaf can stand over a table and would
  // otherwise be recorded as an ordinary table column.
  if (e && e.is(Kind::Star)) {
    record.table = star_table(source);
    record.column = after_last_dot(node.name);
    record.source_kind = LineageSourceKind::Star;
    kind = "star";
  } else if (e && e.is(Kind::Placeholder)) {
    record.source_kind = LineageSourceKind::Placeholder;
    kind = "placeholder";
  } else if (!source || !source.is(Kind::Table)) {
    if (!e || !e.is(Kind::Column)) return;  // a constant: no source
    // A column that could not be tied to a table keeps only the qualifier written in the query, or
    // an empty table name.
    const auto& column = e.get<Kind::Column>();
    record.table = column.table ? column.table->name : std::string();
    record.column = column.name.name;
    record.source_kind = LineageSourceKind::Unknown;
    kind = "unknown";
  } else {
    // The table name is read from the source and not from the node's name, so `o.total` over
    // `orders AS o` is recorded under `orders`.
    record.table = column_lineage::lineage_qualified_name(source.get<Kind::Table>());
    record.column = after_last_dot(node.name);
    record.source_kind = LineageSourceKind::Table;
    kind = "table";
  }
  record.path = std::move(path);
  if (with_steps) record.path.push_back({step_sql(e), kind});
  out.push_back(std::move(record));
}

void select_lineage(const column_lineage::Scope& root, const ast::Select& select,
                    const LineageSettings& settings, LineageResult& result) {
  for (std::size_t i = 0; i < select.expressions.size(); ++i) {
    // An unnamed projection is called after its zero-based position: in `SELECT a, b + 1` the
    // second one becomes "_1".
    const std::string name =
        column_lineage::lineage_output_name(select.expressions[i]).value_or(fmt::format("_{}", i));
    auto tree = column_lineage::lineage_resolve_column(LineageColumnRef::index(i), root, nullptr, 0,
                                                       settings.value_columns_only);
    if (!tree) {  // only the size limit fails a column at the top
      result.errors.push_back({name, tree.error().to_string()});
      continue;
    }
    // The resolver calls an unnamed projection "?"; the root takes the name used in the records
    // instead.
    tree->name = name;
    lineage_classify_node(*tree, name, LineageTransform::Passthrough, {}, !settings.without_steps,
                          result.nodes);
  }
}

// The leftmost SELECT supplies the output names, and each position is then resolved against the
// root scope, where the resolver visits every branch.
void set_operation_lineage(const column_lineage::Scope& root, const Expression& query,
                           const LineageSettings& settings, LineageResult& result) {
  const Expression& leftmost = column_lineage::leftmost_query(query, true);
  if (!leftmost || !leftmost.is(Kind::Select)) return;
  const auto& projections = leftmost.get<Kind::Select>().expressions;
  for (std::size_t i = 0; i < projections.size(); ++i) {
    const auto name = column_lineage::lineage_output_name(projections[i]);
    // Unnamed projections are skipped but still counted, so in `SELECT a, 1, b UNION ...` the
    // column b is resolved at position 2.
    if (!name) continue;
    auto tree = column_lineage::lineage_resolve_column(LineageColumnRef::index(i), root, nullptr, 0,
                                                       settings.value_columns_only);
    if (tree)
      lineage_classify_node(*tree, *name, LineageTransform::Passthrough, {},
                            !settings.without_steps, result.nodes);
    else
      result.errors.push_back({*name, tree.error().to_string()});
  }
}

}  // namespace

// Failures are reported as entries in `errors`, under "*" when they concern the whole text. Only
// the first statement is analysed.
LineageResult lineage(std::string_view sql, DialectType dialect, const LineageSettings* settings) {
  LineageResult result;
  auto statements = parse_sql_in_dialect(sql, dialect);
  if (!statements) {
    result.errors.push_back({"*", fmt::format("Parse error: {}", statements.error().to_string())});
    return result;
  }
  if (statements->empty()) {
    result.errors.push_back({"*", "No SQL statements found"});
    return result;
  }
  // The scope tree takes over the statement, and the resolution trees point into it, so it has to
  // stay alive until the last record is written.
  const column_lineage::ScopeTree scopes =
      column_lineage::build_scope(std::move(statements->front()));
  if (scopes.too_deep) {
    result.errors.push_back({"*", "Column lineage recursion depth exceeded"});
    return result;
  }
  const LineageSettings chosen = settings ? *settings : LineageSettings{};
  const Expression& statement = *scopes.root.query;
  // Only the kind of query is read from the unwrapped body. Resolution still starts from the root
  // scope, which holds the CTEs. A statement that is neither a SELECT nor a set operation gives an
  // empty result without an error.
  const Expression& query =
      statement && statement.is(Kind::Cte) ? statement.get<Kind::Cte>().this_ : statement;
  if (query && query.is(Kind::Select))
    select_lineage(scopes.root, query.get<Kind::Select>(), chosen, result);
  else if (column_lineage::is_set_operation(query))
    set_operation_lineage(scopes.root, query, chosen, result);
  for (LineageNode& node : result.nodes) std::reverse(node.path.begin(), node.path.end());
  return result;
}

}  // namespace tessoran
