// Lineage across a set of queries: per statement the tables read and written and the column
// edges, then the order tables are built in and every column a source column flows into.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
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

// A CTE, or a view an earlier statement of the batch defined: the tables it reads and, for each
// output column in order, the columns it is computed from with the transform that computes it.
struct Relation {
  std::vector<std::string> source_tables;
  std::vector<std::string> column_order;
  std::map<std::string, std::vector<std::pair<ColumnRef, std::string>>> columns;
};
using RelationMap = std::map<std::string, std::shared_ptr<const Relation>>;

// The names a FROM item may bring into scope: a table, or a CTE or view read through (held for
// the whole statement: a set operation's later branch may still expand an earlier one's star).
struct Binding {
  std::string table;
  std::shared_ptr<const Relation> relation;
};

// The transform of an edge that passes through a CTE or view: the stronger of the two.
std::string combined_transform(const std::string& outer, const std::string& inner) {
  for (std::string_view type : {"aggregate", "transform"})
    if (outer == type || inner == type) return std::string(type);
  return outer;
}

// Names as SQL compares unquoted ones: ASCII letters without regard to case.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

void remove_repeats(std::vector<std::string>& names) {
  std::set<std::string> seen;
  std::erase_if(names, [&](const std::string& name) { return !seen.insert(name).second; });
}

class StatementLineage {
 public:
  // `depth`: the levels of the walks this one runs inside (a CTE's body is walked by a walk of
  // its own), so that the stack guard counts them all.
  StatementLineage(const SchemaDefinition& schema, const RelationMap& views, RelationMap ctes,
                   QueryLineage& record, unsigned depth = 0)
      : schema_(schema), views_(views), ctes_(std::move(ctes)), record_(record), depth_(depth) {}

  // For every edge, the position of the output column it feeds within its SELECT list (the
  // further branches of a set operation count their own lists).
  const std::vector<std::size_t>& edge_positions() const { return edge_positions_; }

  void walk_body(const Expression& e, std::string_view target, std::vector<std::string>& outputs) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    const RelationMap outer_ctes = ctes_;
    add_ctes(query_with(e));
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
    ctes_ = outer_ctes;
    --depth_;
  }

  // The lineage of a query as a relation named `name`, its output columns renamed by `names`
  // when given.
  std::shared_ptr<const Relation> relation_of(const Expression& query, std::string_view name,
                                              const std::vector<std::string>& names) const {
    QueryLineage record;
    StatementLineage lineage(schema_, views_, ctes_, record, depth_ + 1);
    lineage.walk_body(query, name, record.output_columns);
    return relation_from(record, lineage.edge_positions(), names);
  }

  // `record`'s columns as a relation; `positions` places each edge on its output column.
  static std::shared_ptr<const Relation> relation_from(const QueryLineage& record,
                                                       const std::vector<std::size_t>& positions,
                                                       const std::vector<std::string>& names) {
    auto relation = std::make_shared<Relation>();
    relation->source_tables = record.source_tables;
    remove_repeats(relation->source_tables);
    auto name_at = [&](std::size_t position) {
      return position < names.size() ? names[position] : record.output_columns[position];
    };
    for (std::size_t position = 0; position < record.output_columns.size(); ++position) {
      relation->column_order.push_back(name_at(position));
      relation->columns[name_at(position)];
    }
    for (std::size_t j = 0; j < record.edges.size(); ++j)
      relation->columns[name_at(positions[j])].emplace_back(record.edges[j].source,
                                                            record.edges[j].transform_type);
    return relation;
  }

  // Each CTE is read through, in order, so a later one may read an earlier one. Only a
  // recursive CTE's body sees its own name, which reads nothing more.
  void add_ctes(const ast::Optional<ast::With>* with) {
    if (with == nullptr || !*with) return;
    for (const ast::Cte& cte : (*with)->ctes) {
      std::vector<std::string> names;
      for (const ast::Identifier& column : cte.columns) names.push_back(column.name);
      if ((*with)->recursive) ctes_.insert_or_assign(cte.alias.name, std::make_shared<Relation>());
      auto relation = relation_of(cte.this_, cte.alias.name, names);
      ctes_.insert_or_assign(cte.alias.name, std::move(relation));
    }
  }

 private:
  static const ast::Optional<ast::With>* query_with(const Expression& e) {
    switch (e.kind()) {
      case Kind::Select: return &e.get<Kind::Select>().with;
      case Kind::Union: return &e.get<Kind::Union>().with;
      case Kind::Intersect: return &e.get<Kind::Intersect>().with;
      case Kind::Except: return &e.get<Kind::Except>().with;
      default: return nullptr;
    }
  }

  std::shared_ptr<const Relation> find_relation(const ast::TableRef& table) const {
    auto named = [&](const RelationMap& map) -> std::shared_ptr<const Relation> {
      for (const auto& [name, relation] : map)
        if (same_name(name, table.name.name)) return relation;
      return nullptr;
    };
    if (!table.schema && !table.catalog)
      if (auto cte = named(ctes_)) return cte;
    return named(views_);
  }

  // A table read: named in `source_tables` and open to a star.
  void add_source_table(const std::string& table) {
    record_.source_tables.push_back(table);
    star_sources_.push_back({table, {}});
  }
  void walk_set(const Expression& left, const Expression& right, std::string_view target,
                std::vector<std::string>& outputs) {
    walk_body(left, target, outputs);
    std::vector<std::string> dropped;  // the output names are the left side's
    walk_body(right, target, dropped);
  }

  // `own` marks the FROM items of the SELECT being analysed, which its bare column names may
  // belong to.
  void add_from_item(const Expression& item, bool own = false) {
    if (!item) return;
    if (item.is(Kind::Table)) {
      const auto& table = item.get<Kind::Table>();
      Binding binding{table.name.name, find_relation(table)};
      if (binding.relation != nullptr) {
        const Relation& relation = *binding.relation;
        record_.source_tables.insert(record_.source_tables.end(), relation.source_tables.begin(),
                                     relation.source_tables.end());
        star_sources_.push_back(binding);
        aliases_.insert_or_assign(table.name.name, binding);
      } else {
        add_source_table(table.name.name);
      }
      if (table.alias) aliases_.insert_or_assign(table.alias->name, binding);
      if (own) select_sources_.push_back(binding);
    } else if (item.is(Kind::Subquery)) {
      const auto& sub = item.get<Kind::Subquery>();
      collect_source_tables(sub.this_);
      if (sub.alias)
        aliases_.insert_or_assign(sub.alias->name, Binding{std::string(kSubqueryTable)});
      if (own) select_sources_.push_back({std::string(kSubqueryTable)});
    }
  }

  void collect_source_tables(const Expression& e) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    const RelationMap outer_ctes = ctes_;
    add_ctes(query_with(e));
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
    ctes_ = outer_ctes;
    --depth_;
  }

  Binding resolve_alias(const std::string& name) const {
    const auto found = aliases_.find(name);
    return found == aliases_.end() ? Binding{name} : found->second;
  }

  // The columns a star over `source` puts out; false when they are unknown.
  bool expand(const Binding& source, std::string_view target, std::vector<std::string>& outputs) {
    if (source.relation != nullptr) {
      for (const std::string& column : source.relation->column_order) {
        outputs.push_back(column);
        add_edges({{source, column}}, {std::string(target), column}, "direct", outputs);
      }
      return true;
    }
    const auto columns = schema_.column_names(source.table);
    if (!columns) return false;
    for (std::string_view column : *columns) {
      outputs.emplace_back(column);
      add_edge({{source.table, std::string(column)},
                {std::string(target), std::string(column)},
                "direct"},
               outputs);
    }
    return true;
  }

  // Whether `source` has `column`: yes, no, or unknown (a table the schema lacks, a derived
  // table).
  std::optional<bool> has_column(const Binding& source, const std::string& column) const {
    if (source.relation != nullptr && source.relation->column_order.empty())
      return std::nullopt;  // a recursive CTE's own name, or a body without columns
    if (source.relation != nullptr)
      return std::any_of(source.relation->column_order.begin(), source.relation->column_order.end(),
                         [&](const std::string& c) { return same_name(c, column); });
    if (source.table == kSubqueryTable) return std::nullopt;
    const auto columns = schema_.column_names(source.table);
    if (!columns) return std::nullopt;
    return std::any_of(columns->begin(), columns->end(),
                       [&](std::string_view c) { return same_name(c, column); });
  }

  // A bare column name belongs to the one FROM item of its SELECT that has it, or to the one
  // item whose columns are unknown when none is known to have it; else it stays unknown.
  Binding bare_column_source(const std::string& column) const {
    const Binding* known = nullptr;
    const Binding* maybe = nullptr;
    int known_count = 0;
    int maybe_count = 0;
    for (const Binding& source : select_sources_) {
      const std::optional<bool> has = has_column(source, column);
      if (has && *has) known = &source, ++known_count;
      if (!has) maybe = &source, ++maybe_count;
    }
    if (known_count == 1) return *known;
    if (known_count == 0 && maybe_count == 1) return *maybe;
    return Binding{std::string(kUnknownTable)};
  }

  // The edges from a reference into `target`: through a CTE or view to what it reads.
  void add_edges(const std::vector<std::pair<Binding, std::string>>& references, ColumnRef target,
                 const std::string& type, const std::vector<std::string>& outputs) {
    for (const auto& [source, column] : references) {
      if (source.relation != nullptr) {
        for (const auto& [name, sources] : source.relation->columns) {
          if (!same_name(name, column)) continue;
          for (const auto& [from, inner_type] : sources)
            add_edge({from, target, combined_transform(type, inner_type)}, outputs);
        }
        continue;
      }
      add_edge({{source.table, column}, target, type}, outputs);
    }
  }

  void analyse_select(const ast::Select& select, std::string_view target,
                      std::vector<std::string>& outputs) {
    select_sources_.clear();
    if (select.from)
      for (const Expression& item : select.from->expressions) add_from_item(item, true);
    for (const ast::Join& join : select.joins) add_from_item(join.this_, true);
    int computed = 0;
    for (const Expression& item : select.expressions) {
      if (!item) continue;
      if (item.is(Kind::Star)) {
        const auto& star = item.get<Kind::Star>();
        if (star.table) {
          if (!expand(resolve_alias(star.table->name), target, outputs))
            outputs.push_back(star.table->name + ".*");
        } else if (star_sources_.empty()) {
          outputs.emplace_back("*");
        } else {
          const std::vector<Binding> sources = star_sources_;  // as collected so far
          for (const Binding& source : sources) expand(source, target, outputs);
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
      std::vector<std::pair<Binding, std::string>> references;
      collect_references(*value, references);
      add_edges(references, {std::string(target), name}, transform_type(*value), outputs);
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

  void collect_references(const Expression& e, std::vector<std::pair<Binding, std::string>>& out) {
    if (!e || guard_.exceeded(depth_)) return;
    ++depth_;
    if (e.is(Kind::Column)) {
      const auto& column = e.get<Kind::Column>();
      if (column.table)
        out.emplace_back(resolve_alias(column.table->name), column.name.name);
      else
        out.emplace_back(bare_column_source(column.name.name), column.name.name);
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
  const RelationMap& views_;
  RelationMap ctes_;  // the CTEs in scope
  QueryLineage& record_;
  std::vector<std::size_t> edge_positions_;
  std::map<std::string, Binding> aliases_;
  std::vector<Binding> star_sources_;    // what a bare star expands, in reading order
  std::vector<Binding> select_sources_;  // the FROM items of the SELECT being analysed
  tessoran::StackGuard guard_;
  unsigned depth_ = 0;
};

// The lineage of each statement of a batch. A view a statement defines is read through by the
// statements after it.
class BatchLineage {
 public:
  explicit BatchLineage(const SchemaDefinition& schema) : schema_(schema) {}

  QueryLineage statement_lineage(const Expression& statement) {
    switch (statement.kind()) {
      case Kind::Select:
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
      case Kind::Subquery:
      case Kind::Paren: return query_lineage(statement, std::nullopt);
      case Kind::Insert: {
        const auto& insert = statement.get<Kind::Insert>();
        const std::string target = insert.table.name.name;
        std::vector<std::size_t> positions;
        QueryLineage record = insert.query
                                  ? query_lineage(*insert.query, target, &positions, &insert.with)
                                  : QueryLineage{};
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
        if (create.as_select) return query_lineage(*create.as_select, target);
        QueryLineage record;
        record.target_tables.push_back(target);
        return record;
      }
      case Kind::CreateView: {
        const auto& create = statement.get<Kind::CreateView>();
        if (!create.query) return {};
        const std::string target = create.name.name.name;
        std::vector<std::string> names;
        for (const ast::ViewColumn& column : create.columns) names.push_back(column.name.name);
        std::vector<std::size_t> positions;
        QueryLineage record = query_lineage(create.query, target, &positions);
        views_.insert_or_assign(target, StatementLineage::relation_from(record, positions, names));
        // A listed column names the output at its position.
        for (std::size_t j = 0; j < record.edges.size(); ++j)
          if (positions[j] < names.size()) record.edges[j].target.column = names[positions[j]];
        for (std::size_t i = 0; i < names.size() && i < record.output_columns.size(); ++i)
          record.output_columns[i] = names[i];
        return record;
      }
      default: return {};
    }
  }

 private:
  QueryLineage query_lineage(const Expression& query, const std::optional<std::string>& target,
                             std::vector<std::size_t>* edge_positions = nullptr,
                             const ast::Optional<ast::With>* with = nullptr) {
    QueryLineage record;
    StatementLineage lineage(schema_, views_, {}, record);
    lineage.add_ctes(with);
    lineage.walk_body(query, target ? *target : kOutputTable, record.output_columns);
    if (edge_positions) *edge_positions = lineage.edge_positions();
    remove_repeats(record.source_tables);
    if (target) record.target_tables.push_back(*target);
    return record;
  }

  const SchemaDefinition& schema_;
  RelationMap views_;
};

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
    BatchLineage batch(schema);
    for (std::size_t i = 0; i < queries.size(); ++i) {
      auto statements = general_parser::parse_statements(queries[i], options);
      if (!statements) {
        failure = "Failed to parse query " + std::to_string(i + 1) + ": " + statements.error();
        return;
      }
      for (const Expression& statement : *statements)
        if (statement) result.queries.push_back(batch.statement_lineage(statement));
    }
  });
  if (!ran) return error(ran.error());
  if (failure) return error(std::move(*failure));
  result.dependency_order = dependency_order(result.queries);
  result.impact_map = impact_map(result.queries);
  return result;
}

}  // namespace quenlith
