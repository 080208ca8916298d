/*
 * Implements the YAML reader and emitter of the on-demand table with yaml-cpp. The reader presents
 * the caller's text as a stream, parses one document per call and turns yaml-cpp exceptions into
 * error values. The emitter passes each call straight to a `YAML::Emitter`, so the caller has to
 * issue begin, key, value and end calls in document order.
 */
#include "yaml_engine.h"

#include <yaml-cpp/emitter.h>
#include <yaml-cpp/emittermanip.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/null.h>
#include <yaml-cpp/parser.h>

#include <istream>
#include <streambuf>

namespace quenlith::on_demand {
namespace {

// Serves the text in place, without a copy, so the text must outlive the reader. The const_cast is
// there because setg takes `char*`; no write area is set.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

class CppYamlReader final : public YamlReader {
 public:
  explicit CppYamlReader(std::string_view text) : buffer_(text), stream_(&buffer_) {}

  std::optional<YamlReadError> next_document(YAML::EventHandler& handler, bool& found) override {
    found = false;
    try {
      // Created inside the try, so that a failure while loading the stream is reported too, and
      // kept, so that the next call goes on after the last document.
      if (!parser_) parser_.emplace(stream_);
      found = parser_->HandleNextDocument(handler);
    } catch (const YAML::Exception& failure) {
      // A null mark carries no usable line or column, so the error leaves with `positioned` false.
      if (failure.mark.is_null()) return YamlReadError{failure.msg};
      return YamlReadError{failure.msg, true, failure.mark.line, failure.mark.column};
    }
    return std::nullopt;
  }

 private:
  // The order of these members matters: the stream holds the buffer's address and the parser reads
  // the stream, so each is built after what it uses and destroyed before it.
  TextBuffer buffer_;
  std::istream stream_;
  std::optional<YAML::Parser> parser_;
};

class CppYamlEmitter final : public YamlEmitter {
 public:
  CppYamlEmitter() { emitter_.SetNullFormat(YAML::LowerNull); }

  void begin_map() override { emitter_ << YAML::BeginMap; }
  void end_map() override { emitter_ << YAML::EndMap; }
  void begin_seq() override { emitter_ << YAML::BeginSeq; }
  void end_seq() override { emitter_ << YAML::EndSeq; }
  void key() override { emitter_ << YAML::Key; }
  void value() override { emitter_ << YAML::Value; }
  void null() override { emitter_ << YAML::Null; }
  void boolean(bool value) override { emitter_ << value; }
  void unsigned_integer(std::uint64_t value) override { emitter_ << value; }
  void scalar(std::string_view text, bool double_quoted) override {
    // The manipulator holds for the next scalar only, so it is sent again each time.
    if (double_quoted) emitter_ << YAML::DoubleQuoted;
    emitter_ << std::string(text);
  }
  bool good() const override { return emitter_.good(); }
  std::string last_error() const override { return emitter_.GetLastError(); }
  std::string text() const override { return std::string(emitter_.c_str(), emitter_.size()); }

 private:
  YAML::Emitter emitter_;
};

std::unique_ptr<YamlReader> new_reader(std::string_view text) {
  return std::make_unique<CppYamlReader>(text);
}

std::unique_ptr<YamlEmitter> new_emitter() { return std::make_unique<CppYamlEmitter>(); }

}  // namespace

void add_yaml_engine(Library& library) {
  library.yaml_reader = new_reader;
  library.yaml_emitter = new_emitter;
}

}  // namespace quenlith::on_demand
