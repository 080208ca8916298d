#include <algorithm>
#include <bit>
#include <cstring>

#include "tessoran/tokenizer.h"

namespace tessoran {
namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

char32_t ascii_upper(char32_t c) { return c >= U'a' && c <= U'z' ? c - 32 : c; }

// Eight bytes with the ASCII lower-case letters among them upper-cased, all at once: a byte's
// high bit marks whether its low seven bits reach "a" and whether they pass "z".
uint64_t upper_bytes(uint64_t x) {
  const uint64_t low = x & ~kHighBits;
  const uint64_t from_a = low + kOnes * (0x80 - 'a');
  const uint64_t past_z = low + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = from_a & ~past_z & ~x & kHighBits;
  return x ^ (lower >> 2);
}

// The `n` (1 to 8) bytes at `p` as one little-endian word, zero above them, read in at most two
// loads that stay within the bytes.
uint64_t load_bytes(const char* p, size_t n) {
  auto load = [](const char* at, auto word) {
    std::memcpy(&word, at, sizeof word);
    return uint64_t{word};
  };
  if (n >= 4) {
    if (n == 8) return load(p, uint64_t{});
    // Two four-byte loads that overlap where n < 8; the shared bytes agree.
    return load(p, uint32_t{}) | (load(p + n - 4, uint32_t{}) << ((n - 4) * 8));
  }
  if (n >= 2) return load(p, uint16_t{}) | (load(p + n - 2, uint16_t{}) << ((n - 2) * 8));
  return static_cast<unsigned char>(*p);
}

// Which of 32 buckets a key's first character falls in (letters have their own).
uint32_t first_char_bit(unsigned char c) {
  c = static_cast<unsigned char>(ascii_upper(c));
  return 1u << (c >= 'A' && c <= 'Z' ? c - 'A' : 26 + c % 6);
}

// The key's first bytes, loaded as words and, when `fold`, upper-cased; the size is the whole
// word's.
void load_key(std::string_view word, bool fold, std::array<uint64_t, 4>& words, uint32_t& size) {
  words = {};
  size = static_cast<uint32_t>(word.size());
  std::memcpy(words.data(), word.data(), std::min(word.size(), sizeof words));
  if (fold) {
    for (auto& w : words) w = upper_bytes(w);
  }
}

// Hash of a key's folded form: its size and its first and last loaded words.
size_t key_hash(const std::array<uint64_t, 4>& words, uint32_t size) {
  const size_t loaded = std::min<size_t>(size, sizeof words);
  const uint64_t last = loaded == 0 ? 0 : words[(loaded - 1) / 8];
  return static_cast<size_t>(((words[0] ^ (last >> 1) ^ size) * 0x9E3779B97F4A7C15ull) >> 32);
}

}  // namespace

void KeywordMap::insert(std::string_view word, TokenType type) {
  Key folded;
  load_key(word, true, folded.words, folded.size);
  if (const int32_t existing = position(folded, word, true); existing >= 0) {
    entries_[static_cast<size_t>(existing)].second = type;
    return;
  }
  entries_.emplace_back(std::string(word), type);
  Key& key = keys_.emplace_back();
  load_key(word, false, key.words, key.size);
  if (entries_.size() * 2 <= index_.size()) {
    const size_t mask = index_.size() - 1;
    size_t slot = key_hash(folded.words, folded.size) & mask;
    while (index_[slot] >= 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<int32_t>(entries_.size() - 1);
    note_key(word);
    return;
  }
  rebuild_index();
}

bool KeywordMap::erase(std::string_view word) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& entry) { return entry.first == word; });
  if (it == entries_.end()) return false;
  keys_.erase(keys_.begin() + (it - entries_.begin()));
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
    Key folded;
    load_key(entries_[i].first, true, folded.words, folded.size);
    size_t slot = key_hash(folded.words, folded.size) & mask;
    while (index_[slot] >= 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<int32_t>(i);
    note_key(entries_[i].first);
  }
}

// Keys are placed by the hash of their upper-cased form, so an exact lookup and an upper-case
// one both start from the word's upper-cased form.
int32_t KeywordMap::position(const Key& folded, std::string_view word, bool exact) const {
  if (index_.empty()) return -1;
  const size_t mask = index_.size() - 1;
  const size_t compared = std::min<size_t>((folded.size + 7) / 8, kKeyWords);
  for (size_t slot = key_hash(folded.words, folded.size) & mask; index_[slot] >= 0;
       slot = (slot + 1) & mask) {
    const auto i = static_cast<size_t>(index_[slot]);
    const Key& key = keys_[i];
    if (key.size != folded.size) continue;
    const std::string& text = entries_[i].first;
    if (exact) {
      if (text == word) return index_[slot];
      continue;
    }
    if (!std::equal(folded.words.begin(), folded.words.begin() + compared, key.words.begin())) {
      continue;
    }
    // Keys longer than the loaded words compare their remaining bytes one by one.
    const bool rest_equal = std::equal(
        word.begin() + std::min(word.size(), sizeof key.words), word.end(),
        text.begin() + std::min(text.size(), sizeof key.words), [](char c, char k) {
          return ascii_upper(static_cast<unsigned char>(c)) == static_cast<unsigned char>(k);
        });
    if (rest_equal) return index_[slot];
  }
  return -1;
}

std::optional<TokenType> KeywordMap::type_at(int32_t position) const {
  if (position < 0) return std::nullopt;
  return entries_[static_cast<size_t>(position)].second;
}

std::optional<TokenType> KeywordMap::find(std::string_view word) const {
  Key folded;
  load_key(word, true, folded.words, folded.size);
  return type_at(position(folded, word, true));
}

std::optional<TokenType> KeywordMap::find_upper(std::string_view word) const {
  // Most words are names; the length and first character rule out nearly all of them.
  const size_t size = word.size();
  if (size == 0 || size >= first_chars_by_length_.size() ||
      !(first_chars_by_length_[size] & first_char_bit(static_cast<unsigned char>(word[0])))) {
    return std::nullopt;
  }
  if (size > sizeof(Key::words)) {
    Key folded;
    load_key(word, true, folded.words, folded.size);
    for (char c : word) {
      if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    }
    return type_at(position(folded, word, false));
  }
  Key folded;
  folded.size = static_cast<uint32_t>(size);
  uint64_t high = 0;
  for (size_t w = 0; w * 8 < size; ++w) {
    const uint64_t bytes = load_bytes(word.data() + w * 8, std::min<size_t>(8, size - w * 8));
    high |= bytes;
    folded.words[w] = upper_bytes(bytes);
  }
  if (high & kHighBits) return std::nullopt;
  const size_t mask = index_.size() - 1;
  const size_t compared = (size + 7) / 8;
  for (size_t slot = key_hash(folded.words, folded.size) & mask; index_[slot] >= 0;
       slot = (slot + 1) & mask) {
    const Key& key = keys_[static_cast<size_t>(index_[slot])];
    if (key.size != folded.size) continue;
    // Word by word: a library compare of these few bytes would cost more than the comparing.
    uint64_t differing = 0;
    for (size_t w = 0; w < compared; ++w) differing |= key.words[w] ^ folded.words[w];
    if (differing == 0) return entries_[static_cast<size_t>(index_[slot])].second;
  }
  return std::nullopt;
}

}  // namespace tessoran
