// The explanation records as written (their JSON form and the add-on's values come from one
// description) and the names of their enumerations.
#include "quenlith/common/json_record_writer.h"
#include "quenlith/explainer/explainer.h"

namespace quenlith {

using nlohmann::json;

// The enumerator's value is the index, so the names must stay in the order of the enum's values,
// and a new enumerator needs its name at the matching place here. The same holds for the other
// enum name tables below.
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

// Indexed by the position of the held alternative in the variant, so this table follows the
// variant's type list: reordering the alternatives there without reordering the names here would
// label steps wrongly.
std::string_view plan_operation_type(const PlanOperation& operation) {
  static constexpr std::string_view kNames[] = {
      "table_scan", "join",   "filter",   "aggregate", "sort",     "limit",
      "projection", "window", "subquery", "union",     "distinct", "empty_relation"};
  return kNames[operation.value.index()];
}

namespace {

// Every kind but subquery, whose inner steps write_plan_step writes.
void write_operation(RecordWriter& w, const PlanOperation& operation) {
  w.begin_object();
  w.field("type", plan_operation_type(operation));
  // Alternatives with no branch here, such as Distinct and EmptyRelation, have no details to write
  // and come out as an object with only its type.
  std::visit(
      [&](const auto& op) {
        using Op = std::decay_t<decltype(op)>;
        if constexpr (std::is_same_v<Op, PlanOperation::TableScan>) {
          w.field("table", op.table);
          w.key("columns_read");
          w.text_list(op.columns_read);
          w.key("filters");
          w.text_list(op.filters);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Join>) {
          w.field("join_type", plan_join_type_name(op.join_type));
          w.field("left", op.left);
          w.field("right", op.right);
          w.field("condition", op.condition);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Filter>) {
          w.field("predicate", op.predicate);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Aggregate>) {
          w.key("group_by");
          w.text_list(op.group_by);
          w.key("functions");
          w.text_list(op.functions);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Sort>) {
          w.key("order_by");
          // The writer is given the array's length before its items, so the loop has to write
          // exactly that many.
          w.begin_array(op.order_by.size());
          for (const ExplainSortKey& k : op.order_by) {
            w.begin_object();
            w.field("column", k.column);
            w.field("direction", k.ascending ? "asc" : "desc");
            w.field("nulls_first", k.nulls_first);
            w.end_object();
          }
          w.end_array();
        } else if constexpr (std::is_same_v<Op, PlanOperation::Limit>) {
          // An absent value is left out, not written as null. LIMIT 10 with no offset gives only
          // type and limit; a limit that is not an integer literal is absent too, since the plan
          // walk records nothing for it.
          if (op.limit) w.field("limit", *op.limit);
          if (op.offset) w.field("offset", *op.offset);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Projection>) {
          w.key("columns");
          w.text_list(op.columns);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Window>) {
          w.field("function", op.function);
          w.key("partition_by");
          w.text_list(op.partition_by);
          w.key("order_by");
          w.text_list(op.order_by);
        } else if constexpr (std::is_same_v<Op, PlanOperation::Union>) {
          w.field("all", op.all);
          w.field("branches", op.branches);
        }
      },
      operation.value);
  w.end_object();
}

void write_lineage(RecordWriter& w, const PlanLineage& lineage) {
  w.begin_object();
  w.key("tables");
  w.text_list(lineage.tables);
  w.key("columns_read");
  w.begin_array(lineage.columns_read.size());
  for (const PlanColumnRef& c : lineage.columns_read) {
    w.begin_object();
    w.field("table", c.table);
    w.field("column", c.column);
    w.end_object();
  }
  w.end_array();
  w.key("columns_output");
  w.begin_array(lineage.columns_output.size());
  for (const OutputColumn& c : lineage.columns_output) {
    w.begin_object();
    w.field("alias", c.alias);
    w.key("source");
    w.begin_object();
    // The type field tells a reader which other fields follow. An output column with a qualifier,
    // say orders.id, gives direct_ref with table orders and column id; one without gives
    // expression, with its text in expr. The else branch relies on there being just these two
    // alternatives, as std::get would throw on a third.
    if (const auto* direct = std::get_if<OutputColumnSource::DirectRef>(&c.source.value)) {
      w.field("type", "direct_ref");
      w.field("table", direct->table);
      w.field("column", direct->column);
    } else {
      w.field("type", "expression");
      w.field("expr", std::get<OutputColumnSource::Expression>(c.source.value).expr);
    }
    w.end_object();
    w.end_object();
  }
  w.end_array();
  w.key("join_graph");
  w.begin_array(lineage.join_graph.size());
  for (const JoinEdge& e : lineage.join_graph) {
    w.begin_object();
    w.field("left_table", e.left_table);
    w.field("right_table", e.right_table);
    w.field("join_type", plan_join_type_name(e.join_type));
    w.key("on_columns");
    w.begin_array(e.on_columns.size());
    for (const auto& [left, right] : e.on_columns) {
      // Each equality is a two-item array, left side first, so a join on a.id = b.a_id gives one
      // pair. A join with no such keys gets an empty on_columns; conditions beyond the equalities
      // appear only in the join step's condition text.
      w.begin_array(2);
      w.text(left);
      w.text(right);
      w.end_array();
    }
    w.end_array();
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

}  // namespace

// Subquery steps nest one level per CTE or derived table: the open lists of inner steps are kept
// on an explicit stack.
void write_plan_step(RecordWriter& w, const PlanStep& root) {
  // Each entry is an inner list and the index of its next step, and stands for three containers
  // still open in the writer: the step, its operation and the inner_steps array.
  std::vector<std::pair<const PlanStepList*, std::size_t>> open;
  const PlanStep* step = &root;
  while (true) {
    // A set step is written now; a null one means carry on in the innermost open list.
    if (step != nullptr) {
      w.begin_object();
      // The plan walk numbers a step after its children, so an inner step has a lower number than
      // the subquery around it: scan 1 sits inside subquery 2.
      w.field("step", step->step);
      w.key("operation");
      // Only the opening half is written here; the inner steps follow on later turns, and the
      // three closing calls at the foot of the loop complete it.
      if (const auto* sub = std::get_if<PlanOperation::Subquery>(&step->operation.value)) {
        w.begin_object();
        w.field("type", plan_operation_type(step->operation));
        w.field("alias", sub->alias);
        w.key("inner_steps");
        w.begin_array(sub->inner_steps.size());
        open.emplace_back(&sub->inner_steps, 0);
      } else {
        write_operation(w, step->operation);
        w.end_object();
      }
      // Cleared so that closing a finished list, which starts the next turn without choosing a
      // step, does not write this one again.
      step = nullptr;
    }
    if (open.empty()) return;
    auto& [list, next] = open.back();
    if (next < list->size()) {
      // The index advances inside the stack entry now, because a push to open on the next turn may
      // invalidate these references.
      step = &(*list)[next++];
      continue;
    }
    // The closing calls mirror the opening ones in reverse. An empty inner list arrives here on
    // the same turn it was opened and gives an empty array.
    open.pop_back();
    w.end_array();   // inner_steps
    w.end_object();  // operation
    w.end_object();  // step
  }
}

// No field is conditional, so a reader finds the same keys for every query, false flags and zero
// counts included.
void write_cost_signals(RecordWriter& w, const CostSignals& c) {
  w.begin_object();
  w.field("complexity", complexity_level_name(c.complexity));
  w.field("complexity_score", c.complexity_score);
  w.field("join_count", c.join_count);
  w.field("has_aggregation", c.has_aggregation);
  w.field("has_subquery", c.has_subquery);
  w.field("has_window_function", c.has_window_function);
  w.field("has_limit", c.has_limit);
  w.field("has_cross_join", c.has_cross_join);
  w.field("uses_select_star", c.uses_select_star);
  w.field("has_distinct", c.has_distinct);
  w.field("has_union", c.has_union);
  w.field("table_count", c.table_count);
  w.field("filter_count", c.filter_count);
  w.key("unfiltered_scans");
  w.text_list(c.unfiltered_scans);
  w.key("risk_flags");
  w.begin_array(c.risk_flags.size());
  for (const RiskFlag& f : c.risk_flags) {
    w.begin_object();
    w.field("severity", risk_severity_name(f.severity));
    w.field("flag", f.flag);
    w.field("detail", f.detail);
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

void write_explain_result(RecordWriter& w, const ExplainResult& result) {
  w.begin_object();
  w.field("summary", result.summary);
  w.key("plan_steps");
  w.begin_array(result.plan_steps.size());
  // Loops over the top-level steps only; each call writes whatever is nested inside its step.
  for (const PlanStep& s : result.plan_steps) write_plan_step(w, s);
  w.end_array();
  w.key("lineage");
  write_lineage(w, result.lineage);
  w.key("cost_signals");
  write_cost_signals(w, result.cost_signals);
  w.key("suggestions");
  w.begin_array(result.suggestions.size());
  for (const ExplainSuggestion& s : result.suggestions) {
    w.begin_object();
    w.field("kind", explain_suggestion_kind_name(s.kind));
    w.field("message", s.message);
    w.field("priority", suggestion_priority_name(s.priority));
    w.end_object();
  }
  w.end_array();
  w.end_object();
}

void write_explain_response(RecordWriter& w, const ExplainResponse& response) {
  w.begin_object();
  w.field("valid", response.valid);
  // The explanation key is missing, not null, when the query could not be explained; validation
  // and metadata follow either way.
  if (response.explanation) {
    w.key("explanation");
    write_explain_result(w, *response.explanation);
  }
  w.key("validation");
  w.begin_object();
  // The counts are stored values, whereas the array lengths come from the lists. explain_query
  // sets both from the same lists, and a response built in another way has to keep them equal.
  w.field("error_count", response.validation.error_count);
  w.field("warning_count", response.validation.warning_count);
  w.key("errors");
  w.begin_array(response.validation.errors.size());
  for (const ValidationError& e : response.validation.errors) write_validation_error(w, e);
  w.end_array();
  w.key("warnings");
  w.begin_array(response.validation.warnings.size());
  for (const ValidationWarning& warning : response.validation.warnings)
    write_validation_warning(w, warning);
  w.end_array();
  w.end_object();
  w.key("metadata");
  w.begin_object();
  w.field("dialect", response.metadata.dialect);
  w.field("plan_node_count", response.metadata.plan_node_count);
  w.field("analysis_time_ms", response.metadata.analysis_time_ms);
  w.end_object();
  w.end_object();
}

// The JSON forms, from the same descriptions.
json serialize_plan_step(const PlanStep& step) {
  return record_json([&](RecordWriter& w) { write_plan_step(w, step); });
}
json serialize_cost_signals(const CostSignals& signals) {
  return record_json([&](RecordWriter& w) { write_cost_signals(w, signals); });
}
json serialize_explain_result(const ExplainResult& result) {
  return record_json([&](RecordWriter& w) { write_explain_result(w, result); });
}
// The nested explanation has the same form as serialize_explain_result gives, since both go
// through write_explain_result.
json serialize_explain_response(const ExplainResponse& response) {
  return record_json([&](RecordWriter& w) { write_explain_response(w, response); });
}

}  // namespace quenlith
