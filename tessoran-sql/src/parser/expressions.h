// Free helpers of the expression parser that other parsing code shares: the fixed name sets,
// data types by name and as short text, and small conversions of parsed nodes. The expression
// routines themselves are members of `Parser` (parser.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/expression.h"
#include "parser/parser.h"
#include "parser/token_text.h"

namespace tessoran {

namespace ast {
struct DataType;
struct Identifier;
struct StructField;
}  // namespace ast

// One window-frame bound and the PRECEDING/FOLLOWING keyword as written (absent for CURRENT
// ROW and for a bare value).
struct FrameBound {
  ast::WindowFrameBound bound;
  std::optional<std::string> side_text;
};

// Teradata's data attributes after a value: "(" followed by FORMAT or TITLE, never a call.
bool check_teradata_attributes(const Parser& p);
// Teradata's "(NAMED name)" after a select item, the old spelling of AS name.
bool check_teradata_name(const Parser& p);
// Teradata's conversion "(type)" or "(type, FORMAT 'x')", written apart from what it converts
// (f(DATE) stays a call); the cursor is left where it was.
bool check_teradata_conversion(Parser& p);
// Every attribute group `(FORMAT 'f' [, TITLE 't'] ...)` after `operand`, each wrapping it.
Result<ast::Expression> parse_teradata_attributes(Parser& p, ast::Expression operand);
// Teradata's UPPERCASE (UC) attribute after a type in CAST, consumed when there.
bool match_uppercase_attribute(Parser& p);
// UPPER of `operand`: what the UPPERCASE attribute makes of a value.
ast::Expression upper_case(ast::Expression operand);
// Teradata's (CASESPECIFIC) or (NOT CASESPECIFIC) on `operand`; `kind` is one of the two.
ast::Expression case_specific(ast::Kind kind, ast::Expression operand);

// True where a string after a select item names it without AS (`SELECT a 'total'`); where two
// strings in a row are not one string (T-SQL, SQLite) the second names the first.
bool string_alias_without_as(const Parser& p);
bool adjacent_strings_concatenate(const Parser& p);

// True for the upper-case names of functions written without parentheses (CURRENT_DATE, NOW).
bool is_no_paren_function(std::string_view upper_name);
// True for the upper-case names that make a generic call an aggregate (SUM, LISTAGG, ...).
bool is_generic_aggregate_name(std::string_view upper_name);

// The data type named by a simple type name (INT, TEXT, ...); other names give `Custom`.
ast::DataType data_type_from_name(std::string_view name);
// The type of a number written with a type suffix (10::BIGINT): the exact spellings SMALLINT,
// TINYINT, DECIMAL, FLOAT, BIGINT and DOUBLE, any other text as `Custom`.
ast::DataType number_suffix_type(std::string_view type_text);
// Short SQL text of a data type for statements that keep a type as text; a type without a fixed
// spelling keeps `written`, its text in the source.
std::string data_type_to_text(const ast::DataType& type, std::string_view written);
std::string data_type_to_text_shallow(const ast::DataType& type, std::string_view written);
// The (name, type) pairs of a field list.
std::vector<std::pair<std::string, ast::DataType>> data_type_collect_fields(
    std::vector<ast::StructField> fields);

// Lambda parameters from tuple items: identifiers as they are, column names; others dropped.
std::vector<ast::Identifier> parser_collect_identifiers(std::vector<ast::Expression> items);
// A simple expression (literal, name, column, call of those) rendered as text; "?" otherwise.
std::string simple_expression_text(const ast::Expression& expression);

// Parses the whole text with the default tokenizer settings and no dialect.
Result<std::vector<ast::Expression>> parse_sql_generic(std::string_view sql);
// Parses the whole text with the settings and grammar of one dialect.
Result<std::vector<ast::Expression>> parse_sql_in_dialect(std::string_view sql,
                                                          DialectType dialect);

}  // namespace tessoran
