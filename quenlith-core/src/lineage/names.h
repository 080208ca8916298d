#pragma once
// Texts the lineage engine speaks in: source keys ("table"."column", each part quoted), the
// catalog of known tables built from the schema lookup, its forgiving name lookup, and the
// per-dialect identifier case.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/lineage/lineage.h"

namespace quenlith::lineage {

// Table path ("db.sales.orders") to its column names, in ascending byte order.
using KnownTables = std::map<std::string, std::vector<std::string>, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

// Snowflake folds unquoted names to upper case; every other dialect keeps them as written.
std::string normalize_identifier_case(std::string_view identifier, SqlDialect dialect);

bool ascii_iequal(std::string_view a, std::string_view b);
bool lower_equal(std::string_view a, std::string_view b);
std::string_view trim_quotes(std::string_view text);
std::vector<std::string_view> split(std::string_view text, std::string_view separator);

// Quoted table path parts and column joined with ".", under the dialect's case rule.
std::string qualified_column_key(std::string_view table_path, std::string_view column,
                                 SqlDialect dialect);
// Prefixes a key of fewer than two dots with the default database and schema (quoted).
std::string qualify_table_name(const std::optional<std::string>& database,
                               const std::optional<std::string>& schema, SqlDialect dialect,
                               std::string_view key);

// Registers the tables of one schema lookup entry; nested objects are namespaces.
void flatten_lineage_schema(const nlohmann::json& value, std::vector<std::string>& path,
                            KnownTables& out);
KnownTables known_tables_of(const LineageSchema& schema);

// The catalog's own name for `name`: same name in any case, the name without quotes, or its last
// dotted part.
std::optional<std::string> find_known_table_name(const KnownTables& tables, std::string_view name);
bool table_has_column(const KnownTables& tables, std::string_view table, std::string_view column);
std::vector<std::string> tables_with_column(const KnownTables& tables, std::string_view column);

// With a flat catalog, keys of more than two parts keep only their last two.
void shorten_source_keys(std::map<std::string, KeySet>& column_map, const KnownTables& tables,
                         SqlDialect dialect);

// The table part of a source key ("a"."b"."c" -> a.b, quotes removed), none for a bare name.
std::optional<std::string> key_table(std::string_view key);

// True when the table part of every key names a catalog table (false for no keys).
bool all_sources_have_known_table(const std::vector<std::string>& keys, const KnownTables& tables);

}  // namespace quenlith::lineage
