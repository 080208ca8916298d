#pragma once
// The JSON form of a record: a writer that collects the record's stream into a JSON value.
// Kept apart from record_writer.h so that code that only writes records needs no full JSON header.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/record_writer.h"

namespace quenlith {

// Collects the stream into a JSON value.
class JsonRecordWriter final : public RecordWriter {
 public:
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

  // The finished record.
  nlohmann::json take() { return std::move(root_); }

 private:
  void put(nlohmann::json value);
  // Puts an empty array or object and makes it the one being filled.
  void open(nlohmann::json container);
  // The containers open now; each slot's value is being filled.
  nlohmann::json root_;
  std::vector<nlohmann::json*> open_;
  std::string key_;
};

// The JSON form of a record that writes itself to a RecordWriter.
template <class Write>
nlohmann::json record_json(Write&& write) {
  JsonRecordWriter writer;
  write(writer);
  return writer.take();
}

}  // namespace quenlith
