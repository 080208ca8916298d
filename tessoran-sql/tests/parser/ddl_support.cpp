// The DDL-reader tests' helpers, compiled once rather than in every test file: the JSON library
// is the heaviest header a test would otherwise read.
#include "ddl_support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/json.h"

namespace tessoran::test {

std::string json_at(std::string_view sql, DialectType dialect, std::string_view pointer) {
  auto parsed = parse_sql_in_dialect(sql, dialect);
  if (!parsed) return "error: " + parsed.error().message;
  if (parsed->empty()) return "error: no statement";
  nlohmann::json tree = ast::serialize(parsed->front());
  nlohmann::json::json_pointer at{std::string(pointer)};
  if (!tree.contains(at)) return "missing: " + tree.dump();
  return tree[at].dump();
}

std::string error_of(std::string_view sql, DialectType dialect) {
  auto parsed = parse_sql_in_dialect(sql, dialect);
  return parsed ? "parsed" : parsed.error().message;
}

void expect_json_cases(const std::vector<JsonCase>& cases) {
  for (const auto& c : cases)
    EXPECT_EQ(json_at(c.sql, c.dialect, c.pointer), c.expected) << c.sql << " @ " << c.pointer;
}

}  // namespace tessoran::test
