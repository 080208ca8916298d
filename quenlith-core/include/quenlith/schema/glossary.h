#pragma once
// Resolving a business term against a schema's glossary and column names.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/schema/model.h"

namespace quenlith {

enum class MatchSource : std::uint8_t { ExactTerm, Synonym, Description, FuzzyName, ColumnSynonym };

std::string_view match_source_name(MatchSource source);

struct TermMatch {
  std::string term;
  std::optional<ColumnReference> matched_column;
  std::optional<std::string> matched_definition;
  double confidence = 0.0;
  MatchSource source = MatchSource::ExactTerm;

  nlohmann::json to_json() const;
  bool operator==(const TermMatch&) const = default;
};

// Every match, highest confidence first (ties keep their discovery order).
std::vector<TermMatch> resolve_glossary_term(std::string_view term, const SchemaDefinition& schema);

// The JSON array of the matches, in list order.
nlohmann::json term_matches_to_json(const std::vector<TermMatch>& matches);

}  // namespace quenlith
