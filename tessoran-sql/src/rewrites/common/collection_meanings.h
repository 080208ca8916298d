// How each dialect reads JSON extraction, array membership and type names, in one row per
// dialect: whether an extraction gives JSON text or the text a JSON value holds, whether a scalar
// extraction gives NULL for an object or an array and JSON_QUERY NULL for a scalar, how paths are
// written, whether ARRAY_CONTAINS knows a NULL element, the table functions that spread a list into
// rows, what LENGTH counts of an array, what CARDINALITY gives for an empty one, and that type
// names are a dialect's own.
// `CollectionMeaning` writes the reader's meaning in the writer's form, or gives the unsupported
// error where no form has it.
#pragma once

#include <cstdint>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// What an extraction that gives a scalar's text makes of an object or an array: NULL, or its
// JSON text.
enum class ContainerText : std::uint8_t { Unknown, Null, Json };

// What JSON_VALUE gives for a string: its text, or the JSON text with its quotes (DuckDB). Unknown
// where the dialect has none.
enum class ValueText : std::uint8_t { Unknown, Unquoted, Quoted };

// What ARRAY_CONTAINS(a, x) gives where a lacks x and holds a NULL: NULL (as `x = ANY(a)`), or
// false.
enum class NullMember : std::uint8_t { Unknown, Null, False };

struct CollectionSemantics {
  bool json_key_list_paths = false;    // `#>>` takes its path as a text array of keys
  bool json_extract_unquotes = false;  // JSON_EXTRACT gives a JSON text as the text it holds
  // JSON_EXTRACT_PATH_TEXT(j, 'a.b[0]') reads its one path argument as a dotted path.
  bool dotted_path_text = false;
  ContainerText scalar_extract = ContainerText::Unknown;  // JSON_EXTRACT_SCALAR, ->>
  ValueText json_value = ValueText::Unknown;
  bool json_query_drops_scalars = false;  // JSON_QUERY of a scalar is NULL
  // An extraction writes an object's or an array's JSON text anew, with a blank after each ':'
  // and ',' (MySQL), not as the JSON text holds it.
  bool spaced_json_text = false;
  NullMember null_member = NullMember::Unknown;
  // A JSON path may begin with its mode: `lax` (a missing key is NULL) or `strict` (an error).
  bool json_path_modes = false;
  // A VARIANT path cast to text gives a string's characters, without the JSON quotes.
  bool variant_text_unquoted = false;
  // STRING_SPLIT(s, sep) is a table of the pieces in a column `value`.
  bool split_table = false;
  // FLATTEN(INPUT => list) is a table of the elements in columns `value` and `index` (from 0).
  bool flatten_table = false;
  // As a writer: a list spreads into rows as UNNEST(list) in a select list, which splits text
  // with STR_SPLIT.
  bool unnest_select_rows = false;
  bool length_counts_elements = false;  // LENGTH of an array counts its elements
  bool empty_cardinality_null = false;  // CARDINALITY of an empty collection is NULL, not 0
};

CollectionSemantics collection_semantics(DialectType dialect);

class CollectionMeaning {
 public:
  CollectionMeaning(DialectType read, DialectType write)
      : from_(collection_semantics(read)), to_(collection_semantics(write)), write_(write) {}

  // The node, after the nodes below it, with the reader's meaning in the writer's form.
  Result<void> rewrite(ast::Expression& node) const;

 private:
  Result<void> extraction(ast::Expression& node) const;
  Result<void> path_text(ast::Expression& node) const;
  Result<void> scalar_of_container(ast::Expression& node) const;
  Result<void> query_of_scalar(ast::Expression& node) const;
  void membership(ast::Expression& node) const;
  Result<void> path_mode(ast::Expression& node) const;
  Result<void> variant_text(ast::Expression& node) const;
  Result<void> split_rows(ast::Expression& node) const;
  Result<void> table_of_flatten(ast::Expression& node) const;
  Result<void> flatten_rows(ast::Expression& table) const;
  void array_length(ast::Expression& node) const;
  void empty_cardinality(ast::Expression& node) const;

  CollectionSemantics from_;
  CollectionSemantics to_;
  DialectType write_;
};

}  // namespace tessoran::rewrites
