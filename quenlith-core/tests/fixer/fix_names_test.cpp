// A fix writes the schema's name into the query through the name writer: a name that needs
// quotes gets them, so the fixed query names that table or column and nothing more.
#include <gtest/gtest.h>

#include "quenlith/fixer/fixer.h"
#include "quenlith/schema/loader.h"

namespace quenlith {
namespace fix_names_test {

TEST(FixNames, NamesThatNeedQuotesAreQuoted) {
  auto schema = load_schema_json(R"({"tables": {
      "order items": {"columns": [{"name": "unit price", "type": "INT"}]},
      "x; drop table v; --": {"columns": [{"name": "id", "type": "INT"}]}}})");
  ASSERT_TRUE(schema) << schema.error().message();
  const FixConfig config{0.8, 5, true};
  const struct {
    const char* sql;
    const char* fixed;
  } cases[] = {
      {"SELECT * FROM order_itemz", R"(SELECT * FROM "order items")"},
      {R"(SELECT unit_price FROM "order items")", R"(SELECT "unit price" FROM "order items")"},
      {"SELECT id FROM x_drop_table_v", R"(SELECT id FROM "x; drop table v; --")"},
  };
  for (const auto& c : cases) {
    const FixResult result = fix_query(c.sql, *schema, config);
    EXPECT_EQ(result.fixed_sql, c.fixed) << c.sql;
    EXPECT_TRUE(result.post_fix_valid) << c.sql;
  }
}

// A name the validator does not resolve as written (a quoted name with capitals, while the
// catalog folds names) is no fix for itself: once quoted in, it is left alone rather than spliced
// in again inside its own quotes, which would open them and let the name's text run as SQL.
TEST(FixNames, ANameIsNoFixForItself) {
  auto schema = load_schema_json(
      R"({"tables": {"x; DROP TABLE v; --": {"columns": [{"name": "id", "type": "INT"}]}}})");
  ASSERT_TRUE(schema) << schema.error().message();
  const FixResult result = fix_query("SELECT id FROM x_DROP_TABLE_v", *schema, {0.8, 5, true});
  EXPECT_EQ(result.fixed_sql, R"(SELECT id FROM "x; DROP TABLE v; --")");
  EXPECT_EQ(result.fixes_applied.size(), 1u);
}

}  // namespace fix_names_test
}  // namespace quenlith
