// The eleven cost, data-protection and statement rules, the rule list and its evaluation.
#include "quenlith/guardrails/rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "guardrails/tag_rules.h"
#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

using Findings = std::pair<std::vector<PolicyViolation>, std::vector<PolicyWarning>>;

// Shared builder for the checks below. It fixes the severity at error, so a check that wants a
// milder outcome has to fill the warnings half of Findings itself.
PolicyViolation violation(std::string_view rule, PolicyCategory category, std::string message,
                          std::string remediation, ViolationDetail detail) {
  return PolicyViolation{.rule = std::string(rule),
                         .category = category,
                         .severity = ViolationSeverity::error,
                         .message = std::move(message),
                         .remediation = std::move(remediation),
                         .detail = std::move(detail)};
}

// Puts the separator before every part except the first, so an empty list gives an empty string
// and {"SELECT", "INSERT"} gives "SELECT, INSERT".
std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ", ";
    out += parts[i];
  }
  return out;
}

// A rule described by data: its name, its category and its check.
class SimpleRule final : public PolicyRule {
 public:
  using Check = Findings (*)(std::string_view sql, const PolicyFacts&, const PolicyConfig&);
  // The name is kept as a view, not a copy, so the characters behind it must outlive the rule. The
  // string literals passed by default_policy_rules meet this.
  SimpleRule(std::string_view name, PolicyCategory category, Check check)
      : name_(name), category_(category), check_(check) {}
  std::string_view name() const override { return name_; }
  PolicyCategory category() const override { return category_; }
  // The schema argument is dropped here: a wrapped check sees only the SQL text, the facts and the
  // policy. A rule that needs the schema has to derive from PolicyRule itself, as TagRulesPolicy
  // does.
  Findings check(std::string_view sql, const PolicyFacts& facts, const SchemaDefinition&,
                 const PolicyConfig& policy) const override {
    return check_(sql, facts, policy);
  }

 private:
  std::string_view name_;
  PolicyCategory category_;
  Check check_;
};

// The member pointer lets one function read any optional cost field. A missing cost section and an
// unset field both come back as nullopt, so callers handle a single "not configured" case.
template <class T>
std::optional<T> cost_setting(const PolicyConfig& policy,
                              std::optional<T> CostControlConfig::*member) {
  if (!policy.cost_control) return std::nullopt;
  return (*policy.cost_control).*member;
}

// An unset flag counts as false, so a cost rule stays off until the policy turns it on.
bool cost_flag(const PolicyConfig& policy, std::optional<bool> CostControlConfig::*member) {
  return cost_setting(policy, member).value_or(false);
}

// Turns a numeric limit into at most one violation. The limit is inclusive: with a limit of 5, an
// actual value of 5 passes and 6 is reported.
Findings limit_rule(std::string_view rule, std::optional<std::uint64_t> limit, std::uint64_t actual,
                    std::string_view metric, std::string message, std::string_view remediation) {
  // The presence test has to come first, because the second half dereferences the limit.
  if (!limit || actual <= *limit) return {};
  return {
      {violation(rule, PolicyCategory::cost_control, std::move(message), std::string(remediation),
                 {ViolationDetail::ExceededLimit{std::string(metric), *limit, actual}})},
      {}};
}

// The pattern is a label stored in the violation detail. It is not matched against the SQL; the
// caller has already decided that the rule fires.
Findings pattern_rule(std::string_view rule, PolicyCategory category, std::string_view message,
                      std::string_view remediation, std::string_view pattern) {
  return {{violation(rule, category, std::string(message), std::string(remediation),
                     {ViolationDetail::BlockedPattern{std::string(pattern)}})},
          {}};
}

// The message is formatted before limit_rule looks at the limit, which is why value_or(0) is
// needed. Without a limit the text containing 0 is built and then discarded.
Findings max_joins(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  const auto limit = cost_setting(policy, &CostControlConfig::max_joins);
  return limit_rule("max_joins", limit, facts.join_count, "join_count",
                    fmt::format("Query has {} joins, exceeding the maximum of {}", facts.join_count,
                                limit.value_or(0)),
                    "Reduce the number of joins or split into multiple queries");
}

// A configured limit of 0 is a real limit, distinct from an unset one: a table count of 1 already
// exceeds it.
Findings max_tables(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  const auto limit = cost_setting(policy, &CostControlConfig::max_tables);
  return limit_rule("max_tables", limit, facts.table_count, "table_count",
                    fmt::format("Query references {} tables, exceeding the maximum of {}",
                                facts.table_count, limit.value_or(0)),
                    "Reduce the number of tables referenced in the query");
}

// Relies on the fact gathered beforehand rather than searching the text for a star.
Findings block_select_star(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  if (!cost_flag(policy, &CostControlConfig::block_select_star) || !facts.uses_select_star)
    return {};
  return pattern_rule("block_select_star", PolicyCategory::cost_control,
                      "SELECT * is not allowed by policy",
                      "Specify explicit column names instead of using SELECT *", "SELECT *");
}

// Fires on the absence of something, so the fact is tested without negation: has_limit ends the
// check early. The size of the limit plays no part.
Findings require_limit(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  if (!cost_flag(policy, &CostControlConfig::require_limit) || facts.has_limit) return {};
  return pattern_rule("require_limit", PolicyCategory::cost_control,
                      "Query must include a LIMIT clause",
                      "Add a LIMIT clause to restrict result set size", "missing LIMIT");
}

// Needs both the policy flag and the fact; either one missing gives empty findings.
Findings block_cross_join(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  if (!cost_flag(policy, &CostControlConfig::block_cross_join) || !facts.has_cross_join) return {};
  return pattern_rule(
      "block_cross_join", PolicyCategory::cost_control, "CROSS JOIN is not allowed by policy",
      "Use an explicit JOIN with an ON condition instead of CROSS JOIN", "CROSS JOIN");
}

// The score arrives ready-made in the facts and is only compared here, so a change to how it is
// weighed changes which queries pass a configured maximum.
Findings max_complexity_score(std::string_view, const PolicyFacts& facts,
                              const PolicyConfig& policy) {
  const auto limit = cost_setting(policy, &CostControlConfig::max_complexity_score);
  return limit_rule("max_complexity_score", limit, facts.complexity_score, "complexity_score",
                    fmt::format("Query complexity score is {}, exceeding the maximum of {}",
                                facts.complexity_score, limit.value_or(0)),
                    "Simplify the query by reducing joins, subqueries, or aggregations");
}

// Policy entries form the outer loop, so violations follow the order of the policy. A column
// listed under two entries for the same table is reported twice, each time with that entry's
// message.
Findings blocked_columns(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  Findings found;
  if (!policy.data_protection) return found;
  for (const BlockedColumnConfig& entry : policy.data_protection->blocked_columns) {
    // Lowered once per entry, outside the inner loop. Whole names are compared, so case does not
    // matter but a qualifier does: "Users" matches "users", while "app.users" does not.
    const std::string table = unicode_lower(entry.table);
    for (const PolicyColumnRef& ref : facts.columns_read) {
      if (unicode_lower(ref.table) != table) continue;
      const std::string column = unicode_lower(ref.column);
      // An entry with an empty column list matches nothing here; it does not stand for the whole
      // table.
      const bool blocked =
          std::any_of(entry.columns.begin(), entry.columns.end(),
                      [&](const std::string& c) { return unicode_lower(c) == column; });
      if (!blocked) continue;
      found.first.push_back(
          violation("blocked_columns", PolicyCategory::data_protection,
                    entry.message.value_or(fmt::format(
                        "Access to column '{}.{}' is blocked by policy", ref.table, ref.column)),
                    fmt::format("Remove column '{}' from the query or request access", ref.column),
                    {ViolationDetail::BlockedColumn{ref.table, ref.column}}));
    }
  }
  return found;
}

// Works like blocked_columns but on whole tables: each policy entry is compared, ignoring case,
// with each table in the facts, and each match adds one violation.
Findings blocked_tables(std::string_view, const PolicyFacts& facts, const PolicyConfig& policy) {
  Findings found;
  if (!policy.data_protection) return found;
  for (const BlockedTableConfig& entry : policy.data_protection->blocked_tables) {
    const std::string blocked = unicode_lower(entry.table);
    for (const std::string& table : facts.tables) {
      if (unicode_lower(table) != blocked) continue;
      // The entry's own message replaces the default one, while the remediation and the detail
      // keep the table name as the facts spell it.
      found.first.push_back(violation(
          "blocked_tables", PolicyCategory::data_protection,
          entry.message.value_or(fmt::format("Access to table '{}' is blocked by policy", table)),
          fmt::format("Remove table '{}' from the query or request access", table),
          {ViolationDetail::BlockedTable{table}}));
    }
  }
  return found;
}

// Both a missing data-protection section and an unset flag leave this rule off.
Findings require_where_clause(std::string_view, const PolicyFacts& facts,
                              const PolicyConfig& policy) {
  if (!policy.data_protection || !policy.data_protection->require_where_clause.value_or(false))
    return {};
  // The decision rests on whether the facts report a filter step, not on finding the word WHERE in
  // the text.
  if (facts.has_filter_step) return {};
  return pattern_rule("require_where_clause", PolicyCategory::data_protection,
                      "Query must include a WHERE clause",
                      "Add a WHERE clause to filter the result set", "missing WHERE clause");
}

// Only the entries are upper-cased, so the statement must already be in upper case, as
// extract_statement_type returns it. An entry "select" then matches "SELECT".
bool lists_statement(const std::vector<std::string>& entries, const std::string& statement) {
  return std::any_of(entries.begin(), entries.end(),
                     [&](const std::string& e) { return unicode_upper(e) == statement; });
}

// Common ending of the two statement rules; it stores the statement type in the detail so that
// callers need not parse the message.
Findings statement_violation(std::string_view rule, std::string message, std::string remediation,
                             const std::string& statement) {
  return {{violation(rule, PolicyCategory::query_patterns, std::move(message),
                     std::move(remediation), {ViolationDetail::BlockedStatement{statement}})},
          {}};
}

// An absent list switches the rule off, but a list that is present and empty refuses every
// statement type that can be read from the text.
Findings allowed_statements(std::string_view sql, const PolicyFacts&, const PolicyConfig& policy) {
  if (!policy.query_patterns || !policy.query_patterns->allowed_statements) return {};
  const std::string statement = extract_statement_type(sql);
  const auto& allowed = *policy.query_patterns->allowed_statements;
  // An empty type means no leading word was found, and that gives no finding.
  if (statement.empty() || lists_statement(allowed, statement)) return {};
  return statement_violation(
      "allowed_statements", fmt::format("{} statements are not allowed by policy", statement),
      "Only the following statement types are allowed: " + join(allowed), statement);
}

// The reverse of allowed_statements, evaluated independently of it. A type named in both lists
// passes the first rule and is reported by this one, so blocking wins.
Findings block_statements(std::string_view sql, const PolicyFacts&, const PolicyConfig& policy) {
  if (!policy.query_patterns || !policy.query_patterns->block_statements) return {};
  const std::string statement = extract_statement_type(sql);
  const auto& blocked = *policy.query_patterns->block_statements;
  if (statement.empty() || !lists_statement(blocked, statement)) return {};
  return statement_violation(
      "block_statements", fmt::format("{} statements are blocked by policy", statement),
      "The following statement types are blocked: " + join(blocked), statement);
}

// Tells whether a UTF-8 encoded white space character starts at byte i, which must be a valid
// index. The length is meaningful only when the result is true.
bool is_unicode_space_at(std::string_view text, std::size_t i, std::size_t& length) {
  const auto b = static_cast<unsigned char>(text[i]);
  length = 1;
  if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return true;
  // substr clamps at the end of the text, so a sequence cut off there compares unequal instead of
  // being read past the end.
  auto starts = [&](std::string_view seq) {
    length = seq.size();
    return text.substr(i, seq.size()) == seq;
  };
  // These are U+0085 (next line) and U+00A0 (no-break space).
  if (b == 0xC2) return starts("\xC2\x85") || starts("\xC2\xA0");
  if (b == 0xE1) return starts("\xE1\x9A\x80");
  if (b == 0xE2) {
    // The size is checked before the two following bytes are read. The accepted third bytes cover
    // U+2000 to U+200A, U+2028, U+2029 and U+202F; for example E2 80 89 is U+2009.
    if (text.size() >= i + 3 && static_cast<unsigned char>(text[i + 1]) == 0x80) {
      const auto c = static_cast<unsigned char>(text[i + 2]);
      length = 3;
      if ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF) return true;
    }
    // U+205F has a different second byte, so it is tested apart from the range above.
    return starts("\xE2\x81\x9F");
  }
  if (b == 0xE3) return starts("\xE3\x80\x80");
  return false;
}

// Drops leading white space (Unicode white space included).
std::string_view trim_start(std::string_view text) {
  std::size_t i = 0;
  std::size_t length = 0;
  while (i < text.size() && is_unicode_space_at(text, i, length)) i += length;
  // For text made only of white space, i equals the size here and substr returns an empty view.
  return text.substr(i);
}

}  // namespace

// Returns the leading word in upper case, which is the form lists_statement expects: "-- note", a
// newline and "select 1" give "SELECT".
std::string extract_statement_type(std::string_view sql) {
  std::string_view rest = trim_start(sql);
  while (rest.size() >= 2 && rest.starts_with("--")) {
    const std::size_t newline = rest.find('\n');
    // A line comment without a newline runs to the end of the text, so no statement is left.
    if (newline == std::string_view::npos) return "";
    rest = trim_start(rest.substr(newline + 1));
  }
  while (rest.size() >= 2 && rest.starts_with("/*")) {
    const std::size_t close = rest.find("*/");
    // A block comment that is not closed swallows the rest, which again leaves no statement type.
    if (close == std::string_view::npos) return "";
    rest = trim_start(rest.substr(close + 2));
  }
  std::string word;
  // Stops at the first character that is not an ASCII letter, digit or underscore, so "select*"
  // still gives "SELECT". Text that starts with another character gives an empty word.
  for (char c : rest) {
    const bool word_char =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word_char) break;
    word.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  // A leading WITH is classed as SELECT, so a policy entry "WITH" can never match.
  return word == "WITH" ? "SELECT" : word;
}

// Builds a fresh list that the caller owns. Its order is the order in which evaluate_policy_rules
// reports findings.
std::vector<std::unique_ptr<PolicyRule>> default_policy_rules() {
  std::vector<std::unique_ptr<PolicyRule>> rules;
  // Check is a plain function pointer, so only free functions or lambdas without captures can be
  // added this way.
  auto add = [&](std::string_view name, PolicyCategory category, SimpleRule::Check check) {
    rules.push_back(std::make_unique<SimpleRule>(name, category, check));
  };
  // Each name is repeated inside its check as the rule of the violation. Nothing ties the two
  // together, so rename both.
  add("max_joins", PolicyCategory::cost_control, max_joins);
  add("max_tables", PolicyCategory::cost_control, max_tables);
  add("block_select_star", PolicyCategory::cost_control, block_select_star);
  add("require_limit", PolicyCategory::cost_control, require_limit);
  add("block_cross_join", PolicyCategory::cost_control, block_cross_join);
  add("max_complexity_score", PolicyCategory::cost_control, max_complexity_score);
  add("blocked_columns", PolicyCategory::data_protection, blocked_columns);
  add("blocked_tables", PolicyCategory::data_protection, blocked_tables);
  add("require_where_clause", PolicyCategory::data_protection, require_where_clause);
  add("allowed_statements", PolicyCategory::query_patterns, allowed_statements);
  add("block_statements", PolicyCategory::query_patterns, block_statements);
  // Added as its own class because it needs the schema, which SimpleRule does not pass on.
  rules.push_back(std::make_unique<guardrails::TagRulesPolicy>());
  return rules;
}

// Runs every rule even after one has reported a violation, so the caller gets the full set of
// findings in rule order.
PolicyEvaluation evaluate_policy_rules(const std::vector<std::unique_ptr<PolicyRule>>& rules,
                                       std::string_view sql, const PolicyFacts& facts,
                                       const SchemaDefinition& schema, const PolicyConfig& policy) {
  PolicyEvaluation evaluation;
  for (const auto& rule : rules) {
    auto [violations, warnings] = rule->check(sql, facts, schema, policy);
    for (auto& v : violations) evaluation.violations.push_back(std::move(v));
    for (auto& w : warnings) evaluation.warnings.push_back(std::move(w));
  }
  // Counts the rules that ran, including those the policy leaves switched off: 12 for the default
  // list, whatever was found.
  evaluation.policies_evaluated = rules.size();
  return evaluation;
}

// The switch has no default, so compilers can warn when a new category lacks a case. The last
// return serves values outside the enumeration.
std::string_view policy_category_name(PolicyCategory category) {
  switch (category) {
    case PolicyCategory::cost_control: return "cost_control";
    case PolicyCategory::data_protection: return "data_protection";
    case PolicyCategory::query_patterns: return "query_patterns";
    case PolicyCategory::tag_rules: return "tag_rules";
    case PolicyCategory::custom: return "custom";
  }
  return "custom";
}

// Here the fallback for a value outside the enumeration is "error", the strictest name.
std::string_view violation_severity_name(ViolationSeverity severity) {
  switch (severity) {
    case ViolationSeverity::error: return "error";
    case ViolationSeverity::warning: return "warning";
    case ViolationSeverity::info: return "info";
  }
  return "error";
}

}  // namespace quenlith
