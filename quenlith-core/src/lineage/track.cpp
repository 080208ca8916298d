// Lineage across a set of queries: per statement the tables read and written and the column
// edges, then the order tables are built in and every column a source column flows into.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "ast/all.h"
#include "ast/kind_ops.h"
#include "general_parser/parse.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/lineage/lineage.h"
#include "tessoran/big_stack.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

constexpr std::string_view kOutputTable = "_output";
constexpr std::string_view kUnknownTable = "_unknown";
constexpr std::string_view kSubqueryTable = "(subquery)";

bool is_aggregate_name(std::string_view name) {
  const std::string upper = unicode_upper(name);
  for (std::string_view aggregate : {"SUM", "AVG", "MIN", "MAX", "COUNT", "STDDEV", "VARIANCE"})
    if (upper == aggregate) return true;
  return false;
}

bool is_function_call(const Expression& e) {
  return general_parser::kind_group(e.kind()).starts_with("func") && !e.is(Kind::Cast);
}

class StatementLineage {
 public:
  StatementLineage(const SchemaDefinition& schema, QueryLineage& record)
      : schema_(schema), record_(record) {}

  // For every edge, the position of the output column it feeds within its SELECT list (the
  // further branches of a set operation count their own lists).
  const std::vector<std::size_t>& edge_positions() const { return edge_positions_; }

  void walk_body(const Expression& e, std::string_view target, std::vector<std::string>& outputs) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    switch (e.kind()) {
      case Kind::Select: analyse_select(e.get<Kind::Select>(), target, outputs); break;
      case Kind::Subquery: walk_body(e.get<Kind::Subquery>().this_, target, outputs); break;
      case Kind::Paren: walk_body(e.get<Kind::Paren>().this_, target, outputs); break;
      case Kind::Union:
        walk_set(e.get<Kind::Union>().left, e.get<Kind::Union>().right, target, outputs);
        break;
      case Kind::Intersect:
        walk_set(e.get<Kind::Intersect>().left, e.get<Kind::Intersect>().right, target, outputs);
        break;
      case Kind::Except:
        walk_set(e.get<Kind::Except>().left, e.get<Kind::Except>().right, target, outputs);
        break;
      default: break;
    }
    --depth_;
  }

 private:
  void walk_set(const Expression& left, const Expression& right, std::string_view target,
                std::vector<std::string>& outputs) {
    walk_body(left, target, outputs);
    std::vector<std::string> dropped;  // the output names are the left side's
    walk_body(right, target, dropped);
  }

  void add_from_item(const Expression& item) {
    if (!item) return;
    if (item.is(Kind::Table)) {
      const auto& table = item.get<Kind::Table>();
      record_.source_tables.push_back(table.name.name);
      if (table.alias) aliases_.insert_or_assign(table.alias->name, table.name.name);
    } else if (item.is(Kind::Subquery)) {
      const auto& sub = item.get<Kind::Subquery>();
      collect_source_tables(sub.this_);
      if (sub.alias) aliases_.insert_or_assign(sub.alias->name, std::string(kSubqueryTable));
    }
  }

  void collect_source_tables(const Expression& e) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    switch (e.kind()) {
      case Kind::Select: {
        const auto& select = e.get<Kind::Select>();
        if (select.from)
          for (const Expression& item : select.from->expressions) add_from_item(item);
        for (const ast::Join& join : select.joins) add_from_item(join.this_);
        break;
      }
      case Kind::Subquery: collect_source_tables(e.get<Kind::Subquery>().this_); break;
      case Kind::Paren: collect_source_tables(e.get<Kind::Paren>().this_); break;
      case Kind::Union:
        collect_source_tables(e.get<Kind::Union>().left);
        collect_source_tables(e.get<Kind::Union>().right);
        break;
      case Kind::Intersect:
        collect_source_tables(e.get<Kind::Intersect>().left);
        collect_source_tables(e.get<Kind::Intersect>().right);
        break;
      case Kind::Except:
        collect_source_tables(e.get<Kind::Except>().left);
        collect_source_tables(e.get<Kind::Except>().right);
        break;
      default: break;
    }
    --depth_;
  }

  std::string resolve_alias(const std::string& name) const {
    const auto found = aliases_.find(name);
    return found == aliases_.end() ? name : found->second;
  }

  void expand_table(const std::string& table, std::string_view target,
                    std::vector<std::string>& outputs) {
    const auto columns = schema_.column_names(table);
    if (!columns) return;
    for (std::string_view column : *columns) {
      outputs.emplace_back(column);
      add_edge({{table, std::string(column)}, {std::string(target), std::string(column)}, "direct"},
               outputs);
    }
  }

  void analyse_select(const ast::Select& select, std::string_view target,
                      std::vector<std::string>& outputs) {
    if (select.from)
      for (const Expression& item : select.from->expressions) add_from_item(item);
    for (const ast::Join& join : select.joins) add_from_item(join.this_);
    int computed = 0;
    for (const Expression& item : select.expressions) {
      if (!item) continue;
      if (item.is(Kind::Star)) {
        const auto& star = item.get<Kind::Star>();
        if (star.table) {
          const std::string table = resolve_alias(star.table->name);
          if (schema_.column_names(table))
            expand_table(table, target, outputs);
          else
            outputs.push_back(star.table->name + ".*");
        } else if (record_.source_tables.empty()) {
          outputs.emplace_back("*");
        } else {
          const std::vector<std::string> tables = record_.source_tables;  // as collected so far
          for (const std::string& table : tables) expand_table(table, target, outputs);
        }
        continue;
      }
      std::string name;
      const Expression* value = &item;
      if (item.is(Kind::Alias)) {
        name = item.get<Kind::Alias>().alias.name;
        value = &item.get<Kind::Alias>().this_;
      } else if (item.is(Kind::Column)) {
        name = item.get<Kind::Column>().name.name;
      } else {
        name = "col" + std::to_string(++computed);
      }
      outputs.push_back(name);
      std::vector<ColumnRef> references;
      collect_references(*value, references);
      const std::string type = transform_type(*value);
      for (ColumnRef& reference : references)
        add_edge({std::move(reference), {std::string(target), name}, type}, outputs);
    }
  }

  // An edge into the output column just appended to `outputs`.
  void add_edge(TrackEdge edge, const std::vector<std::string>& outputs) {
    record_.edges.push_back(std::move(edge));
    edge_positions_.push_back(outputs.size() - 1);
  }

  static std::string transform_type(const Expression& e) {
    if (e.is(Kind::Column)) return "direct";
    const Expression* call = &e;
    if (call->is(Kind::WindowFunction)) call = &call->get<Kind::WindowFunction>().this_;
    if (*call && call->is(Kind::Function) && is_aggregate_name(call->get<Kind::Function>().name))
      return "aggregate";
    if (*call && call->kind() != Kind::Function && is_aggregate_name(ast::kind_name(call->kind())))
      return "aggregate";
    return "transform";
  }

  void collect_references(const Expression& e, std::vector<ColumnRef>& out) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    if (e.is(Kind::Column)) {
      const auto& column = e.get<Kind::Column>();
      if (column.table)
        out.push_back({resolve_alias(column.table->name), column.name.name});
      else
        out.push_back({std::string(kUnknownTable), column.name.name});
    } else if (e.holds<ast::BinaryOp>() && !e.is(Kind::PropertyEQ)) {
      collect_references(e.as<ast::BinaryOp>().left, out);
      collect_references(e.as<ast::BinaryOp>().right, out);
    } else if (e.holds<ast::UnaryOp>()) {
      collect_references(e.as<ast::UnaryOp>().this_, out);
    } else if (e.is(Kind::Cast)) {
      collect_references(e.get<Kind::Cast>().this_, out);
    } else if (e.is(Kind::Paren)) {
      collect_references(e.get<Kind::Paren>().this_, out);
    } else if (e.is(Kind::Case)) {
      const auto& c = e.get<Kind::Case>();
      if (c.operand) collect_references(*c.operand, out);
      for (const auto& [condition, result] : c.whens) {
        collect_references(condition, out);
        collect_references(result, out);
      }
      if (c.else_) collect_references(*c.else_, out);
    } else if (e.is(Kind::WindowFunction)) {
      collect_references(e.get<Kind::WindowFunction>().this_, out);  // OVER is not read
    } else if (is_function_call(e)) {
      // The call's arguments; stars, named arguments and clauses are not values read.
      void* payload = const_cast<void*>(e.raw());
      if (payload) {
        std::vector<const Expression*> arguments;
        ast::ops_of(e.kind()).each_child(
            payload,
            [](void* ctx, Expression& child) {
              static_cast<std::vector<const Expression*>*>(ctx)->push_back(&child);
            },
            &arguments);
        for (const Expression* argument : arguments)
          if (*argument && !argument->is(Kind::Star) && !argument->is(Kind::PropertyEQ) &&
              !argument->is(Kind::NamedArgument) && !argument->is(Kind::Window) &&
              !argument->is(Kind::Filter))
            collect_references(*argument, out);
      }
    }
    --depth_;
  }

  const SchemaDefinition& schema_;
  QueryLineage& record_;
  std::vector<std::size_t> edge_positions_;
  std::map<std::string, std::string> aliases_;
  tessoran::StackGuard guard_;
  unsigned depth_ = 0;
};

void remove_repeats(std::vector<std::string>& names) {
  std::set<std::string> seen;
  std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
}

QueryLineage query_lineage(const Expression& query, const std::optional<std::string>& target,
                           const SchemaDefinition& schema,
                           std::vector<std::size_t>* edge_positions = nullptr) {
  QueryLineage record;
  StatementLineage lineage(schema, record);
  lineage.walk_body(query, target ? *target : kOutputTable, record.output_columns);
  if (edge_positions) *edge_positions = lineage.edge_positions();
  remove_repeats(record.source_tables);
  if (target) record.target_tables.push_back(*target);
  return record;
}

QueryLineage statement_lineage(const Expression& statement, const SchemaDefinition& schema) {
  switch (statement.kind()) {
    case Kind::Select:
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
    case Kind::Subquery:
    case Kind::Paren: return query_lineage(statement, std::nullopt, schema);
    case Kind::Insert: {
      const auto& insert = statement.get<Kind::Insert>();
      const std::string target = insert.table.name.name;
      std::vector<std::size_t> positions;
      QueryLineage record =
          insert.query ? query_lineage(*insert.query, target, schema, &positions) : QueryLineage{};
      if (std::find(record.target_tables.begin(), record.target_tables.end(), target) ==
          record.target_tables.end())
        record.target_tables.push_back(target);
      // A listed column receives the output at its position, whatever number of edges feed it.
      for (std::size_t j = 0; j < record.edges.size(); ++j)
        if (positions[j] < insert.columns.size())
          record.edges[j].target = {target, insert.columns[positions[j]].name};
      return record;
    }
    case Kind::CreateTable: {
      const auto& create = statement.get<Kind::CreateTable>();
      const std::string target = create.name.name.name;
      if (create.as_select) return query_lineage(*create.as_select, target, schema);
      QueryLineage record;
      record.target_tables.push_back(target);
      return record;
    }
    default: return {};
  }
}

std::vector<std::string> dependency_order(const std::vector<QueryLineage>& records) {
  std::set<std::string> names;
  std::map<std::string, std::set<std::string>> depends_on;
  for (const QueryLineage& record : records) {
    names.insert(record.source_tables.begin(), record.source_tables.end());
    names.insert(record.target_tables.begin(), record.target_tables.end());
    for (const std::string& source : record.source_tables)
      for (const std::string& target : record.target_tables)
        if (source != target) depends_on[target].insert(source);
  }
  std::vector<std::string> order;
  std::set<std::string> finished, visiting;
  // Iterative depth-first visit: long chains of tables must not exhaust the stack.
  for (const std::string& root : names) {
    if (finished.contains(root)) continue;
    std::vector<std::pair<std::string, bool>> stack{{root, false}};
    while (!stack.empty()) {
      auto [table, done] = stack.back();
      stack.pop_back();
      if (done) {
        visiting.erase(table);
        if (finished.insert(table).second) order.push_back(table);
        continue;
      }
      if (finished.contains(table) || visiting.contains(table)) continue;
      visiting.insert(table);
      stack.push_back({table, true});
      const auto deps = depends_on.find(table);
      if (deps == depends_on.end()) continue;
      for (auto it = deps->second.rbegin(); it != deps->second.rend(); ++it)
        if (!finished.contains(*it) && !visiting.contains(*it)) stack.push_back({*it, false});
    }
  }
  return order;
}

std::vector<ImpactEntry> impact_map(const std::vector<QueryLineage>& records) {
  std::map<ColumnRef, std::set<ColumnRef>> targets;
  for (const QueryLineage& record : records)
    for (const TrackEdge& edge : record.edges) targets[edge.source].insert(edge.target);
  std::vector<ImpactEntry> out;
  for (const auto& [source, direct] : targets) {
    std::set<ColumnRef> visited, affected;
    std::vector<ColumnRef> stack{source};
    while (!stack.empty()) {
      const ColumnRef top = stack.back();
      stack.pop_back();
      if (!visited.insert(top).second) continue;
      const auto next = targets.find(top);
      if (next == targets.end()) continue;
      for (const ColumnRef& target : next->second) {
        affected.insert(target);
        stack.push_back(target);
      }
    }
    if (!affected.empty())
      out.push_back({source, std::vector<ColumnRef>(affected.begin(), affected.end())});
  }
  return out;
}

}  // namespace

Result<TrackLineageResult> track_query_lineage(const std::vector<std::string>& queries,
                                               const SchemaDefinition& schema) {
  TrackLineageResult result;
  std::optional<std::string> failure;
  auto ran = general_parser::run_on_big_stack("track-lineage", [&] {
    const general_parser::ParseOptions options{};
    for (std::size_t i = 0; i < queries.size(); ++i) {
      auto statements = general_parser::parse_statements(queries[i], options);
      if (!statements) {
        failure = "Failed to parse query " + std::to_string(i + 1) + ": " + statements.error();
        return;
      }
      for (const Expression& statement : *statements)
        if (statement) result.queries.push_back(statement_lineage(statement, schema));
    }
  });
  if (!ran) return error(ran.error());
  if (failure) return error(std::move(*failure));
  result.dependency_order = dependency_order(result.queries);
  result.impact_map = impact_map(result.queries);
  return result;
}

}  // namespace quenlith
