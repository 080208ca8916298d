/*
 * Builds lists from tree values and texts in one pass, keeping their order. For alias pairs and
 * key/value lists, a next_ function holds the logic for one element and a collect loop calls it
 * with a cursor until it yields nothing. Functions that take their lists by value move the nodes
 * out, while those that take const lists clone or point into them. Text is split by decoding whole
 * characters, and the pieces are views, so the caller's text must outlive them.
 */
#include "ast/list_transforms.h"

#include <algorithm>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/utf8.h"

namespace tessoran::ast {
namespace {

// Room for the flattening collectors: four, or the known size plus one.
std::size_t initial_room(std::size_t known) { return std::max<std::size_t>(4, known + 1); }

Expression column_named(Identifier name) {
  return Expression::make<Kind::Column>(Column{.name = std::move(name)});
}

// Decodes one character at `i` and moves past it; an invalid byte reads as
// U+FFFD and is skipped alone.
char32_t decode_at(std::string_view s, std::size_t& i) {
  char32_t c;
  const std::size_t n = decode_utf8(s, i, c);
  if (n == 0) {
    // Moving on by one byte keeps the calling loops finite and lets decoding pick up again at the
    // next byte.
    ++i;
    return U'\uFFFD';
  }
  i += n;
  return c;
}

// The Unicode White_Space characters.
bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Finds the first character that is not white space, then scans forward and notes the end of each
// later one, so inner spaces stay. For "  a b " start is 2 and end is 5, which gives "a b"; a text
// of white space only gives an empty view.
std::string_view trim(std::string_view s) {
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t next = start;
    if (!is_white_space(decode_at(s, next))) break;
    start = next;
  }
  std::size_t end = start;
  for (std::size_t i = start; i < s.size();) {
    if (!is_white_space(decode_at(s, i))) end = i;
  }
  return s.substr(start, end - start);
}

// Calls f(piece) for each piece between separators, up to `limit` pieces.
template <class F>
void split(std::string_view text, char32_t sep, std::size_t limit, F&& f) {
  if (limit == 0) return;
  std::size_t piece = 0;
  // Starts at 1 because the rest of the text is always given as the last piece after the loop.
  // "a,b,c" with limit 2 gives "a", then stops looking and gives "b,c". An empty text gives one
  // empty piece, and a separator at the end gives an empty last piece.
  std::size_t count = 1;
  for (std::size_t i = 0; i < text.size() && count < limit;) {
    const std::size_t at = i;
    if (decode_at(text, i) == sep) {
      f(text.substr(piece, at - piece));
      piece = i;
      ++count;
    }
  }
  f(text.substr(piece));
}

}  // namespace

std::vector<StructFieldValue> collect_unnamed_struct_fields(std::vector<Expression> items) {
  std::vector<StructFieldValue> out;
  out.reserve(items.size());
  for (Expression& e : items) out.emplace_back(std::nullopt, std::move(e));
  return out;
}

std::vector<Expression> collect_identifiers_as_columns(std::vector<Identifier> names) {
  std::vector<Expression> out;
  out.reserve(names.size());
  for (Identifier& id : names) out.push_back(column_named(std::move(id)));
  return out;
}

std::vector<Expression> collect_strings_as_columns(const std::vector<std::string>& names) {
  std::vector<Expression> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(column_named(Identifier::new_(name)));
  return out;
}

std::vector<ExprPair> zip_cloned_expr_pairs(const std::vector<Expression>& keys,
                                            const std::vector<Expression>& values) {
  const std::size_t n = std::min(keys.size(), values.size());
  std::vector<ExprPair> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.emplace_back(keys[i].clone(), values[i].clone());
  return out;
}

std::optional<std::pair<Expression, Identifier>> next_alias_pair(
    const std::vector<Expression>& items, std::size_t& at) {
  while (at < items.size()) {
    // The cursor moves on whether or not the item is an Alias, so the next call resumes after the
    // item returned here.
    if (const Alias* a = items[at++].try_get<Kind::Alias>())
      return std::pair(a->this_.clone(), a->alias);
  }
  return std::nullopt;
}

std::vector<std::pair<Expression, Identifier>> collect_alias_pairs(
    const std::vector<Expression>& items) {
  std::vector<std::pair<Expression, Identifier>> out;
  out.reserve(initial_room(0));
  std::size_t at = 0;
  while (auto p = next_alias_pair(items, at)) out.push_back(std::move(*p));
  return out;
}

std::vector<const Expression*> collect_expr_refs(const std::vector<Expression>& items) {
  std::vector<const Expression*> out;
  out.reserve(items.size());
  // The pointers lead into `items`, so the list must not be resized or destroyed while they are in
  // use.
  for (const Expression& e : items) out.push_back(&e);
  return out;
}

// Yields the key and then the value of each pair, with `value_next` telling the two calls apart;
// the index moves only after the value. The expressions are moved out, so a pair can be walked
// only once.
std::optional<Expression> next_json_object_pair_item(std::vector<ExprPair>& pairs, PairCursor& at) {
  if (at.index >= pairs.size()) return std::nullopt;
  ExprPair& p = pairs[at.index];
  if (!at.value_next) {
    at.value_next = true;
    return std::move(p.first);
  }
  at.value_next = false;
  ++at.index;
  return std::move(p.second);
}

std::vector<Expression> json_object_pairs_to_object_construct_args(std::vector<ExprPair> pairs) {
  std::vector<Expression> out;
  out.reserve(initial_room(pairs.size() * 2));
  PairCursor at;
  while (auto e = next_json_object_pair_item(pairs, at)) out.push_back(std::move(*e));
  return out;
}

std::optional<Expression> next_struct_field_key_value(std::vector<StructFieldValue>& fields,
                                                      PairCursor& at) {
  if (at.index >= fields.size()) return std::nullopt;
  StructFieldValue& f = fields[at.index];
  if (!at.value_next) {
    at.value_next = true;
    if (f.first) return Expression::string_literal(*f.first);
    // An unnamed field still yields a key, because skipping it would shift each later key and
    // value by one place.
    return Expression::make<Kind::Null>(Null{});
  }
  at.value_next = false;
  ++at.index;
  return std::move(f.second);
}

std::vector<Expression> struct_fields_to_object_construct_args(
    std::vector<StructFieldValue> fields) {
  std::vector<Expression> out;
  out.reserve(initial_room(fields.size() * 2));
  PairCursor at;
  while (auto e = next_struct_field_key_value(fields, at)) out.push_back(std::move(*e));
  return out;
}

std::optional<Expression> next_map_entry_item(std::vector<Expression>& keys,
                                              std::vector<Expression>& values, PairCursor& at) {
  // The index does not change between a key and its value, so a key given out is followed by its
  // value. With three keys and two values the result has four items, and the third key is not
  // used.
  if (at.index >= keys.size() || at.index >= values.size()) return std::nullopt;
  if (!at.value_next) {
    at.value_next = true;
    return std::move(keys[at.index]);
  }
  at.value_next = false;
  return std::move(values[at.index++]);
}

std::vector<Expression> map_entries_to_object_construct_args(std::vector<Expression> keys,
                                                             std::vector<Expression> values) {
  std::vector<Expression> out;
  out.reserve(initial_room(2 * std::min(keys.size(), values.size())));
  PairCursor at;
  while (auto e = next_map_entry_item(keys, values, at)) out.push_back(std::move(*e));
  return out;
}

std::vector<char32_t> collect_chars(std::string_view text) {
  std::vector<char32_t> out;
  // Each decoded character uses up at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) out.push_back(decode_at(text, i));
  return out;
}

std::vector<std::string_view> collect_trimmed_split(std::string_view text, char32_t sep) {
  std::vector<std::string_view> out;
  out.reserve(initial_room(0));
  // -1 converts to the largest size_t, which in effect means no limit. Trimming comes after
  // splitting, so " a , ,b" split at ',' gives "a", "" and "b".
  split(text, sep, static_cast<std::size_t>(-1),
        [&](std::string_view piece) { out.push_back(trim(piece)); });
  return out;
}

std::vector<std::string_view> collect_splitn(std::string_view text, char32_t sep, std::size_t n) {
  std::vector<std::string_view> out;
  out.reserve(initial_room(0));
  // With `n` 0 the list is empty; with `n` 1 it holds the whole text.
  split(text, sep, n, [&](std::string_view piece) { out.push_back(piece); });
  return out;
}

std::vector<std::string_view> collect_split_strs(std::string_view text) {
  std::vector<std::string_view> out;
  out.reserve(initial_room(0));
  std::size_t start = 0;
  bool in_piece = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    const bool space = is_white_space(decode_at(text, i));
    // Only the first space after a piece closes it, so further spaces in the run add nothing. " ab
    // c" gives "ab" here, and "c" after the loop.
    if (space && in_piece) out.push_back(text.substr(start, at - start));
    if (!space && !in_piece) start = at;
    in_piece = !space;
  }
  // A piece that reaches the end of the text has no space to close it.
  if (in_piece) out.push_back(text.substr(start));
  return out;
}

void map_expr_pairs_in_place(std::vector<ExprPair>& whens, ExprPass to_case,
                             ExprPass to_condition) {
  for (auto& [condition, result] : whens) {
    // The order matters: `to_condition` receives what `to_case` has already rewritten.
    condition = to_condition(to_case(std::move(condition)));
    result = to_case(std::move(result));
  }
}

void map_select_items_in_place(std::vector<Expression>& items, ExprPass alias_query) {
  for (Expression& item : items) {
    const Identifier* name = nullptr;
    if (const Column* c = item.try_get<Kind::Column>()) name = &c->name;
    if (const Identifier* id = item.try_get<Kind::Identifier>()) name = id;
    if (name) {
      // `name` points into the item, so the alias must be copied before the item is moved into the
      // new node. The column t.a becomes t.a AS a, and the alias keeps the quoting.
      Identifier alias{.name = name->name, .quoted = name->quoted};
      item =
          Expression::make<Kind::Alias>(Alias{.this_ = std::move(item), .alias = std::move(alias)});
    } else if (item.is(Kind::Subquery)) {
      item = alias_query(std::move(item));
    }
  }
}

void collect_tsql_rewritten_items(std::vector<Cte>& ctes, ExprPass alias_projections) {
  for (Cte& cte : ctes) {
    // A CTE with a column list already names its columns there, so its query is left as it is.
    if (cte.columns.empty()) cte.this_ = alias_projections(std::move(cte.this_));
  }
}

// Stops at the first other character: "12ab3" gives 2, and a text without a leading digit gives 0.
// The result also serves as the byte length of the digits.
std::size_t count_leading_digits(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && text[n] >= '0' && text[n] <= '9') ++n;
  return n;
}

}  // namespace tessoran::ast
