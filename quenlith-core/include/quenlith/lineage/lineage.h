#pragma once
// Column lineage: where each output column of a query comes from (`compute_column_lineage`),
// how that changes between two versions of a query (`diff_query_lineage`), and which outputs of
// a set of queries depend on a source column (`track_query_lineage`).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quenlith/common/record_writer.h"
#include "quenlith/common/result.h"
#include "quenlith/schema/dialect.h"
#include "quenlith/schema/model.h"

namespace quenlith {

// Chosen by the caller and echoed in the result; every run resolves the same way.
enum class LineageDepth : std::uint8_t { basic = 0, deep = 1, full = 2 };

std::string_view lineage_depth_name(LineageDepth depth);
// An absent word is full; otherwise exactly "basic", "deep" or "full".
Result<LineageDepth> parse_lineage_depth(const std::optional<std::string>& word);

struct LineageOptions {
  std::optional<std::string> default_database{};
  std::optional<std::string> default_schema{};
  LineageDepth depth = LineageDepth::full;
};

enum class LineageType : std::uint8_t { direct = 0, indirect = 1 };
enum class LensType : std::uint8_t {
  original = 0,
  alias = 1,
  transformation = 2,
  not_sure = 3,
  non_select = 4
};

struct LineageStep {
  std::string expression;
  std::string step_type;
  bool operator==(const LineageStep&) const = default;
};

struct LineageEdge {
  std::string source;  // source key: quoted table path parts and column joined with "."
  std::string target;  // output column name
  LineageType lineage_type = LineageType::direct;
  LensType lens_type = LensType::not_sure;
  std::vector<LineageStep> lens_code{};
  bool operator==(const LineageEdge&) const = default;
};

struct ColumnLineageResult {
  std::string tier = "full";
  LineageDepth depth = LineageDepth::full;
  // Each output column to its source keys (ascending). Ordered so that output is reproducible.
  std::map<std::string, std::vector<std::string>> column_dict{};
  std::vector<LineageEdge> column_lineage{};
  std::vector<std::string> source_tables{};
  std::vector<std::string> errors{};
  std::optional<std::string> default_database{};
  std::optional<std::string> default_schema{};
  bool operator==(const ColumnLineageResult&) const = default;
};

// Table name to a JSON object of column name to type text.
using LineageSchema = std::map<std::string, nlohmann::json, std::less<>>;

// The lookup the exports hand the engine: one object per table, columns sorted by name.
LineageSchema lineage_schema_of(const SchemaDefinition& schema);

Result<ColumnLineageResult> compute_column_lineage(std::string_view sql, SqlDialect dialect,
                                                   const LineageSchema& schema,
                                                   const std::optional<LineageOptions>& options);

struct LineageDiff {
  std::vector<std::string> added_columns{};
  std::vector<std::string> removed_columns{};
  std::vector<std::string> modified_columns{};
  std::vector<LineageEdge> affected_downstream{};
  ColumnLineageResult before{};
  ColumnLineageResult after{};
};

Result<LineageDiff> diff_query_lineage(std::string_view sql_before, std::string_view sql_after,
                                       SqlDialect dialect, const LineageSchema& schema,
                                       const std::optional<LineageOptions>& options);

// ---- lineage across a set of queries ----------------------------------------------------

struct ColumnRef {
  std::string table;
  std::string column;
  auto operator<=>(const ColumnRef&) const = default;
};

struct TrackEdge {
  ColumnRef source;
  ColumnRef target;
  std::string transform_type;  // "direct", "transform" or "aggregate"
  bool operator==(const TrackEdge&) const = default;
};

struct QueryLineage {
  std::vector<std::string> source_tables{};
  std::vector<std::string> target_tables{};
  std::vector<TrackEdge> edges{};
  std::vector<std::string> output_columns{};
};

struct ImpactEntry {
  ColumnRef source;
  std::vector<ColumnRef> affected;
};

struct TrackLineageResult {
  std::vector<QueryLineage> queries{};
  std::vector<std::string> dependency_order{};
  std::vector<ImpactEntry> impact_map{};
};

Result<TrackLineageResult> track_query_lineage(const std::vector<std::string>& queries,
                                               const SchemaDefinition& schema);

nlohmann::json serialize_column_lineage_result(const ColumnLineageResult& result);
nlohmann::json serialize_lineage_diff(const LineageDiff& diff);
nlohmann::json serialize_track_lineage_result(const TrackLineageResult& result);
// The same record written as a stream (see RecordWriter): the add-on builds its values from it
// directly, since a wide query gives an edge per output column.
void write_track_lineage_result(RecordWriter& writer, const TrackLineageResult& result);

}  // namespace quenlith
