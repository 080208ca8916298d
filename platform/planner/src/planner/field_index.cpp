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

std::uint64_t hash_key(const std::string* table, std::string_view name) {
  std::uint64_t h = hash_name(name);
  if (table) {
    h ^= hash_name(*table) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  return h;
}

bool same_key(const QualifiedField& f, const std::string* table, std::string_view name) {
  return f.field.name == name && (!table || f.qualifier->table == *table);
}

}  // namespace

std::size_t FieldIndex::slot_of(const Groups& groups, const FieldPointers& fields,
                                const std::string* table, std::string_view name) {
  const std::size_t mask = groups.slots.size() - 1;
  for (std::size_t slot = hash_key(table, name) & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t head = groups.slots[slot].head;
    if (head == 0 || same_key(*fields[head - 1], table, name)) return slot;
  }
}

bool FieldIndex::add(Groups& groups, const FieldPointers& fields, std::uint32_t field,
                     bool qualified) {
  const QualifiedField& f = *fields[field - 1];
  const std::string* table = qualified ? &f.qualifier->table : nullptr;
  Group& group = groups.slots[slot_of(groups, fields, table, f.field.name)];
  const bool repeated = group.head != 0;
  if (repeated)
    groups.next[group.tail - 1] = field;
  else
    group.head = field;
  group.tail = field;
  return repeated;
}

void FieldIndex::extend(const FieldPointers& fields) {
  // A qualified lookup visits every field of its name: a few repeated names cost less than the
  // groups by table and name, which are kept once names repeat more often.
  constexpr std::size_t kRepeatedNamesBeforeQualified = 8;
  const std::size_t n = fields.size();
  // Fewer groups than fields: twice the fields keeps half the slots free. Outgrown tables are
  // built again from the first field, which costs no more than the growth before it.
  const std::size_t capacity = std::bit_ceil(2 * n + 2);
  if (by_name_.slots.size() < capacity) {
    by_name_.slots.assign(capacity, Group{});
    by_name_.next.clear();
    by_qualified_ = Groups{};
    indexed_ = 0;
    repeated_names_ = 0;
  }
  by_name_.next.resize(n, 0);
  std::size_t first_qualified = indexed_;
  for (std::size_t i = indexed_; i < n; ++i)
    repeated_names_ += add(by_name_, fields, static_cast<std::uint32_t>(i + 1), false);
  if (by_qualified_.slots.empty()) {
    if (repeated_names_ <= kRepeatedNamesBeforeQualified) {
      indexed_ = n;
      return;
    }
    by_qualified_.slots.assign(capacity, Group{});
    first_qualified = 0;
  }
  by_qualified_.next.resize(n, 0);
  for (std::size_t i = first_qualified; i < n; ++i) {
    if (fields[i]->qualifier) add(by_qualified_, fields, static_cast<std::uint32_t>(i + 1), true);
  }
  indexed_ = n;
}

}  // namespace planner
