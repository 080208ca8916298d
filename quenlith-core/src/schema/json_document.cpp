// JSON text to the neutral document tree, through the JSON reader's event interface: the
// reader itself does not recurse, and the depth is checked as containers open.
#include <fmt/format.h>

#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "document.h"

namespace quenlith::schema_io {
namespace {

// The reader's syntax errors quote the token they stopped in ("; last read: '...'"), which may be
// a whole string of the document: as long as the text, or a secret in a file read as a schema.
// The message keeps its position and reason, and what the reader expected, and drops the quote.
void drop_last_read(std::string& message) {
  constexpr std::string_view kLastRead = "; last read: '";
  const std::size_t from = message.find(kLastRead);
  if (from == std::string::npos) return;
  // The names of what the reader may have expected instead, as it writes them.
  constexpr std::string_view kExpected[] = {"string literal",         "':'", "end of input",
                                            "'[', '{', or a literal", "']'", "'}'"};
  std::size_t kept = 0;  // the bytes of "; expected ..." at the end
  for (const std::string_view name : kExpected) {
    const std::string suffix = fmt::format("'; expected {}", name);
    if (message.size() >= from + kLastRead.size() + suffix.size() && message.ends_with(suffix))
      kept = suffix.size() - 1;
  }
  message.erase(from, message.size() - from - kept);
}

// A character iterator that publishes how far the reader has got, so that nodes can record
// where in the text they ended.
class TrackingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackingIterator(const char* at, const char** reached) : at_(at), reached_(reached) {}
  reference operator*() const { return *at_; }
  TrackingIterator& operator++() {
    *reached_ = ++at_;
    return *this;
  }
  TrackingIterator operator++(int) {
    TrackingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackingIterator& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** reached_;
};

class JsonTreeBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonTreeBuilder(const char* begin, const char** reached) : begin_(begin), reached_(reached) {}

  bool null() override { return add(DocNode{}); }
  bool boolean(bool value) override {
    DocNode node;
    node.kind = DocNode::Kind::boolean;
    node.boolean = value;
    return add(std::move(node));
  }
  bool number_integer(number_integer_t value) override {
    DocNode node;
    node.kind = DocNode::Kind::integer;
    node.integer = value;
    return add(std::move(node));
  }
  bool number_unsigned(number_unsigned_t value) override {
    DocNode node;
    node.kind = DocNode::Kind::unsigned_integer;
    node.unsigned_integer = value;
    return add(std::move(node));
  }
  bool number_float(number_float_t value, const string_t&) override {
    DocNode node;
    node.kind = DocNode::Kind::floating;
    node.floating = value;
    return add(std::move(node));
  }
  bool string(string_t& value) override {
    DocNode node;
    node.kind = DocNode::Kind::string;
    node.text = std::move(value);
    return add(std::move(node));
  }
  bool binary(binary_t&) override { return add(DocNode{}); }
  bool start_object(std::size_t) override { return open(DocNode::Kind::mapping); }
  bool key(string_t& key) override {
    open_.back().keys.push_back(std::move(key));
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(DocNode::Kind::sequence); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& failure) override {
    std::string_view message = failure.what();
    // Drop the reader's "[json.exception.parse_error.NNN] " tag; the message has the position.
    if (const auto tag_end = message.find("] ");
        !message.empty() && message[0] == '[' && tag_end != std::string_view::npos) {
      message.remove_prefix(tag_end + 2);
    }
    error_ = std::string(message);
    drop_last_read(*error_);
    return false;
  }

  std::optional<DocNode>& root() { return root_; }
  std::optional<std::string>& error() { return error_; }

 private:
  std::size_t offset() const { return static_cast<std::size_t>(*reached_ - begin_); }

  bool add(DocNode node) {
    node.offset = offset();
    if (open_.empty()) {
      root_ = std::move(node);
    } else {
      open_.back().items.push_back(std::move(node));
    }
    return true;
  }

  bool open(DocNode::Kind kind) {
    if (open_.size() >= kMaxDocumentDepth) {
      error_ = fmt::format("nesting deeper than {} levels", kMaxDocumentDepth);
      return false;
    }
    DocNode node;
    node.kind = kind;
    open_.push_back(std::move(node));
    return true;
  }

  bool close() {
    DocNode node = std::move(open_.back());
    open_.pop_back();
    return add(std::move(node));
  }

  const char* begin_;
  const char** reached_;
  std::vector<DocNode> open_;
  std::optional<DocNode> root_;
  std::optional<std::string> error_;
};

}  // namespace

Result<Document> parse_json_document(std::string_view text) {
  const char* reached = text.data();
  JsonTreeBuilder builder(text.data(), &reached);
  const bool parsed =
      nlohmann::json::sax_parse(TrackingIterator(text.data(), &reached),
                                TrackingIterator(text.data() + text.size(), &reached), &builder);
  if (builder.error()) {
    std::string message = std::move(*builder.error());
    if (message.find(" at line ") == std::string::npos &&
        message.find("line ") == std::string::npos) {
      message += position_suffix(text, static_cast<std::size_t>(reached - text.data()));
    }
    return error(std::move(message));
  }
  if (!parsed || !builder.root())
    return error("EOF while parsing a value" + position_suffix(text, text.size()));
  return Document{std::move(*builder.root()), DocFlavor::json};
}

}  // namespace quenlith::schema_io
