#pragma once
// Names for derived tables written without one, for readers that require a name on every
// subquery in FROM.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ast/fwd.h"

namespace tessoran::gen {

// The names given to a statement's unnamed FROM subqueries: per SELECT _d, _d2, ..., skipping
// every table name, alias and column qualifier the statement uses (read once, so that naming
// the subqueries of nested SELECTs stays linear), so that none hides another or a correlated one.
class DerivedTableNames {
 public:
  explicit DerivedTableNames(const ast::Expression& statement);

  // Names the unnamed subqueries among the FROM items and joins of `select`.
  void name_items_of(const ast::Select& select);
  // The name given to `subquery`, or null when it was given none.
  const std::string* name_of(const ast::Subquery& subquery) const;

 private:
  std::unordered_set<std::string> taken_;
  std::unordered_map<const ast::Subquery*, std::string> given_;
};

// Whether a FROM item or join of the SELECT is a subquery without a name.
bool has_unnamed_derived_table(const ast::Select& select);

}  // namespace tessoran::gen
