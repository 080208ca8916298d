// A `$` JSON path (`$.a.b[0]`, `$."a b"`, `$["a b"]`) as the key arguments of the calls that take
// a path as a list of keys (ClickHouse's JSONExtract*, SingleStore's JSON_EXTRACT_*).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "ast/expression.h"

namespace tessoran::rewrites {

// Names as strings, positions as numbers counted from `first_index`. Null for wildcards, filters
// or any other form.
std::optional<std::vector<ast::Expression>> json_path_key_arguments(std::string_view path,
                                                                    long long first_index);

}  // namespace tessoran::rewrites
