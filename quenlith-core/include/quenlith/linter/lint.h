#pragma once
// The lint engine: twenty-six rules over the SQL text plus five findings taken from the tagger.
// Linting never fails; a text that does not parse simply yields fewer findings.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/record_writer.h"
#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

enum class LintSeverity : std::uint8_t { Error, Warning, Info };

struct LintFinding {
  std::string code;  // "L001" .. "L026" for rules, "L027" .. "L031" for tag findings
  std::string rule;
  LintSeverity severity = LintSeverity::Warning;
  std::string message;
  std::optional<std::string> suggestion;
  std::optional<std::uint64_t> line;    // 1-based line of the rule's keyword; absent for tags
  std::optional<std::uint64_t> column;  // never set
};

struct LintResult {
  std::string sql;
  std::vector<LintFinding> findings;  // by (line, code), findings without a line last
  std::uint64_t error_count = 0;
  std::uint64_t warning_count = 0;
  bool clean = true;  // no findings at all (Info findings make a result not clean)
};

// Fails only when the analysis itself cannot run (out of memory, no thread for it).
Result<LintResult> lint_query(std::string_view sql, const SchemaDefinition& schema);

std::string_view serialize_lint_severity(LintSeverity severity);
// Each record written as a stream (see RecordWriter); the serialize_ forms give its JSON value.
void write_lint_finding(RecordWriter& writer, const LintFinding& finding);
void write_lint_result(RecordWriter& writer, const LintResult& result);
nlohmann::json serialize_lint_finding(const LintFinding& finding);
nlohmann::json serialize_lint_result(const LintResult& result);

}  // namespace quenlith
