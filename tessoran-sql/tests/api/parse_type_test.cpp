// Reading one data type on its own: whole types of each dialect read, anything around or after a
// type is refused.
#include <gtest/gtest.h>

#include <string>

#include "ast/all.h"
#include "tessoran/parse_type.h"

namespace tessoran {
namespace parse_type_test {

// Names that are no built-in type, such as ORDER_STATUS and the qualified public.my_type, must
// read as types too, and white space around a type is allowed.
TEST(ParseDataType, ReadsWholeTypes) {
  const struct {
    const char* text;
    DialectType dialect;
  } cases[] = {
      {"INT", DialectType::Generic},
      {"DECIMAL(10,2)", DialectType::Generic},
      {"VARCHAR", DialectType::Generic},
      {"ORDER_STATUS", DialectType::Generic},
      {"public.my_type", DialectType::Postgres},
      {"TIMESTAMP WITH TIME ZONE", DialectType::Postgres},
      {"ARRAY<STRUCT<a INT64, b STRING>>", DialectType::BigQuery},
      {"NUMBER(38,0)", DialectType::Snowflake},
      {"NVARCHAR(MAX)", DialectType::TSql},
      {"  BIGINT\n", DialectType::MySql},
  };
  for (const auto& c : cases) {
    auto type = parse_data_type(c.text, c.dialect);
    // The message after `<<` is evaluated only when the expectation fails, so error() is not
    // called on a result that holds a type.
    EXPECT_TRUE(type) << c.text << ": " << type.error().to_string();
  }
}

// A valid type at the start is not enough: a second statement, a column constraint, a default or
// even a comment after it must make the whole text fail. Parentheses around a type are refused as
// well.
TEST(ParseDataType, RefusesTextThatIsNotOneType) {
  for (const char* text :
       {"", "INT); DROP TABLE v; --", "INT; DROP TABLE v", "INT NOT NULL", "INT -- hidden",
        "INT /* hidden */", "VARCHAR(10) DEFAULT 'x'", "SELECT 1", "INT, b INT", "(INT)"}) {
    EXPECT_FALSE(parse_data_type(text, DialectType::Generic)) << text;
  }
}

}  // namespace parse_type_test
}  // namespace tessoran
