#include "comparison_values.h"

#include <charconv>
#include <cstdint>

#include "ast/all.h"
#include "quenlith/rewriter/statement_text.h"
#include "quenlith/test_generator/test_generator.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;
using tessoran::ast::LiteralKind;

constexpr std::int64_t kFar = 999999;

std::optional<std::int64_t> integer_text(std::string_view text) {
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  auto parsed = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
  if (text.empty() || parsed.ec != std::errc{} || parsed.ptr != end) return std::nullopt;
  return number;
}

// The value the comparison `= V` rejects: V plus 999999 for numbers (64-bit, wrapping), a
// sentinel for texts and timestamps, NULL otherwise.
std::string different_value(std::string_view value, const std::optional<std::string>& type) {
  if (type && is_numeric_type(*type)) {
    const auto number = integer_text(value);
    if (!number) return std::to_string(kFar);
    const auto shifted = static_cast<std::uint64_t>(*number) + static_cast<std::uint64_t>(kFar);
    return std::to_string(static_cast<std::int64_t>(shifted));
  }
  if (type && is_string_type(*type)) return "'__nonexistent__'";
  if (type && is_temporal_type(*type)) return "'1900-01-01 00:00:00'";
  return "NULL";
}

// A value that sorts after V (`later`) or before it, `distance` away for numbers, when one can be
// written for the column's type and V's form.
std::optional<std::string> beyond(const Expression& value, std::string_view printed,
                                  const std::optional<std::string>& type, bool later,
                                  std::int64_t distance) {
  const auto* literal = value.try_get<tessoran::ast::Kind::Literal>();
  const bool numeric =
      type ? is_numeric_type(*type) : literal != nullptr && literal->kind == LiteralKind::Number;
  if (numeric) {
    std::int64_t shifted = 0;
    const auto number = integer_text(printed);
    if (number && !__builtin_add_overflow(*number, later ? distance : -distance, &shifted))
      return std::to_string(shifted);
    return std::string(printed) + (later ? " + " : " - ") + std::to_string(distance);
  }
  if (type && is_temporal_type(*type))
    return later ? "'9999-12-31 23:59:59'" : "'1900-01-01 00:00:00'";
  if (literal != nullptr && literal->kind == LiteralKind::String &&
      (!type || is_string_type(*type))) {
    // A text with V as a prefix sorts after V; the empty text sorts before every other.
    if (later) return std::string(printed.substr(0, printed.size() - 1)) + "z'";
    if (!literal->text.empty()) return "''";
  }
  return std::nullopt;
}

}  // namespace

ComparisonValues comparison_values(std::string_view op, const Expression& value,
                                   const std::optional<std::string>& type) {
  const std::string printed = print_sql(value);
  const auto or_null = [](std::optional<std::string> text) { return text.value_or("NULL"); };
  if (op == "=") return {printed, different_value(printed, type), true};
  if (op == "<>") {
    std::string other = different_value(printed, type);
    if (other != "NULL") return {std::move(other), printed, false};
    return {beyond(value, printed, type, true, kFar), printed, false};
  }
  const bool greater = op == ">" || op == ">=";
  const bool inclusive = op == ">=" || op == "<=";
  return {inclusive ? std::optional(printed) : beyond(value, printed, type, greater, 1),
          or_null(beyond(value, printed, type, !greater, kFar)), inclusive};
}

}  // namespace quenlith
