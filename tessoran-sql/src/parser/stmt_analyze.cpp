// ANALYZE in its dialect forms: options, the object and its kind, columns, partitions, WITH
// modes and property lists, and the COMPUTE / DELETE STATISTICS, column-set and LIST CHAINED
// ROWS clauses. Forms with clauses not modelled here (VALIDATE, histograms) are kept as text.
#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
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

Expression word_node(std::string text) {
  return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
}

// A missing name gives an empty result and no error, so the callers accept a statement that names
// no object.
OptExpr qualified_name(Parser& p) {
  if (auto name = p.parse_qualified_name()) return Expression::make<Kind::Table>(std::move(*name));
  return OptExpr();
}

// COMPUTE [DELTA] STATISTICS [NOSCAN | FOR ALL COLUMNS | FOR COLUMNS c, ... | SAMPLE n [PERCENT]].
Result<OptExpr> parse_analyze_statistics(Parser& p) {
  // The caller has just matched COMPUTE or ESTIMATE, and that word becomes the kind. It has to be
  // read before the matches below, which move what previous() returns.
  ast::AnalyzeStatistics stats{.kind = upper_text(p.previous().text)};
  if (p.match_texts({"DELTA"})) stats.option = build::identifier_expr("DELTA");
  if (!p.match_texts({"STATISTICS"})) return OptExpr();
  if (p.match_texts({"NOSCAN"})) {
    stats.this_ = word_node("NOSCAN");
  } else if (p.match_token(TT::For)) {
    if (p.match_text_seq({"ALL", "COLUMNS"})) {
      stats.this_ = word_node("FOR ALL COLUMNS");
    } else if (p.match_text_seq({"COLUMNS"})) {
      stats.this_ = word_node("FOR COLUMNS");
      // The list ends without an error at the first item that is not a column, so FOR COLUMNS with
      // no names leaves the expressions empty.
      do {
        TESSORAN_TRY(OptExpr column, p.parse_column());
        if (!column) break;
        stats.expressions.push_back(column.take());
      } while (p.match_token(TT::Comma));
    }
  } else if (p.match_texts({"SAMPLE"})) {
    if (OptExpr number = p.parse_number_literal()) {
      // The number is already consumed here, so the percent looked for is the token after it:
      // SAMPLE 5 PERCENT gives kind "PERCENT", and SAMPLE 5 alone leaves the kind empty.
      ast::AnalyzeSample sample{.kind = p.match_token(TT::Percent) ? "PERCENT" : "",
                                .sample = number.take()};
      stats.expressions.push_back(Expression::make<Kind::AnalyzeSample>(std::move(sample)));
    }
  }
  return OptExpr(Expression::make<Kind::AnalyzeStatistics>(std::move(stats)));
}

// A clause word and its clause; nothing when the current word starts none of them.
Result<OptExpr> parse_analyze_clause(Parser& p) {
  if (p.match_texts({"COMPUTE", "ESTIMATE"})) return parse_analyze_statistics(p);
  // DELETE is accepted both as its own token type and by its text.
  if (p.match_token(TT::Delete) || p.match_texts({"DELETE"})) {
    std::optional<std::string> kind;
    if (p.match_texts({"SYSTEM"})) kind = "SYSTEM";
    if (!p.match_texts({"STATISTICS"})) return OptExpr();
    return OptExpr(Expression::make<Kind::AnalyzeDelete>(ast::AnalyzeDelete{.kind = kind}));
  }
  // Both words are tested with a look-ahead and nothing is consumed until COLUMNS is seen to
  // follow. ALL or PREDICATE in front of anything else stays current, and the caller can still try
  // it as an object name.
  if (p.check_text("ALL") || p.check_text("PREDICATE")) {
    if (!p.check_next_identifier("COLUMNS")) return OptExpr();
    std::string word = upper_text(p.advance().text);
    p.advance();
    return OptExpr(word_node(word + " COLUMNS"));
  }
  if (p.match_text_seq({"LIST", "CHAINED", "ROWS"})) {
    ast::AnalyzeListChainedRows rows;
    if (p.match_token(TT::Into)) {
      // TEMPORARY, UNLOGGED and TABLE are accepted in this order but not recorded; the node keeps
      // just the name after them.
      p.match_token(TT::Temporary);
      p.match_text_seq({"UNLOGGED"});
      p.match_token(TT::Table);
      rows.expression = qualified_name(p);
    }
    return OptExpr(Expression::make<Kind::AnalyzeListChainedRows>(std::move(rows)));
  }
  return OptExpr();
}

// (key [= value], ...) after WITH or PROPERTIES; a key is a name or a string (the form the
// writers give PROPERTIES keys in WITH), an empty key is kept only after PROPERTIES.
Result<std::vector<Expression>> parse_analyze_properties(Parser& p, bool string_keys) {
  std::vector<Expression> items;
  do {
    OptExpr key;
    if (p.check(TT::String))
      key = build::string_literal(p.advance().text);
    else
      key = p.parse_identifier_like();
    // Leaving the loop here still runs the check for the closing parenthesis. WITH () therefore
    // gives no items, and a comma before the parenthesis is accepted.
    if (!key) {
      if (!string_keys) break;
      key = build::identifier_expr("");
    }
    ast::Property property{.this_ = key.take()};
    if (p.match_token(TT::Eq)) {
      TESSORAN_TRY(property.value, p.parse_primary());
    }
    items.push_back(Expression::make<Kind::Property>(std::move(property)));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return items;
}

// Looks ahead from the current token to the semicolon or the end without moving the cursor. It
// compares the text of each token whatever its role, so a table that is itself called histogram
// also sends the statement down the kept-as-text path.
bool unmodelled_clause_follows(const Parser& p) {
  for (std::size_t i = p.current; !p.past_end(i); ++i) {
    const Token& t = p.tokens[i];
    if (t.token_type == TT::Semicolon) return false;
    if (upper_equals(t.text, "VALIDATE") || upper_equals(t.text, "HISTOGRAM")) return true;
  }
  return false;
}

// After ANALYZE.
Result<Expression> parse_analyze(Parser& p) {
  ast::Analyze analyze;
  // ANALYZE with nothing after it is a complete statement and gives an empty node.
  if (p.at_end() || p.check(TT::Semicolon))
    return Expression::make<Kind::Analyze>(std::move(analyze));
  while (p.match_texts({"VERBOSE", "SKIP_LOCKED", "BUFFER_USAGE_LIMIT", "FULL", "SAMPLE"})) {
    std::string word = upper_text(p.previous().text);
    if (word == "BUFFER_USAGE_LIMIT") {
      OptExpr number = p.parse_number_literal();
      // Without a number the word is dropped and the loop goes on to the next option. With one,
      // the two are joined into a single option, such as "BUFFER_USAGE_LIMIT 256".
      if (!number) continue;
      const auto* lit = number->try_get<Kind::Literal>();
      word += " " + (lit ? lit->text : std::string());
    }
    analyze.options.push_back(build::identifier_expr(std::move(word)));
  }
  if (p.match_token(TT::Index) || p.match_token(TT::Table)) {
    analyze.kind = upper_text(p.previous().text);
    analyze.this_ = qualified_name(p);
  } else if (p.match_texts({"TABLES"})) {
    analyze.kind = "TABLES";
    if (p.match_token(TT::From) || p.match_token(TT::In)) {
      // The linking word becomes part of the kind: TABLES FROM db gives kind "TABLES FROM" and the
      // identifier db. After FROM or IN a name is required.
      analyze.kind = "TABLES " + upper_text(p.previous().text);
      TESSORAN_TRY(std::string name, p.expect_identifier());
      analyze.this_ = build::identifier_expr(std::move(name));
    }
  } else if (p.match_texts({"DATABASE", "CLUSTER"})) {
    analyze.kind = upper_text(p.previous().text);
    analyze.this_ = qualified_name(p);
  } else if (p.match_texts({"LOCAL", "NO_WRITE_TO_BINLOG"})) {
    // The word is kept as an option rather than as the kind, and TABLE after it is optional.
    analyze.options.push_back(build::identifier_expr(upper_text(p.previous().text)));
    if (p.match_token(TT::Table)) analyze.kind = "TABLE";
    analyze.this_ = qualified_name(p);
  } else {
    // A clause is tried before a name, so a leading COMPUTE is read as a clause and not as a
    // table. When a clause is found here, no object is read.
    TESSORAN_TRY(analyze.expression, parse_analyze_clause(p));
    if (!analyze.expression) analyze.this_ = qualified_name(p);
  }
  // A parenthesis is taken as a column list only when an object was read before it.
  if (analyze.this_ && p.match_token(TT::LParen)) {
    do {
      TESSORAN_TRY(std::string column, p.expect_identifier_or_keyword());
      analyze.columns.push_back(std::move(column));
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
  }
  analyze.partition = parse_partition_spec(p);
  // The two MODE forms come before the plain WITH test, because that test consumes the word and
  // the sequences could no longer match.
  if (p.match_text_seq({"WITH", "SYNC", "MODE"})) {
    analyze.mode = build::identifier_expr("WITH SYNC MODE");
  } else if (p.match_text_seq({"WITH", "ASYNC", "MODE"})) {
    analyze.mode = build::identifier_expr("WITH ASYNC MODE");
  } else if (p.match_token(TT::With) && p.match_token(TT::LParen)) {
    TESSORAN_TRY(analyze.properties, parse_analyze_properties(p, false));
  }
  // This is the place of the clause in ANALYZE TABLE t COMPUTE STATISTICS. It is skipped when a
  // clause already stood where the object would be, so a statement holds at most one.
  if (!analyze.expression) {
    TESSORAN_TRY(analyze.expression, parse_analyze_clause(p));
  }
  // PROPERTIES is read only if WITH gave no items, since both fill the same list. The cursor then
  // skips the word and its parenthesis, as the reader starts inside it.
  if (analyze.properties.empty() && p.check_text("PROPERTIES") && p.check_next(TT::LParen)) {
    p.current += 2;
    TESSORAN_TRY(analyze.properties, parse_analyze_properties(p, true));
  }
  return Expression::make<Kind::Analyze>(std::move(analyze));
}

}  // namespace

Result<OptExpr> parse_analyze_statement(Parser& p) {
  if (!p.check(TT::Var) || !ascii_iequals(p.peek().text, "ANALYZE")) return OptExpr();
  p.advance();
  // The scan comes after the advance because parse_command_text builds its text from the word just
  // consumed.
  if (unmodelled_clause_follows(p)) return OptExpr(parse_command_text(p));
  TESSORAN_TRY(Expression analyze, parse_analyze(p));
  return OptExpr(std::move(analyze));
}

}  // namespace tessoran
