/*
 * Holds the DdlWriter helpers that are kept out of the class body; each starts with a space, so
 * clauses can follow one another directly.
 */
#include "generator/ddl_writer.h"

#include "ast/names.h"
#include "generator/name_writer.h"

namespace tessoran {

Status DdlWriter::list(std::span<const ast::Expression> items) {
  g_.write_space();
  return parenthesized(items.size(), false,
                       [&](std::size_t i) { return g_.generate_expression(items[i]); });
}

Status DdlWriter::word(std::string_view text, bool dots) {
  g_.write_space();
  for (std::size_t start = 0;;) {
    const std::size_t dot = dots ? text.find('.', start) : std::string_view::npos;
    // Without a further dot, dot is npos and substr cuts the huge count down to the rest. With
    // dots set, "x.y z" gives x, a dot, then "y z" through the name writer.
    const std::string_view part = text.substr(start, dot - start);
    if (gen::is_word(part)) {
      g_.write(part);
    } else {
      TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(part)));
    }
    if (dot == std::string_view::npos) return {};
    g_.write('.');
    start = dot + 1;
  }
}

Status DdlWriter::keyword_then_name(std::string_view text, const ast::Identifier& name) {
  keyword(text);
  g_.write_space();
  return g_.generate_identifier(name);
}

}  // namespace tessoran
