// Function records: building, deep copies, equality across kinds that share or
// mirror a record, debug text and the JSON form.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ast/display.h"
#include "ast/func1.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/json.h"

namespace tessoran::ast {
namespace records_functions {

using Json = nlohmann::json;

// Builds a column reference from a name alone, leaving the other members at their defaults. Those
// defaults are what col_json spells out, so the two must stay in step: a change to one of them
// shows up in every case that compares col("a") with col_json("a").
Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }

// The whole JSON of col(name), including the outer key that tags a node with its kind. Every field
// is listed, because comparisons here are between whole values. A braced list becomes an object
// only when each element is a pair that starts with a string, and Json::array() is written out
// because braces alone cannot express an empty array.
Json col_json(const char* name) {
  return Json{{"column",
               {{"join_mark", false},
                {"name", {{"name", name}, {"quoted", false}, {"trailing_comments", Json::array()}}},
                {"table", nullptr},
                {"trailing_comments", Json::array()}}}};
}

// The tree is a plain function pointer, so a case's lambda can capture nothing and has to build
// all it needs itself. The expression is made only when check calls it, inside that case's trace.
struct JsonCase {
  const char* what;
  Expression (*tree)();
  const char* pointer;
  // Json(nullptr) is a different expectation from nullopt: the key must be there and hold null.
  std::optional<Json> expected;  // nullopt: the key is missing
};

// Serialises the case's tree and looks at the value under the pointer. An empty pointer names the
// whole document, so those cases pin the complete set of keys, while a longer pointer pins a
// single value and ignores its neighbours.
void check(const JsonCase& c) {
  SCOPED_TRACE(c.what);
  const Json j = serialize(c.tree());
  const Json::json_pointer ptr(c.pointer);
  // contains is also false when an earlier step of the pointer is absent, so the pointer of a
  // left-out field has to be spelled exactly, kind key included.
  if (!c.expected) {
    EXPECT_FALSE(j.contains(ptr)) << j.dump();
    return;
  }
  // A failed ASSERT returns from check only, before at() could throw on the missing key, and the
  // caller's loop goes on to the next case.
  ASSERT_TRUE(j.contains(ptr)) << j.dump();
  EXPECT_EQ(j.at(ptr), *c.expected) << j.dump();
}

// Takes the variant by value so that callers can pass an alternative such as DateTimeField::Year{}
// directly and have it converted.
Expression extract(DateTimeField field) {
  return Expression::make<Kind::Extract>(ExtractFunc{.this_ = col("d"), .field = std::move(field)});
}

// nullopt stands for a call without the clause, which serialises as null. An alternative such as
// ListAggOverflow::Error{} converts into a set optional.
Expression listagg(std::optional<ListAggOverflow> overflow) {
  return Expression::make<Kind::ListAgg>(
      ListAggFunc{.this_ = col("x"), .on_overflow = std::move(overflow)});
}

// Absence is written in two ways, and the record decides which: an unset filter stays as null,
// while original_name, having_max and the further UNNEST arrays drop out. The whole-object cases
// catch a field that changes from one way to the other.
TEST(FunctionRecordsJson, Objects) {
  const JsonCase cases[] = {
      {"COUNT(*)", [] { return Expression::make<Kind::Count>(CountFunc{.star = true}); }, "",
       Json{{"count",
             {{"distinct", false}, {"filter", nullptr}, {"star", true}, {"this", nullptr}}}}},
      {"UPPER(a) without a kept name",
       [] { return Expression::make<Kind::Upper>(UnaryFunc{.this_ = col("a")}); }, "",
       Json{{"upper", {{"this", col_json("a")}}}}},
      {"UPPER(a) with its name as written",
       [] {
         // The case before this one compares the whole object and finds only "this", so the name
         // is written when it is set and left out otherwise, not written as null.
         return Expression::make<Kind::Upper>(
             UnaryFunc{.this_ = col("a"), .original_name = "ucase"});
       },
       "/upper/original_name", Json("ucase")},
      {"an aggregate without HAVING",
       [] { return Expression::make<Kind::Sum>(AggFunc{.this_ = col("x")}); }, "",
       Json{{"sum",
             {{"distinct", false},
              {"filter", nullptr},
              {"order_by", Json::array()},
              {"this", col_json("x")}}}}},
      {"HAVING MIN x keeps the value with the flag clear",
       [] {
         // A pair is written as a two-element array, here the column x and then false. The
         // expected braces also make an array, since their first element is an object and not a
         // string.
         return Expression::make<Kind::AnyValue>(AggFunc{
             .this_ = col("y"), .having_max = std::pair<Expression, bool>(col("x"), false)});
       },
       "/any_value/having_max", Json{col_json("x"), false}},
      {"TRIM(LEADING FROM x)",
       [] {
         return Expression::make<Kind::Trim>(TrimFunc{.this_ = col("x"),
                                                      .position = TrimPosition::Leading,
                                                      .sql_standard_syntax = true,
                                                      .position_explicit = true});
       },
       "",
       Json{{"trim",
             {{"characters", nullptr},
              {"position", "Leading"},
              {"position_explicit", true},
              {"sql_standard_syntax", true},
              {"this", col_json("x")}}}}},
      {"a named field", [] { return extract(DateTimeField::Year{}); }, "/extract/field",
       Json("Year")},
      {"a field name as written", [] { return extract(DateTimeField::Custom{"FOO"}); },
       "/extract/field", Json{{"Custom", "FOO"}}},
      {"WEEK(modifier)", [] { return extract(DateTimeField::WeekWithModifier{"MONDAY"}); },
       "/extract/field", Json{{"WeekWithModifier", "MONDAY"}}},
      {"DATE_ADD's unit",
       [] {
         return Expression::make<Kind::DateAdd>(
             DateAddFunc{.this_ = col("d"), .interval = num("1"), .unit = IntervalUnit::Day});
       },
       "/date_add/unit", Json("Day")},
      {"no ON OVERFLOW", [] { return listagg(std::nullopt); }, "/list_agg/on_overflow",
       Json(nullptr)},
      {"ON OVERFLOW ERROR", [] { return listagg(ListAggOverflow::Error{}); },
       "/list_agg/on_overflow", Json("Error")},
      {"ON OVERFLOW TRUNCATE WITHOUT COUNT", [] { return listagg(ListAggOverflow::Truncate{}); },
       "/list_agg/on_overflow", Json{{"Truncate", {{"filler", nullptr}, {"with_count", false}}}}},
      {"JSON_OBJECT(*)",
       [] { return Expression::make<Kind::JsonObject>(JsonObjectFunc{.star = true}); }, "",
       Json{{"json_object",
             {{"encoding", nullptr},
              {"format_json", false},
              {"null_handling", nullptr},
              {"pairs", Json::array()},
              {"returning_type", nullptr},
              {"star", true},
              {"with_unique_keys", false}}}}},
      {"ABSENT ON NULL",
       [] {
         return Expression::make<Kind::JsonObject>(
             JsonObjectFunc{.null_handling = JsonNullHandling::AbsentOnNull});
       },
       "/json_object/null_handling", Json("AbsentOnNull")},
      {"STRUCT(1, 2 AS b)",
       [] {
         // Each field is a pair of an optional name and a value, so /fields/0/0 is the name slot
         // of the first field. The 1 has no name, and its slot holds null instead of being
         // dropped, which keeps the value at index 1.
         StructConstructor s;
         s.fields.emplace_back(std::nullopt, num("1"));
         s.fields.emplace_back(Identifier::new_("b"), num("2"));
         return Expression::make<Kind::StructFunc>(std::move(s));
       },
       "/struct_func/fields/0/0", Json(nullptr)},
      {"UNNEST without further arrays leaves them out",
       [] { return Expression::make<Kind::Unnest>(UnnestFunc{.this_ = col("a")}); },
       "/unnest/expressions", std::nullopt},
      {"RANK() keeps no ORDER BY key when absent",
       [] { return Expression::make<Kind::Rank>(Rank{}); }, "", Json{{"rank", Json::object()}}},
      {"the second JSON object kind has its own key",
       [] { return Expression::make<Kind::JSONObject>(JSONObject{}); },
       "/j_s_o_n_object/expressions", Json::array()},
      {"a x XOR b",
       [] { return Expression::make<Kind::Xor>(Xor{.this_ = col("a"), .expression = col("b")}); },
       "/xor/expressions", Json::array()},
      {"$.a[0] as path nodes",
       [] {
         // Kind names turn into keys with a break before each capital, so JSONPathRoot gives
         // j_s_o_n_path_root, whereas JsonObject gives json_object. The root step has no record
         // and writes null under its key. The order of the array is the order of the path: root,
         // key a, subscript 0.
         return Expression::make<Kind::JSONPath>(
             JSONPath{.expressions = {
                          Expression::make<Kind::JSONPathRoot>({}),
                          Expression::make<Kind::JSONPathKey>(JSONPathKey{col("a")}),
                          Expression::make<Kind::JSONPathSubscript>(JSONPathSubscript{num("0")})}});
       },
       "/j_s_o_n_path/expressions",
       Json{{{"j_s_o_n_path_root", nullptr}},
            {{"j_s_o_n_path_key", {{"this", col_json("a")}}}},
            {{"j_s_o_n_path_subscript",
              {{"this", {{"literal", {{"literal_type", "number"}, {"value", "0"}}}}}}}}}},
      {"a signed digest length",
       [] { return Expression::make<Kind::SHA2>(SHA2{.this_ = col("a"), .length = 256}); },
       "/s_h_a2/length", Json(256)},
      {"UNIX_TO_TIME without scale",
       [] { return Expression::make<Kind::UnixToTime>(UnixToTime{.this_ = col("t")}); },
       "/unix_to_time/scale", Json(nullptr)},
      // Members whose names are C++ keywords keep their own spelling as keys.
      {"new",
       [] {
         // The record is filled by position, and the third value, column b, is the one expected
         // under "new". Reordering the members of ReplaceFunc would break this case.
         return Expression::make<Kind::Replace>(ReplaceFunc{col("s"), col("a"), col("b")});
       },
       "/replace/new", col_json("b")},
      {"default", [] { return Expression::make<Kind::Lag>(LeadLagFunc{.this_ = col("x")}); },
       "/lag/default", Json(nullptr)},
      {"case", [] { return Expression::make<Kind::HexEncode>(HexEncode{.this_ = col("x")}); },
       "/hex_encode/case", Json(nullptr)},
      {"from_ is a name of its own",
       [] { return Expression::make<Kind::Translate>(Translate{.this_ = col("x")}); },
       "/translate/from_", Json(nullptr)},
      {"type_ is a name of its own",
       [] { return Expression::make<Kind::ParseIp>(ParseIp{.this_ = col("x")}); },
       "/parse_ip/type_", Json(nullptr)},
  };
  for (const auto& c : cases) check(c);
}

// Equality takes the kind into account as well as the content. That matters for kinds with twin
// records, such as NullIf and Nullif, and for kinds that share a single record type.
TEST(FunctionRecords, KindsThatMirrorEachOtherNeverCompareEqual) {
  const Expression nullif_a =
      Expression::make<Kind::NullIf>(BinaryFunc{.this_ = col("a"), .expression = col("b")});
  const Expression nullif_b =
      Expression::make<Kind::Nullif>(Nullif{.this_ = col("a"), .expression = col("b")});
  EXPECT_NE(nullif_a, nullif_b);
  EXPECT_EQ(nullif_b, nullif_b.clone());

  EXPECT_NE(Expression::make<Kind::NTile>(NTileFunc{.num_buckets = num("4")}),
            Expression::make<Kind::Ntile>(Ntile{num("4")}));

  // Records stamped from one field list, and kinds sharing one record.
  EXPECT_NE(Expression::make<Kind::Booland>(Booland{col("a"), col("b")}),
            Expression::make<Kind::Boolor>(Boolor{col("a"), col("b")}));
  Expression add = Expression::make<Kind::DateAdd>(
      DateAddFunc{.this_ = col("d"), .interval = num("1"), .unit = IntervalUnit::Day});
  Expression sub = add.clone();
  // retag changes the kind and keeps the record. It fits here because DateSub is read through the
  // same DateAddFunc as DateAdd. The two trees then differ in kind alone: unequal as expressions,
  // equal once as<DateAddFunc>() compares just the records.
  sub.retag(Kind::DateSub);
  EXPECT_NE(add, sub);
  EXPECT_EQ(add.as<DateAddFunc>(), sub.as<DateAddFunc>());

  // Enumeration payloads compare by alternative and content.
  EXPECT_NE(extract(DateTimeField::Week{}), extract(DateTimeField::WeekWithModifier{"MONDAY"}));
  // The text of a custom field is compared exactly, so "a" and "A" are different fields.
  EXPECT_NE(extract(DateTimeField::Custom{"a"}), extract(DateTimeField::Custom{"A"}));
  EXPECT_EQ(extract(DateTimeField::Custom{"a"}), extract(DateTimeField::Custom{"a"}));
}

// Every edit goes to the clone, and the source is then read back. The first comparison shows that
// the clone started out equal, so the later difference comes from the edits.
TEST(FunctionRecords, CopiesAreIndependent) {
  const Expression source = Expression::make<Kind::WindowFunction>(
      WindowFunction{.this_ = Expression::make<Kind::Sum>(AggFunc{.this_ = col("x")}),
                     .keep = Keep{.first = true}});
  Expression copy = source.clone();
  EXPECT_EQ(copy, source);
  // Reaches two levels down, through the window function to the argument of its SUM, so a clone
  // that shared child nodes would change the source too. get names a kind, while as names a record
  // type.
  copy.get<Kind::WindowFunction>().this_.as<AggFunc>().this_ = col("y");
  copy.get<Kind::WindowFunction>().keep->first = false;
  EXPECT_NE(copy, source);
  const WindowFunction& kept = source.get<Kind::WindowFunction>();
  EXPECT_EQ(kept.this_.as<AggFunc>().this_, col("x"));
  EXPECT_TRUE(kept.keep->first);

  const Expression map = Expression::make<Kind::MapFunc>(
      MapConstructor{.keys = {num("1")}, .values = {col("a")}, .curly_brace_syntax = true});
  Expression map_copy = map.clone();
  map_copy.get<Kind::MapFunc>().keys.push_back(num("2"));
  EXPECT_EQ(map.get<Kind::MapFunc>().keys.size(), 1u);
}

// The text is the kind name around the record. Pi has no fields and prints its name twice. Unset
// optionals print None and set ones Some(...), and this_ prints as this. Adjacent literals join
// into one string, so the space at the end of each piece is part of the expected text.
TEST(FunctionRecords, DebugText) {
  const struct {
    Expression tree;
    const char* text;
  } cases[] = {
      {Expression::make<Kind::Pi>({}), "Pi(Pi)"},
      {extract(DateTimeField::Custom{"FOO"}),
       R"(Extract(ExtractFunc { this: Column(Column { name: Identifier { name: "d", quoted: false, trailing_comments: [] }, )"
       R"(table: None, join_mark: false, trailing_comments: [] }), field: Custom("FOO") }))"},
      {listagg(ListAggOverflow::Truncate{}),
       R"(ListAgg(ListAggFunc { this: Column(Column { name: Identifier { name: "x", quoted: false, trailing_comments: [] }, )"
       R"(table: None, join_mark: false, trailing_comments: [] }), separator: None, )"
       R"(on_overflow: Some(Truncate { filler: None, with_count: false }), order_by: None, distinct: false, filter: None }))"},
      {Expression::make<Kind::CurrentTimestamp>(CurrentTimestamp{.precision = 3}),
       "CurrentTimestamp(CurrentTimestamp { precision: Some(3), sysdate: false })"},
  };
  for (const auto& c : cases) EXPECT_EQ(debug_text(c.tree), c.text);
}

}  // namespace records_functions
}  // namespace tessoran::ast
