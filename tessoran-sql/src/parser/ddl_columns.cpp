// Column definitions and the foreign-key references they may carry.
#include <string>
#include <utility>
#include <vector>

#include "ast/coldef.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "parser/build.h"
#include "parser/ddl_readers.h"
#include "parser/query.h"
#include "parser/text_case.h"
#include "parser/token_text.h"
#include "parser/try.h"

namespace tessoran {

using ast::ColumnDef;
using ast::ConstraintType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;
using T = TokenType;

namespace {

// A constraint kept in a record of its own, with its place among the column's constraints.
template <class Payload>
void add_constraint(ColumnDef& column, ConstraintType type, Payload payload) {
  // Payload and place are pushed together, but flags such as NOT NULL push a place only. NOT NULL
  // CHECK (a > 0) leaves one entry in constraints and two in constraint_order, so an index into
  // one list must not be used on the other.
  column.constraints.push_back(ast::ColumnConstraint{std::move(payload)});
  column.constraint_order.push_back(type);
}

ast::DataType no_data_type() { return ast::DataType{ast::DataType::Custom{.name = ""}}; }

// T-SQL writes a computed column's expression after AS without parentheses.
bool bare_computed_columns(const Parser& p) {
  return p.is_dialect_any({DialectType::TSql, DialectType::Fabric});
}

// AUTO_INCREMENT / IDENTITY [START n [INCREMENT m] [ORDER | NOORDER]] | [(start [, increment])].
Result<void> parse_auto_increment_clause(Parser& p, ColumnDef& column) {
  // The flag and the order entry are set before the numbers are looked for, so a bare
  // AUTO_INCREMENT is complete as it stands.
  column.auto_increment = true;
  column.constraint_order.push_back(ConstraintType::AutoIncrement);
  // Both spellings fill the same fields: START 1 INCREMENT 5 and (1, 5) each give start 1 and
  // increment 5. The step is optional in both.
  if (p.match_text("START")) {
    TESSORAN_TRY(column.auto_increment_start, p.parse_primary());
    if (p.match_text("INCREMENT")) {
      TESSORAN_TRY(column.auto_increment_increment, p.parse_primary());
    }
    // auto_increment_order is touched only when one of the two words is written, so a clause that
    // says nothing about ordering leaves the field as it was.
    if (p.match_token(T::Order)) {
      column.auto_increment_order = true;
    } else if (p.match_identifier("NOORDER")) {
      column.auto_increment_order = false;
    }
  } else if (p.match_token(T::LParen)) {
    TESSORAN_TRY(column.auto_increment_start, p.parse_primary());
    if (p.match_token(T::Comma)) {
      TESSORAN_TRY(column.auto_increment_increment, p.parse_primary());
    }
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  return {};
}

// The options of GENERATED ... AS IDENTITY ( ... ); commas and unknown words are skipped.
Result<void> parse_identity_options(Parser& p, ast::GeneratedAsIdentity& identity) {
  // Options are accepted in whatever order they come, and a repeated one overwrites the earlier
  // value. START WITH 10 INCREMENT BY 5 gives start 10 and increment 5; WITH and BY may be left
  // out. Each round consumes a token or stops, and at end of input the expect after the loop
  // reports the missing parenthesis.
  while (!p.at_end()) {
    if (p.match_token(T::Start)) {
      p.match_token(T::With);
      TESSORAN_TRY(identity.start, p.parse_unary());
    } else if (p.match_token(T::Increment)) {
      p.match_token(T::By);
      TESSORAN_TRY(identity.increment, p.parse_unary());
    } else if (p.match_token(T::Minvalue)) {
      TESSORAN_TRY(identity.minvalue, p.parse_unary());
    } else if (p.match_token(T::Maxvalue)) {
      TESSORAN_TRY(identity.maxvalue, p.parse_unary());
    } else if (p.match_token(T::Cycle)) {
      identity.cycle = true;
    } else if (p.match_pair(T::No, T::Cycle)) {
      // The No token keeps this apart from the plain CYCLE test above, which looks at the current
      // token alone.
      identity.cycle = false;
    } else if (p.check(T::RParen)) {
      break;
    } else {
      p.advance();
    }
  }
  return p.expect(T::RParen);
}

// After GENERATED: BY DEFAULT [ON NULL] | ALWAYS, AS, then ( expr ), IDENTITY or ROW START/END.
Result<void> parse_generated_clause(Parser& p, ColumnDef& column) {
  // These two values are used by the identity form only; the computed and row forms below return
  // without them.
  bool always = false;
  bool on_null = false;
  if (p.match_token(T::By)) {
    TESSORAN_TRY_VOID(p.expect(T::Default));
    if (p.match_pair(T::On, T::Null)) {
      on_null = true;
    }
  } else {
    TESSORAN_TRY_VOID(p.expect(T::Always));
    always = true;
  }
  TESSORAN_TRY_VOID(p.expect(T::As));
  // A parenthesis straight after AS is what marks a computed column, so this test comes before the
  // identity and row forms.
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(Expression expression, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    ast::ComputedColumn computed{.expression = std::move(expression)};
    // STORED sets both the kind and the persisted flag, VIRTUAL sets the kind alone, and with
    // neither word both keep their defaults.
    if (p.match_identifier("STORED")) {
      computed.persistence_kind = "STORED";
      computed.persisted = true;
    } else if (p.match_identifier("VIRTUAL")) {
      computed.persistence_kind = "VIRTUAL";
    }
    add_constraint(column, ConstraintType::ComputedColumn,
                   ast::ColumnConstraint::ComputedColumn{std::move(computed)});
    return {};
  }
  ast::GeneratedAsIdentity identity{.always = always, .on_null = on_null};
  if (p.match_token(T::Identity)) {
    if (p.match_token(T::LParen)) TESSORAN_TRY_VOID(parse_identity_options(p, identity));
  } else if (p.match_token(T::Row)) {
    bool start = p.match_token(T::Start);
    // When START is absent END is mandatory, so start == false can be relied on to mean ROW END.
    if (!start) TESSORAN_TRY_VOID(p.expect(T::End));
    bool hidden = p.match_identifier("HIDDEN");
    add_constraint(column, ConstraintType::GeneratedAsRow,
                   ast::ColumnConstraint::GeneratedAsRow{
                       ast::GeneratedAsRow{.start = start, .hidden = hidden}});
    return {};
  }
  add_constraint(column, ConstraintType::GeneratedAsIdentity,
                 ast::ColumnConstraint::GeneratedAsIdentity{std::move(identity)});
  return {};
}

// COLLATE name[.name...]: a dotted name becomes one unquoted name, later quoted parts in quotes.
Result<ast::Identifier> parse_collation_name(Parser& p) {
  TESSORAN_TRY(ast::Identifier name, p.parse_identifier_or_keyword());
  // A name without dots is returned as read, which keeps its own quoted flag. Only dotted names
  // are rebuilt as text.
  if (!p.check(T::Dot)) return name;
  std::string text = name.name;
  while (p.match_token(T::Dot)) {
    TESSORAN_TRY(ast::Identifier part, p.parse_identifier_or_keyword());
    text += '.';
    // The quotes become part of the text: for pg_catalog."C" the result is one identifier whose
    // name is pg_catalog."C", quotes included.
    text += part.quoted ? "\"" + part.name + "\"" : part.name;
  }
  return build::identifier(std::move(text));
}

// The words after a column's key: T-SQL CLUSTERED / NONCLUSTERED after PRIMARY KEY or UNIQUE,
// then NOT ENFORCED (BigQuery, Databricks) after PRIMARY KEY or REFERENCES. The column has no
// field for them, so each is kept among the column's options, after the words of earlier keys.
void parse_column_key_words(Parser& p, ColumnDef& column) {
  auto keep = [&](std::string word) {
    column.options.push_back(Expression::make<Kind::Var>(ast::Var{.this_ = std::move(word)}));
  };
  // At most one of the two words is taken, since they exclude each other; the break stops the
  // search after a match.
  for (std::string_view word : {"CLUSTERED", "NONCLUSTERED"}) {
    if (p.match_identifier(word)) {
      keep(std::string(word));
      break;
    }
  }
  // This has to be read before control returns to the option loop, because parse_column_option
  // would consume the lone NOT and then find no option in ENFORCED.
  if (p.match_text_seq({"NOT", "ENFORCED"})) keep("NOT ENFORCED");
}

// CONSTRAINT name followed by the constraint it names; before any other option the name is
// dropped and the option is read by the next pass.
Result<void> parse_named_column_constraint(Parser& p, ColumnDef& column) {
  TESSORAN_TRY(std::string name, p.expect_identifier());
  // Snowflake names a column's key CONSTRAINT name FOREIGN KEY REFERENCES ...
  const bool foreign_key = p.match_pair(T::ForeignKey, T::Key);
  if (foreign_key) TESSORAN_TRY_VOID(p.expect(T::References));
  // With FOREIGN KEY the REFERENCES token has already been consumed by the expect above, so the
  // short circuit keeps it from being asked for twice.
  if (foreign_key || p.match_token(T::References)) {
    TESSORAN_TRY(ast::ForeignKeyRef reference, parse_references(p));
    reference.constraint_name = std::move(name);
    // Records which of the two spellings was used, since both end in the same kind of constraint.
    reference.has_foreign_key_keywords = foreign_key;
    add_constraint(column, ConstraintType::References,
                   ast::ColumnConstraint::References{std::move(reference)});
    parse_column_key_words(p, column);
  } else if (p.match_pair(T::PrimaryKey, T::Key)) {
    // Keys, UNIQUE and NOT NULL have no payload record, so their names go into dedicated fields of
    // the column. A reference carries its name inside its own record instead.
    column.primary_key = true;
    column.primary_key_constraint_name = std::move(name);
    column.constraint_order.push_back(ConstraintType::PrimaryKey);
    parse_column_key_words(p, column);
  } else if (p.match_token(T::Unique)) {
    column.unique = true;
    column.unique_constraint_name = std::move(name);
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) column.unique_nulls_not_distinct = true;
    column.constraint_order.push_back(ConstraintType::Unique);
    parse_column_key_words(p, column);
  } else if (p.match_pair(T::Not, T::Null)) {
    column.nullable = false;
    column.not_null_constraint_name = std::move(name);
    column.constraint_order.push_back(ConstraintType::NotNull);
  } else if (p.match_token(T::Check)) {
    column.check_constraint_name = std::move(name);
    if (p.match_token(T::LParen)) {
      TESSORAN_TRY(Expression condition, p.parse_expression());
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      column.constraints.push_back(
          ast::ColumnConstraint{ast::ColumnConstraint::Check{std::move(condition)}});
    }
    column.constraint_order.push_back(ConstraintType::Check);
  }
  return {};
}

// Whether the column definition ends at the cursor: most end here, so the option readers below
// are not tried one by one on the closing comma or parenthesis.
bool at_column_end(const Parser& p) {
  // parse_column_def_into uses the same test to return early for a column that is only a name and
  // a type.
  return p.at_end() || p.check(T::Comma) || p.check(T::RParen) || p.check(T::Semicolon);
}

// One pass of the option loop: true when an option was read.
Result<bool> parse_column_option(Parser& p, ColumnDef& column) {
  // A false result ends the loop in parse_column_def_into, and the token at the cursor is left for
  // whoever called it.
  if (at_column_end(p)) return false;
  // Matching NOT and NULL as a pair leaves a NOT with another follower in place for the NOT forms
  // further down.
  if (p.match_pair(T::Not, T::Null)) {
    column.nullable = false;
    column.constraint_order.push_back(ConstraintType::NotNull);
    return true;
  }
  if (p.match_token(T::Null)) {
    // An explicit NULL is recorded in the order list too, so it can be told apart from a column
    // that says nothing about nulls.
    column.nullable = true;
    column.constraint_order.push_back(ConstraintType::Null);
    return true;
  }
  if (p.match_pair(T::PrimaryKey, T::Key)) {
    column.primary_key = true;
    // primary_key_order is set only when a direction is written; PRIMARY KEY alone does not imply
    // ASC.
    if (p.match_token(T::Desc)) {
      column.primary_key_order = ast::SortOrder::Desc;
    } else if (p.match_token(T::Asc)) {
      column.primary_key_order = ast::SortOrder::Asc;
    }
    column.constraint_order.push_back(ConstraintType::PrimaryKey);
    parse_column_key_words(p, column);
    return true;
  }
  if (p.match_token(T::AutoIncrement)) {
    TESSORAN_TRY_VOID(parse_auto_increment_clause(p, column));
    return true;
  }
  if (p.match_token(T::Constraint)) {
    TESSORAN_TRY_VOID(parse_named_column_constraint(p, column));
    return true;
  }
  if (p.match_token(T::Unique)) {
    column.unique = true;
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) column.unique_nulls_not_distinct = true;
    column.constraint_order.push_back(ConstraintType::Unique);
    parse_column_key_words(p, column);
    return true;
  }
  if (p.match_token(T::Check)) {
    if (!p.match_token(T::LParen)) return true;
    TESSORAN_TRY(Expression condition, p.parse_expression());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    add_constraint(column, ConstraintType::Check,
                   ast::ColumnConstraint::Check{std::move(condition)});
    return true;
  }
  // IDENTITY is matched by its text and shares the reader of AUTO_INCREMENT, so both spellings set
  // auto_increment and the same start and step fields.
  if (p.match_text("IDENTITY")) {
    TESSORAN_TRY_VOID(parse_auto_increment_clause(p, column));
    return true;
  }
  if (p.match_token(T::Default)) {
    TESSORAN_TRY(Expression value, p.parse_unary());
    // `DEFAULT 'x' COLLATE c`: the collation is the column's, as where COLLATE comes first.
    const auto* collated = value.try_get<Kind::Collation>();
    // The value reader may take a following COLLATE as part of the default. DEFAULT 'x' COLLATE c
    // is therefore split: 'x' goes to default_, c becomes a Collate constraint, and the order list
    // gets Default and then Collate. A collation flagged quoted stays inside the default.
    if (collated == nullptr || collated->quoted) {
      column.default_ = std::move(value);
      column.constraint_order.push_back(ConstraintType::Default);
      return true;
    }
    // The collation is moved out of value here, so the pointer collated must not be used from this
    // line on.
    ast::CollationExpr collation = std::move(value).take<ast::CollationExpr>();
    column.default_ = std::move(collation.this_);
    column.constraint_order.push_back(ConstraintType::Default);
    add_constraint(column, ConstraintType::Collate,
                   ast::ColumnConstraint::Collate{ast::Identifier{
                       .name = std::move(collation.collation), .quoted = collation.double_quoted}});
    return true;
  }
  if (p.match_pair(T::ForeignKey, T::Key)) {
    // parse_references starts at the table name, so each caller has to consume REFERENCES first.
    TESSORAN_TRY_VOID(p.expect(T::References));
    TESSORAN_TRY(ast::ForeignKeyRef reference, parse_references(p));
    reference.has_foreign_key_keywords = true;
    add_constraint(column, ConstraintType::References,
                   ast::ColumnConstraint::References{std::move(reference)});
    parse_column_key_words(p, column);
    return true;
  }
  if (p.match_token(T::Collate)) {
    TESSORAN_TRY(ast::Identifier name, parse_collation_name(p));
    add_constraint(column, ConstraintType::Collate,
                   ast::ColumnConstraint::Collate{std::move(name)});
    return true;
  }
  if (p.match_token(T::Comment)) {
    TESSORAN_TRY(std::string text, p.expect_string());
    add_constraint(column, ConstraintType::Comment,
                   ast::ColumnConstraint::Comment{std::move(text)});
    return true;
  }
  if (p.match_token(T::References)) {
    TESSORAN_TRY(ast::ForeignKeyRef reference, parse_references(p));
    add_constraint(column, ConstraintType::References,
                   ast::ColumnConstraint::References{std::move(reference)});
    parse_column_key_words(p, column);
    return true;
  }
  if (p.match_token(T::Generated)) {
    TESSORAN_TRY_VOID(parse_generated_clause(p, column));
    return true;
  }
  // This is the column's own clause, such as ON UPDATE CURRENT_TIMESTAMP. An ON UPDATE that
  // directly follows a reference's table and columns has already been taken by parse_references as
  // a referential action.
  if (p.match_pair(T::On, T::Update)) {
    TESSORAN_TRY(column.on_update, p.parse_unary());
    column.constraint_order.push_back(ConstraintType::OnUpdate);
    return true;
  }
  if (p.match_identifier("ENCODE")) {
    TESSORAN_TRY(column.encoding, p.expect_identifier_or_keyword());
    column.constraint_order.push_back(ConstraintType::Encode);
    return true;
  }
  // From here to NOT FOR REPLICATION the options fill fields without an entry in constraint_order,
  // so their position among the constraints is not kept.
  if (p.match_token(T::Format)) {
    TESSORAN_TRY(column.format, p.expect_string());
    return true;
  }
  if (p.match_identifier("TITLE")) {
    TESSORAN_TRY(column.title, p.expect_string());
    return true;
  }
  if (p.match_identifier("INLINE")) {
    p.match_identifier("LENGTH");
    TESSORAN_TRY(std::int64_t length, p.expect_number());
    column.inline_length = static_cast<std::uint64_t>(length);
    return true;
  }
  if (p.match_identifier("COMPRESS")) {
    if (p.check(T::String)) {
      TESSORAN_TRY(Expression value, p.parse_primary());
      // The list tells three cases apart: unset means no COMPRESS, an empty list means the bare
      // word, and a filled list holds the values. COMPRESS 'a' and COMPRESS ('a') both end up as a
      // list.
      column.compress = std::vector<Expression>{};
      column.compress->push_back(std::move(value));
    } else if (p.match_token(T::LParen)) {
      TESSORAN_TRY(std::vector<Expression> values, p.parse_expression_list());
      TESSORAN_TRY_VOID(p.expect(T::RParen));
      column.compress = std::move(values);
    } else {
      column.compress = std::vector<Expression>{};
    }
    return true;
  }
  if (p.match_identifier("CHARACTER")) {
    p.match_token(T::Set);
    TESSORAN_TRY(column.character_set, p.expect_identifier_or_keyword());
    return true;
  }
  if (p.match_identifier("UPPERCASE")) {
    column.uppercase = true;
    return true;
  }
  if (p.match_identifier("CASESPECIFIC")) {
    column.casespecific = true;
    return true;
  }
  // This must stand before the match of a lone NOT below, which would take the first word of the
  // sequence.
  if (p.match_text_seq({"NOT", "FOR", "REPLICATION"})) {
    column.not_for_replication = true;
    return true;
  }
  // NOT is consumed here even when CASESPECIFIC does not follow, and the tests below then see the
  // next word. For NOT DEFERRABLE, NOT goes here and DEFERRABLE is matched near the end, both in
  // one pass.
  bool not_consumed = p.match_token(T::Not);
  if (not_consumed && p.match_identifier("CASESPECIFIC")) {
    column.casespecific = false;
    return true;
  }
  bool with_tag = false;
  // TAG is only looked at, not consumed, on both paths. That leaves the cursor on TAG either way,
  // and the single advance below steps over it.
  if (p.check_text("TAG")) {
    with_tag = true;
  } else if (p.match_token(T::With)) {
    with_tag = p.check_text("TAG");
  }
  if (with_tag) {
    p.advance();
    TESSORAN_TRY(std::vector<Expression> tags, parse_property_assignments(p));
    add_constraint(column, ConstraintType::Tags,
                   ast::ColumnConstraint::Tags{ast::Tags{.expressions = std::move(tags)}});
    return true;
  }
  if (p.match_token(T::As)) {
    // A parenthesis is required after AS except in the dialects that allow a bare expression;
    // there the call is made without looking at the next token.
    if (p.check(T::LParen) || bare_computed_columns(p))
      TESSORAN_TRY_VOID(parse_generated_column(p, column));
    return true;
  }
  if (p.match_identifier("CODEC")) {
    TESSORAN_TRY_VOID(p.expect(T::LParen));
    std::size_t start = p.current;
    // The codec is kept as text, so only parentheses are tracked. In CODEC(Delta(4), LZ4) depth
    // starts at 1, rises to 2 at the inner opening, returns to 1 after 4 and reaches 0 at the last
    // parenthesis. The loop stops on that token, which keeps it out of the text and leaves it for
    // the expect below.
    int depth = 1;
    while (!p.at_end()) {
      if (p.check(T::LParen)) ++depth;
      if (p.check(T::RParen) && --depth == 0) break;
      p.advance();
    }
    column.codec = join_token_texts_with_layout(p.tokens, start, p.current);
    TESSORAN_TRY_VOID(p.expect(T::RParen));
    return true;
  }
  if (p.match_identifier("EPHEMERAL")) {
    // EPHEMERAL may stand alone. At the end of the column there is no expression to read, so an
    // empty one is stored instead of letting parse_expression fail.
    if (p.at_end() || p.check(T::RParen) || p.check(T::Comma)) {
      column.ephemeral = OptExpr();
    } else {
      TESSORAN_TRY(Expression value, p.parse_expression());
      column.ephemeral = OptExpr(std::move(value));
    }
    return true;
  }
  // MATERIALIZED before VIEW belongs to a statement, not to this column, so it is left unread.
  if (p.check(T::Materialized) && !p.check_next(T::View)) {
    p.advance();
    TESSORAN_TRY(column.materialized_expr, p.parse_expression());
    return true;
  }
  if (p.match_identifier("ALIAS")) {
    TESSORAN_TRY(column.alias_expr, p.parse_expression());
    return true;
  }
  if (p.match_identifier("TTL")) {
    TESSORAN_TRY(column.ttl_expr, p.parse_expression());
    return true;
  }
  // These words are consumed so that the loop can continue, and nothing is stored for them here.
  // The DEFERRABLE of a reference is normally read by parse_references, which does record it.
  if (p.match_identifier("DEFERRABLE") || p.match_identifier("DEFERRED") ||
      p.match_identifier("IMMEDIATE")) {
    return true;
  }
  // A consumed NOT or WITH that began no option stays consumed, as the options allow.
  return not_consumed;
}

}  // namespace

Result<void> parse_generated_column(Parser& p, ColumnDef& column) {
  // T-SQL's computed column needs no parentheses: c AS YEAR(d).
  const bool parenthesized = p.match_token(T::LParen);
  // AS has been consumed by the caller, which has also checked that a parenthesis follows or that
  // the dialect accepts a bare expression.
  TESSORAN_TRY(Expression expression, p.parse_expression());
  if (parenthesized) TESSORAN_TRY_VOID(p.expect(T::RParen));
  ast::ComputedColumn computed{.expression = std::move(expression)};
  if (p.match_identifier("STORED")) {
    computed.persistence_kind = "STORED";
    computed.persisted = true;
  } else if (p.match_identifier("VIRTUAL")) {
    computed.persistence_kind = "VIRTUAL";
  } else if (p.match_identifier("PERSISTED")) {
    computed.persistence_kind = "PERSISTED";
    computed.persisted = true;
    // PERSISTED may be followed by a data type. The guard rules out the end of the column, and it
    // rules out NOT so that a following NOT NULL is not tried as a type name.
    if (!p.at_end() && !p.check(T::RParen) && !p.check(T::Comma) && !p.check(T::Semicolon) &&
        !p.check(T::Not)) {
      // AUTO takes the place of a type: the word is skipped and data_type is left unset.
      if (p.check_text("AUTO")) {
        p.advance();
      } else if (is_keyword(p.peek().token_type) || p.check(T::Identifier) || p.check(T::Var)) {
        TESSORAN_TRY(computed.data_type, p.parse_column_data_type());
      }
    }
    // NOT NULL is stored on the computed column itself and has to be read here, because a column
    // written as name AS (...) returns without entering the option loop.
    if (p.match_pair(T::Not, T::Null)) {
      computed.not_null = true;
    }
  }
  add_constraint(column, ConstraintType::ComputedColumn,
                 ast::ColumnConstraint::ComputedColumn{std::move(computed)});
  return {};
}

Result<ColumnDef> parse_column_def(Parser& p) {
  ColumnDef column;
  // Here a failed parse discards the half-filled column. A direct caller of parse_column_def_into
  // passes in its own object, which may already hold some fields when an error comes back.
  TESSORAN_TRY_VOID(parse_column_def_into(p, column));
  return column;
}

Result<void> parse_column_def_into(Parser& p, ColumnDef& column) {
  TESSORAN_ENTER_NESTED(p);
  TESSORAN_TRY(column.name, p.parse_identifier_or_safe_keyword());
  // Three shapes are told apart after the name: nothing more, as for c in (c, d INT), which sets
  // no_type; AS, which opens a computed column without a type; and otherwise a data type, which
  // must parse.
  if (p.at_end() || p.check(T::Comma) || p.check(T::RParen)) {
    column.data_type = no_data_type();
    column.no_type = true;
  } else if (p.match_token(T::As)) {
    column.data_type = no_data_type();
    if (p.check(T::LParen) || bare_computed_columns(p))
      TESSORAN_TRY_VOID(parse_generated_column(p, column));
    return {};
  } else {
    TESSORAN_TRY(column.data_type, p.parse_column_data_type());
  }
  // A plain column such as id INT leaves here, before any space for constraints is reserved.
  if (at_column_end(p)) return {};
  // Room for the usual few clauses at once instead of growing the order list one by one.
  column.constraint_order.reserve(4);
  while (p.match_identifier("UNSIGNED") || p.match_identifier("ZEROFILL") ||
         p.match_identifier("SIGNED")) {
    // The loop condition does not say which word matched, so the word is looked up again, in
    // capitals for the comparison. SIGNED is accepted but sets nothing.
    std::string word = upper_text(p.previous().text);
    if (word == "UNSIGNED") column.unsigned_ = true;
    if (word == "ZEROFILL") column.zerofill = true;
  }
  if (p.match_identifier("OPTIONS")) {
    // This assignment replaces the whole options list, so it has to run before the loop below,
    // where key words such as NOT ENFORCED are appended to the same list.
    TESSORAN_TRY(column.options, p.parse_wrapped_assignments());
  }
  // Options may come in varying order and number; each pass reads one. An error inside an option
  // ends the parse, while an unknown word merely ends the loop.
  for (;;) {
    TESSORAN_TRY(bool read, parse_column_option(p, column));
    if (!read) break;
  }
  return {};
}

// ---- References -------------------------------------------------------------------------------

namespace {

std::optional<ast::MatchType> parse_match_kind(Parser& p) {
  // SIMPLE and PARTIAL arrive as ordinary words, while FULL is a token of its own and is tested
  // separately. An unknown word is consumed and gives no match type.
  if (p.check(T::Identifier) || p.check(T::Var)) {
    std::string word = upper_text(p.advance().text);
    if (word == "SIMPLE") return ast::MatchType::Simple;
    if (word == "PARTIAL") return ast::MatchType::Partial;
    return std::nullopt;
  }
  if (p.match_token(T::Full)) return ast::MatchType::Full;
  return std::nullopt;
}

}  // namespace

Result<ast::ForeignKeyRef> parse_references(Parser& p) {
  ast::ForeignKeyRef reference;
  TESSORAN_TRY(reference.table, parse_table_name(p));
  // The column list is optional: REFERENCES t leaves columns empty.
  if (p.match_token(T::LParen)) {
    TESSORAN_TRY(reference.columns, p.parse_identifier_list());
    TESSORAN_TRY_VOID(p.expect(T::RParen));
  }
  if (p.match_token(T::Match)) reference.match_type = parse_match_kind(p);
  bool actions = false;
  // The two actions may come in either order, each at most once. ON UPDATE CASCADE ON DELETE SET
  // NULL fills both fields and sets on_update_first, which preserves the written order.
  if (p.match_pair(T::On, T::Delete)) {
    TESSORAN_TRY(reference.on_delete, parse_referential_action(p));
    if (p.match_pair(T::On, T::Update)) {
      TESSORAN_TRY(reference.on_update, parse_referential_action(p));
    }
    actions = true;
  } else if (p.match_pair(T::On, T::Update)) {
    TESSORAN_TRY(reference.on_update, parse_referential_action(p));
    if (p.match_pair(T::On, T::Delete)) {
      TESSORAN_TRY(reference.on_delete, parse_referential_action(p));
    }
    reference.on_update_first = true;
    actions = true;
  }
  // MATCH is accepted on either side of the actions, and this second chance applies only while no
  // match type is known. REFERENCES t (id) ON DELETE CASCADE MATCH FULL sets match_after_actions
  // to true.
  if (!reference.match_type && p.match_token(T::Match)) {
    reference.match_after_actions = actions;
    reference.match_type = parse_match_kind(p);
  }
  if (p.match_identifier("DEFERRABLE")) {
    reference.deferrable = true;
  } else if (p.check(T::Not) && p.check_next_identifier("DEFERRABLE")) {
    p.advance();
    p.advance();
    reference.deferrable = false;
  }
  return reference;
}

Result<ast::ReferentialAction> parse_referential_action(Parser& p) {
  if (p.match_token(T::Cascade)) return ast::ReferentialAction::Cascade;
  // SET is matched together with its second word, so SET followed by something else matches
  // neither pair and reaches the error at the end.
  if (p.match_pair(T::Set, T::Null)) {
    return ast::ReferentialAction::SetNull;
  }
  if (p.match_pair(T::Set, T::Default)) {
    return ast::ReferentialAction::SetDefault;
  }
  if (p.match_token(T::Restrict)) return ast::ReferentialAction::Restrict;
  if (p.match_token(T::No)) {
    // ACTION is optional after NO. It is an ordinary word, so its text is compared in capitals,
    // and another word is left unread.
    if (p.check(T::Var) && upper_text(p.peek().text) == "ACTION") p.advance();
    return ast::ReferentialAction::NoAction;
  }
  return std::unexpected(
      SqlError::parse("Expected CASCADE, SET NULL, SET DEFAULT, RESTRICT, or NO ACTION"));
}

std::vector<Expression> parse_reference_options(Parser& p) {
  std::vector<Expression> options;
  auto var = [](std::string text) {
    return Expression::make<Kind::Var>(ast::Var{.this_ = std::move(text)});
  };
  // Unlike parse_references, which fills typed fields, this keeps each option as a Var holding its
  // words, in written order and with repeats. ON DELETE SET NULL becomes one entry with that text.
  // The first word that starts no known option ends the loop.
  while (!p.at_end()) {
    if (p.match_token(T::On)) {
      // The event word is taken with advance(), so an ON that ends the input must stop the loop
      // first.
      if (p.at_end()) break;
      std::string event = p.advance().text;
      std::string action;
      if (p.match_text_seq({"NO", "ACTION"})) {
        action = "NO ACTION";
      } else if (p.match_text("CASCADE")) {
        action = "CASCADE";
      } else if (p.match_text("RESTRICT")) {
        action = "RESTRICT";
      } else if (p.match_pair(T::Set, T::Null)) {
        action = "SET NULL";
      } else if (p.match_pair(T::Set, T::Default)) {
        action = "SET DEFAULT";
      } else {
        break;
      }
      options.push_back(var("ON " + event + " " + action));
      continue;
    }
    if (p.match_text_seq({"NOT", "ENFORCED"})) {
      options.push_back(var("NOT ENFORCED"));
    } else if (p.match_text("DEFERRABLE")) {
      options.push_back(var("DEFERRABLE"));
    } else if (p.match_text_seq({"INITIALLY", "DEFERRED"})) {
      options.push_back(var("INITIALLY DEFERRED"));
    } else if (p.match_text("NORELY")) {
      options.push_back(var("NORELY"));
    } else if (p.match_text("RELY")) {
      options.push_back(var("RELY"));
    } else {
      break;
    }
  }
  return options;
}

}  // namespace tessoran
