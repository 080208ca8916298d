#pragma once
// Searches of the syntax tree for where one column is defined: through the tables a CTE or a
// derived table reads, in the SELECT item of a CTE that defines it, in a derived table found by
// its alias anywhere in the text, or in any query of the text. They place the sources the SQL
// library's records name by a CTE, alias or derived table of the text.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "lineage/names.h"

namespace quenlith::lineage {

// One column an expression reads: `name`, perhaps of `qualifier`.
struct ColumnMention {
  std::string name;
  std::optional<std::string> qualifier;
};

// The columns an expression reads, in walk order. Subqueries and EXISTS are not entered (of
// x IN (subquery) only x counts); without `window_parts` PARTITION BY and ORDER BY of windows are
// left out.
std::vector<ColumnMention> collect_column_mentions(const tessoran::ast::Expression& e,
                                                   bool window_parts);

using KeyList = std::vector<std::string>;
// A name a SELECT may qualify columns with (an alias, or a named table's own name) to the
// table it stands for; a derived table stands for `kSubqueryMarker`.
using FromScope = std::map<std::string, std::string, std::less<>>;
// A CTE or derived-table name to the tables its query reads.
using TableLists = std::map<std::string, std::vector<std::string>, std::less<>>;

inline constexpr std::string_view kSubqueryMarker = "__subquery__";

// What the searches know of the chosen query.
struct QueryScope {
  std::vector<std::string> cte_names;
  TableLists cte_tables;  // with CTEs read by other CTEs replaced by what those read
  FromScope from_aliases;
  TableLists derived_sources;  // of the query body and of every CTE body
  std::map<std::string, FromScope, std::less<>> cte_scopes;
  std::vector<std::string> left_branch_tables;  // a set operation's first operand
  bool is_set_operation = false;
};

// `query` may be null: an empty scope.
QueryScope query_scope_of(const tessoran::ast::Expression* query);

class StatementSearch {
 public:
  // `statements`, `query` (may be null) and `tables` must outlive the search.
  StatementSearch(const std::vector<tessoran::ast::Expression>& statements,
                  const tessoran::ast::Expression* query, const QueryScope& scope,
                  const KnownTables& tables, SqlDialect dialect);

  // Through the tables the CTE reads (and the CTEs among them): the first that lists the column.
  // A column none of them lists is computed by the CTE: `cte_column` finds its sources.
  KeyList through_cte(std::string_view cte, std::string_view column);
  // Through the tables a derived table reads (and the derived tables among them).
  KeyList through_derived(std::string_view alias, std::string_view column);
  // The sources of the SELECT item of the query's CTE that defines the column.
  KeyList cte_column(std::string_view cte, std::string_view column);
  // The sources of the item defining the column in the first derived table of the text with
  // that alias (an empty list when that derived table does not define it).
  KeyList in_statement_sources(std::string_view source, std::string_view column);
  // The first definition of the column found in the CTEs and bodies of the text's queries.
  KeyList column_in_statements(std::string_view column);
  // The column as a CTE or derived table of that name in the text's queries defines it.
  KeyList table_column_in_statements(std::string_view table, std::string_view column);

  // The key of `column` in `table`, on the catalog's name when it knows the table.
  std::string catalog_key(std::string_view table, std::string_view column) const;
  // Resolves one mention in a FROM scope through the catalog, the CTEs and derived tables;
  // `strict`: a qualifier the scope lacks gives nothing (else the key of the qualifier).
  KeyList resolve_in_scope(const ColumnMention& mention, const FromScope& scope, bool strict);

 private:
  KeyList through_cte_at(std::string_view cte, std::string_view column, unsigned depth);
  KeyList through_derived_at(std::string_view alias, std::string_view column, unsigned depth);
  KeyList column_in_body(const tessoran::ast::Expression& body, std::string_view column,
                         unsigned depth);
  KeyList select_item_sources(const tessoran::ast::Expression& e, const FromScope& scope,
                              const tessoran::ast::Select& select, unsigned depth);
  KeyList in_derived_tables(const tessoran::ast::Expression& body, std::string_view table,
                            std::string_view column);
  std::optional<KeyList> statement_source_in_item(const tessoran::ast::Expression& item,
                                                  std::string_view source, std::string_view column,
                                                  unsigned depth);
  std::optional<KeyList> statement_source_in_body(const tessoran::ast::Expression& body,
                                                  std::string_view source, std::string_view column,
                                                  unsigned depth);
  std::vector<const tessoran::ast::Expression*> counted_queries() const;

  const std::vector<tessoran::ast::Expression>& statements_;
  const tessoran::ast::Expression* query_;
  const QueryScope& scope_;
  const KnownTables& tables_;
  SqlDialect dialect_;
  // The least depth at which a CTE or derived name gave nothing: deeper asks give nothing too.
  std::map<std::string, unsigned, std::less<>> cte_misses_;
  std::map<std::string, unsigned, std::less<>> derived_misses_;
};

}  // namespace quenlith::lineage
