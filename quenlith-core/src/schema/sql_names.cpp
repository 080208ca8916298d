/*
 * Writes SQL names through the tessoran library, translating the project's dialect to the
 * library's number on the way in and the library's error to the project's error text on the way
 * out.
 */
#include "quenlith/schema/sql_names.h"

#include <array>
#include <cstdint>

#include "tessoran/names.h"

namespace quenlith {
namespace {

// Indexed by SqlDialect; each entry is the library's number for the dialect of the same name.
constexpr std::array<std::uint8_t, kSqlDialectCount> kDialectTypeOf = {
    0, 4,  1, 3,  15, 5,  16, 14, 23, 33, 18, 31, 30, 25, 28, 32, 29,
    7, 20, 2, 13, 10, 11, 21, 22, 26, 8,  6,  19, 27, 17, 24, 9,  12,
};

template <class T>
Result<std::string> core_result(tessoran::Result<T> written) {
  if (!written) return error(written.error().to_string());
  return std::move(*written);
}

}  // namespace

tessoran::DialectType to_dialect_type(SqlDialect dialect) {
  // The dialect is used as an index without a range check, so its value must stay below
  // kSqlDialectCount, and the table's order must follow the enum.
  return static_cast<tessoran::DialectType>(kDialectTypeOf[static_cast<std::size_t>(dialect)]);
}

Result<std::string> write_sql_name(std::string_view name, SqlDialect dialect) {
  return core_result(tessoran::write_name(name, to_dialect_type(dialect)));
}

// The reason for a failure is dropped here; callers that need it use write_sql_name.
std::optional<std::string> generic_sql_name(std::string_view name) {
  auto written = write_sql_name(name, SqlDialect::generic);
  if (!written) return std::nullopt;
  return std::move(*written);
}

Result<std::string> write_sql_qualified_name(std::span<const std::string> parts,
                                             SqlDialect dialect) {
  return core_result(tessoran::write_qualified_name(parts, to_dialect_type(dialect)));
}

std::string comment_line_text(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Each line break becomes one space, so the text stays on one line and keeps its length;
    // "\r\n" gives two spaces.
    if (c == '\n' || c == '\r') c = ' ';
  }
  return out;
}

}  // namespace quenlith
