// The owning handle of one syntax-tree node, and the small owning helpers that
// records use for their fields (OptExpr, Box, OptBox).
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "ast/kind.h"
#include "ast/node_pool.h"

namespace tessoran::ast {

// One node: its kind and its owned payload record. Move-only unless copied on
// purpose (clone() or an explicit Expression(x)); copies are deep.
struct Expression {
  Expression() noexcept = default;  // empty: moved-from or not yet set

  // Builds a node of kind K from its payload record, moved (or copied) once into the node's
  // one allocation; none for the records without fields.
  template <Kind K>
  static Expression make(RecordOf<K>&& rec) {
    return emplace<K>(std::move(rec));
  }
  template <Kind K>
  static Expression make(const RecordOf<K>& rec) {
    return emplace<K>(rec);
  }
  // Builds the payload record of kind K inside the node from the record's constructor (or
  // aggregate) arguments. With none, every field has its default, ready to be filled through
  // get<K>() without moving a record.
  template <Kind K, class... Args>
  static Expression emplace(Args&&... args) {
    using R = RecordOf<K>;
    if constexpr (kFieldless<R>) {
      ((void)args, ...);
      return adopt(static_cast<std::uint16_t>(K), nullptr);
    } else {
      return adopt(static_cast<std::uint16_t>(K), new_node<R>(std::forward<Args>(args)...));
    }
  }

  explicit Expression(const Expression& o);
  Expression(Expression&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), k_(std::exchange(o.k_, kEmpty)) {}
  Expression& operator=(Expression&& o) noexcept {
    if (this != &o) {
      // Steal first, then release the old payload: `e = std::move(inner_of_e)`
      // works because the source lives inside `old` until the end.
      Expression old(std::move(*this));
      p_ = std::exchange(o.p_, nullptr);
      k_ = std::exchange(o.k_, kEmpty);
    }
    return *this;
  }
  Expression& operator=(const Expression& o) { return *this = o.clone(); }
  ~Expression() {
    if (k_ != kEmpty) release(k_, p_);
  }
  Expression clone() const { return Expression(*this); }

  Kind kind() const noexcept {
    assert(k_ != kEmpty);
    return static_cast<Kind>(k_);
  }
  bool is(Kind k) const noexcept { return k_ == static_cast<std::uint16_t>(k); }
  bool empty() const noexcept { return k_ == kEmpty; }
  explicit operator bool() const noexcept { return k_ != kEmpty; }

  // Payload access; works on incomplete record types.
  template <Kind K>
  RecordOf<K>& get() {
    assert(is(K));
    return *record<RecordOf<K>>();
  }
  template <Kind K>
  const RecordOf<K>& get() const {
    assert(is(K));
    return *record<RecordOf<K>>();
  }
  template <Kind K>
  RecordOf<K>* try_get() noexcept {
    return is(K) ? record<RecordOf<K>>() : nullptr;
  }
  template <Kind K>
  const RecordOf<K>* try_get() const noexcept {
    return is(K) ? record<RecordOf<K>>() : nullptr;
  }
  // Family access: any kind whose payload record is R.
  template <class R>
  bool holds() const noexcept {
    return k_ != kEmpty && kRecordTag[k_] == &kTypeTag<R>;
  }
  template <class R>
  R& as() {
    assert(holds<R>());
    return *record<R>();
  }
  template <class R>
  const R& as() const {
    assert(holds<R>());
    return *record<R>();
  }
  template <class R>
  R* try_as() noexcept {
    return holds<R>() ? record<R>() : nullptr;
  }
  template <class R>
  const R* try_as() const noexcept {
    return holds<R>() ? record<R>() : nullptr;
  }

  // Changes the kind within one record family (And <-> Or, Cast <-> TryCast).
  void retag(Kind k) noexcept {
    assert(k_ != kEmpty && kRecordTag[index(k)] == kRecordTag[k_]);
    k_ = static_cast<std::uint16_t>(k);
  }

  // Moves the payload record out and frees the node.
  template <class R>
  R take() && {
    assert(holds<R>());
    R out = std::move(*record<R>());
    Expression dropped(std::move(*this));
    return out;
  }

  // The untyped payload (null for the records without fields).
  void* raw() noexcept { return p_; }
  const void* raw() const noexcept { return p_; }

  friend bool operator==(const Expression& a, const Expression& b);

  // Column `table.column`, both names unquoted.
  static Expression qualified_column(std::string_view table, std::string_view column);
  // The string literal 'text'.
  static Expression string_literal(std::string_view text);

 private:
  static constexpr std::uint16_t kEmpty = 0xFFFF;

  // Records without fields have no allocation: their accessors return one
  // shared empty object (it has no state to change).
  template <class R>
  R* record() const noexcept {
    if constexpr (kFieldless<R>) {
      static R empty;
      return &empty;
    } else {
      return static_cast<R*>(p_);
    }
  }
  static void release(std::uint16_t k, void* p) noexcept;
  static Expression adopt(std::uint16_t k, void* p) noexcept {
    Expression e;
    e.p_ = p;
    e.k_ = k;
    return e;
  }
  friend struct ReleaseQueue;

  void* p_ = nullptr;
  std::uint16_t k_ = kEmpty;
};
static_assert(sizeof(Expression) == 16);

}  // namespace tessoran::ast

// Lists of nodes (a projection, a FROM list, a row of VALUES, the statements of a text) keep their
// buffers in the node pool like the nodes themselves: a short statement makes several such lists,
// and the general allocator costs several times what the pool does. Declared with the handle, so
// every list of handles that is made sees it.
template <>
struct std::allocator<tessoran::ast::Expression> {
  using value_type = tessoran::ast::Expression;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;

  constexpr allocator() noexcept = default;
  template <class U>
  constexpr allocator(const allocator<U>&) noexcept {}

  [[nodiscard]] value_type* allocate(size_type n) {
    if (n > std::numeric_limits<size_type>::max() / sizeof(value_type))
      throw std::bad_array_new_length();
    return static_cast<value_type*>(tessoran::ast::allocate_node(n * sizeof(value_type)));
  }
  void deallocate(value_type* p, size_type n) noexcept {
    tessoran::ast::free_node(p, n * sizeof(value_type));
  }
  friend constexpr bool operator==(const allocator&, const allocator&) noexcept { return true; }
};

namespace tessoran::ast {

// An optional node: the empty handle stands for "absent" (16 bytes, where
// std::optional<Expression> takes 24).
class OptExpr {
 public:
  OptExpr() noexcept = default;
  OptExpr(std::nullopt_t) noexcept {}
  OptExpr(Expression e) noexcept : e_(std::move(e)) {}
  explicit OptExpr(const OptExpr& o) : e_(o.e_ ? o.e_.clone() : Expression()) {}
  OptExpr(OptExpr&&) noexcept = default;
  OptExpr& operator=(OptExpr&&) noexcept = default;
  OptExpr& operator=(const OptExpr& o) {
    e_ = o.e_ ? o.e_.clone() : Expression();
    return *this;
  }
  OptExpr& operator=(std::nullopt_t) noexcept {
    e_ = Expression();
    return *this;
  }
  OptExpr& operator=(Expression e) noexcept {
    e_ = std::move(e);
    return *this;
  }

  bool has_value() const noexcept { return static_cast<bool>(e_); }
  explicit operator bool() const noexcept { return has_value(); }
  Expression& operator*() noexcept { return e_; }
  const Expression& operator*() const noexcept { return e_; }
  Expression* operator->() noexcept { return &e_; }
  const Expression* operator->() const noexcept { return &e_; }
  Expression& value() noexcept { return e_; }
  const Expression& value() const noexcept { return e_; }
  void reset() noexcept { e_ = Expression(); }
  // The node, leaving this absent.
  Expression take() noexcept { return std::move(e_); }

  friend bool operator==(const OptExpr& a, const OptExpr& b) {
    return a.has_value() == b.has_value() && (!a.has_value() || a.e_ == b.e_);
  }

 private:
  Expression e_;
};

// A required owned value of a record type that may be incomplete where the
// holder is declared (a DataType inside a DataType). Deep copy, compared by value.
template <class T>
class Box {
 public:
  Box() : p_(std::make_unique<T>()) {}
  Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
  // From anything T converts from (a DataType alternative, say).
  template <class U, std::enable_if_t<!std::is_same_v<std::decay_t<U>, Box> &&
                                          !std::is_same_v<std::decay_t<U>, T> &&
                                          std::is_constructible_v<T, U&&>,
                                      int> = 0>
  Box(U&& v) : p_(std::make_unique<T>(std::forward<U>(v))) {}
  Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o) p_ = std::make_unique<T>(*o.p_);
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  T& operator*() noexcept { return *p_; }
  const T& operator*() const noexcept { return *p_; }
  T* operator->() noexcept { return p_.get(); }
  const T* operator->() const noexcept { return p_.get(); }
  friend bool operator==(const Box& a, const Box& b) { return *a.p_ == *b.p_; }

 private:
  std::unique_ptr<T> p_;
};

// An optional owned value of a possibly incomplete record type.
template <class T>
class OptBox {
 public:
  OptBox() noexcept = default;
  OptBox(std::nullopt_t) noexcept {}
  OptBox(T v) : p_(std::make_unique<T>(std::move(v))) {}
  template <class U, std::enable_if_t<!std::is_same_v<std::decay_t<U>, OptBox> &&
                                          !std::is_same_v<std::decay_t<U>, T> &&
                                          !std::is_same_v<std::decay_t<U>, std::nullopt_t> &&
                                          std::is_constructible_v<T, U&&>,
                                      int> = 0>
  OptBox(U&& v) : p_(std::make_unique<T>(std::forward<U>(v))) {}
  OptBox(const OptBox& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  OptBox(OptBox&&) noexcept = default;
  OptBox& operator=(const OptBox& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  OptBox& operator=(OptBox&&) noexcept = default;
  OptBox& operator=(std::nullopt_t) noexcept {
    p_.reset();
    return *this;
  }
  ~OptBox() = default;

  bool has_value() const noexcept { return p_ != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  T& operator*() noexcept { return *p_; }
  const T& operator*() const noexcept { return *p_; }
  T* operator->() noexcept { return p_.get(); }
  const T* operator->() const noexcept { return p_.get(); }
  void reset() noexcept { p_.reset(); }
  friend bool operator==(const OptBox& a, const OptBox& b) {
    if (!a.p_ || !b.p_) return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }

 private:
  std::unique_ptr<T> p_;
};

// Comment lists kept on nodes.
using Comments = std::vector<std::string>;

}  // namespace tessoran::ast
