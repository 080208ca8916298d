// Runs of joins after a FROM item, their prefixes and hints, USING lists, deferred conditions,
// and LATERAL VIEW lists.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "parser/query.h"
#include "parser/query_internal.h"

namespace tessoran {

using ast::Expression;
using ast::JoinKind;
using ast::Kind;
using namespace query_detail;

namespace {

// What was read ahead of the word JOIN, handed from parse_join_kind to parse_join. The defaults
// describe a plain JOIN: kind Inner, no INNER written, and JOIN still to be consumed.
struct JoinPrefix {
  // False for the forms that are complete without JOIN: CROSS APPLY, OUTER APPLY, the straight
  // join and the comma.
  bool needs_join_keyword = true;
  // JOIN and INNER JOIN share the kind Inner, so this flag is what tells them apart.
  bool use_inner_keyword = false;
  bool use_outer_keyword = false;
  JoinKind kind = JoinKind::Inner;
  std::optional<std::string> join_hint;
};

// The hint stands between the direction and JOIN, as in LEFT HASH JOIN. JOIN itself is left for
// parse_join.
std::optional<std::string> parse_join_hint(Parser& p) {
  for (std::string_view word : {"LOOP", "HASH", "REMOTE"}) {
    if (p.match_identifier(word)) return std::string(word);
  }
  // MERGE is a keyword token here, unlike the three words above, and counts as a hint only
  // directly before JOIN.
  if (p.check_pair(TT::Merge, TT::Join)) {
    p.advance();
    return std::string("MERGE");
  }
  return std::nullopt;
}

// FULL, LEFT or RIGHT that belongs to a set operation rather than a join.
bool side_of_set_operation(const Parser& p) {
  // The side word is still the current token. The set operator is looked for one place ahead, or
  // two when INNER stands between; nothing is consumed.
  return is_set_operator(p, 1) || (p.check_at(1, TT::Inner) && is_set_operator(p, 2));
}

// GLOBAL, the strictness words and a direction, in either order; settled only when ARRAY JOIN
// or JOIN follows.
std::optional<JoinPrefix> parse_clickhouse_join_kind(Parser& p) {
  // Kept so that every word taken below can be given back if no join follows.
  std::size_t start = p.current;
  // GLOBAL may be a token of its own or a plain identifier. The identifier is taken only when a
  // join word follows it, so an alias of that name is left alone.
  bool global = p.match_token(TT::Global) ||
                (starts_clickhouse_join_prefix(p) && p.match_identifier("GLOBAL"));
  std::optional<std::string> strictness;
  std::optional<JoinKind> direction;
  JoinPrefix prefix;
  // A pass takes at most one strictness word and one direction, and the loop ends when a pass
  // takes neither. ANY LEFT is read in one pass; LEFT ANY needs two, the direction first and the
  // strictness on the next.
  for (bool progressed = true; progressed;) {
    progressed = false;
    if (!strictness) {
      static constexpr std::pair<TT, std::string_view> kStrictness[] = {
          {TT::Anti, "ANTI"}, {TT::Any, "ANY"}, {TT::AsOf, "ASOF"}, {TT::Semi, "SEMI"}};
      for (auto [kind, text] : kStrictness) {
        if (p.match_token(kind)) {
          strictness = std::string(text);
          progressed = true;
          break;
        }
      }
    }
    if (!direction) {
      if (p.match_token(TT::Full)) {
        prefix.use_outer_keyword = p.match_token(TT::Outer) || prefix.use_outer_keyword;
        direction = JoinKind::Full;
      } else if (p.match_token(TT::Inner)) {
        prefix.use_inner_keyword = true;
        direction = JoinKind::Inner;
      } else if (p.check(TT::Left) || p.check(TT::Right)) {
        direction = p.advance().token_type == TT::Left ? JoinKind::Left : JoinKind::Right;
        if (p.match_token(TT::Outer)) prefix.use_outer_keyword = true;
        if (p.match_token(TT::Inner)) prefix.use_inner_keyword = true;
      }
      progressed = progressed || direction.has_value();
    }
  }
  // ARRAY is consumed but JOIN is not, since parse_join expects it. LEFT ARRAY JOIN gives
  // LeftArray, and a bare ARRAY JOIN gives Array.
  if (p.check_text("ARRAY") && p.check_next(TT::Join)) {
    p.advance();
    return JoinPrefix{.kind = direction == JoinKind::Left ? JoinKind::LeftArray : JoinKind::Array};
  }
  // A plain JOIN with no prefix does not pass this test; parse_join_kind handles it later with the
  // same default kind.
  if ((global || strictness || direction) && p.check(TT::Join)) {
    prefix.kind = direction.value_or(JoinKind::Inner);
    std::string hint;
    // GLOBAL and the strictness travel together as the hint: GLOBAL ANY LEFT JOIN gives the hint
    // "GLOBAL ANY" and the kind Left.
    if (global) hint = "GLOBAL";
    if (strictness) hint += hint.empty() ? *strictness : " " + *strictness;
    if (!hint.empty()) prefix.join_hint = std::move(hint);
    return prefix;
  }
  // Without this rewind the general cases in parse_join_kind would start in the middle of the
  // prefix.
  p.current = start;
  return std::nullopt;
}

// Picks the kind from the word that follows a direction or ASOF, consuming that word; with no
// match it consumes nothing and returns plain. Passing nullopt for lateral leaves a LATERAL
// unread.
JoinKind with_semi_anti(Parser& p, JoinKind plain, JoinKind semi, JoinKind anti,
                        std::optional<JoinKind> lateral) {
  if (p.match_token(TT::Semi)) return semi;
  if (p.match_token(TT::Anti)) return anti;
  if (lateral && p.match_token(TT::Lateral)) return *lateral;
  return plain;
}

// Reads the words before JOIN and leaves JOIN in place, except for the forms that clear
// needs_join_keyword. A nullopt ends the loop in parse_join, so each path that returns it must
// leave the tokens where they were.
std::optional<JoinPrefix> parse_join_kind(Parser& p) {
  if (!may_start_join(p)) return std::nullopt;
  if (p.is_dialect(DialectType::ClickHouse)) {
    // When this finds nothing it has rewound, so ClickHouse also gets the general cases below,
    // such as CROSS JOIN.
    if (auto prefix = parse_clickhouse_join_kind(p)) return prefix;
  }
  JoinPrefix prefix;
  switch (p.peek().token_type) {
    case TT::AsOf:
      p.advance();
      if (p.match_token(TT::Inner)) {
        prefix.kind = JoinKind::AsOf;
        prefix.use_inner_keyword = true;
      } else if (p.check(TT::Left) || p.check(TT::Right)) {
        prefix.kind = p.advance().token_type == TT::Left ? JoinKind::AsOfLeft : JoinKind::AsOfRight;
        prefix.use_outer_keyword = p.match_token(TT::Outer);
      } else {
        // With no side written, the next word may still refine the kind: ASOF SEMI JOIN gives
        // AsOfSemi, ASOF JOIN plain AsOf.
        prefix.kind =
            with_semi_anti(p, JoinKind::AsOf, JoinKind::AsOfSemi, JoinKind::AsOfAnti, std::nullopt);
      }
      return prefix;
    case TT::Cross:
      p.advance();
      if (p.match_token(TT::Apply)) {
        prefix.kind = JoinKind::CrossApply;
        prefix.needs_join_keyword = false;
      } else {
        prefix.kind = JoinKind::Cross;
      }
      return prefix;
    case TT::Full:
      // Must come before the advance: in FULL UNION the word belongs to the set operation, whose
      // reader still needs to see it.
      if (side_of_set_operation(p)) return std::nullopt;
      p.advance();
      prefix.use_outer_keyword = p.match_token(TT::Outer);
      prefix.join_hint = parse_join_hint(p);
      prefix.kind = JoinKind::Full;
      return prefix;
    case TT::Inner:
      if (is_set_operator(p, 1)) return std::nullopt;
      p.advance();
      prefix.join_hint = parse_join_hint(p);
      prefix.use_inner_keyword = true;
      return prefix;
    case TT::Left:
    case TT::Right: {
      if (side_of_set_operation(p)) return std::nullopt;
      bool left = p.advance().token_type == TT::Left;
      // The order is fixed: OUTER, INNER, the hint, then SEMI, ANTI or LATERAL. LEFT SEMI JOIN
      // gives LeftSemi, and LEFT OUTER JOIN gives Left with use_outer_keyword set. Only LEFT has a
      // kind for LATERAL.
      prefix.use_outer_keyword = p.match_token(TT::Outer);
      prefix.use_inner_keyword = p.match_token(TT::Inner);
      prefix.join_hint = parse_join_hint(p);
      prefix.kind = left ? with_semi_anti(p, JoinKind::Left, JoinKind::LeftSemi, JoinKind::LeftAnti,
                                          JoinKind::LeftLateral)
                         : with_semi_anti(p, JoinKind::Right, JoinKind::RightSemi,
                                          JoinKind::RightAnti, std::nullopt);
      return prefix;
    }
    default: break;
  }
  if (p.match_token(TT::Natural)) {
    static constexpr std::pair<TT, JoinKind> kNatural[] = {{TT::Left, JoinKind::NaturalLeft},
                                                           {TT::Right, JoinKind::NaturalRight},
                                                           {TT::Full, JoinKind::NaturalFull}};
    // NATURAL alone keeps this kind; a side word replaces it, so NATURAL LEFT OUTER JOIN gives
    // NaturalLeft with the outer flag set.
    prefix.kind = JoinKind::Natural;
    for (auto [token, kind] : kNatural) {
      if (p.match_token(token)) {
        prefix.kind = kind;
        prefix.use_outer_keyword = p.match_token(TT::Outer);
        break;
      }
    }
    return prefix;
  }
  if (p.match_token(TT::Outer)) {
    prefix.use_outer_keyword = true;
    if (p.match_token(TT::Apply)) {
      prefix.kind = JoinKind::OuterApply;
      prefix.needs_join_keyword = false;
    } else {
      prefix.kind = JoinKind::Outer;
    }
    return prefix;
  }
  if (p.check(TT::Lateral)) {
    // LATERAL VIEW is no join; it is left whole for parse_lateral_view, which matches both words
    // itself.
    if (p.check_next(TT::View)) return std::nullopt;
    p.advance();
    prefix.kind = JoinKind::Lateral;
    return prefix;
  }
  if (p.match_token(TT::Semi)) {
    prefix.kind = JoinKind::Semi;
    return prefix;
  }
  if (p.match_token(TT::Anti)) {
    prefix.kind = JoinKind::Anti;
    return prefix;
  }
  if (p.match_token(TT::StraightJoin)) {
    prefix.kind = JoinKind::Straight;
    prefix.needs_join_keyword = false;
    return prefix;
  }
  // Nothing is consumed here: parse_join takes DIRECTED, if present, and then JOIN.
  if (p.check(TT::Join) || starts_directed_join(p)) return prefix;
  // A comma between FROM items is treated as a join too, so "FROM a, b" gives b as an Implicit
  // join.
  if (p.match_token(TT::Comma)) {
    prefix.kind = JoinKind::Implicit;
    prefix.needs_join_keyword = false;
    return prefix;
  }
  return std::nullopt;
}

// ARRAY JOIN items: expr [AS name], ...
Result<Expression> parse_array_join_items(Parser& p) {
  std::vector<Expression> items;
  do {
    TESSORAN_TRY(Expression item, p.parse_expression());
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(std::string name, p.expect_identifier_or_safe_keyword());
      item = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = ast::Identifier{.name = std::move(name)}});
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  // One item is returned as it is and several are wrapped in a tuple, so a reader of the join has
  // to handle both shapes.
  if (items.size() == 1) return std::move(items.front());
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

Result<std::vector<ast::Identifier>> parse_using_list(Parser& p) {
  // The parentheses are optional, but a closing one is required once the list has been opened.
  bool parenthesized = p.match_token(TT::LParen);
  TESSORAN_TRY(auto names, parse_dotted_identifier_list(p));
  if (parenthesized) TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return names;
}

// Conditions written after later joins belong to the earlier joins that have none, last first.
Result<void> assign_deferred_conditions(Parser& p, std::vector<ast::Join>& joins) {
  // These point into the caller's vector, so joins must not grow or be reordered while they are in
  // use.
  std::vector<ast::Join*> waiting;
  for (ast::Join& j : joins)
    if (!j.on && j.using_.empty()) waiting.push_back(&j);
  // Walking backwards pairs the nearest join first. In "a JOIN b JOIN c JOIN d ON x ON y ON z", d
  // took x in parse_join; here c takes y and then b takes z.
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) {
    ast::Join& j = **it;
    if (p.match_token(TT::Using)) {
      TESSORAN_TRY(j.using_, parse_using_list(p));
    } else if (p.match_token(TT::On)) {
      TESSORAN_TRY(j.on, p.parse_expression());
    } else {
      // Running out of conditions is not an error; joins such as CROSS JOIN simply stay without
      // one.
      break;
    }
    // Records that the condition was written after a later join and not next to its own.
    j.deferred_condition = true;
  }
  return {};
}

}  // namespace

// Collects joins in written order until parse_join_kind finds no further one; with none at all the
// vector is empty. Each round reads the prefix, JOIN, the joined item and then its conditions.
Result<std::vector<ast::Join>> parse_join(Parser& p) {
  std::vector<ast::Join> joins;
  while (auto prefix = parse_join_kind(p)) {
    // DIRECTED may stand alone or after a prefix, as in LEFT DIRECTED JOIN, and has to be removed
    // before JOIN is expected.
    const bool directed = prefix->needs_join_keyword && starts_directed_join(p);
    if (directed) p.advance();
    if (prefix->needs_join_keyword) TESSORAN_TRY_VOID(p.expect(TT::Join));
    ast::Join join{.kind = prefix->kind,
                   .use_inner_keyword = prefix->use_inner_keyword,
                   .use_outer_keyword = prefix->use_outer_keyword,
                   .join_hint = std::move(prefix->join_hint),
                   .directed = directed};
    // ARRAY JOIN is followed by expressions with optional names, not by a table.
    if (join.kind == JoinKind::Array || join.kind == JoinKind::LeftArray) {
      TESSORAN_TRY(join.this_, parse_array_join_items(p));
    } else {
      TESSORAN_TRY(join.this_, parse_table_factor(p));
    }
    // MATCH_CONDITION is looked for before USING or ON and is kept apart from them, so a join may
    // carry both.
    if (p.match_identifier("MATCH_CONDITION")) {
      TESSORAN_TRY_VOID(p.expect(TT::LParen));
      TESSORAN_TRY(join.match_condition, p.parse_expression());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    if (p.match_token(TT::Using)) {
      TESSORAN_TRY(join.using_, parse_using_list(p));
    } else if (p.match_token(TT::On)) {
      TESSORAN_TRY(join.on, p.parse_expression());
    }
    joins.push_back(std::move(join));
  }
  // Has to wait for the loop to end, because leftover conditions stand behind the last join.
  TESSORAN_TRY_VOID(assign_deferred_conditions(p, joins));
  return joins;
}

// Keeps only the last part of each dotted name, so t.a yields a.
Result<std::vector<ast::Identifier>> parse_dotted_identifier_list(Parser& p) {
  std::vector<ast::Identifier> names;
  do {
    // Must be read before the name is consumed, since the token kind is what shows the quoting.
    bool quoted = p.check(TT::QuotedIdentifier);
    TESSORAN_TRY(std::string name, p.expect_identifier_or_safe_keyword());
    while (p.match_token(TT::Dot)) {
      // Checked again for each part so that the flag describes the part that is kept: t."Id" gives
      // Id with quoted true.
      quoted = p.check(TT::QuotedIdentifier);
      TESSORAN_TRY(name, p.expect_identifier_or_safe_keyword());
    }
    names.push_back(ast::Identifier{.name = std::move(name),
                                    .quoted = quoted,
                                    .trailing_comments = p.previous_trailing_comments()});
  } while (p.match_token(TT::Comma));
  return names;
}

// Reads consecutive LATERAL VIEW clauses in written order; the vector is empty when there are
// none.
Result<std::vector<ast::LateralView>> parse_lateral_view(Parser& p) {
  std::vector<ast::LateralView> views;
  while (p.match_pair(TT::Lateral, TT::View)) {
    ast::LateralView view;
    view.outer = p.match_token(TT::Outer);
    TESSORAN_TRY(view.this_, p.parse_primary());
    // The table alias is optional. Keywords are ruled out so that the word opening the next clause
    // is not taken for an alias.
    if (p.check(TT::Var) && !p.check_keyword()) {
      TESSORAN_TRY(std::string alias, p.expect_identifier());
      view.table_alias = ast::Identifier{.name = std::move(alias)};
    }
    if (p.match_token(TT::As)) {
      // Within parentheses keywords are accepted as column names, because the closing parenthesis
      // marks the end of the list; the bare form takes identifiers only.
      if (p.match_token(TT::LParen)) {
        do {
          TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
          view.column_aliases.push_back(ast::Identifier{.name = std::move(name)});
        } while (p.match_token(TT::Comma));
        TESSORAN_TRY_VOID(p.expect(TT::RParen));
      } else {
        TESSORAN_TRY(std::string name, p.expect_identifier());
        view.column_aliases.push_back(ast::Identifier{.name = std::move(name)});
        while (p.match_token(TT::Comma)) {
          if (!p.check(TT::Var)) break;
          TESSORAN_TRY(std::string more, p.expect_identifier());
          view.column_aliases.push_back(ast::Identifier{.name = std::move(more)});
        }
      }
    }
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace tessoran
