// PIVOT and UNPIVOT clauses on a FROM item, the INTO NAME ... VALUE ... columns of the pivot
// statements, and MATCH_RECOGNIZE.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/from.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/query_table.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// A name as `expect_identifier_or_keyword` reads it, with its quoting kept so that it is written
// back the same way.
Result<ast::Identifier> expect_name(Parser& p) {
  // The quoting must be noted before the next call, which consumes the token and returns only its
  // text.
  const bool quoted = p.check(TT::QuotedIdentifier);
  TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
  return ast::Identifier{.name = std::move(name), .quoted = quoted};
}

Expression column_of(ast::Identifier name) {
  return Expression::make<Kind::Column>(ast::Column{.name = std::move(name)});
}

// The label is a full expression, unlike the identifier of an ordinary Alias, so `1 AS 'one'` can
// be held. The IN lists of PIVOT and UNPIVOT both use it.
Expression pivot_alias(Expression value, Expression label) {
  return Expression::make<Kind::PivotAlias>(
      ast::PivotAlias{.this_ = std::move(value), .alias = std::move(label)});
}

// One aggregate of PIVOT with its optional alias.
Result<Expression> parse_pivot_aggregate(Parser& p) {
  TESSORAN_TRY(Expression aggregate, p.parse_primary());
  // These tokens end an aggregate, so they are tested before an alias without AS is tried;
  // otherwise FOR might be taken as the name.
  if (check_any(p, {TT::For, TT::RParen, TT::Comma})) return aggregate;
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(ast::Identifier name, expect_name(p));
    return Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(aggregate), .alias = std::move(name)});
  }
  // An alias without AS, as in `sum(x) total FOR ...`.
  OptExpr name = p.parse_identifier_like();
  if (name && name->is(Kind::Identifier) && !name->get<Kind::Identifier>().name.empty()) {
    return Expression::make<Kind::Alias>(ast::Alias{
        .this_ = std::move(aggregate), .alias = std::move(name->get<Kind::Identifier>())});
  }
  return aggregate;
}

// The IN list of one FOR clause, after "(".
Result<std::vector<Expression>> parse_pivot_in_values(Parser& p) {
  std::vector<Expression> values;
  // The test at the top accepts an empty list and a comma before `)`: in `(1, 2,)` the third round
  // sees `)` and stops with two values.
  while (!p.check(TT::RParen) && !p.at_end()) {
    std::size_t start = p.current;
    OptExpr value;
    if (p.check(TT::Select)) {
      // A broken subquery is reported at once, while a broken expression below only puts the
      // position back.
      TESSORAN_TRY(value, parse_select(p));
    } else if (auto read = p.parse_or()) {
      value = std::move(*read);
    } else {
      // With no value and no comma here the loop ends, and the caller's check for `)` reports the
      // offending token.
      p.current = start;
    }
    if (value && p.match_token(TT::As)) {
      auto label = p.parse_bitwise_or();
      if (!label) return parse_error("Expected expression after AS in PIVOT/UNPIVOT IN clause");
      value = pivot_alias(value.take(), std::move(*label));
    }
    // take() moves the expression out of the optional, which is not used again in this round.
    if (value) values.push_back(value.take());
    if (!p.match_token(TT::Comma)) break;
  }
  return values;
}

// Reads `column IN ...` with FOR already consumed by the caller. The result is an In node: a
// parenthesised list fills its expressions, a bare name fills its query.
Result<Expression> parse_pivot_field(Parser& p) {
  TESSORAN_TRY(Expression column, p.parse_primary());
  TESSORAN_TRY_VOID(p.expect(TT::In));
  ast::In in{.this_ = std::move(column)};
  if (!p.check(TT::LParen)) {
    OptExpr name = p.parse_identifier_like();
    if (!name) return parse_error("Expected a list or a name after IN in PIVOT");
    // Storing the name in query keeps `IN name` distinct from `IN (name)`, which becomes a list of
    // one expression.
    in.query = name.take();
    return Expression::make<Kind::In>(std::move(in));
  }
  p.advance();
  // ANY stands for the whole list and becomes its single PivotAny entry. Without ORDER the order
  // clause comes back empty and consumes nothing.
  if (p.match_text_seq({"ANY"})) {
    TESSORAN_TRY(OptExpr order, parse_order_by_clause(p));
    in.expressions.push_back(
        Expression::make<Kind::PivotAny>(ast::PivotAny{.this_ = std::move(order)}));
  } else {
    TESSORAN_TRY(in.expressions, parse_pivot_in_values(p));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::In>(std::move(in));
}

// A SELECT (its error returned), or an expression at the OR level (nothing, position restored,
// when it does not parse).
Result<OptExpr> parse_select_or_expression(Parser& p) {
  if (p.check(TT::Select)) {
    TESSORAN_TRY(Expression query, parse_select(p));
    return OptExpr(std::move(query));
  }
  std::size_t start = p.current;
  if (auto value = p.parse_or()) return OptExpr(std::move(*value));
  p.current = start;
  return OptExpr{};
}

// GROUP [BY] [DISTINCT | ALL] expressions [WITH TOTALS | TOTALS] inside PIVOT.
OptExpr parse_with_totals(Parser& p) {
  // Without GROUP nothing is consumed and the pivot gets no group.
  if (!p.match_token(TT::Group)) return {};
  p.match_token(TT::By);
  ast::Group group;
  // With neither word, all keeps its initial value, so a plain GROUP BY is not recorded as
  // DISTINCT or ALL.
  if (p.match_token(TT::Distinct)) {
    group.all = false;
  } else if (p.match_token(TT::All)) {
    group.all = true;
  }
  for (;;) {
    std::size_t start = p.current;
    auto item = p.parse_expression();
    if (!item) {
      // An item that does not parse ends the list where it began, so the words after it can still
      // be matched below. A GROUP BY without keys therefore gives a Group with no expressions.
      p.current = start;
      break;
    }
    group.expressions.push_back(std::move(*item));
    if (!p.match_token(TT::Comma)) break;
  }
  if (p.match_text_seq({"WITH", "TOTALS"}) || p.match_text_seq({"TOTALS"})) {
    group.totals = build::boolean(true);
  }
  return Expression::make<Kind::Group>(std::move(group));
}

// One entry of the UNPIVOT IN list.
Result<OptExpr> parse_unpivot_entry(Parser& p) {
  std::size_t start = p.current;
  // A parenthesis is first tried as a list of names: `(a, b)` becomes a Tuple of two columns.
  // `(a)` has too few names and `(a, b + 1)` lacks `)` after b, so both go back to the start and
  // are read again as an expression.
  if (p.check(TT::LParen)) {
    p.advance();
    std::vector<ast::Identifier> names;
    // A failed name only ends this attempt; its error is dropped because the entry may still be an
    // expression.
    while (auto name = expect_name(p)) {
      names.push_back(std::move(*name));
      if (!p.match_token(TT::Comma)) break;
    }
    if (names.size() >= 2 && p.match_token(TT::RParen)) {
      std::vector<Expression> columns;
      for (ast::Identifier& n : names) columns.push_back(column_of(std::move(n)));
      return OptExpr(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(columns)}));
    }
    p.current = start;
    // When not even one name was read, as in `(1)`, the entry goes on to the general expression
    // case below.
    if (!names.empty()) return parse_select_or_expression(p);
  }
  if (p.check(TT::Select)) {
    TESSORAN_TRY(Expression query, parse_select(p));
    return OptExpr(std::move(query));
  }
  if (auto value = p.parse_or()) return OptExpr(std::move(*value));
  // An empty result with the position restored lets the caller stop its list and report what
  // stands there.
  p.current = start;
  return OptExpr{};
}

// Matches by the token's text, for words such as PER and SKIP; expect_kind does the same by token
// type, for words such as ROW and MATCH.
Result<void> expect_word(Parser& p, std::string_view word, const char* message) {
  if (!p.match_text(word)) return parse_error(message);
  return {};
}

Result<void> expect_kind(Parser& p, TT kind, const char* message) {
  if (!p.match_token(kind)) return parse_error(message);
  return {};
}

// Nothing is returned when neither ONE nor ALL stands here, so the clause can be left out. Once
// either word is consumed, the rest of the phrase is required.
Result<std::optional<ast::MatchRecognizeRows>> parse_rows_per_match(Parser& p) {
  using Rows = ast::MatchRecognizeRows;
  if (p.match_text("ONE")) {
    TESSORAN_TRY_VOID(expect_kind(p, TT::Row, "Expected ROW after ONE"));
    TESSORAN_TRY_VOID(expect_word(p, "PER", "Expected PER after ONE ROW"));
    TESSORAN_TRY_VOID(expect_kind(p, TT::Match, "Expected MATCH after ONE ROW PER"));
    return Rows::OneRowPerMatch;
  }
  if (!p.match_token(TT::All)) return std::nullopt;
  TESSORAN_TRY_VOID(expect_kind(p, TT::Rows, "Expected ROWS after ALL"));
  TESSORAN_TRY_VOID(expect_word(p, "PER", "Expected PER after ALL ROWS"));
  TESSORAN_TRY_VOID(expect_kind(p, TT::Match, "Expected MATCH after ALL ROWS PER"));
  if (p.match_text("SHOW")) {
    if (!p.match_text_seq({"EMPTY", "MATCHES"}))
      return parse_error("Expected EMPTY MATCHES after SHOW");
    return Rows::AllRowsPerMatchShowEmptyMatches;
  }
  if (p.match_text("OMIT")) {
    if (!p.match_text_seq({"EMPTY", "MATCHES"}))
      return parse_error("Expected EMPTY MATCHES after OMIT");
    return Rows::AllRowsPerMatchOmitEmptyMatches;
  }
  if (p.match_token(TT::With)) {
    if (!p.match_text("UNMATCHED") || !p.match_token(TT::Rows))
      return parse_error("Expected UNMATCHED ROWS after WITH");
    return Rows::AllRowsPerMatchWithUnmatchedRows;
  }
  // ALL ROWS PER MATCH without a suffix has its own value, so it stays distinct from SHOW EMPTY
  // MATCHES written out.
  return Rows::AllRowsPerMatch;
}

// The caller has consumed AFTER. A pattern variable must come after FIRST or LAST; `SKIP TO x`
// alone ends in the last error.
Result<ast::MatchRecognizeAfter> parse_after_match_skip(Parser& p) {
  using After = ast::MatchRecognizeAfter;
  TESSORAN_TRY_VOID(expect_kind(p, TT::Match, "Expected MATCH after AFTER"));
  TESSORAN_TRY_VOID(expect_word(p, "SKIP", "Expected SKIP after AFTER MATCH"));
  if (p.match_text("PAST")) {
    if (!p.match_token(TT::Last) || !p.match_token(TT::Row))
      return parse_error("Expected LAST ROW after PAST");
    return After{After::PastLastRow{}};
  }
  if (!p.match_token(TT::To))
    return parse_error("Expected PAST LAST ROW or TO ... after AFTER MATCH SKIP");
  if (p.match_text("NEXT")) {
    if (!p.match_token(TT::Row)) return parse_error("Expected ROW after NEXT");
    return After{After::ToNextRow{}};
  }
  if (p.match_token(TT::First)) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    return After{After::ToFirst{ast::Identifier{.name = std::move(name)}}};
  }
  if (p.match_token(TT::Last)) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    return After{After::ToLast{ast::Identifier{.name = std::move(name)}}};
  }
  return parse_error("Expected NEXT ROW, FIRST x, or LAST x after TO");
}

// The row pattern, rebuilt as text from its tokens; "(" after PATTERN is consumed.
Result<std::string> parse_pattern_text(Parser& p) {
  std::string text;
  // Depth starts at 1 for the parenthesis the caller consumed. Its closing partner is consumed too
  // but not written, so the text holds only what lies between them.
  for (int depth = 1;;) {
    if (p.at_end()) return parse_error("Unclosed parenthesis in PATTERN clause");
    const Token& t = p.advance();
    if (t.token_type == TT::LParen) {
      text += '(';
      ++depth;
    } else if (t.token_type == TT::RParen) {
      if (depth == 1) return text;
      text += ')';
      --depth;
    } else {
      // Tokens are separated by one space, except that quantifiers stick to what they repeat and
      // nothing follows `(` with a gap. Parentheses get no space before them either: `A B+ (C |
      // D)*` becomes `A B+(C | D)*`.
      bool glued = text.empty() || t.text == "*" || t.text == "+" || t.text == "?" ||
                   t.text.starts_with("{") || text.back() == '(' || text.back() == ' ';
      if (!glued) text += ' ';
      text += t.text;
    }
  }
}

// Another FOR clause follows: after FOR, or alone after a blank as DuckDB writes several pivot
// columns (`FOR a IN (1) b IN (2)`); FOR is consumed.
bool at_further_pivot_field(Parser& p) {
  // The tokens excluded below are the ones parse_pivot_clause can meet after its fields: DEFAULT,
  // GROUP and the closing `)`. Whatever else follows is read as a new field, so a further clause
  // after the fields would have to be excluded here as well.
  if (p.match_token(TT::For)) return true;
  return !p.at_end() && !p.check(TT::RParen) && !p.check(TT::Group) && !p.check_text("DEFAULT");
}

}  // namespace

// Starts at the parenthesis after PIVOT and takes over the subject. The parts are read in a fixed
// order: aggregates, FOR fields, DEFAULT ON NULL, GROUP, then `)`.
Result<Expression> parse_pivot_clause(Parser& p, Expression subject) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  ast::Pivot pivot{.this_ = std::move(subject)};
  while (!p.check(TT::RParen) && !p.check(TT::For) && !p.at_end()) {
    TESSORAN_TRY(Expression aggregate, parse_pivot_aggregate(p));
    pivot.expressions.push_back(std::move(aggregate));
    // A comma directly before FOR is accepted, as in `sum(x), FOR ...`.
    if (!p.match_token(TT::Comma) || p.check(TT::For)) break;
  }
  // The first FOR is consumed here and later ones by at_further_pivot_field, so parse_pivot_field
  // starts at the column name each time.
  TESSORAN_TRY_VOID(p.expect(TT::For));
  do {
    TESSORAN_TRY(Expression field, parse_pivot_field(p));
    pivot.fields.push_back(std::move(field));
  } while (at_further_pivot_field(p));
  if (p.match_text_seq({"DEFAULT", "ON", "NULL"}) && p.match_token(TT::LParen)) {
    TESSORAN_TRY(pivot.default_on_null, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  pivot.group = parse_with_totals(p);
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Pivot>(std::move(pivot));
}

// The choice about nulls stands before the parenthesis; when it is left out, include_nulls keeps
// its initial value.
Result<Expression> parse_unpivot_clause(Parser& p, Expression subject) {
  ast::Unpivot unpivot{.this_ = std::move(subject)};
  if (p.match_text_seq({"INCLUDE", "NULLS"})) {
    unpivot.include_nulls = true;
  } else if (p.match_text_seq({"EXCLUDE", "NULLS"})) {
    unpivot.include_nulls = false;
  }
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  // A second parenthesis opens a list of value columns: `(a, b)` puts a in value_column and b in
  // extra_value_columns. The flag records the parentheses even for a single `(a)`, so the form is
  // not lost.
  if (p.match_token(TT::LParen)) {
    TESSORAN_TRY(unpivot.value_column, expect_name(p));
    while (p.match_token(TT::Comma)) {
      TESSORAN_TRY(ast::Identifier more, expect_name(p));
      unpivot.extra_value_columns.push_back(std::move(more));
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    unpivot.value_column_parenthesized = true;
  } else {
    TESSORAN_TRY(unpivot.value_column, expect_name(p));
  }
  TESSORAN_TRY_VOID(p.expect(TT::For));
  TESSORAN_TRY(unpivot.name_column, expect_name(p));
  TESSORAN_TRY_VOID(p.expect(TT::In));
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  // Works like the IN list of PIVOT, including the tolerated trailing comma, but an entry may also
  // be a tuple of columns, as in `IN ((a, b) AS 'x')`.
  while (!p.check(TT::RParen) && !p.at_end()) {
    TESSORAN_TRY(OptExpr entry, parse_unpivot_entry(p));
    if (entry && p.match_token(TT::As)) {
      auto label = p.parse_bitwise_or();
      if (!label)
        return std::unexpected(
            SqlError::parse("Expected expression after AS in UNPIVOT IN clause"));
      entry = pivot_alias(entry.take(), std::move(*label));
    }
    if (entry) unpivot.columns.push_back(entry.take());
    if (!p.match_token(TT::Comma)) break;
  }
  // The first `)` closes the IN list, the second the UNPIVOT clause itself.
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Unpivot>(std::move(unpivot));
}

// Reads `subject [AS name [AT name]]`. The result is a Pivot node with unpivot set, not an Unpivot
// node, so code that handles Pivot has to look at that flag.
Result<Expression> parse_object_unpivot(Parser& p) {
  TESSORAN_TRY(Expression subject, p.parse_primary());
  ast::Pivot pivot{.this_ = std::move(subject), .unpivot = true};
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(pivot.alias, expect_name(p));
    // A quoted "AT" is a name, not the keyword.
    if (!p.check(TT::QuotedIdentifier) && p.match_identifier("AT")) {
      TESSORAN_TRY(pivot.at_name, expect_name(p));
    }
  }
  return Expression::make<Kind::Pivot>(std::move(pivot));
}

// Reads `INTO [NAME column] [VALUE column, ...]`; without INTO nothing is consumed and the result
// is empty.
Result<OptExpr> parse_unpivot_columns(Parser& p) {
  if (!p.match_token(TT::Into)) return OptExpr{};
  // A column may carry subscripts and fields. When no column stands here, a bracket expression
  // without a subject is tried instead.
  auto read_column = [&p]() -> Result<OptExpr> {
    TESSORAN_TRY(OptExpr column, p.parse_column());
    if (column) return p.parse_subscripts_and_fields(std::move(column));
    return p.parse_bracket(OptExpr{});
  };
  OptExpr name;
  if (p.match_text_seq({"NAME"})) {
    TESSORAN_TRY(name, read_column());
  }
  std::vector<Expression> values;
  if (p.match_text_seq({"VALUE"})) {
    do {
      TESSORAN_TRY(OptExpr value, read_column());
      if (value) values.push_back(value.take());
    } while (p.match_token(TT::Comma));
  }
  if (!name && values.empty()) return OptExpr{};
  // VALUE may come without NAME. A Null node then fills the name's place, so `INTO VALUE a` gives
  // Null and the one value a.
  return OptExpr(Expression::make<Kind::UnpivotColumns>(
      ast::UnpivotColumns{.this_ = name ? name.take() : Expression::make<Kind::Null>({}),
                          .expressions = std::move(values)}));
}

// The clauses are optional but come in a fixed order, each tested once. One that is out of place,
// such as PARTITION BY after MEASURES, is not matched and fails at the closing parenthesis.
Result<Expression> parse_match_recognize(Parser& p, OptExpr subject) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  ast::MatchRecognize m{.this_ = std::move(subject)};
  if (p.match_pair(TT::Partition, TT::By)) {
    TESSORAN_TRY(m.partition_by, p.parse_expression_list());
  }
  if (p.match_pair(TT::Order, TT::By)) {
    // ORDER BY is already consumed, so the list reader that starts at the first key is called.
    // Only its keys are kept, since the node stores them directly.
    TESSORAN_TRY(ast::OrderBy order, parse_order_by_list(p, false));
    m.order_by = std::move(order.expressions);
  }
  if (p.match_token(TT::Measures)) {
    std::vector<ast::MatchRecognizeMeasure> measures;
    do {
      // Stays empty when neither FINAL nor RUNNING is written, so a measure without the word is
      // not turned into one that has it.
      std::optional<ast::MatchRecognizeSemantics> semantics;
      if (p.match_token(TT::Final)) {
        semantics = ast::MatchRecognizeSemantics::Final;
      } else if (p.match_token(TT::Running)) {
        semantics = ast::MatchRecognizeSemantics::Running;
      }
      TESSORAN_TRY(Expression value, p.parse_expression());
      if (p.match_token(TT::As)) {
        TESSORAN_TRY(std::string name, p.expect_identifier());
        value = Expression::make<Kind::Alias>(ast::Alias{
            .this_ = std::move(value), .alias = ast::Identifier{.name = std::move(name)}});
      }
      measures.push_back(
          ast::MatchRecognizeMeasure{.this_ = std::move(value), .window_frame = semantics});
    } while (p.match_token(TT::Comma));
    m.measures = std::move(measures);
  }
  TESSORAN_TRY(m.rows, parse_rows_per_match(p));
  if (p.match_token(TT::After)) {
    TESSORAN_TRY(m.after, parse_after_match_skip(p));
  }
  if (p.match_token(TT::Pattern)) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    // parse_pattern_text consumes the closing parenthesis itself, so no check for `)` follows.
    TESSORAN_TRY(m.pattern, parse_pattern_text(p));
  }
  if (p.match_token(TT::Define)) {
    // A vector of pairs keeps the definitions in written order and does not merge repeated names.
    std::vector<std::pair<ast::Identifier, Expression>> define;
    do {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      TESSORAN_TRY_VOID(p.expect(TT::As));
      TESSORAN_TRY(Expression condition, p.parse_expression());
      define.emplace_back(ast::Identifier{.name = std::move(name)}, std::move(condition));
    } while (p.match_token(TT::Comma));
    m.define = std::move(define);
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::MatchRecognize>(std::move(m));
}

}  // namespace tessoran
