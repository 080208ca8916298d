// Row-pattern matching: the MATCH_RECOGNIZE clause after a FROM item, and a measure on its own.
#include <algorithm>
#include <array>

#include "ast/from.h"
#include "generator/generator.h"

namespace tessoran {

using D = DialectType;

namespace {

// The dialects that read the clause; elsewhere the table keeps a comment in its place.
constexpr std::array kMatchRecognizeDialects = {D::Snowflake, D::Trino, D::Presto, D::Oracle};

std::string_view rows_keyword(ast::MatchRecognizeRows rows) {
  using R = ast::MatchRecognizeRows;
  switch (rows) {
    case R::OneRowPerMatch: return "ONE ROW PER MATCH";
    case R::AllRowsPerMatch: return "ALL ROWS PER MATCH";
    case R::AllRowsPerMatchShowEmptyMatches: return "ALL ROWS PER MATCH SHOW EMPTY MATCHES";
    case R::AllRowsPerMatchOmitEmptyMatches: return "ALL ROWS PER MATCH OMIT EMPTY MATCHES";
    case R::AllRowsPerMatchWithUnmatchedRows: return "ALL ROWS PER MATCH WITH UNMATCHED ROWS";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a new one; this return only serves a value without a case.
  return {};
}

// Every value except Final gives RUNNING. The callers differ in case handling: the full clause
// passes the word to write_keyword, the lone measure writes it directly.
std::string_view semantics_keyword(ast::MatchRecognizeSemantics s) {
  return s == ast::MatchRecognizeSemantics::Final ? "FINAL" : "RUNNING";
}

// Writes `items` after a clause keyword: one per line one level deeper when pretty, otherwise
// after a blank and separated by ", ".
template <class Item, class WriteItem>
Status write_clause_items(Generator& g, const std::vector<Item>& items, WriteItem write_item) {
  if (g.pretty()) ++g.indent_level;
  bool first = true;
  for (const Item& item : items) {
    if (g.pretty()) {
      // The comma goes out before the line break, so it ends the line of the previous item and the
      // last item has none.
      if (!first) g.write(',');
      g.write_newline();
      g.write_indent();
    } else {
      g.write(first ? " " : ", ");
    }
    first = false;
    TESSORAN_GEN_TRY(write_item(item));
  }
  if (g.pretty()) --g.indent_level;
  return {};
}

}  // namespace

// Writes the table first, then the clauses in the fixed order the grammar asks for: PARTITION BY,
// ORDER BY, MEASURES, rows, AFTER MATCH, PATTERN, DEFINE. An absent or empty list leaves out its
// keyword as well.
Status Generator::generate_match_recognize(const ast::MatchRecognize& m) {
  if (m.this_) TESSORAN_GEN_TRY(generate_expression(*m.this_));
  // Having no dialect counts as unsupported too. The result is still success: the table stays,
  // while the clause and its alias give way to the comment.
  if (!config.dialect || std::ranges::find(kMatchRecognizeDialects, *config.dialect) ==
                             kMatchRecognizeDialects.end()) {
    // Spaced as a comment kept on the table is written, so the text reads back to itself.
    if (m.this_) write_space();
    write("/* MATCH_RECOGNIZE not supported in this dialect */");
    return {};
  }
  if (pretty())
    write_newline();
  else
    write_space();
  write_keyword("MATCH_RECOGNIZE");
  write(" (");
  if (pretty()) ++indent_level;

  bool first_clause = true;
  // On one line the first clause follows the opening bracket directly and each later one gets a
  // blank before it, as in `(PARTITION BY a ORDER BY b`. The keyword is left without a blank after
  // it, so whoever writes the content must supply one.
  auto begin_clause = [&](std::string_view keyword) {
    if (pretty()) {
      write_newline();
      write_indent();
    } else if (!first_clause) {
      write_space();
    }
    first_clause = false;
    write_keyword(keyword);
  };

  if (m.partition_by && !m.partition_by->empty()) {
    begin_clause("PARTITION BY");
    // Needed here because generate_list takes the place of write_clause_items, which brings its
    // own blank or line break.
    write_space();
    TESSORAN_GEN_TRY(generate_list(*m.partition_by));
  }
  if (m.order_by && !m.order_by->empty()) {
    begin_clause("ORDER BY");
    TESSORAN_GEN_TRY(write_clause_items(
        *this, *m.order_by, [&](const ast::Ordered& o) { return generate_ordered(o); }));
  }
  if (m.measures && !m.measures->empty()) {
    begin_clause("MEASURES");
    TESSORAN_GEN_TRY(write_clause_items(*this, *m.measures,
                                        [&](const ast::MatchRecognizeMeasure& measure) -> Status {
                                          // A measure without a window_frame gets no prefix, which
                                          // leaves the choice of semantics to the target's
                                          // default.
                                          if (measure.window_frame) {
                                            write_keyword(semantics_keyword(*measure.window_frame));
                                            write_space();
                                          }
                                          return generate_expression(measure.this_);
                                        }));
  }
  if (m.rows) begin_clause(rows_keyword(*m.rows));
  // The last two forms carry a name, which goes through generate_identifier and so is quoted where
  // needed; the first two are complete as keywords.
  if (m.after) {
    using After = ast::MatchRecognizeAfter;
    if (m.after->is<After::PastLastRow>()) {
      begin_clause("AFTER MATCH SKIP PAST LAST ROW");
    } else if (m.after->is<After::ToNextRow>()) {
      begin_clause("AFTER MATCH SKIP TO NEXT ROW");
    } else if (const auto* to_first = m.after->if_<After::ToFirst>()) {
      begin_clause("AFTER MATCH SKIP TO FIRST");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(to_first->value));
    } else if (const auto* to_last = m.after->if_<After::ToLast>()) {
      begin_clause("AFTER MATCH SKIP TO LAST");
      write_space();
      TESSORAN_GEN_TRY(generate_identifier(to_last->value));
    }
  }
  // The pattern is held as text and copied unchanged: `A B+` gives `PATTERN (A B+)`. Its variable
  // names therefore skip the quoting that the names in DEFINE go through.
  if (m.pattern) {
    begin_clause("PATTERN");
    write(" (");
    write(*m.pattern);
    write(')');
  }
  if (m.define && !m.define->empty()) {
    begin_clause("DEFINE");
    TESSORAN_GEN_TRY(write_clause_items(
        *this, *m.define, [&](const std::pair<ast::Identifier, ast::Expression>& d) -> Status {
          TESSORAN_GEN_TRY(generate_identifier(d.first));
          write_keyword(" AS ");
          return generate_expression(d.second);
        }));
  }

  if (pretty()) {
    // Undoes the increment made after the opening bracket, so what follows the clause has its
    // former depth.
    --indent_level;
    write_newline();
  }
  write(')');
  if (m.alias) {
    write_space();
    // AS depends on the flag alone, not on the dialect, so both `) m` and `) AS m` can be written.
    if (m.alias_explicit_as) {
      write_keyword("AS");
      write_space();
    }
    TESSORAN_GEN_TRY(generate_identifier(*m.alias));
  }
  return {};
}

// Writes one measure without the surrounding clause and without checking whether the dialect reads
// MATCH_RECOGNIZE.
Status Generator::generate_match_recognize_measure(const ast::MatchRecognizeMeasure& m) {
  // Upper case whatever the keyword setting: the word is part of the measure's own text.
  if (m.window_frame) {
    write(semantics_keyword(*m.window_frame));
    write_space();
  }
  return generate_expression(m.this_);
}

}  // namespace tessoran
