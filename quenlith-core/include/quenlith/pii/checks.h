#pragma once
// Personal-data checks over a whole schema and over the columns an SQL text mentions by name.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "quenlith/pii/classifier.h"

namespace quenlith {

struct PiiClassificationResult {
  std::vector<PiiColumn> columns;
  std::size_t pii_count = 0;
  std::size_t total_columns = 0;
  PiiRiskLevel risk_level = PiiRiskLevel::None;
};

struct QueryPiiColumn {
  std::string table;
  std::string column;
  PiiClassification classification;
  std::optional<std::string> suggested_masking;
};

struct QueryPiiResult {
  bool accesses_pii = false;
  std::vector<QueryPiiColumn> pii_columns;
  std::vector<std::string> suggested_alternatives;
  PiiRiskLevel risk_level = PiiRiskLevel::None;
};

// Every column of every table (tables in the map's order, columns as declared).
PiiClassificationResult classify_schema_pii(const SchemaDefinition& schema);

// The personal-data columns of the tables whose names the text mentions, where the text also
// mentions the column's name. Works on whole words of the lower-cased text, never on its syntax.
QueryPiiResult detect_query_pii(std::string_view sql, const SchemaDefinition& schema);

// Whether `word` occurs in `text` with no ASCII letter, digit or underscore right before or after.
bool contains_whole_word(std::string_view text, std::string_view word);

void to_json(nlohmann::json& out, const PiiClassificationResult& result);
void to_json(nlohmann::json& out, const QueryPiiColumn& column);
void to_json(nlohmann::json& out, const QueryPiiResult& result);

}  // namespace quenlith
