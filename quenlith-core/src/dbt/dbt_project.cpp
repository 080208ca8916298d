#include "quenlith/dbt/dbt_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "project_files.h"
#include "quenlith/common/regex.h"
#include "quenlith/common/text_file.h"
#include "quenlith/common/utf8.h"
#include "quenlith/schema/sql_names.h"
#include "schema/document.h"
#include "schema/scalar_text.h"
#include "tessoran/excerpt.h"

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

// The string items of the first of `keys` whose value is a sequence; else `fallback`.
std::vector<std::string> path_entries(const DocNode& project,
                                      std::initializer_list<std::string_view> keys,
                                      std::string_view fallback) {
  const DocNode* paths = nullptr;
  for (std::string_view key : keys) {
    if (is_sequence(paths = member(project, key))) break;
  }
  if (!is_sequence(paths)) return {std::string(fallback)};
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

bool is_seed_file(const path& file) { return file.extension() == ".csv"; }

bool is_property_file(const path& file) {
  const std::string name = file.filename().string();
  return name == "schema.yml" || name == "schema.yaml" || name.ends_with("_schema.yml");
}

void read_model_properties(const path& file, PropertyMap& properties) {
  auto text = read_text_file(file, dbt::kMaxProjectFileBytes);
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

// A template pattern; "$^" (matches nothing useful) should one not compile.
std::unique_ptr<Regex> template_pattern(const char* pattern) {
  auto compiled = std::make_unique<Regex>(pattern);
  if (!compiled->ok()) compiled = std::make_unique<Regex>("$^");
  return compiled;
}

struct ReferencePatterns {
  // ref('model'), ref('package', 'model'), either with a version argument (v=2, version=2):
  // the model is the last quoted argument.
  Regex ref{R"re(ref\(\s*['"]([^'"]+)['"]\s*(?:,\s*['"]([^'"]+)['"]\s*)?)re"
            R"re((?:,\s*v(?:ersion)?\s*=\s*[^,)]*)?\))re"};
  Regex source{R"re(source\(\s*['"]([^'"]+)['"]\s*,\s*['"]([^'"]+)['"]\s*\))re"};
  // Template tags may span lines.
  std::unique_ptr<Regex> comment = template_pattern(R"((?s)\{#.*?#\})");
  std::unique_ptr<Regex> expression = template_pattern(R"((?s)\{\{(.*?)\}\})");
  std::unique_ptr<Regex> statement = template_pattern(R"((?s)\{%.*?%\})");
  std::unique_ptr<Regex> control = template_pattern(R"(\{%-?\s*(for|if|set)\b)");
};

// The model a ref() match names: its last quoted argument.
std::string ref_model(std::string_view first, std::string_view second) {
  return std::string(second.empty() ? first : second);
}

// The line breaks of a removed tag, so that the lines of the SQL stay those of the file.
std::string line_breaks_of(std::string_view text) {
  return std::string(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), '\n');
}

// `text` with every match of `pattern` replaced by `replace(match, first group)`.
template <class Replace>
std::string replace_matches(const std::string& text, const Regex& pattern, Replace replace) {
  std::string out;
  std::string_view groups[2];
  const int group_count = std::min(pattern.group_count() + 1, 2);
  std::size_t at = 0;
  while (at <= text.size() && pattern.search(text, at, text.size(), groups)) {
    const std::size_t begin = static_cast<std::size_t>(groups[0].data() - text.data());
    out.append(text, at, begin - at);
    out += replace(std::string_view(groups[0].data(), groups[0].size()),
                   group_count > 1 ? std::string_view(groups[1].data(), groups[1].size())
                                   : std::string_view());
    at = begin + groups[0].size();
    if (groups[0].empty()) {  // an empty match moves on by one byte
      if (at < text.size()) out += text[at];
      ++at;
    }
  }
  if (at < text.size()) out.append(text, at);
  return out;
}

// What a reference resolves to in SQL: the model's name, or source.table.
std::optional<std::string> resolved_reference(std::string_view text,
                                              const ReferencePatterns& patterns) {
  std::string_view groups[3];
  const std::string_view& first = groups[1];
  const std::string_view& second = groups[2];
  if (patterns.ref.full_match(text, groups)) {
    return generic_sql_name(ref_model(first, second));
  }
  if (patterns.source.full_match(text, groups)) {
    auto source = generic_sql_name(first);
    auto table = generic_sql_name(second);
    if (!source || !table) return std::nullopt;
    return *source + "." + *table;
  }
  return std::nullopt;
}

// The SQL of a model: comments and statement tags removed, an expression that is one reference
// replaced by the name it resolves to and any other expression removed, and references written
// outside the tags resolved too. Removed tags leave their line breaks.
std::string model_sql(const std::string& raw, const ReferencePatterns& patterns) {
  const auto remove = [](std::string_view match, std::string_view) {
    return line_breaks_of(match);
  };
  std::string sql = replace_matches(raw, *patterns.comment, remove);
  sql = replace_matches(
      sql, *patterns.expression, [&](std::string_view match, std::string_view inside) {
        // {{- and -}} only trim white space around the tag.
        std::string_view body = inside;
        if (body.starts_with('-')) body.remove_prefix(1);
        if (body.ends_with('-')) body.remove_suffix(1);
        const auto first = body.find_first_not_of(" \t\r\n");
        const auto last = body.find_last_not_of(" \t\r\n");
        body = first == std::string_view::npos ? std::string_view()
                                               : body.substr(first, last - first + 1);
        auto name = resolved_reference(body, patterns);
        return name ? *name + line_breaks_of(match) : line_breaks_of(match);
      });
  sql = replace_matches(sql, *patterns.statement, remove);
  sql = replace_matches(sql, patterns.ref, [&](std::string_view match, std::string_view) {
    return resolved_reference(match, patterns).value_or(std::string(match));
  });
  return replace_matches(sql, patterns.source, [&](std::string_view match, std::string_view) {
    return resolved_reference(match, patterns).value_or(std::string(match));
  });
}

// Nothing renders the templates, so a loop, condition or captured block is read as its body
// taken once. Every loop and condition opens a block, a `set` only without `=` (`{% set x %} ...
// {% endset %}`; `{% set x = 1 %}` has no body). The tags are read in order, so the line count
// and the searches for the end of a tag and for `=` go on from the previous tag: the scan stays
// linear in the model however many tags it holds, closed or not.
void warn_about_control_flow(const DbtModel& model, const ReferencePatterns& patterns,
                             std::vector<std::string>& warnings) {
  const std::string text = replace_matches(
      model.raw_sql, *patterns.comment,
      [](std::string_view match, std::string_view) { return line_breaks_of(match); });
  constexpr std::size_t kNone = std::string::npos;
  std::string_view groups[2];
  const std::string_view& keyword = groups[1];
  std::size_t after = 0;  // the end of the last match
  std::size_t line = 1;
  std::size_t counted = 0;  // the line breaks before this offset are counted in `line`
  std::size_t tag_end = 0;  // the first "%}" at or after the last keyword, or kNone
  std::size_t equals = 0;   // the first "=" at or after the last keyword, or kNone
  while (patterns.control->search(text, after, text.size(), groups)) {
    after = static_cast<std::size_t>(groups[0].data() + groups[0].size() - text.data());
    if (tag_end != kNone && tag_end < after) tag_end = text.find("%}", after);
    if (equals != kNone && equals < after) equals = text.find('=', after);
    if (keyword == "set" && equals < tag_end) continue;
    const std::size_t keyword_at = after - keyword.size();
    line += static_cast<std::size_t>(
        std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                   text.begin() + static_cast<std::ptrdiff_t>(keyword_at), '\n'));
    counted = keyword_at;
    warnings.push_back(fmt::format(
        "Model '{}' line {}: the {{% {} %}} block is kept once with its tags removed, so the "
        "SQL is not what dbt would run",
        model.name, line, keyword));
  }
}

DbtModel build_model(const path& file, std::string display_path, std::string raw,
                     const ReferencePatterns& patterns, const PropertyMap& properties) {
  DbtModel model;
  model.name = model_name(file);
  model.path = std::move(display_path);
  std::string_view groups[3];
  for (std::size_t at = 0; patterns.ref.search(raw, at, raw.size(), groups);) {
    model.refs.push_back(ref_model(groups[1], groups[2]));
    at = static_cast<std::size_t>(groups[0].data() + groups[0].size() - raw.data());
  }
  for (std::size_t at = 0; patterns.source.search(raw, at, raw.size(), groups);) {
    model.sources.push_back({std::string(groups[1]), std::string(groups[2])});
    at = static_cast<std::size_t>(groups[0].data() + groups[0].size() - raw.data());
  }
  model.sql = model_sql(raw, patterns);
  model.raw_sql = std::move(raw);
  if (auto found = properties.find(model.name); found != properties.end()) {
    model.materialization = found->second.materialization;
    model.description = found->second.description;
  }
  return model;
}

// `seeds`: the names of the project's seed files, which references may name besides models.
// Models are numbered by their distinct names, and each knows the models that wait on it, so the
// ordering grows with the models and references, not with their square. Two files of one name
// (in different folders) are one entry of the order, their references merged; each later file
// is reported.
void order_models(DbtProject& project, const std::set<std::string, std::less<>>& seeds) {
  std::unordered_map<std::string_view, std::size_t> number;  // a name's place in `names`
  std::vector<std::string_view> names;                       // distinct names in model order
  std::vector<const DbtModel*> first_of_name;
  for (const DbtModel& model : project.models) {
    if (number.try_emplace(model.name, names.size()).second) {
      names.push_back(model.name);
      first_of_name.push_back(&model);
    } else {
      project.warnings.push_back(fmt::format(
          "Model '{}' in {} has the same name as the model in {}; the build order lists the "
          "name once",
          model.name, model.path, first_of_name[number.at(model.name)]->path));
    }
  }
  // A model's dependencies: the distinct known names among its refs (the refs of two models of
  // one name merged under it).
  std::vector<std::vector<std::size_t>> dependencies(names.size());
  for (const DbtModel& model : project.models) {
    auto& deps = dependencies[number.at(model.name)];
    for (const std::string& ref : model.refs) {
      if (auto found = number.find(ref); found != number.end()) {
        deps.push_back(found->second);
      } else if (!seeds.contains(ref)) {
        project.warnings.push_back(fmt::format(
            "Model '{}' references '{}' which is not found in the project", model.name, ref));
      }
    }
  }
  std::vector<std::vector<std::size_t>> dependents(names.size());  // each list in model order
  std::vector<std::size_t> waiting(names.size());
  std::deque<std::size_t> queue;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::sort(dependencies[i].begin(), dependencies[i].end());
    dependencies[i].erase(std::unique(dependencies[i].begin(), dependencies[i].end()),
                          dependencies[i].end());
    waiting[i] = dependencies[i].size();
    for (std::size_t dependency : dependencies[i]) dependents[dependency].push_back(i);
    if (waiting[i] == 0) queue.push_back(i);
  }
  std::vector<bool> ordered(names.size(), false);
  std::vector<std::string> build_order;
  while (!queue.empty()) {
    const std::size_t next = queue.front();
    queue.pop_front();
    // A model that waits on itself never comes free.
    for (std::size_t dependent : dependents[next]) {
      if (dependent == next || waiting[dependent] == 0) continue;
      if (--waiting[dependent] == 0) queue.push_back(dependent);
    }
    ordered[next] = true;
    build_order.emplace_back(names[next]);
  }
  if (build_order.size() != names.size()) {
    project.warnings.emplace_back("Circular dependency detected in model refs");
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!ordered[i]) build_order.emplace_back(names[i]);
    }
  }
  project.build_order = std::move(build_order);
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
  auto text = read_text_file(project_file, dbt::kMaxProjectFileBytes);
  if (!text) {
    return error(fmt::format("Failed to read dbt_project.yml: {}: {}",
                             tessoran::excerpt(project_file.string(), kLongestPathBytes),
                             text.error()));
  }
  auto document = schema_io::parse_yaml_document(*text);
  if (!document) return error(fmt::format("Failed to parse dbt_project.yml: {}", document.error()));

  DbtProject project;
  project.name = string_value(member(document->root, "name")).value_or("unknown");

  // `what` names the kind of path in the warning ("Model", "Seed").
  const auto directories = [&](const std::vector<std::string>& entries, std::string_view what) {
    std::vector<path> dirs;
    for (const std::string& entry : entries) {
      const path dir = path(entry).is_absolute() ? path(entry) : root.path() / entry;
      std::error_code ec;
      if (!dbt::fs::is_directory(dir, ec)) continue;
      if (!root.resolve_inside(dir)) {
        project.warnings.push_back(fmt::format(
            "{} path '{}' lies outside the project directory and is skipped", what, entry));
        continue;
      }
      dirs.push_back(dir);
    }
    return dirs;
  };
  const std::vector<path> model_dirs =
      directories(path_entries(document->root, {"model-paths", "source-paths"}, "models"), "Model");
  if (model_dirs.empty()) {
    project.warnings.emplace_back("No model directories found");
    return project;
  }

  const auto skip = [&](const path& entry, std::string_view reason) {
    project.warnings.push_back(fmt::format("Skipped {}: {}", root.display_path(entry), reason));
  };
  std::vector<path> model_files;
  std::vector<path> property_files;
  for (const path& dir : model_dirs) {
    dbt::walk_files(
        root, dir,
        [&](const path& file) {
          if (is_model_file(file)) model_files.push_back(file);
          if (is_property_file(file)) property_files.push_back(file);
        },
        skip);
  }
  PropertyMap properties;
  for (const path& file : property_files) read_model_properties(file, properties);
  // Seeds are tables that references may name; they are loaded, not built from SQL.
  std::set<std::string, std::less<>> seeds;
  const std::vector<path> seed_dirs =
      directories(path_entries(document->root, {"seed-paths", "data-paths"}, "seeds"), "Seed");
  for (const path& dir : seed_dirs) {
    dbt::walk_files(
        root, dir,
        [&](const path& file) {
          if (is_seed_file(file)) seeds.insert(model_name(file));
        },
        skip);
  }

  const ReferencePatterns patterns;
  if (!patterns.ref.ok()) return error(fmt::format("Regex error: {}", patterns.ref.error()));
  if (!patterns.source.ok()) return error(fmt::format("Regex error: {}", patterns.source.error()));
  for (const path& file : model_files) {
    auto raw = read_text_file(file, dbt::kMaxProjectFileBytes);
    if (!raw) {
      project.warnings.push_back(
          fmt::format("Failed to read {}: {}", root.display_path(file), raw.error()));
      continue;
    }
    project.models.push_back(
        build_model(file, root.display_path(file), std::move(*raw), patterns, properties));
    warn_about_control_flow(project.models.back(), patterns, project.warnings);
  }
  order_models(project, seeds);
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
