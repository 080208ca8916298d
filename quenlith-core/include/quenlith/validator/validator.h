#pragma once
// The query validator: parses SQL with the generic dialect and plans every statement against a
// schema-only catalog built from the schema description. Never fails: every problem is an error
// inside the result.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "planner/catalog.h"
#include "planner/plan.h"
#include "quenlith/schema/model.h"
#include "quenlith/validator/result.h"

namespace quenlith {

// The result and, when it is valid, the plan of the text's first statement.
std::pair<ValidationResult, planner::PlanRef> validate_query_with_plan(
    std::string_view sql, const SchemaDefinition& schema);

// Parses and plans on a big-stack thread; a caller with room on its own stack for the text tries
// there first and hands over only texts that do not plan there without error. The verdict does not
// depend on the calling thread.
ValidationResult validate_query(std::string_view sql, const SchemaDefinition& schema);

// A description no one can change once shared: its catalogs, built on a thread's first call with
// it, serve that thread's later calls with it without comparing it again.
using FrozenSchema = std::shared_ptr<const SchemaDefinition>;
ValidationResult validate_query(std::string_view sql, const FrozenSchema& schema);

// validate_query_with_plan for callers that already run on a big-stack thread and go on to walk
// the plan there: parses and plans on the calling thread.
std::pair<ValidationResult, planner::PlanRef> validate_query_with_plan_here(
    std::string_view sql, const SchemaDefinition& schema);

// One "E000" syntax error with the given message and location.
ValidationResult syntax_error_result(std::string message, std::optional<ErrorLocation> location);

planner::PlannerConfig set_default_catalog_and_schema(planner::PlannerConfig config,
                                                      std::string_view catalog,
                                                      std::string_view schema);

}  // namespace quenlith
