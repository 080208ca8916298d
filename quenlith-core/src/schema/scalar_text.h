#pragma once
// How plain (unquoted) YAML scalars are read, and how numbers are written as text.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenlith::schema_io {

// "~", "null", "Null" or "NULL".
bool is_yaml_null(std::string_view text);

std::optional<bool> parse_yaml_bool(std::string_view text);

struct YamlInteger {
  bool negative = false;
  std::uint64_t magnitude = 0;
  bool overflow = false;  // digits beyond 64 bits
};
// Decimal with an optional sign, 0x hexadecimal or 0o octal.
std::optional<YamlInteger> parse_yaml_integer(std::string_view text);

// Decimal and exponent forms, integers, and .inf, -.inf, .nan in their usual spellings.
std::optional<double> parse_yaml_float(std::string_view text);

// Whether a plain scalar with this text would read as something other than a string, so that
// a writer must quote it to keep it a text.
bool yaml_plain_reads_as_non_string(std::string_view text);

// The null spelling at `offset` of `text` when one stands there as a whole scalar, else empty.
std::string_view null_spelling_at(std::string_view text, std::size_t offset);

// The shortest decimal text that reads back to `value` (finite values only): 3 as "3.0",
// 0.25 as "0.25", 0.00000015 as "1.5e-7", 1e16 as "1e16".
std::string format_shortest_float(double value);

}  // namespace quenlith::schema_io
