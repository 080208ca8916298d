// Forms that start with a parenthesis (subqueries, VALUES, parenthesised expressions, tuples,
// lambda parameter lists) and the lambda forms.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "ast/query.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

bool is_set_operation(const Expression& e) {
  return e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except);
}

// A name a lambda can take as its parameter. Every item of a list before `->` must be one:
// `(x, 1, y) -> x` was read as a lambda of x alone.
bool is_lambda_parameter(const Expression& e) {
  if (e.is(Kind::Identifier)) return true;
  // A bare name may reach this point as a column instead of an identifier, so an unqualified
  // column counts as well; `t.x` carries a table and is refused.
  const auto* col = e.try_get<Kind::Column>();
  return col != nullptr && !col->table;
}

// Shared by the one-item and the list path of parse_parenthesized, so `(1) -> x` and `(x, 1) -> x`
// fail with the same message.
SqlError not_a_lambda_parameter() {
  return SqlError::parse("Expected identifier as lambda parameter");
}

Expression aliased(Expression e, ast::Identifier name) {
  return Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(e), .alias = std::move(name)});
}

// ORDER BY, LIMIT and OFFSET after a parenthesised set operation. Without any of them the set
// operation is returned as it is, unless `always_wrap`.
Result<Expression> parse_query_tail_into_subquery(Parser& p, Expression query, bool always_wrap) {
  // The clauses are read in this fixed order. With OFFSET written before LIMIT, the LIMIT stays
  // unread and is left for the caller.
  TESSORAN_TRY(OptExpr order_by, parse_order_by_clause(p));
  OptExpr limit;
  OptExpr offset;
  if (p.match_token(T::Limit)) {
    TESSORAN_TRY(limit, p.parse_expression());
  }
  if (p.match_token(T::Offset)) {
    TESSORAN_TRY(offset, p.parse_expression());
  }
  // A set operation has no place of its own for these clauses here, so a Subquery node is built to
  // hold them; with none present the extra node is spared unless the caller asks for it.
  if (!always_wrap && !order_by && !limit && !offset) return query;
  ast::Subquery sub{.this_ = std::move(query)};
  if (order_by) sub.order_by = std::move(*order_by).take<ast::OrderBy>();
  if (limit) sub.limit = ast::Limit{.this_ = limit.take()};
  if (offset) sub.offset = ast::Offset{.this_ = offset.take()};
  return Expression::make<Kind::Subquery>(std::move(sub));
}

constexpr std::array<std::string_view, 6> kIntervalFields{"YEAR", "MONTH",  "DAY",
                                                          "HOUR", "MINUTE", "SECOND"};

// Looks only at the current token and consumes nothing. Quoted identifiers and strings are turned
// away before the text is compared, so a quoted "DAY" after a parenthesis is not mistaken for a
// qualifier.
bool check_interval_field(const Parser& p) {
  if (p.at_end() || p.check(T::QuotedIdentifier) || p.check(T::String)) return false;
  return std::any_of(kIntervalFields.begin(), kIntervalFields.end(),
                     [&p](std::string_view field) { return p.check_text(field); });
}

// One field of an interval qualifier with its precisions: `DAY(4)`, `SECOND(4, 2)`.
Result<std::string> read_interval_field(Parser& p) {
  // The token is taken without a test, so check_interval_field must have returned true first. The
  // field is stored in upper case: `day(4)` gives `DAY(4)`.
  std::string field = upper_text(p.advance().text);
  if (!p.match_token(T::LParen)) return field;
  field += '(';
  do {
    if (!p.check(T::Number))
      return std::unexpected(SqlError::parse("Expected an interval precision"));
    // The last character tells whether a precision has been written yet. For `SECOND(4,2)` the
    // text grows from `SECOND(` to `SECOND(4`, then `SECOND(4, 2`, and the closing parenthesis is
    // added after the loop.
    if (field.back() != '(') field += ", ";
    field += p.advance().text;
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  field += ')';
  return field;
}

// Teradata's `(d2 - d1) DAY(4)` and `(t2 - t1) HOUR TO SECOND`: a datetime difference as an
// interval with that qualifier. Any other parenthesised value is returned as it is.
Result<Expression> parse_difference_interval(Parser& p, Expression paren) {
  // `paren` must hold a Paren node. `inner` refers into it, so it may not be read once `paren` has
  // been moved into the cast below.
  const auto& inner = paren.get<Kind::Paren>().this_;
  // Only a subtraction directly inside the parentheses qualifies. For `(a + b) DAY` the word DAY
  // is not consumed and stays for the caller, for example as an alias.
  if (!p.is_dialect(DialectType::Teradata) || !inner.is(Kind::Sub) || !check_interval_field(p))
    return paren;
  ast::DataType::Interval qualifier;
  TESSORAN_TRY(qualifier.unit, read_interval_field(p));
  // After TO there is no way back: a word that is not a field is an error, not a reason to return
  // the plain parenthesis.
  if (p.match_token(T::To)) {
    if (!check_interval_field(p))
      return std::unexpected(SqlError::parse("Expected an interval field after TO"));
    TESSORAN_TRY(qualifier.to, read_interval_field(p));
  }
  // The node reuses the Cast payload: the difference, still in its parentheses, is the operand and
  // the interval qualifier is the target type.
  return Expression::make<Kind::DifferenceInterval>(
      ast::Cast{.this_ = std::move(paren), .to = ast::DataType{std::move(qualifier)}});
}

}  // namespace

// Must be called with the opening parenthesis as the current token, since it is skipped untested.
// The next token picks the branch: a query, VALUES, a second parenthesis, or plain items. Plain
// items cannot be told apart at the start; whether they form a lambda, a tuple or a parenthesised
// value is settled only by the commas and by a `->` after the closing parenthesis.
Result<Expression> Parser::parse_parenthesized() {
  advance();  // (
  if (check(T::Select) || check(T::With) || check(T::From)) {
    TESSORAN_TRY(Expression query, parse_statement());
    ast::Subquery sub{.this_ = std::move(query)};
    // A LIMIT or OFFSET that parse_statement left unread is attached to the subquery.
    // `modifiers_inside` records that it stood before the closing parenthesis, unlike the clauses
    // parse_query_tail_into_subquery reads after it.
    if (match_token(T::Limit)) {
      TESSORAN_TRY(Expression limit, parse_expression());
      sub.limit = ast::Limit{.this_ = std::move(limit)};
      sub.modifiers_inside = true;
    }
    if (match_token(T::Offset)) {
      TESSORAN_TRY(Expression offset, parse_expression());
      sub.offset = ast::Offset{.this_ = std::move(offset)};
      sub.modifiers_inside = true;
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    // Taken right after the closing parenthesis, while that is still the previous token; the set
    // operation parse that follows may move on.
    sub.trailing_comments = previous_trailing_comments();
    TESSORAN_TRY(Expression combined,
                 parse_set_operations(*this, Expression::make<Kind::Subquery>(std::move(sub))));
    // A scalar subquery takes subscripts and JSON paths like any value: (SELECT j ...) ->> 'a'.
    if (!is_set_operation(combined) && (check(T::LBracket) || check(T::Arrow) || check(T::DArrow) ||
                                        check(T::HashArrow) || check(T::DHashArrow)))
      return parse_cast_postfix(std::move(combined));
    // In `(SELECT 1) UNION (SELECT 2) ORDER BY 1` the ORDER BY belongs to the whole union, so the
    // tail is read only once the operands have been combined. A lone subquery returns before that
    // and leaves such clauses to the caller.
    if (!is_set_operation(combined)) return combined;
    return parse_query_tail_into_subquery(*this, std::move(combined), false);
  }
  if (check(T::Values)) {
    TESSORAN_TRY(Expression values, parse_values(*this));
    TESSORAN_TRY_VOID(expect(T::RParen));
    return Expression::make<Kind::Subquery>(ast::Subquery{
        .this_ = std::move(values), .trailing_comments = previous_trailing_comments()});
  }
  if (check(T::LParen)) {
    TESSORAN_TRY(Expression inner, parse_expression());
    if (match_token(T::As)) {
      TESSORAN_TRY(std::string name, expect_identifier());
      inner = aliased(std::move(inner), build::identifier(std::move(name)));
    }
    TESSORAN_TRY_VOID(expect(T::RParen));
    // For `((SELECT 1)) UNION SELECT 2` the query inside the subquery becomes the left side of the
    // union. If the inner value is no subquery, a following set operator is left unread.
    if ((check(T::Except) || check(T::Intersect) || check(T::Union)) && inner.is(Kind::Subquery)) {
      Expression query = inner.get<Kind::Subquery>().this_.clone();
      TESSORAN_TRY(Expression combined, parse_set_operations(*this, std::move(query)));
      // Passing true keeps the result a Subquery node even when no ORDER BY, LIMIT or OFFSET
      // follows.
      return parse_query_tail_into_subquery(*this, std::move(combined), true);
    }
    return parse_window_suffixes(
        Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(inner)}));
  }

  // An expression, an aliased item, or a tuple.
  auto item = [this]() -> Result<Expression> {
    TESSORAN_TRY(Expression e, parse_expression());
    if (match_token(T::As)) {
      TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
      e = aliased(std::move(e), std::move(name));
    }
    return e;
  };
  TESSORAN_TRY(Expression first, item());
  if (!match_token(T::Comma)) {
    TESSORAN_TRY_VOID(expect(T::RParen));
    if (match_token(T::Arrow)) {
      // Checked before the item is moved into the list. An aliased item such as `(x AS y) -> x`
      // fails here too, because it is an Alias node by now.
      if (!is_lambda_parameter(first)) return std::unexpected(not_a_lambda_parameter());
      std::vector<Expression> items;
      items.push_back(std::move(first));
      return parse_lambda_body(parser_collect_identifiers(std::move(items)));
    }
    // The interval qualifier is tried before the window suffixes, as it stands directly after the
    // parenthesis. A value without one comes back as the same Paren and goes on unchanged.
    TESSORAN_TRY(Expression paren,
                 parse_difference_interval(
                     *this, Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(first)})));
    return parse_window_suffixes(std::move(paren));
  }
  std::vector<Expression> items;
  items.push_back(std::move(first));
  do {
    TESSORAN_TRY(Expression next, item());
    items.push_back(std::move(next));
  } while (match_token(T::Comma));
  TESSORAN_TRY_VOID(expect(T::RParen));
  if (match_token(T::Arrow)) {
    // The check has to come before the names are collected: parser_collect_identifiers drops an
    // item that is neither an identifier nor a column without reporting it.
    if (!std::all_of(items.begin(), items.end(), is_lambda_parameter))
      return std::unexpected(not_a_lambda_parameter());
    return parse_lambda_body(parser_collect_identifiers(std::move(items)));
  }
  Expression tuple = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
  if (!check(T::As)) return tuple;
  // Looks at the two tokens beyond AS before consuming anything. In `(1, 2) AS p, x` the second
  // one is a comma, so p becomes the alias here; in `(1, 2) AS t(a, b)` it is a parenthesis, so
  // the tuple is returned with AS still unread. When the input ends after the name, the tuple is
  // aliased here.
  const Token* after = peek_at(1);
  if (after != nullptr && peek_at(2) != nullptr &&
      (after->token_type == T::Identifier || after->token_type == T::Var ||
       after->token_type == T::QuotedIdentifier || after->token_type == T::Nullable ||
       is_keyword(after->token_type)) &&
      (check_at(2, T::LParen) || check_at(2, T::RParen) || check_at(2, T::Lt) ||
       check_at(2, T::Dot) || check_at(2, T::LBracket)))
    return tuple;  // AS t(a, b), or a type after AS as in CAST((1, 'a') AS s.t): the caller's
  advance();
  // Any word names the tuple after AS, as it names any other select item (`AS date`).
  TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
  return aliased(std::move(tuple), std::move(name));
}

// Expects the arrow to be consumed already. `colon = false` records the arrow spelling, as opposed
// to the `LAMBDA x : body` form.
Result<Expression> Parser::parse_lambda_body(std::vector<ast::Identifier> parameters) {
  TESSORAN_TRY(Expression body, parse_expression());
  return Expression::make<Kind::Lambda>(ast::LambdaExpr{
      .parameters = std::move(parameters), .body = std::move(body), .colon = false});
}

Result<Expression> Parser::parse_lambda_keyword() {
  advance();  // LAMBDA
  std::vector<ast::Identifier> parameters;
  // The loop stops at a missing comma or at a token that is no identifier. The two checks after it
  // then tell an empty parameter list from a missing colon.
  while (is_identifier_token()) {
    const Token& tok = advance();
    parameters.push_back(build::identifier(tok.text, tok.token_type == T::QuotedIdentifier));
    if (!match_token(T::Comma)) break;
  }
  if (parameters.empty())
    return std::unexpected(SqlError::parse("LAMBDA requires at least one parameter"));
  if (!match_token(T::Colon))
    return std::unexpected(SqlError::parse("Expected ':' after LAMBDA parameters"));
  TESSORAN_TRY(Expression body, parse_expression());
  return Expression::make<Kind::Lambda>(
      ast::LambdaExpr{.parameters = std::move(parameters), .body = std::move(body), .colon = true});
}

// Reads at least one argument without looking for a closing parenthesis first, so a caller has to
// deal with an empty list itself.
Result<std::vector<Expression>> Parser::parse_aliased_arguments() {
  std::vector<Expression> items;
  do {
    TESSORAN_TRY(Expression item, parse_expression());
    if (match_token(T::As)) {
      TESSORAN_TRY(std::string name, expect_identifier_or_keyword());
      item = aliased(std::move(item), build::identifier(std::move(name)));
    }
    items.push_back(std::move(item));
  } while (match_token(T::Comma));
  return items;
}

// Each argument is tried as `x -> body`, then `x TYPE -> body`, then a parenthesised list of typed
// parameters, and last as an ordinary expression. Arguments of different forms may be mixed in one
// list.
Result<std::vector<Expression>> Parser::parse_lambda() {
  std::vector<Expression> items;
  do {
    if (is_identifier_token() || check_safe_keyword()) {
      // The name is consumed on trial, since only the token after it shows whether a lambda
      // begins. `mark` is where reading resumes if none does.
      std::size_t mark = current;
      std::string name = advance().text;
      if (!at_end()) {
        if (match_token(T::Arrow)) {
          std::vector<ast::Identifier> parameters;
          parameters.push_back(build::identifier(std::move(name)));
          TESSORAN_TRY(Expression lambda, parse_lambda_body(std::move(parameters)));
          items.push_back(std::move(lambda));
          // In a do-while loop `continue` jumps to the condition, so the comma after this lambda
          // is still consumed.
          continue;
        }
        if (is_data_type_word()) {
          TESSORAN_TRY(ast::DataType type, parse_column_data_type());
          if (match_token(T::Arrow)) {
            TESSORAN_TRY(Expression body, parse_expression());
            std::vector<ast::Identifier> parameters;
            parameters.push_back(build::identifier(std::move(name)));
            // Runs parallel to `parameters`: one name, one type.
            std::vector<ast::Optional<ast::DataType>> types;
            types.emplace_back(std::move(type));
            items.push_back(Expression::make<Kind::Lambda>(
                ast::LambdaExpr{.parameters = std::move(parameters),
                                .body = std::move(body),
                                .colon = false,
                                .parameter_types = std::move(types)}));
            continue;
          }
        }
      }
      // Without this step back an argument such as `a + 1` would be parsed from the plus sign on.
      current = mark;
    }
    if (check(T::LParen)) {
      // An empty result is not an error; the argument then goes on to parse_expression below.
      TESSORAN_TRY(OptExpr typed, parse_typed_lambda());
      if (typed) {
        items.push_back(typed.take());
        continue;
      }
    }
    TESSORAN_TRY(Expression item, parse_expression());
    items.push_back(std::move(item));
  } while (match_token(T::Comma));
  return items;
}

// Takes the items by value and moves the names out of them. A column gives up only its name, not
// its table, which is why callers first test the items with is_lambda_parameter.
std::vector<ast::Identifier> parser_collect_identifiers(std::vector<Expression> items) {
  std::vector<ast::Identifier> out;
  for (Expression& item : items) {
    if (auto* id = item.try_get<Kind::Identifier>())
      out.push_back(std::move(*id));
    else if (auto* col = item.try_get<Kind::Column>())
      out.push_back(std::move(col->name));
  }
  return out;
}

}  // namespace tessoran
