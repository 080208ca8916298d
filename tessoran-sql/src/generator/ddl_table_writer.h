// The writer of CREATE TABLE, DROP TABLE and ALTER TABLE with their column definitions and
// constraints. Its clause writers are spread over the ddl_tables*.cpp files by topic: the
// statements and partitions, columns, table constraints and keys, and ALTER TABLE actions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "generator/ddl_writer.h"

namespace tessoran {

class TableWriter : DdlWriter {
 public:
  TableWriter(Generator& g, const ast::Expression& statement) : DdlWriter(g, statement) {}

  Status create_table(const ast::CreateTable& c);
  Status partition_of(const ast::CreateTable& c);
  Status select_into(const ast::CreateTable& c);
  Status hash_name(const ast::TableRef& name);
  Status elements(const ast::CreateTable& c, bool one_per_line);
  Status with_options(const ast::CreateTable& c);
  bool bare_options(const ast::CreateTable& c) const;
  Status drop_table(const ast::DropTable& d);
  Status alter_table(const ast::AlterTable& a);
  Status column(const ast::ColumnDef& c);
  // The column in a form the target has, or null when it has the column's own (ddl_column_forms).
  std::optional<ast::ColumnDef> target_form(const ast::ColumnDef& c) const;
  // An unsigned integer type as the next wider signed type, for targets without UNSIGNED.
  static std::optional<ast::DataType> wider_signed(const ast::ColumnDef& c);
  // COLLATE name; a MySQL collation in the target's name for it (ddl_column_forms).
  Status collation(const ast::Identifier& name);
  // The columns of a table that lead a key, lower-cased, and for a target whose auto-increment
  // is the rowid key, the column of a one-column unnamed primary key, written in the column.
  void note_keys(const ast::CreateTable& c);
  bool skipped_key(const ast::TableConstraint& c) const;
  // The type and the words that qualify it (UNSIGNED, CHARACTER SET, the Teradata attributes).
  Status column_type(const ast::ColumnDef& c);
  // The auto-increment form of the target.
  Status column_identity(const ast::ColumnDef& c);
  // A generated column: AS (expression) [PERSISTED], or GENERATED ALWAYS AS (expression)
  // [STORED | VIRTUAL].
  Status computed_column(const ast::ComputedColumn& c);
  // Whether the target has constraints of this kind; table definitions leave out the others
  // (CHECK where the engine refuses it), ALTER TABLE refuses to add them.
  bool target_has(const ast::TableConstraint& c) const;

 private:
  Status written_column(const ast::ColumnDef& c);
  Status column_constraint(const ast::ColumnConstraint& c);
  static bool is_unique_index(const ast::TableConstraint::Index& index) {
    return index.kind && *index.kind == "UNIQUE";
  }
  std::vector<std::string> key_columns_;
  Status table_constraint(const ast::TableConstraint& c);
  Status exclusion(const ast::TableConstraint::Exclude& e);
  // REFERENCES table (columns) and its tail; the columns one per line when `one_per_line` (a
  // table-level foreign key in pretty output).
  Status references(const ast::ForeignKeyRef& r, bool one_per_line = false);
  void references_tail(const ast::ForeignKeyRef& r);
  Status modifiers(const ast::ConstraintModifiers& m, bool index);
  void comment(const ast::ConstraintModifiers& m);
  Status tag_list(const ast::Tags& tags);
  Status identity(const ast::GeneratedAsIdentity& i);
  Status seed_and_step(const ast::OptExpr& seed, const ast::OptExpr& step);
  Status column_list(const std::vector<ast::Identifier>& columns) {
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifiers(columns));
    g_.write(')');
    return {};
  }
  // The columns of a key or index, each with its key length and order (`a(10) DESC`).
  Status key_column_list(const std::vector<ast::Identifier>& columns) {
    g_.write(" (");
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_key_column(columns[i]));
    }
    g_.write(')');
    return {};
  }
  void referential_action(std::string_view on, ast::ReferentialAction action);
  // `word` name<equals>value, name<equals>value ...: the SET forms of properties and tags. A
  // name holding a blank is written as a string.
  Status named_values(std::string_view word,
                      const std::vector<std::pair<std::string, ast::Expression>>& pairs,
                      std::string_view equals);
  Status alter_action(const ast::AlterTableAction& a);
  Status storage_action(const ast::AlterTableAction& a);
  Status change_column(const ast::AlterTableAction::ChangeColumn& c);
  Status stage_options(std::string_view word, const ast::OptExpr& options);
  Status partition_pairs(const std::vector<std::pair<ast::Identifier, ast::Expression>>& pairs);
  void table_modifier(const ast::Optional<std::string>& modifier);
  Status create_table_clauses(const ast::CreateTable& c);
  Status drop_table_clauses(const ast::DropTable& d);
  // A dictionary is ClickHouse's own kind of table, which no other target has.
  bool dictionary_elsewhere(const ast::Optional<std::string>& modifier) const;
  Status teradata_index(const ast::TeradataIndex& index);
  Status alter_column(const ast::AlterTableAction::AlterColumn& a);
};

}  // namespace tessoran
