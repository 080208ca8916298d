// A fixed set of upper-case names, looked up by a name already upper-cased. The parser asks one
// at every call it reads (which form reads it, whether it aggregates, whether it takes no
// parentheses): hashing a name's first and last eight bytes as two words and probing a flat
// table costs a fraction of a general hash map's lookup.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tessoran/tokenizer.h"

namespace tessoran {

class NameIndex {
 public:
  static constexpr std::uint32_t kMissing = UINT32_MAX;

  // Indexes `names` by their position among them; a name given twice keeps its first position.
  // The texts must outlive the index.
  template <class Names>
  explicit NameIndex(const Names& names) {
    for (const auto& name : names) names_.emplace_back(name);
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, names_.size() * 4));
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    mask_ = capacity - 1;
    slots_.assign(capacity, kMissing);
    for (std::uint32_t i = 0; i < names_.size(); ++i) {
      std::size_t slot = hash(names_[i]) >> shift_;
      for (; slots_[slot] != kMissing; slot = (slot + 1) & mask_) {
        if (names_[slots_[slot]] == names_[i]) break;
      }
      if (slots_[slot] == kMissing) slots_[slot] = i;
    }
  }

  // The position of `upper_name` among the names given, or kMissing.
  std::uint32_t find(std::string_view upper_name) const {
    for (std::size_t slot = hash(upper_name) >> shift_;; slot = (slot + 1) & mask_) {
      const std::uint32_t entry = slots_[slot];
      if (entry == kMissing) return kMissing;
      const std::string_view name = names_[entry];
      if (name.size() == upper_name.size() &&
          std::memcmp(name.data(), upper_name.data(), name.size()) == 0)
        return entry;
    }
  }
  bool contains(std::string_view upper_name) const { return find(upper_name) != kMissing; }

 private:
  static std::uint64_t hash(std::string_view name) {
    using namespace keyword_bytes;
    const std::size_t size = name.size();
    if (size <= kHead) return key_hash(load_bytes(name.data(), size), 0, size);
    return key_hash(load_bytes(name.data(), kHead), load_bytes(name.data() + size - kHead, kHead),
                    size);
  }

  std::vector<std::string_view> names_;
  std::vector<std::uint32_t> slots_;  // positions in names_, by hash
  unsigned shift_ = 64;
  std::size_t mask_ = 0;
};

}  // namespace tessoran
