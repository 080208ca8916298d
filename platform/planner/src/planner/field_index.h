#pragma once
// Column lookup by name: the fields of a store grouped by name and, once names repeat often, by
// qualifier table and name, each group in schema order. The index grows with its store, so a chain
// of joins extending one store indexes each field once, and a lookup visits only the fields a
// reference may name, give or take a few of the same name under other tables.
#include <cstdint>
#include <string_view>
#include <vector>

#include "planner/pool.h"
#include "planner/schema.h"

namespace planner {

class FieldIndex {
 public:
  // Indexes the fields not yet indexed.
  void extend(const FieldPointers& fields);
  std::size_t indexed() const { return indexed_; }

  // Calls `visit(i)` for each field of `fields` (the indexed store's) before `size` named `name`
  // (whose qualifier's table is `*table`, when given), in order, until `visit` returns true. With
  // a table, fields of that name under other tables may be visited as well.
  template <class Visit>
  void each(const FieldPointers& fields, const std::string* table, std::string_view name,
            std::size_t size, Visit&& visit) const {
    if (by_qualified_.slots.empty()) table = nullptr;
    const Groups& groups = table ? by_qualified_ : by_name_;
    if (groups.slots.empty()) return;
    const Group& group = groups.slots[slot_of(groups, fields, table, name)];
    for (std::uint32_t i = group.head; i != 0 && i - 1 < size; i = groups.next[i - 1]) {
      if (visit(std::size_t{i - 1})) return;
    }
  }

 private:
  // Fields are numbered from 1 here, so that 0 marks a free slot or the end of a group.
  struct Group {
    std::uint32_t head = 0, tail = 0;
  };
  // Open addressing: a slot per name (or qualified name) in use, at least half the slots free.
  struct Groups {
    std::vector<Group, PoolAllocator<Group>> slots;
    // Per field: the next field of its group.
    std::vector<std::uint32_t, PoolAllocator<std::uint32_t>> next;
  };

  // The slot of the group of `name` (qualified by `table`, when given): the one holding it, or
  // the free one where it would go.
  static std::size_t slot_of(const Groups& groups, const FieldPointers& fields,
                             const std::string* table, std::string_view name);
  // Appends `field` to its group: by its qualifier's table and name when `qualified`. True when
  // the group held fields before.
  static bool add(Groups& groups, const FieldPointers& fields, std::uint32_t field, bool qualified);

  Groups by_name_;
  // Empty until more than a few fields repeat a name: until then a qualified lookup visits the
  // few fields of its name.
  Groups by_qualified_;
  std::size_t indexed_ = 0;
  std::size_t repeated_names_ = 0;
};

}  // namespace planner
