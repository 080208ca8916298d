// Set operations (UNION, INTERSECT, EXCEPT) with their modifiers, operands and query tail, and
// the query entry point that starts at any query form.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/query.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

struct SetOperationModifiers {
  bool by_name = false;
  bool strict = false;
  bool corresponding = false;
  std::vector<Expression> on_columns;
};

struct SetOperation {
  Expression left;
  Expression right;
  bool all = false;
  bool distinct = false;
  std::optional<std::string> side;
  std::optional<std::string> kind;
  SetOperationModifiers modifiers;
};

template <Kind K>
Expression build_set_operation(SetOperation op) {
  ast::RecordOf<K> r;
  r.left = std::move(op.left);
  r.right = std::move(op.right);
  r.all = op.all;
  r.distinct = op.distinct;
  r.by_name = op.modifiers.by_name;
  r.side = std::move(op.side);
  r.kind = std::move(op.kind);
  r.corresponding = op.modifiers.corresponding;
  r.strict = op.modifiers.strict;
  r.on_columns = std::move(op.modifiers.on_columns);
  return Expression::make<K>(std::move(r));
}

// Calls `f` with the record of a Union, Intersect or Except node.
template <class F>
void with_set_operation(Expression& node, F&& f) {
  if (auto* u = node.try_get<Kind::Union>()) return f(*u);
  if (auto* i = node.try_get<Kind::Intersect>()) return f(*i);
  if (auto* e = node.try_get<Kind::Except>()) return f(*e);
}

Result<SetOperationModifiers> parse_set_operation_modifiers(Parser& p) {
  SetOperationModifiers m;
  if (p.match_token(TT::By) && p.match_identifier("NAME")) {
    m.by_name = true;
    return m;
  }
  bool strict = p.match_identifier("STRICT");
  if (!p.match_identifier("CORRESPONDING")) {
    if (strict) --p.current;
    return m;
  }
  m.corresponding = true;
  m.strict = strict;
  if (p.match_token(TT::By)) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    TESSORAN_TRY(auto names, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    for (ast::Identifier& name : names)
      m.on_columns.push_back(Expression::make<Kind::Column>(ast::Column{.name = std::move(name)}));
  }
  return m;
}

Expression aliased_subquery(Expression query, std::optional<ast::Identifier> alias = std::nullopt) {
  return Expression::make<Kind::Subquery>(
      ast::Subquery{.this_ = std::move(query), .alias = std::move(alias)});
}

Result<std::optional<ast::Identifier>> parse_operand_alias(Parser& p) {
  if (!p.match_token(TT::As)) return std::nullopt;
  TESSORAN_TRY(std::string name, p.expect_identifier());
  return ast::Identifier{.name = std::move(name)};
}

// One operand: a single query block, or a parenthesised query. The set operations after it are
// read by the caller, so that a chain folds to the left.
Result<Expression> parse_set_operand(Parser& p) {
  if (p.check(TT::From)) return parse_from_first_block(p);
  // A VALUES list is a query operand too: VALUES (1) UNION VALUES (2).
  if (p.check(TT::Values)) return parse_values_block(p);
  if (!p.match_token(TT::LParen)) return parse_select_block(p);
  TESSORAN_ENTER_NESTED(p);
  if (p.check(TT::LParen)) {
    TESSORAN_TRY(Expression inner, parse_set_operand(p));
    TESSORAN_TRY(inner, parse_set_operations(p, std::move(inner)));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    TESSORAN_TRY(auto alias, parse_operand_alias(p));
    return aliased_subquery(std::move(inner), std::move(alias));
  }
  if (check_any(p, {TT::From, TT::Select, TT::With})) {
    TESSORAN_TRY(Expression inner, p.parse_statement());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    TESSORAN_TRY(auto alias, parse_operand_alias(p));
    return aliased_subquery(std::move(inner), std::move(alias));
  }
  return parse_error("Expected SELECT or ( after (");
}

// The query block written last in a chain: the right operand, followed down through the set
// operations a tighter operator built there.
ast::Select* last_block(Expression& node) {
  Expression* right = nullptr;
  with_set_operation(node, [&right](auto& r) { right = &r.right; });
  if (right == nullptr) return node.try_get<Kind::Select>();
  return last_block(*right);
}

// ORDER BY, LIMIT and OFFSET written after the last operand of a chain close the whole chain.
// The SELECT block read them as its own; they move to the set operation unless they come with
// clauses the set operation cannot hold (FETCH, LIMIT ... PERCENT, LIMIT ... BY, OFFSET ... ROWS),
// in which case the tail stays together on the block.
void lift_trailing_clauses(Expression& chain) {
  ast::Select* last = nullptr;
  with_set_operation(chain, [&last](auto& r) { last = last_block(r.right); });
  if (last == nullptr) return;
  bool held_whole = !last->fetch && !(last->limit && last->limit->percent) && !last->limit_by &&
                    !(last->offset && last->offset->rows.value_or(false));
  if (!held_whole) return;
  with_set_operation(chain, [last](auto& op) {
    if (last->order_by) op.order_by = std::move(*last->order_by);
    if (last->limit) op.limit = std::move(last->limit->this_);
    if (last->offset) op.offset = std::move(last->offset->this_);
  });
  last->order_by.reset();
  last->limit.reset();
  last->offset.reset();
}

// The tokens that put a parenthesised query in operand position: `x > (SELECT ...)`,
// `FROM (SELECT ...)`, `SELECT (SELECT ...)`. A set operator after its closing parenthesis
// continues the enclosing query, not the parenthesised one.
bool is_operand_position(TT kind) {
  switch (kind) {
    case TT::Lt:
    case TT::Lte:
    case TT::Gt:
    case TT::Gte:
    case TT::Eq:
    case TT::Neq:
    case TT::NullsafeEq:
    case TT::Plus:
    case TT::Dash:
    case TT::Star:
    case TT::Slash:
    case TT::Percent:
    case TT::Mod:
    case TT::Div:
    case TT::DPipe:
    case TT::Amp:
    case TT::Pipe:
    case TT::Caret:
    case TT::LtLt:
    case TT::GtGt:
    case TT::Tilde:
    case TT::And:
    case TT::Or:
    case TT::Not:
    case TT::Xor:
    case TT::Comma:
    case TT::Select:
    case TT::Distinct:
    case TT::From:
    case TT::Join:
    case TT::Where:
    case TT::Having:
    case TT::Qualify:
    case TT::Prewhere:
    case TT::On:
    case TT::When:
    case TT::Then:
    case TT::Else:
    case TT::Between:
    case TT::Like:
    case TT::ILike:
    case TT::Is: return true;
    default: return false;
  }
}

// The query just read ends with a parenthesis whose opening one stands in operand position.
bool closes_parenthesised_operand(const Parser& p) {
  if (p.current == 0 || p.previous().token_type != TT::RParen) return false;
  std::size_t depth = 0;
  for (std::size_t i = p.current; i-- > 0;) {
    TT kind = p.tokens[i].token_type;
    if (kind == TT::RParen) {
      ++depth;
    } else if (kind == TT::LParen && --depth == 0) {
      return i > 0 && is_operand_position(p.tokens[i - 1].token_type);
    }
  }
  return false;
}

Result<void> parse_query_tail(Parser& p, Expression& node) {
  std::optional<ast::OrderBy> order_by;
  OptExpr limit;
  OptExpr offset;
  if (p.match_token(TT::Order)) {
    TESSORAN_TRY_VOID(p.expect(TT::By));
    TESSORAN_TRY(order_by, parse_order_by_list(p, false));
  }
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(limit, p.parse_expression());
  }
  if (p.match_token(TT::Offset)) {
    TESSORAN_TRY(offset, p.parse_expression());
  }
  with_set_operation(node, [&](auto& r) {
    if (order_by) r.order_by = std::move(*order_by);
    if (limit) r.limit = std::move(limit);
    if (offset) r.offset = std::move(offset);
  });
  return {};
}

// How tightly an operator binds: INTERSECT before UNION and EXCEPT, except in the dialects that
// read every set operator from left to right.
int binding_of(const Parser& p, TT op) {
  static constexpr DialectType kLeftToRight[] = {DialectType::Oracle, DialectType::Sqlite};
  if (op != TT::Intersect) return 1;
  for (DialectType d : kLeftToRight)
    if (p.is_dialect(d)) return 1;
  return 2;
}

// The operator of the set operation at the cursor, looking past its side and INNER words.
std::optional<TT> upcoming_set_operator(const Parser& p) {
  std::size_t at = check_any(p, {TT::Full, TT::Left, TT::Right}) ? 1 : 0;
  if (p.check_at(at, TT::Inner)) ++at;
  if (!is_set_operator(p, at)) return std::nullopt;
  return p.peek_at(at)->token_type;
}

// Reads the set operations that bind more tightly than `min_binding` onto `left`. Operators of
// one strength fold to the left; a tighter one after an operand takes that operand with it.
Result<Expression> fold_set_operations(Parser& p, Expression left, int min_binding) {
  for (std::optional<TT> next = upcoming_set_operator(p);
       next && binding_of(p, *next) > min_binding; next = upcoming_set_operator(p)) {
    TESSORAN_ENTER_NESTED(p);
    SetOperation op;
    if (check_any(p, {TT::Full, TT::Left, TT::Right})) op.side = upper_text(p.advance().text);
    if (p.match_token(TT::Inner)) op.kind = "INNER";
    TT operator_kind = p.advance().token_type;
    if (p.match_token(TT::Distinct)) {
      op.distinct = true;
    } else if (p.match_token(TT::All)) {
      op.all = true;
    }
    TESSORAN_TRY(op.modifiers, parse_set_operation_modifiers(p));
    if (op.modifiers.corresponding && !op.modifiers.strict && !op.side && !op.kind)
      op.kind = "INNER";
    TESSORAN_TRY(op.right, parse_set_operand(p));
    int binding = binding_of(p, operator_kind);
    if (auto after = upcoming_set_operator(p); after && binding_of(p, *after) > binding) {
      TESSORAN_TRY(op.right, fold_set_operations(p, std::move(op.right), binding));
    }
    op.left = std::move(left);
    left = operator_kind == TT::Union       ? build_set_operation<Kind::Union>(std::move(op))
           : operator_kind == TT::Intersect ? build_set_operation<Kind::Intersect>(std::move(op))
                                            : build_set_operation<Kind::Except>(std::move(op));
  }
  return left;
}

}  // namespace

Result<Expression> parse_set_operations(Parser& p, Expression left) {
  if (p.at_end()) return left;  // a statement's last query, the usual case: nothing can follow
  if (left.is(Kind::Subquery) && closes_parenthesised_operand(p)) return left;
  if (!upcoming_set_operator(p)) {
    if (check_any(p, {TT::Full, TT::Left, TT::Right}) && p.check_next(TT::Inner))
      return parse_error("Expected UNION, INTERSECT, or EXCEPT after set operation modifier");
    return left;
  }
  TESSORAN_TRY(left, fold_set_operations(p, std::move(left), 0));
  lift_trailing_clauses(left);
  TESSORAN_TRY_VOID(parse_query_tail(p, left));
  return left;
}

Result<Expression> parse_from_first_query(Parser& p) {
  TESSORAN_TRY(Expression block, parse_from_first_block(p));
  return parse_set_operations(p, std::move(block));
}

Result<Expression> parse_from_first_block(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::From));
  ast::Select sel;
  TESSORAN_TRY(auto items, parse_table_factor_list(p));
  sel.from = ast::From{.expressions = std::move(items)};
  if (p.check(TT::Select)) {
    // FROM t SELECT ...: the SELECT block with every clause it can have (DISTINCT ON, QUALIFY,
    // WINDOW ...), over the FROM read first.
    TESSORAN_TRY(Expression block, parse_select_block(p));
    ast::Select& select = block.get<Kind::Select>();
    if (select.from)
      return std::unexpected(SqlError::parse("FROM given twice in a FROM-first query"));
    select.from = std::move(sel.from);
    return block;
  }
  sel.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  if (p.match_token(TT::Prewhere)) {
    TESSORAN_TRY(sel.prewhere, p.parse_expression());
  }
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.where_clause = ast::Where{.this_ = std::move(e)};
  }
  if (p.match_token(TT::Group)) {
    TESSORAN_TRY_VOID(p.expect(TT::By));
    ast::GroupBy group;
    do {
      TESSORAN_TRY(Expression e, p.parse_expression());
      group.expressions.push_back(std::move(e));
    } while (p.match_token(TT::Comma));
    sel.group_by = std::move(group);
  }
  if (p.match_token(TT::Having)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.having = ast::Having{.this_ = std::move(e)};
  }
  if (p.match_token(TT::Qualify)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.qualify = ast::Qualify{.this_ = std::move(e)};
  }
  if (p.match_token(TT::Order)) {
    TESSORAN_TRY_VOID(p.expect(TT::By));
    TESSORAN_TRY(sel.order_by, parse_order_by_list(p, false));
  }
  if (p.match_token(TT::Limit)) {
    if (!at_row_count(p))
      return std::unexpected(SqlError::parse("Expected a row count after LIMIT"));
    TESSORAN_TRY(Expression e, p.parse_expression());
    sel.limit = ast::Limit{.this_ = std::move(e), .percent = false};
  }
  if (p.match_token(TT::Offset)) {
    TESSORAN_TRY(Expression e, p.parse_expression());
    ast::Offset offset{.this_ = std::move(e)};
    if (p.match_token(TT::Row) || p.match_token(TT::Rows)) offset.rows = true;
    sel.offset = std::move(offset);
  }
  return Expression::make<Kind::Select>(std::move(sel));
}

Result<Expression> parse_select_or_query(Parser& p) {
  if (p.check(TT::With)) return parse_with(p);
  if (p.check(TT::Values)) return parse_values(p);
  if (p.check(TT::From)) return parse_from_first_query(p);
  if (p.check(TT::LParen)) {
    TESSORAN_TRY(Expression operand, parse_set_operand(p));
    return parse_set_operations(p, std::move(operand));
  }
  return parse_select(p);
}

}  // namespace tessoran
