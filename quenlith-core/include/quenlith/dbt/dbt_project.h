#pragma once
// Reading a dbt project as it lies on disk, without running dbt or rendering templates: the
// models with their references, template-free SQL and declared materialization, and an order
// in which every model follows the models it refers to.
//
// Only files inside the project directory are read: model paths and directory entries that
// resolve outside it (absolute paths, "..", links) are skipped with a warning.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"

namespace quenlith {

struct DbtSource {
  std::string source_name;
  std::string table_name;
};

struct DbtModel {
  std::string name;     // file name without its last extension
  std::string path;     // relative to the project directory
  std::string sql;      // references resolved to names, other template tags removed
  std::string raw_sql;  // the file as read
  std::optional<std::string> materialization;
  std::optional<std::string> description;
  std::vector<std::string> refs;
  std::vector<DbtSource> sources;
};

struct DbtProject {
  std::string name;
  std::vector<DbtModel> models;
  std::vector<std::string> build_order;
  std::vector<std::string> warnings;
};

// Fails only when dbt_project.yml cannot be read ("Failed to read dbt_project.yml: {}") or
// parsed ("Failed to parse dbt_project.yml: {}").
Result<DbtProject> parse_dbt_project_dir(std::string_view project_dir);

void to_json(nlohmann::json& out, const DbtProject& project);

}  // namespace quenlith
