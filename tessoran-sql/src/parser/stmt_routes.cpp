// Which reader takes a statement that is neither a query nor DDL, decided by its first token
// (or first word, for statements whose first word is not a keyword of the tokenizer).
#include <string_view>

#include "ast/util.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"
#include "parser/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// Consumes the statement's first token and keeps the statement as text.
Result<OptExpr> as_command(Parser& p) {
  p.advance();
  return OptExpr(parse_command_text(p));
}

// Adapts a reader that returns a plain Expression. Such a reader cannot decline: once chosen, it
// yields a statement or an error. It is called with the cursor still on the statement's first
// word, which it consumes itself, as parse_show does with SHOW.
template <class Reader>
Result<OptExpr> routed(Parser& p, Reader reader) {
  TESSORAN_TRY(Expression statement, reader(p));
  return OptExpr(std::move(statement));
}

// Statement words that arrive as plain words; those not listed in `route_word` are kept as text.
constexpr std::string_view kCommandWords[] = {"RM",     "REMOVE", "CALL",   "LOCK",
                                              "UNLOCK", "PRINT",  "ATTACH", "LOOP",
                                              "REPEAT", "WHILE",  "UNLOAD"};

Result<OptExpr> route_word(Parser& p) {
  std::string_view text = p.peek().text;
  if (ascii_iequals(text, "EXPLAIN")) return routed(p, parse_describe);
  // In other dialects EXCHANGE falls through the tests below and ends in the empty result.
  if (ascii_iequals(text, "EXCHANGE") && p.is_dialect(DialectType::ClickHouse))
    return as_command(p);
  for (std::string_view word : kCommandWords)
    if (ascii_iequals(text, word)) return as_command(p);
  if (ascii_iequals(text, "RESET") || ascii_iequals(text, "FORCE")) {
    // Here the word is consumed before the text reader is called, unlike the readers given to
    // routed.
    p.advance();
    return OptExpr(parse_reset_text(p));
  }
  if (ascii_iequals(text, "DEALLOCATE")) {
    p.advance();
    return OptExpr(parse_deallocate_text(p));
  }
  return OptExpr();
}

}  // namespace

// The specialised readers are asked in turn before the switch. An empty result means "not mine"
// and passes the statement on, so a reader must leave the cursor in place when it declines. An
// error ends the search at once, and later readers are not tried.
Result<OptExpr> parse_routed_statement(Parser& p) {
  TESSORAN_TRY(OptExpr small, parse_small_statement(p));
  if (small) return small;
  TESSORAN_TRY(OptExpr load, parse_load_statement(p));
  if (load) return load;
  TESSORAN_TRY(OptExpr procedural, parse_procedural_statement(p));
  if (procedural) return procedural;
  TESSORAN_TRY(OptExpr pivot, parse_pivot_or_summarize(p));
  if (pivot) return pivot;
  TESSORAN_TRY(OptExpr analyze, parse_analyze_statement(p));
  if (analyze) return analyze;
  // Null when the first token is the last one, hence the null tests in the cases that look ahead.
  const Token* next = p.peek_at(1);
  switch (p.peek().token_type) {
    case TT::Insert: return routed(p, parse_insert);
    case TT::Update: return routed(p, parse_update);
    case TT::Delete: return routed(p, parse_delete);
    case TT::Replace: return routed(p, parse_replace);
    // MERGE is the only keyword consumed here before its routed reader runs; the others are left
    // on the cursor.
    case TT::Merge: p.advance(); return routed(p, parse_merge);
    case TT::Begin:
    case TT::Start:
    case TT::Commit:
    case TT::Rollback: return routed(p, parse_transaction_statement);
    case TT::End:
      if (p.is_dialect(DialectType::Postgres)) return routed(p, parse_transaction_statement);
      // Outside Postgres, END alone is the whole command. Tokens after it are not taken into its
      // text and stay for the caller.
      p.advance();
      return OptExpr(Expression::make<Kind::Command>(ast::Command{.this_ = "END"}));
    case TT::Use: return routed(p, parse_use);
    case TT::Set: return routed(p, parse_set_statement);
    case TT::Show: return routed(p, parse_show);
    case TT::Desc:
    case TT::Describe: return routed(p, parse_describe);
    case TT::Grant: return routed(p, parse_grant);
    case TT::Revoke: return routed(p, parse_revoke);
    case TT::Copy: return routed(p, parse_copy);
    case TT::Truncate:
      // With "(" right after it, as in `TRUNCATE(1.5)`, the word is taken for a function call and
      // not a statement. GET below follows the same rule.
      if (next != nullptr && next->token_type == TT::LParen) return OptExpr();
      return routed(p, parse_truncate);
    case TT::Get:
      if (next != nullptr && next->token_type == TT::LParen) return OptExpr();
      return as_command(p);
    case TT::Rename:
      // The keyword starts a statement only in this dialect. Elsewhere the empty result leaves it
      // unconsumed.
      if (!p.is_dialect(DialectType::Teradata)) return OptExpr();
      return as_command(p);
    case TT::System:
      if (!p.is_dialect(DialectType::ClickHouse)) return OptExpr();
      return as_command(p);
    case TT::Command: return as_command(p);
    case TT::Using: return OptExpr(parse_using_command(p));
    case TT::Var: return route_word(p);
    default: return OptExpr();
  }
}

}  // namespace tessoran
