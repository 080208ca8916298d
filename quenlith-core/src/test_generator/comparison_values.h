#pragma once
// Input values for the WHERE cases of one comparison `column op V`: a value the comparison keeps,
// one it rejects, and whether V itself is kept.
#include <optional>
#include <string>
#include <string_view>

namespace tessoran::ast {
class Expression;
}

namespace quenlith {

struct ComparisonValues {
  std::optional<std::string> match;  // none when no value is known to satisfy the comparison
  std::string no_match;  // NULL when nothing better is known: it satisfies no comparison
  bool value_matches;    // whether V itself satisfies the comparison
};

// `op` is one of =, <>, >, <, >=, <=; `type` the column's schema type when known.
ComparisonValues comparison_values(std::string_view op, const tessoran::ast::Expression& value,
                                   const std::optional<std::string>& type);

}  // namespace quenlith
