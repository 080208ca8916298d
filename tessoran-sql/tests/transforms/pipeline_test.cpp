// The dialect pipeline through `transpile_sql`: each statement pass as a table of
// (SQL, read, write, expected SQL), and the pipeline's own rules (hook, order, errors).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ast/all.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"
#include "transforms/entry_step.h"

namespace tessoran {
namespace pipeline_test {

using D = DialectType;

struct Case {
  const char* sql;
  D read;
  D write;
  const char* expected;
};

// An expected text that begins "Unsupported:" is the error the call gives.
void check(const Case& c) {
  auto out = transpile_sql(c.sql, c.read, c.write);
  if (std::string_view(c.expected).starts_with("Unsupported:")) {
    ASSERT_FALSE(out) << c.sql << " -> " << dialect_name(c.write);
    EXPECT_EQ(out.error().to_string(), c.expected);
    return;
  }
  ASSERT_TRUE(out) << c.sql << ": " << out.error().to_string();
  ASSERT_EQ(out->size(), 1u) << c.sql;
  EXPECT_EQ(out->front(), c.expected) << c.sql << " -> " << dialect_name(c.write);
}

TEST(Pipeline, QualifyBecomesAnOuterQuery) {
  const Case cases[] = {
      {"SELECT a, b FROM t QUALIFY ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) = 1", D::Generic,
       D::Postgres,
       "SELECT a, b FROM (SELECT a, b, ROW_NUMBER() OVER (PARTITION BY a ORDER BY b) AS _w FROM "
       "t) AS _t WHERE _w = 1"},
      {"SELECT a FROM t QUALIFY 1 = ROW_NUMBER() OVER (ORDER BY b)", D::Generic, D::TSql,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t) AS _t WHERE 1 = _w"},
      {"SELECT a FROM t QUALIFY RANK() OVER (ORDER BY b) <= 3", D::Generic, D::Trino,
       "SELECT a FROM (SELECT a, RANK() OVER (ORDER BY b) AS _w FROM t) AS _t WHERE _w <= 3"},
      {"SELECT * FROM t QUALIFY x > 0 AND ROW_NUMBER() OVER (ORDER BY y) = 1", D::Generic,
       D::Sqlite,
       "SELECT * FROM (SELECT *, x > 0 AND ROW_NUMBER() OVER (ORDER BY y) = 1 AS _w FROM t) AS _t "
       "WHERE _w"},
      {"SELECT a FROM t WHERE c QUALIFY ROW_NUMBER() OVER (ORDER BY b) ORDER BY a LIMIT 5",
       D::Generic, D::Hive,
       "SELECT a FROM (SELECT a, ROW_NUMBER() OVER (ORDER BY b) AS _w FROM t WHERE c) AS _t WHERE "
       "_w "
       "ORDER BY a LIMIT 5"},
      // The outer query reads the inner one's columns by name: an aggregate is not evaluated
      // again over the derived table, and a sort key the list lacks is projected for it.
      {"SELECT a, SUM(x) AS s, MAX(y) FROM t GROUP BY a QUALIFY RANK() OVER (ORDER BY SUM(x)) = 1 "
       "ORDER BY s, MIN(y) DESC",
       D::Generic, D::Postgres,
       "SELECT a, s, _c3 FROM (SELECT a, SUM(x) AS s, MAX(y) AS _c3, RANK() OVER (ORDER BY SUM(x)) "
       "AS _w, MIN(y) AS _o2 FROM t GROUP BY a) AS _t WHERE _w = 1 ORDER BY s, _o2 DESC"},
      // Only the top statement is rewritten; other targets leave QUALIFY to the writer.
      {"SELECT * FROM (SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1) AS s",
       D::Generic, D::Postgres,
       "SELECT * FROM (SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1) AS s"},
      {"SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1", D::Generic, D::DuckDb,
       "SELECT a FROM t QUALIFY ROW_NUMBER() OVER (ORDER BY b) = 1"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pipeline, SemiAndAntiJoinsBecomeExists) {
  const Case cases[] = {
      {"SELECT a.x FROM a LEFT SEMI JOIN b ON a.x = b.x", D::Spark, D::Postgres,
       "SELECT a.x FROM a WHERE EXISTS(SELECT 1 FROM b WHERE a.x = b.x)"},
      {"SELECT a.x FROM a LEFT ANTI JOIN b AS bb ON a.x = bb.x WHERE a.y > 1", D::Spark,
       D::Snowflake,
       "SELECT a.x FROM a WHERE a.y > 1 AND NOT EXISTS(SELECT 1 FROM b AS bb WHERE a.x = bb.x)"},
      {"SELECT 1 FROM a SEMI JOIN b ON p JOIN c ON q SEMI JOIN d ON r ANTI JOIN e ON s WHERE w",
       D::DuckDb, D::TSql,
       // The T-SQL boolean pass runs after this one and sees its output.
       "SELECT 1 FROM a JOIN c ON q WHERE w <> 0 AND EXISTS(SELECT 1 FROM b WHERE p) AND "
       "EXISTS(SELECT 1 FROM d WHERE r) AND NOT EXISTS(SELECT 1 FROM e WHERE s)"},
      // An OR condition is kept together.
      {"SELECT 1 FROM a SEMI JOIN b ON p WHERE x OR y", D::DuckDb, D::Postgres,
       "SELECT 1 FROM a WHERE (x OR y) AND EXISTS(SELECT 1 FROM b WHERE p)"},
      // USING compares each column of the one named FROM item with the joined table's; the
      // joined side takes a name of its own where it shares the left one.
      {"SELECT 1 FROM a SEMI JOIN b USING (x)", D::DuckDb, D::Postgres,
       "SELECT 1 FROM a WHERE EXISTS(SELECT 1 FROM b WHERE a.x = b.x)"},
      {"SELECT * FROM t LEFT SEMI JOIN u USING (id)", D::Spark, D::Postgres,
       "SELECT * FROM t WHERE EXISTS(SELECT 1 FROM u WHERE t.id = u.id)"},
      {"SELECT s.k FROM (SELECT k, v FROM t) AS s LEFT ANTI JOIN db.t USING (k, v)", D::Spark,
       D::MySql,
       "SELECT s.k FROM (SELECT k, v FROM t) AS s WHERE NOT EXISTS(SELECT 1 FROM db.t WHERE s.k = "
       "t.k AND s.v = t.v)"},
      {"SELECT * FROM t LEFT ANTI JOIN t USING (id)", D::Spark, D::Snowflake,
       "SELECT * FROM t WHERE NOT EXISTS(SELECT 1 FROM t AS using_side WHERE t.id = "
       "using_side.id)"},
      // Without a condition the join keeps the rows when the other side has any.
      {"SELECT 1 FROM a SEMI JOIN b", D::DuckDb, D::Postgres,
       "SELECT 1 FROM a WHERE EXISTS(SELECT 1 FROM b)"},
      // USING over several FROM items names columns of any of them: the join stays, and a
      // target without such joins refuses it, as it refuses RIGHT SEMI.
      {"SELECT 1 FROM a, c SEMI JOIN b USING (x)", D::DuckDb, D::Postgres,
       "Unsupported: SEMI JOIN is not supported in postgres"},
      {"SELECT 1 FROM a JOIN c ON p LEFT SEMI JOIN b USING (x)", D::Spark, D::TSql,
       "Unsupported: LEFT SEMI JOIN is not supported in tsql"},
      {"SELECT 1 FROM a RIGHT SEMI JOIN b ON p", D::Spark, D::BigQuery,
       "Unsupported: RIGHT SEMI JOIN is not supported in bigquery"},
  };
  for (const Case& c : cases) check(c);
}

// Targets that read semi and anti joins get them in their spelling; the others refuse those
// the pass does not rewrite (joins below the top query, and every one for targets without it).
TEST(Pipeline, SemiAndAntiJoinsInEachTargetsSpelling) {
  const Case cases[] = {
      {"SELECT 1 FROM a LEFT SEMI JOIN b ON p", D::Spark, D::DuckDb,
       "SELECT 1 FROM a SEMI JOIN b ON p"},
      {"SELECT 1 FROM a ANTI JOIN b ON p", D::DuckDb, D::Hive,
       "SELECT 1 FROM a LEFT ANTI JOIN b ON p"},
      {"SELECT 1 FROM a SEMI JOIN b ON p", D::DuckDb, D::Spark, "SELECT 1 FROM a SEMI JOIN b ON p"},
      {"SELECT 1 FROM a RIGHT ANTI JOIN b ON p", D::Spark, D::StarRocks,
       "SELECT 1 FROM a RIGHT ANTI JOIN b ON p"},
      {"SELECT 1 FROM a RIGHT SEMI JOIN b ON p", D::Spark, D::DuckDb,
       "Unsupported: RIGHT SEMI JOIN is not supported in duckdb"},
      {"SELECT 1 FROM a LEFT SEMI JOIN b ON p", D::Spark, D::Trino,
       "Unsupported: LEFT SEMI JOIN is not supported in trino"},
      {"SELECT * FROM (SELECT 1 FROM a LEFT SEMI JOIN b ON p) AS s", D::Spark, D::Postgres,
       "Unsupported: LEFT SEMI JOIN is not supported in postgres"},
  };
  for (const Case& c : cases) check(c);
}

TEST(Pipeline, FullOuterJoinBecomesUnionAllForMySql) {
  const Case cases[] = {
      {"SELECT x FROM a FULL JOIN b ON a.id = b.id", D::Generic, D::MySql,
       "SELECT x FROM a LEFT JOIN b ON a.id = b.id UNION ALL SELECT x FROM a RIGHT JOIN b ON a.id "
       "= b.id WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id)"},
      {"SELECT x FROM a FULL JOIN b USING (id)", D::Generic, D::MySql,
       "SELECT x FROM a LEFT JOIN b USING (id) UNION ALL SELECT x FROM a RIGHT JOIN b USING (id)"},
      // ORDER BY and LIMIT apply to the whole result: the union becomes a derived table whose
      // arms project the columns the query reads; the probe of the right arm reads the joins
      // before the full one.
      {"SELECT x FROM a JOIN c ON p FULL OUTER JOIN b ON a.id = b.id WHERE w ORDER BY x LIMIT 5",
       D::Generic, D::MySql,
       "SELECT _c0 AS x FROM (SELECT x AS _c0 FROM a JOIN c ON p LEFT OUTER JOIN b ON a.id = b.id "
       "WHERE w UNION ALL SELECT x AS _c0 FROM a JOIN c ON p RIGHT OUTER JOIN b ON a.id = b.id "
       "WHERE w AND NOT EXISTS(SELECT 1 FROM a JOIN c ON p WHERE a.id = b.id)) AS _u ORDER BY x "
       "LIMIT 5"},
      // An aggregate counts each joined row once, over the whole union.
      {"WITH s AS (SELECT 1 AS id) SELECT s.id, COUNT(b.v) AS n FROM s FULL JOIN b ON s.id = b.id "
       "GROUP BY s.id ORDER BY n DESC LIMIT 3",
       D::Generic, D::MySql,
       "WITH s AS (SELECT 1 AS id) SELECT _c0 AS id, COUNT(_c1) AS n FROM (SELECT s.id AS _c0, "
       "b.v AS _c1 FROM s LEFT JOIN b ON s.id = b.id UNION ALL SELECT s.id AS _c0, b.v AS _c1 "
       "FROM s RIGHT JOIN b ON s.id = b.id WHERE NOT EXISTS(SELECT 1 FROM s WHERE s.id = b.id)) "
       "AS _u GROUP BY _c0 ORDER BY n DESC LIMIT 3"},
      {"SELECT COUNT(*) FROM a FULL JOIN b USING (id)", D::Generic, D::MySql,
       "SELECT COUNT(*) FROM (SELECT 1 FROM a LEFT JOIN b USING (id) UNION ALL SELECT 1 FROM a "
       "RIGHT JOIN b USING (id)) AS _u"},
      // Derived tables and CTE bodies are rewritten too.
      {"WITH s AS (SELECT a.x FROM a FULL JOIN b ON a.id = b.id) SELECT * FROM (SELECT y FROM c "
       "FULL JOIN d ON c.k = d.k) AS t, s",
       D::Generic, D::MySql,
       "WITH s AS (SELECT a.x FROM a LEFT JOIN b ON a.id = b.id UNION ALL SELECT a.x FROM a RIGHT "
       "JOIN b ON a.id = b.id WHERE NOT EXISTS(SELECT 1 FROM a WHERE a.id = b.id)) SELECT * FROM "
       "(SELECT y FROM c LEFT JOIN d ON c.k = d.k UNION ALL SELECT y FROM c RIGHT JOIN d ON c.k = "
       "d.k WHERE NOT EXISTS(SELECT 1 FROM c WHERE c.k = d.k)) AS t, s"},
      // So is a query nested in an expression, below a function call.
      {"SELECT x FROM t WHERE COALESCE(x, 0) IN (SELECT y FROM c FULL JOIN d ON p)", D::Generic,
       D::MySql,
       "SELECT x FROM t WHERE COALESCE(x, 0) IN (SELECT y FROM c LEFT JOIN d ON p UNION ALL SELECT "
       "y FROM c RIGHT JOIN d ON p WHERE NOT EXISTS(SELECT 1 FROM c WHERE p))"},
      // A union made for an arm of a set operation is parenthesised.
      {"SELECT a FROM x UNION SELECT b FROM c FULL JOIN d ON p", D::Generic, D::MySql,
       "SELECT a FROM x UNION (SELECT b FROM c LEFT JOIN d ON p UNION ALL SELECT b FROM c RIGHT "
       "JOIN d ON p WHERE NOT EXISTS(SELECT 1 FROM c WHERE p))"},
      // Each arm of a chain of set operations, a full join in a derived table of another (both
      // arms get the inner union) and the query of an INSERT.
      {"SELECT a FROM x UNION SELECT b FROM c FULL JOIN d ON p UNION SELECT e FROM f FULL JOIN g "
       "ON q",
       D::Generic, D::MySql,
       "SELECT a FROM x UNION (SELECT b FROM c LEFT JOIN d ON p UNION ALL SELECT b FROM c RIGHT "
       "JOIN d ON p WHERE NOT EXISTS(SELECT 1 FROM c WHERE p)) UNION (SELECT e FROM f LEFT JOIN g "
       "ON q UNION ALL SELECT e FROM f RIGHT JOIN g ON q WHERE NOT EXISTS(SELECT 1 FROM f WHERE "
       "q))"},
      {"SELECT t.y FROM (SELECT y FROM c FULL JOIN d ON p) AS t FULL JOIN e ON q", D::Generic,
       D::MySql,
       "SELECT t.y FROM (SELECT y FROM c LEFT JOIN d ON p UNION ALL SELECT y FROM c RIGHT JOIN d "
       "ON p WHERE NOT EXISTS(SELECT 1 FROM c WHERE p)) AS t LEFT JOIN e ON q UNION ALL SELECT "
       "t.y FROM (SELECT y FROM c LEFT JOIN d ON p UNION ALL SELECT y FROM c RIGHT JOIN d ON p "
       "WHERE NOT EXISTS(SELECT 1 FROM c WHERE p)) AS t RIGHT JOIN e ON q WHERE NOT EXISTS(SELECT "
       "1 FROM (SELECT y FROM c LEFT JOIN d ON p UNION ALL SELECT y FROM c RIGHT JOIN d ON p "
       "WHERE NOT EXISTS(SELECT 1 FROM c WHERE p)) AS t WHERE q)"},
      {"INSERT INTO t SELECT x FROM a FULL JOIN b ON p", D::Generic, D::MySql,
       "INSERT INTO t SELECT x FROM a LEFT JOIN b ON p UNION ALL SELECT x FROM a RIGHT JOIN b ON "
       "p WHERE NOT EXISTS(SELECT 1 FROM a WHERE p)"},
      // QUALIFY is rewritten first: the full join is then in its derived table.
      {"SELECT x FROM a FULL JOIN b ON p QUALIFY ROW_NUMBER() OVER (ORDER BY x) = 1", D::Snowflake,
       D::MySql,
       "SELECT x FROM (SELECT _c0 AS x, ROW_NUMBER() OVER (ORDER BY _c0 IS NULL, _c0) AS _w FROM "
       "(SELECT x AS _c0 FROM a LEFT JOIN b ON p UNION ALL SELECT x AS _c0 FROM a RIGHT JOIN b ON "
       "p WHERE NOT EXISTS(SELECT 1 FROM a WHERE p)) AS _u) AS _t WHERE _w = 1"},
      // A subquery among the clauses (its columns cannot be moved into the arms): unchanged.
      {"SELECT (SELECT 1), COUNT(*) FROM a FULL JOIN b ON p", D::Generic, D::MySql,
       "SELECT (SELECT 1), COUNT(*) FROM a FULL JOIN b ON p"},
      // Two full joins, or another target: unchanged.
      {"SELECT x FROM a FULL JOIN b ON p FULL JOIN c ON q", D::Generic, D::MySql,
       "SELECT x FROM a FULL JOIN b ON p FULL JOIN c ON q"},
      {"SELECT x FROM a FULL JOIN b ON p", D::Generic, D::Postgres,
       "SELECT x FROM a FULL JOIN b ON p"},
  };
  for (const Case& c : cases) check(c);
}

// A hook replaces the passes; its error is the result and the walk does not run.
TEST(Pipeline, PreprocessHookReplacesThePasses) {
  struct Refuse : PreprocessHook {
    Result<ast::Expression> operator()(ast::Expression) const override {
      return std::unexpected(SqlError::unsupported("hooked", "snowflake"));
    }
  };
  struct Keep : PreprocessHook {
    Result<ast::Expression> operator()(ast::Expression e) const override { return e; }
  };
  Dialect snowflake = Dialect::get(D::Snowflake);
  snowflake.transform = [](ast::Expression) -> Result<ast::Expression> {
    return std::unexpected(SqlError::internal("walk ran"));
  };
  snowflake.preprocess_hook = std::make_shared<Refuse>();
  auto refused = dialect_transform(snowflake, *parse_one("SELECT 1", D::Generic));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), SqlError::unsupported("hooked", "snowflake"));

  snowflake.preprocess_hook = std::make_shared<Keep>();
  snowflake.transform = nullptr;
  auto kept =
      dialect_transform(snowflake, *parse_one("SELECT 1 FROM a SEMI JOIN b ON p", D::DuckDb));
  ASSERT_TRUE(kept);
  EXPECT_EQ(generate_sql(*kept, D::DuckDb), "SELECT 1 FROM a SEMI JOIN b ON p");
}

// The node transform's error ends the statement and is the result of the whole call.
TEST(Pipeline, NodeTransformErrorIsTheResult) {
  Dialect postgres = Dialect::get(D::Postgres);
  postgres.transform = [](ast::Expression e) -> Result<ast::Expression> {
    if (e.is(ast::Kind::Column)) return std::unexpected(SqlError::unsupported("columns", "x"));
    return e;
  };
  auto out = dialect_transform(postgres, *parse_one("SELECT a FROM t QUALIFY b = 1", D::Generic));
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error(), SqlError::unsupported("columns", "x"));
}

// The kinds a dialect names for its transform hold only for that transform: a copy given another
// transform has every node handed to it.
TEST(Pipeline, TransformKindsHoldOnlyForTheirTransform) {
  static std::vector<std::string> seen;
  const DialectTransformFn record = [](ast::Expression e) -> Result<ast::Expression> {
    seen.emplace_back(ast::kind_name(e.kind()));
    return e;
  };
  std::array<bool, ast::kKindCount> selects{};
  selects[static_cast<std::size_t>(ast::Kind::Select)] = true;
  Dialect dialect = Dialect::get(D::Postgres);
  dialect.transform = record;
  dialect.transform_kinds = selects.data();
  for (DialectTransformFn named_for : {record, DialectTransformFn{}}) {
    seen.clear();
    dialect.transform_kinds_of = named_for;
    ASSERT_TRUE(dialect_transform(dialect, *parse_one("SELECT a FROM t", D::Postgres)));
    const std::vector<std::string> expected =
        named_for ? std::vector<std::string>{"Select"}
                  : std::vector<std::string>{"Column", "Table", "Select"};
    EXPECT_EQ(seen, expected);
  }
}

// The entry step runs on each query the walk enters, before anything below it is walked, and
// the step of that query alone is told it ran; a query a step built is not entered, and a copy
// given another transform runs no entry step.
TEST(Pipeline, EntryStepRunsAsTheWalkEntersAQuery) {
  static std::vector<std::string> seen;
  const QueryEntryStep entry = [](ast::Expression& query) {
    seen.emplace_back("enter");
    return query.is(ast::Kind::Select);
  };
  // The column `b` becomes a scalar subquery the step builds.
  const DialectTransformFn step = [](ast::Expression e) -> Result<ast::Expression> {
    if (e.is(ast::Kind::Select))
      seen.emplace_back(transforms::entry_step_made(e) ? "made" : "step");
    const auto* column = e.try_get<ast::Kind::Column>();
    if (!column || column->name.name != "b") return e;
    ast::Select built;
    built.expressions.push_back(*parse_one("1", D::Generic));
    return ast::Expression::make<ast::Kind::Subquery>(
        ast::Subquery{.this_ = ast::Expression::make<ast::Kind::Select>(std::move(built))});
  };
  Dialect dialect = Dialect::get(D::Postgres);
  dialect.transform = step;
  dialect.query_entry_step = entry;
  for (DialectTransformFn named_for : {step, DialectTransformFn{}}) {
    seen.clear();
    dialect.transform_kinds_of = named_for;
    auto out =
        dialect_transform(dialect, *parse_one("SELECT b FROM (SELECT a FROM t) AS s", D::Postgres));
    ASSERT_TRUE(out);
    EXPECT_EQ(generate_sql(*out, D::Postgres), "SELECT (SELECT 1) FROM (SELECT a FROM t) AS s");
    const std::vector<std::string> expected =
        named_for ? std::vector<std::string>{"enter", "step", "enter", "made", "made"}
                  : std::vector<std::string>{"step", "step", "step"};
    EXPECT_EQ(seen, expected);
  }
}

// Empty handles (what a failed rewrite leaves behind) pass every target's pipeline without a
// crash; where they reach the writer it reports them. (A pass that renders pieces as text puts
// its own fallback in place of a piece that cannot be written.)
TEST(Pipeline, EmptyHandlesGiveTheLibrarysError) {
  using Blank = void (*)(ast::Select&);
  const Blank blanks[] = {
      [](ast::Select& s) { s.expressions[0] = ast::Expression(); },
      [](ast::Select& s) { s.where_clause->this_ = ast::Expression(); },
      [](ast::Select& s) { s.qualify->this_ = ast::Expression(); },
      [](ast::Select& s) { s.from->expressions[0] = ast::Expression(); },
      [](ast::Select& s) { s.joins[0].this_ = ast::Expression(); },
  };
  for (DialectType target : all_dialects()) {
    for (Blank blank : blanks) {
      auto tree = parse_one(
          "SELECT EXPLODE(a), b FROM t FULL JOIN u ON p SEMI JOIN v ON q WHERE c QUALIFY "
          "ROW_NUMBER() OVER () = 1",
          D::Spark);
      ASSERT_TRUE(tree);
      blank(tree->get<ast::Kind::Select>());
      auto out = dialect_transform(Dialect::get(target), std::move(*tree));
      if (!out) continue;
      auto text = dialect_generate(Dialect::get(target), *out);
      if (target == D::Generic) {
        EXPECT_FALSE(text);
      }
    }
  }
}

TEST(Pipeline, GenericTargetKeepsTheTree) {
  auto tree =
      parse_one("SELECT a FROM t SEMI JOIN u ON p QUALIFY ROW_NUMBER() OVER () = 1", D::DuckDb);
  ASSERT_TRUE(tree);
  const ast::Expression before = tree->clone();
  auto out = dialect_transform(Dialect::get(D::Generic), std::move(*tree));
  ASSERT_TRUE(out);
  EXPECT_TRUE(*out == before);
}

}  // namespace pipeline_test
}  // namespace tessoran
