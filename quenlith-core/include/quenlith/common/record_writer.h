#pragma once
// A result record written as a stream of values, so that one description of a record gives both
// its JSON form and any other form (the add-on builds JavaScript values from the same stream
// without a JSON value in between).
//
// A record is one value: a scalar, an array (begin_array, its elements, end_array) or an object
// (begin_object, then key and value pairs, end_object). Key texts must stay valid until their
// object ends. Writers decide the order in which an object's keys appear: JSON objects and the
// add-on's objects both list them in ascending byte order, whatever order they were written in.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/text_list.h"

namespace quenlith {

class RecordWriter {
 public:
  virtual ~RecordWriter() = default;

  virtual void null() = 0;
  virtual void boolean(bool value) = 0;
  virtual void integer(std::int64_t value) = 0;
  virtual void unsigned_integer(std::uint64_t value) = 0;
  virtual void number(double value) = 0;
  virtual void text(std::string_view value) = 0;

  virtual void begin_array(std::size_t size) = 0;
  virtual void end_array() = 0;
  virtual void begin_object() = 0;
  virtual void key(std::string_view name) = 0;
  virtual void end_object() = 0;

  // Shorthands for the common fields.
  void field(std::string_view name, std::string_view value) {
    key(name);
    text(value);
  }
  void field(std::string_view name, const char* value) { field(name, std::string_view(value)); }
  void field(std::string_view name, const std::string& value) {
    field(name, std::string_view(value));
  }
  void field(std::string_view name, bool value) {
    key(name);
    boolean(value);
  }
  void field(std::string_view name, std::uint64_t value) {
    key(name);
    unsigned_integer(value);
  }
  void field(std::string_view name, double value) {
    key(name);
    number(value);
  }
  // A writer may keep a long list's texts in fewer, larger values.
  virtual void text_list(const TextList& texts) { text_list<TextList>(texts); }
  // Any sized range of texts (strings, views).
  template <class Texts>
  void text_list(const Texts& texts) {
    begin_array(texts.size());
    for (std::string_view text : texts) this->text(text);
    end_array();
  }
};

// Writes a JSON value as the same stream; keys in the value's own (ascending) order.
void write_json(RecordWriter& writer, const nlohmann::json& value);

}  // namespace quenlith
