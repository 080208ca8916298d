/*
 * Repairs a SQL text in a loop of validating, fixing and validating again, then scores the text it
 * ends with. The working text moves on with each fix, while a second copy remembers the text with
 * the fewest errors in case a fix makes things worse. Each pass that does not find the text
 * already valid leaves a record of its input, errors and outcome. Results leave through one
 * closing lambda that reads the working text, so that text must be settled before the lambda is
 * called.
 */
#include "quenlith/correction/correction.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <set>

#include "quenlith/common/elapsed.h"
#include "quenlith/common/text_join.h"
#include "quenlith/correction/lint_seam.h"
#include "quenlith/fixer/fixer.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace {

std::vector<std::string> messages_of(const ValidationResult& result) {
  std::vector<std::string> out;
  for (const auto& e : result.errors) out.push_back(e.message);
  return out;
}

// A result that cannot be written is left out and the correction still returns. The bad_alloc
// handler has to come first, because bad_alloc is itself a std::exception and the general handler
// would swallow it.
std::optional<nlohmann::json> validation_json(const ValidationResult& result) {
  try {
    return serialize_validation_result(result);
  } catch (const std::bad_alloc&) {
    throw;  // the call's failure, not a result to leave out
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool has_syntax_error(const ValidationResult& result) {
  return std::any_of(result.errors.begin(), result.errors.end(), [](const ValidationError& e) {
    return std::holds_alternative<ValidationErrorKind::SyntaxError>(e.kind.value);
  });
}

// Error counts decide first. With equal counts the messages are compared as sets, ignoring order
// and repeats: two errors that stay the same two give skipped, while one replaced by another gives
// still_invalid.
IterationOutcome judge(const ValidationResult& before, const ValidationResult& after) {
  if (after.valid) return IterationOutcome::fixed;
  if (after.errors.size() < before.errors.size()) return IterationOutcome::still_invalid;
  if (after.errors.size() > before.errors.size()) return IterationOutcome::new_errors;
  const auto a = messages_of(before);
  const auto b = messages_of(after);
  return std::set<std::string>(a.begin(), a.end()) == std::set<std::string>(b.begin(), b.end())
             ? IterationOutcome::skipped
             : IterationOutcome::still_invalid;
}

}  // namespace

CorrectionResult correct_query(std::string_view sql, const SchemaDefinition& schema,
                               const CorrectionConfig& config) {
  const auto start = std::chrono::steady_clock::now();
  CorrectionResult result;
  result.original_sql = std::string(sql);
  std::string current(sql);
  // Captures by reference, so it sees the working text as it stands at the call. corrected_sql
  // stays unset when that text equals the original.
  const auto finish = [&](CorrectionStatus status, const ValidationResult& validation) {
    result.status = status;
    if (current != result.original_sql) result.corrected_sql = current;
    result.final_validation = validation_json(validation);
    result.final_score =
        score_query_heuristics(current, schema, config, /*parses=*/!has_syntax_error(validation));
    result.total_time_ms = elapsed_ms(start);
    return result;
  };

  ValidationResult first = validate_query(current, schema);
  if (first.valid) return finish(CorrectionStatus::already_valid, first);

  std::string best = current;
  std::size_t best_errors = first.errors.size();
  std::set<std::string> tried;
  const FixConfig fix_config{config.min_fix_confidence, 1, false};
  // With a limit of 0 the loop does not run, and the invalid original is reported as unfixable.
  for (std::uint64_t n = 1; n <= config.max_iterations; ++n) {
    ValidationResult head = validate_query(current, schema);
    // A fix that worked in one pass is recognised here at the start of the next, or by the closing
    // validation when the limit has been reached.
    if (head.valid) return finish(CorrectionStatus::fixed, head);
    auto messages = messages_of(head);
    // The outcome starts as skipped, and both early exits below leave it so.
    CorrectionIteration record{
        n, current, messages, std::nullopt, std::nullopt, IterationOutcome::skipped};
    // The key joins the text with its messages, so fixes that turn A into B and B back into A stop
    // when A comes round again.
    if (!tried.insert(current + ":" + join_texts(messages, "|")).second) {
      record.fix_description = "Skipped: already tried this fix";
      result.iterations.push_back(std::move(record));
      break;
    }
    FixResult fix = fix_query(current, schema, fix_config);
    if (!fix.fixed) {
      record.fix_description = "No automatic fix available";
      result.iterations.push_back(std::move(record));
      break;
    }
    std::vector<std::string> explanations;
    for (const auto& f : fix.fixes_applied) explanations.push_back(f.explanation);
    ValidationResult after = validate_query(fix.fixed_sql, schema);
    record.result = judge(head, after);
    record.fix_applied = fix.fixed_sql;
    record.fix_description = join_texts(explanations, "; ");
    // Copied out because the record is moved into the list before the outcome is tested.
    const IterationOutcome outcome = record.result;
    result.iterations.push_back(std::move(record));
    // Strictly fewer errors are needed, so a tie keeps the earlier text.
    if (after.errors.size() < best_errors) {
      best = fix.fixed_sql;
      best_errors = after.errors.size();
    }
    // Moves the fixed text away, so it has to follow the copies made for the record and for best.
    current = std::move(fix.fixed_sql);
    // A fix that added errors is undone by going back to the best text, which may be the original.
    // Its record stays in the list.
    if (outcome == IterationOutcome::new_errors) {
      current = best;
      break;
    }
    if (outcome == IterationOutcome::skipped) break;
  }
  // Validated afresh, since the working text may have been replaced by a fix or by the best text
  // after the last check.
  ValidationResult closing = validate_query(current, schema);
  // partial_fix says that the text changed, not that it has fewer errors.
  const CorrectionStatus status = closing.valid                    ? CorrectionStatus::fixed
                                  : current != result.original_sql ? CorrectionStatus::partial_fix
                                                                   : CorrectionStatus::unfixable;
  return finish(status, closing);
}

// The weights add up to 1: lint 0.2, syntax 0.3, a flat 0.2 and complexity 0.3. Lint 0.9 and
// complexity 0.8 on a text that parses give 0.18 + 0.3 + 0.2 + 0.24 = 0.92, or 0.62 if it does not
// parse.
QueryScore score_query_heuristics(std::string_view sql, const SchemaDefinition& schema,
                                  const CorrectionConfig& config, bool parses) {
  QueryScore score;
  // lint_for_scores throws when the lint cannot run, and that exception also leaves correct_query.
  // With lint_in_score off it is not called and the lint part counts in full.
  score.lint_score =
      config.lint_in_score ? lint_score_of(lint_for_scores(sql, schema).severities) : 1.0;
  score.complexity_score = complexity_heuristic_score(sql);
  score.syntax_valid = parses;
  score.safety_score = 1.0;
  // A text that does not parse earns nothing for its syntax.
  score.overall =
      0.2 * score.lint_score + (parses ? 0.3 : 0.0) + 0.2 + 0.3 * score.complexity_score;
  return score;
}

std::string_view correction_status_name(CorrectionStatus status) {
  // Indexed by the enum value without a range check, so the names must follow the order of
  // CorrectionStatus.
  static constexpr std::string_view kNames[] = {"already_valid", "fixed", "partial_fix",
                                                "unfixable"};
  return kNames[static_cast<int>(status)];
}

std::string_view iteration_outcome_name(IterationOutcome outcome) {
  static constexpr std::string_view kNames[] = {"fixed", "still_invalid", "new_errors", "skipped"};
  return kNames[static_cast<int>(outcome)];
}

nlohmann::json serialize_query_score(const QueryScore& score) {
  return {{"syntax_valid", score.syntax_valid},
          {"lint_score", score.lint_score},
          {"safety_score", score.safety_score},
          {"complexity_score", score.complexity_score},
          {"overall", score.overall}};
}

// Optional fields are omitted rather than written as null, so a reader has to test for the key.
nlohmann::json serialize_correction_result(const CorrectionResult& result) {
  nlohmann::json iterations = nlohmann::json::array();
  for (const auto& it : result.iterations) {
    nlohmann::json item = {{"iteration", it.iteration},
                           {"input_sql", it.input_sql},
                           {"validation_errors", it.validation_errors},
                           {"result", iteration_outcome_name(it.result)}};
    if (it.fix_applied) item["fix_applied"] = *it.fix_applied;
    if (it.fix_description) item["fix_description"] = *it.fix_description;
    iterations.push_back(std::move(item));
  }
  nlohmann::json out = {{"status", correction_status_name(result.status)},
                        {"original_sql", result.original_sql},
                        {"iterations", std::move(iterations)},
                        {"final_score", serialize_query_score(result.final_score)},
                        {"total_time_ms", result.total_time_ms}};
  if (result.corrected_sql) out["corrected_sql"] = *result.corrected_sql;
  if (result.final_validation) out["final_validation"] = *result.final_validation;
  return out;
}

}  // namespace quenlith
