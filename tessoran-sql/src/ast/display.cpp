#include "ast/display.h"

#include <cstdint>

#include "ast/kind_ops.h"
#include "ast/names.h"
#include "ast/reflect_impl.h"
#include "ast/utf8.h"
#include "ast/walk.h"
#include "tessoran/excerpt.h"
#include "tessoran/stack_guard.h"
#include "tessoran/ucd.h"

namespace tessoran::ast {
namespace {

void append_hex_escape(std::string& out, std::uint32_t c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u{";
  int shift = 28;
  while (shift > 0 && ((c >> shift) & 0xF) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
  out += '}';
}

// Control, format, surrogate, private-use, unassigned and separator characters
// other than the plain blank are not printable.
bool printable(char32_t c) {
  switch (ucd::category(c)) {
    case ucd::Category::Cc:
    case ucd::Category::Cf:
    case ucd::Category::Cs:
    case ucd::Category::Co:
    case ucd::Category::Cn:
    case ucd::Category::Zl:
    case ucd::Category::Zp: return false;
    case ucd::Category::Zs: return c == U' ';
    default: return true;
  }
}

// Texts escape the double quote; characters escape it and the single quote.
void append_escaped(std::string& out, char32_t c, std::string_view raw, bool in_char) {
  switch (c) {
    case U'\t': out += "\\t"; return;
    case U'\r': out += "\\r"; return;
    case U'\n': out += "\\n"; return;
    case U'\0': out += "\\0"; return;
    case U'\\': out += "\\\\"; return;
    default: break;
  }
  if (c == U'"' || (in_char && c == U'\'')) {
    out += '\\';
    out += static_cast<char>(c);
  } else if (!printable(c)) {
    append_hex_escape(out, c);
  } else {
    out += raw;
  }
}

void append_identifier(std::string& out, const Identifier& id) {
  if (id.quoted) {
    out += '"';
    out += id.name;
    out += '"';
  } else {
    out += id.name;
  }
}

// Whether the subtree holds at most `limit` nodes; stops counting past it.
bool at_most_nodes(const Expression& e, std::size_t limit) {
  DfsIter it(e);
  for (std::size_t n = 0; it.next(); ++n) {
    if (n == limit) return false;
  }
  return true;
}

}  // namespace

void debug_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    const std::size_t n = decode_utf8(text, i, c);
    if (n == 0) {  // a byte outside valid UTF-8: shown by its value
      static constexpr char kHex[] = "0123456789abcdef";
      const auto b = static_cast<unsigned char>(text[i]);
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
      ++i;
      continue;
    }
    append_escaped(out, c, text.substr(i, n), false);
    i += n;
  }
  out += '"';
}

void debug_char(std::string& out, char32_t c) {
  std::string raw;
  append_utf8(raw, c);
  out += '\'';
  append_escaped(out, c, raw, true);
  out += '\'';
}

void debug_expression(std::string& out, const Expression& e) {
  if (!e) {  // a handle that was moved from or never set
    out += "<empty>";
    return;
  }
  // The text recurses once per level: a subtree deeper than the thread's stack allows (a long
  // AND chain is as deep as it is long) is written as "<too deep>" instead.
  thread_local unsigned depth = 0;
  thread_local StackGuard guard;
  if (depth == 0) guard = StackGuard{};
  if (guard.exceeded(depth)) {
    out += "<too deep>";
    return;
  }
  ++depth;
  out += kind_name(e.kind());
  out += '(';
  ops_of(e.kind()).debug(e.raw(), out);
  out += ')';
  --depth;
}

void debug_text(const Expression& e, std::string& out) { debug_expression(out, e); }

std::string debug_text(const Expression& e) {
  std::string out;
  debug_expression(out, e);
  return out;
}

void short_display(const Expression& e, std::string& out) {
  if (!e) return debug_expression(out, e);
  // A message quotes a node, never the whole input: a large subtree shows as its kind, and every
  // display is cut to an excerpt.
  static constexpr std::size_t kDebugNodes = 16;
  const std::size_t start = out.size();
  switch (e.kind()) {
    case Kind::Literal: e.get<Kind::Literal>().to_sql(out); break;
    case Kind::Boolean: out += e.get<Kind::Boolean>().value ? "TRUE" : "FALSE"; break;
    case Kind::Null: out += "NULL"; break;
    case Kind::Identifier: append_identifier(out, e.get<Kind::Identifier>()); break;
    case Kind::Column: {
      const Column& c = e.get<Kind::Column>();
      if (c.table) {
        append_identifier(out, *c.table);
        out += '.';
      }
      append_identifier(out, c.name);
      break;
    }
    case Kind::Star: out += '*'; break;
    case Kind::Select: out += "SELECT ..."; break;
    default:
      if (at_most_nodes(e, kDebugNodes)) {
        debug_expression(out, e);
      } else {
        out += kind_name(e.kind());
        out += "(...)";
      }
      break;
  }
  bound_excerpt(out, start);
}

std::string short_text(const Expression& e) {
  std::string out;
  short_display(e, out);
  return out;
}

}  // namespace tessoran::ast
