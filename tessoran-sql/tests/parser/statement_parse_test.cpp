// The statement readers that are neither queries nor DDL: the trees they build, their error
// messages, cut-off and deeply nested input, and scripts of mixed statements.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ast/all.h"
#include "parser/expressions.h"
#include "query_support.h"
#include "tessoran/dialect.h"

namespace tessoran {
namespace statement_parse_test {

using ast::Kind;
using D = DialectType;

// Checks statement trees field by field, since most of these nodes have no clause-naming text
// form. `one` parses a text that must hold exactly one statement and returns its tree, while
// `error_of` reduces a parse to its error message or `ok`; both use the generic dialect unless
// told otherwise. The tree tests build on the first and the error tests on the second. The
// remaining tests call the parser directly, because they need token positions, error positions or
// several statements at once.
ast::Expression one(std::string_view sql, D dialect = D::Generic) {
  auto statements = parse_sql_in_dialect(sql, dialect);
  EXPECT_TRUE(statements.has_value())
      << sql << ": " << (statements ? "" : statements.error().to_string());
  // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
  // and a Null node handed back. This also catches a text that parses into two statements or none.
  if (!statements || statements->size() != 1) {
    ADD_FAILURE() << sql << ": expected one statement";
    return ast::Expression::make<Kind::Null>({});
  }
  return std::move(statements->front());
}

// Acceptance and rejection become one string, so a test can expect `ok` or an exact message. The
// error's kind and position are lost here; the cut-off test reads them from the parser result
// instead.
std::string error_of(std::string_view sql, D dialect = D::Generic) {
  auto statements = parse_sql_in_dialect(sql, dialect);
  return statements ? "ok" : statements.error().message;
}

TEST(StatementTrees, Insert) {
  {
    // The tree is held in a named local because the reference taken on the next line has to stay
    // usable for the rest of the block.
    ast::Expression e = one("INSERT OR REPLACE INTO t VALUES (1), (2)");
    const auto& i = e.get<Kind::Insert>();
    EXPECT_EQ(i.conflict_action, "REPLACE");
    EXPECT_FALSE(i.ignore);
    EXPECT_EQ(i.values.size(), 2u);
  }
  {
    ast::Expression e = one("INSERT OVERWRITE TABLE t PARTITION (ds = '1', hr) SELECT 1", D::Hive);
    const auto& i = e.get<Kind::Insert>();
    EXPECT_TRUE(i.overwrite);
    // ASSERT stops the test on a wrong size, before the entries are indexed. `ds = '1'` carries a
    // value and the bare `hr` does not, which is how the two kinds of partition entry are told
    // apart.
    ASSERT_EQ(i.partition.size(), 2u);
    EXPECT_TRUE(i.partition[0].second.has_value());
    EXPECT_FALSE(i.partition[1].second.has_value());
    EXPECT_TRUE(i.query.has_value());
  }
  {
    ast::Expression e = one("INSERT INTO s.t AS x (a) VALUES (1)");
    const auto& i = e.get<Kind::Insert>();
    EXPECT_EQ(i.table.name.name, "t");
    EXPECT_EQ(i.table.schema->name, "s");
    EXPECT_EQ(i.alias->name, "x");
    // Records that AS was written, so both spellings of an alias can be told apart later.
    EXPECT_TRUE(i.alias_explicit_as);
  }
  {
    // A parenthesised query is the row source, not a column list.
    ast::Expression e = one("INSERT INTO t (SELECT 1)");
    EXPECT_TRUE(e.get<Kind::Insert>().columns.empty());
    EXPECT_TRUE(e.get<Kind::Insert>().query.has_value());
  }
  {
    ast::Expression e =
        one("INSERT INTO t VALUES (1) AS v ON DUPLICATE KEY UPDATE a = v.a, t.b = 2", D::MySql);
    const auto& c = e.get<Kind::Insert>().on_conflict->get<Kind::OnConflict>();
    EXPECT_TRUE(c.duplicate.has_value());
    ASSERT_EQ(c.expressions.size(), 2u);
    // The target `t.b` has to be a Column on the left of the assignment, even though it is
    // qualified.
    EXPECT_TRUE(c.expressions[1].as<ast::BinaryOp>().left.is(Kind::Column));
  }
  {
    ast::Expression e =
        one("INSERT FIRST WHEN c > 0 THEN INTO t1 ELSE INTO t2 SELECT c FROM s", D::Oracle);
    // Both branches are ConditionalInsert nodes: the WHEN branch is recognised by its condition in
    // `expression`, the ELSE branch by `else_`.
    const auto& m = e.get<Kind::MultitableInserts>();
    EXPECT_EQ(m.kind, "FIRST");
    ASSERT_EQ(m.expressions.size(), 2u);
    EXPECT_TRUE(m.expressions[0].get<Kind::ConditionalInsert>().expression.has_value());
    EXPECT_TRUE(m.expressions[1].get<Kind::ConditionalInsert>().else_.has_value());
  }
  {
    ast::Expression e = one("REPLACE INTO t (a, b) VALUES (1, 2), (3, 4)", D::MySql);
    EXPECT_TRUE(e.get<Kind::Insert>().is_replace);
    EXPECT_EQ(e.get<Kind::Insert>().values.size(), 2u);
    // REPLACE starts an insert when INTO follows, but with a bracket directly behind it the text
    // is an ordinary function call.
    EXPECT_TRUE(one("REPLACE('abc', 'b', 'c')").is(Kind::Function));
  }
}

TEST(StatementTrees, UpdateDeleteMerge) {
  {
    ast::Expression e = one("UPDATE t1 AS a, t2 b SET a.x = b.y");
    const auto& u = e.get<Kind::Update>();
    EXPECT_TRUE(u.table.alias_explicit_as);
    ASSERT_EQ(u.extra_tables.size(), 1u);
    EXPECT_EQ(u.extra_tables[0].alias->name, "b");
    // An assignment target is a path of names: `a.x` gives the parts a and x, with `last()` as the
    // column.
    ASSERT_EQ(u.set[0].first.parts.size(), 2u);
    EXPECT_EQ(u.set[0].first.parts[0].name, "a");
    EXPECT_EQ(u.set[0].first.last().name, "x");
  }
  // Both positions of FROM fill the same kind of node, and this flag is what keeps the written
  // order.
  EXPECT_TRUE(one("UPDATE t FROM s SET a = s.a").get<Kind::Update>().from_before_set);
  EXPECT_FALSE(one("UPDATE t SET a = s.a FROM s").get<Kind::Update>().from_before_set);
  // This statement is kept as a Command whose text is put together from tokens with single spaces:
  // `dbo.t` becomes `dbo . t`, and the leading `update` is in capitals while `statistics` keeps
  // its case.
  EXPECT_EQ(one("update statistics dbo.t WITH FULLSCAN", D::TSql).get<Kind::Command>().this_,
            "UPDATE statistics dbo . t WITH FULLSCAN");
  {
    const auto d = one("DELETE a, b WHERE x");
    // Without FROM the first name becomes the main table and the remaining one goes to `tables`,
    // hence a size of 1 for two names.
    EXPECT_TRUE(d.get<Kind::Delete>().no_from);
    EXPECT_EQ(d.get<Kind::Delete>().table.name.name, "a");
    EXPECT_EQ(d.get<Kind::Delete>().tables.size(), 1u);
  }
  {
    const auto d = one("DELETE FROM t1, t2 USING t1 INNER JOIN t2 ON t1.id = t2.id", D::MySql);
    const auto& r = d.get<Kind::Delete>();
    // Here `tables` holds both names before USING, unlike the form above. The source after USING
    // is one table plus one join.
    EXPECT_TRUE(r.tables_from_using);
    EXPECT_EQ(r.tables.size(), 2u);
    EXPECT_EQ(r.using_.size(), 1u);
    EXPECT_EQ(r.joins.size(), 1u);
  }
  {
    const auto d = one("DELETE FROM t FORCE INDEX (idx) WHERE a = 1", D::MySql);
    // FORCE after the table name must start the index hint and not be taken as an alias.
    EXPECT_EQ(d.get<Kind::Delete>().force_index, "idx");
    EXPECT_FALSE(d.get<Kind::Delete>().alias.has_value());
  }
  {
    const auto m =
        one("MERGE INTO t USING s ON t.id = s.id WHEN NOT MATCHED BY SOURCE THEN DELETE "
            "WHEN NOT MATCHED THEN INSERT (a) VALUES (1, DEFAULT)");
    const auto& whens = m.get<Kind::Merge>().whens->get<Kind::Whens>().expressions;
    ASSERT_EQ(whens.size(), 2u);
    // BY SOURCE is stored as the boolean true.
    EXPECT_TRUE(whens[0].get<Kind::When>().source->get<Kind::Boolean>().value);
    // The insert action is a tuple of three, with the row of values in third place. DEFAULT inside
    // that row is a Var, not a column reference.
    const auto& insert = whens[1].get<Kind::When>().then.get<Kind::Tuple>().expressions;
    ASSERT_EQ(insert.size(), 3u);
    EXPECT_EQ(insert[2].get<Kind::Tuple>().expressions[1].get<Kind::Var>().this_, "DEFAULT");
  }
}

TEST(StatementTrees, SessionStatements) {
  {
    const auto s = one("SET search_path TO a, b");
    const auto& items = s.get<Kind::SetStatement>().items;
    ASSERT_EQ(items.size(), 2u);  // a comma always starts a new item
    // With two items, `b` stands alone as a setting with an empty value instead of becoming a
    // second value of search_path.
    EXPECT_EQ(items[1].value.get<Kind::Identifier>().name, "");
  }
  // There is no separate value here: the words NOCOUNT ON together form the name.
  EXPECT_EQ(one("SET NOCOUNT ON", D::TSql)
                .get<Kind::SetStatement>()
                .items[0]
                .name.get<Kind::Identifier>()
                .name,
            "NOCOUNT ON");
  EXPECT_TRUE(one("SET x 5").get<Kind::SetStatement>().items[0].no_equals);
  {
    const auto q = one("SET QUERY_BAND = 'a=1;' UPDATE FOR SESSION VOLATILE", D::Teradata);
    EXPECT_EQ(q.get<Kind::QueryBand>().scope->get<Kind::Var>().this_, "SESSION VOLATILE");
  }
  // DEFERRED is read as the transaction mode, so the name is t1 and not the first word after
  // BEGIN.
  EXPECT_EQ(one("BEGIN DEFERRED TRANSACTION t1", D::Sqlite)
                .get<Kind::Transaction>()
                .this_->get<Kind::Identifier>()
                .name,
            "t1");
  // BEGIN followed by a statement is not a transaction start; the text is kept unparsed as one
  // Command.
  EXPECT_EQ(one("BEGIN SELECT 1").get<Kind::Command>().this_, "BEGIN SELECT 1");
  EXPECT_TRUE(one("COMMIT TRANSACTION WITH (DELAYED_DURABILITY = ON)", D::TSql)
                  .get<Kind::Commit>()
                  .durability->get<Kind::Boolean>()
                  .value);
  // END is read as a commit. `chain` is present and false for AND NO CHAIN, which differs from
  // leaving the clause out.
  EXPECT_FALSE(
      one("END AND NO CHAIN", D::Postgres).get<Kind::Commit>().chain->get<Kind::Boolean>().value);
  EXPECT_EQ(one("USE ROLE r", D::Snowflake).get<Kind::Use>().kind, ast::UseKind::Role);
  {
    const auto g = one("GRANT SELECT, INSERT (a, b), ALL PRIVILEGES ON TABLE s.t TO ROLE r, u");
    const auto& r = g.get<Kind::Grant>();
    // Three privileges, not four: the comma inside `(a, b)` separates columns. ALL PRIVILEGES is
    // one name of two words.
    ASSERT_EQ(r.privileges.size(), 3u);
    EXPECT_EQ(r.privileges[1].columns, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(r.privileges[2].name, "ALL PRIVILEGES");
    ASSERT_EQ(r.securable.parts.size(), 2u);
    EXPECT_EQ(r.securable.last().name, "t");
    EXPECT_TRUE(r.principals[0].is_role);
  }
  {
    const auto c = one("COPY t FROM 's3://b/k' CREDENTIALS 'secret' FORMAT CSV", D::Redshift);
    const auto& r = c.get<Kind::Copy>();
    EXPECT_TRUE(r.kind);
    ASSERT_TRUE(r.credentials.has_value());
    EXPECT_EQ(r.credentials->credentials.front().second, "secret");
    EXPECT_EQ(r.params.size(), 1u);
  }
  {
    const auto t = one("TRUNCATE a*, b*", D::Postgres);
    // The size is 2 for two names, so this list does not leave out the first table.
    EXPECT_EQ(t.get<Kind::Truncate>().extra_tables.size(), 2u);
  }
  EXPECT_EQ(
      one("SHOW COLUMNS FROM db.t", D::MySql).get<Kind::Show>().db->get<Kind::Identifier>().name,
      "db");
}

// Literals that end a VALUES item are built without the precedence chain: same nodes.
TEST(StatementTrees, ValuesLiteralsMatchExpressionLiterals) {
  // Each dialect must build the same nodes on both routes, so the row is compared with separately
  // parsed expressions and not with fixed trees.
  for (D dialect : {D::Generic, D::MySql, D::ClickHouse, D::Teradata, D::Postgres}) {
    const ast::Expression insert =
        one("INSERT INTO t VALUES (1, 'a', 2.5, 0, 10 /* c */, 'x' 'y', 3::INT)", dialect);
    const auto& row = insert.get<Kind::Insert>().values.front();
    // Must match the row above item by item. A comment, a second string or a cast after a literal
    // are the cases where the literal alone does not end the item: for `3::INT` the node has to be
    // the cast.
    const std::vector<std::string> items = {"1",          "'a'",     "2.5",   "0",
                                            "10 /* c */", "'x' 'y'", "3::INT"};
    ASSERT_EQ(row.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Parsing the item as a lone projection takes the ordinary expression route, which supplies
      // the expected node for the same dialect.
      auto alone = parse_sql_in_dialect("SELECT " + items[i], dialect);
      ASSERT_TRUE(alone.has_value()) << items[i];
      const auto& expected = alone->front().get<Kind::Select>().expressions.front();
      EXPECT_TRUE(row[i] == expected) << dialect_name(dialect) << ": " << items[i];
    }
  }
}

// These words (VALUE, KEY, CONNECT_BY_ROOT, PRIOR) have a special role inside Oracle expressions.
// The test shows that they are accepted there and does not look at the trees.
TEST(StatementTrees, ValueReadersInsideExpressions) {
  for (const char* sql :
       {"SELECT JSON_OBJECTAGG(k VALUE v) FROM t", "SELECT JSON_OBJECT(KEY k VALUE v) FROM t",
        "SELECT CONNECT_BY_ROOT name FROM t CONNECT BY PRIOR id = pid"}) {
    EXPECT_EQ(error_of(sql, D::Oracle), "ok") << sql;
  }
}

TEST(StatementErrors, Messages) {
  // Each row is parsed in the generic dialect and its message compared in full, so rewording an
  // error in the parser means changing the row here.
  const std::pair<const char*, const char*> kCases[] = {
      {"INSERT OR x INTO t VALUES (1)",
       "Expected ABORT, FAIL, IGNORE, REPLACE, or ROLLBACK after INSERT OR"},
      {"INSERT INTO t SELECT 1 ON x", "Expected CONFLICT or DUPLICATE after ON"},
      {"INSERT INTO t VALUES (1) ON CONFLICT (a) NOTHING", "Expected DO after ON CONFLICT"},
      {"INSERT INTO t VALUES (1) ON CONFLICT DO SKIP", "Expected NOTHING or UPDATE after DO"},
      {"INSERT INTO t", "Unexpected end of input"},
      {"MERGE INTO t s2 ON t.id = s2.id WHEN MATCHED THEN DELETE",
       "Expected USING in MERGE statement"},
      {"MERGE INTO t USING s ON a = b WHEN MATCHED UPDATE", "Expected THEN in WHEN clause"},
      {"MERGE INTO t USING s ON a = b WHEN MATCHED THEN DO SKIP", "Expected NOTHING after DO"},
      {"MERGE INTO t USING s ON a = b WHEN MATCHED THEN 42",
       "Expected INSERT, UPDATE, DELETE, or action keyword"},
      {"MERGE INTO t USING s ON a = b WHEN MATCHED THEN UPDATE SET t. = 1",
       "Expected column name after dot"},
      {"REVOKE GRANT SELECT ON t FROM u", "Expected OPTION after GRANT in REVOKE"},
      {"COPY t FROM 'f' X = ", "Expected value for COPY parameter"},
      {"SET", "Unexpected end of input"},
      {"FOR", "Expected expression after FOR"},
      {"FOR )", "Expected expression after FOR"},
  };
  for (const auto& [sql, message] : kCases) EXPECT_EQ(error_of(sql), message) << sql;
}

// A string names a setting only before `=`: elsewhere the writer would take its dots for name
// parts.
TEST(StatementErrors, StringAsSettingName) {
  EXPECT_EQ(error_of("SET 'it.a' x", D::TSql), "Unsupported: a string as a setting name");
  // The prefix `type:` and the b before the quotes do not change the rule: what stands in the
  // name's place is still a string, and no `=` follows.
  EXPECT_EQ(error_of("SET type: 'it.a' x", D::TSql), "Unsupported: a string as a setting name");
  EXPECT_EQ(error_of("SET type: b'it.1' x", D::TSql), "Unsupported: a string as a setting name");
  EXPECT_EQ(error_of("SET 'it.a' = x", D::TSql), "ok");
  // Accepted without `=` because NAMES is what is being set and the string is its value.
  EXPECT_EQ(error_of("SET NAMES 'a.b'", D::MySql), "ok");
}

// UPDATE ONLY t has no place in the tree: never read as a table named ONLY with the alias t.
TEST(StatementErrors, UpdateOnlyIsNotATableName) {
  // Checks that the text is refused without fixing the wording. In the last line the same word is
  // followed by SET, so there it can only be the table's name.
  EXPECT_NE(error_of("UPDATE ONLY t SET a = 1", D::Postgres), "ok");
  EXPECT_EQ(error_of("UPDATE first SET a = 1", D::Postgres), "ok");
  EXPECT_EQ(error_of("UPDATE only SET a = 1", D::Postgres), "ok");
}

// Every statement of the tables, cut after each of its tokens: a result (never a crash or a hang),
// and a failure is a parse error with a line and a column.
TEST(StatementErrors, CutOffAtEveryToken) {
  const std::vector<std::pair<std::string, D>> kStatements = {
      {"INSERT INTO s.t (a, b) VALUES (1, 'x'), (2, DEFAULT) ON CONFLICT (a) DO UPDATE SET b = "
       "excluded.b "
       "RETURNING *",
       D::Postgres},
      {"INSERT OVERWRITE LOCAL DIRECTORY '/x' ROW FORMAT DELIMITED FIELDS TERMINATED BY ',' SELECT "
       "1",
       D::Hive},
      {"INSERT ALL WHEN a > 1 THEN INTO t1 (a) VALUES (1) ELSE INTO t2 SELECT a FROM s", D::Oracle},
      {"UPDATE t AS x SET a = 1, b = x.c FROM s JOIN u ON s.id = u.id WHERE x.id = s.id RETURNING "
       "a",
       D::Postgres},
      {"DELETE FROM t USING (VALUES (1), (2)) AS v (id) WHERE t.id = v.id ORDER BY a LIMIT 5",
       D::Generic},
      {"MERGE INTO t AS x USING (SELECT * FROM s) AS y (a) ON x.a = y.a WHEN MATCHED AND y.b = 1 "
       "THEN "
       "UPDATE SET x.b = y.b WHEN NOT MATCHED THEN INSERT (a) VALUES (y.a) OUTPUT $action INTO log",
       D::TSql},
      {"SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED, READ ONLY", D::MySql},
      {"BEGIN TRANSACTION t1 WITH MARK 'm'", D::TSql},
      {"GRANT SELECT (a), INSERT ON TABLE s.t TO ROLE r WITH GRANT OPTION", D::Generic},
      {"COPY INTO t FROM @stage/path FILE_FORMAT = (TYPE = CSV) FILES = ('a', 'b')", D::Snowflake},
      {"SHOW TERSE TABLES IN SCHEMA db.s STARTS WITH 'a' LIMIT 10", D::Snowflake},
      {"EXPLAIN ANALYZE SELECT a FROM t", D::Postgres},
      {"TRUNCATE TABLE a, b RESTART IDENTITY CASCADE", D::Postgres},
  };
  // `32u << 20` is 33,554,432. The ASSERT macros inside work because the lambda returns nothing; a
  // failed one leaves the lambda, not the enclosing test.
  test::run_with_stack(32u << 20, [&] {
    for (const auto& [sql, dialect] : kStatements) {
      auto tokens = Dialect::get(dialect).tokenize(sql);
      ASSERT_TRUE(tokens.has_value()) << sql;
      // The full text must parse first, otherwise errors on its shortened forms would say nothing
      // about the cutting.
      ASSERT_EQ(error_of(sql, dialect), "ok") << sql;
      // Five tokens would give four cuts, ending after tokens 1 to 4; stopping before `size()`
      // leaves out the last token.
      for (std::size_t n = 1; n < tokens->size(); ++n) {
        // A token's `end` is the offset just past it, so it serves directly as the length of the
        // kept prefix.
        const std::string cut = sql.substr(0, (*tokens)[n - 1].end);
        auto parsed = parse_sql_in_dialect(cut, dialect);
        // A cut may still be a complete statement, such as `UPDATE t AS x SET a = 1`, so success
        // is allowed and just the failures are examined.
        if (parsed) continue;
        EXPECT_EQ(parsed.error().kind, SqlError::Kind::Parse) << cut;
        // Zero would mean that the error carries no position; running out of input must still
        // report one.
        EXPECT_GT(parsed.error().line, 0u) << cut;
        EXPECT_GT(parsed.error().column, 0u) << cut;
      }
    }
  });
}

TEST(StatementErrors, DeepNestingInValuesAndSet) {
  // `nested(3)` gives `(((1)))`. Depth 100 has to parse and depth 100000 has to end in an error
  // message, not in an exhausted stack; the exact limit between them is not fixed here.
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  test::run_with_stack(32u << 20, [&] {
    EXPECT_EQ(error_of("INSERT INTO t VALUES (" + nested(100) + ")"), "ok");
    EXPECT_EQ(error_of("UPDATE t SET a = " + nested(100)), "ok");
    EXPECT_EQ(error_of("INSERT INTO t VALUES (" + nested(100000) + ")"),
              "Nesting too deep to parse");
    EXPECT_EQ(error_of("UPDATE t SET a = " + nested(100000)), "Nesting too deep to parse");
    EXPECT_EQ(error_of("SET x = " + nested(100000)), "Nesting too deep to parse");
    // Values of a MERGE insert are tried as well, so that the depth limit is shown to hold on this
    // path and not just for INSERT, UPDATE and SET.
    EXPECT_EQ(error_of("MERGE INTO t USING s ON a = b WHEN NOT MATCHED THEN INSERT VALUES (" +
                       nested(100000) + ")"),
              "Nesting too deep to parse");
  });
}

TEST(Scripts, MixedStatementsOneTreeEach) {
  // The text mixes things that must not produce trees: comments, a lone semicolon after the
  // UPDATE, and a last statement that ends without one.
  const std::string script =
      "-- session set-up\n"
      "SET search_path = app;\n"
      "BEGIN;\n"
      "/* load */ INSERT INTO t (a) VALUES (1), (2);\n"
      "UPDATE t SET a = a + 1 WHERE a > 1; ; \n"
      "DELETE FROM t WHERE a IS NULL; -- cleanup\n"
      "SELECT COUNT(*) FROM t;\n"
      "COMMIT;\n"
      "GRANT SELECT ON t TO reader\n";
  auto statements = parse_sql_in_dialect(script, D::Postgres);
  ASSERT_TRUE(statements.has_value()) << statements.error().to_string();
  std::vector<Kind> kinds;
  for (const auto& s : *statements) kinds.push_back(s.kind());
  // Eight kinds for eight statements, in script order. An empty statement that produced a node, or
  // a statement split in two, would change this list.
  EXPECT_EQ(kinds,
            (std::vector<Kind>{Kind::SetStatement, Kind::Transaction, Kind::Insert, Kind::Update,
                               Kind::Delete, Kind::Select, Kind::Commit, Kind::Grant}));
  auto first = parse_sql_in_dialect("/* load */ INSERT INTO t VALUES (1)", D::Postgres);
  ASSERT_TRUE(first.has_value());
  // A comment before the first keyword is attached to the statement, with its delimiters kept in
  // the text.
  EXPECT_EQ(first->front().get<Kind::Insert>().leading_comments,
            (std::vector<std::string>{"/* load */"}));
}

}  // namespace statement_parse_test
}  // namespace tessoran
