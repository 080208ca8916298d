#pragma once
// Building a schema description from CREATE TABLE statements.
#include <string>
#include <string_view>

#include "quenlith/schema/loader.h"
#include "quenlith/schema/model.h"

namespace tessoran::ast {
struct DataType;
struct TableRef;
}  // namespace tessoran::ast

namespace quenlith {

// One table per CREATE TABLE (keyed by the last part of its name; a later one with the same key
// replaces the earlier), with column names, type texts, nullability, the primary key and the
// table-level foreign keys. Other statements are skipped. Fails (kind Ddl) with the parser's
// message when any statement does not parse, or when the text holds no CREATE TABLE.
SchemaResult<SchemaDefinition> schema_from_ddl(std::string_view sql, SqlDialect dialect);

// The `importDdl` entry point.
inline SchemaResult<SchemaDefinition> import_ddl(std::string_view sql, SqlDialect dialect) {
  return schema_from_ddl(sql, dialect);
}

// The type text a schema stores for a parsed column type: "VARCHAR" for every character type,
// "DECIMAL(p,s)" for decimals, "INT" for the serial types, and so on; lengths are dropped.
std::string ddl_type_text(const tessoran::ast::DataType& type);

// The text of the last identifier of a table name.
std::string last_name_part(const tessoran::ast::TableRef& name);

}  // namespace quenlith
