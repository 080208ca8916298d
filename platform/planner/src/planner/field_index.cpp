#include "field_index.h"

namespace planner {

void FieldIndex::add(Chain& chain, bool added, std::vector<std::uint32_t>& next, std::uint32_t i) {
  if (added)
    chain.head = i;
  else
    next[chain.tail] = i + 1;
  chain.tail = i;
}

void FieldIndex::extend(const FieldPointers& fields) {
  by_name_next_.resize(fields.size(), 0);
  by_qualified_next_.resize(fields.size(), 0);
  for (std::size_t i = indexed_; i < fields.size(); ++i) {
    const QualifiedField& f = *fields[i];
    const auto at = static_cast<std::uint32_t>(i);
    auto [named, new_name] = by_name_.try_emplace(f.field.name);
    add(named->second, new_name, by_name_next_, at);
    if (f.qualifier) {
      auto [qualified, new_key] = by_qualified_.try_emplace(Key{f.qualifier->table, f.field.name});
      add(qualified->second, new_key, by_qualified_next_, at);
    }
  }
  indexed_ = fields.size();
}

}  // namespace planner
