#pragma once
// Names in the SQL text the core writes (exported DDL, catalog queries, rollback scripts, index
// and rewrite suggestions, fixes, masking expressions). Every name goes through the SQL library's
// one name writer: bare when it is a plain identifier of the dialect that is not reserved there,
// quoted in the dialect's quotes otherwise, so a name can never become SQL of its own.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quenlith/common/result.h"
#include "quenlith/schema/dialect.h"
#include "tessoran/dialect_type.h"

namespace quenlith {

// The library's dialect of the same name.
tessoran::DialectType to_dialect_type(SqlDialect dialect);

// `name` as one identifier of `dialect`; the library's error text when the dialect cannot quote
// it.
Result<std::string> write_sql_name(std::string_view name, SqlDialect dialect);
// `name` as one identifier of the generic dialect, in which the core prints the statements it
// builds (rewrites, fixes, models); none when it cannot be written there.
std::optional<std::string> generic_sql_name(std::string_view name);
// The parts, each one identifier, joined with ".".
Result<std::string> write_sql_qualified_name(std::span<const std::string> parts,
                                             SqlDialect dialect);

// `text` as the body of a `--` comment: line breaks become blanks, so that a name inside the
// comment cannot end it and start a statement on the next line.
std::string comment_line_text(std::string_view text);

}  // namespace quenlith
