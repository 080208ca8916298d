// Helpers for the DDL-reader tests: the JSON form of the first statement of a text, read at a
// JSON pointer, so that tables of cases can name the part of the tree they check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parser/expressions.h"
#include "tessoran/dialect_type.h"

namespace tessoran::test {

// One case: the SQL, its dialect, a JSON pointer into the tree of its first statement and the
// compact JSON expected there.
struct JsonCase {
  std::string_view sql;
  DialectType dialect;
  std::string_view pointer;
  std::string_view expected;
};

// The compact JSON at `pointer` in the first statement of `sql`, or "error: <message>".
std::string json_at(std::string_view sql, DialectType dialect, std::string_view pointer);

// The message of the parse error of `sql`, or "parsed".
std::string error_of(std::string_view sql, DialectType dialect = DialectType::Generic);

void expect_json_cases(const std::vector<JsonCase>& cases);

}  // namespace tessoran::test
