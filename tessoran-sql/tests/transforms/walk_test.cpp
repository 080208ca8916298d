// The bottom-up transform: the order in which nodes reach the callback, which fields are entered,
// the strict and lenient child lists, the data-type traversal, errors and depth.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ast/all.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"
#include "transforms/walk.h"

namespace tessoran {
namespace walk_test {

using ast::Expression;
using ast::Kind;

Expression parse(std::string_view sql, DialectType dialect = DialectType::Generic) {
  auto tree = parse_one(sql, dialect);
  EXPECT_TRUE(tree) << sql << ": " << tree.error().to_string();
  return tree ? std::move(*tree) : Expression();
}

// Records the kind of every node shown; fails on the nodes `fail_on` accepts.
struct Recorder {
  std::vector<std::string> seen;
  std::function<bool(const Expression&)> fail_on = [](const Expression&) { return false; };
  TransformFn fn() {
    return [this](Expression e) -> Result<Expression> {
      seen.emplace_back(ast::kind_name(e.kind()));
      if (fail_on(e)) return std::unexpected(SqlError::generate("refused " + seen.back()));
      return e;
    };
  }
};

bool is_column_named(const Expression& e, std::string_view name) {
  const auto* column = e.try_get<Kind::Column>();
  return column && column->name.name == name;
}

std::string sql_of(const Expression& e) { return generate_sql(e, DialectType::Generic); }

using Seen = std::vector<std::string>;

TEST(TransformRecursive, ShowsChildrenBeforeTheirParent) {
  Recorder rec;
  auto out = transform_recursive(parse("SELECT NOT a = 1"), rec.fn());
  ASSERT_TRUE(out);
  EXPECT_EQ(rec.seen, (Seen{"Column", "Literal", "Eq", "Not", "Select"}));
}

// Kinds and clauses without a case of their own in the walk are entered all the same.
TEST(TransformRecursive, EntersEveryKindAndClause) {
  struct Case {
    const char* sql;
    Seen seen;
  };
  const Case cases[] = {
      {"SELECT SUM(a + 1)", {"Column", "Literal", "Add", "Sum", "Select"}},
      {"SELECT (a, b)", {"Column", "Column", "Tuple", "Select"}},
      {"SELECT a LIKE 'x' ESCAPE '!'", {"Column", "Literal", "Literal", "Like", "Select"}},
      {"SELECT SUBSTRING(a, 1)", {"Column", "Literal", "Substring", "Select"}},
      {"SELECT 1 FROM t LIMIT 5", {"Literal", "Table", "Literal", "Select"}},
      {"SELECT COUNT(DISTINCT a) FILTER (WHERE b)", {"Column", "Column", "Count", "Select"}},
  };
  for (const Case& c : cases) {
    Recorder rec;
    ASSERT_TRUE(transform_recursive(parse(c.sql), rec.fn())) << c.sql;
    EXPECT_EQ(rec.seen, c.seen) << c.sql;
  }
}

// The operands of AT TIME ZONE are entered, and so are those of a DPipe (built by rewrites, a
// left-deep chain rebuilt in a loop like the other operators).
TEST(TransformRecursive, EntersTimeZoneAndDPipeOperands) {
  TransformFn rename = [](Expression e) -> Result<Expression> {
    if (auto* column = e.try_get<Kind::Column>()) column->name.name += "_x";
    return e;
  };
  auto out = transform_recursive(parse("SELECT d AT TIME ZONE z"), rename);
  ASSERT_TRUE(out);
  EXPECT_EQ(sql_of(*out), "SELECT d_x AT TIME ZONE z_x");

  Expression pipe = Expression::qualified_column("t", "a");
  for (const char* name : {"b", "c"}) {
    pipe = Expression::make<Kind::DPipe>(ast::DPipe{
        .this_ = std::move(pipe), .expression = Expression::qualified_column("t", name)});
  }
  Recorder rec;
  auto walked = transform_recursive(std::move(pipe), rec.fn());
  ASSERT_TRUE(walked);
  EXPECT_EQ(rec.seen, (Seen{"Column", "Column", "DPipe", "Column", "DPipe"}));
}

TEST(TransformRecursive, SelectClausesInTheirOrderWithQualifyLast) {
  Recorder rec;
  ASSERT_TRUE(transform_recursive(
      parse("SELECT a FROM t WHERE b GROUP BY c HAVING d QUALIFY e WINDOW w AS (ORDER BY f) "
            "ORDER BY g"),
      rec.fn()));
  Seen names;
  for (const auto& kind : rec.seen) names.push_back(kind);
  EXPECT_EQ(names, (Seen{"Column", "Table", "Column", "Column", "Column", "Column", "Ordered",
                         "Column", "Ordered", "Column", "Select"}));
}

TEST(TransformRecursive, StrictErrorStopsTheWalkAndIsTheResult) {
  Recorder rec;
  rec.fail_on = [](const Expression& e) { return is_column_named(e, "bad"); };
  auto out =
      transform_recursive(parse("SELECT a FROM t WHERE bad GROUP BY c ORDER BY d"), rec.fn());
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), SqlError::generate("refused Column"));
  EXPECT_EQ(rec.seen, (Seen{"Column", "Table", "Column"}));
}

TEST(TransformRecursive, LenientListsKeepAFailingElement) {
  Recorder rec;
  rec.fail_on = [](const Expression& e) { return is_column_named(e, "bad"); };
  // ORDER BY of a SELECT, CASE branches and CTE bodies put the element back as it was.
  const char* sql = "WITH c AS (SELECT bad) SELECT CASE WHEN bad THEN 1 END FROM t ORDER BY bad";
  auto out = transform_recursive(parse(sql), rec.fn());
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), sql);
  EXPECT_EQ(rec.seen.back(), "Select");
}

// A step that never fails is walked without backups: a failure inside a lenient list (then only
// the nesting guard, here forced by the step) fails the walk instead.
TEST(TransformRecursive, WithoutBackupsLenientFailuresFailTheWalk) {
  Recorder rec;
  rec.fail_on = [](const Expression& e) { return is_column_named(e, "bad"); };
  const TransformFn step = rec.fn();
  for (const char* sql :
       {"WITH c AS (SELECT bad) SELECT 1", "SELECT CASE WHEN bad THEN 1 END FROM t",
        "SELECT a FROM t ORDER BY bad"}) {
    transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false);
    auto out = walker.walk(parse(sql));
    ASSERT_FALSE(out) << sql;
    EXPECT_EQ(out.error().to_string(), "Generation error: refused Column") << sql;
  }
  // Without failures the result is the one the walk with backups gives.
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false);
  const char* fine = "WITH c AS (SELECT a) SELECT CASE WHEN b THEN 1 END FROM c ORDER BY a";
  auto out = walker.walk(parse(fine));
  ASSERT_TRUE(out);
  EXPECT_EQ(sql_of(*out), fine);
}

TEST(TransformRecursive, OrderedKindCheck) {
  // The callback turns every ORDER BY item into its expression.
  TransformFn unwrap = [](Expression e) -> Result<Expression> {
    if (auto* o = e.try_get<Kind::Ordered>()) return std::move(o->this_);
    return e;
  };
  auto window = transform_recursive(parse("SELECT ROW_NUMBER() OVER (ORDER BY a)"), unwrap);
  ASSERT_FALSE(window);
  EXPECT_EQ(window.error().to_string(),
            "Parse error: Ordered transformation returned non-Ordered expression");
  auto select = transform_recursive(parse("SELECT a FROM t ORDER BY a DESC"), unwrap);
  ASSERT_TRUE(select);
  EXPECT_EQ(sql_of(*select), "SELECT a FROM t ORDER BY a DESC");

  TransformFn join_to_table = [](Expression e) -> Result<Expression> {
    if (auto* j = e.try_get<Kind::Join>()) return std::move(j->this_);
    return e;
  };
  auto joined = transform_recursive(parse("SELECT 1 FROM a JOIN b ON x"), join_to_table);
  ASSERT_FALSE(joined);
  EXPECT_EQ(joined.error().message, "Join transformation returned non-join expression");
}

TEST(TransformRecursive, CastTargetTypesOuterFirst) {
  Recorder rec;
  auto out = transform_recursive(
      parse("SELECT CAST(a AS ARRAY<STRUCT<x INT, y MAP<TEXT, INT>>>)", DialectType::DuckDb),
      rec.fn());
  ASSERT_TRUE(out) << out.error().to_string();
  // Column, then the types (all shown as DataType nodes), then the cast.
  EXPECT_EQ(rec.seen, (Seen{"Column", "DataType", "DataType", "DataType", "DataType", "DataType",
                            "DataType", "Cast", "Select"}));

  TransformFn type_to_column = [](Expression e) -> Result<Expression> {
    if (e.is(Kind::DataType)) return Expression::qualified_column("t", "c");
    return e;
  };
  auto unknown = transform_recursive(parse("SELECT CAST(a AS INT)"), type_to_column);
  ASSERT_TRUE(unknown);
  const auto& cast = unknown->get<Kind::Select>().expressions[0].as<ast::Cast>();
  ASSERT_TRUE(cast.to.is<ast::DataType::Custom>());
  EXPECT_EQ(cast.to.get<ast::DataType::Custom>().name, "UNKNOWN");
}

TEST(TransformRecursive, CallbackResultReplacesTheNodeAndIsNotWalkedAgain) {
  int calls = 0;
  TransformFn rename = [&](Expression e) -> Result<Expression> {
    ++calls;
    if (is_column_named(e, "a")) return Expression::qualified_column("t", "b");
    return e;
  };
  auto out = transform_recursive(parse("SELECT a + 1 FROM t WHERE a > 2"), rename);
  ASSERT_TRUE(out);
  EXPECT_EQ(sql_of(*out), "SELECT t.b + 1 FROM t WHERE t.b > 2");
  EXPECT_EQ(calls, 8);
}

// The dialect walk shows the step what the step built: F(x) becomes (G(x)) and G, a call the
// step renames, is shown on its own; the cast built around the column has its type shown. What
// was already stepped (the column, the literal) is not shown again.
TEST(TransformRecursive, OfferingWalkShowsBuiltNodesOnce) {
  std::vector<std::string> seen;
  const TransformFn step = [&](Expression e) -> Result<Expression> {
    seen.emplace_back(e.is(Kind::Function) ? e.get<Kind::Function>().name
                                           : std::string(ast::kind_name(e.kind())));
    if (auto* call = e.try_get<Kind::Function>()) {
      if (call->name == "F")
        return Expression::make<Kind::Paren>(
            ast::Paren{.this_ = Expression::make<Kind::Function>(
                           ast::Function{.name = "G", .args = std::move(call->args)})});
      if (call->name == "G") call->name = "H";
    }
    if (auto* column = e.try_get<Kind::Column>(); column && column->name.name == "c")
      return Expression::make<Kind::Cast>(
          ast::Cast{.this_ = std::move(e), .to = ast::DataType(ast::DataType::Int{})});
    if (e.is(Kind::DataType) && e.get<Kind::DataType>().is<ast::DataType::Int>())
      return Expression::make<Kind::DataType>(ast::DataType(ast::DataType::BigInt{}));
    return e;
  };
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true);
  auto out = walker.walk(parse("SELECT F(x, 1) + c"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), "SELECT (H(x, 1)) + CAST(c AS BIGINT)");
  EXPECT_EQ(seen, (Seen{"Column", "Literal", "F", "G", "Paren", "Column", "DataType", "Cast", "Add",
                        "Select"}));
  // Without offering, what the step built stays as it was built.
  transforms::Walker<const TransformFn> plain(step, /*step_can_fail=*/false);
  auto once = plain.walk(parse("SELECT F(x, 1) + c"));
  ASSERT_TRUE(once);
  EXPECT_EQ(sql_of(*once), "SELECT (G(x, 1)) + CAST(c AS INT)");
}

// A query is shown to the entering rewrite before anything below it is walked, and what the
// rewrite leaves is walked in its place; the queries of nodes the step built are not shown to it.
std::vector<std::string> entered_queries;

TEST(TransformRecursive, EnteringRewriteSeesEachQueryBeforeItsParts) {
  entered_queries.clear();
  const transforms::EnterQuery enter = [](Expression& query) -> Result<void> {
    entered_queries.push_back(sql_of(query));
    if (entered_queries.back() == "SELECT a FROM t") query = parse("SELECT b FROM u");
    return {};
  };
  std::vector<std::string> stepped;
  const TransformFn step = [&](Expression e) -> Result<Expression> {
    if (const auto* column = e.try_get<Kind::Column>()) {
      stepped.push_back(column->name.name);
      if (column->name.name == "c")
        return Expression::make<Kind::Subquery>(ast::Subquery{.this_ = parse("SELECT 1 FROM v")});
    }
    return e;
  };
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true, nullptr, enter);
  auto out = walker.walk(parse("SELECT c FROM (SELECT a FROM t) AS s UNION SELECT 2"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), "SELECT (SELECT 1 FROM v) FROM (SELECT b FROM u) AS s UNION SELECT 2");
  EXPECT_EQ(entered_queries,
            (std::vector<std::string>{"SELECT c FROM (SELECT a FROM t) AS s UNION SELECT 2",
                                      "SELECT c FROM (SELECT a FROM t) AS s", "SELECT a FROM t",
                                      "SELECT 2"}));
  EXPECT_EQ(stepped, (std::vector<std::string>{"c", "b"}));
}

// A step that builds a new node of another kind each time it sees one is followed a few levels
// deep, then left: the walk ends.
TEST(TransformRecursive, OfferingWalkEndsWhenTheStepKeepsBuilding) {
  const TransformFn step = [](Expression e) -> Result<Expression> {
    if (e.is(Kind::Column))
      return Expression::make<Kind::Paren>(
          ast::Paren{.this_ = Expression::qualified_column("t", "x")});
    if (e.is(Kind::Paren)) return Expression::qualified_column("t", "y");
    return e;
  };
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true);
  auto out = walker.walk(parse("SELECT a"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), "SELECT (t.x)");
}

// A node built from a chain's operands: the operator's children and grandchildren (the lower
// operator and `c`, then `a` and `b`) count as stepped although the chain is rebuilt in a loop.
TEST(TransformRecursive, OfferingWalkKeepsAChainsGrandchildrenStepped) {
  Seen seen;
  const TransformFn step = [&](Expression e) -> Result<Expression> {
    seen.emplace_back(ast::kind_name(e.kind()));
    auto* add = e.try_get<Kind::Add>();
    if (!add || !is_column_named(add->right, "c")) return e;
    Expression a = std::move(add->left.as<ast::BinaryOp>().left);
    return Expression::make<Kind::Mul>(
        ast::BinaryOp{.left = std::move(a), .right = std::move(add->right)});
  };
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true);
  auto out = walker.walk(parse("SELECT a + b + c"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), "SELECT a * c");
  EXPECT_EQ(seen, (Seen{"Column", "Column", "Add", "Column", "Add", "Mul", "Select"}));
}

// Given the kinds its step changes, the walk hands it no node of another kind (a join, an
// ORDER BY item) but still enters them.
TEST(TransformRecursive, WalkSkipsKindsTheStepDoesNotChange) {
  std::array<bool, ast::kKindCount> kinds{};
  for (Kind k : {Kind::Column, Kind::DataType}) kinds[static_cast<std::size_t>(k)] = true;
  Recorder rec;
  const TransformFn step = rec.fn();
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true, kinds.data());
  auto out = walker.walk(parse("SELECT CAST(a AS INT) FROM t JOIN u ON b ORDER BY c"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(rec.seen, (Seen{"Column", "DataType", "Column", "Column"}));
}

// Leaves follow the kinds too: literals listed are shown, columns not, also among the parts of
// a node the step built (its fresh literal is shown, its moved column is not).
TEST(TransformRecursive, WalkShowsOnlyTheListedLeaves) {
  std::array<bool, ast::kKindCount> kinds{};
  for (Kind k : {Kind::Literal, Kind::Add}) kinds[static_cast<std::size_t>(k)] = true;
  Seen seen;
  const TransformFn step = [&](Expression e) -> Result<Expression> {
    seen.emplace_back(ast::kind_name(e.kind()));
    auto* add = e.try_get<Kind::Add>();
    if (!add) return e;
    return Expression::make<Kind::Mul>(ast::BinaryOp{
        .left = std::move(add->left),
        .right =
            Expression::make<Kind::Literal>(ast::Literal::make(ast::LiteralKind::Number, "2"))});
  };
  transforms::Walker<const TransformFn> walker(step, /*step_can_fail=*/false,
                                               /*offer_built_nodes=*/true, kinds.data());
  auto out = walker.walk(parse("SELECT a + 1, b, NULL, *"));
  ASSERT_TRUE(out) << out.error().to_string();
  EXPECT_EQ(sql_of(*out), "SELECT a * 2, b, NULL, *");
  EXPECT_EQ(seen, (Seen{"Literal", "Add", "Literal"}));
}

TEST(TransformRecursive, JoinsOfAJoinedTableAreNotShown) {
  Recorder rec;
  ASSERT_TRUE(transform_recursive(parse("SELECT 1 FROM (a JOIN b ON x)"), rec.fn()));
  for (const auto& kind : rec.seen) EXPECT_NE(kind, "Join");
  Recorder rec2;
  ASSERT_TRUE(transform_recursive(parse("SELECT 1 FROM a JOIN b ON x"), rec2.fn()));
  EXPECT_EQ(rec2.seen, (Seen{"Literal", "Table", "Table", "Column", "Join", "Select"}));
}

// Statements the parser does not read yet, built by hand.
TEST(TransformRecursive, StatementArmsAndTableClauses) {
  auto column = [](const char* name) { return Expression::qualified_column("t", name); };
  Recorder rec;
  rec.fail_on = [](const Expression& e) {
    const auto* c = e.try_get<Kind::Column>();
    return c && c->name.name == "bad";
  };
  // UPDATE: a failing assignment value is kept as it was; WHERE is walked.
  std::vector<std::pair<ast::DottedName, Expression>> set;
  set.emplace_back(ast::DottedName{{ast::Identifier::new_("a")}}, column("bad"));
  set.emplace_back(ast::DottedName{{ast::Identifier::new_("b")}}, column("ok"));
  auto update = transform_recursive(Expression::make<Kind::Update>(ast::Update{
                                        .table = ast::TableRef{.name = ast::Identifier::new_("t")},
                                        .set = std::move(set),
                                        .where_clause = ast::Where{.this_ = column("w")}}),
                                    rec.fn());
  ASSERT_TRUE(update);
  EXPECT_EQ(update->get<Kind::Update>().set[0].second, column("bad"));
  EXPECT_EQ(rec.seen, (Seen{"Column", "Column", "Column", "Update"}));

  // A function body of kind Return is walked; a table's AT clause turned into another kind
  // is dropped without an error.
  rec.seen.clear();
  auto function =
      transform_recursive(Expression::make<Kind::CreateFunction>(ast::CreateFunction{
                              .name = ast::TableRef{.name = ast::Identifier::new_("f")},
                              .body = ast::FunctionBody(ast::FunctionBody::Return{column("r")})}),
                          rec.fn());
  ASSERT_TRUE(function);
  EXPECT_EQ(rec.seen, (Seen{"Column", "CreateFunction"}));

  TransformFn drop_history = [](Expression e) -> Result<Expression> {
    if (e.is(Kind::HistoricalData)) return Expression::qualified_column("x", "y");
    return e;
  };
  auto table = transform_recursive(Expression::make<Kind::Table>(ast::TableRef{
                                       .name = ast::Identifier::new_("t"),
                                       .when = ast::HistoricalData{.this_ = column("at"),
                                                                   .kind = "AT",
                                                                   .expression = column("ts")}}),
                                   drop_history);
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->get<Kind::Table>().when.has_value());
}

TEST(TransformRecursive, EmptyHandlesAreLeftForTheWriterToReport) {
  Expression tree = parse("SELECT a, b FROM t");
  tree.get<Kind::Select>().expressions[1] = Expression();
  Recorder rec;
  auto out = transform_recursive(std::move(tree), rec.fn());
  ASSERT_TRUE(out);
  auto text = try_generate_sql(*out, DialectType::Generic);
  EXPECT_FALSE(text);
}

TEST(TransformRecursive, DeepInputOnA32MiBThread) {
  std::string chain = "SELECT 1 WHERE a = 1";
  for (int i = 1; i < 100000; ++i) chain += " AND a = 1";
  // Sanitizer frames are several times larger: as many levels would not parse on the big stack.
  std::string nested = "SELECT 1";
  for (std::size_t i = 0; i < 3000 / kSanitizerFrameScale; ++i)
    nested = "SELECT * FROM (" + nested + ") AS s";
  // Far deeper than any stack: a chain of parentheses built by hand.
  Expression parens = Expression::qualified_column("t", "c");
  for (int i = 0; i < 2000000; ++i) {
    parens = Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(parens)});
  }

  auto ran = run_on_big_stack("transform-test", kBigStackBytes, [&] {
    int calls = 0;
    TransformFn count = [&](Expression e) -> Result<Expression> {
      ++calls;
      return e;
    };
    for (const std::string* sql : {&chain, &nested}) {
      auto tree = parse_one(*sql, DialectType::Generic);
      ASSERT_TRUE(tree) << tree.error().to_string();
      const Expression before = tree->clone();
      auto out = transform_recursive(std::move(*tree), count);
      ASSERT_TRUE(out) << out.error().to_string();
      EXPECT_TRUE(*out == before);
    }
    EXPECT_GT(calls, 300000);
    auto deep = transform_recursive(std::move(parens), count);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().to_string(), "Parse error: Nesting too deep to transform");
  });
  ASSERT_TRUE(ran) << ran.error();
}

}  // namespace walk_test
}  // namespace tessoran
