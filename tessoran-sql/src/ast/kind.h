// The node kinds of the syntax tree and the mapping from kind to payload record.
// Cheap to include: it defines no records except the nine without fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ast/reflect.h"

namespace tessoran::ast {

enum class Kind : std::uint16_t {
#define AST_KIND(V, R, G) V,
#include "ast/kinds.def"
#undef AST_KIND
};

// No sentinel enumerator: `Count` is the name of a kind.
inline constexpr std::size_t kKindCount = 922;

constexpr std::size_t index(Kind k) noexcept { return static_cast<std::size_t>(k); }

struct Expression;
template <Kind K>
struct RecordOfT;
#define AST_KIND(V, R, G)     \
  struct R;                   \
  template <>                 \
  struct RecordOfT<Kind::V> { \
    using type = R;           \
  };
#include "ast/kinds.def"
#undef AST_KIND
template <Kind K>
using RecordOf = typename RecordOfT<K>::type;

// A unique address per record type, so that family access can be checked
// without the record's definition.
template <class R>
inline constexpr char kTypeTag = 0;
inline constexpr std::array<const void*, kKindCount> kRecordTag{
#define AST_KIND(V, R, G) &kTypeTag<R>,
#include "ast/kinds.def"
#undef AST_KIND
};

// The records without fields: their nodes allocate nothing.
struct Null {
  TESSORAN_UNIT(Null)
};
struct CurrentDate {
  TESSORAN_UNIT(CurrentDate)
};
struct RowNumber {
  TESSORAN_UNIT(RowNumber)
};
struct Random {
  TESSORAN_UNIT(Random)
};
struct Pi {
  TESSORAN_UNIT(Pi)
};
struct SessionUser {
  TESSORAN_UNIT(SessionUser)
};
struct AutoIncrementColumnConstraint {
  TESSORAN_UNIT(AutoIncrementColumnConstraint)
};
struct CommentColumnConstraint {
  TESSORAN_UNIT(CommentColumnConstraint)
};
struct JSONPathRoot {
  TESSORAN_UNIT(JSONPathRoot)
};

template <class R>
inline constexpr bool kFieldless = false;
template <>
inline constexpr bool kFieldless<Null> = true;
template <>
inline constexpr bool kFieldless<CurrentDate> = true;
template <>
inline constexpr bool kFieldless<RowNumber> = true;
template <>
inline constexpr bool kFieldless<Random> = true;
template <>
inline constexpr bool kFieldless<Pi> = true;
template <>
inline constexpr bool kFieldless<SessionUser> = true;
template <>
inline constexpr bool kFieldless<AutoIncrementColumnConstraint> = true;
template <>
inline constexpr bool kFieldless<CommentColumnConstraint> = true;
template <>
inline constexpr bool kFieldless<JSONPathRoot> = true;

// "JSONBContains"
std::string_view kind_name(Kind k) noexcept;
// "j_s_o_n_b_contains": every capital after the first character becomes '_' and
// its lower case; the first character is lower-cased; nothing else changes.
std::string_view json_name(Kind k) noexcept;

}  // namespace tessoran::ast
