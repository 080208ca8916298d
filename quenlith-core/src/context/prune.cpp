/*
 * Cuts a schema down to the tables a query needs and returns it as YAML with the kept names and
 * the counts. Tables are first chosen by the names in the query, or by its columns when no name
 * matches, and foreign keys then widen the choice. Each step reads the kept set left by the one
 * before, so their order matters. The set holds names taken from the schema itself, which the
 * later at() lookups depend on. A failure to extract names or to write the YAML ends the call with
 * an error.
 */
#include "quenlith/context/prune.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "quenlith/common/jaro_winkler.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/schema/writer.h"
#include "quenlith/tessoran/extract.h"

namespace quenlith {
namespace {

// Inclusive: a score of exactly 0.85 is accepted.
constexpr double kTableSimilarityThreshold = 0.85;

using NameSet = std::set<std::string, std::less<>>;

// The schema name a query table stands for: the first equal one ignoring case, else the most
// similar one scoring at least the threshold.
const std::string* match_schema_table(
    const std::string& query_table,
    const std::vector<std::pair<const std::string*, std::string>>& lowered) {
  const std::string wanted = unicode_lower(query_table);
  // This pass runs to its end before any similarity is tried, so a near name earlier in the list
  // cannot win over an equal one.
  for (const auto& [name, lower] : lowered) {
    if (lower == wanted) return name;
  }
  const std::string* best = nullptr;
  double best_score = 0.0;
  for (const auto& [name, lower] : lowered) {
    const double score = jaro_winkler(wanted, lower);
    // The strict comparison keeps the earlier table when two scores are equal.
    if (score >= kTableSimilarityThreshold && (best == nullptr || score > best_score)) {
      best = name;
      best_score = score;
    }
  }
  return best;
}

// One shared column, compared ignoring case, is enough to keep a table.
void keep_tables_by_column(const SchemaDefinition& schema,
                           const std::vector<std::string>& query_columns, NameSet& kept) {
  NameSet wanted;
  for (const std::string& column : query_columns) wanted.insert(unicode_lower(column));
  for (const auto& [name, table] : schema.tables) {
    for (const auto& column : table.columns) {
      if (wanted.contains(unicode_lower(column.name))) {
        kept.insert(name);
        break;
      }
    }
  }
}

void add_referenced_tables(const SchemaDefinition& schema, NameSet& kept) {
  // Collected separately so that the targets' own foreign keys are not followed in turn.
  NameSet referenced;
  for (const std::string& name : kept) {
    for (const ForeignKeyDef& key : schema.tables.at(name).foreign_keys) {
      if (schema.tables.contains(key.references.table)) referenced.insert(key.references.table);
    }
  }
  kept.insert(referenced.begin(), referenced.end());
}

// Pointing at a kept table is not enough: the query must also name the referencing table, ignoring
// case. This keeps a widely referenced table from pulling in everything that points at it.
void add_referencing_tables(const SchemaDefinition& schema,
                            const std::vector<std::string>& query_tables, NameSet& kept) {
  NameSet query_lower;
  for (const std::string& name : query_tables) query_lower.insert(unicode_lower(name));
  NameSet referencing;
  for (const auto& [name, table] : schema.tables) {
    for (const ForeignKeyDef& key : table.foreign_keys) {
      if (kept.contains(key.references.table) && query_lower.contains(unicode_lower(name))) {
        referencing.insert(name);
        break;
      }
    }
  }
  kept.insert(referencing.begin(), referencing.end());
}

}  // namespace

Result<PruneResult> prune_schema_for_query(std::string_view sql, const SchemaDefinition& schema) {
  auto query_tables = extract_query_tables(sql, schema.dialect);
  if (!query_tables) return std::unexpected(std::move(query_tables.error()));
  // The columns are used just for the fallback below, yet failing to extract them ends the call
  // even when the table names would have matched.
  auto query_columns = extract_query_columns(sql, schema.dialect);
  if (!query_columns) return std::unexpected(std::move(query_columns.error()));

  // Lower-cases each schema name once for all query tables. The pointers refer to the keys of
  // schema.tables, which stays unchanged throughout the call.
  std::vector<std::pair<const std::string*, std::string>> lowered;
  for (const auto& entry : schema.tables)
    lowered.emplace_back(&entry.first, unicode_lower(entry.first));

  NameSet kept;
  for (const std::string& query_table : *query_tables) {
    if (const std::string* name = match_schema_table(query_table, lowered)) kept.insert(*name);
  }
  if (kept.empty() && !schema.tables.empty()) keep_tables_by_column(schema, *query_columns, kept);
  add_referenced_tables(schema, kept);
  add_referencing_tables(schema, *query_tables, kept);

  // The fields are given by position, with the empty braces standing for the tables filled in
  // next. The glossary is carried over whole, not pruned.
  SchemaDefinition pruned{schema.version, schema.dialect, schema.database, schema.schema_name, {},
                          schema.glossary};
  for (const std::string& name : kept) pruned.tables.emplace(name, schema.tables.at(name));
  auto yaml = serialize_schema_definition_yaml(pruned);
  if (!yaml) return error(fmt::format("failed to serialize pruned schema: {}", yaml.error()));

  PruneResult result;
  result.relevant_tables.assign(kept.begin(), kept.end());  // a std::set of texts is byte-ordered
  result.total_tables = schema.tables.size();
  result.pruned_schema_yaml = std::move(*yaml);
  // Cannot wrap below zero, as kept is a subset of the schema's tables: 10 tables with 3 kept give
  // 7.
  result.tables_pruned = result.total_tables - kept.size();
  return result;
}

void to_json(nlohmann::json& out, const PruneResult& result) {
  out = nlohmann::json{{"relevant_tables", result.relevant_tables},
                       {"total_tables", result.total_tables},
                       {"pruned_schema_yaml", result.pruned_schema_yaml},
                       {"tables_pruned", result.tables_pruned}};
}

}  // namespace quenlith
