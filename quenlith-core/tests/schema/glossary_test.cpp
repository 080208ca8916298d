/*
 * Resolves search terms against one small schema and checks which matches come back, with what
 * confidence and in what order. Each test parses kShop afresh through schema_of, passes a term to
 * resolve_glossary_term and compares the resulting list, in several cases position by position
 * through expect_matches. A term can hit a glossary entry by name, synonym or description and a
 * column by name or synonym, and the cases pin which hits suppress others. The last test fixes the
 * JSON text of a result.
 */
#include "quenlith/schema/glossary.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quenlith/schema/loader.h"

namespace quenlith {
namespace glossary_test {

SchemaDefinition schema_of(const char* yaml) {
  auto schema = read_schema_yaml(yaml);
  EXPECT_TRUE(schema) << schema.error();
  return *schema;
}

struct Expected {
  std::string term;
  MatchSource source;
  double confidence;
};

// The size check is an ASSERT, so a mismatch returns before the loop can index got past its end.
// It leaves this helper, not the test that called it.
void expect_matches(const std::vector<TermMatch>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size()) << term_matches_to_json(got).dump();
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].term, want[i].term) << i;
    EXPECT_EQ(got[i].source, want[i].source) << i;
    EXPECT_NEAR(got[i].confidence, want[i].confidence, 1e-9) << i;
  }
}

// The tests rely on overlaps here: revenue is both a term pointing at orders.amount and another
// column's name, buyer is both a term and a synonym of the column it points at, and gross occurs
// in two tables.
const char* kShop = R"(
tables:
  orders:
    columns:
      - {name: revenue, type: DECIMAL}
      - {name: amount, type: DECIMAL, synonyms: [Gross, gross]}
      - {name: cust_ref, type: INT, synonyms: [buyer]}
  payments:
    columns:
      - {name: total, type: DECIMAL, synonyms: [gross]}
glossary:
  terms:
    revenue:
      term: Revenue
      definition: Money earned
      column_ref: {table: orders, column: amount}
    buyer:
      term: Buyer
      definition: Who pays
      synonyms: [customer, client]
      description: The customer who places the order
      column_ref: {table: orders, column: cust_ref}
)";

TEST(Glossary, ExactTermStopsTheEntryButNotTheColumns) {
  const auto matches = resolve_glossary_term("REVENUE", schema_of(kShop));
  // The glossary entry matches once; the column named revenue still matches by name.
  expect_matches(matches, {{"Revenue", MatchSource::ExactTerm, 1.0},
                           {"revenue", MatchSource::FuzzyName, 0.85}});
  EXPECT_EQ(matches[0].matched_definition, "Money earned");
  // The term leads to amount, so orders.revenue is not yet covered by the glossary and can still
  // give its own match.
  EXPECT_EQ(matches[0].matched_column, (ColumnReference{"orders", "amount"}));
  EXPECT_EQ(matches[1].matched_column, (ColumnReference{"orders", "revenue"}));
  EXPECT_FALSE(matches[1].matched_definition);
}

TEST(Glossary, ColumnsAlreadyPointedAtByTheGlossaryGiveNothing) {
  // The Buyer entry points at orders.cust_ref, whose synonym buyer would otherwise match.
  expect_matches(resolve_glossary_term("buyer", schema_of(kShop)),
                 {{"Buyer", MatchSource::ExactTerm, 1.0}});
}

TEST(Glossary, SynonymAndDescriptionOfOneEntry) {
  // customer is a synonym of Buyer and occurs in its description; the column it points at gives
  // nothing more.
  expect_matches(resolve_glossary_term("customer", schema_of(kShop)),
                 {{"Buyer", MatchSource::Synonym, 0.95}, {"Buyer", MatchSource::Description, 0.7}});
}

TEST(Glossary, ShortTermsNeverMatchDescriptions) {
  // "cu" does occur in the Buyer description, inside "customer", so a bare substring search would
  // report it.
  const auto matches = resolve_glossary_term("cu", schema_of(kShop));
  for (const TermMatch& m : matches) EXPECT_NE(m.source, MatchSource::Description);
}

TEST(Glossary, ColumnSynonymsOncePerColumnInVisitOrder) {
  // amount lists the synonym twice; each column gives one match; ties keep the visiting order.
  expect_matches(
      resolve_glossary_term("gross", schema_of(kShop)),
      {{"Gross", MatchSource::ColumnSynonym, 0.9}, {"gross", MatchSource::ColumnSynonym, 0.9}});
  const auto matches = resolve_glossary_term("gross", schema_of(kShop));
  EXPECT_EQ(matches[0].matched_column->table, "orders");
  EXPECT_EQ(matches[1].matched_column->table, "payments");
}

TEST(Glossary, FuzzyGlossaryTermAndNothingForStrangers) {
  const auto matches = resolve_glossary_term("revenu", schema_of(kShop));
  // Guards the indexing below. The exact score stays open; it only has to lie between 0.75 and
  // 1.0.
  ASSERT_GE(matches.size(), 2u);
  EXPECT_EQ(matches[0].source, MatchSource::FuzzyName);
  EXPECT_EQ(matches[0].term, "Revenue");
  EXPECT_GT(matches[0].confidence, 0.75);
  EXPECT_LT(matches[0].confidence, 1.0);
  EXPECT_TRUE(resolve_glossary_term("zzzz", schema_of(kShop)).empty());
}

TEST(Glossary, JsonForm) {
  const auto matches = resolve_glossary_term("revenue", schema_of(kShop));
  // nlohmann::json sorts object keys by default, hence the alphabetical order. An absent
  // definition is written as null, not left out.
  EXPECT_EQ(term_matches_to_json(matches).dump(),
            R"([{"confidence":1.0,"matched_column":{"column":"amount","table":"orders"},)"
            R"("matched_definition":"Money earned","source":"ExactTerm","term":"Revenue"},)"
            R"({"confidence":0.85,"matched_column":{"column":"revenue","table":"orders"},)"
            R"("matched_definition":null,"source":"FuzzyName","term":"revenue"}])");
}

}  // namespace glossary_test
}  // namespace quenlith
