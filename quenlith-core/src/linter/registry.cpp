/*
 * Holds the list of rules and the two helpers the rules share. The registry builds fresh rule
 * objects that carry their code, name and severity from construction. A rule's check reads a
 * LintContext and passes each hit to the shared builder, which stamps those three values on the
 * finding. Since check is const and the rules have no fields of their own, the order in which they
 * run does not change what each one finds.
 */
#include "linter/rules.h"

namespace quenlith::lint {

// The views are copied into strings, so the finding does not depend on the lifetime of the
// arguments. A rule steers the reported line only through the keyword and anchor it passes; the
// column stays unset.
LintFinding LintRule::finding(const LintContext& context, std::string message,
                              std::string_view suggestion, std::string_view keyword,
                              const Anchor& anchor) const {
  return LintFinding{.code = std::string(code_),
                     .rule = std::string(name_),
                     .severity = severity_,
                     .message = std::move(message),
                     .suggestion = std::string(suggestion),
                     .line = context.line_of(keyword, anchor),
                     .column = std::nullopt};
}

// Returns pointers to the context's statements, not copies, so the result must not outlive them.
// Statements that fail is_query are left out, so a position in the result need not match a
// statement index.
std::vector<const Expression*> top_level_queries(const LintContext& context) {
  std::vector<const Expression*> queries;
  for (const Expression& statement : context.statements()) {
    if (is_query(statement)) queries.push_back(&statement);
  }
  return queries;
}

std::vector<std::unique_ptr<LintRule>> all_lint_rules() {
  std::vector<std::unique_ptr<LintRule>> rules;
  // Matches the number of pushes below; a wrong number would cost a reallocation, not correctness.
  rules.reserve(26);
  rules.push_back(std::make_unique<SelectStarRule>());
  rules.push_back(std::make_unique<MissingWhereUpdateRule>());
  rules.push_back(std::make_unique<MissingWhereDeleteRule>());
  rules.push_back(std::make_unique<CartesianProductRule>());
  rules.push_back(std::make_unique<SelectDistinctSmellRule>());
  rules.push_back(std::make_unique<OrderByInSubqueryRule>());
  rules.push_back(std::make_unique<ImplicitTypeCoercionRule>());
  rules.push_back(std::make_unique<LikeLeadingWildcardRule>());
  rules.push_back(std::make_unique<NotNullComparisonRule>());
  rules.push_back(std::make_unique<CountStarVsColumnRule>());
  rules.push_back(std::make_unique<RedundantDistinctWithGroupByRule>());
  rules.push_back(std::make_unique<MissingTableAliasRule>());
  rules.push_back(std::make_unique<CorrelatedSubqueryRule>());
  rules.push_back(std::make_unique<NonSargablePredicateRule>());
  rules.push_back(std::make_unique<NotInNullableRule>());
  rules.push_back(std::make_unique<UnusedCteRule>());
  rules.push_back(std::make_unique<UnionWithoutAllRule>());
  rules.push_back(std::make_unique<ImplicitCrossJoinRule>());
  rules.push_back(std::make_unique<SelectStarInSubqueryRule>());
  rules.push_back(std::make_unique<OrInJoinRule>());
  rules.push_back(std::make_unique<OrderByWithoutLimitSubqueryRule>());
  rules.push_back(std::make_unique<LargeInListRule>());
  rules.push_back(std::make_unique<MissingPartitionFilterRule>());
  rules.push_back(std::make_unique<NonEquiJoinRule>());
  rules.push_back(std::make_unique<WindowWithoutPartitionRule>());
  rules.push_back(std::make_unique<GroupByPrimaryKeyRule>());
  return rules;
}

}  // namespace quenlith::lint
