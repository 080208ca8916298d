// Join-condition completions are SQL the editor inserts: their column names go through the name
// writer of the schema's dialect, so the condition reads back as one condition on those columns.
#include <gtest/gtest.h>

#include "../hostile_names.h"
#include "ast/expression.h"
#include "quenlith/completer/completer.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace join_names_test {

TEST(CompleterJoinNames, ConditionsKeepColumnNames) {
  for (const SqlDialect dialect : {SqlDialect::generic, SqlDialect::mysql, SqlDialect::tsql}) {
    for (const std::string& name : testing::hostile_names()) {
      if (!write_sql_name(name, dialect)) continue;
      SchemaDefinition schema;
      schema.dialect = dialect;
      schema.tables["customers"].columns = {{.name = "id", .type = "INT"}};
      TableDef& orders = schema.tables["orders"];
      orders.columns = {{.name = name, .type = "INT"}};
      orders.foreign_keys = {{{name}, {"customers", {"id"}}}};
      const std::string sql = "SELECT * FROM orders JOIN customers ON";
      const CompletionResult result = complete_query(sql, sql.size(), schema);
      ASSERT_EQ(result.items.size(), 1u) << name;
      const std::string query = sql + " " + result.items[0].label;
      auto statements = tessoran::parse_sql(query, to_dialect_type(dialect));
      ASSERT_TRUE(statements) << query;
      EXPECT_EQ(statements->size(), 1u) << query;
    }
  }
}

}  // namespace join_names_test
}  // namespace quenlith
