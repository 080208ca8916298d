/*
 * Holds the default scan settings, the words and weights that stand for threat types and
 * severities, and the JSON form of threats and scan results. The words and weights sit in arrays
 * indexed by the enum's numeric value, so reordering or extending an enum means changing its
 * arrays in step.
 */
#include "quenlith/safety/threat.h"

#include <nlohmann/json.hpp>

namespace quenlith {

// The scan runs checks in the order of its config, so with the default config this order is also
// the order in which their threats are listed.
std::vector<ThreatType> all_threat_types() {
  return {ThreatType::multi_statement,
          ThreatType::union_injection,
          ThreatType::comment_injection,
          ThreatType::transaction_escape,
          ThreatType::stacked_queries,
          ThreatType::tautology_attack,
          ThreatType::sleep_attack,
          ThreatType::info_schema_probe,
          ThreatType::string_concat_predicate,
          ThreatType::encoding_bypass};
}

SafetyConfig default_safety_config() {
  return SafetyConfig{all_threat_types(), {"SELECT", "WITH"}, false, ThreatSeverity::medium};
}

std::string_view threat_type_word(ThreatType type) {
  static constexpr std::string_view kWords[] = {
      "multi_statement",         "union_injection",  "comment_injection", "transaction_escape",
      "stacked_queries",         "tautology_attack", "sleep_attack",      "info_schema_probe",
      "string_concat_predicate", "encoding_bypass"};
  return kWords[static_cast<std::size_t>(type)];
}

std::string_view threat_severity_word(ThreatSeverity severity) {
  static constexpr std::string_view kWords[] = {"low", "medium", "high", "critical"};
  return kWords[static_cast<std::size_t>(severity)];
}

// The weights rise with severity and stay within 0 to 1; the risk score takes the largest one and
// adds a part for the number of threats.
double threat_severity_weight(ThreatSeverity severity) {
  static constexpr double kWeights[] = {0.25, 0.5, 0.75, 1.0};
  return kWeights[static_cast<std::size_t>(severity)];
}

void to_json(nlohmann::json& out, const Threat& threat) {
  out = nlohmann::json{{"rule", threat_type_word(threat.rule)},
                       {"severity", threat_severity_word(threat.severity)},
                       {"message", threat.message},
                       {"detail", threat.detail},
                       {"matched_pattern", threat.matched_pattern}};
  // Set after the assignment above, which replaces the whole value. A threat without a location
  // has no such key rather than a null; otherwise it is a two-element array.
  if (threat.location) out["location"] = {threat.location->first, threat.location->second};
}

// The threats vector is converted element by element through the overload for a single threat.
void to_json(nlohmann::json& out, const SafetyScanResult& result) {
  out = nlohmann::json{{"safe", result.safe},
                       {"threats", result.threats},
                       {"risk_score", result.risk_score},
                       {"statement_count", result.statement_count},
                       {"statement_types", result.statement_types}};
}

}  // namespace quenlith
