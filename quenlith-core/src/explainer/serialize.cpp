// JSON forms of the explanation records and the names of their enumerations.
#include "quenlith/explainer/explainer.h"

namespace quenlith {

using nlohmann::json;

std::string_view plan_join_type_name(PlanJoinType type) {
  static constexpr std::string_view kNames[] = {"inner",     "left",       "right",
                                                "full",      "cross",      "left_semi",
                                                "left_anti", "right_semi", "right_anti"};
  return kNames[static_cast<int>(type)];
}

std::string_view complexity_level_name(ComplexityLevel level) {
  static constexpr std::string_view kNames[] = {"low", "moderate", "high", "extreme"};
  return kNames[static_cast<int>(level)];
}

std::string_view risk_severity_name(RiskSeverity severity) {
  static constexpr std::string_view kNames[] = {"info", "warning", "critical"};
  return kNames[static_cast<int>(severity)];
}

std::string_view explain_suggestion_kind_name(ExplainSuggestionKind kind) {
  static constexpr std::string_view kNames[] = {"add_filter", "add_limit", "avoid_cross_join",
                                                "remove_select_star", "remove_redundant_distinct"};
  return kNames[static_cast<int>(kind)];
}

std::string_view suggestion_priority_name(SuggestionPriority priority) {
  static constexpr std::string_view kNames[] = {"low", "medium", "high"};
  return kNames[static_cast<int>(priority)];
}

std::string_view plan_operation_type(const PlanOperation& operation) {
  static constexpr std::string_view kNames[] = {
      "table_scan", "join",   "filter",   "aggregate", "sort",     "limit",
      "projection", "window", "subquery", "union",     "distinct", "empty_relation"};
  return kNames[operation.value.index()];
}

namespace {

json operation_json(const PlanOperation& operation) {
  json out = json::object();
  out["type"] = plan_operation_type(operation);
  std::visit(
      [&](const auto& op) {
        using Op = std::decay_t<decltype(op)>;
        if constexpr (std::is_same_v<Op, PlanOperation::TableScan>) {
          out["table"] = op.table;
          out["columns_read"] = op.columns_read;
          out["filters"] = op.filters;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Join>) {
          out["join_type"] = plan_join_type_name(op.join_type);
          out["left"] = op.left;
          out["right"] = op.right;
          out["condition"] = op.condition;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Filter>) {
          out["predicate"] = op.predicate;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Aggregate>) {
          out["group_by"] = op.group_by;
          out["functions"] = op.functions;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Sort>) {
          json keys = json::array();
          for (const auto& k : op.order_by) {
            keys.push_back({{"column", k.column},
                            {"direction", k.ascending ? "asc" : "desc"},
                            {"nulls_first", k.nulls_first}});
          }
          out["order_by"] = std::move(keys);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Limit>) {
          if (op.limit) out["limit"] = *op.limit;
          if (op.offset) out["offset"] = *op.offset;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Projection>) {
          out["columns"] = op.columns;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Window>) {
          out["function"] = op.function;
          out["partition_by"] = op.partition_by;
          out["order_by"] = op.order_by;
        } else if constexpr (std::is_same_v<Op, PlanOperation::Subquery>) {
          out["alias"] = op.alias;
          json inner = json::array();
          for (const auto& s : op.inner_steps) inner.push_back(serialize_plan_step(s));
          out["inner_steps"] = std::move(inner);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Union>) {
          out["all"] = op.all;
          out["branches"] = op.branches;
        }
      },
      operation.value);
  return out;
}

json lineage_json(const PlanLineage& lineage) {
  json columns_read = json::array();
  for (const auto& c : lineage.columns_read)
    columns_read.push_back({{"table", c.table}, {"column", c.column}});
  json columns_output = json::array();
  for (const auto& c : lineage.columns_output) {
    json source;
    if (auto* direct = std::get_if<OutputColumnSource::DirectRef>(&c.source.value)) {
      source = {{"type", "direct_ref"}, {"table", direct->table}, {"column", direct->column}};
    } else {
      source = {{"type", "expression"},
                {"expr", std::get<OutputColumnSource::Expression>(c.source.value).expr}};
    }
    columns_output.push_back({{"alias", c.alias}, {"source", std::move(source)}});
  }
  json join_graph = json::array();
  for (const auto& e : lineage.join_graph) {
    json on = json::array();
    for (const auto& [l, r] : e.on_columns) on.push_back(json::array({l, r}));
    join_graph.push_back({{"left_table", e.left_table},
                          {"right_table", e.right_table},
                          {"join_type", plan_join_type_name(e.join_type)},
                          {"on_columns", std::move(on)}});
  }
  return {{"tables", lineage.tables},
          {"columns_read", std::move(columns_read)},
          {"columns_output", std::move(columns_output)},
          {"join_graph", std::move(join_graph)}};
}

}  // namespace

json serialize_plan_step(const PlanStep& step) {
  return {{"step", step.step}, {"operation", operation_json(step.operation)}};
}

json serialize_cost_signals(const CostSignals& c) {
  json flags = json::array();
  for (const auto& f : c.risk_flags) {
    flags.push_back(
        {{"severity", risk_severity_name(f.severity)}, {"flag", f.flag}, {"detail", f.detail}});
  }
  return {{"complexity", complexity_level_name(c.complexity)},
          {"complexity_score", c.complexity_score},
          {"join_count", c.join_count},
          {"has_aggregation", c.has_aggregation},
          {"has_subquery", c.has_subquery},
          {"has_window_function", c.has_window_function},
          {"has_limit", c.has_limit},
          {"has_cross_join", c.has_cross_join},
          {"uses_select_star", c.uses_select_star},
          {"has_distinct", c.has_distinct},
          {"has_union", c.has_union},
          {"table_count", c.table_count},
          {"filter_count", c.filter_count},
          {"unfiltered_scans", c.unfiltered_scans},
          {"risk_flags", std::move(flags)}};
}

json serialize_explain_result(const ExplainResult& result) {
  json steps = json::array();
  for (const auto& s : result.plan_steps) steps.push_back(serialize_plan_step(s));
  json suggestions = json::array();
  for (const auto& s : result.suggestions) {
    suggestions.push_back({{"kind", explain_suggestion_kind_name(s.kind)},
                           {"message", s.message},
                           {"priority", suggestion_priority_name(s.priority)}});
  }
  return {{"summary", result.summary},
          {"plan_steps", std::move(steps)},
          {"lineage", lineage_json(result.lineage)},
          {"cost_signals", serialize_cost_signals(result.cost_signals)},
          {"suggestions", std::move(suggestions)}};
}

json serialize_explain_response(const ExplainResponse& response) {
  json errors = json::array();
  for (const auto& e : response.validation.errors) errors.push_back(serialize_validation_error(e));
  json warnings = json::array();
  for (const auto& w : response.validation.warnings)
    warnings.push_back(serialize_validation_warning(w));
  json out = json::object();
  out["valid"] = response.valid;
  if (response.explanation) out["explanation"] = serialize_explain_result(*response.explanation);
  out["validation"] = {{"error_count", response.validation.error_count},
                       {"warning_count", response.validation.warning_count},
                       {"errors", std::move(errors)},
                       {"warnings", std::move(warnings)}};
  out["metadata"] = {{"dialect", response.metadata.dialect},
                     {"plan_node_count", response.metadata.plan_node_count},
                     {"analysis_time_ms", response.metadata.analysis_time_ms}};
  return out;
}

}  // namespace quenlith
