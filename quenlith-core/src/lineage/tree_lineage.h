#pragma once
// Lineage read from the syntax tree: the output columns of a query with the source keys each is
// computed from, followed through CTEs, derived tables, set operations, table functions and
// subqueries, against the catalog of known tables.
#include <string>
#include <vector>

#include "ast/expression.h"
#include "lineage/names.h"

namespace quenlith::lineage {

struct OutputEntry {
  std::string name;  // output name under the dialect's case rule
  KeySet keys;
  std::size_t item = 0;    // position of the SELECT item it comes from (a star counts once)
  bool from_star = false;  // one of the columns a star stands for
};

// The one output a star leaves when its table's columns are unknown ("*" or "q.*", keys
// "t"."*").
inline bool is_star_placeholder(const OutputEntry& entry) {
  return entry.name == "*" || entry.name.ends_with(".*");
}
using OutputEntries = std::vector<OutputEntry>;

// The output columns of a query statement body (a SELECT, set operation or parenthesised
// query, with its WITH list), in SELECT-list order. Names may repeat. Walks recursively under a
// stack guard: what lies too deep contributes nothing.
OutputEntries tree_query_lineage(const tessoran::ast::Expression& query, const KnownTables& tables,
                                 SqlDialect dialect);

}  // namespace quenlith::lineage
