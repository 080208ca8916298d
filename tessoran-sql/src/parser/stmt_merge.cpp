// MERGE: target, source, ON condition, WHEN [NOT] MATCHED clauses with their actions, and
// RETURNING or OUTPUT.
#include <string>
#include <utility>
#include <vector>

#include "ast/dml.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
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

Expression var(std::string word) {
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(word)});
}

Expression tuple(std::vector<Expression> items) {
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// The alias must hold an Identifier node, because its contents are moved into the new Alias.
Expression aliased(Expression e, Expression alias) {
  auto* id = alias.try_get<Kind::Identifier>();
  return Expression::make<Kind::Alias>(ast::Alias{.this_ = std::move(e), .alias = std::move(*id)});
}

// An optional alias read with the identifier-like reader (a string is accepted).
Expression with_optional_alias(Parser& p, Expression target) {
  // When no alias can be read, the target is returned unchanged, so callers need not test for one
  // first.
  if (OptExpr alias = p.parse_identifier_like()) return aliased(std::move(target), alias.take());
  return target;
}

Result<Expression> parse_merge_target(Parser& p) {
  TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
  // Hints are tried only when WITH is directly followed by a parenthesis. They are read before the
  // alias and stored on the table itself.
  if (p.check_pair(TT::With, TT::LParen)) {
    TESSORAN_TRY(OptExpr hints, parse_table_hints(p));
    if (hints) {
      // Several hints arrive as one Tuple and are flattened, so table.hints holds the single hints
      // in order instead of a nested list.
      if (auto* t = hints->try_get<Kind::Tuple>()) {
        for (Expression& h : t->expressions) table.hints.push_back(std::move(h));
      } else {
        table.hints.push_back(hints.take());
      }
    }
  }
  Expression target = Expression::make<Kind::Table>(std::move(table));
  // Checked before the alias, so that USING is not at risk of being read as one.
  // parse_merge_source tests ON for the same reason.
  if (p.check(TT::Using)) return target;
  p.match_token(TT::As);
  return with_optional_alias(p, std::move(target));
}

Result<Expression> parse_merge_source(Parser& p) {
  // Without a parenthesis the source is a table name with an optional alias; with one it is a full
  // statement wrapped in a Subquery.
  if (!p.match_token(TT::LParen)) {
    TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
    Expression source = Expression::make<Kind::Table>(std::move(table));
    if (p.check(TT::On)) return source;
    p.match_token(TT::As);
    return with_optional_alias(p, std::move(source));
  }
  TESSORAN_TRY(Expression inner, p.parse_statement());
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  ast::Subquery sub{.this_ = std::move(inner)};
  // Must come before the alias is read, while the closing parenthesis is still the previous token.
  sub.trailing_comments = p.previous_trailing_comments();
  // After AS a name is mandatory. Without AS, only an identifier or a safe keyword counts as an
  // alias, and any other token is left for parse_merge.
  bool has_alias = p.match_token(TT::As) || p.is_identifier_token() || p.check_safe_keyword();
  if (has_alias) {
    TESSORAN_TRY(std::string alias, p.expect_identifier_or_keyword());
    sub.alias = build::identifier(std::move(alias));
    // Column aliases are possible only after a table alias: `(SELECT 1, 2) AS s (a, b)` sets alias
    // s and two column aliases.
    if (p.match_token(TT::LParen)) {
      do {
        TESSORAN_TRY(std::string column, p.expect_identifier_or_keyword());
        sub.column_aliases.push_back(build::identifier(std::move(column)));
      } while (p.match_token(TT::Comma));
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
  }
  return Expression::make<Kind::Subquery>(std::move(sub));
}

// The values of an INSERT action; a value that does not parse ends the list there.
Result<OptExpr> parse_merge_insert_values(Parser& p) {
  if (!p.check(TT::LParen)) {
    std::size_t start = p.current;
    auto value = p.parse_expression();
    if (!value) {
      // Rewinds to just after VALUES, so a failed attempt leaves no tokens half consumed. The
      // caller receives an empty value and adds no values to the action.
      p.current = start;
      return OptExpr();
    }
    std::vector<Expression> items;
    items.push_back(std::move(*value));
    // A single unparenthesized value is still wrapped in a Tuple, so `VALUES x` and `VALUES (x)`
    // give the same shape.
    return tuple(std::move(items));
  }
  p.advance();
  std::vector<Expression> items;
  while (!p.check(TT::RParen) && !p.at_end()) {
    // DEFAULT is tested before the expression reader and kept as a Var with the text as written.
    if (p.match_texts({"DEFAULT"})) {
      items.push_back(var(p.previous().text));
    } else {
      // A value that does not read is an error, never dropped from the row.
      TESSORAN_TRY(Expression value, p.parse_expression());
      items.push_back(std::move(value));
    }
    if (!p.match_token(TT::Comma)) break;
  }
  p.match_token(TT::RParen);
  return tuple(std::move(items));
}

// The result has two shapes: a bare UPDATE Var when there are no assignments, or a Tuple of that
// Var and a Tuple of Eq nodes. `UPDATE SET a = 1, b = 2` gives the second, with two Eq nodes
// inside.
Result<Expression> parse_update_action(Parser& p) {
  if (!p.match_token(TT::Set)) return var("UPDATE");
  std::vector<Expression> assignments;
  do {
    OptExpr target = p.parse_identifier_like();
    if (!target) continue;
    if (p.match_token(TT::Dot)) {
      OptExpr second = p.parse_identifier_like();
      if (!second) return parse_error("Expected column name after dot");
      // The name after the dot is the column and the first one its qualifier, so `t.a` becomes
      // column a of t. Both names are moved out before target is overwritten.
      target = build::column(std::move(second->get<Kind::Identifier>()),
                             std::move(target->get<Kind::Identifier>()));
    }
    if (!p.match_token(TT::Eq)) continue;
    TESSORAN_TRY(Expression value, p.parse_expression());
    assignments.push_back(build::binary(Kind::Eq, target.take(), std::move(value)));
  } while (p.match_token(TT::Comma));
  if (assignments.empty()) return var("UPDATE");
  std::vector<Expression> action;
  action.push_back(var("UPDATE"));
  action.push_back(tuple(std::move(assignments)));
  return tuple(std::move(action));
}

// Builds a Tuple that starts with an INSERT Var, followed by the column Tuple and then the values
// Tuple or a ROW Var, each only if present. `INSERT (a, b) VALUES (1, 2)` has three elements and
// `INSERT VALUES (1)` has two, so an element's meaning depends on more than its index.
Result<Expression> parse_insert_action(Parser& p) {
  std::vector<Expression> action;
  action.push_back(var("INSERT"));
  if (p.match_token(TT::LParen)) {
    std::vector<Expression> columns;
    for (;;) {
      OptExpr column = p.parse_identifier_like();
      if (column)
        columns.push_back(column.take());
      else if (columns.empty())
        break;
      if (!p.match_token(TT::Comma)) break;
    }
    p.match_token(TT::RParen);
    if (!columns.empty()) action.push_back(tuple(std::move(columns)));
  }
  if (p.match_text_seq({"VALUES"})) {
    TESSORAN_TRY(OptExpr values, parse_merge_insert_values(p));
    if (values) action.push_back(values.take());
  } else if (p.match_text_seq({"ROW"})) {
    action.push_back(var("ROW"));
  }
  // With nothing after INSERT the Var is returned on its own, matching the bare form of UPDATE.
  if (action.size() == 1) return action.front().clone();
  return tuple(std::move(action));
}

Result<Expression> parse_when_action(Parser& p) {
  if (p.match_token(TT::Delete)) return var("DELETE");
  if (p.match_token(TT::Update)) return parse_update_action(p);
  if (p.match_token(TT::Insert)) return parse_insert_action(p);
  if (p.match_identifier("DO")) {
    if (!p.match_identifier("NOTHING")) return parse_error("Expected NOTHING after DO");
    // The two words are kept together as one Var.
    return var("DO NOTHING");
  }
  // Other action words or placeholders are accepted as they stand once the known actions have been
  // ruled out.
  if (OptExpr action = p.parse_var_or_placeholder()) return action.take();
  return parse_error("Expected INSERT, UPDATE, DELETE, or action keyword");
}

Result<OptExpr> parse_merge_whens(Parser& p) {
  // Without a WHEN the result is empty rather than a Whens node with no clauses.
  if (!p.check(TT::When)) return OptExpr();
  std::vector<Expression> clauses;
  while (p.match_token(TT::When)) {
    bool matched = !p.match_token(TT::Not);
    p.match_text_seq({"MATCHED"});
    // Has three states: empty when no BY is written, false for BY TARGET and true for BY SOURCE.
    // `WHEN NOT MATCHED BY SOURCE` thus gives matched false and source true.
    OptExpr source;
    if (p.match_text_seq({"BY", "TARGET"})) {
      source = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = false});
    } else if (p.match_text_seq({"BY", "SOURCE"})) {
      source = build::boolean(true);
    }
    OptExpr condition;
    if (p.match_token(TT::And)) {
      TESSORAN_TRY(condition, p.parse_expression());
    }
    if (!p.match_token(TT::Then)) return parse_error("Expected THEN in WHEN clause");
    TESSORAN_TRY(Expression action, parse_when_action(p));
    // Clauses are appended in the order written, each with its own condition and action.
    clauses.push_back(Expression::make<Kind::When>(
        ast::When{.matched = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = matched}),
                  .source = std::move(source),
                  .condition = std::move(condition),
                  .then = std::move(action)}));
  }
  return OptExpr(Expression::make<Kind::Whens>(ast::Whens{.expressions = std::move(clauses)}));
}

}  // namespace

// Starts after the MERGE keyword. INTO is optional, USING is required, and the ON condition,
// column list, WHEN clauses and output are each optional but read in that order.
Result<Expression> parse_merge(Parser& p) {
  p.match_token(TT::Into);
  TESSORAN_TRY(Expression target, parse_merge_target(p));
  if (!p.match_token(TT::Using)) return parse_error("Expected USING in MERGE statement");
  TESSORAN_TRY(Expression source, parse_merge_source(p));
  ast::Merge merge{.this_ = std::move(target), .using_ = std::move(source)};
  if (p.match_token(TT::On)) {
    TESSORAN_TRY(merge.on, p.parse_expression());
  }
  // This second USING lists join columns; the first one introduced the source. `USING (id, k)`
  // gives a Tuple of two names in using_cond, and the parentheses may be omitted.
  if (p.match_token(TT::Using)) {
    bool wrapped = p.match_token(TT::LParen);
    std::vector<Expression> names;
    while (OptExpr name = p.parse_identifier_like()) {
      names.push_back(name.take());
      if (!p.match_token(TT::Comma)) break;
    }
    if (wrapped) p.match_token(TT::RParen);
    if (!names.empty()) merge.using_cond = tuple(std::move(names));
  }
  TESSORAN_TRY(merge.whens, parse_merge_whens(p));
  TESSORAN_TRY(merge.returning, parse_returning(p));
  // RETURNING and OUTPUT share one field, so OUTPUT is tried only when RETURNING was absent.
  // OUTPUT can also carry a target, which goes to into.
  if (!merge.returning && p.match_token(TT::Output)) {
    TESSORAN_TRY(auto output, p.parse_aliased_target());
    merge.returning = Expression::make<Kind::Returning>(
        ast::Returning{.expressions = std::move(output.first), .into = std::move(output.second)});
  }
  return Expression::make<Kind::Merge>(std::move(merge));
}

}  // namespace tessoran
