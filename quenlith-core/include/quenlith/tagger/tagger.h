#pragma once
// The tagger: six query patterns found in an SQL text, one tag each. One pattern is a test on the
// text; the other five are rules over the SQL library's tree, parsed in the caller's dialect on a
// big-stack thread of its own. The tagger never fails.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/dialect_type.h"

namespace tessoran::ast {
struct Expression;
}

namespace quenlith {

struct TagDetail {
  std::string snippet;                                     // the SQL text of the place found
  std::optional<std::vector<std::string>> function_texts;  // filter_has_func, join_has_func only
};

struct Tag {
  std::string name;
  std::vector<TagDetail> details;  // empty when not triggered
  bool triggered = false;
  // The statement the details come from (0-based), for the tree rules.
  std::optional<std::size_t> statement;

  static Tag untriggered(std::string_view name) { return Tag{.name = std::string(name)}; }
};

struct TagAnalysis {
  std::vector<Tag> tags;
  bool parsed = false;  // the SQL library accepted the text (also when it held no statement)
};

inline constexpr std::string_view kTagCreateOrReplaceTable = "create_or_replace_table";
inline constexpr std::string_view kTagSelectStar = "select_star";
inline constexpr std::string_view kTagFilterHasFunc = "filter_has_func";
inline constexpr std::string_view kTagJoinHasFunc = "join_has_func";
inline constexpr std::string_view kTagAggBeforeJoin = "agg_before_join";
inline constexpr std::string_view kTagSelectWithoutLimit = "select_without_limit";

// Runs the tagger on a thread named "tag-analysis" with a 32 MiB stack and waits for it. Tags
// named in `skip` (exact comparison) are neither computed nor returned. A thread that cannot be
// started or fails gives no tags.
TagAnalysis run_tag_analysis(std::string_view sql, tessoran::DialectType dialect,
                             const std::vector<std::string>& skip);

// The same analysis on the calling thread, which must have a big stack (the SQL library recurses
// once per nesting level). For callers that already run on such a thread.
TagAnalysis tag_analysis_on_this_thread(std::string_view sql, tessoran::DialectType dialect,
                                        const std::vector<std::string>& skip);

// The analysis of a text the SQL library has already parsed in `dialect` into `statements`.
TagAnalysis tag_parsed_statements(std::string_view sql,
                                  const std::vector<tessoran::ast::Expression>& statements,
                                  tessoran::DialectType dialect,
                                  const std::vector<std::string>& skip);

// The text rule: the words "create or replace table" anywhere, whatever the case and spacing.
Tag tag_create_or_replace_table(std::string_view sql);

// The tree rules, each over one statement.
Tag tag_select_star(const tessoran::ast::Expression& statement, tessoran::DialectType dialect);
Tag tag_filter_has_func(const tessoran::ast::Expression& statement, tessoran::DialectType dialect);
Tag tag_join_has_func(const tessoran::ast::Expression& statement, tessoran::DialectType dialect);
Tag tag_agg_before_join(const tessoran::ast::Expression& statement);
Tag tag_select_without_limit(const tessoran::ast::Expression& statement);

}  // namespace quenlith
