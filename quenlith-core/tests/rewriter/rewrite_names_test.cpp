// Names from the query and the schema stay names in every statement the rewriter writes: the
// index statements, the expanded column list and the join rewrite read back as exactly one
// statement naming the same table and columns.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "../hostile_names.h"
#include "ast/all.h"
#include "quenlith/rewriter/rewriter.h"
#include "quenlith/schema/sql_names.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace rewrite_names_test {

// The call's result; a failed call fails the test.
RewriteResult rewritten(std::string_view sql, const SchemaDefinition& schema) {
  return rewrite_query(sql, schema).value();
}

namespace ast = tessoran::ast;
using ast::Kind;

// Uses the generic dialect to match the parser in one_statement; the tests splice the result into
// their SQL as it is.
std::string quoted(const std::string& name) {
  return write_sql_name(name, SqlDialect::generic).value();
}

// The column under test comes first and id second; the star expansion test relies on that order.
SchemaDefinition schema_with(const std::string& table, const std::string& column) {
  SchemaDefinition schema;
  schema.tables[table].columns = {{.name = column, .type = "INT"}, {.name = "id", .type = "INT"}};
  return schema;
}

ast::Expression one_statement(const std::string& sql) {
  auto statement = tessoran::parse_one(sql, tessoran::DialectType::Generic);
  // The streamed message is evaluated only when the check fails, so error() isn't called on a
  // parsed statement.
  EXPECT_TRUE(statement) << sql << "\n" << statement.error().to_string();
  // A Null expression stands in after a failure, so the caller's check of the statement kind fails
  // cleanly and there is no missing value to read.
  return statement ? std::move(*statement) : ast::Expression::make<Kind::Null>(ast::Null{});
}

TEST(RewriteNames, IndexStatementsNameTheTableAndColumn) {
  for (const std::string& name : testing::hostile_names()) {
    // The suffix makes table and column differ, so a statement that swapped them would fail. It
    // also puts a space in every table name.
    const std::string table = name + " t";
    const RewriteResult result =
        rewritten(fmt::format("SELECT id FROM {} WHERE {} = 1", quoted(table), quoted(name)),
                  schema_with(table, name));
    ASSERT_EQ(result.index_suggestions.size(), 1u) << name;
    const std::string& ddl = result.index_suggestions[0].ddl;
    const ast::Expression statement = one_statement(ddl);
    ASSERT_TRUE(statement.is(Kind::CreateIndex)) << ddl;
    const auto& index = statement.get<Kind::CreateIndex>();
    // The index name is built from the bare names and must be quoted as a whole: table "a t" with
    // column "a" has to read back as the single name idx_a t_a.
    EXPECT_EQ(index.name.name, fmt::format("idx_{}_{}", table, name)) << ddl;
    EXPECT_EQ(index.table.name.name, table) << ddl;
    ASSERT_EQ(index.columns.size(), 1u) << ddl;
    EXPECT_EQ(index.columns[0].column.name, name) << ddl;
  }
}

TEST(RewriteNames, ExpandedColumnsAndJoinsKeepTheirNames) {
  for (const std::string& name : testing::hostile_names()) {
    // Table and column share one name here, so every place where the rewriter writes either of
    // them is put to the test.
    const SchemaDefinition schema = schema_with(name, name);
    const RewriteResult star = rewritten(fmt::format("SELECT * FROM {}", quoted(name)), schema);
    ASSERT_EQ(star.suggestions.size(), 1u) << name;
    const ast::Expression expanded = one_statement(star.suggestions[0].rewritten_sql);
    ASSERT_TRUE(expanded.is(Kind::Select)) << star.suggestions[0].rewritten_sql;
    const auto& items = expanded.get<Kind::Select>().expressions;
    // The star must become the two declared columns, with the one under test first.
    ASSERT_EQ(items.size(), 2u) << star.suggestions[0].rewritten_sql;
    EXPECT_EQ(items[0].get<Kind::Column>().name.name, name);

    const RewriteResult join = rewritten(
        fmt::format("SELECT id FROM t WHERE {0} IN (SELECT {0} FROM {0})", quoted(name)), schema);
    ASSERT_FALSE(join.suggestions.empty()) << name;
    EXPECT_EQ(join.suggestions[0].rule, "subquery_to_join");
    // Only parsing is checked for the join: the text must read back as one statement, and its
    // names aren't compared.
    one_statement(join.suggestions[0].rewritten_sql);
  }
}

TEST(RewriteNames, PlainNamesStayBare) {
  SchemaDefinition schema = schema_with("orders", "status");
  const RewriteResult result =
      rewritten("SELECT * FROM orders WHERE status = 'x' ORDER BY id", schema);
  // The first suggestion is for the WHERE column; the second is counted, but its text isn't
  // compared.
  ASSERT_EQ(result.index_suggestions.size(), 2u);
  EXPECT_EQ(result.index_suggestions[0].ddl, "CREATE INDEX idx_orders_status ON orders (status);");
  // The double space after SELECT belongs to the pinned text, and what follows the column list is
  // the query as it was given.
  EXPECT_EQ(result.suggestions[0].rewritten_sql,
            "SELECT  status, id FROM orders WHERE status = 'x' ORDER BY id");
}

}  // namespace rewrite_names_test
}  // namespace quenlith
