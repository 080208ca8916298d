// Parenthesised key=value lists: OPTIONS (...) and PROPERTIES (...).
#include "ast/ops.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

// Shared body of the two clause writers at the end: they differ only in the keyword. Each item
// goes through generate_property_item, and an empty span still gives the keyword with an empty
// pair, as in OPTIONS ().
Status write_item_list(Generator& g, std::string_view keyword, std::span<const Expression> items) {
  g.write_keyword(keyword);
  g.write(" (");
  bool first = true;
  for (const Expression& item : items) {
    if (!first) g.write(", ");
    first = false;
    TESSORAN_GEN_TRY(g.generate_property_item(item));
  }
  g.write(')');
  return {};
}

}  // namespace

// Only the outermost comparison is taken apart. Both sides go to generate_expression, so an Eq
// nested in a value keeps its ordinary spelling.
Status Generator::generate_property_item(const Expression& item) {
  // A comparison reads as key=value, without blanks around the sign.
  if (const auto* eq = item.try_get<Kind::Eq>()) {
    TESSORAN_GEN_TRY(generate_expression(eq->left));
    write('=');
    return generate_expression(eq->right);
  }
  return generate_expression(item);
}

Status Generator::generate_options_clause(std::span<const Expression> items) {
  return write_item_list(*this, "OPTIONS", items);
}

Status Generator::generate_properties_clause(std::span<const Expression> items) {
  return write_item_list(*this, "PROPERTIES", items);
}

}  // namespace tessoran
