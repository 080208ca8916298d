// The kinds a target's node transform names as the ones it changes: the walk hands it no other
// node, so naming them must not change a single result.
#include <gtest/gtest.h>

#include "ast/all.h"
#include "rewrites/node_transforms.h"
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

// Statements of other dialects, holding nodes the rules rewrite beside ones they leave, give the
// same tree with and without the kinds named.
TEST(ChangedKinds, NamingThemChangesNoTree) {
  struct Case {
    const char* sql;
    D read;
  };
  const Case cases[] = {
      {"SELECT TRY_CAST(a AS INT), NVL(b, 0), DATE_TRUNC('month', d) FROM t JOIN u ON t.k = u.k "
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

}  // namespace changed_kinds_test
}  // namespace tessoran
