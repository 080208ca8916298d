// Table-valued document functions (XMLTABLE, OPENJSON, JSON_TABLE and its COLUMNS list), their
// column definitions, and the XML element constructor.
#include "ast/func2_b.h"
#include "ast/func2_c.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

// The elements of a Tuple, or the expression itself.
std::span<const Expression> items_of(const Expression& e) {
  // The span points into e in both cases and copies nothing, so e must outlive it.
  if (const auto* t = e.try_get<Kind::Tuple>()) return t->expressions;
  return {&e, 1};
}

// Indents to an explicit level instead of the current indent_level, which lets callers place a
// line without changing the Generator's state first.
void new_line_at(Generator& g, std::uint32_t level) {
  g.write_newline();
  for (std::uint32_t i = 0; i < level; ++i) g.write(g.config.indent);
}

// Each item on its own line at `level`, all but the last followed by ",".
Status write_item_lines(Generator& g, std::span<const Expression> items, std::uint32_t level) {
  const std::uint32_t saved = g.indent_level;
  // indent_level is set as well as passed to new_line_at(), so an item that breaks over several
  // lines is laid out relative to its own depth. The caller's level is put back after the last
  // item.
  g.indent_level = level;
  for (std::size_t i = 0; i < items.size(); ++i) {
    new_line_at(g, level);
    TESSORAN_GEN_TRY(g.generate_expression(items[i]));
    if (i + 1 < items.size()) g.write(',');
  }
  g.indent_level = saved;
  return {};
}

}  // namespace

Status Generator::generate_xml_table(const ast::XMLTable& x) {
  // The starting level is the base for the pretty layout: clauses go to level + 1, their items to
  // level + 2, and the closing parenthesis returns to level. From level 0, COLUMNS has one indent
  // and each column two.
  const std::uint32_t level = indent_level;
  write_keyword("XMLTABLE");
  write('(');
  if (pretty()) new_line_at(*this, level + 1);
  if (x.namespaces) {
    write_keyword("XMLNAMESPACES");
    write('(');
    bool first = true;
    for (const Expression& ns : items_of(*x.namespaces)) {
      if (!first) write(", ");
      first = false;
      // A namespace bound to a prefix is an Alias. One without an alias is the default namespace
      // and needs the DEFAULT keyword in front.
      if (!ns.is(Kind::Alias)) {
        write_keyword("DEFAULT");
        write_space();
      }
      TESSORAN_GEN_TRY(generate_expression(ns));
    }
    // The separator is written together with the closing parenthesis because the row expression
    // always follows the namespace list.
    write("), ");
  }
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  if (x.passing) {
    if (pretty()) {
      new_line_at(*this, level + 1);
      write_keyword("PASSING");
      TESSORAN_GEN_TRY(write_item_lines(*this, items_of(*x.passing), level + 2));
    } else {
      write_space();
      write_keyword("PASSING");
      write_space();
      TESSORAN_GEN_TRY(generate_list(items_of(*x.passing)));
    }
  }
  if (x.by_ref) {
    if (pretty())
      new_line_at(*this, level + 1);
    else
      write_space();
    write_keyword("RETURNING SEQUENCE BY REF");
  }
  if (!x.columns.empty()) {
    if (pretty()) {
      new_line_at(*this, level + 1);
      write_keyword("COLUMNS");
      TESSORAN_GEN_TRY(write_item_lines(*this, x.columns, level + 2));
    } else {
      write_space();
      write_keyword("COLUMNS");
      write_space();
      TESSORAN_GEN_TRY(generate_list(x.columns));
    }
  }
  if (pretty()) new_line_at(*this, level);
  write(')');
  return {};
}

Status Generator::generate_xml_element(const ast::XMLElement& x) {
  write_keyword("XMLELEMENT");
  write('(');
  // EVALNAME marks an element name that is computed from an expression, while NAME introduces a
  // literal one.
  write_keyword(x.evalname ? "EVALNAME" : "NAME");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  for (const Expression& e : x.expressions) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(e));
  }
  write(')');
  return {};
}

Status Generator::generate_xml_key_value_option(const ast::XMLKeyValueOption& x) {
  TESSORAN_GEN_TRY(generate_expression(x.this_));
  // Without a value only the key is written, with no empty parentheses.
  if (x.expression) {
    write('(');
    TESSORAN_GEN_TRY(generate_expression(*x.expression));
    write(')');
  }
  return {};
}

Status Generator::generate_open_json(const ast::OpenJSON& o) {
  write_keyword("OPENJSON");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(o.this_));
  if (o.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*o.path));
  }
  write(')');
  // Without column definitions the call ends here, since WITH needs a non-empty list.
  if (o.expressions.empty()) return {};
  write_keyword(" WITH");
  if (!pretty()) {
    write(" (");
    TESSORAN_GEN_TRY(generate_list(o.expressions));
    write(')');
    return {};
  }
  write(" (\n");
  // Columns are indented two levels below the surrounding statement. The level is lowered again
  // before the closing parenthesis is written.
  indent_level += 2;
  bool first = true;
  for (const Expression& column : o.expressions) {
    if (!first) write(",\n");
    first = false;
    write_indent();
    TESSORAN_GEN_TRY(generate_expression(column));
  }
  write_newline();
  indent_level -= 2;
  write(')');
  return {};
}

Status Generator::generate_json_table(const ast::JSONTable& t) {
  write_keyword("JSON_TABLE");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(t.this_));
  if (t.path) {
    write(", ");
    TESSORAN_GEN_TRY(generate_expression(*t.path));
  }
  if (t.passing) {
    write_space();
    write_keyword("PASSING");
    write_space();
    TESSORAN_GEN_TRY(generate_list(items_of(*t.passing)));
  }
  // The array order fixes the output order: error handling, empty handling, then the column
  // schema. Pointers avoid copying the optional expressions, and unset ones leave no extra space.
  for (const ast::OptExpr* clause : {&t.error_handling, &t.empty_handling, &t.schema}) {
    if (!*clause) continue;
    write_space();
    TESSORAN_GEN_TRY(generate_expression(**clause));
  }
  write(')');
  return {};
}

Status Generator::generate_json_schema(const ast::JSONSchema& s) {
  write_keyword("COLUMNS");
  write('(');
  if (!pretty()) {
    TESSORAN_GEN_TRY(generate_list(s.expressions));
    write(')');
    return {};
  }
  // Short lists stay on one line; each column is measured on its own.
  std::vector<std::string> texts;
  texts.reserve(s.expressions.size());
  std::size_t total = 0;
  for (const Expression& column : s.expressions) {
    // Every column is rendered by a separate Generator into its own buffer, so nothing reaches
    // this output before the layout is chosen. Both layouts then reuse the stored texts.
    Generator sub(config);
    sub.width_cache = width_cache;
    TESSORAN_GEN_TRY(sub.generate_expression(column));
    // The size has to be read before the text is moved out on the next line.
    total += sub.output.size();
    texts.push_back(std::move(sub.output));
  }
  // Only the column texts count, not the separators or the COLUMNS keyword. Three columns of 20
  // bytes give 60, although the joined list takes 64. A total equal to the limit still stays on
  // one line, and an empty list gives COLUMNS().
  if (total <= config.max_text_width) {
    bool first = true;
    for (const std::string& text : texts) {
      if (!first) write(", ");
      first = false;
      write(text);
    }
    write(')');
    return {};
  }
  write_newline();
  ++indent_level;
  bool first = true;
  for (const std::string& text : texts) {
    if (!first) write(",\n");
    first = false;
    write_indent();
    write(text);
  }
  write_newline();
  --indent_level;
  write_indent();
  write(')');
  return {};
}

Status Generator::generate_json_column_def(const ast::JSONColumnDef& c) {
  // A NESTED column has only a path and an inner column list, so name, type and ordinality are not
  // read. The inner list goes back through generate_expression, which allows nesting to any depth.
  if (c.nested_schema) {
    write_keyword("NESTED");
    if (c.path) {
      TESSORAN_GEN_TRY(write_keyword_clause("PATH", *c.path));
    }
    write_space();
    return generate_expression(*c.nested_schema);
  }
  if (c.this_) TESSORAN_GEN_TRY(generate_expression(*c.this_));
  if (c.kind) {
    write_space();
    write(*c.kind);
  }
  if (c.path) {
    TESSORAN_GEN_TRY(write_keyword_clause("PATH", *c.path));
  }
  if (c.ordinality) write_keyword(" FOR ORDINALITY");
  return {};
}

Status Generator::generate_open_json_column_def(const ast::OpenJSONColumnDef& c) {
  TESSORAN_GEN_TRY(generate_expression(c.this_));
  write_space();
  // A parsed data type is written in the dialect's own spelling; the raw kind text is used only
  // when there is none.
  if (c.data_type)
    TESSORAN_GEN_TRY(generate_data_type(*c.data_type));
  else
    write(c.kind);
  if (c.path) {
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*c.path));
  }
  if (c.as_json) write_keyword(" AS JSON");
  return {};
}

}  // namespace tessoran
