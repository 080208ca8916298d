// Tree queries used for metadata export, each a depth-first walk (walk.h): only
// the slots that walk enters are searched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ast/expression.h"
#include "ast/optional.h"

namespace tessoran::ast {

struct With;

// The WITH slot of a query node (a SELECT or a set operation); nullptr for any other node.
const Optional<With>* with_clause(const Expression& query);

// Nodes the walk yields, the root included.
std::uint64_t count_nodes(const Expression& root);
// Function and AggregateFunction nodes, in walk order.
std::vector<const Expression*> get_functions(const Expression& root);
std::vector<const Expression*> get_subqueries(const Expression& root);
std::vector<const Expression*> get_window_functions(const Expression& root);
// AggregateFunction and the common typed aggregates (Count, Sum, Avg, Min, Max,
// GroupConcat, StringAgg, ListAgg, ArrayAgg, ApproxDistinct).
std::vector<const Expression*> get_aggregate_functions(const Expression& root);
// The bare name of every Column node, in walk order, duplicates kept.
std::vector<std::string> get_column_names(const Expression& root);
// Bare names of the tables the statement touches (DML targets included),
// sorted byte-wise, without duplicates.
std::vector<std::string> get_table_names(const Expression& root);
// Appends the bare names of the INSERT, UPDATE and DELETE targets, looking
// through set operations but not into queries.
void collect_dml_target_tables(const Expression& node, std::vector<std::string>& out);

}  // namespace tessoran::ast
