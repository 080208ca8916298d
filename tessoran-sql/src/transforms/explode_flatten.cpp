// Snowflake FLATTEN alignment: each LATERAL FLATTEN inside a projection becomes an element
// reference aligned on position, and the SELECT gains a position series and a FLATTEN of the
// array as CROSS JOIN sources, paired by a WHERE condition. Arrays of different lengths then
// line up row by row, the shorter ones giving NULL.
#include <functional>
#include <string>

#include "ast/from.h"
#include "generator/text_case.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"
#include "transforms/walk.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

// Clones the array, since one input goes into several places of the new SELECT.
Expression input_argument(const Expression& array) {
  return Expression::make<Kind::NamedArgument>(
      ast::NamedArgument{.name = nodes::name("INPUT"), .value = array.clone()});
}

Expression call(std::string_view name, Expression arg) {
  std::vector<Expression> args;
  args.push_back(std::move(arg));
  return nodes::function(name, std::move(args));
}

// The per-node step: rewrites a LATERAL FLATTEN and keeps the first input it meets.
struct FlattenStep {
  // The caller's slot, fresh for each projection; the step fills it once at most.
  ast::OptExpr& captured;

  Result<Expression> operator()(Expression node) const {
    auto* lateral = node.try_get<Kind::Lateral>();
    if (!lateral) return node;
    auto* flatten = lateral->this_.try_get<Kind::Function>();
    if (!flatten || flatten->args.empty() || !gen::iequals(flatten->name, "flatten")) return node;
    // The first argument stands in until one named INPUT is met: for `FLATTEN(OUTER => TRUE, INPUT
    // => a)` the search starts at the OUTER argument and ends on `a`.
    const Expression* input = &flatten->args[0];
    for (const Expression& arg : flatten->args) {
      const auto* named = arg.try_get<Kind::NamedArgument>();
      if (named && gen::iequals(named->name.name, "input")) {
        input = &named->value;
        break;
      }
    }
    // The clone has to come before `lateral->this_` is replaced below, because `input` points into
    // the call that this destroys. Later FLATTENs of the same projection leave the first input in
    // place.
    if (!captured) captured = input->clone();
    std::vector<Expression> args;
    // Builds `IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL)`. The names are fixed here and must
    // agree with those `names_of(1)` returns.
    args.push_back(nodes::binary(Kind::Eq, Expression::qualified_column("_u", "pos"),
                                 Expression::qualified_column("_u_2", "pos_2")));
    args.push_back(Expression::qualified_column("_u_2", "entity"));
    args.push_back(Expression::make<Kind::Null>({}));
    lateral->this_ = nodes::function("IFF", std::move(args));
    // The defaults are the six FLATTEN output columns in Snowflake's order; aliases already
    // written are kept.
    if (lateral->column_aliases.empty()) {
      lateral->column_aliases = {"SEQ", "KEY", "PATH", "INDEX", "VALUE", "THIS"};
    }
    return node;
  }
};

struct InputNames {
  std::string series_column, series_source, array_source, array_position, array_element;
};

// The first array has names of its own; from the second on they are numbered. For k = 2, j is 3,
// giving `pos_2`, `_u_3`, `_u_4`, `pos_2_2` and `entity_2`. `pos_2` also names the first array's
// position, so conditions qualify columns with their source.
InputNames names_of(unsigned k) {
  if (k == 1) return {"pos", "_u", "_u_2", "pos_2", "entity"};
  const unsigned j = 2 * k - 1;
  std::string series = "pos_" + std::to_string(k);
  return {series, "_u_" + std::to_string(j), "_u_" + std::to_string(j + 1), series + "_2",
          "entity_" + std::to_string(k)};
}

ast::Join cross_join(Expression source, const std::string& alias,
                     std::initializer_list<std::string_view> columns) {
  ast::Alias named{.this_ = call("TABLE", std::move(source)), .alias = nodes::name(alias)};
  for (std::string_view c : columns) named.column_aliases.push_back(nodes::name(c));
  return ast::Join{.this_ = Expression::make<Kind::Alias>(std::move(named)),
                   .kind = ast::JoinKind::Cross};
}

// ARRAY_SIZE(INPUT => x) - 1, in parentheses.
Expression last_index(const Expression& array) {
  return nodes::paren(
      nodes::binary(Kind::Sub, call("ARRAY_SIZE", input_argument(array)), nodes::number("1")));
}

void add_alignment(ast::Select& select, const Expression& array, const InputNames& n) {
  // FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => x)) - 1) + 1))
  std::vector<Expression> range_args;
  range_args.push_back(nodes::number("0"));
  // ARRAY_GENERATE_RANGE leaves out its end, so an array of 3 gives the end (3 - 1) + 1 = 3 and
  // the positions 0, 1, 2.
  range_args.push_back(nodes::binary(
      Kind::Add,
      nodes::paren(nodes::binary(Kind::Sub,
                                 call("GREATEST", call("ARRAY_SIZE", input_argument(array))),
                                 nodes::number("1"))),
      nodes::number("1")));
  Expression range = nodes::function("ARRAY_GENERATE_RANGE", std::move(range_args));
  Expression series =
      call("FLATTEN", Expression::make<Kind::NamedArgument>(ast::NamedArgument{
                          .name = nodes::name("INPUT"), .value = std::move(range)}));
  // FLATTEN's columns are renamed by place. In the series the fifth, the value, is the position;
  // in the array's own FLATTEN the fourth, the index, is the position and the fifth the element.
  select.joins.push_back(cross_join(std::move(series), n.series_source,
                                    {"seq", "key", "path", "index", n.series_column, "this"}));
  select.joins.push_back(
      cross_join(call("FLATTEN", input_argument(array)), n.array_source,
                 {"seq", "key", "path", n.array_position, n.array_element, "this"}));

  auto series_pos = [&] { return Expression::qualified_column(n.series_source, n.series_column); };
  auto array_pos = [&] { return Expression::qualified_column(n.array_source, n.array_position); };
  // Past the array's end a series position is paired with the last element's row alone: with a
  // last index of 1, position 2 keeps array position 1. The positions then differ, which is the
  // case where the step's IFF gives NULL.
  Expression condition =
      nodes::binary(Kind::Or, nodes::binary(Kind::Eq, series_pos(), array_pos()),
                    nodes::paren(nodes::binary(
                        Kind::And, nodes::binary(Kind::Gt, series_pos(), last_index(array)),
                        nodes::binary(Kind::Eq, array_pos(), last_index(array)))));
  nodes::and_into(select.where_clause, std::move(condition));
}

}  // namespace

Result<Expression> explode_to_flatten(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select) return statement;
  static constexpr Kind kStepped[] = {Kind::Lateral};
  static constexpr KindSet kSteppedKinds = kind_set(kStepped);
  std::vector<Expression> inputs;
  for (Expression& projection : select->expressions) {
    ast::OptExpr captured;
    FlattenStep step{captured};
    const TransformFn fn = std::ref(step);
    // The step never fails: lenient lists need no backups.
    Walker<const TransformFn> walker(fn, /*step_can_fail=*/false, /*offer_built_nodes=*/false,
                                     kSteppedKinds.data());
    Result<Expression> rebuilt = walker.walk(std::move(projection));
    if (!rebuilt) return std::unexpected(std::move(rebuilt).error());
    projection = std::move(*rebuilt);
    if (captured) inputs.push_back(captured.take());
  }
  // Numbering starts at 1, as `names_of` expects; 0 would wrap around in its unsigned arithmetic.
  for (unsigned k = 1; k <= inputs.size(); ++k) {
    add_alignment(*select, inputs[k - 1], names_of(k));
  }
  return statement;
}

}  // namespace tessoran::transforms
