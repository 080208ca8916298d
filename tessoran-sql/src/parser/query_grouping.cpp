// GROUP BY with its quantifier, GROUPING SETS, ROLLUP, CUBE and the WITH suffixes.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/token_set.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using namespace query_detail;

namespace {

// Clause starts that end GROUP BY ALL / DISTINCT with no elements.
constexpr TokenSet kBareQuantifierEnd{TT::RParen, TT::Semicolon, TT::Union,  TT::Intersect,
                                      TT::Except, TT::Where,     TT::Having, TT::Qualify,
                                      TT::Window, TT::Order,     TT::Limit,  TT::Offset,
                                      TT::Fetch,  TT::For,       TT::Lock};

// ROLLUP ( ... ) or CUBE ( ... ) as a call named ROLLUP or CUBE; the keyword is current.
Result<Expression> parse_rollup_or_cube_call(Parser& p) {
  // The name is chosen before advancing because the check looks at the current token.
  std::string name = p.check(TT::Rollup) ? "ROLLUP" : "CUBE";
  p.advance();
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  TESSORAN_TRY(auto items, p.parse_expression_list());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return build::function(std::move(name), std::move(items));
}

// GROUPING SETS ( ... ) after the two words.
Result<Expression> parse_grouping_sets_call(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  TESSORAN_TRY(auto sets, parse_grouping_sets(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return build::function("GROUPING SETS", std::move(sets));
}

}  // namespace

// Reads the elements between the parentheses of GROUPING SETS and stops before the closing one,
// which the caller expects. A nested GROUPING SETS goes through parse_grouping_sets_call and back
// into this function, so depth follows the input and each level passes through
// TESSORAN_ENTER_NESTED.
Result<std::vector<Expression>> parse_grouping_sets(Parser& p) {
  TESSORAN_ENTER_NESTED(p);
  std::vector<Expression> sets;
  do {
    // Both words are checked before either is consumed, so GROUPING without SETS after it is still
    // whole when the expression branch reads it.
    if (p.check_identifier_text("GROUPING") && p.check_next_identifier("SETS")) {
      p.current += 2;
      TESSORAN_TRY(Expression e, parse_grouping_sets_call(p));
      sets.push_back(std::move(e));
    } else if (p.match_token(TT::LParen)) {
      std::vector<Expression> items;
      // An element that opens with a parenthesis is a set of its own: (a, b) gives a tuple of two,
      // (a) a tuple of one, and () an empty tuple without calling the list reader.
      if (!p.match_token(TT::RParen)) {
        TESSORAN_TRY(items, p.parse_expression_list());
        TESSORAN_TRY_VOID(p.expect(TT::RParen));
      }
      sets.push_back(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)}));
    } else if (p.check(TT::Rollup) || p.check(TT::Cube)) {
      TESSORAN_TRY(Expression e, parse_rollup_or_cube_call(p));
      sets.push_back(std::move(e));
    } else {
      TESSORAN_TRY(Expression e, p.parse_expression());
      sets.push_back(std::move(e));
    }
  } while (p.match_token(TT::Comma));
  return sets;
}

// Expects GROUP BY to be consumed already. Reads the optional quantifier, then the elements, then
// the WITH suffixes, in that order.
Result<ast::GroupBy> parse_group_by(Parser& p) {
  ast::GroupBy group;
  if (p.check(TT::All) || p.check(TT::Distinct)) {
    // ALL stores true and DISTINCT stores false; with neither word the field keeps its default.
    group.all = p.advance().token_type == TT::All;
    // A bare quantifier has to return here, since the loop below reads at least one element.
    if (p.at_end() || kBareQuantifierEnd.contains(p.peek().token_type)) return group;
  }
  for (;;) {
    // GROUPING without SETS stays consumed and the element starts at the next token.
    if (p.match_identifier("GROUPING") && p.match_identifier("SETS")) {
      TESSORAN_TRY(Expression e, parse_grouping_sets_call(p));
      group.expressions.push_back(std::move(e));
    } else if (p.check(TT::Rollup) || p.check(TT::Cube)) {
      TESSORAN_TRY(Expression e, parse_rollup_or_cube_call(p));
      group.expressions.push_back(std::move(e));
    } else if (p.check(TT::LParen) && p.check_next(TT::RParen)) {
      // GROUP BY (): the empty grouping set, one group over all rows.
      p.current += 2;
      group.expressions.push_back(Expression::make<Kind::Tuple>(ast::Tuple{}));
    } else {
      TESSORAN_TRY(Expression e, p.parse_expression());
      group.expressions.push_back(std::move(e));
    }
    if (p.match_token(TT::Comma)) {
      // DuckDB accepts a comma after the last element.
      bool trailing =
          p.at_end() || kBareQuantifierEnd.contains(p.peek().token_type) || p.check(TT::OrderBy);
      // Outside DuckDB the loop goes on even when a clause word follows the comma, so that word is
      // then read as the start of an element.
      if (trailing && p.is_dialect(DialectType::DuckDb)) break;
      continue;
    }
    // CUBE, ROLLUP and GROUPING may follow an element without a comma: "a, b ROLLUP (c)" gives
    // three expressions, the last one a call.
    if (!p.check(TT::Cube) && !p.check(TT::Rollup) && !p.check_identifier_text("GROUPING")) break;
  }
  // The word after WITH is tested before WITH is consumed, because WITH TOTALS may stand here
  // instead. The suffix form appends an empty Cube or Rollup node after the elements, unlike
  // ROLLUP (a), which becomes a function call.
  if (p.check(TT::With) && (p.check_next(TT::Rollup) || p.check_next(TT::Cube))) {
    p.advance();
    if (p.match_token(TT::Cube)) {
      group.expressions.push_back(Expression::make<Kind::Cube>(ast::Cube{}));
    } else {
      // CUBE did not match and the outer test admits just the two words, so this steps over
      // ROLLUP.
      p.advance();
      group.expressions.push_back(Expression::make<Kind::Rollup>(ast::Rollup{}));
    }
  }
  // Tested after the other suffix, so WITH ROLLUP WITH TOTALS records both.
  if (p.check(TT::With) && p.check_next_identifier("TOTALS")) {
    p.current += 2;
    group.totals = true;
  }
  return group;
}

}  // namespace tessoran
