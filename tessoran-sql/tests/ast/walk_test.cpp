// Child listing, the depth-first walk and the tree queries built on it.
#include <gtest/gtest.h>

#include "ast/display.h"
#include "ast/dml.h"
#include "ast/func1.h"
#include "ast/queries.h"
#include "ast/query.h"
#include "ast/walk.h"

namespace tessoran::ast {
namespace walk_test {

using Names = std::vector<std::string>;

Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }
Expression table(const char* name) {
  return Expression::make<Kind::Table>(TableRef{.name = Identifier::new_(name)});
}
Expression eq(Expression l, Expression r) {
  return Expression::make<Kind::Eq>(BinaryOp{.left = std::move(l), .right = std::move(r)});
}
// Arguments are taken by value and moved in one at a time by the comma fold. A braced initializer
// list would copy each Expression, as its elements are const.
template <class... E>
std::vector<Expression> list(E... items) {
  std::vector<Expression> v;
  (v.push_back(std::move(items)), ...);
  return v;
}

// The short display of every node the walk yields.
Names walk(const Expression& root) {
  // Every entry is cut to twelve characters, so any table reads "Table(TableR" and any equality
  // "Eq(BinaryOp ". Two tables therefore look alike here, and tests that must tell them apart ask
  // get_table_names.
  Names out;
  DfsIter it(root);
  while (const Expression* n = it.next()) out.push_back(short_text(*n).substr(0, 12));
  return out;
}

// SELECT a, b FROM t WHERE c = 1
Expression simple_select() {
  Select s;
  s.expressions = list(col("a"), col("b"));
  s.from = From{list(table("t"))};
  s.where_clause = Where{eq(col("c"), num("1"))};
  return Expression::make<Kind::Select>(std::move(s));
}

// The seven nodes are the select itself, a, b and t from its lists, then the Eq with c and 1 below
// it. The walk takes lists before single children, so the WHERE subtree comes last although
// child_nodes puts it first.
TEST(Walk, ListsBeforeSingleChildrenLeftBeforeRight) {
  const Expression s = simple_select();
  EXPECT_EQ(walk(s), (Names{"SELECT ...", "a", "b", "Table(TableR", "Eq(BinaryOp ", "c", "1"}));
  EXPECT_EQ(count_nodes(s), 7u);
  EXPECT_EQ(count_nodes(col("x")), 1u);
  EXPECT_EQ(get_column_names(s), (Names{"a", "b", "c"}));

  // children reports single-valued slots only. The projections and the FROM table sit in lists, so
  // WHERE is the one entry.
  std::vector<ChildRef> kids;
  children(s, kids);
  ASSERT_EQ(kids.size(), 1u);
  EXPECT_EQ(kids[0].slot, "where");
  EXPECT_EQ(child_nodes(s).size(), 4u);  // where, then a, b, t
  EXPECT_EQ(child_nodes(s)[0]->kind(), Kind::Eq);
}

TEST(Walk, SkipsOrderByCaseBranchesAndTypedFunctionArguments) {
  Select s;
  // Only the operand is reached: op is among the expected columns, while w, t and e from the
  // branches are not.
  Case c{.operand = col("op")};
  c.whens.emplace_back(col("w"), col("t"));
  c.else_ = col("e");
  s.expressions =
      list(Expression::make<Kind::Case>(std::move(c)),
           Expression::make<Kind::Count>(CountFunc{.this_ = col("counted")}),
           Expression::make<Kind::Function>(Function{.name = "f", .args = list(col("arg"))}),
           Expression::make<Kind::Cast>(Cast{.this_ = col("cast"), .to = DataType::Int{}}));
  // The ordering column y must stay out of the column names below, because the walk does not enter
  // ORDER BY.
  s.order_by = OrderBy{.expressions = {}};
  s.order_by->expressions.push_back(Ordered{.this_ = col("y")});
  const Expression root = Expression::make<Kind::Select>(std::move(s));

  // The argument of the typed Count is missing, while the arguments of the generic Function and of
  // the Cast are found.
  EXPECT_EQ(get_column_names(root), (Names{"op", "arg", "cast"}));
  // The two queries do not overlap: Count is reported as an aggregate only, and Case and Cast as
  // neither.
  ASSERT_EQ(get_functions(root).size(), 1u);
  EXPECT_EQ(get_functions(root)[0]->kind(), Kind::Function);
  ASSERT_EQ(get_aggregate_functions(root).size(), 1u);
  EXPECT_EQ(get_aggregate_functions(root)[0]->kind(), Kind::Count);
}

TEST(Walk, JoinsAndSetOperations) {
  // SELECT * FROM b JOIN a ON a.x = b.x JOIN b
  Select s;
  s.expressions = list(Expression::make<Kind::Star>(Star{}));
  s.from = From{list(table("b"))};
  s.joins.push_back(Join{
      .this_ = table("a"),
      .on = eq(Expression::qualified_column("a", "x"), Expression::qualified_column("b", "x"))});
  s.joins.push_back(Join{.this_ = table("b")});
  const Expression join_query = Expression::make<Kind::Select>(std::move(s));
  std::vector<ChildRef> kids;
  children(join_query, kids);
  // Two joins give three entries: source and condition for the first, source alone for the second.
  ASSERT_EQ(kids.size(), 3u);
  EXPECT_EQ(kids[0].slot, "join_source");
  EXPECT_EQ(kids[1].slot, "join_on");
  EXPECT_EQ(kids[2].slot, "join_source");  // no ON, no entry
  // The query names b, a and b again. The result is sorted and holds each name once.
  EXPECT_EQ(get_table_names(join_query), (Names{"a", "b"}));

  // The CTE queries of a set operation come after both sides.
  With with;
  // The alias w is an Identifier and not a column, so only the column inside the CTE adds a name.
  with.ctes.push_back(Cte{.alias = Identifier::new_("w"), .this_ = col("cte")});
  const Expression u = Expression::make<Kind::Union>(
      Union{.left = col("l"), .right = col("r"), .with = std::move(with)});
  EXPECT_EQ(get_column_names(u), (Names{"l", "r", "cte"}));
}

// Members are filled in an order unlike the expected one, so the result comes from the walk and
// not from the assignments.
TEST(Walk, UpdateOrder) {
  Update u{.table = TableRef{.name = Identifier::new_("t")}};
  u.from_joins.push_back(Join{.this_ = table("from_join")});
  u.table_joins.push_back(Join{.this_ = table("table_join")});
  u.where_clause = Where{col("w")};
  u.set.emplace_back(DottedName{{Identifier::new_("c")}}, col("v"));
  u.from_clause = From{list(table("f"))};
  const Expression e = Expression::make<Kind::Update>(std::move(u));
  // The three tables are f, from_join and table_join. The target t is a plain TableRef, not an
  // Expression, so the walk cannot yield it. The SET target c is likewise absent, and its value v
  // follows the WHERE column w.
  EXPECT_EQ(walk(e),
            (Names{"Update(Updat", "Table(TableR", "Table(TableR", "Table(TableR", "w", "v"}));
  const Names tables = get_table_names(e);
  // Here t does appear: get_table_names adds the statement's target to the tables found by
  // walking.
  EXPECT_EQ(tables, (Names{"f", "from_join", "t", "table_join"}));
}

TEST(TableNames, DmlTargetsQualifiersAndCase) {
  Select inner;
  inner.expressions = list(col("x"));
  inner.from = From{list(Expression::make<Kind::Table>(
      TableRef{.name = Identifier::new_("t2"), .schema = Identifier::new_("s")}))};
  const Expression insert = Expression::make<Kind::Insert>(
      Insert{.table = TableRef{.name = Identifier::new_("t1")},
             .query = Expression::make<Kind::Select>(std::move(inner))});
  // The target t1 is joined by t2 from the inner query, which is reported without its schema s.
  EXPECT_EQ(get_table_names(insert), (Names{"t1", "t2"}));

  Delete del{.table = TableRef{.name = Identifier::new_("t1")}};
  del.using_.push_back(TableRef{.name = Identifier{.name = "T1", .quoted = true}});
  // Names differing only in case stay separate, and upper case sorts first, so T1 precedes t1.
  EXPECT_EQ(get_table_names(Expression::make<Kind::Delete>(std::move(del))), (Names{"T1", "t1"}));
}

TEST(Walk, EveryOtherKindIsALeaf) {
  std::vector<ChildRef> kids;
  std::vector<ListRef> lists;
  // The sum has an argument, yet neither listing reports it. A column inside an aggregate is thus
  // out of reach of the walk.
  const Expression sum = Expression::make<Kind::Sum>(AggFunc{.this_ = col("x")});
  children(sum, kids);
  child_lists(sum, lists);
  EXPECT_TRUE(kids.empty());
  EXPECT_TRUE(lists.empty());
}

}  // namespace walk_test
}  // namespace tessoran::ast
