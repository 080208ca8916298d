// The list transforms over tree values and texts.
#include <gtest/gtest.h>

#include "ast/clauses.h"
#include "ast/display.h"
#include "ast/list_transforms.h"
#include "ast/names.h"

namespace tessoran::ast {
namespace list_transforms_test {

using Texts = std::vector<std::string>;

// Checks the helpers that reshape lists of expressions, pairs and texts. Inputs are built from
// columns and number literals, passed by move where the helper consumes them, and results are
// mostly rendered to short texts so that a whole list compares in one line. The cases lean on
// uneven lengths, missing names and empty pieces, where such helpers tend to differ.
Expression col(const char* name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}
Expression num(const char* text) { return Expression::make<Kind::Literal>(Literal::number(text)); }

Texts shown(const std::vector<Expression>& items) {
  Texts out;
  for (const Expression& e : items) out.push_back(short_text(e));
  return out;
}
// Copies the pieces into owned strings, so that whatever range a helper returns can be compared
// with Texts.
template <class Views>
Texts texts(const Views& views) {
  return Texts(views.begin(), views.end());
}

TEST(ListTransforms, ObjectConstructArguments) {
  std::vector<StructFieldValue> fields;
  fields.emplace_back("a", num("1"));
  // A field without a name still needs a key in the flat key, value list, so NULL takes its place
  // and the pairs stay aligned.
  fields.emplace_back(std::nullopt, num("2"));
  EXPECT_EQ(shown(struct_fields_to_object_construct_args(std::move(fields))),
            (Texts{"'a'", "1", "NULL", "2"}));

  std::vector<Expression> keys, values;
  // Three keys meet two values: pairing stops at the shorter list and k3 is dropped.
  for (const char* k : {"k1", "k2", "k3"}) keys.push_back(col(k));
  for (const char* v : {"1", "2"}) values.push_back(num(v));
  EXPECT_EQ(shown(map_entries_to_object_construct_args(std::move(keys), std::move(values))),
            (Texts{"k1", "1", "k2", "2"}));

  std::vector<ExprPair> pairs;
  // The key is an expression and passes through as k, whereas the struct field name above became
  // the string literal 'a'.
  pairs.emplace_back(col("k"), num("1"));
  EXPECT_EQ(shown(json_object_pairs_to_object_construct_args(std::move(pairs))), (Texts{"k", "1"}));
}

TEST(ListTransforms, ClonesAndCollects) {
  std::vector<Expression> keys, values;
  keys.push_back(col("a")), keys.push_back(col("b"));
  values.push_back(num("1"));
  // The inputs are only cloned: keys is compared right after, and values is still whole when it is
  // moved at the end of the test.
  const auto zipped = zip_cloned_expr_pairs(keys, values);
  ASSERT_EQ(zipped.size(), 1u);
  EXPECT_EQ(zipped[0].first, keys[0]);

  std::vector<Expression> select_list;
  // x has no alias and is skipped, so two items give one pair.
  select_list.push_back(col("x"));
  select_list.push_back(Expression::make<Kind::Alias>(
      Alias{.this_ = num("1"),
            .alias = Identifier{.name = "one", .quoted = true, .trailing_comments = {"c"}}}));
  const auto aliases = collect_alias_pairs(select_list);
  ASSERT_EQ(aliases.size(), 1u);
  EXPECT_EQ(short_text(aliases[0].first), "1");
  EXPECT_EQ(aliases[0].second.trailing_comments, Texts{"c"});

  const auto columns = collect_strings_as_columns({"a", "b"});
  EXPECT_EQ(shown(columns), (Texts{"a", "b"}));
  EXPECT_EQ(
      collect_identifiers_as_columns({Identifier{.name = "q", .quoted = true}})[0],
      Expression::make<Kind::Column>(Column{.name = Identifier{.name = "q", .quoted = true}}));
  EXPECT_EQ(collect_unnamed_struct_fields(std::move(values))[0].first, std::nullopt);
}

TEST(ListTransforms, SelectItemsInPlace) {
  std::vector<Expression> items;
  items.push_back(col("a"));
  items.push_back(Expression::make<Kind::Star>(Star{}));
  items.push_back(
      Expression::make<Kind::Alias>(Alias{.this_ = col("b"), .alias = Identifier::new_("c")}));
  items.push_back(Expression::make<Kind::Identifier>(Identifier{.name = "Q", .quoted = true}));
  // Cloned beforehand because the call below rewrites items itself.
  const Expression star = items[1].clone(), aliased = items[2].clone();
  // The callback returns its argument unchanged, so any difference comes from the helper: a bare
  // column or identifier is wrapped in an alias of its own name, while the star and the existing
  // alias stay as they were.
  map_select_items_in_place(items, [](Expression e) { return e; });

  ASSERT_EQ(items[0].kind(), Kind::Alias);
  EXPECT_EQ(items[0].get<Kind::Alias>().alias.name, "a");
  EXPECT_EQ(items[1], star);
  EXPECT_EQ(items[2], aliased);
  // The alias takes over the quoting of Q, not just its text.
  EXPECT_TRUE(items[3].get<Kind::Alias>().alias.quoted);
}

TEST(ListTransforms, Texts) {
  // Runs of whitespace count as one separator and produce no empty pieces, unlike the split at a
  // given character below, where "a,,b" keeps its empty middle.
  EXPECT_EQ(texts(collect_split_strs("  a \t b\n")), (Texts{"a", "b"}));
  EXPECT_TRUE(collect_split_strs("   ").empty());
  EXPECT_EQ(texts(collect_trimmed_split("10, 2", U',')), (Texts{"10", "2"}));
  EXPECT_EQ(texts(collect_trimmed_split("a,,b", U',')), (Texts{"a", "", "b"}));
  // The limit counts pieces, not cuts: with 2, only the first = splits and the rest stays whole.
  EXPECT_EQ(texts(collect_splitn("k=v=w", U'=', 2)), (Texts{"k", "v=w"}));
  // Counts characters, not bytes: in UTF-8 these three take 1, 2 and 3 bytes.
  EXPECT_EQ(collect_chars("aé€"), (std::vector<char32_t>{U'a', U'é', U'€'}));
  EXPECT_TRUE(collect_chars("").empty());
  // Counting stops at the first character that is not a digit, so a leading letter gives 0.
  EXPECT_EQ(count_leading_digits("12ab"), 2u);
  EXPECT_EQ(count_leading_digits("x1"), 0u);
}

}  // namespace list_transforms_test
}  // namespace tessoran::ast
