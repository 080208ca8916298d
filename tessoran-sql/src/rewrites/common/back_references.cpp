/*
 * Translates a replacement text in two steps: it is read into pieces free of notation, then each
 * piece is written with the target's signs. A form that cannot be read for certain makes the whole
 * result null rather than a partial text. For example, `$1-\$` from Dollar to Backslash is read as
 * group 1, `-` and `$`, and written `\1-$`.
 */
#include "rewrites/common/back_references.h"

#include <vector>

namespace tessoran::rewrites {
namespace back_references {

// A replacement read as its pieces: a literal character or a group number (0 the whole match).
struct Piece {
  char literal = 0;
  // -1 marks a literal piece; the writer looks at `literal` only when `group` is negative.
  int group = -1;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::optional<std::vector<Piece>> read_pieces(std::string_view text, GroupReference notation) {
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // '\0' stands for the end of the text, so a lone trailing backslash is refused below.
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\') {
      if (next == '\0') return std::nullopt;
      ++i;
      if (notation == GroupReference::Dollar) {
        pieces.push_back({.literal = next});  // `\x` is the character x
      } else if (is_digit(next)) {
        pieces.push_back({.group = next - '0'});
      } else if (next == '&') {
        pieces.push_back({.group = 0});
      } else if (next == '\\') {
        pieces.push_back({.literal = '\\'});
      } else {
        return std::nullopt;
      }
    } else if (c == '$' && notation == GroupReference::Dollar) {
      // `$12` names group 12 where the pattern has that many groups: unsure, so refused.
      if (!is_digit(next) || (i + 2 < text.size() && is_digit(text[i + 2]))) return std::nullopt;
      pieces.push_back({.group = next - '0'});
      ++i;
    } else {
      pieces.push_back({.literal = c});
    }
  }
  return pieces;
}

}  // namespace back_references

std::optional<std::string> replacement_text(std::string_view text, GroupReference from,
                                            GroupReference to) {
  if (from == GroupReference::Unknown || to == GroupReference::Unknown) {
    if (text.find_first_of("$\\") != std::string_view::npos) return std::nullopt;
    return std::string(text);
  }
  std::optional<std::vector<back_references::Piece>> pieces =
      back_references::read_pieces(text, from);
  if (!pieces) return std::nullopt;
  std::string out;
  const char sign = to == GroupReference::Dollar ? '$' : '\\';
  for (const back_references::Piece& piece : *pieces) {
    if (piece.group >= 0) {
      out += sign;
      out += to == GroupReference::Backslash && piece.group == 0 ? '&' : char('0' + piece.group);
    } else {
      // A literal that the target reads as a sign must be escaped, or it could start a reference:
      // `\1$` written for Dollar is `$1\$`. For Backslash a `$` stays plain.
      if (piece.literal == '\\' || (piece.literal == '$' && to == GroupReference::Dollar))
        out += '\\';
      out += piece.literal;
    }
  }
  return out;
}

}  // namespace tessoran::rewrites
