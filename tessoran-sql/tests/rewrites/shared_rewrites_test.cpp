// The routines every dialect shares: unit arguments, JSON path keys, arrow operands, and the
// conversions between strftime and format-model notation.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace shared_rewrites_test {

using ast::Expression;
using ast::Kind;

// Checks the shared rewrite helpers directly, without parsing or generating a statement. The node
// helpers get hand-built expressions and are compared by node equality or by field, while the text
// helpers run through tables of input and expected text. The format helpers that work on nodes get
// their text wrapped in a string literal and read back out of it.
Expression identifier(std::string name, bool quoted) {
  return Expression::make<Kind::Identifier>(
      ast::Identifier{.name = std::move(name), .quoted = quoted});
}

TEST(SharedRewrites, UppercaseUnitArgument) {
  std::vector<Expression> args;
  args.push_back(identifier("day", false));
  args.push_back(Expression::qualified_column("t", "x"));
  args = uppercase_unit_argument(std::move(args));
  EXPECT_EQ(args[0].get<Kind::Identifier>().name, "DAY");
  EXPECT_FALSE(args[0].get<Kind::Identifier>().quoted);
  EXPECT_EQ(args[1], Expression::qualified_column("t", "x"));

  // Upper-casing the unit must not lose the quoted flag.
  args.clear();
  args.push_back(identifier("week", true));
  EXPECT_TRUE(uppercase_unit_argument(std::move(args))[0].get<Kind::Identifier>().quoted);

  args.clear();
  // A bare unit can also arrive as a column without a table. It has to come back as an Identifier
  // node, not just as a column with an upper-case name.
  args.push_back(
      Expression::make<Kind::Column>(ast::Column{.name = ast::Identifier::new_("month")}));
  args = uppercase_unit_argument(std::move(args));
  // ASSERT, not EXPECT: the next line reads the node as an Identifier, so the test must stop here
  // if it is another kind.
  ASSERT_TRUE(args[0].is(Kind::Identifier));
  EXPECT_EQ(args[0].get<Kind::Identifier>().name, "MONTH");

  // A table qualifier marks a real column, even one named like a unit, so t.day keeps its case and
  // its kind. An empty argument list has no first element to look at and comes back empty.
  args.clear();
  args.push_back(Expression::qualified_column("t", "day"));
  EXPECT_EQ(uppercase_unit_argument(std::move(args))[0], Expression::qualified_column("t", "day"));
  EXPECT_TRUE(uppercase_unit_argument({}).empty());
}

TEST(SharedRewrites, JsonPathBracketKeysToDots) {
  // A dot is added only where one is needed: not at the start of the path, nor after an existing
  // dot. Only quoted keys convert, so [0] and a lone [ stay. A key ends at the quote followed by
  // ], which lets a"b keep its inner quote.
  const std::pair<const char*, const char*> cases[] = {
      {R"($["a"]["b"])", R"($."a"."b")"},
      {R"(["a"])", R"("a")"},
      {R"($.["a"])", R"($."a")"},
      {"$[0].x", "$[0].x"},
      {R"($["unclosed)", R"($."unclosed")"},
      {"$[", "$["},
      {R"($["a"b"])", R"($."a"b")"},
      {R"($["é"])", R"($."é")"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(json_path_bracket_keys_to_dots(in), out) << in;
}

TEST(SharedRewrites, UpperNameIs) {
  struct Case {
    std::string_view name;
    std::string_view upper;
    bool expected;
  };
  // Names one letter longer or shorter must fail, so a matching prefix is not enough. The sharp s
  // literal is split because a following e would be read as part of the hex escape. An accented e
  // upper-cases to an accented E, which is not the E of CONVERT.
  const Case cases[] = {
      {"arrayJoin", "ARRAYJOIN", true},
      {"ARRAYJOIN", "ARRAYJOIN", true},
      {"arrayJoins", "ARRAYJOIN", false},
      {"arrayJoi", "ARRAYJOIN", false},
      {"array_join", "ARRAYJOIN", false},
      {"", "", true},
      // Outside ASCII the full mapping decides: a dotless i upper-cases to I, a sharp s to SS.
      {"arrayjo\xC4\xB1n", "ARRAYJOIN", true},
      {"stra\xC3\x9F"
       "e",
       "STRASSE", true},
      {"conv\xC3\xA9rt", "CONVERT", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(upper_name_is(c.name, c.upper), c.expected) << c.name << " " << c.upper;
}

TEST(DateFormats, StrftimeToFormatModel) {
  // %% is consumed as a pair, so the d after it is not taken for %d. A directive with no
  // counterpart, such as %p, and a lone trailing % are copied.
  const std::pair<const char*, const char*> cases[] = {
      {"%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH:MI:SS"},
      {"%I %p", "H12 %p"},
      {"%A, %d %B %Y", "DAY, DD MONTH YYYY"},
      {"100%", "100%"},
      {"%%d", "%%d"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(strftime_to_format_model(in), out) << in;
}

TEST(DateFormats, FormatModelToStrftime) {
  // Longer tokens win over their prefixes: HH24 gives %H where HH alone gives the 12-hour %I. In
  // YYY the first two letters match as YY and the third is left as text, giving %yY.
  const std::pair<const char*, const char*> cases[] = {
      {"YYYY-MM-DD HH24:MI:SS", "%Y-%m-%d %H:%M:%S"},
      {"yyyymmdd", "%Y%m%d"},
      {"HH24MISS", "%H%M%S"},
      {"DD-Mon-YY", "%d-%b-%y"},
      {"HH:MI AM", "%I:%M %p"},
      {"SS.FF3", "%S.%f"},
      {"SS.FF9", "%S.%n"},
      {"HH24:MI TZH:TZM", "%H:%M %z:"},
      {"MONTH", "%B"},
      {"DAY", "%A"},
      {"YYY", "%yY"},
      {"MMM", "%mM"},
      {"Année YYYY", "Année %Y"},
  };
  for (const auto& [in, out] : cases) {
    Expression converted = duckdb_convert_format_literal(Expression::string_literal(in));
    EXPECT_EQ(*string_literal_text(converted), out) << in;
  }
}

// The length of a letter run picks the form: MM is padded, M gives %-m or FMMM, MMM the short name
// and MMMM the full one. Text in quotes is literal and '' is one apostrophe. A literal % must be
// doubled for strftime, while the format model quotes stray letters such as Q instead.
TEST(DateFormats, JavaPatterns) {
  // pattern, strftime, format model
  const std::array<std::array<const char*, 3>, 8> cases{{
      {"yyyy-MM-dd HH:mm:ss", "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS"},
      {"yy/M/d H:m:s", "%y/%-m/%-d %-H:%-M:%-S", "YY/FMMM/FMDD FMHH24:FMMI:FMSS"},
      {"EEE, dd MMM yyyy hh a", "%a, %d %b %Y %I %p", "Dy, DD Mon YYYY HH12 AM"},
      {"EEEE MMMM D", "%A %B %j", "FMDay FMMonth DDD"},
      {"ss.SSS ss.SSSSSS", "%S.%g %S.%f", "SS.MS SS.US"},
      {"yyyy'T'HH 'o''clock' ''", "%YT%H o'clock '", "YYYY\"T\"HH24 \"o'clock\" '"},
      {"100% Q", "100%% Q", "100% \"Q\""},
      {"", "", ""},
  }};
  for (const auto& [pattern, strftime, model] : cases) {
    EXPECT_EQ(java_pattern_to_strftime(pattern), strftime) << pattern;
    EXPECT_EQ(java_pattern_to_format_model(pattern), model) << pattern;
  }
}

TEST(DateFormats, ShorthandsAndFractionalSeconds) {
  EXPECT_EQ(
      *string_literal_text(duckdb_expand_format_shorthands(Expression::string_literal("%F %T"))),
      "%Y-%m-%d %H:%M:%S");
  EXPECT_EQ(
      *string_literal_text(duckdb_expand_format_shorthands(Expression::string_literal("%H:%i"))),
      "%H:%M");
  // %E6S and %E*S both become %S.%f, so the stated digit count is not carried over.
  EXPECT_EQ(*string_literal_text(expand_fractional_seconds_format(
                Expression::string_literal("%Y-%m-%d %H:%M:%E6S"))),
            "%Y-%m-%d %H:%M:%S.%f");
  EXPECT_EQ(
      *string_literal_text(expand_fractional_seconds_format(Expression::string_literal("%E*S"))),
      "%S.%f");
  // Nodes that are not string literals pass through all three.
  Expression column = Expression::qualified_column("t", "fmt");
  // The clones leave column intact, as it is also the expected value and is used again by the next
  // calls.
  EXPECT_EQ(duckdb_convert_format_literal(column.clone()), column);
  EXPECT_EQ(duckdb_expand_format_shorthands(column), column);
  EXPECT_EQ(expand_fractional_seconds_format(column.clone()), column);
}

}  // namespace shared_rewrites_test
}  // namespace tessoran::rewrites
