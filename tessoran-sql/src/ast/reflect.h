// Declaring tree records once.
//
// A record lists its fields once with TESSORAN_FIELDS; copy and equality are the
// defaulted ones, and the debug text, JSON form and child visitor come from the
// generic engines in ast/reflect_impl.h, which only the tree's own .cpp files
// include. This header holds macros and a few small traits, nothing heavy.
//
// How to add a group of records (ast/<group>.h and ast/<group>.cpp):
//
//   // ast/<group>.h
//   #pragma once
//   #include "ast/names.h"          // records this group holds by value
//   namespace tessoran::ast {
//   struct In {                      // plain aggregate, members in declaration order
//     Expression this_;
//     std::vector<Expression> expressions;
//     OptExpr query;
//     bool not_ = false;
//     TESSORAN_FIELDS(In, (this_, "this"), expressions, query, (not_, "not"))
//   };
//   TESSORAN_ENUM(TrimPosition, Both, Leading, Trailing)   // plain enumeration
//   struct AlterIndexAction {        // enumeration with data: one struct per variant
//     struct Rename { Identifier value; TESSORAN_TUPLE(Rename, value) };      // one value
//     struct Visible { bool value = false; TESSORAN_TUPLE(Visible, value) };
//     struct Drop { TESSORAN_UNIT(Drop) };                                    // no data
//     struct Move { Identifier from; Identifier to; TESSORAN_FIELDS(Move, from, to) };
//     TESSORAN_VARIANT(AlterIndexAction, Rename, Visible, Drop, Move)
//   };
//   }  // namespace tessoran::ast
//
//   // ast/<group>.cpp
//   #include "ast/<group>.h"
//   #include "ast/reflect_impl.h"
//   #define TESSORAN_OPS_IN_<group>(V, R) TESSORAN_DEFINE_OPS(V, R)
//   #include "ast/define_ops.inc"     // one KindOps object per kind of this group
//   // plus TESSORAN_VARIANT_DEFINE(X) for each TESSORAN_VARIANT_OUT_OF_LINE(X, ...)
//
// Rules:
// - An entry is `member` or `(member, "name")`; the second form is for members
//   whose name is a C++ keyword plus an underscore (`this_` is shown as "this").
// - Every member must be listed, in declaration order; define_ops.inc checks the
//   count for every payload record.
// - Large enumerations with data (more than about eight alternatives) use
//   TESSORAN_VARIANT_OUT_OF_LINE in the header and TESSORAN_VARIANT_DEFINE in the
//   group's .cpp, so that user translation units do not instantiate its copy,
//   move and comparison.
// - Inside an enumeration struct whose alternatives shadow tree names (an
//   alternative called Expression or Identifier), write `ast::Expression`.
// - JSON fields that are left out under a condition are listed in ast/json_policy.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "ast/alternatives.h"
#include "ast/reflect_pp.h"

namespace tessoran::ast {

// How an alternative of an enumeration with data is written: by its name alone
// (Unit), as Name(value) (Value), or as Name { fields } (Fields).
enum class AltShape : std::uint8_t { Unit, Value, Fields };

// Thrown by get<T>() on an enumeration that holds another alternative (names.cpp).
[[noreturn]] void throw_wrong_alternative(std::string_view enumeration);

}  // namespace tessoran::ast

// ---- field lists -------------------------------------------------------------

#define TESSORAN_PP_PROBE_PAREN(...) ~, 1
#define TESSORAN_PP_PROBE_N(x, n, ...) n
#define TESSORAN_PP_PROBE_CHECK(...) TESSORAN_PP_PROBE_N(__VA_ARGS__, 0, ~)
// 1 for an entry written `(member, "name")`, 0 for a bare `member`.
#define TESSORAN_FIELD_IS_RENAMED(e) TESSORAN_PP_PROBE_CHECK(TESSORAN_PP_PROBE_PAREN e)

#define TESSORAN_FIELD_NAME(e) \
  TESSORAN_PP_CAT(TESSORAN_FIELD_NAME_, TESSORAN_FIELD_IS_RENAMED(e))(e)
#define TESSORAN_FIELD_NAME_0(m) #m,
#define TESSORAN_FIELD_NAME_1(p) TESSORAN_FIELD_SECOND p,
#define TESSORAN_FIELD_SECOND(m, n) n

#define TESSORAN_FIELD_VISIT(e) \
  TESSORAN_PP_CAT(TESSORAN_FIELD_VISIT_, TESSORAN_FIELD_IS_RENAMED(e))(e)
#define TESSORAN_FIELD_VISIT_0(m) v(#m, s.m);
#define TESSORAN_FIELD_VISIT_1(p) TESSORAN_FIELD_VISIT_P p
#define TESSORAN_FIELD_VISIT_P(m, n) v(n, s.m);

// A record (or an enumeration alternative) with named fields.
#define TESSORAN_FIELDS(Self, ...)                                                               \
  bool operator==(const Self&) const = default;                                                  \
  static constexpr std::string_view ast_name = #Self;                                            \
  static constexpr ::tessoran::ast::AltShape ast_shape = ::tessoran::ast::AltShape::Fields;      \
  static constexpr std::array<std::string_view, TESSORAN_PP_COUNT(__VA_ARGS__)> ast_field_names{ \
      TESSORAN_PP_FOR_EACH(TESSORAN_FIELD_NAME, __VA_ARGS__)};                                   \
  template <class V, class S>                                                                    \
  static void ast_fields(V&& v, S& s) {                                                          \
    TESSORAN_PP_FOR_EACH(TESSORAN_FIELD_VISIT, __VA_ARGS__)                                      \
  }

// A record without fields, or an enumeration alternative without data.
#define TESSORAN_UNIT(Self)                                                               \
  bool operator==(const Self&) const = default;                                           \
  static constexpr std::string_view ast_name = #Self;                                     \
  static constexpr ::tessoran::ast::AltShape ast_shape = ::tessoran::ast::AltShape::Unit; \
  static constexpr std::array<std::string_view, 0> ast_field_names{};                     \
  template <class V, class S>                                                             \
  static void ast_fields(V&&, S&) {}

// An enumeration alternative that holds one value, written Name(value).
#define TESSORAN_TUPLE(Self, member)                                                       \
  bool operator==(const Self&) const = default;                                            \
  static constexpr std::string_view ast_name = #Self;                                      \
  static constexpr ::tessoran::ast::AltShape ast_shape = ::tessoran::ast::AltShape::Value; \
  static constexpr std::array<std::string_view, 1> ast_field_names{#member};               \
  template <class V, class S>                                                              \
  static void ast_fields(V&& v, S& s) {                                                    \
    v(#member, s.member);                                                                  \
  }

// ---- enumerations --------------------------------------------------------------

#define TESSORAN_ENUM_NAME(x) #x,
// A plain enumeration at namespace scope; its names are found through ADL.
#define TESSORAN_ENUM(Name, ...)                                                                  \
  enum class Name : std::uint8_t { __VA_ARGS__ };                                                 \
  inline constexpr std::array<std::string_view, TESSORAN_PP_COUNT(__VA_ARGS__)> Name##_ast_names{ \
      TESSORAN_PP_FOR_EACH(TESSORAN_ENUM_NAME, __VA_ARGS__)};                                     \
  constexpr std::string_view ast_enum_name(Name v) {                                              \
    return Name##_ast_names[static_cast<std::size_t>(v)];                                         \
  }

#define TESSORAN_VARIANT_COMMON(Self, ...)                                                 \
  using ast_alternatives = ::tessoran::ast::Alternatives<__VA_ARGS__>;                     \
  ast_alternatives value;                                                                  \
  static constexpr std::string_view ast_name = #Self;                                      \
  template <class T,                                                                       \
            std::enable_if_t<ast_alternatives::template kHolds<std::decay_t<T>>, int> = 0> \
  Self(T&& alt) : value(std::forward<T>(alt)) {}                                           \
  template <class T>                                                                       \
  bool is() const noexcept {                                                               \
    return value.index() == ast_alternatives::template kIndexOf<T>;                        \
  }                                                                                        \
  template <class T>                                                                       \
  T& get() {                                                                               \
    if (T* alt = value.template get_if<T>()) return *alt;                                  \
    ::tessoran::ast::throw_wrong_alternative(ast_name);                                    \
  }                                                                                        \
  template <class T>                                                                       \
  const T& get() const {                                                                   \
    if (const T* alt = value.template get_if<T>()) return *alt;                            \
    ::tessoran::ast::throw_wrong_alternative(ast_name);                                    \
  }                                                                                        \
  template <class T>                                                                       \
  T* if_() noexcept {                                                                      \
    return value.template get_if<T>();                                                     \
  }                                                                                        \
  template <class T>                                                                       \
  const T* if_() const noexcept {                                                          \
    return value.template get_if<T>();                                                     \
  }                                                                                        \
  template <class F>                                                                       \
  decltype(auto) visit(F&& f) {                                                            \
    return value.visit(std::forward<F>(f));                                                \
  }                                                                                        \
  template <class F>                                                                       \
  decltype(auto) visit(F&& f) const {                                                      \
    return value.visit(std::forward<F>(f));                                                \
  }                                                                                        \
  std::size_t index() const noexcept { return value.index(); }

// An enumeration with data: the alternatives are nested structs declared with
// TESSORAN_UNIT, TESSORAN_TUPLE or TESSORAN_FIELDS. Default: the first alternative.
#define TESSORAN_VARIANT(Self, ...)          \
  TESSORAN_VARIANT_COMMON(Self, __VA_ARGS__) \
  Self() = default;                          \
  bool operator==(const Self&) const = default;

// The same with the special members defined in the group's .cpp by
// TESSORAN_VARIANT_DEFINE, so that only that file instantiates them.
#define TESSORAN_VARIANT_OUT_OF_LINE(Self, ...) \
  TESSORAN_VARIANT_COMMON(Self, __VA_ARGS__)    \
  Self();                                       \
  Self(const Self&);                            \
  Self(Self&&) noexcept;                        \
  Self& operator=(const Self&);                 \
  Self& operator=(Self&&) noexcept;             \
  ~Self();                                      \
  bool operator==(const Self&) const;

#define TESSORAN_VARIANT_DEFINE(Self) \
  Self::Self() = default;             \
  TESSORAN_VARIANT_DEFINE_COPY_MOVE(Self)

// Everything but the default constructor (for a variant whose default is not
// its first alternative).
#define TESSORAN_VARIANT_DEFINE_COPY_MOVE(Self)     \
  Self::Self(const Self&) = default;                \
  Self::Self(Self&&) noexcept = default;            \
  Self& Self::operator=(const Self&) = default;     \
  Self& Self::operator=(Self&&) noexcept = default; \
  Self::~Self() = default;                          \
  bool Self::operator==(const Self&) const = default;
