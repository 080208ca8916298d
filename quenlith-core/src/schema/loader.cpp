/*
 * Turns schema text or files into a SchemaDefinition, or into an error whose kind says which stage
 * failed. A file's extension picks its loader. YAML and JSON text passes a UTF-8 check, a parser,
 * the shared record reader and then validation, while SQL text goes to schema_from_ddl. The read_
 * functions for text stop before validation and return a plain message; the load_ functions for
 * text add the error kind and validate.
 */
#include "quenlith/schema/loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "document.h"
#include "quenlith/common/text_file.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/common/utf8.h"
#include "quenlith/schema/ddl_import.h"
#include "record_fields.h"
#include "tessoran/excerpt.h"

namespace quenlith {
namespace {

using Kind = SchemaLoadError::Kind;

std::unexpected<SchemaLoadError> failure(Kind kind, std::string detail) {
  return std::unexpected<SchemaLoadError>(SchemaLoadError(kind, std::move(detail)));
}

// The part of the last path component after its last dot; empty when there is none, when the
// only dot leads the component, or when the extension is not valid UTF-8.
std::string file_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name == "..") return {};
  const std::size_t dot = name.rfind('.');
  // "schema.yaml" gives "yaml" and "a.b.yml" gives "yml", but ".yaml" counts as a name without an
  // extension.
  if (dot == std::string::npos || dot == 0) return {};
  std::string extension = name.substr(dot + 1);
  // The extension ends up in an error message, so one with broken bytes is dropped and the file is
  // then refused as an unsupported format.
  if (find_invalid_utf8(extension)) return {};
  return extension;
}

Result<std::string> read_schema_file_text(const std::filesystem::path& path) {
  // The YAML, JSON and SQL paths all read through here, so one size limit holds for them all.
  return read_text_file(path, kMaxSchemaFileBytes);
}

// A read failure names the file: "/data/schema.yaml: No such file or directory".
std::string read_failure(const std::filesystem::path& path, const std::string& reason) {
  return tessoran::excerpt(path.string(), kLongestPathBytes) + ": " + reason;
}

using TextLoader = SchemaResult<SchemaDefinition> (*)(std::string_view);
using FileLoader = SchemaResult<SchemaDefinition> (*)(const std::filesystem::path&);

// A read failure, unreadable bytes included, is reported before any parsing.
template <TextLoader load_text>
SchemaResult<SchemaDefinition> load_text_file(const std::filesystem::path& path) {
  Result<std::string> text = read_schema_file_text(path);
  if (!text) return failure(Kind::Read, read_failure(path, text.error()));
  return load_text(*text);
}

// Table entries take only a path, so the dialect is fixed here. A caller that needs another one
// calls load_schema_sql_file directly.
SchemaResult<SchemaDefinition> load_generic_sql_file(const std::filesystem::path& path) {
  return load_schema_sql_file(path, SqlDialect::generic);
}

struct FileFormat {
  std::string_view extension;  // lower case
  FileLoader load;
};

// Entries must be lower case, because load_schema_file lowers the extension before it compares.
// The text for UnsupportedFormat in message() repeats this list by hand, so change both together.
constexpr std::array<FileFormat, 4> kFileFormats{{
    {"yaml", &load_text_file<&load_schema_yaml>},
    {"yml", &load_text_file<&load_schema_yaml>},
    {"json", &load_text_file<&load_schema_json>},
    {"sql", &load_generic_sql_file},
}};

using DocumentParser = Result<schema_io::Document> (*)(std::string_view);

// Text that is not UTF-8 is refused before it reaches a reader.
Result<SchemaDefinition> read_schema_text(std::string_view text, DocumentParser parse) {
  // This runs before the byte order mark is removed; the mark is itself valid UTF-8 and passes.
  if (const auto bad = find_invalid_utf8(text)) {
    return error("invalid UTF-8" + schema_io::position_suffix(text, *bad));
  }
  // A byte order mark is accepted by both readers; positions are counted after it.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Result<schema_io::Document> document = parse(text);
  if (!document) return error(std::move(document.error()));
  // The reader gets the same trimmed text that was parsed, since node offsets count from its
  // start. With the untrimmed text, positions would be three bytes off.
  return schema_io::read_schema_document(std::move(*document), text);
}

// The given kind covers only parse and record failures. A validation error keeps its own kind, so
// a well-formed YAML file without tables reports Validation, not Yaml.
SchemaResult<SchemaDefinition> load_checked(Result<SchemaDefinition> read, Kind kind) {
  if (!read) return failure(kind, std::move(read.error()));
  if (auto checked = validate_schema_definition(*read); !checked) {
    return std::unexpected(std::move(checked.error()));
  }
  return std::move(*read);
}

// The match is exact, case included: a key on "ID" does not find a column "id".
bool has_column(const TableDef& table, std::string_view name) {
  return std::any_of(table.columns.begin(), table.columns.end(),
                     [&](const schema::ColumnDef& column) { return column.name == name; });
}

}  // namespace

std::string SchemaLoadError::message() const {
  switch (kind_) {
    case Kind::Read: return "Failed to read schema file: " + detail_;
    case Kind::Yaml: return "Failed to parse YAML schema: " + detail_;
    case Kind::Json: return "Failed to parse JSON schema: " + detail_;
    case Kind::UnsupportedFormat:
      return fmt::format("Unsupported schema file format: {}. Supported: .yaml, .yml, .json, .sql",
                         detail_);
    case Kind::Validation: return "Schema validation error: " + detail_;
    case Kind::Ddl: return "Failed to parse DDL: " + detail_;
  }
  // Reached only when kind_ matches none of the cases; it gives the function a return value on
  // that path too.
  return detail_;
}

Result<SchemaDefinition> read_schema_yaml(std::string_view text) {
  // Nothing is validated here: a document with an empty tables map succeeds, while
  // load_schema_yaml refuses it.
  return read_schema_text(text, &schema_io::parse_yaml_document);
}

Result<SchemaDefinition> read_schema_json(std::string_view text) {
  return read_schema_text(text, &schema_io::parse_json_document);
}

SchemaResult<SchemaDefinition> load_schema_yaml(std::string_view text) {
  return load_checked(read_schema_yaml(text), Kind::Yaml);
}

SchemaResult<SchemaDefinition> load_schema_json(std::string_view text) {
  return load_checked(read_schema_json(text), Kind::Json);
}

SchemaResult<SchemaDefinition> load_schema_file(const std::filesystem::path& path) {
  // Lowering first lets "SCHEMA.YAML" find the "yaml" entry.
  const std::string extension = unicode_lower(file_extension(path));
  const auto format = std::find_if(kFileFormats.begin(), kFileFormats.end(),
                                   [&](const FileFormat& f) { return f.extension == extension; });
  // A path without an extension also ends here, because the empty string equals no entry.
  if (format == kFileFormats.end())
    return failure(Kind::UnsupportedFormat, tessoran::excerpt(extension));
  return format->load(path);
}

SchemaResult<SchemaDefinition> load_schema_sql_file(const std::filesystem::path& path,
                                                    SqlDialect dialect) {
  Result<std::string> text = read_schema_file_text(path);
  if (!text) return failure(Kind::Read, read_failure(path, text.error()));
  // The result and its error are passed on as they come; validate_schema_definition is not called
  // on this path.
  return schema_from_ddl(*text, dialect);
}

// Stops at the first problem, so a schema with several faults reports one per run. The tables' own
// order decides which comes first.
std::expected<void, SchemaLoadError> validate_schema_definition(const SchemaDefinition& schema) {
  if (schema.tables.empty())
    return failure(Kind::Validation, "Schema must define at least one table");
  for (const auto& [name, table] : schema.tables) {
    if (table.columns.empty()) {
      return failure(Kind::Validation,
                     fmt::format("Table '{}' must have at least one column", name));
    }
    // An absent primary key is fine, and so is an empty list, as the loop then has nothing to
    // check.
    if (table.primary_key) {
      for (const std::string& column : *table.primary_key) {
        if (!has_column(table, column)) {
          return failure(
              Kind::Validation,
              fmt::format("Primary key column '{}' not found in table '{}'", column, name));
        }
      }
    }
    for (const ForeignKeyDef& key : table.foreign_keys) {
      for (const std::string& column : key.columns) {
        if (!has_column(table, column)) {
          return failure(
              Kind::Validation,
              fmt::format("Foreign key column '{}' not found in table '{}'", column, name));
        }
      }
      // The lookup goes against the whole map, so a key may point to its own table or to one that
      // comes later. Only the table name is checked here, not the referenced columns.
      if (!schema.tables.contains(key.references.table)) {
        return failure(Kind::Validation,
                       fmt::format("Foreign key in '{}' references non-existent table '{}'", name,
                                   key.references.table));
      }
    }
  }
  return {};
}

}  // namespace quenlith
