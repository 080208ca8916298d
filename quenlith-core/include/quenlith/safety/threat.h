#pragma once
// Records of the injection scanner: the kinds and severities of threats, one finding, the scanner
// configuration and the result of a scan, with their JSON forms.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quenlith {

// The numbering is also the default order in which the checks run.
enum class ThreatType : std::uint8_t {
  multi_statement,
  union_injection,
  comment_injection,
  transaction_escape,
  stacked_queries,
  tautology_attack,
  sleep_attack,
  info_schema_probe,
  string_concat_predicate,
  encoding_bypass,
};

enum class ThreatSeverity : std::uint8_t { low, medium, high, critical };

struct Threat {
  ThreatType rule;
  ThreatSeverity severity;
  std::string message;
  std::string detail;
  // Byte offset and length of the match in the text the check examined (raw or masked SQL);
  // absent for threats that do not come from a match.
  std::optional<std::pair<std::size_t, std::size_t>> location;
  std::string matched_pattern;
};

struct SafetyConfig {
  std::vector<ThreatType> enabled_checks;
  std::vector<std::string> allowed_statement_types;
  bool allow_multi_statement = false;
  ThreatSeverity min_severity = ThreatSeverity::medium;
};

struct SafetyScanResult {
  bool safe = true;
  std::vector<Threat> threats;
  double risk_score = 0.0;
  std::size_t statement_count = 0;
  std::vector<std::string> statement_types;
};

std::vector<ThreatType> all_threat_types();
SafetyConfig default_safety_config();

std::string_view threat_type_word(ThreatType type);
std::string_view threat_severity_word(ThreatSeverity severity);
// Contribution of a severity to the risk score: low 0.25 up to critical 1.0.
double threat_severity_weight(ThreatSeverity severity);

void to_json(nlohmann::json& out, const Threat& threat);
void to_json(nlohmann::json& out, const SafetyScanResult& result);

}  // namespace quenlith
