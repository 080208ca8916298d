#include "quenlith/validator/result.h"

#include <type_traits>

namespace quenlith {
namespace {

using nlohmann::json;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

json optional_location(const std::optional<ErrorLocation>& location) {
  return location ? serialize_error_location(*location) : json(nullptr);
}

}  // namespace

const char* error_code_text(ValidationErrorCode code) {
  static constexpr const char* kTexts[] = {"E000", "E001", "E002", "E003",
                                           "E004", "E005", "E006", "E099"};
  return kTexts[static_cast<int>(code)];
}

json serialize_error_kind(const ValidationErrorKind& kind) {
  using K = ValidationErrorKind;
  return std::visit(
      Overloaded{
          [](const K::SyntaxError&) {
            return json{{"type", "SyntaxError"}};
          },
          [](const K::TableNotFound& k) {
            return json{{"type", "TableNotFound"}, {"table", k.table}};
          },
          [](const K::ColumnNotFound& k) {
            return json{{"type", "ColumnNotFound"},
                        {"table", k.table ? json(*k.table) : json(nullptr)},
                        {"column", k.column}};
          },
          [](const K::TypeMismatch& k) {
            return json{{"type", "TypeMismatch"}, {"expected", k.expected}, {"found", k.found}};
          },
          [](const K::AmbiguousColumn& k) {
            return json{
                {"type", "AmbiguousColumn"}, {"column", k.column}, {"candidates", k.candidates}};
          },
          [](const K::InvalidJoin& k) {
            return json{{"type", "InvalidJoin"}, {"reason", k.reason}};
          },
          [](const K::UnsupportedDialectFeature& k) {
            return json{{"type", "UnsupportedDialectFeature"},
                        {"feature", k.feature},
                        {"dialect", k.dialect}};
          },
          [](const K::Other& k) {
            return json{{"type", "Other"}, {"detail", k.detail}};
          },
      },
      kind.value);
}

json serialize_error_location(const ErrorLocation& location) {
  return json{{"line", location.line}, {"column", location.column}};
}

json serialize_suggestion_kind(const SuggestionKind& kind) {
  using K = SuggestionKind;
  return std::visit(Overloaded{
                        [](const K::DidYouMean& k) {
                          return json{{"type", "DidYouMean"}, {"name", k.name}};
                        },
                        [](const K::AddQualification& k) {
                          return json{{"type", "AddQualification"}, {"qualified", k.qualified}};
                        },
                        [](const K::UseAlternative& k) {
                          return json{{"type", "UseAlternative"}, {"alternative", k.alternative}};
                        },
                    },
                    kind.value);
}

json serialize_validation_suggestion(const ValidationSuggestion& suggestion) {
  return json{{"kind", serialize_suggestion_kind(suggestion.kind)},
              {"message", suggestion.message},
              {"confidence", suggestion.confidence}};
}

json serialize_validation_error(const ValidationError& error) {
  json suggestions = json::array();
  for (const ValidationSuggestion& s : error.suggestions)
    suggestions.push_back(serialize_validation_suggestion(s));
  return json{{"code", error_code_text(error.code)},
              {"kind", serialize_error_kind(error.kind)},
              {"message", error.message},
              {"location", optional_location(error.location)},
              {"suggestions", std::move(suggestions)}};
}

json serialize_validation_warning(const ValidationWarning& warning) {
  return json{{"code", warning.code},
              {"message", warning.message},
              {"location", optional_location(warning.location)}};
}

json serialize_query_metadata(const QueryMetadata& metadata) {
  static constexpr const char* kComplexity[] = {"low", "medium", "high"};
  return json{{"tables_referenced", metadata.tables_referenced},
              {"join_count", metadata.join_count},
              {"has_aggregation", metadata.has_aggregation},
              {"has_subquery", metadata.has_subquery},
              {"complexity", kComplexity[static_cast<int>(metadata.complexity)]}};
}

json serialize_validation_result(const ValidationResult& result) {
  json errors = json::array();
  for (const ValidationError& e : result.errors) errors.push_back(serialize_validation_error(e));
  json warnings = json::array();
  for (const ValidationWarning& w : result.warnings)
    warnings.push_back(serialize_validation_warning(w));
  return json{{"valid", result.valid},
              {"errors", std::move(errors)},
              {"warnings", std::move(warnings)},
              {"metadata", serialize_query_metadata(result.metadata)}};
}

}  // namespace quenlith
