/*
 * Rates the risk of each change in a migration script and collects SQL that would undo it.
 * analyze_migration_sql parses the text on a big-stack thread and passes each statement to
 * classify_statement, which resolves the names and sends ALTER TABLE actions on to the
 * classify_alter functions. Their outcomes go through a Recorder into two separate lists, the
 * findings and the lines of the rollback script, so a finding need not have a script line. The
 * overall risk is the highest one found, and to_json writes the result.
 */
#include "quenlith/migration/migration.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "quenlith/rewriter/statement_text.h"
#include "quenlith/schema/sql_names.h"

namespace quenlith {
namespace {

using tessoran::ast::AlterColumnAction;
using tessoran::ast::AlterTableAction;
using tessoran::ast::DataType;
using tessoran::ast::Expression;
using tessoran::ast::Kind;
using tessoran::ast::TableRef;

// Holds references to the caller's two lists, so it must not outlive them. The lists are not
// parallel: findings grow with each add, script lines only when one is given.
struct Recorder {
  std::vector<MigrationFinding>& findings;
  std::vector<std::string>& rollback_lines;

  // `rollback_line` is what goes into the script: the finding's own rollback unless given.
  void add(std::string operation, std::string message, MigrationRisk risk,
           std::optional<std::string> mitigation, std::optional<std::string> rollback,
           std::optional<std::string> rollback_line) {
    // Without a rollback_line the script gets nothing, even if the finding has a rollback of its
    // own. Passing only the line gives the script a remark, such as "irreversible", while the
    // finding shows no rollback.
    if (rollback_line) rollback_lines.push_back(std::move(*rollback_line));
    findings.push_back({std::move(operation), std::move(message), std::move(mitigation),
                        std::move(rollback), risk});
  }
  void add_reversible(std::string operation, std::string message, MigrationRisk risk,
                      std::optional<std::string> mitigation, std::string rollback) {
    // The rollback is copied into both arguments. Moving it into one could leave the other empty,
    // because the order in which arguments are initialised is not fixed.
    add(std::move(operation), std::move(message), risk, std::move(mitigation), rollback, rollback);
  }
};

// A name as the finding texts show it (its parts bare, joined with ".") and as the rollback
// script writes it: through the name writer, in the generic dialect the script was read in.
struct Name {
  std::string text;
  // Holds the writer's error when the name cannot be written as SQL. Check it before
  // dereferencing, as script_line does.
  Result<std::string> sql;
};

// For a name without qualifiers, such as a column, constraint or index. Table references take the
// overload below, which keeps catalog and schema.
Name name_of(const std::string& identifier) {
  return {identifier, write_sql_name(identifier, SqlDialect::generic)};
}

Name name_of(const TableRef& ref) {
  std::vector<std::string> parts;
  // Absent qualifiers become null pointers and are skipped, so catalog c, schema s and table t
  // show as "c.s.t", while a bare table shows as "t" without stray dots.
  for (const auto* part :
       {ref.catalog ? &*ref.catalog : nullptr, ref.schema ? &*ref.schema : nullptr}) {
    if (part != nullptr) parts.push_back(part->name);
  }
  parts.push_back(ref.name.name);
  return {fmt::format("{}", fmt::join(parts, ".")),
          write_sql_qualified_name(parts, SqlDialect::generic)};
}

// One line of the rollback script with its names filled in. A comment line stays one line
// whatever the names hold; a line whose name cannot be written is a comment saying so.
template <class... Names>
std::string script_line(std::string_view form, const Names&... names) {
  // All names are checked before any is dereferenced below. The first one that failed replaces the
  // whole line with a comment, so no half-written statement reaches the script. The call needs at
  // least one name.
  for (const Name* name : {&names...}) {
    if (!name->sql) return "-- " + comment_line_text("not written: " + name->sql.error());
  }
  // The form is read at run time, so the compiler does not match its placeholders against the
  // names: a {} with no name behind it throws when the line is built.
  std::string line = fmt::vformat(form, fmt::make_format_args(*names.sql...));
  // A quoted name may contain a line break. In a comment line that would end the comment early and
  // leave the rest of the name standing as SQL.
  return line.starts_with("--") ? comment_line_text(line) : line;
}

// The printer takes an expression, so a copy of the type is wrapped in a DataType node first.
std::string data_type_text(const DataType& type) {
  return print_sql(Expression::make<Kind::DataType>(DataType(type)));
}

// Up to three words of the printed statement, joined by single spaces: "CREATE VIEW v AS SELECT 1"
// gives "CREATE VIEW v". An empty print gives an empty string.
std::string statement_lead_words(const Expression& statement) {
  const std::string text = print_sql(statement);
  std::vector<std::string> words;
  std::size_t i = 0;
  while (words.size() < 3) {
    i = text.find_first_not_of(" \t\n\r\f\v", i);
    if (i == std::string::npos) break;
    // At the last word end is npos; substr then cuts the oversized length at the end of the text,
    // and the next search from npos finds nothing and stops the loop.
    const std::size_t end = text.find_first_of(" \t\n\r\f\v", i);
    words.push_back(text.substr(i, end - i));
    i = end;
  }
  return fmt::format("{}", fmt::join(words, " "));
}

// The text views a string literal, so a verdict stays valid after the function that made it
// returns.
struct TypeVerdict {
  std::string_view text;
  MigrationRisk risk;
  std::optional<std::string> mitigation;
};

// Looks at the new type alone, because the statement does not say what the old one was. A change
// to SMALLINT is dangerous, one to BIGINT safe, and a type not listed here falls through to
// caution.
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

// Each recognised action gets the opposite statement as its rollback. Where undoing needs a value
// the statement does not carry, the line holds a marker such as <original_type> that must be
// filled in by hand before the script can run.
void classify_alter_column(const Name& table, const Name& column, const AlterColumnAction& action,
                           Recorder& out) {
  const std::string& t = table.text;
  const std::string& c = column.text;
  if (const auto* set_type = action.if_<AlterColumnAction::SetDataType>()) {
    const std::string type = data_type_text(set_type->data_type);
    TypeVerdict verdict = type_change_verdict(set_type->data_type);
    out.add_reversible(
        fmt::format("ALTER TYPE {}.{} → {}", t, c, type),
        fmt::format("Changing column type of '{}' in '{}' to {} — {}", c, t, type, verdict.text),
        verdict.risk, std::move(verdict.mitigation),
        script_line("ALTER TABLE {} ALTER COLUMN {} SET DATA TYPE <original_type>;", table,
                    column));
  } else if (action.is<AlterColumnAction::SetNotNull>()) {
    out.add_reversible(
        fmt::format("SET NOT NULL {}.{}", t, c),
        fmt::format(
            "Setting column '{}' in '{}' to NOT NULL will fail if any existing rows contain NULL",
            c, t),
        MigrationRisk::dangerous,
        "Ensure all existing rows have non-NULL values for this column first",
        script_line("ALTER TABLE {} ALTER COLUMN {} DROP NOT NULL;", table, column));
  } else if (action.is<AlterColumnAction::DropNotNull>()) {
    // The rollback puts the constraint back, which again requires that no row holds NULL by then.
    out.add_reversible(fmt::format("DROP NOT NULL {}.{}", t, c),
                       fmt::format("Removing NOT NULL constraint from column '{}' in '{}'", c, t),
                       MigrationRisk::safe, std::nullopt,
                       script_line("ALTER TABLE {} ALTER COLUMN {} SET NOT NULL;", table, column));
  } else if (action.is<AlterColumnAction::SetDefault>()) {
    out.add_reversible(fmt::format("SET DEFAULT {}.{}", t, c),
                       fmt::format("Setting default value for column '{}' in '{}'", c, t),
                       MigrationRisk::safe, std::nullopt,
                       script_line("ALTER TABLE {} ALTER COLUMN {} DROP DEFAULT;", table, column));
  } else if (action.is<AlterColumnAction::DropDefault>()) {
    // The old default is not part of the statement, hence the marker in the rollback line.
    out.add_reversible(fmt::format("DROP DEFAULT {}.{}", t, c),
                       fmt::format("Removing default value for column '{}' in '{}'", c, t),
                       MigrationRisk::caution,
                       "Ensure application code provides explicit values for this column",
                       script_line("ALTER TABLE {} ALTER COLUMN {} SET DEFAULT <original_default>;",
                                   table, column));
  } else {
    // Reached by column actions not handled above. They are still reported, so that nothing in the
    // script passes unnoticed, but no rollback line is added.
    out.add(fmt::format("ALTER COLUMN {}.{}", t, c),
            fmt::format("Altering column '{}' in '{}'", c, t), MigrationRisk::caution,
            "Review this column alteration manually", std::nullopt, std::nullopt);
  }
}

// Shared by the two fallbacks of classify_alter_action: column changes written with MODIFY and
// actions of a kind not handled there. It takes only the display text because no SQL is written.
void unrecognized_alter(const std::string& table, Recorder& out) {
  out.add(fmt::format("ALTER TABLE {} (unrecognized operation)", table),
          fmt::format("Unrecognized ALTER TABLE operation on '{}'", table), MigrationRisk::caution,
          "Review this operation manually", std::nullopt, std::nullopt);
}

// One action gives one finding. The table name is resolved by the caller and reused for all
// actions of the statement.
void classify_alter_action(const Name& table, const AlterTableAction& action, Recorder& out) {
  const std::string& t = table.text;
  if (action.is<AlterTableAction::AddConstraint>()) {
    out.add(fmt::format("ADD CONSTRAINT on {}", t),
            fmt::format("Adding constraint to table '{}'", t), MigrationRisk::safe, std::nullopt,
            std::nullopt, std::nullopt);
  } else if (const auto* add = action.if_<AlterTableAction::AddColumn>()) {
    const auto& column = add->column;
    const Name name = name_of(column.name.name);
    // Built ahead of the branch because both outcomes are undone the same way.
    const std::string rollback = script_line("ALTER TABLE {} DROP COLUMN {};", table, name);
    // Existing rows would have no value for such a column. "age INT NOT NULL" is therefore
    // dangerous, while the same column with DEFAULT 0, or without NOT NULL, is safe.
    if (column_is_not_null(column) && !column.default_) {
      out.add_reversible(
          fmt::format("ADD COLUMN {}.{}", t, name.text),
          fmt::format(
              "Adding NOT NULL column '{}' to '{}' without a DEFAULT will fail if the table has "
              "existing rows",
              name.text, t),
          MigrationRisk::dangerous, "Add a DEFAULT value or make the column nullable", rollback);
    } else {
      out.add_reversible(fmt::format("ADD COLUMN {}.{}", t, name.text),
                         fmt::format("Adding column '{}' ({}) to table '{}'", name.text,
                                     data_type_text(column.data_type), t),
                         MigrationRisk::safe, std::nullopt, rollback);
    }
  } else if (const auto* drop = action.if_<AlterTableAction::DropConstraint>()) {
    const Name constraint = name_of(drop->name.name);
    // The statement names the constraint but not its definition, so the rollback can only be a
    // comment telling the reader to recreate it.
    out.add_reversible(fmt::format("DROP CONSTRAINT {}.{}", t, constraint.text),
                       fmt::format("Dropping constraint '{}' from table '{}'", constraint.text, t),
                       MigrationRisk::caution, "Ensure data integrity is maintained by other means",
                       script_line("-- Recreate constraint: ALTER TABLE {} ADD CONSTRAINT {} ...;",
                                   table, constraint));
  } else if (const auto* drop_column = action.if_<AlterTableAction::DropColumn>()) {
    const Name column = name_of(drop_column->name.name);
    // The finding has no rollback because the data cannot be brought back; the script still gets a
    // comment, so that the gap is visible to whoever runs it.
    out.add(fmt::format("DROP COLUMN {}.{}", t, column.text),
            fmt::format("Dropping column '{}' from table '{}' will permanently delete column data",
                        column.text, t),
            MigrationRisk::destructive,
            "Back up column data before dropping. Consider marking as deprecated instead.",
            std::nullopt,
            script_line("-- DROP COLUMN {}.{}: irreversible, column data is lost", table, column));
  } else if (const auto* rename = action.if_<AlterTableAction::RenameColumn>()) {
    const Name old_name = name_of(rename->old_name.name);
    const Name new_name = name_of(rename->new_name.name);
    // The names are swapped in the rollback: renaming a to b is undone by RENAME COLUMN b TO a.
    out.add_reversible(
        fmt::format("RENAME COLUMN {}.{} → {}", t, old_name.text, new_name.text),
        fmt::format(
            "Renaming column '{}' to '{}' in '{}' will break existing queries referencing '{}'",
            old_name.text, new_name.text, t, old_name.text),
        MigrationRisk::dangerous,
        "Update all queries and application code that reference the old column name",
        script_line("ALTER TABLE {} RENAME COLUMN {} TO {};", table, new_name, old_name));
  } else if (const auto* rename_table = action.if_<AlterTableAction::RenameTable>()) {
    const Name new_name = name_of(rename_table->value);
    // By the time the rollback runs the table goes by its new name, so that name comes first and
    // the old one is the target.
    out.add_reversible(
        fmt::format("RENAME TABLE {} → {}", t, new_name.text),
        fmt::format("Renaming table '{}' to '{}' will break existing queries", t, new_name.text),
        MigrationRisk::dangerous,
        "Update all queries and application code that reference the old table name",
        script_line("ALTER TABLE {} RENAME TO {};", new_name, table));
  } else if (const auto* alter = action.if_<AlterTableAction::AlterColumn>()) {
    // A MODIFY is not broken down into type, NULL or default changes. It gets a caution finding
    // and no rollback line.
    if (alter->use_modify_keyword) {
      unrecognized_alter(t, out);
    } else {
      classify_alter_column(table, name_of(alter->name.name), alter->action, out);
    }
  } else {
    unrecognized_alter(t, out);
  }
}

// Called once per table, so DROP TABLE a, b gives two findings and two comment lines in the
// script.
void drop_table(const Name& table, Recorder& out) {
  out.add(fmt::format("DROP TABLE {}", table.text),
          fmt::format("Dropping table '{}' will permanently delete all data", table.text),
          MigrationRisk::destructive,
          "Back up the table data before dropping. Consider renaming instead.", std::nullopt,
          script_line("-- DROP TABLE {}: irreversible, data is lost", table));
}

// For dropped objects other than tables and indexes. The name is used in the finding texts only,
// never in SQL, so a plain string is enough.
void drop_other(std::string_view kind, const std::string& name, Recorder& out) {
  out.add(fmt::format("DROP {} {}", kind, name), fmt::format("Dropping {} '{}'", kind, name),
          MigrationRisk::caution, std::nullopt, std::nullopt, std::nullopt);
}

void truncate_table(const Name& table, Recorder& out) {
  out.add(fmt::format("TRUNCATE TABLE {}", table.text),
          fmt::format("Truncating table '{}' will permanently delete all rows", table.text),
          MigrationRisk::destructive, "Back up the table data before truncating", std::nullopt,
          script_line("-- TRUNCATE TABLE {}: irreversible, data is lost", table));
}

// A statement can yield several findings, one for each table of a TRUNCATE or DROP TABLE and one
// for each action of an ALTER TABLE. A new kind needs its own case here, or it ends in the
// default.
void classify_statement(const Expression& statement, Recorder& out) {
  switch (statement.kind()) {
    case Kind::Truncate: {
      const auto& truncate = statement.get<Kind::Truncate>();
      truncate_table(name_of(truncate.table), out);
      // The first table is stored apart from the rest, so both places must be visited to cover
      // TRUNCATE a, b.
      for (const auto& entry : truncate.extra_tables) truncate_table(name_of(entry.table), out);
      return;
    }
    case Kind::Insert: {
      const std::string target = name_of(statement.get<Kind::Insert>().table).text;
      out.add(fmt::format("INSERT INTO {}", target),
              fmt::format("Inserting data into '{}'", target), MigrationRisk::safe, std::nullopt,
              std::nullopt, std::nullopt);
      return;
    }
    case Kind::CreateTable: {
      const Name table = name_of(statement.get<Kind::CreateTable>().name);
      out.add_reversible(fmt::format("CREATE TABLE {}", table.text),
                         fmt::format("Creating new table '{}'", table.text), MigrationRisk::safe,
                         std::nullopt, script_line("DROP TABLE IF EXISTS {};", table));
      return;
    }
    case Kind::CreateIndex: {
      const auto& index = statement.get<Kind::CreateIndex>();
      // An unnamed index keeps the placeholder, which no reader takes for a name.
      const Name name =
          index.name.name.empty() ? Name{"<unnamed>", "<unnamed>"} : name_of(index.name.name);
      // Needed for the finding only: the rollback's DROP INDEX names just the index.
      const std::string table = name_of(index.table).text;
      out.add_reversible(fmt::format("CREATE INDEX {} ON {}", name.text, table),
                         fmt::format("Creating index '{}' on table '{}'", name.text, table),
                         MigrationRisk::safe, std::nullopt,
                         script_line("DROP INDEX IF EXISTS {};", name));
      return;
    }
    case Kind::DropTable:
      for (const TableRef& name : statement.get<Kind::DropTable>().names)
        drop_table(name_of(name), out);
      return;
    case Kind::DropIndex: {
      const Name name = name_of(statement.get<Kind::DropIndex>().name.name);
      // Both rollback texts are comments, since the statement gives neither the table nor the
      // columns. They are worded differently, so the script line is passed separately instead of
      // through add_reversible.
      out.add(fmt::format("DROP INDEX {}", name.text),
              fmt::format("Dropping index '{}' may impact query performance", name.text),
              MigrationRisk::caution, "Verify no critical queries depend on this index",
              script_line("-- Recreate index: CREATE INDEX {} ON <table>(<columns>);", name),
              script_line("-- DROP INDEX {}: recreate with CREATE INDEX {} ON <table>(<columns>);",
                          name, name));
      return;
    }
    case Kind::DropView:
      return drop_other("VIEW", name_of(statement.get<Kind::DropView>().name).text, out);
    case Kind::DropSchema:
      return drop_other("SCHEMA", statement.get<Kind::DropSchema>().name.name, out);
    case Kind::DropDatabase:
      return drop_other("DATABASE", statement.get<Kind::DropDatabase>().name.name, out);
    case Kind::DropSequence:
      return drop_other("SEQUENCE", name_of(statement.get<Kind::DropSequence>().name).text, out);
    case Kind::DropType:
      return drop_other("TYPE", name_of(statement.get<Kind::DropType>().name).text, out);
    case Kind::AlterTable: {
      const auto& alter = statement.get<Kind::AlterTable>();
      const Name table = name_of(alter.name);
      for (const AlterTableAction& action : alter.actions)
        classify_alter_action(table, action, out);
      return;
    }
    // Takes every kind without a case above, including plain queries, UPDATE and DELETE. Caution
    // keeps them from lowering the result to safe without anyone looking.
    default: {
      const std::string lead = statement_lead_words(statement);
      out.add(lead, fmt::format("Unrecognized migration statement: {}", lead),
              MigrationRisk::caution, "Review this statement manually", std::nullopt, std::nullopt);
      return;
    }
  }
}

}  // namespace

// Indexed by the enum's value, so a new risk level needs a word at the same position.
std::string_view migration_risk_word(MigrationRisk risk) {
  static constexpr std::string_view kWords[] = {"safe", "caution", "dangerous", "destructive"};
  return kWords[static_cast<std::size_t>(risk)];
}

// Appends to the caller's lists without clearing them, so repeated calls build up one analysis. It
// does not work out an overall risk.
void classify_migration_statement(const Expression& statement,
                                  std::vector<MigrationFinding>& findings,
                                  std::vector<std::string>& rollback_lines) {
  Recorder recorder{findings, rollback_lines};
  classify_statement(statement, recorder);
}

Result<MigrationAnalysis> analyze_migration_sql(std::string_view sql) {
  // Starts at the lowest risk, so a script without statements comes out safe, with no findings and
  // no rollback.
  MigrationAnalysis analysis{std::string(sql), {}, std::nullopt, true, MigrationRisk::safe};
  std::vector<MigrationFinding> findings;
  std::vector<std::string> rollback_lines;
  std::string parse_error;
  // The parsed statements live only inside this lambda, so they are classified here too; what
  // leaves it are findings and lines that own their strings.
  auto ran = general_parser::run_on_big_stack("migration", [&] {
    auto statements = general_parser::parse_statements(sql, kAssistParseOptions);
    if (!statements) {
      parse_error = std::move(statements.error());
      return;
    }
    for (const Expression& statement : *statements)
      classify_migration_statement(statement, findings, rollback_lines);
  });
  if (!ran) return error(std::move(ran.error()));
  // A syntax error is reported as a finding in a normal result, while failure to run the thread is
  // returned as an error. The risk is set to destructive so that a script nobody could read never
  // counts as safe.
  if (!parse_error.empty()) {
    analysis.findings.push_back(
        {"PARSE ERROR", fmt::format("Failed to parse migration SQL: {}", parse_error),
         "Fix the SQL syntax before analyzing", std::nullopt, MigrationRisk::destructive});
    analysis.overall_risk = MigrationRisk::destructive;
    analysis.safe = false;
    return analysis;
  }
  analysis.findings = std::move(findings);
  for (const MigrationFinding& finding : analysis.findings) {
    // Relies on the enum running from safe up to destructive. Findings of safe, dangerous and
    // caution give dangerous.
    analysis.overall_risk = std::max(analysis.overall_risk, finding.risk);
  }
  // Caution still counts as safe; dangerous and destructive do not.
  analysis.safe = analysis.overall_risk < MigrationRisk::dangerous;
  // With no lines the field stays unset, which tells "nothing to undo" apart from an empty script.
  if (!rollback_lines.empty())
    analysis.rollback_sql = fmt::format("{}", fmt::join(rollback_lines, "\n"));
  return analysis;
}

// Optional parts are left out when unset, not written as null. The key rollback_sql appears at two
// levels: inside a finding it is that finding's own text, at the top it is the whole script.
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
