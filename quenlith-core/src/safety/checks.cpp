/*
 * Scans SQL text for patterns typical of injection and reports each find as a Threat. Building a
 * ScanText prepares the raw text, a copy with string literals blanked out, and the set of patterns
 * that may occur at all. A check then walks its rule table, searches only for patterns in that
 * set, and turns the matches that pass the rule's filter into threats; counting stacked statements
 * needs no table and splits the masked text instead. Rule order within a table matters, since a
 * later rule can give way to an earlier one at the same offset.
 */
#include "quenlith/safety/checks.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "safety/scan_text.h"
#include "safety/unicode_text.h"

namespace quenlith {
namespace scan_detail {
namespace {

enum class DetailForm : std::uint8_t {
  fixed,          // the detail text as it stands
  trimmed_match,  // "{}" takes the matched text without surrounding white space
  match,          // "{}" takes the matched text as it stands
};

// The filter compares the first two capture groups as text, so OR 5=5 passes while OR 5=6 and OR
// 5=05 do not. Use `equal_groups` only with a pattern that has two groups: with none, both are
// empty and every match passes.
enum class MatchFilter : std::uint8_t {
  any,
  equal_groups,  // both sides of the comparison are the same text, byte for byte
};

// One pattern of a check and the threat each of its matches gives.
struct PatternRule {
  // Also settles which text is searched, raw or masked, through `pattern_target`.
  PatternId pattern;
  ThreatSeverity severity;
  // Offsets are compared without regard to the text they come from, so a table that sets this must
  // keep all its patterns on one scan target.
  bool skip_known_offsets;  // drop a match that starts where a threat of this check already does
  MatchFilter filter;
  DetailForm detail_form;
  const char* message;
  // Must contain "{}" unless the form is `fixed`.
  const char* detail;
};

using enum ThreatSeverity;

// Searched in the masked text, so a semicolon inside a single-quoted literal does not count.
// "SELECT 1; DROP TABLE t" gives a match at offset 8 with the text "; DROP".
constexpr PatternRule kMultiStatement[] = {
    {PatternId::dangerous_statement_after_semicolon, critical, false, MatchFilter::any,
     DetailForm::fixed, "Multi-statement injection detected",
     "A semicolon followed by a dangerous statement (DROP, DELETE, etc.) was detected. This is "
     "a classic SQL injection pattern."},
};

constexpr PatternRule kUnionInjection[] = {
    {PatternId::union_select, high, false, MatchFilter::any, DetailForm::fixed,
     "UNION SELECT injection detected",
     "A UNION SELECT pattern was detected, which is commonly used to extract data from other "
     "tables in SQL injection attacks."},
    {PatternId::union_comment_select, critical, true, MatchFilter::any, DetailForm::fixed,
     "Obfuscated UNION injection detected",
     "A UNION SELECT with comment obfuscation was detected, indicating an active attempt to "
     "bypass filters."},
};

// These patterns start at a quote and therefore need the raw text: masking turns single quotes
// into spaces.
constexpr PatternRule kCommentInjection[] = {
    {PatternId::quote_double_dash, high, false, MatchFilter::any, DetailForm::fixed,
     "Comment injection detected (double-dash)",
     "A string literal followed by a double-dash comment was detected. This pattern is used to "
     "truncate the rest of a SQL query."},
    {PatternId::quote_block_comment, high, true, MatchFilter::any, DetailForm::fixed,
     "Comment injection detected (block comment)",
     "A string literal followed by a block comment was detected. This pattern is used to alter "
     "query logic."},
    {PatternId::quote_semicolon_double_dash, critical, true, MatchFilter::any, DetailForm::fixed,
     "SQL truncation via comment injection",
     "A classic query truncation pattern (';--) was detected."},
};

constexpr PatternRule kTransactionEscape[] = {
    {PatternId::transaction_control, critical, false, MatchFilter::any, DetailForm::trimmed_match,
     "Transaction control statement detected",
     "Transaction control statement '{}' detected. This can break read-only transaction "
     "boundaries and enable data modification."},
};

// The numeric rule has to come before the boolean one. "OR 1=1" matches both at the same offset,
// the second time as "OR 1", and the later rule then drops its match, leaving one threat instead
// of two.
constexpr PatternRule kTautologyAttack[] = {
    {PatternId::or_equal_numbers, high, false, MatchFilter::equal_groups, DetailForm::fixed,
     "Tautology attack detected (numeric equality)",
     "An always-true condition like OR 1=1 was detected, which bypasses authentication and "
     "WHERE clause filters."},
    {PatternId::or_equal_strings, high, true, MatchFilter::equal_groups, DetailForm::fixed,
     "Tautology attack detected (string equality)",
     "An always-true condition like OR 'a'='a' was detected, which bypasses WHERE clause "
     "filters."},
    {PatternId::or_true_literal, high, true, MatchFilter::any, DetailForm::fixed,
     "Tautology attack detected (boolean literal)",
     "An always-true condition 'OR TRUE' or 'OR 1' was detected."},
    {PatternId::or_not_false, high, true, MatchFilter::any, DetailForm::fixed,
     "Tautology attack detected (NOT FALSE)",
     "An always-true condition 'OR NOT FALSE' was detected."},
};

// The match includes the opening parenthesis, so "pg_sleep(5)" is quoted in the detail as
// "pg_sleep(".
constexpr PatternRule kSleepAttack[] = {
    {PatternId::time_delay_call, critical, false, MatchFilter::any, DetailForm::trimmed_match,
     "Time-based blind injection detected",
     "Time-delay function '{}' detected. This is used in blind SQL injection to infer data by "
     "measuring response times."},
};

constexpr PatternRule kInfoSchemaProbe[] = {
    {PatternId::catalog_relation, high, false, MatchFilter::any, DetailForm::trimmed_match,
     "Information schema probing detected",
     "Access to system catalog '{}' detected. This is used to enumerate database structure for "
     "further exploitation."},
    {PatternId::system_function, high, false, MatchFilter::any, DetailForm::trimmed_match,
     "Snowflake system function probing detected",
     "Snowflake SYSTEM$ function '{}' detected. These functions expose internal system "
     "information."},
    {PatternId::schema_enumeration, medium, false, MatchFilter::any, DetailForm::trimmed_match,
     "Database schema probing detected",
     "Schema enumeration command '{}' detected. This may be used to discover database "
     "structure."},
};

// The first two patterns look for the quotes around the operator, which only the raw text still
// has. No rule skips known offsets, so one WHERE followed by both operators between literals gives
// two threats at the same offset.
constexpr PatternRule kStringConcatPredicate[] = {
    {PatternId::where_pipe_concat, medium, false, MatchFilter::any, DetailForm::fixed,
     "String concatenation in predicate (||)",
     "String concatenation using || in a WHERE clause was detected. This can be used to "
     "construct dynamic values that bypass filters."},
    {PatternId::where_plus_concat, medium, false, MatchFilter::any, DetailForm::fixed,
     "String concatenation in predicate (+)",
     "String concatenation using + in a WHERE clause was detected. This can be used to construct "
     "dynamic values."},
    {PatternId::where_concat_call, medium, false, MatchFilter::any, DetailForm::fixed,
     "CONCAT() in predicate",
     "CONCAT() function in a WHERE clause was detected. This can be used to construct dynamic "
     "filter values."},
};

// Matches begin and end on visible characters, hence no trimming. The CHAR pattern stops after the
// digits, so "CHAR(39)" is quoted as "CHAR(39".
constexpr PatternRule kEncodingBypass[] = {
    {PatternId::char_function, high, false, MatchFilter::any, DetailForm::match,
     "Character encoding bypass detected",
     "CHAR/CHR function '{}' detected. This is used to build malicious strings "
     "character-by-character to bypass input filters."},
    {PatternId::hex_literal, medium, false, MatchFilter::any, DetailForm::match,
     "Hex encoding detected",
     "Hex-encoded value '{}' detected. Hex encoding can be used to represent SQL keywords or "
     "string delimiters."},
    {PatternId::url_encoded_character, high, false, MatchFilter::any, DetailForm::match,
     "URL-encoded SQL injection pattern detected",
     "URL-encoded character '{}' detected. Common in web-based SQL injection attacks."},
};

// Kept out of `rules_of`, so `check_encoding_bypass` does not report templates even though these
// threats carry the same type. The raw text is searched, which also finds templates inside string
// literals.
constexpr PatternRule kTemplates[] = {
    {PatternId::template_expression, high, false, MatchFilter::any, DetailForm::match,
     "Jinja template expression in SQL",
     "Jinja expression '{}' detected in raw SQL. Unprocessed Jinja templates in SQL can lead to "
     "template injection attacks."},
    {PatternId::template_statement, critical, false, MatchFilter::any, DetailForm::match,
     "Jinja template statement in SQL",
     "Jinja statement '{}' detected in raw SQL. This can execute arbitrary template logic."},
};

std::string fill_detail(const PatternRule& rule, std::string_view matched) {
  std::string detail = rule.detail;
  if (rule.detail_form == DetailForm::fixed) return detail;
  if (rule.detail_form == DetailForm::trimmed_match) matched = trim_white_space(matched);
  // Replaces the placeholder once instead of formatting, so braces in the matched text, as in "{{
  // x }}", are left alone. A detail without "{}" would make `find` return npos and `replace` throw
  // std::out_of_range.
  detail.replace(detail.find("{}"), 2, matched);
  return detail;
}

// Appends to `threats` and leaves earlier entries in place. Threats come out in table order, and
// by ascending offset within one rule.
void run_rules(ThreatType type, std::span<const PatternRule> rules, const ScanText& text,
               std::vector<Threat>& threats) {
  std::vector<std::size_t> known_offsets;  // sorted
  for (const PatternRule& rule : rules) {
    // The prefilter may report too much but the search below decides, so a needless hit costs time
    // and adds no threat.
    if (!text.hits.test(static_cast<std::size_t>(rule.pattern))) continue;
    const ExaminedText& examined = text.examined(pattern_target(rule.pattern));
    // Marks where the offsets of earlier rules end; those this rule adds go behind it.
    const std::size_t known_before = known_offsets.size();
    const std::vector<PatternMatch> matches = find_matches(rule.pattern, examined.searched);
    threats.reserve(threats.size() + matches.size());
    known_offsets.reserve(known_offsets.size() + matches.size());
    for (const PatternMatch& match : matches) {
      // A match rejected here never reaches `known_offsets`, so a later rule can still report
      // something at that position.
      if (rule.filter == MatchFilter::equal_groups && match.groups[0] != match.groups[1]) continue;
      // Only the part before `known_before` is searched: it is sorted and holds the offsets of
      // earlier rules alone.
      if (rule.skip_known_offsets &&
          std::binary_search(known_offsets.begin(), known_offsets.begin() + known_before,
                             match.offset)) {
        continue;
      }
      // Offsets come from `searched` but are applied to `text`, so the threat quotes the original
      // bytes and not the replacement character. This relies on both having the same byte
      // positions. For a masked pattern, `text` is the masked copy, and the reported offset counts
      // bytes in that copy.
      const std::string_view matched = examined.text.substr(match.offset, match.length);
      threats.push_back(Threat{type, rule.severity, rule.message, fill_detail(rule, matched),
                               std::pair{match.offset, match.length}, std::string(matched)});
      known_offsets.push_back(match.offset);
    }
    // Matches of one pattern arrive in ascending order.
    std::inplace_merge(known_offsets.begin(), known_offsets.begin() + known_before,
                       known_offsets.end());
  }
}

// Counts the non-empty pieces between semicolons of the masked text. "SELECT 1;" leaves one piece
// and reports nothing, "SELECT 1; SELECT 2" leaves two. The threat concerns the input as a whole
// and so has no location.
void stacked_queries(const ScanText& text, std::vector<Threat>& threats) {
  const std::size_t count = split_statements(text.masked).size();
  if (count <= 1) return;
  threats.push_back(Threat{
      ThreatType::stacked_queries, high,
      fmt::format("Stacked queries detected: {} statements found", count),
      "Multiple SQL statements were detected in a single input. Stacked queries are a common SQL "
      "injection technique to execute arbitrary commands.",
      std::nullopt, fmt::format("{} statements", count)});
}

// The spans refer to constexpr arrays of static storage and stay valid. `stacked_queries` has no
// rules because `run_check` handles it separately. A new enumerator needs its own case, or it
// falls through to the empty span and its check finds nothing.
std::span<const PatternRule> rules_of(ThreatType type) {
  switch (type) {
    case ThreatType::multi_statement: return kMultiStatement;
    case ThreatType::union_injection: return kUnionInjection;
    case ThreatType::comment_injection: return kCommentInjection;
    case ThreatType::transaction_escape: return kTransactionEscape;
    case ThreatType::stacked_queries: return {};
    case ThreatType::tautology_attack: return kTautologyAttack;
    case ThreatType::sleep_attack: return kSleepAttack;
    case ThreatType::info_schema_probe: return kInfoSchemaProbe;
    case ThreatType::string_concat_predicate: return kStringConcatPredicate;
    case ThreatType::encoding_bypass: return kEncodingBypass;
  }
  return {};
}

}  // namespace

// When bytes were replaced, `searched` is a view into `replaced`; otherwise it is the caller's
// text. The view must not outlive either one, and `replaced` has to be initialized before it.
ExaminedText::ExaminedText(std::string_view text)
    : text(text),
      replaced(replace_ill_formed_bytes(text, '\x01')),
      searched(replaced ? std::string_view(*replaced) : text) {}

// `masked` must be initialized before `masked_text`, which views it, and both texts before `hits`.
// `raw_text` views the caller's SQL, which has to outlive this object. Each prefilter call sets
// bits for its own target's patterns, or all bits if its automaton gave up, so the union never
// loses a hit.
ScanText::ScanText(std::string_view sql)
    : masked(preprocess_sql_for_scan(sql)),
      raw_text(sql),
      masked_text(masked),
      hits(prefilter(ScanTarget::raw, raw_text.searched) |
           prefilter(ScanTarget::masked, masked_text.searched)) {}

// Takes a prepared ScanText so that several checks can share one round of masking and
// prefiltering.
void run_check(ThreatType type, const ScanText& text, std::vector<Threat>& threats) {
  if (type == ThreatType::stacked_queries) {
    stacked_queries(text, threats);
  } else {
    run_rules(type, rules_of(type), text, threats);
  }
}

void run_template_check(const ScanText& text, std::vector<Threat>& threats) {
  run_rules(ThreatType::encoding_bypass, kTemplates, text, threats);
}

}  // namespace scan_detail

namespace {

std::vector<Threat> run_single_check(ThreatType type, std::string_view sql) {
  std::vector<Threat> threats;
  // The temporary ScanText lives until the call returns, which is enough because each threat gets
  // its own copy of the matched text.
  scan_detail::run_check(type, scan_detail::ScanText(sql), threats);
  return threats;
}

}  // namespace

// This and the wrappers below build a new ScanText per call, so running several on the same SQL
// repeats the masking and prefiltering.
std::vector<Threat> check_multi_statement(std::string_view sql) {
  return run_single_check(ThreatType::multi_statement, sql);
}
std::vector<Threat> check_union_injection(std::string_view sql) {
  return run_single_check(ThreatType::union_injection, sql);
}
std::vector<Threat> check_comment_injection(std::string_view sql) {
  return run_single_check(ThreatType::comment_injection, sql);
}
std::vector<Threat> check_transaction_escape(std::string_view sql) {
  return run_single_check(ThreatType::transaction_escape, sql);
}
std::vector<Threat> check_stacked_queries(std::string_view sql) {
  return run_single_check(ThreatType::stacked_queries, sql);
}
std::vector<Threat> check_tautology_attack(std::string_view sql) {
  return run_single_check(ThreatType::tautology_attack, sql);
}
std::vector<Threat> check_sleep_attack(std::string_view sql) {
  return run_single_check(ThreatType::sleep_attack, sql);
}
std::vector<Threat> check_info_schema_probe(std::string_view sql) {
  return run_single_check(ThreatType::info_schema_probe, sql);
}
std::vector<Threat> check_string_concat_predicate(std::string_view sql) {
  return run_single_check(ThreatType::string_concat_predicate, sql);
}
std::vector<Threat> check_encoding_bypass(std::string_view sql) {
  return run_single_check(ThreatType::encoding_bypass, sql);
}
// Goes through `run_template_check` because no ThreatType selects the template rules.
std::vector<Threat> check_jinja_templates(std::string_view sql) {
  std::vector<Threat> threats;
  scan_detail::run_template_check(scan_detail::ScanText(sql), threats);
  return threats;
}

}  // namespace quenlith
