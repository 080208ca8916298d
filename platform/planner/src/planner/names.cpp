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
  const bool unchanged = id.quoted || std::none_of(name.begin(), name.end(), [](unsigned char c) {
                           return c >= 0x80 || static_cast<unsigned char>(c - 'A') < 26;
                         });
  if (unchanged) return name;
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
