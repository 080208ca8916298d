// Types compare and print by value: a zone or a list element made twice is the same type.
#include <gtest/gtest.h>

#include "planner/data_type.h"

namespace planner {
namespace data_type_test {

// The equal cases build their second type afresh, so they cannot pass just because both sides are
// one object. The unequal ones differ in a single part: the zone, the unit or the element type. A
// present and a missing zone are compared in both orders.
TEST(DataTypes, ZonesAndElementsCompareByValue) {
  const DataType utc = DataType::timestamp(TimeUnit::Microsecond, "UTC");
  const DataType naive = DataType::timestamp(TimeUnit::Microsecond, std::nullopt);
  const DataType ints = DataType::list(DataType::of(TypeId::Int64));
  struct Case {
    DataType a, b;
    bool equal;
  } cases[] = {
      {utc, DataType::timestamp(TimeUnit::Microsecond, "UTC"), true},
      {naive, DataType::timestamp(TimeUnit::Microsecond, std::nullopt), true},
      {utc, naive, false},
      {naive, utc, false},
      {utc, DataType::timestamp(TimeUnit::Microsecond, "Europe/Paris"), false},
      {utc, DataType::timestamp(TimeUnit::Millisecond, "UTC"), false},
      {ints, DataType::list(DataType::of(TypeId::Int64)), true},
      {ints, DataType::list(DataType::of(TypeId::Utf8)), false},
  };
  for (const Case& c : cases) {
    // Prints both types on failure, as the loop alone would not show which case broke.
    EXPECT_EQ(c.a == c.b, c.equal) << to_string(c.a) << " vs " << to_string(c.b);
  }
  // A zone is printed quoted inside `Some(...)`, a missing one as `None`.
  EXPECT_EQ(to_string(utc), "Timestamp(Microsecond, Some(\"UTC\"))");
  EXPECT_EQ(to_string(naive), "Timestamp(Microsecond, None)");
  EXPECT_EQ(to_string(ints), "List(Int64)");
}

}  // namespace data_type_test
}  // namespace planner
