#pragma once
// The character data behind tessoran/ucd.h, generated into tables.cpp by
// scripts/unicode_tables.sh. Every list is sorted by its first character.
#include <cstdint>
#include <span>

#include "tessoran/ucd.h"

namespace tessoran::ucd::data {

using enum Category;

// A run of characters of one category from `first` on, as an entry of kCategoryRuns.
constexpr std::uint32_t run(std::uint32_t first, Category category) {
  return first << 5 | static_cast<std::uint32_t>(category);
}

struct Mapping {
  char32_t from;
  char32_t to;
};

// A mapping to up to three characters (a zero ends a shorter one).
struct FullMapping {
  char32_t from;
  char32_t to[3];
};

// The first character of each run of one category, shifted left by five, over the category.
extern const std::span<const std::uint32_t> kCategoryRuns;
extern const std::span<const Range> kAlphabetic;
extern const std::span<const Range> kWhiteSpace;
extern const std::span<const Range> kCased;
extern const std::span<const Range> kCaseIgnorable;
// Simple mappings of the characters that change.
extern const std::span<const Mapping> kUpper;
extern const std::span<const Mapping> kLower;
// Full mappings of the characters where they differ from the simple ones.
extern const std::span<const FullMapping> kUpperFull;
extern const std::span<const FullMapping> kLowerFull;

}  // namespace tessoran::ucd::data
