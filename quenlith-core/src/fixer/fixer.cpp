/*
 * Repairs a query by validating it, turning the errors into text edits and splicing those in,
 * round after round, until the text validates, a round yields no edit or the iteration budget runs
 * out. fix_query drives the loop and candidate_fix chooses at most one edit per error from the
 * validator's own suggestions, taking none below the configured confidence. SqlRewriter then
 * applies a round's edits to the same text that round validated, since the error positions refer
 * to it. The serialize functions turn the outcome into JSON.
 */
#include "quenlith/fixer/fixer.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "quenlith/common/elapsed.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace {

// The suggested name in place of the missing one; nothing when it is the missing name itself: the
// query names it already, the validator did not resolve it as written, and splicing it in again
// would only nest its quotes.
std::optional<std::string> replacement_name(std::string_view missing, std::string_view suggested) {
  // The comparison is byte for byte, so a suggestion that differs just in letter case, "Users" for
  // "users", still counts as a replacement.
  if (suggested == missing) return std::nullopt;
  return generic_sql_name(suggested);
}

// A name as the query text must hold it, in the generic dialect the validator reads queries in; a
// suggested "table.column" is split at its last dot, as the column fix splits it.
std::optional<std::string> query_qualified_name(std::string_view name) {
  // Splitting at the last dot gives two parts at most: "main.users.id" becomes "main.users" and
  // "id", and the first part is written as one name.
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return generic_sql_name(name);
  auto written = write_sql_qualified_name(
      std::vector<std::string>{std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))},
      SqlDialect::generic);
  if (!written) return std::nullopt;
  return std::move(*written);
}

// Gives null when the suggestion is of another kind. The pointer leads into s, so it lives no
// longer than the error's suggestion list.
template <typename Kind>
const Kind* suggestion_as(const ValidationSuggestion& s) {
  return std::get_if<Kind>(&s.kind.value);
}

// Looks twice through the suggestions, because an explicit qualification beats a similar name
// whatever their confidences: with a floor of 0.7, an AddQualification at 0.75 wins over a
// DidYouMean at 0.95. Within one pass the first match in list order is taken, not the most
// confident one.
std::optional<Fix> ambiguity_fix(const ValidationError& error, const std::string& column,
                                 double min_confidence) {
  const ValidationSuggestion* chosen = nullptr;
  std::string qualified;
  for (const auto& s : error.suggestions) {
    auto* q = suggestion_as<SuggestionKind::AddQualification>(s);
    if (q && s.confidence >= min_confidence) {
      chosen = &s;
      qualified = q->qualified;
      break;
    }
  }
  if (!chosen) {
    for (const auto& s : error.suggestions) {
      auto* d = suggestion_as<SuggestionKind::DidYouMean>(s);
      // A name without a dot would leave the column as ambiguous as before, so it is passed over.
      if (d && s.confidence >= min_confidence && d->name.find('.') != std::string::npos) {
        chosen = &s;
        qualified = d->name;
        break;
      }
    }
  }
  if (!chosen) return std::nullopt;
  auto replacement = query_qualified_name(qualified);
  if (!replacement) return std::nullopt;
  // The replacement is the name as written for SQL, while the explanation shows the suggestion as
  // the validator gave it.
  return Fix{FixAction::qualify_column,
             column,
             std::move(*replacement),
             chosen->confidence,
             "Qualify ambiguous column '" + column + "' as '" + qualified + "'",
             error.location};
}

}  // namespace

// Returns the name as suggested, not yet written as SQL; the caller does that. Nothing comes back
// when no DidYouMean reaches the floor.
std::optional<std::pair<std::string, double>> best_did_you_mean(const ValidationError& error,
                                                                double min_confidence) {
  std::optional<std::pair<std::string, double>> best;
  for (const auto& s : error.suggestions) {
    auto* d = suggestion_as<SuggestionKind::DidYouMean>(s);
    // ">=" keeps the last of several equally confident suggestions.
    if (d && s.confidence >= min_confidence && (!best || s.confidence >= best->second)) {
      best.emplace(d->name, s.confidence);
    }
  }
  return best;
}

// Maps one error to one edit by its kind. Nothing is returned for other kinds, for suggestions
// below the floor and for names that cannot be written or would change nothing; fix_query then
// counts the error as unfixable.
std::optional<Fix> candidate_fix(const ValidationError& error, const SchemaDefinition&,
                                 const FixConfig& config) {
  if (auto* missing = std::get_if<ValidationErrorKind::TableNotFound>(&error.kind.value)) {
    auto best = best_did_you_mean(error, config.min_confidence);
    if (!best) return std::nullopt;
    auto replacement = replacement_name(missing->table, best->first);
    if (!replacement) return std::nullopt;
    return Fix{FixAction::replace_table,
               missing->table,
               std::move(*replacement),
               best->second,
               "Replace table '" + missing->table + "' with '" + best->first + "'",
               error.location};
  }
  if (auto* missing = std::get_if<ValidationErrorKind::ColumnNotFound>(&error.kind.value)) {
    auto best = best_did_you_mean(error, config.min_confidence);
    if (!best) return std::nullopt;
    // Just the part after the last dot goes into the query: the suggestion "users.email" is
    // spliced in as "email", though the explanation keeps the full name.
    const auto dot = best->first.rfind('.');
    auto replacement = replacement_name(
        missing->column, dot == std::string::npos ? best->first : best->first.substr(dot + 1));
    if (!replacement) return std::nullopt;
    return Fix{FixAction::replace_column,
               missing->column,
               std::move(*replacement),
               best->second,
               "Replace column '" + missing->column + "' with '" + best->first + "'",
               error.location};
  }
  if (auto* ambiguous = std::get_if<ValidationErrorKind::AmbiguousColumn>(&error.kind.value)) {
    return ambiguity_fix(error, ambiguous->column, config.min_confidence);
  }
  return std::nullopt;
}

// A budget of zero skips the loop and leaves just the final validation, if that is enabled. Errors
// without a fix are reported from the loop when the round has no fix at all; otherwise they are
// dropped, since the edited text is validated anew and they show up again if they persist.
FixResult fix_query(std::string_view sql, const SchemaDefinition& schema, const FixConfig& config) {
  const auto start = std::chrono::steady_clock::now();
  FixResult result;
  result.original_sql = std::string(sql);
  std::string current(sql);
  bool finished = false;
  while (result.iterations < config.max_iterations) {
    ++result.iterations;
    ValidationResult validation = validate_query(current, schema);
    if (validation.valid) {
      result.post_fix_valid = true;
      finished = true;
      break;
    }
    std::vector<Fix> fixes;
    std::vector<UnfixableError> unfixable;
    for (const auto& error : validation.errors) {
      if (auto fix = candidate_fix(error, schema, config)) {
        fixes.push_back(std::move(*fix));
      } else {
        unfixable.push_back(
            {error, std::string("No automatic fix available for ") + error_code_text(error.code)});
      }
    }
    if (fixes.empty()) {
      // Nothing would change the text, so later iterations would find the same errors.
      result.unfixable_errors = std::move(unfixable);
      finished = true;
      break;
    }
    // Built from the text just validated, because the fixes carry positions in that text; the
    // edits of one round must all be resolved before the text changes.
    SqlRewriter rewriter(current);
    for (const auto& fix : fixes) rewriter.add_fix(fix);
    current = rewriter.apply();
    for (auto& fix : fixes) result.fixes_applied.push_back(std::move(fix));
  }
  // Reached unfinished when the last allowed round still made edits, so its text has not been
  // validated yet: with a budget of 3, the third round's output is checked here.
  if (!finished && config.validate_after_fix) {
    ValidationResult validation = validate_query(current, schema);
    result.post_fix_valid = validation.valid;
    for (auto& error : validation.errors) {
      result.unfixable_errors.push_back(
          {std::move(error),
           "Still present after " + std::to_string(result.iterations) + " fix iterations"});
    }
  }
  // Tells that fixes were recorded, not that the query is now valid; post_fix_valid answers that.
  result.fixed = !result.fixes_applied.empty();
  result.fixed_sql = std::move(current);
  result.fix_time_ms = elapsed_ms(start);
  return result;
}

std::string_view fix_action_name(FixAction action) {
  // Indexed by the enumerator's value, so the order must follow FixAction, and a new action needs
  // its name here or the lookup runs past the end.
  static constexpr std::string_view kNames[] = {"replace_table",  "replace_column",
                                                "qualify_column", "remove_alias",
                                                "add_alias",      "use_alternative"};
  return kNames[static_cast<int>(action)];
}

nlohmann::json serialize_fix(const Fix& fix) {
  nlohmann::json out = {{"action", fix_action_name(fix.action)},
                        {"original", fix.original},
                        {"replacement", fix.replacement},
                        {"confidence", fix.confidence},
                        {"explanation", fix.explanation}};
  // The key is left out, not set to null, when the fix has no position.
  if (fix.location) out["location"] = serialize_error_location(*fix.location);
  return out;
}

nlohmann::json serialize_unfixable_errors(const std::vector<UnfixableError>& errors) {
  // Made an array explicitly, because a default json value is null and an empty list would be
  // written as null.
  nlohmann::json out = nlohmann::json::array();
  for (const auto& e : errors)
    out.push_back({{"error", serialize_validation_error(e.error)}, {"reason", e.reason}});
  return out;
}

nlohmann::json serialize_fix_result(const FixResult& result) {
  nlohmann::json fixes = nlohmann::json::array();
  for (const auto& fix : result.fixes_applied) fixes.push_back(serialize_fix(fix));
  return {{"original_sql", result.original_sql},
          {"fixed", result.fixed},
          {"fixed_sql", result.fixed_sql},
          {"fixes_applied", std::move(fixes)},
          {"unfixable_errors", serialize_unfixable_errors(result.unfixable_errors)},
          {"post_fix_valid", result.post_fix_valid},
          {"iterations", result.iterations},
          {"fix_time_ms", result.fix_time_ms}};
}

}  // namespace quenlith
