// The value of an enumeration with data: which alternative it holds, and storage that fits any
// of them.
//
// Every file that reads the tree declares every enumeration of it, so declaring one must be
// cheap. A standard variant computes a dozen traits per alternative and a recursive union as
// soon as it is declared, which made it about two fifths of the cost of reading the tree's
// headers. Declaring an Alternatives computes only the largest size and alignment; copy, move,
// comparison and release are instantiated where they are used, and the large enumerations use
// them in their group's .cpp only (TESSORAN_VARIANT_OUT_OF_LINE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace tessoran::ast {

namespace detail {

// The position of T among As, or sizeof...(As) when it is none of them.
template <class T, class... As>
consteval std::size_t alternative_index() {
  constexpr bool same[] = {std::is_same_v<T, As>...};
  for (std::size_t i = 0; i < sizeof...(As); ++i) {
    if (same[i]) return i;
  }
  return sizeof...(As);
}

template <class... As>
consteval std::size_t largest_size() {
  constexpr std::size_t sizes[] = {sizeof(As)...};
  std::size_t most = 1;
  for (std::size_t size : sizes) most = size > most ? size : most;
  return most;
}

template <class First, class...>
struct FirstOf {
  using type = First;
};

}  // namespace detail

template <class... As>
class Alternatives {
  static_assert(sizeof...(As) > 0 && sizeof...(As) < 256);

 public:
  // The position of T among the alternatives; sizeof...(As) when T is none of them.
  template <class T>
  static constexpr std::size_t kIndexOf = detail::alternative_index<T, As...>();
  template <class T>
  static constexpr bool kHolds = kIndexOf<T> < sizeof...(As);

  // The first alternative, default-constructed.
  Alternatives() : which_(0) { ::new (storage_) typename detail::FirstOf<As...>::type(); }

  template <class T, std::enable_if_t<kHolds<std::decay_t<T>>, int> = 0>
  Alternatives(T&& alt) : which_(kIndexOf<std::decay_t<T>>) {
    ::new (storage_) std::decay_t<T>(std::forward<T>(alt));
  }

  Alternatives(const Alternatives& other) : which_(other.which_) {
    other.visit([this](const auto& alt) { ::new (storage_) std::decay_t<decltype(alt)>(alt); });
  }

  Alternatives(Alternatives&& other) noexcept : which_(other.which_) { take(other); }

  // Copies first, so that a copy that throws leaves this value as it was.
  Alternatives& operator=(const Alternatives& other) {
    if (this != &other) {
      Alternatives copy(other);
      release();
      which_ = copy.which_;
      take(copy);
    }
    return *this;
  }

  Alternatives& operator=(Alternatives&& other) noexcept {
    if (this != &other) {
      release();
      which_ = other.which_;
      take(other);
    }
    return *this;
  }

  ~Alternatives() { release(); }

  bool operator==(const Alternatives& other) const {
    if (which_ != other.which_) return false;
    return visit([&other](const auto& alt) {
      return alt == *other.template get_if<std::decay_t<decltype(alt)>>();
    });
  }

  std::size_t index() const noexcept { return which_; }

  template <class T>
  T* get_if() noexcept {
    static_assert(kHolds<T>, "not an alternative of this enumeration");
    return which_ == kIndexOf<T> ? std::launder(reinterpret_cast<T*>(storage_)) : nullptr;
  }
  template <class T>
  const T* get_if() const noexcept {
    static_assert(kHolds<T>, "not an alternative of this enumeration");
    return which_ == kIndexOf<T> ? std::launder(reinterpret_cast<const T*>(storage_)) : nullptr;
  }

  // Calls f with the held alternative; every alternative's call must give the same type.
  template <class F>
  decltype(auto) visit(F&& f) {
    using First = typename detail::FirstOf<As...>::type;
    using R = decltype(f(std::declval<First&>()));
    static constexpr R (*kCall[])(F&, unsigned char*) = {&call<As, F, R, unsigned char>...};
    return kCall[which_](f, storage_);
  }
  template <class F>
  decltype(auto) visit(F&& f) const {
    using First = typename detail::FirstOf<As...>::type;
    using R = decltype(f(std::declval<const First&>()));
    static constexpr R (*kCall[])(
        F&, const unsigned char*) = {&call<const As, F, R, const unsigned char>...};
    return kCall[which_](f, storage_);
  }

 private:
  template <class A, class F, class R, class Byte>
  static R call(F& f, Byte* storage) {
    return f(*std::launder(reinterpret_cast<A*>(storage)));
  }

  // Moves other's alternative (of kind which_) here; other keeps a moved-from value.
  void take(Alternatives& other) noexcept {
    other.visit([this](auto& alt) {
      using A = std::decay_t<decltype(alt)>;
      static_assert(std::is_nothrow_move_constructible_v<A>);
      ::new (storage_) A(std::move(alt));
    });
  }

  void release() noexcept {
    visit([](auto& alt) {
      using A = std::decay_t<decltype(alt)>;
      alt.~A();
    });
  }

  alignas(As...) unsigned char storage_[detail::largest_size<As...>()];
  std::uint8_t which_;
};

}  // namespace tessoran::ast
