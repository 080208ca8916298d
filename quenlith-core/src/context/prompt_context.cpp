/*
 * Turns a schema into prompt text at one of several detail levels and lowers the level until a
 * token estimate fits the budget. Both optimize functions end in fit_to_budget, which renders,
 * estimates, steps down and then fills in the counts and the ratio. They differ in the relevant
 * set they hand over: none for a whole schema, or the tables chosen for a query together with the
 * targets of their foreign keys. Matching is done on lower-cased names, while the relevant set
 * keeps the schema's own spelling so that it can index the table map.
 */
#include "quenlith/context/prompt_context.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "quenlith/common/unicode_case.h"
#include "quenlith/schema/writer.h"
#include "quenlith/tessoran/extract.h"

namespace quenlith {
namespace {

std::string joined(const std::vector<std::string>& items) {
  return fmt::format("{}", fmt::join(items, ", "));
}

std::string column_list(const TableDef& table) {
  std::string out;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i > 0) out += ", ";
    out += table.columns[i].name;
  }
  return out;
}

// The pattern arrives as an argument, so fmt cannot check it at compile time and it is wrapped in
// fmt::runtime. It must hold one placeholder for the description. A table without a description
// adds nothing, not even the separator.
std::string description_suffix(const TableDef& table, const ContextOptions& options,
                               std::string_view pattern) {
  if (!options.include_descriptions || !table.description) return {};
  return fmt::format(fmt::runtime(pattern), *table.description);
}

// One line per key, with composite keys joined on each side: columns a and b of orders pointing at
// x and y of items give "orders.a, b -> items.x, y".
void append_foreign_keys(std::string& out, std::string_view name, const TableDef& table,
                         std::string_view indent) {
  for (const ForeignKeyDef& key : table.foreign_keys) {
    out += fmt::format("{}{}.{} -> {}.{}\n", indent, name, joined(key.columns),
                       key.references.table, joined(key.references.columns));
  }
}

void render_compact_table(std::string& out, std::string_view name, const TableDef& table,
                          const ContextOptions& options) {
  out += fmt::format("{}:{}\n", name, description_suffix(table, options, "  # {}"));
  if (table.primary_key) out += fmt::format("  primary_key: [{}]\n", joined(*table.primary_key));
  for (const schema::ColumnDef& column : table.columns) {
    out += fmt::format("  - {}: {}{}", column.name, column.type, column.nullable ? "?" : "");
    if (options.include_tags && !column.tags.empty())
      out += fmt::format(" [{}]", joined(column.tags));
    if (options.include_descriptions && column.description)
      out += fmt::format("  # {}", *column.description);
    out += '\n';
  }
  if (options.include_foreign_keys && !table.foreign_keys.empty()) {
    out += "  foreign_keys:\n";
    append_foreign_keys(out, name, table, "    ");
  }
}

// The two sets are looked up differently: relevant holds names as the schema spells them, focus
// holds lower-cased ones. With a null relevant set, focus tables alone count as relevant.
bool is_relevant(const std::string& name, const TableNameSet* relevant, const TableNameSet& focus) {
  return (relevant != nullptr && relevant->contains(name)) || focus.contains(unicode_lower(name));
}

// With a budget of 100, estimates of 400 at full, 180 at full_relevant and 90 at column_names stop
// the loop at column_names.
ContextOptimization fit_to_budget(const SchemaDefinition& schema, const ContextOptions& options,
                                  const TableNameSet* relevant) {
  ContextOptimization result;
  result.fingerprint = compute_schema_fingerprint(schema);
  ContextLevel level = options.level;
  for (;;) {
    result.compressed_schema = render_compact_schema(schema, level, options, relevant);
    result.estimated_tokens = estimate_tokens(result.compressed_schema);
    // The fingerprint level is accepted even when it is over budget, since there is nothing below
    // it to step down to.
    if (level == ContextLevel::fingerprint || result.estimated_tokens <= options.max_tokens) break;
    // Stepping down by one relies on the enum values being consecutive and ordered from least to
    // most detail.
    level = static_cast<ContextLevel>(static_cast<int>(level) - 1);
  }
  result.level_used = level;
  result.tables_included = count_tables_mentioned(result.compressed_schema, schema);
  result.tables_total = schema.tables.size();
  // The ratio compares estimates of both forms, so 50 tokens against 200 for the YAML gives 0.25.
  // It keeps its initial value when the YAML cannot be written or is empty, which also avoids
  // dividing by zero.
  if (auto yaml = serialize_schema_definition_yaml(schema)) {
    if (const std::uint64_t yaml_tokens = estimate_tokens(*yaml); yaml_tokens > 0) {
      result.compression_ratio =
          static_cast<double>(result.estimated_tokens) / static_cast<double>(yaml_tokens);
    }
  }
  return result;
}

void extend_lowercase_name_set(TableNameSet& set, const std::vector<std::string>& names) {
  for (const std::string& name : names) set.insert(unicode_lower(name));
}

}  // namespace

std::string_view context_level_name(ContextLevel level) {
  static constexpr std::string_view kNames[] = {"fingerprint", "table_list", "column_names",
                                                "full_relevant", "full"};
  const auto index = static_cast<std::size_t>(level);
  // A value outside the table reads as "full", matching the default case of render_compact_schema.
  return index < std::size(kNames) ? kNames[index] : kNames[4];
}

// Four bytes count as one token, rounded up: 9 bytes give (9 + 3) / 4 = 3, and an empty text gives
// 0.
std::uint64_t estimate_tokens(std::string_view text) { return (text.size() + 3) / 4; }

std::string render_compact_schema(const SchemaDefinition& schema, ContextLevel level,
                                  const ContextOptions& options, const TableNameSet* relevant) {
  // Returns before the header is written, so this level holds just the hash and the table count.
  if (level == ContextLevel::fingerprint) {
    return fmt::format("schema_fingerprint: {}\ntables: {}\n", compute_schema_fingerprint(schema),
                       schema.tables.size());
  }
  TableNameSet focus;
  extend_lowercase_name_set(focus, options.focus_tables);
  std::string out = fmt::format("# Schema ({} tables)\n", schema.tables.size());
  // The table map is ordered by the bytes of the names.
  for (const auto& [name, table] : schema.tables) {
    switch (level) {
      case ContextLevel::table_list:
        out += fmt::format("- {} ({} cols){}\n", name, table.columns.size(),
                           description_suffix(table, options, " - {}"));
        break;
      case ContextLevel::column_names:
        out += fmt::format("{}:{}\n  columns: [{}]\n", name,
                           description_suffix(table, options, "  # {}"), column_list(table));
        if (options.include_foreign_keys) append_foreign_keys(out, name, table, "  fk: ");
        break;
      case ContextLevel::full_relevant:
        if (is_relevant(name, relevant, focus)) {
          render_compact_table(out, name, table, options);
        } else {
          out += fmt::format("{}: [{}]\n", name, column_list(table));
        }
        break;
      default: render_compact_table(out, name, table, options); break;
    }
  }
  return out;
}

// A case-sensitive substring search over the rendered text; a table adds one at most, however
// often its name appears.
std::uint64_t count_tables_mentioned(std::string_view text, const SchemaDefinition& schema) {
  std::uint64_t count = 0;
  for (const auto& entry : schema.tables) {
    if (text.find(entry.first) != std::string_view::npos) ++count;
  }
  return count;
}

ContextOptimization optimize_schema_context(const SchemaDefinition& schema,
                                            const ContextOptions& options) {
  return fit_to_budget(schema, options, nullptr);
}

ContextOptimization optimize_context_for_query(std::string_view sql, const SchemaDefinition& schema,
                                               const ContextOptions& options) {
  // If the tables cannot be extracted from the SQL, the call carries on with the focus tables
  // alone instead of failing.
  std::vector<std::string> wanted =
      extract_query_tables(sql, schema.dialect).value_or(std::vector<std::string>{});
  wanted.insert(wanted.end(), options.focus_tables.begin(), options.focus_tables.end());
  TableNameSet wanted_lower;
  extend_lowercase_name_set(wanted_lower, wanted);
  TableNameSet relevant;
  for (const auto& entry : schema.tables) {
    // Inserting the schema's spelling rather than the query's is what lets the at() lookup below
    // succeed.
    if (wanted_lower.contains(unicode_lower(entry.first))) relevant.insert(entry.first);
  }
  // Targets are gathered apart from relevant so that one step of foreign keys is followed: orders
  // brings in customers, but not the regions table that customers points at. Targets the schema
  // does not define are dropped.
  TableNameSet referenced;
  for (const std::string& name : relevant) {
    for (const ForeignKeyDef& key : schema.tables.at(name).foreign_keys) {
      if (schema.tables.contains(key.references.table)) referenced.insert(key.references.table);
    }
  }
  relevant.insert(referenced.begin(), referenced.end());
  return fit_to_budget(schema, options, &relevant);
}

void to_json(nlohmann::json& out, const ContextOptimization& result) {
  out = nlohmann::json{{"compressed_schema", result.compressed_schema},
                       {"level_used", context_level_name(result.level_used)},
                       {"estimated_tokens", result.estimated_tokens},
                       {"tables_included", result.tables_included},
                       {"tables_total", result.tables_total},
                       {"compression_ratio", result.compression_ratio},
                       {"fingerprint", result.fingerprint}};
}

}  // namespace quenlith
