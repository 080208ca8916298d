// Small list-building helpers over tree values and texts, each a single pass
// that keeps the element order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/optional.h"

namespace tessoran::ast {

struct Identifier;
struct Cte;

using ExprPair = std::pair<Expression, Expression>;
using StructFieldValue = std::pair<Optional<std::string>, Expression>;  // a Struct field
using ExprPass = Expression (*)(Expression);

// ---- collecting --------------------------------------------------------------------

// Each expression becomes a struct field without a name.
std::vector<StructFieldValue> collect_unnamed_struct_fields(std::vector<Expression> items);
// Each identifier becomes a Column with that name and no table.
std::vector<Expression> collect_identifiers_as_columns(std::vector<Identifier> names);
// Each text becomes a Column with that unquoted name.
std::vector<Expression> collect_strings_as_columns(const std::vector<std::string>& names);
// (keys[i], values[i]) cloned, as long as the shorter list.
std::vector<ExprPair> zip_cloned_expr_pairs(const std::vector<Expression>& keys,
                                            const std::vector<Expression>& values);
// (clone of this, clone of alias) of every Alias item; other items are skipped.
std::vector<std::pair<Expression, Identifier>> collect_alias_pairs(
    const std::vector<Expression>& items);
std::vector<const Expression*> collect_expr_refs(const std::vector<Expression>& items);
// key1, value1, key2, value2, ...
std::vector<Expression> json_object_pairs_to_object_construct_args(std::vector<ExprPair> pairs);
// For each field, the name as a string literal (NULL when unnamed), then the value.
std::vector<Expression> struct_fields_to_object_construct_args(
    std::vector<StructFieldValue> fields);
// Keys and values in step, key then value; the longer list's surplus is dropped.
std::vector<Expression> map_entries_to_object_construct_args(std::vector<Expression> keys,
                                                             std::vector<Expression> values);

// The characters of a UTF-8 text (an invalid byte reads as U+FFFD).
std::vector<char32_t> collect_chars(std::string_view text);
// Split at `sep`, each piece trimmed of white space; empty pieces are kept.
std::vector<std::string_view> collect_trimmed_split(std::string_view text, char32_t sep);
// Split at `sep` into at most `n` pieces, the last holding the rest.
std::vector<std::string_view> collect_splitn(std::string_view text, char32_t sep, std::size_t n);
// Split at runs of white space; no empty pieces.
std::vector<std::string_view> collect_split_strs(std::string_view text);

// ---- in place ---------------------------------------------------------------------------

// CASE branches: conditions through `to_case` then `to_condition`, results
// through `to_case` only.
void map_expr_pairs_in_place(std::vector<ExprPair>& whens, ExprPass to_case, ExprPass to_condition);
// A bare Column or Identifier becomes `x AS x`; a Subquery goes through
// `alias_query`; everything else stays.
void map_select_items_in_place(std::vector<Expression>& items, ExprPass alias_query);
// The query of every CTE without a column list goes through `alias_projections`.
void collect_tsql_rewritten_items(std::vector<Cte>& ctes, ExprPass alias_projections);

// ---- element steps --------------------------------------------------------------------------
// Each takes a cursor into its input and yields the next element, or nothing at the end.

struct PairCursor {
  std::size_t index = 0;
  bool value_next = false;  // the key of the current pair was given already
};
std::optional<Expression> next_struct_field_key_value(std::vector<StructFieldValue>& fields,
                                                      PairCursor& at);
std::optional<Expression> next_json_object_pair_item(std::vector<ExprPair>& pairs, PairCursor& at);
std::optional<Expression> next_map_entry_item(std::vector<Expression>& keys,
                                              std::vector<Expression>& values, PairCursor& at);
std::optional<std::pair<Expression, Identifier>> next_alias_pair(
    const std::vector<Expression>& items, std::size_t& at);

// ASCII digits at the start of the text.
std::size_t count_leading_digits(std::string_view text);

}  // namespace tessoran::ast
