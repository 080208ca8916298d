// Enumerations with data: which alternative a value holds through construction, copy, move,
// assignment and comparison, for one defined in its header and one defined out of line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "ast/ddl.h"
#include "ast/names.h"

namespace tessoran::ast {
namespace alternatives_test {

using Action = AlterIndexAction;

Action rename(std::string_view name) { return Action::Rename{Identifier::new_(name)}; }

TEST(Alternatives, HoldWhatTheyWereBuiltFrom) {
  const Action first;
  EXPECT_TRUE(first.is<Action::Rename>());
  EXPECT_EQ(first.index(), 0u);

  const Action visible = Action::Visible{true};
  EXPECT_TRUE(visible.is<Action::Visible>());
  EXPECT_FALSE(visible.is<Action::Rename>());
  EXPECT_EQ(visible.index(), 2u);
  EXPECT_EQ(visible.if_<Action::Rename>(), nullptr);
  ASSERT_NE(visible.if_<Action::Visible>(), nullptr);
  EXPECT_TRUE(visible.get<Action::Visible>().value);
  EXPECT_THROW((void)visible.get<Action::Rename>(), std::logic_error);

  const std::string seen = rename("idx").visit([](const auto& alt) -> std::string {
    if constexpr (std::is_same_v<std::decay_t<decltype(alt)>, Action::Rename>) {
      return alt.value.name;
    } else {
      return "other";
    }
  });
  EXPECT_EQ(seen, "idx");
}

TEST(Alternatives, CopyMoveAndAssignKeepEachValue) {
  Action a = rename("a_long_enough_name_to_leave_the_small_string_buffer");
  Action copy = a;
  EXPECT_EQ(copy, a);
  Action moved = std::move(copy);
  EXPECT_EQ(moved, a);

  Action other = Action::Visible{false};
  other = a;  // another alternative replaced by a copy
  EXPECT_EQ(other, a);
  other = Action::SetTablespace{Identifier::new_("fast")};
  EXPECT_TRUE(other.is<Action::SetTablespace>());
  EXPECT_EQ(other.get<Action::SetTablespace>().value.name, "fast");

  Action& self = other;
  other = self;
  other = std::move(self);
  EXPECT_EQ(other.get<Action::SetTablespace>().value.name, "fast");
  EXPECT_EQ(a.get<Action::Rename>().value.name,
            "a_long_enough_name_to_leave_the_small_string_buffer");
}

TEST(Alternatives, EqualOnlyWithTheSameAlternativeAndValue) {
  EXPECT_EQ(rename("x"), rename("x"));
  EXPECT_NE(rename("x"), rename("y"));
  EXPECT_NE(Action(Action::Rename{Identifier::new_("x")}),
            Action(Action::SetTablespace{Identifier::new_("x")}));

  // Defined out of line, with a default that is not its first alternative.
  const DataType unknown;
  EXPECT_TRUE(unknown.is<DataType::Unknown>());
  const DataType varchar = DataType::VarChar{10, false};
  DataType copy = varchar;
  EXPECT_EQ(copy, varchar);
  EXPECT_NE(copy, DataType(DataType::VarChar{20, false}));
  copy = unknown;
  EXPECT_EQ(copy, unknown);
}

}  // namespace alternatives_test
}  // namespace tessoran::ast
