// Optional fields: whether a value is set and which one through construction, copy, move and
// assignment between set and unset values (onto themselves too), comparison, and the values
// that must not be read as set (a standard optional's flag, `= {}` for a scalar) or unset (an
// unset optional given to an optional of optionals).
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ast/optional.h"

namespace tessoran::ast {
namespace optional_test {

// Long enough to live outside the string's own buffer, so a lost or doubled copy shows.
const std::string kLong = "a value long enough to be allocated outside the string itself";

// Counts the values alive, so that every construction is matched by one destruction.
struct Counted {
  static inline int alive = 0;
  std::string text;
  explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
  Counted(const Counted& o) : text(o.text) { ++alive; }
  Counted(Counted&& o) noexcept : text(std::move(o.text)) { ++alive; }
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) noexcept = default;
  ~Counted() { --alive; }
  bool operator==(const Counted&) const = default;
};

static_assert(std::is_trivially_copyable_v<Optional<bool>>);
static_assert(std::is_trivially_destructible_v<Optional<unsigned>>);
static_assert(!std::is_trivially_destructible_v<Optional<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<Optional<std::vector<std::string>>>);
static_assert(sizeof(Optional<std::string>) == sizeof(std::optional<std::string>));

TEST(Optional, BuiltSetOrUnset) {
  const Optional<std::string> none;
  const Optional<std::string> also_none = std::nullopt;
  EXPECT_FALSE(none.has_value());
  EXPECT_FALSE(also_none);
  EXPECT_THROW((void)none.value(), std::bad_optional_access);
  EXPECT_EQ(none.value_or("fallback"), "fallback");

  const Optional<std::string> text = "abc";  // from what converts to the value
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "abc");
  EXPECT_EQ(text->size(), 3u);
  EXPECT_EQ(text.value(), "abc");
  EXPECT_EQ(text.value_or("fallback"), "abc");

  // A standard optional's flag carries over; a bool's value is not taken for it.
  const Optional<bool> from_false = std::optional<bool>(false);
  ASSERT_TRUE(from_false.has_value());
  EXPECT_FALSE(*from_false);
  const Optional<bool> from_unset = std::optional<bool>();
  EXPECT_FALSE(from_unset.has_value());
  const Optional<std::string> moved_in = std::optional<std::string>(kLong);
  EXPECT_EQ(moved_in, kLong);

  // An optional of optionals takes an unset optional as its value: a clause written without
  // its argument (RESTART) differs from no clause.
  Optional<Optional<std::int64_t>> restart = std::optional<std::int64_t>();
  ASSERT_TRUE(restart.has_value());
  EXPECT_FALSE(restart->has_value());
  Optional<Optional<std::string>> owner;
  owner = Optional<std::string>();
  ASSERT_TRUE(owner.has_value());
  EXPECT_FALSE(owner->has_value());
  owner = std::optional<std::string>("t");
  EXPECT_EQ(**owner, "t");
}

TEST(Optional, CopyMoveAndAssignAcrossSetAndUnset) {
  {
    Optional<Counted> a = Counted(kLong);
    Optional<Counted> unset;

    Optional<Counted> copy = a;
    EXPECT_EQ(copy, a);
    Optional<Counted> moved = std::move(copy);
    EXPECT_EQ(moved, a);
    EXPECT_TRUE(copy.has_value());  // a moved-from value stays set, as a standard optional's

    Optional<Counted> target;
    target = a;  // unset takes a copy
    EXPECT_EQ(target, a);
    target = Optional<Counted>(Counted("other"));  // set takes another value
    EXPECT_EQ(target->text, "other");
    target = unset;  // set becomes unset
    EXPECT_FALSE(target);
    target = std::move(a);  // unset takes a moved value
    EXPECT_EQ(target->text, kLong);

    Optional<Counted>& self = target;
    target = self;
    target = std::move(self);
    EXPECT_EQ(target->text, kLong);
    unset = static_cast<const Optional<Counted>&>(unset);
    EXPECT_FALSE(unset);

    target = Counted("direct");  // a value assigned to a set field
    EXPECT_EQ(target->text, "direct");
    target = std::nullopt;
    EXPECT_FALSE(target);
  }
  EXPECT_EQ(Counted::alive, 0);

  Optional<std::vector<std::string>> list = std::vector<std::string>{kLong, "b"};
  Optional<std::vector<std::string>> list_copy = list;
  list->push_back("c");
  EXPECT_EQ(list_copy->size(), 2u);
  EXPECT_EQ((*list_copy)[0], kLong);
}

TEST(Optional, EqualOnlyWhenBothUnsetOrBothSetAlike) {
  const Optional<std::string> a = "x";
  const Optional<std::string> b = "x";
  const Optional<std::string> c = "y";
  const Optional<std::string> none;
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a, none);
  EXPECT_EQ(none, Optional<std::string>());
  EXPECT_EQ(none, std::nullopt);
  EXPECT_NE(a, std::nullopt);
  EXPECT_TRUE(a == "x");
  EXPECT_TRUE("x" == a);
  EXPECT_FALSE(none == "x");

  // Against a standard optional, both ways round.
  EXPECT_TRUE(none == std::optional<std::string>());
  EXPECT_TRUE(std::optional<std::string>() == none);
  EXPECT_TRUE(a == std::optional<std::string>("x"));
  EXPECT_FALSE(std::optional<std::string>("y") == a);
  EXPECT_FALSE(none == std::optional<std::string>("x"));

  // An unset bool is neither true nor false.
  const Optional<bool> unset_flag;
  const Optional<bool> false_flag = false;
  EXPECT_NE(unset_flag, false_flag);
  EXPECT_FALSE(unset_flag == false);
  EXPECT_TRUE(false_flag == false);
}

TEST(Optional, EmplaceResetAndEmptyBraces) {
  {
    Optional<Counted> v;
    Counted& made = v.emplace("first");
    EXPECT_EQ(&made, &*v);
    v.emplace(kLong);  // replaces a set value
    EXPECT_EQ(v->text, kLong);
    EXPECT_EQ(Counted::alive, 1);
    v.reset();
    EXPECT_FALSE(v);
    v.reset();
    EXPECT_EQ(Counted::alive, 0);
    v.emplace("again");
    EXPECT_EQ(std::move(v).value().text, "again");
  }
  EXPECT_EQ(Counted::alive, 0);

  // `= {}` empties a field, whether the value is a scalar or a class.
  Optional<int> number = 5;
  number = {};
  EXPECT_FALSE(number.has_value());
  Optional<std::string> text = "abc";
  text = {};
  EXPECT_FALSE(text.has_value());
}

}  // namespace optional_test
}  // namespace tessoran::ast
