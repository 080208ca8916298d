/*
 * Turns fixes into byte-range edits on one unchanging text and splices them in together. add_fix
 * resolves where a fix goes, by its position or else by searching for the old name, and apply
 * works from the end of the text backwards so that offsets not yet used stay valid.
 */
#include <algorithm>

#include "quenlith/fixer/fixer.h"

namespace quenlith {
namespace {

bool is_word_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// ASCII lower-casing keeps byte offsets identical to the original text's.
std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<std::size_t> location_offset(const std::string& sql, const ErrorLocation& at) {
  std::size_t line_start = 0;
  for (std::uint64_t line = 1; line < at.line; ++line) {
    const auto feed = sql.find('\n', line_start);
    if (feed == std::string::npos) return std::nullopt;
    line_start = feed + 1;
  }
  if (at.column - 1 > sql.size() - line_start) return std::nullopt;
  return line_start + (at.column - 1);
}

}  // namespace

void SqlRewriter::add_fix(const Fix& fix) {
  if (fix.location && fix.location->line != 0 && fix.location->column != 0) {
    if (auto start = location_offset(sql_, *fix.location)) {
      edits_.push_back({fix.replacement, *start, fix.original.size()});
      return;
    }
  }
  if (fix.original.empty()) return;
  const std::string text = ascii_lower(sql_);
  const std::string wanted = ascii_lower(fix.original);
  // Takes the first whole-word match, ignoring ASCII case: "id" is not found inside "paid". A fix
  // without a match adds no edit.
  for (auto at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) {
    const std::size_t end = at + wanted.size();
    const bool starts_word = at == 0 || !is_word_byte(text[at - 1]);
    const bool ends_word = end == text.size() || !is_word_byte(text[end]);
    if (starts_word && ends_word) {
      edits_.push_back({fix.replacement, at, wanted.size()});
      return;
    }
  }
}

std::string SqlRewriter::apply() const {
  std::string out = sql_;
  std::vector<const TextEdit*> order;
  for (const auto& e : edits_) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(),
                   [](const TextEdit* a, const TextEdit* b) { return a->start > b->start; });
  std::optional<std::size_t> last_start;
  for (const TextEdit* e : order) {
    const std::size_t end = e->start + e->length;
    // Drops an edit that reaches into one already applied: of ranges 5 to 9 and 7 to 10, the
    // second is applied first and the other skipped. The stable sort lets the earlier added of two
    // non-empty edits at the same start win.
    if (end > out.size() || (last_start && end > *last_start)) continue;
    out.replace(e->start, e->length, e->replacement);
    last_start = e->start;
  }
  return out;
}

}  // namespace quenlith
