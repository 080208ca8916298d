// A row of (SQL, read, write, expected SQL) and its check through `transpile_sql`.
#pragma once

#include <gtest/gtest.h>

#include "tessoran/generate.h"

namespace tessoran::rewrites_test {

using D = DialectType;

struct Case {
  const char* sql;
  D read;
  D write;
  const char* expected;
};

inline void check(const Case& c) {
  auto out = transpile_sql(c.sql, c.read, c.write);
  ASSERT_TRUE(out) << c.sql << ": " << out.error().to_string();
  ASSERT_EQ(out->size(), 1u) << c.sql;
  EXPECT_EQ(out->front(), c.expected) << c.sql << " -> " << dialect_name(c.write);
}

template <std::size_t N>
void check_all(const Case (&cases)[N]) {
  for (const Case& c : cases) check(c);
}

// A form the target has no counterpart of: the unsupported error, never text.
struct Refusal {
  const char* sql;
  D read;
  D write;
  const char* message;
};

}  // namespace tessoran::rewrites_test
