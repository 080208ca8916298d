/*
 * Turns the text of a planning error into one structured ValidationError by looking for known
 * phrases in it. The table, column and ambiguity checks run in a fixed order, and the table and
 * column checks fall through to the next when they match but yield no name. A name that is found
 * is compared with the schema's tables or columns, and the closest matches are attached as
 * suggestions. No state is kept between calls, so the order of the checks alone decides what a
 * message with several phrases becomes.
 */
#include "quenlith/validator/classify.h"

#include <algorithm>

#include "quenlith/common/jaro_winkler.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/common/utf8.h"
#include "tessoran/ucd.h"

namespace quenlith {
namespace {

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Letters and decimal digits.
bool is_alphanumeric(char32_t c) {
  // The digit test takes category Nd alone, so a superscript two, which Unicode files under No,
  // does not pass it.
  return tessoran::ucd::is_letter(c) || tessoran::ucd::category(c) == tessoran::ucd::Category::Nd;
}

bool is_name_char(char32_t c) { return c == '_' || c == '.' || is_alphanumeric(c); }

std::u32string utf8_to_u32(std::string_view text) {
  const std::vector<char32_t> chars = decode_utf8(text);
  return std::u32string(chars.begin(), chars.end());
}

std::string u32_to_utf8(std::u32string_view chars) {
  std::string out;
  for (char32_t c : chars) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they are dropped instead
    // of written.
    const bool scalar = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    if (scalar) tessoran::ucd::append_utf8(out, c);
  }
  return out;
}

// The position of an ASCII phrase in `text`, ignoring ASCII letter case.
std::size_t find_ascii_ci(std::string_view text, std::string_view phrase) {
  // Folding only A to Z keeps each byte in place, so the offset returned is valid in the original
  // text.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  auto it = std::search(text.begin(), text.end(), phrase.begin(), phrase.end(),
                        [&](char a, char b) { return lower(a) == lower(b); });
  return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// Leading and trailing characters other than letters, digits and "_" removed.
std::string trim_to_word(std::string_view word) {
  std::u32string chars = utf8_to_u32(word);
  auto keep = [](char32_t c) { return c == '_' || is_alphanumeric(c); };
  auto first = std::find_if(chars.begin(), chars.end(), keep);
  // base() points one past the last kept character, which makes [first, last) the word. If nothing
  // is kept, first is the end and last the beginning, and the next test returns an empty string.
  auto last = std::find_if(chars.rbegin(), chars.rend(), keep).base();
  if (first >= last) return {};
  return u32_to_utf8(std::u32string(first, last));
}

// Prefers a quoted name and otherwise takes the first word after the first colon. "not found:
// users," gives users, since the comma is trimmed. No name at all gives nullopt, which sends the
// caller on to its next check.
std::optional<std::string> table_name_of(std::string_view m) {
  if (auto quoted = extract_quoted_name(m)) {
    const auto dot = quoted->rfind('.');
    // A quoted public.users is cut after its last dot, leaving users to compare with the schema's
    // table keys.
    return dot == std::string::npos ? *quoted : quoted->substr(dot + 1);
  }
  const auto colon = m.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view rest = m.substr(colon + 1);
  const auto start = rest.find_first_not_of(" \t\r\n\f\v");
  if (start == std::string_view::npos) return std::nullopt;
  rest = rest.substr(start);
  const auto end = rest.find_first_of(" \t\r\n\f\v");
  std::string name = trim_to_word(rest.substr(0, end));
  if (name.empty()) return std::nullopt;
  return name;
}

// The run of letters, digits, "_" and "." after the phrase, trailing dots removed.
std::string reference_after(std::string_view m, std::size_t from) {
  // Decoding first lets a letter of several bytes be tested as one character.
  std::u32string rest = utf8_to_u32(m.substr(from));
  std::size_t i = 0;
  while (i < rest.size() &&
         (rest[i] == ' ' || rest[i] == '\t' || rest[i] == '\n' || rest[i] == '\r'))
    ++i;
  // With " t.id. Valid" i stops at t, j runs past the second dot and then steps back over it,
  // giving t.id. A quote right after the spaces ends the run at once, so the result is empty.
  std::size_t j = i;
  while (j < rest.size() && is_name_char(rest[j])) ++j;
  while (j > i && rest[j - 1] == '.') --j;
  return u32_to_utf8(rest.substr(i, j - i));
}

// Splits the reference at its first dot: t.id gives table t and column id, and a.b.c gives table a
// and column b.c. Without a dot the table stays unset and the message leaves it out.
ValidationError column_error(const std::string& reference, const SchemaDefinition& schema) {
  const auto dot = reference.find('.');
  std::optional<std::string> table;
  std::string column = reference;
  if (dot != std::string::npos) {
    table = reference.substr(0, dot);
    column = reference.substr(dot + 1);
  }
  std::vector<std::pair<std::string_view, std::string_view>> pairs = schema.table_column_pairs();
  std::string message = table ? "Column '" + column + "' not found in table '" + *table + "'"
                              : "Column '" + column + "' not found";
  // The pairs are not filtered by the table in the reference, so a matching column of another
  // table can be suggested too.
  auto suggestions = rank_column_suggestions(column, pairs);
  return ValidationError{.code = ValidationErrorCode::E002,
                         .kind = {ValidationErrorKind::ColumnNotFound{table, column}},
                         .message = std::move(message),
                         .suggestions = std::move(suggestions)};
}

// Scores compared[i] but shows names[i], so both lists must run in the same order and have the
// same length. At most three suggestions come back, best first, and none when no score reaches the
// threshold.
std::vector<ValidationSuggestion> rank(std::string_view wanted,
                                       const std::vector<std::string_view>& compared,
                                       const std::vector<std::string>& names, double threshold) {
  const std::string lowered = unicode_lower(wanted);
  std::vector<std::pair<std::size_t, double>> kept;
  for (std::size_t i = 0; i < compared.size(); ++i) {
    const double score = jaro_winkler(lowered, unicode_lower(compared[i]));
    if (score >= threshold) kept.emplace_back(i, score);
  }
  // A stable sort leaves equal scores in candidate order, which also settles which of them survive
  // the cut to three.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (kept.size() > 3) kept.resize(3);
  std::vector<ValidationSuggestion> out;
  for (const auto& [i, score] : kept) {
    out.push_back(ValidationSuggestion{.kind = {SuggestionKind::DidYouMean{names[i]}},
                                       .message = "Did you mean \"" + names[i] + "\"?",
                                       .confidence = score});
  }
  return out;
}

}  // namespace

// Searches the whole text for double quotes before it tries single ones, so 'a' and "b" gives b.
// An empty or unclosed first pair moves on to the other quote kind, not to a later pair of the
// same kind.
std::optional<std::string> extract_quoted_name(std::string_view text) {
  for (char quote : {'"', '\''}) {
    const auto open = text.find(quote);
    if (open == std::string_view::npos) continue;
    const auto close = text.find(quote, open + 1);
    if (close == std::string_view::npos || close == open + 1) continue;
    return std::string(text.substr(open + 1, close - open - 1));
  }
  return std::nullopt;
}

std::vector<ValidationSuggestion> rank_name_suggestions(
    std::string_view wanted, const std::vector<std::string_view>& candidates, double threshold) {
  std::vector<std::string> names(candidates.begin(), candidates.end());
  return rank(wanted, candidates, names, threshold);
}

std::vector<ValidationSuggestion> rank_column_suggestions(
    std::string_view wanted,
    const std::vector<std::pair<std::string_view, std::string_view>>& pairs) {
  std::vector<std::string_view> columns;
  std::vector<std::string> names;
  for (const auto& [table, column] : pairs) {
    columns.push_back(column);
    // Scoring uses the bare column name, while the suggestion shows table.column so that the user
    // can tell equal column names apart.
    names.push_back(std::string(table) + "." + std::string(column));
  }
  return rank(wanted, columns, names, 0.7);
}

// Returns exactly one error for any message. Most phrases are sought in the lowered copy, but
// names are cut from the original so that they keep their letter case.
std::vector<ValidationError> classify_planning_error(std::string_view m,
                                                     const SchemaDefinition& schema) {
  const std::string l = unicode_lower(m);
  if ((contains(l, "not found") && contains(l, "table")) || contains(l, "relation") ||
      contains(l, "doesn't exist")) {
    if (auto name = table_name_of(m)) {
      std::vector<std::string_view> tables;
      for (const auto& [key, table] : schema.tables) tables.push_back(key);
      auto suggestions = rank_name_suggestions(*name, tables, 0.7);
      return {ValidationError{.code = ValidationErrorCode::E001,
                              .kind = {ValidationErrorKind::TableNotFound{*name}},
                              .message = "Table '" + *name + "' not found",
                              .suggestions = std::move(suggestions)}};
    }
  }
  constexpr std::string_view kNoField = "no field named";
  // The search runs on m, not on l, because lowering can change byte lengths and the offset is
  // used to cut m. It comes before the quoted lookup below, which could pick a quoted name from
  // later in the message.
  if (const auto at = find_ascii_ci(m, kNoField); at != std::string_view::npos) {
    std::string reference = reference_after(m, at + kNoField.size());
    if (!reference.empty()) return {column_error(reference, schema)};
  }
  for (std::string_view phrase : {"column", "field", "invalid column", "schema has no field"}) {
    if (!contains(l, phrase)) continue;
    if (auto quoted = extract_quoted_name(m)) return {column_error(*quoted, schema)};
  }
  if (contains(l, "ambiguous")) {
    // The column is given as "unknown" with no candidates, and the planner's own text survives in
    // the message.
    return {ValidationError{.code = ValidationErrorCode::E004,
                            .kind = {ValidationErrorKind::AmbiguousColumn{"unknown", {}}},
                            .message = "Ambiguous column reference: " + std::string(m)}};
  }
  // Nothing matched, so the whole text is kept both as the detail and as the message.
  return {ValidationError{.code = ValidationErrorCode::E099,
                          .kind = {ValidationErrorKind::Other{std::string(m)}},
                          .message = std::string(m)}};
}

}  // namespace quenlith
