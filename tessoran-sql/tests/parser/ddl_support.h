// Helpers for the DDL-reader tests: the JSON form of the first statement of a text, read at a
// JSON pointer, so that tables of cases can name the part of the tree they check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ast/json.h"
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
inline std::string json_at(std::string_view sql, DialectType dialect, std::string_view pointer) {
  auto parsed = parse_sql_in_dialect(sql, dialect);
  if (!parsed) return "error: " + parsed.error().message;
  if (parsed->empty()) return "error: no statement";
  nlohmann::json tree = ast::serialize(parsed->front());
  nlohmann::json::json_pointer at{std::string(pointer)};
  if (!tree.contains(at)) return "missing: " + tree.dump();
  return tree[at].dump();
}

// The message of the parse error of `sql`, or "parsed".
inline std::string error_of(std::string_view sql, DialectType dialect = DialectType::Generic) {
  auto parsed = parse_sql_in_dialect(sql, dialect);
  return parsed ? "parsed" : parsed.error().message;
}

inline void expect_json_cases(const std::vector<JsonCase>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(json_at(c.sql, c.dialect, c.pointer), c.expected) << c.sql << " @ " << c.pointer;
}

}  // namespace tessoran::test
