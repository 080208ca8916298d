// CREATE [CONSTRAINT] TRIGGER, CREATE TYPE and CREATE DOMAIN.
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/ops.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using T = TokenType;

namespace {

// Reads one or more events joined by OR. It stops without an error at a token that starts no
// event, and the caller then requires ON there. UPDATE OF a, b OR DELETE gives an Update holding
// columns a and b, followed by a Delete.
Result<std::vector<ast::TriggerEvent>> parse_trigger_events(Parser& p) {
  std::vector<ast::TriggerEvent> events;
  do {
    if (p.match_token(T::Delete)) {
      events.push_back({ast::TriggerEvent::Delete{}});
    } else if (p.match_token(T::Insert)) {
      events.push_back({ast::TriggerEvent::Insert{}});
    } else if (p.match_token(T::Truncate)) {
      events.push_back({ast::TriggerEvent::Truncate{}});
    } else if (p.match_token(T::Update)) {
      // Stays empty for a plain UPDATE, so the tree can tell "any column" from an explicit OF
      // list. A list that is present holds at least one name.
      std::optional<std::vector<ast::Identifier>> columns;
      if (p.match_token(T::Of)) {
        columns.emplace();
        do {
          TESSORAN_TRY(std::string name, p.expect_identifier());
          columns->push_back(build::identifier(std::move(name)));
        } while (p.match_token(T::Comma));
      }
      events.push_back({ast::TriggerEvent::Update{std::move(columns)}});
    } else {
      break;
    }
  } while (p.match_token(T::Or));
  return events;
}

// Reads OLD and NEW entries in either order until another token appears. If the same entry is
// written twice, the later name replaces the earlier one.
Result<ast::TriggerReferencing> parse_trigger_referencing(Parser& p) {
  ast::TriggerReferencing referencing;
  while (p.check(T::Old) || p.check(T::New)) {
    bool old = p.advance().token_type == T::Old;
    bool table = false;
    // ROW and TABLE are both optional, and with neither word the entry names a row. The AS that
    // follows is optional too. OLD TABLE AS o fills old_table, while NEW n fills new_row.
    if (!p.match_token(T::Row)) table = p.match_token(T::Table);
    p.match_token(T::As);
    TESSORAN_TRY(std::string name, p.expect_identifier());
    // Binds a reference to one of the four fields, so the assignment below writes straight into
    // the result.
    auto& field = old ? (table ? referencing.old_table : referencing.old_row)
                      : (table ? referencing.new_table : referencing.new_row);
    field = build::identifier(std::move(name));
  }
  return referencing;
}

// A body is either a call, EXECUTE name(args), or a BEGIN ... END block kept as text. Anything
// else is a parse error.
Result<ast::TriggerBody> parse_trigger_body(Parser& p) {
  if (p.match_token(T::Execute)) {
    // Neither word is required and neither is recorded in the node, so the tree does not tell
    // which spelling was used.
    p.match_token(T::Function);
    p.match_token(T::Procedure);
    ast::TriggerBody::Execute execute;
    TESSORAN_TRY(execute.function, parse_table_name(p));
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    // Checking for the closing parenthesis first allows an empty argument list; once the loop
    // starts, an expression is needed after each comma.
    if (!p.check(T::RParen)) {
      do {
        TESSORAN_TRY(Expression arg, p.parse_expression());
        execute.args.push_back(std::move(arg));
      } while (p.match_token(T::Comma));
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return ast::TriggerBody{std::move(execute)};
  }
  if (p.match_token(T::Begin)) {
    std::string text;
    // Counts the BEGIN tokens still open, starting at 1 for the one just consumed. In BEGIN a
    // BEGIN b END c END the inner END lowers 2 to 1 and stays in the text, and the last END stops
    // the loop, leaving "a BEGIN b END c".
    int depth = 1;
    while (!p.at_end()) {
      const Token& t = p.advance();
      // This test has to come before the decrement. The END that matches the opening BEGIN is
      // consumed but never reaches the text.
      if (t.token_type == T::End && depth == 1) break;
      if (t.token_type == T::End) --depth;
      if (t.token_type == T::Begin) ++depth;
      // The text is rebuilt from tokens with one space between them, so the spacing and line
      // breaks of the source are not kept. The trailing space is removed after the loop.
      text += t.text + " ";
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return ast::TriggerBody{ast::TriggerBody::Block{std::move(text)}};
  }
  return std::unexpected(SqlError::parse("Expected EXECUTE or BEGIN in trigger body"));
}

// Starts after AS, and the first token picks the form: an opening parenthesis for a composite
// type, RANGE, or ENUM. Each form consumes its own closing parenthesis.
Result<ast::TypeDefinition> parse_type_definition(Parser& p) {
  using Def = ast::TypeDefinition;
  if (p.match_token(T::LParen)) {
    std::vector<ast::TypeAttribute> attributes;
    do {
      ast::TypeAttribute attribute;
      TESSORAN_TRY(std::string name, p.expect_identifier());
      attribute.name = build::identifier(std::move(name));
      TESSORAN_TRY(attribute.data_type, p.parse_column_data_type());
      // Accepts COLLATE whether it arrives as its own token type or as an identifier.
      if (p.match_token(T::Collate) || p.match_identifier("COLLATE")) {
        TESSORAN_TRY(std::string collation, p.expect_identifier());
        attribute.collate = build::identifier(std::move(collation));
      }
      attributes.push_back(std::move(attribute));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return Def{Def::Composite{std::move(attributes)}};
  }
  if (p.match_token(T::Range)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    // The subtype always comes first, and both SUBTYPE and the equals sign may be left out. RANGE
    // (SUBTYPE = int4) and RANGE (int4) therefore give the same node.
    p.match_identifier("SUBTYPE");
    p.match_token(T::Eq);
    Def::Range range;
    TESSORAN_TRY(range.subtype, p.parse_column_data_type());
    while (p.match_token(T::Comma)) {
      if (p.match_identifier("SUBTYPE_DIFF")) {
        p.match_token(T::Eq);
        TESSORAN_TRY(range.subtype_diff, p.expect_identifier());
      } else if (p.match_identifier("CANONICAL")) {
        p.match_token(T::Eq);
        TESSORAN_TRY(range.canonical, p.expect_identifier());
      } else {
        // The comma is already consumed here. An unknown option name stays unread, and the expect
        // of the closing parenthesis below turns it into a parse error.
        break;
      }
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return Def{std::move(range)};
  }
  if (p.match_token(T::Enum)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    std::vector<std::string> labels;
    do {
      if (!p.check(T::String)) {
        // Called only when the token is not a string, so it serves to return the standard error.
        // Since the loop body runs at least once, ENUM () is rejected here too.
        TESSORAN_TRY_VOID(p.expect(T::String));
      }
      labels.push_back(p.advance().text);
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return Def{Def::Enum{std::move(labels)}};
  }
  return std::unexpected(
      SqlError::parse("Expected ENUM, composite type definition, or RANGE after AS"));
}

// Reads the base type, then clauses in whatever order they come. The first token that starts no
// clause is left for the caller. A second DEFAULT replaces the first, while constraints accumulate
// in source order.
Result<ast::TypeDefinition> parse_domain_definition(Parser& p) {
  ast::TypeDefinition::Domain domain;
  TESSORAN_TRY(domain.base_type, p.parse_column_data_type());
  // Reads a parenthesised condition. Both callers have already consumed the word CHECK.
  auto check = [&p]() -> Result<Expression> {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(Expression condition, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return condition;
  };
  while (!p.at_end()) {
    if (p.match_token(T::Default)) {
      TESSORAN_TRY(domain.default_, p.parse_expression());
    } else if (p.match_token(T::Check)) {
      TESSORAN_TRY(Expression condition, check());
      domain.constraints.push_back(ast::DomainConstraint{.check = std::move(condition)});
    } else if (p.match_token(T::Constraint)) {
      TESSORAN_TRY(std::string name, p.expect_identifier());
      TESSORAN_TRY_VOID(p.expect(T::Check));
      TESSORAN_TRY(Expression condition, check());
      domain.constraints.push_back(ast::DomainConstraint{.name = build::identifier(std::move(name)),
                                                         .check = std::move(condition)});
    } else if (p.check(T::Not) && p.check_next(T::Null)) {
      p.current += 2;
      // NOT NULL has no flag of its own: it becomes an unnamed check equivalent to VALUE IS NOT
      // NULL, kept in order with the other constraints.
      domain.constraints.push_back(
          ast::DomainConstraint{.check = Expression::make<Kind::IsNull>(ast::IsNull{
                                    .this_ = build::identifier_expr("VALUE"), .not_ = true})});
    } else {
      break;
    }
  }
  return ast::TypeDefinition{std::move(domain)};
}

// The kind does two jobs: it is the keyword that must come next, and it selects which definition
// reader runs after AS.
Result<Expression> parse_create_type_or_domain(Parser& p, TokenType kind) {
  TESSORAN_TRY_VOID(p.expect(kind));
  // The empty Enum only gives the definition an initial value; it is replaced once the real
  // definition has been read.
  ast::CreateType type{.definition = {ast::TypeDefinition::Enum{}}};
  type.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(type.name, parse_table_name(p));
  TESSORAN_TRY_VOID(p.expect(T::As));
  TESSORAN_TRY(type.definition,
               kind == T::Domain ? parse_domain_definition(p) : parse_type_definition(p));
  return Expression::make<Kind::CreateType>(std::move(type));
}

}  // namespace

namespace {

// In a trigger's WHEN condition OLD.column and NEW.column name the rows before and after the
// change; the two words are keywords elsewhere, so up to the trigger's body (or the closing
// parenthesis of a wrapped condition) they are read as table names when a dot follows.
void read_transition_rows_as_names(Parser& p) {
  int depth = 0;
  // Stops one token before the end, because the body looks at the token after i.
  for (std::size_t i = p.current; !p.past_end(i + 1); ++i) {
    Token& token = p.tokens[i];
    if (token.token_type == T::LParen) ++depth;
    // A closing parenthesis with no opening one in this scan belongs to an enclosing construct, so
    // the condition ends there.
    if (token.token_type == T::RParen && --depth < 0) return;
    if (depth == 0 && (token.token_type == T::Begin || token.token_type == T::Execute ||
                       token.token_type == T::Semicolon))
      return;
    // Changes the token type in place and leaves its text alone, so later readers see an ordinary
    // name spelled as written. Without the dot the word keeps its keyword type.
    if ((token.token_type == T::Old || token.token_type == T::New) &&
        p.tokens[i + 1].token_type == T::Dot)
      token.token_type = T::Var;
  }
}

}  // namespace

// Reads the clauses in a fixed order: name, timing, events, table, options, FOR, WHEN, body. The
// caller has already read the words before TRIGGER and passes them as flags.
Result<Expression> parse_create_trigger(Parser& p, bool or_replace, bool temporary,
                                        bool constraint) {
  TESSORAN_TRY_VOID(p.expect(T::Trigger));
  ast::CreateTrigger trigger{
      .or_replace = or_replace, .constraint = constraint, .temporary = temporary};
  trigger.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(std::string name, p.expect_identifier());
  trigger.name = build::identifier(std::move(name));
  // SQLite's triggers fire for each row, and before the change unless a timing is written.
  const bool sqlite = p.is_dialect(DialectType::Sqlite);
  // Only checks the event word without consuming it, since parse_trigger_events must still read
  // it. In other dialects a missing timing is an error.
  if (sqlite && (p.check(T::Insert) || p.check(T::Update) || p.check(T::Delete))) {
    trigger.timing = ast::TriggerTiming::Before;
  } else if (p.match_token(T::After)) {
    trigger.timing = ast::TriggerTiming::After;
  } else if (p.match_token(T::Instead)) {
    TESSORAN_TRY_VOID(p.expect(T::Of));
    trigger.timing = ast::TriggerTiming::InsteadOf;
  } else if (p.match_token(T::Before)) {
    trigger.timing = ast::TriggerTiming::Before;
  } else {
    return std::unexpected(SqlError::parse("Expected BEFORE, AFTER, or INSTEAD OF in trigger"));
  }
  TESSORAN_TRY(trigger.events, parse_trigger_events(p));
  TESSORAN_TRY_VOID(p.expect(T::On));
  TESSORAN_TRY(trigger.table, parse_table_name(p));
  // The two option groups exclude each other: only constraint triggers read deferral clauses, and
  // only the others read REFERENCING.
  if (constraint) {
    if (p.match_identifier("DEFERRABLE")) {
      trigger.deferrable = true;
    } else if (p.check(T::Not) && p.check_next_identifier("DEFERRABLE")) {
      p.current += 2;
      trigger.deferrable = false;
    }
    if (p.match_identifier("INITIALLY")) {
      if (p.match_identifier("DEFERRED")) {
        trigger.initially_deferred = true;
      } else if (p.match_identifier("IMMEDIATE")) {
        trigger.initially_deferred = false;
      }
    }
  } else if (p.match_token(T::Referencing)) {
    TESSORAN_TRY(trigger.referencing, parse_trigger_referencing(p));
  }
  trigger.for_each = sqlite ? ast::TriggerForEach::Row : ast::TriggerForEach::Statement;
  if (p.match_token(T::For)) {
    p.match_token(T::Each);
    // In FOR EACH ROW the first match succeeds and the second never runs. In FOR EACH STATEMENT
    // the first fails and the second succeeds, which gives Statement.
    trigger.for_each = p.match_token(T::Row) || !p.match_token(T::Statement)
                           ? ast::TriggerForEach::Row
                           : ast::TriggerForEach::Statement;
  }
  // WHEN (condition), or SQLite's WHEN condition without parentheses; the parentheses of the
  // first form are not kept.
  if (p.match_token(T::When)) {
    // Must run before the condition is parsed, because it changes the tokens that parse_expression
    // is about to read.
    read_transition_rows_as_names(p);
    TESSORAN_TRY(Expression condition, p.parse_expression());
    // Removes one outer pair only. In (a) AND (b) the top node is not a Paren, so the condition is
    // kept whole.
    if (auto* paren = condition.try_get<Kind::Paren>()) {
      trigger.when = std::move(paren->this_);
    } else {
      trigger.when = std::move(condition);
    }
  }
  TESSORAN_TRY(trigger.body, parse_trigger_body(p));
  return Expression::make<Kind::CreateTrigger>(std::move(trigger));
}

Result<Expression> parse_create_type(Parser& p) { return parse_create_type_or_domain(p, T::Type); }
Result<Expression> parse_create_domain(Parser& p) {
  return parse_create_type_or_domain(p, T::Domain);
}

}  // namespace tessoran
