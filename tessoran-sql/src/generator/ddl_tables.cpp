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
#include "ast/query.h"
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
  Status elements(const ast::CreateTable& c, bool one_per_line);
  Status with_options(const ast::CreateTable& c);
  Status drop_table(const ast::DropTable& d);
  Status alter_table(const ast::AlterTable& a);
  Status column(const ast::ColumnDef& c);
  // The type and the words that qualify it (UNSIGNED, CHARACTER SET, the Teradata attributes).
  Status column_type(const ast::ColumnDef& c);
  // The auto-increment form of the target.
  Status column_identity(const ast::ColumnDef& c);
  // A generated column: AS (expression) [PERSISTED], or GENERATED ALWAYS AS (expression)
  // [STORED | VIRTUAL].
  Status computed_column(const ast::ComputedColumn& c);

 private:
  Status column_constraint(const ast::ColumnConstraint& c);
  Status table_constraint(const ast::TableConstraint& c);
  Status exclusion(const ast::TableConstraint::Exclude& e);
  // REFERENCES table (columns) and its tail; the columns one per line when `one_per_line` (a
  // table-level foreign key in pretty output).
  Status references(const ast::ForeignKeyRef& r, bool one_per_line = false);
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
  Status stage_options(std::string_view word, const ast::OptExpr& options);
  Status partition_pairs(const std::vector<std::pair<ast::Identifier, Expression>>& pairs);
  void table_modifier(const std::optional<std::string>& modifier);
  // A dictionary is ClickHouse's own kind of table, which no other target has.
  bool dictionary_elsewhere(const std::optional<std::string>& modifier) const;
  void teradata_index(const ast::TeradataIndex& index);
  Status alter_column(const ast::AlterTableAction::AlterColumn& a);
};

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
  if (c.is<C::Tags>()) return CT::Tags;
  if (c.is<C::ComputedColumn>()) return CT::ComputedColumn;
  if (c.is<C::GeneratedAsRow>()) return CT::GeneratedAsRow;
  return std::nullopt;
}

// The clauses of a column built without a recorded order (by hand, from JSON, by a rewrite):
// the key words, nullability, default and auto-increment, then the constraints in list order.
std::vector<ast::ConstraintType> usual_order(const ast::ColumnDef& c) {
  using CT = ast::ConstraintType;
  std::vector<CT> order;
  if (c.primary_key) order.push_back(CT::PrimaryKey);
  if (c.unique) order.push_back(CT::Unique);
  if (c.nullable) order.push_back(*c.nullable ? CT::Null : CT::NotNull);
  if (c.default_) order.push_back(CT::Default);
  if (c.on_update) order.push_back(CT::OnUpdate);
  if (c.auto_increment) order.push_back(CT::AutoIncrement);
  for (const ast::ColumnConstraint& constraint : c.constraints) {
    if (auto type = clause_type(constraint)) order.push_back(*type);
  }
  if (c.encoding) order.push_back(CT::Encode);
  return order;
}

// A query that holds a WITH clause of its own.
bool has_own_with(const Expression& query) {
  switch (query.kind()) {
    case Kind::Select: return query.get<Kind::Select>().with.has_value();
    case Kind::Union: return query.get<Kind::Union>().with.has_value();
    case Kind::Intersect: return query.get<Kind::Intersect>().with.has_value();
    case Kind::Except: return query.get<Kind::Except>().with.has_value();
    default: return false;
  }
}

// A Teradata [UNIQUE] [PRIMARY [AMP]] INDEX (columns) after the column list, or null. It decides
// how rows are spread over the system, which other dialects leave to themselves.
const ast::Index* distribution_index(const Expression& property) {
  const auto* index = property.try_get<Kind::Index>();
  return index != nullptr && !index->this_ && !index->table ? index : nullptr;
}

bool is_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The words between CREATE and TABLE: a Teradata table kind only for teradata, TRANSIENT only
// for snowflake, DICTIONARY in place of TABLE.
bool TableWriter::dictionary_elsewhere(const std::optional<std::string>& modifier) const {
  return modifier && is_ascii_case(*modifier, "DICTIONARY") && g_.config.dialect &&
         !g_.is_any(DialectType::ClickHouse, DialectType::Generic);
}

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
  using D = DialectType;
  // WITH before CREATE is the generic form. The engines read the clause at the head of the
  // query, where it means the same; without a query of its own to take it, it is refused.
  const bool with_first = c.with_cte && (!g_.config.dialect || g_.is(D::Generic));
  if (c.with_cte && !with_first && (!c.as_select || has_own_with(*c.as_select))) {
    return unsupported();
  }
  if (dictionary_elsewhere(c.table_modifier)) return unsupported();
  if (with_first) {
    TESSORAN_GEN_TRY(g_.generate_with(*c.with_cte));
    g_.write_space();
  }
  leading_comments(c.leading_comments);
  g_.write_keyword("CREATE");
  if (c.or_replace) keyword("OR REPLACE");
  if (c.temporary) keyword(g_.is(D::Oracle) ? "GLOBAL TEMPORARY" : "TEMPORARY");
  table_modifier(c.table_modifier);
  if (c.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(c.name));
  if (c.on_cluster) TESSORAN_GEN_TRY(g_.write_keyword_clause("ON CLUSTER", c.on_cluster->this_));
  if (g_.is(D::Teradata)) {
    for (const std::string& option : c.teradata_post_name_options) g_.write(", " + option);
  }
  if (c.copy_grants) keyword("COPY GRANTS");
  // The columns come from the query's result: nothing follows it.
  if (c.using_template) {
    keyword("USING TEMPLATE");
    return value(*c.using_template);
  }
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
  TESSORAN_GEN_TRY(elements(c, g_.pretty()));
  if (c.on_property) TESSORAN_GEN_TRY(g_.write_keyword_clause("ON", c.on_property->this_));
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
      if (is_comment(p)) TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_, true));
    }
  }
  if (!c.with_properties.empty()) TESSORAN_GEN_TRY(with_options(c));
  const bool mysql_options =
      g_.is_any(D::MySql, D::Doris, D::StarRocks, D::SingleStore) || !g_.config.dialect;
  const bool comment_only = g_.is_any(D::Hive, D::Spark, D::Databricks, D::Athena);
  // Snowflake reads COMMENT='x' into these options too; dropping it would lose it.
  const bool comment_equals = g_.is(D::Snowflake);
  for (const auto& [key, value] : c.mysql_table_options) {
    if (!mysql_options && !((comment_only || comment_equals) && key == "COMMENT")) continue;
    if (g_.is(D::MySql)) {
      g_.write_clause_break();
    } else {
      g_.write_space();
    }
    g_.write_keyword(key);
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
  // The ROLLUP of StarRocks and Doris stands before the PROPERTIES list; other dialects have no
  // rollups.
  bool rollup_pending = c.rollup && g_.is_any(D::StarRocks, D::Doris);
  auto rollup = [&]() -> Status {
    if (!rollup_pending) return {};
    rollup_pending = false;
    g_.write_clause_break();
    g_.write_keyword("ROLLUP");
    g_.write_space();
    const std::vector<ast::RollupIndex>& indexes = c.rollup->expressions;
    return parenthesized(indexes.size(), false, [&](std::size_t i) -> Status {
      TESSORAN_GEN_TRY(g_.generate_identifier(indexes[i].name));
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_identifiers(indexes[i].expressions));
      g_.write(')');
      return {};
    });
  };
  const Expression* previous = nullptr;
  for (const Expression& p : c.properties) {
    if (comment_first && is_comment(p)) continue;
    if (!g_.is(D::Teradata) && distribution_index(p) != nullptr) continue;
    if (p.is(Kind::Properties)) TESSORAN_GEN_TRY(rollup());
    // Teradata separates the index definitions after the column list by commas.
    if (previous != nullptr && previous->is(Kind::Index) && p.is(Kind::Index)) g_.write(',');
    TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_, true));
    previous = &p;
  }
  TESSORAN_GEN_TRY(rollup());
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
    if (c.with_cte && !with_first) {
      TESSORAN_GEN_TRY(g_.generate_with(*c.with_cte));
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_expression(*c.as_select));
    if (c.as_select_parenthesized) g_.write(')');
    if (c.with_data) keyword(*c.with_data ? "WITH DATA" : "WITH NO DATA");
    if (c.with_statistics) keyword(*c.with_statistics ? "AND STATISTICS" : "AND NO STATISTICS");
    for (const ast::TeradataIndex& index : c.teradata_indexes) {
      if (g_.is(D::Teradata)) {
        teradata_index(index);
      } else if (index.kind == ast::TeradataIndexKind::Unique ||
                 index.kind == ast::TeradataIndexKind::UniquePrimary) {
        // A unique index after the query has no place to become a constraint.
        return unsupported();
      }
    }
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
  TESSORAN_GEN_TRY(elements(c, false));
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

// WITH (key=value, ...), one pair per line when pretty; Snowflake's Iceberg and dynamic tables
// take the pairs bare.
Status TableWriter::with_options(const ast::CreateTable& c) {
  const auto& pairs = c.with_properties;
  if (g_.is(DialectType::Snowflake) &&
      (c.table_modifier == "ICEBERG" || c.table_modifier == "DYNAMIC")) {
    for (const auto& [key, value] : pairs) g_.write(" " + key + "=" + value);
    return {};
  }
  g_.write_clause_break();
  g_.write_keyword("WITH");
  g_.write_space();
  return parenthesized(pairs.size(), g_.pretty(), [&](std::size_t i) -> Status {
    g_.write(pairs[i].first + "=" + pairs[i].second);
    return {};
  });
}

// " (columns and constraints)", one per line when `one_per_line`. Elsewhere than Teradata, a
// unique Teradata index keeps its uniqueness as a UNIQUE constraint among the elements.
Status TableWriter::elements(const ast::CreateTable& c, bool one_per_line) {
  std::vector<const ast::Index*> unique_indexes;
  if (!g_.is(DialectType::Teradata)) {
    for (const Expression& p : c.properties) {
      const ast::Index* index = distribution_index(p);
      if (index != nullptr && index->unique) unique_indexes.push_back(index);
    }
  }
  if (c.columns.empty() && c.constraints.empty()) {
    return unique_indexes.empty() ? Status{} : unsupported();
  }
  // MySQL copies a table's definition with a bare LIKE.
  const bool only_like = c.columns.empty() && unique_indexes.empty() &&
                         std::all_of(c.constraints.begin(), c.constraints.end(), [](const auto& k) {
                           return k.template is<ast::TableConstraint::Like>();
                         });
  if (only_like && g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb)) {
    for (std::size_t i = 0; i < c.constraints.size(); ++i) {
      g_.write(i > 0 ? ", " : " ");
      TESSORAN_GEN_TRY(table_constraint(c.constraints[i]));
    }
    return {};
  }
  const std::size_t columns = c.columns.size();
  const std::size_t constraints = columns + c.constraints.size();
  g_.write_space();
  return parenthesized(constraints + unique_indexes.size(), one_per_line,
                       [&](std::size_t i) -> Status {
                         if (i < columns) return column(c.columns[i]);
                         if (i < constraints) return table_constraint(c.constraints[i - columns]);
                         g_.write_keyword("UNIQUE");
                         return list(unique_indexes[i - constraints]->params);
                       });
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
  TESSORAN_GEN_TRY(g_.generate_identifier(c.name));
  TESSORAN_GEN_TRY(column_type(c));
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
  bool check_named = false;
  const std::vector<CT> order = c.constraint_order.empty() ? usual_order(c) : c.constraint_order;
  for (CT clause : order) {
    // CONSTRAINT name before a clause that carries one.
    auto named = [&](const ast::OptBox<std::string>& name) {
      if (!name) return;
      keyword("CONSTRAINT");
      g_.write(" " + *name);
    };
    if (next < c.constraints.size() && clause_type(c.constraints[next]) == clause) {
      // The column keeps one CHECK name: the first CHECK's.
      if (clause == CT::Check && !check_named) {
        named(c.check_constraint_name);
        check_named = true;
      }
      TESSORAN_GEN_TRY(column_constraint(c.constraints[next++]));
      continue;
    }
    switch (clause) {
      case CT::PrimaryKey:
        named(c.primary_key_constraint_name);
        keyword("PRIMARY KEY");
        if (c.primary_key_order)
          keyword(*c.primary_key_order == ast::SortOrder::Desc ? "DESC" : "ASC");
        clustering();
        break;
      case CT::Unique:
        named(c.unique_constraint_name);
        keyword("UNIQUE");
        if (c.unique_nulls_not_distinct) g_.write(" NULLS NOT DISTINCT");
        clustering();
        break;
      case CT::AutoIncrement:
        // DuckDB has no auto-increment column (a sequence default is its way): left out.
        if (!g_.is(DialectType::DuckDb)) TESSORAN_GEN_TRY(column_identity(c));
        break;
      case CT::NotNull:
        named(c.not_null_constraint_name);
        keyword("NOT NULL");
        break;
      case CT::Null: keyword("NULL"); break;
      case CT::Default:
        if (!c.default_) return unsupported();
        keyword("DEFAULT");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_expression(*c.default_));
        break;
      case CT::OnUpdate:
        if (!c.on_update) return unsupported();
        keyword("ON UPDATE");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_expression(*c.on_update));
        break;
      case CT::Encode:
        if (!c.encoding) return unsupported();
        keyword("ENCODE");
        g_.write(" " + *c.encoding);
        break;
      default: return unsupported();
    }
  }
  if (next != c.constraints.size()) return unsupported();
  // NOT FOR REPLICATION exists in T-SQL only: dropped elsewhere.
  if (c.not_for_replication && g_.is_any(DialectType::TSql, DialectType::Fabric))
    keyword("NOT FOR REPLICATION");
  if (next_option < c.options.size()) {
    const std::span<const Expression> rest(c.options.begin() + next_option, c.options.end());
    keyword("OPTIONS");
    TESSORAN_GEN_TRY(list(rest));
  }
  if (c.codec) {
    keyword("CODEC");
    g_.write("(" + *c.codec + ")");
  }
  if (c.ttl_expr) TESSORAN_GEN_TRY(expression_clause("TTL", c.ttl_expr));
  return {};
}

Status TableWriter::column_type(const ast::ColumnDef& c) {
  using T = ast::DataType;
  // A generated column may stand without a type, held as an empty custom name.
  const auto* custom = c.data_type.if_<T::Custom>();
  const bool untyped =
      c.no_type || c.data_type.is<T::Unknown>() || (custom != nullptr && custom->name.empty());
  if (!untyped) {
    g_.write_space();
    // DuckDB spells the unsigned integers as types of their own.
    std::string_view unsigned_type;
    if (c.unsigned_ && g_.is(DialectType::DuckDb)) {
      if (c.data_type.is<T::TinyInt>()) unsigned_type = "UTINYINT";
      if (c.data_type.is<T::SmallInt>()) unsigned_type = "USMALLINT";
      if (c.data_type.is<T::Int>()) unsigned_type = "UINTEGER";
      if (c.data_type.is<T::BigInt>()) unsigned_type = "UBIGINT";
    }
    if (unsigned_type.empty()) {
      TESSORAN_GEN_TRY(g_.generate_data_type(c.data_type));
    } else {
      g_.write_keyword(unsigned_type);
    }
  }
  if (c.unsigned_ && !g_.is(DialectType::DuckDb)) keyword("UNSIGNED");
  if (c.zerofill) keyword("ZEROFILL");
  if (c.character_set) {
    keyword("CHARACTER SET");
    g_.write(" " + *c.character_set);
  }
  if (c.uppercase) keyword("UPPERCASE");
  if (c.casespecific) keyword(*c.casespecific ? "CASESPECIFIC" : "NOT CASESPECIFIC");
  auto quoted = [&](std::string_view word, const ast::OptBox<std::string>& text) {
    if (!text) return;
    keyword(word);
    g_.write_space();
    g_.write_string_literal(*text);
  };
  quoted("FORMAT", c.format);
  quoted("TITLE", c.title);
  if (c.inline_length) {
    keyword("INLINE LENGTH");
    g_.write_space();
    g_.write(std::to_string(*c.inline_length));
  }
  if (c.compress) {
    keyword("COMPRESS");
    const std::vector<Expression>& values = *c.compress;
    const auto* only = values.size() == 1 ? values[0].try_get<Kind::Literal>() : nullptr;
    if (only != nullptr && only->kind == ast::LiteralKind::String) {
      g_.write_space();
      return g_.generate_expression(values[0]);
    }
    if (!values.empty()) return list(values);
  }
  return {};
}

Status TableWriter::column_identity(const ast::ColumnDef& c) {
  using D = DialectType;
  const bool range = c.auto_increment_start || c.auto_increment_increment;
  // START n INCREMENT m [ORDER | NOORDER] after AUTOINCREMENT or AUTO_INCREMENT.
  auto words_tail = [&]() -> Status {
    if (c.auto_increment_start)
      TESSORAN_GEN_TRY(g_.write_keyword_clause("START", *c.auto_increment_start));
    if (c.auto_increment_increment)
      TESSORAN_GEN_TRY(g_.write_keyword_clause("INCREMENT", *c.auto_increment_increment));
    if (c.auto_increment_order) keyword(*c.auto_increment_order ? "ORDER" : "NOORDER");
    return {};
  };
  // (START WITH n INCREMENT BY m) after an identity.
  auto sequence_tail = [&]() -> Status {
    if (!range) return {};
    g_.write(" (");
    if (c.auto_increment_start) {
      g_.write_keyword("START WITH");
      TESSORAN_GEN_TRY(value(*c.auto_increment_start));
    }
    if (c.auto_increment_increment) {
      if (c.auto_increment_start) g_.write_space();
      g_.write_keyword("INCREMENT BY");
      TESSORAN_GEN_TRY(value(*c.auto_increment_increment));
    }
    g_.write(')');
    return {};
  };
  auto number = [&](const ast::OptExpr& value, std::string_view otherwise) -> Status {
    if (!value) {
      g_.write(otherwise);
      return {};
    }
    return g_.generate_expression(*value);
  };
  if (g_.is_any(D::Snowflake, D::Sqlite)) {
    keyword("AUTOINCREMENT");
    return words_tail();
  }
  if (g_.is(D::Postgres)) {
    keyword("GENERATED BY DEFAULT AS IDENTITY");
    return sequence_tail();
  }
  if (g_.is(D::Databricks)) {
    keyword("GENERATED ALWAYS AS IDENTITY");
    return sequence_tail();
  }
  if (g_.is_any(D::Redshift, D::TSql, D::Fabric)) {
    keyword("IDENTITY");
    if (!range) return {};
    g_.write('(');
    TESSORAN_GEN_TRY(number(c.auto_increment_start, "0"));
    g_.write(", ");
    TESSORAN_GEN_TRY(number(c.auto_increment_increment, "1"));
    g_.write(')');
    return {};
  }
  keyword("AUTO_INCREMENT");
  return words_tail();
}

Status TableWriter::computed_column(const ast::ComputedColumn& c) {
  using D = DialectType;
  auto expression = [&]() -> Status {
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(c.expression));
    g_.write(')');
    return {};
  };
  if (c.persistence_kind == "PERSISTED") {
    keyword("AS");
    TESSORAN_GEN_TRY(expression());
    keyword("PERSISTED");
    if (c.data_type) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_data_type(*c.data_type));
    }
    if (c.not_null) keyword("NOT NULL");
    return {};
  }
  if (c.persistence_kind == "STORED" || c.persistence_kind == "VIRTUAL") {
    keyword("GENERATED ALWAYS AS");
    TESSORAN_GEN_TRY(expression());
    keyword(c.persisted ? "STORED" : "VIRTUAL");
    return {};
  }
  keyword(g_.is_any(D::Hive, D::Spark, D::Databricks) ? "GENERATED ALWAYS AS" : "AS");
  return expression();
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
  } else if (const auto* tags = c.if_<C::Tags>()) {
    keyword("TAG");
    g_.write_space();
    // Each tag is a name = 'value' pair.
    const std::vector<Expression>& items = tags->value.expressions;
    return parenthesized(items.size(), false, [&](std::size_t i) -> Status {
      const auto* tag = items[i].try_get<Kind::Property>();
      if (tag == nullptr || !tag->value) return g_.generate_expression(items[i]);
      TESSORAN_GEN_TRY(g_.generate_expression(tag->this_));
      g_.write(" = ");
      return g_.generate_expression(*tag->value);
    });
  } else if (const auto* computed = c.if_<C::ComputedColumn>()) {
    return computed_column(computed->value);
  } else if (const auto* row = c.if_<C::GeneratedAsRow>()) {
    keyword("GENERATED ALWAYS AS ROW");
    keyword(row->value.start ? "START" : "END");
    if (row->value.hidden) keyword("HIDDEN");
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

Status TableWriter::references(const ast::ForeignKeyRef& r, bool one_per_line) {
  if (r.has_foreign_key_keywords) return unsupported();
  keyword("REFERENCES");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(r.table));
  if (!r.columns.empty()) {
    g_.write_space();
    TESSORAN_GEN_TRY(parenthesized(r.columns.size(), one_per_line, [&](std::size_t i) {
      return g_.generate_identifier(r.columns[i]);
    }));
  }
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
      TESSORAN_GEN_TRY(references(*fk->references, g_.pretty()));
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
    // A MergeTree data-skipping index: INDEX name expression TYPE kind GRANULARITY n.
    if (index->expression) {
      g_.write_keyword("INDEX");
      if (index->name) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_identifier(*index->name));
      }
      TESSORAN_GEN_TRY(value(*index->expression));
      if (index->index_type) TESSORAN_GEN_TRY(g_.write_keyword_clause("TYPE", *index->index_type));
      if (index->granularity)
        TESSORAN_GEN_TRY(g_.write_keyword_clause("GRANULARITY", *index->granularity));
      return {};
    }
    if (index->index_type || index->granularity || !modifiers_written(m, true)) {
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
  if (const auto* like = c.if_<TC::Like>()) {
    g_.write_keyword("LIKE");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*like->source));
    for (const auto& [action, option] : like->options) {
      keyword(action == ast::LikeOptionAction::Excluding ? "EXCLUDING" : "INCLUDING");
      keyword(option);
    }
    return {};
  }
  if (const auto* exclude = c.if_<TC::Exclude>()) return exclusion(*exclude);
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

// EXCLUDE [USING method] (element WITH operator, ...) [INCLUDE (...)] [WITH (...)]
// [USING INDEX TABLESPACE t] [WHERE (predicate)].
Status TableWriter::exclusion(const ast::TableConstraint::Exclude& e) {
  if (e.name) {
    g_.write_keyword("CONSTRAINT");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*e.name));
    g_.write_space();
  }
  g_.write_keyword("EXCLUDE");
  if (e.using_) {
    keyword("USING");
    g_.write(" " + *e.using_);
  }
  g_.write(" (");
  for (std::size_t i = 0; i < e.elements.size(); ++i) {
    if (i > 0) g_.write(", ");
    g_.write(e.elements[i].expression);
    keyword("WITH");
    g_.write(" " + e.elements[i].operator_);
  }
  g_.write(')');
  if (!e.include_columns.empty()) {
    keyword("INCLUDE");
    TESSORAN_GEN_TRY(column_list(e.include_columns));
  }
  if (!e.with_params.empty()) {
    keyword("WITH");
    g_.write(" (");
    for (std::size_t i = 0; i < e.with_params.size(); ++i) {
      if (i > 0) g_.write(", ");
      g_.write(e.with_params[i].first + "=" + e.with_params[i].second);
    }
    g_.write(')');
  }
  if (e.using_index_tablespace) {
    keyword("USING INDEX TABLESPACE");
    g_.write(" " + *e.using_index_tablespace);
  }
  if (e.where_clause) {
    keyword("WHERE");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(*e.where_clause));
    g_.write(')');
  }
  return {};
}

Status TableWriter::drop_table(const ast::DropTable& d) {
  if (dictionary_elsewhere(d.table_modifier)) return unsupported();
  g_.write_keyword("DROP");
  if (d.temporary) keyword("TEMPORARY");
  keyword(d.table_modifier ? *d.table_modifier : "TABLE");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  for (std::size_t i = 0; i < d.names.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_table(d.names[i]));
  }
  if (d.on_cluster) TESSORAN_GEN_TRY(g_.write_keyword_clause("ON CLUSTER", d.on_cluster->this_));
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
  if (a.on_cluster) TESSORAN_GEN_TRY(g_.write_keyword_clause("ON CLUSTER", a.on_cluster->this_));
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
    const bool run = i > 0 && a.actions[i - 1].index() == action.index() &&
                     ((g_.is_any(DialectType::TSql, DialectType::Fabric) &&
                       (action.is<A::AddColumn>() || action.is<A::AddConstraint>())) ||
                      (g_.is(DialectType::Snowflake) && action.is<A::AddColumn>()));
    if (run) {
      const auto* add = action.if_<A::AddColumn>();
      if (add != nullptr && (add->if_not_exists || add->position)) return unsupported();
      TESSORAN_GEN_TRY(add != nullptr ? column(add->column)
                                      : table_constraint(action.get<A::AddConstraint>().value));
      continue;
    }
    TESSORAN_GEN_TRY(alter_action(action));
  }
  if (g_.pretty()) --g_.indent_level;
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
      if (only == "ID")
        TESSORAN_GEN_TRY(g_.write_keyword_clause("ID", spec[0].second));
      else if (only == "ALL") {
        keyword("ALL");
      } else if (only == "__expr__") {
        TESSORAN_GEN_TRY(value(spec[0].second));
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
    if (add->location) TESSORAN_GEN_TRY(g_.write_keyword_clause("LOCATION", *add->location));
    return {};
  }
  if (const auto* replace = a.if_<A::ReplacePartition>()) {
    g_.write_keyword("REPLACE PARTITION");
    TESSORAN_GEN_TRY(generate_table_property(g_, replace->partition, statement_));
    if (!replace->source) return {};
    keyword("FROM");
    return value(*replace->source);
  }
  if (const auto* del = a.if_<A::Delete>()) {
    g_.write_keyword("DELETE WHERE");
    return value(del->where_clause);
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
  if (const auto* format = a.if_<A::SetStageFileFormat>()) {
    return stage_options("STAGE_FILE_FORMAT", format->options);
  }
  if (const auto* copy = a.if_<A::SetStageCopyOptions>()) {
    return stage_options("STAGE_COPY_OPTIONS", copy->options);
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

// SET STAGE_FILE_FORMAT | STAGE_COPY_OPTIONS = (KEY = value KEY = (v, ...) ...): the pairs
// separated by blanks.
Status TableWriter::stage_options(std::string_view word, const ast::OptExpr& options) {
  g_.write_keyword("SET");
  keyword(word);
  g_.write(" = (");
  const auto* pairs = options ? options->try_get<Kind::Tuple>() : nullptr;
  if (options && pairs == nullptr) return unsupported();
  for (std::size_t i = 0; pairs != nullptr && i < pairs->expressions.size(); ++i) {
    if (i > 0) g_.write_space();
    const auto* pair = pairs->expressions[i].try_get<Kind::Property>();
    if (pair == nullptr || !pair->value) return unsupported();
    TESSORAN_GEN_TRY(g_.generate_expression(pair->this_));
    g_.write(" = ");
    if (const auto* values = pair->value->try_get<Kind::Tuple>()) {
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_list(values->expressions));
      g_.write(')');
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(*pair->value));
    }
  }
  g_.write(')');
  return {};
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
    if (set_type == nullptr) return generate_alter_column_action(g_, a.action);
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
  return generate_alter_column_action(g_, a.action);
}

}  // namespace

Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& a) {
  using C = ast::AlterColumnAction;
  if (const auto* set = a.if_<C::SetDataType>()) {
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
      g.write(" " + *set->collate);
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
  if (a.is<C::DropDefault>()) g.write_keyword("DROP DEFAULT");
  if (a.is<C::SetNotNull>()) g.write_keyword("SET NOT NULL");
  if (a.is<C::DropNotNull>()) g.write_keyword("DROP NOT NULL");
  if (a.is<C::SetVisible>()) g.write_keyword("SET VISIBLE");
  if (a.is<C::SetInvisible>()) g.write_keyword("SET INVISIBLE");
  if (const auto* options = a.if_<C::SetOptions>()) {
    g.write_keyword("SET OPTIONS");
    g.write(" (");
    for (std::size_t i = 0; i < options->value.size(); ++i) {
      if (i > 0) g.write(", ");
      TESSORAN_GEN_TRY(g.generate_expression(options->value[i]));
    }
    g.write(')');
  }
  return {};
}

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
