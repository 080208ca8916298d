/*
 * Decides how the text of an unquoted YAML scalar reads (null, boolean, integer or float) and
 * prints finite doubles as text. The parsers build on one another: the float parser tries the
 * integer parser first, and the non-string test runs them all, so a text newly accepted by one
 * parser is also newly quoted by a writer that asks that test. A text that does not match comes
 * back as an empty optional. No function here keeps state between calls.
 */
#include "scalar_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quenlith::schema_io {
namespace {

bool is_digit(char c, int base) {
  if (base == 16) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  // For base 8 the upper bound is '0' + 8, which is '8', so only '0' to '7' pass.
  return c >= '0' && c < static_cast<char>('0' + base);
}

bool all_digits(std::string_view text, int base) {
  // Refusing empty text is what makes a bare "0x", "-" or "1e" fail once its prefix is removed.
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c, base)) return false;
  }
  return true;
}

}  // namespace

bool is_yaml_null(std::string_view text) {
  return text == "~" || text == "null" || text == "Null" || text == "NULL";
}

std::optional<bool> parse_yaml_bool(std::string_view text) {
  if (text == "true" || text == "True" || text == "TRUE") return true;
  if (text == "false" || text == "False" || text == "FALSE") return false;
  return std::nullopt;
}

// A sign and a base prefix exclude each other: "0x1F" gives 31, but "-0x1F" keeps base 10 after
// the sign and fails at the 'x'.
std::optional<YamlInteger> parse_yaml_integer(std::string_view text) {
  YamlInteger result;
  int base = 10;
  if (text.starts_with("0x")) {
    base = 16, text.remove_prefix(2);
  } else if (text.starts_with("0o")) {
    base = 8, text.remove_prefix(2);
  } else if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    result.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (!all_digits(text, base)) return std::nullopt;
  // The digits are already checked, so the only possible failure is a value beyond 64 bits. The
  // magnitude then stays 0 and the result is still returned, so callers must test overflow before
  // using it.
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), result.magnitude, base);
  result.overflow = ec == std::errc::result_out_of_range;
  return result;
}

std::optional<double> parse_yaml_float(std::string_view text) {
  static constexpr std::array<std::string_view, 3> kInf{".inf", ".Inf", ".INF"};
  static constexpr std::array<std::string_view, 3> kNan{".nan", ".NaN", ".NAN"};
  // NaN is compared with the whole text, before a sign is removed, so "-.nan" is not a float.
  for (std::string_view nan : kNan) {
    if (text == nan) return std::numeric_limits<double>::quiet_NaN();
  }
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body[0] == '-' || body[0] == '+')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  for (std::string_view inf : kInf) {
    if (body == inf)
      return negative ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
  }
  // This branch is what lets hexadecimal and octal read as floats: "0x10" gives 16.0. A decimal
  // integer too large for 64 bits falls through to the scan below and becomes a float there.
  if (auto integer = parse_yaml_integer(text); integer && !integer->overflow) {
    const double magnitude = static_cast<double>(integer->magnitude);
    return integer->negative ? -magnitude : magnitude;
  }
  // [0-9]+(\.[0-9]*)? or \.[0-9]+, then an optional exponent.
  std::size_t i = 0;
  std::size_t mantissa_digits = 0;
  while (i < body.size() && is_digit(body[i], 10)) ++i, ++mantissa_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && is_digit(body[i], 10)) ++i, ++mantissa_digits;
  }
  // At least one digit must stand before or after the point, which refuses "." and "e5" and also
  // makes the later read of the first character valid.
  if (mantissa_digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '-' || body[i] == '+')) ++i;
    if (!all_digits(body.substr(i), 10)) return std::nullopt;
    i = body.size();
  }
  if (i != body.size()) return std::nullopt;
  double value = 0.0;
  const char* begin = body.data();
  if (*begin == '.') {
    // from_chars needs a digit before the point.
    std::string padded = "0";
    padded.append(body);
    std::from_chars(padded.data(), padded.data() + padded.size(), value);
  } else {
    std::from_chars(begin, body.data() + body.size(), value);
  }
  return negative ? -value : value;
}

// The optionals are tested for presence, not value, so "false" and "0" count as non-strings too.
bool yaml_plain_reads_as_non_string(std::string_view text) {
  return text.empty() || is_yaml_null(text) || parse_yaml_bool(text) || parse_yaml_integer(text) ||
         parse_yaml_float(text);
}

std::string_view null_spelling_at(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return {};
  const std::string_view rest = text.substr(offset);
  for (std::string_view spelling : {"~", "null", "Null", "NULL"}) {
    if (!rest.starts_with(spelling)) continue;
    if (rest.size() == spelling.size()) return spelling;
    // The spelling must end at a delimiter or at the end of the text: "null," matches, "nullable"
    // does not.
    switch (rest[spelling.size()]) {
      case ' ':
      case '\t':
      case '\r':
      case '\n':
      case ',':
      case ']':
      case '}':
      case '#':
      case ':': return spelling;
      default: break;
    }
  }
  return {};
}

std::string format_shortest_float(double value) {
  std::array<char, 64> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific);
  std::string_view sci(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
  std::string out;
  if (sci.starts_with('-')) {
    out += '-';
    sci.remove_prefix(1);
  }
  // sci is "d[.ddd]e±XX".
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::string_view exp_text = sci.substr(e + 1);
  if (exp_text.starts_with('+')) exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

  // For 1234.5 the digits are "12345" and the exponent is 3, so point is 4, k is -1 and the second
  // branch writes "1234.5".
  const int length = static_cast<int>(digits.size());
  const int point = exponent + 1;  // digits before the decimal point
  const int k = point - length;    // value = digits * 10^k
  // The digits end at or before the point, so zeros fill the gap: 1500 has digits "15", point 4
  // and k 2, giving "1500.0". The added ".0" keeps the text from reading as an integer.
  if (k >= 0 && point <= 16) {
    out += digits;
    out.append(static_cast<std::size_t>(k), '0');
    out += ".0";
  } else if (point > 0 && point <= 16) {
    out += digits.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(point));
  } else if (point > -5 && point <= 0) {
    // For 0.00015 the digits are "15" and point is -3, so three zeros follow "0.".
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  } else {
    out += digits[0];
    if (length > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'e';
    out += std::to_string(point - 1);
  }
  return out;
}

}  // namespace quenlith::schema_io
