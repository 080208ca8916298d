/*
 * Builds the JSON form of a tree by turning a stream of events into one JSON value. slot() picks
 * where each value lands: the root, a new last array element, or the entry chosen by the last
 * key(). `open_` is the stack of containers being filled, so begin and end calls must pair up, and
 * inside an object each value needs its own key() first. The serialize functions own the root and
 * pass the payload to its kind's entry in the operations table.
 */
#include "ast/json.h"

#include <nlohmann/json.hpp>

#include "ast/json_writer.h"
#include "ast/kind_ops.h"
#include "ast/utf8.h"

namespace tessoran::ast {

using Json = nlohmann::json;

// ---- the builder ----------------------------------------------------------------------

Json& JsonWriter::slot() {
  if (open_.empty()) return *root_;
  Json& parent = *open_.back();
  if (parent.is_array()) {
    // Growing the array may move its elements, but no pointer in `open_` is hurt: a nested
    // container is popped before its parent gets another element.
    parent.get_ref<Json::array_t&>().emplace_back();
    return parent.get_ref<Json::array_t&>().back();
  }
  // Objects keep their entries in byte order of the keys, whatever the order
  // of writing; no record writes a key twice.
  Json* entry = keyed_;
  // Cleared so that one key() serves one value.
  keyed_ = nullptr;
  return *entry;
}

void JsonWriter::null() { slot() = nullptr; }
void JsonWriter::boolean(bool v) { slot() = v; }
void JsonWriter::number(std::uint64_t v) { slot() = v; }
void JsonWriter::number(std::int64_t v) { slot() = v; }
void JsonWriter::string(std::string_view v) { slot() = std::string(v); }

void JsonWriter::character(char32_t c) {
  std::string text;
  append_utf8(text, c);
  slot() = std::move(text);
}

void JsonWriter::begin_object() {
  // Taken before `open_` grows, so the new object lands in its parent and uses up the pending key.
  Json& s = slot();
  s = Json::object();
  open_.push_back(&s);
}

void JsonWriter::key(std::string_view k) {
  keyed_ = &(*open_.back()->get_ptr<Json::object_t*>())[std::string(k)];
}

void JsonWriter::end_object() { open_.pop_back(); }

void JsonWriter::begin_array() {
  Json& s = slot();
  s = Json::array();
  open_.push_back(&s);
}

void JsonWriter::end_array() { open_.pop_back(); }

// ---- nodes -----------------------------------------------------------------------------

void json_expression(JsonWriter& out, const Expression& e) {
  if (!e) {  // a handle that was moved from or never set has no form of its own
    out.null();
    return;
  }
  out.begin_object();
  out.key(json_name(e.kind()));
  ops_of(e.kind()).json(e.raw(), out);
  out.end_object();
}

Json serialize(const Expression& e) {
  Json root;
  JsonWriter out(root);
  json_expression(out, e);
  return root;
}

Json serialize_tagged(const Expression& e, std::string_view tag_key, std::string_view tag_value) {
  Json root;
  JsonWriter out(root);
  out.begin_object();
  out.key(tag_key);
  out.string(tag_value);
  out.key(json_name(e.kind()));
  ops_of(e.kind()).json(e.raw(), out);
  out.end_object();
  return root;
}

}  // namespace tessoran::ast
