/*
 * Builds small nodes from plain text, copying each string view so the result doesn't depend on the
 * caller's buffer.
 */
#include "ast/build.h"

#include "ast/func1.h"
#include "ast/names.h"

namespace tessoran::ast {

// The table comes first here but second in the record; the named initializers keep the two from
// being swapped.
Expression Expression::qualified_column(std::string_view table, std::string_view column) {
  return make<Kind::Column>(
      Column{.name = Identifier::new_(column), .table = Identifier::new_(table)});
}

Expression Expression::string_literal(std::string_view text) {
  return make<Kind::Literal>(Literal::string(std::string(text)));
}

Expression month_identifier() {
  return Expression::make<Kind::Identifier>(Identifier::new_("month"));
}

Function new_function(std::string_view name, std::vector<Expression> args) {
  return Function{.name = std::string(name), .args = std::move(args)};
}

}  // namespace tessoran::ast
