// ALTER TABLE ... SET / UNSET, ALTER VIEW and ALTER SEQUENCE.
#include <string>
#include <utility>
#include <vector>

#include "ast/ddl.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/try.h"

namespace tessoran {

using ast::AlterTableAction;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// Joins the words of a dotted name into one text, so db . sch . t becomes "db.sch.t". A dot with
// no word after it is an error. Both SET TAG and UNSET TAG read their names this way.
Result<std::string> parse_dotted_word(Parser& p) {
  TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
  while (p.match_token(T::Dot)) {
    TESSORAN_TRY(std::string part, p.expect_identifier_or_keyword());
    name += "." + part;
  }
  return name;
}

// SYSTEM_VERSIONING = OFF | ON [( HISTORY_TABLE = t, DATA_CONSISTENCY_CHECK = x, ... )].
Result<Expression> parse_system_versioning_item(Parser& p) {
  // The caller has only looked at the keyword, so it is consumed here.
  p.advance();
  TESSORAN_TRY_VOID(p.expect(T::Eq));
  ast::WithSystemVersioningProperty versioning;
  // OFF ends the item at once, with no option list read and the on field left unset.
  if (p.match_identifier("OFF"))
    return Expression::make<Kind::WithSystemVersioningProperty>(std::move(versioning));
  if (p.match_token(T::On) || p.match_identifier("ON")) versioning.on = build::boolean(true);
  TESSORAN_TRY_VOID(parse_system_versioning_options(p, versioning));
  return Expression::make<Kind::WithSystemVersioningProperty>(std::move(versioning));
}

// DATA_DELETION = ON | OFF [( FILTER_COLUMN = c, RETENTION_PERIOD = n unit )].
Result<Expression> parse_data_deletion_property(Parser& p) {
  p.advance();
  TESSORAN_TRY_VOID(p.expect(T::Eq));
  bool on = p.match_token(T::On) || p.match_identifier("ON");
  // The word is consumed if present but not required, since the value is already false whenever ON
  // did not match.
  if (!on) p.match_identifier("OFF");
  ast::DataDeletionProperty deletion{
      .on = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = on})};
  if (p.match_token(T::LParen)) {
    // The list may be empty, and a comma before the closing parenthesis is accepted because the
    // condition is tested again after each comma.
    while (!p.check(T::RParen) && !p.at_end()) {
      if (p.match_identifier("FILTER_COLUMN")) {
        TESSORAN_TRY_VOID(p.expect(T::Eq));
        TESSORAN_TRY(std::string column, p.expect_identifier_or_keyword());
        deletion.filter_column = build::column(build::identifier(std::move(column)));
      } else if (p.match_identifier("RETENTION_PERIOD")) {
        TESSORAN_TRY_VOID(p.expect(T::Eq));
        TESSORAN_TRY(deletion.retention_period, parse_retention_period(p));
      } else {
        // Steps over a single token that is neither option. If a comma or the closing parenthesis
        // does not follow, as in X = 1, the expect below reports the error.
        p.advance();
      }
      if (!p.match_token(T::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  return Expression::make<Kind::DataDeletionProperty>(std::move(deletion));
}

// name = value, ... ; with `properties_word` a string name and a DEFAULT value are read too.
Result<std::vector<std::pair<std::string, Expression>>> parse_property_list(Parser& p,
                                                                            bool properties_word) {
  std::vector<std::pair<std::string, Expression>> properties;
  // At least one pair is required, and a comma must be followed by another pair.
  do {
    std::string name;
    if (properties_word && p.check(T::String)) {
      name = p.advance().text;
    } else {
      TESSORAN_TRY(name, p.expect_identifier_or_keyword());
    }
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    Expression value;
    if (properties_word && p.match_token(T::Default)) {
      // DEFAULT is kept as a bare word rather than a string, so it stays distinct from the quoted
      // value 'DEFAULT'.
      value = Expression::make<Kind::Var>(ast::Var{.this_ = "DEFAULT"});
    } else {
      TESSORAN_TRY(value, p.parse_expression());
    }
    properties.emplace_back(std::move(name), std::move(value));
  } while (p.match_token(T::Comma));
  return properties;
}

// Reads ('k' = 'v', ...) for the view form of SET TBLPROPERTIES. Keys and values must both be
// string tokens; an empty list or a trailing comma fails, because each pass of the loop starts by
// expecting a string.
Result<std::vector<std::pair<std::string, std::string>>> parse_wrapped_string_pairs(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<std::pair<std::string, std::string>> pairs;
  do {
    TESSORAN_TRY(std::string key, p.expect_string());
    TESSORAN_TRY_VOID(p.expect(T::Eq));
    TESSORAN_TRY(std::string value, p.expect_string());
    pairs.emplace_back(std::move(key), std::move(value));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return pairs;
}

// The keys-only counterpart used by the view form of UNSET TBLPROPERTIES, with the same rule that
// an empty list or a trailing comma is an error.
Result<std::vector<std::string>> parse_wrapped_string_list(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::LParen));
  std::vector<std::string> strings;
  do {
    TESSORAN_TRY(std::string text, p.expect_string());
    strings.push_back(std::move(text));
  } while (p.match_token(T::Comma));
  TESSORAN_TRY_VOID(p.expect(T::RParen));
  return strings;
}

// Folds the optional ROLE word into the returned text: ROLE admin gives "ROLE admin", and admin
// alone gives "admin". ALTER TABLE puts AUTHORIZATION in front of it, while ALTER VIEW stores it
// as it is.
Result<std::string> parse_authorization_text(Parser& p) {
  std::string text = p.match_text("ROLE") ? "ROLE " : "";
  TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
  return text + name;
}

// Reads one scalar value of a stage option. An empty result means nothing was consumed, so the
// caller can still inspect the token that stopped it. Strings, numbers and booleans become
// literals, and any other token becomes a bare word.
OptExpr parse_stage_option_value(Parser& p) {
  if (p.at_end() || p.check(T::RParen) || p.check(T::Comma) || p.check(T::Eq)) return OptExpr();
  if (p.check(T::String)) return OptExpr(build::string_literal(p.advance().text));
  if (p.check(T::Number)) return OptExpr(build::number_literal(p.advance().text));
  if (p.check(T::True) || p.check(T::False))
    return OptExpr(Expression::make<Kind::Boolean>(
        ast::BooleanLiteral{.value = p.advance().token_type == T::True}));
  // A word followed by an equals sign is the key of the next option, not a value, so it is left
  // unread.
  if (p.check_next(T::Eq)) return OptExpr();
  return OptExpr(Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text}));
}

// Accepts keywords as option names as well as identifiers: any token whose text has only ASCII
// letters, digits and underscores passes, while punctuation such as = or ) does not.
bool is_stage_key(const Token& t) {
  if (t.token_type == T::Identifier || t.token_type == T::Var) return true;
  for (char c : t.text) {
    bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// [=] ( KEY = value KEY = (v, ...) ... ): stage options written without commas between them.
OptExpr parse_stage_options(Parser& p) {
  // The result is no Result type, so nothing here raises a parse error; reading stops at the first
  // token that does not fit and leaves it for the caller. As an example, = (TYPE = CSV NULL_IF =
  // ('a', 'b')) gives a tuple of two properties, the first with the word CSV as its value and the
  // second with a tuple of two strings.
  p.match_token(T::Eq);
  if (!p.match_token(T::LParen)) return OptExpr();
  std::vector<Expression> properties;
  while (!p.at_end() && !p.check(T::RParen) && is_stage_key(p.peek())) {
    Expression key = Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text});
    if (!p.match_token(T::Eq)) {
      // The word was consumed to look past it. Stepping back leaves it unread, since without an
      // equals sign it is no option.
      --p.current;
      break;
    }
    OptExpr value;
    if (p.match_token(T::LParen)) {
      std::vector<Expression> values;
      // Each pass consumes an item or a comma, meets the closing parenthesis, or breaks, so the
      // loop cannot stall. Empty places are skipped: ('a', , 'b') gives two values, and () gives
      // an empty tuple.
      while (!p.at_end()) {
        if (p.match_token(T::RParen)) break;
        if (OptExpr item = parse_stage_option_value(p)) values.push_back(item.take());
        if (!p.match_token(T::Comma) && !p.check(T::RParen)) break;
      }
      value = Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(values)});
    } else {
      value = parse_stage_option_value(p);
      if (!value) value = Expression::make<Kind::Var>(ast::Var{.this_ = p.advance().text});
    }
    properties.push_back(Expression::make<Kind::Property>(
        ast::Property{.this_ = std::move(key), .value = std::move(value)}));
  }
  p.match_token(T::RParen);
  // A list with no options gives the same empty result as a missing list.
  if (properties.empty()) return OptExpr();
  return OptExpr(Expression::make<Kind::Tuple>(ast::Tuple{.expressions = std::move(properties)}));
}

}  // namespace

// Picks the action from the word or parenthesis after SET. The branches are tried in order and the
// first match commits, so a failure inside one is returned rather than retried as another form.
// The last branch takes any name followed by an equals sign, so a new keyword form has to be
// tested before it.
Result<AlterTableAction> parse_alter_table_set(Parser& p) {
  using A = AlterTableAction;
  // The parenthesis is checked too, so OPTIONS = x still reaches the plain property list at the
  // end.
  if (p.check_identifier_text("OPTIONS") && p.check_next(T::LParen)) {
    p.advance();
    A::SetOptions options;
    TESSORAN_TRY(options.expressions, p.parse_wrapped_assignments());
    return A{std::move(options)};
  }
  if (p.match_token(T::LParen)) {
    A::SetOptions options;
    // The two named options are tested first because they carry their own nested option lists;
    // everything else goes through the expression parser. An empty list is accepted.
    while (!p.check(T::RParen) && !p.at_end()) {
      if (p.check_identifier_text("SYSTEM_VERSIONING")) {
        TESSORAN_TRY(Expression item, parse_system_versioning_item(p));
        options.expressions.push_back(std::move(item));
      } else if (p.check_identifier_text("DATA_DELETION")) {
        TESSORAN_TRY(Expression item, parse_data_deletion_property(p));
        options.expressions.push_back(std::move(item));
      } else {
        TESSORAN_TRY(Expression item, p.parse_expression());
        options.expressions.push_back(std::move(item));
      }
      if (!p.match_token(T::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return A{std::move(options)};
  }
  if (p.match_text("TAG")) {
    A::SetTag tags;
    do {
      TESSORAN_TRY(std::string name, parse_dotted_word(p));
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      // Only a primary is read, not a full expression. For a.b = 'x', c = 'y' the loop stores two
      // pairs, named "a.b" and "c".
      TESSORAN_TRY(Expression value, p.parse_primary());
      tags.expressions.emplace_back(std::move(name), std::move(value));
    } while (p.match_token(T::Comma));
    return A{std::move(tags)};
  }
  // Forms made only of words are stored as one text with their keywords in fixed capitals,
  // whatever the spelling matched, so WITHOUT followed by the name oids becomes "WITHOUT oids".
  if (p.match_identifier("LOGGED")) return A{A::SetAttribute{"LOGGED"}};
  if (p.match_identifier("UNLOGGED")) return A{A::SetAttribute{"UNLOGGED"}};
  if (p.match_identifier("WITHOUT")) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    return A{A::SetAttribute{"WITHOUT " + name}};
  }
  if (p.match_identifier("ACCESS")) {
    if (!p.match_identifier("METHOD"))
      return std::unexpected(SqlError::parse("Expected METHOD after ACCESS"));
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    return A{A::SetAttribute{"ACCESS METHOD " + name}};
  }
  if (p.match_identifier("TABLESPACE")) {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    return A{A::SetAttribute{"TABLESPACE " + name}};
  }
  if (p.match_identifier("STAGE_FILE_FORMAT"))
    return A{A::SetStageFileFormat{parse_stage_options(p)}};
  if (p.match_identifier("STAGE_COPY_OPTIONS"))
    return A{A::SetStageCopyOptions{parse_stage_options(p)}};
  if (p.match_token(T::Authorization)) {
    TESSORAN_TRY(std::string text, parse_authorization_text(p));
    return A{A::SetAttribute{"AUTHORIZATION " + text}};
  }
  if (p.match_identifier("PROPERTIES")) {
    TESSORAN_TRY(auto properties, parse_property_list(p, true));
    return A{A::SetProperty{std::move(properties)}};
  }
  // SET TABLE PROPERTIES, or the Hive family's SET TBLPROPERTIES: one key/value list.
  if (p.match_text_seq({"TABLE", "PROPERTIES"}) || p.match_identifier("TBLPROPERTIES")) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    A::SetTableProperties table;
    // Keys are primaries here, not names, so a quoted key stays an expression node. The list may
    // be empty.
    while (!p.check(T::RParen) && !p.at_end()) {
      TESSORAN_TRY(Expression key, p.parse_primary());
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(Expression value, p.parse_primary());
      table.properties.emplace_back(std::move(key), std::move(value));
      if (!p.match_token(T::Comma)) break;
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return A{std::move(table)};
  }
  if (p.match_text("LOCATION")) {
    TESSORAN_TRY(std::string location, p.expect_string());
    return A{A::SetLocation{std::move(location)}};
  }
  // SET FILE FORMAT x, or the Hive family's SET FILEFORMAT x.
  if (p.match_text_seq({"FILE", "FORMAT"}) || p.match_identifier("FILEFORMAT")) {
    TESSORAN_TRY(std::string format, p.expect_identifier_or_keyword());
    return A{A::SetFileFormat{std::move(format)}};
  }
  // SET SERDE 'class' [WITH SERDEPROPERTIES (...)] | SET SERDEPROPERTIES (...) (Hive family).
  if (p.match_text("SERDE")) {
    A::SetSerde serde;
    TESSORAN_TRY(serde.serde, p.expect_string());
    if (p.check(T::With) && p.check_next(T::SerdeProperties)) {
      // Both tokens were checked in the condition, so they are skipped together. A WITH followed
      // by anything else is left unread.
      p.current += 2;
      TESSORAN_TRY(serde.properties, parse_key_value_primaries(p));
    }
    return A{std::move(serde)};
  }
  // SERDEPROPERTIES has its own token type and may come without a class name, in which case only
  // the properties of the action are filled.
  if (p.match_token(T::SerdeProperties)) {
    A::SetSerde serde;
    TESSORAN_TRY(serde.properties, parse_key_value_primaries(p));
    return A{std::move(serde)};
  }
  // The fallback is a bare list such as a = 1, b = 2. A word without an equals sign fails here,
  // which is how an unknown SET form is reported.
  TESSORAN_TRY(auto properties, parse_property_list(p, false));
  return A{A::SetProperty{std::move(properties)}};
}

// Mirrors the SET forms but reads names without values. Anything that is neither TAG nor
// TBLPROPERTIES is taken as a comma-separated list of property names, with at least one required.
Result<AlterTableAction> parse_alter_table_unset(Parser& p) {
  using A = AlterTableAction;
  if (p.match_text("TAG")) {
    A::UnsetTag tags;
    do {
      TESSORAN_TRY(std::string name, parse_dotted_word(p));
      tags.names.push_back(std::move(name));
    } while (p.match_token(T::Comma));
    return A{std::move(tags)};
  }
  // UNSET TBLPROPERTIES [IF EXISTS] (key, ...) (Hive family).
  if (p.match_identifier("TBLPROPERTIES")) {
    // IF EXISTS stands between the keyword and the parenthesis, so it has to be read before the
    // list is opened.
    A::UnsetTableProperties unset{.if_exists = match_if_exists(p)};
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    do {
      TESSORAN_TRY(Expression key, parse_property_key(p));
      unset.properties.push_back(std::move(key));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return A{std::move(unset)};
  }
  A::UnsetProperty properties;
  do {
    TESSORAN_TRY(std::string name, p.expect_identifier_or_keyword());
    properties.properties.push_back(std::move(name));
  } while (p.match_token(T::Comma));
  return A{std::move(properties)};
}

// Reads from VIEW onwards; the three options come in already parsed because they are written
// before that word. After the name come an optional column list, an optional WITH word and at most
// one action. If no action matches, the list of actions stays empty and the remaining tokens are
// left to the caller.
Result<Expression> parse_alter_view(Parser& p, std::optional<std::string> algorithm,
                                    std::optional<std::string> definer,
                                    std::optional<std::string> sql_security) {
  TESSORAN_TRY_VOID(p.expect(T::View));
  ast::AlterView view{.algorithm = std::move(algorithm),
                      .definer = std::move(definer),
                      .sql_security = std::move(sql_security)};
  TESSORAN_TRY(view.name, parse_table_name(p));
  // May be null near the end of the input, hence the test before it is used. A parenthesis counts
  // as a column list only when an identifier follows it; otherwise it stays unread.
  const Token* next = p.peek_at(1);
  if (p.check(T::LParen) && next != nullptr &&
      (next->token_type == T::Identifier || next->token_type == T::QuotedIdentifier ||
       next->token_type == T::Var)) {
    p.advance();
    do {
      ast::ViewColumn column;
      TESSORAN_TRY(std::string name, p.expect_identifier());
      column.name = build::identifier(std::move(name));
      if (p.match_token(T::Comment)) {
        TESSORAN_TRY(column.comment, p.expect_string());
      }
      view.columns.push_back(std::move(column));
    } while (p.match_token(T::Comma));
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.match_token(T::With)) {
    TESSORAN_TRY(view.with_option, p.expect_identifier_or_keyword());
  }
  using A = ast::AlterViewAction;
  if (p.match_token(T::Rename)) {
    TESSORAN_TRY_VOID(p.expect(T::To));
    TESSORAN_TRY(ast::TableRef name, parse_table_name(p));
    view.actions.push_back(A{A::Rename{std::move(name)}});
  } else if (p.match_identifier("OWNER")) {
    TESSORAN_TRY_VOID(p.expect(T::To));
    TESSORAN_TRY(std::string owner, p.expect_identifier());
    view.actions.push_back(A{A::OwnerTo{build::identifier(std::move(owner))}});
  } else if (p.match_token(T::Set)) {
    if (p.match_identifier("TBLPROPERTIES")) {
      TESSORAN_TRY(auto pairs, parse_wrapped_string_pairs(p));
      view.actions.push_back(A{A::SetTblproperties{std::move(pairs)}});
    } else if (p.match_token(T::Authorization)) {
      TESSORAN_TRY(std::string text, parse_authorization_text(p));
      view.actions.push_back(A{A::SetAuthorization{std::move(text)}});
    } else {
      // With TBLPROPERTIES and AUTHORIZATION ruled out, SCHEMA is the one form left, so any other
      // word after SET is an error.
      TESSORAN_TRY_VOID(p.expect(T::Schema));
      TESSORAN_TRY(std::string schema, p.expect_identifier());
      view.actions.push_back(A{A::SetSchema{build::identifier(std::move(schema))}});
    }
  } else if (p.match_identifier("UNSET")) {
    if (!p.match_identifier("TBLPROPERTIES"))
      return std::unexpected(SqlError::parse("Expected TBLPROPERTIES after UNSET"));
    TESSORAN_TRY(auto keys, parse_wrapped_string_list(p));
    view.actions.push_back(A{A::UnsetTblproperties{std::move(keys)}});
  } else if (p.match_token(T::As)) {
    TESSORAN_TRY(Expression query, p.parse_statement());
    view.actions.push_back(A{A::AsSelect{std::move(query)}});
  } else if (p.match_token(T::Alter)) {
    // The word COLUMN is optional, so ALTER c and ALTER COLUMN c lead to the same action.
    p.match_token(T::Column);
    TESSORAN_TRY(std::string name, p.expect_identifier());
    TESSORAN_TRY(ast::AlterColumnAction action, parse_alter_column(p));
    view.actions.push_back(
        A{A::AlterColumn{.name = build::identifier(std::move(name)), .action = std::move(action)}});
  }
  return Expression::make<Kind::AlterView>(std::move(view));
}

// Reads the options in any order until the input ends, a semicolon comes up or a token fits no
// option; the stopping token is left unread. A repeated option overwrites the earlier one, so
// INCREMENT BY 2 INCREMENT BY 5 keeps 5.
Result<Expression> parse_alter_sequence(Parser& p) {
  TESSORAN_TRY_VOID(p.expect(T::Sequence));
  ast::AlterSequence sequence;
  sequence.if_exists = match_if_exists(p);
  TESSORAN_TRY(sequence.name, parse_table_name(p));
  while (!p.at_end()) {
    if (p.match_token(T::Increment) || p.match_identifier("INCREMENT")) {
      p.match_token(T::By);
      TESSORAN_TRY(sequence.increment, parse_sequence_number(p));
    } else if (p.check(T::Semicolon)) {
      break;
    } else if (p.match_token(T::Minvalue)) {
      TESSORAN_TRY(std::int64_t value, parse_sequence_number(p));
      sequence.minvalue = ast::SequenceBound{ast::SequenceBound::Value{value}};
    } else if (p.check(T::No) && p.check_next(T::Minvalue)) {
      // NO and the word after it are checked together before either is consumed. The None bound
      // records an explicit NO MINVALUE, which differs from an option that was not written.
      p.current += 2;
      sequence.minvalue = ast::SequenceBound{ast::SequenceBound::None{}};
    } else if (p.check(T::No) && p.check_next(T::Maxvalue)) {
      p.current += 2;
      sequence.maxvalue = ast::SequenceBound{ast::SequenceBound::None{}};
    } else if (p.match_token(T::Maxvalue)) {
      TESSORAN_TRY(std::int64_t value, parse_sequence_number(p));
      sequence.maxvalue = ast::SequenceBound{ast::SequenceBound::Value{value}};
    } else if (p.match_token(T::Start)) {
      p.match_token(T::With);
      TESSORAN_TRY(sequence.start, parse_sequence_number(p));
    } else if (p.match_token(T::Restart)) {
      std::optional<std::int64_t> value;
      // The number is optional, and a dash also starts one so that negative values are read.
      // RESTART WITH 5 and RESTART 5 both give 5, while RESTART alone assigns an empty value.
      if (p.match_token(T::With) || p.check(T::Number) || p.check(T::Dash)) {
        TESSORAN_TRY(value, parse_sequence_number(p));
      }
      sequence.restart = value;
    } else if (p.match_token(T::Cache)) {
      TESSORAN_TRY(sequence.cache, parse_sequence_number(p));
    } else if (p.match_token(T::Cycle)) {
      sequence.cycle = true;
    } else if (p.match_token(T::NoCycle) ||
               (p.check(T::No) && p.check_next(T::Cycle) && (p.current += 2, true))) {
      // The comma expression in the condition moves past NO and CYCLE only after both have
      // matched, so a NO followed by something else falls through with nothing consumed.
      sequence.cycle = false;
    } else if (p.match_token(T::Owned)) {
      TESSORAN_TRY_VOID(p.expect(T::By));
      if (p.match_identifier("NONE")) {
        // OWNED BY NONE assigns an empty table reference, to tell it apart from a sequence
        // statement that has no OWNED BY at all.
        sequence.owned_by = std::optional<ast::TableRef>{};
      } else {
        TESSORAN_TRY(ast::TableRef owner, parse_table_name(p));
        sequence.owned_by = std::optional<ast::TableRef>{std::move(owner)};
      }
    } else {
      break;
    }
  }
  return Expression::make<Kind::AlterSequence>(std::move(sequence));
}

// After ALTER, for objects other than TABLE and INDEX: MySQL view options, then VIEW; SEQUENCE;
// anything else kept as the statement's text by the caller (an empty result).
Result<ast::OptExpr> parse_alter_other(Parser& p) {
  if (p.check(T::Sequence)) {
    TESSORAN_TRY(Expression sequence, parse_alter_sequence(p));
    return ast::OptExpr(std::move(sequence));
  }
  // Options are read before it is known whether VIEW follows, so the position is kept for going
  // back.
  std::size_t saved = p.current;
  std::optional<std::string> algorithm;
  std::optional<std::string> definer;
  std::optional<std::string> security;
  // Options may come in any order, and a repeated one replaces the earlier value. Each is
  // optional, but once its keyword matches, a malformed value is returned as an error instead of
  // the empty result.
  for (;;) {
    if (p.match_identifier("ALGORITHM")) {
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      TESSORAN_TRY(std::string value, p.expect_identifier_or_keyword());
      algorithm = upper_text(value);
    } else if (p.match_identifier("DEFINER")) {
      TESSORAN_TRY_VOID(p.expect(T::Eq));
      std::string text;
      if (p.check(T::String)) {
        // The token's text comes without its quotes, so they are put back: 'u'@'h' is kept as
        // "'u'@'h'", and u@h as "u@h".
        text = "'" + p.advance().text + "'";
      } else {
        TESSORAN_TRY(text, p.expect_identifier_or_keyword());
      }
      if (p.peek().text == "@") {
        p.advance();
        text += "@";
        if (p.check(T::String)) {
          text += "'" + p.advance().text + "'";
        } else if (!p.at_end()) {
          text += p.advance().text;
        }
      }
      definer = std::move(text);
    } else if (p.match_identifier("SQL")) {
      if (!p.match_identifier("SECURITY")) continue;
      // The equals sign may be left out here, while ALGORITHM and DEFINER require it.
      p.match_token(T::Eq);
      TESSORAN_TRY(std::string value, p.expect_identifier_or_keyword());
      security = upper_text(value);
    } else {
      break;
    }
  }
  if (p.check(T::View)) {
    TESSORAN_TRY(Expression view, parse_alter_view(p, std::move(algorithm), std::move(definer),
                                                   std::move(security)));
    return ast::OptExpr(std::move(view));
  }
  // Undoes the reading of any options, so the caller finds the position it passed in and can keep
  // the whole statement as text.
  p.current = saved;
  return ast::OptExpr();
}

}  // namespace tessoran
