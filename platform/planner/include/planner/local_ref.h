#pragma once
// A shared reference whose count is a plain integer in the record it points to. Plan expressions
// are made, shared and dropped by the hundred per statement, always by the thread planning it: a
// plan that changes threads goes with the hand-over that runs the planning and waits for it, and
// no two threads hold references to one expression at once. An atomic count would buy nothing
// there and costs a locked instruction per copy.
//
// `T` (or its non-const form) has a member `refs` of type `LocalCount`, and `release_shared(p)`,
// found by argument-dependent lookup, destroys a record whose last reference went.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace planner {

// The count a shared record carries. A copy of the record starts with no references.
class LocalCount {
 public:
  LocalCount() = default;
  LocalCount(const LocalCount&) noexcept {}
  LocalCount& operator=(const LocalCount&) noexcept { return *this; }

 private:
  template <class T>
  friend class LocalRef;
  mutable std::uint32_t count_ = 0;
};

template <class T>
class LocalRef {
 public:
  LocalRef() noexcept = default;
  LocalRef(std::nullptr_t) noexcept {}
  // Takes a record that no reference holds yet.
  explicit LocalRef(T* record) noexcept : p_(record) { retain(); }
  LocalRef(const LocalRef& other) noexcept : p_(other.p_) { retain(); }
  LocalRef(LocalRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> LocalRef(const LocalRef<U>& other)
  noexcept : p_(other.get()) { retain(); }
  template <class U>
  requires std::is_convertible_v<U*, T*> LocalRef(LocalRef<U>&& other)
  noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ~LocalRef() { drop(); }

  LocalRef& operator=(const LocalRef& other) noexcept {
    LocalRef(other).swap(*this);
    return *this;
  }
  LocalRef& operator=(LocalRef&& other) noexcept {
    LocalRef(std::move(other)).swap(*this);
    return *this;
  }
  LocalRef& operator=(std::nullptr_t) noexcept {
    drop();
    p_ = nullptr;
    return *this;
  }
  void swap(LocalRef& other) noexcept { std::swap(p_, other.p_); }

  T* get() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // The references held to the record: 0 for none.
  std::uint32_t use_count() const noexcept { return p_ ? p_->refs.count_ : 0; }

  template <class U>
  friend bool operator==(const LocalRef& a, const LocalRef<U>& b) noexcept {
    return a.get() == b.get();
  }
  friend bool operator==(const LocalRef& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  template <class U>
  friend class LocalRef;

  void retain() const noexcept {
    if (p_) ++p_->refs.count_;
  }
  void drop() noexcept {
    if (p_ && --p_->refs.count_ == 0) release_shared(p_);
  }

  T* p_ = nullptr;
};

}  // namespace planner
