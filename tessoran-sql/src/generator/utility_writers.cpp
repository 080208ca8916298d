// Writers of SHOW, GRANT and REVOKE, DESCRIBE / EXPLAIN, COPY, TRUNCATE and the small utility
// statements (CACHE, UNCACHE, PRAGMA, COMMENT ON, REFRESH, INSTALL, ATTACH, DETACH, LOAD
// DATA, PUT, EXPORT DATA, SUMMARIZE, DECLARE, FOR, ANALYZE).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ast/dml.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/util.h"
#include "generator/name_writer.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"
#include "generator/text_replace.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// The declared type of a DECLARE item, kept as written. T-SQL puts AS before a type or table
// and spells INT as INTEGER, but a cursor, and a table with an index, follow the name directly;
// BigQuery has no AS there.
void write_declared_kind(Generator& g, const std::string& kind, bool has_as) {
  g.write_space();
  if (g.is_any(D::TSql, D::Fabric)) {
    const bool table = kind.starts_with("TABLE");
    // Decided before AS and the INT respelling, so these declarations go out exactly as held.
    if (kind.starts_with("CURSOR") || (table && (kind.find("CLUSTERED") != std::string::npos ||
                                                 kind.find("INDEX") != std::string::npos))) {
      g.write(kind);
      return;
    }
    g.write_keyword("AS");
    g.write_space();
    if (kind == "INT") {
      g.write("INTEGER");
    } else if (table) {
      std::string spelled = kind;
      // Each pattern carries the characters on both sides of the word, so only a whole INT is
      // respelled: `TABLE (id INT, n BIGINT)` becomes `TABLE (id INTEGER, n BIGINT)`. The passes
      // run on each other's results, which does no harm because no replacement contains one of the
      // patterns.
      for (auto [from, to] : {std::pair{" INT ", " INTEGER "},
                              {" INT,", " INTEGER,"},
                              {" INT)", " INTEGER)"},
                              {"(INT ", "(INTEGER "}})
        spelled = gen::replace_all(spelled, from, to);
      g.write(spelled);
    } else {
      g.write(kind);
    }
    return;
  }
  // Outside T-SQL and Fabric the AS is repeated only when the source had it.
  if (has_as && !g.is(D::BigQuery)) {
    g.write_keyword("AS");
    g.write_space();
  }
  g.write(kind);
}

// Writes each statement from left to right into the generator it borrows. It keeps no state of its
// own, so what has been written so far is known only to the generator, and every method must leave
// the output ready for the next clause to begin with its own blank.
class UtilityWriter {
 public:
  explicit UtilityWriter(Generator& g) : g_(g) {}

  Status show(const ast::Show& s);
  template <class Record>
  Status grant_object(const Record& r);
  Status principals(const std::vector<ast::GrantPrincipal>& list);
  Status grant(const ast::Grant& r);
  Status revoke(const ast::Revoke& r);
  Status describe(const ast::Describe& d);
  Status copy(const ast::CopyStmt& c);
  Status truncate(const ast::Truncate& t);
  Status small(const Expression& e, bool& handled);
  Status analyze(const ast::Analyze& a);

 private:
  // Puts the blank before the word, not after it. The first word of a statement is therefore
  // written through the generator directly, as this helper would start the statement with a blank,
  // and anything that follows a keyword needs its own separator.
  void keyword(std::string_view k) {
    g_.write_space();
    g_.write_keyword(k);
  }
  // An absent clause succeeds and writes nothing, so callers can pass optional fields without
  // testing them first.
  Status clause(std::string_view k, const ast::OptExpr& e) {
    if (!e) return {};
    return g_.write_keyword_clause(k, *e);
  }
  Status partition(const Expression& e);
  // A word kept as a name or variable (a mode, a column set) written as a keyword, after a blank.
  Status word(const Expression& e) {
    // The blank is written for all three cases, so callers add none.
    g_.write_space();
    if (const auto* id = e.try_get<Kind::Identifier>()) {
      g_.write_keyword(id->name);
      return {};
    }
    if (const auto* v = e.try_get<Kind::Var>()) {
      g_.write_keyword(v->this_);
      return {};
    }
    return g_.generate_expression(e);
  }
  // Separates the clauses of COPY: a new line for each in pretty output, a single blank otherwise.
  // Like the blank in `keyword`, it comes before the clause it introduces.
  void copy_break() {
    if (g_.pretty())
      g_.write_newline();
    else
      g_.write_space();
  }
  Status copy_file(const Expression& e);
  Status copy_values(const std::vector<Expression>& values, std::string_view sep);

  Generator& g_;
};

// An option's key or word: bare when it reads back as itself there, reserved or not (keys are
// keywords), else quoted.
Status write_option_word(Generator& g, const ast::Identifier& id) {
  // The test depends on the target's configuration, so the same word can come out bare for one
  // dialect and quoted for another. A word that was quoted in the source stays an identifier even
  // if it could stand bare.
  if (id.quoted || !gen::reads_back_as_name(g.config, id.name)) return g.generate_identifier(id);
  g.write(id.name);
  return {};
}

// Recognises a stage path such as `@stage/dir`, which the tree holds as a string literal. Callers
// then write its text without quotes, since in quotes it would be an ordinary string. Literals of
// other kinds do not count.
bool is_stage_text(const Expression& e) {
  const auto* lit = e.try_get<Kind::Literal>();
  return lit != nullptr && lit->kind == ast::LiteralKind::String && lit->text.starts_with("@");
}

Status UtilityWriter::show(const ast::Show& s) {
  g_.write_keyword("SHOW");
  g_.write_space();
  // TERSE is left out for the three key listings. The comparison relies on the object words being
  // held in upper case with single blanks.
  if (s.terse && s.this_ != "UNIQUE KEYS" && s.this_ != "IMPORTED KEYS" &&
      s.this_ != "PRIMARY KEYS") {
    g_.write_keyword("TERSE");
    g_.write_space();
  }
  g_.write_keyword(s.this_);
  if (s.target) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*s.target));
  }
  if (s.history) keyword("HISTORY");
  // An account ('u'@'h', 'u', CURRENT_USER()) after FOR is the MySQL family's form alone.
  if (s.for_target && !s.for_target->is(Kind::Identifier) &&
      !g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb,
                 DialectType::Doris, DialectType::StarRocks))
    return g_.refuse("SHOW with FOR an account");
  TESSORAN_GEN_TRY(clause("FOR", s.for_target));
  // These name the database or schema bare: SHOW TABLES IN x.
  const bool bare_scope = s.scope && s.scope_kind &&
                          (*s.scope_kind == "SCHEMA" || *s.scope_kind == "DATABASE") &&
                          g_.is_any(D::Athena, D::Hive, D::Spark, D::Databricks, D::MySql);
  // Kept as a lambda because its place differs between the two orders below. A kind alone gives
  // `IN ACCOUNT`, a scope alone `IN x`, and both give `IN SCHEMA x`, or just `IN x` where the
  // target names the scope bare.
  auto in_clause = [&]() -> Status {
    if (!s.scope_kind && !s.scope) return {};
    keyword("IN");
    if (s.scope_kind && !bare_scope) keyword(*s.scope_kind);
    if (s.scope) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(*s.scope));
    }
    return {};
  };
  // Snowflake's order (FROM 'name' after STARTS WITH and LIMIT) wherever STARTS WITH, its own
  // clause, is written: the readers take FROM before STARTS WITH for MySQL's FROM db.
  const bool snowflake = g_.is(D::Snowflake) || s.starts_with;
  if (snowflake || !s.from) {
    TESSORAN_GEN_TRY(clause("LIKE", s.like));
    TESSORAN_GEN_TRY(in_clause());
  } else {
    // MySQL's order, with the filter last: SHOW COLUMNS FROM t FROM db LIKE 'a%'. The first FROM
    // is the table and the second its database, so the two calls cannot be swapped.
    TESSORAN_GEN_TRY(in_clause());
    TESSORAN_GEN_TRY(clause("FROM", s.from));
    TESSORAN_GEN_TRY(clause("FROM", s.db));
    TESSORAN_GEN_TRY(clause("LIKE", s.like));
  }
  TESSORAN_GEN_TRY(clause("STARTS WITH", s.starts_with));
  if (s.limit) {
    keyword("LIMIT");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_limit_value(s.limit->this_));
    if (s.limit->percent) keyword("PERCENT");
  }
  // Counterpart of the branch above, governed by the same flag, so a FROM is written exactly once:
  // there when the flag is false, here when it is true.
  if (snowflake) TESSORAN_GEN_TRY(clause("FROM", s.from));
  TESSORAN_GEN_TRY(clause("WHERE", s.where_clause));
  // Three states: absent writes nothing, true writes MUTEX and false writes STATUS.
  if (s.mutex) keyword(*s.mutex ? "MUTEX" : "STATUS");
  if (!s.privileges.empty()) {
    keyword("WITH PRIVILEGES");
    g_.write_space();
    for (std::size_t k = 0; k < s.privileges.size(); ++k) {
      if (k > 0) g_.write(", ");
      g_.write_keyword(s.privileges[k]);
    }
  }
  return {};
}

// Writes the part GRANT and REVOKE share, from the privilege list to the object and its parameter
// types. It is a template because the two are separate record types with the same field names; the
// caller adds TO or FROM and the principals.
template <class Record>
Status UtilityWriter::grant_object(const Record& r) {
  for (std::size_t k = 0; k < r.privileges.size(); ++k) {
    if (k > 0) g_.write(", ");
    g_.write_keyword(r.privileges[k].name);
    // A privilege without columns gets no parentheses, so a list can mix both forms: `SELECT(a,
    // b), INSERT`.
    if (r.privileges[k].columns.empty()) continue;
    g_.write('(');
    for (std::size_t c = 0; c < r.privileges[k].columns.size(); ++c) {
      if (c > 0) g_.write(", ");
      g_.write(r.privileges[k].columns[c]);
    }
    g_.write(')');
  }
  keyword("ON");
  g_.write_space();
  if (r.kind) {
    g_.write_keyword(*r.kind);
    g_.write_space();
  }
  const bool upper_routine = r.kind && (*r.kind == "PROCEDURE" || *r.kind == "FUNCTION") &&
                             g_.is_any(D::Postgres, D::Materialize, D::RisingWave, D::CockroachDb);
  if (upper_routine) {
    // Works on a copy, as the tree is const and must not change. Postgres folds unquoted names to
    // lower case, so the upper-case spelling still names the same routine; quoted parts are
    // case-sensitive and keep theirs.
    ast::DottedName upper = r.securable;
    for (ast::Identifier& part : upper.parts)
      if (!part.quoted) part.name = gen::to_upper(part.name);
    TESSORAN_GEN_TRY(g_.generate_dotted_name(upper));
  } else {
    TESSORAN_GEN_TRY(g_.generate_dotted_name(r.securable));
  }
  // An empty parameter list writes no parentheses at all.
  if (!r.function_params.empty()) {
    g_.write('(');
    for (std::size_t k = 0; k < r.function_params.size(); ++k) {
      if (k > 0) g_.write(", ");
      g_.write(r.function_params[k]);
    }
    g_.write(')');
  }
  return {};
}

Status UtilityWriter::principals(const std::vector<ast::GrantPrincipal>& list) {
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (k > 0) g_.write(", ");
    // The role flag is tested first, so it wins if both are set; a principal with neither flag is
    // written as a name alone.
    if (list[k].is_role) {
      g_.write_keyword("ROLE");
      g_.write_space();
    } else if (list[k].is_group) {
      g_.write_keyword("GROUP");
      g_.write_space();
    }
    if (list[k].host) {
      // MySQL's account: both parts as strings, 'app'@'localhost'.
      if (g_.config.dialect &&
          !g_.is_any(D::Generic, D::MySql, D::TiDb, D::SingleStore, D::Doris, D::StarRocks))
        return g_.refuse("an account with a host");
      g_.write_string_literal(list[k].name.name);
      g_.write('@');
      g_.write_string_literal(*list[k].host);
      continue;
    }
    TESSORAN_GEN_TRY(g_.generate_identifier(list[k].name));
  }
  return {};
}

Status UtilityWriter::grant(const ast::Grant& r) {
  g_.write_keyword("GRANT");
  g_.write_space();
  TESSORAN_GEN_TRY(grant_object(r));
  keyword("TO");
  g_.write_space();
  TESSORAN_GEN_TRY(principals(r.principals));
  if (r.grant_option) keyword("WITH GRANT OPTION");
  if (r.as_principal) {
    keyword("AS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_identifier(*r.as_principal));
  }
  return {};
}

Status UtilityWriter::revoke(const ast::Revoke& r) {
  g_.write_keyword("REVOKE");
  g_.write_space();
  // REVOKE puts the grant option before the privileges, whereas GRANT ends with it, so the two
  // methods cannot share this step.
  if (r.grant_option) {
    g_.write_keyword("GRANT OPTION FOR");
    g_.write_space();
  }
  TESSORAN_GEN_TRY(grant_object(r));
  keyword("FROM");
  g_.write_space();
  TESSORAN_GEN_TRY(principals(r.principals));
  // The two are exclusive in the output: if both flags are set, CASCADE wins.
  if (r.cascade)
    keyword("CASCADE");
  else if (r.restrict)
    keyword("RESTRICT");
  return {};
}

// PARTITION(items) or SUBPARTITION(items) of DESCRIBE and TRUNCATE.
Status UtilityWriter::partition(const Expression& e) {
  g_.write_space();
  const auto* p = e.try_get<Kind::Partition>();
  // A node of another kind goes through the dispatch. The blank was already written above, so
  // callers must not add one.
  if (p == nullptr) return g_.generate_expression(e);
  g_.write_keyword(p->subpartition ? "SUBPARTITION" : "PARTITION");
  g_.write('(');
  TESSORAN_GEN_TRY(g_.generate_list(p->expressions));
  g_.write(')');
  return {};
}

Status UtilityWriter::describe(const ast::Describe& d) {
  const bool hive_ddl = g_.hive_ddl_mode;
  if (g_.is(D::Athena)) g_.hive_ddl_mode = true;
  for (const std::string& c : d.leading_comments) {
    g_.write_comment(c);
    g_.write_space();
  }
  // A query is explained; DESCRIBE over a query describes its result columns in some dialects.
  g_.write_keyword(d.target.is(Kind::Table) ? "DESCRIBE" : "EXPLAIN");
  // At most one of the two words is written, and EXTENDED wins when both are set.
  if (d.extended)
    keyword("EXTENDED");
  else if (d.formatted)
    keyword("FORMATTED");
  if (d.style) keyword(*d.style);
  // Snowflake names the kind of object, so TABLE is filled in when the tree has none: DESCRIBE
  // TABLE t. Hive, Spark and Databricks drop the kind, and other targets write it only when it is
  // given.
  if (g_.is(D::Snowflake)) {
    keyword(d.kind ? std::string_view(*d.kind) : std::string_view("TABLE"));
  } else if (d.kind && !g_.is_any(D::Hive, D::Spark, D::Databricks)) {
    keyword(*d.kind);
  }
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_expression(d.target));
  if (d.partition) TESSORAN_GEN_TRY(partition(*d.partition));
  // Keys and values are plain text here and go out as held, without quoting or escaping.
  for (const auto& [key, value] : d.properties) {
    g_.write_space();
    g_.write(key);
    g_.write('=');
    g_.write(value);
  }
  g_.hive_ddl_mode = hive_ddl;
  return {};
}

Status UtilityWriter::copy_file(const Expression& e) {
  // The stage test comes first because the dispatch at the end would write the literal in quotes.
  // A quoted identifier gets backticks whatever the target, and everything else is written as an
  // ordinary expression.
  if (is_stage_text(e)) return g_.write_kept_text(e.get<Kind::Literal>().text);
  if (const auto* id = e.try_get<Kind::Identifier>(); id && id->quoted)
    return gen::append_quoted_name(g_.output, g_.config, id->name, U'`', U'`');
  return g_.generate_expression(e);
}

// One option value: key=value pairs, 'strings' and tuples in the option-list form.
Status UtilityWriter::copy_values(const std::vector<Expression>& values, std::string_view sep) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) g_.write(sep);
    const Expression& v = values[k];
    // Null means the value is no key=value pair, which sends it to the simpler branches below.
    const auto* eq = v.is(Kind::Eq) ? &v.as<ast::BinaryOp>() : nullptr;
    // A bare word is held as a column. Only its name is written, under the rules for option words,
    // because it is not a reference that should be resolved or qualified.
    if (const auto* c = v.try_get<Kind::Column>()) {
      TESSORAN_GEN_TRY(write_option_word(g_, c->name));
      continue;
    }
    if (eq == nullptr) {
      TESSORAN_GEN_TRY(g_.generate_expression(v));
      continue;
    }
    // The left side of a pair is an option key, so it follows the same rule as a bare word. There
    // are no blanks around the equals sign: a key TYPE with the word CSV gives `TYPE=CSV`, which
    // keeps pairs apart even when the separator is a single blank.
    if (const auto* c = eq->left.try_get<Kind::Column>())
      TESSORAN_GEN_TRY(write_option_word(g_, c->name));
    else
      TESSORAN_GEN_TRY(g_.generate_expression(eq->left));
    g_.write('=');
    const auto* lit = eq->right.try_get<Kind::Literal>();
    if (lit && lit->kind == ast::LiteralKind::String) {
      g_.write_string_literal(lit->text);
    } else if (const auto* t = eq->right.try_get<Kind::Tuple>()) {
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_list(t->expressions));
      g_.write(')');
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(eq->right));
    }
  }
  return {};
}

// Writes the target, then FROM or TO with the files, and then the options in one of two layouts: a
// single WITH (...) list, or credentials followed by loose parameters. The option helpers are
// shared, but the two layouts differ in separators and in how a value is written.
Status UtilityWriter::copy(const ast::CopyStmt& c) {
  g_.write_keyword("COPY");
  if (c.is_into) keyword("INTO");
  g_.write_space();
  if (const auto* target = c.this_.try_get<Kind::Schema>(); target && target->this_) {
    // A table with its column list.
    TESSORAN_GEN_TRY(g_.generate_expression(*target->this_));
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_list(target->expressions));
    g_.write(')');
  } else {
    TESSORAN_GEN_TRY(copy_file(c.this_));
  }
  // FROM is written even with no files, while TO needs at least one. With neither a kind nor a
  // file the clause is left out.
  if (c.kind || !c.files.empty()) {
    copy_break();
    g_.write_keyword(c.kind ? "FROM" : "TO");
    g_.write_space();
    for (std::size_t k = 0; k < c.files.size(); ++k) {
      // Several files are separated by a blank, not by a comma.
      if (k > 0) g_.write(' ');
      TESSORAN_GEN_TRY(copy_file(c.files[k]));
    }
  }
  // The wrapped layout is complete in itself and returns from this block, so the credentials and
  // loose parameters further down belong to the other layout only.
  if (c.with_wrapped) {
    // An empty list drops the WITH as well, as `WITH ()` would not parse.
    if (c.params.empty()) return {};
    keyword("WITH");
    g_.write(" (");
    for (std::size_t k = 0; k < c.params.size(); ++k) {
      const ast::CopyParameter& p = c.params[k];
      if (k > 0) g_.write(", ");
      // Option names that can stand bare are written as keywords and so follow the keyword case;
      // others are quoted as identifiers.
      if (gen::reads_back_as_name(g_.config, p.name))
        g_.write_keyword(p.name);
      else
        TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(p.name)));
      // A list of values takes precedence over a single value. A parameter with neither is a bare
      // word, such as HEADER.
      if (!p.values.empty()) {
        g_.write(" = (");
        TESSORAN_GEN_TRY(copy_values(p.values, ", "));
        g_.write(')');
      } else if (p.value) {
        g_.write(p.eq ? " = " : " ");
        TESSORAN_GEN_TRY(g_.generate_expression(*p.value));
      }
    }
    g_.write(')');
    return {};
  }
  if (c.credentials) {
    const ast::Credentials& cr = *c.credentials;
    if (cr.storage) {
      copy_break();
      g_.write_keyword("STORAGE_INTEGRATION");
      g_.write(" = ");
      g_.write(*cr.storage);
    }
    copy_break();
    g_.write_keyword("CREDENTIALS");
    // One entry with an empty key means that the credentials are a single string, written directly
    // after the word as in Redshift. Otherwise they are key='value' pairs in parentheses,
    // separated by blanks.
    if (cr.credentials.size() == 1 && cr.credentials.front().first.empty()) {
      g_.write_space();
      g_.write_string_literal(cr.credentials.front().second);
    } else {
      g_.write(" = (");
      for (std::size_t k = 0; k < cr.credentials.size(); ++k) {
        if (k > 0) g_.write(' ');
        TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(cr.credentials[k].first)));
        g_.write('=');
        g_.write_string_literal(cr.credentials[k].second);
      }
      g_.write(')');
    }
    if (cr.encryption) {
      keyword("ENCRYPTION");
      g_.write(" = ");
      g_.write(*cr.encryption);
    }
  }
  for (const ast::CopyParameter& p : c.params) {
    copy_break();
    TESSORAN_GEN_TRY(write_option_word(g_, ast::Identifier::new_(p.name)));
    // A parameter with no value of either sort is complete once its name is written.
    if (!p.value && p.values.empty()) continue;
    if (!p.value) {
      g_.write(p.eq ? " = (" : " (");
      // Only the first value decides the separator. Pairs after an equals sign are joined by
      // blanks, as in `FILE_FORMAT = (TYPE=CSV SKIP_HEADER=1)`, and other lists by commas, as in
      // `FILES = ('a', 'b')`. Taking front() relies on the check above, which has already passed
      // over parameters without values.
      const bool pairs = p.values.front().is(Kind::Eq);
      TESSORAN_GEN_TRY(copy_values(p.values, pairs && p.eq ? " " : ", "));
      g_.write(')');
      continue;
    }
    g_.write(p.eq ? " = " : " ");
    if (!p.values.empty()) {
      g_.write('(');
      TESSORAN_GEN_TRY(copy_values(p.values, " "));
      g_.write(')');
      continue;
    }
    const Expression& v = *p.value;
    const auto* lit = v.try_get<Kind::Literal>();
    // A bare word can be held as an identifier or as a column, and both are reduced to one name
    // here. A quoted one gets double quotes whatever the target; an unquoted one is treated as an
    // option word.
    const ast::Identifier* name = nullptr;
    if (const auto* id = v.try_get<Kind::Identifier>()) name = id;
    if (const auto* col = v.try_get<Kind::Column>()) name = &col->name;
    if (lit && lit->kind == ast::LiteralKind::String) {
      g_.write_string_literal(lit->text);
    } else if (name != nullptr && name->quoted) {
      TESSORAN_GEN_TRY(gen::append_quoted_name(g_.output, g_.config, name->name, U'"', U'"'));
    } else if (name != nullptr) {
      TESSORAN_GEN_TRY(write_option_word(g_, *name));
    } else {
      TESSORAN_GEN_TRY(g_.generate_expression(v));
    }
  }
  return {};
}

Status UtilityWriter::truncate(const ast::Truncate& t) {
  // Any target other than a database is written as TRUNCATE TABLE.
  g_.write_keyword(t.target == ast::TruncateTarget::Database ? "TRUNCATE DATABASE"
                                                             : "TRUNCATE TABLE");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(t.table));
  if (t.on_cluster) TESSORAN_GEN_TRY(write_on_cluster(g_, *t.on_cluster));
  // In Postgres the star after a table only spells out the default, which is to include its
  // descendant tables, so leaving it out does not change what is truncated.
  const bool drop_stars = g_.is_any(D::Postgres, D::Redshift);
  for (std::size_t k = 0; k < t.extra_tables.size(); ++k) {
    const ast::TruncateTableEntry& entry = t.extra_tables[k];
    // A star on the main table arrives as the first extra entry, under the same name. Only the
    // star is written for it, otherwise the table would be listed twice: main table t with the
    // entries t* and u gives `t*, u`, or `t, u` where stars are dropped.
    if (k == 0 && entry.star && entry.table.name == t.table.name) {
      if (!drop_stars) g_.write('*');
      continue;
    }
    g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_table(entry.table));
    if (entry.star && !drop_stars) g_.write('*');
  }
  // Postgres reads the identity option before CASCADE or RESTRICT, so these steps must keep their
  // order.
  if (t.identity)
    keyword(*t.identity == ast::TruncateIdentity::Continue ? "CONTINUE IDENTITY"
                                                           : "RESTART IDENTITY");
  if (t.cascade) keyword("CASCADE");
  if (t.restrict) keyword("RESTRICT");
  if (t.partition) TESSORAN_GEN_TRY(partition(*t.partition));
  return {};
}

// Targets with no ANALYZE statement: their statistics are gathered by other statements
// (UPDATE STATISTICS, COLLECT STATISTICS) or by the engine itself.
bool has_analyze(const Generator& g) {
  // A list of exclusions: a dialect added later counts as having ANALYZE until it is named here.
  return !g.is_any(D::BigQuery, D::Snowflake, D::TSql, D::Fabric, D::Teradata, D::ClickHouse);
}

Status UtilityWriter::analyze(const ast::Analyze& a) {
  // Refused before the first word is written.
  if (!has_analyze(g_)) return g_.refuse("ANALYZE");
  g_.write_keyword("ANALYZE");
  // Options are words rather than names, so they go out through `word` as keywords without
  // identifier quoting.
  for (const Expression& option : a.options) TESSORAN_GEN_TRY(word(option));
  if (a.kind) keyword(*a.kind);
  if (a.this_) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*a.this_));
  }
  // The column list follows the table with no blank, as in `t(a, b)`, and an empty one writes no
  // parentheses.
  if (!a.columns.empty()) {
    g_.write('(');
    for (std::size_t k = 0; k < a.columns.size(); ++k) {
      if (k > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_identifier(ast::Identifier::new_(a.columns[k])));
    }
    g_.write(')');
  }
  if (a.partition) TESSORAN_GEN_TRY(partition(*a.partition));
  if (a.mode) TESSORAN_GEN_TRY(word(*a.mode));
  if (a.expression) TESSORAN_GEN_TRY(word(*a.expression));
  // Leaves before the keyword, so that no empty property list is written.
  if (a.properties.empty()) return {};
  // The word that introduces properties comes from the target's configuration, which lets one loop
  // serve dialects that spell it differently.
  keyword(g_.config.properties_keyword);
  g_.write(" (");
  for (std::size_t k = 0; k < a.properties.size(); ++k) {
    if (k > 0) g_.write(", ");
    const auto* property = a.properties[k].try_get<Kind::Property>();
    if (property == nullptr) {
      TESSORAN_GEN_TRY(g_.generate_expression(a.properties[k]));
      continue;
    }
    TESSORAN_GEN_TRY(g_.generate_expression(property->this_));
    // A property without a value stands as its bare key, and the equals sign is skipped with the
    // value.
    if (!property->value) continue;
    g_.write('=');
    TESSORAN_GEN_TRY(g_.generate_expression(*property->value));
  }
  g_.write(')');
  return {};
}

// Handles the kinds that generate_utility_statement does not dispatch itself. Some, such as
// AttachOption and DeclareItem, are parts of a statement and not statements; they have cases of
// their own so that the generator can write them as children. An unknown kind writes nothing and
// clears `handled`.
Status UtilityWriter::small(const Expression& e, bool& handled) {
  handled = true;
  switch (e.kind()) {
    case Kind::Cache: {
      const auto& c = e.get<Kind::Cache>();
      g_.write_keyword("CACHE");
      if (c.lazy) keyword("LAZY");
      keyword("TABLE");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_identifier(c.table));
      if (!c.options.empty()) {
        keyword("OPTIONS");
        g_.write('(');
        for (std::size_t k = 0; k < c.options.size(); ++k) {
          if (k > 0) g_.write(", ");
          TESSORAN_GEN_TRY(g_.generate_expression(c.options[k].first));
          g_.write(" = ");
          TESSORAN_GEN_TRY(g_.generate_expression(c.options[k].second));
        }
        g_.write(')');
      }
      // The query is optional: without one the statement ends here as CACHE TABLE t.
      return clause("AS", c.query);
    }
    case Kind::Uncache: {
      const auto& u = e.get<Kind::Uncache>();
      g_.write_keyword("UNCACHE TABLE");
      if (u.if_exists) keyword("IF EXISTS");
      g_.write_space();
      return g_.generate_identifier(u.table);
    }
    case Kind::Pragma: {
      const auto& p = e.get<Kind::Pragma>();
      g_.write_keyword("PRAGMA");
      g_.write_space();
      if (p.schema) {
        TESSORAN_GEN_TRY(g_.generate_identifier(*p.schema));
        g_.write('.');
      }
      TESSORAN_GEN_TRY(g_.generate_identifier(p.name));
      if (p.value) {
        g_.write(" = ");
        return g_.generate_expression(*p.value);
      }
      if (p.args.empty()) return {};
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_list(p.args));
      g_.write(')');
      return {};
    }
    case Kind::Comment: {
      const auto& c = e.get<Kind::Comment>();
      g_.write_keyword("COMMENT");
      if (c.exists) keyword("IF EXISTS");
      keyword("ON");
      if (c.materialized) keyword("MATERIALIZED");
      keyword(c.kind);
      g_.write_space();
      // A routine signature is kept as one text.
      if (const auto* id = c.this_.try_get<Kind::Identifier>();
          id && (c.kind == "FUNCTION" || c.kind == "PROCEDURE")) {
        TESSORAN_GEN_TRY(g_.write_kept_text(id->name));
      } else {
        TESSORAN_GEN_TRY(g_.generate_expression(c.this_));
      }
      return g_.write_keyword_clause("IS", c.expression);
    }
    case Kind::Refresh: {
      const auto& r = e.get<Kind::Refresh>();
      g_.write_keyword("REFRESH");
      // An empty kind is skipped along with its blank, which leaves REFRESH followed directly by
      // the object.
      if (!r.kind.empty()) keyword(r.kind);
      g_.write_space();
      return g_.generate_expression(r.this_);
    }
    case Kind::Install: {
      const auto& i = e.get<Kind::Install>();
      // FORCE comes before INSTALL, so it may be the first word of the statement and takes its
      // blank after it.
      if (i.force) {
        g_.write_keyword("FORCE");
        g_.write_space();
      }
      g_.write_keyword("INSTALL");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(i.this_));
      return clause("FROM", i.from_);
    }
    case Kind::Attach: {
      const auto& a = e.get<Kind::Attach>();
      g_.write_keyword("ATTACH");
      if (a.exists) keyword("IF NOT EXISTS");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(a.this_));
      if (a.expressions.empty()) return {};
      g_.write(" (");
      TESSORAN_GEN_TRY(g_.generate_list(a.expressions));
      g_.write(')');
      return {};
    }
    case Kind::AttachOption: {
      const auto& o = e.get<Kind::AttachOption>();
      TESSORAN_GEN_TRY(g_.generate_expression(o.this_));
      // An option without a value is a bare word such as READ_ONLY; with one, a blank separates
      // the two, as in `TYPE sqlite`.
      if (!o.expression) return {};
      g_.write_space();
      return g_.generate_expression(*o.expression);
    }
    case Kind::Detach: {
      const auto& d = e.get<Kind::Detach>();
      g_.write_keyword("DETACH");
      // The text carries its own leading blank. DATABASE is written only together with IF EXISTS:
      // DETACH x, but DETACH DATABASE IF EXISTS x.
      if (d.exists) g_.write_keyword(" DATABASE IF EXISTS");
      g_.write_space();
      return g_.generate_expression(d.this_);
    }
    case Kind::LoadData: {
      const auto& l = e.get<Kind::LoadData>();
      g_.write_keyword("LOAD DATA");
      if (l.local) keyword("LOCAL");
      keyword("INPATH");
      g_.write_space();
      g_.write_string_literal(l.inpath);
      if (l.overwrite) keyword("OVERWRITE");
      keyword("INTO TABLE");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(l.table));
      // The partition values are written as `name = value` pairs, and an empty list drops the
      // whole clause.
      if (!l.partition.empty()) {
        keyword("PARTITION");
        g_.write('(');
        for (std::size_t k = 0; k < l.partition.size(); ++k) {
          if (k > 0) g_.write(", ");
          TESSORAN_GEN_TRY(g_.generate_identifier(l.partition[k].first));
          g_.write(" = ");
          TESSORAN_GEN_TRY(g_.generate_expression(l.partition[k].second));
        }
        g_.write(')');
      }
      // The pairs hold pointers to the optional texts, so nothing is copied: one star reaches the
      // optional and two reach its text. INPUTFORMAT must stay ahead of SERDE. Inside the loop the
      // binding `word` hides the member function of that name.
      for (const auto& [text, word] :
           {std::pair{&l.input_format, "INPUTFORMAT"}, std::pair{&l.serde, "SERDE"}}) {
        if (!*text) continue;
        keyword(word);
        g_.write_space();
        g_.write_string_literal(**text);
      }
      return {};
    }
    case Kind::Put: {
      const auto& p = e.get<Kind::Put>();
      g_.write_keyword("PUT");
      g_.write_space();
      // The source keeps the form it was read in: a quoted path becomes a string literal for the
      // target, and an unquoted one is written as kept text.
      if (p.source_quoted)
        g_.write_string_literal(p.source);
      else
        TESSORAN_GEN_TRY(g_.write_kept_text(p.source));
      g_.write_space();
      // A stage path must stay unquoted here for the same reason as in copy_file.
      if (is_stage_text(p.target))
        TESSORAN_GEN_TRY(g_.write_kept_text(p.target.get<Kind::Literal>().text));
      else
        TESSORAN_GEN_TRY(g_.generate_expression(p.target));
      for (const ast::CopyParameter& param : p.params) {
        g_.write_space();
        TESSORAN_GEN_TRY(write_option_word(g_, ast::Identifier::new_(param.name)));
        if (!param.value) continue;
        g_.write('=');
        TESSORAN_GEN_TRY(g_.generate_expression(*param.value));
      }
      return {};
    }
    case Kind::Export: {
      const auto& x = e.get<Kind::Export>();
      g_.write_keyword("EXPORT DATA");
      // The clauses have a fixed order: connection, options, then the query after AS. The first
      // two are optional, but the query is always written.
      TESSORAN_GEN_TRY(clause("WITH CONNECTION", x.connection));
      if (!x.options.empty()) {
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_options_clause(x.options));
      }
      return g_.write_keyword_clause("AS", x.this_);
    }
    case Kind::ForIn: {
      const auto& f = e.get<Kind::ForIn>();
      g_.write_keyword("FOR");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(f.this_));
      return g_.write_keyword_clause("DO", f.expression);
    }
    case Kind::Summarize: {
      const auto& m = e.get<Kind::Summarize>();
      g_.write_keyword("SUMMARIZE");
      if (m.table) keyword("TABLE");
      g_.write_space();
      return g_.generate_expression(m.this_);
    }
    case Kind::Analyze: return analyze(e.get<Kind::Analyze>());
    case Kind::AnalyzeStatistics: {
      const auto& a = e.get<Kind::AnalyzeStatistics>();
      // The pieces follow one another as kind, option, STATISTICS, the words in `this_` and then
      // the list. A kind COMPUTE with the words FOR COLUMNS and the expressions a and b gives
      // COMPUTE STATISTICS FOR COLUMNS a, b.
      g_.write_keyword(a.kind);
      if (a.option) TESSORAN_GEN_TRY(word(*a.option));
      keyword("STATISTICS");
      if (a.this_) TESSORAN_GEN_TRY(word(*a.this_));
      if (a.expressions.empty()) return {};
      g_.write_space();
      return g_.generate_list(a.expressions);
    }
    case Kind::AnalyzeSample: {
      const auto& a = e.get<Kind::AnalyzeSample>();
      g_.write_keyword("SAMPLE");
      g_.write_space();
      // The amount is optional and brings its own trailing blank, so without it the kind still
      // follows SAMPLE after exactly one blank.
      if (a.sample) {
        TESSORAN_GEN_TRY(g_.generate_expression(*a.sample));
        g_.write_space();
      }
      g_.write_keyword(a.kind);
      return {};
    }
    case Kind::AnalyzeDelete:
      g_.write_keyword("DELETE");
      // The kind, when present, goes between the two words, as in DELETE SYSTEM STATISTICS.
      if (e.get<Kind::AnalyzeDelete>().kind) keyword(*e.get<Kind::AnalyzeDelete>().kind);
      keyword("STATISTICS");
      return {};
    case Kind::AnalyzeListChainedRows:
      g_.write_keyword("LIST CHAINED ROWS");
      return clause("INTO", e.get<Kind::AnalyzeListChainedRows>().expression);
    case Kind::Declare:
      g_.write_keyword("DECLARE");
      g_.write_space();
      return g_.generate_list(e.get<Kind::Declare>().expressions);
    case Kind::DeclareItem: {
      const auto& d = e.get<Kind::DeclareItem>();
      // T-SQL's @names, where `@` is the absolute-value operator, read as other expressions.
      auto at_name = [](const Expression& name) {
        const auto* id = name.try_get<Kind::Identifier>();
        return id != nullptr && !id->quoted && id->name.starts_with('@');
      };
      // One unquoted @ name among those declared is enough to refuse the item, and the check runs
      // before any of them is written. A quoted name is exempt, since its quotes keep the @ from
      // being read as an operator.
      if (g_.config.at_sign_is_operator &&
          (at_name(d.this_) || std::ranges::any_of(d.additional_names, at_name)))
        return g_.refuse("@ variable");
      TESSORAN_GEN_TRY(g_.generate_expression(d.this_));
      for (const Expression& name : d.additional_names) {
        g_.write(", ");
        TESSORAN_GEN_TRY(g_.generate_expression(name));
      }
      // One type serves all the names, so it comes after the last of them: `a, b INT`.
      if (d.kind) write_declared_kind(g_, *d.kind, d.has_as);
      if (!d.default_) return {};
      // BigQuery's initial value follows DEFAULT; = there is no DECLARE syntax.
      if (g_.is(DialectType::BigQuery)) {
        keyword("DEFAULT");
        g_.write_space();
      } else {
        g_.write(" = ");
      }
      return g_.generate_expression(*d.default_);
    }
    // Reached for kinds that belong to other writers; nothing has been written at this point, so
    // the caller can pass the node on.
    default: handled = false; return {};
  }
}

}  // namespace

// The larger statements are dispatched here and everything else goes to `small`, which receives
// `handled` because only its default branch can tell that the node is not a utility statement. A
// writer that refuses still leaves `handled` true.
Status generate_utility_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  UtilityWriter w(g);
  switch (e.kind()) {
    case Kind::Show: return w.show(e.get<Kind::Show>());
    case Kind::Grant: return w.grant(e.get<Kind::Grant>());
    case Kind::Revoke: return w.revoke(e.get<Kind::Revoke>());
    case Kind::Describe: return w.describe(e.get<Kind::Describe>());
    case Kind::Copy: return w.copy(e.get<Kind::Copy>());
    case Kind::Truncate: return w.truncate(e.get<Kind::Truncate>());
    default: return w.small(e, handled);
  }
}

Status write_on_cluster(Generator& g, const ast::OnCluster& cluster) {
  // Refused before any of the clause is written. A caller such as `truncate` has already written
  // the start of its statement by then, so it has to pass the failure on.
  if (!g.is(DialectType::ClickHouse)) return g.refuse("ON CLUSTER");
  return g.write_keyword_clause("ON CLUSTER", cluster.this_);
}

}  // namespace tessoran
