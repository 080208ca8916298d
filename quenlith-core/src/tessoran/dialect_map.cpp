#include <array>
#include <cstdint>

#include "quenlith/tessoran/bridge.h"

namespace quenlith {
namespace {

// Indexed by SqlDialect; each entry is the library's number for the dialect of the same name.
constexpr std::array<std::uint8_t, kSqlDialectCount> kDialectTypeOf = {
    0, 4,  1, 3,  15, 5,  16, 14, 23, 33, 18, 31, 30, 25, 28, 32, 29,
    7, 20, 2, 13, 10, 11, 21, 22, 26, 8,  6,  19, 27, 17, 24, 9,  12,
};

}  // namespace

tessoran::DialectType to_dialect_type(SqlDialect dialect) {
  return static_cast<tessoran::DialectType>(kDialectTypeOf[static_cast<std::size_t>(dialect)]);
}

}  // namespace quenlith
