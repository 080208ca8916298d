// The fields that the clause readers fill: TOP and DISTINCT, MySQL modifiers, INTO, sampling,
// locks and FOR XML, OPTION, ClickHouse SETTINGS/FORMAT, table suffixes, PIVOT, UNPIVOT,
// MATCH_RECOGNIZE, WINDOW and the recursive SEARCH/CYCLE clause; and their errors.
#include <gtest/gtest.h>

#include "ast/coldef.h"
#include "ast/display.h"
#include "ast/dml.h"
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/props.h"
#include "query_support.h"

namespace tessoran {
namespace query_clauses_test {

using ast::Kind;
using D = DialectType;

// The SELECT of `sql`, kept alive with its statement.
struct ParsedSelect {
  // Owns the whole tree. References taken from it, such as the Table or Pivot nodes below, are
  // valid only while this object lives, so tests keep it in a named variable.
  std::optional<ast::Expression> statement;
  // Needs a statement that is present and is a SELECT; test the object as a bool first, since
  // nothing is checked here.
  const ast::Select* operator->() const { return &statement->get<Kind::Select>(); }
  // Being explicit, it still works in ASSERT_TRUE and with &&, where it guards the arrow calls to
  // its right.
  explicit operator bool() const { return statement && statement->is(Kind::Select); }
};

// With no dialect given, the empty optional is handed on, so the choice is left to
// first_statement.
ParsedSelect select_of(std::string_view sql, std::optional<DialectType> dialect = std::nullopt) {
  return ParsedSelect{test::first_statement(sql, dialect)};
}

// Needs a SELECT with a non-empty FROM. The reference points into `s`: with a temporary argument
// it may be used only within the same full expression.
const ast::Expression& first_from(const ParsedSelect& s) { return s->from->expressions.front(); }

// Returns "parsed" on success, so SQL that was expected to fail shows up as a plain mismatch.
// Unlike select_of, it picks the generic parser itself when no dialect is given.
std::string error_of(std::string_view sql, std::optional<DialectType> dialect = std::nullopt) {
  auto parsed = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
  return parsed ? "parsed" : parsed.error().message;
}

TEST(SelectClauses, TopDistinctAndModifiers) {
  // PERCENT and WITH TIES are separate flags, and the parentheses are remembered as well.
  auto top = select_of("SELECT TOP (5) PERCENT WITH TIES a FROM t");
  ASSERT_TRUE(top);
  ASSERT_TRUE(top->top);
  EXPECT_TRUE(top->top->parenthesized && top->top->percent && top->top->with_ties);

  // TOP and DISTINCT may come in either order, and both fields must be filled whichever is first.
  for (const char* sql : {"SELECT TOP 5 DISTINCT a FROM t", "SELECT DISTINCT TOP 5 a FROM t"}) {
    auto s = select_of(sql);
    ASSERT_TRUE(s) << sql;
    EXPECT_TRUE(s->distinct && s->top) << sql;
  }
  // A dot after top makes it a table qualifier, so the word alone must not start a TOP clause.
  auto column = select_of("SELECT top.x FROM t");
  ASSERT_TRUE(column);
  EXPECT_FALSE(column->top);
  EXPECT_EQ(test::query_text(column->expressions[0]), "top.x");

  // The parenthesised list goes to distinct_on, which holds a and b but not c from the select
  // list.
  auto on = select_of("SELECT DISTINCT ON (a, b) a, b, c FROM t");
  ASSERT_TRUE(on);
  ASSERT_TRUE(on->distinct_on);
  EXPECT_EQ(on->distinct_on->size(), 2u);
  // ON commits the parser to a parenthesised list. The message names the token wanted, the one
  // found and the SQL around it.
  EXPECT_EQ(error_of("SELECT DISTINCT ON a"),
            "Expected LParen, got Var ('a') near [SELECT DISTINCT ON a]");

  // Oracle's UNIQUE sets the same field as DISTINCT.
  EXPECT_TRUE(select_of("SELECT UNIQUE a FROM t", D::Oracle)->distinct);

  auto mysql = select_of("SELECT STRAIGHT_JOIN SQL_NO_CACHE a FROM t", D::MySql);
  ASSERT_TRUE(mysql);
  // Modifiers are kept in the order written, apart from the select list.
  EXPECT_EQ(mysql->operation_modifiers,
            (std::vector<std::string>{"STRAIGHT_JOIN", "SQL_NO_CACHE"}));
  // The same word is no modifier in Postgres, so the list must stay empty there.
  EXPECT_TRUE(select_of("SELECT SQL_NO_CACHE a FROM t", D::Postgres)->operation_modifiers.empty());

  EXPECT_EQ(select_of("SELECT AS STRUCT 1 AS a")->kind, "STRUCT");
  // AS without STRUCT still parses, but leaves `kind` unset.
  auto not_struct = select_of("SELECT AS x");
  ASSERT_TRUE(not_struct);
  EXPECT_FALSE(not_struct->kind);
}

TEST(SelectClauses, IntoTargets) {
  auto temp = select_of("SELECT a INTO TEMP t2 FROM t");
  ASSERT_TRUE(temp && temp->into);
  EXPECT_TRUE(temp->into->temporary);
  EXPECT_EQ(test::query_text(temp->into->this_), "t2");

  // Several targets are possible here, so x and y go to `expressions` and `this_` is a Null node,
  // where the single target t2 above was in `this_`.
  auto bulk = select_of("SELECT a, b BULK COLLECT INTO x, y FROM t");
  ASSERT_TRUE(bulk && bulk->into);
  EXPECT_TRUE(bulk->into->bulk_collect);
  EXPECT_TRUE(bulk->into->this_.is(Kind::Null));
  EXPECT_EQ(bulk->into->expressions.size(), 2u);
  // BULK COLLECT must not add an item to the select list, which stays a and b.
  EXPECT_EQ(bulk->expressions.size(), 2u);
}

TEST(SelectClauses, LimitForms) {
  auto percent = select_of("SELECT a FROM t LIMIT 10 PERCENT");
  ASSERT_TRUE(percent && percent->limit);
  EXPECT_TRUE(percent->limit->percent);
  // Whether ROWS was written is recorded, so OFFSET 5 ROWS and OFFSET 5 remain distinguishable.
  auto rows = select_of("SELECT a FROM t OFFSET 5 ROWS");
  ASSERT_TRUE(rows && rows->offset);
  EXPECT_EQ(rows->offset->rows, true);
  EXPECT_FALSE(select_of("SELECT a FROM t OFFSET 5")->offset->rows);

  // With no number the count stays empty instead of becoming 1, and the singular ROW sets `rows`
  // too.
  auto fetch = select_of("SELECT a FROM t FETCH NEXT ROW WITH TIES");
  ASSERT_TRUE(fetch && fetch->fetch);
  EXPECT_EQ(fetch->fetch->direction, "NEXT");
  EXPECT_FALSE(fetch->fetch->count);
  EXPECT_TRUE(fetch->fetch->rows && fetch->fetch->with_ties);
  // Neither FIRST nor NEXT is written here, and the direction defaults to FIRST.
  EXPECT_EQ(select_of("SELECT a FROM t FETCH 5 ROWS ONLY")->fetch->direction, "FIRST");
}

TEST(SelectClauses, ClickHouseTail) {
  // SETTINGS and FORMAT are accepted in either order, and neither may be swallowed by the LIMIT BY
  // list before them.
  for (const char* sql : {"SELECT a FROM t LIMIT 1 BY a SETTINGS max_threads = 1 FORMAT JSON",
                          "SELECT a FROM t LIMIT 1 BY a FORMAT JSON SETTINGS max_threads = 1"}) {
    auto s = select_of(sql, D::ClickHouse);
    ASSERT_TRUE(s) << sql;
    EXPECT_TRUE(s->limit_by && s->settings && s->format) << sql;
  }
  // Only the failure matters here, not its wording.
  EXPECT_NE(error_of("SELECT a FROM t LIMIT 1 BY", D::ClickHouse), "parsed");
}

TEST(SelectClauses, OptionKeptAsText) {
  // The option is rebuilt as text rather than parsed into nodes, so the expected strings fix its
  // exact spacing: the blank before the outer parenthesis goes, while nested ones gain blanks, as
  // in INDEX (ix ).
  EXPECT_EQ(select_of("SELECT a FROM t OPTION (MAXDOP 1)")->option, "OPTION(MAXDOP 1)");
  EXPECT_EQ(select_of("SELECT a FROM t OPTION (TABLE HINT(t, INDEX(ix)))")->option,
            "OPTION(TABLE HINT (t, INDEX (ix ) ))");
}

TEST(SelectClauses, LocksAndForXml) {
  auto lock = select_of("SELECT a FROM t FOR UPDATE OF t1, t2 NOWAIT");
  ASSERT_TRUE(lock);
  ASSERT_EQ(lock->locks.size(), 1u);
  EXPECT_EQ(lock->locks[0].expressions.size(), 2u);
  // `wait` holds a boolean: TRUE for NOWAIT and, further down, FALSE for SKIP LOCKED.
  EXPECT_EQ(test::query_text(*lock->locks[0].wait), "TRUE");

  // Each FOR starts a lock of its own. NO KEY UPDATE and KEY SHARE both set `key`, so `update` is
  // what tells them apart.
  auto two = select_of("SELECT a FROM t FOR NO KEY UPDATE FOR KEY SHARE");
  ASSERT_TRUE(two);
  ASSERT_EQ(two->locks.size(), 2u);
  EXPECT_TRUE(two->locks[0].update && two->locks[0].key);
  EXPECT_TRUE(!two->locks[1].update && two->locks[1].key);
  EXPECT_EQ(test::query_text(*select_of("SELECT a FROM t FOR SHARE SKIP LOCKED")->locks[0].wait),
            "FALSE");

  // FOR opens both locks and FOR XML, so the second one must end the lock list: one lock and three
  // XML options.
  auto xml = select_of("SELECT a FROM t FOR UPDATE FOR XML PATH('row'), ROOT('rows'), TYPE");
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->locks.size(), 1u);
  ASSERT_EQ(xml->for_xml.size(), 3u);
  // An option with an argument renders it after the name; TYPE, the third, has none.
  EXPECT_EQ(test::render(xml->for_xml[0]), "QueryOption(Var(), 'row')");
  EXPECT_EQ(test::render(xml->for_xml[2]), "QueryOption(Var())");
}

TEST(SelectClauses, QuerySample) {
  // The method and the seed 42 both come from the parentheses after the size. No seed keyword was
  // written, so its flag stays false.
  auto using_sample = select_of("SELECT * FROM t USING SAMPLE 10% (bernoulli, 42)");
  ASSERT_TRUE(using_sample && using_sample->sample);
  EXPECT_EQ(using_sample->sample->method, ast::SampleMethod::Bernoulli);
  EXPECT_TRUE(using_sample->sample->is_using_sample && using_sample->sample->is_percent);
  EXPECT_FALSE(using_sample->sample->use_seed_keyword);
  // Without a named method the unit decides: 10% gives System and 100 ROWS gives Reservoir.
  EXPECT_EQ(select_of("SELECT * FROM t USING SAMPLE 10%")->sample->method,
            ast::SampleMethod::System);
  EXPECT_EQ(select_of("SELECT * FROM t USING SAMPLE 100 ROWS")->sample->method,
            ast::SampleMethod::Reservoir);
}

TEST(SelectClauses, NamedWindowsAndQualifyPlace) {
  auto s = select_of(
      "SELECT a FROM t WINDOW w AS (PARTITION BY a ORDER BY b ROWS BETWEEN UNBOUNDED PRECEDING AND "
      "CURRENT ROW), v AS () QUALIFY ROW_NUMBER() OVER w = 1");
  // Checked with ASSERT because the lines below dereference `windows` and index into it.
  ASSERT_TRUE(s && s->windows);
  ASSERT_EQ(s->windows->size(), 2u);
  EXPECT_TRUE((*s->windows)[0].spec.frame);
  EXPECT_TRUE((*s->windows)[1].spec.partition_by.empty());
  // QUALIFY is accepted on either side of WINDOW, and this flag remembers which side, so the next
  // line expects false.
  EXPECT_TRUE(s->qualify_after_window);
  EXPECT_FALSE(select_of("SELECT a FROM t QUALIFY x WINDOW w AS ()")->qualify_after_window);
  // A window built on an earlier one keeps the base name.
  auto based = select_of("SELECT a FROM t WINDOW w1 AS (PARTITION BY a), w2 AS (w1 ORDER BY x)");
  ASSERT_TRUE(based && based->windows && based->windows->size() == 2u);
  ASSERT_TRUE((*based->windows)[1].spec.window_name);
  EXPECT_EQ((*based->windows)[1].spec.window_name->name, "w1");
  // Only w2's own ORDER BY is stored; the partitioning of w1 is reached by name and not copied in.
  EXPECT_EQ((*based->windows)[1].spec.order_by.size(), 1u);
}

TEST(SelectClauses, HierarchyAndComments) {
  // START WITH is found after CONNECT BY and stored inside the same node. Alone it is an error, as
  // the next check shows.
  auto connect =
      select_of("SELECT a FROM t CONNECT BY NOCYCLE PRIOR id = parent START WITH parent IS NULL");
  ASSERT_TRUE(connect && connect->connect);
  EXPECT_TRUE(connect->connect->nocycle && connect->connect->start);
  EXPECT_EQ(error_of("SELECT a FROM t START WITH x = 1"), "START WITH without CONNECT BY");

  // Each comment's place decides its home: before SELECT, straight after SELECT, or after an
  // expression, which is then wrapped in an Annotated node.
  auto comments = select_of("/* lead */ SELECT /* post */ 1 /* c */ FROM t");
  ASSERT_TRUE(comments);
  EXPECT_EQ(comments->leading_comments.size(), 1u);
  EXPECT_EQ(comments->post_select_comments.size(), 1u);
  EXPECT_TRUE(comments->expressions[0].is(Kind::Annotated));
}

TEST(RecursiveWith, SearchAndCycle) {
  auto cycle = select_of(
      "WITH RECURSIVE r (n) AS (SELECT 1) CYCLE n SET is_cycle USING path SELECT * FROM r");
  ASSERT_TRUE(cycle && cycle->with && cycle->with->ctes[0].search);
  EXPECT_TRUE(cycle->with->recursive);
  // Both clauses share this node type, with `kind` holding CYCLE here and, for SEARCH, the word
  // that follows it, such as BREADTH.
  const auto& search = cycle->with->ctes[0].search->get<Kind::RecursiveWithSearch>();
  EXPECT_EQ(search.kind, "CYCLE");
  EXPECT_TRUE(search.using_);
  EXPECT_EQ(select_of("WITH r AS (SELECT 1) SEARCH BREADTH BY id SET ord SELECT 1")
                ->with->ctes[0]
                .search->get<Kind::RecursiveWithSearch>()
                .kind,
            "BREADTH");
  // Each clause stays with the query it follows.
  auto two = select_of(
      "WITH RECURSIVE a (n) AS (SELECT 1) CYCLE n SET c USING p, b AS (SELECT 2) SELECT 1");
  ASSERT_TRUE(two && two->with && two->with->ctes.size() == 2);
  EXPECT_TRUE(two->with->ctes[0].search);
  EXPECT_FALSE(two->with->ctes[1].search);
  // The column list after CYCLE must be followed by SET, so the SELECT found there is an error.
  EXPECT_EQ(error_of("WITH r AS (SELECT 1) CYCLE id SELECT 1"),
            "Expected SET in CYCLE/SEARCH clause");
  EXPECT_EQ(
      select_of("WITH a (x) AS NOT MATERIALIZED (SELECT 1) SELECT 1")->with->ctes[0].materialized,
      false);
}

TEST(TableSuffixes, SamplingHintsAndTimeTravel) {
  auto sample = select_of("SELECT * FROM t TABLESAMPLE SYSTEM (10 PERCENT) REPEATABLE (7)");
  ASSERT_TRUE(sample);
  const auto& table = first_from(sample).get<Kind::Table>();
  ASSERT_TRUE(table.table_sample);
  EXPECT_EQ(table.table_sample->method, ast::SampleMethod::System);
  // SYSTEM was written out, which explicit_method records.
  EXPECT_TRUE(table.table_sample->explicit_method && table.table_sample->is_percent);
  // REPEATABLE supplies a seed but doesn't count as the SEED keyword.
  EXPECT_TRUE(table.table_sample->seed && !table.table_sample->use_seed_keyword);

  auto bucket = select_of("SELECT * FROM t TABLESAMPLE (BUCKET 3 OUT OF 16 ON id)");
  ASSERT_TRUE(bucket);
  // For BUCKET 3 OUT OF 16 ON id the parts are the numerator 3, the denominator 16 and the field
  // id.
  const auto& b = *first_from(bucket).get<Kind::Table>().table_sample;
  EXPECT_EQ(b.method, ast::SampleMethod::Bucket);
  EXPECT_TRUE(b.bucket_numerator && b.bucket_denominator && b.bucket_field);

  auto sub = select_of("SELECT * FROM (SELECT 1) TABLESAMPLE (10 ROWS)");
  ASSERT_TRUE(sub);
  // A subquery's sample becomes a node wrapped around it, while a plain table holds its sample in
  // a field.
  EXPECT_TRUE(first_from(sub).is(Kind::TableSample));

  auto hints = select_of("SELECT * FROM t WITH (NOLOCK) USE INDEX (i)");
  ASSERT_TRUE(hints);
  const auto& hinted = first_from(hints).get<Kind::Table>();
  ASSERT_EQ(hinted.hints.size(), 1u);
  EXPECT_TRUE(hinted.hints[0].is(Kind::IndexTableHint));

  auto at = select_of("SELECT * FROM t AT(TIMESTAMP => '2024-01-01'::timestamp) x");
  ASSERT_TRUE(at);
  const auto& travelled = first_from(at).get<Kind::Table>();
  ASSERT_TRUE(travelled.when);
  EXPECT_EQ(travelled.when->kind, "TIMESTAMP");
  // The alias follows the AT clause and must still be found once that clause is read.
  EXPECT_EQ(travelled.alias->name, "x");

  auto system_time = select_of("SELECT * FROM t FOR SYSTEM_TIME AS OF '2024-01-01' WHERE x");
  ASSERT_TRUE(system_time);
  // The clause is kept as text and must stop before WHERE.
  EXPECT_EQ(first_from(system_time).get<Kind::Table>().system_time,
            "FOR SYSTEM_TIME AS OF '2024-01-01'");

  auto typed = select_of("SELECT * FROM t AS x(a INT, b TEXT)");
  ASSERT_TRUE(typed);
  // Column types in the alias don't fit a plain alias, so the table and its typed alias are paired
  // in a Tuple.
  EXPECT_EQ(test::render(first_from(typed)),
            "Tuple(Table(), TableAlias(Identifier(x), ColumnDef(), ColumnDef()))");
}

// The words that begin a table's suffixes are found in any case, before and after the alias,
// and an alias that merely resembles one stays an alias.
TEST(TableSuffixes, SuffixWordsAroundTheAlias) {
  // An empty `dialect` means none is passed on, and an empty `alias` means the table must have no
  // alias.
  struct Case {
    std::string_view sql;
    std::optional<DialectType> dialect;
    bool version, final_;
    std::size_t hints;
    std::string_view alias;
  };
  // The rows uses and atx begin like USE and AT but must stay aliases. For x FINAL and x Indexed
  // By the suffix comes after the alias, and in the force index row before it.
  const Case cases[] = {
      {"SELECT * FROM t timestamp as of '2024-01-01' AS x", {}, true, false, 0, "x"},
      {"SELECT * FROM t Version As Of 3 WHERE a", {}, true, false, 0, ""},
      {"SELECT * FROM t AS OF SCN 5 u", D::Oracle, true, false, 0, "u"},
      {"SELECT * FROM t force index (i) u JOIN v ON a", D::MySql, false, false, 1, "u"},
      {"SELECT * FROM t indexed by i", D::Sqlite, false, false, 1, ""},
      {"SELECT * FROM t AS x Indexed By i", D::Sqlite, false, false, 1, "x"},
      {"SELECT * FROM t x FINAL", D::ClickHouse, false, true, 0, "x"},
      {"SELECT * FROM t uses GROUP BY a", {}, false, false, 0, "uses"},
      {"SELECT * FROM t atx, u", {}, false, false, 0, "atx"},
  };
  for (const Case& c : cases) {
    // Adds the SQL to each failure message inside the loop, since the checks themselves don't
    // print it.
    SCOPED_TRACE(c.sql);
    auto s = select_of(c.sql, c.dialect);
    // Leaves the whole test and not just this round, so later cases don't run after a parse
    // failure.
    ASSERT_TRUE(s);
    const auto& table = first_from(s).get<Kind::Table>();
    EXPECT_EQ(table.version.has_value(), c.version);
    EXPECT_EQ(table.final_, c.final_);
    EXPECT_EQ(table.hints.size(), c.hints);
    EXPECT_EQ(table.alias ? table.alias->name : "", c.alias);
  }
}

TEST(TableSuffixes, StagesAndTableFunctions) {
  auto stage = select_of("SELECT * FROM @db.sch.stg/dir/file-1.csv (PATTERN => '.*csv')");
  ASSERT_TRUE(stage);
  const auto& ref = first_from(stage).get<Kind::StageReference>();
  // The reference splits at the first slash: the dotted name keeps its @, and the path keeps the
  // slash along with the dash and dot of file-1.csv.
  EXPECT_EQ(ref.name, "@db.sch.stg");
  EXPECT_EQ(ref.path, "/dir/file-1.csv");
  EXPECT_EQ(ref.pattern, ".*csv");
  // A quoted stage is split the same way, with the quotes dropped.
  EXPECT_EQ(first_from(select_of("SELECT * FROM '@stg/a/b.csv'")).get<Kind::StageReference>().path,
            "/a/b.csv");

  auto unnest = select_of("SELECT * FROM UNNEST(arr) WITH ORDINALITY AS u(x, n)");
  ASSERT_TRUE(unnest);
  EXPECT_EQ(test::render(first_from(unnest)), "Alias(Unnest(arr))");
  // WITH ORDINALITY is stored on the Unnest inside and not on the Alias around it.
  EXPECT_TRUE(first_from(unnest).get<Kind::Alias>().this_.get<Kind::Unnest>().with_ordinality);

  auto rows_from = select_of(
      "SELECT * FROM ROWS FROM (generate_series(1, 3), unnest(arr) AS u(v int)) WITH ORDINALITY AS "
      "t(a, b, n)");
  ASSERT_TRUE(rows_from);
  const auto& rf = first_from(rows_from).get<Kind::RowsFrom>();
  // Two functions are counted. The alias u belongs to the second one, while t belongs to the whole
  // construct.
  EXPECT_EQ(rf.expressions.size(), 2u);
  EXPECT_TRUE(rf.ordinality && rf.alias);

  auto json_table = select_of(
      "SELECT * FROM JSON_TABLE(doc, '$' COLUMNS (id FOR ORDINALITY, name VARCHAR(20) PATH "
      "'$.name', "
      "NESTED PATH '$.items[*]' COLUMNS (sku TEXT PATH '$.sku')))");
  ASSERT_TRUE(json_table);
  const auto& jt = first_from(json_table).get<Kind::JSONTable>();
  ASSERT_TRUE(jt.schema);
  // The three entries are id, name and the NESTED block, which counts as one, so its inner sku
  // isn't counted here.
  EXPECT_EQ(jt.schema->get<Kind::JSONSchema>().expressions.size(), 3u);

  auto xml =
      select_of("SELECT * FROM XMLTABLE('/rows/row' PASSING doc COLUMNS a INT PATH 'a', b TEXT)");
  ASSERT_TRUE(xml);
  const auto& xt = first_from(xml).get<Kind::XMLTable>();
  ASSERT_EQ(xt.columns.size(), 2u);
  // PATH is recorded like any other column constraint.
  EXPECT_EQ(xt.columns[0].get<Kind::ColumnDef>().constraint_order,
            std::vector<ast::ConstraintType>{ast::ConstraintType::Path});
  // Even a single PASSING value is wrapped in a Tuple.
  EXPECT_EQ(test::render(*xt.passing), "Tuple(doc)");
  EXPECT_EQ(error_of("SELECT * FROM XMLTABLE(PASSING doc)"), "Failed to parse XMLTABLE");

  auto openjson = select_of(
      "SELECT * FROM OPENJSON(doc, '$.items') WITH (id INT '$.id', info NVARCHAR(MAX) AS JSON)",
      D::TSql);
  ASSERT_TRUE(openjson);
  const auto& oj = first_from(openjson).get<Kind::OpenJSON>();
  ASSERT_EQ(oj.expressions.size(), 2u);
  // AS JSON stands after the type and is flagged on its own column, here info.
  EXPECT_TRUE(oj.expressions[1].get<Kind::OpenJSONColumnDef>().as_json);

  auto semantic = select_of("SELECT * FROM SEMANTIC_VIEW(sv DIMENSIONS a.x, a.y METRICS a.total)");
  ASSERT_TRUE(semantic);
  const auto& sv = first_from(semantic).get<Kind::SemanticView>();
  // Commas separate names within a group, and METRICS ends the DIMENSIONS list.
  EXPECT_EQ(test::render(*sv.dimensions), "Tuple(a.x, a.y)");
  EXPECT_EQ(test::render(*sv.metrics), "Tuple(a.total)");

  auto lateral = select_of("SELECT * FROM t, LATERAL f(x) WITH ORDINALITY AS g(a, n)");
  ASSERT_TRUE(lateral);
  // The second FROM item, as the comma puts t first. Its alias and column names are plain strings
  // here and not identifier nodes.
  const auto& lf = lateral->from->expressions[1].get<Kind::Lateral>();
  EXPECT_EQ(lf.alias, "g");
  EXPECT_EQ(lf.column_aliases, (std::vector<std::string>{"a", "n"}));
  EXPECT_TRUE(lf.ordinality);

  auto changes = select_of("SELECT * FROM t CHANGES (INFORMATION => DEFAULT) AT (OFFSET => -60)",
                           D::Snowflake);
  ASSERT_TRUE(changes);
  const auto& tracked = first_from(changes).get<Kind::Table>();
  ASSERT_TRUE(tracked.changes);
  // The AT clause after CHANGES belongs to the change tracking, and with no END written `end`
  // stays empty.
  EXPECT_TRUE(tracked.changes->information && tracked.changes->at_before && !tracked.changes->end);
  EXPECT_EQ(error_of("SELECT * FROM {"), "Expected identifier after {");
}

TEST(PivotClauses, PivotAndUnpivot) {
  auto pivot =
      select_of("SELECT * FROM t PIVOT (SUM(a) AS total FOR q IN ('Q1' AS q1, 'Q2', , 3)) AS p");
  ASSERT_TRUE(pivot);
  const auto& pv = first_from(pivot).get<Kind::Pivot>();
  EXPECT_EQ(pv.alias->name, "p");
  ASSERT_EQ(pv.fields.size(), 1u);
  // The empty slot between two commas is skipped, leaving three values, of which only 'Q1' has an
  // alias.
  EXPECT_EQ(test::render(pv.fields[0]), "In(q, PivotAlias('Q1', q1), 'Q2', 3)");
  EXPECT_TRUE(pv.expressions[0].is(Kind::Alias));

  auto any = select_of(
      "SELECT * FROM t PIVOT (SUM(a) FOR q IN (ANY ORDER BY q) DEFAULT ON NULL (0) GROUP BY k)");
  ASSERT_TRUE(any);
  const auto& pa = first_from(any).get<Kind::Pivot>();
  // DEFAULT ON NULL and GROUP BY follow the IN list inside the PIVOT parentheses and get fields of
  // their own.
  EXPECT_TRUE(pa.default_on_null && pa.group);
  EXPECT_EQ(test::render(pa.fields[0]), "In(q, PivotAny(OrderBy(q)))");

  EXPECT_EQ(error_of("SELECT * FROM t PIVOT (SUM(a) FOR q IN (1 AS ))"),
            "Expected expression after AS in PIVOT/UNPIVOT IN clause");

  auto unpivot =
      select_of("SELECT * FROM t UNPIVOT ((sales, cost) FOR n IN ((a, b) AS 'x', (c, d))) u");
  ASSERT_TRUE(unpivot);
  const auto& up = first_from(unpivot).get<Kind::Unpivot>();
  EXPECT_TRUE(up.value_column_parenthesized);
  // The first value column, sales, is stored apart, so the extra list has one entry, cost.
  EXPECT_EQ(up.extra_value_columns.size(), 1u);
  EXPECT_EQ(up.alias->name, "u");
  // A group of columns becomes a Tuple, wrapped in a PivotAlias when it has a label.
  EXPECT_EQ(test::render(up.columns[0]), "PivotAlias(Tuple(a, b), 'x')");
  EXPECT_EQ(select_of("SELECT * FROM t UNPIVOT INCLUDE NULLS (v FOR n IN (a, b))")
                ->from->expressions[0]
                .get<Kind::Unpivot>()
                .include_nulls,
            true);

  auto after_join = select_of("SELECT * FROM a JOIN b ON a.id = b.id PIVOT (SUM(x) FOR y IN (1))");
  ASSERT_TRUE(after_join);
  // A PIVOT written after a join is attached to that join and not to the first table.
  EXPECT_EQ(after_join->joins[0].pivots.size(), 1u);
}

TEST(PivotClauses, MatchRecognize) {
  // The clauses come in the order the parser reads them. The measure x has no FINAL, and SKIP TO
  // LAST is the accepted form of what the error cases below leave incomplete.
  auto m = select_of(
      "SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a, b ORDER BY t MEASURES FINAL COUNT(*) AS n, "
      "x "
      "ONE ROW PER MATCH AFTER MATCH SKIP TO LAST b PATTERN (A B+ (C | D)*) DEFINE A AS price > "
      "10) m");
  ASSERT_TRUE(m);
  const auto& mr = first_from(m).get<Kind::MatchRecognize>();
  EXPECT_EQ(mr.partition_by->size(), 2u);
  ASSERT_EQ(mr.measures->size(), 2u);
  EXPECT_EQ((*mr.measures)[0].window_frame, ast::MatchRecognizeSemantics::Final);
  EXPECT_EQ(mr.rows, ast::MatchRecognizeRows::OneRowPerMatch);
  // The pattern is kept as rebuilt text, so the blank before the parenthesis is gone while those
  // around the bar remain.
  EXPECT_EQ(mr.pattern, "A B+(C | D)*");
  EXPECT_EQ(mr.define->size(), 1u);
  EXPECT_EQ(mr.alias->name, "m");

  struct ErrorCase {
    const char* body;
    const char* message;
  };
  // The bodies leave the outer parenthesis open, because each error must be raised before the
  // parser looks for it.
  for (const ErrorCase& c : {
           ErrorCase{"ALL ROWS PER MATCH SHOW MATCHES", "Expected EMPTY MATCHES after SHOW"},
           ErrorCase{"AFTER MATCH SKIP TO a", "Expected NEXT ROW, FIRST x, or LAST x after TO"},
           ErrorCase{"ONE ROW MATCH", "Expected PER after ONE ROW"},
           ErrorCase{"PATTERN (A B", "Unclosed parenthesis in PATTERN clause"},
       }) {
    EXPECT_EQ(error_of(std::string("SELECT * FROM t MATCH_RECOGNIZE (") + c.body), c.message)
        << c.body;
  }
}

}  // namespace query_clauses_test
}  // namespace tessoran
