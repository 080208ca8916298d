#pragma once
// The settings that make the SQL generator write a tree in the manner of one dialect. Default
// member values are the default settings, which are also the generic dialect's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tessoran/dialect_type.h"

namespace tessoran {

enum class FunctionNameCase : uint8_t { Upper, Lower, AsIs };

struct GeneratorConfig {
  // Texts and characters.
  std::string indent = "  ";               // one level of pretty-printed indentation
  char32_t identifier_quote_start = U'"';  // opens a quoted identifier
  char32_t identifier_quote_end = U'"';    // closes it; escaped inside the name
  char32_t identifier_quote = U'"';        // both sides of a quoted method name
  uint64_t max_text_width = 80;            // pretty output breaks longer lists
  std::string_view sample_seed_keyword = "SEED";
  std::string_view table_sample_keyword = "TABLESAMPLE";
  std::string_view json_key_value_separator = ":";  // "," lists keys and values as arguments
  std::string_view insert_overwrite_keyword = " OVERWRITE TABLE";
  std::string_view properties_keyword = "WITH";   // before a parenthesised option list
  std::string_view struct_field_separator = " ";  // between a struct field's name and type
  // The call of SUBSTRING(s, start, length) in the comma form.
  std::string_view substring_comma_name = "SUBSTRING";

  // Switches.
  bool pretty = false;
  bool uppercase_keywords = true;
  bool lowercase_unquoted_identifiers = false;
  // A name beginning with a digit needs no quotes (settings without a dialect never quote it).
  bool digit_start_names_unquoted = false;
  bool quote_all_identifiers = false;
  // A bare name may hold "#" (`#temp`); elsewhere "#" begins a comment or an operator.
  bool hash_in_names = false;
  bool null_treatment_in_parens = false;  // IGNORE/RESPECT NULLS inside the call's parentheses
  bool fold_limit_constants = false;      // LIMIT/OFFSET constant expressions as their value
  bool plural_interval_units = true;
  bool sample_size_in_parens = true;
  bool sample_before_alias = false;
  bool multi_arg_count_distinct = true;    // clear: several arguments become one CASE
  bool quantifier_paren_unspaced = false;  // ANY( / ALL( rather than ANY ( / ALL (
  bool named_window_clause = true;         // SELECT's named WINDOW definitions are written
  bool write_row_locks = true;             // FOR UPDATE / FOR SHARE clauses are written
  bool alias_column_lists = true;          // a table alias may carry its column list
  bool table_alias_as = true;              // AS may stand before a table's alias
  // Every subquery in FROM needs a name; one without is given a name no other in its query uses.
  bool derived_tables_named = false;
  // GROUP BY keys WITH ROLLUP / WITH CUBE reads; clear: ROLLUP (keys) / CUBE (keys).
  bool rollup_suffix = true;
  bool join_hints = true;
  bool outer_join_marks = false;       // " (+)" after an outer-join marked side
  bool add_column_keyword = true;      // ADD COLUMN rather than ADD
  bool table_copy_keyword = true;      // COPY rather than CLONE for a copying clone
  bool tz_spelled_out = false;         // TIMESTAMP ... WITH TIME ZONE rather than TIMESTAMPTZ
  bool unnest_with_ordinality = true;  // clear: WITH OFFSET
  bool lowercase_frame_keywords = false;
  bool expand_single_bound_frames = false;  // start-only frames as BETWEEN start AND CURRENT ROW
  bool matched_by_source = true;            // " BY SOURCE" after MATCHED in MERGE
  bool function_body_as = true;             // AS before a CREATE FUNCTION body
  bool parameter_default_equals = false;    // " = " rather than " DEFAULT " for parameter defaults
  bool computed_column_data_type = true;    // a computed column keeps its data type
  bool pivot_string_alias_as_name = true;
  bool struct_literal_braces = false;
  bool substring_from_for = true;  // SUBSTRING(s FROM start FOR length) reads
  // "/*" inside a block comment opens a nested one (the dialect's tokenizer setting).
  bool nested_comments = true;
  // A quoted name escapes its closing quote and backslashes with a backslash rather than doubling
  // the quote (the dialect's tokenizer setting).
  bool identifier_backslash_escapes = false;
  // The reader keeps runs of operator characters whole and `@` apart from names (the dialect's
  // tokenizer settings): user-defined operators go back bare; `@name` would read as ABS(name).
  bool bare_operators = false;
  bool at_sign_is_operator = false;
  bool bare_array_brackets = false;     // [...] without the ARRAY keyword
  bool comment_property_equals = true;  // COMMENT=value rather than COMMENT value
  bool dual_table = true;               // clear: `FROM dual` alone is left out (no such table)
  // Keys the target records but never checks: PRIMARY KEY and FOREIGN KEY / REFERENCES are
  // written NOT ENFORCED, without the referential actions such a key cannot carry.
  bool keys_not_enforced = false;
  // Clear: the target has no such constraint, and table definitions leave it out.
  bool check_constraints = true;
  bool unique_constraints = true;
  // Clear: the target has no index inside a table definition (MySQL's INDEX / KEY / FULLTEXT
  // KEY among the columns); such an index is left out, as it changes no result.
  bool inline_indexes = true;
  // Clear: the target has no column CHARACTER SET; the column takes the table's.
  bool column_character_set = true;
  // Clear: a column takes a comment only through COMMENT ON; its inline COMMENT is left out.
  bool inline_column_comments = true;
  // Clear: the target has no UNSIGNED integers; an unsigned column is written in the next wider
  // signed type with CHECK (column >= 0), and the display attribute ZEROFILL is left out.
  bool unsigned_columns = true;
  // Clear: the target has no column ON UPDATE value; a column with one is refused, as the value
  // would no longer change on update.
  bool column_on_update = true;
  // Clear: the target has no ENUM type of a column; an enumeration is written VARCHAR of its
  // longest value with CHECK (column IN (values)).
  bool column_enums = true;
  // The target's own names of MySQL's binary (`..._bin`, `..._cs`, `binary`) and case-blind
  // (`..._ci`) collations, which it lacks; an empty name: it has no such collation, and a column
  // with one is refused. Unset: MySQL's names are written as they stand.
  struct CollationNames {
    std::string_view binary, case_blind;
  };
  std::optional<CollationNames> mysql_collations;
  // Set: auto-increment exists only as `INTEGER PRIMARY KEY AUTOINCREMENT` on a column, which
  // holds the rowid; elsewhere the word is left out.
  bool rowid_auto_increment = false;
  // Set: serial and identity columns are written as the integer type with AUTO_INCREMENT, and a
  // column that is no key otherwise is made UNIQUE, as an auto-increment column must be a key.
  bool auto_increment_serials = false;
  // A bytes literal is written x'hex', which the reader takes as bytes (a binary string, a BLOB).
  bool hex_bytes_literals = false;
  // The reader has no FETCH: FETCH FIRST n ROWS ONLY is written LIMIT n.
  bool fetch_as_limit = false;
  // The reader takes LIMIT ALL (no limit); clear: a LIMIT ALL is left out.
  bool limit_all = true;
  FunctionNameCase function_name_case = FunctionNameCase::Upper;
  // The dialect whose special cases the writers apply; none for the default settings.
  std::optional<DialectType> dialect;

  static GeneratorConfig default_() { return {}; }
};

}  // namespace tessoran
