// The replacement text of a regular expression replacement in another dialect's notation for
// group references: `$1` (the Java family, Trino) or `\1` (PostgreSQL, DuckDB, BigQuery ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessoran::rewrites {

enum class GroupReference : std::uint8_t { Unknown, Dollar, Backslash };

// `text` as read in `from`, written for `to`: the same groups and the same literal characters;
// null when it holds a form `to` cannot say (a group past 9, an escape without a plain meaning)
// or either notation is Unknown while the text holds a `$` or `\`.
std::optional<std::string> replacement_text(std::string_view text, GroupReference from,
                                            GroupReference to);

}  // namespace tessoran::rewrites
