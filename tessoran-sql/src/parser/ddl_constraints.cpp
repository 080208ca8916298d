// Table-level constraints, their trailing attributes, property assignment lists and the element
// list of CREATE TABLE.
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using ast::TableConstraint;
using T = TokenType;

namespace {

// Returns the keyword as fixed upper-case text, or nullopt with the cursor unmoved when neither
// word is there. PRIMARY KEY and UNIQUE both call it before reading a name, since otherwise
// CLUSTERED could itself be taken for the constraint's name.
ast::OptBox<std::string> parse_clustered_word(Parser& p) {
  if (p.match_identifier("CLUSTERED")) return "CLUSTERED";
  if (p.match_identifier("NONCLUSTERED")) return "NONCLUSTERED";
  return std::nullopt;
}

// Reads plain names only, for foreign key columns and INCLUDE lists. Key columns, which may carry
// a prefix length or a sort direction, go through parse_wrapped_index_columns instead.
Result<std::vector<ast::Identifier>> parse_wrapped_identifier_list(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  TESSORAN_TRY(std::vector<ast::Identifier> names, p.parse_identifier_list());
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return names;
}

// Both parentheses are consumed here because parse_index_column_names stops after the last column.
// That function wants a name on every turn, so an empty pair of parentheses is an error.
Result<std::vector<ast::Identifier>> parse_wrapped_index_columns(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  TESSORAN_TRY(std::vector<ast::Identifier> names, parse_index_column_names(p));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return names;
}

// Expects the cursor just past PRIMARY KEY. The order read is clustering word, optional name,
// column list, optional INCLUDE list, then trailing attributes. A name passed in came from
// CONSTRAINT; one found here did not.
Result<TableConstraint> parse_primary_key_constraint(Parser& p,
                                                     std::optional<ast::Identifier> name) {
  // Must be taken before the block below fills in the name: it records whether the name came with
  // the CONSTRAINT keyword, not whether there is a name at all.
  bool named = name.has_value();
  ast::OptBox<std::string> clustered = parse_clustered_word(p);
  if (!name) {
    if (p.is_identifier_token()) {
      TESSORAN_TRY(name, p.parse_identifier());
    } else if (p.is_dialect(DialectType::MySql) && p.check(T::String)) {
      name = build::identifier(p.advance().text, true);
    }
  }
  TableConstraint::PrimaryKey key{.name = std::move(name), .has_constraint_keyword = named};
  TESSORAN_TRY(key.columns, parse_wrapped_index_columns(p));
  if (p.match_identifier("INCLUDE")) {
    TESSORAN_TRY(key.include_columns, parse_wrapped_identifier_list(p));
  }
  key.modifiers = parse_constraint_attributes(p);
  // Has to follow the attribute reader, which returns a whole new ConstraintModifiers; assigning
  // that result later would wipe the clustering word read at the start.
  key.modifiers.clustered = std::move(clustered);
  return TableConstraint{std::move(key)};
}

// Expects the cursor just past UNIQUE and yields one of three shapes. UNIQUE email gives a Unique
// with a single column and no parentheses, UNIQUE (a, b) gives a Unique with columns_parenthesized
// set, and UNIQUE KEY uk (a, b) gives an Index of kind UNIQUE.
Result<TableConstraint> parse_unique_constraint(Parser& p, std::optional<ast::Identifier> name) {
  bool named = name.has_value();
  ast::OptBox<std::string> clustered = parse_clustered_word(p);
  bool key_word = false;
  // KEY is tried only when INDEX did not match, so key_word ends up true for UNIQUE KEY and false
  // for UNIQUE INDEX, while index_word is true for both.
  bool index_word = p.match_token(T::Index) || (key_word = p.match_token(T::Key));
  bool nulls_not_distinct = p.match_text_seq({"NULLS", "NOT", "DISTINCT"});
  // An identifier is a name only if a parenthesis follows it. In UNIQUE uk (a) the word uk is the
  // name; in UNIQUE email the word stays unread and becomes the column below.
  if (!name && p.is_identifier_token() && p.check_next(T::LParen)) {
    TESSORAN_TRY(name, p.parse_identifier());
  }
  // Form without parentheses: exactly one column. columns_parenthesized is left unset here, which
  // is what tells this form apart from UNIQUE (email).
  if (!p.check(T::LParen)) {
    TESSORAN_TRY(std::string column, p.expect_identifier());
    TableConstraint::Unique unique{.name = std::move(name),
                                   .columns = {build::identifier(std::move(column))},
                                   .has_constraint_keyword = named,
                                   .nulls_not_distinct = nulls_not_distinct};
    unique.modifiers = parse_constraint_attributes(p);
    unique.modifiers.clustered = std::move(clustered);
    return TableConstraint{std::move(unique)};
  }
  TESSORAN_TRY(std::vector<ast::Identifier> columns, parse_wrapped_index_columns(p));
  ast::ConstraintModifiers modifiers = parse_constraint_attributes(p);
  modifiers.clustered = std::move(clustered);
  // UNIQUE INDEX and UNIQUE KEY become an Index node, and use_key_keyword keeps which of the two
  // words was written.
  if (index_word) {
    return TableConstraint{TableConstraint::Index{.name = std::move(name),
                                                  .columns = std::move(columns),
                                                  .kind = "UNIQUE",
                                                  .modifiers = std::move(modifiers),
                                                  .use_key_keyword = key_word}};
  }
  return TableConstraint{TableConstraint::Unique{.name = std::move(name),
                                                 .columns = std::move(columns),
                                                 .columns_parenthesized = true,
                                                 .modifiers = std::move(modifiers),
                                                 .has_constraint_keyword = named,
                                                 .nulls_not_distinct = nulls_not_distinct}};
}

// Expects the cursor just past FOREIGN KEY. When REFERENCES follows, parse_references takes over;
// otherwise the ON UPDATE and ON DELETE actions are read here and stored on the key itself.
Result<TableConstraint> parse_foreign_key_constraint(Parser& p,
                                                     std::optional<ast::Identifier> name) {
  TableConstraint::ForeignKey key{.name = std::move(name)};
  TESSORAN_TRY(key.columns, parse_wrapped_identifier_list(p));
  if (p.match_token(T::References)) {
    TESSORAN_TRY(key.references, parse_references(p));
  } else {
    // The two actions may come in either order, and a repeated one replaces the earlier value.
    // Looking one token past ON before consuming anything matters, because ON can also begin an
    // attribute such as ON CONFLICT, which parse_constraint_attributes reads afterwards.
    while (p.check(T::On)) {
      if (p.check_next(T::Update)) {
        p.advance();
        p.advance();
        TESSORAN_TRY(key.on_update, parse_referential_action(p));
      } else if (p.check_next(T::Delete)) {
        p.advance();
        p.advance();
        TESSORAN_TRY(key.on_delete, parse_referential_action(p));
      } else {
        break;
      }
    }
  }
  key.modifiers = parse_constraint_attributes(p);
  return TableConstraint{std::move(key)};
}

// One EXCLUDE element's text up to WITH, with the spacing of the written form tidied.
std::string exclude_element_text(Parser& p) {
  std::vector<std::string> pieces;
  int depth = 0;
  while (!p.at_end()) {
    // Only a closing parenthesis or WITH outside nested parentheses ends the element, and it is
    // left unread for the caller. Inside a nested pair, as in f(a, b), commas and the closing
    // parenthesis belong to the text.
    if (depth == 0 && (p.check(T::RParen) || p.check(T::With))) break;
    const Token& t = p.advance();
    if (t.token_type == T::LParen) ++depth;
    if (t.token_type == T::RParen && depth > 0) --depth;
    // The token text of a string literal comes without its quotes, so they are put back.
    pieces.push_back(t.token_type == T::String ? "'" + t.text + "'" : t.text);
  }
  std::string text;
  for (const auto& piece : pieces) {
    if (!text.empty()) text += ' ';
    text += piece;
  }
  // Goes through the input once and copies it piece by piece. The search resumes after each hit,
  // so replaced text is not scanned again.
  auto replace_all = [](const std::string& in, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t hit = in.find(from); hit != std::string::npos; hit = in.find(from, at)) {
      out.append(in, at, hit - at).append(to);
      at = hit + from.size();
    }
    return out.append(in, at, std::string::npos);
  };
  // Pieces were joined with a space between every two tokens, and these passes remove the unwanted
  // ones. For example, "lower ( name , x )" becomes "lower( name , x )", then "lower( name , x)",
  // then "lower(name , x)", and finally "lower(name, x)". The space after a comma is kept.
  text = replace_all(text, " (", "(");
  text = replace_all(text, " )", ")");
  text = replace_all(text, "( ", "(");
  text = replace_all(text, " ,", ",");
  return text;
}

// Reads the clauses in a fixed order: USING method, elements, INCLUDE, WITH parameters, USING
// INDEX TABLESPACE, WHERE, attributes. Each optional clause is tested once at its place, so one
// written earlier or later than that is not picked up by its own branch.
Result<TableConstraint> parse_exclude_constraint(Parser& p, std::optional<ast::Identifier> name) {
  TableConstraint::Exclude exclude{.name = std::move(name)};
  if (p.match_token(T::Using)) {
    TESSORAN_TRY(exclude.using_, p.expect_identifier());
  }
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  // For (room WITH =, during WITH &&) the loop stores the pairs "room" with "=" and "during" with
  // "&&". The operator is taken as a single token, whatever its type.
  do {
    std::string expression = exclude_element_text(p);
    TESSORAN_TRY_VOID(p.expect(T::With));
    std::string op = p.advance().text;
    exclude.elements.push_back(
        ast::ExcludeElement{.expression = std::move(expression), .operator_ = std::move(op)});
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  if (p.match_identifier("INCLUDE")) {
    TESSORAN_TRY(exclude.include_columns, parse_wrapped_identifier_list(p));
  }
  // This WITH comes after the closing parenthesis of the elements and holds storage parameters,
  // not an operator. Once it has matched, at least one key = value pair is required, and each
  // value is the text of one token.
  if (p.match_token(T::With)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    for (;;) {
      TESSORAN_TRY(std::string key, p.expect_identifier());
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      std::string value = p.advance().text;
      exclude.with_params.emplace_back(std::move(key), std::move(value));
      if (!p.match_token(T::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  // USING followed by INDEX is matched as a pair, so a plain USING BTREE or USING HASH stays in
  // place for the attribute reader at the end.
  if (p.match_pair(T::Using, T::Index)) {
    if (p.match_identifier("TABLESPACE")) {
      TESSORAN_TRY(exclude.using_index_tablespace, p.expect_identifier());
    }
  }
  if (p.match_token(T::Where)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(exclude.where_clause, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  exclude.modifiers = parse_constraint_attributes(p);
  return TableConstraint{std::move(exclude)};
}

}  // namespace

// Chooses the reader from the leading keyword and consumes that keyword, so each reader starts
// just after it. The name is the one given after CONSTRAINT, or nullopt when the constraint was
// written without it. PRIMARY and FOREIGN count only when KEY follows; anything unrecognized ends
// in the parse error at the bottom.
Result<TableConstraint> parse_table_constraint(Parser& p, std::optional<ast::Identifier> name) {
  if (p.match_pair(T::PrimaryKey, T::Key)) {
    return parse_primary_key_constraint(p, std::move(name));
  }
  if (p.match_token(T::Unique)) return parse_unique_constraint(p, std::move(name));
  if (p.match_pair(T::ForeignKey, T::Key)) {
    return parse_foreign_key_constraint(p, std::move(name));
  }
  if (p.match_token(T::Exclude)) return parse_exclude_constraint(p, std::move(name));
  if (p.match_token(T::Check)) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(Expression condition, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    // The attributes are read inside the braces. Braced initializers are evaluated left to right,
    // and the closing parenthesis has already been consumed, so the cursor is at the right place.
    return TableConstraint{TableConstraint::Check{.name = std::move(name),
                                                  .expression = std::move(condition),
                                                  .modifiers = parse_constraint_attributes(p)}};
  }
  return std::unexpected(
      SqlError::parse("Expected PRIMARY KEY, UNIQUE, FOREIGN KEY, CHECK, or EXCLUDE"));
}

// Collects trailing attributes in whatever order they are written, until a token it does not
// recognize, which stays unread for the caller. It has no error result: with no attributes the
// default struct comes back, and when an attribute is repeated the later value replaces the
// earlier one. Every constraint and index reader that ends in attributes shares it.
ast::ConstraintModifiers parse_constraint_attributes(Parser& p) {
  ast::ConstraintModifiers m;
  for (;;) {
    if (p.match_token(T::Not)) {
      if (p.match_identifier("ENFORCED")) {
        m.enforced = false;
      } else if (p.match_identifier("DEFERRABLE")) {
        m.deferrable = false;
      } else if (p.match_identifier("VALID")) {
        m.not_valid = true;
      }
    } else if (p.match_identifier("ENFORCED")) {
      m.enforced = true;
    } else if (p.match_identifier("DEFERRABLE")) {
      m.deferrable = true;
    } else if (p.match_identifier("INITIALLY")) {
      if (p.match_identifier("DEFERRED")) {
        m.initially_deferred = true;
      } else if (p.match_identifier("IMMEDIATE")) {
        m.initially_deferred = false;
      }
    } else if (p.match_identifier("NORELY")) {
      m.norely = true;
    } else if (p.match_identifier("RELY")) {
      m.rely = true;
    } else if (p.match_token(T::Comment)) {
      if (p.check(T::String)) m.comment = p.advance().text;
    } else if (p.match_token(T::Using)) {
      if (p.match_identifier("BTREE")) {
        m.using_ = "BTREE";
      } else if (p.match_identifier("HASH")) {
        m.using_ = "HASH";
      }
    } else if (p.match_identifier("VISIBLE")) {
      m.visible = true;
    } else if (p.match_identifier("INVISIBLE")) {
      m.visible = false;
    } else if (p.match_identifier("ENGINE_ATTRIBUTE")) {
      // The equals sign is optional here and for KEY_BLOCK_SIZE below, so the match result is
      // deliberately not looked at.
      p.match_token(T::Eq);
      if (p.check(T::String)) m.engine_attribute = p.advance().text;
    } else if (p.match_identifier("KEY_BLOCK_SIZE")) {
      p.match_token(T::Eq);
      if (p.check(T::Number)) m.key_block_size = p.advance().text;
    } else if (p.check(T::On)) {
      std::size_t saved = p.current;
      p.advance();
      if (p.match_identifier("CONFLICT")) {
        if (p.match_token(T::Rollback)) {
          m.on_conflict = "ROLLBACK";
        } else if (p.match_identifier("ABORT")) {
          m.on_conflict = "ABORT";
        } else if (p.match_identifier("FAIL")) {
          m.on_conflict = "FAIL";
        } else if (p.match_token(T::Replace)) {
          m.on_conflict = "REPLACE";
        } else if (p.match_token(T::Ignore)) {
          m.on_conflict = "IGNORE";
        }
      } else if (p.is_identifier_token()) {
        // Must be read before advance moves past the token, since the token type is what tells a
        // quoted name from a bare one.
        bool quoted = p.check(T::QuotedIdentifier);
        m.on_filegroup = build::identifier(p.advance().text, quoted);
      } else {
        p.current = saved;
        break;
      }
    } else if (p.check(T::With)) {
      std::size_t saved = p.current;
      p.advance();
      if (p.match_identifier("PARSER")) {
        if (p.is_identifier_token() || p.check_safe_keyword()) m.with_parser = p.advance().text;
      } else if (p.match_token(T::LParen)) {
        // For WITH (PAD_INDEX = ON, FILLFACTOR = 80) this stores PAD_INDEX with ON and FILLFACTOR
        // with 80. A key directly followed by a comma is passed over without being stored.
        while (!p.at_end() && !p.check(T::RParen)) {
          std::string key = p.advance().text;
          if (p.match_token(T::Comma)) continue;
          if (!p.match_token(T::Eq) || p.at_end()) break;
          m.with_options.emplace_back(std::move(key), p.advance().text);
          if (!p.match_token(T::Comma)) break;
        }
        p.match_token(T::RParen);
      } else {
        p.current = saved;
        break;
      }
    } else {
      break;
    }
  }
  return m;
}

// Reads one or more columns without the surrounding parentheses. The prefix length and direction
// are folded into the name text rather than kept in fields, so name(10) DESC becomes an identifier
// whose name is "name(10) DESC". Code that compares column names has to allow for that suffix.
Result<std::vector<ast::Identifier>> parse_index_column_names(Parser& p) {
  std::vector<ast::Identifier> names;
  for (;;) {
    // Both this flag and the comments below hang on the cursor position: the quoting is visible
    // only before the name is consumed, and the trailing comments only while the name is still the
    // previous token.
    bool quoted = p.check(T::QuotedIdentifier);
    TESSORAN_TRY(std::string text, p.expect_identifier_or_safe_keyword());
    std::vector<std::string> comments = p.previous_trailing_comments();
    if (p.match_token(T::LParen)) {
      if (p.check(T::Number)) text += "(" + p.advance().text + ")";
      TESSORAN_TRY_VOID(p.expect(T::RParen));
    }
    if (p.match_token(T::Asc)) {
      text += " ASC";
    } else if (p.match_token(T::Desc)) {
      text += " DESC";
    }
    names.push_back(ast::Identifier{
        .name = std::move(text), .quoted = quoted, .trailing_comments = std::move(comments)});
    if (!p.match_token(T::Comma)) return names;
  }
}

// Reads (name = value, ...) including both parentheses. At least one pair is needed, and a comma
// must be followed by another pair, so an empty list and a trailing comma are errors. Names may be
// keywords.
Result<std::vector<Expression>> parse_property_assignments(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<Expression> properties;
  for (;;) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    TESSORAN_TRY(Expression value, p.parse_primary());
    properties.push_back(Expression::make<Kind::Property>(ast::Property{
        .this_ = build::identifier_expr(std::move(name)), .value = std::move(value)}));
    if (!p.match_token(T::Comma)) break;
  }
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return properties;
}

// ---- Element list -----------------------------------------------------------------------------

namespace {

using Elements = std::pair<std::vector<ast::ColumnDef>, std::vector<TableConstraint>>;

// INDEX | KEY | FULLTEXT | SPATIAL [INDEX | KEY] [USING m] [name] [USING m] (columns) attributes.
Result<void> parse_index_entry(Parser& p, Elements& out) {
  TableConstraint::Index index;
  if (p.match_identifier("FULLTEXT")) {
    index.kind = "FULLTEXT";
  } else if (p.match_identifier("SPATIAL")) {
    index.kind = "SPATIAL";
  }
  // use_key_keyword is set only when KEY was written without INDEX before it. With FULLTEXT or
  // SPATIAL both words may be absent.
  if (!p.match_token(T::Index) && p.match_token(T::Key)) index.use_key_keyword = true;
  std::optional<std::string> index_type;
  // Reads one optional USING clause. It is a lambda because the clause may stand on either side of
  // the index name, and it leaves index_type empty when no known method is named.
  auto read_using = [&p, &index_type] {
    if (!p.match_token(T::Using)) return;
    if (p.match_identifier("BTREE")) {
      index_type = "BTREE";
    } else if (p.match_identifier("HASH")) {
      index_type = "HASH";
    }
  };
  read_using();
  if (p.is_identifier_token()) index.name = build::identifier(p.advance().text);
  // The second position is tried only if the first gave nothing. Both KEY USING BTREE idx (a) and
  // KEY idx USING BTREE (a) therefore end with index_type BTREE.
  if (!index_type) read_using();
  TESSORAN_TRY(index.columns, parse_wrapped_index_columns(p));
  index.modifiers = parse_constraint_attributes(p);
  // A USING written after the columns is picked up by parse_constraint_attributes. One written
  // before them is copied in afterwards, so it takes precedence, and using_before_columns
  // remembers its position.
  if (index_type) {
    index.modifiers.using_ = std::move(*index_type);
    index.modifiers.using_before_columns = true;
  }
  out.second.push_back(TableConstraint{std::move(index)});
  return {};
}

// ClickHouse INDEX name expression TYPE type [GRANULARITY n].
Result<void> parse_clickhouse_index_entry(Parser& p, Elements& out) {
  p.advance();
  TableConstraint::Index index;
  TESSORAN_TRY(index.name, p.parse_identifier_or_keyword());
  // A failed expression does not fail the entry: a Null expression takes its place and reading
  // goes on with TYPE.
  if (auto expression = p.parse_bitwise_or()) {
    index.expression = std::move(*expression);
  } else {
    index.expression = Expression::make<Kind::Null>(ast::Null{});
  }
  if (p.match_token(T::Type)) {
    // The type is tried as a function call first, then as a plain identifier. What remains is a
    // word with some other token type, read by hand below.
    TESSORAN_TRY(OptExpr call, p.parse_function_or_odbc_fn());
    if (call) {
      index.index_type = std::move(call);
    } else if (p.at_end() || p.check(T::Identifier) || p.check(T::Var)) {
      index.index_type = p.parse_identifier_like();
    } else {
      std::string name = p.advance().text;
      if (p.match_token(T::LParen)) {
        std::vector<Expression> args;
        // Testing for the closing parenthesis first lets an empty argument list through, since the
        // loop always reads at least one expression.
        if (!p.check(T::RParen)) {
          do {
            TESSORAN_TRY(Expression arg, p.parse_expression());
            args.push_back(std::move(arg));
          } while (p.match_token(T::Comma));
        }
        TESSORAN_TRY_VOID(p.expect(T::RParen));
        index.index_type = build::function(std::move(name), std::move(args));
      } else {
        index.index_type = build::identifier_expr(std::move(name));
      }
    }
  }
  if (p.match_identifier("GRANULARITY")) {
    TESSORAN_TRY(index.granularity, p.parse_expression());
  }
  out.second.push_back(TableConstraint{std::move(index)});
  return {};
}

// KEY starts an index entry only when a column list (maybe after a name) follows it.
bool key_starts_index(const Parser& p) {
  // The cursor is on KEY itself, so the lookahead starts one token on and consumes nothing. KEY
  // (a) and KEY idx (a) are index entries; in key text, a comma follows the second word, so key is
  // read as a column name.
  const Token* next = p.peek_at(1);
  if (next == nullptr) return false;
  if (next->token_type == T::LParen) return true;
  bool name = next->token_type == T::Identifier || next->token_type == T::QuotedIdentifier ||
              next->token_type == T::Var;
  return name && p.check_at(2, T::LParen);
}

// LIKE source with any number of INCLUDING or EXCLUDING words after it. LIKE t INCLUDING defaults
// EXCLUDING indexes stores Including with DEFAULTS and Excluding with INDEXES, in source order and
// upper-cased.
Result<void> parse_like_entry(Parser& p, Elements& out) {
  p.advance();
  TableConstraint::Like like;
  TESSORAN_TRY(like.source, parse_table_name(p));
  for (;;) {
    ast::LikeOptionAction action;
    if (p.match_identifier("INCLUDING")) {
      action = ast::LikeOptionAction::Including;
    } else if (p.match_identifier("EXCLUDING")) {
      action = ast::LikeOptionAction::Excluding;
    } else {
      break;
    }
    TESSORAN_TRY(std::string word, p.expect_identifier_or_keyword());
    like.options.emplace_back(action, upper_text(word));
  }
  out.second.push_back(TableConstraint{std::move(like)});
  return {};
}

// Last choice for an entry. PERIOD, INITIALLY and PROJECTION are not reserved token types, so they
// are recognized by their text here, and whatever does not fit one of those forms is read as a
// column definition.
Result<void> parse_column_or_word_entry(Parser& p, Elements& out) {
  // A column may itself be called period. Only PERIOD FOR SYSTEM_TIME commits to the constraint;
  // otherwise the cursor is restored and the word is read again as a column name.
  if (p.check_identifier_text("PERIOD")) {
    std::size_t saved = p.current;
    p.advance();
    if (p.match_token(T::For) && p.match_identifier("SYSTEM_TIME")) {
      TESSORAN_TRY_VOID(p.expect(T::LParen));
      TESSORAN_TRY(ast::Identifier start, p.parse_identifier_or_safe_keyword());
      TESSORAN_TRY_VOID(p.expect(T::Comma));
      TESSORAN_TRY(ast::Identifier end, p.parse_identifier_or_safe_keyword());
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      out.second.push_back(TableConstraint{TableConstraint::PeriodForSystemTime{
          .start_col = std::move(start), .end_col = std::move(end)}});
      return {};
    }
    p.current = saved;
  } else if (p.match_identifier("INITIALLY")) {
    bool deferred = p.match_identifier("DEFERRED");
    if (!deferred && !p.match_identifier("IMMEDIATE"))
      return std::unexpected(SqlError::parse("Expected DEFERRED or IMMEDIATE after INITIALLY"));
    out.second.push_back(TableConstraint{TableConstraint::InitiallyDeferred{.deferred = deferred}});
    return {};
  } else if (p.is_dialect(DialectType::ClickHouse) && p.match_identifier("PROJECTION")) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    TESSORAN_TRY(Expression query, p.parse_statement());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    out.second.push_back(TableConstraint{
        TableConstraint::Projection{.name = std::move(name), .expression = std::move(query)}});
    return {};
  }
  // The definition is built directly inside the vector, which saves moving a large object. On
  // failure the unfinished entry is removed again, so the list holds only columns that were read
  // completely.
  ast::ColumnDef& column = out.first.emplace_back();
  if (auto read = parse_column_def_into(p, column); !read) {
    out.first.pop_back();
    return read;
  }
  return {};
}

// Picks the reader for one entry by its first token and appends the result to one of the two
// lists. The order of tests matters: the column reader must come last because it accepts what no
// other branch claimed.
Result<void> parse_table_element(Parser& p, Elements& out) {
  bool clickhouse = p.is_dialect(DialectType::ClickHouse);
  if (p.match_token(T::Constraint)) {
    TESSORAN_TRY(ast::Identifier name, p.parse_identifier());
    TESSORAN_TRY(TableConstraint constraint, parse_table_constraint(p, std::move(name)));
    out.second.push_back(std::move(constraint));
    return {};
  }
  // These keywords are only checked, not consumed, because parse_table_constraint matches them
  // itself.
  if (p.check(T::PrimaryKey) || p.check(T::ForeignKey) || p.check(T::Unique) || p.check(T::Check) ||
      p.check(T::Exclude)) {
    TESSORAN_TRY(TableConstraint constraint, parse_table_constraint(p, std::nullopt));
    out.second.push_back(std::move(constraint));
    return {};
  }
  if (p.check(T::Like)) return parse_like_entry(p, out);
  // ClickHouse has its own INDEX syntax with an expression and a TYPE. In that dialect KEY,
  // FULLTEXT and SPATIAL get no special treatment and go on to the column reader.
  if (clickhouse && p.check(T::Index)) return parse_clickhouse_index_entry(p, out);
  if (!clickhouse && (p.check(T::Index) || p.check(T::Key) || p.check_identifier_text("FULLTEXT") ||
                      p.check_identifier_text("SPATIAL"))) {
    // When KEY does not introduce an index, control falls through and it is read as a column name.
    if (!p.check(T::Key) || key_starts_index(p)) return parse_index_entry(p, out);
  }
  return parse_column_or_word_entry(p, out);
}

}  // namespace

namespace {

// The number of column definitions in the element list at the cursor: entries between commas
// outside nested parentheses that do not start with a constraint keyword. Definitions are large,
// so the column list is sized once rather than grown.
std::size_t count_columns(const Parser& p) {
  auto is_column_start = [](TokenType t) {
    return t != T::Constraint && t != T::PrimaryKey && t != T::ForeignKey && t != T::Unique &&
           t != T::Check && t != T::Exclude && t != T::Like && t != T::Index && t != T::Key &&
           t != T::RParen;
  };
  std::size_t count = 0;
  int depth = 0;
  bool entry_start = true;
  for (std::size_t i = p.current; !p.past_end(i); ++i) {
    TokenType t = p.tokens[i].token_type;
    if (entry_start && is_column_start(t)) ++count;
    entry_start = false;
    if (t == T::LParen) ++depth;
    // The cursor is already past the opening parenthesis, so a closing one at depth 0 ends the
    // list. In a INT, b DECIMAL(10, 2), PRIMARY KEY (a)) the comma inside DECIMAL sits at depth 1
    // and starts no entry, giving a count of 2.
    if (t == T::RParen && depth-- == 0) break;
    if (t == T::Comma && depth == 0) entry_start = true;
  }
  return count;
}

}  // namespace

// Expects the cursor just past the opening parenthesis and leaves the closing one for the caller.
// An empty list is accepted, and so is a trailing comma, because the loop condition is tested
// again after each comma.
Result<Elements> parse_table_elements(Parser& p) {
  Elements out;
  out.first.reserve(count_columns(p));
  while (!p.check(T::RParen)) {
    TESSORAN_TRY_VOID(parse_table_element(p, out));
    if (!p.match_token(T::Comma)) break;
  }
  return out;
}

}  // namespace tessoran
