// The generic engines over reflected records: copy, equality, debug text, JSON
// form and the any-child visitor, and make_ops, which packs them into the
// per-kind KindOps table. Included only by the tree's own .cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/fwd.h"
#include "ast/json_policy.h"
#include "ast/json_writer.h"
#include "ast/kind_ops.h"
#include "ast/optional.h"

namespace tessoran::ast {

// Out-of-line pieces shared by every instantiation.
void debug_expression(std::string& out, const Expression& e);  // Kind(payload)
void debug_string(std::string& out, std::string_view text);    // "..." escaped
void debug_char(std::string& out, char32_t c);                 // '.' escaped
void json_expression(JsonWriter& out, const Expression& e);    // {"kind": payload}
// Values with their own written forms (names.cpp, ops.cpp).
void debug_literal(std::string& out, const Literal& lit);
void json_literal(JsonWriter& out, const Literal& lit);
void debug_data_type(std::string& out, const DataType& type);
void json_data_type(JsonWriter& out, const DataType& type);
void each_child_data_type(DataType& type, ChildFn fn, void* ctx);
void json_interval_unit(JsonWriter& out, const IntervalUnitSpec& unit);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsTuple : std::false_type {};
template <class A, class B>
struct IsTuple<std::pair<A, B>> : std::true_type {};
template <class... A>
struct IsTuple<std::tuple<A...>> : std::true_type {};
template <class T>
struct IsBox : std::false_type {};
template <class T>
struct IsBox<Box<T>> : std::true_type {};
template <class T>
struct IsOptBox : std::false_type {};
template <class T>
struct IsOptBox<OptBox<T>> : std::true_type {};

template <class T>
concept Reflected = requires {
  T::ast_field_names;
  T::ast_shape;
};
template <class T>
concept VariantRecord = requires {
  typename T::ast_alternatives;
};

template <class T>
inline constexpr bool kIsString = std::is_same_v<T, std::string>;

// Members of a tuple-like value in order.
template <class T, class F>
void for_each_member(T& t, F&& f) {
  std::apply([&](auto&... m) { (f(m), ...); }, t);
}

// ---- member count -------------------------------------------------------------

struct AnyField {
  template <class T>
  operator T() const;  // never defined: only used in unevaluated checks
};
template <class R, class... A>
consteval std::size_t member_count() {
  if constexpr (requires { R{A{}..., AnyField{}}; }) {
    return member_count<R, A..., AnyField>();
  } else {
    return sizeof...(A);
  }
}

}  // namespace detail

// ---- debug text -----------------------------------------------------------------

template <class T>
void debug_value(std::string& o, const T& v);

template <class R>
void debug_record(std::string& o, const R& r) {
  o += R::ast_name;
  if constexpr (!R::ast_field_names.empty()) {
    o += " { ";
    bool first = true;
    R::ast_fields(
        [&](std::string_view name, const auto& field) {
          if (!first) o += ", ";
          first = false;
          o += name;
          o += ": ";
          debug_value(o, field);
        },
        r);
    o += " }";
  }
}

template <class A>
void debug_alternative(std::string& o, const A& alt) {
  if constexpr (A::ast_shape == AltShape::Value) {
    o += A::ast_name;
    o += '(';
    A::ast_fields([&](std::string_view, const auto& value) { debug_value(o, value); }, alt);
    o += ')';
  } else {
    debug_record(o, alt);
  }
}

template <class T>
void debug_value(std::string& o, const T& v) {
  if constexpr (std::is_same_v<T, Expression>) {
    debug_expression(o, v);
  } else if constexpr (std::is_same_v<T, OptExpr>) {
    if (!v) {
      o += "None";
    } else {
      o += "Some(";
      debug_expression(o, *v);
      o += ')';
    }
  } else if constexpr (detail::kIsString<T>) {
    debug_string(o, v);
  } else if constexpr (std::is_same_v<T, bool>) {
    o += v ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char32_t>) {
    debug_char(o, v);
  } else if constexpr (std::is_integral_v<T>) {
    o += std::to_string(v);
  } else if constexpr (std::is_enum_v<T>) {
    o += ast_enum_name(v);
  } else if constexpr (detail::IsOptional<T>::value || detail::IsOptBox<T>::value) {
    if (!v) {
      o += "None";
    } else {
      o += "Some(";
      debug_value(o, *v);
      o += ')';
    }
  } else if constexpr (detail::IsVector<T>::value) {
    o += '[';
    bool first = true;
    for (const auto& x : v) {
      if (!first) o += ", ";
      first = false;
      debug_value(o, x);
    }
    o += ']';
  } else if constexpr (detail::IsTuple<T>::value) {
    o += '(';
    bool first = true;
    detail::for_each_member(v, [&](const auto& m) {
      if (!first) o += ", ";
      first = false;
      debug_value(o, m);
    });
    o += ')';
  } else if constexpr (detail::IsBox<T>::value) {
    debug_value(o, *v);
  } else if constexpr (std::is_same_v<T, Literal>) {
    debug_literal(o, v);
  } else if constexpr (std::is_same_v<T, DataType>) {
    debug_data_type(o, v);
  } else if constexpr (detail::VariantRecord<T>) {
    v.visit([&](const auto& alt) { debug_alternative(o, alt); });
  } else {
    static_assert(detail::Reflected<T>, "tree value without a field list");
    debug_record(o, v);
  }
}

// ---- JSON -------------------------------------------------------------------------

// Per field of R (in declaration order), whether and when it is left out.
template <class R>
consteval auto omit_by_field(std::string_view scope) {
  std::array<Omit, R::ast_field_names.size()> out{};
  for (const OmitRule& rule : kOmitRules) {
    if (!omit_rule_matches(rule, scope, R::ast_name)) continue;
    std::size_t i = 0;
    while (i < out.size() && R::ast_field_names[i] != rule.field) ++i;
    if (i == out.size()) throw "an omit rule names a field that the record does not have";
    out[i] = rule.when;
  }
  return out;
}

template <class F>
bool left_out(Omit when, const F& f) {
  switch (when) {
    case Omit::Never: return false;
    case Omit::IfAbsent:
      if constexpr (requires { f.has_value(); }) return !f.has_value();
      return false;
    case Omit::IfEmpty:
      if constexpr (requires { f.empty(); }) return f.empty();
      return false;
    case Omit::IfFalse:
      if constexpr (std::is_same_v<F, bool>) return !f;
      return false;
    case Omit::IfTrue:
      if constexpr (std::is_same_v<F, bool>) return f;
      return false;
  }
  return false;
}

template <class Scope>
constexpr std::string_view omit_scope() {
  if constexpr (std::is_void_v<Scope>) {
    return {};
  } else {
    return Scope::ast_name;
  }
}

// Omit rules of R inside `Scope` (void for a plain record, the enumeration for
// one of its alternatives), index-aligned with R's fields.
template <class Scope, class R>
inline constexpr auto kFieldOmit = omit_by_field<R>(omit_scope<Scope>());

template <class T>
void json_value(JsonWriter& out, const T& v);

// The fields of R as entries of the object being written.
template <class Scope, class R>
void json_fields_into(JsonWriter& out, const R& r) {
  const auto& omit = kFieldOmit<Scope, R>;
  std::size_t i = 0;
  R::ast_fields(
      [&](std::string_view key, const auto& field) {
        if (left_out(omit[i++], field)) return;
        out.key(key);
        json_value(out, field);
      },
      r);
}

template <class Scope, class R>
void json_record(JsonWriter& out, const R& r) {
  if constexpr (R::ast_field_names.empty()) {
    out.null();
  } else {
    out.begin_object();
    json_fields_into<Scope>(out, r);
    out.end_object();
  }
}

// External tagging: "Name", {"Name": value} or {"Name": {fields}}.
template <class Scope, class A>
void json_alternative(JsonWriter& out, const A& alt) {
  if constexpr (A::ast_shape == AltShape::Unit) {
    out.string(A::ast_name);
  } else {
    out.begin_object();
    out.key(A::ast_name);
    if constexpr (A::ast_shape == AltShape::Value) {
      A::ast_fields([&](std::string_view, const auto& value) { json_value(out, value); }, alt);
    } else {
      json_record<Scope>(out, alt);
    }
    out.end_object();
  }
}

template <class T>
void json_value(JsonWriter& out, const T& v) {
  if constexpr (std::is_same_v<T, Expression>) {
    json_expression(out, v);
  } else if constexpr (std::is_same_v<T, OptExpr>) {
    if (v) {
      json_expression(out, *v);
    } else {
      out.null();
    }
  } else if constexpr (detail::kIsString<T>) {
    out.string(v);
  } else if constexpr (std::is_same_v<T, bool>) {
    out.boolean(v);
  } else if constexpr (std::is_same_v<T, char32_t>) {
    out.character(v);
  } else if constexpr (std::is_integral_v<T>) {
    // Non-negative numbers are unsigned, negative ones signed.
    if constexpr (std::is_signed_v<T>) {
      if (v < 0) {
        out.number(static_cast<std::int64_t>(v));
        return;
      }
    }
    out.number(static_cast<std::uint64_t>(v));
  } else if constexpr (std::is_enum_v<T>) {
    out.string(ast_enum_name(v));
  } else if constexpr (detail::IsOptional<T>::value || detail::IsOptBox<T>::value) {
    // Both levels of an optional optional value read as null.
    if (v) {
      json_value(out, *v);
    } else {
      out.null();
    }
  } else if constexpr (detail::IsVector<T>::value) {
    out.begin_array();
    for (const auto& x : v) json_value(out, x);
    out.end_array();
  } else if constexpr (detail::IsTuple<T>::value) {
    out.begin_array();
    detail::for_each_member(v, [&](const auto& m) { json_value(out, m); });
    out.end_array();
  } else if constexpr (detail::IsBox<T>::value) {
    json_value(out, *v);
  } else if constexpr (std::is_same_v<T, Literal>) {
    json_literal(out, v);
  } else if constexpr (std::is_same_v<T, DataType>) {
    json_data_type(out, v);
  } else if constexpr (std::is_same_v<T, IntervalUnitSpec>) {
    json_interval_unit(out, v);
  } else if constexpr (detail::VariantRecord<T>) {
    v.visit([&](const auto& alt) { json_alternative<T>(out, alt); });
  } else {
    static_assert(detail::Reflected<T>, "tree value without a field list");
    json_record<void>(out, v);
  }
}

// ---- child visitor ------------------------------------------------------------------

// Calls fn on every node the value holds, at any depth of fields, but not
// below those nodes.
template <class T>
void each_child(T& v, ChildFn fn, void* ctx) {
  if constexpr (std::is_same_v<T, Expression>) {
    fn(ctx, v);
  } else if constexpr (std::is_same_v<T, OptExpr>) {
    if (v) fn(ctx, *v);
  } else if constexpr (detail::kIsString<T> || std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                       std::is_same_v<T, Literal>) {
    // holds no node
  } else if constexpr (detail::IsOptional<T>::value || detail::IsOptBox<T>::value) {
    if (v) each_child(*v, fn, ctx);
  } else if constexpr (detail::IsVector<T>::value) {
    for (auto& x : v) each_child(x, fn, ctx);
  } else if constexpr (detail::IsTuple<T>::value) {
    detail::for_each_member(v, [&](auto& m) { each_child(m, fn, ctx); });
  } else if constexpr (detail::IsBox<T>::value) {
    each_child(*v, fn, ctx);
  } else if constexpr (std::is_same_v<T, DataType>) {
    each_child_data_type(v, fn, ctx);
  } else if constexpr (detail::VariantRecord<T>) {
    v.visit([&](auto& alt) { each_child(alt, fn, ctx); });
  } else {
    static_assert(detail::Reflected<T>, "tree value without a field list");
    T::ast_fields([&](std::string_view, auto& field) { each_child(field, fn, ctx); }, v);
  }
}

// ---- release -------------------------------------------------------------------------

// Every member of a reflected record must be in its field list.
template <class R>
consteval bool fields_complete() {
  if constexpr (detail::Reflected<R> && std::is_aggregate_v<R>) {
    return detail::member_count<R>() == R::ast_field_names.size();
  } else {
    return true;
  }
}

namespace detail {

// Records whose field list names every member, so they can be released field by field.
template <class T>
concept ReleasedByField = Reflected<T> && std::is_aggregate_v<T> && fields_complete<T>();

template <class T>
[[gnu::noinline]] void destroy_out_of_line(T& v) noexcept {
  std::destroy_at(&v);
}

// Releases one field: an unset clause (an empty optional or a vector without storage) costs a
// test, a set one is released out of line, so the code releasing a large record stays small.
template <class T>
void release_field(T& v) noexcept {
  if constexpr (std::is_trivially_destructible_v<T>) {
    // nothing to release
  } else if constexpr (IsOptional<T>::value || IsOptBox<T>::value) {
    if (v) destroy_out_of_line(v);
  } else if constexpr (IsVector<T>::value) {
    if (v.capacity() != 0) destroy_out_of_line(v);
  } else if constexpr (ReleasedByField<T>) {
    T::ast_fields([](std::string_view, auto& field) { release_field(field); }, v);
  } else if constexpr (std::is_same_v<T, Expression> || std::is_same_v<T, OptExpr> ||
                       kIsString<T>) {
    std::destroy_at(&v);  // a short inline release
  } else {
    destroy_out_of_line(v);
  }
}

}  // namespace detail

// Releases a node's payload record. The implicit destructor of a large record (a SELECT has
// some forty clauses, nearly all unset) inlines the release of every field: kilobytes of code
// walked for each record. Released field by field instead, each member's lifetime ends on its
// own and the record's ends when its storage is returned; its destructor would have nothing
// left to do, so it is not run.
template <class R>
void release_record(R* record) noexcept {
  if constexpr (detail::ReleasedByField<R>) {
    R::ast_fields([](std::string_view, auto& field) { detail::release_field(field); }, *record);
    free_node(record, sizeof(R));
  } else {
    delete_node(record);
  }
}

// ---- the per-kind table --------------------------------------------------------------

template <class R>
constexpr KindOps make_ops() {
  if constexpr (kFieldless<R>) {
    return KindOps{
        [](void*) noexcept {},
        [](const void*) -> void* { return nullptr; },
        [](const void*, const void*) { return true; },
        [](const void*, std::string& o) { o += R::ast_name; },
        [](const void*, JsonWriter& out) { out.null(); },
        [](void*, ChildFn, void*) {},
    };
  } else {
    return KindOps{
        [](void* p) noexcept { release_record(static_cast<R*>(p)); },
        [](const void* p) -> void* { return new_node<R>(*static_cast<const R*>(p)); },
        [](const void* a, const void* b) {
          return *static_cast<const R*>(a) == *static_cast<const R*>(b);
        },
        [](const void* p, std::string& o) { debug_value(o, *static_cast<const R*>(p)); },
        [](const void* p, JsonWriter& out) { json_value(out, *static_cast<const R*>(p)); },
        [](void* p, ChildFn fn, void* ctx) { each_child(*static_cast<R*>(p), fn, ctx); },
    };
  }
}

}  // namespace tessoran::ast

// One KindOps object for kind V with payload record R (see ast/define_ops.inc).
#define TESSORAN_DEFINE_OPS(V, R)                                                               \
  static_assert(::tessoran::ast::fields_complete<R>(), "field list of " #R " misses a member"); \
  extern const KindOps ops_##V;                                                                 \
  constinit const KindOps ops_##V = make_ops<R>();
