/*
 * Translates between JSON values and the calls of a `RecordWriter`. `write_json` walks a value and
 * issues the calls; `JsonRecordWriter` receives such calls and builds a value in `root_`. It keeps
 * the containers still open in `open_`, innermost last, and the pending member name in `key_`. Its
 * calls must be balanced, with a key before each object member.
 */
#include "quenlith/common/record_writer.h"

#include <nlohmann/json.hpp>

#include "quenlith/common/json_record_writer.h"

namespace quenlith {

namespace {

using Json = nlohmann::json;

// Writes a scalar, or opens a container and returns it for its members to follow.
const Json* write_or_open(RecordWriter& writer, const Json& value) {
  using Type = Json::value_t;
  switch (value.type()) {
    case Type::boolean: writer.boolean(value.get<bool>()); return nullptr;
    // Kept apart from the signed case, since values above the int64 maximum would not survive
    // integer().
    case Type::number_unsigned: writer.unsigned_integer(value.get<std::uint64_t>()); return nullptr;
    case Type::number_integer: writer.integer(value.get<std::int64_t>()); return nullptr;
    case Type::number_float: writer.number(value.get<double>()); return nullptr;
    case Type::string: writer.text(value.get_ref<const std::string&>()); return nullptr;
    case Type::array: writer.begin_array(value.size()); return &value;
    case Type::object: writer.begin_object(); return &value;
    default:  // null, and the kinds no result record holds
      writer.null();
      return nullptr;
  }
}

}  // namespace

// With an explicit stack: a result may nest as deeply as the query it describes, and this runs on
// threads of any stack size.
void write_json(RecordWriter& writer, const Json& value) {
  // A container being written; `next` is its first member not yet handed to the writer.
  struct Open {
    const Json* container;
    Json::const_iterator next;
  };
  std::vector<Open> open;
  if (const Json* container = write_or_open(writer, value))
    open.push_back({container, container->cbegin()});
  // The value {"a": [true]} gives begin_object, key a, begin_array(1), boolean, end_array,
  // end_object.
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      if (top.container->is_array()) {
        writer.end_array();
      } else {
        writer.end_object();
      }
      open.pop_back();
      continue;
    }
    // Advanced before the push_back below, which may reallocate `open` and leave `top` dangling.
    const auto member = top.next++;
    if (top.container->is_object()) writer.key(member.key());
    if (const Json* container = write_or_open(writer, *member))
      open.push_back({container, container->cbegin()});
  }
}

// The value becomes the root, the next array element, or the member named by `key_`; a repeated
// name overwrites the earlier member.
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

// Stores the container first and then points at the stored element, not at the argument. The
// pointers in `open_` stay valid because only the innermost container grows while others enclose
// it.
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
// Members of a nested object may overwrite the name, as `open` has used it by then.
void JsonRecordWriter::key(std::string_view name) { key_.assign(name); }

}  // namespace quenlith
