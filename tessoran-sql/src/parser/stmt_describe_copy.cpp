// DESCRIBE / DESC / EXPLAIN, COPY with its file locations and option styles, and TRUNCATE.
#include <string>
#include <utility>
#include <vector>

#include "ast/dml.h"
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

// Keywords count as words here, since a stage or a path segment may happen to be spelled like one.
bool word_like(const Parser& p) { return p.is_identifier_token() || p.check_keyword(); }
// A stage can arrive as one Var token that already begins with "@", or as a separate DAt token
// followed by its name. Both forms have to be handled wherever a location may start.
bool is_stage_word(const Parser& p) { return p.check(TT::Var) && p.peek().text.starts_with("@"); }
bool at_location(const Parser& p) {
  return check_any(p, {TT::DAt, TT::String}) || is_stage_word(p);
}

Expression plain_column(std::string name, bool quoted = false) {
  return Expression::make<Kind::Column>(
      ast::Column{.name = build::identifier(std::move(name), quoted)});
}

Expression table_node(ast::TableRef t) { return Expression::make<Kind::Table>(std::move(t)); }

// A stage path is spread over several tokens, and this joins them into one string literal: @%t/a/b
// grows from "@" to "@%", "@%t", "@%t/a" and "@%t/a/b". A string, a quoted name or a plain word is
// a whole location by itself and returns at once, without reading any dots or slashes after it.
Result<Expression> parse_copy_location(Parser& p) {
  std::string text;
  if (p.match_token(TT::DAt)) {
    text = "@";
    if (p.match_token(TT::Tilde))
      text += "~";
    else if (p.match_token(TT::Mod) || p.match_token(TT::Percent))
      text += "%";
    // The name is optional, so @~ alone is a location.
    if (word_like(p)) text += p.advance().text;
  } else if (is_stage_word(p)) {
    text = p.advance().text;
  } else if (p.check(TT::String)) {
    return build::string_literal(p.advance().text);
  } else if (p.check(TT::QuotedIdentifier)) {
    return build::identifier_expr(p.advance().text, true);
  } else if (p.check(TT::Var) || p.check_keyword()) {
    return plain_column(p.advance().text);
  } else {
    return parse_error("Expected file location");
  }
  while (p.match_token(TT::Dot)) {
    text += ".";
    if (word_like(p)) text += p.advance().text;
  }
  while (p.match_token(TT::Slash)) {
    text += "/";
    // A word followed by "=" is the key of the next parameter, not a path segment. In @s/
    // FILE_FORMAT = (...) the path ends as "@s/" and FILE_FORMAT stays current.
    if (word_like(p) && !p.check_next(TT::Eq)) text += p.advance().text;
  }
  return build::string_literal(std::move(text));
}

// Entered after the opening parenthesis and consumes the closing one. An empty list gives an empty
// tuple, and a comma before the closing parenthesis is accepted.
Result<Expression> parse_primary_tuple(Parser& p) {
  std::vector<Expression> items;
  while (!p.at_end() && !p.check(TT::RParen)) {
    TESSORAN_TRY(Expression item, p.parse_primary());
    items.push_back(std::move(item));
    if (!p.match_token(TT::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(items)});
}

// Reads a single value. A plain word becomes a column node, which keeps it apart from a quoted
// string.
Result<Expression> parse_copy_parameter_value(Parser& p) {
  if (p.match_token(TT::LParen)) return parse_primary_tuple(p);
  if (p.check(TT::String)) return build::string_literal(p.advance().text);
  if (p.check(TT::Number)) return build::number_literal(p.advance().text);
  if (p.check(TT::QuotedIdentifier)) return plain_column(p.advance().text, true);
  if (p.check(TT::True) || p.check(TT::False)) {
    return Expression::make<Kind::Boolean>(
        ast::BooleanLiteral{.value = p.advance().token_type == TT::True});
  }
  if (p.check(TT::Var) || p.check_keyword()) {
    std::string name = p.advance().text;
    // At most two dots are followed, enough for a name of three parts. The parts are joined into
    // one column name, so a.b.c is stored as the single name "a.b.c" and not as a qualified
    // column.
    for (int part = 0; part < 2 && p.match_token(TT::Dot); ++part) {
      TESSORAN_TRY(std::string next, p.expect_identifier_or_keyword());
      name += "." + next;
    }
    return plain_column(std::move(name));
  }
  return parse_error("Expected value for COPY parameter");
}

// `key [= value]` items of FILE_FORMAT = (...) and the like; `upper_keys` for the "=" form.
Result<std::vector<Expression>> parse_copy_key_items(Parser& p, bool upper_keys) {
  // Entered after the opening parenthesis. With `upper_keys`, (type = csv) gives the key TYPE, and
  // a token that cannot be a name is an error at once. Without it, keys keep their case and may be
  // strings, and an unexpected token just ends the loop, leaving the error to the check for the
  // closing parenthesis.
  std::vector<Expression> items;
  for (;;) {
    Expression key;
    if (!upper_keys && p.check(TT::String)) {
      key = build::string_literal(p.advance().text);
    } else if (upper_keys && !p.check(TT::RParen) && !p.at_end()) {
      TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
      key = plain_column(upper_text(name));
    } else if (!upper_keys && (p.check(TT::Var) || word_like(p)) && !p.check(TT::RParen)) {
      key = plain_column(p.advance().text);
    } else {
      break;
    }
    if (p.match_token(TT::Eq)) {
      TESSORAN_TRY(Expression value, parse_copy_parameter_value(p));
      // A key with a value becomes an Eq node with the key on the left, a shape credentials_of
      // relies on; a key alone is stored as it is.
      items.push_back(build::binary(Kind::Eq, std::move(key), std::move(value)));
    } else {
      items.push_back(std::move(key));
    }
    // The comma is optional, so items parted by spaces and by commas read alike.
    p.match_token(TT::Comma);
  }
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  return items;
}

// Parameters that may stand alone. The list stops the word after such a flag from being taken as
// its value: in COMPUPDATE STATUPDATE each word is its own parameter. A literal is still accepted
// as a value, as in IGNOREHEADER 1, because that case is tested before the list is used.
constexpr std::string_view kCopyFlags[] = {
    "NOLOAD",        "ESCAPE",         "ROUNDEC",         "COMPUPDATE",
    "STATUPDATE",    "FILLRECORD",     "TRIMBLANKS",      "EMPTYASNULL",
    "BLANKSASNULL",  "REMOVEQUOTES",   "EXPLICIT_IDS",    "IGNOREHEADER",
    "ACCEPTANYDATE", "ACCEPTINVCHARS", "TRUNCATECOLUMNS", "IGNOREBLANKLINES"};

// The token after the name decides the form. A single value goes to `value`, key items and
// unpacked lists go to `values`, and a bare flag sets neither.
Result<ast::CopyParameter> parse_copy_parameter(Parser& p) {
  ast::CopyParameter param;
  TESSORAN_TRY(param.name, p.expect_identifier_or_keyword());
  // Matters only when the parenthesis follows the name directly: these names take key items,
  // others a plain tuple. After "=" the first token inside the parenthesis decides instead.
  const bool keyed = param.name == "CREDENTIAL" || param.name == "FILE_FORMAT" ||
                     param.name == "COPY_OPTIONS" || param.name == "FORMAT_OPTIONS";
  if (p.check(TT::LParen)) {
    p.advance();
    if (keyed) {
      TESSORAN_TRY(param.values, parse_copy_key_items(p, false));
    } else {
      TESSORAN_TRY(param.value, parse_primary_tuple(p));
    }
  } else if (check_any(p, {TT::RParen, TT::Comma, TT::Semicolon}) || p.at_end()) {
    // A bare flag.
  } else if (p.check(TT::LBrace)) {
    TESSORAN_TRY(param.value, p.parse_primary());
  } else if (p.match_token(TT::Eq)) {
    param.eq = true;
    if (!p.match_token(TT::LParen)) {
      // A number or string right after the parenthesis means a plain list, as in FILES = ('a',
      // 'b'); anything else is read as key items.
      TESSORAN_TRY(param.value, parse_copy_parameter_value(p));
    } else if (check_any(p, {TT::Number, TT::String})) {
      TESSORAN_TRY(Expression items, parse_primary_tuple(p));
      // The tuple is unpacked so that both parenthesised forms after "=" end up in `values`.
      param.values = std::move(items.get<Kind::Tuple>().expressions);
    } else {
      TESSORAN_TRY(param.values, parse_copy_key_items(p, true));
    }
  } else if (check_any(p, {TT::String, TT::Number, TT::True, TT::False})) {
    TESSORAN_TRY(param.value, parse_copy_parameter_value(p));
  } else {
    const std::string upper = upper_text(param.name);
    bool flag = false;
    for (std::string_view f : kCopyFlags) flag = flag || upper == f;
    // A word after a name that is not a listed flag is its value, as in FORMAT CSV.
    if (!flag && (p.check(TT::Var) || p.check_keyword())) {
      TESSORAN_TRY(param.value, parse_copy_parameter_value(p));
    }
  }
  return param;
}

// The target is a parenthesised expression, a file location, or a table with an optional column
// list.
Result<Expression> parse_copy_target(Parser& p) {
  if (p.check(TT::LParen)) return p.parse_primary();
  if (at_location(p)) return parse_copy_location(p);
  TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
  // A parenthesis that opens with SELECT is the source query and not a column list. It is left
  // unread, and parse_copy passes it on to parse_copy_files.
  if (!p.check(TT::LParen) || p.check_next(TT::Select)) return table_node(std::move(table));
  p.advance();
  std::vector<Expression> columns;
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    columns.push_back(plain_column(std::move(name)));
  } while (p.match_token(TT::Comma));
  TESSORAN_TRY_VOID(p.expect(TT::RParen));
  // With a column list the table is wrapped in a Schema node; without one it is a plain Table
  // node.
  return Expression::make<Kind::Schema>(
      ast::Schema{.this_ = table_node(std::move(table)), .expressions = std::move(columns)});
}

Result<void> parse_copy_files(Parser& p, ast::CopyStmt& copy) {
  // A query counts as the first file, so anything after it needs a comma to be read as another.
  if (p.check(TT::LParen) && p.check_next(TT::Select)) {
    TESSORAN_TRY(Expression query, p.parse_primary());
    copy.files.push_back(std::move(query));
  }
  while (!p.at_end() && !p.check(TT::Semicolon)) {
    // Only the first file may come without a comma. The first token that is not a comma after a
    // file ends the list and is left for the parameters.
    if (!copy.files.empty() && !p.match_token(TT::Comma)) break;
    const bool name_like = p.check(TT::Var) || p.check(TT::QuotedIdentifier);
    if (at_location(p)) {
      TESSORAN_TRY(Expression file, parse_copy_location(p));
      copy.files.push_back(std::move(file));
    } else if ((p.check(TT::Var) || p.check_keyword()) && p.check_next(TT::Eq)) {
      break;
    } else if (p.check(TT::With)) {
      // A single word such as STDIN is read as a location, while a name with a dot after it, such
      // as s.t, is read as a table.
      break;
    } else if (p.check_keyword() || (name_like && !p.check_next(TT::Dot))) {
      TESSORAN_TRY(Expression file, parse_copy_location(p));
      copy.files.push_back(std::move(file));
    } else if (name_like) {
      TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
      copy.files.push_back(table_node(std::move(table)));
    } else {
      break;
    }
  }
  return {};
}

// CREDENTIALS 'text' or CREDENTIALS (key = 'value' ...).
ast::Credentials credentials_of(const ast::CopyParameter& param) {
  ast::Credentials credentials;
  if (param.value && param.value->is(Kind::Literal)) {
    // The plain text form has no key, so it is stored under an empty one.
    credentials.credentials.emplace_back("", param.value->get<Kind::Literal>().text);
    return credentials;
  }
  for (const Expression& item : param.values) {
    // Only pairs of a column key and a string value are collected; other items are passed over. In
    // CREDENTIALS = (k = 'v') the pair is stored as K and v, because the key reader upper-cases
    // keys after "=".
    if (!item.is(Kind::Eq)) continue;
    const auto& eq = item.as<ast::BinaryOp>();
    const auto* key = eq.left.try_get<Kind::Column>();
    const auto* value = eq.right.try_get<Kind::Literal>();
    if (key && value && value->kind == ast::LiteralKind::String)
      credentials.credentials.emplace_back(key->name.name, value->text);
  }
  return credentials;
}

// Reads either one parenthesised list, which ends the parameters, or a run of loose ones up to the
// first token that is not a word. That token is left to the caller without an error.
Result<void> parse_copy_parameters(Parser& p, ast::CopyStmt& copy) {
  while (!p.at_end() && !p.check(TT::Semicolon)) {
    const bool with = p.match_token(TT::With);
    if (p.match_token(TT::LParen)) {
      while (!p.at_end() && !p.check(TT::RParen)) {
        TESSORAN_TRY(ast::CopyParameter param, parse_copy_parameter(p));
        copy.params.push_back(std::move(param));
        // Commas between parameters are optional here too; the loop runs until the closing
        // parenthesis or the end of input.
        p.match_token(TT::Comma);
      }
      TESSORAN_TRY_VOID(p.expect(TT::RParen));
      // Tells WITH (...) from a list in bare parentheses, which leaves this false.
      copy.with_wrapped = with;
      return {};
    }
    if (!p.check(TT::Var) && !p.check_keyword()) return {};
    TESSORAN_TRY(ast::CopyParameter param, parse_copy_parameter(p));
    // Among loose parameters, credentials in any letter case go to their own field and not into
    // the parameter list.
    if (ascii_iequals(param.name, "credentials")) {
      copy.credentials = credentials_of(param);
    } else {
      copy.params.push_back(std::move(param));
    }
  }
  return {};
}

}  // namespace

OptExpr parse_partition_spec(Parser& p) {
  if (!p.match_texts({"PARTITION", "SUBPARTITION"})) return OptExpr();
  ast::Partition partition{.subpartition = upper_equals(p.previous().text, "SUBPARTITION")};
  if (p.match_token(TT::LParen)) {
    for (;;) {
      // The position is kept so that a failed item can be undone: its tokens become current again
      // and its error is dropped.
      std::size_t start = p.current;
      auto item = p.parse_or();
      if (!item) {
        p.current = start;
        break;
      }
      partition.expressions.push_back(std::move(*item));
      if (!p.match_token(TT::Comma)) break;
    }
    // The closing parenthesis is taken if present but not required, in keeping with a reader that
    // returns no errors. PARTITION with no parenthesis at all gives a node with an empty list.
    p.match_token(TT::RParen);
  }
  return Expression::make<Kind::Partition>(std::move(partition));
}

Result<Expression> parse_describe(Parser& p) {
  // EXPLAIN is recognised as a plain word by its text, while DESC and DESCRIBE have token types of
  // their own.
  const bool explain = p.check(TT::Var) && ascii_iequals(p.peek().text, "EXPLAIN");
  if (!explain && !check_any(p, {TT::Desc, TT::Describe}))
    return parse_error("Expected DESCRIBE, DESC, or EXPLAIN");
  // Comments attached to the first word are saved as that word is consumed.
  ast::Describe describe{.leading_comments = p.tokens.comments(p.advance())};
  if (p.match_identifier("EXTENDED")) {
    describe.extended = true;
  } else if (p.match_identifier("FORMATTED")) {
    describe.formatted = true;
  } else if (p.match_identifier("ANALYZE")) {
    // With a dot after it, HISTORY is the first part of a name, as in DESCRIBE history.t, and is
    // left for the table name reader.
    describe.style = "ANALYZE";
  } else if (p.check_identifier_text("HISTORY") && !p.check_next(TT::Dot)) {
    p.advance();
    describe.style = "HISTORY";
  }
  if (p.match_identifier("SEMANTIC"))
    describe.kind = p.match_token(TT::View) ? "SEMANTIC VIEW" : "SEMANTIC";
  else if (p.match_token(TT::View))
    describe.kind = "VIEW";
  else if (p.match_token(TT::Table))
    describe.kind = "TABLE";
  else if (p.match_identifier("DATABASE"))
    describe.kind = "DATABASE";
  else if (p.match_identifier("SCHEMA"))
    describe.kind = "SCHEMA";
  else if (p.match_token(TT::Input))
    describe.kind = "INPUT";
  else if (p.match_token(TT::Output))
    describe.kind = "OUTPUT";
  // A statement after EXPLAIN (a query, or DML) is read whole; a name is the object described.
  if (check_any(p, {TT::Select, TT::With, TT::Insert, TT::Update, TT::Delete, TT::Merge, TT::From,
                    TT::Values}) ||
      p.check_pair(TT::LParen, TT::Select)) {
    // The statement is read by the general parser, so its errors become errors of the DESCRIBE.
    TESSORAN_TRY(describe.target, p.parse_statement());
  } else {
    TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
    describe.target = table_node(std::move(table));
  }
  if (p.check(TT::Partition)) {
    p.advance();
    TESSORAN_TRY_VOID(p.expect(TT::LParen));
    ast::Partition partition;
    do {
      std::size_t start = p.current;
      auto item = p.parse_logical_from(3);
      if (!item) {
        p.current = start;
        // In a do-while loop, continue goes to the condition and not to the top of the body. After
        // a failed item the rewound token must therefore be a comma; if not, the loop ends and the
        // expect below reports the error.
        continue;
      }
      partition.expressions.push_back(std::move(*item));
    } while (p.match_token(TT::Comma));
    TESSORAN_TRY_VOID(p.expect(TT::RParen));
    describe.partition = Expression::make<Kind::Partition>(std::move(partition));
  }
  while (!p.at_end() && !p.check(TT::Semicolon) &&
         (p.check(TT::Var) || p.check(TT::Type) || p.check_keyword())) {
    std::string key = p.advance().text;
    if (!p.match_token(TT::Eq)) break;
    // Whatever single token follows "=" serves as the value, and only its text is kept.
    describe.properties.emplace_back(std::move(key), p.advance().text);
  }
  return Expression::make<Kind::Describe>(std::move(describe));
}

// Reads the target, then the files, then the parameters. The order matters because
// parse_copy_files stops at the first word that can begin a parameter, and parse_copy_parameters
// carries on from there.
Result<Expression> parse_copy(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Copy));
  ast::CopyStmt copy;
  copy.is_into = p.match_token(TT::Into);
  TESSORAN_TRY(copy.this_, parse_copy_target(p));
  if (!p.at_end()) {
    const bool direction = p.check(TT::From) || p.check(TT::To);
    // True stands for FROM and false for TO; with neither word the field keeps its default.
    if (direction) copy.kind = p.advance().token_type == TT::From;
    // Files may also follow with no direction word when a parenthesis or a location is current,
    // which covers the source query that parse_copy_target left unread.
    if (direction || p.check(TT::LParen) || at_location(p)) {
      TESSORAN_TRY_VOID(parse_copy_files(p, copy));
    }
  }
  TESSORAN_TRY_VOID(parse_copy_parameters(p, copy));
  return Expression::make<Kind::Copy>(std::move(copy));
}

Result<Expression> parse_truncate(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(TT::Truncate));
  ast::Truncate truncate;
  if (p.match_token(TT::Database))
    truncate.target = ast::TruncateTarget::Database;
  else
    p.match_token(TT::Table);
  const bool only = p.match_token(TT::Only);
  TESSORAN_TRY(truncate.table, parse_table_name(p));
  // Set after the name is read, because that step assigns the whole table and would overwrite it.
  truncate.table.only = only;
  const bool starred = p.match_token(TT::Star);
  if (p.check(TT::On) && p.check_next(TT::Cluster)) {
    p.current += 2;
    TESSORAN_TRY(Expression cluster, p.parse_primary());
    truncate.on_cluster = ast::OnCluster{.this_ = std::move(cluster)};
  }
  // The star of the first table is recorded as an extra entry that repeats this table, so TRUNCATE
  // t *, u gives the extra tables t with a star and then u. Code that walks the list must not take
  // the first entry for a further table. Pushing it before the loop keeps it at the front.
  if (starred) truncate.extra_tables.push_back({.table = truncate.table, .star = true});
  while (p.match_token(TT::Comma)) {
    const bool extra_only = p.match_token(TT::Only);
    TESSORAN_TRY(ast::TableRef table, parse_table_name(p));
    table.only = extra_only;
    // The table name is fully read by now, so the star matched here belongs to this table.
    truncate.extra_tables.push_back({.table = std::move(table), .star = p.match_token(TT::Star)});
  }
  if (p.match_token(TT::Restart)) {
    // IDENTITY is consumed when present but not required, and CONTINUE below treats it the same
    // way.
    p.match_token(TT::Identity);
    truncate.identity = ast::TruncateIdentity::Restart;
  } else if (p.match_identifier("CONTINUE")) {
    p.match_token(TT::Identity);
    truncate.identity = ast::TruncateIdentity::Continue;
  }
  // CASCADE is looked for only when RESTRICT is absent, so at most one of the two flags is set.
  if (p.match_token(TT::Restrict))
    truncate.restrict = true;
  else
    truncate.cascade = p.match_token(TT::Cascade);
  truncate.partition = parse_partition_spec(p);
  return Expression::make<Kind::Truncate>(std::move(truncate));
}

}  // namespace tessoran
