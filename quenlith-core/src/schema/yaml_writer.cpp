// The YAML text form of a schema description: block style, keys in declaration order. Texts
// that a YAML reader would take for null, a boolean or a number are double-quoted so that they
// read back as texts.
#include <yaml-cpp/emitter.h>
#include <yaml-cpp/emittermanip.h>
#include <yaml-cpp/null.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "quenlith/common/utf8.h"
#include "quenlith/schema/writer.h"
#include "record_fields.h"
#include "scalar_text.h"

namespace quenlith {
namespace {

class YamlSink final : public schema_io::ValueSink {
 public:
  YamlSink() { emitter_.SetNullFormat(YAML::LowerNull); }

  void begin_object() override { emitter_ << YAML::BeginMap; }
  void key(std::string_view key) override {
    emitter_ << YAML::Key;
    text(key);
    emitter_ << YAML::Value;
  }
  void end_object() override { emitter_ << YAML::EndMap; }
  void begin_array() override { emitter_ << YAML::BeginSeq; }
  void end_array() override { emitter_ << YAML::EndSeq; }
  void null() override { emitter_ << YAML::Null; }
  void boolean(bool value) override { emitter_ << value; }
  void unsigned_integer(std::uint64_t value) override { emitter_ << value; }
  void floating(double value) override {
    if (std::isnan(value)) {
      emitter_ << ".nan";
    } else if (std::isinf(value)) {
      emitter_ << (value > 0 ? ".inf" : "-.inf");
    } else {
      emitter_ << schema_io::format_shortest_float(value);
    }
  }
  void string(std::string_view value) override { text(value); }

  YAML::Emitter& emitter() { return emitter_; }
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  void text(std::string_view value) {
    // Control characters go in double quotes, where they are escaped: written plain, a lone
    // carriage return reads back as a line break.
    const bool controls = std::any_of(value.begin(), value.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    const bool quoted = controls || schema_io::yaml_plain_reads_as_non_string(value);
    if (quoted && has_noncharacter(value)) {
      // The emitter turns U+FFFE, U+FFFF and their kin in other planes into U+FFFD inside quotes.
      failure_ =
          "a text with a control character and a Unicode noncharacter cannot be written as YAML";
    }
    if (quoted) emitter_ << YAML::DoubleQuoted;
    emitter_ << std::string(value);
  }

  static bool has_noncharacter(std::string_view value) {
    const std::vector<char32_t> chars = decode_utf8(value);
    return std::any_of(chars.begin(), chars.end(),
                       [](char32_t c) { return (c & 0xFFFE) == 0xFFFE; });
  }

  YAML::Emitter emitter_;
  std::optional<std::string> failure_;
};

}  // namespace

Result<std::string> serialize_schema_definition_yaml(const SchemaDefinition& schema) {
  YamlSink sink;
  schema_io::write_schema_document(schema, sink);
  if (sink.failure()) return error(*sink.failure());
  if (!sink.emitter().good()) return error(sink.emitter().GetLastError());
  return std::string(sink.emitter().c_str(), sink.emitter().size());
}

}  // namespace quenlith
