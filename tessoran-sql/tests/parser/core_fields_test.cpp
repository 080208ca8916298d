// Fields of the nodes that the compact rendering does not show: flags, optional parts, texts
// kept as written, parameter styles and comments.
#include <gtest/gtest.h>

#include "ast/clauses.h"
#include "ast/func1.h"
#include "ast/query.h"
#include "core_support.h"

namespace tessoran {
namespace core_fields_test {

using ast::Kind;
using D = DialectType;

// Parses one statement and hands back its tree by value. A failure is recorded and a Null node is
// returned, so the caller goes on and its later checks may fail too; the first message is the one
// to read. The check is EXPECT and not ASSERT because fatal assertions can only be used in
// functions that return void.
ast::Expression parse_ok(std::string_view sql, std::optional<DialectType> dialect = std::nullopt) {
  auto e = test::parse_single(sql, dialect);
  EXPECT_TRUE(e.has_value()) << sql << ": " << (e ? "" : e.error().to_string());
  return e ? std::move(*e) : ast::Expression::make<Kind::Null>(ast::Null{});
}

// The frame stores its keywords twice: as enums or variants for logic, and as text in the case the
// user wrote.
TEST(Fields, WindowFrameKeepsKeywordsAsWritten) {
  auto e = parse_ok("f(x) OVER (w ORDER BY y rows 2 preceding)");
  // A reference into the tree, so e must stay alive while it is used; this is why the parse result
  // is held in a variable first.
  const auto& over = e.get<Kind::WindowFunction>().over;
  ASSERT_TRUE(over.window_name.has_value());
  EXPECT_EQ(over.window_name->name, "w");
  ASSERT_TRUE(over.frame.has_value());
  EXPECT_EQ(over.frame->kind, ast::WindowFrameKind::Rows);
  EXPECT_EQ(over.frame->kind_text, "rows");
  EXPECT_EQ(over.frame->start_side_text, "preceding");
  EXPECT_TRUE(over.frame->start.is<ast::WindowFrameBound::Preceding>());
  // Without BETWEEN there is only a start bound, and the end stays empty instead of being filled
  // with a default.
  EXPECT_FALSE(over.frame->end.has_value());

  auto between = parse_ok("f(x) OVER (RANGE BETWEEN 1 PRECEDING AND 1 FOLLOWING EXCLUDE TIES)");
  const auto& frame = *between.get<Kind::WindowFunction>().over.frame;
  EXPECT_EQ(frame.exclude, ast::WindowFrameExclude::Ties);
  EXPECT_EQ(frame.end_side_text, "FOLLOWING");

  // SORT BY fills the same order_by list as ORDER BY.
  auto sorted = parse_ok("f(x) OVER (SORT BY x DESC NULLS FIRST)");
  const auto& item = sorted.get<Kind::WindowFunction>().over.order_by.at(0);
  EXPECT_TRUE(item.desc);
  EXPECT_EQ(item.nulls_first, true);
}

// FILTER is applied last, so it is the outer node and WITHIN GROUP is its operand. For KEEP, the
// choice between FIRST and LAST is a single flag that is false for LAST.
TEST(Fields, KeepAndWithinGroup) {
  auto keep = parse_ok("f(x) KEEP (DENSE_RANK LAST ORDER BY y)");
  const auto& wf = keep.get<Kind::WindowFunction>();
  ASSERT_TRUE(wf.keep.has_value());
  EXPECT_FALSE(wf.keep->first);
  EXPECT_TRUE(wf.over.partition_by.empty());
  auto within = parse_ok("f(x) WITHIN GROUP (ORDER BY y) FILTER (WHERE z)");
  EXPECT_TRUE(within.is(Kind::Filter));
  EXPECT_TRUE(within.get<Kind::Filter>().this_.is(Kind::WithinGroup));
}

// Negation is a flag on these nodes, not a Not node around them, so code that handles them must
// check the flag.
TEST(Fields, PredicateFlags) {
  auto like = parse_ok("a LIKE ANY ('x%', 'y%')");
  EXPECT_EQ(like.get<Kind::Like>().quantifier, "ANY");
  auto json = parse_ok("a IS NOT JSON OBJECT WITH UNIQUE KEYS");
  const auto& is_json = json.get<Kind::IsJson>();
  EXPECT_EQ(is_json.json_type, "OBJECT");
  EXPECT_EQ(is_json.unique_keys, ast::JsonUniqueKeys::With);
  EXPECT_TRUE(is_json.negated);
  auto global = parse_ok("a GLOBAL NOT IN (1)", D::ClickHouse);
  EXPECT_TRUE(global.get<Kind::In>().global);
  EXPECT_TRUE(global.get<Kind::In>().not_);
  // The one-word NOTNULL gives IsNull with not_ set, while "a NOT NULL" in two words is expected
  // elsewhere as Not(Is(a, NULL)).
  auto postfix = parse_ok("a NOTNULL");
  EXPECT_TRUE(postfix.get<Kind::IsNull>().not_);
  EXPECT_TRUE(postfix.get<Kind::IsNull>().postfix_form);
}

// Digits go to index and words to name, and the bare "%s" sets neither. A keyword such as date is
// accepted after a colon, and "@@x.y" keeps its dot within a single name.
TEST(Fields, ParameterStyles) {
  struct Case {
    const char* sql;
    ast::ParameterStyle style;
    std::optional<std::string> name;
    std::optional<std::uint32_t> index;
  };
  const Case cases[] = {
      {"$1", ast::ParameterStyle::Dollar, std::nullopt, 1},
      {"$x", ast::ParameterStyle::Dollar, "x", std::nullopt},
      {":1", ast::ParameterStyle::Colon, std::nullopt, 1},
      {":date", ast::ParameterStyle::Colon, "date", std::nullopt},
      {"@\"v\"", ast::ParameterStyle::At, "v", std::nullopt},
      {"@@x.y", ast::ParameterStyle::DoubleAt, "x.y", std::nullopt},
      {"${env}", ast::ParameterStyle::DollarBrace, "env", std::nullopt},
      {"%s", ast::ParameterStyle::Percent, std::nullopt, std::nullopt},
      {"%(user)", ast::ParameterStyle::Percent, "user", std::nullopt},
  };
  for (const Case& c : cases) {
    auto e = parse_ok(c.sql);
    // A fatal check inside the loop ends the whole test, so the rows after a failing one are not
    // tried.
    ASSERT_TRUE(e.is(Kind::Parameter)) << c.sql << " -> " << test::render(e);
    const auto& p = e.get<Kind::Parameter>();
    EXPECT_EQ(p.style, c.style) << c.sql;
    EXPECT_EQ(p.name, c.name) << c.sql;
    EXPECT_EQ(p.index, c.index) << c.sql;
  }
  // The quotes are stripped from the name, so this flag is the only record that they were written.
  EXPECT_TRUE(parse_ok("@\"v\"").get<Kind::Parameter>().quoted);
  EXPECT_EQ(parse_ok("${env:String}").get<Kind::Parameter>().expression, "String");
  // The type is kept as text, including its nested parentheses, so the reader must match them to
  // find the end.
  auto brace = parse_ok("{p: Array(Nullable(String))}", D::ClickHouse);
  EXPECT_EQ(brace.get<Kind::Parameter>().expression, "Array(Nullable(String))");
}

// The unit is optional and has several forms: a single unit with a plural flag, a span such as
// YEAR TO MONTH, or an expression.
TEST(Fields, IntervalUnits) {
  auto plural = parse_ok("INTERVAL '2' DAYS");
  const auto& unit = *plural.get<Kind::Interval>().unit;
  ASSERT_TRUE(unit.is<ast::IntervalUnitSpec::Simple>());
  EXPECT_TRUE(unit.get<ast::IntervalUnitSpec::Simple>().use_plural);
  auto span = parse_ok("INTERVAL '1-2' YEAR TO MONTH");
  ASSERT_TRUE(span.get<Kind::Interval>().unit->is<ast::IntervalUnitSpec::Span>());
  auto bare = parse_ok("INTERVAL 5");
  EXPECT_FALSE(bare.get<Kind::Interval>().unit.has_value());
  EXPECT_EQ(test::render(bare), "Interval(5)");  // no unit: the number stays a number
  // CURRENT_DATE is not a unit word, so it is kept as an expression in the unit's place.
  auto function_unit = parse_ok("INTERVAL 1 CURRENT_DATE");
  EXPECT_TRUE(function_unit.get<Kind::Interval>().unit->is<ast::IntervalUnitSpec::Expr>());
}

TEST(Fields, CastsAndComments) {
  auto cast = parse_ok("CAST(a AS DATE FORMAT 'YYYY') /* c */");
  const auto& c = cast.get<Kind::Cast>();
  ASSERT_TRUE(c.format.has_value());
  // The comment is stored on the cast itself, with its delimiters.
  EXPECT_EQ(c.trailing_comments, std::vector<std::string>{"/* c */"});
  EXPECT_TRUE(parse_ok("a::INT").get<Kind::Cast>().double_colon_syntax);
  // The default is valid only with the ON CONVERSION ERROR words; the error table refuses the same
  // cast without them.
  auto with_default = parse_ok("CAST(a AS INT DEFAULT 0 ON CONVERSION ERROR)");
  EXPECT_TRUE(with_default.get<Kind::Cast>().default_.has_value());
  auto clickhouse = parse_ok("CAST(a, 'Nullable(String)')", D::ClickHouse);
  EXPECT_TRUE(clickhouse.is(Kind::CastToStrType));
  auto teradata = parse_ok("CAST(d AS FORMAT 'YYYY')", D::Teradata);
  // FORMAT takes the place of the type here, so the target type is left Unknown.
  EXPECT_TRUE(teradata.get<Kind::Cast>().to.is<ast::DataType::Unknown>());

  // a /* l */ + /* o */ b /* t */ keeps each comment in its own list
  auto add = parse_ok("a /* l */ + /* o */ b /* t */ + 1");
  // The tree is Add(Add(a, b), 1). The final "+ 1" makes the commented sum a left operand, so the
  // comment after b has to stay on the inner node and not move to the outer one.
  const auto& outer = add.as<ast::BinaryOp>();
  const auto& inner = outer.left.as<ast::BinaryOp>();
  EXPECT_EQ(inner.left_comments, std::vector<std::string>{"/* l */"});
  EXPECT_EQ(inner.operator_comments, std::vector<std::string>{"/* o */"});
  EXPECT_EQ(inner.trailing_comments, std::vector<std::string>{"/* t */"});
}

// Checks how calls to names without a node of their own are sorted into kinds, and which details
// of their arguments survive.
TEST(Fields, GenericCalls) {
  auto agg = parse_ok("sum_if(x, y)");
  EXPECT_TRUE(agg.is(Kind::AggregateFunction)) << test::render(agg);
  auto combined = parse_ok("quantile(0.9)(x)", D::ClickHouse);
  EXPECT_TRUE(combined.is(Kind::CombinedParameterizedAgg)) << test::render(combined);
  auto lambda = parse_ok("f(x INT -> x + 1)");
  const auto& args = lambda.get<Kind::Function>().args;
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0].get<Kind::Lambda>().parameter_types.size(), 1u);
  // TABLE also starts a table argument, as in "f(TABLE t)"; the arrow after it is what makes it a
  // plain argument name here.
  auto named = parse_ok("f(table => 1)");
  EXPECT_EQ(named.get<Kind::Function>().args.at(0).get<Kind::NamedArgument>().separator,
            ast::NamedArgSeparator::DArrow);
  auto quoted = parse_ok("\"MyFn\"(1)");
  EXPECT_TRUE(quoted.get<Kind::Function>().quoted);
}

}  // namespace core_fields_test
}  // namespace tessoran
