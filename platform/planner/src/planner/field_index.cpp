#include "field_index.h"

#include <bit>
#include <cstring>

namespace planner {
namespace {

// Mixes the length with the first and last eight bytes: column names of one schema tend to share
// a prefix, rarely both ends and the length.
std::uint64_t hash_name(std::string_view name) {
  std::uint64_t head = 0, tail = 0;
  const std::size_t n = name.size();
  if (n >= 8) {
    std::memcpy(&head, name.data(), 8);
    std::memcpy(&tail, name.data() + n - 8, 8);
  } else {
    for (std::size_t i = 0; i < n; ++i) head = (head << 8) | static_cast<unsigned char>(name[i]);
  }
  const std::uint64_t h = (head ^ (tail * 0x9e3779b97f4a7c15ull) ^ n) * 0xff51afd7ed558ccdull;
  return h ^ (h >> 32);
}

}  // namespace

FieldIndex::FieldIndex(const PlanSchema& schema)
    : schema_(schema), slots_(std::bit_ceil(2 * schema.size() + 2), 0), next_(schema.size(), 0) {
  // Built back to front, so that each name's chain runs in schema order.
  for (std::size_t i = schema.size(); i-- > 0;) {
    std::uint32_t& head = slots_[slot_of(schema.at(i).field.name)];
    next_[i] = head;
    head = static_cast<std::uint32_t>(i + 1);
  }
}

std::size_t FieldIndex::slot_of(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash_name(name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t head = slots_[slot];
    if (head == 0 || schema_.at(head - 1).field.name == name) return slot;
  }
}

PlanResult<std::optional<std::size_t>> FieldIndex::find(const TableReference* qualifier,
                                                        std::string_view name) const {
  return match_field(schema_, qualifier, name, [&](auto&& visit) {
    for (std::uint32_t i = slots_[slot_of(name)]; i != 0; i = next_[i - 1]) {
      if (visit(i - 1)) return;
    }
  });
}

}  // namespace planner
