/*
 * Turns a LIKE pattern into an anchored regular expression in one pass, copying bracket classes as
 * units and escaping other characters singly.
 */
#include "rewrites/tsql/like_classes.h"

namespace tessoran::rewrites {
namespace like_classes {

constexpr std::string_view kSpecial = ".^$*+?()[]{}|\\";

// Makes a metacharacter match itself: a.b comes out as a\.b.
void append_literal(std::string& out, char c) {
  if (kSpecial.find(c) != std::string_view::npos) out += '\\';
  out += c;
}

}  // namespace like_classes

std::optional<std::string> like_pattern_as_regex(std::string_view pattern) {
  std::string out = "^";
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%') {
      out += ".*";
    } else if (c == '_') {
      out += '.';
    } else if (c == '[') {
      const std::size_t close = pattern.find(']', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      std::string_view inside = pattern.substr(i + 1, close - i - 1);
      out += '[';
      // A leading ^ negates in both notations, so it goes out unescaped.
      if (!inside.empty() && inside.front() == '^') {
        out += '^';
        inside.remove_prefix(1);
      }
      if (inside.empty()) return std::nullopt;
      // A range's dash stays; every other character of the class is itself.
      for (std::size_t j = 0; j < inside.size(); ++j) {
        // A dash makes a range only between two characters: a-c stays, while -ac becomes \-ac.
        const bool range = inside[j] == '-' && j > 0 && j + 1 < inside.size();
        if (range) {
          out += '-';
        } else {
          if (inside[j] == '\\' || inside[j] == '[' || inside[j] == ']' || inside[j] == '^' ||
              inside[j] == '-')
            out += '\\';
          out += inside[j];
        }
      }
      out += ']';
      // The loop's own increment then steps past the closing bracket.
      i = close;
    } else {
      like_classes::append_literal(out, c);
    }
  }
  return out + "$";
}

}  // namespace tessoran::rewrites
