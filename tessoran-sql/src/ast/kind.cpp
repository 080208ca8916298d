/*
 * Gives each kind its two names from tables built at compile time. The names come from kinds.def,
 * the same list that makes the enumeration, so a kind's index finds its own entry. The JSON names
 * are measured first to size one buffer, then written into it end to end, and lookups return views
 * of that static text.
 */
#include "ast/kind.h"

#include <string>

#include "ast/names_case.h"

namespace tessoran::ast {
namespace {

constexpr std::array<std::string_view, kKindCount> kKindNames{
#define AST_KIND(V, R, G) #V,
#include "ast/kinds.def"
#undef AST_KIND
};

// All JSON names, concatenated once at compile time, so lookups are free.
constexpr std::size_t json_names_length() {
  std::size_t n = 0;
  for (std::string_view name : kKindNames) n += json_key_length(name);
  return n;
}

struct JsonNameTable {
  std::array<char, json_names_length()> text{};
  // Name i runs from start[i] to start[i + 1], hence the extra entry: lengths 4 and 12 give 0, 4,
  // 16.
  std::array<std::uint32_t, kKindCount + 1> start{};
};

constexpr JsonNameTable make_json_names() {
  JsonNameTable t;
  std::size_t at = 0;
  for (std::size_t i = 0; i < kKindCount; ++i) {
    t.start[i] = static_cast<std::uint32_t>(at);
    at = write_json_key(kKindNames[i], t.text, at);
  }
  t.start[kKindCount] = static_cast<std::uint32_t>(at);
  return t;
}

constexpr JsonNameTable kJsonNames = make_json_names();

}  // namespace

std::string_view kind_name(Kind k) noexcept { return kKindNames[index(k)]; }

std::string_view json_name(Kind k) noexcept {
  const std::size_t i = index(k);
  return {kJsonNames.text.data() + kJsonNames.start[i],
          kJsonNames.start[i + 1] - kJsonNames.start[i]};
}

}  // namespace tessoran::ast
