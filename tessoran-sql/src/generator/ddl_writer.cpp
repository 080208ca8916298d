#include "generator/ddl_writer.h"

namespace tessoran {

Status DdlWriter::list(std::span<const ast::Expression> items) {
  g_.write(" (");
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_expression(items[i]));
  }
  g_.write(')');
  return {};
}

Status DdlWriter::keyword_then_name(std::string_view text, const ast::Identifier& name) {
  keyword(text);
  g_.write_space();
  return g_.generate_identifier(name);
}

}  // namespace tessoran
