#include <algorithm>
#include <bit>

#include "tessoran/tokenizer.h"

namespace tessoran {
namespace {

char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

// A constant-time hash of the upper-cased word: its length and four of its characters.
// Colliding words are told apart by the full comparison.
template <class Char>
uint32_t hash_upper(const Char* word, size_t length) {
  if (length == 0) return 0;
  auto at = [&](size_t i) { return static_cast<uint32_t>(ascii_upper(static_cast<char32_t>(word[i]))); };
  uint32_t hash = static_cast<uint32_t>(length) * 0x9E3779B1u;
  hash = (hash ^ at(0)) * 0x85EBCA77u;
  hash = (hash ^ at(length - 1)) * 0xC2B2AE3Du;
  hash = (hash ^ at(length / 2)) * 0x27D4EB2Fu;
  hash = (hash ^ at(length > 1 ? 1 : 0)) * 0x165667B1u;
  return hash ^ (hash >> 15);
}

// Which of 32 buckets a key's first character falls in (letters have their own).
uint32_t first_char_bit(char32_t c) {
  c = ascii_upper(c);
  return 1u << (c >= U'A' && c <= U'Z' ? c - U'A' : 26 + c % 6);
}

uint32_t hash_text(std::string_view text) {
  return hash_upper(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

}  // namespace

void KeywordMap::insert(std::string_view word, TokenType type) {
  if (!index_.empty()) {
    const size_t mask = index_.size() - 1;
    size_t slot = hash_text(word) & mask;
    for (; index_[slot] >= 0; slot = (slot + 1) & mask) {
      auto& entry = entries_[static_cast<size_t>(index_[slot])];
      if (entry.first == word) {
        entry.second = type;
        return;
      }
    }
    if ((entries_.size() + 1) * 2 <= index_.size()) {
      index_[slot] = static_cast<int32_t>(entries_.size());
      entries_.emplace_back(std::string(word), type);
      note_key(word);
      return;
    }
  }
  entries_.emplace_back(std::string(word), type);
  rebuild_index();
}

bool KeywordMap::erase(std::string_view word) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& entry) { return entry.first == word; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  rebuild_index();
  return true;
}

void KeywordMap::note_key(std::string_view key) {
  if (key.empty()) return;
  if (first_chars_by_length_.size() <= key.size()) first_chars_by_length_.resize(key.size() + 1);
  first_chars_by_length_[key.size()] |= first_char_bit(static_cast<unsigned char>(key[0]));
}

void KeywordMap::rebuild_index() {
  const size_t capacity = std::bit_ceil(std::max<size_t>(16, entries_.size() * 2));
  index_.assign(capacity, -1);
  first_chars_by_length_.clear();
  const size_t mask = capacity - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = hash_text(entries_[i].first) & mask;
    while (index_[slot] >= 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<int32_t>(i);
    note_key(entries_[i].first);
  }
}

std::optional<TokenType> KeywordMap::find(std::string_view word) const {
  if (index_.empty()) return std::nullopt;
  const size_t mask = index_.size() - 1;
  for (size_t slot = hash_text(word) & mask; index_[slot] >= 0; slot = (slot + 1) & mask) {
    const auto& entry = entries_[static_cast<size_t>(index_[slot])];
    if (entry.first == word) return entry.second;
  }
  return std::nullopt;
}

std::optional<TokenType> KeywordMap::find_upper(std::u32string_view word) const {
  // Most words are names; the length and first character rule out nearly all of them.
  if (word.empty() || word.size() >= first_chars_by_length_.size() ||
      !(first_chars_by_length_[word.size()] & first_char_bit(word[0]))) {
    return std::nullopt;
  }
  for (char32_t c : word) {
    if (c >= 128) return std::nullopt;
  }
  const uint32_t hash = hash_upper(word.data(), word.size());
  const size_t mask = index_.size() - 1;
  for (size_t slot = hash & mask; index_[slot] >= 0; slot = (slot + 1) & mask) {
    const auto& [key, type] = entries_[static_cast<size_t>(index_[slot])];
    if (key.size() == word.size() &&
        std::equal(word.begin(), word.end(), key.begin(), [](char32_t c, char k) {
          return ascii_upper(c) == static_cast<unsigned char>(k);
        })) {
      return type;
    }
  }
  return std::nullopt;
}

}  // namespace tessoran
