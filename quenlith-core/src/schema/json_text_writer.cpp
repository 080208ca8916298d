// The compact and the pretty JSON text forms of a schema description, members in declaration
// order.
#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "quenlith/schema/writer.h"
#include "record_fields.h"
#include "scalar_text.h"

namespace quenlith {
namespace {

void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// Pretty mode puts every member and element on its own line, indented two spaces per level;
// empty containers stay "{}" and "[]".
class JsonTextSink final : public schema_io::ValueSink {
 public:
  JsonTextSink(std::string& out, bool pretty) : out_(out), pretty_(pretty) {}

  void begin_object() override { open('{'); }
  void key(std::string_view key) override {
    separate();
    append_json_string(out_, key);
    out_ += pretty_ ? ": " : ":";
    key_written_ = true;
  }
  void end_object() override { close('}'); }
  void begin_array() override { open('['); }
  void end_array() override { close(']'); }
  void null() override { scalar("null"); }
  void boolean(bool value) override { scalar(value ? "true" : "false"); }
  void unsigned_integer(std::uint64_t value) override { scalar(fmt::format("{}", value)); }
  void floating(double value) override {
    scalar(std::isfinite(value) ? schema_io::format_shortest_float(value) : "null");
  }
  void string(std::string_view value) override {
    before_value();
    append_json_string(out_, value);
  }

 private:
  // A value inside an array is preceded by its separator; after a key it follows directly.
  void before_value() {
    if (key_written_) {
      key_written_ = false;
    } else if (!members_.empty()) {
      separate();
    }
  }
  void separate() {
    std::size_t& count = members_.back();
    if (count++ > 0) out_ += ',';
    if (pretty_) {
      out_ += '\n';
      out_.append(2 * members_.size(), ' ');
    }
  }
  void scalar(std::string_view text) {
    before_value();
    out_ += text;
  }
  void open(char bracket) {
    before_value();
    out_ += bracket;
    members_.push_back(0);
  }
  void close(char bracket) {
    const std::size_t count = members_.back();
    members_.pop_back();
    if (pretty_ && count > 0) {
      out_ += '\n';
      out_.append(2 * members_.size(), ' ');
    }
    out_ += bracket;
  }

  std::string& out_;
  bool pretty_;
  bool key_written_ = false;
  std::vector<std::size_t> members_;  // members written so far, per open container
};

}  // namespace

void serialize_schema_definition_json(const SchemaDefinition& schema, std::string& out) {
  JsonTextSink sink(out, false);
  schema_io::write_schema_document(schema, sink);
}

std::string write_schema_pretty_json(const SchemaDefinition& schema) {
  std::string out;
  JsonTextSink sink(out, true);
  schema_io::write_schema_document(schema, sink);
  return out;
}

}  // namespace quenlith
