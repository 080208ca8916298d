// INSERT (with REPLACE INTO, OVERWRITE and DIRECTORY forms), UPDATE, DELETE, MERGE, and the DML
// clauses: OUTPUT, RETURNING, ON CONFLICT / ON DUPLICATE KEY, multi-table INSERT branches.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ast/clauses.h"
#include "ast/dml.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "generator/name_writer.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// INSERT's PARTITION ( ... ): a partition spec with values (Hive's static and dynamic partitions)
// or a list of partition names (the MySQL family, Doris, StarRocks, Oracle).
bool takes_insert_partition(const Generator& g,
                            const std::vector<std::pair<ast::Identifier, ast::OptExpr>>& spec) {
  // A false result makes insert() refuse the statement. With no dialect set, or with one of these
  // four, a spec passes in either form, whether its entries carry values or not.
  if (!g.config.dialect || g.is_any(D::Generic, D::Hive, D::Spark, D::Databricks)) return true;
  // One entry with a value is enough to fail here: (p0, p1) passes for MySQL, while (region = 'x',
  // p1) does not. An empty spec would count as names only, but insert() asks only when the spec
  // has entries.
  bool names_only =
      std::ranges::none_of(spec, [](const auto& entry) { return entry.second.has_value(); });
  return names_only &&
         g.is_any(D::MySql, D::SingleStore, D::TiDb, D::Doris, D::StarRocks, D::Oracle);
}

// Writes DML nodes as SQL text straight into the Generator it is given. The class keeps no state
// beyond that reference, because nested nodes go back through Generator::generate_expression and
// may be handled by a fresh DmlWriter. Anything that must reach a nested node, such as the MERGE
// target names or the indent level, therefore lives on the Generator. Methods return a Status, and
// text written before a failure stays in the output.
class DmlWriter {
 public:
  explicit DmlWriter(Generator& g) : g_(g) {}

  Status insert(const ast::Insert& i);
  Status update(const ast::Update& u);
  Status del(const ast::Delete& d);
  Status merge(const ast::Merge& m);
  Status whens(const ast::Whens& w);
  Status when(const ast::When& w);
  Status output_clause(const ast::OutputClause& o);
  Status returning(const ast::Returning& r);
  Status on_conflict(const ast::OnConflict& c);
  Status conditional_insert(const ast::ConditionalInsert& c);
  Status multitable_inserts(const ast::MultitableInserts& m);

 private:
  Status list(const std::vector<Expression>& items) { return g_.generate_list(items); }
  // Writes its own leading space and no trailing one, so callers can chain clauses without
  // separators between them.
  Status keyword_list(std::string_view keyword, const std::vector<Expression>& items) {
    g_.write_space();
    g_.write_keyword(keyword);
    g_.write_space();
    return list(items);
  }
  // The space after each comment keeps the next comment or the statement's first keyword from
  // running into it.
  void leading_comments(const std::vector<std::string>& comments) {
    for (const std::string& c : comments) {
      g_.write_comment(c);
      g_.write_space();
    }
  }
  Status values_rows(const std::vector<std::vector<Expression>>& rows);
  Status directory_insert(const ast::Insert& i);
  // Unwraps a Tuple so that its elements are written without the tuple's own parentheses. Callers
  // put the parentheses around the result themselves, so a single key and a list of keys both end
  // up with one pair.
  Status tuple_items(const Expression& e) {
    if (const auto* t = e.try_get<Kind::Tuple>()) return list(t->expressions);
    return g_.generate_expression(e);
  }
  Status merge_assignment(const Expression& e);

  Generator& g_;
};

// An absent expression, a non-Boolean one and a literal FALSE all give false, so callers that care
// about the difference have to test for it separately.
bool is_true(const ast::OptExpr& e) {
  if (!e) return false;
  const auto* b = e->try_get<Kind::Boolean>();
  return b != nullptr && b->value;
}

// The comparison is exact and case-sensitive, so the action words in a MERGE branch must be stored
// in upper case to be recognised by when().
bool is_var(const Expression& e, std::string_view text) {
  const auto* v = e.try_get<Kind::Var>();
  return v != nullptr && v->this_ == text;
}

// Writes the separator before VALUES itself, a space or a newline, which is why insert() adds none
// on this path. The caller also makes sure there is at least one row.
Status DmlWriter::values_rows(const std::vector<std::vector<Expression>>& rows) {
  // Compact form keeps the rows on one line, as in VALUES (1), (2). The comma goes before each row
  // but the first, and the row's opening text brings the space.
  if (!g_.pretty()) {
    g_.write_space();
    g_.write_keyword("VALUES");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i > 0) g_.write(',');
      g_.write(" (");
      TESSORAN_GEN_TRY(list(rows[i]));
      g_.write(')');
    }
    return {};
  }
  g_.write_newline();
  g_.write_keyword("VALUES");
  g_.write_newline();
  // Rows sit one level deeper than the VALUES keyword. The level is raised before the first row
  // and lowered after the last, so later clauses return to the statement's own depth.
  ++g_.indent_level;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) {
      g_.write(',');
      g_.write_newline();
    }
    g_.write_indent();
    g_.write('(');
    TESSORAN_GEN_TRY(list(rows[i]));
    g_.write(')');
  }
  --g_.indent_level;
  return {};
}

// Requires i.directory to be set, since it is dereferenced at once; insert() checks that before
// calling. This path ends the statement, so table, column, conflict and returning fields of the
// Insert are not read.
Status DmlWriter::directory_insert(const ast::Insert& i) {
  const ast::DirectoryInsert& d = *i.directory;
  g_.write_keyword("INSERT OVERWRITE");
  if (d.local) {
    g_.write_space();
    g_.write_keyword("LOCAL");
  }
  g_.write_space();
  g_.write_keyword("DIRECTORY");
  g_.write_space();
  g_.write_string_literal(d.path);
  if (d.row_format) {
    const ast::RowFormat& f = *d.row_format;
    g_.write_space();
    g_.write_keyword("ROW FORMAT");
    if (f.delimited) {
      g_.write_space();
      g_.write_keyword("DELIMITED");
    }
    // The array order is the output order of the clauses. It holds pointers to the optional
    // strings, so nothing is copied, and the loop skips the ones that are not set.
    const std::pair<const ast::Optional<std::string>*, std::string_view> terminators[] = {
        {&f.fields_terminated_by, "FIELDS TERMINATED BY"},
        {&f.collection_items_terminated_by, "COLLECTION ITEMS TERMINATED BY"},
        {&f.map_keys_terminated_by, "MAP KEYS TERMINATED BY"},
        {&f.lines_terminated_by, "LINES TERMINATED BY"},
        {&f.null_defined_as, "NULL DEFINED AS"}};
    for (const auto& [text, keyword] : terminators) {
      if (!*text) continue;
      g_.write_space();
      g_.write_keyword(keyword);
      g_.write_space();
      g_.write_string_literal(**text);
    }
  }
  if (d.stored_as) {
    // A format is one word; a quoted name holding anything else would be written as other SQL.
    if (!gen::is_word(*d.stored_as)) return g_.refuse("STORED AS a format that is no plain word");
    g_.write_space();
    g_.write_keyword("STORED AS");
    g_.write_space();
    g_.write_keyword(*d.stored_as);
  }
  if (i.query) {
    g_.write_space();
    return g_.generate_expression(*i.query);
  }
  return {};
}

Status DmlWriter::insert(const ast::Insert& i) {
  // Dialects that read WITH only ahead of INSERT get a query's WITH moved there.
  std::optional<Expression> query_without_with;
  // A WITH held by the INSERT itself takes precedence and is written in front in every dialect.
  // Only when there is none does the branch below look for a WITH inside a SELECT source.
  if (i.with) {
    TESSORAN_GEN_TRY(g_.generate_with(*i.with));
    g_.write_space();
  } else if (i.query && i.query->is(Kind::Select) && i.query->get<Kind::Select>().with &&
             g_.is_any(D::Hive, D::Spark, D::TSql, D::Databricks, D::Fabric)) {
    TESSORAN_GEN_TRY(g_.generate_with(*i.query->get<Kind::Select>().with));
    g_.write_space();
    // The AST is const here, so the WITH is removed from a clone. The clone then replaces the
    // original where the source query is written further down; without it the same CTEs would
    // appear a second time inside the SELECT.
    query_without_with = i.query->clone();
    query_without_with->get<Kind::Select>().with.reset();
  }
  leading_comments(i.leading_comments);
  if (i.directory) return directory_insert(i);

  // The first match wins: REPLACE, then OVERWRITE, then a conflict action, then IGNORE, then plain
  // INSERT. A node with several of these set is written by the earliest one only, and a hint is
  // written just for OVERWRITE and plain INSERT.
  if (i.is_replace) {
    g_.write_keyword("REPLACE INTO");
  } else if (i.overwrite) {
    g_.write_keyword("INSERT");
    if (i.hint) TESSORAN_GEN_TRY(g_.generate_hint(*i.hint));
    // No space is written between INSERT and the configured keyword, so the configured text has to
    // bring its own leading space.
    g_.write(gen::to_upper(g_.config.insert_overwrite_keyword));
  } else if (i.conflict_action) {
    g_.write_keyword("INSERT OR");
    g_.write_space();
    g_.write_keyword(*i.conflict_action);
    g_.write_space();
    g_.write_keyword("INTO");
  } else if (i.ignore) {
    g_.write_keyword("INSERT IGNORE INTO");
  } else {
    g_.write_keyword("INSERT");
    if (i.hint) TESSORAN_GEN_TRY(g_.generate_hint(*i.hint));
    g_.write_space();
    g_.write_keyword("INTO");
  }
  g_.write_space();
  // A function target replaces the table name entirely; i.table is not read when it is set.
  if (i.function_target) {
    g_.write_keyword("FUNCTION");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*i.function_target));
  } else {
    TESSORAN_GEN_TRY(g_.generate_table(i.table));
  }
  if (i.alias) {
    g_.write_space();
    if (i.alias_explicit_as) {
      g_.write_keyword("AS");
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_identifier(*i.alias));
  }
  if (i.if_exists) {
    g_.write_space();
    g_.write_keyword("IF EXISTS");
  }
  if (i.replace_where) TESSORAN_GEN_TRY(g_.write_keyword_clause("REPLACE WHERE", *i.replace_where));
  if (!i.partition.empty()) {
    // The head of the statement is already in the output at this point, so the refusal reaches the
    // caller through the returned Status and not through missing text.
    if (!takes_insert_partition(g_, i.partition)) return g_.refuse("INSERT ... PARTITION");
    g_.write_space();
    g_.write_keyword("PARTITION");
    g_.write('(');
    for (std::size_t k = 0; k < i.partition.size(); ++k) {
      if (k > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_identifier(i.partition[k].first));
      // An entry without a value is written as a bare name. A Hive-style spec can mix both kinds,
      // giving PARTITION(region = 'x', day), where day is a dynamic partition.
      if (i.partition[k].second) {
        g_.write(" = ");
        TESSORAN_GEN_TRY(g_.generate_expression(*i.partition[k].second));
      }
    }
    g_.write(')');
  }
  if (i.partition_by) TESSORAN_GEN_TRY(g_.write_keyword_clause("PARTITION BY", *i.partition_by));
  if (!i.settings.empty()) TESSORAN_GEN_TRY(keyword_list("SETTINGS", i.settings));
  if (!i.columns.empty()) {
    // After an alias introduced by AS the column list is attached directly, as in AS x(a, b). In
    // the other cases a space separates it from what precedes it.
    g_.write(i.alias && i.alias_explicit_as ? "(" : " (");
    TESSORAN_GEN_TRY(g_.generate_identifiers(i.columns));
    g_.write(')');
  }
  // OUTPUT has to come after the column list and before the rows or query, which is where T-SQL
  // expects it in an INSERT.
  if (i.output) TESSORAN_GEN_TRY(output_clause(*i.output));
  if (i.by_name) {
    g_.write_space();
    g_.write_keyword("BY NAME");
  }
  // The row sources exclude each other in this order: DEFAULT VALUES, then a query, then literal
  // rows. If none is set, nothing is written here, which leaves room for the TABLE source below.
  if (i.default_values) {
    g_.write_space();
    g_.write_keyword("DEFAULT VALUES");
  } else if (i.query) {
    if (g_.pretty())
      g_.write_newline();
    else
      g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(query_without_with ? *query_without_with : *i.query));
  } else if (!i.values.empty()) {
    TESSORAN_GEN_TRY(values_rows(i.values));
  }
  if (i.source) TESSORAN_GEN_TRY(g_.write_keyword_clause("TABLE", *i.source));
  if (i.source_alias) {
    g_.write_space();
    g_.write_keyword("AS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*i.source_alias));
  }
  // on_conflict() writes nothing for Materialize either. Testing the dialect here as well avoids
  // leaving a stray space where the clause would have been.
  if (i.on_conflict && !g_.is(D::Materialize)) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*i.on_conflict));
  }
  if (!i.returning.empty()) TESSORAN_GEN_TRY(keyword_list("RETURNING", i.returning));
  return {};
}

Status DmlWriter::update(const ast::Update& u) {
  // Comments go ahead of WITH in an UPDATE, whereas insert() and del() write them after it.
  leading_comments(u.leading_comments);
  if (u.with) {
    TESSORAN_GEN_TRY(g_.generate_with(*u.with));
    g_.write_space();
  }
  g_.write_keyword("UPDATE");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(u.table));

  // MySQL and SingleStore have no UPDATE ... FROM: the FROM items become joins on TRUE and the
  // assignment targets are qualified with the target's name.
  const bool joins_for_from = u.from_clause && g_.is_any(D::MySql, D::SingleStore);
  std::vector<ast::Join> joins;
  // The joins are copied because more may be appended and some altered below, while the
  // statement's own node stays untouched. The table's own joins come first, then the FROM items,
  // then the joins that followed FROM.
  for (const ast::Join& j : u.table_joins) joins.push_back(j);
  if (joins_for_from) {
    auto on_true = [] {
      return Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true});
    };
    for (const Expression& item : u.from_clause->expressions)
      joins.push_back(
          ast::Join{.this_ = item.clone(), .on = on_true(), .kind = ast::JoinKind::Inner});
    for (const ast::Join& j : u.from_joins) {
      joins.push_back(j);
      // A join that already has ON or USING keeps its condition; only one with neither is given ON
      // TRUE.
      if (!joins.back().on && joins.back().using_.empty()) joins.back().on = on_true();
    }
  }
  // Further target tables are comma-separated straight after the first one and must be written
  // before any join, so that the joins follow the complete table list.
  for (const ast::TableRef& t : u.extra_tables) {
    g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_table(t));
  }
  for (const ast::Join& j : joins) TESSORAN_GEN_TRY(g_.generate_join(j));
  // Shared by the two possible positions of FROM. It writes nothing when there is neither a FROM
  // clause nor a join after it, so it can be called unconditionally.
  auto write_from = [&]() -> Status {
    if (u.from_clause) TESSORAN_GEN_TRY(keyword_list("FROM", u.from_clause->expressions));
    for (const ast::Join& j : u.from_joins) TESSORAN_GEN_TRY(g_.generate_join(j));
    return {};
  };
  // Teradata takes FROM between the table and SET. The later call excludes Teradata, so the clause
  // cannot be written twice.
  if (g_.is(D::Teradata)) TESSORAN_GEN_TRY(write_from());
  g_.write_space();
  g_.write_keyword("SET");
  g_.write_space();
  for (std::size_t k = 0; k < u.set.size(); ++k) {
    if (k > 0) g_.write(", ");
    const auto& [column, value] = u.set[k];
    // A column that already has two or more name parts is left as it is, since it carries its own
    // qualifier.
    if (joins_for_from && column.parts.size() == 1) {
      // With the FROM tables joined in, a bare column names the updated table.
      TESSORAN_GEN_TRY(g_.generate_identifier(u.table.alias ? *u.table.alias : u.table.name));
      g_.write('.');
    }
    TESSORAN_GEN_TRY(g_.generate_dotted_name(column));
    g_.write(" = ");
    TESSORAN_GEN_TRY(g_.generate_expression(value));
  }
  if (u.output) TESSORAN_GEN_TRY(output_clause(*u.output));
  if (!g_.is(D::Teradata) && !joins_for_from) TESSORAN_GEN_TRY(write_from());
  if (u.where_clause) TESSORAN_GEN_TRY(g_.write_keyword_clause("WHERE", u.where_clause->this_));
  if (!u.returning.empty()) TESSORAN_GEN_TRY(keyword_list("RETURNING", u.returning));
  if (u.order_by) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_order_by(*u.order_by));
  }
  if (u.limit) TESSORAN_GEN_TRY(g_.write_keyword_clause("LIMIT", *u.limit));
  return {};
}

Status DmlWriter::del(const ast::Delete& d) {
  if (d.with) {
    TESSORAN_GEN_TRY(g_.generate_with(*d.with));
    g_.write_space();
  }
  leading_comments(d.leading_comments);
  // Writes only the list of target tables; the two multi-table forms below surround it with
  // different keywords.
  auto tables = [&]() -> Status {
    for (std::size_t k = 0; k < d.tables.size(); ++k) {
      if (k > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_table(d.tables[k]));
    }
    return {};
  };
  bool output_written = false;
  // There are three shapes. With tables_from_using it is DELETE FROM t1, t2 followed by USING, and
  // d.table is not written. With no table list it is DELETE FROM t. Otherwise it is DELETE t1, t2
  // FROM t, where the list names what is deleted and d.table opens the FROM clause.
  if (!d.tables.empty() && d.tables_from_using) {
    g_.write_keyword("DELETE FROM");
    g_.write_space();
    TESSORAN_GEN_TRY(tables());
  } else if (d.tables.empty()) {
    // FROM is left out only for BigQuery, where it is optional. A statement parsed without it
    // gains the word in the other dialects.
    g_.write_keyword(d.no_from && g_.is(D::BigQuery) ? "DELETE" : "DELETE FROM");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(d.table));
  } else {
    g_.write_keyword("DELETE");
    g_.write_space();
    TESSORAN_GEN_TRY(tables());
    // In this shape OUTPUT stands between the target list and FROM. The flag set after it stops
    // the general OUTPUT step further down from writing the clause again.
    if (d.output) TESSORAN_GEN_TRY(output_clause(*d.output));
    output_written = true;
    g_.write_space();
    g_.write_keyword("FROM");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(d.table));
  }
  if (d.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *d.on_cluster));
  if (d.force_index) {
    g_.write_space();
    g_.write_keyword("FORCE INDEX");
    g_.write(" (");
    g_.write(*d.force_index);
    g_.write(')');
  }
  if (d.alias) {
    g_.write_space();
    // BigQuery always gets the AS, even if the source statement had none.
    if (d.alias_explicit_as || g_.is(D::BigQuery)) {
      g_.write_keyword("AS");
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_identifier(*d.alias));
  }
  // Where the joins go depends on the shape. When the targets come from USING, the joins extend
  // the USING list and must wait until it is written; otherwise they belong to the table just
  // written.
  if (!d.tables_from_using)
    for (const ast::Join& j : d.joins) TESSORAN_GEN_TRY(g_.generate_join(j));
  if (!d.using_.empty()) {
    g_.write_space();
    g_.write_keyword("USING");
    for (std::size_t k = 0; k < d.using_.size(); ++k) {
      const ast::TableRef& item = d.using_[k];
      if (k > 0) g_.write(',');
      g_.write_space();
      // A USING item that is not a named table, such as a derived table, has an empty name and
      // keeps its expression as the first hint. That expression is written directly, followed by
      // the alias and column aliases, instead of going through generate_table.
      if (!item.name.name.empty() || item.hints.empty()) {
        TESSORAN_GEN_TRY(g_.generate_table(item));
        continue;
      }
      TESSORAN_GEN_TRY(g_.generate_expression(item.hints.front()));
      if (item.alias) {
        g_.write_space();
        if (item.alias_explicit_as) {
          g_.write_keyword("AS");
          g_.write_space();
        }
        TESSORAN_GEN_TRY(g_.generate_identifier(*item.alias));
      }
      if (!item.column_aliases.empty()) {
        g_.write('(');
        TESSORAN_GEN_TRY(g_.generate_identifiers(item.column_aliases));
        g_.write(')');
      }
    }
  }
  if (d.tables_from_using)
    for (const ast::Join& j : d.joins) TESSORAN_GEN_TRY(g_.generate_join(j));
  if (d.output && !output_written) TESSORAN_GEN_TRY(output_clause(*d.output));
  if (d.where_clause) TESSORAN_GEN_TRY(g_.write_keyword_clause("WHERE", d.where_clause->this_));
  if (d.order_by) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_order_by(*d.order_by));
  }
  if (d.limit) TESSORAN_GEN_TRY(g_.write_keyword_clause("LIMIT", *d.limit));
  if (!d.returning.empty()) TESSORAN_GEN_TRY(keyword_list("RETURNING", d.returning));
  return {};
}

Status DmlWriter::merge(const ast::Merge& m) {
  if (m.with_) {
    // The WITH is held as a general expression. A real With node goes to generate_with, as in the
    // other statements, and anything else is written as it stands.
    if (const auto* with = m.with_->try_get<Kind::With>()) {
      TESSORAN_GEN_TRY(g_.generate_with(*with));
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(*m.with_));
    }
    g_.write_space();
  }
  g_.write_keyword("MERGE INTO");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_expression(m.this_));
  g_.write_clause_break();
  g_.write_keyword("USING");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_expression(m.using_));
  if (m.on) {
    g_.write_clause_break();
    g_.write_keyword("ON");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*m.on));
  }
  if (m.using_cond) {
    g_.write_space();
    g_.write_keyword("USING");
    g_.write(" (");
    TESSORAN_GEN_TRY(tuple_items(*m.using_cond));
    g_.write(')');
  }
  // Dialects whose UPDATE SET inside MERGE takes bare column names: the target's qualifier is
  // dropped from the assignment targets.
  std::vector<std::string> names;
  // For a target written as db.t AS x both t and x are collected, so assignments qualified either
  // way are recognised. In other dialects the list stays empty, and merge_assignment() then writes
  // assignments unchanged.
  if (g_.is_any(D::Postgres, D::Trino, D::Presto, D::Redshift, D::Athena)) {
    auto name_of = [&names](const Expression& e) {
      if (const auto* id = e.try_get<Kind::Identifier>()) names.push_back(id->name);
      if (const auto* t = e.try_get<Kind::Table>()) names.push_back(t->name.name);
    };
    if (const auto* a = m.this_.try_get<Kind::Alias>()) {
      name_of(a->this_);
      names.push_back(a->alias.name);
    } else {
      name_of(m.this_);
    }
  }
  // The names are placed on the Generator because the WHEN branches are reached through
  // generate_expression and a new DmlWriter. The previous list is kept aside so that a MERGE
  // written inside another one cannot lose the outer names.
  std::vector<std::string> outer = std::exchange(g_.merge_target_names, std::move(names));
  Status status;
  if (m.whens) {
    g_.write_clause_break();
    // The Status is stored and checked only after the outer names are back. Returning early here
    // would leave this MERGE's names on the Generator and affect whatever is written next.
    status = g_.generate_expression(*m.whens);
  }
  g_.merge_target_names = std::move(outer);
  TESSORAN_GEN_TRY(status);
  if (m.returning) {
    if (g_.pretty()) {
      g_.write_newline();
      g_.write_indent();
    } else {
      g_.write_space();
    }
    TESSORAN_GEN_TRY(g_.generate_expression(*m.returning));
  }
  return {};
}

Status DmlWriter::whens(const ast::Whens& w) {
  for (std::size_t k = 0; k < w.expressions.size(); ++k) {
    if (k > 0) g_.write_clause_break();
    TESSORAN_GEN_TRY(g_.generate_expression(w.expressions[k]));
  }
  return {};
}

// Drops the target qualifier from the left side only: with target t, t.a = s.a becomes a = s.a.
// The right side keeps its qualifiers, since it may refer to either table.
Status DmlWriter::merge_assignment(const Expression& e) {
  const auto* eq = e.is(Kind::Eq) ? &e.as<ast::BinaryOp>() : nullptr;
  // With no names collected, or for an item that is not an equality, there is nothing to strip and
  // the normal expression writer is used.
  if (g_.merge_target_names.empty() || eq == nullptr) return g_.generate_expression(e);
  auto is_target = [&](std::string_view name) {
    // Names are matched without regard to case, so T.a is still recognised when the target was
    // written as t.
    for (const std::string& n : g_.merge_target_names)
      if (gen::iequals(n, name)) return true;
    return false;
  };
  const Expression& left = eq->left;
  if (const auto* c = left.try_get<Kind::Column>(); c && c->table && is_target(c->table->name)) {
    // The column is copied so the qualifier can be cleared without changing the AST.
    ast::Column bare = *c;
    bare.table.reset();
    // A qualified name may arrive as a Column with a table or as a Dot on an identifier, so both
    // forms are handled. A qualifier that is not the target falls through and is written in full.
    TESSORAN_GEN_TRY(g_.generate_column(bare));
  } else if (const auto* d = left.try_get<Kind::Dot>();
             d && d->this_.is(Kind::Identifier) &&
             is_target(d->this_.get<Kind::Identifier>().name)) {
    TESSORAN_GEN_TRY(g_.generate_identifier(d->field));
  } else {
    TESSORAN_GEN_TRY(g_.generate_expression(left));
  }
  g_.write(" = ");
  return g_.generate_expression(eq->right);
}

Status DmlWriter::when(const ast::When& w) {
  g_.write_keyword("WHEN");
  g_.write_space();
  // An absent or non-Boolean matched value is written as NOT MATCHED, because is_true() accepts
  // only a literal TRUE.
  g_.write_keyword(is_true(w.matched) ? "MATCHED" : "NOT MATCHED");
  // BY SOURCE needs a dialect that supports it and a source value that is TRUE or something other
  // than a Boolean. A literal FALSE adds no words.
  if (g_.config.matched_by_source && w.source &&
      (is_true(w.source) || !w.source->is(Kind::Boolean))) {
    g_.write_space();
    g_.write_keyword("BY SOURCE");
  }
  if (w.condition) TESSORAN_GEN_TRY(g_.write_keyword_clause("AND", *w.condition));
  g_.write_space();
  g_.write_keyword("THEN");
  g_.write_space();
  const Expression& then = w.then;
  // An action without columns or values is stored as a bare Var and is finished here. Actions with
  // details are Tuples whose first element is the word, and they are handled below.
  for (std::string_view word : {"DELETE", "INSERT", "UPDATE", "DO NOTHING"}) {
    if (is_var(then, word)) {
      g_.write_keyword(word);
      return {};
    }
  }
  const auto* action = then.try_get<Kind::Tuple>();
  if (action == nullptr || action->expressions.empty()) return g_.generate_expression(then);
  const std::vector<Expression>& parts = action->expressions;
  if (is_var(parts[0], "INSERT")) {
    g_.write_keyword("INSERT");
    // The tuple is either (INSERT, values) or (INSERT, columns, values). The second element is
    // taken as the values first, then reinterpreted as the column list if a third one follows.
    const Expression* values = parts.size() > 1 ? &parts[1] : nullptr;
    if (parts.size() >= 3 && parts[1].is(Kind::Tuple)) {
      g_.write(" (");
      TESSORAN_GEN_TRY(list(parts[1].get<Kind::Tuple>().expressions));
      g_.write(')');
      values = &parts[2];
    }
    if (values == nullptr) return {};
    // INSERT ROW takes no VALUES keyword, so the Var ROW is written directly after INSERT.
    if (!is_var(*values, "ROW")) {
      g_.write_space();
      g_.write_keyword("VALUES");
    }
    g_.write_space();
    if (const auto* t = values->try_get<Kind::Tuple>()) {
      g_.write('(');
      TESSORAN_GEN_TRY(list(t->expressions));
      g_.write(')');
      return {};
    }
    return g_.generate_expression(*values);
  }
  if (is_var(parts[0], "UPDATE")) {
    g_.write_keyword("UPDATE");
    // A tuple holding only the word gives a bare UPDATE, without SET.
    if (parts.size() < 2) return {};
    g_.write_space();
    g_.write_keyword("SET");
    if (g_.pretty()) {
      g_.write_newline();
      ++g_.indent_level;
      g_.write_indent();
    } else {
      g_.write_space();
    }
    // Only assignments inside a Tuple go through merge_assignment() and can lose their target
    // qualifier. A single non-tuple item is written unchanged.
    if (const auto* t = parts[1].try_get<Kind::Tuple>()) {
      for (std::size_t k = 0; k < t->expressions.size(); ++k) {
        if (k > 0) g_.write(", ");
        TESSORAN_GEN_TRY(merge_assignment(t->expressions[k]));
      }
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(parts[1]));
    }
    if (g_.pretty()) --g_.indent_level;
    return {};
  }
  return g_.generate_expression(then);
}

// Begins with a space through keyword_list(), so callers place it directly after the preceding
// clause.
Status DmlWriter::output_clause(const ast::OutputClause& o) {
  TESSORAN_GEN_TRY(keyword_list("OUTPUT", o.columns));
  if (o.into_table) TESSORAN_GEN_TRY(g_.write_keyword_clause("INTO", *o.into_table));
  return {};
}

Status DmlWriter::returning(const ast::Returning& r) {
  // T-SQL and Fabric name this clause OUTPUT. Unlike output_clause(), it writes no leading space;
  // merge() adds the separator first.
  g_.write_keyword(g_.is_any(D::TSql, D::Fabric) ? "OUTPUT" : "RETURNING");
  g_.write_space();
  TESSORAN_GEN_TRY(list(r.expressions));
  if (r.into) TESSORAN_GEN_TRY(g_.write_keyword_clause("INTO", *r.into));
  return {};
}

// Writes no leading space; insert() supplies it. One node covers both the MySQL form, chosen by
// the duplicate flag, and the ON CONFLICT form, and the MySQL form reads only the assignment list.
Status DmlWriter::on_conflict(const ast::OnConflict& c) {
  if (g_.is(D::Materialize)) return {};
  if (c.duplicate) {
    g_.write_keyword("ON DUPLICATE KEY UPDATE");
    if (!c.expressions.empty()) {
      g_.write_space();
      TESSORAN_GEN_TRY(list(c.expressions));
    }
    return {};
  }
  g_.write_keyword("ON CONFLICT");
  if (c.constraint) {
    g_.write_keyword(" ON CONSTRAINT ");
    TESSORAN_GEN_TRY(g_.generate_expression(*c.constraint));
  }
  if (c.conflict_keys) {
    g_.write('(');
    TESSORAN_GEN_TRY(tuple_items(*c.conflict_keys));
    g_.write(')');
  }
  // This WHERE belongs to the conflict target and must come before DO. The other one, written
  // after the action, filters the update: ON CONFLICT(id) WHERE p DO UPDATE SET a = 1 WHERE q.
  if (c.index_predicate) {
    g_.write_keyword(" WHERE ");
    TESSORAN_GEN_TRY(g_.generate_expression(*c.index_predicate));
  }
  if (c.action) {
    const auto* id = c.action->try_get<Kind::Identifier>();
    // The action's type selects the form: the identifier NOTHING in any case gives DO NOTHING, a
    // Tuple gives the assignments of DO UPDATE SET, and anything else is written after DO as it
    // is.
    if (id != nullptr && gen::iequals(id->name, "NOTHING")) {
      g_.write_keyword(" DO NOTHING");
    } else if (const auto* t = c.action->try_get<Kind::Tuple>()) {
      g_.write_keyword(" DO UPDATE SET ");
      TESSORAN_GEN_TRY(list(t->expressions));
    } else {
      g_.write_keyword(" DO ");
      TESSORAN_GEN_TRY(g_.generate_expression(*c.action));
    }
  }
  if (c.where_) {
    g_.write_keyword(" WHERE ");
    TESSORAN_GEN_TRY(g_.generate_expression(*c.where_));
  }
  return {};
}

Status DmlWriter::conditional_insert(const ast::ConditionalInsert& c) {
  // ELSE wins over a condition. A branch with neither is unconditional and starts directly with
  // INTO.
  if (c.else_) {
    g_.write_keyword("ELSE");
    g_.write_space();
  } else if (c.expression) {
    g_.write_keyword("WHEN");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*c.expression));
    g_.write_space();
    g_.write_keyword("THEN");
    g_.write_space();
  }
  const auto* insert = c.this_.try_get<Kind::Insert>();
  if (insert == nullptr) return g_.generate_expression(c.this_);
  // The branch does not go through insert(), which would write the word INSERT again;
  // multitable_inserts() has already written it once for the whole statement. Only the table,
  // columns and rows of the nested Insert are used here.
  g_.write_keyword("INTO");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(insert->table));
  if (!insert->columns.empty()) {
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifiers(insert->columns));
    g_.write(')');
  }
  if (!insert->values.empty()) {
    g_.write_space();
    g_.write_keyword("VALUES");
    for (std::size_t k = 0; k < insert->values.size(); ++k) {
      if (k > 0) g_.write(',');
      g_.write(" (");
      TESSORAN_GEN_TRY(list(insert->values[k]));
      g_.write(')');
    }
  }
  return {};
}

Status DmlWriter::multitable_inserts(const ast::MultitableInserts& m) {
  leading_comments(m.leading_comments);
  g_.write_keyword("INSERT");
  g_.write_space();
  // The kind is written exactly as stored, without keyword casing, between INSERT and the
  // branches.
  g_.write(m.kind);
  for (const Expression& branch : m.expressions) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(branch));
  }
  // The source query follows the last branch because it feeds all of them.
  if (m.source) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*m.source));
  }
  return {};
}

}  // namespace

// Entry point for the node kinds listed in the switch. For another kind it sets handled to false,
// writes nothing and returns an empty Status, so the caller has to check handled before treating
// the result as a finished statement.
Status generate_dml_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  DmlWriter w(g);
  switch (e.kind()) {
    case Kind::Insert: return w.insert(e.get<Kind::Insert>());
    case Kind::Update: return w.update(e.get<Kind::Update>());
    case Kind::Delete: return w.del(e.get<Kind::Delete>());
    case Kind::Merge: return w.merge(e.get<Kind::Merge>());
    case Kind::Whens: return w.whens(e.get<Kind::Whens>());
    case Kind::When: return w.when(e.get<Kind::When>());
    case Kind::Returning: return w.returning(e.get<Kind::Returning>());
    case Kind::OnConflict: return w.on_conflict(e.get<Kind::OnConflict>());
    case Kind::ConditionalInsert: return w.conditional_insert(e.get<Kind::ConditionalInsert>());
    case Kind::MultitableInserts: return w.multitable_inserts(e.get<Kind::MultitableInserts>());
    default: handled = false; return {};
  }
}

}  // namespace tessoran
