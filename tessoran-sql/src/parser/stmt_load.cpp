// Loading and unloading files: LOAD DATA, PUT (stage upload) and EXPORT DATA.
#include <string>
#include <utility>
#include <vector>

#include "ast/dml.h"
#include "ast/names.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/query.h"
#include "parser/query_internal.h"
#include "parser/stmt.h"
#include "parser/token_text.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

// A stage reference can arrive as one Var token whose text starts with `@`, or as a separate DAt
// token followed by its parts. parse_stage_target accepts both, and parse_put ends an unquoted
// source at either.
bool stage_word(const Parser& p) { return p.check(TT::Var) && p.peek().text.starts_with("@"); }
bool name_token(const Parser& p) {
  return check_any(p, {TT::Var, TT::Identifier}) || p.check_keyword();
}

// A name part of a stage reference: quoted names in their kept form.
void append_stage_part(Parser& p, std::string& text) {
  // Any other token is neither appended nor consumed. An empty part is therefore allowed, and the
  // caller's separators still go into the text.
  if (p.check(TT::QuotedIdentifier))
    append_kept_quoted_name(text, p.advance().text);
  else if (name_token(p))
    text += p.advance().text;
}

// Rebuilds the reference as one string from its tokens: the stage, then dotted parts, then
// slash-separated path parts. The result is a string literal node, not a name.
Result<Expression> parse_stage_target(Parser& p) {
  std::string text;
  bool dotted = true;
  if (stage_word(p)) {
    text = p.advance().text;
  } else if (p.match_token(TT::DAt)) {
    text = "@";
    if (p.match_token(TT::Tilde)) {
      text += "~";
      // `@~` takes no dotted parts, so a dot after it is left unread, while a slash path may still
      // follow.
      dotted = false;
    } else {
      // The percent sign can come as either of two token types; both are written back as `%`.
      if (p.match_token(TT::Mod) || p.match_token(TT::Percent)) text += "%";
      append_stage_part(p, text);
    }
  } else {
    return parse_error("Expected stage reference starting with @");
  }
  while (dotted && p.match_token(TT::Dot)) {
    text += ".";
    append_stage_part(p, text);
  }
  while (p.match_token(TT::Slash)) {
    text += "/";
    // A word followed by `=` is a parameter name, not a path part. In `@s/ PARALLEL = 4` the text
    // stays `@s/` and PARALLEL is left for the parameter loop in parse_put.
    if ((name_token(p) || p.check(TT::QuotedIdentifier)) && !p.check_next(TT::Eq))
      append_stage_part(p, text);
  }
  return build::string_literal(std::move(text));
}

Result<Expression> parse_put(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Put));
  ast::PutStmt put;
  if (p.check(TT::String)) {
    put.source = p.advance().text;
    put.source_quoted = true;
  } else {
    // An unquoted source has no closing mark, so tokens are joined until the stage reference
    // begins or the input ends. source_quoted keeps its default here.
    while (!p.at_end() && !p.check(TT::DAt) && !stage_word(p))
      put.source += kept_token_text(p, p.advance());
  }
  TESSORAN_TRY(put.target, parse_stage_target(p));
  while (p.check(TT::Var) ||
         (!p.check(TT::Semicolon) && (p.check(TT::Overwrite) || p.check_keyword()))) {
    ast::CopyParameter param{.name = p.advance().text, .eq = true};
    if (p.match_token(TT::Eq)) {
      // A value is a single primary expression and parameters need no comma, so in `PARALLEL = 4
      // OVERWRITE = TRUE` the value stops at 4 and OVERWRITE starts the next one.
      TESSORAN_TRY(param.value, p.parse_primary());
    }
    put.params.push_back(std::move(param));
  }
  return Expression::make<Kind::Put>(std::move(put));
}

// The keyword is already consumed by the caller and serves only the error message.
Result<std::string> expect_string_after(Parser& p, std::string_view keyword) {
  if (!p.check(TT::String))
    return parse_error("Expected string literal after " + std::string(keyword));
  return p.advance().text;
}

Result<Expression> parse_load_data(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Load));
  // DATA is compared by its text, whatever token type it has.
  if (!upper_equals(p.advance().text, "DATA")) return parse_error("Expected DATA after LOAD");
  ast::LoadData load;
  load.local = p.match_token(TT::Local);
  TESSORAN_TRY_VOID(p.expect(TT::Inpath));
  TESSORAN_TRY(load.inpath, expect_string_after(p, "INPATH"));
  load.overwrite = p.match_token(TT::Overwrite);
  TESSORAN_TRY_VOID(p.expect(TT::Into));
  TESSORAN_TRY_VOID(p.expect(TT::Table));
  TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
  load.table = Expression::make<Kind::Table>(std::move(table));
  // Unlike the partition list of INSERT, every column here needs a value: `PARTITION (ds = '1')`
  // is read, and `PARTITION (ds)` is an error.
  if (p.match_token(TT::Partition)) {
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    do {
      TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
      TESSORAN_TRY_VOID(p.expect(TT::Eq));
      TESSORAN_TRY(Expression value, p.parse_expression());
      load.partition.emplace_back(build::identifier(std::move(name)), std::move(value));
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  // INPUTFORMAT is looked for before SERDE, so the two are read only in that order.
  if (p.match_token(TT::InputFormat)) {
    TESSORAN_TRY(load.input_format, expect_string_after(p, "INPUTFORMAT"));
  }
  if (p.match_token(TT::Serde)) {
    TESSORAN_TRY(load.serde, expect_string_after(p, "SERDE"));
  }
  return Expression::make<Kind::LoadData>(std::move(load));
}

Result<Expression> parse_export_data(Parser& p) {
  // parse_load_statement has already checked that this token is EXPORT.
  p.advance();
  if (!p.match_identifier("DATA")) return parse_error("Expected DATA after EXPORT");
  ast::Export exported;
  if (p.match_text_seq({"WITH", "CONNECTION"})) {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    // Reads at most two more parts, so a connection has one to three. The parts are joined into
    // one identifier: `a.b.c` becomes a single name containing the dots.
    for (int part = 0; part < 2 && p.match_token(TT::Dot); ++part) {
      TESSORAN_TRY(std::string next, p.expect_identifier());
      name += "." + next;
    }
    exported.connection = build::identifier_expr(std::move(name));
  }
  if (p.match_identifier("OPTIONS")) {
    TESSORAN_TRY(exported.options, p.parse_wrapped_assignments());
  }
  TESSORAN_TRY_VOID(p.expect(TT::As));
  TESSORAN_TRY(exported.this_, p.parse_statement());
  return Expression::make<Kind::Export>(std::move(exported));
}

}  // namespace

// An empty value means that the statement is none of these and no token was consumed, so the
// caller can try something else. Once a keyword matches, a failure is returned as an error, not as
// an empty value.
Result<OptExpr> parse_load_statement(Parser& p) {
  auto done = [](Result<Expression> r) -> Result<OptExpr> {
    if (!r) return std::unexpected(std::move(r).error());
    return OptExpr(std::move(*r));
  };
  if (p.check(TT::Put)) return done(parse_put(p));
  if (p.check(TT::Load)) return done(parse_load_data(p));
  // The word EXPORT alone commits to this branch; a missing DATA is then an error.
  if (p.check(TT::Var) && ascii_iequals(p.peek().text, "EXPORT")) return done(parse_export_data(p));
  return OptExpr();
}

}  // namespace tessoran
