// One line per node, children indented by two blanks.
#include <span>
#include <string>

#include "planner/plan.h"

namespace planner {
namespace {

// An empty list gives an empty string, so callers can put brackets around the result without a
// special case.
std::string join_texts(std::span<const ExprRef> exprs) {
  std::string out;
  for (std::size_t i = 0; i < exprs.size(); ++i) {
    if (i > 0) out += ", ";
    out += to_string(*exprs[i]);
  }
  return out;
}

// Gives the text of one node without indentation, line end or inputs, which `write_plan` adds.
// Most texts start with the kind's name; joins, distinct-on nodes and table functions replace it.
std::string describe(const LogicalPlan& p) {
  std::string out(to_string(p.kind()));
  switch (p.kind()) {
    case PlanKind::Projection: return out + ": " + join_texts(p.expr());
    case PlanKind::Filter: return out + ": " + to_string(*p.predicate());
    case PlanKind::Aggregate:
      return out + ": groupBy=[" + join_texts(p.group_expr()) + "], aggr=[" +
             join_texts(p.aggr_expr()) + "]";
    case PlanKind::Window: return out + ": windowExpr=[" + join_texts(p.window_expr()) + "]";
    case PlanKind::Sort: {
      out += ":";
      // Keys are separated by blanks only, each bringing its own leading blank.
      for (const SortExpr& s : p.sort_expr()) {
        out += ' ';
        out += to_string(s);
      }
      return out;
    }
    case PlanKind::Limit:
      // Either bound may be null and must be tested before it is dereferenced. With neither set
      // the line reads `Limit: skip=None, fetch=None`.
      return out + ": skip=" + (p.skip() ? to_string(*p.skip()) : "None") +
             ", fetch=" + (p.fetch() ? to_string(*p.fetch()) : "None");
    case PlanKind::Join: {
      // The join type goes in front of the word, as in `Left Join: t.a = u.a`. A join without key
      // pairs prints nothing after the colon unless it has a filter.
      out = std::string(to_string(p.join_type())) + " Join:";
      for (const auto& [l, r] : p.on()) {
        out += ' ';
        out += to_string(*l);
        out += " = ";
        out += to_string(*r);
      }
      if (p.filter()) out += " Filter: " + to_string(*p.filter());
      return out;
    }
    case PlanKind::TableScan: return out + ": " + p.table_name().to_string();
    case PlanKind::SubqueryAlias: return out + ": " + p.alias().to_string();
    case PlanKind::EmptyRelation: return p.produce_one_row() ? out + ": rows=1" : out;
    case PlanKind::Distinct:
      return p.distinct_on() ? "DistinctOn: on_expr=[" + join_texts(p.on_expr()) +
                                   "], select_expr=[" + join_texts(p.expr()) + "]"
                             : out;
    case PlanKind::Values: {
      out += ":";
      // Each row gets its own parentheses, so two rows of two values read `Values: (a, b) (c, d)`.
      for (const auto& row : p.values()) out += " (" + join_texts(row) + ")";
      return out;
    }
    case PlanKind::Dml: {
      // Indexed by the number of the `WriteOp`, so the order must match that enum.
      static constexpr const char* kOps[] = {"Insert", "Update", "Delete"};
      return out + ": op=" + kOps[static_cast<int>(p.write_op())] +
             " table=" + p.table_name().to_string();
    }
    case PlanKind::Ddl: {
      // The order must match `DdlKind` in the same way.
      static constexpr const char* kKinds[] = {"CreateTable", "CreateView", "DropTable",
                                               "DropView"};
      return out + ": " + kKinds[static_cast<int>(p.ddl_kind())] + " " + p.table_name().to_string();
    }
    case PlanKind::Statement: return out + ": " + p.statement_name();
    case PlanKind::Unnest:
      return out + ": " + join_texts(p.expr()) + (p.with_ordinality() ? " WITH ORDINALITY" : "");
    case PlanKind::Extension:
      return "TableFunction: " + p.statement_name() + "(" + join_texts(p.expr()) + ")";
    case PlanKind::RecursiveQuery:
      return out + ": " + p.statement_name() + (p.recursive_distinct() ? " distinct" : "");
    // Kinds without details of their own print just their name.
    default: return out;
  }
}

// Writes a node before its inputs, two blanks deeper per level: a node at depth 2 starts after
// four blanks. A node that is shared is printed again under each parent that refers to it.
void write_plan(const LogicalPlan& p, int depth, std::string& out) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += describe(p);
  out += '\n';
  for (const PlanRef& input : p.inputs()) write_plan(*input, depth + 1, out);
}

}  // namespace

// The result ends with a line break, also for a plan of one node.
std::string format_plan(const LogicalPlan& plan) {
  std::string out;
  write_plan(plan, 0, out);
  return out;
}

}  // namespace planner
