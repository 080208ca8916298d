#pragma once
// Column lookup by name: the fields of a store grouped by name and by qualifier table and name,
// each group in schema order. The index grows with its store, so a chain of joins extending one
// store indexes each field once, and a lookup visits only the fields a reference may name.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "planner/schema.h"

namespace planner {

class FieldIndex {
 public:
  // Indexes the fields not yet indexed.
  void extend(const FieldPointers& fields);
  std::size_t indexed() const { return indexed_; }

  // Calls `visit(i)` for each field before `size` named `name` (whose qualifier's table is
  // `*table`, when given), in order, until `visit` returns true.
  template <class Visit>
  void each(const std::string* table, std::string_view name, std::size_t size,
            Visit&& visit) const {
    const Chain* chain = nullptr;
    const std::vector<std::uint32_t>* next = &by_name_next_;
    if (table) {
      auto it = by_qualified_.find(Key{*table, name});
      if (it != by_qualified_.end()) chain = &it->second;
      next = &by_qualified_next_;
    } else if (auto it = by_name_.find(name); it != by_name_.end()) {
      chain = &it->second;
    }
    if (!chain) return;
    for (std::uint32_t i = chain->head + 1; i != 0 && i - 1 < size; i = (*next)[i - 1]) {
      if (visit(std::size_t{i - 1})) return;
    }
  }

 private:
  struct Chain {
    std::uint32_t head, tail;
  };
  struct Key {
    std::string_view table, name;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      const std::hash<std::string_view> h;
      return h(k.name) ^ (h(k.table) * 0x9e3779b97f4a7c15ull);
    }
  };
  static void add(Chain& chain, bool added, std::vector<std::uint32_t>& next, std::uint32_t i);

  // Keys view the names of the fields, which the store keeps.
  std::unordered_map<std::string_view, Chain> by_name_;
  std::unordered_map<Key, Chain, KeyHash> by_qualified_;
  // Per field: 1 + the next field of its group; 0 at the end.
  std::vector<std::uint32_t> by_name_next_, by_qualified_next_;
  std::size_t indexed_ = 0;
};

}  // namespace planner
