#pragma once
// Writing a schema description as CREATE TABLE statements.
#include <string>

#include "quenlith/schema/model.h"

namespace quenlith {

// One CREATE TABLE per table, tables in ascending byte order of their names, separated by an
// empty line. Columns, NOT NULL, the primary key and foreign keys only; names are written as
// stored, unquoted. A schema without tables gives the empty text.
std::string schema_to_ddl(const SchemaDefinition& schema);

// The `exportDdl` entry point.
inline std::string export_ddl(const SchemaDefinition& schema) { return schema_to_ddl(schema); }

}  // namespace quenlith
