#pragma once
// The SQL library's one error type. Every operation of the library returns its value or an
// `SqlError`; nothing reports failure by unwinding.
#include <cstdint>
#include <expected>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

namespace tessoran {

struct SqlError {
  enum class Kind : uint8_t { Tokenize, Parse, Generate, Unsupported, Syntax, Internal };

  Kind kind = Kind::Internal;
  // The message of every variant; the feature name for Unsupported.
  std::string message;
  // The dialect name of Unsupported; empty for the other variants.
  std::string dialect;
  // Position of Tokenize and Syntax (1-based); 0 for the other variants.
  uint64_t line = 0;
  uint64_t column = 0;

  static SqlError tokenize(std::string message, uint64_t line, uint64_t column) {
    return {Kind::Tokenize, std::move(message), {}, line, column};
  }
  static SqlError parse(std::string message) { return {Kind::Parse, std::move(message), {}, 0, 0}; }
  static SqlError generate(std::string message) {
    return {Kind::Generate, std::move(message), {}, 0, 0};
  }
  static SqlError unsupported(std::string feature, std::string dialect) {
    return {Kind::Unsupported, std::move(feature), std::move(dialect), 0, 0};
  }
  static SqlError syntax(std::string message, uint64_t line, uint64_t column) {
    return {Kind::Syntax, std::move(message), {}, line, column};
  }
  static SqlError internal(std::string message) {
    return {Kind::Internal, std::move(message), {}, 0, 0};
  }

  // The feature of an Unsupported error.
  const std::string& feature() const { return message; }

  // The display text, e.g. "Tokenization error at line 3, column 14: Unterminated string".
  std::string to_string() const;

  bool operator==(const SqlError&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SqlError& error);

template <class T>
using Result = std::expected<T, SqlError>;

}  // namespace tessoran

template <>
struct fmt::formatter<tessoran::SqlError> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const tessoran::SqlError& error, FormatContext& ctx) const {
    return fmt::formatter<std::string_view>::format(error.to_string(), ctx);
  }
};
