/*
 * Scans one SQL text and turns the findings into a verdict with a score. The text is prepared
 * once, each enabled check appends its threats to a shared vector, and the severity filter then
 * removes the minor ones. Only after that are the statement count and statement types held against
 * the config, so threats raised by those two policies are not subject to the minimum severity. The
 * score and the safe flag come last because they depend on the final list.
 */
#include "quenlith/safety/scan.h"

#include <algorithm>

#include <fmt/format.h>

#include "quenlith/common/unicode_case.h"
#include "quenlith/safety/checks.h"
#include "safety/scan_text.h"
#include "safety/unicode_text.h"

namespace quenlith {
namespace {

// The allowed statement types as a bracketed list of quoted entries: ["SELECT", "WITH"].
std::string quoted_list(const std::vector<std::string>& entries) {
  std::string out = "[";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ", ";
    out += '"';
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative, pass the test
    // for control characters below and break up UTF-8 text.
    for (unsigned char c : entries[i]) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
          if (c < 0x20 || c == 0x7f) {
            out += fmt::format("\\u{{{:x}}}", c);
          } else {
            out += static_cast<char>(c);
          }
      }
    }
    out += '"';
  }
  out += "]";
  return out;
}

double risk_score(std::span<const Threat> threats) {
  if (threats.empty()) return 0.0;
  // The count adds 0.1 per threat up to 0.25, and the worst severity adds its weight. One high
  // threat gives 0.1 + 0.75 = 0.85, three medium ones give 0.25 + 0.5 = 0.75, and a critical one
  // reaches the cap of 1.0.
  const double count_part = std::min(0.1 * static_cast<double>(threats.size()), 0.25);
  return std::min(count_part + max_threat_weight(threats, 0.0), 1.0);
}

// The word that names a statement's type. A first "word" longer than any keyword (a text without
// blanks) is cut at a character boundary: the result holds the type four times over, and an input
// of megabytes must not come back as that many copies of itself.
std::string_view statement_type_word(std::string_view statement) {
  constexpr std::size_t kMaxTypeBytes = 64;
  std::string_view word = scan_detail::first_word(statement);
  if (word.size() <= kMaxTypeBytes) return word;
  // Steps back while the first byte left out is a continuation byte. If a three-byte character
  // starts at byte 63, the cut moves from 64 to 63 and drops it whole.
  std::size_t end = kMaxTypeBytes;
  while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80) --end;
  return word.substr(0, end);
}

}  // namespace

// The initial value acts as a floor and is what an empty list returns.
double max_threat_weight(std::span<const Threat> threats, double initial) {
  double weight = initial;
  for (const Threat& threat : threats)
    weight = std::max(weight, threat_severity_weight(threat.severity));
  return weight;
}

SafetyScanResult scan_query_safety(std::string_view sql, const SafetyConfig& config) {
  const scan_detail::ScanText text(sql);
  SafetyScanResult result;
  std::vector<Threat>& threats = result.threats;
  for (ThreatType type : config.enabled_checks) scan_detail::run_check(type, text, threats);
  // Runs whatever the enabled checks are, though its threats still pass through the severity
  // filter.
  scan_detail::run_template_check(text, threats);
  std::erase_if(threats, [&](const Threat& t) { return t.severity < config.min_severity; });

  const std::vector<std::string_view> statements = split_statements(text.masked);
  result.statement_count = statements.size();
  for (std::string_view statement : statements) {
    result.statement_types.push_back(unicode_upper(statement_type_word(statement)));
  }

  // Looks at the filtered list: a stacked-queries threat dropped for low severity does not count
  // as reported, so the policy below can still add its own.
  const bool stacked_reported = std::any_of(threats.begin(), threats.end(), [](const Threat& t) {
    return t.rule == ThreatType::stacked_queries;
  });
  if (result.statement_count >= 2 && !config.allow_multi_statement && !stacked_reported) {
    threats.push_back(
        Threat{ThreatType::stacked_queries, ThreatSeverity::high,
               fmt::format("Multiple statements detected ({}) but multi-statement is disabled",
                           result.statement_count),
               "The safety config disallows multi-statement SQL.", std::nullopt,
               fmt::format("{} statements", result.statement_count)});
  }

  // Both sides are upper-cased by the same function, so the comparison ignores case.
  std::vector<std::string> allowed;
  for (const std::string& type : config.allowed_statement_types) {
    allowed.push_back(unicode_upper(type));
  }
  // Adds one threat per offending statement, repeats included. An empty allowed list rejects each
  // statement, while a text with no statements adds nothing here.
  for (const std::string& type : result.statement_types) {
    if (std::find(allowed.begin(), allowed.end(), type) != allowed.end()) continue;
    threats.push_back(Threat{ThreatType::multi_statement, ThreatSeverity::critical,
                             fmt::format("Disallowed statement type: {}", type),
                             fmt::format("Statement type '{}' is not in the allowed list: {}", type,
                                         quoted_list(config.allowed_statement_types)),
                             std::nullopt, type});
  }

  result.risk_score = risk_score(threats);
  result.safe = threats.empty();
  return result;
}

bool is_query_safe(std::string_view sql) {
  return scan_query_safety(sql, default_safety_config()).safe;
}

}  // namespace quenlith
