#pragma once
// Column lookup by name. A scope that many column references resolve in indexes its fields by
// name once, so that each lookup visits only the fields of that name instead of every field.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "planner/schema.h"

namespace planner {

// The lookup rule of `PlanSchema::find` over the fields named `name`: `each_named(visit)` calls
// `visit(i)` for each of them in schema order until `visit` returns true.
template <class EachNamed>
PlanResult<std::optional<std::size_t>> match_field(const PlanSchema& schema,
                                                   const TableReference* qualifier,
                                                   std::string_view name, EachNamed&& each_named) {
  std::optional<std::size_t> found;
  bool ambiguous = false;
  each_named([&](std::size_t i) {
    const QualifiedField& f = schema.at(i);
    if (qualifier) {
      if (!f.qualifier || !qualifier->resolves_to(*f.qualifier)) return false;
      found = i;
      return true;
    }
    if (found && !same_qualifier(schema.at(*found).qualifier, f.qualifier)) {
      ambiguous = true;
      return true;
    }
    if (!found) found = i;
    return false;
  });
  if (ambiguous) {
    return fail(PlanError::schema("Ambiguous reference to unqualified field " + std::string(name)));
  }
  return found;
}

class FieldIndex {
 public:
  // The schema must outlive the index.
  explicit FieldIndex(const PlanSchema& schema);
  // The same result as `schema.find(qualifier, name)`.
  PlanResult<std::optional<std::size_t>> find(const TableReference* qualifier,
                                              std::string_view name) const;

 private:
  // The slot of `name`: the one holding the first field of that name, or the free one where it
  // would go.
  std::size_t slot_of(std::string_view name) const;

  const PlanSchema& schema_;
  std::vector<std::uint32_t> slots_;  // 1 + the first field of a name; 0 when free
  std::vector<std::uint32_t> next_;   // per field: 1 + the next field of its name; 0 at the end
};

}  // namespace planner
