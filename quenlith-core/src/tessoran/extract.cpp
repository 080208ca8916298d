/*
 * Reads facts out of SQL text: table names, column names, function calls, output column names, and
 * a summary with flags and a node count. Each public function copies its text into a closure and
 * hands it to run_extraction, which runs the body on a big-stack thread, so both parsing and tree
 * walks have room for deep nesting. The bodies parse through parse_statements, query the resulting
 * trees and return either plain strings or one error text. Set-like lists are merged over the
 * statements and sorted without duplicates, while output columns keep the order of the select
 * list.
 */
#include "quenlith/tessoran/extract.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>

#include "ast/display.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/queries.h"
#include "ast/query.h"
#include "ast/tree_check.h"
#include "quenlith/common/sorted_unique.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "quenlith/tessoran/bridge.h"
#include "tessoran/excerpt.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::Kind;

// Runs one extraction body on a big-stack thread and maps the thread failures to their texts.
template <class T>
Result<T> run_extraction(std::function<Result<T>()> body) {
  // Two layers of result come back: the outer one says whether the thread ran, the inner one is
  // the body's own Result<T>. A parse error is therefore a successful outcome here and is passed
  // on unchanged by the next line.
  auto outcome = run_on_big_stack_thread<Result<T>>(kBridgeStackBytes, nullptr, std::move(body));
  if (outcome) return std::move(*outcome);
  if (outcome.error().kind == ThreadFailure::Kind::spawn) {
    return error(fmt::format("failed to spawn extraction thread: {}", outcome.error().reason));
  }
  return error("extraction thread panicked");
}

// The name of every column reference of the tree, without its qualifier, in pre-order. The
// library's own walk treats typed calls, CASE branches and ORDER BY keys as leaves, so it misses
// the x of SUM(x); this one enters every node a record holds.
std::vector<std::string> column_names(const Expression& root) {
  // Pending nodes are kept in a vector instead of on the call stack, so the depth of the tree
  // costs heap memory only. `children` lives outside the loop so that its buffer is reused for
  // each node.
  std::vector<std::string> names;
  std::vector<const Expression*> stack{&root};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* column = node->try_get<Kind::Column>()) names.push_back(column->name.name);
    children.clear();
    // The cast only satisfies for_each_child, which hands out mutable children. The callback must
    // do no more than take their addresses, because the tree belongs to a caller who passed it as
    // const.
    tessoran::ast::for_each_child(const_cast<Expression&>(*node), [&](Expression& child) {
      if (child) children.push_back(&child);
    });
    // Children go on in reverse so that the first one is popped next. For children a, b the stack
    // gets b, then a, and a with its whole subtree is visited before b; pushing them forwards
    // would break the pre-order.
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  return names;
}

Result<std::vector<Expression>> parse_statements(const std::string& sql, SqlDialect dialect) {
  auto statements = tessoran::parse_sql(sql, to_dialect_type(dialect));
  if (!statements) return error(statements.error().to_string());
  return std::move(*statements);
}

// A call in the functions list: its debug text while its subtree is small, as every call of an
// ordinary query is; a larger one (which the short display names by its kind alone) by its kind
// and name, so that the list of nested calls grows with the query rather than with the square
// of its depth.
std::string call_entry(const Expression& call) {
  // The short display itself is the size test: if it equals the kind followed by `(...)`, the call
  // was too large to show, and the entry is built from kind and name below. The format string here
  // must stay equal to the one short_text uses for large nodes, or large calls would be written
  // out in full.
  const std::string_view kind = tessoran::ast::kind_name(call.kind());
  if (tessoran::ast::short_text(call) != fmt::format("{}(...)", kind))
    return tessoran::ast::debug_text(call);
  const std::string& name = call.is(tessoran::ast::Kind::Function)
                                ? call.get<tessoran::ast::Kind::Function>().name
                                : call.get<tessoran::ast::Kind::AggregateFunction>().name;
  return fmt::format("{}({}(...))", kind, tessoran::excerpt(name));
}

// Merges all statements of the text into one record: names are pooled, flags are joined by OR, and
// node counts are added up. Statements of 5 and 7 nodes give a node_count of 4 + 6 = 10.
Result<ExtractedMetadata> metadata_thread_main(const std::string& sql, SqlDialect dialect) {
  auto statements = parse_statements(sql, dialect);
  if (!statements) return std::unexpected(std::move(statements.error()));
  ExtractedMetadata out;
  for (const Expression& statement : *statements) {
    for (std::string& name : tessoran::ast::get_table_names(statement))
      out.tables.push_back(std::move(name));
    for (std::string& name : column_names(statement)) out.columns.push_back(std::move(name));
    // The calls are pointers into `statement`, so their entries are turned into text while the
    // parsed statements are still alive.
    for (const Expression* call : tessoran::ast::get_functions(statement)) {
      out.functions.push_back(call_entry(*call));
    }
    out.has_subqueries |= !tessoran::ast::get_subqueries(statement).empty();
    out.has_aggregation |= !tessoran::ast::get_aggregate_functions(statement).empty();
    out.has_window_functions |= !tessoran::ast::get_window_functions(statement).empty();
    out.node_count += tessoran::ast::count_nodes(statement) - 1;  // the root is not counted
  }
  sort_unique(out.tables);
  sort_unique(out.columns);
  sort_unique(out.functions);
  return out;
}

// An alias wins over what it wraps, so `SUM(x) AS total` gives `total`, and `t.id` gives `id`. An
// expression with neither an alias nor a name of its own, such as `a + 1`, is an error, because
// its output name cannot be read from the tree.
Result<std::string> output_column_name(const Expression& item) {
  if (const auto* alias = item.try_get<Kind::Alias>()) return alias->alias.name;
  if (const auto* column = item.try_get<Kind::Column>()) return column->name.name;
  if (const auto* identifier = item.try_get<Kind::Identifier>()) return identifier->name;
  if (item.is(Kind::Star)) {
    return error(fmt::format("unable to extract output columns due to star: {}",
                             tessoran::ast::short_text(item)));
  }
  return error(fmt::format("unable to determine output column name for expression: {}",
                           tessoran::ast::short_text(item)));
}

// Uses the first top-level SELECT and ignores the statements around it. One item without a name
// fails the whole call, so a returned list has one entry per select item, in order and with
// duplicates kept.
Result<std::vector<std::string>> output_columns_thread_main(const std::string& sql,
                                                            SqlDialect dialect) {
  auto statements = parse_statements(sql, dialect);
  if (!statements) return std::unexpected(std::move(statements.error()));
  auto select = std::find_if(statements->begin(), statements->end(),
                             [](const Expression& s) { return s.is(Kind::Select); });
  if (select == statements->end()) return error("no SELECT statement found in SQL");
  std::vector<std::string> names;
  for (const Expression& item : select->get<Kind::Select>().expressions) {
    auto name = output_column_name(item);
    if (!name) return std::unexpected(std::move(name.error()));
    names.push_back(std::move(*name));
  }
  return names;
}

using NameQuery = std::vector<std::string> (*)(const Expression&);

// Shared by the table and the column listing, which differ only in `query`. That function is
// called once per statement, and the sort at the end removes names repeated within a statement or
// across statements.
Result<std::vector<std::string>> names_thread_main(const std::string& sql, SqlDialect dialect,
                                                   NameQuery query) {
  auto statements = parse_statements(sql, dialect);
  if (!statements) return std::unexpected(std::move(statements.error()));
  std::vector<std::string> names;
  for (const Expression& statement : *statements) {
    for (std::string& name : query(statement)) names.push_back(std::move(name));
  }
  sort_unique(names);
  return names;
}

}  // namespace

// The closure owns a std::string copy of the text, so the body does not depend on the caller's
// view and has the string type that parse_statements takes.
Result<ExtractedMetadata> extract_query_metadata(std::string_view sql, SqlDialect dialect) {
  return run_extraction<ExtractedMetadata>(
      [text = std::string(sql), dialect] { return metadata_thread_main(text, dialect); });
}

Result<std::vector<std::string>> extract_query_output_columns(std::string_view sql,
                                                              SqlDialect dialect) {
  return run_extraction<std::vector<std::string>>(
      [text = std::string(sql), dialect] { return output_columns_thread_main(text, dialect); });
}

Result<std::vector<std::string>> extract_query_tables(std::string_view sql, SqlDialect dialect) {
  return run_extraction<std::vector<std::string>>([text = std::string(sql), dialect] {
    return names_thread_main(text, dialect, &tessoran::ast::get_table_names);
  });
}

Result<std::vector<std::string>> extract_query_columns(std::string_view sql, SqlDialect dialect) {
  return run_extraction<std::vector<std::string>>([text = std::string(sql), dialect] {
    return names_thread_main(text, dialect, &column_names);
  });
}

void to_json(nlohmann::json& out, const ExtractedMetadata& metadata) {
  out = nlohmann::json{{"tables", metadata.tables},
                       {"columns", metadata.columns},
                       {"functions", metadata.functions},
                       {"has_subqueries", metadata.has_subqueries},
                       {"has_aggregation", metadata.has_aggregation},
                       {"has_window_functions", metadata.has_window_functions},
                       {"node_count", metadata.node_count}};
}

}  // namespace quenlith
