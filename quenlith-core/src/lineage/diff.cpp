// What changed in the lineage between two versions of a query.
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "quenlith/lineage/lineage.h"

namespace quenlith {
namespace {

using SourceLists = std::map<std::string, std::vector<std::string>>;

// Dictionary keys and edge targets are merged, so a column found in only one of the two still
// counts as an output. The set also supplies the sorted order that the set_difference calls need.
std::set<std::string> output_column_names(const ColumnLineageResult& result) {
  std::set<std::string> names;
  for (const auto& [name, sources] : result.column_dict) names.insert(name);
  for (const LineageEdge& edge : result.column_lineage) names.insert(edge.target);
  return names;
}

// Direct edges grouped by target; a result without any stands on its dictionary.
SourceLists column_source_lists(const ColumnLineageResult& result) {
  // Inner sets sort the sources and drop repeats, so naming the same sources in another order or
  // twice is no change.
  std::map<std::string, std::set<std::string>> sets;
  for (const LineageEdge& edge : result.column_lineage)
    if (edge.lineage_type == LineageType::direct) sets[edge.target].insert(edge.source);
  // Edges of other types leave the sets empty too, so the dictionary also steps in then, with its
  // lists copied in their own order.
  if (sets.empty() && !result.column_dict.empty())
    return SourceLists(result.column_dict.begin(), result.column_dict.end());
  SourceLists lists;
  for (auto& [name, set] : sets)
    lists.emplace(name, std::vector<std::string>(set.begin(), set.end()));
  return lists;
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point starting at byte `at` (a bad sequence reads as a non-space); moves `at` past it.
char32_t decode_at(std::string_view text, std::size_t& at) {
  // Needs `at` below text.size(), since the lead byte is read before any check.
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up one byte, so
  // the caller still moves forward.
  if (length == 1 || at + length > text.size()) {
    ++at;
    return lead < 0x80 ? lead : 0xFFFD;
  }
  // The mask keeps the lead byte's payload bits: for E3 80 80 the length is 3, the mask 0x0F, and
  // the result 0x3000, which is a space.
  char32_t c = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i)
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  return c;
}

std::string_view trim_white_space(std::string_view text) {
  // Decode from the front and from the back; white space is never part of a longer sequence.
  while (!text.empty()) {
    std::size_t at = 0;
    const char32_t c = decode_at(text, at);
    if (!is_unicode_space(c)) break;
    text.remove_prefix(at);
  }
  while (!text.empty()) {
    // Backs up over continuation bytes to the lead byte. With bytes 61 C2 A0, start goes from 2 to
    // 1, 0xA0 is decoded and two bytes are cut off.
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t at = start;
    const char32_t c = decode_at(text, at);
    if (!is_unicode_space(c)) break;
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace

Result<LineageDiff> diff_query_lineage(std::string_view sql_before, std::string_view sql_after,
                                       SqlDialect dialect, const LineageSchema& schema,
                                       const std::optional<LineageOptions>& options) {
  LineageDiff diff;
  // Trimming serves the comparison alone; the library gets the full text. Equal texts need one
  // computation, and the change lists stay empty.
  if (trim_white_space(sql_before) == trim_white_space(sql_after)) {
    auto result = compute_column_lineage(sql_before, dialect, schema, options);
    if (!result) return std::unexpected(result.error());
    // The copy has to come before the move, which empties the result.
    diff.before = *result;
    diff.after = std::move(*result);
    return diff;
  }
  auto before = compute_column_lineage(sql_before, dialect, schema, options);
  if (!before) return std::unexpected(before.error());
  auto after = compute_column_lineage(sql_after, dialect, schema, options);
  if (!after) return std::unexpected(after.error());

  const std::set<std::string> old_names = output_column_names(*before);
  const std::set<std::string> new_names = output_column_names(*after);
  const SourceLists old_lists = column_source_lists(*before);
  const SourceLists new_lists = column_source_lists(*after);
  std::set_difference(new_names.begin(), new_names.end(), old_names.begin(), old_names.end(),
                      std::back_inserter(diff.added_columns));
  std::set_difference(old_names.begin(), old_names.end(), new_names.begin(), new_names.end(),
                      std::back_inserter(diff.removed_columns));
  // Walking the sorted set keeps modified_columns sorted, as binary_search below requires.
  for (const std::string& name : old_names) {
    if (!new_names.contains(name)) continue;
    const auto o = old_lists.find(name);
    const auto n = new_lists.find(name);
    const bool has_old = o != old_lists.end(), has_new = n != new_lists.end();
    // Sources on one side only count as a change, while none on either side does not. Going from
    // {t.a, t.b} to {t.a} is a change.
    if (has_old != has_new || (has_old && o->second != n->second))
      diff.modified_columns.push_back(name);
  }
  // Edges of every type are taken here, not just direct ones. This must run before `after` is
  // moved into the diff.
  for (const LineageEdge& edge : after->column_lineage)
    if (std::binary_search(diff.added_columns.begin(), diff.added_columns.end(), edge.target) ||
        std::binary_search(diff.modified_columns.begin(), diff.modified_columns.end(), edge.target))
      diff.affected_downstream.push_back(edge);
  diff.before = std::move(*before);
  diff.after = std::move(*after);
  return diff;
}

}  // namespace quenlith
