// What the DDL writers share: the generator, the statement being written (refused whole when a
// part of it cannot be written) and the small pieces every clause writer uses.
#pragma once

#include <span>
#include <string_view>

#include "ast/expression.h"
#include "generator/generator.h"

namespace tessoran {

class DdlWriter {
 protected:
  DdlWriter(Generator& g, const ast::Expression& statement) : g_(g), statement_(statement) {}

  // A keyword led by a space.
  void keyword(std::string_view text) {
    g_.write_space();
    g_.write_keyword(text);
  }
  // " KEYWORD name".
  Status keyword_then_name(std::string_view text, const ast::Identifier& name);
  // Refuses the whole statement: a writer never writes a tree short.
  Status unsupported() { return g_.generate_unsupported(statement_); }
  // " (a, b, ...)".
  Status list(std::span<const ast::Expression> items);

  Generator& g_;
  const ast::Expression& statement_;
};

}  // namespace tessoran
