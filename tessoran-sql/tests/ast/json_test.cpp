// The JSON form: node wrappers, record objects, left-out fields, the three
// in-object taggings and the external tagging of enumerations.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ast/from.h"
#include "ast/json.h"
#include "ast/query.h"

namespace tessoran::ast {
namespace json_test {

using Json = nlohmann::json;

// Pins the JSON written for trees by comparing it with literal texts. Each row of kCases holds a
// function that builds a tree and the text expected for it; the parameterized test serializes the
// tree and compares the dumps. Two further tests look at single keys of a Select and at the form
// that puts a tag beside a node's own key. Whether an unset field is written as null or left out
// differs from field to field, so the texts spell out each one.
Identifier id(const char* name) { return Identifier::new_(name); }
// Without a table name the table field stays unset and is written as null; col("a", "t") writes a
// full identifier object there.
Expression col(const char* name, const char* table = nullptr) {
  Column c{.name = id(name)};
  if (table) c.table = id(table);
  return Expression::make<Kind::Column>(std::move(c));
}
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }

// JSON of the unquoted identifier a without comments, spliced into longer expected texts by s().
constexpr const char* kIdA = R"({"name":"a","quoted":false,"trailing_comments":[]})";

// One row of the table. The tree is a plain function pointer, so the lambdas that fill it cannot
// capture anything, and each call builds a fresh tree.
struct JsonCase {
  const char* name;
  Expression (*tree)();
  std::string expected;  // the whole JSON text, keys in byte order
};

class JsonForm : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonForm, WritesTheExpectedText) {
  const JsonCase& c = GetParam();
  // Parsing and dumping the expected text evens out its key order and spacing, so this comparison
  // fails on a difference in content. The next one uses the raw text: when it fails alone, the
  // content is right and only the way the expected text is written differs.
  EXPECT_EQ(serialize(c.tree()).dump(), Json::parse(c.expected).dump());
  EXPECT_EQ(serialize(c.tree()).dump(), c.expected) << "key order or spelling differs";
}

// Joins the pieces around kIdA, which is a variable and so cannot be glued to raw strings by the
// compiler as neighbouring literals are. The third piece is optional.
std::string s(const std::string& a, const std::string& b, const std::string& c = "") {
  return a + b + c;
}

// Rows with an unset field next to the same field set show how it is treated: a column's missing
// table is null, while a star's empty trailing_comments disappear. Keys in the expected texts must
// stay in byte order, since the raw text is compared too.
const JsonCase kCases[] = {
    JsonCase{"Null", [] { return Expression::make<Kind::Null>({}); }, R"({"null":null})"},
    JsonCase{"JsonPathRoot", [] { return Expression::make<Kind::JSONPathRoot>({}); },
             R"({"j_s_o_n_path_root":null})"},
    JsonCase{
        "QualifiedColumn", [] { return col("a", "t"); },
        s(R"({"column":{"join_mark":false,"name":)", kIdA,
          R"(,"table":{"name":"t","quoted":false,"trailing_comments":[]},"trailing_comments":[]}})")},
    JsonCase{"ColumnWithoutTable", [] { return col("a"); },
             s(R"({"column":{"join_mark":false,"name":)", kIdA,
               R"(,"table":null,"trailing_comments":[]}})")},
    JsonCase{"StarLeavesOutEmptyComments", [] { return Expression::make<Kind::Star>(Star{}); },
             R"({"star":{"except":null,"rename":null,"replace":null,"table":null}})"},
    JsonCase{
        "StarRenamePairsAreArrays",
        [] {
          // A pair becomes a two-element array, so one rename gives [[a, b]] with full identifier
          // objects. The comment list has an entry here, so its key appears, unlike in the row
          // above.
          Star st{.rename = std::vector<std::pair<Identifier, Identifier>>{{id("a"), id("b")}},
                  .trailing_comments = {"c"}};
          return Expression::make<Kind::Star>(std::move(st));
        },
        s(R"({"star":{"except":null,"rename":[[)", kIdA,
          R"(,{"name":"b","quoted":false,"trailing_comments":[]}]],"replace":null,"table":null,"trailing_comments":["c"]}})")},
    JsonCase{
        "OrDiffersFromAndOnlyInKey",
        [] {
          Expression e = Expression::make<Kind::And>(BinaryOp{.left = num("1"), .right = num("2")});
          // The key comes from the kind and the body from the shared record, so retagging And to
          // Or changes nothing but the outer key.
          e.retag(Kind::Or);
          return e;
        },
        R"({"or":{"left":{"literal":{"literal_type":"number","value":"1"}},"left_comments":[],"operator_comments":[],"right":{"literal":{"literal_type":"number","value":"2"}},"trailing_comments":[]}})"},
    JsonCase{
        "ILikeKey",
        [] {
          Expression e = Expression::make<Kind::Like>(
              LikeOp{.left = num("1"), .right = Expression::string_literal("x%")});
          // Like and ILike share LikeOp. The key splits before each capital after the first, which
          // gives i_like and not ilike.
          e.retag(Kind::ILike);
          return e;
        },
        R"({"i_like":{"escape":null,"left":{"literal":{"literal_type":"number","value":"1"}},"quantifier":null,"right":{"literal":{"literal_type":"string","value":"x%"}}}})"},
    JsonCase{"TripleQuotedValueIsAPair",
             [] { return Expression::make<Kind::Literal>(Literal::triple_quoted("a", U'"')); },
             R"({"literal":{"literal_type":"triple_quoted_string","value":["a","\""]}})"},
    JsonCase{"TextKeepsNul",
             [] {
               return Expression::make<Kind::Literal>(
                   Literal::make(LiteralKind::DollarString, std::string("fn\0b", 4)));
             },
             R"({"literal":{"literal_type":"dollar_string","value":"fn\u0000b"}})"},
    JsonCase{"VarCharTaggedInside",
             [] { return Expression::make<Kind::DataType>(DataType::VarChar{.length = 10}); },
             R"({"data_type":{"data_type":"var_char","length":10}})"},
    JsonCase{"VarCharParenthesized",
             [] {
               // The flag is written because it is true; the row above leaves it false and has no
               // such key.
               return Expression::make<Kind::DataType>(
                   DataType::VarChar{.length = 10, .parenthesized_length = true});
             },
             R"({"data_type":{"data_type":"var_char","length":10,"parenthesized_length":true}})"},
    JsonCase{"IntWithoutSpelling", [] { return Expression::make<Kind::DataType>(DataType::Int{}); },
             R"({"data_type":{"data_type":"int","length":null}})"},
    JsonCase{
        "IntegerSpelling",
        [] { return Expression::make<Kind::DataType>(DataType::Int{.integer_spelling = true}); },
        R"({"data_type":{"data_type":"int","integer_spelling":true,"length":null}})"},
    JsonCase{
        "NestedTypesAndLeftOutDimension",
        [] {
          // Inner types carry their data_type tag directly, without the node wrapper that the
          // outermost one has. The unset length of String is written as null, while the unset
          // dimension of Array is left out.
          DataType::Map map{.key_type = DataType::String{},
                            .value_type = DataType::Array{.element_type = DataType::JsonB{}}};
          return Expression::make<Kind::DataType>(std::move(map));
        },
        R"({"data_type":{"data_type":"map","key_type":{"data_type":"string","length":null},"value_type":{"data_type":"array","element_type":{"data_type":"json_b"}}}})"},
    JsonCase{"EnumAssignmentsAndUnionPairs",
             [] {
               // assignments runs parallel to values: a goes with "1" and b with nothing. The null
               // keeps the positions aligned. The next row has no assignments, and the whole key
               // is missing.
               DataType::Enum e{.values = {"a", "b"}, .assignments = {"1", std::nullopt}};
               return Expression::make<Kind::DataType>(std::move(e));
             },
             R"({"data_type":{"assignments":["1",null],"data_type":"enum","values":["a","b"]}})"},
    JsonCase{"EnumWithoutAssignments",
             [] { return Expression::make<Kind::DataType>(DataType::Enum{.values = {"a"}}); },
             R"({"data_type":{"data_type":"enum","values":["a"]}})"},
    JsonCase{
        "IntervalSimpleUnit",
        [] {
          // The tag goes under "type" in the same object as the unit's own fields, and the unit
          // itself is written by its enumerator name, Day.
          return Expression::make<Kind::Interval>(Interval{
              .this_ = Expression::string_literal("1"),
              .unit = IntervalUnitSpec(IntervalUnitSpec::Simple{.unit = IntervalUnit::Day})});
        },
        R"({"interval":{"this":{"literal":{"literal_type":"string","value":"1"}},"unit":{"type":"simple","unit":"Day","use_plural":false}}})"},
    JsonCase{
        "IntervalExpressionUnitIsTaggedNodeForm",
        [] {
          // Here the payload is a node, which brings its own wrapper key. "column" and "type"
          // therefore end up side by side in one object, with no extra level for the expression.
          return Expression::make<Kind::Interval>(
              Interval{.unit = IntervalUnitSpec(IntervalUnitSpec::Expr{col("u")})});
        },
        s(R"({"interval":{"this":null,"unit":{"column":{"join_mark":false,"name":{"name":"u","quoted":false,"trailing_comments":[]})",
          R"(,"table":null,"trailing_comments":[]},"type":"expr"}}})")},
    JsonCase{
        "IntervalSpanUnit",
        [] {
          // The fields of the wrapped IntervalSpan are lifted into the tagged object, so "this"
          // and "expression" stand next to "type" and not one level below it.
          return Expression::make<Kind::Interval>(
              Interval{.unit = IntervalUnitSpec(IntervalUnitSpec::Span{IntervalSpan{
                           .this_ = IntervalUnit::Day, .expression = IntervalUnit::Second}})});
        },
        R"({"interval":{"this":null,"unit":{"expression":"Second","this":"Day","type":"span"}}})"},
    JsonCase{
        "PlainEnumerationByNameEmptyPivotsLeftOut",
        [] {
          // The empty using list is still written as [], while the empty pivots list has no key,
          // so emptiness alone does not decide whether a list is left out.
          return Expression::make<Kind::Join>(Join{.this_ = col("t"), .kind = JoinKind::LeftSemi});
        },
        R"({"join":{"deferred_condition":false,"kind":"LeftSemi","on":null,"this":{"column":{"join_mark":false,"name":{"name":"t","quoted":false,"trailing_comments":[]},"table":null,"trailing_comments":[]}},"use_inner_keyword":false,"use_outer_keyword":false,"using":[]}})"},
    JsonCase{
        "ObjectUnpivotKeepsTheAtNameApart",
        [] {
          // alias and at_name get different names and different quoted flags, so swapping the two
          // would show in the text. The next row sets neither: alias is then null and at_name is
          // missing.
          return Expression::make<Kind::Pivot>(
              Pivot{.this_ = col("v"),
                    .unpivot = true,
                    .alias = id("a"),
                    .at_name = Identifier{.name = "k", .quoted = true}});
        },
        s(R"({"pivot":{"alias":)", kIdA,
          R"(,"at_name":{"name":"k","quoted":true,"trailing_comments":[]},"default_on_null":null,"expressions":[],"fields":[],"group":null,"include_nulls":null,"into":null,"this":{"column":{"join_mark":false,"name":{"name":"v","quoted":false,"trailing_comments":[]},"table":null,"trailing_comments":[]}},"unpivot":true,"using":[]}})")},
    JsonCase{
        "PivotLeavesOutAbsentAtNameAndWith",
        [] { return Expression::make<Kind::Pivot>(Pivot{.this_ = col("a")}); },
        R"({"pivot":{"alias":null,"default_on_null":null,"expressions":[],"fields":[],"group":null,"include_nulls":null,"into":null,"this":{"column":{"join_mark":false,"name":{"name":"a","quoted":false,"trailing_comments":[]},"table":null,"trailing_comments":[]}},"unpivot":false,"using":[]}})"},
    JsonCase{
        "VariantShapes",
        [] {
          // The variant's name becomes the single key of an object, keeping its capitals, unlike
          // the keys of nodes. Identifier holds a bare text, Function an object whose empty args
          // are still written.
          Hint h;
          h.expressions.push_back(HintExpression::Identifier{"NOLOCK"});
          h.expressions.push_back(HintExpression::Function{.name = "F"});
          return Expression::make<Kind::Hint>(std::move(h));
        },
        R"({"hint":{"expressions":[{"Identifier":"NOLOCK"},{"Function":{"args":[],"name":"F"}}]}})"},
    JsonCase{
        "NumbersSignedOnlyWhenNegative",
        [] { return Expression::make<Kind::TableSample>(TableSample{.size = -5}); },
        R"({"table_sample":{"bucket_denominator":null,"bucket_field":null,"bucket_numerator":null,"expressions":[],"method":null,"percent":null,"rows":null,"seed":null,"size":-5}})"},
    JsonCase{
        "NestedNodeWrapsTheInnerWrapper",
        [] { return Expression::make<Kind::BracedWildcard>(Expression::make<Kind::Star>(Star{})); },
        R"({"braced_wildcard":{"star":{"except":null,"rename":null,"replace":null,"table":null}}})"},
    JsonCase{
        "OrderedLeavesOutWithFill",
        [] { return Expression::make<Kind::Ordered>(Ordered{.this_ = num("1")}); },
        R"({"ordered":{"desc":false,"explicit_asc":false,"nulls_first":null,"this":{"literal":{"literal_type":"number","value":"1"}}}})"},
    JsonCase{
        "WindowFrameBounds",
        [] {
          // Preceding carries an expression and becomes an object keyed by its name; CurrentRow
          // carries nothing and becomes a plain string. The frame's kind is not set here, so
          // "Rows" also pins its default.
          return Expression::make<Kind::WindowSpec>(
              WindowSpec{.frame = WindowFrame{.start = WindowFrameBound::Preceding{num("1")},
                                              .end = WindowFrameBound::CurrentRow{}}});
        },
        R"({"window_spec":{"frame":{"end":"CurrentRow","exclude":null,"kind":"Rows","start":{"Preceding":{"literal":{"literal_type":"number","value":"1"}}}},"order_by":[],"partition_by":[]}})"},
};

INSTANTIATE_TEST_SUITE_P(Cases, JsonForm, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<JsonCase>& info) {
                           // The row's name becomes part of the test's name. GoogleTest wants such
                           // names unique and made of letters, digits and underscores, so new rows
                           // must keep to that.
                           return std::string(info.param.name);
                         });

TEST(JsonForm, SelectKeys) {
  Select s;
  s.expressions.push_back(col("a"));
  // s is passed without std::move because it is filled further and serialized again below.
  const Json j = serialize(Expression::make<Kind::Select>(s));
  const Json& obj = j.at("select");
  for (const char* missing :
       {"prewhere", "limit_by", "settings", "format", "kind", "option", "for_xml",
        "post_select_comments", "operation_modifiers", "qualify_after_window"}) {
    // These keys must be missing altogether. Looking for null would not do, since where_clause and
    // having, checked next, are present with a null value when unset.
    EXPECT_FALSE(obj.contains(missing)) << missing;
  }
  EXPECT_TRUE(obj.at("where_clause").is_null());
  EXPECT_TRUE(obj.at("having").is_null());
  EXPECT_EQ(obj.at("distinct"), false);
  EXPECT_EQ(obj.at("locks"), Json::array());

  // Present optional lists are written even when empty; flags only when set.
  s.limit_by.emplace();
  s.qualify_after_window = true;
  // for_xml is missing while it is empty, so it needs an item to appear, whereas limit_by only has
  // to be present.
  s.for_xml.push_back(col("x"));
  const Json k = serialize(Expression::make<Kind::Select>(std::move(s))).at("select");
  EXPECT_EQ(k.at("limit_by"), Json::array());
  EXPECT_EQ(k.at("qualify_after_window"), true);
  EXPECT_EQ(k.at("for_xml").size(), 1u);
}

TEST(JsonForm, TaggedNodeForm) {
  // The tag joins the node's own object and adds no level around it, the same form an interval's
  // expression unit takes. Sorted keys put "null" before "type".
  const Json j = serialize_tagged(Expression::make<Kind::Null>({}), "type", "expr");
  EXPECT_EQ(j.dump(), R"({"null":null,"type":"expr"})");
}

}  // namespace json_test
}  // namespace tessoran::ast
