#include "quenlith/tessoran/bridge.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ast/expression.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

TranspileResult transpile_thread_main(const std::string& sql, SqlDialect source,
                                      SqlDialect target) {
  TranspileResult result{sql, std::string(write_name(source)), std::string(write_name(target))};
  auto texts = tessoran::transpile_sql(sql, to_dialect_type(source), to_dialect_type(target));
  if (texts) {
    result.transpiled_sql = std::move(*texts);
    result.success = true;
  } else {
    result.error = texts.error().to_string();
  }
  return result;
}

// The library's error text under `prefix`, written once: its own parse and generation errors
// already begin with the same words.
std::string with_prefix(std::string_view prefix, std::string text) {
  if (text.starts_with(prefix)) return text;
  return std::string(prefix) + text;
}

FormatResult format_thread_main(const std::string& sql, SqlDialect dialect) {
  FormatResult result{sql, {}, std::string(write_name(dialect))};
  const tessoran::DialectType type = to_dialect_type(dialect);
  const tessoran::Dialect& library_dialect = tessoran::Dialect::get(type);
  std::vector<std::vector<std::string>> comments;
  auto statements = tessoran::dialect_parse_with_comments(library_dialect, sql, comments);
  if (!statements) {
    result.error = with_prefix("Parse error: ", statements.error().to_string());
    return result;
  }
  std::string joined;
  for (std::size_t i = 0; i < statements->size(); ++i) {
    auto text = tessoran::try_generate_sql((*statements)[i], type);
    if (!text) {
      result.error = with_prefix("Generation error: ", text.error().to_string());
      return result;
    }
    tessoran::keep_comments(*text, comments[i], library_dialect);
    if (i > 0) joined += ";\n";
    joined += *text;
  }
  result.formatted_sql = std::move(joined);
  result.success = true;
  return result;
}

}  // namespace

Result<TranspileResult> transpile_query(std::string_view sql, SqlDialect source,
                                        SqlDialect target) {
  auto outcome = run_on_big_stack_thread<TranspileResult>(
      kBridgeStackBytes, nullptr, [text = std::string(sql), source, target] {
        return transpile_thread_main(text, source, target);
      });
  if (outcome) return std::move(*outcome);
  if (outcome.error().kind == ThreadFailure::Kind::spawn) {
    return error(fmt::format("failed to spawn transpilation thread: {}", outcome.error().reason));
  }
  return TranspileResult{
      {},    std::string(write_name(source)), std::string(write_name(target)), {},
      false, "transpilation thread panicked"};
}

Result<FormatResult> format_query(std::string_view sql, SqlDialect dialect) {
  auto outcome = run_on_big_stack_thread<FormatResult>(
      kBridgeStackBytes, nullptr,
      [text = std::string(sql), dialect] { return format_thread_main(text, dialect); });
  if (outcome) return std::move(*outcome);
  if (outcome.error().kind == ThreadFailure::Kind::spawn) {
    return error(fmt::format("failed to spawn formatting thread: {}", outcome.error().reason));
  }
  return FormatResult{
      {}, {}, std::string(write_name(dialect)), false, "formatting thread panicked"};
}

void to_json(nlohmann::json& out, const TranspileResult& result) {
  out = nlohmann::json{{"original_sql", result.original_sql},
                       {"source_dialect", result.source_dialect},
                       {"target_dialect", result.target_dialect},
                       {"transpiled_sql", result.transpiled_sql},
                       {"success", result.success}};
  if (result.error) out["error"] = *result.error;
}

void to_json(nlohmann::json& out, const FormatResult& result) {
  out = nlohmann::json{{"original_sql", result.original_sql},
                       {"formatted_sql", result.formatted_sql},
                       {"dialect", result.dialect},
                       {"success", result.success}};
  if (result.error) out["error"] = *result.error;
}

}  // namespace quenlith
