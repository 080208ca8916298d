// The plan walk: children first, one numbered step per explained node; and the lineage walk.
#include <atomic>
#include <charconv>
#include <set>
#include <span>

#include "quenlith/explainer/explainer.h"
#include "quenlith/explainer/plan_facts.h"

namespace quenlith {

using planner::Expr;
using planner::ExprKind;
using planner::ExprRef;
using planner::LogicalPlan;
using planner::PlanKind;

namespace {

std::vector<std::string> texts_of(std::span<const ExprRef> exprs) {
  std::vector<std::string> out;
  out.reserve(exprs.size());
  for (const auto& e : exprs) out.push_back(planner::to_string(*e));
  return out;
}

// Subquery plans of EXISTS, IN (subquery) and scalar subqueries reached through aliases, binary
// operands, NOT, CASE, casts and the tested side of IN; other kinds end the descent. Walked with
// an explicit stack in operand order, since operator chains nest one level per operand.
void collect_subqueries(const Expr& root, std::vector<const LogicalPlan*>& out) {
  struct Item {
    const Expr* expr;          // an expression still to search
    const LogicalPlan* found;  // or a plan to list once what was pushed above it is done
  };
  std::vector<Item> stack{{&root, nullptr}};
  auto push_reversed = [&](std::span<const ExprRef> args) {
    for (auto it = args.rbegin(); it != args.rend(); ++it) stack.push_back({it->get(), nullptr});
  };
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    if (item.found) {
      out.push_back(item.found);
      continue;
    }
    const Expr& e = *item.expr;
    switch (e.kind) {
      case ExprKind::Alias:
      case ExprKind::BinaryExpr:
      case ExprKind::Not:
      case ExprKind::Case:
      case ExprKind::Cast:
      case ExprKind::TryCast: push_reversed(e.args); break;
      case ExprKind::InSubquery:
        if (e.subquery) stack.push_back({nullptr, e.subquery.get()});
        if (!e.args.empty()) stack.push_back({e.args[0].get(), nullptr});
        break;
      case ExprKind::Exists:
      case ExprKind::ScalarSubquery:
        if (e.subquery) out.push_back(e.subquery.get());
        break;
      default: break;
    }
  }
}

// The value of an integer literal that fits an unsigned count; nothing for anything else.
std::optional<std::uint64_t> integer_literal(const ExprRef& e) {
  if (!e || e->kind != ExprKind::Literal || !e->type.is_integer()) return std::nullopt;
  std::uint64_t value = 0;
  const auto& text = e->name;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Children are walked before their node, each node's steps after theirs; a subquery alias
// wraps its input's steps in one step. An explicit stack of frames, since plans nest one level
// per CTE or derived table.
class StepWalk {
 public:
  std::vector<PlanStep> walk(const LogicalPlan& root) {
    std::vector<Frame> stack;
    stack.push_back(frame_of(root));
    while (true) {
      Frame& top = stack.back();
      if (top.next < top.children.size()) {
        const LogicalPlan* child = top.children[top.next++];
        stack.push_back(frame_of(*child));
        continue;
      }
      std::vector<PlanStep> done = finish(top);
      stack.pop_back();
      if (stack.empty()) return done;
      append(stack.back().steps, std::move(done));
    }
  }

 private:
  struct Frame {
    const LogicalPlan* node;
    std::vector<const LogicalPlan*> children;  // walked in this order
    std::size_t next = 0;
    std::vector<PlanStep> steps;  // of the children walked so far
  };

  static Frame frame_of(const LogicalPlan& node) {
    Frame frame{&node, {}, 0, {}};
    if (node.kind() == PlanKind::SubqueryAlias) {
      frame.children.push_back(node.inputs()[0].get());
      return frame;
    }
    for (const auto& input : node.inputs()) frame.children.push_back(input.get());
    if (node.kind() == PlanKind::Projection) {
      for (const auto& e : node.expr()) collect_subqueries(*e, frame.children);
    } else if (node.kind() == PlanKind::Filter) {
      collect_subqueries(*node.predicate(), frame.children);
    }
    return frame;
  }

  std::vector<PlanStep> finish(Frame& frame) {
    const LogicalPlan& node = *frame.node;
    if (node.kind() == PlanKind::Join) {
      frame.steps.push_back(make(join_step(node)));
    } else if (node.kind() == PlanKind::SubqueryAlias) {
      PlanOperation::Subquery sub{table_part(node.alias()), std::move(frame.steps)};
      frame.steps.clear();
      frame.steps.push_back(make(std::move(sub)));
    } else if (auto op = own_operation(node)) {
      frame.steps.push_back(make(std::move(*op)));
    }
    return std::move(frame.steps);
  }

  // A node's first child hands its list over whole, so a chain of single inputs costs no copies.
  static void append(std::vector<PlanStep>& to, std::vector<PlanStep> from) {
    if (to.empty()) {
      to = std::move(from);
      return;
    }
    // Grown geometrically: a join appends its right side's few steps to its left side's many.
    for (auto& s : from) to.push_back(std::move(s));
  }

  template <typename Op>
  PlanStep make(Op op) {
    return PlanStep{counter_.fetch_add(1) + 1, PlanOperation{std::move(op)}};
  }

  PlanOperation::Join join_step(const LogicalPlan& node);
  static std::optional<PlanOperation> own_operation(const LogicalPlan& node);

  std::atomic<std::uint64_t> counter_{0};
  FirstNames side_names_ = plan_side_names();
};

std::string join_condition(const LogicalPlan& node) {
  std::string out;
  for (const auto& [l, r] : node.on()) {
    if (!out.empty()) out += " AND ";
    out += planner::to_string(*l) + " = " + planner::to_string(*r);
  }
  if (node.filter()) {
    if (!out.empty()) out += " AND ";
    out += planner::to_string(*node.filter());
  }
  return out.empty() ? "no condition" : out;
}

PlanOperation::Join StepWalk::join_step(const LogicalPlan& node) {
  return {explain_join_type(node.join_type()),
          side_names_.of(*node.inputs()[0]).value_or("left_input"),
          side_names_.of(*node.inputs()[1]).value_or("right_input"), join_condition(node)};
}

PlanOperation::Window window_step(const LogicalPlan& node) {
  PlanOperation::Window step;
  for (const auto& e : node.window_expr()) step.function = planner::to_string(*e);
  for (const auto& e : node.window_expr()) {
    if (e->kind != ExprKind::WindowFunction) continue;
    step.function = planner::to_string(*e);
    step.partition_by = texts_of(e->partition_by());
    for (const auto& key : e->order_by()) step.order_by.push_back(planner::to_string(*key.expr));
    break;
  }
  return step;
}

std::optional<PlanOperation> StepWalk::own_operation(const LogicalPlan& node) {
  switch (node.kind()) {
    case PlanKind::Projection:
      return PlanOperation{PlanOperation::Projection{texts_of(node.expr())}};
    case PlanKind::Filter:
      return PlanOperation{PlanOperation::Filter{planner::to_string(*node.predicate())}};
    case PlanKind::Window: return PlanOperation{window_step(node)};
    case PlanKind::Aggregate:
      return PlanOperation{
          PlanOperation::Aggregate{texts_of(node.group_expr()), texts_of(node.aggr_expr())}};
    case PlanKind::Sort: {
      PlanOperation::Sort sort;
      for (const auto& key : node.sort_expr()) {
        sort.order_by.push_back({planner::to_string(*key.expr), key.asc, key.nulls_first});
      }
      return PlanOperation{std::move(sort)};
    }
    case PlanKind::Union: return PlanOperation{PlanOperation::Union{true, node.inputs().size()}};
    case PlanKind::TableScan: {
      PlanOperation::TableScan scan{table_part(node.table_name()), {}, {}};
      for (const auto& f : node.schema().fields()) scan.columns_read.push_back(f.field.name);
      return PlanOperation{std::move(scan)};
    }
    case PlanKind::EmptyRelation: return PlanOperation{PlanOperation::EmptyRelation{}};
    case PlanKind::Limit:
      return PlanOperation{
          PlanOperation::Limit{integer_literal(node.fetch()), integer_literal(node.skip())}};
    case PlanKind::Distinct: return PlanOperation{PlanOperation::Distinct{}};
    default: return std::nullopt;
  }
}

// Tables, columns read and join edges in pre-order: a node, then each input in order.
void lineage_walk(const LogicalPlan& root, PlanLineage& lineage) {
  std::set<std::pair<std::string, std::string>> seen;
  FirstNames names = plan_side_names();
  for_each_plan_node(root, [&](const LogicalPlan& node) {
    if (node.kind() == PlanKind::TableScan) {
      const std::string& table = table_part(node.table_name());
      if (std::find(lineage.tables.begin(), lineage.tables.end(), table) == lineage.tables.end())
        lineage.tables.push_back(table);
      for (const auto& f : node.schema().fields())
        if (seen.emplace(table, f.field.name).second)
          lineage.columns_read.push_back({table, f.field.name});
    } else if (node.kind() == PlanKind::Join) {
      JoinEdge edge{names.of(*node.inputs()[0]).value_or("left_input"),
                    names.of(*node.inputs()[1]).value_or("right_input"),
                    explain_join_type(node.join_type()),
                    {}};
      for (const auto& [l, r] : node.on())
        edge.on_columns.emplace_back(planner::to_string(*l), planner::to_string(*r));
      lineage.join_graph.push_back(std::move(edge));
    }
  });
}

}  // namespace

PlanJoinType explain_join_type(planner::JoinType type) {
  using planner::JoinType;
  switch (type) {
    case JoinType::Left: return PlanJoinType::left;
    case JoinType::Right: return PlanJoinType::right;
    case JoinType::Full: return PlanJoinType::full;
    case JoinType::LeftSemi: return PlanJoinType::left_semi;
    case JoinType::RightSemi: return PlanJoinType::right_semi;
    case JoinType::LeftAnti: return PlanJoinType::left_anti;
    case JoinType::RightAnti: return PlanJoinType::right_anti;
    case JoinType::Inner:
    case JoinType::LeftMark: return PlanJoinType::inner;
  }
  return PlanJoinType::inner;
}

std::uint64_t count_plan_nodes(const LogicalPlan& plan) {
  std::uint64_t count = 0;
  for_each_plan_node(plan, [&](const LogicalPlan&) { ++count; });
  return count;
}

std::vector<PlanStep> build_plan_steps(const LogicalPlan& plan) { return StepWalk().walk(plan); }

PlanStepList::~PlanStepList() {
  // Nested lists are moved out into a work list first, so each is destroyed holding only empty
  // ones.
  std::vector<std::vector<PlanStep>> pending;
  auto take_nested = [&](std::vector<PlanStep>& steps) {
    for (PlanStep& s : steps)
      if (auto* sub = std::get_if<PlanOperation::Subquery>(&s.operation.value);
          sub && !sub->inner_steps.empty())
        pending.push_back(std::move(static_cast<std::vector<PlanStep>&>(sub->inner_steps)));
  };
  take_nested(*this);
  while (!pending.empty()) {
    std::vector<PlanStep> steps = std::move(pending.back());
    pending.pop_back();
    take_nested(steps);
  }
}

PlanLineage build_plan_lineage(const LogicalPlan& plan) {
  PlanLineage lineage;
  lineage_walk(plan, lineage);
  for (const auto& f : plan.schema().fields()) {
    OutputColumnSource source;
    if (f.qualifier) {
      source.value = OutputColumnSource::DirectRef{table_part(*f.qualifier), f.field.name};
    } else {
      source.value = OutputColumnSource::Expression{f.field.name};
    }
    lineage.columns_output.push_back({f.field.name, std::move(source)});
  }
  return lineage;
}

}  // namespace quenlith
