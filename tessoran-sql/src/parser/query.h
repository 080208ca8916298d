// Queries and function calls.
//
// The readers of a query: the SELECT block and its clauses, the projection, FROM items with their
// suffixes and aliases, joins, set operations, ORDER BY and FETCH, grouping, sampling, PIVOT and
// UNPIVOT, MATCH_RECOGNIZE, table functions, FROM-first queries, WITH and VALUES; and the
// function-call parser that maps function names to typed nodes. All of them are free functions
// over the shared `Parser` cursor and follow its conventions (parser.h): a `Result` carries the
// node or the error, an optional result is empty when the construct does not start here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "parser/parser.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct Connect;
struct Model;
struct Join;
struct LateralView;
struct OrderBy;
struct Ordered;
struct Fetch;
struct GroupBy;
struct NamedWindow;
struct Sample;
struct Lock;
struct TableRef;
struct With;
}  // namespace ast

// ---- Entry points -----------------------------------------------------------------------------

// A full query at the cursor: SELECT, WITH ..., VALUES, a FROM-first query or a parenthesised
// query, with the set operations and the query tail that follow it.
Result<ast::Expression> parse_select_or_query(Parser& p);

// The call of `name` (as written; `upper_name` is its upper-cased form) whose opening parenthesis
// has just been consumed: a typed node for the names with a form of their own, otherwise the
// generic call. Reads up to and including the closing parenthesis.
Result<ast::Expression> parse_function_call(Parser& p, std::string name,
                                            std::string_view upper_name, bool quoted);

// ---- The SELECT block -------------------------------------------------------------------------

// One SELECT block at a `Select` token, followed by its set operations.
Result<ast::Expression> parse_select(Parser& p);
// The same block without the set operations that may follow it.
Result<ast::Expression> parse_select_block(Parser& p);
// The select list: items with their aliases, stars with their modifiers.
Result<std::vector<ast::Expression>> parse_projection(Parser& p);
// The modifiers after `*` (EXCEPT/EXCLUDE, REPLACE, RENAME), building the `Star`.
Result<ast::Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> table,
                                             std::vector<std::string> trailing_comments);
// A query that begins with FROM, followed by its set operations.
Result<ast::Expression> parse_from_first_query(Parser& p);
// The same query without the set operations that may follow it.
Result<ast::Expression> parse_from_first_block(Parser& p);
// DISTRIBUTE BY items: plain expressions.
Result<std::vector<ast::Expression>> parse_plain_expression_list(Parser& p);
// CLUSTER BY items: expressions with ASC or DESC.
Result<std::vector<ast::Ordered>> parse_sorted_column_list(Parser& p);
// WINDOW definitions, after the WINDOW keyword.
Result<std::vector<ast::NamedWindow>> parse_named_window(Parser& p);
// The SEARCH or CYCLE clause after a recursive WITH list.
Result<ast::OptExpr> parse_recursive_with_search(Parser& p);
// The sampling clause at the end of a query block.
Result<std::optional<ast::Sample>> parse_query_sample(Parser& p);
// Row-locking clauses and the options of FOR XML or FOR JSON, into `select`.
Result<void> parse_for_clause(Parser& p, ast::Select& select);
// The body of GROUP BY after the two keywords.
Result<ast::GroupBy> parse_group_by(Parser& p);
// The inside of GROUPING SETS ( ... ), without the closing parenthesis.
Result<std::vector<ast::Expression>> parse_grouping_sets(Parser& p);

// ---- Set operations ---------------------------------------------------------------------------

// UNION / INTERSECT / EXCEPT after `left`, or `left` unchanged.
Result<ast::Expression> parse_set_operations(Parser& p, ast::Expression left);

// ---- ORDER BY and FETCH -----------------------------------------------------------------------

// Sort keys after ORDER BY (or ORDER SIBLINGS BY when `siblings`).
Result<ast::OrderBy> parse_order_by_list(Parser& p, bool siblings);
// One sort key; empty when the key expression does not parse.
Result<std::optional<ast::Ordered>> parse_ordered_item(Parser& p);
// An optional ORDER [BY] clause as an `OrderBy` node.
Result<ast::OptExpr> parse_order_by_clause(Parser& p);
// expression [ASC | DESC] [NULLS FIRST | LAST], ...
Result<std::vector<ast::Ordered>> parse_ordered_list(Parser& p);
// The body of FETCH after the FETCH keyword.
Result<ast::Fetch> parse_fetch(Parser& p);
// Whether a row count of FETCH may begin at the current token: not the end, ROW(S), ONLY, WITH,
// PERCENT, ALL nor a word that begins or joins a clause. LIMIT takes the same counts, since
// targets without LIMIT write its count after FETCH.
bool at_row_count(const Parser& p);

// ---- FROM items -------------------------------------------------------------------------------

Result<ast::Expression> parse_table_factor(Parser& p);
Result<std::vector<ast::Expression>> parse_table_factor_list(Parser& p);
Result<std::pair<ast::Expression, std::vector<ast::Join>>> parse_table_with_joins(Parser& p);
// A (possibly qualified) table or object name, or IDENTIFIER(...).
Result<ast::TableRef> parse_table_name(Parser& p);
// alias [(name type, ...)] as a `TableAlias` node.
Result<ast::Expression> parse_table_alias_columns(Parser& p);
// WITH (hints) or USE/IGNORE/FORCE INDEX hints, as a `Tuple`.
Result<ast::OptExpr> parse_table_hints(Parser& p);
// AT | BEFORE | END (kind => value); empty (cursor restored) when it does not fit.
ast::OptExpr parse_historical_data(Parser& p);
Result<std::optional<ast::Sample>> parse_table_sample(Parser& p);
// After Teradata's SAMPLE: [WITH REPLACEMENT] [RANDOMIZED ALLOCATION] n, ... (a whole number
// counts rows, a fraction is a share).
Result<ast::Sample> parse_teradata_sample(Parser& p);
// The keyword kinds that may stand as an implicit alias. LIMIT and OFFSET (hive, spark) qualify
// only when no count follows them.
bool check_implicit_alias_keyword(const Parser& p);
bool check_unpivot_clause_start(const Parser& p);
bool check_column_def_start(const Parser& p);
// After "(": the column definitions of a function returning records, AS q(a text, b int); the
// factor becomes a `Tuple` of itself and a `TableAlias` holding them.
Result<void> parse_column_definition_alias(Parser& p, ast::Expression& factor,
                                           ast::Identifier alias);

// ---- Joins ------------------------------------------------------------------------------------

Result<std::vector<ast::Join>> parse_join(Parser& p);
Result<std::vector<ast::LateralView>> parse_lateral_view(Parser& p);
Result<std::vector<ast::Identifier>> parse_dotted_identifier_list(Parser& p);

// ---- PIVOT, UNPIVOT, MATCH_RECOGNIZE ----------------------------------------------------------

Result<ast::Expression> parse_pivot_clause(Parser& p, ast::Expression subject);
Result<ast::Expression> parse_unpivot_clause(Parser& p, ast::Expression subject);
Result<ast::OptExpr> parse_unpivot_columns(Parser& p);
Result<ast::Expression> parse_match_recognize(Parser& p, ast::OptExpr subject);

// ---- Statement-level query pieces -------------------------------------------------------------

// WITH list and the statement it belongs to.
Result<ast::Expression> parse_with(Parser& p);
// VALUES rows [alias], followed by set operations.
Result<ast::Expression> parse_values(Parser& p);
// VALUES rows [alias] alone.
Result<ast::Expression> parse_values_block(Parser& p);
// The items of one parenthesised VALUES row.
Result<std::vector<ast::Expression>> parse_values_item(Parser& p);
// ORDER BY / LIMIT / ... written after a parenthesised statement.
Result<ast::Expression> apply_paren_query_modifiers(Parser& p, ast::Expression query);
// START WITH / CONNECT BY.
Result<std::optional<ast::Connect>> parse_connect_by(Parser& p);
// Oracle's MODEL clause, and whether one starts here (MODEL is a name elsewhere).
bool starts_model_clause(const Parser& p);
Result<std::optional<ast::Model>> parse_model_clause(Parser& p);
// CHANGES (INFORMATION => ...) AT (...) END (...).
Result<ast::OptExpr> parse_changes(Parser& p);
// Teradata LOCKING clause and statement.
Result<ast::OptExpr> parse_locking(Parser& p);
Result<ast::Expression> parse_locking_statement(Parser& p);
// One column of XMLTABLE / JSON_TABLE and similar lists: name [type] [constraints].
Result<ast::OptExpr> parse_table_function_column(Parser& p);
// ( condition ), never an error.
ast::OptExpr parse_wrapped_condition(Parser& p);

}  // namespace tessoran
