#pragma once
// The fixer: repairs a query that does not validate from the classifier's did-you-mean
// suggestions, in bounded iterations of validate, derive fixes, rewrite.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quenlith/schema/model.h"
#include "quenlith/validator/result.h"

namespace quenlith {

struct FixConfig {
  double min_confidence = 0.8;
  std::uint64_t max_iterations = 5;
  bool validate_after_fix = true;
};

enum class FixAction : std::uint8_t {
  replace_table,
  replace_column,
  qualify_column,
  remove_alias,
  add_alias,
  use_alternative
};

struct Fix {
  FixAction action = FixAction::replace_table;
  std::string original;
  std::string replacement;
  double confidence = 0.0;
  std::string explanation;
  std::optional<ErrorLocation> location;
};

struct UnfixableError {
  ValidationError error;
  std::string reason;
};

struct FixResult {
  std::string original_sql;
  bool fixed = false;
  std::string fixed_sql;
  std::vector<Fix> fixes_applied;
  std::vector<UnfixableError> unfixable_errors;
  bool post_fix_valid = false;
  std::uint64_t iterations = 0;
  std::uint64_t fix_time_ms = 0;
};

struct TextEdit {
  std::string replacement;
  std::size_t start = 0;
  std::size_t length = 0;
};

// The text editor of one iteration: edits are recorded against the original text and applied
// from the back, so earlier offsets stay valid.
class SqlRewriter {
 public:
  explicit SqlRewriter(std::string sql) : sql_(std::move(sql)) {}
  // Records at most one edit: at the fix's location, else at the first occurrence of its original
  // text that stands at word boundaries (compared without regard to ASCII case).
  void add_fix(const Fix& fix);
  std::string apply() const;
  const std::vector<TextEdit>& edits() const { return edits_; }

 private:
  std::string sql_;
  std::vector<TextEdit> edits_;
};

// Never fails.
FixResult fix_query(std::string_view sql, const SchemaDefinition& schema, const FixConfig& config);

std::optional<Fix> candidate_fix(const ValidationError& error, const SchemaDefinition& schema,
                                 const FixConfig& config);
std::optional<std::pair<std::string, double>> best_did_you_mean(const ValidationError& error,
                                                                double min_confidence);

std::string_view fix_action_name(FixAction action);
nlohmann::json serialize_fix(const Fix& fix);
nlohmann::json serialize_unfixable_errors(const std::vector<UnfixableError>& errors);
nlohmann::json serialize_fix_result(const FixResult& result);

}  // namespace quenlith
