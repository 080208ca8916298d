// The clauses that close a query block: query-level sampling, row locks, FOR XML, named windows,
// and the SEARCH / CYCLE clause of a recursive WITH.
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/functions_common.h"
#include "parser/query.h"
#include "parser/query_internal.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using namespace query_detail;

namespace {

Expression identifier(std::string name) {
  return Expression::make<Kind::Identifier>(ast::Identifier{.name = std::move(name)});
}

// The token after the current one has kind `kind` or, when the tokenizer left it a plain word,
// the text `word`.
bool next_word_is(const Parser& p, TT kind, std::string_view word) {
  // The null test covers a word that ends the input. Otherwise the text is compared whatever the
  // token's kind, so one call handles both a keyword token and a plain word.
  const Token* next = p.peek_at(1);
  return next != nullptr && (next->token_type == kind || upper_equals(next->text, word));
}

// The optional ('text') after PATH, RAW and ROOT.
Result<OptExpr> parse_xml_option_argument(Parser& p) {
  // Without a parenthesis nothing is consumed and the option simply has no argument. The literal
  // is not read through a `Result`, so a malformed argument is reported by the `expect` of the
  // closing parenthesis.
  if (!p.match_token(TT::LParen)) return OptExpr{};
  OptExpr text = p.parse_string_literal();
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return text;
}

// Option words are matched whatever their token kind: TYPE, for one, is a keyword token.
Result<std::vector<Expression>> parse_for_xml(Parser& p) {
  // `parse_for_clause` has already checked both words, so the cursor steps over them untested.
  p.current += 2;  // FOR XML
  std::vector<Expression> options;
  // A word that is no known option ends the list without an error, so a bare FOR XML gives an
  // empty list. `parse_for_json` rejects the same case.
  do {
    std::string name;
    OptExpr argument;
    if (p.match_text("PATH")) {
      name = "PATH";
      TESSORAN_TRY(argument, parse_xml_option_argument(p));
    } else if (p.match_text("RAW")) {
      name = "RAW";
      TESSORAN_TRY(argument, parse_xml_option_argument(p));
    } else if (p.match_text("AUTO")) {
      name = "AUTO";
    } else if (p.match_text("EXPLICIT")) {
      name = "EXPLICIT";
    } else if (p.match_text("TYPE")) {
      name = "TYPE";
    } else if (p.match_text("BINARY")) {
      // A second word, when present, is folded into the name: BINARY BASE64 is one option with a
      // two-word name, not an option with an argument. ELEMENTS works the same way.
      name = p.match_text("BASE64") ? "BINARY BASE64" : "BINARY";
    } else if (p.match_text("ELEMENTS")) {
      name = p.match_text("XSINIL")   ? "ELEMENTS XSINIL"
             : p.match_text("ABSENT") ? "ELEMENTS ABSENT"
                                      : "ELEMENTS";
    } else if (p.match_text("ROOT")) {
      name = "ROOT";
      TESSORAN_TRY(argument, parse_xml_option_argument(p));
    } else {
      break;
    }
    options.push_back(Expression::make<Kind::QueryOption>(ast::QueryOption{
        .this_ = functions::var(std::move(name)), .expression = std::move(argument)}));
  } while (p.match_token(TT::Comma));
  return options;
}

// FOR JSON AUTO|PATH [, ROOT[('name')]] [, INCLUDE_NULL_VALUES] [, WITHOUT_ARRAY_WRAPPER].
Result<std::vector<Expression>> parse_for_json(Parser& p) {
  p.current += 2;  // FOR JSON
  std::vector<Expression> options;
  do {
    OptExpr argument;
    std::string name;
    // The name takes the spelling of this list rather than the token's text, and the search stops
    // at the first word that matches.
    for (std::string_view word :
         {"PATH", "AUTO", "ROOT", "INCLUDE_NULL_VALUES", "WITHOUT_ARRAY_WRAPPER"}) {
      if (p.match_text(word)) {
        name = word;
        break;
      }
    }
    // Each round must find an option, so this rejects both a bare FOR JSON and a comma with no
    // option after it.
    if (name.empty()) {
      return std::unexpected(
          SqlError::parse("Expected AUTO, PATH, ROOT, INCLUDE_NULL_VALUES or WITHOUT_ARRAY_WRAPPER "
                          "after FOR JSON"));
    }
    // Only ROOT takes a parenthesised name here; in FOR XML, PATH and RAW take one too.
    if (name == "ROOT") {
      TESSORAN_TRY(argument, parse_xml_option_argument(p));
    }
    options.push_back(Expression::make<Kind::QueryOption>(ast::QueryOption{
        .this_ = functions::var(std::move(name)), .expression = std::move(argument)}));
  } while (p.match_token(TT::Comma));
  return options;
}

}  // namespace

// Reads the clause in written order: opening keyword, method, bucket or size with its unit, then
// method and seed. Without an opening keyword it returns empty and leaves the cursor alone.
// `TABLESAMPLE BERNOULLI (10 PERCENT) REPEATABLE (5)` gives method Bernoulli, size 10,
// `is_percent` set and seed 5.
Result<std::optional<ast::Sample>> parse_query_sample(Parser& p) {
  ast::Sample sample;
  if (p.match_token(TT::TableSample)) {
  } else if (p.match_token(TT::Sample)) {
    // Teradata samples the query's result after WHERE, GROUP BY, HAVING and QUALIFY.
    if (p.is_dialect(DialectType::Teradata) && !p.check(TT::LParen))
      return parse_teradata_sample(p);
    sample.use_sample_keyword = true;
  } else if (p.match_pair(TT::Using, TT::Sample)) {
    sample.use_sample_keyword = true;
    sample.is_using_sample = true;
  } else {
    return std::nullopt;
  }
  // Remembers whether the text named a method. The unit after the size may choose a method only
  // when this is false, so `BERNOULLI (10 ROWS)` stays Bernoulli.
  bool method_written = true;
  if (p.match_token(TT::Row)) {
    sample.method = ast::SampleMethod::Row;
  } else if (p.match_token(TT::Bernoulli)) {
    sample.method = ast::SampleMethod::Bernoulli;
  } else if (p.match_token(TT::System)) {
    sample.method = ast::SampleMethod::System;
  } else if (p.match_token(TT::Block)) {
    sample.method = ast::SampleMethod::Block;
  } else if (p.match_identifier("RESERVOIR")) {
    sample.method = ast::SampleMethod::Reservoir;
  } else {
    method_written = false;
  }
  bool parenthesized = p.match_token(TT::LParen);
  // A method is written back only when one was read (USING SAMPLE always names its method):
  // `TABLESAMPLE (10 ROWS)` must not come back as `TABLESAMPLE ROW (10 ROWS)`.
  sample.explicit_method = method_written || sample.is_using_sample;
  // `BUCKET 1 OUT OF 4 ON x` gives numerator 1, denominator 4 and field x. OUT and OF are skipped
  // when present but not demanded. This form returns early, so no unit or seed is read after it.
  if (p.match_identifier("BUCKET")) {
    TESSORAN_TRY(Expression numerator, p.parse_primary());
    p.match_identifier("OUT");
    p.match_token(TT::Of);
    TESSORAN_TRY(sample.bucket_denominator, p.parse_primary());
    if (p.match_token(TT::On)) {
      TESSORAN_TRY(sample.bucket_field, p.parse_primary());
    }
    if (parenthesized) TESSORAN_TRY_VOID(p.expect(TT::RParen));
    sample.method = ast::SampleMethod::Bucket;
    // The numerator is also kept as the size. The clone has to come before the next line moves the
    // original away.
    sample.size = numerator.clone();
    sample.bucket_numerator = std::move(numerator);
    return sample;
  }
  TESSORAN_TRY(sample.size, p.parse_unary());
  // With no written method, `(10 PERCENT)` selects Percent and `(10 ROWS)` selects Row, while a
  // bare `(10)` leaves the record's default method in place.
  bool unit = false;
  if (p.match_token(TT::Percent)) {
    unit = true;
    sample.is_percent = true;
    if (!method_written) sample.method = ast::SampleMethod::Percent;
  } else if (p.match_token(TT::Rows)) {
    unit = true;
    if (!method_written) sample.method = ast::SampleMethod::Row;
  }
  sample.unit_after_size = unit;
  if (parenthesized) TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // USING SAMPLE names its method after the size when none came before it.
  auto default_using_method = [&] {
    if (method_written) return;
    // `USING SAMPLE 10` and `USING SAMPLE 10 ROWS` both become Reservoir, and `USING SAMPLE 10
    // PERCENT` becomes System. Row and Percent can only come from the unit here, because a written
    // method has already returned.
    if (!unit) {
      sample.method = ast::SampleMethod::Reservoir;
    } else if (sample.method == ast::SampleMethod::Row) {
      sample.method = ast::SampleMethod::Reservoir;
    } else if (sample.method == ast::SampleMethod::Percent) {
      sample.method = ast::SampleMethod::System;
    }
  };
  // In `USING SAMPLE 10 PERCENT (bernoulli, 42)` the parentheses hold the method and, after a
  // comma, the seed 42. Each method is tried as a plain identifier and as its keyword token. A
  // method named here replaces one read earlier.
  if (sample.is_using_sample && p.match_token(TT::LParen)) {
    if (p.match_identifier("BERNOULLI") || p.match_token(TT::Bernoulli)) {
      sample.method = ast::SampleMethod::Bernoulli;
      method_written = true;
    } else if (p.match_identifier("SYSTEM") || p.match_token(TT::System)) {
      sample.method = ast::SampleMethod::System;
      method_written = true;
    } else if (p.match_identifier("RESERVOIR")) {
      sample.method = ast::SampleMethod::Reservoir;
      method_written = true;
    }
    if (p.match_token(TT::Comma)) {
      TESSORAN_TRY(sample.seed, p.parse_expression());
    }
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    if (!method_written && unit) default_using_method();
  } else {
    if (p.check(TT::Repeatable) || p.check(TT::Seed)) {
      // `advance` returns the token it passes, so this one call consumes the keyword and records
      // whether SEED or REPEATABLE was written.
      sample.use_seed_keyword = p.advance().token_type == TT::Seed;
      TESSORAN_TRY_VOID(p.expect(TT::LParen));
      TESSORAN_TRY(sample.seed, p.parse_expression());
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
    }
    if (sample.is_using_sample) default_using_method();
  }
  sample.method_before_size = true;
  return sample;
}

// The words of these clauses are matched by text: several of them (KEY, NO, LOCK) may come
// as keyword tokens.
Result<void> parse_for_clause(Parser& p, ast::Select& select) {
  std::vector<ast::Lock>& locks = select.locks;
  // Each round reads one locking clause, so `FOR UPDATE OF a FOR SHARE OF b` adds two locks. FOR
  // XML and FOR JSON return at once, so no lock is read after them.
  for (;;) {
    // Two flags tell the strengths apart: FOR UPDATE sets `update`, FOR NO KEY UPDATE sets
    // `update` and `key`, FOR KEY SHARE sets `key` alone, and FOR SHARE sets neither.
    ast::Lock lock;
    if (p.match_pair(TT::For, TT::Update)) {
      lock.update = build::boolean(true);
    } else if (p.check(TT::For) && next_word_is(p, TT::Xml, "XML")) {
      TESSORAN_TRY(select.for_xml, parse_for_xml(p));
      return {};
    } else if (p.check(TT::For) && p.is_dialect_any({DialectType::TSql, DialectType::Fabric}) &&
               next_word_is(p, TT::Json, "JSON")) {
      TESSORAN_TRY(select.for_xml, parse_for_json(p));
      // XML and JSON options share the `for_xml` list, and this flag is what tells them apart.
      select.for_json = true;
      return {};
    } else if (p.check(TT::For) && next_word_is(p, TT::Var, "SHARE")) {
      p.current += 2;
    } else if (p.check_text("LOCK") && p.check_next(TT::In)) {
      // LOCK IN SHARE MODE ends up as the same record as FOR SHARE, with neither flag set.
      p.current += 2;
      if (p.match_text("SHARE")) p.match_text("MODE");
    } else if (p.check(TT::For) && next_word_is(p, TT::No, "NO")) {
      p.current += 2;
      if (!p.match_text("KEY") || !p.match_token(TT::Update)) break;
      lock.update = build::boolean(true);
      lock.key = build::boolean(true);
    } else if (p.check(TT::For) && next_word_is(p, TT::Key, "KEY")) {
      p.current += 2;
      if (!p.match_text("SHARE")) break;
      lock.key = build::boolean(true);
    } else {
      break;
    }
    if (p.match_token(TT::Of)) {
      do {
        TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
        lock.expressions.push_back(Expression::make<Kind::Table>(std::move(table)));
      } while (p.match_token(TT::Comma));
    }
    // `wait` has four states: true for NOWAIT, the given expression for WAIT n, false for SKIP
    // LOCKED, and empty when nothing was written. Code reading it must not treat empty as false.
    if (p.match_text("NOWAIT")) {
      lock.wait = build::boolean(true);
    } else if (p.match_text("WAIT")) {
      TESSORAN_TRY(lock.wait, p.parse_primary());
    } else if (p.match_text("SKIP")) {
      if (p.match_text("LOCKED")) lock.wait = build::boolean(false);
    }
    locks.push_back(std::move(lock));
  }
  return {};
}

Result<std::vector<ast::NamedWindow>> parse_named_window(Parser& p) {
  std::vector<ast::NamedWindow> windows;
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier());
    TESSORAN_TRY_VOID(p.expect(TT::As));
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    ast::Over spec;
    // A window built on an earlier one: WINDOW w2 AS (w1 ORDER BY b).
    if (p.check(TT::Identifier) || p.check(TT::Var) || p.check(TT::QuotedIdentifier)) {
      // A name counts as the base window only if the token after it may follow one, as in `(w1)`
      // or `(w1 ROWS ...)`. Otherwise the cursor stays where it is.
      const Token* next = p.peek_at(1);
      if (next != nullptr && (next->token_type == TT::RParen || next->token_type == TT::Partition ||
                              next->token_type == TT::Order || next->token_type == TT::Rows ||
                              next->token_type == TT::Range || next->token_type == TT::Groups)) {
        const Token& base = p.advance();
        spec.window_name = build::identifier(base.text, base.token_type == TT::QuotedIdentifier);
      }
    }
    // The parts are read in a fixed order: PARTITION BY, ORDER BY, frame. Each may be missing, and
    // one written out of order fails at the closing parenthesis.
    if (p.match_pair(TT::Partition, TT::By)) {
      TESSORAN_TRY(spec.partition_by, p.parse_expression_list());
    }
    if (p.match_pair(TT::Order, TT::By)) {
      TESSORAN_TRY(ast::OrderBy order, parse_order_by_list(p, false));
      spec.order_by = std::move(order.expressions);
    }
    TESSORAN_TRY(spec.frame, p.parse_window_frame());
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    windows.push_back(ast::NamedWindow{.name = ast::Identifier{.name = std::move(name)},
                                       .spec = std::move(spec)});
  } while (p.match_token(TT::Comma));
  return windows;
}

// `SEARCH DEPTH FIRST BY a, b SET ord` gives kind DEPTH, the tuple (a, b) and target ord. `CYCLE
// id SET looped USING path` gives kind CYCLE, the plain name id, target looped and `using_` path.
Result<OptExpr> parse_recursive_with_search(Parser& p) {
  std::string kind;
  if (p.match_text_seq({"SEARCH"})) {
    if (p.match_text_seq({"BREADTH"})) {
      kind = "BREADTH";
    } else if (p.match_text_seq({"DEPTH"})) {
      kind = "DEPTH";
    } else {
      return OptExpr{};
    }
    // FIRST and BY are accepted but not demanded; `kind` records only BREADTH or DEPTH.
    p.match_text_seq({"FIRST"});
    p.match_text_seq({"BY"});
  } else if (p.match_token(TT::Cycle)) {
    kind = "CYCLE";
  } else {
    return OptExpr{};
  }
  // One column is kept as a name, several as a tuple of names.
  std::vector<Expression> columns;
  do {
    TESSORAN_TRY(std::string column, p.expect_identifier());
    columns.push_back(identifier(std::move(column)));
  } while (p.match_token(TT::Comma));
  Expression by =
      columns.size() == 1
          ? std::move(columns.front())
          : Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(columns)});
  // Once the kind has been read the clause is committed, so a missing SET is an error and no
  // longer an empty result.
  if (!p.match_text_seq({"SET"})) return parse_error("Expected SET in CYCLE/SEARCH clause");
  TESSORAN_TRY(std::string target, p.expect_identifier());
  ast::RecursiveWithSearch search{
      .kind = std::move(kind), .this_ = std::move(by), .expression = identifier(std::move(target))};
  if (p.match_token(TT::Using)) {
    TESSORAN_TRY(std::string path, p.expect_identifier());
    search.using_ = identifier(std::move(path));
  }
  return OptExpr(Expression::make<Kind::RecursiveWithSearch>(std::move(search)));
}

}  // namespace tessoran
