// The round-trip harness shared by the generator's test tables: parse, generate, parse again,
// generate again.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ast/expression.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran {

using D = DialectType;

struct Case {
  std::string_view sql;
  D read;
  D write;
  std::string_view expected;  // empty: only the round trip is checked
};

// Generates every statement of `sql` read in `read` for `write`, joined by ";\n".
inline Result<std::string> transpile_joined(std::string_view sql, D read, D write) {
  auto texts = transpile_sql(sql, read, write);
  if (!texts) return std::unexpected(texts.error());
  std::string out;
  for (const std::string& t : *texts) {
    if (!out.empty()) out += ";\n";
    out += t;
  }
  return out;
}

// Checks idempotence and, within one dialect when `same_tree` is set, that the tree survives
// (texts written in the generator's own spelling keep even the names as read); returns the
// first text.
inline std::string check_round_trip(std::string_view sql, D read, D write, bool same_tree = true) {
  auto first = transpile_joined(sql, read, write);
  EXPECT_TRUE(first.has_value()) << sql << "\n" << (first ? "" : first.error().to_string());
  if (!first) return {};
  auto second = transpile_joined(*first, write, write);
  EXPECT_TRUE(second.has_value()) << *first << "\n" << (second ? "" : second.error().to_string());
  if (!second) return *first;
  EXPECT_EQ(*first, *second) << "not idempotent for " << sql;
  if (read == write && same_tree) {
    auto a = parse_sql(sql, read);
    auto b = parse_sql(*first, write);
    if (a && b) {
      EXPECT_TRUE(*a == *b) << "tree changed: " << sql << "\n -> " << *first;
    }
  }
  return *first;
}

}  // namespace tessoran
