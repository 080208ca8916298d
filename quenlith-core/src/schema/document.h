#pragma once
// A parsed JSON or YAML document in one neutral tree, so that the record readers are written
// once for both text forms. Mapping entries keep their order and their repeats.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"

namespace quenlith::schema_io {

// Documents nested deeper than this are refused before they reach any recursive code.
inline constexpr std::size_t kMaxDocumentDepth = 256;

enum class DocFlavor : std::uint8_t { json, yaml };

struct DocNode {
  enum class Kind : std::uint8_t {
    null,
    boolean,
    integer,
    unsigned_integer,
    floating,
    string,
    sequence,
    mapping
  };

  Kind kind = Kind::null;
  // YAML only: a scalar written without quotes or tag, so it may stand for a number, a boolean
  // or null. JSON strings are never plain.
  bool plain = false;
  // YAML only: no value was written at all (a key followed by nothing).
  bool empty = false;
  bool boolean = false;
  union {
    std::int64_t integer = 0;
    std::uint64_t unsigned_integer;
    double floating;
  };
  std::string text;               // scalar text as written
  std::vector<std::string> keys;  // mapping keys, parallel to `items`
  std::vector<DocNode> items;     // sequence elements or mapping values
  std::size_t offset = 0;         // byte offset of the node in the source text
};

struct Document {
  DocNode root;
  DocFlavor flavor = DocFlavor::json;
};

// Parse errors carry the reader's message with its position already appended.
Result<Document> parse_json_document(std::string_view text);
Result<Document> parse_yaml_document(std::string_view text);

// " at line L column C" (both counted from 1) for a byte offset of `text`.
std::string position_suffix(std::string_view text, std::size_t offset);

}  // namespace quenlith::schema_io
