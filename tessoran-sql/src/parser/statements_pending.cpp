// Placeholders for statement-parser readers that are not built yet: each fails with the
// unsupported-feature error naming the construct, so callers report it instead of misreading.
#include <string>

#include "parser/statements.h"

namespace tessoran {

SqlError unsupported_construct(const Parser& p, std::string feature) {
  std::string_view dialect = p.dialect ? dialect_name(*p.dialect) : std::string_view("generic");
  return SqlError::unsupported(std::move(feature), std::string(dialect));
}

// Pending: the simple-value reader of the statement parsers.
Result<ast::OptExpr> parse_simple_value(Parser& p) {
  return std::unexpected(unsupported_construct(p, "simple value"));
}

// Pending: the value-with-postfix reader of the statement parsers.
Result<ast::OptExpr> parse_value_with_postfix(Parser& p) {
  return std::unexpected(unsupported_construct(p, "value with postfix"));
}

}  // namespace tessoran
