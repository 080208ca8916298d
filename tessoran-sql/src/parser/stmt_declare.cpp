// Procedural statements: DECLARE (variables, cursors, table variables), EXECUTE and T-SQL's IF.
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// The declared type and its optional `= value` or `DEFAULT value`.
Result<void> parse_declared_type(Parser& p, ast::DeclareItem& item) {
  // The start is remembered so that the type's own source text can be passed on together with the
  // parsed type.
  const std::size_t start = p.current;
  TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
  item.kind = data_type_to_text_shallow(type, p.spaced_text_of_tokens(start, p.current));
  if (p.match_token(TT::Default) || p.match_token(TT::Eq)) {
    TESSORAN_TRY(item.default_, p.parse_expression());
  }
  return {};
}

// Reads one name with its cursor, table or scalar type. An item without a name gives nothing,
// which ends the caller's list.
Result<OptExpr> parse_declare_item(Parser& p) {
  OptExpr name = p.parse_identifier_like();
  if (!name) return OptExpr();
  ast::DeclareItem item{.this_ = name.take()};
  if (p.check_identifier_text("CURSOR")) {
    p.advance();
    item.kind = "CURSOR";
    if (p.match_token(TT::For)) {
      // The query is not parsed; its tokens are joined as text up to the semicolon or the end.
      // Commas inside it belong to that text, so a cursor with FOR is the last item of its
      // DECLARE.
      const std::size_t start = p.current;
      while (!p.at_end() && !p.check(TT::Semicolon)) p.advance();
      item.kind = "CURSOR FOR " + p.spaced_text_of_tokens(start, p.current);
    }
    return OptExpr(Expression::make<Kind::DeclareItem>(std::move(item)));
  }
  item.has_as = p.match_token(TT::As);
  if (p.match_token(TT::Table)) {
    item.kind = "TABLE";
    if (p.match_token(TT::LParen)) {
      const std::size_t start = p.current;
      // Depth starts at 1 for the parenthesis already consumed. In (a INT, b DECIMAL(10, 2)) it
      // goes 1, 2, 1, 0, and the loop stops on the last parenthesis without consuming it. The text
      // thus leaves it out, and the expect below takes it or reports that it is missing.
      for (int depth = 1; !p.at_end(); p.advance()) {
        if (p.check(TT::LParen)) ++depth;
        if (p.check(TT::RParen) && --depth == 0) break;
      }
      item.kind = "TABLE (" + p.spaced_text_of_tokens(start, p.current) + ")";
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    return OptExpr(Expression::make<Kind::DeclareItem>(std::move(item)));
  }
  TESSORAN_TRY_VOID(parse_declared_type(p, item));
  return OptExpr(Expression::make<Kind::DeclareItem>(std::move(item)));
}

// After DECLARE.
Result<Expression> parse_declare(Parser& p) {
  const std::size_t start = p.current;
  // Tries the form where several names share one type, as in DECLARE a, b INT. A comma right after
  // the first name is what tells it apart from DECLARE a INT, b INT, where a type comes first.
  if (OptExpr first = p.parse_identifier_like(); first && p.check(TT::Comma)) {
    std::vector<Expression> others;
    while (p.match_token(TT::Comma)) {
      OptExpr next = p.parse_identifier_like();
      if (!next) break;
      others.push_back(next.take());
    }
    // The shared form needs a second name and something left to read as the type. Otherwise
    // control falls through to the rewind.
    if (!others.empty() && !p.at_end() && !p.check(TT::Semicolon)) {
      ast::DeclareItem item{.this_ = first.take(), .additional_names = std::move(others)};
      TESSORAN_TRY_VOID(parse_declared_type(p, item));
      std::vector<Expression> items;
      items.push_back(Expression::make<Kind::DeclareItem>(std::move(item)));
      return Expression::make<Kind::Declare>(ast::Declare{.expressions = std::move(items)});
    }
  }
  // Names read during the trial are read again from the start, one item at a time.
  p.current = start;
  ast::Declare declare;
  do {
    TESSORAN_TRY(OptExpr item, parse_declare_item(p));
    if (!item) break;
    declare.expressions.push_back(item.take());
  } while (p.match_token(TT::Comma));
  if (declare.expressions.empty()) return parse_error("Failed to parse DECLARE statement");
  return Expression::make<Kind::Declare>(std::move(declare));
}

Result<Expression> parse_execute(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Execute));
  TESSORAN_TRY(ast::TableRef procedure, parse_table_name(p));
  ast::ExecuteStatement execute{.this_ = Expression::make<Kind::Table>(std::move(procedure))};
  while (check_any(p, {TT::Parameter, TT::Var})) {
    std::string name = p.advance().text;
    // Names are stored with a leading "@" however the token gave them, so id and @id both become
    // "@id".
    if (!name.starts_with("@")) name = "@" + name;
    TESSORAN_TRY_VOID(p.expect(TT::Eq));
    TESSORAN_TRY(Expression value, p.parse_primary());
    execute.parameters.push_back(
        ast::ExecuteParameter{.name = std::move(name), .value = std::move(value)});
    // Without a comma the list is over, and what follows is left to the caller.
    if (!p.match_token(TT::Comma)) break;
  }
  return Expression::make<Kind::Execute>(std::move(execute));
}

}  // namespace

namespace {

// One branch of an IF: a statement or a BEGIN ... END block.
Result<void> parse_if_branch(Parser& p) {
  // These cases are caught first so that an absent branch is reported as such, for instance in IF
  // x = 1 ELSE SELECT 2.
  if (p.at_end() || p.check(TT::Semicolon) || p.check(TT::Else))
    return parse_error(
        fmt::format("Expected a statement after the IF condition, got {}", p.current_kind_name()));
  // The branch is parsed only to move the cursor to its end; the node is dropped, since the whole
  // IF is kept as tokens.
  TESSORAN_TRY(Expression branch, p.parse_statement());
  (void)branch;
  return {};
}

// T-SQL's IF condition statement [ELSE statement]. IF OBJECT_ID(...) IS NOT NULL DROP TABLE ...
// is the DROP it guards; any other IF is read through (the condition, then one statement per
// branch, so that it ends where its last branch ends) and kept as its text.
Result<Expression> parse_tsql_if(Parser& p) {
  // Marks the IF itself: the kept text begins here, and a rewind goes to the token after it.
  const std::size_t start = p.current;
  p.advance();
  if (p.check_identifier_text("OBJECT_ID")) {
    TESSORAN_TRY(OptExpr guarded, p.parse_if());
    if (guarded && guarded->is(Kind::DropTable)) return guarded.take();
    // Anything but a guarded DROP TABLE is read again from just after IF by the general path
    // below.
    p.current = start + 1;
  }
  TESSORAN_ENTER_NESTED(p);
  TESSORAN_TRY(Expression condition, p.parse_expression());
  (void)condition;
  TESSORAN_TRY_VOID(parse_if_branch(p));
  if (p.match_token(TT::Else)) {
    TESSORAN_TRY_VOID(parse_if_branch(p));
  }
  return command_of_tokens(p, start, p.current);
}

}  // namespace

Result<OptExpr> parse_procedural_statement(Parser& p) {
  auto done = [](Result<Expression> r) -> Result<OptExpr> {
    if (!r) return std::unexpected(std::move(r).error());
    return OptExpr(std::move(*r));
  };
  // DECLARE is consumed here because parse_declare starts after it, while the readers of EXECUTE
  // and IF take their own first word. In other dialects IF falls through to the empty result with
  // no token consumed.
  if (p.match_token(TT::Declare)) return done(parse_declare(p));
  if (p.check(TT::Execute)) return done(parse_execute(p));
  if (p.check(TT::If) && p.is_dialect_any({DialectType::TSql, DialectType::Fabric}))
    return done(parse_tsql_if(p));
  return OptExpr();
}

}  // namespace tessoran
