// The aspect comparisons of two plans, each appending its differences.
#include <algorithm>
#include <functional>
#include <set>

#include "quenlith/common/text_join.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/equivalence/equivalence.h"
#include "quenlith/explainer/plan_facts.h"

namespace quenlith {

using planner::LogicalPlan;
using planner::PlanKind;

namespace {

using TextSet = std::set<std::string>;

// Duplicates and visiting order are kept, so compare_join_structure can count the entries; callers
// that only care about membership pass the list through as_set.
std::vector<std::string> collect(const LogicalPlan& plan, PlanKind kind,
                                 const std::function<std::string(const LogicalPlan&)>& describe) {
  std::vector<std::string> out;
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    if (node.kind() == kind) out.push_back(describe(node));
  });
  return out;
}

// Expressions keep their plan order, so GROUP BY a, b and GROUP BY b, a give different texts.
std::string texts(const planner::ExprList& exprs) {
  std::vector<std::string> out;
  for (const auto& e : exprs) out.push_back(planner::to_string(*e));
  return join_texts(out, ", ");
}

// The members of `a` that `b` lacks, in byte order.
std::vector<std::string> only_in(const TextSet& a, const TextSet& b) {
  std::vector<std::string> out;
  // std::set_difference needs both ranges sorted by the same ordering, which TextSet guarantees;
  // plain vectors would have to be sorted first.
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

// Drops repeats and order, so a table scanned twice in one plan and once in the other compares as
// equal.
TextSet as_set(const std::vector<std::string>& items) {
  return TextSet(items.begin(), items.end());
}

// Builds the text by which two joins are matched: join type, key pairs, then the extra filter if
// there is one. Sides are put in order within a pair, but the pairs themselves stay in plan order,
// so the same pairs listed differently give another text.
std::string join_description(const LogicalPlan& join) {
  std::string out(planner::to_string(join.join_type()));
  std::vector<std::string> pairs;
  for (const auto& [l, r] : join.on()) {
    std::string x = planner::to_string(*l);
    std::string y = planner::to_string(*r);
    // Equality is symmetric, so the smaller text goes first: "o.id" with "c.id" and "c.id" with
    // "o.id" both become "c.id = o.id".
    if (y < x) std::swap(x, y);
    pairs.push_back(x + " = " + y);
  }
  out += '(';
  out += join_texts(pairs, ", ");
  out += ')';
  if (join.filter()) {
    out += " WHERE ";
    out += planner::to_string(*join.filter());
  }
  return out;
}

// One text per Aggregate node, with grouping and aggregate expressions in separate brackets so
// that moving an expression from one list to the other changes the text.
std::vector<std::string> aggregate_descriptions(const LogicalPlan& plan) {
  return collect(plan, PlanKind::Aggregate, [](const LogicalPlan& node) {
    return "GROUP BY [" + texts(node.group_expr()) + "] AGG [" + texts(node.aggr_expr()) + "]";
  });
}

// Each Limit node with a fetch overwrites the last, so with several the one visited last decides.
// A Limit without a fetch is ignored, and a plan with no fetch at all gives nullopt.
std::optional<std::string> find_limit_count(const LogicalPlan& plan) {
  std::optional<std::string> count;
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    if (node.kind() == PlanKind::Limit && node.fetch()) count = planner::to_string(*node.fetch());
  });
  return count;
}

bool plan_has_sort(const LogicalPlan& plan) {
  bool found = false;
  for_each_plan_node(
      plan, [&](const LogicalPlan& node) { found = found || node.kind() == PlanKind::Sort; });
  return found;
}

// A count of 10 becomes Some("10") and a missing one None. Quotes and backslashes are escaped so
// the quoted text stays unambiguous.
std::string limit_text(const std::optional<std::string>& count) {
  if (!count) return "None";
  std::string out = "Some(\"";
  for (char c : *count) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\")";
}

}  // namespace

// Returns whether the column count and the types, position by position, agree. Differing names are
// reported but leave the return value true.
bool compare_output_columns(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const auto& fa = a.schema().fields();
  const auto& fb = b.schema().fields();
  if (fa.size() != fb.size()) {
    out.push_back({"columns",
                   "Different number of output columns: " + std::to_string(fa.size()) + " vs " +
                       std::to_string(fb.size()),
                   DifferenceSeverity::structural});
    // The loops below index both field lists up to the size of the first, so they must not run on
    // unequal sizes.
    return false;
  }
  std::vector<std::string> renamed;
  for (std::size_t i = 0; i < fa.size(); ++i) {
    // Names are matched by position and without case: ID and id agree, while swapping two
    // differently named columns reports both positions.
    if (unicode_lower(fa[i].field.name) != unicode_lower(fb[i].field.name)) {
      renamed.push_back("'" + fa[i].field.name + "' vs '" + fb[i].field.name + "'");
    }
  }
  if (!renamed.empty()) {
    out.push_back({"columns", "Different output column names: " + join_texts(renamed, ", "),
                   DifferenceSeverity::minor});
  }
  bool compatible = true;
  for (std::size_t i = 0; i < fa.size(); ++i) {
    const std::string ta = planner::to_string(fa[i].field.data_type);
    const std::string tb = planner::to_string(fb[i].field.data_type);
    if (ta == tb) continue;
    compatible = false;
    // One entry per column, so each mismatched type lowers the confidence separately, whereas all
    // renamed columns share a single entry.
    out.push_back({"columns",
                   "Column '" + fa[i].field.name + "' has different types: " + ta + " vs " + tb,
                   DifferenceSeverity::semantic});
  }
  return compatible;
}

// Compares the sets of scanned tables, in both directions. Replacing one table by another gives
// two structural entries, which equivalence_verdict weighs at 0.4 each.
void compare_tables(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const auto scanned = [](const LogicalPlan& plan) {
    return as_set(collect(plan, PlanKind::TableScan,
                          [](const LogicalPlan& n) { return table_part(n.table_name()); }));
  };
  const TextSet ta = scanned(a);
  const TextSet tb = scanned(b);
  if (auto only = only_in(ta, tb); !only.empty()) {
    out.push_back({"tables", "Tables only in query A: " + join_texts(only, ", "),
                   DifferenceSeverity::structural});
  }
  if (auto only = only_in(tb, ta); !only.empty()) {
    out.push_back({"tables", "Tables only in query B: " + join_texts(only, ", "),
                   DifferenceSeverity::structural});
  }
}

void compare_filters(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const auto predicates = [](const LogicalPlan& plan) {
    return as_set(collect(plan, PlanKind::Filter, [](const LogicalPlan& n) {
      // Each Filter node contributes its whole predicate as one text, so a conjunction held in one
      // node differs from the same conditions spread over two. The predicate is dereferenced
      // unchecked: a Filter node must have one.
      return normalize_sql_whitespace(planner::to_string(*n.predicate()));
    }));
  };
  const TextSet pa = predicates(a);
  const TextSet pb = predicates(b);
  if (auto only = only_in(pa, pb); !only.empty()) {
    out.push_back({"filters", "Filters only in query A: " + join_texts(only, ", "),
                   DifferenceSeverity::semantic});
  }
  if (auto only = only_in(pb, pa); !only.empty()) {
    out.push_back({"filters", "Filters only in query B: " + join_texts(only, ", "),
                   DifferenceSeverity::semantic});
  }
}

void compare_join_structure(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const auto ja = collect(a, PlanKind::Join, join_description);
  const auto jb = collect(b, PlanKind::Join, join_description);
  // Counted on the lists, before as_set removes repeats, so that an additional identical join
  // still shows.
  if (ja.size() != jb.size()) {
    out.push_back({"joins",
                   "Different number of joins: " + std::to_string(ja.size()) + " vs " +
                       std::to_string(jb.size()),
                   DifferenceSeverity::structural});
    // With unequal counts the single entry above stands for the whole aspect; the joins are not
    // matched one by one.
    return;
  }
  const TextSet sa = as_set(ja);
  const TextSet sb = as_set(jb);
  std::vector<std::string> parts;
  if (auto only = only_in(sa, sb); !only.empty())
    parts.push_back("Only in A: " + join_texts(only, "; "));
  if (auto only = only_in(sb, sa); !only.empty())
    parts.push_back("Only in B: " + join_texts(only, "; "));
  // Both directions are merged into one entry, so changed joins cost one structural weight, unlike
  // changed tables, which can cost two.
  if (!parts.empty()) {
    out.push_back({"joins", "Different join structure: " + join_texts(parts, ". "),
                   DifferenceSeverity::structural});
  }
}

void compare_aggregation(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const auto da = aggregate_descriptions(a);
  const auto db = aggregate_descriptions(b);
  // True when exactly one side has no Aggregate node. The branch below then only has to deal with
  // both sides aggregating, where the sets of descriptions are compared.
  if (da.empty() != db.empty()) {
    out.push_back({"aggregation",
                   std::string("One query uses aggregation, the other does not (A: ") +
                       (da.empty() ? "false" : "true") + ", B: " + (db.empty() ? "false" : "true") +
                       ")",
                   DifferenceSeverity::structural});
  } else if (!da.empty() && as_set(da) != as_set(db)) {
    out.push_back({"aggregation", "Different aggregation structure", DifferenceSeverity::semantic});
  }
}

// Only the presence of a Sort node is compared, not its keys, and it counts as minor. The limit is
// compared by the text of its count.
void compare_ordering_and_limit(const LogicalPlan& a, const LogicalPlan& b, Differences& out) {
  const bool sa = plan_has_sort(a);
  const bool sb = plan_has_sort(b);
  if (sa != sb) {
    out.push_back({"ordering",
                   std::string("Sort differs: query A ") + (sa ? "has" : "no") +
                       " ORDER BY, query B " + (sb ? "has" : "no") + " ORDER BY",
                   DifferenceSeverity::minor});
  }
  const auto la = find_limit_count(a);
  const auto lb = find_limit_count(b);
  // Two missing limits are equal, while a missing one against 10 differs and reads None vs
  // Some("10").
  if (la != lb) {
    out.push_back({"limit", "Different LIMIT: " + limit_text(la) + " vs " + limit_text(lb),
                   DifferenceSeverity::semantic});
  }
}

}  // namespace quenlith
