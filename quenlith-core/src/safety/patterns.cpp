#include "safety/patterns.h"

#include <algorithm>
#include <memory>
#include <string>

#include "quenlith/common/regex.h"
#include "safety/unicode_text.h"

namespace quenlith::scan_detail {
namespace {

// Pattern bodies use these shorthands for the Unicode classes, which the engine lacks or defines
// as ASCII only:
//   @s  white space          @w  word character        @d  decimal digit
//   @N  a character that is neither a word character nor a line feed
//   @B  a word boundary after a word character: the next character is no word character, or the
//       text ends. It is written as the capture group "tail", which the match then gives back.
// A word boundary before the first character of a match cannot be written without look-behind;
// patterns that need one set `word_start`, and the search checks the preceding character.
struct PatternSource {
  PatternId id;
  ScanTarget target;
  bool case_insensitive;
  bool word_start;
  const char* body;
};

constexpr PatternSource kSources[pattern_count] = {
    {PatternId::dangerous_statement_after_semicolon, ScanTarget::masked, true, false,
     ";@s*(?:DROP|DELETE|UPDATE|INSERT|GRANT|ALTER|CREATE|TRUNCATE|EXEC|EXECUTE|REVOKE|MERGE)@B"},
    {PatternId::union_select, ScanTarget::masked, true, true, "UNION@s+(?:ALL@s+)?SELECT@B"},
    {PatternId::union_comment_select, ScanTarget::masked, true, true,
     "UNION@s*/\\*.*?\\*/@s*SELECT@B"},
    {PatternId::transaction_control, ScanTarget::masked, true, true,
     "(?:COMMIT|ROLLBACK|SAVEPOINT|BEGIN@s+TRANSACTION|START@s+TRANSACTION)@B"},
    {PatternId::time_delay_call, ScanTarget::masked, true, true,
     "(?:SLEEP|BENCHMARK|PG_SLEEP|DBMS_LOCK\\.SLEEP)@s*\\(|WAITFOR@s+(?:DELAY|TIME)@B"},
    {PatternId::catalog_relation, ScanTarget::masked, true, true,
     "(?:INFORMATION_SCHEMA|PG_CATALOG|PG_TABLES|PG_COLUMNS|SYS\\.TABLES|SYS\\.COLUMNS|"
     "SYS\\.OBJECTS|SYSOBJECTS|SYSCOLUMNS|ALL_TABLES|ALL_TAB_COLUMNS|DBA_TABLES|USER_TABLES|"
     "MYSQL\\.USER|SQLITE_MASTER|SQLITE_SCHEMA)@B"},
    {PatternId::system_function, ScanTarget::masked, true, true, "SYSTEM\\$@w+"},
    {PatternId::schema_enumeration, ScanTarget::masked, true, true,
     "(?:SHOW@s+TABLES|SHOW@s+DATABASES|SHOW@s+COLUMNS|DESCRIBE@s+TABLE|DESC@s+TABLE)@B"},
    {PatternId::char_function, ScanTarget::masked, true, true, "(?:CHAR|CHR)@s*\\(@s*@d+"},
    {PatternId::hex_literal, ScanTarget::masked, true, true, "0x[0-9a-f]{2,}@B"},
    {PatternId::url_encoded_character, ScanTarget::masked, true, false, "%27|%23|%3B|%2D%2D|%00"},
    {PatternId::quote_double_dash, ScanTarget::raw, true, false, "(?:'|\")@s*--"},
    {PatternId::quote_block_comment, ScanTarget::raw, true, false, "(?:'|\")@s*/\\*"},
    {PatternId::quote_semicolon_double_dash, ScanTarget::raw, true, false, "'@s*;@s*--"},
    {PatternId::or_equal_numbers, ScanTarget::raw, true, true, "OR@s+(@d+)@s*=@s*(@d+)@B"},
    {PatternId::or_equal_strings, ScanTarget::raw, true, true, "OR@s+'([^']+)'@s*=@s*'([^']+)'"},
    {PatternId::or_true_literal, ScanTarget::raw, true, true, "OR@s+(?:TRUE|1)@B"},
    {PatternId::or_not_false, ScanTarget::raw, true, true, "OR@s+NOT@s+FALSE@B"},
    {PatternId::where_pipe_concat, ScanTarget::raw, true, false, "WHERE@s+.*?'@s*\\|\\|@s*'"},
    {PatternId::where_plus_concat, ScanTarget::raw, true, false, "WHERE@s+.*?'@s*\\+@s*'"},
    // A word boundary before CONCAT: the character before it (the last one the lazy run takes,
    // or else the last white space) is no word character.
    {PatternId::where_concat_call, ScanTarget::raw, true, false, "WHERE@s+(?:.*?@N)??CONCAT@s*\\("},
    {PatternId::template_expression, ScanTarget::raw, false, false, "\\{\\{.*?\\}\\}"},
    {PatternId::template_statement, ScanTarget::raw, false, false, "\\{%.*?%\\}"},
};

std::string expand(const PatternSource& source) {
  const std::string word = word_class_ranges();
  const std::string space = "[" + white_space_class_ranges() + "]";
  std::string out = source.case_insensitive ? "(?i)" : "";
  for (const char* p = source.body; *p != '\0'; ++p) {
    if (*p != '@') {
      out += *p;
      continue;
    }
    switch (*++p) {
      case 's': out += space; break;
      case 'w': out += "[" + word + "]"; break;
      case 'd': out += "\\p{Nd}"; break;
      case 'N': out += "(?-i:[^" + word + "\\n])"; break;
      case 'B': out += "(?P<tail>(?-i:[^" + word + "])|\\z)"; break;
    }
  }
  return out;
}

constexpr std::int64_t kPatternMemory = 64 << 20;  // the Unicode classes make large automata

struct CompiledPattern {
  std::unique_ptr<Regex> regex;
  bool word_start = false;
  int group_count = 0;  // the pattern's own groups, without "tail"
  int tail_group = 0;   // 0 when the pattern has no trailing boundary
};

struct PatternTable {
  CompiledPattern patterns[pattern_count];
  std::unique_ptr<RegexSet> sets[2];  // indexed by ScanTarget
  int set_members[2][pattern_count];  // set index -> pattern index

  PatternTable() {
    for (auto& set : sets) set = std::make_unique<RegexSet>(kPatternMemory);
    for (const PatternSource& source : kSources) {
      const std::string text = expand(source);
      auto index = static_cast<std::size_t>(source.id);
      CompiledPattern& compiled = patterns[index];
      compiled.regex = std::make_unique<Regex>(text, kPatternMemory);
      compiled.word_start = source.word_start;
      compiled.tail_group = compiled.regex->named_group("tail");
      compiled.group_count = compiled.regex->group_count() - (compiled.tail_group != 0 ? 1 : 0);
      auto target = static_cast<std::size_t>(source.target);
      int member = sets[target]->add(text);
      if (member >= 0) set_members[target][member] = static_cast<int>(index);
    }
    for (auto& set : sets) set->compile();
  }
};

const PatternTable& table() {
  static const auto& instance = *new PatternTable();
  return instance;
}

}  // namespace

ScanTarget pattern_target(PatternId id) { return kSources[static_cast<std::size_t>(id)].target; }

PatternHits prefilter(ScanTarget target, std::string_view text) {
  const PatternTable& patterns = table();
  auto set_index = static_cast<std::size_t>(target);
  std::vector<int> members;
  PatternHits hits;
  switch (patterns.sets[set_index]->match(text, members)) {
    case RegexSet::Outcome::matched:
      for (int member : members) hits.set(patterns.set_members[set_index][member]);
      break;
    case RegexSet::Outcome::failed:  // the automaton gave up: search with every pattern
      hits.set();
      break;
    case RegexSet::Outcome::none: break;
  }
  return hits;
}

std::vector<PatternMatch> find_matches(PatternId id, std::string_view text) {
  const CompiledPattern& pattern = table().patterns[static_cast<std::size_t>(id)];
  std::vector<PatternMatch> matches;
  if (!pattern.regex->ok()) return matches;
  std::string_view groups[4];  // the whole match, two groups and the tail at most
  std::size_t position = 0;
  while (position <= text.size() && pattern.regex->search(text, position, text.size(), groups)) {
    const std::size_t start = static_cast<std::size_t>(groups[0].data() - text.data());
    std::size_t end = start + groups[0].size();
    if (pattern.tail_group != 0 && groups[pattern.tail_group].data() != nullptr) {
      end -= groups[pattern.tail_group].size();
    }
    std::size_t length = 0;
    if (pattern.word_start && is_word_char(code_point_before(text, start, length))) {
      code_point_at(text, start, length);
      position = start + (length == 0 ? 1 : length);
      continue;
    }
    PatternMatch match{start, end - start, {}};
    for (int g = 0; g < pattern.group_count && g < 2; ++g) {
      const std::string_view group = groups[g + 1];
      if (group.data() != nullptr) match.groups[g] = group;
    }
    matches.push_back(match);
    position = end > start ? end : start + 1;
  }
  return matches;
}

}  // namespace quenlith::scan_detail
