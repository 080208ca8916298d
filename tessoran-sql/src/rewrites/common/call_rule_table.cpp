/*
 * Finds a call's rows by its upper-cased name and lets the first one that takes its argument count
 * decide the result, through a builder or a rename. Builders are stored ahead of renames, so a
 * builder wins where both match.
 */
#include "rewrites/common/call_rule_table.h"

namespace tessoran::rewrites {

using ast::Expression;

Expression apply_call_rule(const CallRule& rule, ast::Function& call) {
  if (rule.order.empty()) return make_call(rule.to, std::move(call.args));
  std::vector<Expression> args;
  args.reserve(rule.order.size());
  for (char position : rule.order) {
    // With order "21", f(a, b, c) becomes (b, a) and c is dropped. A position may be listed once,
    // since its argument is moved out.
    const std::size_t i = static_cast<std::size_t>(position - '1');
    if (i < call.args.size()) args.push_back(std::move(call.args[i]));
  }
  return make_call(rule.to, std::move(args));
}

CallRuleTable::CallRuleTable(std::initializer_list<std::span<const CallBuildRule>> builds,
                             std::span<const CallRule> renames) {
  for (std::span<const CallBuildRule> table : builds)
    for (const CallBuildRule& rule : table)
      rows_[rule.from].push_back({rule.min, rule.max, rule.build, nullptr});
  // The row keeps the rule's address and the key is a view, so the rule tables must outlive this
  // object.
  for (const CallRule& rule : renames)
    rows_[rule.from].push_back({rule.min, rule.max, nullptr, &rule});
}

ast::OptExpr CallRuleTable::apply(std::string_view upper, ast::Function& call) const {
  const auto found = rows_.find(upper);
  if (found == rows_.end()) return std::nullopt;
  const std::size_t n = call.args.size();
  for (const Row& row : found->second) {
    if (n < row.min || n > row.max) continue;
    // A builder's null is returned as it is: later rows of the name are not tried.
    return row.build ? row.build(upper, call) : apply_call_rule(*row.rename, call);
  }
  return std::nullopt;
}

}  // namespace tessoran::rewrites
