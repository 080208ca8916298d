#include "quenlith/migration/migration.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/all.h"

namespace quenlith {
namespace {

namespace ast = tessoran::ast;
using ast::AlterColumnAction;
using ast::AlterTableAction;
using ast::DataType;
using ast::Expression;
using ast::Kind;

ast::TableRef table_ref(std::string name, std::optional<std::string> schema = std::nullopt, bool quoted = false) {
  ast::TableRef ref;
  ref.name = ast::Identifier{.name = std::move(name), .quoted = quoted};
  if (schema) ref.schema = ast::Identifier::new_(*schema);
  return ref;
}

ast::ColumnDef column_def(std::string name, DataType type, std::optional<bool> nullable, bool with_default) {
  ast::ColumnDef column;
  column.name = ast::Identifier::new_(name);
  column.data_type = std::move(type);
  column.nullable = nullable;
  if (with_default) column.default_ = Expression::make<Kind::Literal>(ast::Literal::number("0"));
  return column;
}

Expression alter_table(std::string table, std::vector<AlterTableAction> actions) {
  ast::AlterTable alter;
  alter.name = table_ref(std::move(table));
  alter.actions = std::move(actions);
  return Expression::make<Kind::AlterTable>(std::move(alter));
}

AlterTableAction alter_column(std::string column, AlterColumnAction action) {
  return AlterTableAction::AlterColumn{ast::Identifier::new_(column), std::move(action), false};
}

struct Classified {
  std::vector<MigrationFinding> findings;
  std::vector<std::string> rollback;
};

Classified classify(const Expression& statement) {
  Classified out;
  classify_migration_statement(statement, out.findings, out.rollback);
  return out;
}

TEST(Migration, ParseFailureIsOneDestructiveFinding) {
  const MigrationAnalysis analysis = analyze_migration_sql("SELECT (; SELECT 1");
  ASSERT_EQ(analysis.findings.size(), 1u);
  EXPECT_EQ(analysis.findings[0].operation, "PARSE ERROR");
  EXPECT_TRUE(analysis.findings[0].message.starts_with("Failed to parse migration SQL: ")) << analysis.findings[0].message;
  EXPECT_EQ(analysis.findings[0].mitigation, "Fix the SQL syntax before analyzing");
  EXPECT_EQ(analysis.overall_risk, MigrationRisk::destructive);
  EXPECT_FALSE(analysis.safe);
  EXPECT_FALSE(analysis.rollback_sql);
}

TEST(Migration, NoStatementsIsSafe) {
  const MigrationAnalysis analysis = analyze_migration_sql(" ; ");
  EXPECT_TRUE(analysis.findings.empty());
  EXPECT_TRUE(analysis.safe);
  const nlohmann::json json(analysis);
  EXPECT_EQ(json["overall_risk"], "safe");
  EXPECT_FALSE(json.contains("rollback_sql"));
}

TEST(Migration, UnclassifiedStatementsByTheirLeadWords) {
  const MigrationAnalysis analysis = analyze_migration_sql("SELECT a, b FROM t");
  ASSERT_EQ(analysis.findings.size(), 1u);
  EXPECT_EQ(analysis.findings[0].operation, "SELECT a, b");
  EXPECT_EQ(analysis.findings[0].message, "Unrecognized migration statement: SELECT a, b");
  EXPECT_EQ(analysis.findings[0].risk, MigrationRisk::caution);
  EXPECT_TRUE(analysis.safe);
}

TEST(Migration, DropAndCreateTables) {
  ast::DropTable drop;
  drop.names = {table_ref("Orders", "sales", true), table_ref("b")};
  const auto dropped = classify(Expression::make<Kind::DropTable>(std::move(drop)));
  ASSERT_EQ(dropped.findings.size(), 2u);
  EXPECT_EQ(dropped.findings[0].operation, "DROP TABLE sales.Orders");
  EXPECT_EQ(dropped.findings[0].risk, MigrationRisk::destructive);
  EXPECT_FALSE(dropped.findings[0].rollback_sql);
  EXPECT_EQ(dropped.rollback, (std::vector<std::string>{"-- DROP TABLE sales.Orders: irreversible, data is lost",
                                                        "-- DROP TABLE b: irreversible, data is lost"}));
  ast::CreateTable create;
  create.name = table_ref("b");
  const auto created = classify(Expression::make<Kind::CreateTable>(std::move(create)));
  EXPECT_EQ(created.findings[0].message, "Creating new table 'b'");
  EXPECT_EQ(created.findings[0].rollback_sql, "DROP TABLE IF EXISTS b;");
  EXPECT_EQ(created.rollback, std::vector<std::string>{"DROP TABLE IF EXISTS b;"});

  ast::CreateIndex index;
  index.table = table_ref("t");
  const auto unnamed = classify(Expression::make<Kind::CreateIndex>(std::move(index)));
  EXPECT_EQ(unnamed.findings[0].operation, "CREATE INDEX <unnamed> ON t");
  EXPECT_EQ(unnamed.findings[0].rollback_sql, "DROP INDEX IF EXISTS <unnamed>;");

  ast::DropView view;
  view.name = table_ref("v");
  const auto dropped_view = classify(Expression::make<Kind::DropView>(std::move(view)));
  EXPECT_EQ(dropped_view.findings[0].operation, "DROP VIEW v");
  EXPECT_EQ(dropped_view.findings[0].message, "Dropping VIEW 'v'");
  EXPECT_EQ(dropped_view.findings[0].risk, MigrationRisk::caution);
  EXPECT_FALSE(dropped_view.findings[0].mitigation);
  EXPECT_TRUE(dropped_view.rollback.empty());
}

TEST(Migration, AlterTableOperationsInOrder) {
  const auto result = classify(alter_table(
      "t", {AlterTableAction::AddColumn{column_def("c", DataType(DataType::Int{}), false, false), false, std::nullopt},
            AlterTableAction::AddColumn{column_def("d", DataType(DataType::Int{}), false, true), false, std::nullopt},
            AlterTableAction::DropColumn{ast::Identifier::new_("old"), false, false},
            AlterTableAction::RenameColumn{ast::Identifier::new_("a"), ast::Identifier::new_("b"), false},
            AlterTableAction::SwapWith{table_ref("other")},
            alter_column("x", AlterColumnAction(AlterColumnAction::SetNotNull{})),
            alter_column("x", AlterColumnAction(AlterColumnAction::DropDefault{}))}));
  ASSERT_EQ(result.findings.size(), 7u);
  EXPECT_EQ(result.findings[0].risk, MigrationRisk::dangerous);
  EXPECT_EQ(result.findings[0].operation, "ADD COLUMN t.c");
  EXPECT_EQ(result.findings[1].risk, MigrationRisk::safe);
  EXPECT_EQ(result.findings[1].message, "Adding column 'd' (INT) to table 't'");
  EXPECT_EQ(result.findings[2].risk, MigrationRisk::destructive);
  EXPECT_EQ(result.findings[3].operation, "RENAME COLUMN t.a → b");
  EXPECT_EQ(result.findings[3].rollback_sql, "ALTER TABLE t RENAME COLUMN b TO a;");
  EXPECT_EQ(result.findings[4].operation, "ALTER TABLE t (unrecognized operation)");
  EXPECT_EQ(result.findings[5].operation, "SET NOT NULL t.x");
  EXPECT_EQ(result.findings[6].rollback_sql, "ALTER TABLE t ALTER COLUMN x SET DEFAULT <original_default>;");
  EXPECT_EQ(result.rollback.size(), 6u);  // every finding but the unrecognised one
}

TEST(Migration, TypeChangeVerdicts) {
  struct Case {
    DataType type;
    const char* verdict;
    MigrationRisk risk;
  };
  const Case cases[] = {
      {DataType(DataType::BigInt{}), "safe (widening)", MigrationRisk::safe},
      {DataType(DataType::VarChar{.length = 10, .parenthesized_length = true}), "caution", MigrationRisk::caution},
      {DataType(DataType::SmallInt{}), "dangerous (possible data loss)", MigrationRisk::dangerous},
  };
  for (const Case& c : cases) {
    const auto result =
        classify(alter_table("t", {alter_column("x", AlterColumnAction(AlterColumnAction::SetDataType{c.type}))}));
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_TRUE(result.findings[0].message.ends_with(c.verdict)) << result.findings[0].message;
    EXPECT_EQ(result.findings[0].risk, c.risk);
    EXPECT_EQ(result.findings[0].mitigation.has_value(), c.risk != MigrationRisk::safe);
  }
}

}  // namespace
}  // namespace quenlith
