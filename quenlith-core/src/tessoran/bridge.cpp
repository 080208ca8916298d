#include "quenlith/tessoran/bridge.h"

#include <fmt/format.h>

#include <new>
#include <nlohmann/json.hpp>
#include <optional>

#include "ast/expression.h"
#include "quenlith/common/json_record_writer.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

TranspileResult transpile_thread_main(std::string& sql, SqlDialect source, SqlDialect target) {
  TranspileResult result{{}, std::string(write_name(source)), std::string(write_name(target))};
  auto written =
      tessoran::transpile_each(sql, to_dialect_type(source), to_dialect_type(target),
                               [&](std::string text) { result.transpiled_sql.push_back(text); });
  if (written) {
    result.success = true;
  } else {
    result.transpiled_sql.clear();
    result.error = written.error().to_string();
  }
  result.original_sql = std::move(sql);
  return result;
}

// The library's error text under `prefix`, written once: its own parse and generation errors
// already begin with the same words.
std::string with_prefix(std::string_view prefix, std::string text) {
  if (text.starts_with(prefix)) return text;
  return std::string(prefix) + text;
}

FormatResult format_thread_main(std::string& sql, SqlDialect dialect) {
  FormatResult result{{}, {}, std::string(write_name(dialect))};
  const tessoran::DialectType type = to_dialect_type(dialect);
  const tessoran::Dialect& library_dialect = tessoran::Dialect::get(type);
  // Each statement is written as soon as it is read, so a long script holds one tree at a time.
  // The written script is about as long as the text or shorter (blanks and comments are
  // normalised), so its room is taken once, up front, and a long output is not copied from one
  // doubled buffer into the next; only an output longer than the text grows past it.
  std::string joined;
  joined.reserve(sql.size());
  std::size_t written = 0;
  std::optional<std::string> generation_error;
  auto parsed = tessoran::dialect_parse_each(
      library_dialect, sql,
      [&](tessoran::ast::Expression statement, std::vector<std::string> comments) {
        auto text = tessoran::try_generate_sql(statement, type);
        if (!text) {
          generation_error = with_prefix("Generation error: ", text.error().to_string());
          return false;
        }
        tessoran::keep_comments(*text, comments, library_dialect);
        if (written++ > 0) joined += ";\n";
        joined += *text;
        return true;
      });
  if (!parsed) {
    result.error = with_prefix("Parse error: ", parsed.error().to_string());
  } else if (generation_error) {
    result.error = std::move(generation_error);
  } else {
    result.formatted_sql = std::move(joined);
    result.success = true;
  }
  result.original_sql = std::move(sql);
  return result;
}

// The stack the library's work over a text may take on the caller's own stack: a fixed part, and
// a part per byte of text three times what a byte takes in the deepest-nesting text that the
// library still writes (parentheses, a level in two bytes, about 1.3 KiB a byte).
constexpr std::size_t kRoomInPlace = std::size_t{1} << 20;
constexpr std::size_t kRoomPerByte = 4096 * tessoran::kSanitizerFrameScale;

// Runs `work` over `sql` while the caller waits. A text that fits the caller's own stack runs
// there first, which spares the switch to the big stack and back; only one that fails there (a
// stack guard may have stopped it) runs again on the big stack, so every result is the one the
// big stack gives. The work moves the text into its result as it ends; a failed result gives it
// back for the second run.
template <class T, class Work>
std::expected<T, ThreadFailure> run_over_text(std::string& sql, Work work) {
  if (!tessoran::on_big_stack_thread() &&
      caller_stack_has_room(kRoomInPlace + sql.size() * kRoomPerByte)) {
    std::optional<T> result;
    try {
      result.emplace(work(sql));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (...) {
      // Met again by the run below, which reports it.
    }
    if (result && result->success) return std::move(*result);
    if (result) sql = std::move(result->original_sql);
  }
  return run_on_big_stack_thread<T>(kBridgeStackBytes, nullptr, [&] { return work(sql); });
}

}  // namespace

Result<TranspileResult> transpile_query(std::string sql, SqlDialect source, SqlDialect target) {
  auto outcome = run_over_text<TranspileResult>(sql, [source, target](std::string& text) {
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

Result<FormatResult> format_query(std::string sql, SqlDialect dialect) {
  auto outcome = run_over_text<FormatResult>(
      sql, [dialect](std::string& text) { return format_thread_main(text, dialect); });
  if (outcome) return std::move(*outcome);
  if (outcome.error().kind == ThreadFailure::Kind::spawn) {
    return error(fmt::format("failed to spawn formatting thread: {}", outcome.error().reason));
  }
  return FormatResult{
      {}, {}, std::string(write_name(dialect)), false, "formatting thread panicked"};
}

void write_transpile_result(RecordWriter& w, const TranspileResult& result) {
  w.begin_object();
  w.field("original_sql", result.original_sql);
  w.field("source_dialect", result.source_dialect);
  w.field("target_dialect", result.target_dialect);
  w.key("transpiled_sql");
  w.text_list(result.transpiled_sql);
  w.field("success", result.success);
  if (result.error) w.field("error", *result.error);
  w.end_object();
}

void write_format_result(RecordWriter& w, const FormatResult& result) {
  w.begin_object();
  w.field("original_sql", result.original_sql);
  w.field("formatted_sql", result.formatted_sql);
  w.field("dialect", result.dialect);
  w.field("success", result.success);
  if (result.error) w.field("error", *result.error);
  w.end_object();
}

void to_json(nlohmann::json& out, const TranspileResult& result) {
  out = record_json([&](RecordWriter& w) { write_transpile_result(w, result); });
}

void to_json(nlohmann::json& out, const FormatResult& result) {
  out = record_json([&](RecordWriter& w) { write_format_result(w, result); });
}

}  // namespace quenlith
