// Asking for a tree's records before they are read. Trees are often walked long after they were
// built, when their records have left the caches: a reader that is about to read several records
// asks for them all at once, so that the waits for them overlap instead of coming one after
// another as each is read.
#pragma once

#include <cstddef>
#include <span>
#include <utility>

#include "ast/expression.h"

namespace tessoran {

inline constexpr std::size_t kCacheLine = 64;

template <std::size_t... Line>
[[gnu::always_inline]] inline void prefetch_lines(const char* bytes, std::index_sequence<Line...>) {
  (__builtin_prefetch(bytes + Line * kCacheLine), ...);
}

// A record of several cache lines (a SELECT's spans over twenty) is asked for whole on entry, so
// its lines arrive together instead of one wait per line as its fields are tested.
template <class Record>
[[gnu::always_inline]] inline void prefetch_record(const Record& record) {
  const char* const bytes = reinterpret_cast<const char*>(&record);
  prefetch_lines(bytes, std::make_index_sequence<(sizeof(Record) + kCacheLine - 1) / kCacheLine>{});
  __builtin_prefetch(bytes + sizeof(Record) - 1);  // the line the record ends in
}

// The first two lines of a node's record hold the fields most readers read.
[[gnu::always_inline]] inline void prefetch_node(const ast::Expression& e) {
  if (const char* const bytes = static_cast<const char*>(e.raw())) {
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + kCacheLine);
  }
}

[[gnu::always_inline]] inline void prefetch_nodes(std::span<const ast::Expression> nodes) {
  for (const ast::Expression& e : nodes) prefetch_node(e);
}

}  // namespace tessoran
