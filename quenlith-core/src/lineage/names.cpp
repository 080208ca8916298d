/*
 * Flattens nested schemas into a map from dotted table path to column names, and matches names
 * used in queries against it despite differences in quotes and letter case. known_tables_of builds
 * the map, and the lookups read it without changing it; they share the loose matching of
 * find_known_table_name and lower_equal. Column keys are written with each part in double quotes,
 * and shorten_source_keys and key_table take such keys apart again. Callers pass the map in, so
 * nothing is kept between calls.
 */
#include "lineage/names.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "quenlith/common/unicode_case.h"

namespace quenlith::lineage {

// Quotes are not looked at, so for Snowflake a quoted name is upper-cased as well; other dialects
// get the text back unchanged.
std::string normalize_identifier_case(std::string_view identifier, SqlDialect dialect) {
  if (dialect == SqlDialect::snowflake) return unicode_upper(identifier);
  return std::string(identifier);
}

// Bytes outside A to Z must match exactly, which lets lower_equal use this as its cheap first
// test.
bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool lower_equal(std::string_view a, std::string_view b) {
  if (ascii_iequal(a, b)) return true;
  const auto ascii = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // For ASCII texts full lower-casing folds nothing beyond A to Z.
  return !(ascii(a) && ascii(b)) && unicode_lower(a) == unicode_lower(b);
}

// Strips whole runs of quotes, not one pair, so text made only of quotes becomes empty. The result
// is a view into the caller's text.
std::string_view trim_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') text.remove_prefix(1);
  while (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return text;
}

// Gives at least one piece, and empty pieces are kept: "a..b" split at "." gives "a", "" and "b".
// The separator must not be empty, or the search would never advance. The pieces point into
// `text`, which has to outlive them.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos;
       start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

// Path db.t with column c gives "db"."t"."c". Parts are quoted as they come, so the path should
// arrive without quotes.
std::string qualified_column_key(std::string_view table_path, std::string_view column,
                                 SqlDialect dialect) {
  std::string key;
  for (std::string_view part : split(table_path, ".")) {
    key += '"';
    key += part;
    key += "\".";
  }
  key += '"';
  key += column;
  key += '"';
  return normalize_identifier_case(key, dialect);
}

std::string qualify_table_name(const std::optional<std::string>& database,
                               const std::optional<std::string>& schema, SqlDialect dialect,
                               std::string_view key) {
  // Two dots mark a key as already complete. Otherwise the parts that are set go in front, so D, S
  // and key T give "D"."S".T, with the key's own case untouched.
  if (std::count(key.begin(), key.end(), '.') >= 2) return std::string(key);
  std::string out;
  for (const auto* part : {&database, &schema}) {
    if (!*part) continue;
    out += '"' + normalize_identifier_case(**part, dialect) + "\".";
  }
  out += key;
  return out;
}

// `path` works as a stack: each level pushes its key and pops it after the call, so the caller
// gets it back unchanged.
void flatten_lineage_schema(const nlohmann::json& value, std::vector<std::string>& path,
                            KnownTables& out) {
  if (!value.is_object()) return;
  bool has_object = false, has_string = false;
  for (const auto& [key, member] : value.items()) {
    has_object = has_object || member.is_object();
    has_string = has_string || member.is_string();
  }
  // One object member makes this a level above tables, and its plain members are skipped. {"db":
  // {"t": {"id": "INT"}}} therefore ends as db.t with column id.
  if (has_object) {
    for (const auto& [key, member] : value.items()) {
      if (!member.is_object()) continue;
      path.push_back(key);
      flatten_lineage_schema(member, path, out);
      path.pop_back();
    }
    return;
  }
  // Without a string member, as in an empty object, no table is recorded.
  if (!has_string) return;
  std::string name;
  for (const std::string& part : path) {
    if (!name.empty()) name.push_back('.');
    name.append(part);
  }
  std::vector<std::string> columns;
  for (const auto& [key, member] : value.items()) columns.push_back(key);
  // Different nestings can join to the same dotted name; the later one then replaces the earlier.
  out.insert_or_assign(std::move(name), std::move(columns));
}

KnownTables known_tables_of(const LineageSchema& schema) {
  KnownTables tables;
  for (const auto& [name, value] : schema) {
    std::vector<std::string> path{name};
    flatten_lineage_schema(value, path, tables);
  }
  return tables;
}

// Tries the name as written, then without quotes, then its last part alone; the first hit wins and
// the map's own spelling is returned.
std::optional<std::string> find_known_table_name(const KnownTables& tables, std::string_view name) {
  for (const auto& [path, columns] : tables)
    if (lower_equal(path, name)) return path;
  const std::string lower = unicode_lower(name);
  // "DB"."T" is lowered and loses its outer quotes, leaving db"."t, and the two replacements turn
  // that into db.t.
  std::string stripped(trim_quotes(lower));
  for (auto [from, to] : {std::pair{"\".", "."}, std::pair{".\"", "."}}) {
    for (std::size_t at; (at = stripped.find(from)) != std::string::npos;)
      stripped.replace(at, 2, to);
  }
  if (stripped != lower)
    for (const auto& [path, columns] : tables)
      if (lower_equal(path, stripped)) return path;
  // The last part is compared with whole paths, so x.orders finds a table stored as orders but not
  // one stored as y.orders.
  if (const auto dot = name.rfind('.'); dot != std::string_view::npos) {
    const std::string tail = unicode_lower(trim_quotes(name.substr(dot + 1)));
    if (tail.empty()) return std::nullopt;
    for (const auto& [path, columns] : tables)
      if (unicode_lower(trim_quotes(path)) == tail) return path;
  }
  return std::nullopt;
}

bool table_has_column(const KnownTables& tables, std::string_view table, std::string_view column) {
  const auto found = find_known_table_name(tables, table);
  if (!found) return false;
  // The name came from this same map, so find cannot miss.
  for (const std::string& c : tables.find(*found)->second)
    if (lower_equal(c, column)) return true;
  return false;
}

std::vector<std::string> tables_with_column(const KnownTables& tables, std::string_view column) {
  std::vector<std::string> out;
  for (const auto& [path, columns] : tables)
    for (const std::string& c : columns)
      if (lower_equal(c, column)) {
        // Stopping at the first match lists a table once, even if several of its columns match.
        out.push_back(path);
        break;
      }
  return out;
}

void shorten_source_keys(std::map<std::string, KeySet>& column_map, const KnownTables& tables,
                         SqlDialect dialect) {
  // A single dotted path means tables are known by qualified names, so the keys keep all their
  // parts.
  for (const auto& [path, columns] : tables)
    if (path.find('.') != std::string::npos) return;
  for (auto& [name, keys] : column_map) {
    KeySet shortened;
    for (const std::string& key : keys) {
      // Splitting at quote-dot-quote leaves dots inside a quoted name alone. "db"."s"."t"."c"
      // gives four pieces, and the last two become "t"."c".
      const auto pieces = split(key, "\".\"");
      if (pieces.size() <= 2) {
        shortened.insert(normalize_identifier_case(key, dialect));
        continue;
      }
      const std::string two = '"' + std::string(trim_quotes(pieces[pieces.size() - 2])) + "\".\"" +
                              std::string(trim_quotes(pieces.back())) + '"';
      shortened.insert(normalize_identifier_case(two, dialect));
    }
    keys = std::move(shortened);
  }
}

// Joins all parts but the last without quotes, so "db"."t"."c" gives db.t; a key without a dot has
// no table.
std::optional<std::string> key_table(std::string_view key) {
  const auto parts = split(key, ".");
  if (parts.size() < 2) return std::nullopt;
  std::string table;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (i > 0) table.push_back('.');
    table.append(trim_quotes(parts[i]));
  }
  return table;
}

bool all_sources_have_known_table(const std::vector<std::string>& keys, const KnownTables& tables) {
  // all_of is true for an empty list, so having no sources is ruled out first.
  return !keys.empty() && std::all_of(keys.begin(), keys.end(), [&](const std::string& key) {
    const auto table = key_table(key);
    return table && find_known_table_name(tables, *table).has_value();
  });
}

}  // namespace quenlith::lineage
