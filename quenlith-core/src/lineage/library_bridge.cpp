#include "lineage/library_bridge.h"

#include <exception>
#include <new>
#include <optional>
#include <system_error>

#include "general_parser/parse.h"
#include "tessoran/dialect_type.h"
#include "tessoran/lineage.h"

namespace quenlith::lineage {
namespace {

// Every parenthesis counts, also inside strings and comments: the check is a cheap upper bound
// on how deep the library will recurse.
std::size_t deepest_parenthesis(std::string_view sql) {
  std::size_t level = 0, deepest = 0;
  for (char c : sql) {
    if (c == '(')
      deepest = std::max(deepest, ++level);
    else if (c == ')' && level > 0)
      --level;
  }
  return deepest;
}

// The library records each source with the text of every expression on its way to the output,
// so its output grows with (column mentions) x (expression length): a long operator chain over
// many columns would take gigabytes. Past this bound of text length times words the library
// leaves the steps out and keeps the sources.
constexpr std::size_t kLibraryOutputBound = std::size_t{1} << 28;

constexpr const char* kStepsLeftOut =
    "Lineage steps are left out: the query is too large to trace them";

std::size_t word_count(std::string_view sql) {
  std::size_t words = 0;
  bool in_word = false;
  for (char c : sql) {
    const bool word_char = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                           (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
    if (word_char && !in_word) ++words;
    in_word = word_char;
  }
  return words;
}

// The library writes its parse failures as "Parse error: " around its own parse error, whose
// display text already starts that way; one prefix is enough.
std::string library_message(std::string message) {
  constexpr std::string_view kTwice = "Parse error: Parse error: ";
  if (message.starts_with(kTwice))
    return std::string(std::string_view(message).substr(kTwice.size() / 2));
  return message;
}

LibraryLineageResult read_library_result(tessoran::LineageResult result) {
  LibraryLineageResult out;
  out.nodes.reserve(result.nodes.size());
  for (tessoran::LineageNode& node : result.nodes) {
    LibraryLineageNode& n = out.nodes.emplace_back();
    n.source_table = std::move(node.table);
    n.source_column = std::move(node.column);
    n.output_column = std::move(node.output_column);
    for (tessoran::LineageStep& step : node.path)
      n.steps.push_back(LineageStep{std::move(step.sql), std::move(step.kind)});
    n.lens_type = static_cast<LensType>(node.transform);
    n.source_kind = static_cast<LibrarySourceKind>(node.source_kind);
  }
  for (tessoran::LineageError& e : result.errors)
    out.errors.push_back({std::move(e.column), library_message(std::move(e.message))});
  return out;
}

}  // namespace

Result<LibraryLineageResult> run_library_lineage(std::string_view sql, SqlDialect dialect) {
  if (const std::size_t depth = deepest_parenthesis(sql); depth > kMaxLineageNesting)
    return error("query nesting depth " + std::to_string(depth) + " exceeds limit " +
                 std::to_string(kMaxLineageNesting));
  const bool without_steps = sql.size() * word_count(sql) > kLibraryOutputBound;
  const tessoran::DialectType library_dialect =
      tessoran::parse_dialect_name(write_name(dialect)).value_or(tessoran::DialectType::Generic);
  std::optional<tessoran::LineageResult> result;
  bool panicked = false;
  auto ran = general_parser::run_on_big_stack("lineage", [&] {
    const tessoran::LineageSettings settings{.value_columns_only = true,
                                             .without_steps = without_steps};
    try {
      result = tessoran::lineage(sql, library_dialect, &settings);
    } catch (const std::bad_alloc&) {
      throw;  // the caller's failure, thrown again on its thread
    } catch (...) {
      panicked = true;
    }
  });
  if (!ran) return error("lineage thread spawn failed: " + ran.error());
  if (panicked || !result) return error("lineage thread panicked");
  LibraryLineageResult read = read_library_result(std::move(*result));
  if (without_steps) read.errors.push_back({"*", kStepsLeftOut});
  return read;
}

}  // namespace quenlith::lineage
