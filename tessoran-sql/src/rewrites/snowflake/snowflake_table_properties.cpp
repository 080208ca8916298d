// Snowflake options of external tables: the WITH properties of a CREATE EXTERNAL TABLE written as
// Snowflake's KEY=value options, FILE_FORMAT lists with their booleans in capitals.
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Cuts at runs of blanks, so leading, trailing and doubled blanks yield no empty piece. The pieces
// are views into `text`, which must outlive them.
std::vector<std::string_view> split_blanks(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_blank(text[i])) ++i;
    const std::size_t start = i;
    while (i < text.size() && !is_blank(text[i])) ++i;
    if (i > start) pieces.push_back(text.substr(start, i - start));
  }
  return pieces;
}

// `(TYPE = CSV skip_header=1)` as `(TYPE=CSV skip_header=1)`, true and false in capitals.
std::string file_format_value(std::string_view value) {
  // A value that does not open with a parenthesis comes back as written. The empty test comes
  // first because front() on an empty view is undefined.
  if (value.empty() || value.front() != '(') return std::string(value);
  // A lone `(` has size 1, so the inner text has length 0 and the result is `()`.
  std::string_view inner = value.substr(1, value.size() >= 2 ? value.size() - 2 : 0);
  const std::vector<std::string_view> pieces = split_blanks(inner);
  std::vector<std::string> written;
  for (std::size_t i = 0; i < pieces.size();) {
    // Three pieces such as `TYPE`, `=`, `CSV` are joined into one and stepped over together. The
    // bound on i + 2 keeps both lookaheads inside the list.
    if (i + 2 < pieces.size() && pieces[i + 1] == "=") {
      written.push_back(std::string(pieces[i]) + "=" +
                        snowflake_normalize_property_value(pieces[i + 2]));
      i += 3;
    } else if (const std::size_t eq = pieces[i].find('='); eq != std::string_view::npos) {
      // Cuts at the first `=`, so `a=b=c` has the key `a` and the value `b=c`.
      written.push_back(std::string(pieces[i].substr(0, eq)) + "=" +
                        snowflake_normalize_property_value(pieces[i].substr(eq + 1)));
      ++i;
    } else {
      written.emplace_back(pieces[i]);
      ++i;
    }
  }
  std::string out = "(";
  for (std::size_t i = 0; i < written.size(); ++i) {
    if (i > 0) out += ' ';
    out += written[i];
  }
  return out + ")";
}

}  // namespace

std::string snowflake_normalize_property_value(std::string_view value) {
  const std::string lower = gen::to_lower(value);
  if (lower == "true") return "TRUE";
  if (lower == "false") return "FALSE";
  return std::string(value);
}

// Keys match in any case, and the two known ones come out in capitals. Any other key keeps its
// spelling and its value, so a `true` there is not put in capitals.
std::string snowflake_external_table_property(std::string_view key, std::string_view value) {
  const std::string lower = gen::to_lower(key);
  if (lower == "location") return "LOCATION=" + std::string(value);
  if (lower == "file_format") return "FILE_FORMAT=" + file_format_value(value);
  return std::string(key) + "=" + std::string(value);
}

void snowflake_external_table_options(ast::CreateTable& table) {
  if (table.table_modifier != "EXTERNAL") return;
  for (auto& [key, value] : table.with_properties)
    table.properties.push_back(Expression::make<Kind::Raw>(
        ast::Raw{.sql = snowflake_external_table_property(key, value)}));
  // Each property now stands in `properties` as raw text; left here too, it would be in the table
  // twice.
  table.with_properties.clear();
}

}  // namespace tessoran::rewrites
