/*
 * Checks the columns a query reads against the policy's tag rules, using the tags the schema gives
 * each column. It looks up each column in the schema and then tries every configured rule on it,
 * so one column can yield several findings. A rule's exceptions cancel a match, and its action
 * decides whether the match becomes a warning or a violation.
 */
#include "guardrails/tag_rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "quenlith/common/unicode_case.h"

namespace quenlith::guardrails {

std::pair<std::vector<PolicyViolation>, std::vector<PolicyWarning>> TagRulesPolicy::check(
    std::string_view, const PolicyFacts& facts, const SchemaDefinition& schema,
    const PolicyConfig& policy) const {
  std::pair<std::vector<PolicyViolation>, std::vector<PolicyWarning>> found;
  if (policy.tag_rules.empty()) return found;
  for (const PolicyColumnRef& ref : facts.columns_read) {
    // The one exact comparison: the schema's table key.
    auto table = schema.tables.find(ref.table);
    // A column whose table the schema lacks has no tags to compare, so it gives no finding.
    if (table == schema.tables.end()) continue;
    const std::string column_name = unicode_lower(ref.column);
    auto column = std::find_if(
        table->second.columns.begin(), table->second.columns.end(),
        [&](const schema::ColumnDef& c) { return unicode_lower(c.name) == column_name; });
    if (column == table->second.columns.end()) continue;
    // Exceptions are compared in this form: reading Users.Email is covered by the exception
    // "users.email", but not by "email" alone.
    const std::string qualified = unicode_lower(ref.table + "." + ref.column);
    for (const TagRuleConfig& rule : policy.tag_rules) {
      const std::string tag = unicode_lower(rule.tag);
      const bool tagged =
          std::any_of(column->tags.begin(), column->tags.end(),
                      [&](const std::string& t) { return unicode_lower(t) == tag; });
      if (!tagged) continue;
      const bool excepted =
          std::any_of(rule.exceptions.begin(), rule.exceptions.end(),
                      [&](const std::string& e) { return unicode_lower(e) == qualified; });
      if (excepted) continue;
      std::string message = rule.message.value_or(
          fmt::format("Column '{}.{}' has tag '{}' which is restricted by policy", ref.table,
                      ref.column, rule.tag));
      // Only warn takes this path; any other action falls through to a violation with severity
      // error.
      if (rule.action == PolicyAction::warn) {
        found.second.push_back(PolicyWarning{.rule = "tag_rules",
                                             .category = PolicyCategory::tag_rules,
                                             .message = std::move(message)});
        continue;
      }
      found.first.push_back(PolicyViolation{
          .rule = "tag_rules",
          .category = PolicyCategory::tag_rules,
          .severity = ViolationSeverity::error,
          .message = std::move(message),
          .remediation = fmt::format("Remove column '{}.{}' from the query or request an exception",
                                     ref.table, ref.column),
          .detail = {ViolationDetail::TagViolation{rule.tag, ref.table, ref.column}}});
    }
  }
  return found;
}

}  // namespace quenlith::guardrails
