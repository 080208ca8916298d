#pragma once
// Planning-error classification: a planner error text becomes one classified validation error
// with did-you-mean suggestions drawn from the schema's names.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quenlith/schema/model.h"
#include "quenlith/validator/result.h"

namespace quenlith {

// Always exactly one error.
std::vector<ValidationError> classify_planning_error(std::string_view error_text,
                                                     const SchemaDefinition& schema);

// The first non-empty text between the first two double quotes, else between the first two
// single quotes.
std::optional<std::string> extract_quoted_name(std::string_view text);

// Up to three candidates scoring at least `threshold` (Jaro-Winkler of the lower-cased texts),
// best first; equal scores keep candidate order.
std::vector<ValidationSuggestion> rank_name_suggestions(
    std::string_view wanted, const std::vector<std::string_view>& candidates, double threshold);
std::vector<ValidationSuggestion> rank_column_suggestions(
    std::string_view wanted,
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs);

}  // namespace quenlith
