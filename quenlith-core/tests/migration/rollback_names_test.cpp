// The rollback script keeps every name a name: whatever a quoted name holds, the script reads
// back as exactly the statements it stands for, naming the same objects, and its comment lines
// stay comments.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "../hostile_names.h"
#include "quenlith/migration/migration.h"
#include "quenlith/schema/sql_names.h"

namespace quenlith {
namespace rollback_names_test {

// The call's result; a failed call fails the test.
MigrationAnalysis analyzed(std::string_view sql) { return analyze_migration_sql(sql).value(); }

std::vector<std::string> operations(const MigrationAnalysis& analysis) {
  std::vector<std::string> out;
  for (const MigrationFinding& finding : analysis.findings) out.push_back(finding.operation);
  return out;
}

TEST(RollbackNames, ScriptReadsBackAsTheSameStatements) {
  // Each script statement, with {0} the quoted name, and the operations the analysis of its
  // rollback script finds, with {0} the bare name: the rollback undoes exactly that statement.
  struct Case {
    const char* script;
    std::vector<const char*> rollback_operations;
  };
  const Case cases[] = {
      {"CREATE TABLE {0} (a INT)", {"DROP TABLE {0}"}},
      {"CREATE TABLE s.{0} (a INT)", {"DROP TABLE s.{0}"}},
      {"CREATE INDEX {0} ON t (a)", {"DROP INDEX {0}"}},
      {"ALTER TABLE {0} ADD COLUMN {0} INT", {"DROP COLUMN {0}.{0}"}},
      {"ALTER TABLE {0} RENAME COLUMN a TO {0}", {"RENAME COLUMN {0}.{0} → a"}},
      {"ALTER TABLE {0} RENAME TO b", {"RENAME TABLE b → {0}"}},
      {"ALTER TABLE t ALTER COLUMN {0} SET NOT NULL", {"DROP NOT NULL t.{0}"}},
      {"ALTER TABLE t ALTER COLUMN {0} DROP NOT NULL", {"SET NOT NULL t.{0}"}},
      // Rollback lines that are comments: nothing may escape them.
      {"DROP TABLE {0}", {}},
      {"TRUNCATE TABLE {0}", {}},
      {"DROP INDEX {0}", {}},
      {"ALTER TABLE {0} DROP COLUMN {0}", {}},
      {"ALTER TABLE {0} DROP CONSTRAINT {0}", {}},
  };
  for (const std::string& name : testing::hostile_names()) {
    const std::string quoted = write_sql_name(name, SqlDialect::generic).value();
    for (const Case& c : cases) {
      const std::string script = fmt::format(fmt::runtime(c.script), quoted);
      const MigrationAnalysis analysis = analyzed(script);
      if (!analysis.rollback_sql) {
        ADD_FAILURE() << script << "\n" << analysis.findings[0].message;
        continue;
      }
      const MigrationAnalysis undo = analyzed(*analysis.rollback_sql);
      std::vector<std::string> expected;
      for (const char* operation : c.rollback_operations)
        expected.push_back(fmt::format(fmt::runtime(operation), name));
      EXPECT_EQ(operations(undo), expected) << script << "\n" << *analysis.rollback_sql;
    }
  }
}

TEST(RollbackNames, PlainNamesStayBare) {
  const MigrationAnalysis analysis =
      analyzed("CREATE TABLE s.t (a INT); ALTER TABLE t RENAME COLUMN a TO b; DROP TABLE u");
  EXPECT_EQ(analysis.rollback_sql,
            "DROP TABLE IF EXISTS s.t;\nALTER TABLE t RENAME COLUMN b TO a;\n"
            "-- DROP TABLE u: irreversible, data is lost");
}

}  // namespace rollback_names_test
}  // namespace quenlith
