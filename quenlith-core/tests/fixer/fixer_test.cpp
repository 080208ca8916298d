// The fixer: its iterations and stop conditions, the fixes per error kind, and the rewriter.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../analysis_schema.h"
#include "quenlith/fixer/fixer.h"

namespace quenlith {
namespace fixer_test {

using testing::shop_schema;

// Runs the fixer on broken queries and checks the repaired text, the iteration count and the
// reasons given for errors left over. The settings are the lowest accepted confidence, the maximum
// number of iterations and whether the result is validated at the end. The first test drives the
// whole loop, a later one asks for the fix of a single hand-built error, and the last applies
// hand-built fixes to text with the rewriter alone.
const FixConfig kExport{0.8, 5, true};
// One pass without a final validation: post_fix_valid then stays false even where the repaired
// query names an existing table, as the userz row shows.
const FixConfig kCorrection{0.7, 1, false};

// The pass that finds nothing left to fix counts as an iteration, so one repair takes 2. With both
// names wrong the table is repaired first and the column in the next pass, which makes 3. At a
// limit of 0 no pass runs, but the final validation still does, so a correct query is reported
// valid.
TEST(Fixer, Runs) {
  struct Case {
    const char* sql;
    FixConfig config;
    const char* fixed_sql;
    std::uint64_t iterations;
    bool post_fix_valid;
    std::size_t fixes;
    std::vector<std::string> reasons;
  } cases[] = {
      {"SELECT id FROM users", kExport, "SELECT id FROM users", 1, true, 0, {}},
      {"SELECT * FROM userz", kExport, "SELECT * FROM users", 2, true, 1, {}},
      {"SELECT nme FROM users", kExport, "SELECT name FROM users", 2, true, 1, {}},
      {"SELECT nme FROM userz", kExport, "SELECT name FROM users", 3, true, 2, {}},
      {"SELEC 1", kExport, "SELEC 1", 1, false, 0, {"No automatic fix available for E000"}},
      {"SELECT * FROM zzzzzz",
       kExport,
       "SELECT * FROM zzzzzz",
       1,
       false,
       0,
       {"No automatic fix available for E001"}},
      {"SELECT * FROM userz", kCorrection, "SELECT * FROM users", 1, false, 1, {}},
      {"SELECT * FROM userz",
       FixConfig{0.8, 0, true},
       "SELECT * FROM userz",
       0,
       false,
       0,
       {"Still present after 0 fix iterations"}},
      {"SELECT * FROM users", FixConfig{0.8, 0, true}, "SELECT * FROM users", 0, true, 0, {}},
      {"SELECT nme FROM userz",
       FixConfig{0.8, 1, true},
       "SELECT nme FROM users",
       1,
       false,
       1,
       {"Still present after 1 fix iterations"}},
  };
  for (const auto& c : cases) {
    const FixResult r = fix_query(c.sql, shop_schema(), c.config);
    EXPECT_EQ(r.original_sql, c.sql);
    EXPECT_EQ(r.fixed_sql, c.fixed_sql) << c.sql;
    EXPECT_EQ(r.iterations, c.iterations) << c.sql;
    EXPECT_EQ(r.post_fix_valid, c.post_fix_valid) << c.sql;
    EXPECT_EQ(r.fixes_applied.size(), c.fixes) << c.sql;
    // "Fixed" means that something was replaced, not that the query is now valid: a run stopped by
    // its limit can be fixed and still invalid.
    EXPECT_EQ(r.fixed, c.fixes > 0) << c.sql;
    std::vector<std::string> reasons;
    for (const auto& u : r.unfixable_errors) reasons.push_back(u.reason);
    EXPECT_EQ(reasons, c.reasons) << c.sql;
  }
}

TEST(Fixer, FixTexts) {
  const FixResult table = fix_query("SELECT * FROM userz", shop_schema(), kExport);
  const Fix& t = table.fixes_applied.at(0);
  EXPECT_EQ(t.action, FixAction::replace_table);
  EXPECT_EQ(t.explanation, "Replace table 'userz' with 'users'");
  // The confidence is a similarity score, checked to within 0.01.
  EXPECT_NEAR(t.confidence, 0.92, 0.01);

  const FixResult column = fix_query("SELECT nme FROM users", shop_schema(), kExport);
  const Fix& c = column.fixes_applied.at(0);
  EXPECT_EQ(c.action, FixAction::replace_column);
  EXPECT_EQ(c.original, "nme");
  // The text spliced in is the bare column name. The table appears in the explanation alone.
  EXPECT_EQ(c.replacement, "name");
  EXPECT_EQ(c.explanation, "Replace column 'nme' with 'users.name'");

  const auto json = serialize_fix_result(column);
  EXPECT_EQ(json["fixes_applied"][0]["action"], "replace_column");
  // A fix without a known position has no location key in the JSON.
  EXPECT_FALSE(json["fixes_applied"][0].contains("location"));
  const auto syntax = serialize_fix_result(fix_query("SELEC 1", shop_schema(), kExport));
  EXPECT_EQ(syntax["unfixable_errors"][0]["error"]["code"], "E000");
}

// The code is E001 whatever the kind, so differences between the fixes below come from the kind
// and the suggestions.
ValidationError with_suggestions(ValidationErrorKind kind,
                                 std::vector<ValidationSuggestion> suggestions) {
  return ValidationError{ValidationErrorCode::E001, std::move(kind), "m", std::nullopt,
                         std::move(suggestions)};
}

ValidationSuggestion did_you_mean(std::string name, double confidence) {
  return {{SuggestionKind::DidYouMean{std::move(name)}}, "", confidence};
}

TEST(Fixer, CandidateFixes) {
  const SchemaDefinition schema = shop_schema();
  // Below the threshold: nothing; the last of equally confident suggestions wins.
  auto low = with_suggestions({ValidationErrorKind::TableNotFound{"userz"}},
                              {did_you_mean("users", 0.75)});
  EXPECT_FALSE(candidate_fix(low, schema, kExport).has_value());
  // a and b tie at 0.9 and the later one is taken. c comes last but has just 0.85.
  auto tie =
      with_suggestions({ValidationErrorKind::TableNotFound{"x"}},
                       {did_you_mean("a", 0.9), did_you_mean("b", 0.9), did_you_mean("c", 0.85)});
  EXPECT_EQ(candidate_fix(tie, schema, kExport)->replacement, "b");

  // The plain "id" has the higher confidence, 0.95, but it would leave the column ambiguous, so
  // the qualified name at 0.9 is chosen.
  auto ambiguous = with_suggestions({ValidationErrorKind::AmbiguousColumn{"id", {}}},
                                    {did_you_mean("id", 0.95), did_you_mean("users.id", 0.9)});
  auto q = candidate_fix(ambiguous, schema, kExport);
  ASSERT_TRUE(q.has_value());
  EXPECT_EQ(q->action, FixAction::qualify_column);
  EXPECT_EQ(q->replacement, "users.id");
  EXPECT_EQ(q->explanation, "Qualify ambiguous column 'id' as 'users.id'");
  // An explicit qualification is preferred to a similar name, even at 0.8 against 0.9. A
  // confidence equal to the threshold is enough.
  auto qualified = with_suggestions(
      {ValidationErrorKind::AmbiguousColumn{"id", {}}},
      {did_you_mean("users.id", 0.9), {{SuggestionKind::AddQualification{"orders.id"}}, "", 0.8}});
  EXPECT_EQ(candidate_fix(qualified, schema, kExport)->replacement, "orders.id");
  EXPECT_FALSE(candidate_fix(with_suggestions({ValidationErrorKind::AmbiguousColumn{"id", {}}}, {}),
                             schema, kExport));
  // Full confidence does not help here: this kind of error has no fix, whatever is suggested.
  EXPECT_FALSE(
      candidate_fix(with_suggestions({ValidationErrorKind::Other{"x"}}, {did_you_mean("a", 1)}),
                    schema, kExport));
}

TEST(Fixer, Rewriter) {
  // Fixes are added in the order given, which matters when two of them target the same word.
  const auto rewrite = [](std::string sql, std::vector<Fix> fixes) {
    SqlRewriter r(std::move(sql));
    for (const auto& f : fixes) r.add_fix(f);
    return r.apply();
  };
  const auto fix = [](std::string original, std::string replacement,
                      std::optional<ErrorLocation> at = {}) {
    return Fix{FixAction::replace_column, std::move(original), std::move(replacement), 1, "", at};
  };
  // Matches whole words: the "id" inside userid is left alone.
  EXPECT_EQ(rewrite("SELECT userid, id FROM t", {fix("id", "key")}), "SELECT userid, key FROM t");
  // The search ignores case, while the replacement goes in as written.
  EXPECT_EQ(rewrite("SELECT ID FROM t", {fix("id", "key")}), "SELECT key FROM t");
  // Both fixes claim the same word, and the one added first wins.
  EXPECT_EQ(rewrite("SELECT a FROM t", {fix("a", "x"), fix("a", "y")}), "SELECT x FROM t");
  // Fixes may be added in any text order. Replacing b by a longer text must not shift the place
  // where a is replaced.
  EXPECT_EQ(rewrite("SELECT a, b FROM t", {fix("b", "bb"), fix("a", "aa")}),
            "SELECT aa, bb FROM t");
  EXPECT_EQ(rewrite("SELECT a FROM t", {fix("zz", "x")}), "SELECT a FROM t");
  EXPECT_EQ(rewrite("SELECT a\nFROM tt", {fix("tt", "u", ErrorLocation{2, 6})}),
            "SELECT a\nFROM u");
  // A location past the text falls back to searching.
  EXPECT_EQ(rewrite("SELECT a FROM tt", {fix("tt", "u", ErrorLocation{9, 1})}), "SELECT a FROM u");
  // The é takes two bytes in UTF-8, so the replacement has to land correctly after a multi-byte
  // character.
  EXPECT_EQ(rewrite("SELECT é, a FROM t", {fix("a", "b")}), "SELECT é, b FROM t");
  // An empty name in an empty text must end without a replacement.
  EXPECT_EQ(rewrite("", {fix("", "x")}), "");
}

}  // namespace fixer_test
}  // namespace quenlith
