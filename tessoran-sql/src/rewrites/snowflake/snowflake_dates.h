// Snowflake's date parts and format models in their canonical forms.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessoran::rewrites {

// The canonical date part of an alias ("yy" → YEAR, "epoch_seconds" → EPOCH_SECOND); nothing
// for canonical names themselves and unknown texts, which callers leave as written.
std::optional<std::string_view> snowflake_normalize_date_part(std::string_view text);

// A format model in canonical form (`YYYY-MM-DD` → `yyyy-mm-DD`); double-quoted sections are
// copied without their quotes.
std::string snowflake_normalize_format_model(std::string_view text);

// A strftime-style date format (`%Y-%m-%d`) as a Snowflake format model (`yyyy-mm-DD`).
std::string snowflake_date_format_to_format_model(std::string_view text);

}  // namespace tessoran::rewrites
