// The five tree rules of the tagger, each over one parsed statement.
#include <algorithm>
#include <string>

#include "ast/all.h"
#include "quenlith/tagger/tagger.h"
#include "tagger/walked_rules.h"
#include "tagger/walkers.h"
#include "tessoran/generate.h"

namespace quenlith {
namespace {

using namespace tessoran::ast;
using tagging::find_functions_on_columns;
using tessoran::DialectType;

// Makes the details decide the flag, so a tag built here is triggered exactly when it has at least
// one detail. The emptiness test has to come before the move, which takes the contents of the
// list.
Tag triggered_or_not(std::string_view name, std::vector<TagDetail> details) {
  Tag tag = Tag::untriggered(name);
  tag.triggered = !details.empty();
  tag.details = std::move(details);
  return tag;
}

// "*" or "t.*" for a star; nothing for any other node.
std::optional<std::string> star_text(const Expression& e) {
  const Star* star = e.try_get<Kind::Star>();
  if (star == nullptr) return std::nullopt;
  return star->table ? star->table->name + ".*" : std::string("*");
}

// The text of one projection item and whether it is a star item.
std::pair<std::string, bool> projection_item_text(const Expression& item, DialectType dialect) {
  // The order of the tests matters: a bare star first, then a star under an alias, whose alias is
  // dropped from the text, then a call.
  if (auto text = star_text(item)) return {*text, true};
  if (const Alias* alias = item.try_get<Kind::Alias>()) {
    if (auto text = star_text(alias->this_)) return {*text, true};
  }
  // A Function node whose first argument is a star counts as a star item and is written as plain
  // "*", without the function's name. The test covers only Kind::Function; calls with a kind of
  // their own go on to the general text below.
  if (const Function* call = item.try_get<Kind::Function>()) {
    if (!call->args.empty() && call->args.front().is(Kind::Star)) return {"*", true};
  }
  return {tagging::printable_sql(item, dialect), false};
}

// Cuts a long snippet to about 1,000 bytes around `pivot`, on character boundaries.
std::string cut_around(const std::string& snippet, std::size_t pivot) {
  // A snippet of 3000 bytes with its pivot at 1200 keeps bytes 700 to 1700. With the pivot at 200
  // it keeps 0 to 700, because the unused part of the left half is not given to the right.
  constexpr std::size_t kLimit = 1000;
  constexpr std::size_t kHalf = 500;
  if (snippet.size() <= kLimit) return snippet;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx. The bounds test also
  // stops the search for the end at the end of the snippet.
  auto continuation = [&](std::size_t i) {
    return i < snippet.size() && (static_cast<unsigned char>(snippet[i]) & 0xC0) == 0x80;
  };
  // The comparison comes first because pivot is unsigned and pivot - kHalf would wrap around for a
  // small pivot. The start then moves back and the end moves forward to whole characters, so the
  // result can exceed 1000 bytes by a few.
  std::size_t start = pivot < kHalf ? 0 : pivot - kHalf;
  while (start > 0 && continuation(start)) --start;
  std::size_t end = std::min(pivot + kHalf, snippet.size());
  while (continuation(end)) ++end;
  return snippet.substr(start, end - start);
}

// Writes the projection list item by item and notes where the first star stands, so that a long
// snippet can be cut around it. Gives nothing when no item is a star.
std::optional<TagDetail> select_star_detail(const Select& select, DialectType dialect) {
  std::string snippet = "SELECT ";
  std::optional<std::size_t> pivot;
  for (std::size_t i = 0; i < select.expressions.size(); ++i) {
    auto [text, is_star] = projection_item_text(select.expressions[i], dialect);
    if (i > 0) {
      // Only the first star sets the pivot, and it is taken before the separator is added. For
      // "SELECT a, *" the pivot is 8, the comma; a star as the first item gives 7, right after
      // "SELECT ".
      if (is_star && !pivot) pivot = snippet.size();
      snippet += ", ";
    } else if (is_star) {
      pivot = snippet.size();
    }
    snippet += text;
  }
  if (!pivot) return std::nullopt;
  snippet += ' ';
  const auto too_deep = [](const Expression& e) {
    return tagging::deeper_than(e, tagging::kMaxWrittenDepth);
  };
  // One FROM item that is too deep leaves out the whole FROM clause, but the star is still
  // reported. The depth is checked before the items are copied and written.
  if (select.from &&
      std::none_of(select.from->expressions.begin(), select.from->expressions.end(), too_deep)) {
    // The writer takes an Expression, so the FROM items are copied into a new node and the select
    // stays unchanged.
    const Expression from =
        Expression::make<Kind::From>(From{.expressions = select.from->expressions});
    snippet += tagging::printable_sql(from, dialect);
  }
  // The pivot is still valid here because text was only appended after it was taken.
  return TagDetail{.snippet = cut_around(snippet, *pivot)};
}

// The details for functions over columns in one condition; nothing when none is found or the
// condition cannot be written. `snippet` writes the place; it runs only when a call is found.
template <class Snippet>
std::optional<TagDetail> function_detail(const Expression& condition, Snippet snippet,
                                         DialectType dialect) {
  // The pointers lead into the condition, which must stay alive and unchanged until the texts
  // below are written.
  const std::vector<const Expression*> calls = find_functions_on_columns(condition);
  // The depth test guards both writers that follow, the snippet callback and the text of each
  // call.
  if (calls.empty() || tagging::deeper_than(condition, tagging::kMaxWrittenDepth))
    return std::nullopt;
  std::string place = snippet();
  if (place.empty()) return std::nullopt;
  std::vector<std::string> texts;
  for (const Expression* call : calls) {
    std::string text = tessoran::generate_sql(*call, dialect);
    // A call that gives empty text is skipped; the detail is dropped only if no call has text
    // left.
    if (!text.empty()) texts.push_back(std::move(text));
  }
  if (texts.empty()) return std::nullopt;
  return TagDetail{.snippet = std::move(place), .function_texts = std::move(texts)};
}

// Returns a reference into the node, valid as long as the node is. Other kinds share one empty
// value, which is allocated once and never destroyed, so a reference to it stays good even during
// program exit.
const Optional<Where>& where_of(const Expression& e) {
  static const auto& none = *new Optional<Where>();
  if (const Select* s = e.try_get<Kind::Select>()) return s->where_clause;
  if (const Update* u = e.try_get<Kind::Update>()) return u->where_clause;
  if (const Delete* d = e.try_get<Kind::Delete>()) return d->where_clause;
  return none;
}

// A statement's joins in the order the join rule takes them.
std::vector<const Join*> joins_of(const Expression& e) {
  // The pointers lead into the node's own join lists, so they hold only while the node is alive
  // and unchanged. For an UPDATE the from_joins come before the table_joins, which also fixes the
  // order of the reported details.
  std::vector<const Join*> joins;
  auto add = [&](const std::vector<Join>& list) {
    for (const Join& j : list) joins.push_back(&j);
  };
  if (const Select* s = e.try_get<Kind::Select>()) add(s->joins);
  if (const Update* u = e.try_get<Kind::Update>()) {
    add(u->from_joins);
    add(u->table_joins);
  }
  if (const Delete* d = e.try_get<Kind::Delete>()) add(d->joins);
  return joins;
}

// The join word of a snippet: "," for a comma join, "JOIN" for an inner join, else the kind's
// name upper-cased before "JOIN" (LEFT JOIN, CROSSAPPLY JOIN).
std::string join_word(JoinKind kind) {
  if (kind == JoinKind::Implicit) return ",";
  if (kind == JoinKind::Inner) return "JOIN";
  std::string name(ast_enum_name(kind));
  // The cast to unsigned char is needed because std::toupper has undefined behavior for a negative
  // char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + " JOIN";
}

// Writes a node in the generic dialect and gives an empty string when it is too deep or cannot be
// written, so the caller can still report its join.
std::string default_text(const Expression& e) {
  if (tagging::deeper_than(e, tagging::kMaxWrittenDepth)) return {};
  auto text = tessoran::try_generate_sql(e, DialectType::Generic);
  return text ? std::move(*text) : std::string();
}

// A FETCH counts as a limit on a SELECT; for set operations and subqueries only their limit field
// is read.
bool carries_row_limit(const Expression& e) {
  switch (e.kind()) {
    case Kind::Select: {
      const Select& s = e.get<Kind::Select>();
      return s.limit.has_value() || s.fetch.has_value();
    }
    case Kind::Union: return e.get<Kind::Union>().limit.has_value();
    case Kind::Intersect: return e.get<Kind::Intersect>().limit.has_value();
    case Kind::Except: return e.get<Kind::Except>().limit.has_value();
    case Kind::Subquery: return e.get<Kind::Subquery>().limit.has_value();
    default: return false;
  }
}

// Looks only at the root node, so a SELECT inside another kind of statement does not make that
// statement a query.
bool is_query_statement(const Expression& statement) {
  const Kind kind = statement.kind();
  return kind == Kind::Select || kind == Kind::Union || kind == Kind::Intersect ||
         kind == Kind::Except;
}

// The rules over the general walk, each a visitor of its nodes: all of them run in one walk.

// A detail per SELECT, UPDATE or DELETE whose WHERE condition applies a function to a column.
class FilterVisitor {
 public:
  explicit FilterVisitor(DialectType dialect) : dialect_(dialect) {}
  void operator()(const Expression& node) {
    const Optional<Where>& where = where_of(node);
    if (!where) return;
    // The condition is cloned only if function_detail calls this, which spares the copy for
    // conditions without a matching call. Wrapping the clone in a Where node makes the snippet a
    // whole clause, while the join rule writes the bare condition.
    auto snippet = [&] {
      const Expression clause = Expression::make<Kind::Where>(Where{.this_ = where->this_.clone()});
      return tessoran::generate_sql(clause, dialect_);
    };
    if (auto detail = function_detail(where->this_, snippet, dialect_))
      details_.push_back(std::move(*detail));
  }
  // Callable only on an rvalue because it moves the details out; take the tag once, after the walk
  // has ended.
  Tag tag() && { return triggered_or_not(kTagFilterHasFunc, std::move(details_)); }

 private:
  DialectType dialect_;
  std::vector<TagDetail> details_;
};

// A detail per join whose ON condition applies a function to a column.
class JoinVisitor {
 public:
  explicit JoinVisitor(DialectType dialect) : dialect_(dialect) {}
  void operator()(const Expression& node) {
    for (const Join* join : joins_of(node)) {
      // Joins without an ON condition have nothing to search and give no detail.
      if (!join->on) continue;
      auto snippet = [&] { return tessoran::generate_sql(*join->on, dialect_); };
      if (auto detail = function_detail(*join->on, snippet, dialect_))
        details_.push_back(std::move(*detail));
    }
  }
  Tag tag() && { return triggered_or_not(kTagJoinHasFunc, std::move(details_)); }

 private:
  DialectType dialect_;
  std::vector<TagDetail> details_;
};

// Triggered, without details, when no node reached carries a row limit.
class LimitVisitor {
 public:
  // Once set, the flag stays set, so a single limit on any node the walk reaches, even a nested
  // query, keeps the tag from triggering.
  void operator()(const Expression& node) { limited_ = limited_ || carries_row_limit(node); }
  // Sets the flag directly, since triggered_or_not would leave a tag without details untriggered.
  Tag tag() && {
    Tag tag = Tag::untriggered(kTagSelectWithoutLimit);
    tag.triggered = !limited_;
    return tag;
  }

 private:
  bool limited_ = false;
};

// An empty optional means the rule was not asked for or does not apply to the statement, and both
// cases give an untriggered tag.
template <class Visitor>
Tag tag_or_untriggered(std::optional<Visitor>& visitor, std::string_view name) {
  return visitor ? std::move(*visitor).tag() : Tag::untriggered(name);
}

}  // namespace

// Takes its SELECTs from find_selects instead of the shared walk and adds at most one detail for
// each, however many stars it has.
Tag tag_select_star(const Expression& statement, DialectType dialect) {
  std::vector<TagDetail> details;
  for (const Expression* select : tagging::find_selects(statement)) {
    if (auto detail = select_star_detail(select->get<Kind::Select>(), dialect)) {
      details.push_back(std::move(*detail));
    }
  }
  return triggered_or_not(kTagSelectStar, std::move(details));
}

// Creates a visitor only for the rules asked for, then passes each node of a single walk to those
// visitors. This way several rules cost one traversal, and a rule gives the same tag alone or
// together with others.
WalkedTags tag_walked_rules(const Expression& statement, DialectType dialect, WalkedRules rules) {
  std::optional<FilterVisitor> filter;
  std::optional<JoinVisitor> join;
  std::optional<LimitVisitor> limit;
  if (rules.filter_has_func) filter.emplace(dialect);
  if (rules.join_has_func) join.emplace(dialect);
  // Only a query statement can lack a LIMIT.
  if (rules.select_without_limit && is_query_statement(statement)) limit.emplace();
  // Without a visitor the walk would have no effect, so it is skipped, for example when only the
  // limit rule is asked for on an UPDATE.
  if (filter || join || limit) {
    tagging::walk_tree(statement, [&](const Expression& node) {
      if (filter) (*filter)(node);
      if (join) (*join)(node);
      if (limit) (*limit)(node);
    });
  }
  // The values are matched to the fields of WalkedTags by position, so this order must follow the
  // struct's.
  return {tag_or_untriggered(filter, kTagFilterHasFunc), tag_or_untriggered(join, kTagJoinHasFunc),
          tag_or_untriggered(limit, kTagSelectWithoutLimit)};
}

// Runs the shared walk with just this rule named; the other flags keep their defaults, and only
// the matching tag is read from the result.
Tag tag_filter_has_func(const Expression& statement, DialectType dialect) {
  return tag_walked_rules(statement, dialect, {.filter_has_func = true}).filter_has_func;
}

Tag tag_join_has_func(const Expression& statement, DialectType dialect) {
  return tag_walked_rules(statement, dialect, {.join_has_func = true}).join_has_func;
}

// Reports only the one join that join_after_aggregation returns, so the tag has at most one
// detail. A left join of t gives "LEFT JOIN", then t and the ON condition on indented lines of
// their own.
Tag tag_agg_before_join(const Expression& statement) {
  const Join* join = tagging::join_after_aggregation(statement);
  if (join == nullptr) return Tag::untriggered(kTagAggBeforeJoin);
  std::string snippet = join_word(join->kind) + "\n  " + default_text(join->this_);
  if (join->on) snippet += "\n  ON " + default_text(*join->on);
  return triggered_or_not(kTagAggBeforeJoin, {TagDetail{.snippet = std::move(snippet)}});
}

// The dialect passed here has no effect on the tag, because the limit rule writes no SQL.
Tag tag_select_without_limit(const Expression& statement) {
  return tag_walked_rules(statement, DialectType::Generic, {.select_without_limit = true})
      .select_without_limit;
}

}  // namespace quenlith
