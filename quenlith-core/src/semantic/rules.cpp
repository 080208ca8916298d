// The ten semantic rules, in their fixed order.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "plan_helpers.h"
#include "quenlith/common/text_join.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/explainer/plan_facts.h"
#include "quenlith/semantic/semantic.h"

namespace quenlith {

using planner::Expr;
using planner::ExprKind;
using planner::LogicalPlan;
using planner::PlanKind;
using namespace semantic;

namespace {

// One row of the rule table. The check function gets its own row back as `rule`, so its findings
// carry the name, severity and confidence of that row and the function need not repeat them.
struct Rule {
  const char* name;
  SemanticSeverity severity;
  double confidence;
  void (*check)(const LogicalPlan& plan, const SchemaDefinition& schema, const Rule& rule,
                std::vector<SemanticFinding>& out);
};

void add(std::vector<SemanticFinding>& out, const Rule& rule, std::string message,
         std::string explanation, std::optional<std::string> suggestion) {
  // The braces fill the finding by position, so this order must follow the order of the fields in
  // SemanticFinding.
  out.push_back({rule.name, rule.severity, std::move(message), std::move(explanation),
                 std::move(suggestion), rule.confidence});
}

std::string text(const Expr& e) { return planner::to_string(e); }

// Narrows the walk over the plan to nodes of one kind. A `return` inside `visit` skips just that
// node; the walk goes on.
void each_node(const LogicalPlan& plan, PlanKind kind,
               const std::function<void(const LogicalPlan&)>& visit) {
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    if (node.kind() == kind) visit(node);
  });
}

void missing_join_condition(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                            std::vector<SemanticFinding>& out) {
  FirstNames names = plan_side_names();
  each_node(plan, PlanKind::Join, [&](const LogicalPlan& join) {
    // Only the join node itself is read: neither key pairs nor an extra filter means a finding,
    // whatever a Filter node higher in the plan compares.
    if (!join.on().empty() || join.filter()) return;
    // A side for which no name is found is called "left" or "right" in the message and in the
    // suggested condition.
    const std::string left = names.of(*join.inputs()[0]).value_or("left");
    const std::string right = names.of(*join.inputs()[1]).value_or("right");
    add(out, rule, "Cartesian product detected between '" + left + "' and '" + right + "'",
        "A CROSS JOIN (or JOIN without ON) between '" + left + "' and '" + right +
            "' produces every combination of rows from both tables. This is almost always "
            "unintentional and "
            "produces row counts of |" +
            left + "| * |" + right + "|.",
        "Add a JOIN condition: JOIN " + right + " ON " + left + ".<key> = " + right + ".<key>");
  });
}

// The `=` comparisons of an extra join condition, followed through AND.
void filter_equalities(const Expr& e, std::vector<std::pair<std::string, std::string>>& pairs) {
  // For "a.x = b.x AND a.y > 1" this collects the single pair (x, x). Operators other than AND end
  // the descent; an equality under OR need not hold for every joined row, so it is no join key.
  if (e.kind != ExprKind::BinaryExpr) return;
  if (e.name == "AND") {
    filter_equalities(*e.args[0], pairs);
    filter_equalities(*e.args[1], pairs);
  } else if (e.name == "=") {
    auto l = column_name(*e.args[0]);
    auto r = column_name(*e.args[1]);
    // Both operands must be columns, bare or under casts; a comparison with a literal adds no
    // pair.
    if (l && r) pairs.emplace_back(*l, *r);
  }
}

// Tests one direction only: table 1 holds the foreign key and table 2 is referenced. The caller
// swaps the arguments to test the other direction.
bool links(const ForeignKeyEdge& e, const std::string& t1, const std::string& c1,
           const std::string& t2, const std::string& c2) {
  return e.table == t1 && e.column == c1 && e.ref_table == t2 && e.ref_column == c2;
}

// Reduces both inputs of a join to base tables and its condition to column pairs, then accepts a
// pair that follows a foreign key or belongs to a fully joined primary key. Every other pair gives
// its own finding, so one join can report several.
void wrong_join_key(const LogicalPlan& plan, const SchemaDefinition& schema, const Rule& rule,
                    std::vector<SemanticFinding>& out) {
  const auto edges = foreign_key_edges(schema);
  FirstNames tables = base_tables();
  each_node(plan, PlanKind::Join, [&](const LogicalPlan& join) {
    const auto& lt = tables.of(*join.inputs()[0]);
    const auto& rt = tables.of(*join.inputs()[1]);
    // Foreign keys are known between tables only, so a join with a side that leads to no table
    // scan cannot be judged.
    if (!lt || !rt) return;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [l, r] : join.on()) {
      auto lc = column_name(*l);
      auto rc = column_name(*r);
      if (lc && rc) pairs.emplace_back(*lc, *rc);
    }
    if (join.filter()) filter_equalities(*join.filter(), pairs);
    // The columns of each side are gathered from all pairs before the first pair is judged,
    // because a composite key is covered only by the pairs together. With the key (order_id,
    // line_no) joined on both columns, each pair passes; judged alone, each would fail.
    std::vector<std::string> left_columns;
    std::vector<std::string> right_columns;
    for (const auto& [lc, rc] : pairs) {
      left_columns.push_back(lc);
      right_columns.push_back(rc);
    }
    for (const auto& [lc, rc] : pairs) {
      // The foreign key may sit on either side: orders.customer_id = customers.id is linked
      // whether orders is the left or the right input.
      const bool linked = std::any_of(edges.begin(), edges.end(), [&](const ForeignKeyEdge& e) {
        return links(e, *lt, lc, *rt, rc) || links(e, *rt, rc, *lt, lc);
      });
      // A join on the full primary key of one side finds at most one row there for each row of the
      // other, so it is accepted even without a declared foreign key.
      if (linked || covers_primary_key(schema, *lt, lc, left_columns) ||
          covers_primary_key(schema, *rt, rc, right_columns))
        continue;
      std::optional<std::string> suggestion;
      // The first edge between the two tables, in either direction, becomes the suggestion.
      // Without one the suggestion stays empty, but the finding is still made.
      for (const auto& e : edges) {
        if ((e.table == *lt && e.ref_table == *rt) || (e.table == *rt && e.ref_table == *lt)) {
          suggestion = "Use the FK relationship: " + e.table + "." + e.column + " = " +
                       e.ref_table + "." + e.ref_column;
          break;
        }
      }
      add(out, rule,
          "JOIN on " + *lt + "." + lc + " = " + *rt + "." + rc +
              " does not match any foreign key relationship",
          "The columns " + *lt + "." + lc + " and " + *rt + "." + rc +
              " are not connected by a foreign key in the schema. This may produce incorrect "
              "results if these "
              "columns don't represent the same entity.",
          std::move(suggestion));
    }
  });
}

// Sorts the output expressions of a projection into those that contain an aggregate and those that
// are plain columns, and reports a projection that has both with no Aggregate node below it.
void aggregate_without_group_by(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                                std::vector<SemanticFinding>& out) {
  each_node(plan, PlanKind::Projection, [&](const LogicalPlan& projection) {
    std::vector<std::string> aggs;
    std::vector<std::string> cols;
    for (const auto& e : projection.expr()) {
      if (contains_aggregate(*e)) aggs.push_back(text(*e));
      // The alias is removed so that the suggestion names the column itself: "name AS n" is listed
      // by its column name, not as n. A column inside a larger expression is not listed.
      const Expr& bare = without_aliases(*e);
      if (bare.kind == ExprKind::Column) cols.push_back(text(bare));
    }
    // An Aggregate node below means that the plan already aggregates before this projection. The
    // test comes last, so the input is looked at only when both lists have entries; such a
    // projection must have an input.
    if (aggs.empty() || cols.empty() || plan_contains(*projection.inputs()[0], PlanKind::Aggregate))
      return;
    add(out, rule,
        "Mixing aggregate functions (" + join_texts(aggs, ", ") +
            ") with non-aggregated columns (" + join_texts(cols, ", ") + ") without GROUP BY",
        "When using aggregate functions like COUNT, SUM, AVG, etc., all non-aggregated columns in "
        "SELECT must appear "
        "in GROUP BY. Without GROUP BY, the database may return arbitrary values for the "
        "non-aggregated columns or "
        "raise an error.",
        "Add GROUP BY " + join_texts(cols, ", "));
  });
}

void where_vs_having(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                     std::vector<SemanticFinding>& out) {
  each_node(plan, PlanKind::Filter, [&](const LogicalPlan& filter) {
    // WHERE and HAVING both appear as Filter nodes. An Aggregate node below the filter marks it as
    // HAVING, where an aggregate is allowed, so only a filter without one is reported.
    if (!contains_aggregate(*filter.predicate()) ||
        plan_contains(*filter.inputs()[0], PlanKind::Aggregate))
      return;
    const std::string predicate = text(*filter.predicate());
    add(out, rule, "Aggregate function in WHERE clause: " + predicate,
        "Aggregate functions (COUNT, SUM, AVG, etc.) cannot be used in WHERE clauses. WHERE "
        "filters individual rows "
        "BEFORE aggregation. Use HAVING to filter AFTER aggregation.",
        "Move the condition to HAVING: HAVING " + predicate);
  });
}

// Looks for counting or summing above a join that follows a foreign key, since such a join can
// repeat a parent row once for each of its children. A parent with 3 children enters a SUM over
// its own column 3 times.
void duplicate_counting(const LogicalPlan& plan, const SchemaDefinition& schema, const Rule& rule,
                        std::vector<SemanticFinding>& out) {
  const auto edges = foreign_key_edges(schema);
  FirstNames tables = base_tables();
  each_node(plan, PlanKind::Aggregate, [&](const LogicalPlan& aggregate) {
    std::vector<std::string> counting;
    for (const auto& e : aggregate.aggr_expr()) {
      const std::string t = text(*e);
      // The search runs on the upper-cased text, so the case of the function name does not matter
      // and a call nested in a larger expression is found as well. The message keeps the text as
      // first written.
      const std::string upper = unicode_upper(t);
      if (upper.find("SUM(") != std::string::npos || upper.find("COUNT(") != std::string::npos)
        counting.push_back(t);
    }
    if (counting.empty()) return;
    std::vector<std::pair<std::string, std::string>> parent_child;
    // Only joins below this aggregate matter, because a join above it cannot repeat the rows it
    // reads.
    each_node(*aggregate.inputs()[0], PlanKind::Join, [&](const LogicalPlan& join) {
      const auto& lt = tables.of(*join.inputs()[0]);
      const auto& rt = tables.of(*join.inputs()[1]);
      if (!lt || !rt) return;
      // The table that holds the foreign key is the child. The two loops cover the two directions,
      // and each stops at its first match, so several foreign keys in one direction still give one
      // entry for the join.
      for (const auto& e : edges) {
        if (e.table == *rt && e.ref_table == *lt) {
          parent_child.emplace_back(*lt, *rt);
          break;
        }
      }
      for (const auto& e : edges) {
        if (e.table == *lt && e.ref_table == *rt) {
          parent_child.emplace_back(*rt, *lt);
          break;
        }
      }
    });
    // Every counting aggregate is paired with every recorded join: two aggregates over one such
    // join give two findings.
    for (const auto& [parent, child] : parent_child) {
      for (const auto& agg : counting) {
        add(out, rule,
            "Potential duplicate counting: aggregate " + agg + " after one-to-many JOIN between '" +
                parent + "' and '" + child + "'",
            "When you JOIN '" + parent + "' with '" + child + "' (one-to-many), rows from '" +
                parent + "' are duplicated for each matching row in '" + child +
                "'. Aggregating (SUM/COUNT) on '" + parent +
                "' columns will produce inflated results.",
            "Use a subquery or CTE to aggregate the child table before joining, or use DISTINCT "
            "inside the "
            "aggregate.");
      }
    }
  });
}

void unnecessary_distinct(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                          std::vector<SemanticFinding>& out) {
  each_node(plan, PlanKind::Distinct, [&](const LogicalPlan& distinct) {
    // The join may lie at any depth below DISTINCT. The emptiness test must come first, since the
    // second test reads the first input.
    if (distinct.inputs().empty() || !plan_contains(*distinct.inputs()[0], PlanKind::Join)) return;
    add(out, rule, "DISTINCT after JOIN may mask duplicate rows from an incorrect join",
        "Using DISTINCT to remove duplicates after a JOIN often indicates the JOIN is producing "
        "unintended duplicate "
        "rows. Instead of hiding the problem with DISTINCT, fix the JOIN condition or use a more "
        "specific join type.",
        "Review the JOIN condition — the duplicates likely come from a missing or incorrect ON "
        "clause.");
  });
}

// Walks a condition for comparisons with a literal NULL, adding one finding for each. NOT layers
// are skipped, and anything that is then not a binary expression, such as IS NULL, ends the
// descent.
void null_comparisons(const Expr& e, const Rule& rule, std::vector<SemanticFinding>& out) {
  const Expr* at = &e;
  while (at->kind == ExprKind::Not) at = at->args[0].get();
  if (at->kind != ExprKind::BinaryExpr) return;
  const Expr& l = *at->args[0];
  const Expr& r = *at->args[1];
  // NULL may stand on either side. "NULL = x" takes x as the operand and suggests "x IS NULL"; "x
  // != NULL" suggests "x IS NOT NULL". Other operators, such as "<", are not reported.
  if ((at->name == "=" || at->name == "!=") && (is_null_literal(l) || is_null_literal(r))) {
    const std::string op = at->name;
    const std::string operand = text(is_null_literal(l) ? r : l);
    add(out, rule, "Comparing with NULL using '" + op + "' — this always evaluates to NULL/UNKNOWN",
        "In SQL, NULL " + op + " NULL is NULL (not TRUE). The expression '" + operand + " " + op +
            " NULL' will never match any rows. Use IS NULL or IS NOT NULL instead.",
        operand + (op == "=" ? " IS NULL" : " IS NOT NULL"));
  }
  // Both operands are searched even after a match, which reaches comparisons joined by AND or OR.
  null_comparisons(l, rule, out);
  null_comparisons(r, rule, out);
}

void null_unsafe_comparison(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                            std::vector<SemanticFinding>& out) {
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    // The kind is tested before the node is asked for its filter or predicate, since each belongs
    // to one kind of node. A join's filter is optional, a Filter's predicate is used without a
    // test.
    if (node.kind() == PlanKind::Join && node.filter()) null_comparisons(*node.filter(), rule, out);
    if (node.kind() == PlanKind::Filter) null_comparisons(*node.predicate(), rule, out);
  });
}

// Collects the columns an expression names, repeats included, descending only through the kinds
// listed.
void referenced_columns(const Expr& e, std::vector<std::string>& out) {
  switch (e.kind) {
    case ExprKind::Column:
      // A qualified column is spelled with its qualifier, such as "orders.total", so that it can
      // be compared with the names from side_columns.
      out.push_back(e.qualifier ? e.qualifier->to_string() + "." + e.name : e.name);
      return;
    case ExprKind::Alias:
    case ExprKind::BinaryExpr:
    case ExprKind::Not:
    case ExprKind::IsNull:
    case ExprKind::IsNotNull:
    case ExprKind::Cast:
      for (const auto& arg : e.args) referenced_columns(*arg, out);
      return;
    default: return;
  }
}

std::set<std::string> side_columns(const LogicalPlan& input) {
  std::set<std::string> out;
  for (const auto& f : input.schema().fields()) {
    // Both spellings go in, "orders.total" and "total", so a column matches whether or not the
    // query qualified it.
    out.insert(f.qualified_name());
    out.insert(f.field.name);
  }
  return out;
}

void filter_order(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                  std::vector<SemanticFinding>& out) {
  each_node(plan, PlanKind::Filter, [&](const LogicalPlan& filter) {
    const LogicalPlan& join = *filter.inputs()[0];
    // Only a filter directly above a join is considered; with another node between them nothing is
    // reported.
    if (join.kind() != PlanKind::Join) return;
    std::vector<std::string> columns;
    referenced_columns(*filter.predicate(), columns);
    const auto left = side_columns(*join.inputs()[0]);
    const auto right = side_columns(*join.inputs()[1]);
    const auto any_in = [&](const std::set<std::string>& side) {
      return std::any_of(columns.begin(), columns.end(),
                         [&](const std::string& c) { return side.contains(c); });
    };
    // A bare name that exists on both sides counts for both, so an ambiguous column gives no
    // finding. A predicate without columns counts for neither and gives none either.
    const bool uses_left = any_in(left);
    const bool uses_right = any_in(right);
    const std::string predicate = text(*filter.predicate());
    const std::string suggestion =
        "Consider moving the WHERE filter into a subquery or CTE applied before the JOIN.";
    // "orders.total > 10" reads one side and could run before the join. "orders.total >
    // customers.credit" needs both sides and has to stay above it.
    if (uses_left && !uses_right) {
      add(out, rule, "Filter applied after JOIN could be pushed down to left side",
          "The filter '" + predicate +
              "' only references columns from the left side of the JOIN. Moving it before the JOIN "
              "(as a subquery or "
              "pre-filter) reduces the number of rows in the join, improving performance.",
          suggestion);
    } else if (uses_right && !uses_left) {
      add(out, rule, "Filter applied after JOIN could be pushed down to right side",
          "The filter '" + predicate +
              "' only references columns from the right side of the JOIN. Moving it before the "
              "JOIN reduces the "
              "number of rows in the join, improving performance.",
          suggestion);
    }
  });
}

// Unlike column_name, this looks through TryCast as well as Cast, and returns the expression found
// rather than a name.
const Expr& without_casts(const Expr& e) {
  const Expr* at = &e;
  while (at->kind == ExprKind::Cast || at->kind == ExprKind::TryCast) at = at->args[0].get();
  return *at;
}

void test_coercion(const Expr& l, const Expr& r, const Rule& rule,
                   std::vector<SemanticFinding>& out) {
  const auto is_cast = [](const Expr& e) {
    return e.kind == ExprKind::Cast || e.kind == ExprKind::TryCast;
  };
  const auto is_literal = [](const Expr& e) { return e.kind == ExprKind::Literal; };
  // A conversion shows in the plan as a cast directly on an operand, so a pair without one is left
  // alone.
  if (!is_cast(l) && !is_cast(r)) return;
  // Together with the cast test above, this leaves just a cast column against a bare literal.
  // CAST(id) = 5 is reported; id = CAST('5') and two cast columns are not.
  const bool literal_vs_column = (is_literal(l) && without_casts(r).kind == ExprKind::Column) ||
                                 (is_literal(r) && without_casts(l).kind == ExprKind::Column);
  if (!literal_vs_column) return;
  add(out, rule, "Implicit type coercion between " + text(l) + " and " + text(r),
      "The database will implicitly cast one value to match the other's type. While this usually "
      "works, it can cause "
      "unexpected behavior with edge cases (e.g., string '123abc' cast to integer).",
      "Add an explicit CAST to make the type conversion clear.");
}

void coercions_in(const Expr& e, const Rule& rule, std::vector<SemanticFinding>& out) {
  if (e.kind != ExprKind::BinaryExpr) return;
  // The operator is not checked. For AND and OR the operands are usually comparisons, which the
  // test ignores, and the calls below then reach the comparisons themselves.
  test_coercion(*e.args[0], *e.args[1], rule, out);
  coercions_in(*e.args[0], rule, out);
  coercions_in(*e.args[1], rule, out);
}

void implicit_type_coercion(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                            std::vector<SemanticFinding>& out) {
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    if (node.kind() == PlanKind::Join) {
      // Join keys are already split into pairs, so each is tested directly, while a predicate has
      // to be searched.
      for (const auto& [l, r] : node.on()) test_coercion(*l, *r, rule, out);
    } else if (node.kind() == PlanKind::Filter) {
      coercions_in(*node.predicate(), rule, out);
    }
  });
}

void self_join_without_alias(const LogicalPlan& plan, const SchemaDefinition&, const Rule& rule,
                             std::vector<SemanticFinding>& out) {
  // Scans are counted by table name but aliases for the whole plan, because an alias node is not
  // tied to a table here. The map is sorted, so findings come out in order of table name.
  std::map<std::string, std::size_t> scans;
  std::size_t aliases = 0;
  for_each_plan_node(plan, [&](const LogicalPlan& node) {
    if (node.kind() == PlanKind::TableScan) ++scans[node.table_name().table];
    if (node.kind() == PlanKind::SubqueryAlias) ++aliases;
  });
  for (const auto& [name, count] : scans) {
    // A repeated table needs at least as many aliases in the plan as it has scans: two scans with
    // one alias are reported, two scans with two aliases are not.
    if (count < 2 || aliases >= count) continue;
    add(out, rule,
        "Table '" + name + "' is referenced " + std::to_string(count) +
            " times without sufficient aliases",
        "When the same table '" + name +
            "' appears multiple times in a query (self-join), each reference needs a unique alias "
            "for "
            "disambiguation. Without aliases, column references become ambiguous.",
        "Add aliases: " + name + " AS t1 JOIN " + name + " AS t2");
  }
}

// The order of the rows is the order of both the findings and the passed checks in the report. A
// new rule needs a row here and a function with the signature of Rule::check.
constexpr Rule kRules[] = {
    {"missing_join_condition", SemanticSeverity::error, 0.95, missing_join_condition},
    {"wrong_join_key", SemanticSeverity::warning, 0.7, wrong_join_key},
    {"aggregate_without_group_by", SemanticSeverity::error, 0.85, aggregate_without_group_by},
    {"where_vs_having", SemanticSeverity::error, 0.95, where_vs_having},
    {"duplicate_counting", SemanticSeverity::warning, 0.6, duplicate_counting},
    {"unnecessary_distinct", SemanticSeverity::warning, 0.5, unnecessary_distinct},
    {"null_unsafe_comparison", SemanticSeverity::error, 0.99, null_unsafe_comparison},
    {"filter_order", SemanticSeverity::info, 0.6, filter_order},
    {"implicit_type_coercion", SemanticSeverity::info, 0.4, implicit_type_coercion},
    {"self_join_without_alias", SemanticSeverity::warning, 0.7, self_join_without_alias},
};

}  // namespace

// Flattens the foreign keys into one edge per column pair, the form in which the join rules
// compare them. Edges follow the order of the tables and then of their keys, which decides the
// edge wrong_join_key suggests.
std::vector<ForeignKeyEdge> foreign_key_edges(const SchemaDefinition& schema) {
  std::vector<ForeignKeyEdge> edges;
  for (const auto& [name, table] : schema.tables) {
    for (const auto& fk : table.foreign_keys) {
      // A key (a, b) that references (x, y) gives the edges a to x and b to y. If the lists differ
      // in length, the shorter one sets the count, so neither is read past its end.
      const std::size_t n = std::min(fk.columns.size(), fk.references.columns.size());
      for (std::size_t i = 0; i < n; ++i) {
        edges.push_back({name, fk.columns[i], fk.references.table, fk.references.columns[i]});
      }
    }
  }
  return edges;
}

SemanticReport run_semantic_checks(const LogicalPlan& plan, const SchemaDefinition& schema) {
  SemanticReport report;
  for (const Rule& rule : kRules) {
    // Each rule gets a fresh list, because an empty list is what marks the rule as passed; with a
    // shared one, an earlier rule's findings would hide that.
    std::vector<SemanticFinding> found;
    rule.check(plan, schema, rule, found);
    if (found.empty()) {
      report.passed_checks.emplace_back(rule.name);
    } else {
      for (auto& f : found) report.findings.push_back(std::move(f));
    }
  }
  return report;
}

}  // namespace quenlith
