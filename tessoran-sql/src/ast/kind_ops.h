// Per-kind operations on untyped payloads, one table entry per kind. The
// entries are built by the generic engines (ast/reflect_impl.h) in each group's
// .cpp; this header needs no record definitions.
#pragma once

#include <string>

#include "ast/kind.h"

namespace tessoran::ast {

struct Expression;
class JsonWriter;

// Called once per node held by a payload (see each_child).
using ChildFn = void (*)(void* ctx, Expression& child);

struct KindOps {
  void (*destroy)(void* payload) noexcept;
  void* (*clone)(const void* payload);
  bool (*equal)(const void* a, const void* b);
  void (*debug)(const void* payload, std::string& out);
  void (*json)(const void* payload, JsonWriter& out);
  void (*each_child)(void* payload, ChildFn fn, void* ctx);
};

// Indexed by kind; every entry is constant-initialised.
extern const KindOps* const kKindOps[kKindCount];

inline const KindOps& ops_of(Kind k) noexcept { return *kKindOps[index(k)]; }

}  // namespace tessoran::ast
