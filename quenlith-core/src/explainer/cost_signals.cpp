// Cost signals, risk flags, suggestions and the summary, all derived from the plan steps and
// the lineage.
#include <algorithm>
#include <set>

#include "quenlith/common/text_join.h"
#include "quenlith/explainer/explainer.h"

namespace quenlith {
namespace {

// Every step in order, each subquery step followed by its inner steps. An explicit stack, since
// subquery steps nest one level per CTE or derived table.
void flatten(const std::vector<PlanStep>& steps, std::vector<const PlanStep*>& out) {
  // Each entry pairs a list with the index of its next step, so a parent list resumes after a
  // subquery once the inner list runs out. For a subquery step holding one scan and followed by a
  // limit, out becomes subquery, scan, limit.
  std::vector<std::pair<const std::vector<PlanStep>*, std::size_t>> open{{&steps, 0}};
  while (!open.empty()) {
    auto& [list, next] = open.back();
    if (next == list->size()) {
      open.pop_back();
      continue;
    }
    // The index moves on before the push below, since emplace_back may reallocate the stack and
    // leave list and next dangling; s points into the step list itself and stays valid.
    const PlanStep& s = (*list)[next++];
    out.push_back(&s);
    if (auto* sub = std::get_if<PlanOperation::Subquery>(&s.operation.value))
      open.emplace_back(&sub->inner_steps, 0);
  }
}

// Looks inside subqueries too, and passes over aggregates without keys: a plain COUNT over a whole
// table has an empty group_by.
bool has_grouped_aggregate(const std::vector<PlanStep>& steps) {
  std::vector<const PlanStep*> flat;
  flatten(steps, flat);
  return std::any_of(flat.begin(), flat.end(), [](const PlanStep* s) {
    auto* agg = std::get_if<PlanOperation::Aggregate>(&s->operation.value);
    return agg != nullptr && !agg->group_by.empty();
  });
}

}  // namespace

// One pass over the flattened steps fills the flags and counts; the score, level and risk flags
// then build on them, so the order of the sections matters. Because the steps are flattened, a
// join inside a derived table weighs as much as one at the top.
CostSignals compute_cost_signals(const std::vector<PlanStep>& steps, const PlanLineage& lineage) {
  std::vector<const PlanStep*> flat;
  flatten(steps, flat);
  CostSignals c;
  std::vector<std::string> scanned;
  std::set<std::string> filtered;
  bool grouped = false;
  for (const PlanStep* step : flat) {
    std::visit(
        [&](const auto& op) {
          using Op = std::decay_t<decltype(op)>;
          if constexpr (std::is_same_v<Op, PlanOperation::TableScan>) {
            // Repeats are kept, so a table scanned twice is listed twice, whereas table_count
            // below counts the distinct names in the lineage.
            scanned.push_back(op.table);
            if (!op.filters.empty()) filtered.insert(op.table);
          } else if constexpr (std::is_same_v<Op, PlanOperation::Join>) {
            ++c.join_count;
            if (op.join_type == PlanJoinType::cross) c.has_cross_join = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Filter>) {
            ++c.filter_count;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Aggregate>) {
            c.has_aggregation = true;
            // Kept apart from has_aggregation because the redundant_distinct flag needs an
            // aggregate with keys, not just any aggregate.
            if (!op.group_by.empty()) grouped = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Limit>) {
            c.has_limit = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Projection>) {
            for (const auto& column : op.columns) {
              if (column.find('*') != std::string::npos) c.uses_select_star = true;
            }
          } else if constexpr (std::is_same_v<Op, PlanOperation::Window>) {
            c.has_window_function = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Subquery>) {
            c.has_subquery = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Union>) {
            c.has_union = true;
          } else if constexpr (std::is_same_v<Op, PlanOperation::Distinct>) {
            c.has_distinct = true;
          }
        },
        step->operation.value);
  }
  c.table_count = lineage.tables.size();
  // Matching goes by name: one filtered scan of a table takes every scan of it off the list. If
  // any scan has its own filter, the list ends up shorter than scanned, so the clearing step below
  // leaves the rest listed even when a Filter step exists.
  for (const auto& table : scanned) {
    if (!filtered.contains(table)) c.unfiltered_scans.push_back(table);
  }
  // A WHERE above the scans filters them all, so none counts as unfiltered.
  if (c.filter_count > 0 && c.unfiltered_scans.size() == scanned.size()) c.unfiltered_scans.clear();

  const bool no_limit_multi_table = !c.has_limit && c.table_count >= 2;
  // Two tables joined and aggregated, with no filter or LIMIT, score 2 + 1 + 1 + 2 = 6, which is
  // high; a Filter step empties unfiltered_scans and brings that to 4, moderate. The scans must
  // therefore be settled before this sum.
  c.complexity_score = 2 * c.join_count + (c.has_aggregation ? 1 : 0) + (c.has_subquery ? 3 : 0) +
                       (c.has_window_function ? 2 : 0) + (c.has_cross_join ? 5 : 0) +
                       (c.has_distinct ? 1 : 0) + (c.has_union ? 2 : 0) +
                       (no_limit_multi_table ? 1 : 0) + c.unfiltered_scans.size();
  // The bands are 0 to 2, 3 to 5, 6 to 9, and 10 upward.
  c.complexity = c.complexity_score < 3    ? ComplexityLevel::low
                 : c.complexity_score <= 5 ? ComplexityLevel::moderate
                 : c.complexity_score <= 9 ? ComplexityLevel::high
                                           : ComplexityLevel::extreme;
  if (c.has_cross_join) {
    c.risk_flags.push_back(
        {"cross_join", "CROSS JOIN produces a cartesian product which can be extremely expensive",
         RiskSeverity::critical});
  }
  if (c.unfiltered_scans.size() >= 2) {
    c.risk_flags.push_back(
        {"multiple_unfiltered_scans",
         "Multiple tables scanned without filters: " + join_texts(c.unfiltered_scans, ", "),
         RiskSeverity::warning});
  }
  if (no_limit_multi_table) {
    c.risk_flags.push_back({"no_limit_multi_table",
                            "Multi-table query without LIMIT may return large result sets",
                            RiskSeverity::info});
  }
  if (c.has_distinct && grouped) {
    c.risk_flags.push_back(
        {"redundant_distinct",
         "DISTINCT with GROUP BY may be redundant since GROUP BY already deduplicates",
         RiskSeverity::info});
  }
  return c;
}

std::vector<ExplainSuggestion> build_explain_suggestions(const CostSignals& c,
                                                         const std::vector<PlanStep>& steps) {
  std::vector<ExplainSuggestion> out;
  // Single-table queries get neither filter nor LIMIT advice, even when their scan is unfiltered.
  if (c.table_count >= 2) {
    for (const auto& table : c.unfiltered_scans) {
      out.push_back({ExplainSuggestionKind::add_filter,
                     "Consider adding a WHERE clause filter on table '" + table +
                         "' to reduce rows processed",
                     SuggestionPriority::medium});
    }
    if (!c.has_limit) {
      out.push_back({ExplainSuggestionKind::add_limit,
                     "Consider adding a LIMIT clause to prevent large result sets",
                     SuggestionPriority::low});
    }
  }
  if (c.has_cross_join) {
    out.push_back({ExplainSuggestionKind::avoid_cross_join,
                   "CROSS JOIN produces a cartesian product. Consider using an INNER JOIN with an "
                   "ON clause instead",
                   SuggestionPriority::high});
  }
  if (c.uses_select_star) {
    out.push_back(
        {ExplainSuggestionKind::remove_select_star,
         "Replace SELECT * with specific column names to reduce data transfer and improve clarity",
         SuggestionPriority::medium});
  }
  // The steps are searched again because CostSignals records that an aggregate exists, not whether
  // it has keys.
  if (c.has_distinct && has_grouped_aggregate(steps)) {
    out.push_back({ExplainSuggestionKind::remove_redundant_distinct,
                   "DISTINCT may be redundant when GROUP BY is present, as GROUP BY already "
                   "produces unique groups",
                   SuggestionPriority::low});
  }
  // Highest priority first, which relies on the enumerators rising from low to high. Stability
  // keeps the order of the checks above within one priority: add_filter, add_limit,
  // remove_select_star becomes add_filter, remove_select_star, add_limit.
  std::stable_sort(out.begin(), out.end(),
                   [](const ExplainSuggestion& a, const ExplainSuggestion& b) {
                     return a.priority > b.priority;
                   });
  return out;
}

// Joins fragments with spaces, as in "aggregate query reading from 2 tables with 1 join using
// subqueries, DISTINCT". Joins and features are left out when there are none, while an empty table
// list gets its own wording.
std::string build_explain_summary(const PlanLineage& lineage, const CostSignals& c) {
  std::vector<std::string> parts;
  parts.emplace_back(c.has_aggregation ? "aggregate query" : "SELECT query");
  if (lineage.tables.size() == 1) {
    parts.push_back("reading from table '" + lineage.tables[0] + "'");
  } else if (lineage.tables.size() > 1) {
    parts.push_back("reading from " + std::to_string(lineage.tables.size()) + " tables");
  } else {
    parts.emplace_back("with no tables");
  }
  if (c.join_count > 0) {
    parts.push_back("with " + std::to_string(c.join_count) +
                    (c.join_count == 1 ? " join" : " joins"));
  }
  std::vector<std::string> features;
  if (c.has_window_function) features.emplace_back("window functions");
  if (c.has_subquery) features.emplace_back("subqueries");
  if (c.has_distinct) features.emplace_back("DISTINCT");
  if (c.has_union) features.emplace_back("UNION");
  if (!features.empty()) parts.push_back("using " + join_texts(features, ", "));
  return join_texts(parts, " ");
}

}  // namespace quenlith
