// Table constraints and keys: PRIMARY KEY, UNIQUE, FOREIGN KEY with its REFERENCES clause,
// CHECK, INDEX / KEY entries, LIKE, EXCLUDE and PERIOD FOR SYSTEM_TIME, and the words that may
// follow a key.
#include <optional>
#include <string_view>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "generator/ddl_table_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

namespace {

// Fields of the modifiers that no writer of the constraint's form puts back.
bool modifiers_written(const ast::ConstraintModifiers& m, bool index) {
  // These three have no writer in the index form of modifiers(): the WITH options and the
  // filegroup come after its early return, and clustered is written by key_head. Returning false
  // lets table_constraint refuse the entry instead of silently losing them.
  if (index) return m.with_options.empty() && !m.on_filegroup && !m.clustered;
  // The reverse case: modifiers() writes these in its index branch, and using_before_columns
  // matters only to the INDEX / KEY entry. The optional ones are tested for presence, so
  // INVISIBLE, a visible that holds false, counts as much as VISIBLE.
  return !m.visible && !m.engine_attribute && !m.with_parser && !m.using_before_columns &&
         !m.key_block_size;
}

}  // namespace

// `on` is the whole lead-in, "ON DELETE" or "ON UPDATE", so ON DELETE with SetNull gives ON DELETE
// SET NULL. The switch has no default: an action added to the enum needs its own case here, or
// only the lead-in is written.
void TableWriter::referential_action(std::string_view on, ast::ReferentialAction action) {
  using RA = ast::ReferentialAction;
  keyword(on);
  switch (action) {
    case RA::Cascade: keyword("CASCADE"); break;
    case RA::SetNull: keyword("SET NULL"); break;
    case RA::SetDefault: keyword("SET DEFAULT"); break;
    case RA::Restrict: keyword("RESTRICT"); break;
    case RA::NoAction: keyword("NO ACTION"); break;
  }
}

// Writes the target table, its columns if there are any, then the tail. table_constraint calls it
// for a FOREIGN KEY entry and passes the pretty setting as one_per_line, which affects only the
// layout of the column list.
Status TableWriter::references(const ast::ForeignKeyRef& r, bool one_per_line) {
  // Snowflake's column key may say FOREIGN KEY REFERENCES; elsewhere REFERENCES alone means it.
  using D = DialectType;
  if (r.has_foreign_key_keywords && (!g_.config.dialect || g_.is_any(D::Snowflake, D::Generic)))
    keyword("FOREIGN KEY");
  keyword("REFERENCES");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(r.table));
  // Without columns no parentheses are written; in SQL the reference then means the primary key of
  // the named table.
  if (!r.columns.empty()) {
    g_.write_space();
    TESSORAN_GEN_TRY(parenthesized(r.columns.size(), one_per_line, [&](std::size_t i) {
      return g_.generate_identifier(r.columns[i]);
    }));
  }
  // A key nobody checks carries no actions.
  if (!g_.config.keys_not_enforced) references_tail(r);
  return {};
}

// MATCH, the referential actions in the order written, DEFERRABLE.
void TableWriter::references_tail(const ast::ForeignKeyRef& r) {
  // A lambda because MATCH can stand on either side of the actions; match_after_actions picks
  // exactly one of the two calls below.
  auto match = [&] {
    if (!r.match_type) return;
    keyword("MATCH");
    switch (*r.match_type) {
      case ast::MatchType::Full: keyword("FULL"); break;
      case ast::MatchType::Partial: keyword("PARTIAL"); break;
      case ast::MatchType::Simple: keyword("SIMPLE"); break;
    }
  };
  if (!r.match_after_actions) match();
  // At most one of the two ON UPDATE lines runs, so the source order survives without a list of
  // actions. With on_update_first false, MATCH FULL first, CASCADE on delete and SET NULL on
  // update, the result is MATCH FULL ON DELETE CASCADE ON UPDATE SET NULL.
  if (r.on_update_first && r.on_update) referential_action("ON UPDATE", *r.on_update);
  if (r.on_delete) referential_action("ON DELETE", *r.on_delete);
  if (!r.on_update_first && r.on_update) referential_action("ON UPDATE", *r.on_update);
  if (r.match_after_actions) match();
  // Three states: an absent value writes nothing, while a stored false writes NOT DEFERRABLE
  // explicitly.
  if (r.deferrable) keyword(*r.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
}

// The attribute words after a key; `index` selects the set an INDEX / KEY entry carries.
Status TableWriter::modifiers(const ast::ConstraintModifiers& m, bool index) {
  // An index entry skips USING here because table_constraint places it itself, before or after the
  // columns.
  if (!index && m.using_) {
    keyword("USING");
    keyword(*m.using_);
  }
  // From here to ON CONFLICT the words are shared by keys and index entries. Each optional flag
  // tells "not said" from "said to be false", so test the optional first and its value second.
  if (m.enforced) keyword(*m.enforced ? "ENFORCED" : "NOT ENFORCED");
  if (m.deferrable) keyword(*m.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
  if (m.initially_deferred)
    keyword(*m.initially_deferred ? "INITIALLY DEFERRED" : "INITIALLY IMMEDIATE");
  if (m.norely) keyword("NORELY");
  if (m.rely) keyword("RELY");
  if (m.not_valid) keyword("NOT VALID");
  if (m.on_conflict) {
    keyword("ON CONFLICT");
    keyword(*m.on_conflict);
  }
  if (index) {
    if (m.key_block_size) {
      keyword("KEY_BLOCK_SIZE");
      g_.write(" = " + *m.key_block_size);
    }
    // Index entries write their comment for whatever target accepted the entry; only the key path
    // below filters it by dialect.
    comment(m);
    if (m.visible) keyword(*m.visible ? "VISIBLE" : "INVISIBLE");
    if (m.engine_attribute) {
      keyword("ENGINE_ATTRIBUTE");
      g_.write(" = ");
      g_.write_string_literal(*m.engine_attribute);
    }
    if (m.with_parser) {
      keyword("WITH PARSER");
      TESSORAN_GEN_TRY(word(*m.with_parser));
    }
    // Index entries end here. Anything added below this return is not written for them and belongs
    // in the index test of modifiers_written.
    return {};
  }
  if (!m.with_options.empty()) {
    keyword("WITH");
    g_.write(" (");
    for (std::size_t i = 0; i < m.with_options.size(); ++i) {
      if (i > 0) g_.write(", ");
      // Name and value are joined as stored, with no quoting: a pair of FILLFACTOR and 80 gives
      // WITH (FILLFACTOR=80).
      g_.write(m.with_options[i].first + "=" + m.with_options[i].second);
    }
    g_.write(')');
  }
  if (m.on_filegroup) {
    TESSORAN_GEN_TRY(keyword_then_name("ON", *m.on_filegroup));
  }
  // A key's comment is documentation: targets without one for keys leave it out.
  using D = DialectType;
  if (!g_.config.dialect || g_.is_any(D::Generic, D::Snowflake, D::MySql, D::SingleStore, D::TiDb,
                                      D::Doris, D::StarRocks))
    comment(m);
  return {};
}

// Shared by both branches of modifiers(). The text goes out as a string literal, and a missing
// comment leaves no trace.
void TableWriter::comment(const ast::ConstraintModifiers& m) {
  if (!m.comment) return;
  keyword("COMMENT");
  g_.write_space();
  g_.write_string_literal(*m.comment);
}

// Tells whether the target has this form of constraint at all. table_constraint asks before it
// writes a word, so a refusal leaves no half-written entry.
bool TableWriter::target_has(const ast::TableConstraint& c) const {
  if (c.is<ast::TableConstraint::Check>()) return g_.config.check_constraints;
  if (c.is<ast::TableConstraint::Unique>()) return g_.config.unique_constraints;
  // Without inline indexes a unique one keeps its meaning as a UNIQUE constraint; the others
  // change no result and are left out.
  if (const auto* index = c.if_<ast::TableConstraint::Index>(); index && !g_.config.inline_indexes)
    return is_unique_index(*index) && g_.config.unique_constraints;
  // Primary and foreign keys also end here: a target that does not enforce them still gets them,
  // with their modifiers reduced to NOT ENFORCED.
  return true;
}

// The constraint holds one alternative, and each branch below returns after writing its own. A
// branch starts with g_.write_keyword, which puts no blank in front, and goes on with keyword(),
// which does; mixing them up shifts the spacing. A form with no branch ends in unsupported().
Status TableWriter::table_constraint(const ast::TableConstraint& c) {
  using TC = ast::TableConstraint;
  // Writes the CONSTRAINT prefix with a trailing blank, so the caller can go straight on with its
  // first keyword. An unnamed constraint writes nothing.
  auto name = [&](const ast::Optional<ast::Identifier>& n) -> Status {
    if (!n) return {};
    g_.write_keyword("CONSTRAINT");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*n));
    g_.write_space();
    return {};
  };
  // PRIMARY KEY / UNIQUE: CONSTRAINT name before the keywords, or the name after them.
  auto key_head = [&](std::string_view word, const ast::Optional<ast::Identifier>& key_name,
                      bool constraint_word, const ast::ConstraintModifiers& m,
                      bool nulls_not_distinct) -> Status {
    // The flag and the later test on key_name are exclusive, so a name appears once: CONSTRAINT pk
    // PRIMARY KEY with the flag, PRIMARY KEY pk without it. CLUSTERED and NULLS NOT DISTINCT come
    // before a trailing name.
    if (constraint_word) TESSORAN_GEN_TRY(name(key_name));
    g_.write_keyword(word);
    if (m.clustered) keyword(*m.clustered);
    if (nulls_not_distinct) g_.write(" NULLS NOT DISTINCT");
    if (key_name && !constraint_word) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(*key_name));
    }
    return {};
  };
  // The modifiers of a key; only NOT ENFORCED where the target enforces no keys.
  auto key_modifiers = [&](const ast::ConstraintModifiers& m) -> Status {
    // With keys_not_enforced, all the key's own modifiers are replaced, not added to; an ENFORCED
    // or DEFERRABLE in the source would contradict the NOT ENFORCED written here.
    if (!g_.config.keys_not_enforced) return modifiers(m, false);
    keyword("NOT ENFORCED");
    return {};
  };
  if (!target_has(c)) return unsupported();
  if (const auto* pk = c.if_<TC::PrimaryKey>()) {
    if (!modifiers_written(pk->modifiers, false)) return unsupported();
    TESSORAN_GEN_TRY(
        key_head("PRIMARY KEY", pk->name, pk->has_constraint_keyword, pk->modifiers, false));
    TESSORAN_GEN_TRY(key_column_list(pk->columns));
    if (!pk->include_columns.empty()) {
      keyword("INCLUDE");
      TESSORAN_GEN_TRY(column_list(pk->include_columns));
    }
    return key_modifiers(pk->modifiers);
  }
  if (const auto* unique = c.if_<TC::Unique>()) {
    if (!modifiers_written(unique->modifiers, false)) return unsupported();
    TESSORAN_GEN_TRY(key_head("UNIQUE", unique->name, unique->has_constraint_keyword,
                              unique->modifiers, unique->nulls_not_distinct));
    // Without parentheses the columns follow as bare names parted by blanks, with no commas: a and
    // b give UNIQUE a b.
    if (unique->columns_parenthesized) {
      TESSORAN_GEN_TRY(key_column_list(unique->columns));
    } else {
      for (const ast::Identifier& column : unique->columns) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_identifier(column));
      }
    }
    return modifiers(unique->modifiers, false);
  }
  if (const auto* fk = c.if_<TC::ForeignKey>()) {
    // Only key_head writes clustered, and foreign keys do not pass through it, so it has to be
    // refused here. CHECK does the same below.
    if (!modifiers_written(fk->modifiers, false) || fk->modifiers.clustered) return unsupported();
    TESSORAN_GEN_TRY(name(fk->name));
    g_.write_keyword("FOREIGN KEY");
    TESSORAN_GEN_TRY(column_list(fk->columns));
    // A foreign key without a REFERENCES clause keeps its actions on the constraint itself, and
    // they are written DELETE first. They are dropped under keys_not_enforced, just as
    // references() drops its tail.
    if (fk->references) {
      TESSORAN_GEN_TRY(references(*fk->references, g_.pretty()));
    } else if (!g_.config.keys_not_enforced) {
      if (fk->on_delete) referential_action("ON DELETE", *fk->on_delete);
      if (fk->on_update) referential_action("ON UPDATE", *fk->on_update);
    }
    return key_modifiers(fk->modifiers);
  }
  if (const auto* check = c.if_<TC::Check>()) {
    if (!modifiers_written(check->modifiers, false) || check->modifiers.clustered)
      return unsupported();
    TESSORAN_GEN_TRY(name(check->name));
    g_.write_keyword("CHECK");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(check->expression));
    g_.write(')');
    // A CHECK is not a key, so it goes to modifiers() directly and keys_not_enforced does not
    // touch it.
    return modifiers(check->modifiers, false);
  }
  if (const auto* index = c.if_<TC::Index>()) {
    const ast::ConstraintModifiers& m = index->modifiers;
    // Only a unique index gets this far when inline indexes are off, since target_has has turned
    // the others away. UNIQUE KEY idx (a) becomes CONSTRAINT idx UNIQUE (a).
    if (!g_.config.inline_indexes) {
      TESSORAN_GEN_TRY(name(index->name));
      g_.write_keyword("UNIQUE");
      return key_column_list(index->columns);
    }
    // A MergeTree data-skipping index: INDEX name expression TYPE kind GRANULARITY n.
    if (index->expression) {
      g_.write_keyword("INDEX");
      if (index->name) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_identifier(*index->name));
      }
      TESSORAN_GEN_TRY(value(*index->expression));
      if (index->index_type) TESSORAN_GEN_TRY(g_.write_keyword_clause("TYPE", *index->index_type));
      if (index->granularity)
        TESSORAN_GEN_TRY(g_.write_keyword_clause("GRANULARITY", *index->granularity));
      return {};
    }
    // ClickHouse's indexes are the data-skipping ones above: a key over columns has no place.
    if (index->index_type || index->granularity || !modifiers_written(m, true) ||
        g_.is(DialectType::ClickHouse)) {
      return unsupported();
    }
    // KEY and INDEX are one thing where both are read: the word written is the one read.
    std::string_view word = index->use_key_keyword ? "KEY" : "INDEX";
    // UNIQUE KEY / UNIQUE INDEX keeps its index word: bare UNIQUE would read back as a unique
    // constraint rather than an index entry.
    if (index->kind) {
      g_.write_keyword(*index->kind);
      keyword(word);
    } else {
      g_.write_keyword(word);
    }
    // USING has one place per entry. With BTREE over column a: INDEX USING BTREE (a) when it comes
    // first and there is no name, INDEX idx USING BTREE (a) with a name, and INDEX idx (a) USING
    // BTREE when using_before_columns is false.
    auto using_phrase = [&] {
      keyword("USING");
      keyword(*m.using_);
    };
    if (m.using_before_columns && !index->name && m.using_) {
      using_phrase();
    } else if (index->name) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(*index->name));
      if (m.using_before_columns && m.using_) using_phrase();
    }
    TESSORAN_GEN_TRY(key_column_list(index->columns));
    if (!m.using_before_columns && m.using_) using_phrase();
    return modifiers(m, true);
  }
  if (const auto* like = c.if_<TC::Like>()) {
    g_.write_keyword("LIKE");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*like->source));
    // Options are written in list order, each with its own INCLUDING or EXCLUDING; in PostgreSQL a
    // later option can override an earlier one, so the order must stay.
    for (const auto& [action, option] : like->options) {
      keyword(action == ast::LikeOptionAction::Excluding ? "EXCLUDING" : "INCLUDING");
      keyword(option);
    }
    return {};
  }
  if (const auto* exclude = c.if_<TC::Exclude>()) return exclusion(*exclude);
  if (const auto* period = c.if_<TC::PeriodForSystemTime>()) {
    g_.write_keyword("PERIOD FOR SYSTEM_TIME");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifier(period->start_col));
    g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_identifier(period->end_col));
    g_.write(')');
    return {};
  }
  if (const auto* tags = c.if_<TC::Tags>()) return tag_list(tags->value);
  if (const auto* projection = c.if_<TC::Projection>()) {
    g_.write_keyword("PROJECTION");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(projection->name));
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(projection->expression));
    g_.write(')');
    return {};
  }
  // INITIALLY DEFERRED can also arrive as an entry of its own, apart from the initially_deferred
  // modifier of a key.
  if (const auto* deferred = c.if_<TC::InitiallyDeferred>()) {
    g_.write_keyword("INITIALLY");
    keyword(deferred->deferred ? "DEFERRED" : "IMMEDIATE");
    return {};
  }
  return unsupported();
}

// EXCLUDE [USING method] (element WITH operator, ...) [INCLUDE (...)] [WITH (...)]
// [USING INDEX TABLESPACE t] [WHERE (predicate)].
Status TableWriter::exclusion(const ast::TableConstraint::Exclude& e) {
  // Repeats the CONSTRAINT prefix because the name lambda is local to table_constraint. The
  // clauses below follow PostgreSQL's fixed order, so a new one must go in at its place in the
  // grammar.
  if (e.name) {
    g_.write_keyword("CONSTRAINT");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*e.name));
    g_.write_space();
  }
  g_.write_keyword("EXCLUDE");
  if (e.using_) {
    keyword("USING");
    TESSORAN_GEN_TRY(word(*e.using_));
  }
  g_.write(" (");
  for (std::size_t i = 0; i < e.elements.size(); ++i) {
    if (i > 0) g_.write(", ");
    // Expression and operator are stored as text and written unchanged. Elements room with = and
    // during with && give (room WITH =, during WITH &&).
    g_.write(e.elements[i].expression);
    keyword("WITH");
    g_.write(" " + e.elements[i].operator_);
  }
  g_.write(')');
  if (!e.include_columns.empty()) {
    keyword("INCLUDE");
    TESSORAN_GEN_TRY(column_list(e.include_columns));
  }
  if (!e.with_params.empty()) {
    keyword("WITH");
    g_.write(" (");
    for (std::size_t i = 0; i < e.with_params.size(); ++i) {
      if (i > 0) g_.write(", ");
      g_.write(e.with_params[i].first + "=" + e.with_params[i].second);
    }
    g_.write(')');
  }
  if (e.using_index_tablespace) {
    keyword("USING INDEX TABLESPACE");
    // The tablespace is also stored text, written as it stands, unlike the constraint name above,
    // which goes through generate_identifier.
    g_.write(" " + *e.using_index_tablespace);
  }
  if (e.where_clause) {
    keyword("WHERE");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(*e.where_clause));
    g_.write(')');
  }
  return {};
}

}  // namespace tessoran
