// The one builder the tree's JSON form is written through: a stream of events
// (values, object keys, nesting) that builds one JSON value. Kept out of line
// so that the record writers do not instantiate the JSON library's templates.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace tessoran::ast {

class JsonWriter {
 public:
  // Writes into `root`, which the first value replaces.
  explicit JsonWriter(nlohmann::json& root) : root_(&root) {}

  void null();
  void boolean(bool v);
  void number(std::uint64_t v);
  void number(std::int64_t v);
  void string(std::string_view v);
  void character(char32_t c);  // a string of that one character

  void begin_object();
  void key(std::string_view k);  // names the next value of the current object
  void end_object();
  void begin_array();
  void end_array();

 private:
  nlohmann::json& slot();  // where the next value goes

  nlohmann::json* root_;
  std::vector<nlohmann::json*> open_;  // objects and arrays being filled
  nlohmann::json* keyed_ = nullptr;    // the entry named by the last key()
};

}  // namespace tessoran::ast
