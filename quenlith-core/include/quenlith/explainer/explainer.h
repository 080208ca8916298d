#pragma once
// The explainer: validates a query and turns its logical plan into plan steps, column lineage,
// cost signals with risk flags, improvement suggestions and a one-line summary.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "planner/plan.h"
#include "quenlith/common/record_writer.h"
#include "quenlith/schema/model.h"
#include "quenlith/validator/result.h"

namespace quenlith {

enum class PlanJoinType : std::uint8_t {
  inner,
  left,
  right,
  full,
  cross,
  left_semi,
  left_anti,
  right_semi,
  right_anti
};

struct ExplainSortKey {
  std::string column;
  bool ascending = true;  // written "asc" / "desc"
  bool nulls_first = false;
};

struct PlanStep;

// The steps nested in a subquery step. Nesting follows the query's CTEs and derived tables, so
// a list releases the lists below it one at a time instead of recursively.
class PlanStepList : public std::vector<PlanStep> {
 public:
  using std::vector<PlanStep>::vector;
  PlanStepList() = default;
  PlanStepList(std::vector<PlanStep>&& steps) noexcept : std::vector<PlanStep>(std::move(steps)) {}
  PlanStepList(const PlanStepList&) = default;
  PlanStepList(PlanStepList&&) noexcept = default;
  PlanStepList& operator=(const PlanStepList&) = default;
  PlanStepList& operator=(PlanStepList&&) noexcept = default;
  ~PlanStepList();
};

// One plan operation; the variant's alternatives are declared in the order of their kind names
// table_scan, join, filter, aggregate, sort, limit, projection, window, subquery, union, distinct,
// empty_relation.
struct PlanOperation {
  struct TableScan {
    std::string table;
    std::vector<std::string> columns_read;
    std::vector<std::string> filters;
  };
  struct Join {
    PlanJoinType join_type = PlanJoinType::inner;
    std::string left;
    std::string right;
    std::string condition;
  };
  struct Filter {
    std::string predicate;
  };
  struct Aggregate {
    std::vector<std::string> group_by;
    std::vector<std::string> functions;
  };
  struct Sort {
    std::vector<ExplainSortKey> order_by;
  };
  struct Limit {
    std::optional<std::uint64_t> limit;
    std::optional<std::uint64_t> offset;
  };
  struct Projection {
    std::vector<std::string> columns;
  };
  struct Window {
    std::string function;
    std::vector<std::string> partition_by;
    std::vector<std::string> order_by;
  };
  struct Subquery {
    std::string alias;
    PlanStepList inner_steps;
  };
  struct Union {
    bool all = true;
    std::uint64_t branches = 0;
  };
  struct Distinct {};
  struct EmptyRelation {};
  std::variant<TableScan, Join, Filter, Aggregate, Sort, Limit, Projection, Window, Subquery, Union,
               Distinct, EmptyRelation>
      value;
};

struct PlanStep {
  std::uint64_t step = 0;
  PlanOperation operation;
};

struct PlanColumnRef {
  std::string table;
  std::string column;
};

struct OutputColumnSource {
  struct DirectRef {
    std::string table;
    std::string column;
  };
  struct Expression {
    std::string expr;
  };
  std::variant<DirectRef, Expression> value;
};

struct OutputColumn {
  std::string alias;
  OutputColumnSource source;
};

struct JoinEdge {
  std::string left_table;
  std::string right_table;
  PlanJoinType join_type = PlanJoinType::inner;
  std::vector<std::pair<std::string, std::string>> on_columns;
};

struct PlanLineage {
  std::vector<std::string> tables;
  std::vector<PlanColumnRef> columns_read;
  std::vector<OutputColumn> columns_output;
  std::vector<JoinEdge> join_graph;
};

enum class ComplexityLevel : std::uint8_t { low, moderate, high, extreme };
enum class RiskSeverity : std::uint8_t { info, warning, critical };

struct RiskFlag {
  std::string flag;
  std::string detail;
  RiskSeverity severity = RiskSeverity::info;
};

struct CostSignals {
  ComplexityLevel complexity = ComplexityLevel::low;
  std::uint64_t complexity_score = 0;
  std::uint64_t join_count = 0;
  bool has_aggregation = false;
  bool has_subquery = false;
  bool has_window_function = false;
  bool has_limit = false;
  bool has_cross_join = false;
  bool uses_select_star = false;
  bool has_distinct = false;
  bool has_union = false;
  std::uint64_t table_count = 0;
  std::uint64_t filter_count = 0;
  std::vector<std::string> unfiltered_scans;
  std::vector<RiskFlag> risk_flags;
};

enum class ExplainSuggestionKind : std::uint8_t {
  add_filter,
  add_limit,
  avoid_cross_join,
  remove_select_star,
  remove_redundant_distinct
};
enum class SuggestionPriority : std::uint8_t { low, medium, high };

struct ExplainSuggestion {
  ExplainSuggestionKind kind = ExplainSuggestionKind::add_filter;
  std::string message;
  SuggestionPriority priority = SuggestionPriority::low;
};

struct ExplainResult {
  std::string summary;
  std::vector<PlanStep> plan_steps;
  PlanLineage lineage;
  CostSignals cost_signals;
  std::vector<ExplainSuggestion> suggestions;
};

// A summary of the validation result: counts and copies of its errors and warnings.
struct ExplainValidation {
  std::uint64_t error_count = 0;
  std::uint64_t warning_count = 0;
  std::vector<ValidationError> errors;
  std::vector<ValidationWarning> warnings;
};

struct ExplainMetadata {
  std::string dialect;
  std::uint64_t plan_node_count = 0;
  std::uint64_t analysis_time_ms = 0;
};

struct ExplainResponse {
  bool valid = false;
  std::optional<ExplainResult> explanation;  // present only when `valid`
  ExplainValidation validation;
  ExplainMetadata metadata;
};

// Validates `sql` against `schema` and explains its plan. Never fails: validation problems are
// carried in the response.
ExplainResponse explain_query(std::string_view sql, const SchemaDefinition& schema);

// The parts of the explanation, each a pure function of the plan or of the records before it.
std::uint64_t count_plan_nodes(const planner::LogicalPlan& plan);
std::vector<PlanStep> build_plan_steps(const planner::LogicalPlan& plan);
PlanLineage build_plan_lineage(const planner::LogicalPlan& plan);
CostSignals compute_cost_signals(const std::vector<PlanStep>& steps, const PlanLineage& lineage);
std::vector<ExplainSuggestion> build_explain_suggestions(const CostSignals& signals,
                                                         const std::vector<PlanStep>& steps);
std::string build_explain_summary(const PlanLineage& lineage, const CostSignals& signals);

// The planner's join type as the explanation names it (left mark reads as inner).
PlanJoinType explain_join_type(planner::JoinType type);

// Kind and enumeration names as written in JSON ("table_scan", "left_semi", "moderate", ...).
std::string_view plan_operation_type(const PlanOperation& operation);
std::string_view plan_join_type_name(PlanJoinType type);
std::string_view complexity_level_name(ComplexityLevel level);
std::string_view risk_severity_name(RiskSeverity severity);
std::string_view explain_suggestion_kind_name(ExplainSuggestionKind kind);
std::string_view suggestion_priority_name(SuggestionPriority priority);

// Each record written as a stream (see RecordWriter); the serialize_ forms give its JSON value.
void write_plan_step(RecordWriter& writer, const PlanStep& step);
void write_cost_signals(RecordWriter& writer, const CostSignals& signals);
void write_explain_result(RecordWriter& writer, const ExplainResult& result);
void write_explain_response(RecordWriter& writer, const ExplainResponse& response);
nlohmann::json serialize_plan_step(const PlanStep& step);
nlohmann::json serialize_cost_signals(const CostSignals& signals);
nlohmann::json serialize_explain_result(const ExplainResult& result);
// The keys valid, explanation (only when present), validation and metadata.
nlohmann::json serialize_explain_response(const ExplainResponse& response);

}  // namespace quenlith
