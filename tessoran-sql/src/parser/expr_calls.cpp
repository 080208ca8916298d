// Generic function calls and their argument lists, the niladic and simple call readers, the
// parameterised aggregate f(params)(args), and the argument shapes of POSITION, XMLELEMENT,
// ODBC {fn ...} escapes and parenthesised assignment lists.
#include <algorithm>

#include "ast/func2_a.h"
#include "ast/func2_c.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/name_index.h"
#include "parser/parser.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"
#include "tessoran/keywords.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// Builds syntax tree nodes for calls and argument lists by moving one shared cursor, `current`,
// over the token list. parse_function_args and parse_wrapped_aliased_expressions start just after
// `(` and stop before `)`, which their caller reads, while parse_wrapped_assignments reads both.
// Where the first token can't settle the form, a reader saves `current`, tries one form and puts
// the cursor back if it doesn't fit, so the next attempt sees the same tokens. An empty OptExpr
// means the form was not found, and TESSORAN_TRY passes real errors up to the caller.
constexpr std::string_view kGenericAggregateNames[] = {"SUM",
                                                       "AVG",
                                                       "MIN",
                                                       "MAX",
                                                       "CORR",
                                                       "MODE",
                                                       "LAST",
                                                       "FAVG",
                                                       "FSUM",
                                                       "LIST",
                                                       "COUNT",
                                                       "EVERY",
                                                       "SUMIF",
                                                       "FIRST",
                                                       "STDDEV",
                                                       "BIT_OR",
                                                       "SUM_IF",
                                                       "MEDIAN",
                                                       "XMLAGG",
                                                       "ARGMIN",
                                                       "ARGMAX",
                                                       "MIN_BY",
                                                       "MAX_BY",
                                                       "LISTAGG",
                                                       "VAR_POP",
                                                       "BOOL_OR",
                                                       "BIT_AND",
                                                       "BIT_XOR",
                                                       "COUNTIF",
                                                       "ARG_MIN",
                                                       "ARG_MAX",
                                                       "REGR_R2",
                                                       "ENTROPY",
                                                       "VARIANCE",
                                                       "VAR_SAMP",
                                                       "BOOL_AND",
                                                       "COUNT_IF",
                                                       "JSON_AGG",
                                                       "REGR_SXX",
                                                       "REGR_SYY",
                                                       "REGR_SXY",
                                                       "KURTOSIS",
                                                       "SKEWNESS",
                                                       "ARRAY_AGG",
                                                       "COVAR_POP",
                                                       "ANY_VALUE",
                                                       "JSONB_AGG",
                                                       "REGR_AVGX",
                                                       "REGR_AVGY",
                                                       "HISTOGRAM",
                                                       "ARBITRARY",
                                                       "STRING_AGG",
                                                       "STDDEV_POP",
                                                       "COVAR_SAMP",
                                                       "LAST_VALUE",
                                                       "LOGICAL_OR",
                                                       "REGR_SLOPE",
                                                       "REGR_COUNT",
                                                       "STDDEV_SAMP",
                                                       "COLLECT_SET",
                                                       "FIRST_VALUE",
                                                       "LOGICAL_AND",
                                                       "GROUP_CONCAT",
                                                       "COLLECT_LIST",
                                                       "JSON_ARRAYAGG",
                                                       "BITWISE_OR_AGG",
                                                       "JSON_OBJECTAGG",
                                                       "REGR_INTERCEPT",
                                                       "BITWISE_AND_AGG",
                                                       "BITWISE_XOR_AGG",
                                                       "PERCENTILE_CONT",
                                                       "PERCENTILE_DISC",
                                                       "APPROX_DISTINCT",
                                                       "JSON_OBJECT_AGG",
                                                       "ARRAY_CONCAT_AGG",
                                                       "JSONB_OBJECT_AGG",
                                                       "APPROX_QUANTILES",
                                                       "APPROX_TOP_COUNT",
                                                       "RESERVOIR_SAMPLE",
                                                       "APPROX_PERCENTILE",
                                                       "APPROX_COUNT_DISTINCT"};

// Literal-like arguments keep the comments that followed them.
Expression annotate(Expression item, std::vector<std::string> comments) {
  if (comments.empty() ||
      !(item.is(Kind::Literal) || item.is(Kind::Boolean) || item.is(Kind::Null)))
    return item;
  return Expression::make<Kind::Annotated>(
      ast::Annotated{.this_ = std::move(item), .trailing_comments = std::move(comments)});
}

Expression with_alias(Expression e, ast::Identifier name) {
  return Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(e), .alias = std::move(name)});
}

}  // namespace

bool is_no_paren_function(std::string_view upper_name) {
  return force_no_paren_functions().contains(upper_name);
}

// The listed names are upper case, so the caller has to upper-case the name first. A listed name
// changes how a call is read: it allows the modifiers inside the parentheses and makes the result
// an AggregateFunction instead of a Function.
bool is_generic_aggregate_name(std::string_view upper_name) {
  // Built on the first call and deliberately never deleted, so no destructor runs at exit and the
  // index stays usable while other static objects are being destroyed.
  static const auto& names = *new NameIndex(kGenericAggregateNames);
  return names.contains(upper_name);
}

// Expects the opening parenthesis to be consumed already. The order is fixed: DISTINCT or a star,
// the arguments, the aggregate modifiers, `)`, then WITHIN GROUP and FILTER. upper_name only
// answers whether this is a listed aggregate; the node stores `name` in the spelling it was given.
Result<Expression> Parser::parse_generic_function_call(std::string name,
                                                       std::string_view upper_name, bool quoted) {
  bool aggregate = is_generic_aggregate_name(upper_name);
  std::vector<Expression> args;
  bool distinct = false;
  if (match_token(T::Distinct)) {
    distinct = true;
    TESSORAN_TRY(args, parse_function_args());
  } else if (check(T::Star) && !(check_next_identifier("COLUMNS") && check_at(2, T::LParen))) {
    // The star is read with its modifiers first, because only the token after them shows whether
    // it stands alone, as in `COUNT(*)`, or begins a longer argument list. `* COLUMNS(` never gets
    // here; the condition above sends it to parse_function_args.
    const std::size_t start = current;
    advance();
    TESSORAN_TRY(Expression star, parse_star_modifiers(*this, std::nullopt, {}));
    args.push_back(std::move(star));
    // A star followed by a comma or an operator is the first of the arguments: an operator with
    // a star operand is written as a call that way (`POWER(*, 2)`).
    const bool alone = check(T::RParen) || check(T::Order) || check(T::Ignore) ||
                       check(T::Respect) || check(T::Limit);
    if (!alone) {
      // Going back to the star matters, since the list reader must see it as part of the first
      // argument. The assignment then replaces the star already pushed into args, so it isn't
      // counted twice.
      current = start;
      TESSORAN_TRY(args, parse_function_args());
    }
  } else if (!check(T::RParen)) {
    TESSORAN_TRY(args, parse_function_args());
  }
  // Three states: IGNORE NULLS gives true, RESPECT NULLS gives false, and neither leaves it unset,
  // so a writer can tell an explicit RESPECT NULLS from no clause at all.
  std::optional<bool> ignore_nulls;
  std::vector<ast::Ordered> order_by;
  OptExpr limit;
  // These modifiers are read only for listed aggregates. With any other name, an ORDER BY or LIMIT
  // left after the arguments meets the expect for `)` below and becomes a parse error.
  if (aggregate) {
    while (check(T::Ignore) || check(T::Respect)) {
      bool ignore = advance().token_type == T::Ignore;
      if (match_token(T::Nulls)) {
        ignore_nulls = ignore;
        break;
      }
    }
    // Both words are checked before either is consumed, and the jump of 2 then skips exactly ORDER
    // and BY. The list comes before LIMIT, so `ARRAY_AGG(x ORDER BY y LIMIT 3)` fills order_by
    // with y and limit with 3.
    if (check(T::Order) && check_next(T::By)) {
      current += 2;
      TESSORAN_TRY(order_by, parse_ordered_list(*this));
    }
    if (match_token(T::Limit)) {
      TESSORAN_TRY(limit, parse_expression());
    }
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  std::vector<std::string> comments = previous_trailing_comments();

  // WITHIN is an ordinary name in other places, so nothing is consumed until GROUP is seen after
  // it. Once both words match, a missing `(`, ORDER or BY is an error and there is no way back.
  // The test doesn't depend on the aggregate list: an unlisted name followed by WITHIN GROUP also
  // becomes an AggregateFunction.
  if (check_identifier_text("WITHIN") && peek_at(1) != nullptr &&
      (peek_at(1)->token_type == T::Identifier || peek_at(1)->token_type == T::QuotedIdentifier ||
       peek_at(1)->token_type == T::Var) &&
      upper_equals(peek_at(1)->text, "GROUP")) {
    current += 2;
    TESSORAN_TRY_VOID(expect(T::LParen));
    TESSORAN_TRY_VOID(expect(T::Order));
    TESSORAN_TRY_VOID(expect(T::By));
    TESSORAN_TRY(std::vector<ast::Ordered> within, parse_ordered_list(*this));
    TESSORAN_TRY_VOID(expect(T::RParen));
    // `name` is copied here, not moved, because the FILTER form below still needs it to build its
    // prefixed name.
    Expression group = Expression::make<Kind::WithinGroup>(
        ast::WithinGroup{.this_ = Expression::make<Kind::AggregateFunction>(ast::AggregateFunction{
                             .name = name, .args = std::move(args), .distinct = distinct}),
                         .order_by = std::move(within)});
    TESSORAN_TRY(OptExpr filter, parse_filter_clause());
    if (!filter) return group;
    // A FILTER after WITHIN GROUP is carried by an outer call with a marker name and exactly two
    // arguments, the group first and the condition second. `PERCENTILE_CONT(0.5) WITHIN GROUP
    // (ORDER BY x) FILTER (WHERE y > 0)` becomes `__WITHIN_GROUP_PERCENTILE_CONT` over that group
    // and `y > 0`. Code that reads this node depends on both the prefix and the order.
    std::vector<Expression> wrapped;
    wrapped.push_back(std::move(group));
    wrapped.push_back(filter.take());
    return Expression::make<Kind::AggregateFunction>(
        ast::AggregateFunction{.name = "__WITHIN_GROUP_" + name, .args = std::move(wrapped)});
  }
  TESSORAN_TRY(OptExpr filter, parse_filter_clause());
  // A FILTER clause alone is enough to make an unlisted name an aggregate, since the Function node
  // built below is given no filter.
  if (aggregate || filter)
    return Expression::make<Kind::AggregateFunction>(
        ast::AggregateFunction{.name = std::move(name),
                               .args = std::move(args),
                               .distinct = distinct,
                               .filter = std::move(filter),
                               .order_by = std::move(order_by),
                               .limit = std::move(limit),
                               .ignore_nulls = ignore_nulls});
  return Expression::make<Kind::Function>(ast::Function{.name = std::move(name),
                                                        .args = std::move(args),
                                                        .distinct = distinct,
                                                        .trailing_comments = std::move(comments),
                                                        .quoted = quoted});
}

// (name type, ...) -> body: a lambda with typed parameters, or none (the position unchanged)
// when the parenthesis holds anything else.
Result<OptExpr> Parser::parse_typed_lambda() {
  // The parenthesis may just as well open `(a + 1)` or a subquery, so this is a trial read. Every
  // way out before the arrow restores this mark; after the arrow the form is certain and a bad
  // body is a real error.
  std::size_t mark = current;
  advance();
  std::vector<ast::Identifier> parameters;
  std::vector<ast::Optional<ast::DataType>> types;
  bool typed = false;
  // `parameters` and `types` grow together, one entry per name, so index i in one belongs to index
  // i in the other. `(x INT, y) -> x + y` gives the names x, y and the types INT, empty.
  do {
    if (!is_identifier_token()) break;
    const Token& tok = advance();
    parameters.push_back(build::identifier(tok.text, tok.token_type == T::QuotedIdentifier));
    types.emplace_back();
    if (!at_end() && is_data_type_word()) {
      auto type = parse_column_data_type();
      // A type that can't be read is not reported. The loop just ends, and unless `)` and `->`
      // follow an already typed parameter, the cursor goes back for the expression reader.
      if (!type) break;
      types.back() = std::move(*type);
      typed = true;
    }
  } while (match_token(T::Comma));
  // At least one type is required. `(x, y) -> x + y` has none, so it is handed back unread, and
  // the caller goes on to its other forms and finally to parse_expression.
  if (!typed || !match_token(T::RParen) || !match_token(T::Arrow)) {
    current = mark;
    return OptExpr();
  }
  TESSORAN_TRY(Expression body, parse_expression());
  return OptExpr(
      Expression::make<Kind::Lambda>(ast::LambdaExpr{.parameters = std::move(parameters),
                                                     .body = std::move(body),
                                                     .colon = false,
                                                     .parameter_types = std::move(types)}));
}

// Each pass tries the special argument forms in turn and falls back to parse_expression while
// `arg` is still empty. The caller must rule out an empty list first, because at `)` this would
// try to read an expression. The closing parenthesis is left unread.
Result<std::vector<Expression>> Parser::parse_function_args() {
  std::vector<Expression> args;
  for (;;) {
    OptExpr arg;
    // Only a SELECT in the first position counts. The loop stops straight after the query, so
    // whatever follows it is left for the caller's expect of `)`.
    if (check(T::Select) && args.empty() && is_dialect(D::Oracle)) {
      // Oracle's CURSOR(SELECT ...): the query itself is the argument.
      TESSORAN_TRY(Expression query, parse_statement());
      args.push_back(std::move(query));
      break;
    }
    // MODEL has no token type of its own here and is compared by text, so an ordinary column or
    // argument called `model` also enters this branch and has to be able to leave it again.
    bool table_word = check(T::Table) || (!at_end() && upper_equals(peek().text, "MODEL"));
    if (table_word) {
      std::size_t mark = current;
      std::string prefix = upper_text(advance().text);
      // `TABLE t` and `MODEL m` become a TableArgument holding the upper-cased word and the name.
      // With `model => x` the cursor goes back so that the named-argument branch further down can
      // read the word as a name.
      if (!at_end() && !check(T::ColonEq) && !check(T::FArrow)) {
        if (auto table = parse_qualified_name()) {
          arg = Expression::make<Kind::TableArgument>(
              ast::TableArgument{.prefix = std::move(prefix),
                                 .this_ = Expression::make<Kind::Table>(std::move(*table))});
        } else {
          // No table name followed, so the word was a value or the start of one. It is read again
          // from the word itself as an expression.
          current = mark;
          TESSORAN_TRY(arg, parse_expression());
        }
      } else {
        current = mark;
      }
    }
    if (!arg && check(T::LParen)) {
      TESSORAN_TRY(arg, parse_typed_lambda());
    }
    // One leading name can open `x INT -> x + 1`, `n := 1` or `n => 1`. The token after the name
    // decides, and if none of these fits, the cursor returns to the name.
    if (!arg && (is_identifier_token() || check_safe_keyword() || check_soft_word())) {
      // The name is copied only for the forms that keep it; most arguments are read again as
      // expressions.
      std::size_t mark = current;
      advance();
      // The lambda holds the index of the name token, not its text, so it still gives the right
      // name after the cursor has moved on, and it allocates a string only when called.
      auto name_text = [this, mark] { return std::string(tokens[mark].text); };
      if (!at_end() && is_data_type_word()) {
        // Unlike in parse_typed_lambda, a type that fails to parse here is passed up as an error.
        // A type that parses but has no arrow after it only sends the cursor back.
        TESSORAN_TRY(ast::DataType type, parse_column_data_type());
        if (match_token(T::Arrow)) {
          TESSORAN_TRY(Expression body, parse_expression());
          std::vector<ast::Identifier> parameters;
          parameters.push_back(build::identifier(name_text()));
          std::vector<ast::Optional<ast::DataType>> types;
          types.emplace_back(std::move(type));
          arg =
              Expression::make<Kind::Lambda>(ast::LambdaExpr{.parameters = std::move(parameters),
                                                             .body = std::move(body),
                                                             .colon = false,
                                                             .parameter_types = std::move(types)});
        } else {
          current = mark;
        }
      } else if (check(T::ColonEq) || check(T::FArrow)) {
        // The separator is kept with the argument so that `n := 1` and `n => 1` stay distinct in
        // the tree. This is decided from the token that advance() returns, because the cursor has
        // already left it.
        auto separator = advance().token_type == T::ColonEq ? ast::NamedArgSeparator::ColonEq
                                                            : ast::NamedArgSeparator::DArrow;
        TESSORAN_TRY(Expression value, parse_expression());
        arg = Expression::make<Kind::NamedArgument>(
            ast::NamedArgument{.name = build::identifier(name_text()),
                               .value = std::move(value),
                               .separator = separator});
      } else {
        current = mark;
      }
    }
    if (!arg) {
      TESSORAN_TRY(arg, parse_expression());
    }
    Expression item = arg.take();
    // The alias is taken only when a name token follows AS. With anything else, AS stays unread
    // for the caller, whereas parse_expression_list also accepts keywords as aliases.
    if (check(T::As) && peek_at(1) != nullptr &&
        (peek_at(1)->token_type == T::Identifier || peek_at(1)->token_type == T::QuotedIdentifier ||
         peek_at(1)->token_type == T::Var)) {
      advance();
      const Token& name = advance();
      item = with_alias(std::move(item),
                        build::identifier(name.text, name.token_type == T::QuotedIdentifier));
    }
    // Must run before the comma is matched: the comments belong to the last token of this
    // argument, and matching the comma would make that the previous token instead.
    args.push_back(annotate(std::move(item), previous_trailing_comments()));
    if (!match_token(T::Comma)) break;
    while (match_token(T::Comma)) continue;  // empty positions are not arguments
  }
  return args;
}

// Without the FILTER word nothing is consumed and the result is empty. With it, the parentheses
// and a condition are required but WHERE is optional, so `FILTER (x > 1)` and `FILTER (WHERE x >
// 1)` give the same result.
Result<OptExpr> Parser::parse_filter_clause() {
  if (!match_token(T::Filter)) return OptExpr();
  TESSORAN_TRY_VOID(expect(T::LParen));
  match_token(T::Where);
  TESSORAN_TRY(Expression condition, parse_expression());
  TESSORAN_TRY_VOID(expect(T::RParen));
  return OptExpr(std::move(condition));
}

// Recognises a call by its first token and the one after it, and returns empty without moving when
// they don't fit. Arguments come from parse_wrapped_aliased_expressions, not from
// parse_function_args, so that function's TABLE, typed-lambda and named-argument branches play no
// part here.
Result<OptExpr> Parser::parse_simple_function_call() {
  if (at_end()) return OptExpr();
  const Token& tok = peek();
  bool clickhouse = is_dialect(D::ClickHouse);
  bool niladic = false;
  // The token type is tested first, and the text is upper-cased only if that fails. ClickHouse's
  // CURRENT_TIMESTAMP is excluded in both tests, so there a bare one gives an empty result and
  // stays unread.
  if (no_paren_function_tokens().contains(tok.token_type) &&
      !(clickhouse && tok.token_type == T::CurrentTimestamp)) {
    niladic = true;
  } else {
    std::string upper = upper_text(tok.text);
    niladic = is_no_paren_function(upper) && !(clickhouse && upper == "CURRENT_TIMESTAMP");
  }
  // A word such as CURRENT_DATE is a whole call only when no `(` follows. With `(`, it goes on to
  // the token test below, which accepts it only if its token type is in kCallNames.
  if (niladic && !check_next(T::LParen)) {
    std::string name = advance().text;
    return OptExpr(build::function(std::move(name), {}, true));
  }
  // Besides plain names, this lists keywords that are also function names, such as LEFT, REPLACE
  // and IF. A keyword missing here is not read as a call by this function, even with `(` after it.
  static constexpr TokenType kCallNames[] = {
      T::Identifier, T::Var, T::If, T::Replace, T::Right, T::Row, T::Index, T::Insert, T::Left};
  if (!check_next(T::LParen) || std::find(std::begin(kCallNames), std::end(kCallNames),
                                          tok.token_type) == std::end(kCallNames))
    return OptExpr();
  std::string name = advance().text;
  advance();  // (
  bool distinct = match_token(T::Distinct);
  TESSORAN_TRY(std::vector<Expression> args, parse_wrapped_aliased_expressions());
  match_token(T::RParen);
  Expression call = Expression::make<Kind::Function>(
      ast::Function{.name = std::move(name), .args = std::move(args), .distinct = distinct});
  if (match_token(T::Over) && match_token(T::LParen)) {
    TESSORAN_TRY(ast::Over over, parse_over_body());
    return OptExpr(Expression::make<Kind::WindowFunction>(
        ast::WindowFunction{.this_ = std::move(call), .over = std::move(over)}));
  }
  return OptExpr(std::move(call));
}

// Takes a call that has already been read and looks for a second argument list. In ClickHouse,
// `quantile(0.9)(x)` arrives as a call with the argument 0.9; that list becomes params, and x
// becomes expressions. In other dialects, or with no second `(`, the call is returned as it came.
Result<Expression> Parser::parse_parameterized_aggregate(Expression call) {
  if (!is_dialect(D::ClickHouse) || !check(T::LParen)) return call;
  std::string name;
  std::vector<Expression> params;
  bool quoted = false;
  if (auto* f = call.try_get<Kind::Function>()) {
    name = std::move(f->name);
    params = std::move(f->args);
    // An AggregateFunction is converted only when it has no modifiers, because the combined node
    // is given just a name and two lists and would lose them. Otherwise the call is returned whole
    // and the second `(` stays unread.
    quoted = f->quoted;
  } else if (auto* agg = call.try_get<Kind::AggregateFunction>();
             agg != nullptr && !agg->distinct && !agg->filter && agg->order_by.empty() &&
             !agg->limit && !agg->ignore_nulls) {
    name = std::move(agg->name);
    params = std::move(agg->args);
  } else {
    return call;
  }
  advance();  // (
  std::vector<Expression> args;
  // The second list may be empty: `f(1)()` gives params holding 1 and no expressions. The check
  // also keeps parse_function_args from being started at `)`.
  if (!check(T::RParen)) {
    TESSORAN_TRY(args, parse_function_args());
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return Expression::make<Kind::CombinedParameterizedAgg>(
      ast::CombinedParameterizedAgg{.this_ = build::identifier_expr(std::move(name), quoted),
                                    .expressions = std::move(args),
                                    .params = std::move(params)});
}

Result<OptExpr> Parser::parse_function_or_odbc_fn() {
  // Both tokens are checked before the jump, so a brace that opens something else is left alone.
  // `{fn LEFT(a, 2)}` and `LEFT(a, 2)` give the same call node, which carries no trace of the
  // escape.
  bool escape = check(T::LBrace) && peek_at(1) != nullptr && upper_equals(peek_at(1)->text, "FN");
  if (escape) current += 2;
  TESSORAN_TRY(OptExpr call, parse_simple_function_call());
  if (escape) match_token(T::RBrace);
  return call;
}

// Both spellings end in one StrPosition, where this_ is the text searched and substr is the text
// looked for. Operands are read with parse_bitwise_or because a full expression could take `'b' IN
// 'abc'` as a membership test and leave no IN to match here. The closing parenthesis is left to
// the caller.
Result<OptExpr> Parser::parse_position() {
  auto first = parse_bitwise_or();
  if (!first) return OptExpr();
  // IN puts the needle first, so the operands swap places: `'b' IN 'abc'` gives this_ 'abc' and
  // substr 'b'. After IN a missing operand is an error, while a missing first operand only gives
  // an empty result.
  if (match_token(T::In)) {
    auto haystack = parse_bitwise_or();
    if (!haystack)
      return std::unexpected(SqlError::parse("Expected expression after IN in POSITION"));
    return OptExpr(Expression::make<Kind::StrPosition>(
        ast::StrPosition{.this_ = std::move(*haystack), .substr = std::move(*first)}));
  }
  std::vector<Expression> operands;
  operands.push_back(std::move(*first));
  while (match_token(T::Comma)) {
    auto next = parse_bitwise_or();
    if (!next) break;
    operands.push_back(std::move(*next));
  }
  // At most three operands are kept: two texts and the start position. The size checks below rely
  // on this, as `== 3` would miss a longer list.
  operands.resize(std::min<std::size_t>(operands.size(), 3));
  OptExpr position;
  if (operands.size() == 3) position = std::move(operands[2]);
  // ClickHouse writes the searched text first, the other dialects the needle. So `position('abc',
  // 'b')` there and `POSITION('b', 'abc')` elsewhere build the same node, and the start position
  // is third in both.
  if (is_dialect(D::ClickHouse)) {
    OptExpr substr;
    if (operands.size() >= 2) substr = std::move(operands[1]);
    return OptExpr(
        Expression::make<Kind::StrPosition>(ast::StrPosition{.this_ = std::move(operands[0]),
                                                             .substr = std::move(substr),
                                                             .position = std::move(position)}));
  }
  Expression haystack = operands.size() >= 2 ? std::move(operands[1]) : build::string_literal("");
  return OptExpr(
      Expression::make<Kind::StrPosition>(ast::StrPosition{.this_ = std::move(haystack),
                                                           .substr = std::move(operands[0]),
                                                           .position = std::move(position)}));
}

// EVALNAME takes an expression that yields the name and sets a flag; otherwise the name is an
// identifier and the word NAME before it may be left out. Without a name the result is empty, even
// though the content after the comma has been read by then.
Result<OptExpr> Parser::parse_xml_element_args() {
  OptExpr name;
  OptExpr evalname;
  if (match_text_seq({"EVALNAME"})) {
    if (auto e = parse_bitwise_or()) name = std::move(*e);
    evalname = build::boolean(true);
  } else {
    match_text_seq({"NAME"});
    name = parse_identifier_like();
  }
  std::vector<Expression> content;
  if (match_token(T::Comma)) {
    TESSORAN_TRY(content, parse_expression_list());
  }
  if (!name) return OptExpr();
  return OptExpr(Expression::make<Kind::XMLElement>(ast::XMLElement{
      .this_ = name.take(), .expressions = std::move(content), .evalname = std::move(evalname)}));
}

// With no `(` it consumes nothing and returns an empty list, the same result as for `()`, so a
// caller that must tell them apart has to check the token first. A comma before `)` is accepted,
// because the loop tests for `)` again before each item.
Result<std::vector<Expression>> Parser::parse_wrapped_assignments() {
  std::vector<Expression> items;
  if (!match_token(T::LParen)) return items;
  while (!check(T::RParen)) {
    TESSORAN_TRY(OptExpr item, parse_assignment());
    if (!item) break;
    items.push_back(item.take());
    if (!match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(expect(T::RParen));
  return items;
}

// Reads at least one expression, so the caller must know that a list is there. It handles named
// arguments and aliases but has no branches for lambdas or table arguments, unlike
// parse_function_args.
Result<std::vector<Expression>> Parser::parse_expression_list() {
  std::vector<Expression> items;
  do {
    OptExpr item;
    // A name followed by := or => names an argument. A name token not so followed is read as an
    // expression straight away: it is one token, which the name reader would take and give back.
    if ((is_identifier_token() && (check_next(T::ColonEq) || check_next(T::FArrow))) ||
        (!is_identifier_token() && (check_safe_keyword() || check_soft_word()))) {
      std::size_t mark = current;
      TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
      if (check(T::ColonEq) || check(T::FArrow)) {
        auto separator = advance().token_type == T::ColonEq ? ast::NamedArgSeparator::ColonEq
                                                            : ast::NamedArgSeparator::DArrow;
        TESSORAN_TRY(Expression value, parse_expression());
        item = Expression::make<Kind::NamedArgument>(ast::NamedArgument{
            .name = std::move(name), .value = std::move(value), .separator = separator});
      } else {
        // A keyword that turns out not to name an argument may itself begin an expression, so it
        // is given back and read again from its first token.
        current = mark;
      }
    }
    if (!item) {
      TESSORAN_TRY(item, parse_expression());
    }
    Expression value = item.take();
    if (match_token(T::As)) {
      TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
      value = with_alias(std::move(value), std::move(name));
    }
    items.push_back(annotate(std::move(value), previous_trailing_comments()));
  } while (match_token(T::Comma));
  return items;
}

// Reads aliased expressions up to an optional INTO, which can only follow the last of them. `a AS
// x, b INTO t` returns the items x and b with t as the second value; without INTO that second
// value is empty.
Result<std::pair<std::vector<Expression>, OptExpr>> Parser::parse_aliased_target() {
  std::vector<Expression> items;
  for (;;) {
    TESSORAN_TRY(Expression item, parse_expression());
    if (match_token(T::As)) {
      TESSORAN_TRY(ast::Identifier name, parse_identifier_or_keyword());
      item = with_alias(std::move(item), std::move(name));
    }
    items.push_back(std::move(item));
    if (match_token(T::Comma)) continue;
    if (match_token(T::Into)) {
      TESSORAN_TRY(Expression into, parse_expression());
      return std::pair(std::move(items), OptExpr(std::move(into)));
    }
    return std::pair(std::move(items), OptExpr());
  }
}

// Starts after `(` and leaves `)` to the caller; an immediate `)` gives an empty list.
Result<std::vector<Expression>> Parser::parse_wrapped_aliased_expressions() {
  std::vector<Expression> items;
  if (check(T::RParen)) return items;
  do {
    TESSORAN_TRY(OptExpr item, parse_assignment());
    // In a do-while loop, continue jumps to the condition, so the comma is still matched. An empty
    // position is therefore skipped and the loop can't spin in place: it goes on only when a comma
    // has been consumed.
    if (!item) continue;
    Expression value = item.take();
    if (match_token(T::As)) {
      const Token& name = advance();
      value = with_alias(std::move(value),
                         build::identifier(name.text, name.token_type == T::QuotedIdentifier));
    }
    items.push_back(std::move(value));
  } while (match_token(T::Comma));
  return items;
}

}  // namespace tessoran
