#pragma once
// The libraries that only some calls need, the regular expression engine and the YAML reader and
// writer, are linked into a shared object of their own (quenlith-core/on_demand/), loaded on the
// first call that needs one: loading the add-on then maps neither. This is the table of entry
// points that object hands back; both sides are built from this header by the same build.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <yaml-cpp/eventhandler.h>

#include "quenlith/common/regex.h"

namespace quenlith::on_demand {

// An error the YAML reader reports, with its position when it has one (counted from 0).
struct YamlReadError {
  std::string message;
  bool positioned = false;
  int line = 0;
  int column = 0;
};

// Reads one YAML text document by document.
class YamlReader {
 public:
  virtual ~YamlReader() = default;
  // Reports the next document's events to `handler`; false when no document is left. Exceptions
  // the handler raises pass through.
  virtual std::optional<YamlReadError> next_document(YAML::EventHandler& handler, bool& found) = 0;
};

// Writes YAML in block style, nulls as `null`.
class YamlEmitter {
 public:
  virtual ~YamlEmitter() = default;
  virtual void begin_map() = 0;
  virtual void end_map() = 0;
  virtual void begin_seq() = 0;
  virtual void end_seq() = 0;
  // Announce the key and then the value of a mapping entry.
  virtual void key() = 0;
  virtual void value() = 0;
  virtual void null() = 0;
  virtual void boolean(bool value) = 0;
  virtual void unsigned_integer(std::uint64_t value) = 0;
  virtual void scalar(std::string_view text, bool double_quoted) = 0;
  virtual bool good() const = 0;
  virtual std::string last_error() const = 0;
  virtual std::string text() const = 0;
};

struct Library {
  // Regular expressions (quenlith/common/regex.h); a compiled expression or set is an opaque
  // handle. `max_memory`: bytes for the automata, 0 for the engine's default.
  void* (*regex_compile)(std::string_view pattern, std::int64_t max_memory);
  void (*regex_free)(void* regex);
  bool (*regex_ok)(const void* regex);
  std::string (*regex_error)(const void* regex);
  int (*regex_group_count)(const void* regex);
  int (*regex_named_group)(const void* regex, std::string_view name);  // 0 when none
  // A match in text[from, to), anchored at both ends or not; `groups` receives the whole match
  // and the first groups (a group that took no part has a null data pointer).
  bool (*regex_match)(const void* regex, std::string_view text, std::size_t from, std::size_t to,
                      bool whole, std::string_view* groups, int count);
  void* (*set_new)(std::int64_t max_memory);
  void (*set_free)(void* set);
  int (*set_add)(void* set, std::string_view pattern);  // the member's index, or -1
  bool (*set_compile)(void* set);
  RegexSet::Outcome (*set_match)(const void* set, std::string_view text, std::vector<int>& members);
  // YAML.
  std::unique_ptr<YamlReader> (*yaml_reader)(std::string_view text);
  std::unique_ptr<YamlEmitter> (*yaml_emitter)();
};

// The loaded library, or nothing with the reason in `failure`; loaded once per process.
const Library* library(std::string* failure = nullptr);

}  // namespace quenlith::on_demand

// The entry point of the shared object. An executable that links the library's code in place of
// loading it defines the entry itself.
extern "C" const quenlith::on_demand::Library* quenlith_on_demand_library();
