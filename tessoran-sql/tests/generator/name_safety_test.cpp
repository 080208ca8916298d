// Quoted names that hold statement text, quotes, comment openers, blanks or reserved words, put
// into every kind of statement the library reads and written back in the same dialect and in the
// engines' dialects: each output must read back as exactly one statement with the same names, or
// be the unsupported error. A name left bare would split the statement or change what it means.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "ast/json.h"
#include "name_slots.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/names.h"
#include "tessoran/parse.h"

namespace tessoran {
namespace name_safety_test {

using D = DialectType;

const std::string kNames[] = {
    "x; DROP TABLE v; --",
    "a\"b",
    "a`b",
    "a\\`; DROP TABLE v; --",
    "a]b",
    "a'b",
    "a/*b",
    "my name",
    "my-db",
    "größe",
    "select",
};

// One statement per form, `{n}` marking each name slot.
constexpr std::string_view kForms[] = {
    // Tables, views, indexes and other objects.
    "CREATE TABLE {n} (a INT)",
    "CREATE TABLE t ({n} INT)",
    "CREATE TABLE {n}.t (a INT, CONSTRAINT {n} PRIMARY KEY (a))",
    "CREATE TABLE t (a INT REFERENCES {n} (b))",
    "CREATE TABLE {n} AS SELECT 1 AS a",
    "CREATE VIEW {n} AS SELECT 1 AS a",
    "CREATE VIEW v ({n}) AS SELECT 1",
    "CREATE MATERIALIZED VIEW {n} AS SELECT 1 AS a",
    "CREATE INDEX {n} ON t (a)",
    "CREATE UNIQUE INDEX i ON {n} ({n})",
    "CREATE SCHEMA {n}",
    "CREATE DATABASE {n}",
    "CREATE SEQUENCE {n}",
    "CREATE ROLE {n}",
    "CREATE USER {n}",
    "CREATE TYPE {n} AS ENUM ('a')",
    "CREATE STAGE {n}",
    "CREATE EXTENSION {n}",
    "CREATE FUNCTION {n}(x INT) RETURNS INT AS 'SELECT 1'",
    "CREATE TRIGGER {n} AFTER INSERT ON t FOR EACH ROW EXECUTE FUNCTION f()",
    "DROP TABLE {n}",
    "DROP TABLE IF EXISTS {n}.{n}",
    "DROP VIEW {n}",
    "DROP MATERIALIZED VIEW {n}",
    "DROP INDEX {n}",
    "DROP SCHEMA {n}",
    "DROP DATABASE {n}",
    "DROP SEQUENCE {n}",
    "DROP FUNCTION {n}",
    "DROP ROLE {n}",
    "DROP USER {n}",
    "DROP TYPE {n}",
    "DROP STAGE {n}",
    "DROP TRIGGER {n}",
    "ALTER TABLE {n} ADD COLUMN {n} INT",
    "ALTER TABLE t DROP COLUMN {n}",
    "ALTER TABLE t RENAME TO {n}",
    "ALTER TABLE t RENAME COLUMN {n} TO {n}",
    "ALTER TABLE t ALTER COLUMN {n} SET DEFAULT 1",
    "ALTER TABLE t ADD CONSTRAINT {n} UNIQUE (a)",
    "ALTER TABLE t DROP CONSTRAINT {n}",
    "ALTER VIEW {n} RENAME TO v2",
    "ALTER SCHEMA {n} RENAME TO s2",
    "TRUNCATE TABLE {n}",
    "COMMENT ON TABLE {n} IS 'c'",
    "COMMENT ON COLUMN {n}.{n} IS 'c'",
    "COMMENT ON FUNCTION {n}(INT) IS 'c'",
    // Queries and changes.
    "SELECT {n} FROM {n}",
    "SELECT a AS {n} FROM t AS {n}",
    "WITH {n} AS (SELECT 1 AS a) SELECT {n}.a FROM {n}",
    "SELECT SUM(a) OVER {n} FROM t WINDOW {n} AS (ORDER BY a)",
    "SELECT a FROM t GROUP BY {n} ORDER BY {n}",
    "INSERT INTO {n} ({n}) VALUES (1)",
    "UPDATE {n} SET {n} = 1 WHERE {n} = 2",
    "DELETE FROM {n} WHERE {n} = 1",
    "MERGE INTO {n} USING s ON {n}.a = s.a WHEN MATCHED THEN UPDATE SET {n} = 1",
    // Sessions and transactions.
    "USE {n}",
    "USE DATABASE {n}",
    "SET {n} = 1",
    "SET {n} ON",
    "SAVEPOINT {n}",
    "ROLLBACK TO SAVEPOINT {n}",
    "RELEASE SAVEPOINT {n}",
    "START TRANSACTION {n}",
    "RESET {n}",
    "DEALLOCATE {n}",
    "DEALLOCATE PREPARE {n}",
    "PREPARE {n} AS SELECT 1",
    "EXECUTE {n}",
    // Utility statements.
    "ANALYZE {n}",
    "ANALYZE t ({n})",
    "VACUUM {n}",
    "EXPLAIN SELECT {n} FROM t",
    "DESCRIBE {n}",
    "SHOW COLUMNS FROM {n}",
    "SHOW TABLES IN {n}",
    "GRANT SELECT ON {n} TO {n}",
    "REVOKE SELECT ON {n} FROM {n}",
    "CACHE TABLE {n}",
    "UNCACHE TABLE {n}",
    "REFRESH TABLE {n}",
    "PUT file://a @{n}",
    "COPY {n} FROM 'f'",
    "COPY t FROM 'f' WITH (FORMAT {n}, DELIMITER 'x''y')",
    "CALL {n}()",
    "LOCK TABLE {n}",
    "PRAGMA {n}",
    "ATTACH 'f' AS {n}",
    "DETACH {n}",
    "INSTALL {n}",
    "LOAD DATA INPATH 'f' INTO TABLE {n}",
    "OPTIMIZE TABLE {n}",
    "UPDATE STATISTICS {n}",
};

constexpr D kEngines[] = {D::Postgres, D::Sqlite, D::MySql, D::DuckDb};

// The only statement of `sql`, or nothing.
std::optional<ast::Expression> one_statement(std::string_view sql, D dialect) {
  auto read = parse_sql(sql, dialect);
  if (!read || read->size() != 1) return std::nullopt;
  return std::move(read->front());
}

// Whether the tree holds `name` whole: as a name, or inside a statement kept as text.
bool holds_name(const ast::Expression& tree, const std::string& name) {
  std::string kept = "\"";
  for (char c : name) kept += c == '"' ? std::string("\"\"") : std::string(1, c);
  kept += '"';
  const std::string dump = ast::serialize(tree).dump();
  const auto inside_json = [&dump](const std::string& text) {
    const std::string quoted = nlohmann::json(text).dump();
    return dump.find(std::string_view(quoted).substr(1, quoted.size() - 2)) != std::string::npos;
  };
  return inside_json(name) || inside_json(kept);
}

TEST(NameSafety, QuotedNamesNeverBecomeStatements) {
  std::size_t checked = 0;
  auto ran = run_on_big_stack("names", kBigStackBytes, [&] {
    for (std::string_view form : kForms) {
      for (D read : all_dialects()) {
        // The form exists in the dialect when it reads with a plain name.
        const std::string plain_sql = fill_name_slots(form, "n1");
        const auto plain_tree = one_statement(plain_sql, read);
        if (!plain_tree) continue;
        // Targets that write the form with a plain name, and whether the tree then survives; the
        // other targets fail for reasons of their own.
        struct Target {
          D dialect;
          bool same_tree;
          bool keeps_name;
        };
        std::vector<Target> targets;
        std::vector<D> candidates = {read};
        for (D engine : kEngines)
          if (engine != read) candidates.push_back(engine);
        for (D target : candidates) {
          auto plain = transpile_sql(plain_sql, read, target);
          if (!plain || plain->size() != 1) continue;
          const auto back = one_statement(plain->front(), target);
          if (back)
            targets.push_back(
                {target, target == read && *back == *plain_tree, holds_name(*back, "n1")});
        }
        for (const std::string& name : kNames) {
          auto quoted = write_name(name, read);
          if (!quoted) continue;
          const std::string sql = fill_name_slots(form, *quoted);
          const auto tree = one_statement(sql, read);
          if (!tree || !holds_name(*tree, name)) continue;  // a form that takes no such name
          for (const auto& [target, same_tree, keeps_name] : targets) {
            SCOPED_TRACE(sql + "  [" + std::string(dialect_name(read)) + " -> " +
                         std::string(dialect_name(target)) + "]");
            ++checked;
            auto written = transpile_sql(sql, read, target);
            if (!written) {
              EXPECT_EQ(written.error().kind, SqlError::Kind::Unsupported) << written.error();
              continue;
            }
            ASSERT_EQ(written->size(), 1u);
            const auto back = one_statement(written->front(), target);
            EXPECT_TRUE(back.has_value()) << written->front();
            // Readers of several forms keep a name without its quoting, and the dialects that
            // fold names to capitals then write a reserved one in capitals.
            const bool folded = name == "select" && (read == D::Oracle || read == D::Exasol);
            if (!back || folded) continue;
            if (same_tree) {
              EXPECT_TRUE(*back == *tree) << written->front();
            } else if (keeps_name) {
              EXPECT_TRUE(holds_name(*back, name)) << written->front();
            }
          }
        }
      }
    }
  });
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_GT(checked, 0u);
}

}  // namespace name_safety_test
}  // namespace tessoran
