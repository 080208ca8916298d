// CREATE: the modifiers between CREATE and the object kind, the dispatch to the object's
// reader, and the object kinds the tree keeps as text.
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/util.h"
#include "parser/ddl_readers.h"
#include "parser/stmt.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using T = TokenType;

namespace {

// What parse_create_modifiers found between CREATE and the object kind. parse_create hands each
// object's reader only the fields that reader takes; an optional left empty means the clause was
// not written.
struct CreateModifiers {
  bool or_replace = false;
  bool temporary = false;
  bool materialized = false;
  std::optional<std::string> algorithm;
  std::optional<std::string> definer;
  std::optional<ast::SecurityMode> security;
  bool secure = false;
  std::optional<std::string> table_modifier;
  ast::Comments leading_comments;
};

// The rest of the statement up to a semicolon or the end, consumed, as laid out in the source.
std::string rest_of_statement(Parser& p) {
  std::size_t start = p.current;
  while (!p.at_end() && !p.check(T::Semicolon)) p.advance();
  // The range ends at the cursor, so the semicolon is neither included nor consumed.
  return join_token_texts_with_layout(p.tokens, start, p.current);
}

Expression raw(std::string sql) {
  return Expression::make<Kind::Raw>(ast::Raw{.sql = std::move(sql)});
}

// Rebuilds the start of a statement that is kept as text, since the modifier reader has already
// consumed those words. OR REPLACE plus TEMPORARY gives "CREATE OR REPLACE TEMPORARY". The flag is
// false for object kinds where MATERIALIZED is not to be written out.
std::string flags_text(const CreateModifiers& m, bool with_materialized) {
  std::string text = "CREATE";
  if (m.or_replace) text += " OR REPLACE";
  if (m.temporary) text += " TEMPORARY";
  if (with_materialized && m.materialized) text += " MATERIALIZED";
  return text;
}

// STAGE options written compactly, with a bare FILE_FORMAT = name put in parentheses.
std::string stage_text(Parser& p) {
  std::size_t start = p.current;
  while (!p.at_end() && !p.check(T::Semicolon)) p.advance();
  std::size_t end = p.current;
  std::string text;
  std::optional<TokenType> previous;
  for (std::size_t i = start; i < end; ++i) {
    const Token& t = p.tokens[i];
    // True for FILE_FORMAT = name but not for FILE_FORMAT = (...), which is already in parentheses
    // and goes through the ordinary spacing below.
    bool file_format = (t.token_type == T::Identifier || t.token_type == T::Var) &&
                       upper_text(t.text) == "FILE_FORMAT" && i + 1 < end &&
                       p.tokens[i + 1].token_type == T::Eq &&
                       (i + 2 >= end || p.tokens[i + 2].token_type != T::LParen);
    if (file_format) {
      if (!text.empty() && previous != T::LParen) text += ' ';
      text += "FILE_FORMAT=(FORMAT_NAME=";
      // From here i is kept on the last token used, and the loop's own increment moves past it.
      // For FILE_FORMAT = db.fmt it goes to the equals sign, then to db, then two further to fmt,
      // giving FILE_FORMAT=(FORMAT_NAME=db.fmt).
      i += 1;
      if (i + 1 < end) {
        const Token& value = p.tokens[i + 1];
        if (value.token_type == T::String) {
          text += kept_token_text(p, value);
          ++i;
        } else if (value.token_type == T::Identifier || value.token_type == T::Var) {
          text += value.text;
          ++i;
          if (i + 2 < end + 1 && i + 1 < end && p.tokens[i + 1].token_type == T::Dot &&
              i + 2 < end) {
            text += "." + p.tokens[i + 2].text;
            i += 2;
          }
        }
      }
      text += ")";
      // The text now ends in a parenthesis that no token stands for. Recording it as the previous
      // token makes the next option start with a space.
      previous = T::RParen;
      continue;
    }
    // A space is written unless the token is punctuation or follows an opening parenthesis, a dot
    // or an equals sign. So a = 1 b = (c, d) becomes "a=1 b=(c, d)"; a comma does not suppress the
    // space after it.
    bool glue_before = previous == T::LParen || previous == T::Dot || previous == T::Eq;
    bool glue_token = t.token_type == T::LParen || t.token_type == T::RParen ||
                      t.token_type == T::Comma || t.token_type == T::Dot || t.token_type == T::Eq;
    if (!text.empty() && !glue_before && !glue_token) text += ' ';
    text += kept_token_text(p, t);
    previous = t.token_type;
  }
  return text;
}

// Consumes CREATE and every modifier, leaving the cursor on the object kind, except that
// DICTIONARY is consumed as a modifier. The steps run in a fixed order, and only the DEFINER,
// ALGORITHM and SQL SECURITY clauses may be mixed freely.
Result<CreateModifiers> parse_create_modifiers(Parser& p) {
  CreateModifiers m;
  // The comments hang on the CREATE token, so they are fetched before that token is consumed.
  m.leading_comments = p.tokens.comments(p.peek());
  TESSORAN_TRY_VOID(p.expect(T::Create));
  if (p.check(T::Or) && p.check_next(T::Replace)) {
    p.current += 2;
    m.or_replace = true;
  }
  // GLOBAL / LOCAL TEMPORARY (Oracle, standard SQL) outside teradata, where GLOBAL is a table
  // kind word of its own read below.
  if (!p.is_dialect(DialectType::Teradata) &&
      (p.check_identifier_text("GLOBAL") || p.check(T::Local)) && p.check_next(T::Temporary))
    p.advance();
  m.temporary = p.match_token(T::Temporary);
  m.materialized = p.match_token(T::Materialized);
  for (;;) {
    if (p.match_identifier("DEFINER")) {
      if (!p.match_token(T::Eq)) continue;
      std::string definer;
      // The definer may span several tokens, which are joined without spaces up to VIEW or the
      // next clause word. The at_end test stops the loop when none of these follows.
      while (!p.at_end() && !p.check(T::View) && !p.check_identifier_text("ALGORITHM") &&
             !p.check_identifier_text("DEFINER") && !p.check_identifier_text("SQL") &&
             !p.check_identifier_text("SECURITY"))
        definer += p.advance().text;
      m.definer = std::move(definer);
    } else if (p.match_identifier("ALGORITHM")) {
      if (!p.match_token(T::Eq)) continue;
      TESSORAN_TRY(std::string algorithm, p.expect_identifier_or_keyword());
      m.algorithm = upper_text(algorithm);
    } else if (p.match_identifier("SQL")) {
      if (!p.match_identifier("SECURITY")) continue;
      if (p.match_identifier("DEFINER")) {
        m.security = ast::SecurityMode::Definer;
      } else if (p.match_identifier("INVOKER")) {
        m.security = ast::SecurityMode::Invoker;
      }
    } else {
      break;
    }
  }
  m.secure = p.match_identifier("SECURE");
  // Snowflake's SECURE MATERIALIZED VIEW: SECURE comes first.
  if (m.secure && !m.materialized) m.materialized = p.match_token(T::Materialized);
  // At most one of these words is taken. They arrive as identifiers, while DICTIONARY can also
  // have its own token type, hence the separate match below.
  for (std::string_view word :
       {"DYNAMIC", "ICEBERG", "EXTERNAL", "HYBRID", "TRANSIENT", "UNLOGGED", "DICTIONARY"}) {
    if (p.match_identifier(word)) {
      m.table_modifier = std::string(word);
      break;
    }
  }
  if (!m.table_modifier && p.match_token(T::Dictionary)) m.table_modifier = "DICTIONARY";
  // Teradata allows several kind words in a row, kept as one string: MULTISET VOLATILE TABLE gives
  // "MULTISET VOLATILE". GLOBAL TEMPORARY is collected here as well, so in that dialect the
  // temporary flag stays false for it.
  if (p.is_dialect(DialectType::Teradata)) {
    std::string words;
    while (p.check(T::Set) || p.check_identifier_text("MULTISET") ||
           p.check_identifier_text("VOLATILE") || p.check_identifier_text("GLOBAL") ||
           p.check(T::Temporary)) {
      if (!words.empty()) words += ' ';
      words += upper_text(p.advance().text);
    }
    if (!words.empty()) m.table_modifier = std::move(words);
  }
  return m;
}

// Also serves CREATE CLUSTERED INDEX without UNIQUE, hence the parameter. The words combine into
// one string, such as "CLUSTERED COLUMNSTORE" or just "COLUMNSTORE", and nullopt is passed on when
// none is present.
Result<Expression> parse_index_after_unique(Parser& p, bool unique) {
  std::optional<std::string> clustered;
  if (p.match_identifier("CLUSTERED")) {
    clustered = "CLUSTERED";
  } else if (p.match_identifier("NONCLUSTERED")) {
    clustered = "NONCLUSTERED";
  }
  if (p.match_identifier("COLUMNSTORE"))
    clustered = clustered ? *clustered + " COLUMNSTORE" : "COLUMNSTORE";
  return parse_create_index(p, unique, std::move(clustered));
}

// Handles kinds that parse_create's switch has no case for. The index forms get a real tree; TAG,
// STAGE, STREAM and FILE FORMAT become Raw text with a rebuilt beginning.
Result<Expression> parse_create_object_word(Parser& p, CreateModifiers& m) {
  if (p.check_identifier_text("CLUSTERED") || p.check_identifier_text("NONCLUSTERED"))
    return parse_index_after_unique(p, false);
  if (p.check_identifier_text("COLUMNSTORE") && p.check_next(T::Index)) {
    p.advance();
    // COLUMNSTORE INDEX with no clustering word is recorded as nonclustered, the T-SQL default.
    return parse_create_index(p, false, "NONCLUSTERED COLUMNSTORE");
  }
  if (p.match_identifier("TAG")) {
    std::string text = m.or_replace ? "CREATE OR REPLACE TAG " : "CREATE TAG ";
    return raw(text + rest_of_statement(p));
  }
  if (p.match_identifier("STAGE")) {
    std::string text = flags_text(m, false) + " STAGE ";
    return raw(text + stage_text(p));
  }
  if (p.match_identifier("STREAM")) {
    std::string text = m.or_replace ? "CREATE OR REPLACE STREAM " : "CREATE STREAM ";
    return raw(text + rest_of_statement(p));
  }
  const Token* next = p.peek_at(1);
  // FILE may be an identifier or its own token type. The length is compared first so that only a
  // six-letter word is upper-cased for the comparison with FORMAT.
  if ((p.check_identifier_text("FILE") || p.check(T::File)) && next != nullptr &&
      next->text.size() == 6 && upper_text(next->text) == "FORMAT") {
    p.current += 2;
    std::string text = flags_text(m, false) + " FILE FORMAT ";
    return raw(text + rest_of_statement(p));
  }
  // An unknown kind is not an error: the rest of the statement is kept as text behind the rebuilt
  // flags, this time with MATERIALIZED.
  std::string text = flags_text(m, true) + " ";
  return raw(text + rest_of_statement(p));
}

}  // namespace

// Reads the modifiers, then dispatches on the kind token. The readers are generally called with
// the cursor still on the kind word; where a word stands in front of it, as in CONSTRAINT TRIGGER
// or TABLE FUNCTION, that word is skipped first and reported through an argument.
Result<Expression> parse_create(Parser& p) {
  TESSORAN_TRY(CreateModifiers m, parse_create_modifiers(p));
  // Must come before the switch: DICTIONARY was consumed with the modifiers, so the cursor is
  // already past the kind word and the switch would look at what follows it.
  if (m.table_modifier == "DICTIONARY")
    return parse_create_table(p, m.or_replace, m.temporary, std::move(m.leading_comments),
                              m.table_modifier);
  switch (p.peek().token_type) {
    case T::Database: return parse_create_database(p);
    case T::Schema: return parse_create_schema(p, std::move(m.leading_comments));
    case T::Table:
      // TABLE FUNCTION is a function, not a table. Skipping TABLE puts the cursor on FUNCTION, and
      // the final true takes the place of the lost word.
      if (p.check_next(T::Function)) {
        p.advance();
        return parse_create_function(p, m.or_replace, m.temporary, true);
      }
      return parse_create_table(p, m.or_replace, m.temporary, std::move(m.leading_comments),
                                m.table_modifier);
    case T::Dictionary:
      return parse_create_table(p, m.or_replace, m.temporary, std::move(m.leading_comments),
                                "DICTIONARY");
    case T::Index: return parse_create_index(p, false, std::nullopt);
    case T::Function: return parse_create_function(p, m.or_replace, m.temporary, false);
    case T::Procedure: return parse_create_procedure(p, m.or_replace);
    case T::Constraint:
      p.advance();
      return parse_create_trigger(p, m.or_replace, m.temporary, true);
    case T::Trigger: return parse_create_trigger(p, m.or_replace, m.temporary, false);
    case T::Type: return parse_create_type(p);
    case T::Domain: return parse_create_domain(p);
    case T::Sequence: return parse_create_sequence(p, m.temporary);
    case T::View:
      return parse_create_view(p, ViewModifiers{.or_replace = m.or_replace,
                                                .materialized = m.materialized,
                                                .temporary = m.temporary,
                                                .secure = m.secure,
                                                .algorithm = std::move(m.algorithm),
                                                .definer = std::move(m.definer),
                                                .security = m.security});
    // UNIQUE is skipped here and passed on as true, leaving the cursor on an optional CLUSTERED,
    // NONCLUSTERED or COLUMNSTORE.
    case T::Unique: p.advance(); return parse_index_after_unique(p, true);
    default: break;
  }
  return parse_create_object_word(p, m);
}

}  // namespace tessoran
