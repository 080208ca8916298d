// Debug text, short display and the SQL text of literals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/clauses.h"
#include "ast/display.h"
#include "ast/json.h"
#include "ast/ops.h"
#include "ast/query.h"

namespace tessoran::ast {
namespace display_test {

// Sets the fields directly, so the quoted flag is exactly what the case asks for and is not
// derived from the name.
Identifier id(const char* name, bool quoted = false) {
  return Identifier{.name = name, .quoted = quoted};
}
Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = id(name)});
}
Expression lit(LiteralKind k, std::string text) {
  return Expression::make<Kind::Literal>(Literal::make(k, std::move(text)));
}

// Compares the complete text, with each field in order and absent values as None, so adding,
// renaming or moving a field of these records changes the expected strings. Adjacent raw strings
// are joined by the language into one. The two triple-quoted cases show that a quote held as a
// character is escaped whether it is double or single.
TEST(DebugText, Records) {
  const struct {
    Expression node;
    const char* text;
  } cases[] = {
      {Expression::qualified_column("t", "a"),
       R"(Column(Column { name: Identifier { name: "a", quoted: false, trailing_comments: [] }, )"
       R"(table: Some(Identifier { name: "t", quoted: false, trailing_comments: [] }), join_mark: false, trailing_comments: [] }))"},
      {Expression::make<Kind::Sub>(BinaryOp{.left = lit(LiteralKind::Number, "1"),
                                            .right = lit(LiteralKind::Number, "2"),
                                            .trailing_comments = {"c"}}),
       R"(Sub(BinaryOp { left: Literal(Number("1")), right: Literal(Number("2")), left_comments: [], )"
       R"(operator_comments: [], trailing_comments: ["c"] }))"},
      {Expression::make<Kind::Literal>(Literal::triple_quoted("a", U'"')),
       R"(Literal(TripleQuotedString("a", '\"')))"},
      {Expression::make<Kind::Literal>(Literal::triple_quoted("a", U'\'')),
       R"(Literal(TripleQuotedString("a", '\'')))"},
      {Expression::make<Kind::DataType>(DataType::VarChar{.length = 10}),
       "DataType(VarChar { length: Some(10), parenthesized_length: false })"},
      {Expression::make<Kind::DataType>(DataType{}), "DataType(Unknown)"},
      {Expression::make<Kind::Case>(Case{.whens =
                                             [] {
                                               // A braced list would offer its pairs only as const
                                               // elements to copy; emplace_back builds each pair in
                                               // place from the temporaries.
                                               std::vector<std::pair<Expression, Expression>> w;
                                               w.emplace_back(col("x"),
                                                              Expression::make<Kind::Null>({}));
                                               return w;
                                             }()}),
       R"(Case(Case { operand: None, whens: [(Column(Column { name: Identifier { name: "x", quoted: false, )"
       R"(trailing_comments: [] }, table: None, join_mark: false, trailing_comments: [] }), Null(Null))], else_: None }))"},
      {Expression::make<Kind::WindowSpec>(WindowSpec{
           .frame = WindowFrame{.kind = WindowFrameKind::Groups,
                                .start = WindowFrameBound::Value{lit(LiteralKind::Number, "3")}}}),
       R"(WindowSpec(WindowSpec { partition_by: [], order_by: [], frame: Some(WindowFrame { kind: Groups, )"
       R"(start: Value(Literal(Number("3"))), end: None, exclude: None, kind_text: None, start_side_text: None, end_side_text: None }) }))"},
      {Expression::make<Kind::Hint>(
           Hint{.expressions = {HintExpression::Function{.name = "F"}, HintExpression::Raw{"r"}}}),
       R"(Hint(Hint { expressions: [Function { name: "F", args: [] }, Raw("r")] }))"},
      {Expression::make<Kind::Pseudocolumn>(Pseudocolumn{.kind = PseudocolumnType::ObjectValue}),
       "Pseudocolumn(Pseudocolumn { kind: ObjectValue })"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_text(c.node), c.text);
}

// Printable characters such as é stay as they are, while U+007F, U+00A0 and U+200B are shown by
// number. A byte that is not UTF-8 appears as \xff. The single quote is left alone inside a
// string, unlike in the character cases of the Records test. The explicit length 4 keeps the NUL,
// at which a plain C string would end.
TEST(DebugText, EscapesTexts) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain é", R"(Var(Var { this: "plain é" }))"},
      {"q\"b\\s", R"(Var(Var { this: "q\"b\\s" }))"},
      {"it's", R"(Var(Var { this: "it's" }))"},
      {std::string("\t\r\n\0", 4), R"(Var(Var { this: "\t\r\n\0" }))"},
      {"\x7f\xc2\xa0\xe2\x80\x8b", R"(Var(Var { this: "\u{7f}\u{a0}\u{200b}" }))"},
      {"\xff", R"(Var(Var { this: "\xff" }))"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(debug_text(Expression::make<Kind::Var>(Var{c.text})), c.shown);
}

// Literals, names, stars and queries have a form of their own; Var stands for the kinds that have
// none and print their debug text.
TEST(ShortDisplay, NamesSimpleKindsAndFallsBackToDebugText) {
  // The except list is there to show that the short form leaves it out and prints just "*".
  Star star{.except = std::vector<Identifier>{id("a")}};
  Select query;
  query.expressions.push_back(col("a"));
  const struct {
    Expression node;
    const char* shown;
  } cases[] = {
      {lit(LiteralKind::String, "it's"), "'it's'"},
      {Expression::make<Kind::Literal>(Literal::triple_quoted("a", U'"')), R"("""a""")"},
      {lit(LiteralKind::HexNumber, "1F"), "0x1F"},
      {lit(LiteralKind::Number, "1e3"), "1e3"},
      {Expression::make<Kind::Boolean>(BooleanLiteral{false}), "FALSE"},
      {Expression::make<Kind::Null>({}), "NULL"},
      {Expression::make<Kind::Identifier>(id("Order", true)), R"("Order")"},
      {Expression::make<Kind::Identifier>(id("Order")), "Order"},
      {Expression::qualified_column("t", "c"), "t.c"},
      {Expression::make<Kind::Column>(Column{.name = id("c", true), .table = id("t", true)}),
       R"("t"."c")"},
      {Expression::make<Kind::Star>(std::move(star)), "*"},
      {Expression::make<Kind::Select>(std::move(query)), "SELECT ..."},
      {Expression::make<Kind::Var>(Var{"v"}), R"(Var(Var { this: "v" }))"},
  };
  for (const auto& c : cases) EXPECT_EQ(short_text(c.node), c.shown);

  // Checked by its beginning only, because the text of a table reference is longer than the
  // excerpt that a short display may hold.
  const std::string table = short_text(Expression::make<Kind::Table>(TableRef{.name = id("t")}));
  EXPECT_TRUE(table.starts_with("Table(TableRef { name: Identifier")) << table;
}

// The text "x" makes the wrapping visible: HexNumber gives "0xx", the prefix 0x followed by the
// text, while HexString puts its text in quotes after an X.
TEST(LiteralSql, PrefixAndSuffixPerKind) {
  const struct {
    LiteralKind kind;
    const char* sql;
  } cases[] = {
      {LiteralKind::String, "'x'"},
      {LiteralKind::Number, "x"},
      {LiteralKind::HexString, "X'x'"},
      {LiteralKind::HexNumber, "0xx"},
      {LiteralKind::BitString, "B'x'"},
      {LiteralKind::ByteString, "b'x'"},
      {LiteralKind::NationalString, "N'x'"},
      {LiteralKind::Date, "DATE 'x'"},
      {LiteralKind::Time, "TIME 'x'"},
      {LiteralKind::Timestamp, "TIMESTAMP 'x'"},
      {LiteralKind::Datetime, "DATETIME 'x'"},
      {LiteralKind::EscapeString, "E'x'"},
      {LiteralKind::DollarString, "$$x$$"},
      {LiteralKind::RawString, "r'x'"},
  };
  for (const auto& c : cases) {
    // A fresh string for each kind keeps the output of one case out of the next.
    std::string out;
    Literal::make(c.kind, "x").to_sql(out);
    EXPECT_EQ(out, c.sql);
  }
}

}  // namespace display_test
}  // namespace tessoran::ast

namespace tessoran::ast {
namespace display_test {

// A handle left empty by a move (or never set) must never crash a display: writers of marker
// comments print the nodes they cannot write.
TEST(Displays, EmptyHandleIsShownNotDereferenced) {
  // `moved` is read after the move on purpose: the test relies on a moved-from Expression being an
  // empty handle. `taken` only receives the node.
  Expression moved = col("a");
  Expression taken = std::move(moved);
  EXPECT_EQ(debug_text(moved), "<empty>");
  EXPECT_EQ(short_text(moved), "<empty>");
  // Here the empty handle sits inside a node, so the marker has to appear within the text of its
  // parent.
  Alias alias{.this_ = Expression()};
  EXPECT_NE(debug_text(Expression::make<Kind::Alias>(std::move(alias))).find("<empty>"),
            std::string::npos);
  // JSON has no marker text for an empty handle; it becomes null.
  EXPECT_TRUE(serialize(Expression()).is_null());
}

// A message quotes a node: however large the node grows, its short display stays an excerpt.
TEST(Displays, ShortDisplayIsBoundedWhateverTheInputSize) {
  // The sizes lie on both sides of the limit: 1 and 10 fit as a string, 1000 and 100000 do not.
  for (const int size : {1, 10, 1000, 100000}) {
    Expression chain = col("a");
    // Starts at 1 because the first column is already there, so `size` columns are joined by size
    // - 1 And nodes. With size 1 the chain is a bare column, which is why the "And(" check below
    // is skipped for it.
    for (int i = 1; i < size; ++i)
      chain = Expression::make<Kind::And>(BinaryOp{.left = std::move(chain), .right = col("a")});
    const std::string chain_text = short_text(chain);
    // 83 is an excerpt of at most 80 bytes plus the three dots.
    EXPECT_LE(chain_text.size(), 83u) << size;
    if (size > 1) {
      EXPECT_TRUE(chain_text.starts_with("And(")) << chain_text;
    }
    const std::string long_string = short_text(lit(LiteralKind::String, std::string(size, 'x')));
    EXPECT_LE(long_string.size(), 83u) << size;
    // The two quotes count towards the 80 bytes, so a string of up to 78 characters is shown
    // whole: 10 gives 12 bytes, while 1000 gives 1002 and is cut.
    EXPECT_EQ(long_string.ends_with("..."), size > 78) << long_string;
  }
  // A cut never splits a character.
  const std::string accented = short_text(lit(LiteralKind::String, std::string(100, 'a') + "é"));
  EXPECT_EQ(accented, "'" + std::string(79, 'a') + "...");
  // The euro sign takes three bytes, the 80th to the 82nd, so a cut at 80 would fall inside it.
  // The excerpt has to stop before it, after 79 bytes.
  const std::string wide = short_text(lit(LiteralKind::Number, std::string(79, '1') + "€"));
  EXPECT_EQ(wide, std::string(79, '1') + "...");
}

}  // namespace display_test
}  // namespace tessoran::ast
