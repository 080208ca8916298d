// Column lineage of one SQL text: the SQL library's own lineage gives the steps and lens of each
// source and covers texts the parser cannot read; the syntax tree places every output column on
// schema tables through CTEs, aliases, derived tables, stars, set operations and table functions.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "ast/all.h"
#include "general_parser/parse.h"
#include "lineage/library_bridge.h"
#include "lineage/names.h"
#include "lineage/query_names.h"
#include "lineage/statement_search.h"
#include "lineage/tree_lineage.h"
#include "tessoran/dialect_type.h"

namespace quenlith {
namespace {

using lineage::KeySet;
using lineage::KnownTables;
using tessoran::ast::Expression;
using tessoran::ast::Kind;
namespace ast = tessoran::ast;

using ColumnSources = std::map<std::string, KeySet>;

// Comment marks inside strings count too: the library and the parser see the same text.
std::string strip_sql_comments(std::string_view sql) {
  std::string out;
  out.reserve(sql.size());
  for (std::size_t i = 0; i < sql.size();) {
    if (i + 1 < sql.size() && sql[i] == '/' && sql[i + 1] == '*') {
      const auto end = sql.find("*/", i + 2);
      i = end == std::string_view::npos ? sql.size() : end + 2;
    } else if (i + 1 < sql.size() && sql[i] == '-' && sql[i + 1] == '-') {
      // The index stops on the newline, not after it, so the next round copies the newline and the
      // words on either side stay apart.
      const auto end = sql.find('\n', i);
      i = end == std::string_view::npos ? sql.size() : end;
    } else {
      out.push_back(sql[i++]);
    }
  }
  return out;
}

// There is no default case, so compilers can point out a dialect added without a mapping. The
// final return covers values outside the enumeration.
tessoran::DialectType library_dialect_of(ParserDialect dialect) {
  switch (dialect) {
    case ParserDialect::generic: return tessoran::DialectType::Generic;
    case ParserDialect::snowflake: return tessoran::DialectType::Snowflake;
    case ParserDialect::postgresql: return tessoran::DialectType::Postgres;
    case ParserDialect::bigquery: return tessoran::DialectType::BigQuery;
    case ParserDialect::databricks: return tessoran::DialectType::Databricks;
    case ParserDialect::duckdb: return tessoran::DialectType::DuckDb;
    case ParserDialect::clickhouse: return tessoran::DialectType::ClickHouse;
    case ParserDialect::mysql: return tessoran::DialectType::MySql;
    case ParserDialect::hive: return tessoran::DialectType::Hive;
    case ParserDialect::redshift: return tessoran::DialectType::Redshift;
    case ParserDialect::sqlite: return tessoran::DialectType::Sqlite;
    case ParserDialect::mssql: return tessoran::DialectType::TSql;
  }
  return tessoran::DialectType::Generic;
}

// Parses with the grammar of the requested dialect and falls back to a second one. It reports
// failure only as an empty list, which later leaves no picked query.
std::vector<Expression> parse_for_lineage(const std::string& sql, SqlDialect dialect) {
  // The library run already refused nesting beyond its limit.
  general_parser::ParseOptions options{.dialect = library_dialect_of(parser_dialect(dialect)),
                                       .max_nesting = lineage::kMaxLineageNesting};
  auto statements = general_parser::parse_statements(sql, options);
  // The second attempt uses the BigQuery grammar whatever dialect was asked for; only the parser
  // setting changes, not the dialect used for naming.
  if (!statements) {
    options.dialect = tessoran::DialectType::BigQuery;
    statements = general_parser::parse_statements(sql, options);
  }
  return statements ? std::move(*statements) : std::vector<Expression>{};
}

// The query pointer refers either into the parsed statements or into owned, so the statements must
// outlive this struct. Moving it keeps the pointer good, since a moved vector keeps its elements
// in place; a copy would still point into the original.
struct PickedQuery {
  const Expression* query = nullptr;
  std::vector<std::string> insert_columns;
  std::optional<std::string> insert_table;  // an INSERT without a column list
  std::vector<Expression> owned;            // a query made up for a MERGE source
};

// The last statement that yields a query wins.
PickedQuery pick_lineage_query(const std::vector<Expression>& statements) {
  PickedQuery picked;
  for (auto it = statements.rbegin(); it != statements.rend(); ++it) {
    const Expression& s = *it;
    // Empty expressions are skipped before kind() is asked for.
    if (!s) continue;
    switch (s.kind()) {
      case Kind::Select:
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except:
      case Kind::Subquery:
      case Kind::SetOperation: picked.query = &s; return picked;
      case Kind::Insert: {
        const auto& insert = s.get<Kind::Insert>();
        // The break leaves only the switch, so an INSERT without a query lets the loop go on to
        // the statement before it.
        if (!insert.query) break;
        picked.query = &*insert.query;
        for (const ast::Identifier& c : insert.columns) picked.insert_columns.push_back(c.name);
        // Set only when there is no column list; map_insert_targets uses one or the other, never
        // both.
        if (insert.columns.empty()) picked.insert_table = insert.table.name.name;
        return picked;
      }
      case Kind::CreateView: picked.query = &s.get<Kind::CreateView>().query; return picked;
      case Kind::CreateTable: {
        const auto& create = s.get<Kind::CreateTable>();
        // A CREATE TABLE that only defines columns has no query to trace, so the search moves to
        // earlier statements.
        if (!create.as_select) break;
        picked.query = &*create.as_select;
        return picked;
      }
      case Kind::Merge: {
        const Expression& source = s.get<Kind::Merge>().using_;
        // USING orders o: the table under its alias.
        const Expression& named =
            source && source.is(Kind::Alias) ? source.get<Kind::Alias>().this_ : source;
        // A subquery as the source is already a query, so its inner part is used directly.
        if (named && named.is(Kind::Subquery)) {
          picked.query = &named.get<Kind::Subquery>().this_;
          return picked;
        }
        if (named && named.is(Kind::Table)) {
          // The rows a MERGE reads from a table: every column of it.
          ast::Select select;
          // Builds the equivalent of SELECT * FROM source, so that the tree walk needs no special
          // case for MERGE.
          select.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
          select.from = ast::From{};
          // The clone is taken from source, not from named, so that an alias such as o in USING
          // orders o stays known.
          select.from->expressions.push_back(source.clone());
          picked.owned.push_back(Expression::make<Kind::Select>(std::move(select)));
          // The address is taken after the push and nothing is pushed later, so no reallocation
          // can invalidate it.
          picked.query = &picked.owned.back();
          return picked;
        }
        break;
      }
      default: break;
    }
  }
  return picked;
}

// Places the source a library record names as the query names it (a CTE, derived table, alias,
// catalog table or nothing) on the catalog, through the names of the chosen query and then the
// definitions elsewhere in the text. An empty list adds nothing.
class LibraryNodePlacer {
 public:
  // Keeps references to the search, the scope and the tables, so all three must outlive the
  // placer.
  LibraryNodePlacer(lineage::StatementSearch& search, const lineage::QueryScope& scope,
                    const KnownTables& tables, SqlDialect dialect, bool have_query)
      : search_(search),
        scope_(scope),
        tables_(tables),
        dialect_(dialect),
        have_query_(have_query) {}

  void add(const lineage::LibraryLineageNode& node, ColumnSources& sources) {
    using lineage::LibrarySourceKind;
    // A star the library could not expand: the tree expands what the catalog knows.
    if (node.source_kind == LibrarySourceKind::placeholder) return;
    // Put into the dialect's case so that a record lands under the same key as the output of that
    // name from the tree.
    const std::string output = lineage::normalize_identifier_case(node.output_column, dialect_);
    lineage::KeyList keys = place(node);
    if (!keys.empty()) sources[output].insert(keys.begin(), keys.end());
  }

 private:
  // Tries the readings of a source name from the most local to the most general: CTE, derived
  // table, alias, catalog table, other definitions in the text, and finally the name as it stands.
  // The order matters, because a local name can hide a catalog table of the same name.
  lineage::KeyList place(const lineage::LibraryLineageNode& node) {
    const std::string& table = node.source_table;
    const std::string& column = node.source_column;
    const bool table_node = node.source_kind == lineage::LibrarySourceKind::table;
    // A star keeps the table the library gave it and skips all the lookups below.
    if (node.source_kind == lineage::LibrarySourceKind::star) {
      if (!in_left_branch(table)) return {};
      return {lineage::qualified_column_key(table, column, dialect_)};
    }
    // With no table name there is nothing to look up, so placement rests on the column name alone.
    if (table.empty()) return unqualified(column);
    const auto all_known = [&](const lineage::KeyList& keys) {
      return lineage::all_sources_have_known_table(keys, tables_);
    };
    if (const auto cte = find_cte(table)) {
      // A CTE read in a later branch of a set operation must not name outputs here; those branches
      // are joined by position.
      if (table_node && !in_left_branch(*cte)) return {};
      if (auto keys = search_.through_cte(*cte, column); !keys.empty()) return keys;
      if (table_node) {
        if (!have_query_) return {};
        // This second search is looser, so its answer counts only if every key lies on a catalog
        // table. For a table record the CTE branch always returns, so a catalog table with the
        // CTE's name is not considered.
        auto keys = search_.cte_column(*cte, column);
        return all_known(keys) ? keys : lineage::KeyList{};
      }
    }
    if (const auto derived = find_key(scope_.derived_sources, table)) {
      // The path through the derived table itself is preferred; the search of the statement's
      // sources is the fallback and must end on known tables.
      if (auto keys = search_.through_derived(*derived, column); !keys.empty()) return keys;
      if (auto keys = search_.in_statement_sources(*derived, column); all_known(keys)) return keys;
    }
    if (have_query_) {
      if (const auto alias = find_key(scope_.from_aliases, table)) {
        // find_key returned the map's own spelling, so this exact lookup cannot miss.
        const std::string& value = scope_.from_aliases.find(*alias)->second;
        // The marker says the alias stands for a subquery, so the value is not a table name and
        // the alias itself has to be traced.
        if (value == lineage::kSubqueryMarker) {
          if (auto keys = search_.through_derived(table, column); !keys.empty()) return keys;
          if (table_node)
            if (auto keys = search_.in_statement_sources(table, column); all_known(keys))
              return keys;
        } else if (const auto cte = find_cte(value)) {
          if (auto keys = search_.through_cte(*cte, column); !keys.empty()) return keys;
        } else if (lineage::find_known_table_name(tables_, value)) {
          // The alias stands directly for a catalog table, so the column is keyed on that table
          // instead of the alias.
          return {search_.catalog_key(value, column)};
        }
      }
      // An alias declared inside a CTE's body.
      if (table_node)
        for (const auto& [name, scope] : scope_.cte_scopes) {
          // Scopes are tried in turn and the first one whose alias leads to a result wins; an
          // alias that leads nowhere does not stop the search.
          const auto alias = find_key(scope, table);
          if (!alias) continue;
          const std::string& value = scope.find(*alias)->second;
          if (value == lineage::kSubqueryMarker) continue;
          if (lineage::find_known_table_name(tables_, value))
            return {search_.catalog_key(value, column)};
          if (const auto cte = find_cte(value))
            if (auto keys = search_.through_cte(*cte, column); !keys.empty()) return keys;
        }
    }
    if (table_node && !in_left_branch(table)) return {};
    if (const auto known = lineage::find_known_table_name(tables_, table)) {
      // A column the catalog confirms needs no further search. Otherwise the text may define it,
      // and failing that the key still names the known table.
      if (lineage::table_has_column(tables_, *known, column))
        return {lineage::qualified_column_key(*known, column, dialect_)};
      if (auto keys = search_.column_in_statements(column); !keys.empty()) return keys;
      return {lineage::qualified_column_key(*known, column, dialect_)};
    }
    if (auto keys = search_.table_column_in_statements(table, column); !keys.empty()) return keys;
    // Used only when the owner is unique: if email exists in users alone, x.email becomes a key on
    // users, but with two owners it stays on x.
    if (const auto owners = lineage::tables_with_column(tables_, column); owners.size() == 1)
      return {lineage::qualified_column_key(owners.front(), column, dialect_)};
    return {lineage::qualified_column_key(table, column, dialect_)};
  }

  // A column the library could not tie to a table: every catalog table that has it, those that
  // are not also names of derived tables first.
  lineage::KeyList unqualified(const std::string& column) const {
    // If orders and customers both have the column and orders is also the name of a derived table,
    // only customers is used. If every owner is hidden that way, all of them are used rather than
    // none.
    const auto owners = lineage::tables_with_column(tables_, column);
    std::vector<std::string> preferred;
    for (const std::string& owner : owners)
      if (!find_key(scope_.derived_sources, owner)) preferred.push_back(owner);
    lineage::KeyList keys;
    for (const std::string& owner : preferred.empty() ? owners : preferred)
      keys.push_back(lineage::qualified_column_key(owner, column, dialect_));
    return keys;
  }

  // In a set operation only the first branch's tables name the outputs: the further branches
  // are added by position.
  bool in_left_branch(std::string_view table) const {
    // An empty list of left tables gives nothing to compare with, so it lets every table through.
    const auto& left = scope_.left_branch_tables;
    return !scope_.is_set_operation || left.empty() ||
           std::any_of(left.begin(), left.end(),
                       [&](const std::string& t) { return lineage::ascii_iequal(t, table); });
  }

  // Returns the spelling the scope declares, not the one asked for, because the searches that
  // follow are given that name.
  std::optional<std::string> find_cte(std::string_view name) const {
    for (const std::string& cte : scope_.cte_names)
      if (lineage::ascii_iequal(cte, name)) return cte;
    return std::nullopt;
  }

  // Scans the whole map because a lookup by key would respect case, while these names match
  // without regard to ASCII case. The result is the stored spelling, ready for an exact find.
  template <class Map>
  static std::optional<std::string> find_key(const Map& map, std::string_view name) {
    for (const auto& entry : map)
      if (lineage::ascii_iequal(entry.first, name)) return entry.first;
    return std::nullopt;
  }

  lineage::StatementSearch& search_;
  const lineage::QueryScope& scope_;
  const KnownTables& tables_;
  SqlDialect dialect_;
  bool have_query_;
};

// An INSERT writes its query's outputs into its target columns, by position.
void map_insert_targets(const PickedQuery& picked, const lineage::OutputEntries& entries,
                        const KnownTables& tables, SqlDialect dialect, ColumnSources& sources) {
  // Pointers into entries are enough here, as entries is not changed while they are in use.
  std::vector<const lineage::OutputEntry*> named;
  // A star has no single position, so it is left out of the pairing by position.
  for (const auto& entry : entries)
    if (entry.name != "*" && !entry.name.ends_with(".*")) named.push_back(&entry);
  // For INSERT INTO t (a, b) SELECT x, y the sources of x go to a and those of y to b. The query's
  // own output names disappear, because mapped replaces sources as a whole.
  if (!picked.insert_columns.empty()) {
    ColumnSources mapped;
    for (std::size_t i = 0; i < picked.insert_columns.size(); ++i) {
      const std::string target =
          lineage::normalize_identifier_case(picked.insert_columns[i], dialect);
      KeySet& keys = mapped[target];
      if (i < named.size()) keys.insert(named[i]->keys.begin(), named[i]->keys.end());
      // A target beyond the last output, or paired with an output without sources, is removed
      // again so that no empty entry stays behind.
      if (keys.empty()) mapped.erase(target);
    }
    sources = std::move(mapped);
    return;
  }
  if (!picked.insert_table) return;
  // The name is wrapped as a quoted key with a filler column so that key_table can extract the
  // table part as it does for source keys.
  const auto known = lineage::find_known_table_name(
      tables, *lineage::key_table("\"" + *picked.insert_table + "\".x"));
  if (!known) return;
  std::vector<std::string> columns;
  for (const std::string& c : tables.find(*known)->second)
    columns.push_back(lineage::normalize_identifier_case(c, dialect));
  // Without a column list the filter goes by name, and only when there are more outputs than table
  // columns. With 3 columns and 5 outputs, the outputs not named like a column are dropped; with 3
  // outputs nothing changes.
  if (columns.empty() || columns.size() >= sources.size()) return;
  std::erase_if(sources, [&](const auto& entry) {
    return std::find(columns.begin(), columns.end(), entry.first) == columns.end();
  });
}

// A source on a table the catalog lacks (not a CTE, which the tree traced already) whose column
// only one catalog table has is placed on that table.
void place_on_only_catalog_table(ColumnSources& sources, const KnownTables& tables,
                                 const std::vector<std::string>& cte_names, SqlDialect dialect) {
  for (auto& [name, keys] : sources) {
    // Elements of a set cannot be changed in place, so a new one is filled. Two keys that end up
    // on the same column merge into one.
    KeySet placed;
    for (const std::string& key : keys) {
      const auto table = lineage::key_table(key);
      if (table && !lineage::find_known_table_name(tables, *table) &&
          std::none_of(cte_names.begin(), cte_names.end(), [&](const std::string& cte) {
            return lineage::ascii_iequal(cte, *table);
          })) {
        const std::string column(lineage::trim_quotes(lineage::split(key, ".").back()));
        if (const auto owners = lineage::tables_with_column(tables, column); owners.size() == 1) {
          placed.insert(lineage::qualified_column_key(owners.front(), column, dialect));
          // Skips the insert below, so the replaced key does not survive beside its new form.
          continue;
        }
      }
      placed.insert(key);
    }
    keys = std::move(placed);
  }
}

// One source on a catalog table is enough; the other sources of that output may be unknown.
bool has_known_table_source(const KeySet& keys, const KnownTables& tables) {
  for (const std::string& key : keys)
    if (const auto table = lineage::key_table(key);
        table && lineage::find_known_table_name(tables, *table))
      return true;
  return false;
}

// What the library adds to one edge: the steps from source to output and the kind of lens.
struct Lens {
  std::vector<LineageStep> steps;
  LensType type;
};

// Runs the SQL library first, then walks the syntax tree for the outputs and uses the library's
// records for what the tree could not place. The collected keys are then moved to catalog tables,
// filtered, shortened and qualified, in that order, before edges are built from them. The
// library's steps and lens are attached last, by exact match of output and key, so both sides must
// go through the same naming.
Result<ColumnLineageResult> resolve_complete_lineage(
    std::string_view sql, const LineageSchema& schema, SqlDialect dialect,
    const std::optional<std::string>& default_database,
    const std::optional<std::string>& default_schema) {
  const std::string text = strip_sql_comments(sql);
  auto library = lineage::run_library_lineage(text, dialect);
  // A failure of the library ends the run, even if the parser could have read the text.
  if (!library) return std::unexpected(library.error());
  const KnownTables tables = lineage::known_tables_of(schema);

  // The parse, the tree walk and the searches of the text recurse with the query's nesting.
  ColumnSources sources;
  // Declared outside the lambda because the scope it is copied from ends with the lambda, while
  // the placement step below still needs the names.
  std::vector<std::string> cte_names;
  // Results leave through the captured sources and cte_names; the statements, and everything that
  // points into them, stay inside.
  auto walked = general_parser::run_on_big_stack("lineage-tree", [&] {
    const std::vector<Expression> statements = parse_for_lineage(text, dialect);
    const PickedQuery picked = pick_lineage_query(statements);
    const lineage::QueryScope scope = lineage::query_scope_of(picked.query);
    lineage::StatementSearch search(statements, picked.query, scope, tables, dialect);
    LibraryNodePlacer placer(search, scope, tables, dialect, picked.query != nullptr);
    // Without a tree the library's reading is all there is.
    if (!picked.query) {
      for (const auto& node : library->nodes) placer.add(node, sources);
      return;
    }
    cte_names = scope.cte_names;
    lineage::OutputEntries entries = lineage::tree_query_lineage(*picked.query, tables, dialect);
    // A star whose tables' columns nobody knows stands for no output.
    std::erase_if(entries, lineage::is_star_placeholder);
    for (const auto& entry : entries)
      if (!entry.keys.empty()) sources[entry.name].insert(entry.keys.begin(), entry.keys.end());
    // Gathered before the INSERT mapping, which can rename or remove outputs and would make placed
    // ones look missing.
    std::set<std::string> unplaced;  // outputs of the tree without a source
    for (const auto& entry : entries)
      if (!sources.contains(entry.name)) unplaced.insert(entry.name);
    map_insert_targets(picked, entries, tables, dialect, sources);
    // The library still names the outputs the tree could not place (a column no known table
    // has, the outputs of another statement: the tree reads the last query of the text, the
    // library the first).
    const bool several_statements = statements.size() > 1;
    // Collected apart from sources on purpose. If the first record of an output went straight into
    // sources, the contains test would reject its further records and lose their keys.
    ColumnSources others;
    for (const auto& node : library->nodes) {
      const std::string output = lineage::normalize_identifier_case(node.output_column, dialect);
      if (node.source_kind != lineage::LibrarySourceKind::star && !sources.contains(output) &&
          (several_statements || unplaced.contains(output)))
        placer.add(node, others);
    }
    // merge takes over only names that sources lacks, so what the tree found is not overwritten.
    sources.merge(others);
    lineage::prune_intermediate_sources(sources, lineage::intermediate_names_of(*picked.query),
                                        tables);
  });
  if (!walked) return error(std::move(walked.error()));

  // With an empty catalog no table is known, and the filter below would remove every output.
  if (!tables.empty()) {
    // Has to run before the filter, as it can move a source onto a catalog table and so save its
    // output from removal.
    place_on_only_catalog_table(sources, tables, cte_names, dialect);
    std::erase_if(sources,
                  [&](const auto& entry) { return !has_known_table_source(entry.second, tables); });
  }
  lineage::shorten_source_keys(sources, tables, dialect);

  const bool qualify = default_database || default_schema;
  std::set<std::string> source_tables;
  // The tables read, from the keys before they are qualified with the defaults.
  for (const auto& [name, keys] : sources)
    for (const std::string& key : keys) {
      const auto parts = lineage::split(key, ".");
      // A bare column has no table part, so it adds nothing to the tables read.
      if (parts.size() < 2) continue;
      const auto known =
          lineage::find_known_table_name(tables, lineage::trim_quotes(parts[parts.size() - 2]));
      if (!known) continue;
      // A key of two parts, such as users.email, gives the catalog's spelling of the table. A
      // longer key gives what key_table extracts, so that its qualifiers are not lost.
      source_tables.insert(parts.size() == 2 ? *known : *lineage::key_table(key));
    }
  // Each key is rebuilt with the defaults only after the tables were gathered, since that step
  // tells short keys from longer ones by their number of parts.
  if (qualify) {
    for (auto& [name, keys] : sources) {
      KeySet qualified;
      for (const std::string& key : keys)
        qualified.insert(
            lineage::qualify_table_name(default_database, default_schema, dialect, key));
      keys = std::move(qualified);
    }
  }

  // Keyed by output and source key together, because one source can reach several outputs through
  // different steps.
  std::map<std::pair<std::string, std::string>, Lens> lens_table;
  for (const auto& node : library->nodes) {
    if (node.source_kind != lineage::LibrarySourceKind::table) continue;
    // Only a source the library itself named so gets its steps and lens.
    std::string key = lineage::qualified_column_key(node.source_table, node.source_column, dialect);
    // Must repeat what was done to the keys in sources; otherwise the lookup below finds nothing
    // once a default is set.
    if (qualify) key = lineage::qualify_table_name(default_database, default_schema, dialect, key);
    // If the library records the same pair twice, the later record replaces the earlier one.
    lens_table.insert_or_assign(
        {lineage::normalize_identifier_case(node.output_column, dialect), key},
        Lens{node.steps, node.lens_type});
  }

  ColumnLineageResult result;
  // A guess of four sources per output to spare reallocations; it is no limit.
  result.column_lineage.reserve(sources.size() * 4);
  for (const auto& [name, keys] : sources) {
    std::vector<std::string> list(keys.begin(), keys.end());
    for (const std::string& key : list) {
      LineageEdge edge{.source = key, .target = name};
      // An edge without a matching record keeps the default lens, as with sources that were found
      // only through the tree.
      if (auto lens = lens_table.find({name, key}); lens != lens_table.end()) {
        edge.lens_type = lens->second.type;
        edge.lens_code = std::move(lens->second.steps);
        // The steps were moved out just above, so the emptied record is removed. Keys are unique
        // within an output, so no later edge asks for it.
        lens_table.erase(lens);
      }
      result.column_lineage.push_back(std::move(edge));
    }
    // The list is moved only now, after the loop above has copied its keys into the edges.
    result.column_dict.emplace(name, std::move(list));
  }
  if (qualify) {
    std::set<std::string> qualified;
    for (const std::string& table : source_tables) {
      // A name that contains a dot already carries a qualifier and is kept, so the defaults are
      // not put in front twice.
      if (table.find('.') != std::string::npos) {
        qualified.insert(table);
        continue;
      }
      std::string name;
      // Adds the defaults that are set, database first. With both, users becomes
      // database.schema.users; with a schema alone, schema.users.
      for (const auto* part : {&default_database, &default_schema})
        if (*part) name += lineage::normalize_identifier_case(**part, dialect) + ".";
      qualified.insert(name + table);
    }
    source_tables = std::move(qualified);
  }
  result.source_tables.assign(source_tables.begin(), source_tables.end());
  // Errors the library reports beside its records do not fail the run; they travel with the
  // result.
  for (const auto& e : library->errors) result.errors.push_back(e.message);
  result.default_database = default_database;
  result.default_schema = default_schema;
  return result;
}

}  // namespace

// Public entry point: unpacks the options, leaves the work to resolve_complete_lineage and adds
// the depth to the result.
Result<ColumnLineageResult> compute_column_lineage(std::string_view sql, SqlDialect dialect,
                                                   const LineageSchema& schema,
                                                   const std::optional<LineageOptions>& options) {
  // Absent options behave like default-constructed ones.
  const LineageOptions run = options.value_or(LineageOptions{});
  auto result =
      resolve_complete_lineage(sql, schema, dialect, run.default_database, run.default_schema);
  if (!result) return result;
  // The depth is only recorded in the result and does not limit how far sources are traced here.
  result->depth = run.depth;
  return result;
}

}  // namespace quenlith
