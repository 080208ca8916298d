// What the DDL writers share: the generator, the statement being written (refused whole when a
// part of it cannot be written) and the small pieces every clause writer uses.
#pragma once

#include <span>
#include <string>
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
  // " expression".
  Status value(const ast::Expression& e) {
    g_.write_space();
    return g_.generate_expression(e);
  }
  // " KEYWORD name".
  Status keyword_then_name(std::string_view text, const ast::Identifier& name);
  // " word": a name of the engine's own kind kept as text (a language, an index method, a
  // character set), as it stands when it is a plain word (whatever the reserved words), else
  // through the name writer. `dots` splits it into parts first.
  Status word(std::string_view text, bool dots = false);
  // Refuses the whole statement: a writer never writes a tree short.
  Status unsupported() { return g_.generate_unsupported(statement_); }
  // " (a, b, ...)".
  Status list(std::span<const ast::Expression> items);
  // "(" the `count` items written by `item(i)` ")": joined by ", ", or with `one_per_line` each
  // on its own line one level deeper, commas at the line ends, and the closing parenthesis on a
  // line of its own.
  template <class WriteItem>
  Status parenthesized(std::size_t count, bool one_per_line, WriteItem&& item) {
    g_.write('(');
    if (one_per_line) ++g_.indent_level;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) g_.write(one_per_line ? "," : ", ");
      if (one_per_line) new_line();
      TESSORAN_GEN_TRY(item(i));
    }
    if (one_per_line) {
      --g_.indent_level;
      new_line();
    }
    g_.write(')');
    return {};
  }
  // The comments read before the statement, each in block form and followed by a blank.
  void leading_comments(std::span<const std::string> comments) {
    for (const std::string& comment : comments) {
      g_.write_comment(comment);
      g_.write_space();
    }
  }
  // `write()` with Athena's Hive DDL mode set to `hive_ddl` (identifiers in backticks, strings
  // with Hive's escapes) when the target is Athena; the mode is given back afterwards.
  template <class Write>
  Status athena_hive_ddl(bool hive_ddl, Write&& write) {
    const bool previous = g_.hive_ddl_mode;
    if (g_.is(DialectType::Athena)) g_.hive_ddl_mode = hive_ddl;
    Status written = write();
    g_.hive_ddl_mode = previous;
    return written;
  }
  // A line break and the indent of the current level.
  void new_line() {
    g_.write_newline();
    g_.write_indent();
  }

  Generator& g_;
  const ast::Expression& statement_;
};

}  // namespace tessoran
