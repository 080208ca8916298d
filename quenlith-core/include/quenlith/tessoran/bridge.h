#pragma once
// Transpiling and formatting SQL through the SQL library, each on its own big-stack thread.
// Library failures are data (`success` false, `error` set); only a thread that cannot be created
// fails the call.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "quenlith/common/record_writer.h"
#include "quenlith/common/result.h"
#include "quenlith/common/text_list.h"
#include "quenlith/schema/dialect.h"

namespace quenlith {

struct TranspileResult {
  std::string original_sql;
  std::string source_dialect;
  std::string target_dialect;
  TextList transpiled_sql;  // one text per statement
  bool success = false;
  std::optional<std::string> error;
};

struct FormatResult {
  std::string original_sql;
  std::string formatted_sql;  // the statements joined with ";\n"
  std::string dialect;
  bool success = false;
  std::optional<std::string> error;
};

// Fails only with "failed to spawn transpilation thread: {}". The text becomes the result's
// `original_sql` (taken, not copied: a long script is held once).
Result<TranspileResult> transpile_query(std::string sql, SqlDialect source, SqlDialect target);
// Fails only with "failed to spawn formatting thread: {}". The text becomes `original_sql`.
Result<FormatResult> format_query(std::string sql, SqlDialect dialect);

// The result records, written once for every form (JSON, or JavaScript values in the add-on).
void write_transpile_result(RecordWriter& writer, const TranspileResult& result);
void write_format_result(RecordWriter& writer, const FormatResult& result);

void to_json(nlohmann::json& out, const TranspileResult& result);
void to_json(nlohmann::json& out, const FormatResult& result);

}  // namespace quenlith
