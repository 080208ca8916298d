#include "generator/ddl_writer.h"

namespace tessoran {

Status DdlWriter::list(std::span<const ast::Expression> items) {
  g_.write_space();
  return parenthesized(items.size(), false,
                       [&](std::size_t i) { return g_.generate_expression(items[i]); });
}

Status DdlWriter::keyword_then_name(std::string_view text, const ast::Identifier& name) {
  keyword(text);
  g_.write_space();
  return g_.generate_identifier(name);
}

}  // namespace tessoran
