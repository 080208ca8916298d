// A row of (SQL, read, write, expected SQL) and its check through `transpile_sql`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ast/expression.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran::rewrites_test {

using D = DialectType;

struct Case {
  const char* sql;
  D read;
  D write;
  const char* expected;
  bool reads_back = true;  // false only for a form the target's own reader lacks, named at the row
};

// The text expected, which also reads back in the target as one statement.
inline void check(const Case& c) {
  auto out = transpile_sql(c.sql, c.read, c.write);
  ASSERT_TRUE(out) << c.sql << ": " << out.error().to_string();
  ASSERT_EQ(out->size(), 1u) << c.sql;
  EXPECT_EQ(out->front(), c.expected) << c.sql << " -> " << dialect_name(c.write);
  if (!c.reads_back) return;
  auto back = parse_sql(out->front(), c.write);
  EXPECT_TRUE(back && back->size() == 1)
      << out->front() << " does not read back in " << dialect_name(c.write) << ": "
      << (back ? "several statements" : back.error().to_string());
}

// A form the target has no counterpart of: the unsupported error, never text.
struct Refusal {
  const char* sql;
  D read;
  D write;
  const char* message;
};

inline void check(const Refusal& r) {
  auto out = transpile_sql(r.sql, r.read, r.write);
  ASSERT_FALSE(out) << r.sql << " -> " << dialect_name(r.write) << ": " << out->front();
  EXPECT_EQ(out.error().to_string(), r.message);
}

template <class Row, std::size_t N>
void check_all(const Row (&rows)[N]) {
  for (const Row& row : rows) check(row);
}

// A call `target` lacks, refused under the name `what`: "Unsupported: <what> is not supported in
// <target>". One table serves several targets.
struct Lacked {
  const char* sql;
  D read;
  const char* what;
};

template <std::size_t N>
void check_lacked(const Lacked (&rows)[N], D target) {
  for (const Lacked& row : rows) {
    const std::string message = std::string("Unsupported: ") + row.what + " is not supported in " +
                                std::string(dialect_name(target));
    check(Refusal{row.sql, row.read, target, message.c_str()});
  }
}

}  // namespace tessoran::rewrites_test
