// Every engine behind an export that reads SQL, on single queries of 10 KB, 100 KB and 1 MB built
// from repeated TPC-H parts: a wide AND chain, a wide select list, a long join chain, a deep CASE
// and a long CTE chain. Each run happens in a child process, so the figures are that run's own:
// wall time, peak resident memory, and whether the engine answered or refused (its error text).
// Growth from one size to the next shows what is linear; a run past the time limit is cut off.
//   bench_large_queries [engine-substring] [shape-substring] [max-KB]
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "child_run.h"
#include "quenlith/completer/completer.h"
#include "quenlith/context/prompt_context.h"
#include "quenlith/context/prune.h"
#include "quenlith/correction/correction.h"
#include "quenlith/equivalence/equivalence.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/fixer/fixer.h"
#include "quenlith/guardrails/check.h"
#include "quenlith/lineage/lineage.h"
#include "quenlith/linter/lint.h"
#include "quenlith/migration/migration.h"
#include "quenlith/observability/evaluation.h"
#include "quenlith/pii/checks.h"
#include "quenlith/rewriter/rewriter.h"
#include "quenlith/safety/scan.h"
#include "quenlith/safety/threat.h"
#include "quenlith/schema/loader.h"
#include "quenlith/semantic/semantic.h"
#include "quenlith/tessoran/bridge.h"
#include "quenlith/tessoran/compare.h"
#include "quenlith/tessoran/extract.h"
#include "quenlith/test_generator/test_generator.h"
#include "quenlith/validator/validator.h"
#include "tessoran/big_stack.h"

namespace {

using quenlith::SchemaDefinition;
using quenlith::SqlDialect;
using Json = nlohmann::json;

// Builds SQL texts of growing size in five shapes and runs a table of library engines on each, one
// child process per run. `main` picks shape and size, the shape's builder makes the text, and
// `engines()` supplies the calls, which `run_child` turns into a one-line report for the parent to
// print beside time and memory. Each engine returns the same `Answer` type, so success and refusal
// are handled alike. Engine names are more than labels: they also choose the thread a run uses and
// are what the command-line filter matches.
constexpr unsigned kTimeLimitSeconds = 60;

// Repeats `part(i)` joined by `separator` until the text reaches `bytes`.
std::string repeat(std::size_t bytes, std::string_view head, std::string_view separator,
                   std::string_view tail, const std::function<std::string(std::size_t)>& part) {
  std::string sql(head);
  // The tail is counted before it is appended, so the finished text reaches `bytes` and passes it
  // by at most one part with its separator. If head and tail alone are long enough, no part is
  // added.
  for (std::size_t i = 0; sql.size() + tail.size() < bytes; ++i) {
    if (i > 0) sql += separator;
    sql += part(i);
  }
  return sql += tail;
}

std::string wide_and(std::size_t bytes) {
  // The number makes each test differ from the others: part 7 takes entry 7 % 5 = 2 and becomes
  // `l_shipmode <> 'MODE7'`. As the pattern is picked at run time, it has to go through
  // `fmt::runtime`.
  static constexpr const char* kTests[] = {"l_quantity > {}", "l_discount < 0.{}",
                                           "l_shipmode <> 'MODE{}'", "l_tax >= {}",
                                           "l_partkey <> {}"};
  return repeat(bytes, "SELECT l_orderkey, l_quantity FROM lineitem WHERE ", " AND ", "",
                [](std::size_t i) { return fmt::format(fmt::runtime(kTests[i % 5]), i); });
}

std::string wide_select(std::size_t bytes) {
  static constexpr const char* kItems[] = {"l_orderkey", "l_extendedprice * (1 - l_discount)",
                                           "l_quantity + {}", "UPPER(l_shipmode)", "l_tax"};
  return repeat(bytes, "SELECT ", ", ", " FROM lineitem", [](std::size_t i) {
    // The inner call fills the item and the outer one adds the alias, so part 2 gives `l_quantity
    // + 2 AS c2`. Items without a placeholder ignore the argument. The running alias keeps output
    // names distinct although the items repeat.
    return fmt::format("{} AS c{}", fmt::format(fmt::runtime(kItems[i % 5]), i), i);
  });
}

std::string join_chain(std::size_t bytes) {
  return repeat(bytes, "SELECT o0.o_orderkey, o0.o_totalprice FROM orders o0", "", "",
                [](std::size_t i) {
                  // Numbering starts at 1 because the head already holds `o0`. Odd n joins
                  // lineitem to the orders alias before it and even n joins orders to the lineitem
                  // alias before it: `t1` on `o0`, then `o2` on `t1`. Each join thus depends on
                  // the previous one, and the two alias letters must keep alternating with parity.
                  const std::size_t n = i + 1;
                  return n % 2 == 1 ? fmt::format(
                                          " JOIN lineitem t{0} ON t{0}.l_orderkey = "
                                          "o{1}.o_orderkey",
                                          n, n - 1)
                                    : fmt::format(
                                          " JOIN orders o{0} ON o{0}.o_orderkey = "
                                          "t{1}.l_orderkey",
                                          n, n - 1);
                });
}

std::string deep_case(std::size_t bytes) {
  const std::string tail = " FROM lineitem";
  std::string sql = "SELECT ";
  std::size_t levels = 0;
  // Every level still needs its ` END`, so the condition reserves five characters for each level
  // opened so far, plus a fixed allowance for the innermost column and alias. ` END` takes only
  // four, so long texts can finish slightly below `bytes`.
  while (sql.size() + tail.size() + 5 * levels + 12 < bytes)
    sql += fmt::format("CASE WHEN l_quantity > {0} THEN {0} ELSE ", levels++);
  sql += "l_quantity";
  // Each CASE sits in the ELSE of the one before it, so nesting depth equals `levels`; exactly as
  // many ENDs must follow the innermost `l_quantity`.
  for (std::size_t i = 0; i < levels; ++i) sql += " END";
  return sql + " AS q" + tail;
}

std::string cte_chain(std::size_t bytes) {
  std::string sql = "WITH c0 AS (SELECT l_orderkey, l_quantity FROM lineitem)";
  std::size_t n = 0;
  // The 40 characters leave room for the final SELECT. Every CTE reads the one before it, `c2`
  // from `c1` and `c1` from `c0`, so the chain of dependencies grows with the text. With no step
  // added, the final SELECT reads `c0`.
  while (sql.size() + 40 < bytes) {
    ++n;
    sql += fmt::format(", c{} AS (SELECT l_orderkey, l_quantity + 1 AS l_quantity FROM c{})", n,
                       n - 1);
  }
  return sql + fmt::format(" SELECT l_orderkey, l_quantity FROM c{}", n);
}

struct Shape {
  const char* name;
  // A plain function pointer rather than `std::function`, which lets `kShapes` be a compile-time
  // constant.
  std::string (*build)(std::size_t);
};

constexpr Shape kShapes[] = {{"wide AND", wide_and},
                             {"wide select", wide_select},
                             {"join chain", join_chain},
                             {"deep CASE", deep_case},
                             {"CTE chain", cte_chain}};

// An engine answers with a JSON value (as the export would write it) or its error text.
using Answer = quenlith::Result<Json>;
struct Engine {
  const char* name;
  std::function<Answer(const std::string&, const SchemaDefinition&)> run;
};

// The exports that answer with a Promise run their engines on the add-on's worker threads, which
// have a big stack; the others run on the JavaScript thread.
bool runs_on_worker(std::string_view name) {
  // These must match the names in `engines()` letter for letter. An engine whose name is not
  // listed here runs directly on the child's own thread, with that thread's ordinary stack.
  for (std::string_view n : {"validate", "explain", "checkSemantics", "correct", "evaluate", "fix",
                             "checkEquivalence", "checkPolicy"})
    if (n == name) return true;
  return false;
}

// For results that convert to JSON directly. Engines whose result goes through a `serialize_`
// function unwrap the error themselves instead; either way the error text reaches `run_child`
// unchanged.
template <class T>
Answer json_of(const quenlith::Result<T>& r) {
  if (!r) return std::unexpected(r.error());
  return Json(*r);
}

// Handed to `check_policy_task` as the callback that plans the query. It yields nothing when the
// explainer gives no explanation; otherwise it fills four fields and leaves the rest of
// `PolicyFacts` at their defaults.
std::optional<quenlith::PolicyFacts> policy_facts(std::string_view sql,
                                                  const SchemaDefinition& schema) {
  const quenlith::ExplainResponse response = quenlith::explain_query(sql, schema);
  if (!response.explanation) return std::nullopt;
  const quenlith::CostSignals& signals = response.explanation->cost_signals;
  return quenlith::PolicyFacts{.tables = response.explanation->lineage.tables,
                               .join_count = signals.join_count,
                               .table_count = signals.table_count,
                               .complexity_score = signals.complexity_score};
}

std::vector<Engine> engines() {
  using namespace quenlith;
  // The lineage engines capture this helper by value (`[=]`), since they are called after this
  // function has returned; a reference to the local would dangle.
  const auto lineage_schema = [](const SchemaDefinition& s) { return lineage_schema_of(s); };
  return {
      {"validate",
       [](auto& q, auto& s) { return Answer(serialize_validation_result(validate_query(q, s))); }},
      {"explain",
       [](auto& q, auto& s) { return Answer(serialize_explain_response(explain_query(q, s))); }},
      {"checkSemantics",
       [](auto& q, auto& s) {
         return Answer(serialize_semantic_response(check_query_semantics(q, s)));
       }},
      {"correct",
       [](auto& q, auto& s) { return Answer(serialize_correction_result(correct_query(q, s))); }},
      {"evaluate",
       [](auto& q, auto& s) { return Answer(serialize_evaluation_result(evaluate_query(q, s))); }},
      {"fix",
       [](auto& q, auto& s) { return Answer(serialize_fix_result(fix_query(q, s, FixConfig{}))); }},
      {"checkEquivalence",
       [](auto& q, auto& s) {
         // The same text stands on both sides, so the engine has two queries of full size to
         // handle, and its figure is not directly comparable with engines that read the text once.
         return Answer(serialize_equivalence_result(check_query_equivalence(q, q, s)));
       }},
      {"checkPolicy",
       [](auto& q, auto& s) {
         return check_policy_task(q, s, R"({"cost_control":{"max_joins":3,"require_limit":true}})",
                                  policy_facts);
       }},
      {"lint",
       [](auto& q, auto& s) -> Answer {
         auto r = lint_query(q, s);
         if (!r) return std::unexpected(r.error());
         return serialize_lint_result(*r);
       }},
      {"scanSql",
       [](auto& q, auto&) { return Answer(Json(scan_query_safety(q, default_safety_config()))); }},
      {"isSafe", [](auto& q, auto&) { return Answer(Json(is_query_safe(q))); }},
      {"checkQueryPii", [](auto& q, auto& s) { return Answer(Json(detect_query_pii(q, s))); }},
      {"columnLineage",
       [=](auto& q, auto& s) -> Answer {
         auto r = compute_column_lineage(q, s.dialect, lineage_schema(s), std::nullopt);
         if (!r) return std::unexpected(r.error());
         return serialize_column_lineage_result(*r);
       }},
      {"diffLineage",
       [=](auto& q, auto& s) -> Answer {
         auto r = diff_query_lineage(q, q, s.dialect, lineage_schema(s), std::nullopt);
         if (!r) return std::unexpected(r.error());
         return serialize_lineage_diff(*r);
       }},
      {"trackLineage",
       [](auto& q, auto& s) -> Answer {
         // The braces make a list holding the whole text as its single entry.
         auto r = track_query_lineage({q}, s);
         if (!r) return std::unexpected(r.error());
         return serialize_track_lineage_result(*r);
       }},
      {"transpile",
       [](auto& q, auto&) {
         return json_of(transpile_query(q, SqlDialect::generic, SqlDialect::postgres));
       }},
      {"formatSql", [](auto& q, auto&) { return json_of(format_query(q, SqlDialect::generic)); }},
      {"compareQueries",
       [](auto& q, auto&) { return json_of(compare_query_trees(q, q, SqlDialect::generic)); }},
      {"extractMetadata",
       [](auto& q, auto&) { return json_of(extract_query_metadata(q, SqlDialect::generic)); }},
      {"extractOutputColumns",
       [](auto& q, auto&) {
         return json_of(extract_query_output_columns(q, SqlDialect::generic));
       }},
      {"pruneSchema", [](auto& q, auto& s) { return json_of(prune_schema_for_query(q, s)); }},
      {"optimizeForQuery",
       [](auto& q, auto& s) {
         return Answer(Json(optimize_context_for_query(q, s, ContextOptions{})));
       }},
      {"rewrite", [](auto& q, auto& s) { return json_of(rewrite_query(q, s)); }},
      {"complete", [](auto& q, auto& s) { return Answer(Json(complete_query(q, q.size(), s))); }},
      {"generateTests", [](auto& q, auto& s) { return json_of(generate_query_tests(q, s)); }},
      {"analyzeMigration", [](auto& q, auto&) { return json_of(analyze_migration_sql(q)); }},
  };
}

// What the child reports through the pipe: "ok <bytes of JSON>" or "error <text>".
std::string run_child(const Engine& engine, const std::string& sql,
                      const SchemaDefinition& schema) {
  // Empty until an engine has run. On the worker path the lambda fills it from another thread, so
  // the code below relies on `run_on_big_stack` returning only once the job is done.
  std::optional<Answer> answer;
  if (runs_on_worker(engine.name)) {
    auto ran = tessoran::run_on_big_stack("worker", tessoran::kBigStackBytes,
                                          [&] { answer = engine.run(sql, schema); });
    // Must come before `answer` is read: if the thread failed, the optional may still be empty and
    // dereferencing it would be undefined.
    if (!ran) return "thread failed: " + ran.error();
  } else {
    answer = engine.run(sql, schema);
  }
  // The first `*` opens the optional and `!` then tests the `Result` inside it. Error text is cut
  // to 90 characters to keep the table row short.
  if (!*answer) return "error " + answer->error().substr(0, 90);
  // Writing the JSON out happens in the child, so its time and memory are part of the engine's
  // figures. The division rounds down: an answer under 1024 bytes shows as 0 KB.
  return fmt::format("ok, {} KB of JSON", (*answer)->dump().size() / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string engine_filter = argc > 1 ? argv[1] : "";
  const std::string shape_filter = argc > 2 ? argv[2] : "";
  // The default admits all three sizes; 100 keeps 10 and 100. Text that is not a number becomes 0,
  // which skips every size.
  const std::size_t max_kb = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1024;
  const auto schema = quenlith::load_schema_file(std::filesystem::path(QUENLITH_FIXTURE_DIR) /
                                                 "tpch" / "schema.yaml");
  if (!schema) {
    fmt::print("cannot load the TPC-H schema\n");
    return 1;
  }
  for (const Shape& shape : kShapes) {
    // An empty filter matches every name. The match is case-sensitive, so `CASE` selects `deep
    // CASE` and `case` selects nothing.
    if (std::string_view(shape.name).find(shape_filter) == std::string_view::npos) continue;
    for (const std::size_t kb : {10, 100, 1024}) {
      if (kb > max_kb) continue;
      // Built in the parent before any child starts, so making the text is not part of the
      // measured time, and every engine gets the same text.
      const std::string sql = shape.build(kb * 1024);
      fmt::print("\n{}, {} KB\n", shape.name, sql.size() / 1024);
      for (const Engine& engine : engines()) {
        if (std::string_view(engine.name).find(engine_filter) == std::string_view::npos) continue;
        // The child works on its own copy of the parent's memory, so capturing by reference is
        // enough and nothing an engine changes there reaches the next run. A crash, such as a
        // stack overflow, ends only that child; its row names the signal and the loop goes on.
        const bench::Measurement m = bench::measure_in_child(
            [&] { return run_child(engine, sql, *schema); }, kTimeLimitSeconds);
        fmt::print("  {:<21} {:>8.2f} s {:>6} MB  {}\n", engine.name, m.seconds, m.peak_mb,
                   m.outcome);
        // A single run may take up to a minute, so each row is pushed out as soon as it is known.
        std::fflush(stdout);
      }
    }
  }
  // Refusals, crashes and timeouts are results shown in the table and do not change the exit code;
  // only a schema that cannot be loaded does.
  return 0;
}
