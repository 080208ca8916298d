/*
 * Names what a document node holds for error messages, and reads bounded unsigned integers from
 * it. Plain YAML scalars arrive as strings, so both functions run the YAML scalar parsers over
 * their text.
 */
#include "record_codec.h"

namespace quenlith::schema_io {

std::string describe_node(const DocNode& node, bool yaml) {
  switch (node.kind) {
    case DocNode::Kind::null: return "null";
    case DocNode::Kind::boolean: return fmt::format("boolean `{}`", node.boolean);
    case DocNode::Kind::integer: return fmt::format("integer `{}`", node.integer);
    case DocNode::Kind::unsigned_integer: return fmt::format("integer `{}`", node.unsigned_integer);
    case DocNode::Kind::floating: return fmt::format("floating point `{}`", node.floating);
    case DocNode::Kind::sequence: return "sequence";
    case DocNode::Kind::mapping: return "map";
    case DocNode::Kind::string: break;
  }
  // Only unquoted text is interpreted: 5 is described as an integer, "5" in quotes as a string.
  if (yaml && node.plain) {
    if (is_yaml_null(node.text)) return "null";
    if (parse_yaml_bool(node.text)) return fmt::format("boolean `{}`", node.text);
    // Integers are tried before floats, so a text that both parsers accept is named an integer.
    if (parse_yaml_integer(node.text)) return fmt::format("integer `{}`", node.text);
    if (parse_yaml_float(node.text)) return fmt::format("floating point `{}`", node.text);
  }
  // A string is never quoted: a text that is not a schema (notes, a key file) reads as one long
  // string, and the message must not carry it. The position says where it is.
  return "string";
}

// A number out of range is an invalid value; anything that is no integer is an invalid type. The
// output is written only on success.
bool read_unsigned(const DocNode& node, std::uint64_t limit, std::string_view expected,
                   std::uint64_t& out, ReadContext& ctx) {
  const std::string found = describe_node(node, ctx.yaml());
  switch (node.kind) {
    case DocNode::Kind::unsigned_integer:
      if (node.unsigned_integer > limit) return ctx.invalid_value(node, found, expected);
      out = node.unsigned_integer;
      return true;
    case DocNode::Kind::integer:
      // The sign test must precede the cast: -1 would turn into 18446744073709551615 and pass a
      // 64-bit limit.
      if (node.integer < 0 || static_cast<std::uint64_t>(node.integer) > limit) {
        return ctx.invalid_value(node, found, expected);
      }
      out = static_cast<std::uint64_t>(node.integer);
      return true;
    case DocNode::Kind::string:
      if (!ctx.yaml() || !node.plain) break;
      if (const auto integer = parse_yaml_integer(node.text)) {
        // A negative sign is accepted on zero, so -0 reads as 0. With a limit of 4294967295,
        // 4294967296 is refused.
        if (integer->overflow || (integer->negative && integer->magnitude != 0) ||
            integer->magnitude > limit) {
          return ctx.invalid_value(node, found, expected);
        }
        out = integer->magnitude;
        return true;
      }
      break;
    // Floating point nodes land here too, so a JSON 5.0 is a type error although it is whole.
    default: break;
  }
  return ctx.invalid_type(node, expected);
}

}  // namespace quenlith::schema_io
