// Depth words, the schema lookup of the exports, and the JSON forms of the lineage records.
#include <algorithm>

#include "quenlith/common/json_record_writer.h"
#include "quenlith/lineage/lineage.h"
#include "tessoran/excerpt.h"

namespace quenlith {
namespace {

using nlohmann::json;

// Indexed by the numeric value of lens_type in edge_json, so the order must follow the
// enumerators, and a new enumerator needs an entry here or the lookup reads past the end.
constexpr std::string_view kLensNames[] = {"Original", "Alias", "Transformation", "Not sure",
                                           "Non select"};

json edge_json(const LineageEdge& edge) {
  // Starting from json::array() makes an edge without steps come out as [] and not as null;
  // edges_json does the same for an empty list.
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

// Keeps an absent name (null) apart from an empty one ("").
json optional_text(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

void write_column_ref(RecordWriter& w, const ColumnRef& ref) {
  w.begin_object();
  w.field("table", ref.table);
  w.field("column", ref.column);
  w.end_object();
}

}  // namespace

// The switch has no default, so a compiler can warn about an enumerator added without a case;
// whatever is not matched falls out to "full".
std::string_view lineage_depth_name(LineageDepth depth) {
  switch (depth) {
    case LineageDepth::basic: return "basic";
    case LineageDepth::deep: return "deep";
    case LineageDepth::full: break;
  }
  return "full";
}

// A missing word means full. The comparison is exact, so "Basic" or an empty word is an error, and
// the message carries an excerpt of the word instead of its whole text.
Result<LineageDepth> parse_lineage_depth(const std::optional<std::string>& word) {
  if (!word || *word == "full") return LineageDepth::full;
  if (*word == "basic") return LineageDepth::basic;
  if (*word == "deep") return LineageDepth::deep;
  return error("invalid lineage depth '" + tessoran::excerpt(*word) +
               "': expected one of 'basic', 'deep', 'full'");
}

// Each table becomes a JSON object of column name to type, the nested form the catalog is built
// from. A table without columns still gets an empty object, so it is not lost from the lookup.
LineageSchema lineage_schema_of(const SchemaDefinition& schema) {
  LineageSchema lookup;
  for (const auto& [name, table] : schema.tables) {
    std::vector<std::pair<std::string, std::string>> columns;
    for (const auto& column : table.columns) columns.emplace_back(column.name, column.type);
    // Stability matters for repeated column names: with id INT declared before id TEXT, the sort
    // keeps that order, the loop below assigns INT and then TEXT, and the object ends with TEXT.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    json object = json::object();
    for (auto& [column, type] : columns) object[column] = std::move(type);  // last of a run wins
    lookup.insert_or_assign(name, std::move(object));
  }
  return lookup;
}

json serialize_column_lineage_result(const ColumnLineageResult& result) {
  // An explicit object makes a result without columns serialize as {} and not as null.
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

// Each begin_array is given the size of the vector that its loop then writes in full. Skipping an
// element inside a loop would make the announced count disagree with what follows, so filter
// before the count is taken. A key call must come directly before the value it names.
void write_track_lineage_result(RecordWriter& w, const TrackLineageResult& result) {
  w.begin_object();
  w.key("queries");
  w.begin_array(result.queries.size());
  for (const QueryLineage& query : result.queries) {
    w.begin_object();
    w.key("source_tables");
    w.text_list(query.source_tables);
    w.key("target_tables");
    w.text_list(query.target_tables);
    w.key("edges");
    w.begin_array(query.edges.size());
    for (const TrackEdge& edge : query.edges) {
      w.begin_object();
      w.key("source");
      write_column_ref(w, edge.source);
      w.key("target");
      write_column_ref(w, edge.target);
      w.field("transform_type", edge.transform_type);
      w.end_object();
    }
    w.end_array();
    w.key("output_columns");
    w.text_list(query.output_columns);
    w.end_object();
  }
  w.end_array();
  w.key("dependency_order");
  w.text_list(result.dependency_order);
  w.key("impact_map");
  w.begin_array(result.impact_map.size());
  for (const ImpactEntry& entry : result.impact_map) {
    w.begin_object();
    w.key("source");
    write_column_ref(w, entry.source);
    w.key("affected");
    w.begin_array(entry.affected.size());
    for (const ColumnRef& ref : entry.affected) write_column_ref(w, ref);
    w.end_array();
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

// Runs the streaming writer above to build the JSON value, so both forms share one definition of
// the fields and their order.
json serialize_track_lineage_result(const TrackLineageResult& result) {
  return record_json([&](RecordWriter& w) { write_track_lineage_result(w, result); });
}

}  // namespace quenlith
