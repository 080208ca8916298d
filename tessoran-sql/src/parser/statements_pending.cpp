// The unsupported-feature error for constructs whose readers are not built yet, so callers
// report it instead of misreading.
#include <string>

#include "parser/statements.h"

namespace tessoran {

SqlError unsupported_construct(const Parser& p, std::string feature) {
  std::string_view dialect = p.dialect ? dialect_name(*p.dialect) : std::string_view("generic");
  return SqlError::unsupported(std::move(feature), std::string(dialect));
}

}  // namespace tessoran
