#include "quenlith/common/record_writer.h"

namespace quenlith {

void write_json(RecordWriter& writer, const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::boolean: writer.boolean(value.get<bool>()); return;
    case Type::number_unsigned: writer.unsigned_integer(value.get<std::uint64_t>()); return;
    case Type::number_integer: writer.integer(value.get<std::int64_t>()); return;
    case Type::number_float: writer.number(value.get<double>()); return;
    case Type::string: writer.text(value.get_ref<const std::string&>()); return;
    case Type::array:
      writer.begin_array(value.size());
      for (const auto& element : value) write_json(writer, element);
      writer.end_array();
      return;
    case Type::object:
      writer.begin_object();
      for (const auto& [name, field] : value.items()) {
        writer.key(name);
        write_json(writer, field);
      }
      writer.end_object();
      return;
    default:  // null, and the kinds no result record holds
      writer.null();
      return;
  }
}

void JsonRecordWriter::put(nlohmann::json value) {
  if (open_.empty()) {
    root_ = std::move(value);
  } else if (open_.back()->is_array()) {
    open_.back()->push_back(std::move(value));
  } else {
    (*open_.back())[key_] = std::move(value);
  }
}

void JsonRecordWriter::null() { put(nullptr); }
void JsonRecordWriter::boolean(bool value) { put(value); }
void JsonRecordWriter::integer(std::int64_t value) { put(value); }
void JsonRecordWriter::unsigned_integer(std::uint64_t value) { put(value); }
void JsonRecordWriter::number(double value) { put(value); }
void JsonRecordWriter::text(std::string_view value) { put(std::string(value)); }

void JsonRecordWriter::open(nlohmann::json container) {
  put(std::move(container));
  nlohmann::json* parent = open_.empty() ? nullptr : open_.back();
  open_.push_back(parent == nullptr    ? &root_
                  : parent->is_array() ? &parent->back()
                                       : &(*parent)[key_]);
}

void JsonRecordWriter::begin_array(std::size_t size) {
  nlohmann::json array = nlohmann::json::array();
  array.get_ref<nlohmann::json::array_t&>().reserve(size);
  open(std::move(array));
}

void JsonRecordWriter::begin_object() { open(nlohmann::json::object()); }

void JsonRecordWriter::end_array() { open_.pop_back(); }
void JsonRecordWriter::end_object() { open_.pop_back(); }
void JsonRecordWriter::key(std::string_view name) { key_.assign(name); }

}  // namespace quenlith
