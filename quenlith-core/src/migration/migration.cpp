#include "quenlith/migration/migration.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "quenlith/rewriter/statement_text.h"

namespace quenlith {
namespace {

using tessoran::ast::AlterColumnAction;
using tessoran::ast::AlterTableAction;
using tessoran::ast::DataType;
using tessoran::ast::Expression;
using tessoran::ast::Kind;
using tessoran::ast::TableRef;

struct Recorder {
  std::vector<MigrationFinding>& findings;
  std::vector<std::string>& rollback_lines;

  // `rollback_line` is what goes into the script: the finding's own rollback unless given.
  void add(std::string operation, std::string message, MigrationRisk risk,
           std::optional<std::string> mitigation, std::optional<std::string> rollback,
           std::optional<std::string> rollback_line) {
    if (rollback_line) rollback_lines.push_back(std::move(*rollback_line));
    findings.push_back({std::move(operation), std::move(message), std::move(mitigation),
                        std::move(rollback), risk});
  }
  void add_reversible(std::string operation, std::string message, MigrationRisk risk,
                      std::optional<std::string> mitigation, std::string rollback) {
    add(std::move(operation), std::move(message), risk, std::move(mitigation), rollback, rollback);
  }
};

std::string object_name_text(const TableRef& ref) {
  std::string out;
  for (const auto* part :
       {ref.catalog ? &*ref.catalog : nullptr, ref.schema ? &*ref.schema : nullptr}) {
    if (part != nullptr) out += part->name + ".";
  }
  return out + ref.name.name;
}

std::string data_type_text(const DataType& type) {
  return print_sql(Expression::make<Kind::DataType>(DataType(type)));
}

std::string statement_lead_words(const Expression& statement) {
  const std::string text = print_sql(statement);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < 3) {
    i = text.find_first_not_of(" \t\n\r\f\v", i);
    if (i == std::string::npos) break;
    const std::size_t end = text.find_first_of(" \t\n\r\f\v", i);
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return fmt::format("{}", fmt::join(words, " "));
}

struct TypeVerdict {
  std::string_view text;
  MigrationRisk risk;
  std::optional<std::string> mitigation;
};

TypeVerdict type_change_verdict(const DataType& type) {
  if (type.is<DataType::TinyInt>() || type.is<DataType::SmallInt>() ||
      type.is<DataType::Boolean>()) {
    return {"dangerous (possible data loss)", MigrationRisk::dangerous,
            "Data may be truncated or lost. Test with production data first."};
  }
  if (type.is<DataType::BigInt>() || type.is<DataType::Text>() || type.is<DataType::String>()) {
    return {"safe (widening)", MigrationRisk::safe, std::nullopt};
  }
  return {"caution", MigrationRisk::caution, "Review the type change for potential issues"};
}

bool column_is_not_null(const tessoran::ast::ColumnDef& column) { return column.nullable == false; }

void classify_alter_column(const std::string& table, const std::string& column,
                           const AlterColumnAction& action, Recorder& out) {
  if (const auto* set_type = action.if_<AlterColumnAction::SetDataType>()) {
    const std::string type = data_type_text(set_type->data_type);
    TypeVerdict verdict = type_change_verdict(set_type->data_type);
    out.add_reversible(fmt::format("ALTER TYPE {}.{} → {}", table, column, type),
                       fmt::format("Changing column type of '{}' in '{}' to {} — {}", column, table,
                                   type, verdict.text),
                       verdict.risk, std::move(verdict.mitigation),
                       fmt::format("ALTER TABLE {} ALTER COLUMN {} SET DATA TYPE <original_type>;",
                                   table, column));
  } else if (action.is<AlterColumnAction::SetNotNull>()) {
    out.add_reversible(
        fmt::format("SET NOT NULL {}.{}", table, column),
        fmt::format(
            "Setting column '{}' in '{}' to NOT NULL will fail if any existing rows contain NULL",
            column, table),
        MigrationRisk::dangerous,
        "Ensure all existing rows have non-NULL values for this column first",
        fmt::format("ALTER TABLE {} ALTER COLUMN {} DROP NOT NULL;", table, column));
  } else if (action.is<AlterColumnAction::DropNotNull>()) {
    out.add_reversible(
        fmt::format("DROP NOT NULL {}.{}", table, column),
        fmt::format("Removing NOT NULL constraint from column '{}' in '{}'", column, table),
        MigrationRisk::safe, std::nullopt,
        fmt::format("ALTER TABLE {} ALTER COLUMN {} SET NOT NULL;", table, column));
  } else if (action.is<AlterColumnAction::SetDefault>()) {
    out.add_reversible(fmt::format("SET DEFAULT {}.{}", table, column),
                       fmt::format("Setting default value for column '{}' in '{}'", column, table),
                       MigrationRisk::safe, std::nullopt,
                       fmt::format("ALTER TABLE {} ALTER COLUMN {} DROP DEFAULT;", table, column));
  } else if (action.is<AlterColumnAction::DropDefault>()) {
    out.add_reversible(fmt::format("DROP DEFAULT {}.{}", table, column),
                       fmt::format("Removing default value for column '{}' in '{}'", column, table),
                       MigrationRisk::caution,
                       "Ensure application code provides explicit values for this column",
                       fmt::format("ALTER TABLE {} ALTER COLUMN {} SET DEFAULT <original_default>;",
                                   table, column));
  } else {
    out.add(fmt::format("ALTER COLUMN {}.{}", table, column),
            fmt::format("Altering column '{}' in '{}'", column, table), MigrationRisk::caution,
            "Review this column alteration manually", std::nullopt, std::nullopt);
  }
}

void classify_alter_action(const std::string& table, const AlterTableAction& action,
                           Recorder& out) {
  if (action.is<AlterTableAction::AddConstraint>()) {
    out.add(fmt::format("ADD CONSTRAINT on {}", table),
            fmt::format("Adding constraint to table '{}'", table), MigrationRisk::safe,
            std::nullopt, std::nullopt, std::nullopt);
  } else if (const auto* add = action.if_<AlterTableAction::AddColumn>()) {
    const auto& column = add->column;
    const std::string rollback =
        fmt::format("ALTER TABLE {} DROP COLUMN {};", table, column.name.name);
    if (column_is_not_null(column) && !column.default_) {
      out.add_reversible(
          fmt::format("ADD COLUMN {}.{}", table, column.name.name),
          fmt::format(
              "Adding NOT NULL column '{}' to '{}' without a DEFAULT will fail if the table has "
              "existing rows",
              column.name.name, table),
          MigrationRisk::dangerous, "Add a DEFAULT value or make the column nullable", rollback);
    } else {
      out.add_reversible(fmt::format("ADD COLUMN {}.{}", table, column.name.name),
                         fmt::format("Adding column '{}' ({}) to table '{}'", column.name.name,
                                     data_type_text(column.data_type), table),
                         MigrationRisk::safe, std::nullopt, rollback);
    }
  } else if (const auto* drop = action.if_<AlterTableAction::DropConstraint>()) {
    out.add_reversible(
        fmt::format("DROP CONSTRAINT {}.{}", table, drop->name.name),
        fmt::format("Dropping constraint '{}' from table '{}'", drop->name.name, table),
        MigrationRisk::caution, "Ensure data integrity is maintained by other means",
        fmt::format("-- Recreate constraint: ALTER TABLE {} ADD CONSTRAINT {} ...;", table,
                    drop->name.name));
  } else if (const auto* drop_column = action.if_<AlterTableAction::DropColumn>()) {
    const std::string& column = drop_column->name.name;
    out.add(fmt::format("DROP COLUMN {}.{}", table, column),
            fmt::format("Dropping column '{}' from table '{}' will permanently delete column data",
                        column, table),
            MigrationRisk::destructive,
            "Back up column data before dropping. Consider marking as deprecated instead.",
            std::nullopt,
            fmt::format("-- DROP COLUMN {}.{}: irreversible, column data is lost", table, column));
  } else if (const auto* rename = action.if_<AlterTableAction::RenameColumn>()) {
    const std::string& old_name = rename->old_name.name;
    const std::string& new_name = rename->new_name.name;
    out.add_reversible(
        fmt::format("RENAME COLUMN {}.{} → {}", table, old_name, new_name),
        fmt::format(
            "Renaming column '{}' to '{}' in '{}' will break existing queries referencing '{}'",
            old_name, new_name, table, old_name),
        MigrationRisk::dangerous,
        "Update all queries and application code that reference the old column name",
        fmt::format("ALTER TABLE {} RENAME COLUMN {} TO {};", table, new_name, old_name));
  } else if (const auto* rename_table = action.if_<AlterTableAction::RenameTable>()) {
    const std::string new_name = object_name_text(rename_table->value);
    out.add_reversible(
        fmt::format("RENAME TABLE {} → {}", table, new_name),
        fmt::format("Renaming table '{}' to '{}' will break existing queries", table, new_name),
        MigrationRisk::dangerous,
        "Update all queries and application code that reference the old table name",
        fmt::format("ALTER TABLE {} RENAME TO {};", new_name, table));
  } else if (const auto* alter = action.if_<AlterTableAction::AlterColumn>()) {
    if (alter->use_modify_keyword) {
      out.add(fmt::format("ALTER TABLE {} (unrecognized operation)", table),
              fmt::format("Unrecognized ALTER TABLE operation on '{}'", table),
              MigrationRisk::caution, "Review this operation manually", std::nullopt, std::nullopt);
    } else {
      classify_alter_column(table, alter->name.name, alter->action, out);
    }
  } else {
    out.add(fmt::format("ALTER TABLE {} (unrecognized operation)", table),
            fmt::format("Unrecognized ALTER TABLE operation on '{}'", table),
            MigrationRisk::caution, "Review this operation manually", std::nullopt, std::nullopt);
  }
}

void drop_table(const std::string& table, Recorder& out) {
  out.add(fmt::format("DROP TABLE {}", table),
          fmt::format("Dropping table '{}' will permanently delete all data", table),
          MigrationRisk::destructive,
          "Back up the table data before dropping. Consider renaming instead.", std::nullopt,
          fmt::format("-- DROP TABLE {}: irreversible, data is lost", table));
}

void drop_other(std::string_view kind, const std::string& name, Recorder& out) {
  out.add(fmt::format("DROP {} {}", kind, name), fmt::format("Dropping {} '{}'", kind, name),
          MigrationRisk::caution, std::nullopt, std::nullopt, std::nullopt);
}

void truncate_table(const std::string& table, Recorder& out) {
  out.add(fmt::format("TRUNCATE TABLE {}", table),
          fmt::format("Truncating table '{}' will permanently delete all rows", table),
          MigrationRisk::destructive, "Back up the table data before truncating", std::nullopt,
          fmt::format("-- TRUNCATE TABLE {}: irreversible, data is lost", table));
}

void classify_statement(const Expression& statement, Recorder& out) {
  switch (statement.kind()) {
    case Kind::Truncate: {
      const auto& truncate = statement.get<Kind::Truncate>();
      truncate_table(object_name_text(truncate.table), out);
      for (const auto& entry : truncate.extra_tables)
        truncate_table(object_name_text(entry.table), out);
      return;
    }
    case Kind::Insert: {
      const std::string target = object_name_text(statement.get<Kind::Insert>().table);
      out.add(fmt::format("INSERT INTO {}", target),
              fmt::format("Inserting data into '{}'", target), MigrationRisk::safe, std::nullopt,
              std::nullopt, std::nullopt);
      return;
    }
    case Kind::CreateTable: {
      const std::string table = object_name_text(statement.get<Kind::CreateTable>().name);
      out.add_reversible(fmt::format("CREATE TABLE {}", table),
                         fmt::format("Creating new table '{}'", table), MigrationRisk::safe,
                         std::nullopt, fmt::format("DROP TABLE IF EXISTS {};", table));
      return;
    }
    case Kind::CreateIndex: {
      const auto& index = statement.get<Kind::CreateIndex>();
      const std::string name = index.name.name.empty() ? "<unnamed>" : index.name.name;
      const std::string table = object_name_text(index.table);
      out.add_reversible(fmt::format("CREATE INDEX {} ON {}", name, table),
                         fmt::format("Creating index '{}' on table '{}'", name, table),
                         MigrationRisk::safe, std::nullopt,
                         fmt::format("DROP INDEX IF EXISTS {};", name));
      return;
    }
    case Kind::DropTable:
      for (const TableRef& name : statement.get<Kind::DropTable>().names)
        drop_table(object_name_text(name), out);
      return;
    case Kind::DropIndex: {
      const std::string& name = statement.get<Kind::DropIndex>().name.name;
      out.add(fmt::format("DROP INDEX {}", name),
              fmt::format("Dropping index '{}' may impact query performance", name),
              MigrationRisk::caution, "Verify no critical queries depend on this index",
              fmt::format("-- Recreate index: CREATE INDEX {} ON <table>(<columns>);", name),
              fmt::format("-- DROP INDEX {}: recreate with CREATE INDEX {} ON <table>(<columns>);",
                          name, name));
      return;
    }
    case Kind::DropView:
      return drop_other("VIEW", object_name_text(statement.get<Kind::DropView>().name), out);
    case Kind::DropSchema:
      return drop_other("SCHEMA", statement.get<Kind::DropSchema>().name.name, out);
    case Kind::DropDatabase:
      return drop_other("DATABASE", statement.get<Kind::DropDatabase>().name.name, out);
    case Kind::DropSequence:
      return drop_other("SEQUENCE", object_name_text(statement.get<Kind::DropSequence>().name),
                        out);
    case Kind::DropType:
      return drop_other("TYPE", object_name_text(statement.get<Kind::DropType>().name), out);
    case Kind::AlterTable: {
      const auto& alter = statement.get<Kind::AlterTable>();
      const std::string table = object_name_text(alter.name);
      for (const AlterTableAction& action : alter.actions)
        classify_alter_action(table, action, out);
      return;
    }
    default: {
      const std::string lead = statement_lead_words(statement);
      out.add(lead, fmt::format("Unrecognized migration statement: {}", lead),
              MigrationRisk::caution, "Review this statement manually", std::nullopt, std::nullopt);
      return;
    }
  }
}

}  // namespace

std::string_view migration_risk_word(MigrationRisk risk) {
  static constexpr std::string_view kWords[] = {"safe", "caution", "dangerous", "destructive"};
  return kWords[static_cast<std::size_t>(risk)];
}

void classify_migration_statement(const Expression& statement,
                                  std::vector<MigrationFinding>& findings,
                                  std::vector<std::string>& rollback_lines) {
  Recorder recorder{findings, rollback_lines};
  classify_statement(statement, recorder);
}

MigrationAnalysis analyze_migration_sql(std::string_view sql) {
  MigrationAnalysis analysis{std::string(sql), {}, std::nullopt, true, MigrationRisk::safe};
  std::vector<MigrationFinding> findings;
  std::vector<std::string> rollback_lines;
  std::string parse_error;
  auto ran = general_parser::run_on_big_stack("migration", [&] {
    auto statements = general_parser::parse_statements(sql, kAssistParseOptions);
    if (!statements) {
      parse_error = std::move(statements.error());
      return;
    }
    for (const Expression& statement : *statements)
      classify_migration_statement(statement, findings, rollback_lines);
  });
  if (!ran) parse_error = ran.error();
  if (!parse_error.empty() || !ran) {
    analysis.findings.push_back(
        {"PARSE ERROR", fmt::format("Failed to parse migration SQL: {}", parse_error),
         "Fix the SQL syntax before analyzing", std::nullopt, MigrationRisk::destructive});
    analysis.overall_risk = MigrationRisk::destructive;
    analysis.safe = false;
    return analysis;
  }
  analysis.findings = std::move(findings);
  for (const MigrationFinding& finding : analysis.findings) {
    analysis.overall_risk = std::max(analysis.overall_risk, finding.risk);
  }
  analysis.safe = analysis.overall_risk < MigrationRisk::dangerous;
  if (!rollback_lines.empty())
    analysis.rollback_sql = fmt::format("{}", fmt::join(rollback_lines, "\n"));
  return analysis;
}

void to_json(nlohmann::json& out, const MigrationAnalysis& analysis) {
  nlohmann::json findings = nlohmann::json::array();
  for (const MigrationFinding& finding : analysis.findings) {
    nlohmann::json entry{{"risk", migration_risk_word(finding.risk)},
                         {"operation", finding.operation},
                         {"message", finding.message}};
    if (finding.mitigation) entry["mitigation"] = *finding.mitigation;
    if (finding.rollback_sql) entry["rollback_sql"] = *finding.rollback_sql;
    findings.push_back(std::move(entry));
  }
  out = nlohmann::json{{"sql", analysis.sql},
                       {"overall_risk", migration_risk_word(analysis.overall_risk)},
                       {"findings", std::move(findings)},
                       {"safe", analysis.safe}};
  if (analysis.rollback_sql) out["rollback_sql"] = *analysis.rollback_sql;
}

}  // namespace quenlith
