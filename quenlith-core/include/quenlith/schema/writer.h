#pragma once
// Writing a schema description back out: compact JSON text, YAML text, a JSON value whose
// objects are ordered by key, and pretty-printed JSON text. Every field of every record is
// written, absent optional values as null.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

// Appends the compact JSON text (members in declaration order, no whitespace) to `out`.
void serialize_schema_definition_json(const SchemaDefinition& schema, std::string& out);

// The YAML text, block style, keys in declaration order.
Result<std::string> serialize_schema_definition_yaml(const SchemaDefinition& schema);

// The JSON value; its objects list their keys in ascending byte order.
nlohmann::json write_schema_json_value(const SchemaDefinition& schema);

// Pretty JSON text indented by two spaces per level, members in declaration order, no final
// line break.
std::string write_schema_pretty_json(const SchemaDefinition& schema);

}  // namespace quenlith
