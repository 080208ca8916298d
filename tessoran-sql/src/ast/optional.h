// An optional value for the records' fields: a value and a flag telling whether it is set.
//
// Every file that reads the tree declares every record, so declaring a field must be cheap.
// A standard optional builds a stack of base classes and traits for each value type as soon as
// a member of it is declared; this one is a union and a flag, its copy, move, comparison and
// release instantiated only where they are used. Copy, move and release are trivial when the
// value's are, as a standard optional's are. It reads like a standard optional (std::nullopt,
// has_value, *, ->, value, value_or, emplace, reset, ==) and is built from one; it does not
// convert to one, so a reference to a field never binds to a converted copy.
#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tessoran::ast {

template <class T>
class Optional;

namespace detail {

template <class U>
inline constexpr bool kIsAnyOptional = false;
template <class U>
inline constexpr bool kIsAnyOptional<Optional<U>> = true;
template <class U>
inline constexpr bool kIsAnyOptional<std::optional<U>> = true;

// A value of type U sets an Optional<T> directly. Another optional is a value only for an
// optional of optionals (two levels of absence); elsewhere it stands for its own value or its
// absence (a bool would otherwise read its flag as the value).
template <class T, class U>
concept SetsOptional =
    !std::is_same_v<std::remove_cvref_t<U>, Optional<T>> &&
    !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> && std::is_constructible_v<T, U&&> &&
    (kIsAnyOptional<T> || !kIsAnyOptional<std::remove_cvref_t<U>>);

// A standard optional of values U gives an Optional<T> its value or its absence (an optional of
// optionals takes it as its value instead).
template <class T, class U>
concept TakesOptional = !kIsAnyOptional<T> && std::is_constructible_v<T, U>;

// Assigned to a set Optional<T> or constructed in an unset one; `field = {}` empties the field
// instead, also when T is a scalar that {} would make a zero.
template <class T, class U>
concept AssignsOptional = SetsOptional<T, U> && std::is_assignable_v<T&, U&&> &&
    (!std::is_scalar_v<T> || !std::is_same_v<T, std::decay_t<U>>);

template <class T>
concept TriviallyCopyAssigned = std::is_trivially_copy_constructible_v<T> &&
    std::is_trivially_copy_assignable_v<T> && std::is_trivially_destructible_v<T>;
template <class T>
concept TriviallyMoveAssigned = std::is_trivially_move_constructible_v<T> &&
    std::is_trivially_move_assignable_v<T> && std::is_trivially_destructible_v<T>;

template <class T>
concept NothrowMoveAssigned =
    std::is_nothrow_move_constructible_v<T> && std::is_nothrow_move_assignable_v<T>;

}  // namespace detail

template <class T>
class Optional {
  static_assert(std::is_object_v<T> && !std::is_array_v<T>);

 public:
  using value_type = T;

  constexpr Optional() noexcept : empty_() {}
  constexpr Optional(std::nullopt_t) noexcept : empty_() {}

  template <class U = T>
  requires detail::SetsOptional<T, U>
  constexpr explicit(!std::is_convertible_v<U&&, T>) Optional(U&& v)
      : value_(std::forward<U>(v)), set_(true) {}

  // From a standard optional, as returned by functions that compute a field.
  template <class U>
  requires detail::TakesOptional<T, const U&>
  explicit(!std::is_convertible_v<const U&, T>) Optional(const std::optional<U>& o) : empty_() {
    if (o) construct(*o);
  }
  template <class U>
  requires detail::TakesOptional<T, U&&>
  explicit(!std::is_convertible_v<U&&, T>) Optional(std::optional<U>&& o) : empty_() {
    if (o) construct(std::move(*o));
  }

  // Copy, move and release are trivial when the value's are.
  Optional(const Optional&) requires std::is_trivially_copy_constructible_v<T>
  = default;
  constexpr Optional(const Optional& o) : empty_() {
    if (o.set_) construct(o.value_);
  }

  Optional(Optional&&) requires std::is_trivially_move_constructible_v<T>
  = default;
  constexpr Optional(Optional&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : empty_() {
    if (o.set_) construct(std::move(o.value_));
  }

  Optional& operator=(const Optional&) requires detail::TriviallyCopyAssigned<T>
  = default;
  // A set value is assigned to, as with a standard optional.
  constexpr Optional& operator=(const Optional& o) {
    if (!o.set_) {
      reset();
    } else if (set_) {
      value_ = o.value_;
    } else {
      construct(o.value_);
    }
    return *this;
  }

  Optional& operator=(Optional&&) requires detail::TriviallyMoveAssigned<T>
  = default;
  // Onto itself, a move keeps the value (a string moved onto itself would be emptied).
  constexpr Optional& operator=(Optional&& o) noexcept(detail::NothrowMoveAssigned<T>) {
    if (this == &o) return *this;
    if (!o.set_) {
      reset();
    } else if (set_) {
      value_ = std::move(o.value_);
    } else {
      construct(std::move(o.value_));
    }
    return *this;
  }

  constexpr Optional& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }

  template <class U = T>
  requires detail::AssignsOptional<T, U>
  constexpr Optional& operator=(U&& v) {
    if (set_) {
      value_ = std::forward<U>(v);
    } else {
      construct(std::forward<U>(v));
    }
    return *this;
  }

  ~Optional() requires std::is_trivially_destructible_v<T>
  = default;
  constexpr ~Optional() { reset(); }

  template <class... Args>
  constexpr T& emplace(Args&&... args) {
    reset();
    construct(std::forward<Args>(args)...);
    return value_;
  }

  constexpr void reset() noexcept {
    if (set_) {
      std::destroy_at(&value_);
      set_ = false;
    }
  }

  constexpr bool has_value() const noexcept { return set_; }
  constexpr explicit operator bool() const noexcept { return set_; }

  constexpr T& operator*() & noexcept { return value_; }
  constexpr const T& operator*() const& noexcept { return value_; }
  constexpr T&& operator*() && noexcept { return std::move(value_); }
  constexpr T* operator->() noexcept { return &value_; }
  constexpr const T* operator->() const noexcept { return &value_; }

  constexpr T& value() & {
    check_set();
    return value_;
  }
  constexpr const T& value() const& {
    check_set();
    return value_;
  }
  constexpr T&& value() && {
    check_set();
    return std::move(value_);
  }

  template <class U>
  constexpr T value_or(U&& fallback) const& {
    return set_ ? value_ : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  constexpr T value_or(U&& fallback) && {
    return set_ ? std::move(value_) : static_cast<T>(std::forward<U>(fallback));
  }

  // Unset values are equal; an unset value equals no value.
  template <class U>
  constexpr bool operator==(const Optional<U>& o) const {
    return set_ == o.has_value() && (!set_ || value_ == *o);
  }
  // Not a template, so that it is preferred to the standard optional's comparison with a value.
  friend bool operator==(const Optional& a, const std::optional<T>& b) {
    return a.set_ == b.has_value() && (!a.set_ || a.value_ == *b);
  }
  constexpr bool operator==(std::nullopt_t) const noexcept { return !set_; }
  template <class U>
  requires(!detail::kIsAnyOptional<U>) constexpr bool operator==(const U& v) const {
    return set_ && value_ == v;
  }

 private:
  template <class... Args>
  constexpr void construct(Args&&... args) {
    std::construct_at(&value_, std::forward<Args>(args)...);
    set_ = true;
  }

  constexpr void check_set() const {
    if (!set_) throw std::bad_optional_access();
  }

  union {
    char empty_;
    T value_;
  };
  bool set_ = false;
};

}  // namespace tessoran::ast
