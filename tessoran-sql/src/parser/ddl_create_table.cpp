// The body of CREATE TABLE (and CREATE DICTIONARY): the prelude, the choice among the forms
// (element list, AS query, LIKE, CLONE/COPY, storage clauses, bare options, ...) and the
// trailing clauses of the element-list form in their fixed order.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/props.h"
#include "ast/query.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::CreateTable;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;
using D = DialectType;

namespace {

// Teradata accepts bare options for a table with a modifier of any spelling, while the other
// dialects need one of the listed words. A table without a modifier never qualifies. The answer
// steers parse_create_table twice: towards parse_bare_options when no `(` follows, and as the
// bare_options flag of parse_element_list_form.
bool is_bare_option_kind(const Parser& p, const std::optional<std::string>& modifier) {
  if (!modifier) return false;
  if (p.is_dialect(D::Teradata)) return true;
  for (std::string_view kind :
       {"HYBRID", "DYNAMIC", "ICEBERG", "EXTERNAL", "UNLOGGED", "DICTIONARY"})
    if (*modifier == kind) return true;
  return false;
}

// A parenthesised query after AS (or in place of the column list), unwrapped as far as no part
// of it is lost. Returns the query and whether it stays marked as parenthesised.
Result<std::pair<Expression, bool>> parse_parenthesized_query(Parser& p) {
  // parse_primary consumes the parentheses and the query together; what remains is to look at the
  // node it built and peel off the wrapper.
  TESSORAN_TRY(Expression query, p.parse_primary());
  // A set operation comes back as its own node with no wrapper to remove, so it is reported as not
  // parenthesised. Callers that set as_select_parenthesized to true themselves ignore this flag.
  if (query.is(Kind::Union) || query.is(Kind::Intersect) || query.is(Kind::Except))
    return std::pair{std::move(query), false};
  if (auto* paren = query.try_get<Kind::Paren>()) return std::pair{std::move(paren->this_), true};
  if (auto* subquery = query.try_get<Kind::Subquery>()) {
    // ORDER BY, LIMIT and OFFSET held by the Subquery node belong to the wrapper, not to the query
    // inside. Taking only this_ would drop them, so such a node is returned whole by the last
    // return.
    if (!subquery->order_by && !subquery->limit && !subquery->offset)
      return std::pair{std::move(subquery->this_), true};
  }
  return std::pair{std::move(query), true};
}

// A string value of an option kept as text: quoted again, a quote inside doubled.
std::string option_string(std::string_view text) {
  // The result carries its own delimiters, so it can be stored beside unquoted words and still be
  // told apart as a string: it's becomes 'it''s'.
  std::string out = "'";
  for (char c : text) {
    // This adds the extra quote; the next statement adds the character itself, so a quote is
    // written twice and other characters once.
    if (c == '\'') out += c;
    out += c;
  }
  return out + "'";
}

// key [=] value pairs written bare after the name of a table of a bare-option kind.
std::vector<std::pair<std::string, std::string>> parse_bare_options(Parser& p) {
  // Reads pairs until the end of input, a semicolon, AS, `(`, or a token that cannot be a key. The
  // caller then looks for AS, which is why AS is left unread.
  std::vector<std::pair<std::string, std::string>> pairs;
  auto value_token = [&p] {
    return p.is_identifier_token() || (!p.at_end() && p.check_safe_keyword());
  };
  while (!p.at_end()) {
    // Tested before value_token, so that AS is not taken for a key even if it counts as a safe
    // keyword.
    if (p.check(T::Semicolon) || p.check(T::As) || p.check(T::LParen)) break;
    if (!value_token()) break;
    std::string key = p.advance().text;
    if (p.match_token(T::Eq)) {
      if (p.check(T::String)) {
        // Strings go through option_string to regain their quotes, whereas words are stored just
        // as the token spells them. Both end up as plain text in the same list.
        pairs.emplace_back(std::move(key), option_string(p.advance().text));
      } else if (value_token()) {
        pairs.emplace_back(std::move(key), p.advance().text);
      } else {
        break;
      }
    } else if (value_token()) {
      pairs.emplace_back(std::move(key), p.advance().text);
    }
  }
  return pairs;
}

// @stage/path/ as written; a slash before the next option's key ends the path.
template <class IsKey>
std::string parse_stage_path(Parser& p, const IsKey& is_key) {
  // The stage may arrive as a separate `@` token followed by a word, or as one Var token that
  // already starts with `@`. Only the first case needs the following word joined on.
  bool at_sign = p.check(T::DAt);
  std::string path = p.advance().text;
  auto word = [&p] { return p.is_identifier_token() || (!p.at_end() && p.check_safe_keyword()); };
  if (at_sign && word()) path += p.advance().text;
  // Each round adds one slash and, if present, the segment after it. From the tokens `@stage`,
  // `/`, `path`, `/` the path grows as `@stage`, `@stage/path`, `@stage/path/`.
  while (p.check(T::Slash)) {
    p.advance();
    path += "/";
    // Without this test the key of the next option would be read as a path segment: in `@s/p/
    // AUTO_REFRESH = TRUE` the path must end at `@s/p/`.
    if (is_key()) break;
    if (word()) path += p.advance().text;
  }
  return path;
}

// key [=] value pairs with the keys bare-option tables may carry after their column list; a key
// whose value cannot be read is left unread for the clauses that follow.
void parse_listed_options(Parser& p, bool after_cluster_by,
                          std::vector<std::pair<std::string, std::string>>& out) {
  // Only keys in this list, plus the few tested in `listed`, start an option here. Any other word
  // ends the loop and is left for the next clause reader, so adding a key takes that word away
  // from the clauses that follow.
  static constexpr std::string_view kKeys[] = {"TARGET_LAG",
                                               "CATALOG",
                                               "EXTERNAL_VOLUME",
                                               "BASE_LOCATION",
                                               "REFRESH_MODE",
                                               "INITIALIZE",
                                               "DATA_RETENTION_TIME_IN_DAYS",
                                               "LOCATION",
                                               "FILE_FORMAT",
                                               "AUTO_REFRESH",
                                               "REFRESH_ON_CREATE",
                                               "AWS_SNS_TOPIC",
                                               "INTEGRATION",
                                               "TABLE_FORMAT"};
  auto listed = [&p, after_cluster_by] {
    // Keys the tokenizer reads as keywords.
    if (p.check_text("WAREHOUSE") || p.check_text("PATTERN")) return true;
    if (!p.is_identifier_token()) return false;
    // The function runs twice in the element-list form. The earlier pass accepts PARTITION as a
    // key, and the pass after CLUSTER BY accepts PARTITION_TYPE instead.
    if (p.check_identifier_text(after_cluster_by ? "PARTITION_TYPE" : "PARTITION")) return true;
    for (std::string_view key : kKeys)
      if (p.check_identifier_text(key)) return true;
    return false;
  };
  auto word = [&p] {
    return p.is_identifier_token() || p.check_text("WAREHOUSE") ||
           (!p.at_end() && p.check_safe_keyword());
  };
  while (!p.at_end() && !p.check(T::Semicolon) && !p.check(T::As) && listed()) {
    // Remembered before the key is consumed so that the whole option can be given back when no
    // value follows.
    std::size_t saved = p.current;
    std::string key = p.advance().text;
    std::optional<std::string> value;
    if (p.match_token(T::Eq)) {
      if (p.check(T::LParen)) {
        // A parenthesised value is rebuilt from its tokens as one string, with a space before each
        // token except a closing parenthesis or the first token after an opening one.
        // `(TYPE=PARQUET)` grows as `(TYPE`, `(TYPE =`, `(TYPE = PARQUET`, `(TYPE = PARQUET)`.
        std::string text = "(";
        p.advance();
        int depth = 1;
        // Depth starts at 1 for the parenthesis already consumed. The closing one is still
        // appended in the round that brings depth to 0, so the text ends balanced unless the input
        // runs out first.
        while (!p.at_end() && depth > 0) {
          const Token& t = p.advance();
          if (t.token_type == T::LParen) ++depth;
          if (t.token_type == T::RParen) --depth;
          if (t.token_type != T::RParen && !text.ends_with(" ") && !text.ends_with("("))
            text += ' ';
          text += t.token_type == T::String ? option_string(t.text) : t.text;
        }
        value = std::move(text);
      } else if (p.check(T::DAt) || (p.check(T::Var) && p.peek().text.starts_with("@"))) {
        // `listed` is handed over as the key test, so the path stops at exactly the words this
        // loop would accept as its next key.
        value = parse_stage_path(p, listed);
      } else if (p.check(T::String)) {
        value = option_string(p.advance().text);
      } else if (word()) {
        value = p.advance().text;
      }
    } else if (word()) {
      value = p.advance().text;
    }
    // No value was found, for example LOCATION with neither `=` nor a word after it. The position
    // goes back to the key, so a later reader such as parse_hive_table_properties can still see
    // the clause. Pairs already collected are kept.
    if (!value) {
      p.current = saved;
      return;
    }
    out.emplace_back(std::move(key), std::move(*value));
  }
}

// Teradata options between the name and the column list: ", NO FALLBACK, DATABLOCKSIZE = n BYTES".
std::vector<std::string> parse_teradata_post_name_options(Parser& p) {
  // The caller has consumed the comma after the table name. Tokens are gathered in `pieces`, and
  // `finish` turns them into one string per option. The hard part is telling a parenthesis inside
  // an option from the one that opens the column list.
  std::vector<std::string> options;
  std::vector<std::pair<std::string, TokenType>> pieces;
  int depth = 0;
  bool seen_eq = false;
  // Joins the gathered tokens with single spaces, but none around `=` or a dot, none just inside
  // parentheses and none before `(` or a comma. DATABLOCKSIZE, =, 65536, BYTES gives
  // `DATABLOCKSIZE=65536 BYTES`. It also clears the state for the next option.
  auto finish = [&] {
    std::string text;
    TokenType previous = T::Comma;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      TokenType kind = pieces[i].second;
      bool no_space_before = kind == T::LParen || kind == T::RParen || kind == T::Comma ||
                             kind == T::Dot || kind == T::Eq;
      bool no_space_after = previous == T::LParen || previous == T::Dot || previous == T::Eq;
      if (i > 0 && !no_space_before && !no_space_after) text += ' ';
      text += pieces[i].first;
      previous = kind;
    }
    // Nothing is stored when no tokens were gathered, as between two commas in a row.
    if (!text.empty()) options.push_back(std::move(text));
    pieces.clear();
    seen_eq = false;
  };
  // Words that can complete the value of an option. They matter only when a `(` comes right after
  // them, where they mark it as the start of the column list.
  static constexpr std::string_view kEndWords[] = {"NO",      "OFF",       "NEVER",   "BYTES",
                                                   "ALWAYS",  "KBYTES",    "DEFAULT", "MINIMUM",
                                                   "MAXIMUM", "KILOBYTES", "PERCENT"};
  while (!p.at_end()) {
    if (p.check(T::LParen) && depth == 0) {
      // Before an `=` has been seen there is no value that could own the parenthesis, so it opens
      // the column list. After `NO FALLBACK`, for instance, the loop stops here.
      if (!seen_eq) break;
      if (!pieces.empty()) {
        // After an `=`, the last token decides. If it is a string, a number or an end word, the
        // value is complete and `(` starts the columns, as in `DATABLOCKSIZE = 65536 BYTES (a
        // INT)`. Otherwise, as directly after the `=`, the parenthesis belongs to the option.
        bool ends = pieces.back().second == T::String || pieces.back().second == T::Number;
        std::string last = upper_text(pieces.back().first);
        for (std::string_view w : kEndWords) ends = ends || last == w;
        if (ends) break;
      }
    }
    const Token& t = p.advance();
    if (t.token_type == T::LParen) ++depth;
    // Closing an option's own parentheses completes its value. Clearing seen_eq makes the next `(`
    // at depth 0 count as the column list.
    if (t.token_type == T::RParen && depth > 0 && --depth == 0) seen_eq = false;
    if (t.token_type == T::Eq && depth == 0) seen_eq = true;
    // Only a comma outside parentheses separates options; one inside is kept as part of the
    // option's text.
    if (t.token_type == T::Comma && depth == 0) {
      finish();
      continue;
    }
    std::string text = t.token_type == T::String             ? "'" + t.text + "'"
                       : t.token_type == T::QuotedIdentifier ? "\"" + t.text + "\""
                                                             : t.text;
    pieces.emplace_back(std::move(text), t.token_type);
  }
  // The last option has no comma after it, so it is stored here.
  finish();
  return options;
}

// Callers consume ON COMMIT first. Both words of PRESERVE ROWS and DELETE ROWS are checked before
// either is consumed, and anything else except DROP is an error, because ON COMMIT cannot stand
// alone.
Result<std::optional<ast::OnCommit>> parse_on_commit_tail(Parser& p) {
  if (p.check(T::Preserve) && p.check_next(T::Rows)) {
    p.advance();
    p.advance();
    return ast::OnCommit::PreserveRows;
  }
  if (p.check(T::Delete) && p.check_next(T::Rows)) {
    p.advance();
    p.advance();
    return ast::OnCommit::DeleteRows;
  }
  // ON COMMIT DROP: a PostgreSQL temporary table dropped at the end of the transaction.
  if (p.match_token(T::Drop)) return ast::OnCommit::Drop;
  return std::unexpected(SqlError::parse("Expected PRESERVE ROWS or DELETE ROWS after ON COMMIT"));
}

// Reads what follows ON, which the caller has consumed. A bare name becomes an Identifier, while
// `name(a, b)` becomes a Schema holding the name and its columns, so the node kind tells the two
// apart later.
Result<Expression> parse_on_property(Parser& p) {
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
  if (!p.match_token(T::LParen)) return Expression::make<Kind::Identifier>(std::move(name));
  std::vector<Expression> names;
  do {
    TESSORAN_TRY(ast::Identifier part, p.parse_identifier());
    names.push_back(Expression::make<Kind::Identifier>(std::move(part)));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return Expression::make<Kind::Schema>(
      ast::Schema{.this_ = Expression::make<Kind::Identifier>(std::move(name)),
                  .expressions = std::move(names)});
}

// Teradata [UNIQUE] [PRIMARY [AMP]] INDEX (names), NO PRIMARY INDEX, PARTITION BY, ON COMMIT after
// the column list.
Result<void> parse_teradata_trailing_loop(Parser& p, CreateTable& table) {
  // Clauses may come in any order and repeat, one per round. Index, NO PRIMARY INDEX and PARTITION
  // BY clauses go round again; ON COMMIT, or a token none of the branches knows, ends the loop.
  for (;;) {
    if (p.check(T::Comma)) {
      // A comma is consumed only when an index clause follows. Any other comma stays unread,
      // matches no branch below and so ends the loop. peek_at gives null when there is no next
      // token.
      const Token* next = p.peek_at(1);
      if (next != nullptr && (next->token_type == T::Index || next->token_type == T::PrimaryKey ||
                              next->token_type == T::No || next->token_type == T::Unique))
        p.advance();
    }
    ast::Index index;
    bool is_index = true;
    // The column list is optional: without a `(` this succeeds and leaves index.params empty. It
    // writes into the index declared for this round, so it must run before that index is moved
    // into the properties.
    auto names = [&p, &index]() -> Result<void> {
      if (!p.match_token(T::LParen)) return {};
      TESSORAN_TRY(std::vector<ast::Identifier> ids, p.parse_identifier_list());
      for (auto& id : ids) index.params.push_back(build::column(std::move(id)));
      return p.expect(T::RParen);
    };
    auto yes = [] { return build::boolean(true); };
    if (p.match_token(T::Unique)) {
      index.unique = true;
      if (p.match_token(T::PrimaryKey)) index.primary = yes();
      if (p.match_identifier("AMP")) index.amp = yes();
      p.match_token(T::Index);
      TESSORAN_TRY_VOID(names());
    } else if (p.match_token(T::PrimaryKey)) {
      index.primary = yes();
      if (p.match_identifier("AMP")) index.amp = yes();
      p.match_token(T::Index);
      TESSORAN_TRY_VOID(names());
    } else if (p.match_token(T::Index)) {
      TESSORAN_TRY_VOID(names());
    } else if (p.check(T::No) && p.check_next(T::PrimaryKey)) {
      p.current += 2;
      p.match_token(T::Index);
      // The absence of an index is kept as a plain Var property in its place among the other
      // clauses, not as an Index node.
      table.properties.push_back(
          Expression::make<Kind::Var>(ast::Var{.this_ = "NO PRIMARY INDEX"}));
      continue;
    } else {
      is_index = false;
    }
    if (is_index) {
      table.properties.push_back(Expression::make<Kind::Index>(std::move(index)));
      continue;
    }
    if (p.check(T::Partition) && p.check_next(T::By)) {
      p.advance();
      p.advance();
      TESSORAN_TRY(Expression value, p.parse_primary());
      table.properties.push_back(Expression::make<Kind::PartitionedByProperty>(
          ast::PartitionedByProperty{.this_ = std::move(value)}));
      continue;
    }
    if (p.check(T::On) && p.check_next(T::Commit)) {
      p.advance();
      p.advance();
      TESSORAN_TRY(table.on_commit, parse_on_commit_tail(p));
    }
    return {};
  }
}

// OPTIONS ( assignments ), or for doris and starrocks PROPERTIES ( ... ) when not empty.
Result<bool> parse_options_clause(Parser& p, CreateTable& table) {
  // Returns whether a clause was read, not whether anything was stored, so that a caller with two
  // possible places for it can tell if the second is still open.
  bool properties_word =
      p.is_dialect_any({D::Doris, D::StarRocks}) && p.check_identifier_text("PROPERTIES");
  if (!properties_word && !p.check_identifier_text("OPTIONS")) return false;
  p.advance();
  TESSORAN_TRY(std::vector<Expression> assignments, p.parse_wrapped_assignments());
  // An empty `PROPERTIES ()` is consumed but leaves no node, while an empty `OPTIONS ()` is kept
  // as an empty Properties node. Both return true.
  if (!properties_word || !assignments.empty())
    table.properties.push_back(
        Expression::make<Kind::Properties>(ast::Properties{.expressions = std::move(assignments)}));
  return true;
}

// Reads the parenthesised elements and then each trailing clause in a fixed order. A clause out of
// place is not searched for; it stays unread unless a later step accepts it.
Result<void> parse_element_list_form(Parser& p, CreateTable& table, bool bare_options) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  // Dynamic tables may list column names without types. Only the first element is examined: a word
  // directly followed by a comma or `)` has no type, so `(a, b)` takes this path and `(a INT, b
  // INT)` the ordinary one.
  bool dynamic_names = table.table_modifier == "DYNAMIC" && p.peek_at(1) != nullptr &&
                       (p.is_identifier_token() || p.check_safe_keyword()) &&
                       (p.check_next(T::Comma) || p.check_next(T::RParen));
  if (dynamic_names) {
    do {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_safe_keyword());
      table.columns.push_back(ast::ColumnDef{
          .name = std::move(name), .data_type = ast::DataType{ast::DataType::Custom{.name = ""}}});
    } while (p.match_token(T::Comma));
  } else {
    TESSORAN_TRY(auto elements, parse_table_elements(p));
    table.columns = std::move(elements.first);
    table.constraints = std::move(elements.second);
    // Records that `()` was written with nothing inside, which the two empty vectors alone would
    // not show.
    table.empty_element_list = table.columns.empty() && table.constraints.empty();
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));

  // Held in a local variable because table.properties is assigned as a whole further down; a
  // comment pushed now would be overwritten.
  std::optional<std::string> comment;
  if (p.check(T::Comment) && p.check_next(T::String)) {
    p.advance();
    comment = p.advance().text;
  }
  // Snowflake: [WITH] LOCATION = stage, among the bare options of an external table.
  if (bare_options && p.check(T::With) && p.check_next_identifier("LOCATION")) p.advance();
  if (p.check(T::With)) {
    // `WITH (SYSTEM_VERSIONING ...` is left unread here, so its WITH is still there for
    // parse_with_table_options near the end. The word is two tokens ahead, after WITH and `(`.
    bool versioning = p.check_next(T::LParen) && p.peek_at(2) != nullptr &&
                      upper_text(p.peek_at(2)->text) == "SYSTEM_VERSIONING";
    if (!versioning) {
      p.advance();
      TESSORAN_TRY(auto pairs, parse_with_option_pairs(p));
      // Appended rather than assigned, since parse_create_table may already have stored pairs from
      // a WITH before the column list.
      for (auto& pair : pairs) table.with_properties.push_back(std::move(pair));
    }
  }
  if (bare_options) parse_listed_options(p, false, table.with_properties);
  // Snowflake writes COPY GRANTS after the column list and its options.
  if (p.match_text_seq({"COPY", "GRANTS"})) table.copy_grants = true;
  // ClickHouse is left out because its ENGINE and related clauses belong to
  // parse_clickhouse_properties further down.
  if (!p.is_dialect(D::ClickHouse)) table.mysql_table_options = parse_mysql_table_options(p);
  if (p.match_token(T::Rollup)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    // Each rollup index has a name and an optional column list: `ROLLUP (r1 (a, b), r2)` gives r1
    // with two columns and r2 with none.
    ast::RollupProperty rollup;
    do {
      ast::RollupIndex index;
      TESSORAN_TRY(index.name, p.parse_identifier_or_keyword());
      if (p.match_token(T::LParen)) {
        do {
          TESSORAN_TRY(ast::Identifier column, p.parse_identifier_or_keyword());
          index.expressions.push_back(std::move(column));
        } while (p.match_token(T::Comma));
        TESSORAN_TRY_VOID(p.expect(T::RParen));
      }
      rollup.expressions.push_back(std::move(index));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    table.rollup = std::move(rollup);
  }
  // This replaces the whole list, so every step that appends to table.properties has to come after
  // it.
  TESSORAN_TRY(table.properties, parse_hive_table_properties(p));
  // A comment among the storage clauses (Spark: USING delta COMMENT 'x') joins the one read
  // after the column list, which is kept after them.
  std::stable_partition(table.properties.begin(), table.properties.end(),
                        [](const Expression& e) { return !e.is(Kind::SchemaCommentProperty); });
  // Teradata must skip this: its trailing loop looks for ON and COMMIT together, and an ON
  // consumed here would hide the clause from it. In other dialects, an ON without COMMIT names
  // where the table is placed.
  if (!p.is_dialect(D::Teradata) && p.match_token(T::On)) {
    if (p.match_token(T::Commit)) {
      TESSORAN_TRY(table.on_commit, parse_on_commit_tail(p));
    } else {
      TESSORAN_TRY(Expression on, parse_on_property(p));
      table.on_property = ast::OnProperty{.this_ = std::move(on)};
    }
  }
  if (comment) {
    table.properties.push_back(Expression::make<Kind::SchemaCommentProperty>(
        ast::SchemaCommentProperty{.this_ = build::string_literal(std::move(*comment))}));
  }
  if (p.match_token(T::Default) && p.match_token(T::Collate)) {
    TESSORAN_TRY(Expression collation, p.parse_primary());
    table.properties.push_back(Expression::make<Kind::CollateProperty>(
        ast::CollateProperty{.this_ = std::move(collation), .default_ = build::boolean(true)}));
  }
  // The result is remembered because OPTIONS may also stand after PARTITION BY and CLUSTER BY; the
  // second attempt is made only if this one read nothing.
  TESSORAN_TRY(bool options_read, parse_options_clause(p, table));
  TESSORAN_TRY_VOID(parse_distribution_attributes(p, table.properties, true));
  if (p.is_dialect(D::Teradata)) TESSORAN_TRY_VOID(parse_teradata_trailing_loop(p, table));
  if (p.is_dialect(D::ClickHouse)) {
    // ClickHouse clauses may stand on either side of the query. Those after AS are added to the
    // same list by the second call below.
    TESSORAN_TRY_VOID(parse_clickhouse_properties(p, table.properties));
    if (p.match_identifier("EMPTY"))
      table.properties.push_back(Expression::make<Kind::Var>(ast::Var{.this_ = "EMPTY"}));
  }
  if (p.match_token(T::As)) {
    TESSORAN_TRY(table.as_select, p.parse_statement());
    if (p.is_dialect(D::ClickHouse))
      TESSORAN_TRY_VOID(parse_clickhouse_properties(p, table.properties));
  }
  // Teradata is excluded since its trailing loop has already handled PARTITION BY, storing a
  // PartitionedByProperty. Elsewhere the clause may arrive as a single PartitionBy token or as
  // PARTITION and BY, and both lead to the same reader.
  if (!p.is_dialect(D::Teradata)) {
    bool partition = p.match_token(T::PartitionBy);
    if (!partition && p.check(T::Partition) && p.check_next(T::By)) {
      p.advance();
      p.advance();
      partition = true;
    }
    if (partition) {
      TESSORAN_TRY(Expression value, parse_partition_by_text(p));
      table.properties.push_back(std::move(value));
    }
  }
  if (p.check(T::Cluster) && p.check_next(T::By)) {
    p.advance();
    p.advance();
    TESSORAN_TRY(Expression value, parse_cluster_by_text(p));
    table.properties.push_back(std::move(value));
  }
  // OPTIONS written after PARTITION BY / CLUSTER BY, the order the BigQuery documentation uses.
  if (!options_read) TESSORAN_TRY_VOID(parse_options_clause(p, table));
  // Second pass over the listed options, for those written after CLUSTER BY. It appends to the
  // same list as the first pass, so the pairs keep their written order.
  if (bare_options) parse_listed_options(p, true, table.with_properties);
  TESSORAN_TRY(table.post_table_properties, parse_with_table_options(p));
  // INHERITS is looked for last and needs at least one parent table, because the loop reads a name
  // before it tests for a comma.
  if (p.match_identifier("INHERITS")) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    do {
      TESSORAN_TRY(ast::TableRef parent, parse_table_name(p));
      table.inherits.push_back(std::move(parent));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  return {};
}

// Teradata: WITH [NO] DATA [AND [NO] STATISTICS] and the index clauses after a query.
Result<void> parse_teradata_query_options(Parser& p, CreateTable& table) {
  // Takes one clause per round until none matches, and consumes nothing if there is none. It is
  // called after an AS query in every dialect; only the PARTITION BY branch is limited to
  // Teradata.
  for (;;) {
    ast::TeradataIndex index;
    if (p.match_token(T::With)) {
      // The absence of NO means true. `WITH NO DATA AND STATISTICS` sets with_data to false and
      // with_statistics to true; without the AND part, with_statistics is not touched.
      table.with_data = !p.match_token(T::No);
      p.match_identifier("DATA");
      if (p.match_token(T::And)) {
        table.with_statistics = !p.match_token(T::No);
        p.match_identifier("STATISTICS");
      }
      continue;
    }
    // The branches only set the kind. The optional name and columns are read once below for all of
    // them, so `UNIQUE PRIMARY INDEX idx (a, b)` becomes UniquePrimary with name idx and columns a
    // and b.
    if (p.match_token(T::Index)) {
      index.kind = ast::TeradataIndexKind::Secondary;
    } else if (p.match_token(T::PrimaryKey)) {
      index.kind = p.match_identifier("AMP") ? ast::TeradataIndexKind::PrimaryAmp
                                             : ast::TeradataIndexKind::Primary;
      p.match_token(T::Index);
    } else if (p.match_token(T::Unique)) {
      index.kind = p.match_token(T::PrimaryKey) ? ast::TeradataIndexKind::UniquePrimary
                                                : ast::TeradataIndexKind::Unique;
      p.match_token(T::Index);
    } else if (p.is_dialect(D::Teradata) && p.check(T::Partition) && p.check_next(T::By)) {
      p.current += 2;
      TESSORAN_TRY(Expression value, p.parse_primary());
      table.properties.push_back(Expression::make<Kind::PartitionedByProperty>(
          ast::PartitionedByProperty{.this_ = std::move(value)}));
      continue;
    } else if (p.match_token(T::No)) {
      // NO PRIMARY INDEX has neither name nor columns, so it is stored at once and skips the
      // shared code below, which could otherwise take a following word as the index name.
      index.kind = ast::TeradataIndexKind::NoPrimary;
      p.match_token(T::PrimaryKey);
      p.match_token(T::Index);
      table.teradata_indexes.push_back(std::move(index));
      p.match_token(T::Comma);
      continue;
    } else {
      return {};
    }
    if (p.is_identifier_token()) index.name = p.advance().text;
    if (p.match_token(T::LParen)) {
      for (;;) {
        // Keywords are accepted as well as identifiers, so a column named like a keyword is still
        // recorded.
        if (p.is_identifier_token() || p.check_keyword()) index.columns.push_back(p.advance().text);
        if (!p.match_token(T::Comma)) break;
      }
      p.match_token(T::RParen);
    }
    table.teradata_indexes.push_back(std::move(index));
    // Commas between index clauses are optional.
    p.match_token(T::Comma);
  }
}

// BigQuery CREATE TABLE name PARTITION BY ... CLUSTER BY ... OPTIONS (...) AS query: the clauses
// of a table created from a query come before AS. They are kept as the element-list form keeps
// them.
Result<void> parse_query_form_storage(Parser& p, CreateTable& table) {
  // The clauses are each optional but are tried in this order only. The position is left on
  // whatever follows, normally AS, which parse_create_table handles.
  if (p.check(T::PartitionBy) || (p.check(T::Partition) && p.check_next(T::By))) {
    if (!p.match_token(T::PartitionBy)) p.current += 2;
    TESSORAN_TRY(Expression value, parse_partition_by_text(p));
    table.properties.push_back(std::move(value));
  }
  if (p.check(T::Cluster) && p.check_next(T::By)) {
    p.current += 2;
    TESSORAN_TRY(Expression value, parse_cluster_by_text(p));
    table.properties.push_back(std::move(value));
  }
  // Only an error matters here. Whether a clause was present is ignored, as there is no second
  // place to look for it in this form.
  if (auto options = parse_options_clause(p, table); !options)
    return std::unexpected(options.error());
  return {};
}

}  // namespace

// Reads the part common to all forms, then tests the forms one after another, each returning as
// soon as it is complete. The order of the tests matters because several forms begin with the same
// token; the element list is the fallback when no other form matched.
Result<Expression> parse_create_table(Parser& p, bool or_replace, bool temporary,
                                      ast::Comments leading_comments,
                                      std::optional<std::string> modifier) {
  // For a dictionary the keyword is consumed if it is next but is not demanded. Every other kind
  // requires TABLE at this point.
  bool dictionary = modifier == "DICTIONARY";
  if (dictionary) {
    p.match_token(T::Dictionary);
  } else {
    TESSORAN_TRY_VOID(p.expect(T::Table));
  }
  CreateTable table;
  table.or_replace = or_replace;
  table.temporary = temporary;
  table.leading_comments = std::move(leading_comments);
  table.table_modifier = modifier;
  table.if_not_exists = match_if_not_exists(p);
  bool bare_options = is_bare_option_kind(p, modifier);
  TESSORAN_TRY(table.name, parse_table_name(p));
  TESSORAN_TRY(table.on_cluster, parse_on_cluster(p));
  if (p.is_dialect(D::Teradata) && p.match_token(T::Comma))
    table.teradata_post_name_options = parse_teradata_post_name_options(p);
  // Moves the table into the resulting node, so nothing may use `table` afterwards; callers return
  // the result directly.
  auto done = [&table] { return Expression::make<Kind::CreateTable>(std::move(table)); };

  if (p.check(T::Partition) && p.check_next(T::Of)) {
    // ON CLUSTER and the options after the name are discarded for this form before its own reader
    // fills in the rest.
    table.on_cluster.reset();
    table.teradata_post_name_options.clear();
    TESSORAN_TRY_VOID(parse_partition_of_form(p, table));
    return done();
  }
  // SHALLOW is remembered for shallow_clone. DEEP is consumed but leaves no mark, so a deep clone
  // is stored like one with neither word.
  bool shallow = p.match_identifier("SHALLOW");
  if (!shallow) p.match_identifier("DEEP");
  // COPY followed by GRANTS is not a copy source but the COPY GRANTS option, which is read further
  // down.
  bool copy = p.check(T::Copy) && !p.check_next_identifier("GRANTS");
  if (copy || p.check_identifier_text("CLONE")) {
    p.advance();
    table.is_copy = copy;
    table.shallow_clone = shallow;
    TESSORAN_TRY(table.clone_source, parse_table_name(p));
    // An AT or BEFORE after the source selects the point in time to clone from. Its first word is
    // consumed here and passed on, so that the reader can build the complete text.
    if (p.check_identifier_text("AT") || p.check(T::Before)) {
      std::string word = p.advance().text;
      TESSORAN_TRY(table.clone_at_clause, parse_at_before_text(p, std::move(word)));
    }
    table.on_cluster.reset();
    return done();
  }
  // WITH TAG is left alone, because the tag form further down needs to see both words.
  if (p.check(T::With) && !p.check_next_identifier("TAG")) {
    p.advance();
    TESSORAN_TRY(table.with_properties, parse_with_option_pairs(p));
  }
  if (p.match_text_seq({"COPY", "GRANTS"})) table.copy_grants = true;
  // Must be tested before the storage clauses, which also start at a USING token and would
  // otherwise take this form.
  if (p.match_text_seq({"USING", "TEMPLATE"})) {
    TESSORAN_TRY(table.using_template, p.parse_primary());
    return done();
  }
  // Collected apart from table.properties. The AS branch stores them in post_table_properties once
  // the query has been read.
  std::vector<Expression> pending;
  TESSORAN_TRY_VOID(parse_distribution_attributes(p, pending, false));
  if (p.is_dialect(D::BigQuery)) TESSORAN_TRY_VOID(parse_query_form_storage(p, table));
  // ClickHouse: AS [db.]other takes another table's structure; the engine clauses may follow.
  if (p.is_dialect(D::ClickHouse) && p.check(T::As) && !p.check_next(T::Select) &&
      !p.check_next(T::With) && !p.check_next(T::LParen) &&
      (p.peek_at(2) == nullptr || p.peek_at(2)->token_type != T::LParen)) {
    // The lookahead has ruled out a query after AS, and also a name directly followed by `(`: `AS
    // other` arrives here, while `AS f(1)` goes on to the general AS branch.
    p.advance();
    TESSORAN_TRY(table.as_table, parse_table_name(p));
    TESSORAN_TRY_VOID(parse_clickhouse_properties(p, table.properties));
    return done();
  }
  // ON COMMIT of a table made from a query, before AS (Teradata writes it after the query).
  if (!p.is_dialect(D::Teradata) && p.check(T::On) && p.check_next(T::Commit)) {
    // Here ON COMMIT is accepted only in front of a query, so AS is required next. A table with a
    // column list reads its own ON COMMIT after the list.
    p.current += 2;
    TESSORAN_TRY(table.on_commit, parse_on_commit_tail(p));
    if (!p.check(T::As)) return std::unexpected(SqlError::parse("Expected AS after ON COMMIT"));
  }
  if (p.match_token(T::As)) {
    if (p.check(T::LParen)) {
      // The flag comes from parse_parenthesized_query, so a set operation is stored as not
      // parenthesised even though `(` was seen.
      TESSORAN_TRY(auto query, parse_parenthesized_query(p));
      table.as_select = std::move(query.first);
      table.as_select_parenthesized = query.second;
    } else if (p.check(T::With)) {
      TESSORAN_TRY(table.as_select, p.parse_statement());
    } else {
      TESSORAN_TRY(table.as_select, parse_select(p));
    }
    // These clauses follow the query, so they can be read only after it. ON COMMIT is tested after
    // them, which fixes its place as last in Teradata.
    TESSORAN_TRY_VOID(parse_teradata_query_options(p, table));
    if (p.is_dialect(D::Teradata) && p.check(T::On) && p.check_next(T::Commit)) {
      p.advance();
      p.advance();
      TESSORAN_TRY(table.on_commit, parse_on_commit_tail(p));
    }
    table.post_table_properties = std::move(pending);
    return done();
  }
  if (p.is_dialect(D::ClickHouse) && !p.check(T::LParen) &&
      (p.check_identifier_text("ENGINE") || p.check(T::Settings) || p.check(T::Sample) ||
       p.check(T::Order) || p.check(T::Comment))) {
    // Reached when ClickHouse has no column list and goes straight to an engine or storage clause.
    // The query after AS is optional, and further clauses may follow it.
    TESSORAN_TRY_VOID(parse_clickhouse_properties(p, table.properties));
    if (p.match_token(T::As)) {
      // The query is kept unwrapped and written back in parentheses.
      if (p.check(T::LParen)) {
        TESSORAN_TRY(auto query, parse_parenthesized_query(p));
        table.as_select = std::move(query.first);
      } else {
        TESSORAN_TRY(table.as_select, p.parse_statement());
      }
      table.as_select_parenthesized = true;
      TESSORAN_TRY_VOID(parse_clickhouse_properties(p, table.properties));
    }
    return done();
  }
  // Covers these kinds when no column list follows. With a `(` next they continue to the
  // element-list form, which reads their options after the columns.
  if (bare_options && (p.at_end() || !p.check(T::LParen))) {
    table.with_properties = parse_bare_options(p);
    if (p.match_token(T::As)) {
      TESSORAN_TRY(table.as_select, p.parse_statement());
    }
    return done();
  }
  if (p.match_token(T::Like)) {
    TESSORAN_TRY(ast::TableRef source, parse_table_name(p));
    // The source table is kept as a Like entry among the constraints, not in a field of its own,
    // so code looking for it must search there.
    table.constraints.push_back(
        ast::TableConstraint{ast::TableConstraint::Like{.source = std::move(source)}});
    return done();
  }
  // TAG may stand alone or after WITH. The earlier WITH step left WITH TAG unread for this test.
  bool tag = p.match_text("TAG");
  if (!tag && p.match_token(T::With)) tag = p.match_text("TAG");
  if (tag) {
    TESSORAN_TRY(std::vector<Expression> tags, parse_property_assignments(p));
    table.constraints.push_back(ast::TableConstraint{
        ast::TableConstraint::Tags{ast::Tags{.expressions = std::move(tags)}}});
    return done();
  }
  // Storage clauses directly after the name mean a table without a column list. COMMENT is tested
  // both as an identifier and as a keyword token, the latter only when a string follows.
  if (p.check_identifier_text("TBLPROPERTIES") || p.check_identifier_text("LOCATION") ||
      p.check_identifier_text("STORED") || p.check_identifier_text("CLUSTERED") ||
      p.check_identifier_text("PARTITIONED") || p.check_identifier_text("COMMENT") ||
      (p.check(T::Comment) && p.check_next(T::String)) || p.check(T::Row) || p.check(T::Using)) {
    TESSORAN_TRY(table.properties, parse_hive_table_properties(p));
    if (p.match_token(T::As)) {
      TESSORAN_TRY(table.as_select, p.parse_statement());
    }
    return done();
  }
  // A query in place of the column list, without AS. It has to be recognised before the element
  // list, which opens with the same `(`; the token after it decides.
  if (p.check(T::LParen) && (p.check_next(T::Select) || p.check_next(T::With))) {
    TESSORAN_TRY(auto query, parse_parenthesized_query(p));
    table.as_select = std::move(query.first);
    // Set to true regardless of the returned flag, so a set operation also counts as parenthesised
    // in this form.
    table.as_select_parenthesized = true;
    return done();
  }
  TESSORAN_TRY_VOID(parse_element_list_form(p, table, bare_options));
  return done();
}

// All three words are checked before the position moves. On a partial match nothing is consumed
// and the caller continues at IF.
bool match_if_not_exists(Parser& p) {
  if (!p.check(T::If) || !p.check_next(T::Not) || !p.check_at(2, T::Exists)) return false;
  p.current += 3;
  return true;
}

// Works like match_if_not_exists with two words: either both are consumed or neither is.
bool match_if_exists(Parser& p) {
  if (!p.check(T::If) || !p.check_next(T::Exists)) return false;
  p.current += 2;
  return true;
}

}  // namespace tessoran
