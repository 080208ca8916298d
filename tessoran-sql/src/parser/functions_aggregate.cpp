// Aggregate and window function forms: COUNT, the shared aggregate grammar, string
// aggregation, COUNT_IF, HLL, the ranking and navigation functions and NTILE.
#include <string>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "ast/clauses.h"
#include "ast/func1.h"
#include "ast/func2_a.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "parser/functions_common.h"
#include "parser/query.h"
#include "parser/query_internal.h"

namespace tessoran::functions {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Turns the arguments of aggregate and window functions into typed nodes. Each form starts just
// past the opening parenthesis and reads through the closing one; several then read a FILTER
// clause or a null treatment, while OVER is left unread. Argument lists that do not fit the typed
// record fall back to a generic call under the name as written. Kinds that share a record are
// built under one kind and retagged, as make_agg does with Sum, so the kind passed in must be one
// that stores an AggFunc.
Expression make_agg(Kind kind, ast::AggFunc agg) {
  Expression e = Expression::make<Kind::Sum>(std::move(agg));
  e.retag(kind);
  return e;
}

// Nothing is returned when ORDER BY is absent, which lets callers tell a missing clause from a
// list that was read.
Result<std::optional<std::vector<ast::Ordered>>> parse_inner_order_by(Parser& p) {
  if (!p.match_pair(TT::Order, TT::By)) return std::nullopt;
  TESSORAN_TRY(auto items, parse_ordered_list(p));
  return items;
}

// K picks both the record and the node kind, so it must name a record with `args` and `order_by`.
// The parentheses hold either an ORDER BY list or arguments, not both; empty parentheses leave
// both fields empty.
template <Kind K>
Result<Expression> rank_like(Parser& p) {
  ast::RecordOf<K> rank;
  if (p.match_token(TT::Order)) {
    TESSORAN_TRY_VOID(p.expect(TT::By));
    TESSORAN_TRY(ast::OrderBy order, parse_order_by_list(p, false));
    rank.order_by = std::move(order.expressions);
  } else if (!p.check(TT::RParen)) {
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      // Teradata's own RANK(b DESC) ranks by its arguments; the order of each is kept.
      if (p.is_dialect(DialectType::Teradata) && (p.check(TT::Asc) || p.check(TT::Desc))) {
        // Consumes the direction and tests it in one step. RANK(b DESC) stores an Ordered with
        // desc set and RANK(b ASC) one with explicit_asc set, while RANK(b) keeps the bare
        // expression.
        const bool desc = p.advance().token_type == TT::Desc;
        e = Expression::make<Kind::Ordered>(
            ast::Ordered{.this_ = std::move(e), .desc = desc, .explicit_asc = !desc});
      }
      rank.args.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<K>(std::move(rank));
}

}  // namespace

// Star, DISTINCT and plain arguments are exclusive branches. COUNT() takes none of them, so
// `this_` stays unset and `star` keeps its default; readers of the node must handle that case.
Result<Expression> count_form(Parser& p, const FunctionCall& call) {
  ast::CountFunc count;
  if (p.match_token(TT::Star)) {
    count.star = true;
  } else if (p.match_token(TT::Distinct)) {
    count.distinct = true;
    TESSORAN_TRY(Expression first, p.parse_expression());
    // The record has room for one operand, so COUNT(DISTINCT a, b) stores Tuple(a, b), while
    // COUNT(DISTINCT a) stores a itself without a tuple.
    if (p.match_token(TT::Comma)) {
      std::vector<Expression> items;
      items.push_back(std::move(first));
      do {
        TESSORAN_TRY(Expression e, p.parse_expression());
        items.push_back(std::move(e));
      } while (p.match_token(TT::Comma));
      count.this_ = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
    } else {
      count.this_ = std::move(first);
    }
  } else if (!p.check(TT::RParen)) {
    TESSORAN_TRY(Expression first, p.parse_expression());
    // Several arguments without DISTINCT, as in COUNT(a, b), give a generic function. This path
    // closes the parenthesis itself and returns before the null treatment and FILTER steps.
    if (p.match_token(TT::Comma)) {
      std::vector<Expression> args;
      args.push_back(std::move(first));
      do {
        TESSORAN_TRY(Expression e, p.parse_expression());
        args.push_back(std::move(e));
      } while (p.match_token(TT::Comma));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      return plain_call(call, std::move(args));
    }
    count.this_ = std::move(first);
  }
  // IGNORE / RESPECT are consumed when seen; only a following NULLS gives them meaning.
  if (p.match_token(TT::Ignore)) {
    if (p.match_token(TT::Nulls)) count.ignore_nulls = true;
  } else if (p.match_token(TT::Respect)) {
    if (p.match_token(TT::Nulls)) count.ignore_nulls = false;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // FILTER stands outside the parentheses, so it can be read only after the closing one.
  TESSORAN_TRY(count.filter, p.parse_filter_clause());
  count.original_name = call.name;
  return Expression::make<Kind::Count>(std::move(count));
}

// Inside the parentheses the clauses are read in a fixed order: DISTINCT, argument, null
// treatment, HAVING, ORDER BY, LIMIT. FILTER and an outer null treatment follow the closing
// parenthesis.
Result<Expression> aggregate_form(Parser& p, const FunctionCall& call) {
  ast::AggFunc agg{.name = call.name};
  agg.distinct = p.match_token(TT::Distinct);
  if (p.check(TT::RParen)) {
    p.advance();
    TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
    // Only MODE may be empty, since it can take its operand from a later WITHIN GROUP (ORDER BY
    // x). Its argument becomes an explicit Null node. The filter is read before this test, so a
    // syntax error in it is reported first.
    if (call.kind != Kind::Mode)
      return query_detail::parse_error(fmt::format("{} cannot have zero arguments", call.upper));
    return make_agg(
        Kind::Mode,
        ast::AggFunc{.this_ = null_node(), .filter = std::move(filter), .name = call.name});
  }
  TESSORAN_TRY(agg.this_, p.parse_expression());
  // Directly after the first argument: IGNORE [NULLS], a second argument, or RESPECT [NULLS].
  bool ignore_seen = p.match_token(TT::Ignore);
  if (ignore_seen && p.match_token(TT::Nulls)) {
    agg.ignore_nulls = true;
  } else {
    // A comma counts only when no IGNORE was seen. After a lone IGNORE the later steps still run,
    // but a second argument is not accepted.
    if (!ignore_seen && p.match_token(TT::Comma)) {
      TESSORAN_TRY(Expression second, p.parse_expression());
      bool flag_form =
          call.kind == Kind::First || call.kind == Kind::Last || call.kind == Kind::AnyValue;
      // FIRST(x, TRUE) is another spelling of IGNORE NULLS. TRUE must be the last argument: with
      // FALSE, or with a third argument, the call takes the generic path below.
      if (flag_form && p.check(TT::RParen) && is_true_literal(second)) {
        p.advance();
        TESSORAN_TRY(agg.filter, p.parse_filter_clause());
        agg.ignore_nulls = true;
        return make_agg(call.kind, std::move(agg));
      }
      std::vector<Expression> args;
      // Moves the operand out of `agg`, which must not be used after this point; the branch always
      // returns.
      args.push_back(std::move(agg.this_));
      args.push_back(std::move(second));
      while (p.match_token(TT::Comma)) {
        TESSORAN_TRY(Expression e, p.parse_expression());
        args.push_back(std::move(e));
      }
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      return plain_call(call, std::move(args));
    }
    if (p.match_token(TT::Respect) && p.match_token(TT::Nulls)) agg.ignore_nulls = false;
  }
  // ANY_VALUE(x HAVING MAX y) stores the pair (y, true), and MIN stores false.
  if (p.match_token(TT::Having)) {
    bool is_max;
    if (p.match_text("MAX")) {
      is_max = true;
    } else if (p.match_text("MIN")) {
      is_max = false;
    } else {
      return query_detail::parse_error("Expected MAX or MIN after HAVING in aggregate");
    }
    TESSORAN_TRY(Expression e, p.parse_expression());
    agg.having_max = std::pair<Expression, bool>{std::move(e), is_max};
  }
  TESSORAN_TRY(auto order_by, parse_inner_order_by(p));
  if (order_by) agg.order_by = std::move(*order_by);
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(Expression first, p.parse_expression());
    // LIMIT 2, 5 is kept as Tuple(2, 5) in written order, with no decision here on which number is
    // the offset. A single number is stored as it is.
    if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(Expression second, p.parse_expression());
      std::vector<Expression> pair;
      pair.push_back(std::move(first));
      pair.push_back(std::move(second));
      agg.limit = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(pair)});
    } else {
      agg.limit = std::move(first);
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(agg.filter, p.parse_filter_clause());
  // Tests whether a treatment was set, not whether it is true: RESPECT NULLS inside the
  // parentheses stored false, which counts as set, so a second treatment outside is not read.
  if (!agg.ignore_nulls) agg.ignore_nulls = match_null_treatment(p);
  return make_agg(call.kind, std::move(agg));
}

// The separator, ORDER BY and LIMIT must come in this order, and all three lie inside the
// parentheses. A missing one leaves its field unset, so no default separator is filled in.
Result<Expression> string_agg_form(Parser& p, const FunctionCall& call) {
  // Without arguments there is nothing to aggregate: a plain call, left to the engine to refuse.
  if (p.match_token(TT::RParen)) return plain_call(call, {});
  ast::StringAggFunc agg;
  agg.distinct = p.match_token(TT::Distinct);
  TESSORAN_TRY(agg.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(agg.separator, p.parse_expression());
  }
  TESSORAN_TRY(agg.order_by, parse_inner_order_by(p));
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(agg.limit, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(agg.filter, p.parse_filter_clause());
  return Expression::make<Kind::StringAgg>(std::move(agg));
}

// Unlike string_agg_form, this reads no ORDER BY, LIMIT or FILTER. In LISTAGG(x, ',') WITHIN GROUP
// (ORDER BY y) the group order follows the parenthesis and stays unread here.
Result<Expression> listagg_form(Parser& p, const FunctionCall& call) {
  // DuckDB's LISTAGG is its STRING_AGG, joining with ',' by default.
  if (p.is_dialect(DialectType::DuckDb)) return string_agg_form(p, call);
  ast::ListAggFunc agg;
  agg.distinct = p.match_token(TT::Distinct);
  TESSORAN_TRY(agg.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(agg.separator, p.parse_expression());
  }
  if (p.match_token(TT::On) && p.match_identifier("OVERFLOW")) {
    if (p.match_identifier("ERROR")) {
      agg.on_overflow = ast::ListAggOverflow{ast::ListAggOverflow::Error{}};
    } else if (p.match_token(TT::Truncate)) {
      // TRUNCATE with nothing after it is stored as with count; only WITHOUT turns the count off.
      ast::ListAggOverflow::Truncate truncate{.with_count = true};
      // Only a string literal starts the filler, so the WITH or WITHOUT that may follow is not
      // mistaken for it.
      if (p.check(TT::String)) {
        TESSORAN_TRY(truncate.filler, p.parse_expression());
      }
      if (p.match_token(TT::With)) {
        // The result is ignored on purpose of the grammar: COUNT is consumed if present, and WITH
        // alone means the same.
        p.match_identifier("COUNT");
      } else if (p.match_identifier("WITHOUT")) {
        p.match_identifier("COUNT");
        truncate.with_count = false;
      }
      agg.on_overflow = ast::ListAggOverflow{std::move(truncate)};
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::ListAgg>(std::move(agg));
}

// Arguments are collected first and sorted into operand and separator only once the ORDER BY has
// been read, because the dialect and a following SEPARATOR decide what the second one means.
Result<Expression> group_concat_form(Parser& p, const FunctionCall& call) {
  if (p.match_token(TT::RParen)) return plain_call(call, {});
  ast::GroupConcatFunc agg;
  agg.distinct = p.match_token(TT::Distinct);
  std::vector<Expression> items;
  TESSORAN_TRY(Expression first, p.parse_expression());
  items.push_back(std::move(first));
  while (p.match_token(TT::Comma)) {
    // Lets a comma stand directly before SEPARATOR or ORDER, where no further argument follows.
    if (p.check(TT::Separator) || p.check(TT::Order)) break;
    TESSORAN_TRY(Expression e, p.parse_expression());
    items.push_back(std::move(e));
  }
  TESSORAN_TRY(agg.order_by, parse_inner_order_by(p));
  // SQLite and DuckDB take the separator as the second argument; MySQL joins the arguments.
  if (items.size() == 2 && p.is_dialect_any({DialectType::Sqlite, DialectType::DuckDb}) &&
      !p.check(TT::Separator)) {
    // GROUP_CONCAT(a, ';') gives operand a and separator ';' in SQLite. In MySQL the same call
    // gives CONCAT(a, ';') as the operand and no separator.
    agg.separator = std::move(items.back());
    items.pop_back();
  }
  // At least one argument has been read by now, so front() is valid. A single argument is used
  // directly, without a CONCAT around it.
  agg.this_ = items.size() == 1 ? std::move(items.front()) : named_call("CONCAT", std::move(items));
  if (p.match_token(TT::Separator)) {
    TESSORAN_TRY(agg.separator, p.parse_expression());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(agg.filter, p.parse_filter_clause());
  return Expression::make<Kind::GroupConcat>(std::move(agg));
}

Result<Expression> count_if_form(Parser& p, const FunctionCall& call) {
  TESSORAN_TRY(Expression condition, p.parse_expression());
  // ClickHouse's countIf may take values before its condition. countIf(x, c) becomes a combined
  // aggregate with both arguments in order, its name fixed as countIf whatever case was written.
  // This path reads no FILTER.
  if (p.is_dialect(DialectType::ClickHouse) && p.match_token(TT::Comma)) {
    std::vector<Expression> args;
    args.push_back(std::move(condition));
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      args.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    return Expression::make<Kind::CombinedAggFunc>(ast::CombinedAggFunc{
        .this_ = Expression::make<Kind::Identifier>(ast::Identifier::new_("countIf")),
        .expressions = std::move(args)});
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
  return make_agg(
      Kind::CountIf,
      ast::AggFunc{.this_ = std::move(condition), .filter = std::move(filter), .name = call.name});
}

// DISTINCT comes before the arguments, and a star is stored as an ordinary Star argument. Empty
// parentheses are accepted and give an empty list.
Result<Expression> hll_form(Parser& p, const FunctionCall& call) {
  bool distinct = p.match_token(TT::Distinct);
  std::vector<Expression> args;
  if (p.match_token(TT::Star)) {
    args.push_back(Expression::make<Kind::Star>(ast::Star{}));
  } else if (!p.check(TT::RParen)) {
    TESSORAN_TRY(args, p.parse_expression_list());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  TESSORAN_TRY(OptExpr filter, p.parse_filter_clause());
  return Expression::make<Kind::AggregateFunction>(
      ast::AggregateFunction{.name = call.name,
                             .args = std::move(args),
                             .distinct = distinct,
                             .filter = std::move(filter)});
}

// Turns the runtime kind into a template argument. Any kind without a case becomes Rank, so a new
// kind routed here needs its own case.
Result<Expression> rank_form(Parser& p, const FunctionCall& call) {
  switch (call.kind) {
    case Kind::CumeDist: return rank_like<Kind::CumeDist>(p);
    case Kind::PercentRank: return rank_like<Kind::PercentRank>(p);
    default: return rank_like<Kind::Rank>(p);
  }
}

// Takes plain arguments only; the ORDER BY and the Teradata directions that rank_like accepts are
// not read here.
Result<Expression> dense_rank_form(Parser& p, const FunctionCall&) {
  ast::DenseRank rank;
  if (!p.check(TT::RParen)) {
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      rank.args.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::DenseRank>(std::move(rank));
}

Result<Expression> row_number_form(Parser& p, const FunctionCall& call) {
  // The usual ROW_NUMBER() has a node without data. Any argument switches to a generic Function
  // that keeps the written name.
  if (p.match_token(TT::RParen)) return Expression::make<Kind::RowNumber>({});
  TESSORAN_TRY(auto args, p.parse_wrapped_aliased_expressions());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // previous() must still be the closing parenthesis here, because the trailing comments are
  // looked up by that token.
  return Expression::make<Kind::Function>(
      ast::Function{.name = call.name,
                    .args = std::move(args),
                    .trailing_comments = p.tokens.trailing_comments(p.previous())});
}

// The arguments are positional, so a default can be given only after an offset: LAG(x, 1, 0) has
// offset 1 and default 0, and LAG(x) leaves both unset.
Result<Expression> lead_lag_form(Parser& p, const FunctionCall& call) {
  ast::LeadLagFunc f;
  TESSORAN_TRY(f.this_, p.parse_expression());
  if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(f.offset, p.parse_expression());
    if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(f.default_, p.parse_expression());
    }
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // Read only after the closing parenthesis, and only as the full pair; RESPECT NULLS is not
  // consumed here.
  f.ignore_nulls = p.match_pair(TT::Ignore, TT::Nulls);
  Expression e = Expression::make<Kind::Lag>(std::move(f));
  e.retag(call.kind);
  return e;
}

// The offset is required: without the comma the call is an error. A null treatment may stand
// inside the parentheses or, if none was set there, after them.
Result<Expression> nth_value_form(Parser& p, const FunctionCall&) {
  ast::NthValueFunc f;
  TESSORAN_TRY(f.this_, p.parse_expression());
  TESSORAN_TRY_VOID(p.expect(TT::Comma));
  TESSORAN_TRY(f.offset, p.parse_expression());
  if (p.match_token(TT::Ignore)) {
    if (p.match_token(TT::Nulls)) f.ignore_nulls = true;
  }
  if (!f.ignore_nulls && p.match_token(TT::Respect)) {
    if (p.match_token(TT::Nulls)) f.ignore_nulls = false;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (!f.ignore_nulls) f.ignore_nulls = match_null_treatment(p);
  return Expression::make<Kind::NthValue>(std::move(f));
}

Result<Expression> first_last_value_form(Parser& p, const FunctionCall& call) {
  ast::ValueFunc f;
  TESSORAN_TRY(f.this_, p.parse_expression());
  if (p.match_token(TT::Ignore)) {
    if (p.match_token(TT::Nulls)) f.ignore_nulls = true;
  } else if (p.match_token(TT::Respect)) {
    if (p.match_token(TT::Nulls)) f.ignore_nulls = false;
  } else if (p.match_token(TT::Comma)) {
    TESSORAN_TRY(Expression flag, p.parse_expression());
    // FIRST_VALUE(x, TRUE) means IGNORE NULLS. Any other flag leaves the field unset, so a
    // treatment after the parenthesis can still set it.
    if (is_true_literal(flag)) f.ignore_nulls = true;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  if (!f.ignore_nulls) f.ignore_nulls = match_null_treatment(p);
  Expression e = Expression::make<Kind::FirstValue>(std::move(f));
  // Built as FirstValue because the value functions share one record; the call's own kind is put
  // in place here.
  e.retag(call.kind);
  return e;
}

// The bucket count may be absent, and an ORDER BY may stand inside the parentheses with or without
// it.
Result<Expression> ntile_form(Parser& p, const FunctionCall&) {
  ast::NTileFunc f;
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(f.num_buckets, p.parse_expression());
  }
  if (p.match_token(TT::Order)) {
    TESSORAN_TRY_VOID(p.expect(TT::By));
    TESSORAN_TRY(ast::OrderBy order, parse_order_by_list(p, false));
    f.order_by = std::move(order.expressions);
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::NTile>(std::move(f));
}

}  // namespace tessoran::functions
