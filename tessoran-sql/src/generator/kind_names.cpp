/*
 * Turns kind names into upper snake case and serves them from a table filled on first use.
 */
#include "generator/kind_names.h"

#include <array>

namespace tessoran::gen {

std::string upper_snake_case(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 4);
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z';
    // A run of capitals stays together: JSONKeys gives JSONKEYS. The index test keeps name[i - 1]
    // in range.
    if (upper && i > 0) {
      const char prev = name[i - 1];
      if ((prev >= 'a' && prev <= 'z') || (prev >= '0' && prev <= '9')) out.push_back('_');
    }
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  }
  return out;
}

std::string_view function_name_of(ast::Kind kind) {
  // Never freed, so returned views stay valid until the process ends.
  static const auto& names = *new std::array<std::string, ast::kKindCount>([] {
    std::array<std::string, ast::kKindCount> table;
    for (size_t i = 0; i < ast::kKindCount; ++i)
      table[i] = upper_snake_case(ast::kind_name(static_cast<ast::Kind>(i)));
    return table;
  }());
  return names[ast::index(kind)];
}

}  // namespace tessoran::gen
