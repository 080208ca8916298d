// UPDATE (multi-table, FROM before or after SET, OUTPUT, RETURNING, ORDER BY, LIMIT) and DELETE
// (with and without FROM, the two multi-table forms, USING, FORCE INDEX, ON CLUSTER).
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/dml.h"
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

// catalog.schema.name with at most three parts, the parts' quoting kept. A part may be any word
// that begins no clause, as in FROM.
Result<ast::TableRef> parse_update_table_name(Parser& p) {
  // `UPDATE ONLY t` (the table without its descendants) has no place in the tree: ONLY is not
  // taken for a table named so.
  if (p.check(TT::Only) && p.peek_at(1) && p.peek_at(1)->token_type != TT::Dot &&
      p.peek_at(1)->token_type != TT::Set)
    return std::unexpected(p.expected_identifier_error());
  std::vector<ast::Identifier> parts;
  // The size test comes first, so after three parts a further dot is left unread for the caller.
  // `a.b.c.d` gives three parts and stops before `.d`.
  do {
    TESSORAN_TRY(ast::Identifier part, p.parse_identifier_or_safe_keyword());
    parts.push_back(std::move(part));
  } while (parts.size() < 3 && p.match_token(TT::Dot));
  // Taken while the last name part is still the previous token. Once an alias is read, these would
  // be the alias's comments.
  ast::TableRef table{.trailing_comments = p.previous_trailing_comments()};
  // The parts are assigned from the right, because the last one is the table whatever the count.
  // `s.t` gives name `t` and schema `s`, and only a full three parts fill the catalog. Moving an
  // element out leaves the vector's size as it was, so the later size tests still hold.
  table.name = std::move(parts.back());
  if (parts.size() >= 2) table.schema = std::move(parts[parts.size() - 2]);
  if (parts.size() == 3) table.catalog = std::move(parts[0]);
  return table;
}

// [AS] alias after a table name.
Result<void> parse_table_alias(Parser& p, ast::TableRef& table) {
  // A bare alias is optional, but once AS is consumed an identifier must follow or the statement
  // fails. Whether AS was written is recorded, since the alias alone cannot tell.
  if (p.is_identifier_token()) {
    TESSORAN_TRY(table.alias, p.parse_identifier());
  } else if (p.match_token(TT::As)) {
    TESSORAN_TRY(table.alias, p.parse_identifier());
    table.alias_explicit_as = true;
  }
  return {};
}

// Used for the first table of an UPDATE and for each further one after a comma, so every table in
// the list takes the same name and alias forms.
Result<ast::TableRef> parse_aliased_update_table(Parser& p) {
  TESSORAN_TRY(ast::TableRef table, parse_update_table_name(p));
  TESSORAN_TRY_VOID(parse_table_alias(p, table));
  return table;
}

// Without OUTPUT this succeeds with an empty optional and consumes nothing. The callers can
// therefore try it at each place the clause may stand.
Result<std::optional<ast::OutputClause>> parse_output(Parser& p) {
  if (!p.match_token(TT::Output)) return std::nullopt;
  TESSORAN_TRY(auto target, p.parse_aliased_target());
  return ast::OutputClause{.columns = std::move(target.first),
                           .into_table = std::move(target.second)};
}

// Expects FROM to be consumed already. The comma-separated factors are read first and then the
// joins that follow them, which are kept apart in `from_joins`.
Result<void> parse_update_from(Parser& p, ast::Update& update) {
  TESSORAN_TRY(auto items, parse_table_factor_list(p));
  update.from_clause = ast::From{.expressions = std::move(items)};
  TESSORAN_TRY(update.from_joins, parse_join(p));
  return {};
}

// SET column = value, ...; a qualified column keeps each part with its own quoting.
Result<void> parse_update_assignments(Parser& p, ast::Update& update) {
  do {
    ast::DottedName column;
    // The target is read as a name and not as an expression, since an expression reader would take
    // `a = 1` whole as a comparison. For `SET t.a = 1, b = 2` the columns come out as parts {t, a}
    // and {b}.
    TESSORAN_TRY(ast::Identifier first, p.parse_identifier_or_safe_keyword());
    column.parts.push_back(std::move(first));
    while (p.match_token(TT::Dot)) {
      // After a dot nothing but a name can follow, so any keyword is accepted here. The first part
      // takes only the safe ones.
      TESSORAN_TRY(ast::Identifier part, p.parse_identifier_or_keyword());
      column.parts.push_back(std::move(part));
    }
    TESSORAN_TRY_VOID(p.expect(TT::Eq));
    TESSORAN_TRY(Expression value, p.parse_expression());
    update.set.emplace_back(std::move(column), std::move(value));
  } while (p.match_token(TT::Comma));
  return {};
}

// UPDATE STATISTICS ...: kept as its tokens.
Expression update_statistics_command(Parser& p) {
  // The caller has already consumed UPDATE, so the word is put back by hand before the remaining
  // tokens are added, each after one blank. The closing semicolon is left unread for whoever reads
  // the next statement.
  std::string text = "UPDATE";
  while (!p.at_end() && !p.check(TT::Semicolon)) {
    text += ' ';
    text += kept_token_text(p, p.advance());
  }
  return Expression::make<Kind::Command>(ast::Command{.this_ = std::move(text)});
}

// Each clause is optional, but the order is fixed: a clause written earlier than its turn here is
// left unread. parse_update has another order, with RETURNING before ORDER BY, so this helper
// cannot stand in for its tail.
Result<void> parse_delete_order_limit_returning(Parser& p, ast::Delete& del) {
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(Expression condition, p.parse_expression());
    del.where_clause = ast::Where{.this_ = std::move(condition)};
  }
  if (p.match_pair(TT::Order, TT::By)) {
    TESSORAN_TRY(del.order_by, parse_order_by_list(p, false));
  }
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(del.limit, p.parse_expression());
  }
  if (p.match_token(TT::Returning)) {
    TESSORAN_TRY(del.returning, parse_projection(p));
  }
  return {};
}

// ARRAY is compared by its text and only for ClickHouse, where ARRAY JOIN is a join. In other
// dialects the word stays free to be an alias.
bool at_join_word(const Parser& p) {
  return check_any(p, {TT::Cross, TT::Full, TT::Inner, TT::Join, TT::Left, TT::Natural, TT::Outer,
                       TT::Right}) ||
         (p.is_dialect(DialectType::ClickHouse) && p.check_text("ARRAY"));
}

// One parenthesised USING item: a subquery, an expression or (VALUES ...), with AS alias (cols).
Result<ast::TableRef> parse_parenthesized_using_item(Parser& p) {
  // The item has no table name: its content is held as the single entry of `hints`, with the alias
  // fields filled as for a plain table.
  ast::TableRef item;
  if (p.check_next(TT::Values)) {
    // Only the opening parenthesis is skipped. Since it is consumed by hand here, the closing one
    // is expected below and a Paren node is built around the values. In the other branch
    // parse_primary starts at the parenthesis and reads the pair itself.
    p.advance();
    TESSORAN_TRY(Expression values, parse_values(p));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    item.hints.push_back(Expression::make<Kind::Paren>(ast::Paren{.this_ = std::move(values)}));
  } else {
    TESSORAN_TRY(Expression primary, p.parse_primary());
    item.hints.push_back(std::move(primary));
  }
  if (p.match_token(TT::As)) {
    TESSORAN_TRY(item.alias, p.parse_identifier());
    item.alias_explicit_as = true;
    if (p.match_token(TT::LParen)) {
      TESSORAN_TRY(item.column_aliases, p.parse_identifier_list());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
  }
  return item;
}

Result<void> parse_delete_using(Parser& p, ast::Delete& del) {
  do {
    if (p.check(TT::LParen)) {
      TESSORAN_TRY(ast::TableRef item, parse_parenthesized_using_item(p));
      del.using_.push_back(std::move(item));
      // In a do-while loop this jumps to the condition, so the comma is still tested and the list
      // goes on after a parenthesised item.
      continue;
    }
    // Qualified names are read whole (USING s.t), not only their first part.
    TESSORAN_TRY(ast::TableRef item, parse_table_name(p));
    // Tested before the alias, so that a word which opens a join is not tried as the table's
    // alias.
    if (at_join_word(p)) {
      del.using_.push_back(std::move(item));
      // The joins are added after those parse_delete has already stored, and they end the USING
      // list: a comma after them is not read here.
      TESSORAN_TRY(auto joins, parse_join(p));
      for (ast::Join& j : joins) del.joins.push_back(std::move(j));
      return {};
    }
    TESSORAN_TRY_VOID(parse_table_alias(p, item));
    del.using_.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return {};
}

}  // namespace

Result<Expression> parse_update(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Update));
  ast::Update update;
  // Must be read directly after the expect, while UPDATE is still the previous token.
  update.leading_comments = p.tokens.comments(p.previous());
  if (p.check_identifier_text("STATISTICS")) return update_statistics_command(p);

  TESSORAN_TRY(update.table, parse_aliased_update_table(p));
  while (p.match_token(TT::Comma)) {
    TESSORAN_TRY(ast::TableRef extra, parse_aliased_update_table(p));
    update.extra_tables.push_back(std::move(extra));
  }
  TESSORAN_TRY(update.table_joins, parse_join(p));
  if (p.match_token(TT::From)) {
    TESSORAN_TRY_VOID(parse_update_from(p, update));
    // Records where FROM stood and also keeps a second FROM from being read after SET.
    update.from_before_set = true;
  }
  TESSORAN_TRY_VOID(p.expect(TT::Set));
  TESSORAN_TRY_VOID(parse_update_assignments(p, update));
  TESSORAN_TRY(update.output, parse_output(p));
  if (!update.from_before_set && p.match_token(TT::From)) {
    TESSORAN_TRY_VOID(parse_update_from(p, update));
  }
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(Expression condition, p.parse_expression());
    update.where_clause = ast::Where{.this_ = std::move(condition)};
  }
  if (p.match_token(TT::Returning)) {
    TESSORAN_TRY(update.returning, parse_projection(p));
  }
  if (p.match_pair(TT::Order, TT::By)) {
    TESSORAN_TRY(update.order_by, parse_order_by_list(p, false));
  }
  if (p.match_token(TT::Limit)) {
    TESSORAN_TRY(update.limit, p.parse_expression());
  }
  return Expression::make<Kind::Update>(std::move(update));
}

Result<Expression> parse_delete(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Delete));
  ast::Delete del;
  del.leading_comments = p.tokens.comments(p.previous());
  // Splits the two families of DELETE: with FROM directly after the keyword one table follows,
  // otherwise a list of targets does.
  bool from_written = p.match_token(TT::From);
  if (!from_written) {
    do {
      TESSORAN_TRY(ast::TableRef target, parse_table_name(p));
      del.tables.push_back(std::move(target));
    } while (p.match_token(TT::Comma));
    // Here OUTPUT stands between the targets and FROM. If it is found, the later attempt near the
    // end is skipped so the result is not overwritten.
    TESSORAN_TRY(del.output, parse_output(p));
    if (!p.match_token(TT::From)) {  // DELETE t1, t2 FROM ...: the targets stay in `tables`
      // The loop above has stored at least one target, so front() is valid. `DELETE t WHERE ...`
      // thus ends with `t` in `table`, an empty `tables` and `no_from` set.
      del.table = std::move(del.tables.front());
      del.tables.erase(del.tables.begin());
      del.no_from = true;
    }
  }
  if (!del.no_from) {
    TESSORAN_TRY(del.table, parse_table_name(p));
  }
  if (p.check(TT::On) && p.check_next(TT::Cluster)) {
    // Both words were checked together, so a lone ON is never consumed here.
    p.current += 2;
    TESSORAN_TRY(Expression cluster, p.parse_primary());
    del.on_cluster = ast::OnCluster{.this_ = std::move(cluster)};
  }
  if (from_written && p.check(TT::Comma)) {
    std::vector<ast::TableRef> more;
    while (p.match_token(TT::Comma)) {
      TESSORAN_TRY(ast::TableRef target, parse_table_name(p));
      more.push_back(std::move(target));
    }
    // Copied, not moved, because `table` must keep its value as well. `DELETE FROM t1, t2 USING
    // ...` gives `table` t1 and `tables` {t1, t2}, and the flag sets this form apart from `DELETE
    // t1, t2 FROM ...`.
    del.tables.push_back(del.table);
    for (ast::TableRef& t : more) del.tables.push_back(std::move(t));
    del.tables_from_using = true;
  }
  // Tried before the alias. The alias branch also refuses the word FORCE, so the hint's first word
  // never becomes the table's alias.
  if (p.match_text_seq({"FORCE", "INDEX"})) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    TESSORAN_TRY(ast::Identifier index, p.parse_identifier());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    del.force_index = std::move(index.name);
  } else if (p.is_identifier_token() && !p.check_identifier_text("FORCE")) {
    TESSORAN_TRY(del.alias, p.parse_identifier());
  } else if (p.match_token(TT::As)) {
    TESSORAN_TRY(del.alias, p.parse_identifier());
    del.alias_explicit_as = true;
  }
  // Teradata's DELETE FROM t ALL deletes every row: the statement without a condition.
  if (p.is_dialect(DialectType::Teradata) && p.match_token(TT::All))
    return Expression::make<Kind::Delete>(std::move(del));
  TESSORAN_TRY(del.joins, parse_join(p));
  if (p.match_token(TT::Using)) {
    TESSORAN_TRY_VOID(parse_delete_using(p, del));
  }
  if (!del.output) {
    TESSORAN_TRY(del.output, parse_output(p));
  }
  TESSORAN_TRY_VOID(parse_delete_order_limit_returning(p, del));
  return Expression::make<Kind::Delete>(std::move(del));
}

}  // namespace tessoran
