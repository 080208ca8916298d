// What may follow a call: WITHIN GROUP, FILTER, KEEP and OVER (with window frames), and the
// window body read by the simple call reader.
#include "ast/func2_a.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/token_set.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Reads what may trail a finished call or value. parse_window_suffixes applies casts first, then
// wraps the node from the inside out: interval qualifier, WITHIN GROUP, FILTER, and last a
// WindowFunction that holds OVER and KEEP together. A parenthesised OVER goes to parse_over_body,
// which calls parse_window_frame, which in turn calls parse_frame_bound for one or two bounds.
// parse_window_spec reads much the same body into a separate WindowSpec node. The routines share
// the token cursor `current`, so each must be entered at the first token of its own part.
bool is_unit_word(std::string_view upper) {
  return upper == "DAY" || upper == "HOUR" || upper == "YEAR" || upper == "MONTH" ||
         upper == "MINUTE" || upper == "SECOND";
}

// A spec keyword that may follow a window name inside OVER (...).
bool is_window_spec_start(TokenType k) {
  // parse_over_body uses this set in two ways: a keyword in it is not taken for a window name, and
  // one standing after a word confirms that the word is a name, as in OVER (w ORDER BY x).
  return k == T::Partition || k == T::Distribute || k == T::Order || k == T::Sort || k == T::Rows ||
         k == T::Range || k == T::Groups;
}

}  // namespace

Result<Expression> Parser::parse_window_suffixes(Expression node) {
  // Remembered so that the loop below can inspect the tokens the cast reader consumed.
  const std::size_t start = current;
  TESSORAN_TRY(node, parse_cast_postfix(std::move(node)));
  // A comma, a closing parenthesis or a clause keyword starts none of the suffixes below (Oracle
  // tests any word for an interval unit first): the node is complete.
  if (at_operand_end() && !is_dialect(DialectType::Oracle)) return node;
  // A cast ends the call: no window, filter or group order applies to its result (written as
  // `CAST(f(x) AS INT) OVER (…)` such a window would not read).
  static constexpr TokenSet kCasts{T::DColon,  T::DColonDollar, T::DColonPercent, T::DColonQMark,
                                   T::ColonGt, T::NColonGt,     T::QDColon,       T::DotColon};
  // The consumed tokens are checked, not the node's kind, so a node that was already a cast on
  // entry still takes suffixes. Without a postfix cast, start equals current and the loop does
  // nothing. For f(x)::INT OVER w the cast is returned and OVER stays unread.
  for (std::size_t i = start; i < current; ++i) {
    if (kCasts.contains(tokens[i].token_type)) return node;
  }

  if (is_dialect(DialectType::Oracle) && !at_end() && is_unit_word(upper_text(peek().text))) {
    // A unit word alone may belong to what comes next, so the position before it is kept for a
    // rewind.
    std::size_t mark = current;
    // One unit of the interval qualifier: the word, with an optional (precision).
    auto unit = [this]() -> Result<Expression> {
      std::string word = upper_text(advance().text);
      if (!match_token(T::LParen)) return Expression::make<Kind::Var>(ast::Var{.this_ = word});
      TESSORAN_TRY(Expression precision, parse_expression());
      TESSORAN_TRY_VOID(expect(T::RParen));
      std::vector<Expression> args;
      args.push_back(std::move(precision));
      return Expression::make<Kind::Anonymous>(ast::Anonymous{
          .this_ = build::identifier_expr(std::move(word)), .expressions = std::move(args)});
    };
    TESSORAN_TRY(Expression leading, unit());
    // Matching TO may consume it even when no unit follows; the rewind in the else branch undoes
    // that as well.
    if (match_text("TO") && !at_end() && is_unit_word(upper_text(peek().text))) {
      TESSORAN_TRY(Expression trailing, unit());
      // For (a - b) DAY TO SECOND(3) the leading part is the Var DAY and the trailing part the
      // Anonymous call SECOND(3), with the value as the interval's operand.
      node = Expression::make<Kind::Interval>(ast::Interval{
          .this_ = std::move(node),
          .unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::ExprSpan{ast::IntervalSpanExpr{
              .this_ = std::move(leading), .expression = std::move(trailing)}}}});
    } else {
      // Puts the cursor back before the unit word, and `node` has not been moved from on this
      // path. A syntax error inside a unit's precision does not come here: it is returned at once.
      current = mark;
    }
  }

  // Both words are checked before the cursor moves, so a WITHIN without GROUP stays unread.
  if (check(T::Within) && check_next(T::Group)) {
    current += 2;
    TESSORAN_TRY_VOID(expect(T::LParen));
    TESSORAN_TRY_VOID(expect(T::Order));
    TESSORAN_TRY_VOID(expect(T::By));
    TESSORAN_TRY(std::vector<ast::Ordered> order, parse_ordered_list(*this));
    TESSORAN_TRY_VOID(expect(T::RParen));
    node = Expression::make<Kind::WithinGroup>(
        ast::WithinGroup{.this_ = std::move(node), .order_by = std::move(order)});
  }
  // Comes after WITHIN GROUP, so a call with both becomes Filter(WithinGroup(call)). The reverse
  // order is not read here.
  if (match_token(T::Filter)) {
    TESSORAN_TRY_VOID(expect(T::LParen));
    TESSORAN_TRY_VOID(expect(T::Where));
    TESSORAN_TRY(Expression condition, parse_expression());
    TESSORAN_TRY_VOID(expect(T::RParen));
    node = Expression::make<Kind::Filter>(
        ast::Filter{.this_ = std::move(node), .expression = std::move(condition)});
  }
  // Held back instead of wrapping the node now, because KEEP and OVER are fields of the same
  // WindowFunction.
  std::optional<ast::Keep> keep;
  if (match_token(T::Keep)) {
    TESSORAN_TRY_VOID(expect(T::LParen));
    if (!match_identifier("DENSE_RANK"))
      return std::unexpected(SqlError::parse("Expected DENSE_RANK in KEEP clause"));
    bool first;
    if (match_token(T::First))
      first = true;
    else if (match_token(T::Last))
      first = false;
    else
      return std::unexpected(SqlError::parse("Expected FIRST or LAST in KEEP clause"));
    TESSORAN_TRY_VOID(expect(T::Order));
    TESSORAN_TRY_VOID(expect(T::By));
    TESSORAN_TRY(std::vector<ast::Ordered> order, parse_ordered_list(*this));
    TESSORAN_TRY_VOID(expect(T::RParen));
    keep = ast::Keep{.first = first, .order_by = std::move(order)};
  }
  if (match_token(T::Over)) {
    ast::Over over;
    if (!check(T::LParen)) {
      // Must be read before the name is consumed, since only the token type tells a quoted name
      // from a bare one.
      const bool quoted = check(T::QuotedIdentifier);
      TESSORAN_TRY(std::string name, expect_identifier_or_keyword());
      over.window_name = build::identifier(std::move(name), quoted);
    } else {
      // Only the opening parenthesis is taken here; parse_over_body consumes the closing one.
      advance();
      TESSORAN_TRY(over, parse_over_body());
    }
    return Expression::make<Kind::WindowFunction>(ast::WindowFunction{
        .this_ = std::move(node), .over = std::move(over), .keep = std::move(keep)});
  }
  // KEEP without OVER still gives a WindowFunction, with a default Over. MAX(x) KEEP (DENSE_RANK
  // LAST ORDER BY d) ends here, so this node kind alone does not prove that OVER was written.
  if (keep)
    return Expression::make<Kind::WindowFunction>(ast::WindowFunction{
        .this_ = std::move(node), .over = ast::Over{}, .keep = std::move(keep)});
  return node;
}

// Expects the cursor just past the opening parenthesis. The parts are optional but their order is
// fixed: name, partition, order, frame. OVER () therefore gives an empty Over.
Result<ast::Over> Parser::parse_over_body() {
  ast::Over over;
  const bool quoted = check(T::QuotedIdentifier);
  bool candidate = check(T::Identifier) || check(T::Var) || quoted ||
                   (check_keyword() && !is_window_spec_start(peek().token_type));
  if (candidate) {
    // One token of lookahead decides: in (w) and (w ROWS 1 PRECEDING) the word is a name. Before
    // anything else it is left unread, and the closing parenthesis expected at the end then
    // reports the error.
    const Token* next = peek_at(1);
    if (next != nullptr &&
        (next->token_type == T::RParen || is_window_spec_start(next->token_type)))
      over.window_name = build::identifier(advance().text, quoted);
  }
  // DISTRIBUTE BY shares the field of PARTITION BY, and SORT BY below that of ORDER BY, so the
  // tree does not record which spelling was used.
  if ((check(T::Partition) || check(T::Distribute)) && check_next(T::By)) {
    current += 2;
    TESSORAN_TRY(over.partition_by, parse_expression_list());
  }
  if ((check(T::Order) || check(T::Sort)) && check_next(T::By)) {
    current += 2;
    do {
      TESSORAN_TRY(Expression key, parse_expression());
      ast::Ordered item{.this_ = std::move(key)};
      // ASC gets its own flag so that a written ASC can be told from no direction at all.
      if (match_token(T::Asc))
        item.explicit_asc = true;
      else if (match_token(T::Desc))
        item.desc = true;
      if (match_token(T::Nulls)) {
        if (match_token(T::First))
          item.nulls_first = true;
        else if (match_token(T::Last))
          item.nulls_first = false;
        else
          return std::unexpected(SqlError::parse("Expected FIRST or LAST after NULLS"));
      }
      over.order_by.push_back(std::move(item));
    } while (match_token(T::Comma));
  }
  TESSORAN_TRY(over.frame, parse_window_frame());
  TESSORAN_TRY_VOID(expect(T::RParen));
  return over;
}

// Consumes nothing and returns an empty optional when no frame keyword is present, so callers can
// call it unconditionally.
Result<std::optional<ast::WindowFrame>> Parser::parse_window_frame() {
  ast::WindowFrameKind kind;
  if (check(T::Rows))
    kind = ast::WindowFrameKind::Rows;
  else if (check(T::Range))
    kind = ast::WindowFrameKind::Range;
  else if (check(T::Groups))
    kind = ast::WindowFrameKind::Groups;
  else
    return std::optional<ast::WindowFrame>();
  ast::WindowFrame frame{.kind = kind};
  frame.kind_text = advance().text;
  // Only the BETWEEN form sets an end bound. ROWS 5 PRECEDING fills the start alone and leaves the
  // end as it was initialised.
  if (match_token(T::Between)) {
    TESSORAN_TRY(FrameBound start, parse_frame_bound());
    TESSORAN_TRY_VOID(expect(T::And));
    TESSORAN_TRY(FrameBound end, parse_frame_bound());
    frame.start = std::move(start.bound);
    frame.start_side_text = std::move(start.side_text);
    frame.end = std::move(end.bound);
    frame.end_side_text = std::move(end.side_text);
  } else {
    TESSORAN_TRY(FrameBound start, parse_frame_bound());
    frame.start = std::move(start.bound);
    frame.start_side_text = std::move(start.side_text);
  }
  if (match_token(T::Exclude)) {
    if (match_token(T::Current)) {
      TESSORAN_TRY_VOID(expect(T::Row));
      frame.exclude = ast::WindowFrameExclude::CurrentRow;
    } else if (match_token(T::Group)) {
      frame.exclude = ast::WindowFrameExclude::Group;
    } else if (match_token(T::Ties)) {
      frame.exclude = ast::WindowFrameExclude::Ties;
    } else if (match_token(T::No)) {
      TESSORAN_TRY_VOID(expect(T::Others));
      frame.exclude = ast::WindowFrameExclude::NoOthers;
    } else {
      return std::unexpected(
          SqlError::parse("Expected CURRENT ROW, GROUP, TIES, or NO OTHERS after EXCLUDE"));
    }
  }
  return std::optional<ast::WindowFrame>(std::move(frame));
}

// Tries the forms in order: UNBOUNDED with a side, CURRENT ROW, side before value, then value
// before side. The side keyword is kept as written, so its letter case survives.
Result<FrameBound> Parser::parse_frame_bound() {
  using B = ast::WindowFrameBound;
  if (match_token(T::Unbounded)) {
    if (check(T::Preceding)) return FrameBound{B::UnboundedPreceding{}, advance().text};
    if (check(T::Following)) return FrameBound{B::UnboundedFollowing{}, advance().text};
    return std::unexpected(SqlError::parse("Expected PRECEDING or FOLLOWING after UNBOUNDED"));
  }
  if (match_token(T::Current)) {
    TESSORAN_TRY_VOID(expect(T::Row));
    return FrameBound{B::CurrentRow{}, std::nullopt};
  }
  // The keyword may come first: PRECEDING 5 gives the same Preceding bound as 5 PRECEDING.
  if (check(T::Preceding) || check(T::Following)) {
    bool preceding = check(T::Preceding);
    std::string side = advance().text;
    // Only a closing parenthesis or a comma marks the keyword as standing alone; any other token
    // must start its value.
    if (check(T::RParen) || check(T::Comma)) {
      if (preceding) return FrameBound{B::BarePreceding{}, std::move(side)};
      return FrameBound{B::BareFollowing{}, std::move(side)};
    }
    TESSORAN_TRY(Expression value, parse_primary());
    if (preceding) return FrameBound{B::Preceding{std::move(value)}, std::move(side)};
    return FrameBound{B::Following{std::move(value)}, std::move(side)};
  }
  // A unary operand is read, not a full expression, which would take the AND of BETWEEN 1 AND 5 as
  // a logical operator.
  TESSORAN_TRY(Expression value, parse_unary());
  if (check(T::Preceding)) return FrameBound{B::Preceding{std::move(value)}, advance().text};
  if (check(T::Following)) return FrameBound{B::Following{std::move(value)}, advance().text};
  return FrameBound{B::Value{std::move(value)}, std::nullopt};
}

// Neither parenthesis is read here: the caller handles both.
Result<Expression> Parser::parse_window_spec() {
  ast::WindowSpec spec;
  if (check(T::Identifier) || check(T::QuotedIdentifier)) advance();  // a base window: not kept
  if ((check(T::Partition) || check(T::Distribute)) && check_next(T::By)) {
    current += 2;
    TESSORAN_TRY(spec.partition_by, parse_expression_list());
  }
  // BY is optional here, whereas parse_over_body needs it before it accepts the clause.
  if (match_token(T::Sort) || match_token(T::Order)) {
    match_token(T::By);
    for (;;) {
      TESSORAN_TRY(std::optional<ast::Ordered> item, parse_ordered_item(*this));
      // An absent item ends the list without an error, so the list may be empty or end in a comma.
      if (!item) break;
      spec.order_by.push_back(std::move(*item));
      if (!match_token(T::Comma)) break;
    }
  }
  TESSORAN_TRY(spec.frame, parse_window_frame());
  return Expression::make<Kind::WindowSpec>(std::move(spec));
}

}  // namespace tessoran
