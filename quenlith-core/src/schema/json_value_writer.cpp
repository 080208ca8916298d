// The JSON value form of a schema description; its objects order their keys by byte value.
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "quenlith/schema/writer.h"
#include "record_fields.h"

namespace quenlith {
namespace {

// Open containers sit on a stack, and a scalar or a closed container goes into the innermost one,
// or becomes the result when none is open. Begin and end calls must pair up, and each object
// member needs its key first.
class JsonValueSink final : public schema_io::ValueSink {
 public:
  // The key is saved with the container because keys written inside it overwrite pending_key_. For
  // {"a":{"b":1}} the inner object keeps "a" while pending_key_ moves on to "b".
  void begin_object() override { open_.push_back({nlohmann::json::object(), pending_key_}); }
  void key(std::string_view key) override { pending_key_ = std::string(key); }
  void end_object() override { close(); }
  void begin_array() override { open_.push_back({nlohmann::json::array(), pending_key_}); }
  void end_array() override { close(); }
  void null() override { add(nullptr); }
  void boolean(bool value) override { add(value); }
  void unsigned_integer(std::uint64_t value) override { add(value); }
  void floating(double value) override {
    // JSON has no form for NaN or the infinities, so they become null.
    add(std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr));
  }
  void string(std::string_view value) override { add(std::string(value)); }

  // Moves the result out, so call it once, after the outermost value is complete.
  nlohmann::json take() { return std::move(result_); }

 private:
  struct Open {
    nlohmann::json value;
    std::string key;  // the key the container is stored under in its parent object
  };

  void add(nlohmann::json value) { store(std::move(value), pending_key_); }

  void store(nlohmann::json value, const std::string& key) {
    if (open_.empty()) {
      result_ = std::move(value);
    } else if (open_.back().value.is_array()) {
      open_.back().value.push_back(std::move(value));
    } else {
      open_.back().value[key] = std::move(value);
    }
  }

  void close() {
    // Popping comes before storing, so that store() finds the parent, not the container itself, on
    // top.
    Open done = std::move(open_.back());
    open_.pop_back();
    store(std::move(done.value), done.key);
  }

  std::vector<Open> open_;
  std::string pending_key_;
  nlohmann::json result_;
};

}  // namespace

nlohmann::json write_schema_json_value(const SchemaDefinition& schema) {
  JsonValueSink sink;
  schema_io::write_schema_document(schema, sink);
  return sink.take();
}

}  // namespace quenlith
