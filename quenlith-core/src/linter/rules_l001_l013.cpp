// Lint rules L001 to L013.
#include <fmt/format.h>

#include <algorithm>

#include "ast/tree_check.h"
#include "linter/rules.h"
#include "quenlith/common/unicode_case.h"

namespace quenlith::lint {
namespace {

using namespace tessoran::ast;

// A star with a table in front, as in t.*, does not count.
bool is_bare_star(const Expression& item) {
  const Star* star = item.try_get<Kind::Star>();
  return star != nullptr && !star->table;
}

// The separator goes in front of each part but the first, so an empty list gives an empty string
// and {a, b} with ", " gives "a, b".
std::string join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += separator;
    out += parts[i];
  }
  return out;
}

// The lower-cased names a relation can be referred to by: a table's name (dotted and last part)
// and alias, a derived table's alias.
void add_relation_names(const Expression& relation, std::vector<std::string>& names) {
  // A table app.Users AS u adds "app.users", "users" and "u". Without a schema the first two can
  // be the same name, which does no harm because the lists are only searched or tested for being
  // empty. A subquery without an alias adds nothing.
  if (const TableRef* table = named_table(relation)) {
    // The dereference relies on named_table having accepted the relation, so that a table name
    // exists.
    names.push_back(unicode_lower(*from_item_table_name(relation)));
    names.push_back(unicode_lower(table->name.name));
    if (table->alias) names.push_back(unicode_lower(table->alias->name));
  } else if (const Alias* alias = relation.try_get<Kind::Alias>()) {
    names.push_back(unicode_lower(alias->alias.name));
  } else if (const Subquery* sub = relation.try_get<Kind::Subquery>(); sub && sub->alias) {
    names.push_back(unicode_lower(sub->alias->name));
  }
}

// True when a column inside the subquery is qualified by one of `outer_names` that no relation of
// the subquery itself brings in.
bool refers_to(const Expression& subquery, const std::vector<std::string>& outer_names) {
  // The whole subtree is walked first and the two lists are compared at the end, because a
  // qualifier may be visited before the relation that brings its name in. The inner names of all
  // nested SELECTs go into one pool, and unqualified columns are not collected.
  std::vector<std::string> inner_names;
  std::vector<std::string> qualifiers;
  std::vector<const Expression*> stack{&subquery};
  while (!stack.empty()) {
    const Expression& e = *stack.back();
    stack.pop_back();
    if (const Column* column = e.try_get<Kind::Column>(); column && column->table) {
      qualifiers.push_back(unicode_lower(column->table->name));
    } else if (const Select* select = e.try_get<Kind::Select>()) {
      for (const Expression* relation : relations(*select))
        add_relation_names(*relation, inner_names);
    }
    // The visitor takes a mutable expression, hence the cast; the lambda only takes addresses and
    // changes nothing. Empty child slots are left out, so every pointer on the stack leads to a
    // real node.
    for_each_child(const_cast<Expression&>(e), [&](Expression& child) {
      if (child) stack.push_back(&child);
    });
  }
  auto contains = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // With outer names {users, u}, the subquery SELECT 1 FROM orders o WHERE o.user_id = u.id
  // collects the qualifiers o and u. The name o is an inner one, while u is found only outside, so
  // the answer is true. If the subquery had its own relation called u, the answer would be false.
  return std::any_of(qualifiers.begin(), qualifiers.end(), [&](const std::string& q) {
    return contains(outer_names, q) && !contains(inner_names, q);
  });
}

}  // namespace

SelectStarRule::SelectStarRule() : LintRule("L001", "select_star", LintSeverity::Warning) {}

std::vector<LintFinding> SelectStarRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // A std::function is used because the lambda has to pass itself on for nested derived tables. It
  // steps only into relations of the SELECT, not into subqueries of its WHERE or select list.
  std::function<void(const Select&)> at_select = [&](const Select& select) {
    for (const Expression& item : select.expressions) {
      if (is_bare_star(item)) {
        // Each bare star gives its own finding, so SELECT *, * is reported twice, both times
        // placed at the same SELECT.
        findings.push_back(
            finding(context, "SELECT * is used — consider listing columns explicitly",
                    "Replace * with specific column names for clarity and performance", "SELECT",
                    context.at(select)));
      }
    }
    for (const Expression* relation : relations(select)) {
      if (const Expression* derived = derived_table(*relation))
        walk_query_body(*subquery_query(*derived), at_select);
    }
  };
  // The walk starts at statements that are queries themselves, so a SELECT held by another kind of
  // statement is not visited here.
  for (const Expression* query : top_level_queries(context)) walk_query_body(*query, at_select);
  return findings;
}

MissingWhereUpdateRule::MissingWhereUpdateRule()
    : LintRule("L002", "missing_where_update", LintSeverity::Error) {}

std::vector<LintFinding> MissingWhereUpdateRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // The loop runs by index because the anchor is made from the statement's position in the list.
  for (std::size_t i = 0; i < context.statements().size(); ++i) {
    // Only the presence of a WHERE is tested, not what it filters: UPDATE t SET a = 1 WHERE 1 = 1
    // passes.
    if (const Update* update = context.statements()[i].try_get<Kind::Update>();
        update != nullptr && !update->where_clause) {
      findings.push_back(finding(context, "UPDATE without WHERE clause will modify all rows",
                                 "Add a WHERE clause to limit affected rows", "UPDATE",
                                 LintContext::in_statement(i)));
    }
  }
  return findings;
}

MissingWhereDeleteRule::MissingWhereDeleteRule()
    : LintRule("L003", "missing_where_delete", LintSeverity::Error) {}

std::vector<LintFinding> MissingWhereDeleteRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (std::size_t i = 0; i < context.statements().size(); ++i) {
    // Looks at the statement node itself: DELETE FROM t is reported, DELETE FROM t WHERE id = 1 is
    // not. The type test has to come first, as the WHERE is read through the pointer it yields.
    if (const Delete* del = context.statements()[i].try_get<Kind::Delete>();
        del != nullptr && !del->where_clause) {
      findings.push_back(finding(context, "DELETE without WHERE clause will delete all rows",
                                 "Add a WHERE clause to limit affected rows", "DELETE",
                                 LintContext::in_statement(i)));
    }
  }
  return findings;
}

CartesianProductRule::CartesianProductRule()
    : LintRule("L004", "cartesian_product", LintSeverity::Warning) {}

std::vector<LintFinding> CartesianProductRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // A FROM item is one comma-separated entry together with the joins attached to it, so FROM a,
    // b has two items and FROM a JOIN b has one.
    const std::vector<FromItem> items = from_items(*select);
    // Any WHERE turns this test off, whether or not it relates the tables to each other.
    if (items.size() >= 2 && !select->where_clause) {
      findings.push_back(finding(
          context, "Multiple tables in FROM without WHERE may produce a cartesian product",
          "Add a WHERE or JOIN condition to relate the tables", "FROM", context.at(*select)));
    }
    for (const FromItem& item : items) {
      for (const Join* join : item.joins) {
        // This test does not depend on the WHERE or on the number of items, so one SELECT can give
        // the finding above and one more for each join without a condition.
        if (!is_conditioned_join(*join) || has_join_condition(*join)) continue;
        // A joined relation that has no table name to show appears as "?" in the message.
        const std::string name = from_item_table_name(join->this_).value_or("?");
        findings.push_back(finding(
            context,
            fmt::format("JOIN with {} has no ON condition — creates cartesian product", name),
            "Add an ON clause to specify the join condition", "JOIN", context.at(*select)));
      }
    }
  }
  return findings;
}

SelectDistinctSmellRule::SelectDistinctSmellRule()
    : LintRule("L005", "select_distinct_smell", LintSeverity::Info) {}

std::vector<LintFinding> SelectDistinctSmellRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // Both plain DISTINCT and DISTINCT ON count; a SELECT with neither is left alone.
    if (!select->distinct && !select->distinct_on) continue;
    for (const FromItem& item : from_items(*select)) {
      // Findings are counted by FROM item, not by join. FROM a JOIN b JOIN c gives one, while FROM
      // a JOIN b, c JOIN d gives two at the same place.
      if (item.joins.empty()) continue;
      findings.push_back(
          finding(context, "SELECT DISTINCT with JOINs may indicate incorrect join conditions",
                  "Review JOIN conditions — DISTINCT may be masking duplicate rows from a bad join",
                  "DISTINCT", context.at(*select)));
    }
  }
  return findings;
}

OrderByInSubqueryRule::OrderByInSubqueryRule()
    : LintRule("L006", "order_by_in_subquery", LintSeverity::Warning) {}

std::vector<LintFinding> OrderByInSubqueryRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    for (const Expression* relation : relations(*select)) {
      const Expression* derived = derived_table(*relation);
      // The null test must stay first, since relations that are not derived tables yield no node
      // to ask about an ORDER BY.
      if (derived == nullptr || !query_has_order_by(*derived)) continue;
      findings.push_back(finding(
          context, "ORDER BY in subquery is usually wasteful — the outer query controls ordering",
          "Remove ORDER BY from subquery unless used with LIMIT", "ORDER BY",
          context.at(*derived)));
    }
    // Everything below reads the WHERE, so the derived tables have to be handled before this exit.
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      if (const Expression* exists = exists_subquery(e)) {
        // A LIMIT is no excuse here: EXISTS only asks whether a row comes back, and the order of
        // the rows cannot change that.
        if (query_has_order_by(*exists)) {
          findings.push_back(finding(context, "ORDER BY inside EXISTS subquery is wasteful",
                                     "Remove ORDER BY from EXISTS subquery", "ORDER BY",
                                     context.at(*exists)));
        }
        // The node is settled as an EXISTS and must not go on to the IN and scalar tests.
        return;
      }
      const Expression* sub = in_subquery(e);
      if (sub == nullptr) sub = scalar_subquery(e);
      // With a LIMIT the order decides which rows the subquery returns, so ORDER BY has a purpose
      // there and is not reported.
      if (sub != nullptr && query_has_order_by(*sub) && !query_has_limit(*sub)) {
        findings.push_back(finding(context, "ORDER BY in subquery without LIMIT is wasteful",
                                   "Remove ORDER BY from subquery or add LIMIT", "ORDER BY",
                                   context.at(*sub)));
      }
    });
  }
  return findings;
}

ImplicitTypeCoercionRule::ImplicitTypeCoercionRule()
    : LintRule("L007", "implicit_type_coercion", LintSeverity::Warning) {}

std::vector<LintFinding> ImplicitTypeCoercionRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // The map is built afresh for each SELECT, so an alias is resolved against the relations of
    // the SELECT that uses it.
    const NameMap map = build_table_alias_map(*select);
    // Shared by the WHERE and the ON conditions below. It stays silent unless both sides resolve
    // to a known type, so a gap in the schema leads to no finding.
    auto examine = [&](const Expression& e) {
      const BinaryOp* op = e.try_as<BinaryOp>();
      // Other binary operators can pass the cast too, so the kind is tested as well before the two
      // sides are compared.
      if (op == nullptr || !is_comparison(e.kind())) return;
      auto left = column_reference_parts(op->left);
      auto right = column_reference_parts(op->right);
      // Both sides must be column references with at most a qualifier: id and u.id have one and
      // two parts, while app.users.id has three and is skipped.
      if (!left || !right || left->size() > 2 || right->size() > 2) return;
      auto left_type = resolve_column_type(*left, context.schema(), map);
      auto right_type = resolve_column_type(*right, context.schema(), map);
      if (!left_type || !right_type) return;
      const std::string_view left_category = type_category(*left_type);
      const std::string_view right_category = type_category(*right_type);
      // Types are compared by category, so two different types of one category are not reported.
      // If either side falls into "other", nothing certain can be said and the pair is dropped.
      if (left_category == right_category || left_category == "other" || right_category == "other")
        return;
      findings.push_back(finding(
          context,
          fmt::format("Comparing {} column ({}) with {} column ({}) — implicit type coercion",
                      left_category, *left_type, right_category, *right_type),
          "Use CAST to make the type conversion explicit", comparison_text(e.kind()),
          context.at(*select)));
    };
    if (select->where_clause) binary_descent(select->where_clause->this_, examine);
    for (const FromItem& item : from_items(*select)) {
      for (const Join* join : item.joins) {
        // The test for an ON expression guards the dereference that follows it; a join without one
        // has nothing to descend into.
        if (is_conditioned_join(*join) && join->on) binary_descent(*join->on, examine);
      }
    }
  }
  return findings;
}

LikeLeadingWildcardRule::LikeLeadingWildcardRule()
    : LintRule("L008", "like_leading_wildcard", LintSeverity::Warning) {}

std::vector<LintFinding> LikeLeadingWildcardRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    if (!select->where_clause) continue;
    binary_descent(select->where_clause->this_, [&](const Expression& e) {
      const LikeOp* like = like_operation(e);
      // Only a literal pattern can be judged from the text; a column or a computed pattern on the
      // right is skipped.
      if (like == nullptr || !like->right.is(Kind::Literal)) return;
      const std::string pattern = print_sql(like->right);
      // The pattern is matched in its printed form, so the opening quote belongs to the prefix.
      // '%son' and '_%son' are reported; 'son%' and '_son' are not.
      if (pattern.starts_with("'%") || pattern.starts_with("'_%")) {
        findings.push_back(finding(
            context, "LIKE pattern with leading wildcard prevents index usage",
            "Consider full-text search or restructuring the query", "LIKE", context.at(*select)));
      }
    });
  }
  return findings;
}

NotNullComparisonRule::NotNullComparisonRule()
    : LintRule("L009", "not_null_comparison", LintSeverity::Error) {}

std::vector<LintFinding> NotNullComparisonRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  // The anchor is a parameter because an UPDATE or DELETE is placed by its statement index, while
  // a SELECT is placed by its own node.
  auto examine_where = [&](const Where& where, const Anchor& anchor) {
    binary_descent(where.this_, [&](const Expression& e) {
      // This kind test must come before the cast to BinaryOp below, which relies on it.
      if (!e.is(Kind::Eq) && !e.is(Kind::Neq)) return;
      const BinaryOp& op = e.as<BinaryOp>();
      // NULL may stand on either side, so a = NULL and NULL = a are treated alike. Such a
      // comparison is never true, so a filter built on it drops the row.
      if (!op.left.is(Kind::Null) && !op.right.is(Kind::Null)) return;
      findings.push_back(finding(
          context, "Comparison with NULL using = or != always yields NULL",
          e.is(Kind::Eq) ? "Use IS NULL instead of = NULL" : "Use IS NOT NULL instead of != NULL",
          "NULL", anchor));
    });
  };
  for (std::size_t i = 0; i < context.statements().size(); ++i) {
    const Expression& statement = context.statements()[i];
    // Points at the optional WHERE of an UPDATE or DELETE and stays null for other statements. The
    // later test therefore checks two things, that the statement is of such a kind and that it has
    // a WHERE, before **where unwraps both.
    const tessoran::ast::Optional<Where>* where = nullptr;
    if (const Update* u = statement.try_get<Kind::Update>()) where = &u->where_clause;
    if (const Delete* d = statement.try_get<Kind::Delete>()) where = &d->where_clause;
    if (where != nullptr && *where) examine_where(**where, LintContext::in_statement(i));
  }
  for (const Select* select : context.selects()) {
    if (select->where_clause) examine_where(*select->where_clause, context.at(*select));
  }
  return findings;
}

CountStarVsColumnRule::CountStarVsColumnRule()
    : LintRule("L010", "count_star_vs_column", LintSeverity::Info) {}

std::vector<LintFinding> CountStarVsColumnRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    for (const Expression& item : select->expressions) {
      // The alias is peeled off so that COUNT(a) AS n is seen as the call itself. A COUNT buried
      // in a larger item, as in COUNT(a) + 1, is not searched for.
      const Expression& value = item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item;
      auto call = call_of(value);
      if (!call || call->name_upper != "COUNT" || !call->plain_arguments) continue;
      // COUNT(DISTINCT a) counts values, which COUNT(*) cannot replace.
      if (const CountFunc* count = value.try_get<Kind::Count>(); count && count->distinct) continue;
      for (const Expression* arg : call->args) {
        // Arguments that are not column references pass, so COUNT(1), which counts every row,
        // gives no finding.
        if (!is_column_reference(*arg)) continue;
        findings.push_back(finding(
            context, "COUNT(column) excludes NULLs — did you mean COUNT(*)?",
            "Use COUNT(*) to count all rows, or keep COUNT(column) if NULLs should be excluded",
            "COUNT", context.at(*select)));
      }
    }
  }
  return findings;
}

RedundantDistinctWithGroupByRule::RedundantDistinctWithGroupByRule()
    : LintRule("L011", "redundant_distinct_with_group_by", LintSeverity::Info) {}

std::vector<LintFinding> RedundantDistinctWithGroupByRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    if (!select->distinct && !select->distinct_on) continue;
    if (!select->group_by) continue;
    // The flag is optional and an unset one reads as false. GROUP BY ALL must be known before the
    // next test, because it groups without needing any listed expressions.
    const bool group_by_all = select->group_by->all.value_or(false);
    if (!group_by_all && select->group_by->expressions.empty()) continue;
    findings.push_back(finding(context, "DISTINCT is redundant when GROUP BY is used",
                               "Remove DISTINCT — GROUP BY already produces unique groups",
                               "DISTINCT", context.at(*select)));
  }
  return findings;
}

MissingTableAliasRule::MissingTableAliasRule()
    : LintRule("L012", "missing_table_alias", LintSeverity::Info) {}

std::vector<LintFinding> MissingTableAliasRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // Every relation counts towards the size of the query, derived tables included, but only named
    // tables can end up in the list of missing aliases.
    const std::vector<const Expression*> all = relations(*select);
    std::vector<std::string> unaliased;
    for (const Expression* relation : all) {
      const TableRef* table = named_table(*relation);
      if (table != nullptr && !table->alias) unaliased.push_back(*from_item_table_name(*relation));
    }
    // One finding names all the tables at once: FROM users JOIN orders o JOIN items lists "users,
    // items". A query over a single relation is not reported, alias or not.
    if (all.size() > 1 && !unaliased.empty()) {
      findings.push_back(finding(context,
                                 "Multi-table query without aliases for: " + join(unaliased, ", "),
                                 "Add short aliases to tables for readability (e.g., users AS u)",
                                 "FROM", context.at(*select)));
    }
  }
  return findings;
}

CorrelatedSubqueryRule::CorrelatedSubqueryRule()
    : LintRule("L013", "correlated_subquery", LintSeverity::Warning) {}

std::vector<LintFinding> CorrelatedSubqueryRule::check(const LintContext& context) const {
  std::vector<LintFinding> findings;
  for (const Select* select : context.selects()) {
    // The names by which this SELECT's relations can be reached from inside a subquery.
    std::vector<std::string> outer_names;
    for (const Expression* relation : relations(*select))
      add_relation_names(*relation, outer_names);
    // Without such names no qualifier could match, so the descent would find nothing.
    if (outer_names.empty()) continue;
    auto examine = [&](const Expression& e) {
      std::string_view keyword;
      const Expression* sub = nullptr;
      // The forms are tried in turn and the first match sets both the node and its keyword. The
      // keyword then picks the message and how the line is looked up, so the two must be set
      // together.
      if ((sub = in_subquery(e)) != nullptr) {
        keyword = "IN";
      } else if ((sub = exists_subquery(e)) != nullptr) {
        keyword = "EXISTS";
      } else if ((sub = scalar_subquery(e)) != nullptr) {
        keyword = "SELECT";
      }
      if (sub == nullptr || !refers_to(*sub, outer_names)) return;
      // IN and EXISTS are written ahead of the subquery and so are looked for before its node,
      // whereas SELECT belongs to the subquery and is looked for at the node.
      findings.push_back(finding(
          context,
          keyword == "SELECT" ? "Correlated scalar subquery detected — may cause N+1 query pattern"
                              : "Correlated subquery detected — may cause N+1 query pattern",
          "Consider rewriting as a JOIN for better performance", keyword,
          keyword == "SELECT" ? context.at(*sub) : context.before(*sub)));
    };
    // Subqueries are sought in WHERE and HAVING; those in the select list or in ON conditions are
    // not examined by this rule.
    if (select->where_clause) binary_descent(select->where_clause->this_, examine);
    if (select->having) binary_descent(select->having->this_, examine);
  }
  return findings;
}

}  // namespace quenlith::lint
