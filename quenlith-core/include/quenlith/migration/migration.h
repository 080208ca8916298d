#pragma once
// Grading a DDL migration script before it runs: one finding per change with its risk, advice
// and an undo statement, a rollback script and an overall verdict. A script that does not parse
// becomes a single finding.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"

namespace tessoran::ast {
struct Expression;
}

namespace quenlith {

enum class MigrationRisk : std::uint8_t { safe, caution, dangerous, destructive };

std::string_view migration_risk_word(MigrationRisk risk);

struct MigrationFinding {
  std::string operation;
  std::string message;
  std::optional<std::string> mitigation;
  std::optional<std::string> rollback_sql;
  MigrationRisk risk = MigrationRisk::safe;
};

struct MigrationAnalysis {
  std::string sql;
  std::vector<MigrationFinding> findings;
  std::optional<std::string> rollback_sql;  // the rollback lines joined with "\n"
  bool safe = true;
  MigrationRisk overall_risk = MigrationRisk::safe;
};

// A script that does not parse is a finding; the call fails only when the analysis cannot run.
Result<MigrationAnalysis> analyze_migration_sql(std::string_view sql);

// Appends the findings of one parsed statement, and the lines it adds to the rollback script.
void classify_migration_statement(const tessoran::ast::Expression& statement,
                                  std::vector<MigrationFinding>& findings,
                                  std::vector<std::string>& rollback_lines);

void to_json(nlohmann::json& out, const MigrationAnalysis& analysis);

}  // namespace quenlith
