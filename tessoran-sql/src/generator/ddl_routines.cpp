// CREATE FUNCTION and CREATE PROCEDURE: parameters, RETURNS, the routine clauses in the order they
// were written (a fixed order when none was kept), and the body quoted per dialect. A function
// keeping a clause its written order has no place for is refused rather than written short.
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/ddl.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::FunctionBody;
using ast::Kind;

namespace {

class RoutineWriter : DdlWriter {
 public:
  RoutineWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status create_function(const ast::CreateFunction& f);
  Status create_procedure(const ast::CreateProcedure& p);

 private:
  // `function`: a function's list, which pretty T-SQL lays out on a line of its own.
  Status parameters(const std::vector<ast::FunctionParameter>& list, bool parens, bool function);
  Status body(const FunctionBody& b, bool function, bool returns_table);
  Status function_body(const ast::CreateFunction& f);
  Status clause(const ast::CreateFunction& f, ast::FunctionPropertyKind kind);
  void determinism(ast::Optional<bool> deterministic);
  void sql_data_access(ast::Optional<ast::SqlDataAccessKind> access);
  void security(ast::Optional<ast::SecurityMode> mode);
  void set_options(const std::vector<ast::FunctionSetOption>& options);
  Status assignments(std::string_view word, const std::vector<Expression>& items) {
    keyword(word);
    return list(items);
  }
  // Pretty routines break lines for BigQuery and T-SQL only: RETURNS and LANGUAGE on lines of
  // their own, for BigQuery also a quoted body.
  bool pretty_in(std::initializer_list<DialectType> dialects) const {
    return g_.pretty() &&
           std::any_of(dialects.begin(), dialects.end(), [&](DialectType d) { return g_.is(d); });
  }
  bool clauses_on_own_lines() const {
    return pretty_in({DialectType::BigQuery, DialectType::TSql, DialectType::Fabric});
  }
  // A keyword on a line of its own, or led by a space.
  void clause_keyword(std::string_view text, bool own_line) {
    if (own_line) {
      new_line();
      g_.write_keyword(text);
    } else {
      keyword(text);
    }
  }
  // The quoted text of a body, on the next line for pretty BigQuery.
  void quoted_body(const std::string& text) {
    if (pretty_in({DialectType::BigQuery})) {
      new_line();
    } else {
      g_.write_space();
    }
    g_.write_string_literal(text);
  }
  Status language(const ast::Optional<std::string>& name, bool own_line) {
    if (!name) return {};
    clause_keyword("LANGUAGE", own_line);
    return word(*name);
  }
};

Status RoutineWriter::parameters(const std::vector<ast::FunctionParameter>& list, bool parens,
                                 bool function) {
  // Pretty T-SQL puts a function's parameters on one line of their own, two levels in.
  const bool own_line =
      function && parens && !list.empty() && pretty_in({DialectType::TSql, DialectType::Fabric});
  g_.write(parens ? "(" : " ");
  if (own_line) {
    g_.indent_level += 2;
    new_line();
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) g_.write(", ");
    const ast::FunctionParameter& p = list[i];
    if (p.mode) {
      using M = ast::ParameterMode;
      g_.write_keyword(*p.mode == M::In ? "IN" : *p.mode == M::Out ? "OUT" : "INOUT");
      g_.write_space();
    }
    // An untyped parameter (a custom type without a name) is its name alone.
    const auto* custom = p.data_type.if_<ast::DataType::Custom>();
    const bool untyped = p.name && custom != nullptr && custom->name.empty();
    // A T-SQL @name where `@` is the absolute-value operator reads as another expression.
    if (p.name && !p.name->quoted && p.name->name.starts_with('@') && g_.config.at_sign_is_operator)
      return g_.refuse("@ variable");
    if (p.name) TESSORAN_GEN_TRY(g_.generate_identifier(*p.name));
    if (!untyped) {
      if (p.name) g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_data_type(p.data_type));
    }
    if (p.default_) {
      g_.write(g_.config.parameter_default_equals ? " = " : " DEFAULT ");
      TESSORAN_GEN_TRY(g_.generate_expression(*p.default_));
    }
  }
  if (own_line) {
    g_.indent_level -= 2;
    new_line();
  }
  if (parens) g_.write(')');
  return {};
}

// The body with its leading blank. `function` selects the function forms of RETURN (AS TABLE
// for duckdb) over the procedure form.
Status RoutineWriter::body(const FunctionBody& b, bool function, bool returns_table) {
  using B = FunctionBody;
  using D = DialectType;
  g_.write_space();
  if (const auto* block = b.if_<B::Block>()) {
    g_.write_keyword("AS");
    if (g_.is(D::Postgres)) {
      g_.write(" $$" + block->value + "$$");
    } else if (g_.is(D::TSql)) {
      g_.write(" BEGIN " + block->value + " END");
    } else {
      quoted_body(block->value);
    }
  } else if (const auto* s = b.if_<B::StringLiteral>()) {
    g_.write_keyword("AS");
    quoted_body(s->value);
  } else if (const auto* e = b.if_<B::Expression>()) {
    g_.write_keyword("AS");
    g_.write_space();
    return g_.generate_expression(e->value);
  } else if (const auto* external = b.if_<B::External>()) {
    g_.write_keyword("EXTERNAL NAME");
    g_.write_space();
    g_.write_string_literal(external->value);
  } else if (const auto* r = b.if_<B::Return>()) {
    if (function && g_.is(D::DuckDb)) {
      g_.write_keyword("AS");
      g_.write_space();
      if (returns_table) {
        g_.write_keyword("TABLE");
        g_.write_space();
      }
    } else {
      // T-SQL introduces an inline function's RETURN with AS.
      if (function && g_.is_any(D::TSql, D::Fabric)) {
        g_.write_keyword("AS");
        if (pretty_in({D::TSql, D::Fabric})) {
          new_line();
        } else {
          g_.write_space();
        }
      }
      g_.write_keyword("RETURN");
      g_.write_space();
    }
    return g_.generate_expression(r->value);
  } else if (const auto* list = b.if_<B::Statements>()) {
    g_.write_keyword("AS");
    g_.write(" BEGIN");
    // Each statement ends in a semicolon: without it END would read as an alias.
    for (const Expression& statement : list->value) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(statement));
      g_.write(';');
    }
    g_.write(" END");
  } else if (const auto* d = b.if_<B::DollarQuoted>()) {
    g_.write_keyword("AS");
    g_.write_space();
    if (g_.is_any(D::Postgres, D::DuckDb, D::Redshift, D::Databricks)) {
      std::string fence = "$";
      fence += d->tag.value_or("");
      fence += '$';
      g_.write(fence);
      g_.write(d->content);
      g_.write(fence);
    } else {
      g_.write_string_literal(d->content);
    }
  }
  return {};
}

void RoutineWriter::determinism(ast::Optional<bool> deterministic) {
  if (!deterministic) return;
  // IMMUTABLE / VOLATILE, except where only DETERMINISTIC is understood.
  if (g_.is_any(DialectType::BigQuery, DialectType::MySql)) {
    keyword(*deterministic ? "DETERMINISTIC" : "NOT DETERMINISTIC");
  } else {
    keyword(*deterministic ? "IMMUTABLE" : "VOLATILE");
  }
}

void RoutineWriter::sql_data_access(ast::Optional<ast::SqlDataAccessKind> access) {
  if (!access) return;
  using S = ast::SqlDataAccessKind;
  switch (*access) {
    case S::NoSql: keyword("NO SQL"); break;
    case S::ContainsSql: keyword("CONTAINS SQL"); break;
    case S::ReadsSqlData: keyword("READS SQL DATA"); break;
    case S::ModifiesSqlData: keyword("MODIFIES SQL DATA"); break;
  }
}

void RoutineWriter::security(ast::Optional<ast::SecurityMode> mode) {
  if (!mode) return;
  // MySQL spells it SQL SECURITY.
  keyword(g_.is_any(DialectType::MySql, DialectType::SingleStore, DialectType::TiDb,
                    DialectType::Doris, DialectType::StarRocks)
              ? "SQL SECURITY"
              : "SECURITY");
  using M = ast::SecurityMode;
  keyword(*mode == M::Definer ? "DEFINER" : *mode == M::Invoker ? "INVOKER" : "NONE");
}

void RoutineWriter::set_options(const std::vector<ast::FunctionSetOption>& options) {
  for (const ast::FunctionSetOption& option : options) {
    keyword("SET");
    g_.write(" " + option.name);
    if (const auto* v = option.value.if_<ast::FunctionSetValue::Value>()) {
      g_.write(v->use_to && !g_.is(DialectType::Postgres) ? " TO " : " = ");
      g_.write(v->value);
    } else {
      keyword("FROM CURRENT");
    }
  }
}

Status RoutineWriter::clause(const ast::CreateFunction& f, ast::FunctionPropertyKind kind) {
  using K = ast::FunctionPropertyKind;
  switch (kind) {
    case K::Set: set_options(f.set_options); return {};
    case K::As: return function_body(f);
    case K::Language:
      if (!f.language_first) return language(f.language, pretty_in({DialectType::BigQuery}));
      return {};
    case K::Determinism: determinism(f.deterministic); return {};
    case K::NullInput:
      if (f.returns_null_on_null_input) {
        keyword(!*f.returns_null_on_null_input ? "CALLED ON NULL INPUT"
                : f.strict                     ? "STRICT"
                                               : "RETURNS NULL ON NULL INPUT");
      }
      return {};
    case K::Security: security(f.security); return {};
    case K::SqlDataAccess:
      if (!f.language_first) sql_data_access(f.sql_data_access);
      return {};
    case K::Options: return f.options.empty() ? Status{} : assignments("OPTIONS", f.options);
    case K::Environment:
      return f.environment.empty() ? Status{} : assignments("ENVIRONMENT", f.environment);
  }
  return unsupported();
}

Status RoutineWriter::function_body(const ast::CreateFunction& f) {
  if (!f.body) return {};
  return body(*f.body, true, f.returns_table_body.has_value());
}

Status RoutineWriter::create_function(const ast::CreateFunction& f) {
  using K = ast::FunctionPropertyKind;
  using D = DialectType;
  std::vector<K> order = f.property_order;
  auto recorded = [&order](K kind) {
    return std::find(order.begin(), order.end(), kind) != order.end();
  };
  const bool default_order = order.empty();
  // A clause kept in the record but not in the written order would be lost; a body read without
  // AS (RETURN, EXTERNAL NAME) is written after the ordered clauses.
  if (!default_order && ((f.language && !f.language_first && !recorded(K::Language)) ||
                         (f.deterministic && !recorded(K::Determinism)) ||
                         (f.returns_null_on_null_input && !recorded(K::NullInput)) ||
                         (f.security && !recorded(K::Security)) ||
                         (f.sql_data_access && !f.language_first && !recorded(K::SqlDataAccess)) ||
                         (!f.set_options.empty() && !recorded(K::Set)))) {
    return unsupported();
  }
  g_.write_keyword("CREATE");
  if (f.or_replace) keyword("OR REPLACE");
  if (f.temporary) keyword("TEMPORARY");
  keyword(f.is_table_function ? "TABLE FUNCTION" : "FUNCTION");
  if (f.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(f.name));
  if (f.has_parens) {
    TESSORAN_GEN_TRY(parameters(f.parameters, true, true));
  } else if (!f.parameters.empty()) {
    return unsupported();
  }
  const bool own_lines = clauses_on_own_lines();
  auto returns = [&]() -> Status {
    if (f.returns_table_body) {
      // duckdb marks a table macro with an empty text and writes AS TABLE with the body; other
      // targets have no table macros.
      if (f.returns_table_body->empty()) return g_.is(D::DuckDb) ? Status{} : unsupported();
      clause_keyword("RETURNS", own_lines);
      g_.write(" " + *f.returns_table_body);
    } else if (f.return_type) {
      clause_keyword("RETURNS", own_lines);
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_data_type(*f.return_type));
    }
    return {};
  };
  if (f.language_first) {
    TESSORAN_GEN_TRY(language(f.language, own_lines));
    sql_data_access(f.sql_data_access);
  }
  TESSORAN_GEN_TRY(returns());
  if (default_order) {
    if (g_.is(D::BigQuery)) determinism(f.deterministic);
    if (!f.language_first) {
      TESSORAN_GEN_TRY(language(f.language, pretty_in({D::BigQuery})));
      sql_data_access(f.sql_data_access);
    }
    if (!g_.is(D::BigQuery)) determinism(f.deterministic);
    TESSORAN_GEN_TRY(clause(f, K::NullInput));
    security(f.security);
    set_options(f.set_options);
    if (!f.options.empty()) TESSORAN_GEN_TRY(assignments("OPTIONS", f.options));
    if (!f.environment.empty()) TESSORAN_GEN_TRY(assignments("ENVIRONMENT", f.environment));
    return function_body(f);
  }
  // bigquery puts OPTIONS right before the body.
  if (g_.is(D::BigQuery) && recorded(K::As) && recorded(K::Options)) {
    std::erase_if(order, [](K k) { return k == K::As || k == K::Options; });
    order.push_back(K::Options);
    order.push_back(K::As);
  }
  for (K kind : order) TESSORAN_GEN_TRY(clause(f, kind));
  if (!f.options.empty() && !recorded(K::Options))
    TESSORAN_GEN_TRY(assignments("OPTIONS", f.options));
  if (!f.environment.empty() && !recorded(K::Environment))
    TESSORAN_GEN_TRY(assignments("ENVIRONMENT", f.environment));
  if (!recorded(K::As)) return function_body(f);
  return {};
}

Status RoutineWriter::create_procedure(const ast::CreateProcedure& p) {
  g_.write_keyword("CREATE");
  if (p.or_replace) keyword("OR REPLACE");
  keyword(p.use_proc_keyword ? "PROC" : "PROCEDURE");
  if (p.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(p.name));
  if (p.has_parens || !p.parameters.empty())
    TESSORAN_GEN_TRY(parameters(p.parameters, p.has_parens, false));
  if (p.return_type) {
    keyword("RETURNS");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_data_type(*p.return_type));
  }
  if (p.execute_as) {
    keyword("EXECUTE AS");
    keyword(*p.execute_as);
  }
  if (p.language) {
    keyword("LANGUAGE");
    TESSORAN_GEN_TRY(word(*p.language));
  }
  security(p.security);
  if (!p.with_options.empty()) {
    keyword("WITH");
    for (std::size_t i = 0; i < p.with_options.size(); ++i)
      g_.write((i > 0 ? ", " : " ") + p.with_options[i]);
  }
  if (!p.body) return {};
  return body(*p.body, false, false);
}

}  // namespace

Status generate_routine_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  RoutineWriter writer(g, e);
  switch (e.kind()) {
    case Kind::CreateFunction: return writer.create_function(e.get<Kind::CreateFunction>());
    case Kind::CreateProcedure: return writer.create_procedure(e.get<Kind::CreateProcedure>());
    default: return generate_type_trigger_statement(g, e, handled);
  }
}

}  // namespace tessoran
