/*
 * Describes each validation record once, as a series of RecordWriter calls, and gets the JSON
 * values from those same calls. The larger writers nest the smaller ones: a result writes its
 * errors, and an error writes its kind, location and suggestions. A key() call must be followed by
 * one value, which may be a whole nested object or array, and each begin needs its matching end.
 * The order of the calls sets the order in which fields reach the writer.
 */
#include "quenlith/validator/result.h"

#include <nlohmann/json.hpp>

#include "quenlith/common/json_record_writer.h"

namespace quenlith {
namespace {

using nlohmann::json;

// Joins several lambdas into one callable whose overloads std::visit picks by the type held. No
// deduction guide is declared, so Overloaded{...} relies on C++20 deduction for aggregates.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

// Supplies the value for a key the caller has just written. Writing null for a missing location
// keeps that key from being left without a value.
void write_optional_location(RecordWriter& w, const std::optional<ErrorLocation>& location) {
  if (location) {
    write_error_location(w, *location);
  } else {
    w.null();
  }
}

}  // namespace

const char* error_code_text(ValidationErrorCode code) {
  // The enumerator's value is the index, so the enum must run in this order without gaps: E099 has
  // to be value 7, not 99. A new code needs its text at the matching position, or the lookup
  // returns another code's text or reads past the array.
  static constexpr const char* kTexts[] = {"E000", "E001", "E002", "E003",
                                           "E004", "E005", "E006", "E099"};
  return kTexts[static_cast<int>(code)];
}

// Writes a flat object whose "type" names the alternative, with that alternative's own fields
// beside it. A missing table users gives type TableNotFound and table users. There is no catch-all
// lambda, so a new alternative needs one here before the visit compiles.
void write_error_kind(RecordWriter& w, const ValidationErrorKind& kind) {
  using K = ValidationErrorKind;
  w.begin_object();
  std::visit(Overloaded{
                 [&](const K::SyntaxError&) { w.field("type", "SyntaxError"); },
                 [&](const K::TableNotFound& k) {
                   w.field("type", "TableNotFound");
                   w.field("table", k.table);
                 },
                 [&](const K::ColumnNotFound& k) {
                   w.field("type", "ColumnNotFound");
                   w.key("table");
                   // A reference without a table is written as null, so the reader finds the key
                   // for id as well as for t.id.
                   if (k.table) {
                     w.text(*k.table);
                   } else {
                     w.null();
                   }
                   w.field("column", k.column);
                 },
                 [&](const K::TypeMismatch& k) {
                   w.field("type", "TypeMismatch");
                   w.field("expected", k.expected);
                   w.field("found", k.found);
                 },
                 [&](const K::AmbiguousColumn& k) {
                   w.field("type", "AmbiguousColumn");
                   w.field("column", k.column);
                   w.key("candidates");
                   w.text_list(k.candidates);
                 },
                 [&](const K::InvalidJoin& k) {
                   w.field("type", "InvalidJoin");
                   w.field("reason", k.reason);
                 },
                 [&](const K::UnsupportedDialectFeature& k) {
                   w.field("type", "UnsupportedDialectFeature");
                   w.field("feature", k.feature);
                   w.field("dialect", k.dialect);
                 },
                 [&](const K::Other& k) {
                   w.field("type", "Other");
                   w.field("detail", k.detail);
                 },
             },
             kind.value);
  w.end_object();
}

void write_error_location(RecordWriter& w, const ErrorLocation& location) {
  w.begin_object();
  w.field("line", location.line);
  w.field("column", location.column);
  w.end_object();
}

// Uses the same "type" tag as the error kinds, so a reader has to look at the tag before it knows
// which other field to expect.
void write_suggestion_kind(RecordWriter& w, const SuggestionKind& kind) {
  using K = SuggestionKind;
  w.begin_object();
  std::visit(Overloaded{
                 [&](const K::DidYouMean& k) {
                   w.field("type", "DidYouMean");
                   w.field("name", k.name);
                 },
                 [&](const K::AddQualification& k) {
                   w.field("type", "AddQualification");
                   w.field("qualified", k.qualified);
                 },
                 [&](const K::UseAlternative& k) {
                   w.field("type", "UseAlternative");
                   w.field("alternative", k.alternative);
                 },
             },
             kind.value);
  w.end_object();
}

void write_validation_suggestion(RecordWriter& w, const ValidationSuggestion& suggestion) {
  w.begin_object();
  w.key("kind");
  write_suggestion_kind(w, suggestion.kind);
  w.field("message", suggestion.message);
  w.field("confidence", suggestion.confidence);
  w.end_object();
}

// All five keys are written for each error: a missing location becomes null and an error without
// suggestions gets an empty array.
void write_validation_error(RecordWriter& w, const ValidationError& error) {
  w.begin_object();
  w.field("code", error_code_text(error.code));
  w.key("kind");
  write_error_kind(w, error.kind);
  w.field("message", error.message);
  w.key("location");
  write_optional_location(w, error.location);
  w.key("suggestions");
  // The element count is given before the elements, so the loop must write exactly that many.
  // Skipping an entry inside the loop would break the match.
  w.begin_array(error.suggestions.size());
  for (const ValidationSuggestion& s : error.suggestions) write_validation_suggestion(w, s);
  w.end_array();
  w.end_object();
}

// The code goes out as the warning holds it, without the table lookup that error codes need.
void write_validation_warning(RecordWriter& w, const ValidationWarning& warning) {
  w.begin_object();
  w.field("code", warning.code);
  w.field("message", warning.message);
  w.key("location");
  write_optional_location(w, warning.location);
  w.end_object();
}

void write_query_metadata(RecordWriter& w, const QueryMetadata& metadata) {
  // Indexed by the enumerator's value, so the enum must keep low at 0, medium at 1 and high at 2.
  static constexpr const char* kComplexity[] = {"low", "medium", "high"};
  w.begin_object();
  w.key("tables_referenced");
  w.text_list(metadata.tables_referenced);
  w.field("join_count", metadata.join_count);
  w.field("has_aggregation", metadata.has_aggregation);
  w.field("has_subquery", metadata.has_subquery);
  w.field("complexity", kComplexity[static_cast<int>(metadata.complexity)]);
  w.end_object();
}

// The valid flag is written as given and is not worked out from the errors, so whoever fills the
// result must keep the two in agreement.
void write_validation_result(RecordWriter& w, const ValidationResult& result) {
  w.begin_object();
  w.field("valid", result.valid);
  w.key("errors");
  w.begin_array(result.errors.size());
  for (const ValidationError& e : result.errors) write_validation_error(w, e);
  w.end_array();
  w.key("warnings");
  w.begin_array(result.warnings.size());
  for (const ValidationWarning& warning : result.warnings) write_validation_warning(w, warning);
  w.end_array();
  w.key("metadata");
  write_query_metadata(w, result.metadata);
  w.end_object();
}

// The JSON forms, from the same descriptions.
json serialize_error_kind(const ValidationErrorKind& kind) {
  // Runs the writer above instead of listing the fields again, so a field added there shows up in
  // the JSON without a second edit. The functions below work the same way.
  return record_json([&](RecordWriter& w) { write_error_kind(w, kind); });
}
json serialize_error_location(const ErrorLocation& location) {
  return record_json([&](RecordWriter& w) { write_error_location(w, location); });
}
json serialize_suggestion_kind(const SuggestionKind& kind) {
  return record_json([&](RecordWriter& w) { write_suggestion_kind(w, kind); });
}
json serialize_validation_suggestion(const ValidationSuggestion& suggestion) {
  return record_json([&](RecordWriter& w) { write_validation_suggestion(w, suggestion); });
}
json serialize_validation_error(const ValidationError& error) {
  return record_json([&](RecordWriter& w) { write_validation_error(w, error); });
}
json serialize_validation_warning(const ValidationWarning& warning) {
  return record_json([&](RecordWriter& w) { write_validation_warning(w, warning); });
}
json serialize_query_metadata(const QueryMetadata& metadata) {
  return record_json([&](RecordWriter& w) { write_query_metadata(w, metadata); });
}
json serialize_validation_result(const ValidationResult& result) {
  // One pass covers the nested errors, warnings and metadata through their writers, so the other
  // serialize functions play no part in building it.
  return record_json([&](RecordWriter& w) { write_validation_result(w, result); });
}

}  // namespace quenlith
