// Matching an expression's text: a column is compared part by part, without printing it, and must
// agree with its printed form for every split of the text into qualifier parts and name.
#include <gtest/gtest.h>

#include "planner/expr.h"

namespace planner {
namespace expr_text_test {

QualifierRef qualifier(std::optional<std::string> catalog, std::optional<std::string> schema,
                       std::string table) {
  return std::make_shared<const TableReference>(
      TableReference{std::move(catalog), std::move(schema), std::move(table)});
}

TEST(ExprText, PrintsAsAgreesWithPrinting) {
  const DataType int64 = DataType::of(TypeId::Int64);
  const ExprRef exprs[] = {
      make_column(nullptr, "id", int64),
      make_column(nullptr, "a.b", int64),
      make_column(qualifier(std::nullopt, std::nullopt, "a"), "b", int64),
      make_column(qualifier(std::nullopt, std::nullopt, "a.b"), "c", int64),
      make_column(qualifier(std::nullopt, "a", "b"), "c", int64),
      make_column(qualifier("w", "a", "b"), "c", int64),
      make_column(qualifier("w", std::nullopt, "b"), "c", int64),
      make_column_of(QualifiedField{qualifier(std::nullopt, std::nullopt, "t"), Field{"x", int64}},
                     ExprKind::OuterReferenceColumn),
      make_literal("1", int64),
      make_binary(make_column(nullptr, "a", int64), "+", make_literal("1", int64), int64),
  };
  const char* texts[] = {"id",   "i",    "idx", "",        "a.b",   "a.b.c",  "a.bc",
                         "ab.c", "a..c", "b.c", "w.a.b.c", "w.b.c", "w.a.b.", ".c",
                         "t.x",  "x",    "1",   "a + 1",   "a+1",   "a.b.c.d"};
  for (const ExprRef& e : exprs) {
    for (const char* text : texts)
      EXPECT_EQ(prints_as(*e, text), to_string(*e) == text) << to_string(*e) << " / " << text;
  }
}

}  // namespace expr_text_test
}  // namespace planner
