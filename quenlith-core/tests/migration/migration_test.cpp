/*
 * Checks how migration SQL is turned into risk findings and an undo script, by two routes. Script
 * tests send SQL text through the parser and compare full finding wording, the overall risk and
 * the joined rollback script. Tree tests build syntax nodes by hand with small helpers and pass
 * them straight to the statement classifier, which bypasses the parser and the overall result.
 * Further tests pin parse failures, empty input, unrecognised statements and the JSON form. The
 * tests share no state, so they can run in whatever order.
 */
#include "quenlith/migration/migration.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/all.h"

namespace quenlith {
namespace migration_test {

// The call's result; a failed call fails the test.
MigrationAnalysis analyzed(std::string_view sql) { return analyze_migration_sql(sql).value(); }

namespace ast = tessoran::ast;
using ast::AlterColumnAction;
using ast::AlterTableAction;
using ast::DataType;
using ast::Expression;
using ast::Kind;

// The quoted flag applies to the table name alone, while a schema is built by the plain identifier
// factory. Expected texts show names without quote marks: a quoted Orders in schema sales is
// reported as sales.Orders.
ast::TableRef table_ref(std::string name, std::optional<std::string> schema = std::nullopt,
                        bool quoted = false) {
  ast::TableRef ref;
  ref.name = ast::Identifier{.name = std::move(name), .quoted = quoted};
  // Without a schema the field stays unset instead of holding an empty identifier, so a bare b is
  // expected to be reported as just b.
  if (schema) ref.schema = ast::Identifier::new_(*schema);
  return ref;
}

// A nullable value of false stands for NOT NULL. Together with with_default it decides the
// expected risk of adding the column: false without a default is dangerous, false with a default
// is safe.
ast::ColumnDef column_def(std::string name, DataType type, std::optional<bool> nullable,
                          bool with_default) {
  ast::ColumnDef column;
  column.name = ast::Identifier::new_(name);
  column.data_type = std::move(type);
  column.nullable = nullable;
  // Having a default at all is what the findings depend on; the literal 0 does not appear in the
  // expected messages.
  if (with_default) column.default_ = Expression::make<Kind::Literal>(ast::Literal::number("0"));
  return column;
}

// Puts the whole list into one statement in the order given, because the tests look up findings by
// the position of their action. The table name is unquoted and has no schema.
Expression alter_table(std::string table, std::vector<AlterTableAction> actions) {
  ast::AlterTable alter;
  alter.name = table_ref(std::move(table));
  alter.actions = std::move(actions);
  return Expression::make<Kind::AlterTable>(std::move(alter));
}

// Wraps a column change in the table-level action that alter_table expects, so callers state just
// the column and the change.
AlterTableAction alter_column(std::string column, AlterColumnAction action) {
  return AlterTableAction::AlterColumn{ast::Identifier::new_(column), std::move(action), false};
}

// Receives the two output lists of the classifier. They can differ in length, so entries must not
// be paired by index: dropping a view gives one finding and no rollback line.
struct Classified {
  std::vector<MigrationFinding> findings;
  std::vector<std::string> rollback;
};

// Starts from empty lists on each call, so the sizes the tests check belong to this one statement.
// It yields no overall risk and no joined script; those exist only on the text route.
Classified classify(const Expression& statement) {
  Classified out;
  classify_migration_statement(statement, out.findings, out.rollback);
  return out;
}

// "risk|operation|message|mitigation|rollback" of each finding; "-" for an absent text.
std::vector<std::string> describe(const MigrationAnalysis& analysis) {
  std::vector<std::string> out;
  // Keeps the order of the findings, so comparing the result also checks that findings follow the
  // order of statements and actions.
  for (const MigrationFinding& f : analysis.findings) {
    // The risk word becomes a std::string first so that the following + operators join text. The
    // optional fields use a placeholder, which keeps five parts in the line whether or not they
    // are set.
    out.push_back(std::string(migration_risk_word(f.risk)) + "|" + f.operation + "|" + f.message +
                  "|" + f.mitigation.value_or("-") + "|" + f.rollback_sql.value_or("-"));
  }
  return out;
}

// One script with its complete expected outcome. The findings use the layout produced by describe,
// so a wording change in the analyser has to be repeated here.
struct ScriptCase {
  const char* sql;
  std::vector<std::string> findings;
  const char* overall;
  const char* rollback;  // nullptr: no rollback script
};

// Uses EXPECT checks so that one mismatch does not hide the cases after it, and prints the SQL
// because the failing line number is the same for every case.
void expect_scripts(const std::vector<ScriptCase>& cases) {
  for (const ScriptCase& c : cases) {
    const MigrationAnalysis analysis = analyzed(c.sql);
    EXPECT_EQ(describe(analysis), c.findings) << c.sql;
    EXPECT_EQ(migration_risk_word(analysis.overall_risk), c.overall) << c.sql;
    // Ties the flag to the risk order: safe and caution must rank below dangerous, and destructive
    // must not. A DROP INDEX script rated caution therefore still counts as safe, while a RENAME
    // COLUMN rated dangerous does not.
    EXPECT_EQ(analysis.safe, analysis.overall_risk < MigrationRisk::dangerous) << c.sql;
    // A null pointer must become an empty optional before the comparison, since a std::string
    // cannot be built from null. It also means the script has to be absent, not merely an empty
    // string.
    EXPECT_EQ(analysis.rollback_sql,
              c.rollback ? std::optional<std::string>(c.rollback) : std::nullopt)
        << c.sql;
  }
}

// Migration scripts as DDL text, read by the parser end to end.
TEST(Migration, DdlScripts) {
  // The overall risk is the highest among the findings: a safe CREATE TABLE followed by a
  // destructive DROP TABLE gives destructive. Script lines follow statement order and are joined
  // by newlines. One DROP or TRUNCATE naming two tables yields two findings. A dropped table has
  // no rollback SQL in its finding, yet still adds a comment line to the script. For DROP INDEX
  // the finding and the script word their recreate hint differently, so both texts are pinned.
  // Dropping a view, schema, sequence or database adds no line.
  expect_scripts({
      {"CREATE TABLE orders (id INT PRIMARY KEY, total DECIMAL(10, 2));\nDROP TABLE legacy",
       {"safe|CREATE TABLE orders|Creating new table 'orders'|-|DROP TABLE IF EXISTS orders;",
        "destructive|DROP TABLE legacy|Dropping table 'legacy' will permanently delete all "
        "data|Back up the table data "
        "before dropping. Consider renaming instead.|-"},
       "destructive",
       "DROP TABLE IF EXISTS orders;\n-- DROP TABLE legacy: irreversible, data is lost"},
      {"DROP TABLE a, \"Sales\".\"Orders\"",
       {"destructive|DROP TABLE a|Dropping table 'a' will permanently delete all data|Back up the "
        "table data before "
        "dropping. Consider renaming instead.|-",
        "destructive|DROP TABLE Sales.Orders|Dropping table 'Sales.Orders' will permanently delete "
        "all data|Back up "
        "the table data before dropping. Consider renaming instead.|-"},
       "destructive",
       "-- DROP TABLE a: irreversible, data is lost\n-- DROP TABLE Sales.Orders: irreversible, "
       "data is lost"},
      {"TRUNCATE TABLE a, b",
       {"destructive|TRUNCATE TABLE a|Truncating table 'a' will permanently delete all rows|Back "
        "up the table data "
        "before truncating|-",
        "destructive|TRUNCATE TABLE b|Truncating table 'b' will permanently delete all rows|Back "
        "up the table data "
        "before truncating|-"},
       "destructive",
       "-- TRUNCATE TABLE a: irreversible, data is lost\n-- TRUNCATE TABLE b: irreversible, data "
       "is lost"},
      {"CREATE INDEX idx_total ON orders (total);\nCREATE INDEX ON orders (id)",
       {"safe|CREATE INDEX idx_total ON orders|Creating index 'idx_total' on table 'orders'|-|DROP "
        "INDEX IF EXISTS "
        "idx_total;",
        "safe|CREATE INDEX <unnamed> ON orders|Creating index '<unnamed>' on table 'orders'|-|DROP "
        "INDEX IF EXISTS "
        "<unnamed>;"},
       "safe",
       "DROP INDEX IF EXISTS idx_total;\nDROP INDEX IF EXISTS <unnamed>;"},
      {"DROP INDEX idx_total",
       {"caution|DROP INDEX idx_total|Dropping index 'idx_total' may impact query "
        "performance|Verify no critical "
        "queries depend on this index|-- Recreate index: CREATE INDEX idx_total ON "
        "<table>(<columns>);"},
       "caution",
       "-- DROP INDEX idx_total: recreate with CREATE INDEX idx_total ON <table>(<columns>);"},
      {"DROP VIEW v; DROP SCHEMA s; DROP SEQUENCE q",
       {"caution|DROP VIEW v|Dropping VIEW 'v'|-|-",
        "caution|DROP SCHEMA s|Dropping SCHEMA 's'|-|-",
        "caution|DROP SEQUENCE q|Dropping SEQUENCE 'q'|-|-"},
       "caution",
       nullptr},
      {"INSERT INTO orders (id) VALUES (1)",
       {"safe|INSERT INTO orders|Inserting data into 'orders'|-|-"},
       "safe",
       nullptr},
      {"UPDATE t SET a = 1 WHERE b = 2",
       {"caution|UPDATE t SET|Unrecognized migration statement: UPDATE t SET|Review this statement "
        "manually|-"},
       "caution",
       nullptr},
      {"CREATE TABLE IF NOT EXISTS t (a INT);\nCREATE TABLE t2 AS SELECT * FROM t",
       {"safe|CREATE TABLE t|Creating new table 't'|-|DROP TABLE IF EXISTS t;",
        "safe|CREATE TABLE t2|Creating new table 't2'|-|DROP TABLE IF EXISTS t2;"},
       "safe",
       "DROP TABLE IF EXISTS t;\nDROP TABLE IF EXISTS t2;"},
      {"DROP TABLE IF EXISTS a; DROP DATABASE d",
       {"destructive|DROP TABLE a|Dropping table 'a' will permanently delete all data|Back up the "
        "table data before "
        "dropping. Consider renaming instead.|-",
        "caution|DROP DATABASE d|Dropping DATABASE 'd'|-|-"},
       "destructive",
       "-- DROP TABLE a: irreversible, data is lost"},
      {"CREATE VIEW v AS SELECT 1",
       {"caution|CREATE VIEW v|Unrecognized migration statement: CREATE VIEW v|Review this "
        "statement manually|-"},
       "caution",
       nullptr},
  });
}

// Comma-separated actions in one ALTER TABLE give separate findings, and the most severe one sets
// the overall risk. ADD CONSTRAINT adds no rollback line, so its pairing with DROP CONSTRAINT
// leaves a script of one line.
TEST(Migration, AlterTableScripts) {
  // For ADD COLUMN, NOT NULL without a default is dangerous because existing rows would have no
  // value; adding DEFAULT 0 makes it safe. A type change is judged from the new type, as the
  // statement does not carry the old one: BIGINT and TEXT are safe, VARCHAR(10) is caution,
  // SMALLINT and TINYINT(1) are dangerous. For the same reason the undo lines hold placeholders
  // such as <original_type> and <original_default>, which a person has to fill in before running
  // them. Both TYPE and SET DATA TYPE spellings are covered.
  expect_scripts({
      {"ALTER TABLE t ADD COLUMN c INT NOT NULL",
       {"dangerous|ADD COLUMN t.c|Adding NOT NULL column 'c' to 't' without a DEFAULT will fail if "
        "the table has "
        "existing rows|Add a DEFAULT value or make the column nullable|ALTER TABLE t DROP COLUMN "
        "c;"},
       "dangerous",
       "ALTER TABLE t DROP COLUMN c;"},
      {"ALTER TABLE t ADD COLUMN c INT NOT NULL DEFAULT 0",
       {"safe|ADD COLUMN t.c|Adding column 'c' (INT) to table 't'|-|ALTER TABLE t DROP COLUMN c;"},
       "safe",
       "ALTER TABLE t DROP COLUMN c;"},
      {"ALTER TABLE t ADD COLUMN note VARCHAR(20)",
       {"safe|ADD COLUMN t.note|Adding column 'note' (VARCHAR(20)) to table 't'|-|ALTER TABLE t "
        "DROP COLUMN note;"},
       "safe",
       "ALTER TABLE t DROP COLUMN note;"},
      {"ALTER TABLE t DROP COLUMN old_total",
       {"destructive|DROP COLUMN t.old_total|Dropping column 'old_total' from table 't' will "
        "permanently delete "
        "column data|Back up column data before dropping. Consider marking as deprecated "
        "instead.|-"},
       "destructive",
       "-- DROP COLUMN t.old_total: irreversible, column data is lost"},
      {"ALTER TABLE t RENAME COLUMN a TO b",
       {"dangerous|RENAME COLUMN t.a → b|Renaming column 'a' to 'b' in 't' will break existing "
        "queries referencing "
        "'a'|Update all queries and application code that reference the old column name|ALTER "
        "TABLE t RENAME COLUMN b "
        "TO a;"},
       "dangerous",
       "ALTER TABLE t RENAME COLUMN b TO a;"},
      {"ALTER TABLE t RENAME TO u",
       {"dangerous|RENAME TABLE t → u|Renaming table 't' to 'u' will break existing queries|Update "
        "all queries and "
        "application code that reference the old table name|ALTER TABLE u RENAME TO t;"},
       "dangerous",
       "ALTER TABLE u RENAME TO t;"},
      {"ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (id), DROP CONSTRAINT fk_old",
       {"safe|ADD CONSTRAINT on t|Adding constraint to table 't'|-|-",
        "caution|DROP CONSTRAINT t.fk_old|Dropping constraint 'fk_old' from table 't'|Ensure data "
        "integrity is "
        "maintained by other means|-- Recreate constraint: ALTER TABLE t ADD CONSTRAINT fk_old "
        "...;"},
       "caution",
       "-- Recreate constraint: ALTER TABLE t ADD CONSTRAINT fk_old ...;"},
      {"ALTER TABLE t ALTER COLUMN c SET NOT NULL, ALTER COLUMN c DROP DEFAULT",
       {"dangerous|SET NOT NULL t.c|Setting column 'c' in 't' to NOT NULL will fail if any "
        "existing rows contain "
        "NULL|Ensure all existing rows have non-NULL values for this column first|ALTER TABLE t "
        "ALTER COLUMN c DROP "
        "NOT NULL;",
        "caution|DROP DEFAULT t.c|Removing default value for column 'c' in 't'|Ensure application "
        "code provides "
        "explicit values for this column|ALTER TABLE t ALTER COLUMN c SET DEFAULT "
        "<original_default>;"},
       "dangerous",
       "ALTER TABLE t ALTER COLUMN c DROP NOT NULL;\nALTER TABLE t ALTER COLUMN c SET DEFAULT "
       "<original_default>;"},
      {"ALTER TABLE t ALTER COLUMN c DROP NOT NULL",
       {"safe|DROP NOT NULL t.c|Removing NOT NULL constraint from column 'c' in 't'|-|ALTER TABLE "
        "t ALTER COLUMN c "
        "SET NOT NULL;"},
       "safe",
       "ALTER TABLE t ALTER COLUMN c SET NOT NULL;"},
      {"ALTER TABLE t ALTER COLUMN c SET DEFAULT 0",
       {"safe|SET DEFAULT t.c|Setting default value for column 'c' in 't'|-|ALTER TABLE t ALTER "
        "COLUMN c DROP "
        "DEFAULT;"},
       "safe",
       "ALTER TABLE t ALTER COLUMN c DROP DEFAULT;"},
      {"ALTER TABLE t ALTER COLUMN c TYPE BIGINT",
       {"safe|ALTER TYPE t.c → BIGINT|Changing column type of 'c' in 't' to BIGINT — safe "
        "(widening)|-|ALTER TABLE "
        "t ALTER COLUMN c SET DATA TYPE <original_type>;"},
       "safe",
       "ALTER TABLE t ALTER COLUMN c SET DATA TYPE <original_type>;"},
      {"ALTER TABLE t ALTER COLUMN c SET DATA TYPE SMALLINT",
       {"dangerous|ALTER TYPE t.c → SMALLINT|Changing column type of 'c' in 't' to SMALLINT — "
        "dangerous (possible "
        "data loss)|Data may be truncated or lost. Test with production data first.|ALTER TABLE t "
        "ALTER COLUMN c SET "
        "DATA TYPE <original_type>;"},
       "dangerous",
       "ALTER TABLE t ALTER COLUMN c SET DATA TYPE <original_type>;"},
      {"ALTER TABLE t ALTER COLUMN c TYPE VARCHAR(10)",
       {"caution|ALTER TYPE t.c → VARCHAR(10)|Changing column type of 'c' in 't' to VARCHAR(10) — "
        "caution|Review "
        "the type change for potential issues|ALTER TABLE t ALTER COLUMN c SET DATA TYPE "
        "<original_type>;"},
       "caution",
       "ALTER TABLE t ALTER COLUMN c SET DATA TYPE <original_type>;"},
      {"ALTER TABLE t ADD c TINYINT NULL, ALTER COLUMN d TYPE TINYINT(1), ALTER COLUMN e TYPE TEXT",
       {"safe|ADD COLUMN t.c|Adding column 'c' (TINYINT) to table 't'|-|ALTER TABLE t DROP COLUMN "
        "c;",
        "dangerous|ALTER TYPE t.d → TINYINT(1)|Changing column type of 'd' in 't' to TINYINT(1) — "
        "dangerous "
        "(possible data loss)|Data may be truncated or lost. Test with production data "
        "first.|ALTER TABLE t ALTER "
        "COLUMN d SET DATA TYPE <original_type>;",
        "safe|ALTER TYPE t.e → TEXT|Changing column type of 'e' in 't' to TEXT — safe "
        "(widening)|-|ALTER TABLE t "
        "ALTER COLUMN e SET DATA TYPE <original_type>;"},
       "dangerous",
       "ALTER TABLE t DROP COLUMN c;\nALTER TABLE t ALTER COLUMN d SET DATA TYPE "
       "<original_type>;\nALTER TABLE t "
       "ALTER COLUMN e SET DATA TYPE <original_type>;"},
      {"ALTER TABLE \"Sales\".\"Orders\" DROP COLUMN x",
       {"destructive|DROP COLUMN Sales.Orders.x|Dropping column 'x' from table 'Sales.Orders' will "
        "permanently "
        "delete column data|Back up column data before dropping. Consider marking as deprecated "
        "instead.|-"},
       "destructive",
       "-- DROP COLUMN Sales.Orders.x: irreversible, column data is lost"},
  });
}

// A CHECK nested deeper than the planner's limit of 50 still reads; a far deeper one is a parse
// error.
TEST(Migration, DeeplyParenthesisedDdl) {
  // The depth includes the pair that CHECK itself requires: depth 1 gives CHECK (a > 0) and depth
  // 2 gives CHECK ((a > 0)).
  auto nested = [](int depth) {
    return "ALTER TABLE t ADD CONSTRAINT c CHECK " + std::string(depth, '(') + "a > 0" +
           std::string(depth, ')');
  };
  // Depth 60 lies just past the limit of 50, and the result is the ordinary constraint finding,
  // which does not repeat the expression.
  EXPECT_EQ(
      describe(analyzed(nested(60))),
      std::vector<std::string>{"safe|ADD CONSTRAINT on t|Adding constraint to table 't'|-|-"});
  // The call itself must still succeed here, because analyzed unwraps its result: excessive depth
  // has to come back as a finding and not as a failed call or an exhausted stack.
  const MigrationAnalysis deep = analyzed(nested(100000));
  // Must be an ASSERT, which stops the test before the next line indexes into a list that might be
  // empty.
  ASSERT_EQ(deep.findings.size(), 1u);
  EXPECT_EQ(deep.findings[0].operation, "PARSE ERROR");
}

TEST(Migration, ParseFailureIsOneDestructiveFinding) {
  // The second statement is valid on its own, yet it gets no finding: a syntax error anywhere
  // replaces the analysis of the whole script.
  const MigrationAnalysis analysis = analyzed("SELECT (; SELECT 1");
  ASSERT_EQ(analysis.findings.size(), 1u);
  EXPECT_EQ(analysis.findings[0].operation, "PARSE ERROR");
  // Only the fixed prefix is compared, since the rest of the message carries the parser's own
  // detail.
  EXPECT_TRUE(analysis.findings[0].message.starts_with("Failed to parse migration SQL: "))
      << analysis.findings[0].message;
  EXPECT_EQ(analysis.findings[0].mitigation, "Fix the SQL syntax before analyzing");
  // SQL that could not be read gets the highest rating used here, so a caller that checks just the
  // safe flag will not let it through.
  EXPECT_EQ(analysis.overall_risk, MigrationRisk::destructive);
  EXPECT_FALSE(analysis.safe);
  EXPECT_FALSE(analysis.rollback_sql);
}

// A lone semicolon between blanks counts as no statement, not as a syntax error or an unrecognised
// statement. With no findings to raise it, the overall risk stays at safe.
TEST(Migration, NoStatementsIsSafe) {
  const MigrationAnalysis analysis = analyzed(" ; ");
  EXPECT_TRUE(analysis.findings.empty());
  EXPECT_TRUE(analysis.safe);
  // Parentheses matter: with braces, nlohmann::json can wrap the value in a one-element array, and
  // the key lookups below would then fail.
  const nlohmann::json json(analysis);
  EXPECT_EQ(json["overall_risk"], "safe");
  // An absent rollback script must leave the key out altogether; a key holding null would still
  // make contains return true.
  EXPECT_FALSE(json.contains("rollback_sql"));
}

// A statement without a rule of its own is named by its first three words, punctuation included:
// SELECT a, b FROM t becomes SELECT a, b. The same shortened text ends the message.
TEST(Migration, UnclassifiedStatementsByTheirLeadWords) {
  const MigrationAnalysis analysis = analyzed("SELECT a, b FROM t");
  ASSERT_EQ(analysis.findings.size(), 1u);
  EXPECT_EQ(analysis.findings[0].operation, "SELECT a, b");
  EXPECT_EQ(analysis.findings[0].message, "Unrecognized migration statement: SELECT a, b");
  EXPECT_EQ(analysis.findings[0].risk, MigrationRisk::caution);
  // Caution ranks below dangerous, so an unrecognised statement asks for a manual look without
  // making the script unsafe.
  EXPECT_TRUE(analysis.safe);
}

// Repeats the basic create and drop rules on hand-built nodes, so a failure here points to the
// classifier and not to the parser.
TEST(Migration, DropAndCreateTables) {
  ast::DropTable drop;
  // Two names in one node must give two findings and two rollback lines, in this order.
  drop.names = {table_ref("Orders", "sales", true), table_ref("b")};
  const auto dropped = classify(Expression::make<Kind::DropTable>(std::move(drop)));
  ASSERT_EQ(dropped.findings.size(), 2u);
  EXPECT_EQ(dropped.findings[0].operation, "DROP TABLE sales.Orders");
  EXPECT_EQ(dropped.findings[0].risk, MigrationRisk::destructive);
  // The finding offers no undo SQL because the data cannot be brought back, but the rollback list
  // still records the loss as a comment line for each table.
  EXPECT_FALSE(dropped.findings[0].rollback_sql);
  EXPECT_EQ(dropped.rollback,
            (std::vector<std::string>{"-- DROP TABLE sales.Orders: irreversible, data is lost",
                                      "-- DROP TABLE b: irreversible, data is lost"}));
  ast::CreateTable create;
  // The name is the one field set; the finding and its undo statement need no columns.
  create.name = table_ref("b");
  const auto created = classify(Expression::make<Kind::CreateTable>(std::move(create)));
  EXPECT_EQ(created.findings[0].message, "Creating new table 'b'");
  EXPECT_EQ(created.findings[0].rollback_sql, "DROP TABLE IF EXISTS b;");
  EXPECT_EQ(created.rollback, std::vector<std::string>{"DROP TABLE IF EXISTS b;"});

  ast::CreateIndex index;
  // The index name is left unset on purpose of the check below, which expects the text <unnamed>
  // in both the operation and the undo statement.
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
  // An empty list here is what leaves a script made up of such drops without any rollback script
  // on the text route.
  EXPECT_TRUE(dropped_view.rollback.empty());
}

TEST(Migration, AlterTableOperationsInOrder) {
  // The two added columns are both NOT NULL and differ in their default, which moves the risk from
  // dangerous to safe. SwapWith stands in the middle to show that an action without a rule of its
  // own does not stop the ones after it from being classified.
  const auto result = classify(alter_table(
      "t", {AlterTableAction::AddColumn{column_def("c", DataType(DataType::Int{}), false, false),
                                        false, std::nullopt},
            AlterTableAction::AddColumn{column_def("d", DataType(DataType::Int{}), false, true),
                                        false, std::nullopt},
            AlterTableAction::DropColumn{ast::Identifier::new_("old"), false, false},
            AlterTableAction::RenameColumn{ast::Identifier::new_("a"), ast::Identifier::new_("b"),
                                           false},
            AlterTableAction::SwapWith{table_ref("other")},
            alter_column("x", AlterColumnAction(AlterColumnAction::SetNotNull{})),
            alter_column("x", AlterColumnAction(AlterColumnAction::DropDefault{}))}));
  // Guards the fixed indexes 0 to 6 used below, which match the positions of the actions above.
  ASSERT_EQ(result.findings.size(), 7u);
  EXPECT_EQ(result.findings[0].risk, MigrationRisk::dangerous);
  EXPECT_EQ(result.findings[0].operation, "ADD COLUMN t.c");
  EXPECT_EQ(result.findings[1].risk, MigrationRisk::safe);
  EXPECT_EQ(result.findings[1].message, "Adding column 'd' (INT) to table 't'");
  EXPECT_EQ(result.findings[2].risk, MigrationRisk::destructive);
  EXPECT_EQ(result.findings[3].operation, "RENAME COLUMN t.a → b");
  EXPECT_EQ(result.findings[3].rollback_sql, "ALTER TABLE t RENAME COLUMN b TO a;");
  // The unknown action still yields a finding, so it stays visible to the reader although no undo
  // line exists for it.
  EXPECT_EQ(result.findings[4].operation, "ALTER TABLE t (unrecognized operation)");
  EXPECT_EQ(result.findings[5].operation, "SET NOT NULL t.x");
  EXPECT_EQ(result.findings[6].rollback_sql,
            "ALTER TABLE t ALTER COLUMN x SET DEFAULT <original_default>;");
  // The dropped column is among the six: its entry is a comment noting the loss, not runnable SQL.
  EXPECT_EQ(result.rollback.size(), 6u);  // every finding but the unrecognised one
}

// Covers one new type for each of the three verdicts. The tree holds no old type, so the same new
// type gives the same verdict whatever the column was before.
TEST(Migration, TypeChangeVerdicts) {
  struct Case {
    DataType type;
    const char* verdict;
    MigrationRisk risk;
  };
  const Case cases[] = {
      {DataType(DataType::BigInt{}), "safe (widening)", MigrationRisk::safe},
      {DataType(DataType::VarChar{.length = 10, .parenthesized_length = true}), "caution",
       MigrationRisk::caution},
      {DataType(DataType::SmallInt{}), "dangerous (possible data loss)", MigrationRisk::dangerous},
  };
  for (const Case& c : cases) {
    const auto result = classify(alter_table(
        "t", {alter_column("x", AlterColumnAction(AlterColumnAction::SetDataType{c.type}))}));
    // A failure here leaves the whole test, so the remaining types are not tried; it protects the
    // indexing that follows.
    ASSERT_EQ(result.findings.size(), 1u);
    // Compares just the ending, as the start of the message names the column, table and new type,
    // for example a text ending in BIGINT — safe (widening).
    EXPECT_TRUE(result.findings[0].message.ends_with(c.verdict)) << result.findings[0].message;
    EXPECT_EQ(result.findings[0].risk, c.risk);
    // Advice must be present for caution and dangerous, and absent for a safe change.
    EXPECT_EQ(result.findings[0].mitigation.has_value(), c.risk != MigrationRisk::safe);
  }
}

}  // namespace migration_test
}  // namespace quenlith
