/*
 * Walks the query statements once, when the context is built, and records their SELECTs and query
 * nodes in written order with the statement each belongs to. Findings are placed later: line_of
 * pairs the nth recorded SELECT of a statement with its nth SELECT token and searches for the
 * keyword around it, so the walk must keep to the order of the text. The tokens and their indexes
 * are built at the first placement and reused through mutable members, so calls to line_of on one
 * context must not overlap.
 */
#include "linter/context.h"

#include <algorithm>
#include <map>

#include "ast/tree_check.h"
#include "linter/syntax.h"
#include "quenlith/common/unicode_case.h"
#include "tessoran/dialect.h"

namespace quenlith::lint {

using namespace tessoran::ast;
using tessoran::TokenType;

namespace {

// The children of a node, those of its WITH clause (written before it) apart from the others.
void split_children(const Expression& e, std::vector<const Expression*>& ctes,
                    std::vector<const Expression*>& others) {
  // The caller passes the same two vectors for node after node, so what the last one left must go
  // first.
  ctes.clear();
  others.clear();
  // Two tests are needed below: the pointer may be null, and what it points to may be empty. In
  // both cases the children all go to `others`.
  const auto* with = with_clause(e);
  for_each_child(const_cast<Expression&>(e), [&](Expression& child) {
    if (!child) return;
    // A CTE's query is recognised by its address, not its content, so two CTEs with the same text
    // stay apart.
    const bool in_with = with != nullptr && *with &&
                         std::any_of((*with)->ctes.begin(), (*with)->ctes.end(),
                                     [&](const Cte& cte) { return &cte.this_ == &child; });
    (in_with ? ctes : others).push_back(&child);
  });
}

// Follows left branches down to a SELECT: for (SELECT a) UNION SELECT b it goes from the union
// through the parentheses to SELECT a. Another kind of node on the way gives null, which `at`
// turns into an empty anchor. The loop uses no call stack, however long a chain of unions is.
const Select* first_select(const Expression& query) {
  const Expression* e = &query;
  while (true) {
    switch (e->kind()) {
      case Kind::Select: return &e->get<Kind::Select>();
      case Kind::Union: e = &e->get<Kind::Union>().left; break;
      case Kind::Intersect: e = &e->get<Kind::Intersect>().left; break;
      case Kind::Except: e = &e->get<Kind::Except>().left; break;
      case Kind::Subquery: e = &e->get<Kind::Subquery>().this_; break;
      case Kind::Paren: e = &e->get<Kind::Paren>().this_; break;
      default: return nullptr;
    }
  }
}

// Token texts equal without regard to case; ASCII texts are compared without copies.
bool same_word(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // Changing case outside ASCII can change the byte length, so the size test below would be wrong
  // there; such texts are upper-cased in full and then compared.
  if (!ascii(a) || !ascii(b)) return unicode_upper(a) == unicode_upper(b);
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
         });
}

// Keywords and text go through the same dialect here, so that their token types can be compared.
std::optional<tessoran::TokenList> tokens_of(std::string_view text) {
  auto tokens = tessoran::Dialect::get(tessoran::DialectType::Generic).tokenize(text);
  if (!tokens) return std::nullopt;
  return std::move(*tokens);
}

}  // namespace

// The text's tokens with the parentheses around each, the token range of each statement and the
// SELECT keywords of each.
struct LintContext::Placement {
  tessoran::TokenList tokens;
  // Runs parallel to `tokens`: the number of parentheses open around each token.
  std::vector<int> depths;
  bool tokenized = false;
  std::vector<std::pair<std::size_t, std::size_t>> statements;  // empty: they do not match
  // Indices into `tokens`, one list for each statement range found. A mismatch in the statement
  // count empties `statements` but not this, so `statements` must be tested before this is
  // indexed.
  std::vector<std::vector<std::size_t>> select_tokens;
  // Keywords as tokens, each read once.
  std::map<std::string, std::optional<tessoran::TokenList>, std::less<>> keywords;

  Placement(std::string_view sql, tessoran::TokenList given, std::size_t statement_count) {
    // An empty list counts as not given. If tokenizing fails as well, `tokenized` stays false and
    // line_of searches the plain text instead.
    if (given.empty()) {
      auto read = tokens_of(sql);
      if (!read) return;
      given = std::move(*read);
    }
    tokens = std::move(given);
    tokenized = true;
    depths.reserve(tokens.size());
    int depth = 0;
    for (const tessoran::Token& t : tokens) {
      // Closing before the push and opening after it gives both parentheses the outer depth: "( a
      // )" yields 0 1 0. The test for a positive depth keeps a stray closing parenthesis from
      // going below zero.
      if (t.token_type == TokenType::RParen && depth > 0) --depth;
      depths.push_back(depth);
      if (t.token_type == TokenType::LParen) ++depth;
    }
    std::size_t begin = 0;
    // The loop runs one past the last token to close a statement without a final semicolon. In
    // "SELECT 1 ; ; SELECT 2" the ranges are [0, 2) and [4, 6); the empty stretch between the
    // semicolons is skipped.
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
      if (i < tokens.size() && tokens[i].token_type != TokenType::Semicolon) continue;
      if (i > begin) {
        statements.emplace_back(begin, i);
        select_tokens.emplace_back();
        for (std::size_t j = begin; j < i; ++j) {
          if (tokens[j].token_type == TokenType::Select) select_tokens.back().push_back(j);
        }
      }
      begin = i + 1;
    }
    // Ranges and parsed statements are paired by position alone. When the counts differ no pair
    // can be relied on, so the ranges are dropped and searches cover all tokens.
    if (statements.size() != statement_count) statements.clear();
  }

  const tessoran::TokenList* keyword_tokens(std::string_view keyword) {
    auto found = keywords.find(keyword);
    // A keyword that does not tokenize is stored too, as an empty optional, so it is not tried
    // again. Map nodes do not move, so pointers returned earlier survive later insertions.
    if (found == keywords.end())
      found = keywords.emplace(std::string(keyword), tokens_of(keyword)).first;
    return found->second ? &*found->second : nullptr;
  }

  bool matches(std::size_t at, std::size_t end, const tessoran::TokenList& words) const {
    // The whole keyword must fit before `end`, so one of several tokens cannot run on into the
    // next statement.
    if (at + words.size() > end) return false;
    for (std::size_t j = 0; j < words.size(); ++j) {
      const tessoran::Token& t = tokens[at + j];
      if (t.token_type != words[j].token_type) return false;
      // != and <> are one operator written two ways.
      if (t.token_type != TokenType::Neq && !same_word(t.text.view(), words[j].text.view()))
        return false;
    }
    return true;
  }
};

// The schema, the statements and the text are referred to, not copied, and the walk stores node
// addresses: all three must outlive the context, and the statements must not be moved or changed
// meanwhile.
LintContext::LintContext(std::string_view sql, const SchemaDefinition& schema,
                         const std::vector<Expression>& statements, tessoran::TokenList tokens)
    : schema_(schema), statements_(statements), sql_(sql), tokens_(std::move(tokens)) {
  selects_per_statement_.assign(statements.size(), 0);
  // Nodes in the order they are written: a query with a WITH clause comes after its CTEs. An entry
  // marked `ctes_done` has had its CTEs walked already.
  struct Pending {
    const Expression* node;
    bool ctes_done;
  };
  std::vector<Pending> stack;
  std::vector<const Expression*> ctes;
  std::vector<const Expression*> others;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (!is_query(statements[i])) continue;
    stack.assign(1, Pending{&statements[i], false});
    while (!stack.empty()) {
      const Pending next = stack.back();
      stack.pop_back();
      const Expression& e = *next.node;
      split_children(e, ctes, others);
      // For WITH c AS (SELECT 1) SELECT 2 the outer query is put back, marked, below its CTE. The
      // inner SELECT is thus recorded as 0 and the outer as 1, matching the order of their SELECT
      // tokens.
      if (!next.ctes_done && !ctes.empty()) {
        stack.push_back(Pending{&e, true});
        for (auto it = ctes.rbegin(); it != ctes.rend(); ++it) stack.push_back(Pending{*it, false});
        continue;
      }
      if (with_clause(e) != nullptr) queries_.push_back(QuerySite{&e, i});
      if (const Select* select = e.try_get<Kind::Select>()) {
        selects_.push_back(select);
        select_places_.emplace(select, std::pair{i, selects_per_statement_[i]++});
      }
      // Pushed in reverse, so that the child written first is popped first.
      for (auto it = others.rbegin(); it != others.rend(); ++it)
        stack.push_back(Pending{*it, false});
    }
  }
}

// Defined here because destroying the unique_ptr needs the complete Placement, which the header
// only declares.
LintContext::~LintContext() = default;

// The lookup is by address, so a copy of a SELECT is not found; the empty anchor then makes
// line_of search the whole text.
Anchor LintContext::at(const Select& select) const {
  auto found = select_places_.find(&select);
  if (found == select_places_.end()) return Anchor{};
  return Anchor{found->second.first, &select};
}

Anchor LintContext::at(const Expression& query) const {
  const Select* select = first_select(query);
  return select == nullptr ? Anchor{} : at(*select);
}

Anchor LintContext::before(const Expression& query) const {
  Anchor anchor = at(query);
  anchor.backward = true;
  return anchor;
}

// `tokens_` is moved from on the first call, so later code must read the tokens through the
// placement.
LintContext::Placement& LintContext::placement() const {
  if (!placement_)
    placement_ = std::make_unique<Placement>(sql_, std::move(tokens_), statements_.size());
  return *placement_;
}

std::optional<std::uint64_t> LintContext::line_of(std::string_view keyword,
                                                  const Anchor& anchor) const {
  // The offset is counted in the upper-cased text, whose byte length may differ from the original,
  // so the line must be counted in that same text.
  const auto first_in_text = [&]() -> std::optional<std::uint64_t> {
    const std::string upper = unicode_upper(sql_);
    const auto offset = find_keyword_offset(upper, keyword);
    if (!offset) return std::nullopt;
    return offset_to_line(upper, *offset);
  };
  Placement& p = placement();
  const tessoran::TokenList* words = p.tokenized ? p.keyword_tokens(keyword) : nullptr;
  if (words == nullptr || words->empty()) return first_in_text();

  std::size_t begin = 0;
  std::size_t end = p.tokens.size();
  std::optional<std::size_t> start;
  if (anchor.statement && !p.statements.empty()) {
    std::tie(begin, end) = p.statements[*anchor.statement];
    auto place = anchor.select ? select_places_.find(anchor.select) : select_places_.end();
    const std::vector<std::size_t>& selects = p.select_tokens[*anchor.statement];
    // The nth SELECT is the nth token only if the walk and the tokens agree on how many there are.
    // Otherwise `start` stays empty and the statement is searched from its beginning.
    if (place != select_places_.end() &&
        selects.size() == selects_per_statement_[*anchor.statement]) {
      start = selects[place->second.second];
    }
  }
  const auto line_at = [&](std::size_t i) -> std::uint64_t { return p.tokens[i].line; };
  if (start) {
    const int depth = p.depths[*start];
    if (anchor.backward) {
      // Starts just before the SELECT and goes left; the decrement inside the condition avoids
      // wrapping below zero. For a IN (SELECT b ...) the SELECT has depth 1 and IN depth 0, so
      // shallower words count, while deeper ones belong to other nested parts and are passed over.
      for (std::size_t i = *start; i-- > begin;) {
        if (p.depths[i] <= depth && p.matches(i, *start, *words)) return line_at(i);
      }
    } else {
      // The anchored query's own clauses first, then anything nested in it.
      for (const bool same_depth : {true, false}) {
        // Stops at the first token shallower than the SELECT, the end of its parentheses. For
        // SELECT x FROM (SELECT y FROM t WHERE y > 1) s WHERE x > 2, the first pass skips the
        // inner WHERE at depth 1 and finds the outer one at depth 0.
        for (std::size_t i = *start; i < end && p.depths[i] >= depth; ++i) {
          if ((!same_depth || p.depths[i] == depth) && p.matches(i, end, *words)) return line_at(i);
        }
      }
    }
  }
  for (std::size_t i = begin; i < end; ++i) {
    if (p.matches(i, end, *words)) return line_at(i);
  }
  return first_in_text();
}

}  // namespace quenlith::lint
