// The node handle: building, deep copies, equality, family access and moves.
#include <gtest/gtest.h>

#include "ast/build.h"
#include "ast/display.h"
#include "ast/func1.h"
#include "ast/func2_b.h"
#include "ast/query.h"
#include "ast/tree_check.h"

namespace tessoran::ast {
namespace expression_test {

// Builds small trees with three helpers and checks the node handle through kind(), get, as, holds,
// take and operator==. A tree is made from a record, handed over by move, then copied, retagged,
// emptied or compared. Moving out of a handle leaves it empty, and several tests depend on that
// state, either to read it or to see tree_is_complete report it. The tests share no data, so their
// order does not matter.
Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }
// make needs its kind at compile time while k arrives at run time, so the node starts as Kind::And
// and is retagged. That works only for kinds whose payload is BinaryOp, such as Or, Eq and Add
// below.
Expression binary(Kind k, Expression l, Expression r) {
  Expression e = Expression::make<Kind::And>(BinaryOp{.left = std::move(l), .right = std::move(r)});
  e.retag(k);
  return e;
}

TEST(Expression, CopiesAreIndependent) {
  Select s;
  s.expressions.push_back(col("a"));
  s.where_clause = Where{.this_ = binary(Kind::Eq, col("b"), num("1"))};
  const Expression original = Expression::make<Kind::Select>(std::move(s));

  Expression copy = original.clone();
  EXPECT_EQ(copy, original);
  // The edits hit two depths, a whole child replaced under the where clause and a text inside a
  // column node, so a clone that shared either node would change the original too.
  copy.get<Kind::Select>().where_clause->this_ = num("2");
  copy.get<Kind::Select>().expressions[0].get<Kind::Column>().name.name = "z";

  EXPECT_NE(copy, original);
  const Select& src = original.get<Kind::Select>();
  EXPECT_EQ(src.where_clause->this_.kind(), Kind::Eq);
  EXPECT_EQ(src.expressions[0].get<Kind::Column>().name.name, "a");
}

TEST(Expression, EqualityComparesKindAndEveryField) {
  // The three parameters let each comparison below differ in exactly one field, so a failure
  // points at the field that equality ignored.
  const auto column = [](const char* name, bool quoted, Comments comments) {
    return Expression::make<Kind::Column>(Column{.name = Identifier{.name = name, .quoted = quoted},
                                                 .trailing_comments = std::move(comments)});
  };
  EXPECT_EQ(column("a", false, {}), column("a", false, {}));
  EXPECT_NE(column("a", false, {}), column("A", false, {}));           // case matters
  EXPECT_NE(column("a", false, {}), column("a", true, {}));            // quoting matters
  EXPECT_NE(column("a", false, {}), column("a", false, {"-- note"}));  // comments matter

  // Same payload, different kinds of one family.
  EXPECT_NE(binary(Kind::And, col("x"), col("y")), binary(Kind::Or, col("x"), col("y")));
  // Records without fields: every two nodes of a kind are equal, kinds differ.
  EXPECT_EQ(Expression::make<Kind::Null>({}), Expression::make<Kind::Null>({}));
  EXPECT_NE(Expression::make<Kind::Null>({}), Expression::make<Kind::CurrentDate>({}));
  // Two kinds named alike but with their own records.
  const Expression null_if =
      Expression::make<Kind::NullIf>(BinaryFunc{.this_ = col("a"), .expression = col("b")});
  // Both sides hold the same two columns in fields of the same names, so only the kind can tell
  // them apart.
  EXPECT_NE(null_if,
            Expression::make<Kind::Nullif>(Nullif{.this_ = col("a"), .expression = col("b")}));
  // Lists compare by length and position.
  const auto tuple = [](std::vector<Expression> items) {
    return Expression::make<Kind::Tuple>(Tuple{.expressions = std::move(items)});
  };
  // ab and ba hold the same items in opposite order, which tests position; the empty tuple against
  // the one holding a tests length.
  std::vector<Expression> ab, ba, a;
  ab.push_back(col("a")), ab.push_back(col("b"));
  ba.push_back(col("b")), ba.push_back(col("a"));
  a.push_back(col("a"));
  EXPECT_NE(tuple(std::move(ab)), tuple(std::move(ba)));
  EXPECT_NE(tuple({}), tuple(std::move(a)));
}

TEST(Expression, RecordsWithoutFieldsAllocateNothing) {
  const Expression null = Expression::make<Kind::Null>({});
  // A record without fields needs no storage: the kind in the handle says everything, so raw() is
  // null here, and null does not mean that the handle is empty.
  EXPECT_EQ(null.raw(), nullptr);
  EXPECT_EQ(null.clone().raw(), nullptr);
  EXPECT_EQ(debug_text(null), "Null(Null)");
}

TEST(Expression, FamilyAccessRetagAndTake) {
  Expression e = binary(Kind::And, col("x"), col("y"));
  // holds asks for the record type, which all kinds of the family share, while try_get asks for
  // the exact kind. An And node therefore holds BinaryOp and still returns nullptr for Kind::Or.
  EXPECT_TRUE(e.holds<BinaryOp>());
  EXPECT_FALSE(e.holds<UnaryOp>());
  EXPECT_EQ(e.try_get<Kind::Or>(), nullptr);
  // Only the kind changes; the operands stay in place, as the read of left shows.
  e.retag(Kind::Or);
  EXPECT_EQ(e.kind(), Kind::Or);
  EXPECT_EQ(e.as<BinaryOp>().left.get<Kind::Column>().name.name, "x");

  // take moves the record out, so op now owns both operands and e is left empty. Looking at e
  // afterwards is deliberate.
  BinaryOp op = std::move(e).take<BinaryOp>();
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(op.right.get<Kind::Column>().name.name, "y");
}

TEST(Expression, UnwrapsAChildInPlace) {
  Expression e =
      Expression::make<Kind::Paren>(Paren{.this_ = binary(Kind::Add, col("a"), num("1"))});
  // The source lives inside the node that this assignment replaces. The child has to be detached
  // before the old Paren is released, or it would be destroyed along with its parent.
  e = std::move(e.get<Kind::Paren>().this_);
  ASSERT_EQ(e.kind(), Kind::Add);
  EXPECT_EQ(e.as<BinaryOp>().left.get<Kind::Column>().name.name, "a");

  OptExpr opt = col("c");
  EXPECT_TRUE(opt.has_value());
  opt = std::nullopt;
  EXPECT_FALSE(opt.has_value());
}

TEST(Expression, CheckFindsHandlesLeftEmptyByARewrite) {
  Select s;
  s.expressions.push_back(binary(Kind::Add, col("a"), num("1")));
  s.where_clause = Where{.this_ = col("w")};
  Expression e = Expression::make<Kind::Select>(std::move(s));
  EXPECT_TRUE(tree_is_complete(e));
  // The where clause stays present but its handle is now empty, and this is the state the check
  // must report.
  Expression taken = std::move(e.get<Kind::Select>().where_clause->this_);
  EXPECT_FALSE(tree_is_complete(e));
  // The child goes back first, so the next failure can come only from the handle emptied below.
  e.get<Kind::Select>().where_clause->this_ = std::move(taken);
  // This gap lies one level deeper, inside an item of the select list, so the check has to walk
  // down into child nodes.
  Expression inner = std::move(e.get<Kind::Select>().expressions[0].as<BinaryOp>().right);
  EXPECT_FALSE(tree_is_complete(e));
}

TEST(Builders, NodesFromPlainText) {
  EXPECT_EQ(month_identifier(), Expression::make<Kind::Identifier>(Identifier{.name = "month"}));
  EXPECT_EQ(Expression::qualified_column("t", "c"),
            Expression::make<Kind::Column>(
                Column{.name = Identifier{.name = "c"}, .table = Identifier{.name = "t"}}));
  EXPECT_EQ(Expression::string_literal("x"),
            Expression::make<Kind::Literal>(Literal{.kind = LiteralKind::String, .text = "x"}));
  std::vector<Expression> args;
  args.push_back(col("a"));
  const Function f = new_function("coalesce", std::move(args));
  EXPECT_EQ(f.name, "coalesce");
  EXPECT_EQ(f.args.size(), 1u);
  EXPECT_FALSE(f.distinct || f.no_parens || f.quoted || f.use_bracket_syntax);

  // Matching ignores case but needs the whole name: RowNum is found, while ROWNUMX, which merely
  // starts with a known name, gives nullopt, as does empty text.
  EXPECT_EQ(pseudocolumn_type_from_name("rownum"), PseudocolumnType::Rownum);
  EXPECT_EQ(pseudocolumn_type_from_name("RowNum"), PseudocolumnType::Rownum);
  EXPECT_EQ(pseudocolumn_type_from_name("object_value"), PseudocolumnType::ObjectValue);
  EXPECT_EQ(pseudocolumn_type_from_name("ROWNUMX"), std::nullopt);
  EXPECT_EQ(pseudocolumn_type_from_name(""), std::nullopt);
}

TEST(Expression, NestedNodePayload) {
  const Expression star = Expression::make<Kind::Star>(Star{});
  // The payload of this kind is itself an Expression, so get returns the inner node and the debug
  // text nests one node in the other.
  const Expression braced = Expression::make<Kind::BracedWildcard>(star.clone());
  EXPECT_EQ(braced.get<Kind::BracedWildcard>(), star);
  EXPECT_EQ(debug_text(braced),
            "BracedWildcard(Star(Star { table: None, except: None, replace: None, rename: None, "
            "trailing_comments: [] }))");
}

}  // namespace expression_test
}  // namespace tessoran::ast
