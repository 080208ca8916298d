// ALTER TABLE: the statement, its column and constraint actions, and the ALTER COLUMN actions
// shared with ALTER VIEW.
#include <string_view>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "generator/ddl_table_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

// Writes an ALTER TABLE statement from its syntax tree: the table and its modifiers, then the
// comma-separated actions, then the ALGORITHM and LOCK options. Each action goes through
// alter_action, which picks the wording by action kind and target dialect, except that a repeated
// ADD may be folded into the one before it. Column changes continue into alter_column and from
// there often into generate_alter_column_action, a free function that needs just a generator. The
// methods append to the same generator g_ as they go, so the order of calls is the order of the
// SQL text, and an unsupported form is reported through the returned Status.
Status TableWriter::alter_table(const ast::AlterTable& a) {
  if (a.actions.empty() && !a.algorithm && !a.lock) return unsupported();
  g_.write_keyword("ALTER TABLE");
  if (a.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(a.name));
  if (a.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *a.on_cluster));
  if (a.partition) {
    keyword("PARTITION");
    TESSORAN_GEN_TRY(partition_pairs(*a.partition));
  }
  if (a.with_check) keyword(*a.with_check);
  // One action per line, indented, when pretty.
  if (g_.pretty()) ++g_.indent_level;
  using A = ast::AlterTableAction;
  for (std::size_t i = 0; i < a.actions.size(); ++i) {
    if (i > 0) g_.write(',');
    g_.write_clause_break();
    // T-SQL adds several columns or constraints under one ADD, and Snowflake several columns:
    // there a repeated ADD does not read.
    const A& action = a.actions[i];
    // The i > 0 test guards the look back at i - 1. Comparing index() means both actions hold the
    // same alternative, so a constraint after a column starts a new ADD. For T-SQL, adding a and
    // then b gives ADD a INT, b INT; in Snowflake two constraints still get an ADD each.
    const bool run = i > 0 && a.actions[i - 1].index() == action.index() &&
                     ((g_.is_any(DialectType::TSql, DialectType::Fabric) &&
                       (action.is<A::AddColumn>() || action.is<A::AddConstraint>())) ||
                      (g_.is(DialectType::Snowflake) && action.is<A::AddColumn>()));
    if (run) {
      const auto* add = action.if_<A::AddColumn>();
      // Inside a run just the bare definition is written, which leaves no place for IF NOT EXISTS
      // or a position. Such a column is refused, not written with the modifier lost.
      if (add != nullptr && (add->if_not_exists || add->position)) return unsupported();
      // A run admits two kinds of action, so a null add here means AddConstraint and the get is
      // valid.
      TESSORAN_GEN_TRY(add != nullptr ? column(add->column)
                                      : table_constraint(action.get<A::AddConstraint>().value));
      continue;
    }
    TESSORAN_GEN_TRY(alter_action(action));
  }
  if (g_.pretty()) --g_.indent_level;
  // ALGORITHM= and LOCK= follow the actions after a comma, or stand alone.
  bool first = a.actions.empty();
  // With no actions, the first option follows the table after a space: ALGORITHM=x, LOCK=y. With
  // actions, first starts false and both options get a comma. The lambda changes first by
  // reference, so it must be called once per option, just before its text.
  auto separator = [&] {
    g_.write(first ? " " : ", ");
    first = false;
  };
  if (a.algorithm) {
    separator();
    g_.write_keyword("ALGORITHM");
    g_.write('=');
    g_.write_keyword(*a.algorithm);
  }
  if (a.lock) {
    separator();
    g_.write_keyword("LOCK");
    g_.write('=');
    g_.write_keyword(*a.lock);
  }
  return {};
}

// Tests the kinds in turn and returns from the one that matches; whatever is left at the end goes
// to storage_action. The text starts at the action's own keyword, since alter_table has already
// written the comma and the break.
Status TableWriter::alter_action(const ast::AlterTableAction& a) {
  using A = ast::AlterTableAction;
  // Must stand before the general AddColumn branch, which would otherwise match first and write
  // ADD COLUMN for Athena too.
  if (const auto* add = a.if_<A::AddColumn>(); add != nullptr && g_.is(DialectType::Athena)) {
    // Athena's DDL adds columns as a parenthesised list only.
    g_.write_keyword("ADD COLUMNS");
    g_.write(" (");
    if (add->if_not_exists) {
      g_.write_keyword("IF NOT EXISTS");
      g_.write_space();
    }
    TESSORAN_GEN_TRY(column(add->column));
    g_.write(')');
    // The list form has no place for FIRST or AFTER. The refusal comes after the text was written,
    // so the output is partial when this fails.
    return add->position ? unsupported() : Status{};
  }
  if (const auto* add = a.if_<A::AddColumn>()) {
    // T-SQL and Oracle have no COLUMN keyword after ADD.
    g_.write_keyword(g_.is_any(DialectType::TSql, DialectType::Fabric, DialectType::Oracle)
                         ? "ADD"
                         : "ADD COLUMN");
    if (add->if_not_exists) keyword("IF NOT EXISTS");
    g_.write_space();
    TESSORAN_GEN_TRY(column(add->column));
    if (add->position) {
      // A position is either After, which carries a column name, or is written as FIRST.
      if (const auto* after = add->position->if_<ast::ColumnPosition::After>()) {
        keyword("AFTER");
        g_.write_space();
        return g_.generate_identifier(after->value);
      }
      keyword("FIRST");
    }
    return {};
  }
  if (const auto* drop = a.if_<A::DropColumn>()) {
    g_.write_keyword("DROP COLUMN");
    if (drop->if_exists) keyword("IF EXISTS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(drop->name));
    if (drop->cascade) keyword("CASCADE");
    return {};
  }
  if (const auto* rename = a.if_<A::RenameColumn>()) {
    g_.write_keyword("RENAME COLUMN");
    if (rename->if_exists) keyword("IF EXISTS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(rename->old_name));
    keyword("TO");
    g_.write_space();
    return g_.generate_identifier(rename->new_name);
  }
  if (const auto* rename = a.if_<A::RenameTable>()) {
    using D = DialectType;
    g_.write_keyword(g_.is_any(D::MySql, D::Doris, D::StarRocks, D::SingleStore) ? "RENAME"
                                                                                 : "RENAME TO");
    g_.write_space();
    // These dialects rename within the schema: the new name takes no qualifier.
    if (g_.is_any(D::Postgres, D::BigQuery, D::DuckDb, D::Doris)) {
      // Works on a copy, so the tree keeps its qualifiers for other uses. A new name of s.t2 comes
      // out as t2.
      ast::TableRef bare = rename->value;
      bare.schema.reset();
      bare.catalog.reset();
      return g_.generate_table(bare);
    }
    return g_.generate_table(rename->value);
  }
  if (const auto* add = a.if_<A::AddConstraint>()) {
    g_.write_keyword("ADD");
    g_.write_space();
    return table_constraint(add->value);
  }
  if (const auto* alter = a.if_<A::AlterColumn>()) return alter_column(*alter);
  if (const auto* drop = a.if_<A::DropIndex>()) {
    g_.write_keyword(drop->use_key_keyword ? "DROP KEY" : "DROP INDEX");
    g_.write_space();
    return g_.generate_identifier(drop->name);
  }
  if (a.is<A::DropPrimaryKey>()) {
    g_.write_keyword("DROP PRIMARY KEY");
    return {};
  }
  if (const auto* drop = a.if_<A::DropConstraint>()) {
    g_.write_keyword("DROP CONSTRAINT");
    if (drop->if_exists) keyword("IF EXISTS");
    g_.write_space();
    return g_.generate_identifier(drop->name);
  }
  return storage_action(a);
}

// Spark and Databricks get a separate RENAME COLUMN or ALTER COLUMN; other targets get the CHANGE
// form, which names the column twice, old and then new.
Status TableWriter::change_column(const ast::AlterTableAction::ChangeColumn& c) {
  // Dereferences c.comment unchecked, so call it only where the comment is known to be set.
  auto comment = [&] {
    keyword("COMMENT");
    g_.write_space();
    g_.write_string_literal(*c.comment);
  };
  if (g_.is_any(DialectType::Spark, DialectType::Databricks)) {
    // Compares the name text alone and no other part of the identifiers. Equal names mean the
    // column stays and its comment or type changes.
    if (c.old_name.name != c.new_name.name) {
      g_.write_keyword("RENAME COLUMN");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(c.old_name));
      keyword("TO");
      g_.write_space();
      return g_.generate_identifier(c.new_name);
    }
    // With the same name and neither a comment nor a type, control falls through to the CHANGE
    // form below.
    if (c.comment || c.data_type) {
      g_.write_keyword("ALTER COLUMN");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(c.old_name));
      if (c.comment) {
        comment();
        return {};
      }
      keyword("TYPE");
      g_.write_space();
      return g_.generate_data_type(*c.data_type);
    }
  }
  // COLUMN is written only when a type follows: CHANGE COLUMN a b INT, but CHANGE a b without one.
  g_.write_keyword(c.data_type ? "CHANGE COLUMN" : "CHANGE");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(c.old_name));
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(c.new_name));
  if (c.data_type) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_data_type(*c.data_type));
  }
  if (c.comment) comment();
  if (c.cascade) keyword("CASCADE");
  return {};
}

// Chooses between three openings: MODIFY COLUMN, Hive's CHANGE COLUMN, and ALTER COLUMN for the
// rest. set_type stays null for actions other than a type change, and the branches rely on that.
Status TableWriter::alter_column(const ast::AlterTableAction::AlterColumn& a) {
  using C = ast::AlterColumnAction;
  const auto* set_type = a.action.if_<C::SetDataType>();
  // The flag forces MODIFY in any dialect, while MySQL gets it for each type change even without
  // the flag. A MySQL default change without the flag still becomes ALTER COLUMN c SET DEFAULT 0.
  if (a.use_modify_keyword || (set_type != nullptr && g_.is(DialectType::MySql))) {
    g_.write_keyword("MODIFY COLUMN");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
    g_.write_space();
    if (set_type == nullptr) return generate_alter_column_action(g_, a.action);
    // The type is written here directly because the shared function would put SET DATA TYPE before
    // it for MySQL; MODIFY COLUMN c BIGINT takes the bare type.
    TESSORAN_GEN_TRY(g_.generate_data_type(set_type->data_type));
    if (set_type->collate) {
      keyword("COLLATE");
      g_.write(" '" + *set_type->collate + "'");
    }
    return {};
  }
  if (set_type != nullptr && g_.is(DialectType::Hive)) {
    g_.write_keyword("CHANGE COLUMN");
    g_.write_space();
    // CHANGE COLUMN expects an old and a new name, so the same name is written twice to keep it:
    // CHANGE COLUMN c c BIGINT.
    TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
    g_.write_space();
    return g_.generate_data_type(set_type->data_type);
  }
  g_.write_keyword("ALTER COLUMN");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
  g_.write_space();
  return generate_alter_column_action(g_, a.action);
}

// Writes just the part after the column name. The caller must already have written the opening
// keywords, the name and a space.
Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& a) {
  using C = ast::AlterColumnAction;
  if (const auto* set = a.if_<C::SetDataType>()) {
    // The same change to BIGINT reads TYPE BIGINT for Spark, Redshift and Databricks, plain BIGINT
    // for Hive, T-SQL and Fabric, and SET DATA TYPE BIGINT elsewhere.
    if (g.is_any(DialectType::Spark, DialectType::Redshift, DialectType::Databricks)) {
      g.write_keyword("TYPE");
      g.write_space();
    } else if (!g.is_any(DialectType::Hive, DialectType::TSql, DialectType::Fabric)) {
      g.write_keyword("SET DATA TYPE");
      g.write_space();
    }
    TESSORAN_GEN_TRY(g.generate_data_type(set->data_type));
    if (set->collate) {
      g.write_space();
      g.write_keyword("COLLATE");
      g.write_space();
      // The collation is written as an identifier here, whereas the MODIFY form in alter_column
      // puts it in single quotes.
      TESSORAN_GEN_TRY(g.generate_identifier(ast::Identifier::new_(*set->collate)));
    }
    if (set->using_) {
      g.write_space();
      g.write_keyword("USING");
      g.write_space();
      TESSORAN_GEN_TRY(g.generate_expression(*set->using_));
    }
    return {};
  }
  if (const auto* set = a.if_<C::SetDefault>()) {
    g.write_keyword("SET DEFAULT");
    g.write_space();
    return g.generate_expression(set->value);
  }
  if (const auto* comment = a.if_<C::Comment>()) {
    g.write_keyword("COMMENT");
    g.write_space();
    g.write_string_literal(comment->value);
    return {};
  }
  // An action holds one alternative at a time, so these plain tests write at most one phrase and
  // need no else.
  if (a.is<C::DropDefault>()) g.write_keyword("DROP DEFAULT");
  if (a.is<C::SetNotNull>()) g.write_keyword("SET NOT NULL");
  if (a.is<C::DropNotNull>()) g.write_keyword("DROP NOT NULL");
  if (a.is<C::SetVisible>()) g.write_keyword("SET VISIBLE");
  if (a.is<C::SetInvisible>()) g.write_keyword("SET INVISIBLE");
  if (const auto* options = a.if_<C::SetOptions>()) {
    g.write_keyword("SET OPTIONS");
    g.write(" (");
    // The comma goes before each option but the first; an empty list still gives SET OPTIONS ().
    for (std::size_t i = 0; i < options->value.size(); ++i) {
      if (i > 0) g.write(", ");
      TESSORAN_GEN_TRY(g.generate_expression(options->value[i]));
    }
    g.write(')');
  }
  return {};
}

}  // namespace tessoran
