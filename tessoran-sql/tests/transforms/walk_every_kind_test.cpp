// A node of every kind goes through the bottom-up transform: default-built without a crash, and
// with every place of its record that holds a node filled, each of those nodes shown to the step
// before the node itself. Apart from the other walk tests: building every record is most of a
// compile.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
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
#include "ast/reflect_impl.h"
#include "ast/tree_check.h"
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

// ---- every child reached ---------------------------------------------------------------------

// The node put in every place that holds one; the step renames it when shown it.
Expression marker() { return Expression::qualified_column("marker", "unseen"); }

bool is_unseen_marker(const Expression& e) {
  const auto* column = e.try_get<Kind::Column>();
  return column && column->name.name == "unseen";
}

// Lists and optional parts are filled this many levels deep (records nest in themselves).
constexpr int kFillDepth = 3;

// Puts a marker in every place of the value that holds a node, with one element in each list
// and each optional part present; an enumeration with data keeps its first alternative, and data
// types are left as they are (the walk shows a cast's type to the step, not its parts).
template <class T>
void fill(T& v, int depth) {
  namespace detail = ast::detail;
  if constexpr (std::is_same_v<T, Expression> || std::is_same_v<T, ast::OptExpr>) {
    v = marker();
  } else if constexpr (detail::kIsString<T> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                       std::is_same_v<T, ast::Literal> || std::is_same_v<T, ast::DataType>) {
  } else if constexpr (detail::IsOptional<T>::value) {
    if (depth >= kFillDepth) return;
    v.emplace();
    fill(*v, depth + 1);
  } else if constexpr (detail::IsOptBox<T>::value) {
    if (depth >= kFillDepth) return;
    v = std::decay_t<decltype(*v)>{};
    fill(*v, depth + 1);
  } else if constexpr (detail::IsVector<T>::value) {
    if (depth >= kFillDepth) return;
    v.emplace_back();
    fill(v.back(), depth + 1);
  } else if constexpr (detail::IsTuple<T>::value) {
    detail::for_each_member(v, [&](auto& m) { fill(m, depth); });
  } else if constexpr (detail::IsBox<T>::value) {
    if (depth < kFillDepth) fill(*v, depth + 1);
  } else if constexpr (detail::VariantRecord<T>) {
    v.visit([&](auto& alt) { fill(alt, depth); });
  } else {
    T::ast_fields([&](std::string_view, auto& field) { fill(field, depth); }, v);
  }
}

template <Kind K>
Expression filled_node() {
  Expression node = Expression::emplace<K>();
  using Record = ast::RecordOf<K>;
  if constexpr (!ast::kFieldless<Record>) fill(*static_cast<Record*>(node.raw()), 0);
  return node;
}

constexpr Expression (*kFilledNodes[])() = {
#define AST_KIND(V, R, G) &filled_node<Kind::V>,
#include "ast/kinds.def"
#undef AST_KIND
};

void count_unseen(Expression& e, int& unseen) {
  if (is_unseen_marker(e)) ++unseen;
  ast::for_each_child(e, [&](Expression& child) { count_unseen(child, unseen); });
}

// Every node a record holds reaches the step once, before the node that holds it. The calls of a
// lateral view and of a WITHIN GROUP are shown only with their holder (a marker in their place
// stays as it was).
TEST(TransformRecursive, EveryChildOfEveryKindReachesTheStep) {
  const std::set<std::string> call_holders = {"Select", "JoinedTable", "WithinGroup"};
  std::vector<std::string> unreached, late;
  for (auto build : kFilledNodes) {
    Expression node = build();
    const std::string kind(ast::kind_name(node.kind()));
    const bool holds_call = call_holders.contains(kind);
    std::set<const void*> shown;
    bool shown_twice = false;
    TransformFn step = [&](Expression e) -> Result<Expression> {
      if (e.is(Kind::Column)) {
        if (!shown.insert(e.raw()).second) {
          shown_twice = true;
          fprintf(stderr, "DUP %s %s\n", kind.c_str(), e.get<Kind::Column>().name.name.c_str());
        }
        if (is_unseen_marker(e)) e.get<Kind::Column>().name.name = "seen";
        return e;
      }
      int unseen_children = 0;
      ast::for_each_child(e,
                          [&](Expression& child) { unseen_children += is_unseen_marker(child); });
      const bool is_holder = holds_call && ast::kind_name(e.kind()) == kind;
      if (unseen_children > (is_holder ? 1 : 0)) late.push_back(kind);
      return e;
    };
    auto out = transform_recursive(std::move(node), step);
    ASSERT_TRUE(out) << kind << ": " << out.error().to_string();
    EXPECT_FALSE(shown_twice) << kind;
    int unseen = 0;
    count_unseen(*out, unseen);
    if (unseen != (holds_call ? 1 : 0)) unreached.push_back(kind);
  }
  EXPECT_EQ(unreached, std::vector<std::string>{});
  EXPECT_EQ(late, std::vector<std::string>{});
}

}  // namespace walk_every_kind_test
}  // namespace tessoran
