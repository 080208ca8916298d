#pragma once
// Result records built straight into JavaScript values, on the JavaScript thread of the call.
// Every export's result goes through here, with one set of rules: an object's keys appear in
// ascending byte order and are own data properties (a key such as "__proto__" stays a plain
// field); unsigned integers of 2^63 or more become decimal strings; other integers become numbers
// (beyond 2^53 the nearest one); non-finite doubles become null; texts are read as UTF-8, with
// invalid bytes replaced by U+FFFD.
#include <node_api.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "binding_error.h"
#include "object_shapes.h"
#include "promise_outcome.h"
#include "property_keys.h"
#include "quenlith/common/record_writer.h"
#include "record_room.h"

namespace quenlith::binding {

class JsRecordWriter final : public RecordWriter {
 public:
  explicit JsRecordWriter(napi_env env);
  ~JsRecordWriter();
  JsRecordWriter(const JsRecordWriter&) = delete;
  JsRecordWriter& operator=(const JsRecordWriter&) = delete;

  // Makes the text at exactly `text`'s bytes (the same address and size, as a record hands back
  // a string it holds) come out as `value`, a JavaScript string the caller already has with the
  // same characters, instead of a copy: the SQL text of a call comes back in its result.
  void reuse_string(std::string_view text, napi_value value) {
    reused_text_ = text;
    reused_value_ = value;
  }

  void null() override;
  void boolean(bool value) override;
  void integer(std::int64_t value) override;
  void unsigned_integer(std::uint64_t value) override;
  void number(double value) override;
  void text(std::string_view value) override;
  void begin_array(std::size_t size) override;
  void end_array() override;
  void begin_object() override;
  void key(std::string_view name) override;
  void end_object() override;
  using RecordWriter::text_list;
  // A long list's ASCII runs as slices of one string each (text_slices.h).
  void text_list(const TextList& texts) override;

  // The finished value, or the first Node-API failure met while building it.
  BindingResult<napi_value> take();

 private:
  using Open = RecordRoom::Open;
  using Property = RecordRoom::Property;

  bool check(napi_status status, const char* what);
  void put(napi_value value);
  void open(napi_value container, bool is_array);
  // The object of the fields from `first` on, sorted by key.
  napi_value make_object(std::vector<Property>::iterator first);
  std::string_view key_at(const Property& property) const {
    return {room_->keys.data() + property.key_offset, property.key_size};
  }

  napi_env env_;
  PropertyKeys* property_keys_ = nullptr;  // the environment's, where it has loaded the module
  ObjectShapes* object_shapes_ = nullptr;  // likewise
  napi_ref substring_ = nullptr;           // likewise
  napi_value root_ = nullptr;
  std::optional<BindingError> failure_;
  // The environment's room when no other writer holds it, else one of the writer's own.
  RecordRoom own_room_;
  RecordRoom* room_ = &own_room_;
  bool* room_taken_ = nullptr;  // the environment's flag, while this writer holds its room
  std::size_t key_offset_ = 0;
  std::size_t key_size_ = 0;
  std::string_view reused_text_;
  napi_value reused_value_ = nullptr;
};

// A Promise task's result record as a JavaScript value.
BindingResult<napi_value> result_record_to_js(napi_env env, const ResultRecord& record);

}  // namespace quenlith::binding
