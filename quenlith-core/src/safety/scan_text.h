#pragma once
// One text prepared for the checks: the raw SQL, its masked form and the patterns that may match.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/safety/threat.h"
#include "safety/patterns.h"

namespace quenlith::scan_detail {

// A text as checks report on it, and the same text as the patterns search it: ill-formed UTF-8
// bytes there become a control character, which no pattern names and which, like U+FFFD, is
// neither a word character nor white space. Both have the same length, so offsets agree.
struct ExaminedText {
  explicit ExaminedText(std::string_view text);
  ExaminedText(const ExaminedText&) = delete;
  ExaminedText& operator=(const ExaminedText&) = delete;

  std::string_view text;
  std::optional<std::string> replaced;
  std::string_view searched;
};

struct ScanText {
  explicit ScanText(std::string_view sql);

  std::string masked;
  ExaminedText raw_text;
  ExaminedText masked_text;
  PatternHits hits;

  const ExaminedText& examined(ScanTarget target) const {
    return target == ScanTarget::raw ? raw_text : masked_text;
  }
};

// Append the threats of one check to `threats`.
void run_check(ThreatType type, const ScanText& text, std::vector<Threat>& threats);
void run_template_check(const ScanText& text, std::vector<Threat>& threats);

}  // namespace quenlith::scan_detail
