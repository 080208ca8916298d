/*
 * Runs the tag rules over one SQL text and gathers a tag for each rule that is not skipped.
 * run_tag_analysis moves the work to a big-stack thread, where the text is parsed. Parsed
 * statements go through the tree rules one by one, while text that does not parse still gets the
 * text rule for CREATE OR REPLACE TABLE and untriggered tags for the rest. Both paths add their
 * tags in the same order, text rule first.
 */
#include "quenlith/tagger/tagger.h"

#include <algorithm>
#include <array>

#include "ast/expression.h"
#include "general_parser/parse.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/common/utf8.h"
#include "tagger/walked_rules.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace {

using tessoran::ast::Expression;

bool skipped(const std::vector<std::string>& skip, std::string_view name) {
  return std::find(skip.begin(), skip.end(), name) != skip.end();
}

bool is_unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The text with every run of white space made one blank and the ends trimmed.
std::string collapse_spaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pending_blank = false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = byte < 0x80    ? 1
                         : byte >= 0xF0 ? 4
                         : byte >= 0xE0 ? 3
                         : byte >= 0xC0 ? 2
                                        : 1;
    // A lead byte can announce more bytes than the text still has, so the length is cut to what is
    // left and i cannot step past the end.
    length = std::min(length, text.size() - i);
    const std::string_view piece = text.substr(i, length);
    bool space = false;
    if (length == 1) {
      space = is_unicode_space(byte);
    } else {
      const std::vector<char32_t> decoded = decode_utf8(piece);
      space = decoded.size() == 1 && is_unicode_space(decoded[0]);
    }
    if (space) {
      // A blank is owed only once something has been written, and it is paid by the next piece
      // that is not space. Leading and trailing space therefore vanish: "  a \n b " becomes "a b".
      pending_blank = !out.empty();
    } else {
      if (pending_blank) out.push_back(' ');
      pending_blank = false;
      out.append(piece);
    }
    i += length;
  }
  return out;
}

// Lower-casing can turn no other character into one of the ASCII letters of "replace", so text
// without that word in any letter case cannot hold the phrase. The rare letter p is looked for
// first (memchr), then the word around it.
bool mentions_replace(std::string_view sql) {
  constexpr std::string_view kWord = "replace";
  constexpr std::size_t kBefore = 2;  // "re" before the p
  auto word_at = [&](std::size_t p) {
    // The first test also keeps the unsigned subtraction from wrapping. With p at 2 the word
    // starts at 0, and the text must hold at least 7 bytes.
    if (p < kBefore || p - kBefore + kWord.size() > sql.size()) return false;
    for (std::size_t i = 0; i < kWord.size(); ++i) {
      const char c = sql[p - kBefore + i];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kWord[i]) return false;
    }
    return true;
  };
  for (const char p : {'p', 'P'}) {
    for (std::size_t at = sql.find(p); at != std::string_view::npos; at = sql.find(p, at + 1)) {
      if (word_at(at)) return true;
    }
  }
  return false;
}

// Covers the tree rules when there is no statement to examine. The order matches the Rule enum in
// tag_parsed_statements, so the sequence of tags does not depend on which path produced them.
void push_untriggered_tags(std::vector<Tag>& tags, const std::vector<std::string>& skip) {
  for (std::string_view name : {kTagSelectStar, kTagFilterHasFunc, kTagJoinHasFunc,
                                kTagAggBeforeJoin, kTagSelectWithoutLimit}) {
    if (!skipped(skip, name)) tags.push_back(Tag::untriggered(name));
  }
}

}  // namespace

TagAnalysis tag_analysis_on_this_thread(std::string_view sql, tessoran::DialectType dialect,
                                        const std::vector<std::string>& skip) {
  auto statements = tessoran::parse_sql(sql, dialect);
  if (statements) return tag_parsed_statements(sql, *statements, dialect, skip);
  TagAnalysis analysis;
  if (!skipped(skip, kTagCreateOrReplaceTable))
    analysis.tags.push_back(tag_create_or_replace_table(sql));
  push_untriggered_tags(analysis.tags, skip);
  return analysis;
}

TagAnalysis tag_parsed_statements(std::string_view sql, const std::vector<Expression>& statements,
                                  tessoran::DialectType dialect,
                                  const std::vector<std::string>& skip) {
  TagAnalysis analysis;
  analysis.parsed = true;
  if (!skipped(skip, kTagCreateOrReplaceTable))
    analysis.tags.push_back(tag_create_or_replace_table(sql));
  if (statements.empty()) {
    push_untriggered_tags(analysis.tags, skip);
    return analysis;
  }
  // Only as many statements as the text has separators, plus one, are examined.
  const auto separators = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), ';'));
  // "SELECT 1" has no separator, so one statement is examined; "a; b" allows two. The count is
  // taken from the raw text, so it is an upper bound, and min keeps the index inside the vector.
  const std::size_t examined = std::min(separators + 1, statements.size());

  // One accumulator per tree rule, in output order; a triggering statement replaces what earlier
  // statements found, nothing is merged.
  enum Rule : std::size_t { kStar, kFilter, kJoin, kAggregate, kLimit, kRuleCount };
  constexpr std::array<std::string_view, kRuleCount> kNames{kTagSelectStar, kTagFilterHasFunc,
                                                            kTagJoinHasFunc, kTagAggBeforeJoin,
                                                            kTagSelectWithoutLimit};
  std::array<bool, kRuleCount> wanted{};
  std::array<Tag, kRuleCount> accumulators;
  for (std::size_t r = 0; r < kRuleCount; ++r) {
    wanted[r] = !skipped(skip, kNames[r]);
    accumulators[r] = Tag::untriggered(kNames[r]);
  }
  std::size_t s = 0;
  auto accumulate = [&](Rule rule, Tag tag) {
    // An untriggered tag leaves the accumulator alone, so a later statement without a finding does
    // not erase an earlier one. If statements 0 and 2 trigger a rule, the tag of 2 remains. s is
    // captured by reference and gives the index of the statement in hand.
    if (!tag.triggered) return;
    tag.statement = s;
    accumulators[rule] = std::move(tag);
  };
  const WalkedRules walked_rules{wanted[kFilter], wanted[kJoin], wanted[kLimit]};
  for (; s < examined; ++s) {
    const Expression& statement = statements[s];
    if (wanted[kStar]) accumulate(kStar, tag_select_star(statement, dialect));
    WalkedTags walked = tag_walked_rules(statement, dialect, walked_rules);
    // These three need no check of wanted: a rule not asked for comes back untriggered, and
    // accumulate drops it.
    accumulate(kFilter, std::move(walked.filter_has_func));
    accumulate(kJoin, std::move(walked.join_has_func));
    accumulate(kLimit, std::move(walked.select_without_limit));
    if (wanted[kAggregate]) accumulate(kAggregate, tag_agg_before_join(statement));
  }
  for (std::size_t r = 0; r < kRuleCount; ++r) {
    if (wanted[r]) analysis.tags.push_back(std::move(accumulators[r]));
  }
  return analysis;
}

Tag tag_create_or_replace_table(std::string_view sql) {
  if (!mentions_replace(sql)) return Tag::untriggered(kTagCreateOrReplaceTable);
  // Spaces are collapsed before the search so that one fixed phrase matches any layout: "CREATE
  // OR\nREPLACE Table t" turns into "create or replace table t". The search reads text and not the
  // tree, which is why this rule also works when parsing fails.
  const std::string normalized = unicode_lower(collapse_spaces(sql));
  if (normalized.find("create or replace table") == std::string::npos) {
    return Tag::untriggered(kTagCreateOrReplaceTable);
  }
  // The snippet is the whole text as given, not the normalized copy used for matching.
  return Tag{.name = std::string(kTagCreateOrReplaceTable),
             .details = {TagDetail{.snippet = std::string(sql)}},
             .triggered = true};
}

TagAnalysis run_tag_analysis(std::string_view sql, tessoran::DialectType dialect,
                             const std::vector<std::string>& skip) {
  TagAnalysis result;
  // The lambda writes to result by reference, so result may be read only after the runner has
  // returned.
  auto ran = general_parser::run_on_big_stack(
      "tag-analysis", [&] { result = tag_analysis_on_this_thread(sql, dialect, skip); });
  // If the run fails, a default-constructed analysis is returned, without the untriggered tags
  // that a failed parse would still give.
  if (!ran) return TagAnalysis{};
  return result;
}

}  // namespace quenlith
