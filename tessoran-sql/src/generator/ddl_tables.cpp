// CREATE TABLE with its elements, storage clauses and partitions, PARTITION OF, DROP TABLE, and
// the entry of the table statements. A tree holding a clause these writers do not know is
// refused with the unsupported-statement error rather than written without it.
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
#include "generator/ddl_table_writer.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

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

// Teradata's volatile table, which lives as long as the session.
bool is_volatile(const ast::Optional<std::string>& modifier) {
  if (!modifier) return false;
  std::string upper(modifier->size(), ' ');
  std::transform(modifier->begin(), modifier->end(), upper.begin(),
                 [](unsigned char ch) { return std::toupper(ch); });
  return upper.find("VOLATILE") != std::string::npos;
}

// T-SQL's tables that end with the session are #names, not a keyword.
bool temporary_by_name(const Generator& g) {
  return g.is_any(DialectType::TSql, DialectType::Fabric);
}

// Targets whose temporary tables can lose their rows at commit (ON COMMIT DELETE ROWS); the
// others' keep them.
bool deletes_rows_at_commit(const Generator& g) {
  using D = DialectType;
  return !g.config.dialect || g.is_any(D::Generic, D::Postgres, D::Oracle, D::Teradata);
}

// Targets whose CREATE TABLE ... AS has no WITH [NO] DATA: the query's rows are always copied,
// so WITH DATA goes without saying there.
bool takes_with_data(const Generator& g) {
  using D = DialectType;
  return !g.is_any(D::Oracle, D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks);
}

// The query with each bare column projection aliased by its own name (t.a AS a), through
// subqueries and parentheses, so that a derived table over it has named columns.
Expression alias_bare_select_columns(Expression query) {
  switch (query.kind()) {
    case Kind::Select: {
      auto& select = query.get<Kind::Select>();
      for (Expression& p : select.expressions) {
        const ast::Identifier* name = nullptr;
        if (const auto* column = p.try_get<Kind::Column>()) name = &column->name;
        if (const auto* id = p.try_get<Kind::Identifier>()) name = id;
        if (name != nullptr) {
          ast::Identifier alias{.name = name->name, .quoted = name->quoted};
          p = Expression::make<Kind::Alias>(
              ast::Alias{.this_ = std::move(p), .alias = std::move(alias)});
        } else if (p.is(Kind::Subquery)) {
          p = alias_bare_select_columns(std::move(p));
        }
      }
      if (select.from)
        for (Expression& source : select.from->expressions)
          source = alias_bare_select_columns(std::move(source));
      return query;
    }
    case Kind::Subquery: {
      auto& sub = query.get<Kind::Subquery>();
      sub.this_ = alias_bare_select_columns(std::move(sub.this_));
      return query;
    }
    case Kind::Paren: {
      auto& paren = query.get<Kind::Paren>();
      paren.this_ = alias_bare_select_columns(std::move(paren.this_));
      return query;
    }
    default: return query;
  }
}

}  // namespace

// Snowflake's Iceberg, dynamic and external tables take their options (LOCATION, FILE_FORMAT,
// TARGET_LAG, ...) bare, without WITH ( ).
bool TableWriter::bare_options(const ast::CreateTable& c) const {
  return g_.is(DialectType::Snowflake) &&
         (c.table_modifier == "ICEBERG" || c.table_modifier == "DYNAMIC" ||
          c.table_modifier == "EXTERNAL");
}

// The words between CREATE and TABLE: a Teradata table kind only for teradata, TRANSIENT only
// for snowflake, DICTIONARY in place of TABLE.
bool TableWriter::dictionary_elsewhere(const ast::Optional<std::string>& modifier) const {
  return modifier && gen::iequals(*modifier, "DICTIONARY") && !g_.is(DialectType::ClickHouse);
}

void TableWriter::table_modifier(const ast::Optional<std::string>& modifier) {
  if (!modifier) {
    keyword("TABLE");
    return;
  }
  const std::string& m = *modifier;
  std::string upper(m.size(), ' ');
  std::transform(m.begin(), m.end(), upper.begin(),
                 [](unsigned char ch) { return std::toupper(ch); });
  const bool teradata_kind = upper == "SET" || upper == "MULTISET" || is_volatile(modifier) ||
                             upper.starts_with("SET ") || upper.starts_with("MULTISET ");
  if (gen::iequals(m, "DICTIONARY")) {
    keyword(m);
    return;
  }
  if (teradata_kind) {
    if (g_.is(DialectType::Teradata)) keyword(m);
  } else if (gen::iequals(m, "TRANSIENT")) {
    if (g_.is(DialectType::Snowflake) || !g_.config.dialect) keyword(m);
  } else {
    keyword(m);
  }
  keyword("TABLE");
}

// Athena reads its table definitions (CREATE EXTERNAL TABLE, or one without a query) as Hive
// DDL: strings there take Hive's escapes.
Status TableWriter::create_table(const ast::CreateTable& c) {
  const bool external = c.table_modifier && gen::iequals(*c.table_modifier, "EXTERNAL");
  return athena_hive_ddl(external || !c.as_select, [&] { return create_table_clauses(c); });
}

Status TableWriter::create_table_clauses(const ast::CreateTable& c) {
  using D = DialectType;
  // WITH before CREATE is the generic form. The engines read the clause at the head of the
  // query, where it means the same; without a query of its own to take it, it is refused.
  const bool with_first = c.with_cte && (!g_.config.dialect || g_.is(D::Generic));
  if (c.with_cte && !with_first && (!c.as_select || has_own_with(*c.as_select))) {
    return unsupported();
  }
  if (dictionary_elsewhere(c.table_modifier)) return unsupported();
  if (c.as_select && g_.is(D::TSql)) return select_into(c);
  // A volatile table is elsewhere the target's temporary table. Teradata's lose their rows at
  // commit unless told otherwise; where the target's temporary tables cannot, ON COMMIT is left
  // out.
  const bool session_table = is_volatile(c.table_modifier) && !g_.is(D::Teradata);
  ast::Optional<ast::OnCommit> on_commit_rows = c.on_commit;
  if (session_table) {
    if (!on_commit_rows) on_commit_rows = ast::OnCommit::DeleteRows;
    if (*on_commit_rows == ast::OnCommit::PreserveRows && !g_.is(D::Oracle)) on_commit_rows = {};
    if (on_commit_rows && !deletes_rows_at_commit(g_)) on_commit_rows = {};
  }
  const bool temporary = c.temporary || session_table;
  // Trino's, Presto's and Athena's tables all outlive the session.
  if (temporary && g_.is_any(D::Trino, D::Presto, D::Athena, D::Dune))
    return g_.refuse("CREATE TEMPORARY TABLE");
  if (with_first) {
    TESSORAN_GEN_TRY(g_.generate_with(*c.with_cte));
    g_.write_space();
  }
  leading_comments(c.leading_comments);
  g_.write_keyword("CREATE");
  if (c.or_replace) keyword("OR REPLACE");
  if (temporary && !temporary_by_name(g_))
    keyword(g_.is(D::Oracle) ? "GLOBAL TEMPORARY" : "TEMPORARY");
  table_modifier(c.table_modifier);
  if (c.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(temporary && temporary_by_name(g_) ? hash_name(c.name)
                                                      : g_.generate_table(c.name));
  if (c.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *c.on_cluster));
  if (g_.is(D::Teradata)) {
    for (const std::string& option : c.teradata_post_name_options) g_.write(", " + option);
  }
  // COPY GRANTS follows the element list and its options, where the table has a list or WITH
  // (...) options; before USING TEMPLATE and before bare options it follows the name.
  const bool element_list = !c.columns.empty() || !c.constraints.empty() || c.empty_element_list;
  const bool grants_after_name =
      c.using_template || (!element_list && (c.with_properties.empty() || bare_options(c)));
  if (c.copy_grants && grants_after_name) keyword("COPY GRANTS");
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
  if (c.on_property) {
    // ON filegroup places a T-SQL table in storage no other target names.
    if (g_.config.dialect && !g_.is_any(D::TSql, D::Fabric, D::Generic)) return unsupported();
    // A partition scheme over its column: ON ps (d).
    const auto* scheme = c.on_property->this_.try_get<Kind::Schema>();
    if (scheme == nullptr || !scheme->this_) {
      TESSORAN_GEN_TRY(g_.write_keyword_clause("ON", c.on_property->this_));
    } else {
      TESSORAN_GEN_TRY(g_.write_keyword_clause("ON", *scheme->this_));
      TESSORAN_GEN_TRY(list(scheme->expressions));
    }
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
      if (is_comment(p)) TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_, true));
    }
  }
  if (!c.with_properties.empty()) TESSORAN_GEN_TRY(with_options(c));
  // Options of a bare-option table kept as text (the Snowflake rewrite moves an external table's
  // options there) stand with the bare options, before COPY GRANTS and the comment.
  auto is_bare_text = [&](const Expression& p) { return p.is(Kind::Raw) && bare_options(c); };
  for (const Expression& p : c.properties) {
    if (is_bare_text(p)) TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  }
  if (c.copy_grants && !grants_after_name) keyword("COPY GRANTS");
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
  // PARTITION BY and CLUSTER BY kept as text stand before AS in BigQuery's form alone.
  auto is_text = [](const Expression& p) { return p.is(Kind::Raw); };
  if (query_form && !g_.is(D::BigQuery) && std::ranges::any_of(c.properties, is_text)) {
    return unsupported();
  }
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
    if ((comment_first && is_comment(p)) || is_bare_text(p)) continue;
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
  // ON COMMIT follows the query in Teradata and stands before AS elsewhere. Oracle's temporary
  // tables lose their rows at commit unless told otherwise; other targets' keep them.
  auto on_commit = [&] {
    if (!on_commit_rows) return;
    keyword("ON COMMIT");
    switch (*on_commit_rows) {
      case ast::OnCommit::PreserveRows: keyword("PRESERVE ROWS"); break;
      case ast::OnCommit::DeleteRows: keyword("DELETE ROWS"); break;
      case ast::OnCommit::Drop: keyword("DROP"); break;
    }
  };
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
    if (!g_.is(D::Teradata)) on_commit();
    keyword("AS");
    g_.write_space();
    if (c.as_select_parenthesized) g_.write('(');
    if (c.with_cte && !with_first) {
      TESSORAN_GEN_TRY(g_.generate_with(*c.with_cte));
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_expression(*c.as_select));
    if (c.as_select_parenthesized) g_.write(')');
    if (c.with_data && takes_with_data(g_)) {
      keyword(*c.with_data ? "WITH DATA" : "WITH NO DATA");
    } else if (c.with_data == false) {
      return unsupported();  // an empty copy has no spelling there
    }
    // Copying the source's statistics is Teradata's; not copying them is every other target's way.
    if (c.with_statistics && (!g_.config.dialect || g_.is_any(D::Teradata, D::Generic))) {
      keyword(*c.with_statistics ? "AND STATISTICS" : "AND NO STATISTICS");
    } else if (c.with_statistics == true) {
      return unsupported();
    }
    for (const ast::TeradataIndex& index : c.teradata_indexes) {
      if (g_.is(D::Teradata)) {
        TESSORAN_GEN_TRY(teradata_index(index));
      } else if (index.kind == ast::TeradataIndexKind::Unique ||
                 index.kind == ast::TeradataIndexKind::UniquePrimary) {
        // A unique index after the query has no place to become a constraint.
        return unsupported();
      }
    }
  }
  if (!c.as_select || g_.is(D::Teradata)) on_commit();
  return {};
}

// A temporary table of T-SQL: its name begins with "#", inside the quotes where it needs them
// (`[#my t]`; `#[my t]` would read as a bare `#` before a name).
Status TableWriter::hash_name(const ast::TableRef& name) {
  ast::TableRef hashed = name;
  if (!hashed.name.name.starts_with('#')) hashed.name.name.insert(0, 1, '#');
  return g_.generate_table(hashed);
}

// T-SQL copies a query's rows into a new table with SELECT * INTO name FROM (query) AS temp; a
// temporary table is a #name. The derived table's columns need names: bare columns keep theirs.
Status TableWriter::select_into(const ast::CreateTable& c) {
  if (c.with_cte) {
    TESSORAN_GEN_TRY(g_.generate_with(*c.with_cte));
    g_.write_space();
  }
  g_.write_keyword("SELECT");
  g_.write(" * ");
  g_.write_keyword("INTO");
  g_.write_space();
  TESSORAN_GEN_TRY(c.temporary || is_volatile(c.table_modifier) ? hash_name(c.name)
                                                                : g_.generate_table(c.name));
  keyword("FROM");
  g_.write(" (");
  TESSORAN_GEN_TRY(g_.generate_expression(alias_bare_select_columns(c.as_select->clone())));
  g_.write(") ");
  g_.write_keyword("AS");
  g_.write(" temp");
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

// WITH (key=value, ...), one pair per line when pretty, or the bare pairs.
Status TableWriter::with_options(const ast::CreateTable& c) {
  const auto& pairs = c.with_properties;
  // A location on a stage (@stage/path) names a Snowflake object.
  auto on_stage = [](const auto& pair) { return pair.second.starts_with('@'); };
  if (!g_.is(DialectType::Snowflake) && std::ranges::any_of(pairs, on_stage)) return unsupported();
  if (bare_options(c)) {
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
// unique Teradata index keeps its uniqueness as a UNIQUE constraint among the elements, where
// the target holds UNIQUE constraints (those it does not are left out, as in the column list).
Status TableWriter::elements(const ast::CreateTable& c, bool one_per_line) {
  std::vector<const ast::Index*> unique_indexes;
  if (!g_.is(DialectType::Teradata) && g_.config.unique_constraints) {
    for (const Expression& p : c.properties) {
      const ast::Index* index = distribution_index(p);
      if (index != nullptr && index->unique) unique_indexes.push_back(index);
    }
  }
  if (c.columns.empty() && c.constraints.empty()) {
    if (!unique_indexes.empty()) return unsupported();
    // A table without columns keeps the empty list it was read with.
    if (c.empty_element_list) g_.write(" ()");
    return {};
  }
  // MySQL copies a table's definition with a bare LIKE.
  const bool only_like = c.columns.empty() && unique_indexes.empty() &&
                         std::all_of(c.constraints.begin(), c.constraints.end(), [](const auto& k) {
                           return k.template is<ast::TableConstraint::Like>();
                         });
  if (only_like && g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb)) {
    // MySQL's copy takes everything: no INCLUDING or EXCLUDING options.
    auto has_options = [](const ast::TableConstraint& k) {
      return !k.get<ast::TableConstraint::Like>().options.empty();
    };
    if (std::ranges::any_of(c.constraints, has_options)) return unsupported();
    for (std::size_t i = 0; i < c.constraints.size(); ++i) {
      g_.write(i > 0 ? ", " : " ");
      TESSORAN_GEN_TRY(table_constraint(c.constraints[i]));
    }
    return {};
  }
  // A table's tags without columns stand bare after the name (a Snowflake CREATE TABLE t TAG ...
  // AS or CLONE).
  const bool only_tags = c.columns.empty() && unique_indexes.empty() &&
                         std::ranges::all_of(c.constraints, [](const ast::TableConstraint& k) {
                           return k.is<ast::TableConstraint::Tags>();
                         });
  if (only_tags) {
    for (std::size_t i = 0; i < c.constraints.size(); ++i) {
      g_.write(i > 0 ? ", " : " ");
      TESSORAN_GEN_TRY(table_constraint(c.constraints[i]));
    }
    return {};
  }
  // Constraints of a kind the target does not have are left out.
  note_keys(c);
  std::vector<const ast::TableConstraint*> kept;
  for (const ast::TableConstraint& constraint : c.constraints) {
    if (target_has(constraint) && !skipped_key(constraint)) kept.push_back(&constraint);
  }
  const std::size_t columns = c.columns.size();
  const std::size_t constraints = columns + kept.size();
  g_.write_space();
  return parenthesized(constraints + unique_indexes.size(), one_per_line,
                       [&](std::size_t i) -> Status {
                         if (i < columns) return column(c.columns[i]);
                         if (i < constraints) return table_constraint(*kept[i - columns]);
                         g_.write_keyword("UNIQUE");
                         return list(unique_indexes[i - constraints]->params);
                       });
}

Status TableWriter::teradata_index(const ast::TeradataIndex& index) {
  using K = ast::TeradataIndexKind;
  switch (index.kind) {
    case K::NoPrimary: keyword("NO PRIMARY INDEX"); break;
    case K::Primary: keyword("PRIMARY INDEX"); break;
    case K::PrimaryAmp: keyword("PRIMARY AMP INDEX"); break;
    case K::Unique: keyword("UNIQUE INDEX"); break;
    case K::UniquePrimary: keyword("UNIQUE PRIMARY INDEX"); break;
    case K::Secondary: keyword("INDEX"); break;
  }
  if (index.name) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(*index.name)));
  }
  if (!index.columns.empty()) {
    g_.write(" (");
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(index.columns[i])));
    }
    g_.write(')');
  }
  return {};
}

Status TableWriter::drop_table(const ast::DropTable& d) {
  if (dictionary_elsewhere(d.table_modifier)) return unsupported();
  // DROP TABLE is Hive DDL in Athena.
  return athena_hive_ddl(true, [&] { return drop_table_clauses(d); });
}

Status TableWriter::drop_table_clauses(const ast::DropTable& d) {
  g_.write_keyword("DROP");
  if (d.temporary) keyword("TEMPORARY");
  keyword(d.table_modifier ? *d.table_modifier : "TABLE");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  for (std::size_t i = 0; i < d.names.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_table(d.names[i]));
  }
  if (d.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *d.on_cluster));
  if (d.cascade_constraints)
    keyword("CASCADE CONSTRAINTS");
  else if (d.cascade)
    keyword("CASCADE");
  if (d.purge) keyword("PURGE");
  if (d.sync) keyword("SYNC");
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
