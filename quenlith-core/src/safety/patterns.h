#pragma once
// The scanner's fixed regular expressions: compiled once per process, prefiltered in one pass over
// each text, then searched for all non-overlapping matches left to right.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quenlith::scan_detail {

enum class PatternId : std::uint8_t {
  // Read the masked text.
  dangerous_statement_after_semicolon,
  union_select,
  union_comment_select,
  transaction_control,
  time_delay_call,
  catalog_relation,
  system_function,
  schema_enumeration,
  char_function,
  hex_literal,
  url_encoded_character,
  // Read the raw text.
  quote_double_dash,
  quote_block_comment,
  quote_semicolon_double_dash,
  or_equal_numbers,
  or_equal_strings,
  or_true_literal,
  or_not_false,
  where_pipe_concat,
  where_plus_concat,
  where_concat_call,
  template_expression,
  template_statement,
};
inline constexpr std::size_t pattern_count = 23;

enum class ScanTarget : std::uint8_t { raw, masked };
ScanTarget pattern_target(PatternId id);

struct PatternMatch {
  std::size_t offset = 0;
  std::size_t length = 0;
  // The pattern's own capture groups, in order (only the equality patterns have any).
  std::array<std::string_view, 2> groups{};
};

// Which patterns may match somewhere in a text: a superset of those that do.
using PatternHits = std::bitset<pattern_count>;
PatternHits prefilter(ScanTarget target, std::string_view text);

// All non-overlapping matches of a pattern, leftmost first.
std::vector<PatternMatch> find_matches(PatternId id, std::string_view text);

}  // namespace quenlith::scan_detail
