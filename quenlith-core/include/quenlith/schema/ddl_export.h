#pragma once
// Writing a schema description as CREATE TABLE statements.
#include <string>

#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

// One CREATE TABLE per table, tables in ascending byte order of their names, separated by an
// empty line. Columns, NOT NULL, the primary key and foreign keys only, in the schema's dialect:
// names through the library's name writer (bare when plain, quoted otherwise), each type as
// stored once the library has read it as one type. Fails with the name writer's error, or when a
// type is not one type, naming the table and column. A schema without tables gives the empty
// text.
Result<std::string> schema_to_ddl(const SchemaDefinition& schema);

// The `exportDdl` entry point.
inline Result<std::string> export_ddl(const SchemaDefinition& schema) {
  return schema_to_ddl(schema);
}

}  // namespace quenlith
