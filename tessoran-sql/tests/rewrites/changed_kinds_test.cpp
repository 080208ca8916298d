// The kinds a target's node transform names as the ones it changes: the walk hands it no other
// node, so naming them must not change a single result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/source_meaning.h"
#include "rewrites/common/typed_calls.h"
#include "rewrites/mysql/mysql_transform.h"
#include "rewrites/node_transforms.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace changed_kinds_test {

using D = DialectType;

// The rules every target shares read calls, so each table names the call.
TEST(ChangedKinds, EveryTableNamesTheSharedRulesKind) {
  for (DialectType target : all_dialects()) {
    const bool* kinds = rewrites::changed_kinds(target);
    if (kinds == nullptr) continue;
    EXPECT_TRUE(kinds[static_cast<std::size_t>(ast::Kind::Function)]) << dialect_name(target);
  }
}

// MySQL hands its rules a comparison only when an operand is a JSON arrow: none of the rules that
// all targets share may read such a kind, as they would no longer see it.
TEST(ChangedKinds, GatedKindsMeetNoSharedRule) {
  for (std::size_t i = 0; i < ast::kKindCount; ++i) {
    if (!rewrites::kMySqlOperandGate.kinds[i]) continue;
    const auto kind = static_cast<ast::Kind>(i);
    EXPECT_FALSE(kind == ast::Kind::Function || kind == ast::Kind::AggregateFunction ||
                 rewrites::typed_call_kind(kind))
        << ast::kind_name(kind);
  }
}

// Statements of other dialects, holding nodes the rules rewrite beside ones they leave, give the
// same tree with and without the kinds named.
TEST(ChangedKinds, NamingThemChangesNoTree) {
  struct Case {
    const char* sql;
    D read;
  };
  const Case cases[] = {
      {"SELECT TRY_CAST(a AS VARCHAR), NVL(b, 0), DATE_TRUNC('month', d) FROM t JOIN u ON t.k = "
       "u.k "
       "WHERE x <> 1 ORDER BY c DESC",
       D::Snowflake},
      {"SELECT IFNULL(a, 'x'), GROUP_CONCAT(b ORDER BY b), a DIV 2 FROM t GROUP BY a", D::MySql},
      {"SELECT EXPLODE(ARRAY(1, 2)), CAST(a AS STRING), DATEDIFF(d, e) FROM t "
       "LEFT SEMI JOIN u ON t.k = u.k",
       D::Spark},
      {"SELECT TOP 5 ISNULL(a, b), CHARINDEX('x', s, 2), CONVERT(VARCHAR, d, 112) FROM t", D::TSql},
      {"UPDATE t SET a = NVL(b, 1) WHERE DECODE(c, 1, 'x', 'y') = 'x'", D::Oracle},
  };
  const Dialect named = rewrites::dialect_with_rewrites(D::Postgres);
  ASSERT_NE(named.transform_kinds, nullptr);
  Dialect unnamed = named;
  unnamed.transform_kinds = nullptr;
  for (const Case& c : cases) {
    auto tree = parse_one(c.sql, c.read);
    ASSERT_TRUE(tree) << c.sql << ": " << tree.error().to_string();
    auto with = dialect_transform(named, tree->clone());
    auto without = dialect_transform(unnamed, std::move(*tree));
    ASSERT_TRUE(with && without) << c.sql;
    EXPECT_TRUE(*with == *without) << c.sql;
  }
}

struct Statement {
  D read;
  std::string sql;
};

// The fixture's typed calls (a line per call the parser types) and statements whose nodes are of
// the commonest kinds and of those a few rules read in passing: clauses, joins, windows, set
// operations, literals of each kind, casts, DDL.
std::vector<Statement> statements() {
  std::vector<Statement> out = {
      {
          D::Generic,
          "WITH c (k) AS (SELECT 1) SELECT DISTINCT t.a AS x, -b, NOT c, d IS NULL, e BETWEEN 1 "
          "AND 2, "
          "f LIKE 'a%', g ILIKE 'b%', CASE WHEN h THEN 'y' ELSE NULL END, TRUE, X'0A', DATE "
          "'2020-01-01', TIMESTAMP '2020-01-01 00:00:00', INTERVAL '1' DAY, CAST(i AS DECIMAL), "
          "(j || k), l % 2, COUNT(*) FILTER (WHERE m > 0), SUM(n) OVER (PARTITION BY o ORDER BY p "
          "NULLS FIRST) FROM t JOIN c ON t.k = c.k LEFT JOIN (SELECT * FROM u) AS v ON TRUE WHERE "
          "q "
          "IN (SELECT r FROM w) AND EXISTS (SELECT 1) GROUP BY ROLLUP (a, b) HAVING COUNT(*) > 1 "
          "ORDER BY 1 DESC LIMIT 10 OFFSET 5",
      },
      {D::Generic,
       "SELECT a FROM t UNION SELECT b FROM u INTERSECT SELECT c FROM v EXCEPT SELECT 1"},
      {D::Generic, "CREATE TABLE t (a INT DEFAULT 0, b TIMESTAMP WITH TIME ZONE, c BOOLEAN)"},
      {D::Generic, "INSERT INTO t (a, b) VALUES (1, TRUE), (2, NULL)"},
      {D::Snowflake,
       "SELECT a:b.c, IFF(x, 1, 2), ARRAY_AGG(y) WITHIN GROUP (ORDER BY y) FROM t "
       "QUALIFY ROW_NUMBER() OVER (ORDER BY z) = 1"},
      {D::MySql, "SELECT a -> '$.b', a ->> '$.c', x REGEXP 'y', 5 DIV 2 FROM t"},
      {D::TSql, "SELECT TOP 3 a FROM t CROSS APPLY f(t.b) AS g WHERE c = N'x'"},
      {D::BigQuery, "SELECT SAFE_CAST(a AS INT64), x FROM t, UNNEST(arr) AS x"},
  };
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / "typed_nodes.sql");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("--")) continue;
    const auto tab = line.find('\t');
    const auto read = parse_dialect_name(line.substr(0, tab));
    if (tab == std::string::npos || !read) {
      ADD_FAILURE() << "bad fixture line: " << line;
      continue;
    }
    out.push_back({*read, line.substr(tab + 1)});
  }
  return out;
}

// What `transpile_sql` writes for `sql` with `writer`'s transform: each statement's text, or the
// error that stopped it.
std::string written(const Dialect& writer, const Statement& statement) {
  auto trees = parse_sql(statement.sql, statement.read);
  if (!trees) return "parse: " + trees.error().to_string();
  std::string out;
  for (ast::Expression& tree : *trees) {
    if (auto kept = rewrites::keep_source_meaning(tree, statement.read, writer.dialect_type); !kept)
      return out + "meaning: " + kept.error().to_string();
    auto transformed = dialect_transform(writer, std::move(tree));
    if (!transformed) return out + "transform: " + transformed.error().to_string();
    auto text = dialect_generate(writer, *transformed);
    if (!text) return out + "generate: " + text.error().to_string();
    out += *text + ";\n";
  }
  return out;
}

// Every target that names its kinds writes each statement as it would with its transform handed
// every node: a kind its rules change but its table leaves out would drop the rewrite.
TEST(ChangedKinds, EveryNamingTargetWritesWhatTheFullWalkWrites) {
  const std::vector<Statement> all = statements();
  std::size_t naming = 0;
  for (DialectType target : all_dialects()) {
    const Dialect named = rewrites::dialect_with_rewrites(target);
    if (named.transform_kinds == nullptr) continue;
    ++naming;
    Dialect unnamed = named;
    unnamed.transform_kinds = nullptr;
    for (const Statement& statement : all)
      EXPECT_EQ(written(named, statement), written(unnamed, statement))
          << dialect_name(statement.read) << " -> " << dialect_name(target) << ": "
          << statement.sql;
  }
  EXPECT_GT(naming, 1u);
}

}  // namespace changed_kinds_test
}  // namespace tessoran
