/*
 * Maps a BIT type to BOOLEAN unless its stated length exceeds 1; a missing length counts as one
 * bit, and other types pass through.
 */
#include "rewrites/common/bit_types.h"

#include <string>

namespace tessoran::rewrites {

Result<ast::DataType> bit_as_boolean(ast::DataType type, DialectType target) {
  const auto* bit = type.if_<ast::DataType::Bit>();
  if (bit == nullptr) return type;
  if (bit->length && *bit->length > 1)
    return std::unexpected(
        SqlError::unsupported("a bit string type BIT(n)", std::string(dialect_name(target))));
  return ast::DataType(ast::DataType::Boolean{});
}

}  // namespace tessoran::rewrites
