// The YAML text form of a schema description: block style, keys in declaration order. Texts
// that a YAML reader would take for null, a boolean or a number are double-quoted so that they
// read back as texts.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/on_demand.h"
#include "quenlith/common/utf8.h"
#include "quenlith/schema/writer.h"
#include "record_fields.h"
#include "scalar_text.h"

namespace quenlith {
namespace {

class YamlSink final : public schema_io::ValueSink {
 public:
  explicit YamlSink(on_demand::YamlEmitter& emitter) : emitter_(emitter) {}

  void begin_object() override { emitter_.begin_map(); }
  void key(std::string_view key) override {
    emitter_.key();
    text(key);
    emitter_.value();
  }
  void end_object() override { emitter_.end_map(); }
  void begin_array() override { emitter_.begin_seq(); }
  void end_array() override { emitter_.end_seq(); }
  void null() override { emitter_.null(); }
  void boolean(bool value) override { emitter_.boolean(value); }
  void unsigned_integer(std::uint64_t value) override { emitter_.unsigned_integer(value); }
  void floating(double value) override {
    if (std::isnan(value)) {
      emitter_.scalar(".nan", false);
    } else if (std::isinf(value)) {
      emitter_.scalar(value > 0 ? ".inf" : "-.inf", false);
    } else {
      emitter_.scalar(schema_io::format_shortest_float(value), false);
    }
  }
  void string(std::string_view value) override { text(value); }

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
    emitter_.scalar(value, quoted);
  }

  static bool has_noncharacter(std::string_view value) {
    const std::vector<char32_t> chars = decode_utf8(value);
    return std::any_of(chars.begin(), chars.end(),
                       [](char32_t c) { return (c & 0xFFFE) == 0xFFFE; });
  }

  on_demand::YamlEmitter& emitter_;
  std::optional<std::string> failure_;
};

}  // namespace

Result<std::string> serialize_schema_definition_yaml(const SchemaDefinition& schema) {
  std::string unavailable;
  const on_demand::Library* library = on_demand::library(&unavailable);
  if (library == nullptr) return error(unavailable);
  const std::unique_ptr<on_demand::YamlEmitter> emitter = library->yaml_emitter();
  YamlSink sink(*emitter);
  schema_io::write_schema_document(schema, sink);
  if (sink.failure()) return error(*sink.failure());
  if (!emitter->good()) return error(emitter->last_error());
  return emitter->text();
}

}  // namespace quenlith
