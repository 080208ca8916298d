// JSON paths as the key lists PostgreSQL's JSON_EXTRACT_PATH takes: its arrows and path calls
// name keys and element positions one by one, never a path text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/postgres/postgres_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

// The keys of `a.b[0]."x y"` (after an optional `$`): names, positions and quoted names in
// brackets or after a dot; none for a wildcard, a filter or an unclosed quote or bracket.
std::optional<std::vector<std::string>> path_keys(std::string_view path) {
  if (path.starts_with('$')) path.remove_prefix(1);
  std::vector<std::string> keys;
  auto quoted = [&](char quote) -> std::optional<std::string> {
    const std::size_t end = path.find(quote, 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string key(path.substr(1, end - 1));
    path.remove_prefix(end + 1);
    return key;
  };
  while (!path.empty()) {
    std::optional<std::string> key;
    if (path.front() == '[') {
      path.remove_prefix(1);
      if (!path.empty() && (path.front() == '"' || path.front() == '\'')) {
        key = quoted(path.front());
      } else {
        const std::size_t end = path.find(']');
        if (end == std::string_view::npos || end == 0) return std::nullopt;
        key = std::string(path.substr(0, end));
        if (key->find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
        path.remove_prefix(end);
      }
      if (!key || !path.starts_with(']')) return std::nullopt;
      path.remove_prefix(1);
    } else {
      if (path.front() == '.') path.remove_prefix(1);
      if (path.starts_with('"')) {
        key = quoted('"');
      } else {
        const std::size_t end = path.find_first_of(".[");
        key = std::string(path.substr(0, end));
        path.remove_prefix(end == std::string_view::npos ? path.size() : end);
      }
      if (!key || key->empty()) return std::nullopt;
    }
    if (key->find('*') != std::string::npos) return std::nullopt;
    keys.push_back(std::move(*key));
  }
  return keys;
}

}  // namespace

std::vector<Expression> postgres_path_keys(Expression path) {
  std::vector<Expression> args;
  const std::string* text = string_literal_text(path);
  std::optional<std::vector<std::string>> keys;
  if (text && !text->empty()) keys = path_keys(*text);
  if (!keys || keys->empty()) {
    args.push_back(std::move(path));
    return args;
  }
  for (std::string& key : *keys) args.push_back(make_string(std::move(key)));
  return args;
}

Result<ast::OptExpr> postgres_json_path_call(Expression& node) {
  auto& j = node.as<ast::JsonExtractFunc>();
  const std::string* text = string_literal_text(j.path);
  if (j.arrow_syntax || j.hash_arrow_syntax || !text || !text->starts_with('$'))
    return std::nullopt;
  std::optional<std::vector<std::string>> keys = path_keys(*text);
  if (!keys)
    return std::unexpected(
        SqlError::unsupported("a JSON path with wildcards or filters", "postgres"));
  if (keys->empty()) return ast::OptExpr(std::move(j.this_));
  // The text array '{a,0,"x y"}' of `#>` and `#>>`, which read json and jsonb alike.
  std::string array = "{";
  for (const std::string& key : *keys) {
    if (array.size() > 1) array += ',';
    array += '"';
    for (char c : key) {
      if (c == '"' || c == '\\') array += '\\';
      array += c;
    }
    array += '"';
  }
  array += '}';
  if (node.is(Kind::JsonExtractScalar)) {
    j.path = make_string(std::move(array));
    j.hash_arrow_syntax = true;
    return ast::OptExpr(std::move(node));
  }
  std::vector<Expression> paths;
  paths.push_back(make_string(std::move(array)));
  return ast::OptExpr(Expression::make<Kind::JsonExtractPath>(
      ast::JsonPathFunc{.this_ = std::move(j.this_), .paths = std::move(paths)}));
}

}  // namespace tessoran::rewrites
