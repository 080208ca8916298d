// Reads the SQL inputs out of the test tables in C++ sources: every row that starts with a
// string literal followed by the dialect it is read in (`{"SELECT 1", D::Postgres, ...}` or
// `{"SELECT 1", {D::Postgres, D::MySql}}`).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tessoran/dialect_type.h"

namespace tessoran::idempotence {

struct TableInput {
  std::string sql;
  DialectType read;
  int line;  // 1-based line of the row in its source
};

std::vector<TableInput> table_inputs(std::string_view source);

}  // namespace tessoran::idempotence
