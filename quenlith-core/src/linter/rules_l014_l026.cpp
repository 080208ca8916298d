// Lint rules L014 to L026.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>

#include "ast/tree_check.h"
#include "linter/rules.h"
#include "quenlith/common/unicode_case.h"

namespace quenlith::lint {
namespace {

using namespace tessoran::ast;

// IN, NOT IN, EXISTS, NOT EXISTS or a scalar subquery: the subquery node.
const Expression* subquery_expression(const Expression& e) {
  // The helpers are tried in turn and the first match wins. Null means the expression has none of
  // these forms.
  if (const Expression* sub = in_subquery(e)) return sub;
  if (const Expression* sub = exists_subquery(e)) return sub;
  return scalar_subquery(e);
}

// The SELECT directly in a subquery's body, when its body is one.
const Select* direct_select(const Expression& subquery) {
  const Expression* query = subquery_query(subquery);
  // Parentheses around the body are peeled off first, so ((SELECT a FROM t)) is still found. A
  // UNION body gives null, as does a subquery without a query.
  return query == nullptr ? nullptr : unparen(*query).try_get<Kind::Select>();
}

// The ON joins of a SELECT, in FROM-item and join order.
std::vector<const Join*> on_joins(const Select& select) {
  // A join enters the list only with an ON expression, which is what lets L020 and L024
  // dereference join->on without testing it. The pointers lead into the given SELECT and must not
  // outlive it.
  std::vector<const Join*> joins;
  for (const FromItem& item : from_items(select)) {
    for (const Join* join : item.joins) {
      if (is_conditioned_join(*join) && join->on) joins.push_back(join);
    }
  }
  return joins;
}

bool any_in_descent(const Expression& root, const std::function<bool(const Expression&)>& test) {
  bool found = false;
  // The descent gets no signal to stop, so it runs on after a hit, but the short circuit keeps the
  // test from being called again.
  binary_descent(root, [&](const Expression& e) { found = found || test(e); });
  return found;
}

std::string join_texts(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ", ";
    out += parts[i];
  }
  return out;
}

// The lower-cased names of the unqualified tables read anywhere in the tree, leaving out the
// subtrees in `skipped`.
std::vector<std::string> tables_read(const Expression& root,
                                     const std::vector<const Expression*>& skipped) {
  // Works through the tree with its own stack instead of recursion. A name may appear several
  // times in the result, which is fine because the callers only search it.
  std::vector<std::string> tables;
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression& e = *stack.back();
    stack.pop_back();
    // A CTE is referred to by a bare name, so a table with a schema cannot be one: app.recent does
    // not count as a read of the CTE recent.
    if (const TableRef* table = e.try_get<Kind::Table>(); table && !table->schema) {
      tables.push_back(unicode_lower(table->name.name));
    }
    // Skipped subtrees are recognised by address, so the caller has to pass pointers to nodes of
    // this very tree; an equal copy would not match. The root is never compared with the list.
    for_each_child(const_cast<Expression&>(e), [&](Expression& child) {
      if (child && std::find(skipped.begin(), skipped.end(), &child) == skipped.end())
        stack.push_back(&child);
    });
  }
  return tables;
}

bool is_outer_join(JoinKind kind) {
  // The natural forms are values of their own in JoinKind and have to be listed next to the plain
  // ones.
  return kind == JoinKind::Left || kind == JoinKind::Right || kind == JoinKind::Full ||
         kind == JoinKind::Outer || kind == JoinKind::NaturalLeft ||
         kind == JoinKind::NaturalRight || kind == JoinKind::NaturalFull;
}

// True when the subquery gives a single column that the schema declares NOT NULL, read without an
// outer join that could bring NULLs in.
bool yields_no_nulls(const Expression& subquery, const SchemaDefinition& schema) {
  // A false result means "not proven", not "contains NULLs". Every case the function cannot
  // settle, such as a UNION body or an unknown column, ends in false, and L015 then reports the
  // subquery.
  const Select* select = direct_select(subquery);
  if (select == nullptr || select->expressions.size() != 1) return false;
  // Any outer join ends the proof, even if the column comes from the side whose rows are kept; the
  // function does not work out which side that is.
  if (std::any_of(select->joins.begin(), select->joins.end(),
                  [](const Join& join) { return is_outer_join(join.kind); }))
    return false;
  const Expression& item = select->expressions[0];
  // The alias and then the parentheses are removed, so SELECT (id) AS x is still recognised as a
  // plain column.
  auto parts =
      column_reference_parts(unparen(item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item));
  if (!parts) return false;
  // For SELECT user_id FROM orders the column is looked up through the relations of the subquery.
  // The answer is true only if the schema knows it and marks it as not nullable; a column that is
  // not found gives null and so false.
  const schema::ColumnDef* column = resolve_column(*parts, schema, build_table_alias_map(*select));
  return column != nullptr && !column->nullable;
}

// Names are in upper case because they are compared with the result of function_name_upper. The
// array size has to follow the list: a larger one would leave empty entries at the end. Aggregates
// such as SUM are not in it, so L025 does not report SUM(x) OVER ().
constexpr std::array<std::string_view, 11> kRankingWindowFunctions{
    "ROW_NUMBER",  "RANK",       "DENSE_RANK", "NTILE",     "LAG",         "LEAD",
    "FIRST_VALUE", "LAST_VALUE", "NTH_VALUE",  "CUME_DIST", "PERCENT_RANK"};

}  // namespace

NonSargablePredicateRule::NonSargablePredicateRule()
    : LintRule("L014", "non_sargable_predicate", LintSeverity::Warning) {}

std::vector<LintFinding> NonSargablePredicateRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      // The cast to BinaryOp in the next step relies on this test.
      if (!is_comparison(e.kind())) return;
      const BinaryOp& op = e.as<BinaryOp>();
      const bool left = function_wraps_column(op.left);
      const bool right = function_wraps_column(op.right);
      // Exactly one side must wrap a column. LOWER(name) = 'ann' is reported; name = 'ann' has no
      // wrapped side and LOWER(a) = LOWER(b) has two, and in both cases the flags are equal.
      if (left == right) return;
      // The dereference relies on the chosen side having been recognised as a function call above.
      // The name serves in the message and again as the keyword that gives the line.
      const std::string name = *function_name_upper(left ? op.left : op.right);
      findings.push_back(finding(
          context, fmt::format("Wrapping column in {}() prevents index usage (non-SARGable)", name),
          "Rewrite to avoid wrapping the column in a function, or use a functional index", name,
          context.at(*select)));
    });
  }
  return findings;
}

NotInNullableRule::NotInNullableRule() : LintRule("L015", "not_in_nullable", LintSeverity::Error) {}

std::vector<LintFinding> NotInNullableRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      const In* in = e.try_get<Kind::In>();
      // The query test must come before yields_no_nulls, which is handed the dereferenced query. A
      // written list such as NOT IN (1, 2) has no query and is left alone.
      if (in == nullptr || !in->not_ || !in->query || yields_no_nulls(*in->query, context.schema()))
        return;
      // The reason for the error level: with the values 1 and NULL, x = 1 makes NOT IN false, and
      // any other x makes it unknown because of the NULL. Neither passes a WHERE, so no row is
      // left.
      findings.push_back(finding(context,
                                 "NOT IN (subquery) returns no rows if any subquery value is NULL",
                                 "Use NOT EXISTS instead, which handles NULLs correctly", "NOT IN",
                                 context.before(*in->query)));
    });
  }
  return findings;
}

UnusedCteRule::UnusedCteRule() : LintRule("L016", "unused_cte", LintSeverity::Info) {}

std::vector<LintFinding> UnusedCteRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const QuerySite& site : context.queries()) {
    const auto* with = with_clause(*site.query);
    // A null pointer and an empty optional both mean that there is no WITH to check; the pointer
    // has to be tested first.
    if (with == nullptr || !*with) continue;
    const std::vector<Cte>& ctes = (*with)->ctes;
    // Lower-cased in the same way as the names from tables_read, so that Recent and recent meet.
    // The positions match those in ctes, and the loops below index both together.
    std::vector<std::string> names;
    for (const Cte& cte : ctes) names.push_back(unicode_lower(cte.alias.name));
    // The tables the rest of the query reads, and those each CTE reads.
    std::vector<const Expression*> skipped;
    // The bodies of the CTEs are cut out so that a read inside one of them is not taken for a read
    // by the main query.
    for (const Cte& cte : ctes) skipped.push_back(&cte.this_);
    const std::vector<std::string> read_by_query = tables_read(*site.query, skipped);
    std::vector<std::vector<std::string>> read_by_cte;
    // Nothing is skipped here, so each list covers the whole body of its CTE, nested queries
    // included.
    for (const Cte& cte : ctes) read_by_cte.push_back(tables_read(cte.this_, {}));
    auto reads = [](const std::vector<std::string>& tables, const std::string& name) {
      return std::find(tables.begin(), tables.end(), name) != tables.end();
    };
    // In WITH a AS (SELECT 1), b AS (SELECT * FROM a) SELECT 2, the CTE a counts as referenced
    // because b reads it, and only b is reported. Once b is removed, a has no reader left and is
    // reported on the next run.
    for (std::size_t i = 0; i < ctes.size(); ++i) {
      const std::string& n = names[i];
      // A CTE with an empty name counts as referenced and is never reported.
      bool referenced = n.empty() || reads(read_by_query, n);
      for (std::size_t j = 0; !referenced && j < ctes.size(); ++j) {
        // A CTE's reads of its own name do not count, so a recursive CTE that nothing else reads
        // is still reported.
        referenced = names[j] != n && reads(read_by_cte[j], n);
      }
      if (referenced) continue;
      // The message and the line lookup use the name as written, not the lower-cased one. The
      // search is anchored at the statement that holds the query.
      findings.push_back(finding(
          context, fmt::format("CTE '{}' is defined but never referenced", ctes[i].alias.name),
          "Remove the unused CTE or reference it in the main query", ctes[i].alias.name,
          LintContext::in_statement(site.statement)));
    }
  }
  return findings;
}

UnionWithoutAllRule::UnionWithoutAllRule()
    : LintRule("L017", "union_without_all", LintSeverity::Warning) {}

std::vector<LintFinding> UnionWithoutAllRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const QuerySite& site : context.queries()) {
    const Union* u = site.query->try_get<Kind::Union>();
    // UNION ALL removes no duplicates and has nothing to report; the by_name form is passed over
    // as well.
    if (u == nullptr || u->all || u->by_name) continue;
    // The keyword is written ahead of the right-hand operand, so its line is looked up from there.
    findings.push_back(finding(
        context, "UNION without ALL forces a deduplication sort — consider UNION ALL",
        "Use UNION ALL if duplicate removal is not needed", "UNION", context.before(u->right)));
  }
  return findings;
}

ImplicitCrossJoinRule::ImplicitCrossJoinRule()
    : LintRule("L018", "implicit_cross_join", LintSeverity::Warning) {}

std::vector<LintFinding> ImplicitCrossJoinRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    const std::vector<FromItem> items = from_items(*select);
    // Only the number of comma-separated items matters, not the WHERE. FROM a, b WHERE a.id = b.id
    // is reported here although L004 accepts it, and without the WHERE both rules report it.
    if (items.size() < 2) continue;
    findings.push_back(finding(context,
                               "Implicit cross join — comma-separated tables: " +
                                   join_texts(collect_from_item_names(items)),
                               "Use explicit JOIN syntax instead of comma-separated tables", "FROM",
                               context.at(*select)));
  }
  return findings;
}

SelectStarInSubqueryRule::SelectStarInSubqueryRule()
    : LintRule("L019", "select_star_in_subquery", LintSeverity::Warning) {}

std::vector<LintFinding> SelectStarInSubqueryRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // Looks only at the select list of the subquery's own SELECT. If the body is something else,
  // such as a UNION, there is no direct SELECT and nothing is reported.
  auto check_list = [&](const Expression& subquery) {
    const Select* select = direct_select(subquery);
    if (select == nullptr) return;
    for (const Expression& item : select->expressions) {
      const Star* star = item.try_get<Kind::Star>();
      // t.* names its table and is accepted; each bare star gives a finding of its own.
      if (star == nullptr || star->table) continue;
      findings.push_back(finding(
          context, "SELECT * inside a subquery — consider listing columns explicitly",
          "Replace * with specific column names in the subquery", "SELECT *", context.at(*select)));
    }
  };
  auto examine = [&](const Expression& e) {
    if (const Expression* sub = subquery_expression(e)) check_list(*sub);
  };
  for (const Select* select : context.selects()) {
    // Derived tables are also walked by L001, so a star in one of them can be reported under both
    // codes.
    for (const Expression* relation : relations(*select)) {
      if (const Expression* derived = derived_table(*relation)) check_list(*derived);
    }
    if (select->where_clause) binary_descent(select->where_clause->this_, examine);
    for (const Expression& item : select->expressions) {
      // A star holds no expression to descend into.
      if (item.is(Kind::Star)) continue;
      // The alias is peeled off first, so the scalar subquery in (SELECT * FROM t) AS x is
      // reached.
      binary_descent(item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item, examine);
    }
  }
  return findings;
}

OrInJoinRule::OrInJoinRule() : LintRule("L020", "or_in_join", LintSeverity::Warning) {}

std::vector<LintFinding> OrInJoinRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    for (const Join* join : on_joins(*select)) {
      // Findings are counted by join: ON a.x = b.x OR a.y = b.y OR a.z = b.z gives one, not two.
      if (!any_in_descent(*join->on, [](const Expression& e) { return e.is(Kind::Or); })) continue;
      findings.push_back(
          finding(context, "OR condition in JOIN ON clause — may cause cartesian-like behavior",
                  "Consider splitting into separate JOINs or moving the OR to a WHERE clause", "OR",
                  context.at(*select)));
    }
  }
  return findings;
}

OrderByWithoutLimitSubqueryRule::OrderByWithoutLimitSubqueryRule()
    : LintRule("L021", "order_by_without_limit_subquery", LintSeverity::Warning) {}

std::vector<LintFinding> OrderByWithoutLimitSubqueryRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // Shared by derived tables and the subqueries of a WHERE. A LIMIT clears the subquery, because
  // the order then decides which rows are kept.
  auto report_if_unlimited = [&](const Expression& sub) {
    if (!query_has_order_by(sub) || query_has_limit(sub)) return;
    findings.push_back(
        finding(context, "ORDER BY in subquery without LIMIT adds cost with no benefit",
                "Add LIMIT or remove ORDER BY from the subquery", "ORDER BY", context.at(sub)));
  };
  for (const Select* select : context.selects()) {
    for (const Expression* relation : relations(*select)) {
      if (const Expression* derived = derived_table(*relation)) report_if_unlimited(*derived);
    }
    // Only the WHERE is left to examine, so the derived tables have to be dealt with above this
    // exit.
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      if (const Expression* sub = subquery_expression(e)) report_if_unlimited(*sub);
    });
  }
  return findings;
}

LargeInListRule::LargeInListRule() : LintRule("L022", "large_in_list", LintSeverity::Warning) {}

std::vector<LintFinding> LargeInListRule::check(const LintContext& context) const {
  // The limit itself is still allowed: 100 values pass, 101 are reported.
  constexpr std::size_t kMaxItems = 100;
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      const In* in = e.try_get<Kind::In>();
      // The subquery form has no written values to count. The negated flag is not looked at, so a
      // long NOT IN list is reported too.
      if (in == nullptr || in->query || in->expressions.size() <= kMaxItems) return;
      findings.push_back(
          finding(context,
                  fmt::format("IN list has {} values — consider using a temporary table or JOIN",
                              in->expressions.size()),
                  "Use a temporary table or CTE with JOIN instead of a large IN list", "IN",
                  context.at(*select)));
    });
  }
  return findings;
}

MissingPartitionFilterRule::MissingPartitionFilterRule()
    : LintRule("L023", "missing_partition_filter", LintSeverity::Warning) {}

std::vector<LintFinding> MissingPartitionFilterRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    const NameMap map = build_table_alias_map(*select);
    // Without a WHERE the list is empty, so no partition column can match and every partitioned
    // table of the SELECT is reported.
    const std::vector<std::string> where_columns =
        select->where_clause ? collect_where_columns(select->where_clause->this_)
                             : std::vector<std::string>{};
    for (const auto& [key, table] : map) {
      auto found = context.schema().tables.find(table);
      // A name the schema does not hold, as a CTE's may be, says nothing about partitions and is
      // skipped.
      if (found == context.schema().tables.end()) continue;
      const auto& statistics = found->second.statistics;
      // The order of the tests matters, since the statistics are optional and must exist before
      // their fields are read. A table marked as partitioned but without listed columns is skipped
      // too, as there would be no column to ask for.
      if (!statistics || !statistics->partitioned || statistics->partition_columns.empty())
        continue;
      const auto& partition_columns = statistics->partition_columns;
      // One matching column is enough. For a table partitioned by [year, month], a WHERE that
      // mentions Year passes, because ASCII case is ignored, and month is not asked for as well.
      const bool filtered = std::any_of(
          partition_columns.begin(), partition_columns.end(), [&](const std::string& p) {
            return std::any_of(where_columns.begin(), where_columns.end(),
                               [&](const std::string& w) { return ascii_iequals(p, w); });
          });
      if (filtered) continue;
      findings.push_back(finding(
          context,
          fmt::format("Table '{}' is partitioned by [{}] but no partition filter found in WHERE",
                      table, join_texts(partition_columns)),
          "Add a filter on the partition column to avoid full table scan", table,
          context.at(*select)));
    }
  }
  return findings;
}

NonEquiJoinRule::NonEquiJoinRule() : LintRule("L024", "non_equi_join", LintSeverity::Warning) {}

std::vector<LintFinding> NonEquiJoinRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // An ordering comparison counts only between two columns, so a.start < b.end matches and a.price
  // > 5 does not. The unequal operator is not among the kinds tested.
  auto non_equality = [](const Expression& e) {
    if (e.is(Kind::Lt) || e.is(Kind::Gt) || e.is(Kind::Lte) || e.is(Kind::Gte)) {
      const BinaryOp& op = e.as<BinaryOp>();
      return is_column_reference(op.left) && is_column_reference(op.right);
    }
    const LikeOp* like = like_operation(e);
    // For LIKE the left side alone decides, so a.name LIKE 'x%' counts even though the pattern is
    // a literal.
    return like != nullptr && is_column_reference(like->left);
  };
  for (const Select* select : context.selects()) {
    for (const Join* join : on_joins(*select)) {
      // A single such condition is enough, even beside an equality: ON a.id = b.id AND a.ts < b.ts
      // gives one finding for the join.
      if (!any_in_descent(*join->on, non_equality)) continue;
      findings.push_back(
          finding(context, "Non-equi join condition detected — may produce large result sets",
                  "Verify that a non-equality join (>, <, LIKE, etc.) is intentional", "ON",
                  context.at(*select)));
    }
  }
  return findings;
}

WindowWithoutPartitionRule::WindowWithoutPartitionRule()
    : LintRule("L025", "window_without_partition", LintSeverity::Info) {}

std::vector<LintFinding> WindowWithoutPartitionRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    for (const Expression& item : select->expressions) {
      // Without this step an item such as RANK() OVER (ORDER BY x) AS r would be seen as an alias
      // and missed.
      const Expression& value = item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item;
      const WindowFunction* window = value.try_get<Kind::WindowFunction>();
      if (window == nullptr || !window->over.partition_by.empty()) continue;
      const Over& over = window->over;
      // OVER w takes its whole definition from a window named elsewhere, and this node cannot show
      // whether that one has a PARTITION BY. With an ORDER BY or frame of its own the window no
      // longer counts as a bare reference and is examined.
      const bool named_window = over.window_name && over.order_by.empty() && !over.frame;
      if (named_window) continue;
      auto name = function_name_upper(window->this_);
      // The name is optional, and the test for it must come first because the search dereferences
      // it.
      if (!name || std::find(kRankingWindowFunctions.begin(), kRankingWindowFunctions.end(),
                             *name) == kRankingWindowFunctions.end()) {
        continue;
      }
      findings.push_back(finding(
          context,
          fmt::format("{}() without PARTITION BY operates over the entire result set", *name),
          "Add PARTITION BY to scope the window function to logical groups", *name,
          context.at(*select)));
    }
  }
  return findings;
}

GroupByPrimaryKeyRule::GroupByPrimaryKeyRule()
    : LintRule("L026", "group_by_primary_key", LintSeverity::Info) {}

std::vector<LintFinding> GroupByPrimaryKeyRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // GROUP BY ALL lists no columns to compare with a key, and an empty list has none either.
    if (!select->group_by || select->group_by->all.value_or(false) ||
        select->group_by->expressions.empty())
      continue;
    const NameMap map = build_table_alias_map(*select);
    // Each GROUP BY column with the tables it may belong to.
    struct GroupedColumn {
      // The last part of the reference in lower case: both ID and u.ID give "id".
      std::string column;
      // Schema table names that come from the values of the alias map.
      std::vector<std::string> tables;
    };
    std::vector<GroupedColumn> grouped;
    for (const Expression& expression : select->group_by->expressions) {
      auto parts = column_reference_parts(expression);
      // Expressions that are not plain columns, and references with more than two parts, are
      // dropped and cannot help to complete a key.
      if (!parts || parts->size() > 2) continue;
      GroupedColumn entry{unicode_lower(parts->back()), {}};
      if (parts->size() == 1) {
        // A bare column could come from any relation, so every table of the map is a candidate;
        // the key tests below sort out the ones that fit. A qualified column keeps only the tables
        // its qualifier stands for.
        for (const auto& [key, table] : map) entry.tables.push_back(table);
      } else {
        entry.tables = tables_for_qualifier(map, (*parts)[0]);
      }
      grouped.push_back(std::move(entry));
    }
    // The column and the table must match in the same entry. With a key (k1, k2) on both a and b,
    // GROUP BY a.k1, b.k2 completes neither key.
    auto groups_by = [&](const std::string& table, const std::string& column) {
      return std::any_of(grouped.begin(), grouped.end(), [&](const GroupedColumn& g) {
        return ascii_iequals(g.column, column) &&
               std::find(g.tables.begin(), g.tables.end(), table) != g.tables.end();
      });
    };
    for (std::size_t index = 0; index < grouped.size(); ++index) {
      const GroupedColumn& entry = grouped[index];
      for (const std::string& table : entry.tables) {
        auto found = context.schema().tables.find(table);
        // The primary key is optional, so a table without one has nothing to test; the check also
        // guards the dereference below.
        if (found == context.schema().tables.end() || !found->second.primary_key) continue;
        const auto& key = *found->second.primary_key;
        auto in_key = [&](const GroupedColumn& g) {
          return std::any_of(key.begin(), key.end(),
                             [&](const std::string& k) { return ascii_iequals(k, g.column); });
        };
        // An empty key stops here as well, because no column can be in it; the all_of below would
        // hold for an empty key.
        if (!in_key(entry)) continue;
        // Only the whole key is unique: a group per row needs every key column grouped. A
        // composite key is reported once, at the first of its columns the GROUP BY names.
        if (!std::all_of(key.begin(), key.end(),
                         [&](const std::string& k) { return groups_by(table, k); }))
          continue;
        std::string columns = entry.column;
        if (key.size() > 1) {
          // With the key (order_id, line) and GROUP BY line, order_id, the entry line comes first,
          // finds no earlier key column and reports. At order_id the range before index already
          // holds line for the same table, so the key is not reported again.
          const bool reported_earlier =
              std::any_of(grouped.begin(), grouped.begin() + index, [&](const GroupedColumn& g) {
                return in_key(g) &&
                       std::find(g.tables.begin(), g.tables.end(), table) != g.tables.end();
              });
          if (reported_earlier) continue;
          columns.clear();
          // The names come out in the order of the key, not of the GROUP BY, so the example above
          // reads "order_id, line".
          for (const std::string& k : key) columns += (columns.empty() ? "" : ", ") + k;
          columns = unicode_lower(columns);
        }
        findings.push_back(finding(
            context,
            fmt::format("GROUP BY on primary key column '{}' in table '{}' — each group has "
                        "exactly one row",
                        columns, table),
            "GROUP BY on a primary key is a no-op — remove it or group by a different column",
            "GROUP BY", context.at(*select)));
      }
    }
  }
  return findings;
}

}  // namespace quenlith::lint
