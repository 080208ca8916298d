// INSERT in its dialect forms, its ON CONFLICT / ON DUPLICATE KEY clauses, the multi-table
// INSERT ALL | FIRST and REPLACE [INTO].
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/dml.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// `name = value` or `qualifier.name = value`, as an Eq node.
Result<Expression> parse_assignment_eq(Parser& p) {
  TESSORAN_TRY(ast::Identifier first, p.parse_identifier());
  Expression target;
  // The first identifier is held until the next token shows its role. With a dot it is the
  // qualifier, so `t.a = 1` gives a column a qualified by t; without one, `a = 1` gives a bare
  // Identifier. Only one dot is read, so `s.t.a = 1` fails at the expected `=`.
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(ast::Identifier second, p.parse_identifier());
    target = build::column(std::move(second), std::move(first));
  } else {
    target = Expression::make<Kind::Identifier>(std::move(first));
  }
  TESSORAN_TRY_VOID(p.expect(TT::Eq));
  TESSORAN_TRY(Expression value, p.parse_expression());
  return build::binary(Kind::Eq, std::move(target), std::move(value));
}

// Reads at least one assignment, and each comma demands another, so a trailing comma is an error.
// Both ON DUPLICATE KEY UPDATE and DO UPDATE SET use this list.
Result<std::vector<Expression>> parse_assignments(Parser& p) {
  std::vector<Expression> items;
  do {
    TESSORAN_TRY(Expression item, parse_assignment_eq(p));
    items.push_back(std::move(item));
  } while (p.match_token(TT::Comma));
  return items;
}

// [schema.]name as INSERT reads its target: at most two parts.
Result<ast::TableRef> parse_two_part_name(Parser& p, bool keyword_first) {
  // The first name is the schema or the table, depending on whether a dot follows: `s.t` sets
  // schema s and name t, while `t` sets only the name. keyword_first widens only this first part
  // to keywords; the part after the dot is read with parse_identifier in both cases.
  ast::Identifier first;
  if (keyword_first) {
    TESSORAN_TRY(first, p.parse_identifier_or_keyword());
  } else {
    TESSORAN_TRY(first, p.parse_identifier());
  }
  ast::TableRef table;
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(table.name, p.parse_identifier());
    table.schema = std::move(first);
  } else {
    table.name = std::move(first);
  }
  // The comments come from the last token consumed, so this must run before another token is
  // matched.
  table.trailing_comments = p.previous_trailing_comments();
  return table;
}

// A terminator of ROW FORMAT DELIMITED: [TERMINATED] [BY] 'text'.
Result<std::string> parse_terminator(Parser& p) {
  // The results of both matches are ignored, so `FIELDS ','` and `FIELDS TERMINATED BY ','` read
  // alike. Only the string is required.
  p.match_identifier("TERMINATED");
  p.match_token(TT::By);
  return p.expect_string();
}

// The caller has already consumed ROW FORMAT. The clauses may come in any order, a repeated one
// overwrites the earlier text, and the first token that starts none of them ends the loop and is
// left for the caller.
Result<ast::RowFormat> parse_row_format_delimited(Parser& p) {
  ast::RowFormat format;
  format.delimited = p.match_identifier("DELIMITED");
  for (;;) {
    if (p.match_identifier("FIELDS") || p.match_identifier("FIELD")) {
      TESSORAN_TRY(format.fields_terminated_by, parse_terminator(p));
    } else if (p.match_identifier("COLLECTION")) {
      p.match_identifier("ITEMS");
      TESSORAN_TRY(format.collection_items_terminated_by, parse_terminator(p));
    } else if (p.match_identifier("MAP")) {
      p.match_identifier("KEYS");
      TESSORAN_TRY(format.map_keys_terminated_by, parse_terminator(p));
    } else if (p.match_identifier("LINES")) {
      TESSORAN_TRY(format.lines_terminated_by, parse_terminator(p));
    } else if (p.match_token(TT::Null)) {
      // DEFINED and AS are both optional, so `NULL 'x'` gives the same null_defined_as as `NULL
      // DEFINED AS 'x'`.
      p.match_identifier("DEFINED");
      p.match_token(TT::As);
      TESSORAN_TRY(format.null_defined_as, p.expect_string());
    } else {
      return format;
    }
  }
}

// INSERT OVERWRITE [LOCAL] DIRECTORY 'path' [ROW FORMAT ...] [STORED AS f] statement.
Result<Expression> parse_directory_insert(Parser& p, ast::Insert insert, bool local) {
  // The keywords up to DIRECTORY are already consumed, and insert arrives with the comments, hint
  // and flags that parse_insert has collected. That function returns this result directly, so its
  // target, column list and tail steps do not run for a directory.
  ast::DirectoryInsert directory{.local = local};
  TESSORAN_TRY(directory.path, p.expect_string());
  if (p.match_pair(TT::Row, TT::Format)) {
    TESSORAN_TRY(directory.row_format, parse_row_format_delimited(p));
  }
  if (p.match_identifier("STORED")) {
    TESSORAN_TRY_VOID(p.expect(TT::As));
    TESSORAN_TRY(directory.stored_as, p.expect_identifier());
  }
  TESSORAN_TRY(insert.query, p.parse_statement());
  insert.overwrite = true;
  insert.directory = std::move(directory);
  return Expression::make<Kind::Insert>(std::move(insert));
}

// Rows after INSERT's plain VALUES keyword go through parse_values_item, whereas the other row
// readers in this file use parse_plain_row.
Result<std::vector<Expression>> parse_parenthesized_row(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  TESSORAN_TRY(auto items, parse_values_item(p));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return items;
}

// The closing parenthesis is tested before the list is read, so `()` gives an empty vector instead
// of a call to parse_expression_list. Function arguments, FORMAT VALUES rows, multi-table branches
// and REPLACE rows share this reader.
Result<std::vector<Expression>> parse_plain_row(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    TESSORAN_TRY(items, p.parse_expression_list());
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return items;
}

// Fills either function_target or table, never both. `FUNCTION f(a)` becomes a Function node with
// one argument, and any other target is a name of one or two parts whose first part may be a
// keyword.
Result<void> parse_insert_target(Parser& p, ast::Insert& insert) {
  if (p.match_token(TT::Function)) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    TESSORAN_TRY(auto args, parse_plain_row(p));
    insert.function_target = Expression::make<Kind::Function>(
        ast::Function{.name = std::move(name), .args = std::move(args)});
    return {};
  }
  TESSORAN_TRY(insert.table, parse_two_part_name(p, true));
  return {};
}

Result<void> parse_insert_partition(Parser& p, ast::Insert& insert) {
  // Without PARTITION nothing is consumed, so parse_insert can call this unconditionally.
  if (!p.check(TT::Partition)) return {};
  if (p.check_next(TT::By)) {
    // Steps over PARTITION and BY together, both already confirmed by the two checks above.
    p.current += 2;
    TESSORAN_TRY(insert.partition_by, p.parse_expression());
    return {};
  }
  p.advance();
  TESSORAN_TRY_VOID(p.expect(TT::LParen));
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    // Stays empty for a column written without a value. `PARTITION (ds = '1', hr)` stores ds with
    // its literal and hr with an empty value, in the order written.
    OptExpr value;
    if (p.match_token(TT::Eq)) {
      TESSORAN_TRY(value, p.parse_expression());
    }
    insert.partition.emplace_back(build::identifier(std::move(name)), std::move(value));
  } while (p.match_token(TT::Comma));
  return p.expect(TT::RParen);
}

// VALUES rows, FORMAT VALUES rows (clickhouse), a TABLE source or the row-supplying statement.
Result<void> parse_insert_rows(Parser& p, ast::Insert& insert) {
  // FORMAT VALUES is tried only for ClickHouse. In other dialects a leading FORMAT is left to the
  // branches below.
  if (p.is_dialect(DialectType::ClickHouse) && p.match_text_seq({"FORMAT", "VALUES"})) {
    do {
      TESSORAN_TRY(auto row, parse_plain_row(p));
      insert.values.push_back(std::move(row));
    } while (p.match_token(TT::Comma));
  } else if (p.match_token(TT::Values)) {
    do {
      TESSORAN_TRY(auto row, parse_parenthesized_row(p));
      insert.values.push_back(std::move(row));
    } while (p.match_token(TT::Comma));
  } else if (!p.check(TT::Table)) {
    // A TABLE token is deliberately not consumed by this chain. It stays in place for
    // parse_insert_tail, which reads the name after it into insert.source, so query remains empty
    // in that case.
    TESSORAN_TRY(insert.query, p.parse_statement());
  }
  return {};
}

// Each part is optional, but the order is fixed: TABLE source, AS alias, ON clause, RETURNING. A
// part that comes too early makes the later ones go unread here.
Result<void> parse_insert_tail(Parser& p, ast::Insert& insert) {
  if (p.match_token(TT::Table)) {
    TESSORAN_TRY(ast::TableRef source, parse_two_part_name(p, false));
    insert.source = Expression::make<Kind::Table>(std::move(source));
  }
  if (p.match_token(TT::As)) {
    // MySQL names the new row, often NEW: AS new ON DUPLICATE KEY UPDATE a = new.a.
    std::string name;
    // A soft word is taken by its text before the stricter name reader gets a chance to reject it.
    if (p.check_soft_word()) {
      name = std::string(p.advance().text);
    } else {
      TESSORAN_TRY(name, p.expect_identifier_or_keyword());
    }
    insert.source_alias = build::identifier(std::move(name));
  }
  if (p.match_token(TT::On)) {
    if (p.match_identifier("CONFLICT")) {
      // ON and CONFLICT are already consumed when parse_on_conflict starts, so an ON that it meets
      // itself belongs to ON CONSTRAINT.
      TESSORAN_TRY(insert.on_conflict, parse_on_conflict(p));
    } else if (p.match_identifier("DUPLICATE")) {
      TESSORAN_TRY_VOID(p.expect(TT::Key));
      TESSORAN_TRY_VOID(p.expect(TT::Update));
      TESSORAN_TRY(auto assignments, parse_assignments(p));
      // The MySQL form shares the OnConflict node but is told apart by duplicate. `UPDATE a = 1, b
      // = 2` puts two Eq nodes in expressions, whereas DO UPDATE SET wraps its assignments in a
      // Tuple under action.
      insert.on_conflict = Expression::make<Kind::OnConflict>(ast::OnConflict{
          .duplicate = build::boolean(true), .expressions = std::move(assignments)});
    } else {
      return parse_error("Expected CONFLICT or DUPLICATE after ON");
    }
  }
  if (p.match_token(TT::Returning)) {
    TESSORAN_TRY(insert.returning, parse_projection(p));
  }
  return {};
}

}  // namespace

// Walks the statement left to right, filling one ast::Insert as the optional clauses turn up. The
// clause order is therefore the order of the tests below. The multi-table and directory forms
// leave early through their own readers.
Result<Expression> parse_insert(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Insert));
  ast::Insert insert;
  // Must be read while INSERT is still the previous token, because the next match moves on and its
  // comments would be lost.
  insert.leading_comments = p.tokens.comments(p.previous());
  if (p.check(TT::Hint)) {
    const Token& hint = p.advance();
    // The hint is created even when its text is empty, so a written but empty hint stays distinct
    // from no hint at all.
    insert.hint = ast::Hint{};
    if (!hint.text.empty()) insert.hint->expressions.push_back(ast::HintExpression::Raw{hint.text});
  }
  if (p.match_token(TT::Or)) {
    // ABORT and FAIL are matched as identifiers, while the other three actions have token types of
    // their own. The stored word is the upper-case constant, whatever case the input used.
    if (p.match_identifier("ABORT"))
      insert.conflict_action = "ABORT";
    else if (p.match_identifier("FAIL"))
      insert.conflict_action = "FAIL";
    else if (p.match_token(TT::Replace))
      insert.conflict_action = "REPLACE";
    else if (p.match_token(TT::Ignore))
      insert.conflict_action = "IGNORE";
    else if (p.match_token(TT::Rollback))
      insert.conflict_action = "ROLLBACK";
    else
      return parse_error("Expected ABORT, FAIL, IGNORE, REPLACE, or ROLLBACK after INSERT OR");
  } else if (p.match_token(TT::Ignore)) {
    // Plain INSERT IGNORE sets this flag, whereas INSERT OR IGNORE is kept as conflict_action
    // "IGNORE". The two spellings stay distinct in the tree.
    insert.ignore = true;
  }

  if (p.match_token(TT::All) || p.match_token(TT::First)) {
    // parse_multitable_insert reads ALL or FIRST back from the previous token, so nothing may be
    // consumed between the match and this call.
    return parse_multitable_insert(p, insert.leading_comments);
  }
  if (p.match_token(TT::Overwrite)) {
    bool local = p.match_token(TT::Local);
    // Here insert is moved away, which is sound only because the function returns at once.
    if (p.match_identifier("DIRECTORY")) return parse_directory_insert(p, std::move(insert), local);
    // TABLE is optional after OVERWRITE, as it is after INTO below, and its presence is not
    // recorded. INTO itself is required when OVERWRITE is absent.
    p.match_token(TT::Table);
    insert.overwrite = true;
  } else {
    TESSORAN_TRY_VOID(p.expect(TT::Into));
    p.match_token(TT::Table);
  }

  TESSORAN_TRY_VOID(parse_insert_target(p, insert));
  // An alias may follow the target with or without AS, and alias_explicit_as remembers which was
  // written. This AS comes before the rows; the one in parse_insert_tail comes after them and
  // names the new row instead.
  if (p.is_identifier_token()) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    insert.alias = build::identifier(std::move(name));
  } else if (p.match_token(TT::As)) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    insert.alias = build::identifier(std::move(name));
    insert.alias_explicit_as = true;
  }
  if (p.match_pair(TT::If, TT::Exists)) insert.if_exists = true;
  if (p.match_token(TT::Replace) && p.match_token(TT::Where)) {
    TESSORAN_TRY(insert.replace_where, p.parse_or());
  }
  TESSORAN_TRY_VOID(parse_insert_partition(p, insert));
  if (p.match_token(TT::Settings)) {
    do {
      TESSORAN_TRY(Expression item, p.parse_expression());
      insert.settings.push_back(std::move(item));
    } while (p.match_token(TT::Comma));
  }
  // A parenthesis can open a column list or a query. In `t (a, b) VALUES ...` it is a column list,
  // but in `t (SELECT 1)` the lookahead sees SELECT and leaves the parenthesis for
  // parse_insert_rows. WITH is treated the same way.
  if (p.check(TT::LParen) && !p.check_next(TT::With) && !p.check_next(TT::Select)) {
    p.advance();
    TESSORAN_TRY(insert.columns, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // OUTPUT is read before the rows, unlike RETURNING, which belongs to the tail. The pair holds
  // the output columns first and the optional INTO target second.
  if (p.match_token(TT::Output)) {
    TESSORAN_TRY(auto output, p.parse_aliased_target());
    insert.output = ast::OutputClause{.columns = std::move(output.first),
                                      .into_table = std::move(output.second)};
  }
  if (p.match_token(TT::By)) insert.by_name = p.match_identifier("NAME");
  if (p.match_token(TT::Default) && p.match_token(TT::Values)) {
    // DEFAULT VALUES supplies no rows, so the row reader is skipped, but the tail is still read
    // and ON or RETURNING may follow.
    insert.default_values = true;
  } else {
    TESSORAN_TRY_VOID(parse_insert_rows(p, insert));
  }
  TESSORAN_TRY_VOID(parse_insert_tail(p, insert));
  return Expression::make<Kind::Insert>(std::move(insert));
}

// Starts after ON CONFLICT. The conflict target is optional, DO is not, and the result is either a
// NOTHING identifier or a Tuple of assignments in action.
Result<Expression> parse_on_conflict(Parser& p) {
  ast::OnConflict conflict;
  if (p.match_token(TT::On)) {
    if (p.match_token(TT::Constraint)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      conflict.constraint = build::identifier_expr(std::move(name));
    }
  }
  // A named constraint and a key list exclude each other, so the parenthesis is considered only
  // when no constraint was read. `(a, b)` becomes a Tuple of two keys.
  if (!conflict.constraint && p.match_token(TT::LParen)) {
    TESSORAN_TRY(auto keys, p.parse_expression_list());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    conflict.conflict_keys =
        Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(keys)});
  }
  // Two WHERE clauses are possible, and their position tells them apart. This one, before DO,
  // filters the conflict target; the one after the action goes to where_. In `(a) WHERE b > 0 DO
  // UPDATE SET c = 1 WHERE d < 5`, index_predicate is `b > 0` and where_ is `d < 5`.
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(conflict.index_predicate, p.parse_expression());
  }
  if (!p.match_identifier("DO")) return parse_error("Expected DO after ON CONFLICT");
  if (p.match_identifier("NOTHING")) {
    conflict.action = build::identifier_expr("NOTHING");
  } else if (p.match_token(TT::Update)) {
    TESSORAN_TRY_VOID(p.expect(TT::Set));
    TESSORAN_TRY(auto assignments, parse_assignments(p));
    conflict.action =
        Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(assignments)});
  } else {
    return parse_error("Expected NOTHING or UPDATE after DO");
  }
  if (p.match_token(TT::Where)) {
    TESSORAN_TRY(conflict.where_, p.parse_expression());
  }
  return Expression::make<Kind::OnConflict>(std::move(conflict));
}

Result<Expression> parse_multitable_insert(Parser& p, std::vector<std::string> comments) {
  // The previous token is the ALL or FIRST matched by parse_insert; upper-casing it makes `insert
  // all` give "ALL".
  ast::MultitableInserts inserts{.kind = upper_text(p.previous().text),
                                 .leading_comments = std::move(comments)};
  for (;;) {
    // Declared afresh on each turn, so a condition attaches only to the INTO right after it. `WHEN
    // x THEN INTO a INTO b` gives branch a the condition x and branch b none.
    OptExpr condition;
    if (p.match_token(TT::When)) {
      TESSORAN_TRY(condition, p.parse_or());
      p.match_token(TT::Then);
    }
    bool is_else = p.match_token(TT::Else);
    // The first turn without INTO ends the branches, and what follows is read as the source
    // statement shared by them all.
    if (!p.match_token(TT::Into)) break;
    ast::Insert branch;
    if (auto name = p.parse_qualified_name()) branch.table = std::move(*name);
    if (p.match_token(TT::LParen)) {
      TESSORAN_TRY(branch.columns, p.parse_identifier_list());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    if (p.match_token(TT::Values)) {
      TESSORAN_TRY(auto row, parse_plain_row(p));
      branch.values.push_back(std::move(row));
    }
    // Each branch is wrapped in a ConditionalInsert, even an unconditional one, whose expression
    // and else_ are then empty. else_ is either empty or a true literal.
    inserts.expressions.push_back(Expression::make<Kind::ConditionalInsert>(
        ast::ConditionalInsert{.this_ = Expression::make<Kind::Insert>(std::move(branch)),
                               .expression = std::move(condition),
                               .else_ = is_else ? OptExpr(build::boolean(true)) : OptExpr()}));
  }
  TESSORAN_TRY(inserts.source, p.parse_statement());
  return Expression::make<Kind::MultitableInserts>(std::move(inserts));
}

// REPLACE at the start of a statement has three readings, tried in this order: Teradata's view
// form, a call when a parenthesis follows directly, and otherwise a row-writing statement.
Result<Expression> parse_replace(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Replace));
  // Teradata's REPLACE VIEW creates or replaces a view.
  if (p.is_dialect(DialectType::Teradata) && p.check(TT::View))
    return parse_create_view(p, ViewModifiers{.or_replace = true});
  // Taken while REPLACE is still the previous token. The view form has already returned by now.
  std::vector<std::string> comments = p.tokens.comments(p.previous());
  if (p.check(TT::LParen)) {
    TESSORAN_TRY(auto args, parse_plain_row(p));
    return Expression::make<Kind::Function>(
        ast::Function{.name = "REPLACE", .args = std::move(args)});
  }
  p.match_token(TT::Into);
  // REPLACE reuses the Insert node, and is_replace is what sets it apart from INSERT.
  ast::Insert insert{.leading_comments = std::move(comments), .is_replace = true};
  TESSORAN_TRY(ast::Identifier first, p.parse_identifier_or_safe_keyword());
  if (p.match_token(TT::Dot)) {
    TESSORAN_TRY(insert.table.name, p.parse_identifier_or_safe_keyword());
    insert.table.schema = std::move(first);
  } else {
    insert.table.name = std::move(first);
  }
  if (p.match_token(TT::LParen)) {
    // The loop tests for the closing parenthesis before every name, so `()` and a trailing comma
    // as in `(a, )` are both accepted.
    while (!p.check(TT::RParen)) {
      TESSORAN_TRY(ast::Identifier column, p.parse_identifier());
      insert.columns.push_back(std::move(column));
      if (!p.match_token(TT::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // Tested first so that a statement ending after its target does not reach parse_statement with
  // nothing to read.
  if (p.at_end() || p.check(TT::Semicolon)) {
    // REPLACE INTO t; carries no rows.
  } else if (p.match_token(TT::Values)) {
    do {
      TESSORAN_TRY(auto row, parse_plain_row(p));
      insert.values.push_back(std::move(row));
    } while (p.match_token(TT::Comma));
  } else {
    TESSORAN_TRY(insert.query, p.parse_statement());
  }
  return Expression::make<Kind::Insert>(std::move(insert));
}

// An absent RETURNING gives an empty value rather than an error and consumes nothing, so callers
// can try it unconditionally, as parse_merge does before it looks for OUTPUT.
Result<OptExpr> parse_returning(Parser& p) {
  if (!p.match_token(TT::Returning)) return OptExpr();
  TESSORAN_TRY(auto items, p.parse_expression_list());
  if (p.match_token(TT::Into)) {
    (void)(p.match_text_seq({"ROWS", "FROM"}) || p.match_text_seq({"*"}) ||
           p.match_text_seq({"NOT", "INDEXED"}));
  }
  return OptExpr(
      Expression::make<Kind::Returning>(ast::Returning{.expressions = std::move(items)}));
}

}  // namespace tessoran
