/*
 * Turns an SqlError into one line of text, prefixed by its kind; the stream operator prints that
 * same text.
 */
#include "tessoran/error.h"

#include <fmt/format.h>

namespace tessoran {

std::string SqlError::to_string() const {
  switch (kind) {
    case Kind::Tokenize:
      return fmt::format("Tokenization error at line {}, column {}: {}", line, column, message);
    case Kind::Parse: return fmt::format("Parse error: {}", message);
    case Kind::Generate: return fmt::format("Generation error: {}", message);
    case Kind::Unsupported:
      return fmt::format("Unsupported: {} is not supported in {}", message, dialect);
    case Kind::Syntax:
      return fmt::format("Syntax error at line {}, column {}: {}", line, column, message);
    // Leaves the switch for the return below it, which also catches a value outside the
    // enumeration, so every path yields a string.
    case Kind::Internal: break;
  }
  return fmt::format("Internal error: {}", message);
}

std::ostream& operator<<(std::ostream& out, const SqlError& error) {
  return out << error.to_string();
}

}  // namespace tessoran
