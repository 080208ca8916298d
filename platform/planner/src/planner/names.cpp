// Identifier normalisation and the mapping of the tree's SQL types to planner types.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "binder_internal.h"
#include "tessoran/ucd.h"

namespace planner {

namespace {

// Lower-cases eight ASCII letters at once; false when a byte is not ASCII.
bool lower_ascii_word(std::uint64_t& word) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  constexpr std::uint64_t kLow = 0x7f7f7f7f7f7f7f7full;
  if (word & kHigh) return false;
  const std::uint64_t from_a = (word & kLow) + 0x3f3f3f3f3f3f3f3full;  // high bit: byte >= 'A'
  const std::uint64_t past_z = (word & kLow) + 0x2525252525252525ull;  // high bit: byte > 'Z'
  word |= ((from_a & ~past_z) & kHigh) >> 2;
  return true;
}

// True when a byte of the eight is a capital or not ASCII: lowering would change the word.
bool word_needs_lowering(std::uint64_t word) {
  std::uint64_t lowered = word;
  return !lower_ascii_word(lowered) || lowered != word;
}

// True when lowering would change the name, eight bytes at a time (the last eight overlapping
// the ones before): columns are written in lower case far more often than not.
bool needs_lowering(std::string_view name) {
  const std::size_t n = name.size();
  std::uint64_t word = 0;
  if (n < 8) {
    for (std::size_t i = 0; i < n; ++i)
      word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    return word_needs_lowering(word);
  }
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&word, name.data() + i, 8);
    if (word_needs_lowering(word)) return true;
  }
  std::memcpy(&word, name.data() + n - 8, 8);
  return word_needs_lowering(word);
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  // Nearly every name is ASCII: lowered while copied, eight bytes at a time.
  std::string out(text);
  bool ascii = true;
  std::size_t i = 0;
  for (; ascii && i + 8 <= out.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, out.data() + i, 8);
    ascii = lower_ascii_word(word);
    std::memcpy(out.data() + i, &word, 8);
  }
  if (ascii && i < out.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, out.data() + i, out.size() - i);
    ascii = lower_ascii_word(word);
    std::memcpy(out.data() + i, &word, out.size() - i);
  }
  if (ascii) return out;
  return tessoran::ucd::full_lower(text);
}

std::string normalize(const ast::Identifier& id) {
  return id.quoted ? id.name : unicode_lower(id.name);
}

std::string_view normalized_view(const ast::Identifier& id, std::string& storage) {
  const std::string_view name = id.name;
  if (id.quoted || !needs_lowering(name)) return name;
  storage = unicode_lower(name);
  return storage;
}

DataType data_type_of(const ast::DataType& type) {
  using D = ast::DataType;
  const auto us = TimeUnit::Microsecond;
  return type.visit([&](const auto& t) -> DataType {
    using X = std::decay_t<decltype(t)>;
    if constexpr (std::is_same_v<X, D::Boolean>)
      return DataType::of(TypeId::Boolean);
    else if constexpr (std::is_same_v<X, D::TinyInt>)
      return DataType::of(TypeId::Int8);
    else if constexpr (std::is_same_v<X, D::SmallInt>)
      return DataType::of(TypeId::Int16);
    else if constexpr (std::is_same_v<X, D::Int>)
      return DataType::of(TypeId::Int32);
    else if constexpr (std::is_same_v<X, D::BigInt>)
      return DataType::of(TypeId::Int64);
    else if constexpr (std::is_same_v<X, D::Float>)
      return DataType::of(TypeId::Float32);
    else if constexpr (std::is_same_v<X, D::Double>)
      return DataType::of(TypeId::Float64);
    else if constexpr (std::is_same_v<X, D::Decimal>) {
      if (!t.precision) return DataType::decimal(38, 10);
      return DataType::decimal(
          static_cast<std::uint8_t>(std::min<std::uint32_t>(*t.precision, 255)),
          static_cast<std::int8_t>(std::min<std::uint32_t>(t.scale.value_or(0), 127)));
    } else if constexpr (std::is_same_v<X, D::Binary> || std::is_same_v<X, D::VarBinary> ||
                         std::is_same_v<X, D::Blob>) {
      return DataType::of(TypeId::Binary);
    } else if constexpr (std::is_same_v<X, D::Date>)
      return DataType::of(TypeId::Date32);
    else if constexpr (std::is_same_v<X, D::Time>)
      return DataType::time64(us);
    else if constexpr (std::is_same_v<X, D::Timestamp>) {
      return DataType::timestamp(us, t.timezone ? std::optional<std::string>("UTC") : std::nullopt);
    } else if constexpr (std::is_same_v<X, D::Interval>)
      return DataType::of(TypeId::Interval);
    else if constexpr (std::is_same_v<X, D::Array> || std::is_same_v<X, D::List>) {
      return DataType::list(data_type_of(*t.element_type));
    } else if constexpr (std::is_same_v<X, D::Nullable>)
      return data_type_of(*t.inner);
    else
      return DataType::of(TypeId::Utf8);
  });
}

}  // namespace planner
