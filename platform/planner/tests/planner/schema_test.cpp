// Plan schemas share the fields of the schemas they pass on: copies, joins and extensions must
// read the same fields after the schemas they came from are gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "planner/schema.h"

namespace planner {
namespace schema_test {

std::shared_ptr<const PlanSchema> table(const std::string& name,
                                        const std::vector<std::string>& columns) {
  auto qualifier = std::make_shared<const TableReference>(TableReference::bare(name));
  Schema schema;
  for (const std::string& c : columns) schema.fields.push_back({c, DataType::of(TypeId::Int64)});
  return std::make_shared<const PlanSchema>(PlanSchema::of_table(qualifier, schema));
}

std::string names(const PlanSchema& schema) {
  std::string out;
  for (const QualifiedField& f : schema.fields()) out += f.qualified_name() + " ";
  return out;
}

TEST(PlanSchemaLayout, SharedFieldsOutliveTheirFirstHolders) {
  auto a = table("a", {"x", "y"});
  auto b = table("b", {"z"});
  auto joined = std::make_shared<const PlanSchema>(PlanSchema::joined(a, b));
  PlanSchema extended =
      PlanSchema::extended(joined, {{nullptr, Field{"w", DataType::of(TypeId::Utf8)}}});
  a.reset();
  b.reset();
  joined.reset();
  EXPECT_EQ(names(extended), "a.x a.y b.z w ");

  // A copy reads its own copy of the fields the original made, and shares the others.
  auto copy = std::make_unique<PlanSchema>(extended);
  PlanSchema assigned;
  assigned = *copy;
  extended = PlanSchema();
  EXPECT_EQ(names(*copy), "a.x a.y b.z w ");
  EXPECT_EQ(&copy->at(3), &copy->fields()[3]);
  copy.reset();
  EXPECT_EQ(names(assigned), "a.x a.y b.z w ");
  auto found = assigned.find(nullptr, "z");
  ASSERT_TRUE(found && *found);
  EXPECT_EQ(**found, 2u);
}

}  // namespace schema_test
}  // namespace planner
