// Semi and anti joins as EXISTS: each becomes a correlated [NOT] EXISTS (SELECT 1 FROM source
// WHERE on) added to the statement's WHERE.
#include <algorithm>

#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;

namespace {

bool is_anti(const ast::Join& join) {
  return join.kind == JoinKind::Anti || join.kind == JoinKind::LeftAnti;
}

// A join without ON (USING, say) has no condition to move: it stays as written rather than being
// dropped, which would lose its filter.
bool becomes_exists(const ast::Join& join) {
  return (join.kind == JoinKind::Semi || join.kind == JoinKind::LeftSemi || is_anti(join)) &&
         join.on;
}

}  // namespace

Result<Expression> rewrite_semi_anti_joins_as_exists(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  if (!select || std::ranges::none_of(select->joins, becomes_exists)) return statement;
  std::vector<ast::Join> kept;
  ast::OptExpr conditions;
  for (ast::Join& join : select->joins) {
    if (!becomes_exists(join)) {
      kept.push_back(std::move(join));
      continue;
    }
    const bool anti = is_anti(join);
    std::vector<Expression> projection;
    projection.push_back(nodes::number("1"));
    std::vector<Expression> sources;
    sources.push_back(std::move(join.this_));
    Expression exists = nodes::exists(
        nodes::select(std::move(projection), std::move(sources), join.on.take()), anti);
    conditions = conditions ? nodes::binary(Kind::And, conditions.take(), std::move(exists))
                            : std::move(exists);
  }
  select->joins = std::move(kept);
  if (conditions) nodes::and_into(select->where_clause, conditions.take());
  return statement;
}

}  // namespace tessoran::transforms
