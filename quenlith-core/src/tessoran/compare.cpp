#include "quenlith/tessoran/compare.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "ast/display.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "quenlith/tessoran/bridge.h"
#include "tessoran/diff.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

// An edit names its node by the short display (a name, a literal, a small subtree, or a large
// one's kind), so a description stays short however large the subtree it moves.
QueryDiffEntry diff_entry(const tessoran::TreeEdit& edit) {
  using tessoran::ast::short_text;
  switch (edit.kind) {
    case tessoran::TreeEdit::Kind::Insert:
      return {"insert", fmt::format("Added: {}", short_text(edit.target))};
    case tessoran::TreeEdit::Kind::Remove:
      return {"remove", fmt::format("Removed: {}", short_text(edit.source))};
    case tessoran::TreeEdit::Kind::Move:
      return {"move",
              fmt::format("Moved: {} -> {}", short_text(edit.source), short_text(edit.target))};
    case tessoran::TreeEdit::Kind::Update:
      return {"update",
              fmt::format("Changed: {} -> {}", short_text(edit.source), short_text(edit.target))};
    case tessoran::TreeEdit::Kind::Keep: break;
  }
  return {"keep", "Unchanged"};
}

// Two unrelated deep trees (whose every level is removed or inserted) give edits whose subtrees
// add up to the square of their depth. Beyond this many nodes in all edits the comparison is
// refused instead of exhausting memory.
constexpr std::size_t kMaxEditNodes = 5'000'000;

Result<CompareResult> compare_thread_main(const std::string& left, const std::string& right,
                                          SqlDialect dialect) {
  const tessoran::DialectType type = to_dialect_type(dialect);
  auto left_tree = tessoran::parse_one(left, type);
  if (!left_tree) return error(fmt::format("Left query: {}", left_tree.error().to_string()));
  auto right_tree = tessoran::parse_one(right, type);
  if (!right_tree) return error(fmt::format("Right query: {}", right_tree.error().to_string()));
  const tessoran::TreeDiffConfig config{.f = 0.6, .t = 0.6, .dialect = std::nullopt};
  auto edits = tessoran::diff_trees_bounded(*left_tree, *right_tree, true, config, kMaxEditNodes);
  if (!edits) return error("Queries too different to compare: the edits would be too large");
  CompareResult result;
  for (const tessoran::TreeEdit& edit : *edits) result.diffs.push_back(diff_entry(edit));
  result.diff_count = result.diffs.size();
  result.identical = result.diffs.empty();
  return result;
}

}  // namespace

Result<CompareResult> compare_query_trees(std::string_view left, std::string_view right,
                                          SqlDialect dialect) {
  auto outcome = run_on_big_stack_thread<Result<CompareResult>>(
      kBridgeStackBytes, nullptr, [l = std::string(left), r = std::string(right), dialect] {
        return compare_thread_main(l, r, dialect);
      });
  if (outcome) return std::move(*outcome);
  if (outcome.error().kind == ThreadFailure::Kind::spawn) {
    return error(fmt::format("failed to spawn comparison thread: {}", outcome.error().reason));
  }
  return error("comparison thread panicked");
}

void to_json(nlohmann::json& out, const CompareResult& result) {
  nlohmann::json diffs = nlohmann::json::array();
  for (const QueryDiffEntry& entry : result.diffs) {
    diffs.push_back({{"change_type", entry.change_type}, {"description", entry.description}});
  }
  out = nlohmann::json{{"identical", result.identical},
                       {"diff_count", result.diff_count},
                       {"diffs", std::move(diffs)}};
}

}  // namespace quenlith
