// The Promise exports of the analyses built on validation: fix, explain, checkSemantics, correct,
// evaluate and checkEquivalence. Each converts its arguments on the JavaScript thread, runs its
// engine on the task runtime and settles with the engine's result (as JSON, or for explain as its
// record, written straight into JavaScript values).
#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "analysis_task.h"
#include "convert.h"
#include "export_registry.h"
#include "promise_task.h"
#include "quenlith/correction/correction.h"
#include "quenlith/equivalence/equivalence.h"
#include "quenlith/explainer/explainer.h"
#include "quenlith/fixer/fixer.h"
#include "quenlith/observability/evaluation.h"
#include "quenlith/semantic/semantic.h"

namespace quenlith::binding {
namespace {

using SchemaHandle = std::shared_ptr<const SchemaDefinition>;

// The shape of explain, checkSemantics, correct and evaluate: (SQL text, Schema).
template <typename Engine, typename Write>
BindingResult<napi_value> sql_and_schema_call(const CallArgs& args, Engine engine, Write write) {
  // The outer callable borrows `args` and only converts. The TaskBody it returns must own
  // everything it uses, because it runs after the call has returned; the engine and write
  // callables are therefore copied into it.
  return start_promise_task(args, /*schema_index=*/1, [&]() -> BindingResult<TaskBody> {
    // Conversion goes left to right and stops at the first failure, so when both arguments are bad
    // the error names the first.
    auto sql = text_from_js(args, 0);
    if (!sql) return std::unexpected(sql.error());
    // A shared handle rather than the borrowed pointer of schema_from_js, since the task needs the
    // definition beyond this call.
    auto schema = shared_schema_from_js(args, 1);
    if (!schema) return std::unexpected(schema.error());
    return TaskBody(
        [sql = std::move(*sql), schema = *schema, engine, write]() mutable -> TaskOutcome {
          // The body is mutable because the engine step empties its captures. It can run only
          // once: a second run would dereference a null schema.
          return run_and_serialise(
              [&] {
                // The result is held in a local so that the inputs can be let go before the write
                // step starts. The engine's result must therefore own its data; a view into `sql`
                // would no longer be valid when it is written.
                auto result = engine(sql, *schema);
                sql.clear();
                schema.reset();
                return result;
              },
              write);
        });
  });
}

// Here the write step takes the response by non-const reference, because it moves it into the
// ResultRecord; the other exports only read their result and serialise it.
BindingResult<napi_value> explain_call(const CallArgs& args) {
  // The response is built into JavaScript values on the JavaScript thread, with no JSON value in
  // between.
  return sql_and_schema_call(
      args, [](const std::string& sql, const SchemaDefinition& s) { return explain_query(sql, s); },
      [](ExplainResponse& r) { return ResultRecord::of(std::move(r), write_explain_response); });
}

// The lambdas passed here capture nothing, so the copies stored in the task hold no reference to
// this call's stack.
BindingResult<napi_value> check_semantics_call(const CallArgs& args) {
  return sql_and_schema_call(
      args,
      [](const std::string& sql, const SchemaDefinition& s) {
        return check_query_semantics(sql, s);
      },
      [](const SemanticCheckResponse& r) { return serialize_semantic_response(r); });
}

BindingResult<napi_value> correct_call(const CallArgs& args) {
  return sql_and_schema_call(
      args, [](const std::string& sql, const SchemaDefinition& s) { return correct_query(sql, s); },
      [](const CorrectionResult& r) { return serialize_correction_result(r); });
}

BindingResult<napi_value> evaluate_call(const CallArgs& args) {
  return sql_and_schema_call(
      args,
      [](const std::string& sql, const SchemaDefinition& s) { return evaluate_query(sql, s); },
      [](const EvaluationResult& r) { return serialize_evaluation_result(r); });
}

// Written out instead of using sql_and_schema_call because a third argument has to be converted
// and carried into the task.
BindingResult<napi_value> fix_call(const CallArgs& args) {
  return start_promise_task(args, /*schema_index=*/1, [&]() -> BindingResult<TaskBody> {
    auto sql = text_from_js(args, 0);
    if (!sql) return std::unexpected(sql.error());
    auto schema = shared_schema_from_js(args, 1);
    if (!schema) return std::unexpected(schema.error());
    // Read on the JavaScript thread with the other arguments, so a bad limit such as -1 or 2.5 is
    // rejected before a task body exists.
    auto limit = optional_uint32_from_js(args, 2);
    if (!limit) return std::unexpected(limit.error());
    // The fallback of 5 applies only when the limit is absent: an explicit 0 stays 0. The other
    // two settings are fixed, and callers cannot change them. The config is copied into the task
    // by value.
    const FixConfig config{0.8, limit->value_or(5), true};
    return TaskBody([sql = std::move(*sql), schema = *schema, config]() mutable -> TaskOutcome {
      return run_and_serialise(
          [&] {
            // The engine must finish before the two lines below, as it reads both captures by
            // reference.
            FixResult result = fix_query(sql, *schema, config);
            sql.clear();
            schema.reset();
            return result;
          },
          [](const FixResult& r) { return serialize_fix_result(r); });
    });
  });
}

// Two SQL texts come before the schema, so the schema index is 2 both for start_promise_task and
// for the conversion; the two must change together.
BindingResult<napi_value> check_equivalence_call(const CallArgs& args) {
  return start_promise_task(args, /*schema_index=*/2, [&]() -> BindingResult<TaskBody> {
    auto first = text_from_js(args, 0);
    if (!first) return std::unexpected(first.error());
    auto second = text_from_js(args, 1);
    if (!second) return std::unexpected(second.error());
    auto schema = shared_schema_from_js(args, 2);
    if (!schema) return std::unexpected(schema.error());
    return TaskBody([first = std::move(*first), second = std::move(*second),
                     schema = *schema]() mutable -> TaskOutcome {
      return run_and_serialise(
          [&] {
            // The texts are passed in the caller's order, sqlA then sqlB. Both are emptied and the
            // schema handle dropped once the comparison is done, before its result is serialised.
            EquivalenceResult result = check_query_equivalence(first, second, *schema);
            first.clear();
            second.clear();
            schema.reset();
            return result;
          },
          [](const EquivalenceResult& r) { return serialize_equivalence_result(r); });
    });
  });
}

// These constants are not read anywhere here; constructing them is what registers the exports. The
// order of names in each argument list must match the indices used by the call: "sqlA, sqlB,
// schema" makes the schema index 2, and an error at that index is reported under that name.
const ExportRegistration kCorrect{1, "correct", "correct", "sql, schema", correct_call};
const ExportRegistration kEvaluate{2, "evaluate", "evaluate", "sql, schema", evaluate_call};
const ExportRegistration kCheckEquivalence{3, "checkEquivalence", "check_equivalence",
                                           "sqlA, sqlB, schema", check_equivalence_call};
const ExportRegistration kCheckSemantics{15, "checkSemantics", "check_semantics", "sql, schema",
                                         check_semantics_call};
// The third name is what gives fix_call a value at index 2: a call with two arguments then finds
// `undefined` there, which reads as an absent limit.
const ExportRegistration kFix{32, "fix", "fix", "sql, schema, maxIterations", fix_call};
const ExportRegistration kExplain{33, "explain", "explain", "sql, schema", explain_call};

}  // namespace
}  // namespace quenlith::binding
