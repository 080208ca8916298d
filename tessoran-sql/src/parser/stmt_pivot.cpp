// Statement forms of PIVOT / UNPIVOT (PIVOT source ON ... USING ... GROUP BY ...), SUMMARIZE and
// the procedural FOR loop.
#include <string>
#include <utility>
#include <vector>

#include "ast/from.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// GROUP BY [DISTINCT | ALL] expressions [WITH TOTALS]; nothing unless at GROUP.
OptExpr parse_simple_group_by(Parser& p) {
  // BY is optional once GROUP has matched. group.all stays unset unless DISTINCT (false) or ALL
  // (true) is written.
  if (!p.match_token(TT::Group)) return OptExpr();
  p.match_token(TT::By);
  ast::Group group;
  if (p.match_token(TT::Distinct))
    group.all = false;
  else if (p.match_token(TT::All))
    group.all = true;
  for (;;) {
    // The cursor is saved before each item because a failed expression ends the list instead of
    // failing the statement. The error is dropped, and the token that could not be read is left
    // for the caller.
    const std::size_t start = p.current;
    auto item = p.parse_expression();
    if (!item) {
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

// Reads the items after ON: an expression, an expression with an alias, or an expression with an
// IN list. Items are read with parse_bitwise_or so that a following IN is still there for this
// loop to handle. An item that cannot be read ends the list with the cursor put back, so the
// result may be empty.
Result<std::vector<Expression>> parse_pivot_on_list(Parser& p) {
  std::vector<Expression> items;
  do {
    const std::size_t start = p.current;
    auto parsed = p.parse_bitwise_or();
    if (!parsed) {
      p.current = start;
      break;
    }
    Expression item = std::move(*parsed);
    if (p.match_token(TT::As)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      item = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = build::identifier(std::move(name))});
    } else if (p.match_token(TT::In) && p.match_token(TT::LParen)) {
      std::vector<Expression> values;
      while (!p.at_end() && !p.check(TT::RParen)) {
        const std::size_t value_start = p.current;
        // A value that begins with SELECT is read as a whole query, as in `ON y IN (SELECT ...)`;
        // other values are read as expressions.
        auto value = p.check(TT::Select) ? parse_select(p) : p.parse_or();
        if (!value) {
          // Unlike a bad item of the outer list, a bad value does end in an error: the cursor goes
          // back to it, and the ")" expected below is not there.
          p.current = value_start;
          break;
        }
        values.push_back(std::move(*value));
        if (!p.match_token(TT::Comma)) break;
      }
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      item = Expression::make<Kind::In>(
          ast::In{.this_ = std::move(item), .expressions = std::move(values)});
    }
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return items;
}

// After PIVOT, UNPIVOT or PIVOT_WIDER.
Result<Expression> parse_pivot_statement(Parser& p, bool unpivot) {
  ast::Pivot pivot{.unpivot = unpivot};
  // Only a parenthesis directly followed by SELECT or WITH is unwrapped here into a Subquery. Any
  // other source, parenthesised or not, goes to parse_primary.
  if (p.check(TT::LParen) && (p.check_next(TT::Select) || p.check_next(TT::With))) {
    p.advance();
    TESSORAN_TRY(Expression inner, p.parse_statement());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    pivot.this_ = Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(inner)});
  } else {
    TESSORAN_TRY(pivot.this_, p.parse_primary());
  }
  if (p.match_text_seq({"ON"})) {
    TESSORAN_TRY(pivot.expressions, parse_pivot_on_list(p));
  }
  // Called for PIVOT as well as UNPIVOT, and whether or not ON was present. It has to stay between
  // ON and USING to keep the clause order.
  TESSORAN_TRY(pivot.into, parse_unpivot_columns(p));
  if (p.match_text_seq({"USING"})) {
    // GROUP ends the USING list because the clause is read by parse_simple_group_by below; ")"
    // ends it for a pivot nested in parentheses.
    while (!p.at_end() && !p.check(TT::RParen) && !p.check(TT::Group)) {
      TESSORAN_TRY(Expression item, p.parse_primary());
      // The cast is applied before the alias, so `sum(x)::INT AS s` becomes an Alias around a Cast
      // around the call.
      if (p.match_token(TT::DColon)) {
        TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
        item = Expression::make<Kind::Cast>(ast::Cast{
            .this_ = std::move(item), .to = std::move(type), .double_colon_syntax = true});
      }
      if (p.match_token(TT::As)) {
        TESSORAN_TRY(std::string name, p.expect_identifier());
        item = Expression::make<Kind::Alias>(
            ast::Alias{.this_ = std::move(item), .alias = build::identifier(std::move(name))});
      }
      pivot.using_.push_back(std::move(item));
      if (!p.match_token(TT::Comma)) break;
    }
  }
  pivot.group = parse_simple_group_by(p);
  return Expression::make<Kind::Pivot>(std::move(pivot));
}

// After SUMMARIZE.
Result<Expression> parse_summarize(Parser& p) {
  ast::Summarize summarize;
  // TABLE is only recorded as a flag. What follows is tried as a string, then a query, then a
  // qualified name, and a name that cannot be read does not fail the statement.
  if (p.match_token(TT::Table)) summarize.table = build::boolean(true);
  if (p.check(TT::String)) {
    TESSORAN_TRY(summarize.this_, p.parse_primary());
  } else if (p.check(TT::Select) || p.check(TT::With)) {
    TESSORAN_TRY(summarize.this_, parse_select(p));
  } else if (auto name = p.parse_qualified_name()) {
    summarize.this_ = Expression::make<Kind::Table>(std::move(*name));
  } else {
    summarize.this_ = build::identifier_expr("");
  }
  return Expression::make<Kind::Summarize>(std::move(summarize));
}

// After FOR: variable IN source [DO] statement. The header is one predicate (an IN over the
// loop variable).
// BigQuery leaves the closing parenthesis of the value list out before DO: variable IN (1, 2 DO.
Result<Expression> parse_open_in_header(Parser& p) {
  TESSORAN_TRY(Expression variable, p.parse_bitwise_or());
  TESSORAN_TRY_VOID(p.expect(TT::In));
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  TESSORAN_TRY(std::vector<Expression> values, p.parse_expression_list());
  // Optional, so `x IN (1, 2 DO` gives an In over 1 and 2, and a list that is closed is accepted
  // as well.
  p.match_token(TT::RParen);
  return Expression::make<Kind::In>(
      ast::In{.this_ = std::move(variable), .expressions = std::move(values)});
}

Result<Expression> parse_for_loop(Parser& p) {
  const std::size_t start = p.current;
  auto header = p.parse_comparison();
  // The second reading is tried only if the first one failed after moving, since a header that
  // consumed nothing has no open list to recover.
  if (!header && p.current != start) {
    p.current = start;
    if (auto open = parse_open_in_header(p)) header = std::move(open);
  }
  if (!header) {
    if (p.current == start) return parse_error("Expected expression after FOR");
    // header still holds the error of the first reading here, so that is the one reported when the
    // open form fails too.
    return std::unexpected(std::move(header).error());
  }
  p.match_text_seq({"DO"});
  TESSORAN_TRY(Expression body, p.parse_statement());
  return Expression::make<Kind::ForIn>(
      ast::ForIn{.this_ = std::move(*header), .expression = std::move(body)});
}

}  // namespace

Result<OptExpr> parse_pivot_or_summarize(Parser& p) {
  // Lifts a reader's result so that three outcomes stay apart: an error, a parsed statement, and
  // an empty OptExpr for a statement that is not handled here.
  auto done = [](Result<Expression> r) -> Result<OptExpr> {
    if (!r) return std::unexpected(std::move(r).error());
    return OptExpr(std::move(*r));
  };
  if (p.check(TT::Pivot) || p.check(TT::Unpivot)) {
    // advance returns the consumed token, so its type still tells the two words apart after the
    // cursor has moved.
    const bool unpivot = p.advance().token_type == TT::Unpivot;
    return done(parse_pivot_statement(p, unpivot));
  }
  if (p.match_token(TT::For)) return done(parse_for_loop(p));
  // PIVOT_WIDER and SUMMARIZE arrive as plain words and are compared by text in any case. Nothing
  // is consumed until one matches, so on an empty result the cursor is where it was.
  if (!p.check(TT::Var)) return OptExpr();
  if (ascii_iequals(p.peek().text, "PIVOT_WIDER")) {
    p.advance();
    // PIVOT_WIDER gives the same node as PIVOT; the word itself is not kept.
    return done(parse_pivot_statement(p, false));
  }
  if (ascii_iequals(p.peek().text, "SUMMARIZE")) {
    p.advance();
    return done(parse_summarize(p));
  }
  return OptExpr();
}

}  // namespace tessoran
