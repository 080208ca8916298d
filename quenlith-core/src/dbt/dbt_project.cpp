#include "quenlith/dbt/dbt_project.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <algorithm>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "project_files.h"
#include "quenlith/common/utf8.h"
#include "schema/document.h"
#include "schema/scalar_text.h"

namespace quenlith {
namespace {

using dbt::fs::path;
using schema_io::DocNode;

struct ModelProperties {
  std::optional<std::string> materialization;
  std::optional<std::string> description;
};
using PropertyMap = std::map<std::string, ModelProperties, std::less<>>;

const DocNode* member(const DocNode& node, std::string_view key) {
  if (node.kind != DocNode::Kind::mapping) return nullptr;
  for (std::size_t i = 0; i < node.keys.size(); ++i) {
    if (node.keys[i] == key) return &node.items[i];
  }
  return nullptr;
}

// A YAML string value: quoted, or plain text that reads as no other kind.
std::optional<std::string> string_value(const DocNode* node) {
  if (node == nullptr || node->kind != DocNode::Kind::string || node->empty) return std::nullopt;
  if (node->plain && schema_io::yaml_plain_reads_as_non_string(node->text)) return std::nullopt;
  return node->text;
}

bool is_sequence(const DocNode* node) {
  return node != nullptr && node->kind == DocNode::Kind::sequence;
}

std::vector<std::string> model_path_entries(const DocNode& project) {
  const DocNode* paths = member(project, "model-paths");
  if (!is_sequence(paths)) paths = member(project, "source-paths");
  if (!is_sequence(paths)) return {"models"};
  std::vector<std::string> entries;
  for (const DocNode& item : paths->items) {
    if (auto text = string_value(&item)) entries.push_back(std::move(*text));
  }
  return entries;
}

bool is_model_file(const path& file) {
  const std::string name = file.filename().string();
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot != 0 && name.substr(dot + 1) == "sql";
}

bool is_property_file(const path& file) {
  const std::string name = file.filename().string();
  return name == "schema.yml" || name == "schema.yaml" || name.ends_with("_schema.yml");
}

void read_model_properties(const path& file, PropertyMap& properties) {
  auto text = dbt::read_utf8_file(file);
  if (!text) return;
  auto document = schema_io::parse_yaml_document(*text);
  if (!document) return;
  const DocNode* models = member(document->root, "models");
  if (!is_sequence(models)) return;
  for (const DocNode& item : models->items) {
    auto name = string_value(member(item, "name"));
    if (!name) continue;
    const DocNode* config = member(item, "config");
    properties[*name] =
        ModelProperties{config ? string_value(member(*config, "materialized")) : std::nullopt,
                        string_value(member(item, "description"))};
  }
}

std::string model_name(const path& file) {
  const std::string stem = file.stem().string();
  return find_invalid_utf8(stem) ? "unknown" : stem;
}

// A lazy single-line template pattern; "$^" (matches nothing useful) should one not compile.
std::unique_ptr<RE2> template_pattern(const char* pattern) {
  auto compiled = std::make_unique<RE2>(pattern);
  if (!compiled->ok()) compiled = std::make_unique<RE2>("$^");
  return compiled;
}

struct ReferencePatterns {
  RE2 ref{R"re(ref\(\s*['"]([^'"]+)['"]\s*\))re"};
  RE2 source{R"re(source\(\s*['"]([^'"]+)['"]\s*,\s*['"]([^'"]+)['"]\s*\))re"};
};

DbtModel build_model(const path& file, std::string display_path, std::string raw,
                     const ReferencePatterns& patterns, const PropertyMap& properties) {
  DbtModel model;
  model.name = model_name(file);
  model.path = std::move(display_path);
  re2::StringPiece input(raw);
  std::string name;
  while (RE2::FindAndConsume(&input, patterns.ref, &name)) model.refs.push_back(name);
  input = raw;
  std::string source_name;
  std::string table_name;
  while (RE2::FindAndConsume(&input, patterns.source, &source_name, &table_name)) {
    model.sources.push_back({source_name, table_name});
  }
  std::string sql = raw;
  RE2::GlobalReplace(&sql, patterns.ref, R"(\1)");
  RE2::GlobalReplace(&sql, patterns.source, R"(\1_\2)");
  for (const char* tag : {R"(\{%.*?%\})", R"(\{\{.*?\}\})", R"(\{#.*?#\})"}) {
    RE2::GlobalReplace(&sql, *template_pattern(tag), "");
  }
  model.sql = std::move(sql);
  model.raw_sql = std::move(raw);
  if (auto found = properties.find(model.name); found != properties.end()) {
    model.materialization = found->second.materialization;
    model.description = found->second.description;
  }
  return model;
}

void order_models(DbtProject& project) {
  std::set<std::string, std::less<>> known;
  std::vector<std::string> names;  // distinct names in model order
  for (const DbtModel& model : project.models) {
    if (known.insert(model.name).second) names.push_back(model.name);
  }
  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> dependencies;
  for (const DbtModel& model : project.models) {
    auto& deps = dependencies[model.name];
    for (const std::string& ref : model.refs) {
      if (known.contains(ref)) {
        deps.insert(ref);
      } else {
        project.warnings.push_back(fmt::format(
            "Model '{}' references '{}' which is not found in the project", model.name, ref));
      }
    }
  }
  std::map<std::string, std::size_t, std::less<>> waiting;
  std::deque<std::string> queue;
  for (const std::string& name : names) {
    waiting[name] = dependencies[name].size();
    if (waiting[name] == 0) queue.push_back(name);
  }
  std::set<std::string, std::less<>> ordered;
  while (!queue.empty()) {
    std::string next = std::move(queue.front());
    queue.pop_front();
    for (const std::string& name : names) {
      if (name == next || !dependencies[name].contains(next) || waiting[name] == 0) continue;
      if (--waiting[name] == 0) queue.push_back(name);
    }
    ordered.insert(next);
    project.build_order.push_back(std::move(next));
  }
  if (project.build_order.size() != project.models.size()) {
    project.warnings.emplace_back("Circular dependency detected in model refs");
    for (const DbtModel& model : project.models) {
      if (ordered.insert(model.name).second) project.build_order.push_back(model.name);
    }
  }
}

}  // namespace

Result<DbtProject> parse_dbt_project_dir(std::string_view project_dir) {
  // The system would read the path only up to a NUL byte: a different directory.
  if (project_dir.find('\0') != std::string_view::npos) {
    return error("Failed to read dbt_project.yml: the project path contains a NUL byte");
  }
  const dbt::ProjectRoot root{path(std::string(project_dir))};
  const path project_file = root.path() / "dbt_project.yml";
  if (std::error_code ec; dbt::fs::exists(project_file, ec) && !root.resolve_inside(project_file)) {
    return error("Failed to read dbt_project.yml: the file resolves outside the project directory");
  }
  auto text = dbt::read_utf8_file(project_file);
  if (!text) return error(fmt::format("Failed to read dbt_project.yml: {}", text.error()));
  auto document = schema_io::parse_yaml_document(*text);
  if (!document) return error(fmt::format("Failed to parse dbt_project.yml: {}", document.error()));

  DbtProject project;
  project.name = string_value(member(document->root, "name")).value_or("unknown");

  std::vector<path> model_dirs;
  for (const std::string& entry : model_path_entries(document->root)) {
    const path dir = path(entry).is_absolute() ? path(entry) : root.path() / entry;
    std::error_code ec;
    if (!dbt::fs::is_directory(dir, ec)) continue;
    if (!root.resolve_inside(dir)) {
      project.warnings.push_back(
          fmt::format("Model path '{}' lies outside the project directory and is skipped", entry));
      continue;
    }
    model_dirs.push_back(dir);
  }
  if (model_dirs.empty()) {
    project.warnings.emplace_back("No model directories found");
    return project;
  }

  const auto skip_outside = [&](const path& entry) {
    project.warnings.push_back(fmt::format("Skipped {}: it resolves outside the project directory",
                                           root.display_path(entry)));
  };
  const auto ignore = [](const path&) {};
  std::vector<path> model_files;
  for (const path& dir : model_dirs) {
    dbt::walk_files(
        root, dir,
        [&](const path& file) {
          if (is_model_file(file)) model_files.push_back(file);
        },
        skip_outside);
  }
  PropertyMap properties;
  for (const path& dir : model_dirs) {
    dbt::walk_files(
        root, dir,
        [&](const path& file) {
          if (is_property_file(file)) read_model_properties(file, properties);
        },
        ignore);
  }

  const ReferencePatterns patterns;
  if (!patterns.ref.ok()) return error(fmt::format("Regex error: {}", patterns.ref.error()));
  if (!patterns.source.ok()) return error(fmt::format("Regex error: {}", patterns.source.error()));
  for (const path& file : model_files) {
    auto raw = dbt::read_utf8_file(file);
    if (!raw) {
      project.warnings.push_back(
          fmt::format("Failed to read {}: {}", root.display_path(file), raw.error()));
      continue;
    }
    project.models.push_back(
        build_model(file, root.display_path(file), std::move(*raw), patterns, properties));
  }
  order_models(project);
  return project;
}

void to_json(nlohmann::json& out, const DbtProject& project) {
  nlohmann::json models = nlohmann::json::array();
  for (const DbtModel& model : project.models) {
    nlohmann::json sources = nlohmann::json::array();
    for (const DbtSource& source : model.sources) {
      sources.push_back({{"source_name", source.source_name}, {"table_name", source.table_name}});
    }
    nlohmann::json entry{{"name", model.name}, {"path", model.path},
                         {"sql", model.sql},   {"raw_sql", model.raw_sql},
                         {"refs", model.refs}, {"sources", std::move(sources)}};
    if (model.materialization) entry["materialization"] = *model.materialization;
    if (model.description) entry["description"] = *model.description;
    models.push_back(std::move(entry));
  }
  out = nlohmann::json{{"name", project.name},
                       {"models", std::move(models)},
                       {"build_order", project.build_order},
                       {"warnings", project.warnings}};
}

}  // namespace quenlith
