#pragma once
// Entry points of the injection scanner.
#include <span>
#include <string_view>

#include "quenlith/safety/threat.h"

namespace quenlith {

// Runs the configured checks and the template check, applies the severity floor, reports
// statements the configuration does not allow and condenses the threats into a risk score.
// Any text yields a result.
SafetyScanResult scan_query_safety(std::string_view sql, const SafetyConfig& config);

// The safe flag of a scan with the default configuration.
bool is_query_safe(std::string_view sql);

// The largest of `initial` and the weights of the threats' severities.
double max_threat_weight(std::span<const Threat> threats, double initial);

}  // namespace quenlith
