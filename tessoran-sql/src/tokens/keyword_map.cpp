/*
 * Keeps a keyword-to-token-type map as a list of entries in insertion order plus an open-addressed
 * index over it. Two parallel arrays form the index: slots_ holds what a probe compares,
 * positions_ the entry behind each slot. Hashes are taken over upper-cased bytes, so spellings
 * that differ only in ASCII case share a probe run; find then wants the exact spelling, while
 * find_long_upper matches a word in either case against upper-case keys.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "tessoran/tokenizer.h"

namespace tessoran {
namespace {

using namespace keyword_bytes;

unsigned char ascii_upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The first eight bytes of `word` (zero past its end) and, for a longer word, its last eight.
struct Loaded {
  uint64_t head;
  uint64_t tail;
};
Loaded load_word(std::string_view word) {
  if (word.size() <= kHead) return {load_bytes(word.data(), word.size()), 0};
  // The two halves overlap below sixteen bytes: for a ten-byte word the tail is bytes 2 to 9.
  return {load_bytes(word.data(), kHead), load_bytes(word.data() + word.size() - kHead, kHead)};
}

uint64_t folded_hash(std::string_view word) {
  const Loaded loaded = load_word(word);
  return key_hash(upper_bytes(loaded.head), upper_bytes(loaded.tail), word.size());
}

// The bytes of `word` past the first eight, upper-cased, equal those of `key` (of equal size);
// a byte outside ASCII matches nothing.
bool rest_matches_upper(std::string_view word, std::string_view key) {
  for (size_t i = kHead; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c >= 0x80 || ascii_upper(c) != static_cast<unsigned char>(key[i])) return false;
  }
  return true;
}

}  // namespace

void KeywordMap::insert(std::string_view word, TokenType type) {
  if (const int64_t slot = slot_of(word); slot >= 0) {
    slots_[static_cast<size_t>(slot)].type = type;
    // The entry is updated as well, since a rebuild copies the types back from entries_.
    entries_[positions_[static_cast<size_t>(slot)]].second = type;
    return;
  }
  entries_.emplace_back(std::string(word), type);
  longest_ = std::max(longest_, word.size());
  // At most a quarter of the slots in use keeps probe runs short, the misses of names above all.
  if (entries_.size() * 4 > slots_.size()) {
    rebuild_index();
  } else {
    place(entries_.size() - 1);
  }
}

bool KeywordMap::erase(std::string_view word) {
  const int64_t slot = slot_of(word);
  if (slot < 0) return false;
  // Later entries move down by one, so their stored positions go stale; the rebuild corrects them
  // and leaves no gap that would end a probe run early.
  entries_.erase(entries_.begin() + positions_[static_cast<size_t>(slot)]);
  longest_ = 0;
  for (const auto& entry : entries_) longest_ = std::max(longest_, entry.first.size());
  rebuild_index();
  return true;
}

void KeywordMap::place(size_t position) {
  const std::string& key = entries_[position].first;
  size_t slot = folded_hash(key) >> shift_;
  while (slots_[slot].size_plus_one != 0) slot = (slot + 1) & mask_;
  // Storing the size plus one leaves zero to mark a free slot, even if a key is empty.
  slots_[slot] = {load_word(key).head, static_cast<uint32_t>(key.size() + 1),
                  entries_[position].second};
  positions_[slot] = static_cast<uint32_t>(position);
}

void KeywordMap::rebuild_index() {
  // Five entries ask for 20 slots and get 32, so shift_ is 59 and the hash's top five bits pick
  // the first slot.
  const size_t capacity = std::bit_ceil(std::max<size_t>(16, entries_.size() * 4));
  shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
  mask_ = capacity - 1;
  slots_.assign(capacity, Slot{});
  positions_.assign(capacity, 0);
  for (size_t i = 0; i < entries_.size(); ++i) place(i);
}

int64_t KeywordMap::slot_of(std::string_view word) const {
  if (slots_.empty() || word.size() > longest_) return -1;
  const auto size_plus_one = static_cast<uint32_t>(word.size() + 1);
  for (size_t slot = folded_hash(word) >> shift_; slots_[slot].size_plus_one != 0;
       slot = (slot + 1) & mask_) {
    if (slots_[slot].size_plus_one == size_plus_one && entries_[positions_[slot]].first == word) {
      return static_cast<int64_t>(slot);
    }
  }
  return -1;
}

std::optional<TokenType> KeywordMap::find(std::string_view word) const {
  const int64_t slot = slot_of(word);
  if (slot < 0) return std::nullopt;
  return slots_[static_cast<size_t>(slot)].type;
}

// The word must be longer than kHead, since shorter keys are hashed with a zero tail, and slots_
// must not be empty, as the first probe reads it at once.
std::optional<TokenType> KeywordMap::find_long_upper(std::string_view word) const {
  // Keys of this size also differ by their last eight bytes.
  const size_t size = word.size();
  const uint64_t loaded = load_bytes(word.data(), kHead);
  const uint64_t tail = load_bytes(word.data() + size - kHead, kHead);
  if ((loaded | tail) & kHighBits) return std::nullopt;
  const uint64_t head = upper_bytes(loaded);
  const auto size_plus_one = static_cast<uint32_t>(size + 1);
  for (size_t slot = key_hash(head, upper_bytes(tail), size) >> shift_;;
       slot = (slot + 1) & mask_) {
    const Slot& candidate = slots_[slot];
    if (candidate.size_plus_one == 0) return std::nullopt;
    if (candidate.head == head && candidate.size_plus_one == size_plus_one &&
        rest_matches_upper(word, entries_[positions_[slot]].first)) {
      return candidate.type;
    }
  }
}

}  // namespace tessoran
