// YAML text to the neutral document tree, through the YAML reader's event interface. The depth
// is checked as containers open, so the reader's own recursion stays shallow; aliases are
// expanded under a node budget so that nested aliases cannot blow up memory, and under the same
// depth limit: an alias inserts its anchor's whole subtree, as deep as that is, at its place.
#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/mark.h>
#include <new>

#include <map>
#include <optional>

#include "common/on_demand.h"
#include "document.h"
#include "quenlith/common/utf8.h"
#include "scalar_text.h"

namespace quenlith::schema_io {
namespace {

constexpr std::size_t kMinNodeBudget = 1'000'000;

// Raised from inside the event handler to stop the reader.
struct Refusal {
  std::string message;
  std::size_t offset;
};

// The document was valid UTF-8, so a byte that is not comes from an escape the reader decodes to
// one byte ("\N" gives 0x85, "\_" gives 0xA0): it stands for the code point of that value.
std::string utf8_from_escapes(const std::string& value) {
  std::optional<std::size_t> bad = find_invalid_utf8(value);
  if (!bad) return value;
  std::string out;
  std::size_t done = 0;
  while (bad) {
    const std::size_t at = done + *bad;
    out.append(value, done, at - done);
    const auto byte = static_cast<unsigned char>(value[at]);
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
    done = at + 1;
    bad = find_invalid_utf8(std::string_view(value).substr(done));
  }
  out.append(value, done);
  return out;
}

class YamlTreeBuilder final : public YAML::EventHandler {
 public:
  YamlTreeBuilder(std::string_view text)
      : text_(text), node_budget_(std::max(kMinNodeBudget, text.size() * 4)) {}

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}

  // The reader reports an empty value and a written null alike. A null spelling at the event's
  // position is the value itself, unless the value slot was empty and the spelling is the next
  // mapping key ("a:" followed by a line "null: 1").
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    DocNode node;
    node.offset = static_cast<std::size_t>(mark.pos);
    const std::string_view spelled = null_spelling_at(text_, node.offset);
    const bool key_slot = !open_.empty() && open_.back().node.kind == DocNode::Kind::mapping &&
                          open_.back().expecting_key;
    if (!spelled.empty() && (key_slot || !starts_key(node.offset + spelled.size()))) {
      node.kind = DocNode::Kind::string;
      node.plain = true;
      node.text = std::string(spelled);
    } else {
      node.empty = true;
    }
    attach(Subtree{std::move(node)}, anchor);
  }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const auto found = anchors_.find(anchor);
    if (found == anchors_.end()) {
      throw Refusal{"unknown anchor", static_cast<std::size_t>(mark.pos)};
    }
    const Anchored& anchored = found->second;
    const auto offset = static_cast<std::size_t>(mark.pos);
    check_depth(open_.size() + anchored.levels, offset);
    // The copy below recurses once per level; the check above keeps that within the limit.
    spend(anchored.nodes - 1, offset);
    attach(Subtree{DocNode(anchored.node), anchored.levels, anchored.nodes}, 0);
  }

  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    DocNode node;
    node.kind = DocNode::Kind::string;
    node.plain = tag == "?";
    node.text = utf8_from_escapes(value);
    node.offset = static_cast<std::size_t>(mark.pos);
    attach(Subtree{std::move(node)}, anchor);
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    open(DocNode::Kind::sequence, mark, anchor);
  }
  void OnSequenceEnd() override { close(); }

  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    open(DocNode::Kind::mapping, mark, anchor);
  }
  void OnMapEnd() override { close(); }

  std::optional<DocNode>& root() { return root_; }

 private:
  // A finished node with the container levels it spans (0 for a scalar) and its node count.
  struct Subtree {
    DocNode node;
    std::size_t levels = 0;
    std::size_t nodes = 1;
  };
  struct Anchored {
    DocNode node;
    std::size_t levels;
    std::size_t nodes;
  };
  struct Frame {
    DocNode node;
    YAML::anchor_t anchor;
    bool expecting_key;
    std::size_t child_levels = 0;
    std::size_t nodes = 1;
  };

  void spend(std::size_t nodes, std::size_t offset) {
    if (nodes > node_budget_) throw Refusal{"document expands to too many nodes", offset};
    node_budget_ -= nodes;
  }

  // Whether a ':' that makes the preceding scalar a mapping key follows `offset`.
  bool starts_key(std::size_t offset) const {
    while (offset < text_.size() && (text_[offset] == ' ' || text_[offset] == '\t')) ++offset;
    if (offset >= text_.size() || text_[offset] != ':') return false;
    return offset + 1 == text_.size() || text_[offset + 1] == ' ' || text_[offset + 1] == '\t' ||
           text_[offset + 1] == '\n' || text_[offset + 1] == '\r';
  }

  // `levels` is the number of containers open from the root down to the deepest one.
  static void check_depth(std::size_t levels, std::size_t offset) {
    if (levels > kMaxDocumentDepth) {
      throw Refusal{fmt::format("nesting deeper than {} levels", kMaxDocumentDepth), offset};
    }
  }

  void open(DocNode::Kind kind, const YAML::Mark& mark, YAML::anchor_t anchor) {
    check_depth(open_.size() + 1, static_cast<std::size_t>(mark.pos));
    DocNode node;
    node.kind = kind;
    node.offset = static_cast<std::size_t>(mark.pos);
    open_.push_back(Frame{std::move(node), anchor, true});
  }

  void close() {
    Frame frame = std::move(open_.back());
    open_.pop_back();
    attach(Subtree{std::move(frame.node), frame.child_levels + 1, frame.nodes}, frame.anchor);
  }

  void attach(Subtree subtree, YAML::anchor_t anchor) {
    DocNode& node = subtree.node;
    spend(1, node.offset);
    if (anchor != 0) {
      spend(subtree.nodes, node.offset);  // the kept copy
      anchors_.insert_or_assign(anchor, Anchored{node, subtree.levels, subtree.nodes});
    }
    if (open_.empty()) {
      root_ = std::move(node);
      return;
    }
    Frame& parent = open_.back();
    parent.child_levels = std::max(parent.child_levels, subtree.levels);
    parent.nodes += subtree.nodes;
    if (parent.node.kind == DocNode::Kind::sequence) {
      parent.node.items.push_back(std::move(node));
      return;
    }
    if (parent.expecting_key) {
      if (node.kind != DocNode::Kind::string && !node.empty) {
        throw Refusal{"mapping keys must be scalars", node.offset};
      }
      parent.node.keys.push_back(std::move(node.text));
    } else {
      parent.node.items.push_back(std::move(node));
    }
    parent.expecting_key = !parent.expecting_key;
  }

  std::string_view text_;
  std::size_t node_budget_;
  std::vector<Frame> open_;
  std::map<YAML::anchor_t, Anchored> anchors_;
  std::optional<DocNode> root_;
};

// Control characters written as <U+XXXX>, so a message never carries a raw NUL or escape.
std::string visible_controls(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += fmt::format("<U+{:04X}>", byte);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

Result<Document> parse_yaml_document(std::string_view text) {
  // Positions reported by the reader do not count a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::string unavailable;
  const on_demand::Library* library = on_demand::library(&unavailable);
  if (library == nullptr) return error(unavailable);
  const std::unique_ptr<on_demand::YamlReader> reader = library->yaml_reader(text);
  YamlTreeBuilder builder(text);
  // The reader's messages may quote the offending character, a control character included.
  const auto reader_error = [](const on_demand::YamlReadError& failure) {
    const std::string message = visible_controls(failure.message);
    if (!failure.positioned) return error(message);
    return error(
        fmt::format("{} at line {} column {}", message, failure.line + 1, failure.column + 1));
  };
  try {
    bool found = false;
    if (auto failure = reader->next_document(builder, found)) return reader_error(*failure);
    if (!found || !builder.root()) return error("EOF while parsing a value");
    YamlTreeBuilder rest(text);
    if (auto failure = reader->next_document(rest, found)) return reader_error(*failure);
    if (found) {
      return error("deserializing from YAML containing more than one document is not supported");
    }
  } catch (const Refusal& refusal) {
    return error(refusal.message + position_suffix(text, refusal.offset));
  } catch (const std::bad_alloc&) {
    throw;  // the call's failure, not the document's
  } catch (const std::exception& failure) {
    return error(visible_controls(failure.what()));
  }
  return Document{std::move(*builder.root()), DocFlavor::yaml};
}

}  // namespace quenlith::schema_io
