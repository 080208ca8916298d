// Masking expressions name their column through the name writer: whatever the name holds, the
// expression reads back in its dialect as one expression of one statement.
#include <gtest/gtest.h>

#include "../hostile_names.h"
#include "ast/expression.h"
#include "pii/masking.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace masking_names_test {

using Kind = PiiClassification::Kind;

TEST(MaskingNames, ColumnNamesStayNames) {
  for (const SqlDialect dialect :
       {SqlDialect::snowflake, SqlDialect::postgres, SqlDialect::bigquery, SqlDialect::spark,
        SqlDialect::mysql, SqlDialect::redshift}) {
    for (const std::string& name : testing::hostile_names()) {
      for (const Kind kind : {Kind::Email, Kind::Phone, Kind::SSN, Kind::DateOfBirth}) {
        const std::string expression = pii_detail::masking_expression(kind, name, dialect).value();
        const std::string sql = "SELECT " + expression + " FROM t";
        auto statements = tessoran::parse_sql(sql, to_dialect_type(dialect));
        ASSERT_TRUE(statements) << write_name(dialect) << ": " << sql;
        EXPECT_EQ(statements->size(), 1u) << write_name(dialect) << ": " << sql;
      }
    }
  }
}

}  // namespace masking_names_test
}  // namespace quenlith
