/*
 * Plain value records that nest from `ValidationResult` down through its errors to their
 * suggestions, each level owning its strings and lists, so a copy shares nothing with the
 * original. The error and suggestion kinds are variants that hold exactly one alternative with
 * only that case's data. No record checks its own fields against each other, so the code filling
 * them has to keep them consistent. A finished record goes out through its `write_` function as a
 * stream or its `serialize_` function as a JSON value.
 */
#pragma once
// The outcome of validating a query against a schema: validity, classified errors with
// did-you-mean suggestions, warnings and query facts, with their JSON forms.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quenlith/common/record_writer.h"

namespace quenlith {

// The numeric values follow declaration order, not the names: E006 is 6 but E099 is 7. Use
// `error_code_text` for the printed code, not a cast.
enum class ValidationErrorCode : std::uint8_t { E000, E001, E002, E003, E004, E005, E006, E099 };

// "E000" ... "E006", "E099".
const char* error_code_text(ValidationErrorCode code);

struct ValidationErrorKind {
  struct SyntaxError {};
  struct TableNotFound {
    std::string table;
  };
  struct ColumnNotFound {
    std::optional<std::string> table;
    std::string column;
  };
  struct TypeMismatch {
    std::string expected;
    std::string found;
  };
  struct AmbiguousColumn {
    std::string column;
    std::vector<std::string> candidates;
  };
  struct InvalidJoin {
    std::string reason;
  };
  struct UnsupportedDialectFeature {
    std::string feature;
    std::string dialect;
  };
  struct Other {
    std::string detail;
  };
  // The first alternative is the default, so an untouched kind is `SyntaxError`; reordering
  // changes that and every `index()`.
  std::variant<SyntaxError, TableNotFound, ColumnNotFound, TypeMismatch, AmbiguousColumn,
               InvalidJoin, UnsupportedDialectFeature, Other>
      value;
};

// Both defaults are 1, the start of the text. An unknown position is an empty optional in the
// owning record, not a zero here.
struct ErrorLocation {
  std::uint64_t line = 1;
  std::uint64_t column = 1;
};

struct SuggestionKind {
  struct DidYouMean {
    std::string name;
  };
  struct AddQualification {
    std::string qualified;
  };
  struct UseAlternative {
    std::string alternative;
  };
  std::variant<DidYouMean, AddQualification, UseAlternative> value;
};

struct ValidationSuggestion {
  SuggestionKind kind;
  std::string message;
  double confidence = 0.0;
};

struct ValidationError {
  // Set together with `kind`: a default-made error pairs E099 with `SyntaxError`, and assigning
  // one leaves the other as it was.
  ValidationErrorCode code = ValidationErrorCode::E099;
  ValidationErrorKind kind;
  std::string message;
  std::optional<ErrorLocation> location;
  std::vector<ValidationSuggestion> suggestions;
};

struct ValidationWarning {
  // Free text, unlike an error's enum code, so the compiler does not check its spelling.
  std::string code;
  std::string message;
  std::optional<ErrorLocation> location;
};

// Declared in ascending order, so `<` and `>` compare levels directly.
enum class QueryComplexity : std::uint8_t { low, medium, high };

struct QueryMetadata {
  std::vector<std::string> tables_referenced;
  std::uint64_t join_count = 0;
  bool has_aggregation = false;
  bool has_subquery = false;
  QueryComplexity complexity = QueryComplexity::low;
};

struct ValidationResult {
  // Starts true and is not derived from `errors`: appending an error leaves it true until the
  // producer clears it.
  bool valid = true;
  std::vector<ValidationError> errors;
  std::vector<ValidationWarning> warnings;
  QueryMetadata metadata;
};

// Each record as a stream of values; the JSON forms below come from these.
void write_error_kind(RecordWriter& writer, const ValidationErrorKind& kind);
void write_error_location(RecordWriter& writer, const ErrorLocation& location);
void write_suggestion_kind(RecordWriter& writer, const SuggestionKind& kind);
void write_validation_suggestion(RecordWriter& writer, const ValidationSuggestion& suggestion);
void write_validation_error(RecordWriter& writer, const ValidationError& error);
void write_validation_warning(RecordWriter& writer, const ValidationWarning& warning);
void write_query_metadata(RecordWriter& writer, const QueryMetadata& metadata);
void write_validation_result(RecordWriter& writer, const ValidationResult& result);

// Only nlohmann's forward header is included here, so a caller using the returned value must
// include the full one.
nlohmann::json serialize_error_kind(const ValidationErrorKind& kind);
nlohmann::json serialize_error_location(const ErrorLocation& location);
nlohmann::json serialize_suggestion_kind(const SuggestionKind& kind);
nlohmann::json serialize_validation_suggestion(const ValidationSuggestion& suggestion);
nlohmann::json serialize_validation_error(const ValidationError& error);
nlohmann::json serialize_validation_warning(const ValidationWarning& warning);
nlohmann::json serialize_query_metadata(const QueryMetadata& metadata);
nlohmann::json serialize_validation_result(const ValidationResult& result);

}  // namespace quenlith
