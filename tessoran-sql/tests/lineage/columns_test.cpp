// Output names, dotted table names and the column references of expressions.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ast/func1.h"
#include "ast/query.h"
#include "lineage/columns.h"
#include "parser/expressions.h"

namespace tessoran::column_lineage {
namespace columns_test {

using ast::Expression;
using ast::Kind;

// Only the first statement is handed back; it is moved out of the parsed list, so the result does
// not depend on that list staying alive.
Expression parse(std::string_view sql) {
  auto statements = parse_sql_generic(sql);
  EXPECT_TRUE(statements && !statements->empty()) << sql;
  return std::move(statements->front());
}

// The first projection of SELECT <expression>.
Expression projection(std::string_view expression) {
  Expression select = parse(std::string("SELECT ") + std::string(expression));
  return std::move(select.get<Kind::Select>().expressions.front());
}

TEST(LineageColumns, OutputNames) {
  // An alias wins over the column's own name and a qualifier is dropped. A computed expression
  // without an alias has no name at all, which is reported as nullopt rather than as an empty
  // string, while a star is named "*".
  EXPECT_EQ(lineage_output_name(projection("a AS b")), "b");
  EXPECT_EQ(lineage_output_name(projection("t.a")), "a");
  EXPECT_EQ(lineage_output_name(projection("a + 1")), std::nullopt);
  EXPECT_EQ(lineage_output_name(projection("*")), "*");
}

TEST(LineageColumns, OutputNamesOfQueries) {
  // The names come from the left branch alone, and an unnamed projection is skipped instead of
  // leaving a gap. From a, b + 1 and c AS d this gives two names for three projections, so an
  // index into the result is not a projection index.
  EXPECT_EQ(lineage_select_column_names(
                parse("(SELECT a, b + 1, c AS d FROM t) UNION (SELECT x, y, z FROM u)")),
            (std::vector<std::string>{"a", "d"}));
  EXPECT_TRUE(lineage_select_column_names(parse("VALUES (1, 2)")).empty());
  EXPECT_TRUE(lineage_select_column_names(parse("VALUES (1) UNION SELECT a FROM t")).empty());
}

TEST(LineageColumns, QualifiedNamesLeaveOutTheAlias) {
  Expression select = parse("SELECT 1 FROM cat.sch.orders AS o, orders");
  // A reference into the parsed tree: select has to outlive it.
  const auto& from = select.get<Kind::Select>().from->expressions;
  EXPECT_EQ(lineage_qualified_name(from[0].get<Kind::Table>()), "cat.sch.orders");
  EXPECT_EQ(lineage_qualified_name(from[1].get<Kind::Table>()), "orders");
}

// Lists the references in the order they were collected, with duplicates kept, so "a + a" gives
// "a,a". A qualified reference is written as qualifier.name.
std::string collected(std::string_view expression, bool value_columns_only) {
  std::vector<ColumnReference> refs;
  lineage_collect_columns(projection(expression), refs, value_columns_only);
  std::string out;
  for (const ColumnReference& r : refs) {
    if (!out.empty()) out += ",";
    out += r.qualifier ? r.qualifier->name + "." + r.name : r.name;
  }
  return out;
}

TEST(LineageColumns, CollectedReferences) {
  struct Case {
    const char* expression;
    const char* all;          // value_columns_only clear
    const char* values_only;  // value_columns_only set
  } cases[] = {
      {"CASE WHEN x > 0 THEN a ELSE b END", "x,a,b", "a,b"},
      {"CASE k WHEN 1 THEN a END", "k,a", "a"},
      {"Decode(k, 1, a, b)", "k,a,b", "a,b"},
      {"date_trunc('day', ts)", "ts", "ts"},
      {"datediff(day, t.start_at, t.end_at)", "t.start_at,t.end_at", "t.start_at,t.end_at"},
      {"a + a", "a,a", "a,a"},
      {"x IN (SELECT y FROM u)", "", ""},
      {"a LIKE b", "", ""},
      {"UPPER(TRIM(s.name))", "s.name", "s.name"},
      {"CAST(-p.x AS INT) || q", "p.x,q", "p.x,q"},
      {"COALESCE(a, b, 0)", "a,b", "a,b"},
      // Typed calls follow every value operand; their units and flags are no columns.
      {"SUM(x)", "x", "x"},
      {"COUNT(*)", "", ""},
      {"SUBSTRING(x, 1, y)", "x,y", "x,y"},
      {"EXTRACT(YEAR FROM d)", "d", "d"},
      {"IFF(x > 0, a, b)", "x,a,b", "a,b"},
      {"AVG(p * q) OVER (PARTITION BY g)", "p,q", "p,q"},
      {"SUM((SELECT y FROM u))", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collected(c.expression, false), c.all) << c.expression;
    EXPECT_EQ(collected(c.expression, true), c.values_only) << c.expression;
  }
}

TEST(LineageColumns, IffCallsSkipTheirConditionForValuesOnly) {
  // The parser reads IFF into a typed node; a call that keeps the name is built by hand.
  Expression call = projection("f(x > 0, a, b)");
  // The mixed case shows that the name is matched without regard to case. Collecting everything
  // gives x, a and b; with value_columns_only the first argument is skipped as the condition,
  // which leaves a and b.
  call.get<Kind::Function>().name = "Iff";
  std::vector<ColumnReference> all, values;
  lineage_collect_columns(call, all, false);
  lineage_collect_columns(call, values, true);
  EXPECT_EQ(all.size(), 3u);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].name, "a");
}

TEST(LineageColumns, WindowFunctionsGiveTheirArgumentsFirst) {
  // The window specification is only a fallback. f(x) has a column among its arguments, so p and o
  // are left out; RANK() has none, so the partition and order columns stand in for it.
  EXPECT_EQ(collected("f(x) OVER (PARTITION BY p ORDER BY o)", false), "x");
  EXPECT_EQ(collected("RANK() OVER (PARTITION BY p ORDER BY o DESC)", false), "p,o");
}

TEST(LineageColumns, LongOperatorChains) {
  std::string chain = "c0";
  // Addition groups to the left, so this tree is about 100000 levels deep and a walk that recursed
  // once per operand could exhaust the stack. The last operand is c9, because 99999 % 10 is 9, and
  // finding it at the back shows that the left-to-right order is kept.
  for (int i = 1; i < 100000; ++i) chain += fmt::format(" + c{}", i % 10);
  std::vector<ColumnReference> refs;
  lineage_collect_columns(projection(chain), refs, false);
  ASSERT_EQ(refs.size(), 100000u);
  EXPECT_EQ(refs.back().name, "c9");
}

}  // namespace columns_test
}  // namespace tessoran::column_lineage
