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

}  // namespace tessoran
