#pragma once
// What the lint rules share: the parsed text, placing a finding on a line, and read-only views
// that present the SQL library's tree in the terms the rules are written in (top-level queries,
// FROM items with their joins, column references, function calls, subquery expressions).
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/all.h"
#include "ast/queries.h"
#include "quenlith/schema/model.h"
#include "tessoran/token.h"

namespace quenlith::lint {

using tessoran::ast::Expression;
using tessoran::ast::Join;
using tessoran::ast::Kind;
using tessoran::ast::Select;

// The statements of the text read in the generic dialect, or the parser's error text; `tokens`
// receives the tokens they were read from. Parses on the calling thread: call it on a big-stack
// thread.
std::expected<std::vector<Expression>, std::string> parse_statements_generic(
    std::string_view sql, tessoran::TokenList* tokens = nullptr);

// True when the text has a semicolon that ends no statement (leading, or right after another);
// the rules' parse drops those, the SQL library's own parse refuses them. A text whose only
// semicolon ends it counts as without one (after comments alone it ends no statement, but then
// there is no statement to tag either).
bool has_stray_semicolon(std::string_view sql);

// Byte offset of the first occurrence of the keyword, compared without regard to case (both
// upper-cased, plain substring search, no word boundaries); none when absent.
std::optional<std::size_t> find_keyword_offset(std::string_view upper_sql,
                                               std::string_view keyword);
// 1 plus the newline bytes before the offset (the offset limited to the text's length).
std::uint64_t offset_to_line(std::string_view sql, std::size_t offset);

// ---- queries ------------------------------------------------------------------------------------

// The statement is a query: a SELECT, a set operation or a parenthesised query.
bool is_query(const Expression& statement);
// A parenthesised query in query position: the query inside; nullptr otherwise.
const Expression* parenthesised_query(const Expression& e);
// Calls `on_select` for every SELECT of a query body: through parenthesised queries, left then
// right side of set operations; any other body ends the walk.
void walk_query_body(const Expression& body, const std::function<void(const Select&)>& on_select);

using tessoran::ast::with_clause;
// The query of a subquery expression or derived table (the Subquery's inner node).
const Expression* subquery_query(const Expression& e);
// ORDER BY and LIMIT of a (sub)query, looking at the subquery wrapper and the query inside.
bool query_has_order_by(const Expression& subquery);
bool query_has_limit(const Expression& subquery);

// ---- FROM items ---------------------------------------------------------------------------------

// One item of a FROM list with the joins written after it.
struct FromItem {
  const Expression* relation;
  std::vector<const Join*> joins;
};
std::vector<FromItem> from_items(const Select& select);
// The relations of a SELECT in order: each FROM item, then the items joined to it.
std::vector<const Expression*> relations(const Select& select);

// A named table's reference; nullptr for derived tables, table functions and the like.
const tessoran::ast::TableRef* named_table(const Expression& relation);
// A derived table's subquery node; nullptr for anything else.
const Expression* derived_table(const Expression& relation);
// Dotted name of a named table, quoted parts in double quotes; none for other relations.
std::optional<std::string> from_item_table_name(const Expression& relation);
std::vector<std::string> collect_from_item_names(const std::vector<FromItem>& items);

// A join whose kind carries a condition (not CROSS, APPLY, ASOF, comma or array joins).
bool is_conditioned_join(const Join& join);
bool has_join_condition(const Join& join);  // ON, USING or NATURAL

// The name map of a SELECT: (key, table) pairs, lower-cased; a table with an alias gives two.
using NameMap = std::vector<std::pair<std::string, std::string>>;
NameMap build_table_alias_map(const Select& select);
std::vector<std::string> tables_for_qualifier(const NameMap& map, std::string_view qualifier);

// ---- expressions --------------------------------------------------------------------------------

const Expression& unparen(const Expression& e);
// The parts of a column reference (a name, or a dotted name of two or more parts), unquoted.
std::optional<std::vector<std::string>> column_reference_parts(const Expression& e);
bool is_column_reference(const Expression& e);
bool is_comparison(Kind kind);  // =, <>, <, >, <=, >=
// "=", "<>", "<", ">", "<=" or ">=".
std::string_view comparison_text(Kind kind);

// A LIKE or ILIKE, negated or not (NOT a LIKE b is read as NOT LIKE); its LikeOp record.
const tessoran::ast::LikeOp* like_operation(const Expression& e);
// The subquery node of an EXISTS or NOT EXISTS.
const Expression* exists_subquery(const Expression& e);
// The subquery node of IN (subquery) or NOT IN (subquery).
const Expression* in_subquery(const Expression& e);
// A scalar subquery standing as an expression.
const Expression* scalar_subquery(const Expression& e);

// Parentheses looked through; binary operations examined and then descended into, left operand
// first; every other form is examined and ends the descent.
void binary_descent(const Expression& root, const std::function<void(const Expression&)>& examine);

// A function call as the rules see it: its name upper-cased and its arguments.
struct CallView {
  std::string name_upper;
  std::vector<const Expression*> args;
  bool plain_arguments = true;  // written with a parenthesised argument list
};
std::optional<CallView> call_of(const Expression& e);
std::optional<std::string> function_name_upper(const Expression& e);
bool function_wraps_column(const Expression& e);

// The SQL text of a node as the generic printer writes it; empty when it cannot be written.
std::string print_sql(const Expression& e);

std::vector<std::string> collect_where_columns(const Expression& e);

// ---- schema -------------------------------------------------------------------------------------

// The schema column a reference of one or two parts names, through the name map; nullptr when
// the schema does not describe it.
const schema::ColumnDef* resolve_column(const std::vector<std::string>& parts,
                                        const SchemaDefinition& schema, const NameMap& map);
std::optional<std::string> resolve_column_type(const std::vector<std::string>& parts,
                                               const SchemaDefinition& schema, const NameMap& map);
std::string_view type_category(std::string_view type_text);

// Lower-cases ASCII letters only.
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace quenlith::lint
