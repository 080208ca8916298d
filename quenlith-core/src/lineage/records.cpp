// Depth words, the schema lookup of the exports, and the JSON forms of the lineage records.
#include <algorithm>

#include "quenlith/lineage/lineage.h"

namespace quenlith {
namespace {

using nlohmann::json;

constexpr std::string_view kLensNames[] = {"Original", "Alias", "Transformation", "Not sure",
                                           "Non select"};

json edge_json(const LineageEdge& edge) {
  json steps = json::array();
  for (const LineageStep& step : edge.lens_code)
    steps.push_back(json{{"expression", step.expression}, {"step_type", step.step_type}});
  return json{{"source", edge.source},
              {"target", edge.target},
              {"lineage_type", edge.lineage_type == LineageType::direct ? "direct" : "indirect"},
              {"lens_type", kLensNames[static_cast<int>(edge.lens_type)]},
              {"lens_code", std::move(steps)}};
}

json edges_json(const std::vector<LineageEdge>& edges) {
  json out = json::array();
  for (const LineageEdge& edge : edges) out.push_back(edge_json(edge));
  return out;
}

json optional_text(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

json column_ref_json(const ColumnRef& ref) {
  return json{{"table", ref.table}, {"column", ref.column}};
}

}  // namespace

std::string_view lineage_depth_name(LineageDepth depth) {
  switch (depth) {
    case LineageDepth::basic: return "basic";
    case LineageDepth::deep: return "deep";
    case LineageDepth::full: break;
  }
  return "full";
}

Result<LineageDepth> parse_lineage_depth(const std::optional<std::string>& word) {
  if (!word || *word == "full") return LineageDepth::full;
  if (*word == "basic") return LineageDepth::basic;
  if (*word == "deep") return LineageDepth::deep;
  return error("invalid lineage depth '" + *word + "': expected one of 'basic', 'deep', 'full'");
}

LineageSchema lineage_schema_of(const SchemaDefinition& schema) {
  LineageSchema lookup;
  for (const auto& [name, table] : schema.tables) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (const auto& column : table.columns) columns.emplace_back(column.name, column.type);
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    json object = json::object();
    for (auto& [column, type] : columns) object[column] = std::move(type);  // last of a run wins
    lookup.insert_or_assign(name, std::move(object));
  }
  return lookup;
}

json serialize_column_lineage_result(const ColumnLineageResult& result) {
  json dict = json::object();
  for (const auto& [name, sources] : result.column_dict) dict[name] = sources;
  return json{{"tier", result.tier},
              {"depth", lineage_depth_name(result.depth)},
              {"column_dict", std::move(dict)},
              {"column_lineage", edges_json(result.column_lineage)},
              {"source_tables", result.source_tables},
              {"errors", result.errors},
              {"default_database", optional_text(result.default_database)},
              {"default_schema", optional_text(result.default_schema)}};
}

json serialize_lineage_diff(const LineageDiff& diff) {
  return json{{"added_columns", diff.added_columns},
              {"removed_columns", diff.removed_columns},
              {"modified_columns", diff.modified_columns},
              {"affected_downstream", edges_json(diff.affected_downstream)},
              {"before", serialize_column_lineage_result(diff.before)},
              {"after", serialize_column_lineage_result(diff.after)}};
}

json serialize_track_lineage_result(const TrackLineageResult& result) {
  json queries = json::array();
  for (const QueryLineage& query : result.queries) {
    json edges = json::array();
    for (const TrackEdge& edge : query.edges)
      edges.push_back(json{{"source", column_ref_json(edge.source)},
                           {"target", column_ref_json(edge.target)},
                           {"transform_type", edge.transform_type}});
    queries.push_back(json{{"source_tables", query.source_tables},
                           {"target_tables", query.target_tables},
                           {"edges", std::move(edges)},
                           {"output_columns", query.output_columns}});
  }
  json impact = json::array();
  for (const ImpactEntry& entry : result.impact_map) {
    json affected = json::array();
    for (const ColumnRef& ref : entry.affected) affected.push_back(column_ref_json(ref));
    impact.push_back(
        json{{"source", column_ref_json(entry.source)}, {"affected", std::move(affected)}});
  }
  return json{{"queries", std::move(queries)},
              {"dependency_order", result.dependency_order},
              {"impact_map", std::move(impact)}};
}

}  // namespace quenlith
