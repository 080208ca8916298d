#pragma once
// The lint rule interface, the twenty-six rules and their registry.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "linter/context.h"
#include "linter/syntax.h"
#include "quenlith/linter/lint.h"

namespace quenlith::lint {

// A stateless rule. The engine parses the text once and hands every rule the same statements.
class LintRule {
 public:
  constexpr LintRule(std::string_view code, std::string_view name, LintSeverity severity)
      : code_(code), name_(name), severity_(severity) {}
  virtual ~LintRule() = default;

  std::string_view code() const { return code_; }
  std::string_view name() const { return name_; }
  virtual std::vector<LintFinding> check(const LintContext& context) const = 0;

 protected:
  // A finding of this rule, placed on the line where the keyword is written at the anchor.
  LintFinding finding(const LintContext& context, std::string message, std::string_view suggestion,
                      std::string_view keyword, const Anchor& anchor) const;

 private:
  std::string_view code_;
  std::string_view name_;
  LintSeverity severity_;
};

// The twenty-six rules in code order, L001 first.
std::vector<std::unique_ptr<LintRule>> all_lint_rules();

// The top-level queries of the statement list, in order.
std::vector<const Expression*> top_level_queries(const LintContext& context);

#define QUENLITH_LINT_RULE(Type)                                               \
  class Type final : public LintRule {                                         \
   public:                                                                     \
    Type();                                                                    \
    std::vector<LintFinding> check(const LintContext& context) const override; \
  };

QUENLITH_LINT_RULE(SelectStarRule)
QUENLITH_LINT_RULE(MissingWhereUpdateRule)
QUENLITH_LINT_RULE(MissingWhereDeleteRule)
QUENLITH_LINT_RULE(CartesianProductRule)
QUENLITH_LINT_RULE(SelectDistinctSmellRule)
QUENLITH_LINT_RULE(OrderByInSubqueryRule)
QUENLITH_LINT_RULE(ImplicitTypeCoercionRule)
QUENLITH_LINT_RULE(LikeLeadingWildcardRule)
QUENLITH_LINT_RULE(NotNullComparisonRule)
QUENLITH_LINT_RULE(CountStarVsColumnRule)
QUENLITH_LINT_RULE(RedundantDistinctWithGroupByRule)
QUENLITH_LINT_RULE(MissingTableAliasRule)
QUENLITH_LINT_RULE(CorrelatedSubqueryRule)
QUENLITH_LINT_RULE(NonSargablePredicateRule)
QUENLITH_LINT_RULE(NotInNullableRule)
QUENLITH_LINT_RULE(UnusedCteRule)
QUENLITH_LINT_RULE(UnionWithoutAllRule)
QUENLITH_LINT_RULE(ImplicitCrossJoinRule)
QUENLITH_LINT_RULE(SelectStarInSubqueryRule)
QUENLITH_LINT_RULE(OrInJoinRule)
QUENLITH_LINT_RULE(OrderByWithoutLimitSubqueryRule)
QUENLITH_LINT_RULE(LargeInListRule)
QUENLITH_LINT_RULE(MissingPartitionFilterRule)
QUENLITH_LINT_RULE(NonEquiJoinRule)
QUENLITH_LINT_RULE(WindowWithoutPartitionRule)
QUENLITH_LINT_RULE(GroupByPrimaryKeyRule)

#undef QUENLITH_LINT_RULE

}  // namespace quenlith::lint
