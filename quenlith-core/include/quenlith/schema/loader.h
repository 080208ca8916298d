#pragma once
// Loading schema descriptions from files and texts, and checking their consistency.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

class SchemaLoadError {
 public:
  enum class Kind : std::uint8_t { Read, Yaml, Json, UnsupportedFormat, Validation, Ddl };

  SchemaLoadError(Kind kind, std::string detail) : kind_(kind), detail_(std::move(detail)) {}

  Kind kind() const { return kind_; }
  // The carried text: the reader's or checker's message, the file error, or the extension.
  const std::string& detail() const { return detail_; }
  // The display text, e.g. "Failed to parse YAML schema: missing field `tables` ...".
  std::string message() const;

  bool operator==(const SchemaLoadError&) const = default;

 private:
  Kind kind_;
  std::string detail_;
};

template <class T>
using SchemaResult = std::expected<T, SchemaLoadError>;

// The largest schema file read; larger ones, and anything but a regular file, are refused.
inline constexpr std::uint64_t kMaxSchemaFileBytes = 64ull << 20;

// Reads a .yaml/.yml or .json file (extension compared case-insensitively) and checks it, or
// imports a .sql file of CREATE TABLE statements in the generic dialect (not checked).
SchemaResult<SchemaDefinition> load_schema_file(const std::filesystem::path& path);

// Reads a file of DDL text and imports it in `dialect`; the import is not checked.
SchemaResult<SchemaDefinition> load_schema_sql_file(const std::filesystem::path& path,
                                                    SqlDialect dialect);

// Reads a schema document text and checks it.
SchemaResult<SchemaDefinition> load_schema_yaml(std::string_view text);
SchemaResult<SchemaDefinition> load_schema_json(std::string_view text);

// Only the document readers: the records or the reader's message, no consistency checks.
Result<SchemaDefinition> read_schema_yaml(std::string_view text);
Result<SchemaDefinition> read_schema_json(std::string_view text);

// The consistency checks: at least one table, columns in every table, key columns that exist,
// foreign keys to existing tables. Fails with the first problem found (kind Validation).
std::expected<void, SchemaLoadError> validate_schema_definition(const SchemaDefinition& schema);

}  // namespace quenlith
