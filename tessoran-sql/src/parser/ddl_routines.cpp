// CREATE FUNCTION and CREATE PROCEDURE: routine parameters, the return forms, the routine clauses
// in the order written, and the bodies.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"
#include "tessoran/tokenizer.h"

namespace tessoran {

using ast::Expression;
using ast::FunctionBody;
using ast::FunctionPropertyKind;
using ast::Kind;
using T = TokenType;
using D = DialectType;

namespace {

// Turns CREATE FUNCTION and CREATE PROCEDURE into tree nodes. For a function,
// `parse_create_function` reads a fixed head of name, parameters, leading LANGUAGE and first
// RETURNS, then calls `parse_function_clause` once per clause until it answers false. Those calls
// share the `CreateFunction` being filled, whose `property_order` remembers the order of the
// clauses. A procedure runs its own clause loop and shares only the parameter reader and the body
// types. Bodies are kept as parsed nodes or as text, depending on how they are introduced.
ast::DataType custom_type(std::string name) {
  return ast::DataType{ast::DataType::Custom{.name = std::move(name)}};
}

// name type, ... up to `closing`, as "name TYPE" texts.
Result<std::string> parse_table_columns_text(Parser& p, TokenType closing) {
  // Stops in front of `closing` and leaves it to the caller, which lets one reader serve both
  // TABLE <...> and TABLE (...). An empty list gives an empty text, and a comma right before
  // `closing` is accepted.
  std::string text;
  while (!p.check(closing) && !p.at_end()) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    // Marks where the type begins, so that its source spelling can be handed to
    // `data_type_to_text` along with the parsed type.
    const std::size_t start = p.current;
    TESSORAN_TRY(ast::DataType type, p.parse_column_data_type());
    if (!text.empty()) text += ", ";
    text += name + " " + data_type_to_text(type, p.spaced_text_of_tokens(start, p.current));
    if (!p.match_token(T::Comma)) break;
  }
  return text;
}

// The raw text of a parenthesised column list after a table variable, the '(' consumed.
Result<std::string> parse_table_variable_columns(Parser& p) {
  std::string text;
  int depth = 1;
  TokenType previous = T::LParen;
  while (!p.at_end()) {
    if (p.check(T::LParen)) ++depth;
    // Breaks with the matching parenthesis still unread, so the `expect` after the loop both
    // consumes it and reports an error when the input ends first.
    if (p.check(T::RParen) && --depth == 0) break;
    const Token& t = p.advance();
    // Decides where no space goes: before parentheses and commas, and after an opening
    // parenthesis. The tokens of id INT, name VARCHAR(10) are joined back into exactly that text.
    bool glue = t.token_type == T::LParen || t.token_type == T::RParen ||
                t.token_type == T::Comma || previous == T::LParen || text.empty();
    if (!glue) text += ' ';
    text += t.text;
    previous = t.token_type;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return text;
}

// The first RETURNS, which alone may return a table.
Result<void> parse_function_returns(Parser& p, ast::CreateFunction& function) {
  // A table with columns is stored as text in `returns_table_body`, while TABLE alone becomes a
  // custom type in `return_type`. Callers must look at both fields to know what is returned.
  if (p.match_token(T::Table)) {
    if (p.match_token(T::Lt)) {
      TESSORAN_TRY(std::string columns, parse_table_columns_text(p, T::Gt));
      if (!p.match_token(T::Gt))
        return std::unexpected(SqlError::parse("Expected > after TABLE column definitions"));
      function.returns_table_body = "TABLE <" + columns + ">";
    } else if (p.match_token(T::LParen)) {
      TESSORAN_TRY(std::string columns, parse_table_columns_text(p, T::RParen));
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      function.returns_table_body = "TABLE (" + columns + ")";
    } else {
      function.return_type = custom_type("TABLE");
    }
    return {};
  }
  // A name starting with @ may be a table variable, as in @t TABLE (id INT), which is stored whole
  // as one text with the variable in front.
  if (p.check(T::Var) && p.peek().text.starts_with("@")) {
    std::string variable = p.advance().text;
    if (!p.match_token(T::Table)) {
      TESSORAN_TRY(function.return_type, p.parse_column_data_type());
      return {};
    }
    if (p.match_token(T::LParen)) {
      TESSORAN_TRY(std::string columns, parse_table_variable_columns(p));
      function.returns_table_body = variable + " TABLE (" + columns + ")";
    } else {
      function.returns_table_body = variable + " TABLE";
    }
    return {};
  }
  // A one-word type is kept as written; DOUBLE goes on to PRECISION where a tokenizer reads it as
  // a name.
  if ((p.check(T::Identifier) || p.check(T::Var)) && !p.check_next(T::LParen) &&
      !p.check_next(T::LBracket) && upper_text(p.peek().text) != "DOUBLE") {
    function.return_type = custom_type(p.advance().text);
    return {};
  }
  TESSORAN_TRY(function.return_type, p.parse_column_data_type());
  return {};
}

// AS body / RETURN expression: the forms a routine body takes.
Result<FunctionBody> parse_return_body(Parser& p) {
  // A query is read as a whole statement and any other start as an expression. Both end up in the
  // same `Return` form, which keeps the RETURN word apart from a bare body.
  if (p.check(T::Select) || p.check(T::With)) {
    TESSORAN_TRY(Expression statement, p.parse_statement());
    return FunctionBody{FunctionBody::Return{std::move(statement)}};
  }
  TESSORAN_TRY(Expression value, p.parse_expression());
  return FunctionBody{FunctionBody::Return{std::move(value)}};
}

// Picks the body form from its first token. The order matters: the expression reader comes last
// and takes what the earlier tests let through, so a new form has to be tested before it.
Result<FunctionBody> parse_function_body(Parser& p) {
  if (p.match_identifier("RETURN")) return parse_return_body(p);
  if (p.check(T::String)) return FunctionBody{FunctionBody::StringLiteral{p.advance().text}};
  if (p.check(T::DollarString)) {
    DollarStringParts parts = split_dollar_string(p.advance().text);
    return FunctionBody{
        FunctionBody::DollarQuoted{.content = std::move(parts.body), .tag = std::move(parts.tag)}};
  }
  if (p.check(T::Select) || p.check(T::With)) {
    TESSORAN_TRY(Expression statement, p.parse_statement());
    return FunctionBody{FunctionBody::Expression{std::move(statement)}};
  }
  if (p.match_token(T::Begin)) {
    std::string text;
    // The outer BEGIN is already consumed. In BEGIN a; BEGIN b; END; END the depth goes 1, 2, 1,
    // 0, so the inner pair is copied into the text while the outer pair is left out.
    int depth = 1;
    while (!p.at_end()) {
      if (p.check(T::Begin)) ++depth;
      if (p.check(T::End) && --depth == 0) {
        p.advance();
        break;
      }
      text += p.advance().text + " ";
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return FunctionBody{FunctionBody::Block{std::move(text)}};
  }
  TESSORAN_TRY(Expression value, p.parse_expression());
  return FunctionBody{FunctionBody::Expression{std::move(value)}};
}

// Reads what follows SET in one of three forms: name FROM CURRENT, name TO value, or name = value.
// `use_to` remembers which of the last two was written.
Result<ast::FunctionSetOption> parse_set_option(Parser& p) {
  TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
  if (p.match_token(T::From)) {
    if (!p.match_token(T::Current))
      return std::unexpected(SqlError::parse("Expected CURRENT after FROM in SET option"));
    return ast::FunctionSetOption{.name = std::move(name),
                                  .value = {ast::FunctionSetValue::FromCurrent{}}};
  }
  bool use_to = p.match_token(T::To);
  if (!use_to && !p.match_token(T::Eq))
    return std::unexpected(SqlError::parse("Expected = or TO after SET key"));
  std::string value;
  if (p.check(T::String)) {
    // The quotes are put back so that a string value stays distinct from a bare word, since both
    // are stored in the same text field.
    value = "'" + p.advance().text + "'";
  } else {
    TESSORAN_TRY(value, p.expect_identifier_or_keyword());
  }
  return ast::FunctionSetOption{
      .name = std::move(name),
      .value = {ast::FunctionSetValue::Value{.value = std::move(value), .use_to = use_to}}};
}

// One routine clause; false when none starts here.
Result<bool> parse_function_clause(Parser& p, ast::CreateFunction& f) {
  using K = FunctionPropertyKind;
  // Notes the clause in writing order. Only `NullInput` is kept unique; another clause given
  // twice, such as SET, is listed twice.
  auto record = [&f](K kind) {
    // STRICT and RETURNS NULL ON NULL INPUT together name one property.
    if (kind == K::NullInput && std::ranges::find(f.property_order, kind) != f.property_order.end())
      return;
    f.property_order.push_back(kind);
  };
  if (p.check(T::Returns)) {
    p.advance();
    if (p.match_token(T::Null)) {
      p.match_token(T::On);
      p.match_token(T::Null);
      p.match_text("INPUT");
      f.returns_null_on_null_input = true;
      record(K::NullInput);
    } else {
      // A RETURNS that comes after other clauses is read as a plain type and overwrites an earlier
      // `return_type`; the table forms are not tried here.
      TESSORAN_TRY(f.return_type, p.parse_column_data_type());
    }
    return true;
  }
  // The semicolon stays unread, so the caller still sees the end of the statement.
  if (p.check(T::Semicolon)) return false;
  bool not_consumed = false;
  if (p.match_token(T::Not)) {
    if (p.match_identifier("DETERMINISTIC")) {
      f.deterministic = false;
      record(K::Determinism);
      return true;
    }
    not_consumed = true;
  }
  if (p.match_token(T::Language)) {
    TESSORAN_TRY(f.language, p.expect_identifier_or_keyword());
    record(K::Language);
  } else if (p.match_identifier("DETERMINISTIC") || p.match_identifier("IMMUTABLE")) {
    f.deterministic = true;
    record(K::Determinism);
  } else if (p.match_identifier("STABLE") || p.match_identifier("VOLATILE") ||
             p.match_token(T::Volatile)) {
    f.deterministic = false;
    record(K::Determinism);
  } else if (p.match_identifier("STRICT")) {
    // STRICT sets both flags, while RETURNS NULL ON NULL INPUT sets only the second, so `strict`
    // tells which spelling was used.
    f.strict = true;
    f.returns_null_on_null_input = true;
    record(K::NullInput);
  } else if (p.match_identifier("CALLED")) {
    p.match_token(T::On);
    p.match_token(T::Null);
    p.match_text("INPUT");
    f.returns_null_on_null_input = false;
    record(K::NullInput);
  } else if (p.match_identifier("SECURITY") || p.match_text_seq({"SQL", "SECURITY"})) {
    // SECURITY DEFINER, or the standard and MySQL SQL SECURITY DEFINER.
    if (p.match_identifier("DEFINER")) {
      f.security = ast::SecurityMode::Definer;
    } else if (p.match_identifier("INVOKER")) {
      f.security = ast::SecurityMode::Invoker;
    }
    record(K::Security);
  } else if (p.match_identifier("CONTAINS")) {
    p.match_identifier("SQL");
    f.sql_data_access = ast::SqlDataAccessKind::ContainsSql;
    record(K::SqlDataAccess);
  } else if (p.match_identifier("READS") || p.match_identifier("MODIFIES")) {
    // Either word may have matched, so the token just consumed is looked at again. This must
    // happen before SQL and DATA are matched, because they would become the previous token.
    bool reads = upper_text(p.previous().text) == "READS";
    p.match_identifier("SQL");
    p.match_identifier("DATA");
    f.sql_data_access =
        reads ? ast::SqlDataAccessKind::ReadsSqlData : ast::SqlDataAccessKind::ModifiesSqlData;
    record(K::SqlDataAccess);
  } else if (p.check(T::No) && p.check_next_identifier("SQL")) {
    p.current += 2;
    f.sql_data_access = ast::SqlDataAccessKind::NoSql;
    record(K::SqlDataAccess);
  } else if (p.match_token(T::Set)) {
    TESSORAN_TRY(ast::FunctionSetOption option, parse_set_option(p));
    f.set_options.push_back(std::move(option));
    record(K::Set);
  } else if (p.match_token(T::As)) {
    // DuckDB's table macro: AS TABLE query, marked by an empty table body.
    if (p.is_dialect(D::DuckDb) && p.check(T::Table) &&
        (p.check_next(T::Select) || p.check_next(T::With))) {
      p.advance();
      TESSORAN_TRY(Expression query, p.parse_statement());
      f.body = FunctionBody{FunctionBody::Return{std::move(query)}};
      f.returns_table_body = "";
    } else {
      TESSORAN_TRY(f.body, parse_function_body(p));
    }
    record(K::As);
  } else if (p.match_identifier("RETURN")) {
    // Sets the body without adding to `property_order`, unlike the AS branch; the EXTERNAL branch
    // does the same.
    TESSORAN_TRY(f.body, parse_return_body(p));
  } else if (p.match_identifier("EXTERNAL")) {
    p.match_identifier("NAME");
    std::string name;
    if (p.check(T::String)) {
      name = p.advance().text;
    } else {
      TESSORAN_TRY(name, p.expect_identifier());
    }
    f.body = FunctionBody{FunctionBody::External{std::move(name)}};
  } else if (p.match_identifier("OPTIONS")) {
    TESSORAN_TRY(std::vector<Expression> options, p.parse_wrapped_assignments());
    for (auto& option : options) f.options.push_back(std::move(option));
    record(K::Options);
  } else if (p.match_identifier("ENVIRONMENT")) {
    TESSORAN_TRY(std::vector<Expression> environment, p.parse_wrapped_assignments());
    for (auto& entry : environment) f.environment.push_back(std::move(entry));
    record(K::Environment);
  } else {
    // A NO or NOT that began no clause stays consumed, as the clause list allows.
    return not_consumed || (p.check(T::No) && (p.advance(), true));
  }
  return true;
}

// OUT before a parameter; the word reads as a mode only when a parameter follows it, so that a
// parameter or type named out keeps its name.
bool match_out(Parser& p) {
  // The dedicated token is accepted without a look ahead. An ordinary name spelled OUT needs one:
  // in (out x INT) it is a mode, while in (out) or (out, INT) the next token shows that it is the
  // parameter itself.
  if (p.match_token(T::Out)) return true;
  const Token* next = p.peek_at(1);
  if (!p.check_identifier_text("OUT") || next == nullptr) return false;
  if (next->token_type == T::RParen || next->token_type == T::Comma ||
      next->token_type == T::Default)
    return false;
  p.advance();
  return true;
}

}  // namespace

// Expects the cursor just after the opening parenthesis and leaves the closing one to the caller.
// An empty list is valid and returns no parameters.
Result<std::vector<ast::FunctionParameter>> parse_routine_parameters(Parser& p) {
  std::vector<ast::FunctionParameter> parameters;
  if (p.check(T::RParen)) return parameters;
  do {
    ast::FunctionParameter parameter;
    if (match_out(p)) {
      parameter.mode = ast::ParameterMode::Out;
    } else if (p.match_token(T::In)) {
      // IN followed by OUT is the two-word spelling of INOUT, so OUT is tried again once IN has
      // matched.
      parameter.mode = match_out(p) ? ast::ParameterMode::InOut : ast::ParameterMode::In;
    } else if (p.match_identifier("INOUT")) {
      parameter.mode = ast::ParameterMode::InOut;
    }
    // The first word may be a name or a type, and only the next token decides. In (INTEGER, b
    // TEXT) the comma makes INTEGER a type, while TEXT after `b` makes `b` a name.
    TESSORAN_TRY(ast::Identifier word, p.parse_identifier());
    if (p.check(T::RParen) || p.check(T::Comma) || p.check(T::Default)) {
      // A word alone is a type, except in duckdb, whose parameters are untyped names.
      if (p.is_dialect(D::DuckDb)) {
        parameter.name = std::move(word);
        parameter.data_type = custom_type("");
      } else {
        parameter.data_type = custom_type(std::move(word.name));
      }
    } else {
      parameter.name = std::move(word);
      p.match_token(T::As);
      TESSORAN_TRY(parameter.data_type, p.parse_column_data_type());
    }
    if (p.match_token(T::Eq) || p.match_token(T::Default)) {
      TESSORAN_TRY(parameter.default_, p.parse_expression());
    }
    parameters.push_back(std::move(parameter));
  } while (p.match_token(T::Comma));
  return parameters;
}

Result<Expression> parse_create_function(Parser& p, bool or_replace, bool temporary,
                                         bool is_table_function) {
  TESSORAN_TRY_VOID(p.expect(T::Function));
  ast::CreateFunction f{.or_replace = or_replace,
                        .temporary = temporary,
                        .has_parens = false,
                        .is_table_function = is_table_function};
  f.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(f.name, parse_table_name(p));
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(f.parameters, parse_routine_parameters(p));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    // Tells a function written with an empty list, f(), from one written as plain f; `parameters`
    // is empty in both cases.
    f.has_parens = true;
  }
  if (p.match_token(T::Language)) {
    TESSORAN_TRY(f.language, p.expect_identifier_or_keyword());
    // A LANGUAGE before RETURNS is marked by this flag and not entered in `property_order`, which
    // covers only what the clause loop reads.
    f.language_first = true;
  }
  if (p.match_token(T::Returns)) TESSORAN_TRY_VOID(parse_function_returns(p, f));
  // Ends at the first token that starts no clause and leaves it unread for the caller.
  while (!p.at_end()) {
    TESSORAN_TRY(bool read, parse_function_clause(p, f));
    if (!read) break;
  }
  return Expression::make<Kind::CreateFunction>(std::move(f));
}

Result<Expression> parse_create_procedure(Parser& p, bool or_replace) {
  ast::CreateProcedure procedure{.or_replace = or_replace, .has_parens = false};
  // Must be read before `expect` consumes the token, since the spelling is no longer at the cursor
  // afterwards.
  procedure.use_proc_keyword = upper_text(p.peek().text) == "PROC";
  TESSORAN_TRY_VOID(p.expect(T::Procedure));
  procedure.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(procedure.name, parse_table_name(p));
  // Parameters may be listed without parentheses, as in @a INT, @b INT = 1. `has_parens` then
  // stays false, and the list ends at the first parameter that no comma follows.
  if (p.check(T::Var)) {
    while (p.check(T::Var)) {
      ast::FunctionParameter parameter{.name = build::identifier(p.advance().text)};
      p.match_token(T::As);
      TESSORAN_TRY(parameter.data_type, p.parse_column_data_type());
      if (p.match_token(T::Eq) || p.match_token(T::Default)) {
        TESSORAN_TRY(parameter.default_, p.parse_expression());
      }
      procedure.parameters.push_back(std::move(parameter));
      if (!p.match_token(T::Comma)) break;
    }
  } else if (p.match_token(T::LParen)) {
    TESSORAN_TRY(procedure.parameters, parse_routine_parameters(p));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    procedure.has_parens = true;
  }
  // Called once EXECUTE has been consumed. It takes the AS itself, so in EXECUTE AS OWNER AS BEGIN
  // ... the first AS does not reach the branch that reads a body.
  auto execute_as = [&p, &procedure] {
    if (!p.match_token(T::As)) return;
    for (std::string_view who : {"CALLER", "OWNER", "SELF"})
      if (p.match_identifier(who)) {
        procedure.execute_as = std::string(who);
        return;
      }
  };
  // Clauses may come in any order, and a body does not end the loop, so clauses written after it
  // are still read. A later clause of the same kind overwrites the earlier value, except for WITH,
  // whose options add up.
  while (!p.at_end()) {
    if (p.match_token(T::Returns)) {
      TESSORAN_TRY(procedure.return_type, p.parse_column_data_type());
    } else if (p.check(T::Semicolon)) {
      break;
    } else if (p.match_identifier("EXECUTE") || p.match_token(T::Execute)) {
      execute_as();
    } else if (p.match_token(T::Language)) {
      TESSORAN_TRY(procedure.language, p.expect_identifier_or_keyword());
    } else if (p.match_identifier("SECURITY")) {
      if (p.match_identifier("DEFINER")) {
        procedure.security = ast::SecurityMode::Definer;
      } else if (p.match_identifier("INVOKER")) {
        procedure.security = ast::SecurityMode::Invoker;
      }
    } else if (p.match_token(T::As)) {
      if (p.check(T::String)) {
        procedure.body = FunctionBody{FunctionBody::StringLiteral{p.advance().text}};
      } else if (p.check(T::DollarString)) {
        DollarStringParts parts = split_dollar_string(p.advance().text);
        procedure.body = FunctionBody{FunctionBody::DollarQuoted{.content = std::move(parts.body),
                                                                 .tag = std::move(parts.tag)}};
      } else if (p.match_token(T::Begin)) {
        // The block is parsed statement by statement here, whereas a function's BEGIN block is
        // kept as text.
        std::vector<Expression> statements;
        while (!p.at_end() && !p.check(T::End)) {
          while (p.match_token(T::Semicolon)) continue;
          // Tested again because the skipped semicolons may have been the last thing before END;
          // without it the statement reader would be called on END.
          if (p.at_end() || p.check(T::End)) break;
          TESSORAN_TRY(Expression statement, p.parse_statement());
          statements.push_back(std::move(statement));
          // The separator is optional, so the last statement may stand directly before END.
          p.match_token(T::Semicolon);
        }
        TESSORAN_TRY_VOID(p.expect(T::End));
        procedure.body = FunctionBody{FunctionBody::Statements{std::move(statements)}};
      } else {
        TESSORAN_TRY(Expression statement, p.parse_statement());
        procedure.body = FunctionBody{FunctionBody::Expression{std::move(statement)}};
      }
    } else if (p.match_token(T::With)) {
      // Each option becomes one text: WITH RECOMPILE, EXECUTE AS OWNER adds "RECOMPILE" and
      // "EXECUTE AS OWNER". Bare words are put in upper case, but a quoted user keeps its case and
      // gets its quotes back.
      do {
        if (p.match_identifier("EXECUTE") || p.match_token(T::Execute)) {
          TESSORAN_TRY_VOID(p.expect(T::As));
          if (p.check(T::String)) {
            procedure.with_options.push_back("EXECUTE AS '" + p.advance().text + "'");
          } else {
            TESSORAN_TRY(std::string who, p.expect_identifier_or_keyword());
            procedure.with_options.push_back("EXECUTE AS " + upper_text(who));
          }
        } else {
          TESSORAN_TRY(std::string option, p.expect_identifier_or_keyword());
          procedure.with_options.push_back(upper_text(option));
        }
      } while (p.match_token(T::Comma));
    } else {
      break;
    }
  }
  return Expression::make<Kind::CreateProcedure>(std::move(procedure));
}

}  // namespace tessoran
