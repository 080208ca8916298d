// A default-built node of every kind goes through the bottom-up transform without a crash. Apart
// from the other walk tests: building every record is most of a compile.
#include <gtest/gtest.h>

#include <vector>

#include "ast/clauses.h"
#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/dml.h"
#include "ast/from.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/query.h"
#include "ast/util.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace walk_every_kind_test {

using ast::Expression;
using ast::Kind;

template <Kind K>
Expression default_node() {
  return Expression::emplace<K>();
}

// One builder per kind, called in a loop: the node construction is instantiated once per kind
// and the list grows in one place.
constexpr Expression (*kDefaultNodes[])() = {
#define AST_KIND(V, R, G) &default_node<Kind::V>,
#include "ast/kinds.def"
#undef AST_KIND
};

TEST(TransformRecursive, EveryKind) {
  std::vector<Expression> nodes;
  for (auto build : kDefaultNodes) nodes.push_back(build());
  ASSERT_EQ(nodes.size(), ast::kKindCount);
  TransformFn identity = [](Expression e) -> Result<Expression> { return e; };
  for (Expression& node : nodes) {
    const Kind kind = node.kind();
    auto out = transform_recursive(std::move(node), identity);
    ASSERT_TRUE(out) << ast::kind_name(kind);
    EXPECT_EQ(out->kind(), kind);
  }
}

}  // namespace walk_every_kind_test
}  // namespace tessoran
