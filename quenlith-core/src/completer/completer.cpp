/*
 * Suggests SQL completions for a cursor position. The text before the cursor is classified into
 * one context by scanning for keywords, not by parsing, and that context picks the builder that
 * turns schema entries or fixed word lists into items. The table, column and word builders filter
 * by how well a label fits the word being typed; the qualified column and join condition builders
 * give fixed scores instead. Table names found in the query are lower-cased before lookup, so they
 * match only schema keys in lower case.
 */
#include "quenlith/completer/completer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <variant>

#include "quenlith/common/jaro_winkler.h"
#include "quenlith/common/regex.h"
#include "quenlith/common/unicode_case.h"
#include "quenlith/schema/sql_names.h"
#include "text_scan.h"

namespace quenlith {
namespace {

using namespace text_scan;

// The order is the tie-break: with nothing typed each entry scores 0.8 and word_items keeps the
// first 15, SELECT to EXISTS. An array size above the number of entries would compile and leave
// empty strings at the end.
constexpr std::array<std::string_view, 80> kCompletionKeywords = {"SELECT",
                                                                  "FROM",
                                                                  "WHERE",
                                                                  "JOIN",
                                                                  "INNER JOIN",
                                                                  "LEFT JOIN",
                                                                  "RIGHT JOIN",
                                                                  "FULL OUTER JOIN",
                                                                  "CROSS JOIN",
                                                                  "ON",
                                                                  "AND",
                                                                  "OR",
                                                                  "NOT",
                                                                  "IN",
                                                                  "EXISTS",
                                                                  "BETWEEN",
                                                                  "LIKE",
                                                                  "IS NULL",
                                                                  "IS NOT NULL",
                                                                  "ORDER BY",
                                                                  "GROUP BY",
                                                                  "HAVING",
                                                                  "LIMIT",
                                                                  "OFFSET",
                                                                  "UNION",
                                                                  "UNION ALL",
                                                                  "EXCEPT",
                                                                  "INTERSECT",
                                                                  "INSERT INTO",
                                                                  "VALUES",
                                                                  "UPDATE",
                                                                  "SET",
                                                                  "DELETE FROM",
                                                                  "CREATE TABLE",
                                                                  "ALTER TABLE",
                                                                  "DROP TABLE",
                                                                  "AS",
                                                                  "DISTINCT",
                                                                  "COUNT",
                                                                  "SUM",
                                                                  "AVG",
                                                                  "MIN",
                                                                  "MAX",
                                                                  "CASE",
                                                                  "WHEN",
                                                                  "THEN",
                                                                  "ELSE",
                                                                  "END",
                                                                  "ASC",
                                                                  "DESC",
                                                                  "NULLS FIRST",
                                                                  "NULLS LAST",
                                                                  "WITH",
                                                                  "RECURSIVE",
                                                                  "OVER",
                                                                  "PARTITION BY",
                                                                  "ROW_NUMBER",
                                                                  "RANK",
                                                                  "DENSE_RANK",
                                                                  "LAG",
                                                                  "LEAD",
                                                                  "FIRST_VALUE",
                                                                  "LAST_VALUE",
                                                                  "COALESCE",
                                                                  "CAST",
                                                                  "EXTRACT",
                                                                  "TRIM",
                                                                  "SUBSTRING",
                                                                  "CONCAT",
                                                                  "LOWER",
                                                                  "UPPER",
                                                                  "LENGTH",
                                                                  "REPLACE",
                                                                  "NOW",
                                                                  "CURRENT_TIMESTAMP",
                                                                  "DATE",
                                                                  "INTERVAL",
                                                                  "BOOLEAN",
                                                                  "TRUE",
                                                                  "FALSE"};

// Used both as suggestions and as the list that inside_function_arguments checks an upper-cased
// word against, so the entries must stay in upper case.
constexpr std::array<std::string_view, 43> kCompletionFunctions = {
    "COUNT",          "SUM",        "AVG",       "MIN",        "MAX",        "COALESCE",
    "NULLIF",         "CAST",       "CASE",      "TRIM",       "LOWER",      "UPPER",
    "LENGTH",         "SUBSTRING",  "REPLACE",   "CONCAT",     "ABS",        "CEIL",
    "FLOOR",          "ROUND",      "EXTRACT",   "DATE_TRUNC", "NOW",        "CURRENT_TIMESTAMP",
    "CURRENT_DATE",   "ROW_NUMBER", "RANK",      "DENSE_RANK", "LAG",        "LEAD",
    "FIRST_VALUE",    "LAST_VALUE", "NTH_VALUE", "NTILE",      "STRING_AGG", "ARRAY_AGG",
    "JSON_AGG",       "BOOL_AND",   "BOOL_OR",   "STDDEV",     "VARIANCE",   "PERCENTILE_CONT",
    "PERCENTILE_DISC"};

// Compared with whole tokens from tokens_of, so an entry must be a single word of A-Z and
// underscores. LEFT JOIN is covered because its last token is JOIN.
constexpr std::array<std::string_view, 5> kTableKeywords = {"FROM", "JOIN", "INTO", "UPDATE",
                                                            "TABLE"};
constexpr std::array<std::string_view, 7> kClauseKeywords = {"SELECT", "WHERE",    "HAVING",  "SET",
                                                             "ON",     "GROUP BY", "ORDER BY"};
constexpr std::array<std::string_view, 12> kClauseEnders = {
    "SELECT", "FROM",   "WHERE", "GROUP BY", "ORDER BY", "HAVING",
    "LIMIT",  "OFFSET", "JOIN",  "ON",       "SET",      "VALUES"};
// Single words, unlike the two-word entries above, so GROUP ends the clause however many spaces
// stand before BY.
constexpr std::array<std::string_view, 8> kFromClauseEnders = {
    "WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "UNION", "EXCEPT", "INTERSECT"};

// Lowest score that add_scored keeps. It lies below the 0.8 given for an empty prefix, so with
// nothing typed nothing is filtered out.
constexpr double kMinimumScore = 0.6;

struct TableContext {};
struct ColumnContext {};
// Holds the word before the dot as typed; qualified_column_items settles later whether it is an
// alias or a table name.
struct QualifiedColumnContext {
  std::string qualifier;
};
struct KeywordContext {};
struct FunctionContext {};
struct JoinConditionContext {
  std::optional<std::string> from_table;
  std::optional<std::string> join_table;
};
using CompletionContext = std::variant<TableContext, ColumnContext, QualifiedColumnContext,
                                       KeywordContext, FunctionContext, JoinConditionContext>;

bool contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// Digits and the underscore count as word bytes, which keeps ORDER from matching in ORDER_ITEMS.
// Bytes of 0x80 and above do not count.
bool is_ascii_word_byte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The first occurrence of `word` standing as a whole word, so that a table named orders does not
// end a FROM clause at ORDER.
std::size_t find_word(std::string_view text, std::string_view word) {
  // Restarts one byte after each rejected hit. In `ORDERS ORDER` the hit at 0 is followed by S and
  // fails; the one at 7 ends the text and is returned.
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    const bool starts = at == 0 || !is_ascii_word_byte(text[at - 1]);
    const bool ends = end == text.size() || !is_ascii_word_byte(text[end]);
    if (starts && ends) return at;
  }
  return std::string_view::npos;
}

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& list) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// The last three matches of "[A-Z_]+|[,;.()*]" in an upper-cased text (the rules look no further
// back).
struct TailTokens {
  std::vector<std::string_view> last;
};

TailTokens tokens_of(std::string_view upper) {
  TailTokens tokens;
  const auto push = [&](std::string_view token) {
    if (tokens.last.size() == 3) tokens.last.erase(tokens.last.begin());
    tokens.last.push_back(token);
  };
  std::size_t i = 0;
  while (i < upper.size()) {
    const char c = upper[i];
    // Digits, quotes, operators and spaces produce no token but end a run, so T1 gives T, and A2B
    // gives A and B.
    if ((c >= 'A' && c <= 'Z') || c == '_') {
      const std::size_t start = i;
      while (i < upper.size() && ((upper[i] >= 'A' && upper[i] <= 'Z') || upper[i] == '_')) ++i;
      push(upper.substr(start, i - start));
      continue;
    }
    if (std::string_view(",;.()*").find(c) != std::string_view::npos) push(upper.substr(i, 1));
    ++i;
  }
  return tokens;
}

bool is_in_from_clause(std::string_view upper) {
  const std::size_t from = upper.rfind("FROM");
  if (from == std::string_view::npos) return false;
  const std::string_view rest = upper.substr(from);
  for (std::string_view word : {"WHERE", "GROUP", "ORDER", "HAVING", "LIMIT"}) {
    if (find_word(rest, word) != std::string_view::npos) return false;
  }
  // After a JOIN, the table keyword tests in detect_context decide instead whether a table name is
  // due. Without one, `FROM orders, cu` is still in the clause although the token before CU is a
  // comma.
  return find_word(rest, "JOIN") == std::string_view::npos;
}

std::optional<std::string> lowered_word(std::string_view text) {
  const std::string_view word = first_word(text);
  if (word.empty()) return std::nullopt;
  return unicode_lower(word);
}

JoinConditionContext join_condition_context(std::string_view trimmed, std::string_view upper) {
  JoinConditionContext context;
  // The caller has found JOIN in `upper`, so rfind succeeds; substr on npos would throw. The last
  // JOIN is paired with the first FROM: `FROM a JOIN b ON a.x = b.x JOIN c ON` gives a and c.
  const std::size_t join = upper.rfind("JOIN");
  const std::string_view at_join = trimmed.substr(join);
  if (at_join.starts_with("JOIN") || at_join.starts_with("join"))
    context.join_table = lowered_word(at_join.substr(4));
  if (const std::size_t from = upper.find("FROM"); from != std::string_view::npos) {
    context.from_table = lowered_word(trimmed.substr(from + 4));
  }
  return context;
}

// The context of an open parenthesis before the cursor, when the cursor is inside one.
bool inside_function_arguments(std::string_view before) {
  // Scans backwards: a closing parenthesis raises the depth and an opening one lowers it, so
  // closed pairs cancel out. The first opening one that takes the depth below zero is still open
  // at the cursor, as the one after g in `f(a) + g(b`.
  int depth = 0;
  bool open = false;
  for (std::size_t i = before.size(); i-- > 0;) {
    if (before[i] == ')') ++depth;
    if (before[i] == '(' && --depth < 0) {
      open = true;
      break;
    }
  }
  if (!open) return false;
  const std::string_view head = trim_end(before.substr(0, before.rfind('(')));
  auto words = split_whitespace(head);
  const std::string word = words.empty() ? std::string() : unicode_upper(words.back());
  if (word.empty() || is_one_of(word, kCompletionFunctions)) return true;
  std::size_t end = word.size();
  // A word outside the function list must consist wholly of word characters, checked from its end:
  // `subtotal(` passes, while `s.total(` fails at the dot.
  while (end > 0) {
    const std::size_t start = previous_boundary(word, end);
    if (!is_word_char(char_before(word, end))) return false;
    end = start;
  }
  return true;
}

CompletionContext clause_context(std::string_view upper) {
  std::optional<std::pair<std::size_t, std::string_view>> chosen;
  for (std::string_view keyword : kClauseKeywords) {
    const std::size_t at = upper.rfind(keyword);
    if (at != std::string_view::npos && (!chosen || at > chosen->first))
      chosen.emplace(at, keyword);
  }
  if (!chosen) return KeywordContext{};
  const std::string_view rest = upper.substr(chosen->first + chosen->second.size());
  // `SELECT a FROM t WHERE x LIMIT ` picks WHERE, but the LIMIT after it leads to keywords.
  // Without LIMIT the same text gives columns.
  for (std::string_view ender : kClauseEnders) {
    if (ender != chosen->second && contains(rest, ender)) return KeywordContext{};
  }
  return ColumnContext{};
}

CompletionContext detect_context(std::string_view before, std::string_view trimmed,
                                 std::string_view upper) {
  // Looks at `before`, not `trimmed`, so the dot must touch the cursor. `o.` gives the qualifier
  // o, and a dot with nothing ahead of it falls through to the rules below.
  if (!before.empty() && before.back() == '.') {
    const std::string_view head = trim_end(before.substr(0, before.size() - 1));
    if (!head.empty()) return QualifiedColumnContext{std::string(trailing_word_chars(head))};
  }
  const TailTokens tokens = tokens_of(upper);
  const std::string_view last = tokens.last.empty() ? std::string_view{} : tokens.last.back();
  if (last == "ON" && contains(upper, "JOIN")) return join_condition_context(trimmed, upper);
  if (is_one_of(last, kTableKeywords)) return TableContext{};
  // The token before the last covers a name being typed: `FROM ord` ends in the tokens FROM and
  // ORD. It also holds when a space follows the name.
  if (tokens.last.size() >= 2 && is_one_of(tokens.last[tokens.last.size() - 2], kTableKeywords))
    return TableContext{};
  if (is_in_from_clause(upper)) return TableContext{};
  // Has to precede clause_context, which would see only SELECT in `SELECT COUNT(` and answer with
  // columns.
  if (inside_function_arguments(before)) return FunctionContext{};
  return clause_context(upper);
}

// The text reaches the caller in the result's `context` field. std::visit needs an overload for
// each alternative, so a new context type does not compile until it is named here.
std::string context_text(const CompletionContext& context) {
  struct Visitor {
    std::string operator()(const TableContext&) const { return "table"; }
    std::string operator()(const ColumnContext&) const { return "column"; }
    std::string operator()(const QualifiedColumnContext& c) const {
      return fmt::format("column (qualified: {})", c.qualifier);
    }
    std::string operator()(const KeywordContext&) const { return "keyword"; }
    std::string operator()(const FunctionContext&) const { return "function"; }
    std::string operator()(const JoinConditionContext&) const { return "join_condition"; }
  };
  return std::visit(Visitor{}, context);
}

// Stable sort by score, highest first, then at most `limit` items.
void rank(std::vector<CompletionItem>& items, std::size_t limit) {
  // Ties are common, as each label scores 0.8 for an empty prefix, so the order in which the
  // builders push items decides what survives the cut.
  std::stable_sort(
      items.begin(), items.end(),
      [](const CompletionItem& a, const CompletionItem& b) { return a.score > b.score; });
  if (items.size() > limit) items.resize(limit);
}

void add_scored(std::vector<CompletionItem>& items, CompletionItem item, std::string_view prefix) {
  item.score = completion_match_score(item.label, prefix);
  if (item.score >= kMinimumScore) items.push_back(std::move(item));
}

// Leaves the score at 0.0 for the caller to fill in. The detail names the table, which tells
// columns of the same name apart.
CompletionItem column_item(const schema::ColumnDef& column, std::string_view table) {
  return CompletionItem{column.name, CompletionKind::column,
                        fmt::format("{} ({})", column.type, table), column.description, 0.0};
}

std::vector<CompletionItem> table_items(const SchemaDefinition& schema, std::string_view prefix) {
  std::vector<CompletionItem> items;
  for (const auto& [name, table] : schema.tables) {
    add_scored(items,
               {name, CompletionKind::table,
                fmt::format("Table ({} columns)", table.columns.size()), table.description, 0.0},
               prefix);
  }
  rank(items, 20);
  return items;
}

std::vector<CompletionItem> column_items(std::string_view sql, const SchemaDefinition& schema,
                                         std::string_view prefix) {
  std::vector<CompletionItem> items;
  // Reads the whole query, not just the text before the cursor, so a FROM clause after the cursor
  // already narrows the choice of columns.
  const auto refs = extract_table_refs(sql);
  if (refs.empty()) {
    for (const auto& [name, table] : schema.tables) {
      for (const auto& column : table.columns) add_scored(items, column_item(column, name), prefix);
    }
  } else {
    for (const TableRef& ref : refs) {
      auto table = schema.tables.find(ref.name);
      // A name missing from the schema, such as a misspelled one, is skipped. When no name is
      // known the result is empty; there is no return to the whole schema.
      if (table == schema.tables.end()) continue;
      for (const auto& column : table->second.columns)
        add_scored(items, column_item(column, ref.name), prefix);
    }
  }
  // Sorted without a cut, because duplicates must go before the limit of 30 applies. Equal labels
  // have equal scores, so the first table's copy stays: for `FROM orders, customers` with `id` in
  // both, the one from orders is kept.
  rank(items, items.size());
  std::vector<CompletionItem> unique;
  for (CompletionItem& item : items) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const CompletionItem& kept) {
      return kept.label == item.label;
    });
    if (!seen) unique.push_back(std::move(item));
    if (unique.size() == 30) break;
  }
  return unique;
}

std::vector<CompletionItem> qualified_column_items(std::string_view sql,
                                                   const SchemaDefinition& schema,
                                                   const std::string& qualifier) {
  std::string table_name = unicode_lower(qualifier);
  // The first ref whose alias or name fits wins: with `FROM orders o`, o becomes orders. Without a
  // fit the qualifier itself is tried as a table name.
  for (const TableRef& ref : extract_table_refs(sql)) {
    if ((ref.alias && *ref.alias == table_name) || ref.name == table_name) {
      table_name = ref.name;
      break;
    }
  }
  std::vector<CompletionItem> items;
  auto table = schema.tables.find(table_name);
  if (table == schema.tables.end()) return items;
  for (const auto& column : table->second.columns) {
    CompletionItem item = column_item(column, table_name);
    // This context arises only right after a dot, when nothing has been typed to compare with, so
    // each column gets the same score and none is filtered or cut.
    item.score = 0.9;
    items.push_back(std::move(item));
  }
  std::stable_sort(
      items.begin(), items.end(),
      [](const CompletionItem& a, const CompletionItem& b) { return a.label < b.label; });
  return items;
}

template <std::size_t N>
std::vector<CompletionItem> word_items(const std::array<std::string_view, N>& words,
                                       CompletionKind kind, std::string_view detail,
                                       std::string_view prefix) {
  std::vector<CompletionItem> items;
  for (std::string_view word : words) {
    add_scored(items, {std::string(word), kind, std::string(detail), std::nullopt, 0.0}, prefix);
  }
  rank(items, 15);
  return items;
}

// The join condition `left_table.left = right_table.right` as SQL of the schema's dialect, each
// name through the name writer; nothing when a name cannot be written there.
std::optional<std::string> join_condition(const std::string& left_table, const std::string& left,
                                          const std::string& right_table, const std::string& right,
                                          SqlDialect dialect) {
  auto left_name = write_sql_qualified_name(std::vector{left_table, left}, dialect);
  auto right_name = write_sql_qualified_name(std::vector{right_table, right}, dialect);
  // One side that cannot be written drops the whole condition; the callers then go on with the
  // next column pair.
  if (!left_name || !right_name) return std::nullopt;
  return fmt::format("{} = {}", *left_name, *right_name);
}

// Join conditions from the foreign keys of `owner` that reference `other`.
void add_foreign_key_conditions(std::vector<CompletionItem>& items, const std::string& owner,
                                const TableDef& table, const std::string& other,
                                SqlDialect dialect) {
  for (const ForeignKeyDef& key : table.foreign_keys) {
    if (key.references.table != other) continue;
    // A composite key gives one suggestion per column pair, not a single condition joined with
    // AND: (a, b) referencing (x, y) yields two items. The shorter list sets the count, so neither
    // is read past its end.
    const std::size_t pairs = std::min(key.columns.size(), key.references.columns.size());
    for (std::size_t i = 0; i < pairs; ++i) {
      const auto& column = key.columns[i];
      const auto& referenced = key.references.columns[i];
      auto condition = join_condition(owner, column, other, referenced, dialect);
      if (!condition) continue;
      items.push_back({std::move(*condition), CompletionKind::join_condition,
                       fmt::format("FK: {}.{} -> {}.{}", owner, column, other, referenced),
                       std::nullopt, 1.0});
    }
  }
}

std::vector<CompletionItem> join_condition_items(const JoinConditionContext& context,
                                                 const SchemaDefinition& schema) {
  std::vector<CompletionItem> items;
  if (!context.from_table || !context.join_table) return items;
  const std::string& from = *context.from_table;
  const std::string& join = *context.join_table;
  const auto from_table = schema.tables.find(from);
  const auto join_table = schema.tables.find(join);
  // Keys are looked up in both directions, since either table may hold the reference. Those of the
  // joined table come first and stay first, as foreign key items all score 1.0.
  if (join_table != schema.tables.end())
    add_foreign_key_conditions(items, join, join_table->second, from, schema.dialect);
  if (from_table != schema.tables.end())
    add_foreign_key_conditions(items, from, from_table->second, join, schema.dialect);
  // Equal column names are only a fallback for when no foreign key gave a condition. With `id` and
  // `name` in both tables it can yield two items at 0.8, in the order of the FROM table's columns.
  if (items.empty() && from_table != schema.tables.end() && join_table != schema.tables.end()) {
    for (const auto& left : from_table->second.columns) {
      for (const auto& right : join_table->second.columns) {
        if (left.name != right.name) continue;
        auto condition = join_condition(from, left.name, join, right.name, schema.dialect);
        if (!condition) continue;
        items.push_back({std::move(*condition), CompletionKind::join_condition,
                         fmt::format("Matching column: {}", left.name), std::nullopt, 0.8});
      }
    }
  }
  rank(items, items.size());
  return items;
}

// The enum's numeric value is the index, so the words must follow the order of CompletionKind. A
// value past the end is clamped to 6 and reads as schema instead of running off the array.
std::string_view kind_word(CompletionKind kind) {
  static constexpr std::string_view kWords[] = {"table", "column",         "function", "keyword",
                                                "alias", "join_condition", "schema"};
  return kWords[std::min<std::size_t>(static_cast<std::size_t>(kind), 6)];
}

}  // namespace

// Ignores case: for customer_id, the prefix `CUST` gives 0.95 and the full name 1.0. Anything
// else, such as a typo, gets its Jaro-Winkler similarity, which add_scored keeps from 0.6 on.
double completion_match_score(std::string_view candidate, std::string_view prefix) {
  if (prefix.empty()) return 0.8;
  const std::string lower_candidate = unicode_lower(candidate);
  const std::string lower_prefix = unicode_lower(prefix);
  if (lower_candidate == lower_prefix) return 1.0;
  if (lower_candidate.starts_with(lower_prefix)) return 0.95;
  return jaro_winkler(lower_candidate, lower_prefix);
}

// Cuts the text in steps: the FROM clause, its pieces between joins, each piece up to its ON, then
// the parts between commas. `FROM orders o JOIN customers AS c ON o.cid = c.id WHERE` gives orders
// with alias o and customers with alias c. Names and aliases come back in lower case, duplicates
// included.
std::vector<TableRef> extract_table_refs(std::string_view sql) {
  // Offsets found in `upper` are applied to `sql`, which works only because aligned_upper keeps
  // each byte position.
  const std::string upper = aligned_upper(sql);
  const std::size_t from = upper.find("FROM");
  if (from == std::string::npos) return {};
  std::string_view rest = sql.substr(from + 4);
  const std::string_view upper_rest = std::string_view(upper).substr(from + 4);
  std::size_t end = rest.size();
  // A word that is not found returns npos, the largest value, so std::min ignores it and the
  // clause can run to the end of the text.
  for (std::string_view word : kFromClauseEnders) end = std::min(end, find_word(upper_rest, word));
  const std::string_view clause = rest.substr(0, end);

  // Built on first use and never destroyed, so it stays valid during static destruction. LEFT,
  // RIGHT and the like belong to the match; otherwise LEFT in `orders LEFT JOIN items` would be
  // read as an alias of orders.
  static const Regex& kJoinPattern = *new Regex(
      R"((?i)(\b(?:INNER\s+JOIN|LEFT\s+(?:OUTER\s+)?JOIN|RIGHT\s+(?:OUTER\s+)?JOIN|FULL\s+(?:OUTER\s+)?JOIN|CROSS\s+JOIN|JOIN)\b))");
  std::vector<std::string_view> pieces;
  std::string_view remaining = clause;
  std::string_view groups[2];
  std::string_view& match = groups[1];
  // The test for an empty match guarantees that each round shortens `remaining`.
  while (!remaining.empty() && kJoinPattern.search(remaining, groups) && !match.empty()) {
    // `match` points into `remaining`: the piece is what precedes it.
    const auto before = static_cast<std::size_t>(match.data() - remaining.data());
    pieces.emplace_back(remaining.data(), before);
    remaining.remove_prefix(before + match.size());
  }
  pieces.emplace_back(remaining.data(), remaining.size());

  std::vector<TableRef> refs;
  for (std::string_view piece : pieces) {
    // Cuts off the join condition so that its words and commas are not read as tables. Without `
    // ON ` the result is npos and substr keeps the whole piece.
    const std::size_t on = aligned_upper(piece).find(" ON ");
    std::string_view head = piece.substr(0, on);
    while (true) {
      const std::size_t comma = head.find(',');
      const std::string_view part = trim(head.substr(0, comma));
      if (!part.empty()) {
        const auto words = split_whitespace(part);
        TableRef ref{unicode_lower(words[0]), std::nullopt};
        // Accepts `name AS alias` and `name alias`. The check for ON covers a line break right
        // after it, which the search for ` ON ` above does not match.
        if (words.size() >= 3 && unicode_upper(words[1]) == "AS") {
          ref.alias = unicode_lower(words[2]);
        } else if (words.size() >= 2 && unicode_upper(words[1]) != "ON") {
          ref.alias = unicode_lower(words[1]);
        }
        refs.push_back(std::move(ref));
      }
      if (comma == std::string_view::npos) break;
      head = head.substr(comma + 1);
    }
  }
  return refs;
}

CompletionResult complete_query(std::string_view sql, std::uint64_t cursor_offset,
                                const SchemaDefinition& schema) {
  // The offset is compared before the cast, so a large value cannot wrap; past the end it means
  // the end. Inside a multi-byte character it moves back to the character's first byte.
  const std::size_t cursor = cursor_offset >= sql.size()
                                 ? sql.size()
                                 : floor_boundary(sql, static_cast<std::size_t>(cursor_offset));
  const std::string_view before = sql.substr(0, cursor);
  const std::string_view trimmed = trim_end(before);
  const std::string upper = aligned_upper(trimmed);
  const CompletionContext context = detect_context(before, trimmed, upper);
  // Taken from `before`, not `trimmed`: after a space the prefix is empty and all candidates fit.
  // For `SELECT * FROM ord` with the cursor at 17 the context is table, the prefix is `ord`, and a
  // table named orders scores 0.95.
  const std::string_view prefix = trailing_word_chars(before);

  CompletionResult result{cursor, context_text(context), {}};
  if (std::holds_alternative<TableContext>(context)) {
    result.items = table_items(schema, prefix);
  } else if (std::holds_alternative<ColumnContext>(context)) {
    result.items = column_items(sql, schema, prefix);
  } else if (const auto* qualified = std::get_if<QualifiedColumnContext>(&context)) {
    result.items = qualified_column_items(sql, schema, qualified->qualifier);
  } else if (std::holds_alternative<KeywordContext>(context)) {
    result.items = word_items(kCompletionKeywords, CompletionKind::keyword, "SQL keyword", prefix);
  } else if (std::holds_alternative<FunctionContext>(context)) {
    result.items =
        word_items(kCompletionFunctions, CompletionKind::function, "SQL function", prefix);
  } else {
    // Only the join condition is left at this point; a type added to the variant without its own
    // branch would make std::get throw.
    result.items = join_condition_items(std::get<JoinConditionContext>(context), schema);
  }
  return result;
}

void to_json(nlohmann::json& out, const CompletionResult& result) {
  nlohmann::json items = nlohmann::json::array();
  for (const CompletionItem& item : result.items) {
    nlohmann::json entry{{"label", item.label},
                         {"kind", kind_word(item.kind)},
                         {"detail", item.detail},
                         {"score", item.score}};
    // Without documentation the key is left out, not set to null, so readers must expect it to be
    // absent.
    if (item.documentation) entry["documentation"] = *item.documentation;
    items.push_back(std::move(entry));
  }
  out = nlohmann::json{{"cursor_offset", result.cursor_offset},
                       {"context", result.context},
                       {"items", std::move(items)}};
}

}  // namespace quenlith
