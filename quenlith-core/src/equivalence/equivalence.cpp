/*
 * Decides whether two SQL queries are equivalent by validating both against one schema and
 * comparing their plans aspect by aspect. Every comparison appends to one shared list of
 * differences, which is then turned into a confidence score and a yes or no. A query that fails
 * validation ends the check before any comparison, leaving only the error texts in the result. The
 * remaining functions normalize predicate text for the comparisons and render the result as JSON.
 */
#include "quenlith/equivalence/equivalence.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "quenlith/common/unicode_case.h"
#include "quenlith/explainer/plan_facts.h"
#include "quenlith/validator/validator.h"

namespace quenlith {
namespace {

std::string failure_entry(const char* letter, const ValidationResult& result) {
  std::string out = std::string("Query ") + letter + " failed validation: ";
  for (std::size_t i = 0; i < result.errors.size(); ++i) {
    if (i > 0) out += "; ";
    out += result.errors[i].message;
  }
  return out;
}

}  // namespace

EquivalenceResult check_query_equivalence(std::string_view sql_a, std::string_view sql_b,
                                          const SchemaDefinition& schema) {
  EquivalenceResult result;
  Differences differences;
  bool compatible = false;
  bool compared = false;
  on_big_stack([&] {
    auto [result_a, plan_a] = validate_query_with_plan_here(sql_a, schema);
    auto [result_b, plan_b] = validate_query_with_plan_here(sql_b, schema);
    // Both queries are validated before leaving, so a caller sees the errors of both at once.
    if (!result_a.valid) result.validation_errors.push_back(failure_entry("A", result_a));
    if (!result_b.valid) result.validation_errors.push_back(failure_entry("B", result_b));
    if (!result.validation_errors.empty()) return;
    if (!plan_a || !plan_b) throw std::logic_error("a valid query came without a plan");
    compatible = compare_output_columns(*plan_a, *plan_b, differences);
    compare_tables(*plan_a, *plan_b, differences);
    compare_filters(*plan_a, *plan_b, differences);
    compare_join_structure(*plan_a, *plan_b, differences);
    compare_aggregation(*plan_a, *plan_b, differences);
    compare_ordering_and_limit(*plan_a, *plan_b, differences);
    compared = true;
  });
  // The return inside the lambda leaves only the lambda; this flag carries that early exit out
  // here.
  if (!compared) return result;
  return equivalence_verdict(std::move(differences), compatible);
}

EquivalenceResult equivalence_verdict(Differences differences, bool output_compatible) {
  EquivalenceResult result;
  result.output_compatible = output_compatible;
  if (output_compatible && differences.empty()) {
    result.equivalent = true;
    result.confidence = 0.95;
    return result;
  }
  // Indexed by the numeric value of the severity, so the order must follow the enum, as must
  // kNames below.
  static constexpr double kWeights[] = {0.4, 0.25, 0.05};
  double confidence = 1.0;
  for (const auto& d : differences) confidence -= kWeights[static_cast<int>(d.severity)];
  if (!output_compatible) confidence -= 0.3;
  result.confidence = confidence < 0.0 ? 0.0 : confidence;
  // One semantic difference with compatible output gives 1.0 - 0.25 = 0.75, still equivalent; one
  // structural gives 0.6, not equivalent.
  result.equivalent = output_compatible && result.confidence >= 0.7;
  result.differences = std::move(differences);
  return result;
}

std::string normalize_sql_whitespace(std::string_view text) {
  const std::string lower = unicode_lower(text);
  std::string halved;
  halved.reserve(lower.size());
  // A single pass turns each pair of spaces into one, so two become one but four become two. Tabs
  // and newlines inside the text stay.
  for (std::size_t i = 0; i < lower.size(); ++i) {
    halved += lower[i];
    if (lower[i] == ' ' && i + 1 < lower.size() && lower[i + 1] == ' ') ++i;
  }
  const auto is_space = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  std::size_t begin = 0;
  std::size_t end = halved.size();
  while (begin < end && is_space(halved[begin])) ++begin;
  while (end > begin && is_space(halved[end - 1])) --end;
  return halved.substr(begin, end - begin);
}

std::string_view difference_severity_name(DifferenceSeverity severity) {
  static constexpr std::string_view kNames[] = {"structural", "semantic", "minor"};
  return kNames[static_cast<int>(severity)];
}

nlohmann::json serialize_equivalence_result(const EquivalenceResult& result) {
  // Starts as an explicit array because a default json value is null; no differences thus
  // serialize as [].
  nlohmann::json differences = nlohmann::json::array();
  for (const auto& d : result.differences) {
    differences.push_back({{"aspect", d.aspect},
                           {"description", d.description},
                           {"severity", difference_severity_name(d.severity)}});
  }
  return {{"equivalent", result.equivalent},
          {"confidence", result.confidence},
          {"differences", std::move(differences)},
          {"output_compatible", result.output_compatible},
          {"validation_errors", result.validation_errors}};
}

}  // namespace quenlith
