// Sort keys (ORDER BY lists, single ordered items, plain ordered lists) and FETCH.
//
// The list reader and the item reader differ on purpose: the list reader requires FIRST or LAST
// after NULLS and reports a failing key, the item reader treats both as "no item here".
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/query.h"
#include "parser/query.h"
#include "parser/query_internal.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

enum class InterpolateForm { NameList, ExpressionList };

Expression tuple_or_single(std::vector<Expression> items) {
  if (items.size() == 1) return std::move(items.front());
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// INTERPOLATE ( name [AS expr], ... ) as read inside ORDER BY lists.
Result<Expression> parse_interpolate_names(Parser& p) {
  p.advance();
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    do {
      bool quoted = p.check(TT::QuotedIdentifier);
      TESSORAN_TRY(std::string name, p.expect_identifier_or_safe_keyword());
      ast::Identifier id{.name = std::move(name), .quoted = quoted};
      if (p.match_token(TT::As)) {
        TESSORAN_TRY(Expression value, p.parse_expression());
        items.push_back(Expression::make<Kind::Alias>(
            ast::Alias{.this_ = std::move(value), .alias = std::move(id)}));
      } else {
        items.push_back(Expression::make<Kind::Identifier>(std::move(id)));
      }
    } while (p.match_token(TT::Comma));
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return tuple_or_single(std::move(items));
}

// WITH FILL [FROM x] [TO y] [STEP z] [INTERPOLATE (...)].
Result<std::optional<ast::WithFill>> parse_with_fill(Parser& p, InterpolateForm form) {
  if (!p.match_text_seq({"WITH", "FILL"})) return std::nullopt;
  ast::WithFill fill;
  if (p.match_token(TT::From)) {
    TESSORAN_TRY(fill.from_, p.parse_additive());
  }
  if (p.match_text_seq({"TO"})) {
    TESSORAN_TRY(fill.to, p.parse_additive());
  }
  if (p.match_text_seq({"STEP"})) {
    TESSORAN_TRY(fill.step, p.parse_additive());
  }
  if (p.match_text_seq({"INTERPOLATE"}) && p.check(TT::LParen)) {
    if (form == InterpolateForm::NameList) {
      TESSORAN_TRY(fill.interpolate, parse_interpolate_names(p));
    } else {
      p.advance();
      TESSORAN_TRY(auto items, p.parse_expression_list());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      fill.interpolate = tuple_or_single(std::move(items));
    }
  }
  return fill;
}

// ASC, DESC, or USING < / USING > (the same two orders named by their operator).
Result<void> parse_sort_direction(Parser& p, ast::Ordered& item) {
  if (p.match_token(TT::Asc)) {
    item.explicit_asc = true;
  } else if (p.match_token(TT::Desc)) {
    item.desc = true;
  } else if (p.is_dialect(DialectType::Postgres) && p.match_token(TT::Using)) {
    if (p.match_token(TT::Lt)) {
      item.explicit_asc = true;
    } else if (p.match_token(TT::Gt)) {
      item.desc = true;
    } else {
      return parse_error("Unsupported: ORDER BY USING an operator other than < or >");
    }
  }
  return {};
}

Result<std::optional<bool>> parse_nulls_order(Parser& p) {
  if (!p.match_token(TT::Nulls)) return std::nullopt;
  if (p.match_token(TT::Last)) return false;
  if (p.match_token(TT::First)) return true;
  return parse_error("Expected FIRST or LAST after NULLS");
}

}  // namespace

Result<ast::OrderBy> parse_order_by_list(Parser& p, bool siblings) {
  ast::OrderBy order{.siblings = siblings};
  do {
    TESSORAN_TRY(Expression key, p.parse_expression());
    ast::Ordered item{.this_ = std::move(key)};
    TESSORAN_TRY_VOID(parse_sort_direction(p, item));
    TESSORAN_TRY(item.nulls_first, parse_nulls_order(p));
    TESSORAN_TRY(auto fill, parse_with_fill(p, InterpolateForm::NameList));
    if (fill) item.with_fill = std::move(*fill);
    order.expressions.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return order;
}

Result<std::optional<ast::Ordered>> parse_ordered_item(Parser& p) {
  auto key = p.parse_expression();
  if (!key) return std::nullopt;
  ast::Ordered item{.this_ = std::move(*key)};
  if (p.match_token(TT::Desc)) {
    item.desc = true;
  } else if (p.match_token(TT::Asc)) {
    item.explicit_asc = true;
  }
  if (p.match_text_seq({"NULLS", "FIRST"})) {
    item.nulls_first = true;
  } else if (p.match_text_seq({"NULLS", "LAST"})) {
    item.nulls_first = false;
  }
  TESSORAN_TRY(auto fill, parse_with_fill(p, InterpolateForm::ExpressionList));
  if (fill) item.with_fill = std::move(*fill);
  return item;
}

Result<OptExpr> parse_order_by_clause(Parser& p) {
  if (!p.match_token(TT::Order)) return OptExpr{};
  p.match_token(TT::By);
  ast::OrderBy order;
  do {
    TESSORAN_TRY(auto item, parse_ordered_item(p));
    if (!item) break;
    order.expressions.push_back(std::move(*item));
  } while (p.match_token(TT::Comma));
  return OptExpr(Expression::make<Kind::OrderBy>(std::move(order)));
}

Result<std::vector<ast::Ordered>> parse_ordered_list(Parser& p) {
  std::vector<ast::Ordered> items;
  do {
    TESSORAN_TRY(Expression key, p.parse_expression());
    ast::Ordered item{.this_ = std::move(key)};
    TESSORAN_TRY_VOID(parse_sort_direction(p, item));
    TESSORAN_TRY(item.nulls_first, parse_nulls_order(p));
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return items;
}

bool at_row_count(const Parser& p) {
  // The count is any expression (writers put a LIMIT's count here), a keyword that names a
  // column included; ROW, ROWS, ONLY, the clauses after FETCH, a keyword that begins or joins a
  // clause or the end show it is left out. ALL is no count: after LIMIT it is the word for no
  // limit.
  return !(p.at_end() ||
           check_any(p, {TT::Row, TT::Rows, TT::Only, TT::With, TT::Percent, TT::Semicolon,
                         TT::RParen, TT::TableSample, TT::Pivot, TT::Unpivot, TT::Sample, TT::Limit,
                         TT::Offset, TT::Fetch, TT::For, TT::Union, TT::Except, TT::Intersect}) ||
           (p.check(TT::All) && !p.check_next(TT::Dot)) ||
           (p.check_keyword() && !p.check_safe_keyword()));
}

Result<ast::Fetch> parse_fetch(Parser& p) {
  ast::Fetch fetch;
  if (p.match_token(TT::Next)) {
    fetch.direction = "NEXT";
  } else {
    p.match_token(TT::First);
    fetch.direction = "FIRST";
  }
  if (at_row_count(p)) {
    const std::size_t start = p.current;
    // `5 PERCENT` is no modulo.
    if (auto unary = p.parse_unary(); unary && check_percent_word(p)) {
      fetch.count = std::move(*unary);
    } else {
      p.current = start;
      TESSORAN_TRY(fetch.count, p.parse_expression());
    }
  }
  if (check_percent_word(p)) {
    p.advance();
    fetch.percent = true;
  }
  if (p.match_token(TT::Row) || p.match_token(TT::Rows)) fetch.rows = true;
  p.match_token(TT::Only);
  if (p.match_pair(TT::With, TT::Ties)) fetch.with_ties = true;
  return fetch;
}

}  // namespace tessoran
