// CREATE TABLE with its column definitions, column constraints and table constraints, PARTITION
// OF, DROP TABLE, and ALTER TABLE with its actions. A tree holding a clause these writers do not
// know is refused with the unsupported-statement error rather than written without it.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

class TableWriter : DdlWriter {
 public:
  TableWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status create_table(const ast::CreateTable& c);
  Status partition_of(const ast::CreateTable& c);
  Status drop_table(const ast::DropTable& d);
  Status alter_table(const ast::AlterTable& a);
  Status column(const ast::ColumnDef& c);

 private:
  Status column_constraint(const ast::ColumnConstraint& c);
  Status table_constraint(const ast::TableConstraint& c);
  Status references(const ast::ForeignKeyRef& r);
  void references_tail(const ast::ForeignKeyRef& r);
  Status modifiers(const ast::ConstraintModifiers& m, bool index);
  Status identity(const ast::GeneratedAsIdentity& i);
  Status column_list(const std::vector<ast::Identifier>& columns) {
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifiers(columns));
    g_.write(')');
    return {};
  }
  void referential_action(std::string_view on, ast::ReferentialAction action);
  // `word` name<equals>value, name<equals>value ...: the SET forms of properties and tags. A
  // name holding a blank is written as a string.
  Status named_values(std::string_view word,
                      const std::vector<std::pair<std::string, Expression>>& pairs,
                      std::string_view equals);
  Status alter_action(const ast::AlterTableAction& a);
  Status storage_action(const ast::AlterTableAction& a);
  Status change_column(const ast::AlterTableAction::ChangeColumn& c);
  Status partition_pairs(const std::vector<std::pair<ast::Identifier, Expression>>& pairs);
  Status value_after_space(const Expression& e) {
    g_.write_space();
    return g_.generate_expression(e);
  }
  void table_modifier(const std::optional<std::string>& modifier);
  void teradata_index(const ast::TeradataIndex& index);
  Status alter_column(const ast::AlterTableAction::AlterColumn& a);
  Status alter_column_action(const ast::AlterColumnAction& a);
};

// The column clauses written here; any other field set means the tree says more than this
// writer would keep.
bool plain_column(const ast::ColumnDef& c) {
  return !c.primary_key_order && !c.unique_nulls_not_distinct && !c.format && !c.title &&
         !c.inline_length && !c.compress && !c.character_set && !c.uppercase && !c.casespecific &&
         !c.auto_increment_start && !c.auto_increment_increment && !c.auto_increment_order &&
         !c.unsigned_ && !c.zerofill && !c.on_update && !c.unique_constraint_name &&
         !c.not_null_constraint_name && !c.primary_key_constraint_name &&
         !c.check_constraint_name && !c.encoding && !c.not_for_replication;
}

std::optional<ast::ConstraintType> clause_type(const ast::ColumnConstraint& c) {
  using C = ast::ColumnConstraint;
  using CT = ast::ConstraintType;
  if (c.is<C::NotNull>()) return CT::NotNull;
  if (c.is<C::Null>()) return CT::Null;
  if (c.is<C::Default>()) return CT::Default;
  if (c.is<C::Check>()) return CT::Check;
  if (c.is<C::References>()) return CT::References;
  if (c.is<C::GeneratedAsIdentity>()) return CT::GeneratedAsIdentity;
  if (c.is<C::Collate>()) return CT::Collate;
  if (c.is<C::Comment>()) return CT::Comment;
  if (c.is<C::Path>()) return CT::Path;
  return std::nullopt;
}

// The fields of CREATE TABLE written below; a tree holding any other is refused.
bool written_table(const ast::CreateTable& c) {
  return c.leading_comments.empty() && !c.with_cte && !c.on_property && !c.using_template &&
         !c.rollup;
}

bool is_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The words between CREATE and TABLE: a Teradata table kind only for teradata, TRANSIENT only
// for snowflake, DICTIONARY in place of TABLE.
void TableWriter::table_modifier(const std::optional<std::string>& modifier) {
  if (!modifier) {
    keyword("TABLE");
    return;
  }
  const std::string& m = *modifier;
  std::string upper(m.size(), ' ');
  std::transform(m.begin(), m.end(), upper.begin(),
                 [](unsigned char ch) { return std::toupper(ch); });
  const bool teradata_kind = upper == "SET" || upper == "MULTISET" ||
                             upper.find("VOLATILE") != std::string::npos ||
                             upper.starts_with("SET ") || upper.starts_with("MULTISET ");
  if (is_ascii_case(m, "DICTIONARY")) {
    keyword(m);
    return;
  }
  if (teradata_kind) {
    if (g_.is(DialectType::Teradata)) keyword(m);
  } else if (is_ascii_case(m, "TRANSIENT")) {
    if (g_.is(DialectType::Snowflake) || !g_.config.dialect) keyword(m);
  } else {
    keyword(m);
  }
  keyword("TABLE");
}

Status TableWriter::create_table(const ast::CreateTable& c) {
  if (!written_table(c)) return unsupported();
  using D = DialectType;
  g_.write_keyword("CREATE");
  if (c.or_replace) keyword("OR REPLACE");
  if (c.temporary) keyword(g_.is(D::Oracle) ? "GLOBAL TEMPORARY" : "TEMPORARY");
  table_modifier(c.table_modifier);
  if (c.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(c.name));
  if (c.on_cluster) {
    keyword("ON CLUSTER");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(c.on_cluster->this_));
  }
  if (g_.is(D::Teradata)) {
    for (const std::string& option : c.teradata_post_name_options) g_.write(", " + option);
  }
  if (c.copy_grants) keyword("COPY GRANTS");
  if (c.as_table) {
    // Another table's structure: ClickHouse's form, which no other dialect reads.
    if (g_.config.dialect && !g_.is(D::ClickHouse)) return unsupported();
    keyword("AS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*c.as_table));
  }
  if (c.clone_source) {
    keyword(c.is_copy && g_.config.table_copy_keyword ? "COPY"
            : c.shallow_clone                         ? "SHALLOW CLONE"
                                                      : "CLONE");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*c.clone_source));
    if (c.clone_at_clause) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(*c.clone_at_clause));
    }
    return {};
  }
  if (c.partition_of) return partition_of(c);
  if (!c.columns.empty() || !c.constraints.empty()) {
    g_.write(" (");
    bool first = true;
    for (const ast::ColumnDef& column_def : c.columns) {
      if (!first) g_.write(", ");
      first = false;
      TESSORAN_GEN_TRY(column(column_def));
    }
    for (const ast::TableConstraint& constraint : c.constraints) {
      if (!first) g_.write(", ");
      first = false;
      TESSORAN_GEN_TRY(table_constraint(constraint));
    }
    g_.write(')');
  }
  // A comment right after the column list is read before the other properties but kept after
  // the storage clauses; elsewhere properties are written in the order kept. Spark takes no
  // clause before USING format, so there the comment stays among the clauses after it.
  auto is_comment = [](const Expression& p) { return p.is(Kind::SchemaCommentProperty); };
  auto is_data_source = [](const Expression& p) {
    const auto* format = p.try_get<Kind::FileFormatProperty>();
    return format != nullptr && !format->hive_format;
  };
  const bool comment_first = !c.columns.empty() && !g_.is(D::ClickHouse) &&
                             std::ranges::none_of(c.properties, is_data_source);
  if (comment_first) {
    for (const Expression& p : c.properties) {
      if (is_comment(p)) TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
    }
  }
  if (!c.with_properties.empty()) {
    const bool bare =
        g_.is(D::Snowflake) && (c.table_modifier == "ICEBERG" || c.table_modifier == "DYNAMIC");
    if (!bare) {
      keyword("WITH");
      g_.write(" (");
    }
    for (std::size_t i = 0; i < c.with_properties.size(); ++i) {
      if (bare) {
        g_.write_space();
      } else if (i > 0) {
        g_.write(", ");
      }
      g_.write(c.with_properties[i].first + "=" + c.with_properties[i].second);
    }
    if (!bare) g_.write(')');
  }
  const bool mysql_options =
      g_.is_any(D::MySql, D::Doris, D::StarRocks, D::SingleStore) || !g_.config.dialect;
  const bool comment_only = g_.is_any(D::Hive, D::Spark, D::Databricks, D::Athena);
  // Snowflake reads COMMENT='x' into these options too; dropping it would lose it.
  const bool comment_equals = g_.is(D::Snowflake);
  for (const auto& [key, value] : c.mysql_table_options) {
    if (!mysql_options && !((comment_only || comment_equals) && key == "COMMENT")) continue;
    keyword(key);
    // The Hive family writes COMMENT 'text' without the equals sign.
    g_.write(key == "COMMENT" && comment_only ? " " : "=");
    g_.write(value);
  }
  // Without a column list, attributes read before AS are kept apart from the storage clauses.
  const bool query_form = c.columns.empty() && c.constraints.empty() && c.as_select;
  if (query_form) {
    for (const Expression& p : c.post_table_properties)
      TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  }
  const Expression* previous = nullptr;
  for (const Expression& p : c.properties) {
    if (comment_first && is_comment(p)) continue;
    // Teradata separates the index definitions after the column list by commas.
    if (previous != nullptr && previous->is(Kind::Index) && p.is(Kind::Index)) g_.write(',');
    TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
    previous = &p;
  }
  if (!query_form) {
    for (const Expression& p : c.post_table_properties)
      TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  }
  if (!c.inherits.empty()) {
    keyword("INHERITS");
    g_.write(" (");
    for (std::size_t i = 0; i < c.inherits.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_table(c.inherits[i]));
    }
    g_.write(')');
  }
  if (c.as_select) {
    keyword("AS");
    g_.write_space();
    if (c.as_select_parenthesized) g_.write('(');
    TESSORAN_GEN_TRY(g_.generate_expression(*c.as_select));
    if (c.as_select_parenthesized) g_.write(')');
    if (c.with_data) keyword(*c.with_data ? "WITH DATA" : "WITH NO DATA");
    if (c.with_statistics) keyword(*c.with_statistics ? "AND STATISTICS" : "AND NO STATISTICS");
    for (const ast::TeradataIndex& index : c.teradata_indexes) teradata_index(index);
  }
  if (c.on_commit) {
    keyword("ON COMMIT");
    switch (*c.on_commit) {
      case ast::OnCommit::PreserveRows: keyword("PRESERVE ROWS"); break;
      case ast::OnCommit::DeleteRows: keyword("DELETE ROWS"); break;
      case ast::OnCommit::Drop: keyword("DROP"); break;
    }
  }
  return {};
}

// PARTITION OF parent [(columns and constraints)] FOR VALUES bound | DEFAULT, then the
// properties; the clauses of the other forms are not part of this one.
Status TableWriter::partition_of(const ast::CreateTable& c) {
  const auto* of = c.partition_of->try_get<Kind::PartitionedOfProperty>();
  if (of == nullptr || !c.with_properties.empty() || !c.post_table_properties.empty() ||
      c.as_select || !c.mysql_table_options.empty() || !c.inherits.empty() || c.on_commit) {
    return unsupported();
  }
  keyword("PARTITION OF");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_expression(of->this_));
  if (!c.columns.empty() || !c.constraints.empty()) {
    g_.write(" (");
    bool first = true;
    for (const ast::ColumnDef& column_def : c.columns) {
      if (!first) g_.write(", ");
      first = false;
      TESSORAN_GEN_TRY(column(column_def));
    }
    for (const ast::TableConstraint& constraint : c.constraints) {
      if (!first) g_.write(", ");
      first = false;
      TESSORAN_GEN_TRY(table_constraint(constraint));
    }
    g_.write(')');
  }
  if (of->expression.is(Kind::PartitionBoundSpec)) {
    keyword("FOR VALUES");
    TESSORAN_GEN_TRY(generate_table_property(g_, of->expression, statement_));
  } else {
    keyword("DEFAULT");
  }
  for (const Expression& p : c.properties)
    TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  return {};
}

void TableWriter::teradata_index(const ast::TeradataIndex& index) {
  using K = ast::TeradataIndexKind;
  switch (index.kind) {
    case K::NoPrimary: keyword("NO PRIMARY INDEX"); break;
    case K::Primary: keyword("PRIMARY INDEX"); break;
    case K::PrimaryAmp: keyword("PRIMARY AMP INDEX"); break;
    case K::Unique: keyword("UNIQUE INDEX"); break;
    case K::UniquePrimary: keyword("UNIQUE PRIMARY INDEX"); break;
    case K::Secondary: keyword("INDEX"); break;
  }
  if (index.name) g_.write(" " + *index.name);
  if (!index.columns.empty()) {
    g_.write(" (");
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      g_.write(index.columns[i]);
    }
    g_.write(')');
  }
}

Status TableWriter::column(const ast::ColumnDef& c) {
  if (!plain_column(c)) return unsupported();
  TESSORAN_GEN_TRY(g_.generate_identifier(c.name));
  if (!c.no_type && !c.data_type.is<ast::DataType::Unknown>()) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_data_type(c.data_type));
  }
  // MergeTree column expressions stand where a default would.
  auto expression_clause = [&](std::string_view word, const ast::OptExpr& value) -> Status {
    keyword(word);
    if (!value) return {};
    g_.write_space();
    return g_.generate_expression(*value);
  };
  if (c.ephemeral) TESSORAN_GEN_TRY(expression_clause("EPHEMERAL", *c.ephemeral));
  if (c.materialized_expr) TESSORAN_GEN_TRY(expression_clause("MATERIALIZED", c.materialized_expr));
  if (c.alias_expr) TESSORAN_GEN_TRY(expression_clause("ALIAS", c.alias_expr));
  // Clauses in the order written. A clause may or may not carry an entry in `constraints`
  // (NOT NULL read with the type sets only the flag); an entry is taken when the next one is of
  // the clause's type, otherwise the clause is written from the column's own field.
  using CT = ast::ConstraintType;
  std::size_t next = 0;
  // The T-SQL CLUSTERED / NONCLUSTERED word kept among the options follows its key clause.
  std::size_t next_option = 0;
  auto clustering = [&] {
    if (next_option >= c.options.size()) return;
    const auto* word = c.options[next_option].try_get<Kind::Var>();
    if (word == nullptr || (word->this_ != "CLUSTERED" && word->this_ != "NONCLUSTERED")) return;
    keyword(word->this_);
    ++next_option;
  };
  for (CT clause : c.constraint_order) {
    if (next < c.constraints.size() && clause_type(c.constraints[next]) == clause) {
      TESSORAN_GEN_TRY(column_constraint(c.constraints[next++]));
      continue;
    }
    switch (clause) {
      case CT::PrimaryKey:
        keyword("PRIMARY KEY");
        clustering();
        break;
      case CT::Unique:
        keyword("UNIQUE");
        clustering();
        break;
      case CT::AutoIncrement: keyword("AUTO_INCREMENT"); break;
      case CT::NotNull: keyword("NOT NULL"); break;
      case CT::Null: keyword("NULL"); break;
      case CT::Default:
        if (!c.default_) return unsupported();
        keyword("DEFAULT");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_expression(*c.default_));
        break;
      default: return unsupported();
    }
  }
  if (next != c.constraints.size() || next_option != c.options.size()) return unsupported();
  if (c.codec) {
    keyword("CODEC");
    g_.write("(" + *c.codec + ")");
  }
  if (c.ttl_expr) TESSORAN_GEN_TRY(expression_clause("TTL", c.ttl_expr));
  return {};
}

Status TableWriter::column_constraint(const ast::ColumnConstraint& c) {
  using C = ast::ColumnConstraint;
  if (c.is<C::NotNull>()) {
    keyword("NOT NULL");
  } else if (c.is<C::Null>()) {
    keyword("NULL");
  } else if (const auto* d = c.if_<C::Default>()) {
    keyword("DEFAULT");
    g_.write_space();
    return g_.generate_expression(d->value);
  } else if (const auto* check = c.if_<C::Check>()) {
    keyword("CHECK");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(check->value));
    g_.write(')');
  } else if (const auto* r = c.if_<C::References>()) {
    if (r->value->constraint_name) {
      TESSORAN_GEN_TRY(
          keyword_then_name("CONSTRAINT", ast::Identifier::new_(*r->value->constraint_name)));
    }
    return references(*r->value);
  } else if (const auto* i = c.if_<C::GeneratedAsIdentity>()) {
    return identity(i->value);
  } else if (const auto* collate = c.if_<C::Collate>()) {
    keyword("COLLATE");
    g_.write_space();
    return g_.generate_identifier(collate->value);
  } else if (const auto* comment = c.if_<C::Comment>()) {
    keyword("COMMENT");
    g_.write_space();
    g_.write_string_literal(comment->value);
  } else if (const auto* path = c.if_<C::Path>()) {
    // A column of XMLTABLE / JSON_TABLE.
    keyword("PATH");
    g_.write_space();
    return g_.generate_expression(path->value);
  } else {
    return unsupported();
  }
  return {};
}

Status TableWriter::identity(const ast::GeneratedAsIdentity& i) {
  keyword(i.always ? "GENERATED ALWAYS" : "GENERATED BY DEFAULT");
  if (i.on_null) keyword("ON NULL");
  keyword("AS IDENTITY");
  if (!i.start && !i.increment && !i.minvalue && !i.maxvalue && !i.cycle) return {};
  g_.write(" (");
  bool first = true;
  auto option = [&](std::string_view name, const ast::OptExpr& value) -> Status {
    if (!value) return {};
    if (!first) g_.write_space();
    first = false;
    g_.write_keyword(name);
    g_.write_space();
    return g_.generate_expression(*value);
  };
  TESSORAN_GEN_TRY(option("START WITH", i.start));
  TESSORAN_GEN_TRY(option("INCREMENT BY", i.increment));
  TESSORAN_GEN_TRY(option("MINVALUE", i.minvalue));
  TESSORAN_GEN_TRY(option("MAXVALUE", i.maxvalue));
  if (i.cycle) {
    if (!first) g_.write_space();
    g_.write_keyword(*i.cycle ? "CYCLE" : "NO CYCLE");
  }
  g_.write(')');
  return {};
}

void TableWriter::referential_action(std::string_view on, ast::ReferentialAction action) {
  using RA = ast::ReferentialAction;
  keyword(on);
  switch (action) {
    case RA::Cascade: keyword("CASCADE"); break;
    case RA::SetNull: keyword("SET NULL"); break;
    case RA::SetDefault: keyword("SET DEFAULT"); break;
    case RA::Restrict: keyword("RESTRICT"); break;
    case RA::NoAction: keyword("NO ACTION"); break;
  }
}

Status TableWriter::references(const ast::ForeignKeyRef& r) {
  if (r.has_foreign_key_keywords) return unsupported();
  keyword("REFERENCES");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(r.table));
  if (!r.columns.empty()) TESSORAN_GEN_TRY(column_list(r.columns));
  references_tail(r);
  return {};
}

// MATCH, the referential actions in the order written, DEFERRABLE.
void TableWriter::references_tail(const ast::ForeignKeyRef& r) {
  auto match = [&] {
    if (!r.match_type) return;
    keyword("MATCH");
    switch (*r.match_type) {
      case ast::MatchType::Full: keyword("FULL"); break;
      case ast::MatchType::Partial: keyword("PARTIAL"); break;
      case ast::MatchType::Simple: keyword("SIMPLE"); break;
    }
  };
  if (!r.match_after_actions) match();
  if (r.on_update_first && r.on_update) referential_action("ON UPDATE", *r.on_update);
  if (r.on_delete) referential_action("ON DELETE", *r.on_delete);
  if (!r.on_update_first && r.on_update) referential_action("ON UPDATE", *r.on_update);
  if (r.match_after_actions) match();
  if (r.deferrable) keyword(*r.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
}

// The attribute words after a key; `index` selects the set an INDEX / KEY entry carries.
Status TableWriter::modifiers(const ast::ConstraintModifiers& m, bool index) {
  if (!index && m.using_) {
    keyword("USING");
    keyword(*m.using_);
  }
  if (m.enforced) keyword(*m.enforced ? "ENFORCED" : "NOT ENFORCED");
  if (m.deferrable) keyword(*m.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
  if (m.initially_deferred)
    keyword(*m.initially_deferred ? "INITIALLY DEFERRED" : "INITIALLY IMMEDIATE");
  if (m.norely) keyword("NORELY");
  if (m.rely) keyword("RELY");
  if (m.not_valid) keyword("NOT VALID");
  if (m.on_conflict) {
    keyword("ON CONFLICT");
    keyword(*m.on_conflict);
  }
  if (index) {
    if (m.key_block_size) {
      keyword("KEY_BLOCK_SIZE");
      g_.write(" = " + *m.key_block_size);
    }
    if (m.comment) {
      keyword("COMMENT");
      g_.write(" '" + *m.comment + "'");
    }
    if (m.visible) keyword(*m.visible ? "VISIBLE" : "INVISIBLE");
    if (m.engine_attribute) {
      keyword("ENGINE_ATTRIBUTE");
      g_.write(" = '" + *m.engine_attribute + "'");
    }
    if (m.with_parser) {
      keyword("WITH PARSER");
      g_.write(" " + *m.with_parser);
    }
    return {};
  }
  if (!m.with_options.empty()) {
    keyword("WITH");
    g_.write(" (");
    for (std::size_t i = 0; i < m.with_options.size(); ++i) {
      if (i > 0) g_.write(", ");
      g_.write(m.with_options[i].first + "=" + m.with_options[i].second);
    }
    g_.write(')');
  }
  if (m.on_filegroup) {
    TESSORAN_GEN_TRY(keyword_then_name("ON", *m.on_filegroup));
  }
  return {};
}

// Fields of the modifiers that no writer of the constraint's form puts back.
bool modifiers_written(const ast::ConstraintModifiers& m, bool index) {
  if (index) return m.with_options.empty() && !m.on_filegroup && !m.clustered;
  return !m.comment && !m.visible && !m.engine_attribute && !m.with_parser &&
         !m.using_before_columns && !m.key_block_size;
}

Status TableWriter::table_constraint(const ast::TableConstraint& c) {
  using TC = ast::TableConstraint;
  auto name = [&](const std::optional<ast::Identifier>& n) -> Status {
    if (!n) return {};
    g_.write_keyword("CONSTRAINT");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*n));
    g_.write_space();
    return {};
  };
  // PRIMARY KEY / UNIQUE: CONSTRAINT name before the keywords, or the name after them.
  auto key_head = [&](std::string_view word, const std::optional<ast::Identifier>& key_name,
                      bool constraint_word, const ast::ConstraintModifiers& m,
                      bool nulls_not_distinct) -> Status {
    if (constraint_word) TESSORAN_GEN_TRY(name(key_name));
    g_.write_keyword(word);
    if (m.clustered) keyword(*m.clustered);
    if (nulls_not_distinct) g_.write(" NULLS NOT DISTINCT");
    if (key_name && !constraint_word) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(*key_name));
    }
    return {};
  };
  if (const auto* pk = c.if_<TC::PrimaryKey>()) {
    if (!modifiers_written(pk->modifiers, false)) return unsupported();
    TESSORAN_GEN_TRY(
        key_head("PRIMARY KEY", pk->name, pk->has_constraint_keyword, pk->modifiers, false));
    TESSORAN_GEN_TRY(column_list(pk->columns));
    if (!pk->include_columns.empty()) {
      keyword("INCLUDE");
      TESSORAN_GEN_TRY(column_list(pk->include_columns));
    }
    return modifiers(pk->modifiers, false);
  }
  if (const auto* unique = c.if_<TC::Unique>()) {
    if (!modifiers_written(unique->modifiers, false)) return unsupported();
    TESSORAN_GEN_TRY(key_head("UNIQUE", unique->name, unique->has_constraint_keyword,
                              unique->modifiers, unique->nulls_not_distinct));
    if (unique->columns_parenthesized) {
      TESSORAN_GEN_TRY(column_list(unique->columns));
    } else {
      for (const ast::Identifier& column : unique->columns) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_identifier(column));
      }
    }
    return modifiers(unique->modifiers, false);
  }
  if (const auto* fk = c.if_<TC::ForeignKey>()) {
    if (!modifiers_written(fk->modifiers, false) || fk->modifiers.clustered) return unsupported();
    TESSORAN_GEN_TRY(name(fk->name));
    g_.write_keyword("FOREIGN KEY");
    TESSORAN_GEN_TRY(column_list(fk->columns));
    if (fk->references) {
      TESSORAN_GEN_TRY(references(*fk->references));
    } else {
      if (fk->on_delete) referential_action("ON DELETE", *fk->on_delete);
      if (fk->on_update) referential_action("ON UPDATE", *fk->on_update);
    }
    return modifiers(fk->modifiers, false);
  }
  if (const auto* check = c.if_<TC::Check>()) {
    if (!modifiers_written(check->modifiers, false) || check->modifiers.clustered)
      return unsupported();
    TESSORAN_GEN_TRY(name(check->name));
    g_.write_keyword("CHECK");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(check->expression));
    g_.write(')');
    return modifiers(check->modifiers, false);
  }
  if (const auto* index = c.if_<TC::Index>()) {
    const ast::ConstraintModifiers& m = index->modifiers;
    if (index->expression || index->index_type || index->granularity ||
        !modifiers_written(m, true)) {
      return unsupported();
    }
    std::string_view word = index->use_key_keyword && !g_.is(DialectType::MySql) ? "KEY" : "INDEX";
    // UNIQUE KEY / UNIQUE INDEX keeps its index word: bare UNIQUE would read back as a unique
    // constraint rather than an index entry.
    if (index->kind) {
      g_.write_keyword(*index->kind);
      keyword(word);
    } else {
      g_.write_keyword(word);
    }
    auto using_phrase = [&] {
      keyword("USING");
      keyword(*m.using_);
    };
    if (m.using_before_columns && !index->name && m.using_) {
      using_phrase();
    } else if (index->name) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(*index->name));
      if (m.using_before_columns && m.using_) using_phrase();
    }
    TESSORAN_GEN_TRY(column_list(index->columns));
    if (!m.using_before_columns && m.using_) using_phrase();
    return modifiers(m, true);
  }
  if (const auto* period = c.if_<TC::PeriodForSystemTime>()) {
    g_.write_keyword("PERIOD FOR SYSTEM_TIME");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifier(period->start_col));
    g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_identifier(period->end_col));
    g_.write(')');
    return {};
  }
  if (const auto* deferred = c.if_<TC::InitiallyDeferred>()) {
    g_.write_keyword("INITIALLY");
    keyword(deferred->deferred ? "DEFERRED" : "IMMEDIATE");
    return {};
  }
  return unsupported();
}

Status TableWriter::drop_table(const ast::DropTable& d) {
  g_.write_keyword("DROP");
  if (d.temporary) keyword("TEMPORARY");
  keyword(d.table_modifier ? *d.table_modifier : "TABLE");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  for (std::size_t i = 0; i < d.names.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_table(d.names[i]));
  }
  if (d.on_cluster) {
    keyword("ON CLUSTER");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(d.on_cluster->this_));
  }
  if (d.cascade_constraints)
    keyword("CASCADE CONSTRAINTS");
  else if (d.cascade)
    keyword("CASCADE");
  if (d.purge) keyword("PURGE");
  if (d.sync) keyword("SYNC");
  return {};
}

Status TableWriter::alter_table(const ast::AlterTable& a) {
  if (a.actions.empty()) return unsupported();
  g_.write_keyword("ALTER TABLE");
  if (a.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(a.name));
  if (a.on_cluster) {
    keyword("ON CLUSTER");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(a.on_cluster->this_));
  }
  if (a.partition) {
    keyword("PARTITION");
    TESSORAN_GEN_TRY(partition_pairs(*a.partition));
  }
  if (a.with_check) keyword(*a.with_check);
  for (std::size_t i = 0; i < a.actions.size(); ++i) {
    if (i > 0) g_.write(',');
    g_.write_space();
    TESSORAN_GEN_TRY(alter_action(a.actions[i]));
  }
  if (a.algorithm) {
    g_.write(", ");
    g_.write_keyword("ALGORITHM");
    g_.write('=');
    g_.write_keyword(*a.algorithm);
  }
  if (a.lock) {
    g_.write(", ");
    g_.write_keyword("LOCK");
    g_.write('=');
    g_.write_keyword(*a.lock);
  }
  return {};
}

Status TableWriter::alter_action(const ast::AlterTableAction& a) {
  using A = ast::AlterTableAction;
  if (const auto* add = a.if_<A::AddColumn>()) {
    // T-SQL and Oracle have no COLUMN keyword after ADD.
    g_.write_keyword(g_.is_any(DialectType::TSql, DialectType::Fabric, DialectType::Oracle)
                         ? "ADD"
                         : "ADD COLUMN");
    if (add->if_not_exists) keyword("IF NOT EXISTS");
    g_.write_space();
    TESSORAN_GEN_TRY(column(add->column));
    if (add->position) {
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

// PARTITION (name = value, ...), directly after the keyword.
Status TableWriter::partition_pairs(
    const std::vector<std::pair<ast::Identifier, Expression>>& pairs) {
  g_.write('(');
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_identifier(pairs[i].first));
    g_.write(" = ");
    TESSORAN_GEN_TRY(g_.generate_expression(pairs[i].second));
  }
  g_.write(')');
  return {};
}

// The ALTER TABLE actions on partitions, properties, tags, clustering and the Hive and Redshift
// storage clauses.
Status TableWriter::storage_action(const ast::AlterTableAction& a) {
  using A = ast::AlterTableAction;
  auto words = [&](const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) g_.write((i > 0 ? ", " : " ") + names[i]);
  };
  if (const auto* drop = a.if_<A::DropForeignKey>()) {
    g_.write_keyword("DROP FOREIGN KEY");
    g_.write_space();
    return g_.generate_identifier(drop->name);
  }
  if (const auto* drop = a.if_<A::DropPartition>()) {
    g_.write_keyword("DROP");
    if (drop->if_exists) keyword("IF EXISTS");
    for (std::size_t i = 0; i < drop->partitions.size(); ++i) {
      if (i > 0) g_.write(',');
      keyword("PARTITION");
      const auto& spec = drop->partitions[i];
      const std::string_view only =
          spec.size() == 1 ? std::string_view(spec[0].first.name) : std::string_view();
      if (only == "ID") {
        keyword("ID");
        TESSORAN_GEN_TRY(value_after_space(spec[0].second));
      } else if (only == "ALL") {
        keyword("ALL");
      } else if (only == "__expr__") {
        TESSORAN_GEN_TRY(value_after_space(spec[0].second));
      } else {
        TESSORAN_GEN_TRY(partition_pairs(spec));
      }
    }
    return {};
  }
  if (const auto* add = a.if_<A::AddPartition>()) {
    g_.write_keyword("ADD");
    if (add->if_not_exists) keyword("IF NOT EXISTS");
    TESSORAN_GEN_TRY(generate_table_property(g_, add->partition, statement_));
    if (add->location) {
      keyword("LOCATION");
      TESSORAN_GEN_TRY(value_after_space(*add->location));
    }
    return {};
  }
  if (const auto* replace = a.if_<A::ReplacePartition>()) {
    g_.write_keyword("REPLACE PARTITION");
    TESSORAN_GEN_TRY(generate_table_property(g_, replace->partition, statement_));
    if (!replace->source) return {};
    keyword("FROM");
    return value_after_space(*replace->source);
  }
  if (const auto* del = a.if_<A::Delete>()) {
    g_.write_keyword("DELETE WHERE");
    return value_after_space(del->where_clause);
  }
  if (const auto* swap = a.if_<A::SwapWith>()) {
    g_.write_keyword("SWAP WITH");
    g_.write_space();
    return g_.generate_table(swap->value);
  }
  if (const auto* set = a.if_<A::SetProperty>()) {
    const bool trino = g_.is_any(DialectType::Trino, DialectType::Presto);
    return named_values(trino ? "SET PROPERTIES" : "SET", set->properties, trino ? " = " : "=");
  }
  if (const auto* unset = a.if_<A::UnsetProperty>()) {
    g_.write_keyword("UNSET");
    words(unset->properties);
    return {};
  }
  if (const auto* cluster = a.if_<A::ClusterBy>()) {
    g_.write_keyword("CLUSTER BY");
    return list(cluster->expressions);
  }
  if (const auto* tag = a.if_<A::SetTag>()) return named_values("SET TAG", tag->expressions, " = ");
  if (const auto* untag = a.if_<A::UnsetTag>()) {
    g_.write_keyword("UNSET TAG");
    words(untag->names);
    return {};
  }
  if (const auto* options = a.if_<A::SetOptions>()) {
    // BigQuery names the list; the others write SET ( ... ) alone.
    g_.write_keyword(g_.is_any(DialectType::BigQuery) ? "SET OPTIONS" : "SET");
    return list(options->expressions);
  }
  if (const auto* index = a.if_<A::AlterIndex>()) {
    g_.write_keyword("ALTER INDEX");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(index->name));
    keyword(index->visible ? "VISIBLE" : "INVISIBLE");
    return {};
  }
  if (const auto* attribute = a.if_<A::SetAttribute>()) {
    g_.write_keyword("SET");
    keyword(attribute->attribute);
    return {};
  }
  if (const auto* add = a.if_<A::AddColumns>()) {
    g_.write_keyword(g_.is(DialectType::Oracle) ? "ADD" : "ADD COLUMNS");
    g_.write(" (");
    for (std::size_t i = 0; i < add->columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(column(add->columns[i]));
    }
    g_.write(')');
    if (add->cascade) keyword("CASCADE");
    return {};
  }
  if (const auto* drop = a.if_<A::DropColumns>()) {
    g_.write_keyword("DROP COLUMNS");
    return column_list(drop->names);
  }
  if (const auto* change = a.if_<A::ChangeColumn>()) return change_column(*change);
  if (const auto* sort = a.if_<A::AlterSortKey>()) {
    g_.write_keyword("ALTER");
    if (sort->compound) keyword("COMPOUND");
    keyword("SORTKEY");
    g_.write_space();
    if (sort->this_) {
      g_.write_keyword(*sort->this_);
    } else if (!sort->expressions.empty()) {
      g_.write('(');
      for (std::size_t i = 0; i < sort->expressions.size(); ++i) {
        if (i > 0) g_.write(", ");
        TESSORAN_GEN_TRY(g_.generate_expression(sort->expressions[i]));
      }
      g_.write(')');
    }
    return {};
  }
  if (const auto* dist = a.if_<A::AlterDistStyle>()) {
    g_.write_keyword("ALTER");
    if (!dist->style.empty()) {
      keyword("DISTSTYLE");
      keyword(dist->style);
    }
    if (!dist->distkey) return {};
    keyword("DISTKEY");
    g_.write_space();
    return g_.generate_identifier(*dist->distkey);
  }
  if (const auto* set = a.if_<A::SetTableProperties>()) {
    g_.write_keyword(g_.is_any(DialectType::Hive, DialectType::Spark, DialectType::Databricks,
                               DialectType::Athena)
                         ? "SET TBLPROPERTIES"
                         : "SET TABLE PROPERTIES");
    g_.write(" (");
    for (std::size_t i = 0; i < set->properties.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_expression(set->properties[i].first));
      g_.write(" = ");
      TESSORAN_GEN_TRY(g_.generate_expression(set->properties[i].second));
    }
    g_.write(')');
    return {};
  }
  if (const auto* location = a.if_<A::SetLocation>()) {
    g_.write_keyword("SET LOCATION");
    g_.write_space();
    g_.write_string_literal(location->location);
    return {};
  }
  if (const auto* format = a.if_<A::SetFileFormat>()) {
    g_.write_keyword(g_.is_any(DialectType::Hive, DialectType::Spark, DialectType::Databricks)
                         ? "SET FILEFORMAT"
                         : "SET FILE FORMAT");
    keyword(format->format);
    return {};
  }
  if (const auto* unset = a.if_<A::UnsetTableProperties>()) {
    g_.write_keyword("UNSET TBLPROPERTIES");
    if (unset->if_exists) keyword("IF EXISTS");
    return list(unset->properties);
  }
  if (const auto* serde = a.if_<A::SetSerde>()) {
    if (!serde->serde) {
      g_.write_keyword("SET SERDEPROPERTIES");
      return list(serde->properties);
    }
    g_.write_keyword("SET SERDE");
    g_.write_space();
    g_.write_string_literal(*serde->serde);
    if (serde->properties.empty()) return {};
    keyword("WITH SERDEPROPERTIES");
    return list(serde->properties);
  }
  return unsupported();
}

Status TableWriter::change_column(const ast::AlterTableAction::ChangeColumn& c) {
  auto comment = [&] {
    keyword("COMMENT");
    g_.write_space();
    g_.write_string_literal(*c.comment);
  };
  if (g_.is_any(DialectType::Spark, DialectType::Databricks)) {
    if (c.old_name.name != c.new_name.name) {
      g_.write_keyword("RENAME COLUMN");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(c.old_name));
      keyword("TO");
      g_.write_space();
      return g_.generate_identifier(c.new_name);
    }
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

Status TableWriter::named_values(std::string_view word,
                                 const std::vector<std::pair<std::string, Expression>>& pairs,
                                 std::string_view equals) {
  g_.write_keyword(word);
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    g_.write(i > 0 ? ", " : " ");
    const std::string& name = pairs[i].first;
    if (name.find(' ') != std::string::npos) {
      g_.write_string_literal(name);
    } else {
      g_.write(name);
    }
    g_.write(equals);
    TESSORAN_GEN_TRY(g_.generate_expression(pairs[i].second));
  }
  return {};
}

Status TableWriter::alter_column(const ast::AlterTableAction::AlterColumn& a) {
  using C = ast::AlterColumnAction;
  const auto* set_type = a.action.if_<C::SetDataType>();
  if (a.use_modify_keyword || (set_type != nullptr && g_.is(DialectType::MySql))) {
    g_.write_keyword("MODIFY COLUMN");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
    g_.write_space();
    if (set_type == nullptr) return alter_column_action(a.action);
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
  return alter_column_action(a.action);
}

Status TableWriter::alter_column_action(const ast::AlterColumnAction& a) {
  using C = ast::AlterColumnAction;
  if (const auto* set = a.if_<C::SetDataType>()) {
    if (g_.is_any(DialectType::Spark, DialectType::Redshift, DialectType::Databricks)) {
      g_.write_keyword("TYPE");
      g_.write_space();
    } else if (!g_.is_any(DialectType::Hive, DialectType::TSql, DialectType::Fabric)) {
      g_.write_keyword("SET DATA TYPE");
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_data_type(set->data_type));
    if (set->collate) {
      keyword("COLLATE");
      g_.write(" " + *set->collate);
    }
    if (set->using_) {
      keyword("USING");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(*set->using_));
    }
    return {};
  }
  if (const auto* set = a.if_<C::SetDefault>()) {
    g_.write_keyword("SET DEFAULT");
    g_.write_space();
    return g_.generate_expression(set->value);
  }
  if (const auto* comment = a.if_<C::Comment>()) {
    g_.write_keyword("COMMENT");
    g_.write_space();
    g_.write_string_literal(comment->value);
    return {};
  }
  if (a.is<C::DropDefault>()) g_.write_keyword("DROP DEFAULT");
  if (a.is<C::SetNotNull>()) g_.write_keyword("SET NOT NULL");
  if (a.is<C::DropNotNull>()) g_.write_keyword("DROP NOT NULL");
  if (a.is<C::SetVisible>()) g_.write_keyword("SET VISIBLE");
  if (a.is<C::SetInvisible>()) g_.write_keyword("SET INVISIBLE");
  if (const auto* options = a.if_<C::SetOptions>()) {
    g_.write_keyword("SET OPTIONS");
    return list(options->value);
  }
  return {};
}

}  // namespace

Status generate_ddl_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  TableWriter writer(g, e);
  switch (e.kind()) {
    case Kind::CreateTable: return writer.create_table(e.get<Kind::CreateTable>());
    case Kind::DropTable: return writer.drop_table(e.get<Kind::DropTable>());
    case Kind::AlterTable: return writer.alter_table(e.get<Kind::AlterTable>());
    case Kind::ColumnDef: return writer.column(e.get<Kind::ColumnDef>());
    case Kind::RangeN: return generate_range_n(g, e.get<Kind::RangeN>());
    default: handled = false; return {};
  }
}

}  // namespace tessoran
