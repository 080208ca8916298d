// CREATE VIEW, INDEX, SCHEMA, DATABASE and SEQUENCE, and their DROP statements. As for tables, a
// tree holding a clause these writers do not know is refused rather than written without it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/names.h"
#include "ast/props.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

// Writes the CREATE, ALTER and DROP statements of views, indexes, schemas, databases and sequences
// as SQL text. generate_ddl_object_statement builds a writer for the statement and calls the
// method for its kind, which appends straight to the shared generator g_, so the order of the
// calls is the order of the clauses in the output. Optional clauses are tested one by one and
// skipped when absent. A failure in a nested writer, or a clause refused through unsupported(),
// ends the method early, with the text before it already appended.
class ObjectWriter : DdlWriter {
 public:
  ObjectWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status create_view(const ast::CreateView& v);
  // " AS [LOCKING ...] query" of a view.
  Status view_query(const ast::CreateView& v);
  Status create_index(const ast::CreateIndex& i);
  Status create_schema(const ast::CreateSchema& s);
  // CREATE SCHEMA after its leading comments.
  Status schema_clauses(const ast::CreateSchema& s);
  Status drop_view(const ast::DropView& d);
  Status drop_index(const ast::DropIndex& d);
  // DROP SCHEMA and DROP NAMESPACE.
  template <class Drop>
  Status drop_schema(std::string_view statement, const Drop& d);
  Status create_sequence(const ast::CreateSequence& s);
  Status create_database(const ast::CreateDatabase& d);
  Status drop_database(const ast::DropDatabase& d);
  Status alter_sequence(const ast::AlterSequence& s);
  Status drop_sequence(const ast::DropSequence& d);
  Status alter_view(const ast::AlterView& v);
  // MySQL's view attributes: " ALGORITHM=word DEFINER=user".
  void algorithm_and_definer(const ast::Optional<std::string>& algorithm,
                             const ast::Optional<std::string>& definer);
  Status refresh_trigger(const ast::RefreshTriggerProperty& r);
  Status alter_index(const ast::AlterIndex& i);

 private:
  // Writes the option's words, a space and the number in decimal: START WITH and 10 give START
  // WITH 10.
  void number(std::string_view name, ast::Optional<std::int64_t> value) {
    keyword(name);
    g_.write_space();
    g_.write(std::to_string(value.value_or(0)));
  }
  // A bound has two written forms: a stored number gives MINVALUE 5, while an absent bound or one
  // that holds no number gives NO MINVALUE. Callers that want nothing written for an absent bound
  // must test it first, as alter_sequence does.
  void bound(std::string_view name, const ast::Optional<ast::SequenceBound>& value) {
    const auto* given = value ? value->if_<ast::SequenceBound::Value>() : nullptr;
    if (given == nullptr) {
      keyword(std::string("NO ") + std::string(name));
      return;
    }
    number(name, given->value);
  }
};

// The clauses of a materialized view's schema and unique key are not written.
bool written_view(const ast::CreateView& v) { return !v.schema && !v.unique_key; }

// Clause order matters throughout, since dialects read some clauses only before VIEW, others only
// between the name and AS, and others only after the query. The refusals that depend on the view
// as a whole come first, before any text is written.
Status ObjectWriter::create_view(const ast::CreateView& v) {
  if (!written_view(v)) return unsupported();
  // Teradata's views are never temporary. A secure view keeps SECURE for every target: without
  // it the view would show the definition it hides.
  if (v.temporary && g_.is(DialectType::Teradata)) return unsupported();
  // ALGORITHM= and DEFINER= are the MySQL family's view attributes.
  if ((v.algorithm || v.definer) && g_.config.dialect &&
      !g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb,
                 DialectType::Generic))
    return unsupported();
  // Shared by the two places where a security mode can stand; only the words in front of it
  // differ.
  auto security = [&](ast::SecurityMode mode) {
    using M = ast::SecurityMode;
    keyword(mode == M::Definer ? "DEFINER" : mode == M::Invoker ? "INVOKER" : "NONE");
  };
  // Used for the options of a single column as well as for those of the whole view.
  auto options = [&](const std::vector<Expression>& items) -> Status {
    keyword("OPTIONS");
    return list(items);
  };
  // OR REPLACE leads: MySQL reads it only before ALGORITHM, DEFINER and SQL SECURITY. Teradata
  // spells it REPLACE VIEW.
  if (v.or_replace && g_.is(DialectType::Teradata)) {
    g_.write_keyword("REPLACE");
  } else {
    g_.write_keyword("CREATE");
    if (v.or_replace) keyword("OR REPLACE");
  }
  algorithm_and_definer(v.algorithm, v.definer);
  // This spelling stands before VIEW, as in CREATE SQL SECURITY INVOKER VIEW v. The other
  // spelling, SECURITY INVOKER, follows the column list further down, and security_sql_style
  // decides between them so that the mode is not written twice.
  if (v.security_sql_style && v.security) {
    keyword("SQL SECURITY");
    security(*v.security);
  }
  if (v.temporary) keyword("TEMPORARY");
  if (v.secure) keyword("SECURE");
  if (v.materialized) keyword("MATERIALIZED");
  keyword("VIEW");
  if (v.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(v.name));
  if (v.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *v.on_cluster));
  if (v.to_table) {
    keyword("TO");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*v.to_table));
  }
  // COPY GRANTS has two positions: before the column list for a materialized view, after it for a
  // plain one. The two tests exclude each other, so it appears once at most.
  if (v.materialized && v.copy_grants) keyword("COPY GRANTS");
  // An empty list writes no parentheses at all. Within an entry the order is name, type, options,
  // comment.
  if (!v.columns.empty()) {
    g_.write(" (");
    for (std::size_t i = 0; i < v.columns.size(); ++i) {
      if (i > 0) g_.write(", ");
      const ast::ViewColumn& column = v.columns[i];
      TESSORAN_GEN_TRY(g_.generate_identifier(column.name));
      if (column.data_type) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_data_type(*column.data_type));
      }
      if (!column.options.empty()) TESSORAN_GEN_TRY(options(column.options));
      if (column.comment) {
        keyword("COMMENT");
        g_.write_space();
        g_.write_string_literal(*column.comment);
      }
    }
    g_.write(')');
  }
  if (!v.materialized) {
    if (!v.security_sql_style && v.security) {
      keyword("SECURITY");
      security(*v.security);
    }
    if (v.copy_grants) keyword("COPY GRANTS");
  }
  // The view's own comment takes an equals sign, COMMENT='x', unlike a column's comment above,
  // which takes a space.
  if (v.comment) {
    keyword("COMMENT");
    g_.write('=');
    g_.write_string_literal(*v.comment);
  }
  // Tag names are written as identifiers and their values as string literals: the pair env and
  // prod becomes TAG (env='prod').
  if (!v.tags.empty()) {
    keyword("TAG");
    g_.write(" (");
    for (std::size_t i = 0; i < v.tags.size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(v.tags[i].first)));
      g_.write('=');
      g_.write_string_literal(v.tags[i].second);
    }
    g_.write(')');
  }
  if (!v.options.empty()) TESSORAN_GEN_TRY(options(v.options));
  if (v.build) {
    keyword("BUILD");
    keyword(*v.build);
  }
  if (v.refresh) TESSORAN_GEN_TRY(refresh_trigger(*v.refresh));
  // Three states: absent writes nothing, true writes AUTO REFRESH YES and false writes AUTO
  // REFRESH NO. Testing only the inner value would lose an explicit NO.
  if (v.auto_refresh) {
    keyword("AUTO REFRESH");
    keyword(*v.auto_refresh ? "YES" : "NO");
  }
  // The properties must come before AS, because text after it would be read as part of the query.
  // The whole statement is passed along with each property.
  for (const Expression& p : v.table_properties)
    TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  // A view without a query (a data source's USING format, or a view declared before its query)
  // has no AS clause.
  if (!v.query.is(Kind::Null)) TESSORAN_GEN_TRY(view_query(v));
  // These clauses close the statement, after the query. WITH DATA has three states as well: an
  // absent value leaves the choice to the engine's default, while false writes WITH NO DATA.
  if (v.no_schema_binding) keyword("WITH NO SCHEMA BINDING");
  if (v.with_data) keyword(*v.with_data ? "WITH DATA" : "WITH NO DATA");
  return {};
}

Status ObjectWriter::view_query(const ast::CreateView& v) {
  keyword("AS");
  g_.write_space();
  // The lock request stands between AS and the query: mode ROW with access ACCESS gives AS LOCKING
  // ROW FOR ACCESS SELECT ... The access word is looked at only when a mode is present.
  if (v.locking_mode) {
    g_.write_keyword("LOCKING");
    keyword(*v.locking_mode);
    if (v.locking_access) {
      keyword("FOR");
      keyword(*v.locking_access);
    }
    g_.write_space();
  }
  // The parentheses are kept from the source by a flag, as the query expression is generated the
  // same way with or without them.
  if (v.query_parenthesized) g_.write('(');
  TESSORAN_GEN_TRY(g_.generate_expression(v.query));
  if (v.query_parenthesized) g_.write(')');
  return {};
}

// The optional parts follow the table in a fixed order: method, columns, index options, INCLUDE,
// WITH, WHERE, filegroup. The method alone moves, to the far side of the columns, for the dialects
// in using_last.
Status ObjectWriter::create_index(const ast::CreateIndex& i) {
  g_.write_keyword("CREATE");
  if (i.unique) keyword("UNIQUE");
  if (i.clustered) keyword(*i.clustered);
  keyword("INDEX");
  if (i.concurrently) keyword("CONCURRENTLY");
  if (i.if_not_exists) keyword("IF NOT EXISTS");
  // An index may have no name; the statement then goes straight from INDEX to ON, as in CREATE
  // INDEX ON t (a).
  if (!i.name.name.empty()) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(i.name));
  }
  keyword("ON");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(i.table));
  // MySQL takes the index method after the column list, not after the table.
  const bool using_last =
      g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb);
  // For btree on t(a) this gives ON t USING btree (a); with using_last the same index becomes ON t
  // (a) USING btree. The two conditions are opposites, so the method is written once.
  if (i.using_ && !using_last) {
    keyword("USING");
    g_.write_space();
    g_.write(*i.using_);
  }
  if (!i.columns.empty() || i.using_) {
    g_.write(" (");
    for (std::size_t n = 0; n < i.columns.size(); ++n) {
      const ast::IndexColumn& column = i.columns[n];
      if (n > 0) g_.write(", ");
      // An indexed expression is kept as its text, which reads back as written.
      if (!column.column.quoted && column.column.name.find('(') != std::string::npos) {
        g_.write(column.column.name);
      } else {
        TESSORAN_GEN_TRY(g_.generate_identifier(column.column));
      }
      // The operator class belongs directly after the column and before its sort direction, as in
      // a text_pattern_ops DESC.
      if (column.opclass) TESSORAN_GEN_TRY(word(*column.opclass, true));
      // With neither flag set no direction is written, so an explicit ASC in the source stays
      // distinct from a column that relied on the default.
      if (column.desc) {
        keyword("DESC");
      } else if (column.asc) {
        keyword("ASC");
      }
      // An optional flag: absent writes nothing, since the default place of nulls differs between
      // engines.
      if (column.nulls_first) keyword(*column.nulls_first ? "NULLS FIRST" : "NULLS LAST");
    }
    g_.write(')');
  }
  if (i.using_ && using_last) {
    keyword("USING");
    g_.write_space();
    g_.write(*i.using_);
  }
  // The MySQL family's index options (KEY_BLOCK_SIZE, WITH PARSER, INVISIBLE, ALGORITHM ...) are
  // read by no other dialect.
  if (!i.index_options.empty() &&
      !g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb,
                 DialectType::Doris, DialectType::StarRocks))
    return unsupported();
  // An option with an empty value is a bare word, such as INVISIBLE. Otherwise the stored value is
  // written as it stands: KEY_BLOCK_SIZE with 8 gives KEY_BLOCK_SIZE = 8.
  for (const auto& [word, value] : i.index_options) {
    keyword(word);
    if (value.empty()) continue;
    // COMMENT and WITH PARSER take their value after a space, the others after an equals sign.
    g_.write(word == "COMMENT" || word == "WITH PARSER" ? " " : " = ");
    g_.write(value);
  }
  if (!i.include_columns.empty()) {
    keyword("INCLUDE");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_identifiers(i.include_columns));
    g_.write(')');
  }
  // Names and values are written as stored, without quoting: the pair fillfactor and 70 gives WITH
  // (fillfactor=70).
  if (!i.with_options.empty()) {
    keyword("WITH");
    g_.write(" (");
    for (std::size_t n = 0; n < i.with_options.size(); ++n) {
      if (n > 0) g_.write(", ");
      g_.write(i.with_options[n].first + "=" + i.with_options[n].second);
    }
    g_.write(')');
  }
  if (i.where_clause) {
    keyword("WHERE");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*i.where_clause));
  }
  // This second ON names where the index is stored, and comes last so that it is not confused with
  // the ON before the table.
  if (i.on_filegroup) {
    keyword("ON");
    g_.write_space();
    // A filegroup name is written quoted (PRIMARY, the usual one, is a reserved word); a
    // partition scheme with its column is kept as stored.
    if (i.on_filegroup->find('(') == std::string::npos) {
      TESSORAN_GEN_TRY(
          g_.generate_identifier(ast::Identifier{.name = *i.on_filegroup, .quoted = true}));
    } else {
      g_.write(*i.on_filegroup);
    }
  }
  return {};
}

// The leading comments go out before the statement itself, which is handed over as a callback so
// that athena_hive_ddl can run it within its own handling.
Status ObjectWriter::create_schema(const ast::CreateSchema& s) {
  leading_comments(s.leading_comments);
  return athena_hive_ddl(true, [&] { return schema_clauses(s); });
}

Status ObjectWriter::schema_clauses(const ast::CreateSchema& s) {
  g_.write_keyword("CREATE SCHEMA");
  if (s.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(s.name));
  if (s.clone_from) {
    TESSORAN_GEN_TRY(keyword_then_name("CLONE", *s.clone_from));
  }
  if (s.at_clause) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*s.at_clause));
  }
  if (s.authorization) {
    TESSORAN_GEN_TRY(keyword_then_name("AUTHORIZATION", *s.authorization));
  }
  // key = value entries in one WITH list, then the other properties.
  bool first = true;
  // Two passes over the same list: this one gathers the key = value entries, the next writes the
  // rest. For a = 1, a location and b = 2 the output is WITH (a = 1, b = 2) followed by the
  // location, so entries separated in the tree still share one list.
  for (const Expression& p : s.properties) {
    const auto* property = p.try_get<Kind::Property>();
    if (property == nullptr) continue;
    if (first) {
      keyword("WITH");
      g_.write(" (");
    } else {
      g_.write(", ");
    }
    first = false;
    TESSORAN_GEN_TRY(g_.generate_expression(property->this_));
    g_.write(" = ");
    // An entry without a value has no form in this list, so the statement is refused.
    if (!property->value) return unsupported();
    TESSORAN_GEN_TRY(g_.generate_expression(*property->value));
  }
  // first is still true when no entry was found; no parenthesis was opened then, and none may be
  // closed.
  if (!first) g_.write(')');
  for (const Expression& p : s.properties) {
    if (!p.is(Kind::Property)) TESSORAN_GEN_TRY(generate_table_property(g_, p, statement_));
  }
  return {};
}

Status ObjectWriter::drop_view(const ast::DropView& d) {
  g_.write_keyword("DROP");
  if (d.materialized) keyword("MATERIALIZED");
  keyword("VIEW");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(d.name));
  if (!d.on_cluster) return {};
  return write_on_cluster(g_, *d.on_cluster);
}

// The name is a plain identifier, and the table, where the dialect wants one, follows in its own
// ON clause: DROP INDEX i ON t.
Status ObjectWriter::drop_index(const ast::DropIndex& d) {
  g_.write_keyword("DROP INDEX");
  if (d.concurrently) keyword("CONCURRENTLY");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(d.name));
  if (d.table) {
    keyword("ON");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*d.table));
  }
  return {};
}

// The caller passes the full leading words, so one body serves both statements. Drop can be any
// record with if_exists, name and cascade fields.
template <class Drop>
Status ObjectWriter::drop_schema(std::string_view statement, const Drop& d) {
  g_.write_keyword(statement);
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(d.name));
  if (d.cascade) keyword("CASCADE");
  return {};
}

// Sequence options in the order written; each kind reads its value from its own field.
Status ObjectWriter::create_sequence(const ast::CreateSequence& s) {
  using K = ast::SequencePropertyKind;
  g_.write_keyword("CREATE");
  if (s.temporary) keyword("TEMPORARY");
  keyword("SEQUENCE");
  if (s.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  // The sequence name goes through the table writer because it is held as a table reference, which
  // can carry a schema in front of the name.
  TESSORAN_GEN_TRY(g_.generate_table(s.name));
  // A tree built without a recorded order (by hand, from JSON) takes the usual one.
  std::vector<K> usual;
  // The fallback lists only options that are set. An increment of 2, a start of 10 and a cycle
  // give INCREMENT BY 2 START WITH 10 CYCLE, whatever order they were assigned in.
  if (s.property_order.empty()) {
    if (s.data_type) usual.push_back(K::As);
    if (s.increment) usual.push_back(K::Increment);
    if (s.minvalue) usual.push_back(K::Minvalue);
    if (s.maxvalue) usual.push_back(K::Maxvalue);
    if (s.start) usual.push_back(K::Start);
    if (s.cache) usual.push_back(K::Cache);
    if (s.cycle) usual.push_back(K::Cycle);
    if (s.owned_by) usual.push_back(K::OwnedBy);
    // One optional flag covers two kinds: true becomes ORDER, false NOORDER, and an absent flag
    // adds neither.
    if (s.order) usual.push_back(*s.order ? K::Order : K::NoOrder);
    if (s.comment) usual.push_back(K::Comment);
  }
  // usual is declared outside the branch above because the loop reads it here. It is used only
  // when no order was recorded; the two lists are never merged, so a field missing from a recorded
  // order is not written.
  for (K kind : s.property_order.empty() ? usual : s.property_order) {
    switch (kind) {
      case K::Start: number("START WITH", s.start); break;
      case K::Increment: number("INCREMENT BY", s.increment); break;
      case K::Minvalue: bound("MINVALUE", s.minvalue); break;
      case K::Maxvalue: bound("MAXVALUE", s.maxvalue); break;
      case K::Cache: number("CACHE", s.cache); break;
      case K::NoCache: keyword("NOCACHE"); break;
      case K::As:
        // The recorded order can name a kind whose field is empty. A type cannot be made up, so
        // the statement is refused; the comment below is treated the same way.
        if (!s.data_type) return unsupported();
        keyword("AS");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_data_type(*s.data_type));
        break;
      case K::Cycle: keyword("CYCLE"); break;
      // Oracle spells this option as one word.
      case K::NoCycle: keyword(g_.is(DialectType::Oracle) ? "NOCYCLE" : "NO CYCLE"); break;
      case K::Order: keyword("ORDER"); break;
      case K::NoOrder: keyword("NOORDER"); break;
      case K::OwnedBy:
        keyword("OWNED BY");
        g_.write_space();
        // The kind was recorded but no owner is stored: that is the explicit OWNED BY NONE, which
        // detaches a sequence from its column.
        if (!s.owned_by) {
          g_.write_keyword("NONE");
        } else {
          TESSORAN_GEN_TRY(g_.generate_table(*s.owned_by));
        }
        break;
      case K::Comment:
        if (!s.comment) return unsupported();
        keyword("COMMENT");
        g_.write(" = ");
        g_.write_string_literal(*s.comment);
        break;
    }
  }
  return {};
}

// ALTER SEQUENCE: the options in a fixed order (the reader keeps no order for them).
Status ObjectWriter::alter_sequence(const ast::AlterSequence& s) {
  g_.write_keyword("ALTER SEQUENCE");
  if (s.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(s.name));
  if (s.increment) number("INCREMENT BY", s.increment);
  if (s.minvalue) bound("MINVALUE", s.minvalue);
  if (s.maxvalue) bound("MAXVALUE", s.maxvalue);
  if (s.start) number("START WITH", s.start);
  // Two levels of optional: the outer one tells that RESTART was given, the inner one whether it
  // has a number. An inner value of 5 gives RESTART WITH 5; an empty inner one gives RESTART
  // alone.
  if (s.restart) {
    keyword("RESTART");
    if (*s.restart) number("WITH", *s.restart);
  }
  if (s.cache) number("CACHE", s.cache);
  // An absent flag leaves the sequence's cycling unchanged, so it must not be written as NO CYCLE.
  if (s.cycle) keyword(*s.cycle ? "CYCLE" : g_.is(DialectType::Oracle) ? "NOCYCLE" : "NO CYCLE");
  // Nested like restart: an absent outer value means the clause was not given, an empty inner one
  // means OWNED BY NONE. Both stars are needed below to reach the table.
  if (!s.owned_by) return {};
  keyword("OWNED BY");
  g_.write_space();
  if (!*s.owned_by) {
    g_.write_keyword("NONE");
    return {};
  }
  return g_.generate_table(**s.owned_by);
}

Status ObjectWriter::drop_sequence(const ast::DropSequence& d) {
  g_.write_keyword("DROP SEQUENCE");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(d.name));
  if (d.cascade) keyword("CASCADE");
  return {};
}

Status ObjectWriter::create_database(const ast::CreateDatabase& d) {
  g_.write_keyword("CREATE DATABASE");
  if (d.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(d.name));
  if (d.clone_from) {
    keyword("CLONE");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*d.clone_from));
  }
  if (d.at_clause) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*d.at_clause));
  }
  using O = ast::DatabaseOption;
  // The values are texts as read: quoted and escaped, so a quote in one cannot end the string.
  auto text = [&](std::string_view name, const std::string& value) {
    keyword(name);
    g_.write(" = ");
    g_.write_string_literal(value);
  };
  // Owner and template name objects of the database server, so they are written as identifiers
  // rather than as string literals.
  auto name = [&](std::string_view word, const ast::Identifier& value) -> Status {
    keyword(word);
    g_.write(" = ");
    return g_.generate_identifier(value);
  };
  // An option holds one alternative, so a single test matches in each turn, and the options keep
  // the order of the tree: an encoding UTF8 followed by an owner bob gives ENCODING = 'UTF8' OWNER
  // = bob.
  for (const O& option : d.options) {
    if (const auto* o = option.if_<O::CharacterSet>()) text("CHARACTER SET", o->value);
    if (const auto* o = option.if_<O::Collate>()) text("COLLATE", o->value);
    if (const auto* o = option.if_<O::Encoding>()) text("ENCODING", o->value);
    if (const auto* o = option.if_<O::Location>()) text("LOCATION", o->value);
    if (const auto* o = option.if_<O::Owner>()) TESSORAN_GEN_TRY(name("OWNER", o->value));
    if (const auto* o = option.if_<O::Template>()) TESSORAN_GEN_TRY(name("TEMPLATE", o->value));
  }
  return {};
}

Status ObjectWriter::drop_database(const ast::DropDatabase& d) {
  g_.write_keyword("DROP DATABASE");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(d.name));
  if (!d.on_cluster) return {};
  return write_on_cluster(g_, *d.on_cluster);
}

// REFRESH method [ON kind ...]: only where the clause has this shape.
Status ObjectWriter::refresh_trigger(const ast::RefreshTriggerProperty& r) {
  using D = DialectType;
  // The dialect is checked before anything of the clause is written; the form without ON is
  // narrowed further below.
  if (!g_.is_any(D::Doris, D::StarRocks, D::Oracle)) return unsupported();
  keyword("REFRESH");
  keyword(r.method);
  // Without a kind there is no ON part. If there is no schedule either, the clause is complete
  // after the method, as in REFRESH COMPLETE.
  if (!r.kind) {
    if (!r.every && !r.starts) return {};
    // StarRocks: START ('time') EVERY (INTERVAL n unit), without ON.
    if (!g_.is(D::StarRocks)) return unsupported();
    if (r.starts) {
      keyword("START");
      g_.write(" (");
      TESSORAN_GEN_TRY(g_.generate_expression(*r.starts));
      g_.write(')');
    }
    // An interval of 1 with unit DAY gives EVERY (INTERVAL 1 DAY). START stands before EVERY in
    // this form, while the ON form below has EVERY first and then STARTS, without parentheses.
    if (r.every) {
      keyword("EVERY");
      g_.write(" (");
      g_.write_keyword("INTERVAL ");
      TESSORAN_GEN_TRY(g_.generate_expression(*r.every));
      if (r.unit) keyword(*r.unit);
      g_.write(')');
    }
    return {};
  }
  keyword("ON");
  keyword(*r.kind);
  if (r.every) {
    keyword("EVERY");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*r.every));
    if (r.unit) keyword(*r.unit);
  }
  if (r.starts) {
    keyword("STARTS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*r.starts));
  }
  return {};
}

// Both attributes stand before VIEW, so create_view and alter_view call this ahead of that word.
// The algorithm is written as a keyword, the definer as its stored text, since a user with a host
// is not a single identifier.
void ObjectWriter::algorithm_and_definer(const ast::Optional<std::string>& algorithm,
                                         const ast::Optional<std::string>& definer) {
  if (algorithm) {
    keyword("ALGORITHM");
    g_.write('=');
    g_.write_keyword(*algorithm);
  }
  if (definer) {
    keyword("DEFINER");
    g_.write('=');
    g_.write(*definer);
  }
}

// The attributes before VIEW follow the same order as in create_view. After the name come the
// column list, the WITH option and then the actions in the order of the tree.
Status ObjectWriter::alter_view(const ast::AlterView& v) {
  using A = ast::AlterViewAction;
  g_.write_keyword("ALTER");
  algorithm_and_definer(v.algorithm, v.definer);
  if (v.sql_security) {
    keyword("SQL SECURITY");
    keyword(*v.sql_security);
  }
  keyword("VIEW");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(v.name));
  if (!v.columns.empty()) {
    g_.write(" (");
    for (std::size_t i = 0; i < v.columns.size(); ++i) {
      const ast::ViewColumn& column = v.columns[i];
      // ALTER VIEW has no written form for column options here, so a column that holds them is
      // refused instead of losing them.
      if (!column.options.empty()) return unsupported();
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_identifier(column.name));
      if (column.comment) {
        keyword("COMMENT");
        g_.write_space();
        g_.write_string_literal(*column.comment);
      }
    }
    g_.write(')');
  }
  if (v.with_option) {
    keyword("WITH");
    keyword(*v.with_option);
  }
  // An action holds one alternative, hence the else-if chain. Actions are written one after
  // another with no comma between them.
  for (const A& action : v.actions) {
    if (const auto* rename = action.if_<A::Rename>()) {
      keyword("RENAME TO");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_table(rename->value));
    } else if (const auto* owner = action.if_<A::OwnerTo>()) {
      TESSORAN_GEN_TRY(keyword_then_name("OWNER TO", owner->value));
    } else if (const auto* schema = action.if_<A::SetSchema>()) {
      TESSORAN_GEN_TRY(keyword_then_name("SET SCHEMA", schema->value));
    } else if (const auto* authorization = action.if_<A::SetAuthorization>()) {
      keyword("SET AUTHORIZATION");
      g_.write(" " + authorization->value);
    } else if (const auto* query = action.if_<A::AsSelect>()) {
      keyword("AS");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(query->value));
    } else if (const auto* set = action.if_<A::SetTblproperties>()) {
      // Keys and values are both string literals: the pair k and v gives SET TBLPROPERTIES
      // ('k'='v'). UNSET below takes the keys alone.
      keyword("SET TBLPROPERTIES");
      g_.write(" (");
      for (std::size_t i = 0; i < set->value.size(); ++i) {
        if (i > 0) g_.write(", ");
        g_.write_string_literal(set->value[i].first);
        g_.write('=');
        g_.write_string_literal(set->value[i].second);
      }
      g_.write(')');
    } else if (const auto* unset = action.if_<A::UnsetTblproperties>()) {
      keyword("UNSET TBLPROPERTIES");
      g_.write(" (");
      for (std::size_t i = 0; i < unset->value.size(); ++i) {
        if (i > 0) g_.write(", ");
        g_.write_string_literal(unset->value[i]);
      }
      g_.write(')');
    } else if (const auto* column = action.if_<A::AlterColumn>()) {
      TESSORAN_GEN_TRY(keyword_then_name("ALTER COLUMN", column->name));
      g_.write_space();
      // The column's change is written by a function declared outside this class; only the ALTER
      // COLUMN words and the name are written here.
      TESSORAN_GEN_TRY(generate_alter_column_action(g_, column->action));
    }
  }
  return {};
}

Status ObjectWriter::alter_index(const ast::AlterIndex& i) {
  using A = ast::AlterIndexAction;
  g_.write_keyword("ALTER INDEX");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(i.name));
  if (i.table) {
    keyword("ON");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*i.table));
  }
  // Visibility is a bool inside its alternative, so an action holding false still matches and
  // writes INVISIBLE.
  for (const A& action : i.actions) {
    if (const auto* rename = action.if_<A::Rename>()) {
      TESSORAN_GEN_TRY(keyword_then_name("RENAME TO", rename->value));
    } else if (const auto* tablespace = action.if_<A::SetTablespace>()) {
      TESSORAN_GEN_TRY(keyword_then_name("SET TABLESPACE", tablespace->value));
    } else if (const auto* visible = action.if_<A::Visible>()) {
      keyword(visible->value ? "VISIBLE" : "INVISIBLE");
    }
  }
  return {};
}

}  // namespace

// handled is set to true up front for the kinds listed here. In the default case it is passed on
// by reference, so generate_routine_statement has the last word on whether the statement was
// known.
Status generate_ddl_object_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  ObjectWriter writer(g, e);
  switch (e.kind()) {
    case Kind::CreateView: return writer.create_view(e.get<Kind::CreateView>());
    case Kind::CreateIndex: return writer.create_index(e.get<Kind::CreateIndex>());
    case Kind::CreateSchema: return writer.create_schema(e.get<Kind::CreateSchema>());
    case Kind::DropView: return writer.drop_view(e.get<Kind::DropView>());
    case Kind::DropIndex: return writer.drop_index(e.get<Kind::DropIndex>());
    case Kind::DropSchema: return writer.drop_schema("DROP SCHEMA", e.get<Kind::DropSchema>());
    case Kind::DropNamespace:
      return writer.drop_schema("DROP NAMESPACE", e.get<Kind::DropNamespace>());
    case Kind::CreateSequence: return writer.create_sequence(e.get<Kind::CreateSequence>());
    case Kind::AlterSequence: return writer.alter_sequence(e.get<Kind::AlterSequence>());
    case Kind::DropSequence: return writer.drop_sequence(e.get<Kind::DropSequence>());
    case Kind::CreateDatabase: return writer.create_database(e.get<Kind::CreateDatabase>());
    case Kind::DropDatabase: return writer.drop_database(e.get<Kind::DropDatabase>());
    case Kind::AlterView: return writer.alter_view(e.get<Kind::AlterView>());
    case Kind::AlterIndex: return writer.alter_index(e.get<Kind::AlterIndex>());
    default: return generate_routine_statement(g, e, handled);
  }
}

}  // namespace tessoran
