#pragma once
// Names a query declares for what it computes itself (its CTEs and derived tables), and the
// pruning of source keys that stop at one of them when real sources are known as well.
#include <map>
#include <string>
#include <vector>

#include "ast/expression.h"
#include "lineage/names.h"

namespace quenlith::lineage {

// The names of the CTEs the query's WITH list declares, in order.
std::vector<std::string> cte_names_of(const tessoran::ast::Expression& query);

// The CTE names, then the aliases ("__derived__" without one) of the derived tables in the FROM
// of the query body (through the left operands of set operations) and of every CTE body, with
// those inside aliased derived SELECTs.
std::vector<std::string> intermediate_names_of(const tessoran::ast::Expression& query);

// Removes from each output the keys whose table is not in the catalog and names an intermediate,
// when the output has other keys as well: an output never loses its last source.
void prune_intermediate_sources(std::map<std::string, KeySet>& column_map,
                                const std::vector<std::string>& intermediates,
                                const KnownTables& tables);

}  // namespace quenlith::lineage
