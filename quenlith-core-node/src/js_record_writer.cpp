/*
 * Builds JavaScript values directly from a sequence of begin, key, value and end calls. Each
 * finished value goes through put, which makes it the root, an array element or a pending property
 * of the innermost open container. Arrays exist from their start, while an object is made only at
 * its end, from the pending properties gathered since it was opened. Inside an object, key must
 * come before each value. The first failure is kept, later values are dropped, and take returns
 * either that failure or the root.
 */
#include "js_record_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "env_state.h"
#include "memory_reserve.h"
#include "text_slices.h"

namespace quenlith::binding {
namespace {

// Runs from here up are sliced: a string this long is made outside the young generation, and a
// run below it holds few texts.
constexpr std::size_t kSlicedRunBytes = std::size_t{128} << 10;

}  // namespace

JsRecordWriter::JsRecordWriter(napi_env env) : env_(env) {
  make_room_for_js_result();
  if (auto state = env_state(env)) {
    property_keys_ = &(*state)->property_keys;
    object_shapes_ = &(*state)->object_shapes;
    substring_ = (*state)->substring;
    // The environment's buffers serve one writer at a time. A second writer made while the first
    // is alive uses its own, since sharing would mix its open containers with those of the first.
    if (!(*state)->record_room_taken) {
      room_ = &(*state)->record_room;
      room_taken_ = &(*state)->record_room_taken;
      *room_taken_ = true;
      return;
    }
  }
  own_room_.reserve();
}

JsRecordWriter::~JsRecordWriter() {
  // A null flag pointer means the writer never borrowed the shared buffers. Otherwise they are
  // emptied before being marked free for the next writer.
  if (room_taken_ == nullptr) return;
  room_->clear();
  *room_taken_ = false;
}

bool JsRecordWriter::check(napi_status status, const char* what) {
  if (status == napi_ok) return true;
  // Only the first failure is kept, so a later one cannot hide the cause.
  if (!failure_) failure_ = BindingError{status, what};
  return false;
}

void JsRecordWriter::put(napi_value value) {
  if (failure_) return;
  if (room_->open.empty()) {
    root_ = value;
    return;
  }
  Open& parent = room_->open.back();
  if (parent.is_array) {
    if (!check(napi_set_element(env_, parent.container, parent.next_index, value),
               "Failed to set an array element"))
      return;
    ++parent.next_index;
    return;
  }
  // The key is stored as an offset and a size because the key buffer may move in memory as it
  // grows.
  room_->properties.push_back({key_offset_, key_size_, value});
}

void JsRecordWriter::null() {
  napi_value value = nullptr;
  if (check(napi_get_null(env_, &value), "Failed to get null")) put(value);
}

void JsRecordWriter::boolean(bool flag) {
  napi_value value = nullptr;
  if (check(napi_get_boolean(env_, flag, &value), "Failed to create a boolean")) put(value);
}

// A JavaScript number is a double, so integers beyond 2^53 in magnitude may be rounded.
void JsRecordWriter::integer(std::int64_t number) {
  napi_value value = nullptr;
  if (check(napi_create_int64(env_, number, &value), "Failed to create a number")) put(value);
}

void JsRecordWriter::unsigned_integer(std::uint64_t number) {
  // Values above the signed 64-bit maximum become decimal text: 9223372036854775807 is still
  // written as a number, but 9223372036854775808 becomes a string.
  if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    text(std::to_string(number));
    return;
  }
  integer(static_cast<std::int64_t>(number));
}

void JsRecordWriter::number(double number) {
  // NaN and the infinities become null, as JSON has no form for them.
  if (!std::isfinite(number)) {
    null();
    return;
  }
  napi_value value = nullptr;
  if (check(napi_create_double(env_, number, &value), "Failed to create a number")) put(value);
}

void JsRecordWriter::text(std::string_view text) {
  // Compares the address and length, not the characters, so only the very string registered for
  // reuse matches; an equal copy elsewhere is made anew.
  if (reused_value_ != nullptr && text.data() == reused_text_.data() &&
      text.size() == reused_text_.size()) {
    put(reused_value_);
    return;
  }
  napi_value value = nullptr;
  make_room_for_js_text(text.size());
  // ASCII bytes are their own characters: copied as they are, with no UTF-8 decoding.
  const napi_status status = is_ascii(text)
                                 ? napi_create_string_latin1(env_, text.data(), text.size(), &value)
                                 : napi_create_string_utf8(env_, text.data(), text.size(), &value);
  if (check(status, "Failed to create a JavaScript string")) put(value);
}

void JsRecordWriter::text_list(const TextList& texts) {
  begin_array(texts.size());
  napi_value substring = nullptr;  // fetched for the first run long enough to slice
  auto text = texts.begin();
  for (std::size_t r = 0; r < texts.run_count(); ++r) {
    const TextList::Run run = texts.run(r);
    napi_value whole = nullptr;
    // A failed fetch of the substring function is not an error: the texts are then made one by
    // one.
    if (substring == nullptr && substring_ != nullptr && run.bytes.size() >= kSlicedRunBytes &&
        napi_get_reference_value(env_, substring_, &substring) != napi_ok)
      substring = nullptr;
    // Slicing needs ASCII because the offsets count bytes while JavaScript counts UTF-16 units.
    // One "é" takes two bytes but one unit, which would shift each later slice.
    if (substring != nullptr && run.bytes.size() >= kSlicedRunBytes && is_ascii(run.bytes)) {
      make_room_for_js_text(run.bytes.size());
      check(napi_create_string_latin1(env_, run.bytes.data(), run.bytes.size(), &whole),
            "Failed to create a JavaScript string");
    }
    for (std::size_t i = 0; i < run.texts && !failure_; ++i, ++text) {
      if (whole == nullptr) {
        this->text(*text);
        continue;
      }
      // A text of 5 bytes that begins 12 bytes into the run becomes the slice from 12 to 17.
      const std::size_t start = static_cast<std::size_t>(text->data() - run.bytes.data());
      napi_value slice = nullptr;
      if (check(slice_text(env_, substring, whole, start, start + text->size(), &slice),
                "Failed to create a JavaScript string"))
        put(slice);
    }
  }
  end_array();
}

void JsRecordWriter::open(napi_value container, bool is_array) {
  // An array joins its parent before it is pushed; afterwards put would add it to itself. An
  // object has no value yet and joins in end_object.
  if (is_array) put(container);
  // Records where this container's properties and keys begin, and the key it will have in its
  // parent, which nested keys overwrite.
  room_->open.push_back({container, is_array, 0, room_->properties.size(), room_->keys.size(),
                         key_offset_, key_size_});
}

void JsRecordWriter::begin_array(std::size_t size) {
  napi_value array = nullptr;
  check(napi_create_array_with_length(env_, size, &array), "Failed to create a JavaScript array");
  open(array, true);
}

void JsRecordWriter::end_array() { room_->open.pop_back(); }

void JsRecordWriter::begin_object() { open(nullptr, false); }

void JsRecordWriter::key(std::string_view name) {
  key_offset_ = room_->keys.size();
  key_size_ = name.size();
  room_->keys.append(name);
  // The closing zero lets a key serve as a C string and is not counted in its size. After "id" and
  // "name" the offsets are 0 and 3 and the buffer holds 8 bytes.
  room_->keys.push_back('\0');
}

void JsRecordWriter::end_object() {
  const Open object = room_->open.back();
  room_->open.pop_back();
  const auto first = room_->properties.begin() + static_cast<std::ptrdiff_t>(object.first_property);
  napi_value made = failure_ ? nullptr : make_object(first);
  // Cuts both buffers back to the parent's state, even after a failure. This must follow
  // make_object, which still reads them. With 2 parent properties and 3 nested ones, 5 shrink to
  // 2, and put then adds the new object as the third.
  room_->properties.erase(first, room_->properties.end());
  room_->keys.resize(object.first_key_byte);
  if (made == nullptr) return;
  key_offset_ = object.key_offset;
  key_size_ = object.key_size;
  put(made);
}

// All fields at once, in key order, as own data properties: through the function for the
// object's shape where there is one, else defined on a new object.
napi_value JsRecordWriter::make_object(std::vector<Property>::iterator first) {
  // Insertion sort: objects are small, and fields mostly come in key order already.
  for (auto next = first + 1; next < room_->properties.end(); ++next) {
    // The strict comparison leaves equal keys in the order they were written.
    for (auto at = next; at != first && key_at(*at) < key_at(*(at - 1)); --at)
      std::iter_swap(at, at - 1);
  }
  napi_value object = nullptr;
  if (object_shapes_ != nullptr && first != room_->properties.end()) {
    room_->shape_keys.clear();
    room_->shape_values.clear();
    for (auto property = first; property != room_->properties.end(); ++property) {
      room_->shape_keys.push_back(key_at(*property));
      room_->shape_values.push_back(property->value);
    }
    // The values are passed in the same sorted order as the keys that chose the function. Without
    // a function, the code below defines the fields instead.
    if (napi_value factory = object_shapes_->factory(env_, room_->shape_keys)) {
      napi_value receiver = nullptr;
      if (check(napi_get_undefined(env_, &receiver), "Failed to get undefined") &&
          check(napi_call_function(env_, receiver, factory, room_->shape_values.size(),
                                   room_->shape_values.data(), &object),
                "Failed to create a JavaScript object"))
        return object;
      return nullptr;
    }
  }
  if (!check(napi_create_object(env_, &object), "Failed to create a JavaScript object"))
    return nullptr;
  if (first == room_->properties.end()) return object;
  room_->descriptors.clear();
  for (auto property = first; property != room_->properties.end(); ++property) {
    napi_property_descriptor& descriptor = room_->descriptors.emplace_back(
        napi_property_descriptor{nullptr, nullptr, nullptr, nullptr, nullptr, property->value,
                                 napi_default_jsproperty, nullptr});
    const std::string_view key = key_at(*property);
    if (property_keys_ != nullptr) descriptor.name = property_keys_->get(env_, key);
    if (descriptor.name != nullptr) continue;
    // A C string ends at its first zero byte, so a key containing one would be cut short; it is
    // made as a JavaScript string with an explicit length.
    if (key.find('\0') == std::string_view::npos) {
      descriptor.utf8name = key.data();
    } else if (!check(napi_create_string_utf8(env_, key.data(), key.size(), &descriptor.name),
                      "Failed to create a property key")) {
      return nullptr;
    }
  }
  if (!check(napi_define_properties(env_, object, room_->descriptors.size(),
                                    room_->descriptors.data()),
             "Failed to set the fields of a JavaScript object"))
    return nullptr;
  return object;
}

BindingResult<napi_value> JsRecordWriter::take() {
  if (failure_) return std::unexpected(std::move(*failure_));
  return root_;
}

// Writes a stored task result as JavaScript values. It must run on the JavaScript thread, since it
// makes Node-API calls.
BindingResult<napi_value> result_record_to_js(napi_env env, const ResultRecord& record) {
  JsRecordWriter writer(env);
  record.write(writer);
  return writer.take();
}

}  // namespace quenlith::binding
