// CREATE VIEW, INDEX, SCHEMA, DATABASE and SEQUENCE.
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/props.h"
#include "ast/util.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/expressions.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Reads CREATE VIEW, INDEX, SCHEMA, DATABASE and SEQUENCE statements into AST nodes. The entry
// points share the parser's cursor: each starts by expecting its object keyword, so the caller
// must stop in front of VIEW, INDEX and so on, and pass in whatever it read before that as
// arguments. Views, indexes and schemas take their clauses in one fixed order, while databases and
// sequences loop over options in any order. A failed read returns its error at once and drops the
// half-built node; a word that no clause claims is left under the cursor for the caller.
Result<std::vector<ast::ViewColumn>> parse_view_columns(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  // In other dialects a type after a column name is not read, so it fails at the closing
  // parenthesis below.
  const bool typed =
      p.is_dialect_any({DialectType::Hive, DialectType::Spark, DialectType::Databricks});
  std::vector<ast::ViewColumn> columns;
  do {
    ast::ViewColumn column;
    TESSORAN_TRY(std::string name, p.expect_identifier());
    column.name = build::identifier(std::move(name));
    // Spark types the columns of a view over a data source: (a INT, b STRING COMMENT 'x').
    if (typed && !p.check(T::Comma) && !p.check(T::RParen) && !p.check(T::Comment) &&
        !p.check_identifier_text("OPTIONS")) {
      TESSORAN_TRY(column.data_type, p.parse_column_data_type());
    }
    // OPTIONS is tested before COMMENT, so a column that has both must write them in that order.
    if (p.match_identifier("OPTIONS")) {
      TESSORAN_TRY(column.options, p.parse_wrapped_assignments());
    }
    if (p.match_token(T::Comment)) {
      TESSORAN_TRY(column.comment, p.expect_string());
    }
    columns.push_back(std::move(column));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return columns;
}

// After a materialized view's REFRESH: method [ON MANUAL | COMMIT | SCHEDULE [EVERY n unit]
// [STARTS 'time']], or StarRocks' [IMMEDIATE | DEFERRED] ASYNC [START ('time')]
// [EVERY (INTERVAL n unit)], which fills the same fields without ON.
Result<ast::RefreshTriggerProperty> parse_refresh_trigger(Parser& p) {
  // The method, kind and unit are stored upper-cased and are not checked against a list of known
  // words.
  ast::RefreshTriggerProperty refresh;
  TESSORAN_TRY(std::string method, p.expect_identifier_or_keyword());
  refresh.method = upper_text(method);
  // The second word is looked at before it is taken: IMMEDIATE ASYNC becomes the one method
  // "IMMEDIATE ASYNC", while IMMEDIATE followed by something else stays "IMMEDIATE" and leaves
  // that token unread.
  if ((refresh.method == "IMMEDIATE" || refresh.method == "DEFERRED") &&
      (p.check_text("ASYNC") || p.check_text("MANUAL")))
    refresh.method += " " + upper_text(p.advance().text);
  if (p.match_token(T::On)) {
    TESSORAN_TRY(std::string kind, p.expect_identifier_or_keyword());
    refresh.kind = upper_text(kind);
    // ON SCHEDULE EVERY 1 DAY gives kind "SCHEDULE", every 1 and unit "DAY".
    if (p.match_text("EVERY")) {
      TESSORAN_TRY(refresh.every, p.parse_primary());
      TESSORAN_TRY(std::string unit, p.expect_identifier_or_keyword());
      refresh.unit = upper_text(unit);
    }
    if (p.match_text("STARTS")) {
      TESSORAN_TRY(refresh.starts, p.parse_primary());
    }
    // Returning here keeps the parenthesized START and EVERY forms below for a trigger written
    // without ON.
    return refresh;
  }
  // Both tokens are checked before the cursor jumps over them, so a START without a parenthesis is
  // left untouched.
  if (p.check_text("START") && p.check_next(T::LParen)) {
    p.current += 2;
    TESSORAN_TRY(refresh.starts, p.parse_primary());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.check_text("EVERY") && p.check_next(T::LParen)) {
    p.current += 2;
    // INTERVAL is taken here so that the number and the unit are read separately, as in the ON
    // form: EVERY (INTERVAL 1 DAY) also gives every 1 and unit "DAY".
    TESSORAN_TRY_VOID(p.expect(T::Interval));
    TESSORAN_TRY(refresh.every, p.parse_primary());
    TESSORAN_TRY(std::string unit, p.expect_identifier_or_keyword());
    refresh.unit = upper_text(unit);
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  return refresh;
}

// AT | BEFORE ( ... ) of a clone; the keyword upper-cased.
Result<OptExpr> parse_at_before_clause(Parser& p) {
  // With neither keyword present the result is empty and nothing is consumed, so callers can try
  // this clause unconditionally.
  if (!p.check_identifier_text("AT") && !p.check(T::Before)) return OptExpr();
  std::string keyword = upper_text(p.advance().text);
  TESSORAN_TRY(Expression clause, parse_at_before_text(p, std::move(keyword)));
  return OptExpr(std::move(clause));
}

// A name that may be qualified (db.schema, schema.index); a qualified one is kept as its parts
// joined with ".", as DROP INDEX keeps it, a single part with its quoting.
Result<ast::Identifier> parse_possibly_dotted_name(Parser& p) {
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
  // The name is rebuilt on each dot: a.b.c is first "a", then "a.b", then "a.b.c", and ends as a
  // single identifier.
  while (p.match_token(T::Dot)) {
    TESSORAN_TRY(std::string part, p.expect_identifier());
    name = build::identifier(name.name + "." + part);
  }
  return name;
}

// A string and a name come back as the same plain text, so the options that use this do not record
// which of the two was written.
Result<std::string> parse_string_or_name(Parser& p) {
  if (p.check(T::String)) return p.advance().text;
  return p.expect_identifier();
}

}  // namespace

// Keeps the clause as text instead of a tree, with spacing made uniform from the tokens. The
// keyword must already be consumed and the cursor must be on the opening parenthesis; the matching
// closing one is consumed here.
Result<Expression> parse_at_before_text(Parser& p, std::string keyword) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::string text = keyword + " (";
  // Counts the open parentheses, the clause's own included, so that a nested call such as f(x)
  // does not end the clause at its inner parenthesis.
  int depth = 1;
  TokenType previous = T::LParen;
  while (!p.at_end()) {
    const Token& t = p.advance();
    // The outermost parenthesis is not appended here, because the return adds it; inner ones fall
    // through and are written like other tokens.
    if (t.token_type == T::RParen && depth == 1) break;
    if (t.token_type == T::RParen) --depth;
    if (t.token_type == T::LParen) ++depth;
    // Decides on a space before this token. OFFSET - 60 becomes "OFFSET -60": the dash gets a
    // space before it, but the number after a dash gets none. Nothing is put before a parenthesis
    // or comma, so f ( x ) becomes "f(x)".
    bool blank = !text.ends_with("(") && previous != T::LParen && previous != T::Dash &&
                 previous != T::Arrow && previous != T::Comma && t.token_type != T::LParen &&
                 t.token_type != T::RParen && t.token_type != T::Comma;
    if (blank) text += ' ';
    // The token's text comes without its quotes, so they are put back and inner quotes doubled:
    // the text it's is written as 'it''s'.
    if (t.token_type == T::String) {
      text += '\'';
      for (char c : t.text) text += c == '\'' ? std::string("''") : std::string(1, c);
      text += '\'';
    } else {
      text += t.text;
    }
    // The space after a comma or arrow is added here, which is why the test above skips the blank
    // when one of them came before; otherwise "a, b" would get two spaces.
    if (t.token_type == T::Comma || t.token_type == T::Arrow) text += ' ';
    previous = t.token_type;
  }
  return Expression::make<Kind::Raw>(ast::Raw{.sql = text + ")"});
}

// The minus sign is a token of its own, so it is taken first and applied to the number: - 5 gives
// -5.
Result<std::int64_t> parse_sequence_number(Parser& p) {
  bool negative = p.match_token(T::Dash);
  TESSORAN_TRY(std::int64_t value, p.expect_number());
  return negative ? -value : value;
}

// Reads the clauses between the name and the query, then the query and its trailing WITH options.
// The modifiers written before VIEW arrive in m, already parsed.
Result<Expression> parse_create_view(Parser& p, ViewModifiers m) {
  TESSORAN_TRY_VOID(p.expect(T::View));
  // The query starts as a placeholder; each successful return below has replaced it, with a Null
  // node where the view has no query.
  ast::CreateView view{.query = Expression()};
  view.or_replace = m.or_replace;
  view.materialized = m.materialized;
  view.temporary = m.temporary;
  view.secure = m.secure;
  view.algorithm = std::move(m.algorithm);
  view.definer = std::move(m.definer);
  view.security = m.security;
  view.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(view.name, parse_table_name(p));
  TESSORAN_TRY(view.on_cluster, parse_on_cluster(p));
  if (p.match_token(T::To)) {
    TESSORAN_TRY(view.to_table, parse_table_name(p));
  }
  view.copy_grants = p.match_text_seq({"COPY", "GRANTS"});
  if (p.check(T::LParen)) {
    TESSORAN_TRY(view.columns, parse_view_columns(p));
  }
  // COPY GRANTS may stand before or after the column list. The second place is tried only if the
  // first found nothing, since assigning again would turn true back into false.
  if (!view.copy_grants) view.copy_grants = p.match_text_seq({"COPY", "GRANTS"});
  // Stays true if the security mode came with the modifiers or was not given; the SECURITY clause
  // after the name clears it, which keeps the two spellings apart.
  view.security_sql_style = true;
  // A view over a data source (Spark: USING parquet OPTIONS (path '/x')) has no query.
  if (p.check(T::Using)) {
    // USING was only checked, not consumed, so the property reader still finds it under the
    // cursor.
    TESSORAN_TRY(view.table_properties, parse_hive_table_properties(p));
    view.query = Expression::make<Kind::Null>(ast::Null{});
    return Expression::make<Kind::CreateView>(std::move(view));
  }
  // A mode from the modifiers takes precedence: SECURITY is not looked for here when one is
  // already set.
  if (!view.security && p.match_identifier("SECURITY")) {
    view.security_sql_style = false;
    if (p.match_identifier("DEFINER")) {
      view.security = ast::SecurityMode::Definer;
    } else if (p.match_identifier("INVOKER")) {
      view.security = ast::SecurityMode::Invoker;
    } else if (p.match_identifier("NONE")) {
      view.security = ast::SecurityMode::None;
    }
  }
  if (p.match_token(T::Comment)) {
    // The equals sign is optional and not recorded, so COMMENT 'x' and COMMENT = 'x' give the same
    // node.
    p.match_token(T::Eq);
    TESSORAN_TRY(view.comment, p.expect_string());
  }
  if (p.match_identifier("TAG") && p.match_token(T::LParen)) {
    do {
      // A tag without = 'value' has the empty value.
      TESSORAN_TRY(std::string name, p.expect_identifier());
      std::string value;
      if (p.match_token(T::Eq)) {
        TESSORAN_TRY(value, p.expect_string());
      }
      // Tags are kept in written order, and a name given twice is stored twice.
      view.tags.emplace_back(std::move(name), std::move(value));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.match_identifier("OPTIONS")) {
    TESSORAN_TRY(view.options, p.parse_wrapped_assignments());
  }
  if (p.match_identifier("BUILD")) {
    TESSORAN_TRY(std::string build, p.expect_identifier_or_keyword());
    view.build = upper_text(build);
  }
  // REFRESH is consumed only for a materialized view; for a plain one it stays under the cursor.
  if (view.materialized && p.match_token(T::Refresh)) {
    TESSORAN_TRY(view.refresh, parse_refresh_trigger(p));
  }
  // AUTO REFRESH without YES or NO is accepted and leaves the field at its default.
  if (p.match_text_seq({"AUTO", "REFRESH"})) {
    if (p.match_text("YES")) {
      view.auto_refresh = true;
    } else if (p.match_text("NO")) {
      view.auto_refresh = false;
    }
  }
  if (view.materialized && p.is_dialect(DialectType::ClickHouse))
    TESSORAN_TRY_VOID(parse_clickhouse_properties(p, view.table_properties));
  // AS is consumed, but SELECT and WITH are only checked, because the query readers below need to
  // see them. A statement that has none of the three, such as CREATE VIEW v alone, is complete
  // with a Null query.
  if (!p.match_token(T::As) && !p.check(T::Select) && !p.check(T::With)) {
    view.query = Expression::make<Kind::Null>(ast::Null{});
    return Expression::make<Kind::CreateView>(std::move(view));
  }
  // LOCKING ROW FOR ACCESS gives mode "ROW" and access "ACCESS". LOCK, like DATABASE below, is
  // accepted both as a keyword token and as an identifier, since it can reach the parser as
  // either.
  if (p.match_token(T::Lock) || p.match_identifier("LOCKING")) {
    if (p.match_token(T::Row)) {
      view.locking_mode = "ROW";
    } else if (p.match_token(T::Table)) {
      view.locking_mode = "TABLE";
    } else if (p.match_token(T::Database) || p.match_identifier("DATABASE")) {
      view.locking_mode = "DATABASE";
    }
    if (p.match_token(T::For)) {
      for (std::string_view access : {"ACCESS", "READ", "WRITE"})
        if (p.match_identifier(access)) view.locking_access = std::string(access);
    }
  }
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(view.query, parse_select_or_query(p));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    // Remembers the parentheses, which the query node itself has no trace of here.
    view.query_parenthesized = true;
  } else if (p.check(T::With)) {
    // A leading WITH opens common table expressions, so the query goes through the statement
    // parser rather than straight to SELECT.
    TESSORAN_TRY(view.query, p.parse_statement());
  } else {
    TESSORAN_TRY(view.query, parse_select(p));
  }
  // WITH NO SCHEMA BINDING and WITH NO DATA share their first two words. The tests rely on
  // match_text_seq leaving the cursor in place unless the whole sequence matches, so that WITH NO
  // DATA still reaches the last one intact.
  view.no_schema_binding = p.match_text_seq({"WITH", "NO", "SCHEMA", "BINDING"});
  if (!view.no_schema_binding) {
    if (p.match_text_seq({"WITH", "DATA"})) {
      view.with_data = true;
    } else if (p.match_text_seq({"WITH", "NO", "DATA"})) {
      view.with_data = false;
    }
  }
  return Expression::make<Kind::CreateView>(std::move(view));
}

namespace {

// MySQL's options after an index's columns, each (word, value as written): KEY_BLOCK_SIZE [=] n,
// COMMENT 'text', VISIBLE, INVISIBLE, WITH PARSER name, [SECONDARY_]ENGINE_ATTRIBUTE [=] 'text',
// ALGORITHM [=] word, LOCK [=] word.
Result<std::vector<std::pair<std::string, std::string>>> parse_mysql_index_options(Parser& p) {
  std::vector<std::pair<std::string, std::string>> options;
  // A string keeps its quotes and a number or word stays bare, so the stored pair shows which form
  // was written.
  auto value = [&p]() -> Result<std::string> {
    if (p.check(T::String)) return "'" + p.advance().text + "'";
    if (p.check(T::Number) || p.is_identifier_token() || p.check_keyword()) return p.advance().text;
    return std::unexpected(SqlError::parse("Expected a value for the index option, got " +
                                           std::string(p.current_kind_name())));
  };
  // Options may come in any order and are stored as written, repeats included. The first token
  // that starts no option ends the loop and stays unread for the clauses that follow.
  for (;;) {
    if (p.match_identifier("VISIBLE") || p.match_identifier("INVISIBLE")) {
      // These flags have no value, so the second half of the pair is empty; the word is read back
      // from the token just matched.
      options.emplace_back(upper_text(p.previous().text), "");
    } else if (p.match_token(T::Comment)) {
      if (!p.check(T::String))
        return std::unexpected(SqlError::parse("Expected a string after COMMENT"));
      options.emplace_back("COMMENT", "'" + p.advance().text + "'");
    } else if (p.check(T::With) && p.check_next_identifier("PARSER")) {
      // WITH is taken only when PARSER follows, which leaves WITH ( ... ) for the option list that
      // parse_create_index reads later.
      p.current += 2;
      TESSORAN_TRY(std::string parser, value());
      options.emplace_back("WITH PARSER", std::move(parser));
    } else if (p.check_identifier_text("KEY_BLOCK_SIZE") || p.check_identifier_text("ALGORITHM") ||
               p.check_identifier_text("LOCK") || p.check_identifier_text("ENGINE_ATTRIBUTE") ||
               p.check_identifier_text("SECONDARY_ENGINE_ATTRIBUTE")) {
      std::string word = upper_text(p.advance().text);
      // KEY_BLOCK_SIZE = 8 and KEY_BLOCK_SIZE 8 both give the pair ("KEY_BLOCK_SIZE", "8").
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string text, value());
      options.emplace_back(std::move(word), std::move(text));
    } else {
      return options;
    }
  }
}

}  // namespace

// Reads the name, table, columns and trailing clauses in that order. The clustered text comes from
// the caller and also decides whether the column list may be left out.
Result<Expression> parse_create_index(Parser& p, bool unique,
                                      std::optional<std::string> clustered) {
  TESSORAN_TRY_VOID(p.expect(T::Index));
  ast::CreateIndex index{.unique = unique, .clustered = clustered};
  index.concurrently = p.match_identifier("CONCURRENTLY");
  index.if_not_exists = match_if_not_exists(p);
  // The name may be missing: in CREATE INDEX ON t (a) the cursor is already on ON, and the name
  // keeps its default.
  if (!(index.if_not_exists && p.check(T::On)) && !p.check(T::On)) {
    TESSORAN_TRY(index.name, parse_possibly_dotted_name(p));
  }
  // The index method: USING method after the table, or MySQL's before ON or after the columns.
  if (p.match_token(T::Using)) {
    TESSORAN_TRY(index.using_, p.expect_identifier());
  }
  TESSORAN_TRY_VOID(p.expect(T::On));
  TESSORAN_TRY(index.table, parse_table_name(p));
  // A method found before ON is kept; the later places are tried only while none has been read.
  if (!index.using_ && p.match_token(T::Using)) {
    TESSORAN_TRY(index.using_, p.expect_identifier());
  }
  if (p.match_token(T::LParen)) {
    do {
      // Marks the first token of this entry so that its source text can be rebuilt if the
      // expression cannot be rendered.
      std::size_t start = p.current;
      TESSORAN_TRY(Expression e, p.parse_expression());
      ast::IndexColumn column;
      // A plain name moves over with its quoting, and a column reference gives its name part.
      // Anything else is stored as text inside an identifier, because an index column has no field
      // here for an expression.
      if (auto* id = e.try_get<Kind::Identifier>()) {
        column.column = std::move(*id);
      } else if (auto* col = e.try_get<Kind::Column>()) {
        column.column = std::move(col->name);
      } else {
        // An expression the simple rendering does not cover (lower(x) reads as a node of its
        // own) is named by its text as written rather than by "?".
        std::string text = simple_expression_text(e);
        // A question mark is how the simple rendering shows a part it cannot write. An expression
        // that really contains one also takes this path, which gives its source text as well.
        if (text.find('?') != std::string::npos)
          text = join_token_texts_with_layout(p.tokens, start, p.current);
        column.column = build::identifier(std::move(text));
      }
      // A bare word after the expression is an operator class, possibly qualified: in name
      // public.gin_trgm_ops DESC it becomes "public.gin_trgm_ops". It is read before the
      // direction, so it cannot follow ASC or DESC.
      if (p.is_identifier_token()) {
        std::string opclass = p.advance().text;
        while (p.match_token(T::Dot)) {
          opclass += ".";
          if (p.is_identifier_token() || p.check_safe_keyword()) opclass += p.advance().text;
        }
        column.opclass = std::move(opclass);
      }
      // The two directions have separate flags, so an explicit ASC can be told from no direction
      // at all.
      if (p.match_token(T::Asc)) {
        column.asc = true;
      } else if (p.match_token(T::Desc)) {
        column.desc = true;
      }
      if (p.match_token(T::Nulls)) {
        if (p.match_token(T::First)) {
          column.nulls_first = true;
        } else if (p.match_token(T::Last)) {
          column.nulls_first = false;
        }
      }
      index.columns.push_back(std::move(column));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  } else if (!clustered || clustered->find("COLUMNSTORE") == std::string::npos) {
    // The parenthesis was already found to be absent, so this fails and reports it. An index
    // without a column list gets past this point only if its clustered text contains COLUMNSTORE.
    TESSORAN_TRY_VOID(p.expect(T::LParen));
  }
  if (!index.using_ && p.match_token(T::Using)) {
    TESSORAN_TRY(index.using_, p.expect_identifier());
  }
  // For other dialects these words are not consumed here, so VISIBLE, for example, stays unread.
  if (p.is_dialect_any({DialectType::MySql, DialectType::Doris, DialectType::StarRocks,
                        DialectType::SingleStore, DialectType::TiDb})) {
    TESSORAN_TRY(index.index_options, parse_mysql_index_options(p));
  }
  if (p.match_identifier("INCLUDE")) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    do {
      TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
      index.include_columns.push_back(std::move(name));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.check(T::With) && p.check_next(T::LParen)) {
    // Steps over WITH alone; the pair reader starts at the parenthesis.
    p.advance();
    TESSORAN_TRY(index.with_options, parse_with_option_pairs(p));
  }
  if (p.match_token(T::Where)) {
    TESSORAN_TRY(index.where_clause, p.parse_expression());
  }
  // A second ON, after the table's, names where the index is stored: a bare name, or a name with
  // columns in parentheses.
  if (p.match_token(T::On) && !p.at_end()) {
    std::string filegroup = p.advance().text;
    if (p.match_token(T::LParen)) {
      filegroup += "(";
      for (;;) {
        const Token& t = p.advance();
        // Quoted names are written in brackets whatever quotes the source used: ps("a", b) becomes
        // "ps([a], b)".
        filegroup += t.token_type == T::QuotedIdentifier ? "[" + t.text + "]" : t.text;
        if (!p.match_token(T::Comma)) break;
        filegroup += ", ";
      }
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      filegroup += ")";
    }
    index.on_filegroup = std::move(filegroup);
  }
  return Expression::make<Kind::CreateIndex>(std::move(index));
}

// Builds the schema node from a fixed run of optional clauses. The comments found before the
// statement are handed in by the caller and stored on the node.
Result<Expression> parse_create_schema(Parser& p, ast::Comments leading_comments) {
  TESSORAN_TRY_VOID(p.expect(T::Schema));
  ast::CreateSchema schema{.leading_comments = std::move(leading_comments)};
  schema.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(schema.name, parse_possibly_dotted_name(p));
  if (p.match_identifier("CLONE")) {
    TESSORAN_TRY(schema.clone_from, p.parse_identifier());
  }
  // Not tied to CLONE: the clause is read whenever AT or BEFORE comes next.
  TESSORAN_TRY(schema.at_clause, parse_at_before_clause(p));
  if (p.match_token(T::Authorization)) {
    TESSORAN_TRY(std::string owner, p.expect_identifier());
    schema.authorization = build::identifier(std::move(owner));
  }
  if (p.match_token(T::With)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    // At least one pair is needed, since an empty WITH () fails on its missing key. The node type
    // of the key records how it was written: a string literal for 'k' = 1, an identifier for k =
    // 1.
    for (;;) {
      Expression key;
      if (p.check(T::String)) {
        key = build::string_literal(p.advance().text);
      } else {
        TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
        key = build::identifier_expr(std::move(name));
      }
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(Expression value, p.parse_expression());
      schema.properties.push_back(Expression::make<Kind::Property>(
          ast::Property{.this_ = std::move(key), .value = std::move(value)}));
      if (!p.match_token(T::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.match_token(T::Default) && p.match_token(T::Collate)) {
    p.match_token(T::Eq);  // DEFAULT COLLATE [=] name, as MySQL writes it
    TESSORAN_TRY(Expression collation, p.parse_primary());
    // The collation joins the same list as the WITH properties, after them, and is marked as a
    // default.
    schema.properties.push_back(Expression::make<Kind::CollateProperty>(
        ast::CollateProperty{.this_ = std::move(collation), .default_ = build::boolean(true)}));
  }
  return Expression::make<Kind::CreateSchema>(std::move(schema));
}

// Reads the name and an optional clone source, then appends options to one list in the order
// written; a repeated option is stored again rather than replaced.
Result<Expression> parse_create_database(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::Database));
  ast::CreateDatabase database;
  database.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(std::string name, p.expect_identifier());
  database.name = build::identifier(std::move(name));
  if (p.match_identifier("CLONE")) {
    TESSORAN_TRY(std::string source, p.expect_identifier());
    database.clone_from = build::identifier(std::move(source));
  }
  TESSORAN_TRY(database.at_clause, parse_at_before_clause(p));
  using Option = ast::DatabaseOption;
  // PostgreSQL's WITH before the options and MySQL's DEFAULT before each say nothing more.
  p.match_token(T::With);
  while (!p.at_end() && !p.check(T::Semicolon)) {
    p.match_token(T::Default);
    if (p.match_identifier("OWNER")) {
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string owner, p.expect_identifier());
      database.options.push_back(Option{Option::Owner{build::identifier(std::move(owner))}});
    } else if (p.match_identifier("TEMPLATE")) {
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string source, p.expect_identifier());
      database.options.push_back(Option{Option::Template{build::identifier(std::move(source))}});
    } else if (p.match_identifier("ENCODING")) {
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string value, parse_string_or_name(p));
      database.options.push_back(Option{Option::Encoding{std::move(value)}});
    } else if (p.match_identifier("CHARACTER")) {
      // SET and the equals sign are both optional, so CHARACTER SET = utf8 and CHARACTER SET utf8
      // give the same option.
      p.match_token(T::Set);
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string value, parse_string_or_name(p));
      database.options.push_back(Option{Option::CharacterSet{std::move(value)}});
    } else if (p.match_token(T::Collate) || p.match_identifier("COLLATE")) {
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string value, parse_string_or_name(p));
      database.options.push_back(Option{Option::Collate{std::move(value)}});
    } else if (p.match_identifier("LOCATION")) {
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string value, parse_string_or_name(p));
      database.options.push_back(Option{Option::Location{std::move(value)}});
    } else {
      // An unknown word ends the options without an error here and is left for the caller.
      break;
    }
  }
  return Expression::make<Kind::CreateDatabase>(std::move(database));
}

// Each option fills its own field and also adds an entry to property_order, which keeps the
// written order that the fields cannot show. If an option is repeated, the field holds the last
// value while the order list has both entries: CACHE 5 CACHE 9 leaves cache at 9 and two Cache
// entries.
Result<Expression> parse_create_sequence(Parser& p, bool temporary) {
  using K = ast::SequencePropertyKind;
  TESSORAN_TRY_VOID(p.expect(T::Sequence));
  ast::CreateSequence sequence{.temporary = temporary};
  sequence.if_not_exists = match_if_not_exists(p);
  TESSORAN_TRY(sequence.name, parse_table_name(p));
  p.match_token(T::With);
  for (;;) {
    // Commas between options are optional and leave no trace in the node.
    p.match_token(T::Comma);
    if (p.at_end() || p.check(T::Semicolon)) break;
    if (p.match_token(T::Increment) || p.match_identifier("INCREMENT")) {
      // INCREMENT 2, INCREMENT BY 2 and INCREMENT = 2 all read the same; the number may be
      // negative for a descending sequence.
      p.match_token(T::By);
      p.match_token(T::Eq);
      TESSORAN_TRY(sequence.increment, parse_sequence_number(p));
      sequence.property_order.push_back(K::Increment);
    } else if (p.match_token(T::Minvalue)) {
      TESSORAN_TRY(std::int64_t value, parse_sequence_number(p));
      sequence.minvalue = ast::SequenceBound{ast::SequenceBound::Value{value}};
      sequence.property_order.push_back(K::Minvalue);
    } else if (p.check(T::No) && p.check_next(T::Minvalue)) {
      // NO is consumed only once the word after it is known. The NO CYCLE test further down takes
      // NO before it looks at the next token, so it has to stay below both of these branches.
      p.current += 2;
      // An explicit NO MINVALUE is stored as a None bound, which differs from never mentioning
      // MINVALUE, where the field stays unset.
      sequence.minvalue = ast::SequenceBound{ast::SequenceBound::None{}};
      sequence.property_order.push_back(K::Minvalue);
    } else if (p.check(T::No) && p.check_next(T::Maxvalue)) {
      p.current += 2;
      sequence.maxvalue = ast::SequenceBound{ast::SequenceBound::None{}};
      sequence.property_order.push_back(K::Maxvalue);
    } else if (p.match_token(T::Cache)) {
      TESSORAN_TRY(sequence.cache, parse_sequence_number(p));
      sequence.property_order.push_back(K::Cache);
    } else if (p.match_identifier("NOCACHE")) {
      // Drops the number of an earlier CACHE; the NoCache entry is what tells NOCACHE from no
      // cache option at all.
      sequence.cache.reset();
      sequence.property_order.push_back(K::NoCache);
    } else if (p.match_token(T::As)) {
      TESSORAN_TRY(sequence.data_type, p.parse_column_data_type());
      sequence.property_order.push_back(K::As);
    } else if (p.match_token(T::Start)) {
      p.match_token(T::With);
      p.match_token(T::Eq);
      TESSORAN_TRY(sequence.start, parse_sequence_number(p));
      sequence.property_order.push_back(K::Start);
    } else if (p.match_token(T::Maxvalue)) {
      TESSORAN_TRY(std::int64_t value, parse_sequence_number(p));
      sequence.maxvalue = ast::SequenceBound{ast::SequenceBound::Value{value}};
      sequence.property_order.push_back(K::Maxvalue);
    } else if (p.match_token(T::Cycle)) {
      sequence.cycle = true;
      sequence.property_order.push_back(K::Cycle);
    } else if (p.match_token(T::NoCycle) || (p.match_token(T::No) && p.match_token(T::Cycle))) {
      sequence.cycle = false;
      sequence.property_order.push_back(K::NoCycle);
    } else if (p.match_token(T::Owned)) {
      TESSORAN_TRY_VOID(p.expect(T::By));
      if (p.match_identifier("NONE")) {
        // OWNED BY NONE leaves the owner empty but is still entered in the order list, so an empty
        // owner together with an OwnedBy entry means NONE was written.
        sequence.owned_by.reset();
      } else {
        TESSORAN_TRY(sequence.owned_by, parse_table_name(p));
      }
      sequence.property_order.push_back(K::OwnedBy);
    } else if (p.match_token(T::Order)) {
      sequence.order = true;
      sequence.property_order.push_back(K::Order);
    } else if (p.match_identifier("NOORDER")) {
      sequence.order = false;
      sequence.property_order.push_back(K::NoOrder);
    } else if (p.match_token(T::Comment) || p.match_identifier("COMMENT")) {
      // The equals sign is required here, unlike in a view's COMMENT.
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(sequence.comment, p.expect_string());
      sequence.property_order.push_back(K::Comment);
    } else {
      break;
    }
  }
  return Expression::make<Kind::CreateSequence>(std::move(sequence));
}

}  // namespace tessoran
