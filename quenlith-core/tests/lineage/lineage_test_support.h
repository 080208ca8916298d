#pragma once
// Shared helpers of the lineage tests: small schemas and a compact view of results.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quenlith/lineage/lineage.h"

namespace quenlith::lineage_test {

// {"orders": {"id", "amount"}} -> the lookup the exports build (column types are irrelevant).
inline LineageSchema schema_of(const std::map<std::string, std::vector<std::string>>& tables) {
  LineageSchema schema;
  for (const auto& [table, columns] : tables) {
    nlohmann::json object = nlohmann::json::object();
    for (const std::string& column : columns) object[column] = "INT";
    schema.emplace(table, std::move(object));
  }
  return schema;
}

// Source keys with the double quotes dropped: "orders"."id" reads orders.id.
inline std::string unquoted(std::string key) {
  std::erase(key, '"');
  return key;
}

// Output column -> its sources, quotes dropped, for compact expectations.
inline std::map<std::string, std::vector<std::string>> dict_of(const ColumnLineageResult& result) {
  std::map<std::string, std::vector<std::string>> out;
  for (const auto& [name, sources] : result.column_dict)
    for (const std::string& source : sources) out[name].push_back(unquoted(source));
  return out;
}

}  // namespace quenlith::lineage_test
