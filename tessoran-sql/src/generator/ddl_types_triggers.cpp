// CREATE TYPE and CREATE DOMAIN, CREATE TRIGGER, and DROP TYPE / TRIGGER / FUNCTION / PROCEDURE.
#include <string_view>

#include "ast/ddl.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "generator/ddl_writer.h"
#include "generator/statement_writers.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

// A domain's NOT NULL, which the reader keeps as the condition VALUE IS NOT NULL on the bare
// word VALUE (a CHECK reads VALUE as a column, so its own condition never takes this form).
bool is_not_null(const Expression& check) {
  // Both tests are needed: an IsNull node without not_ is VALUE IS NULL, a real condition that has
  // to stay a CHECK.
  const auto* test = check.try_get<Kind::IsNull>();
  if (test == nullptr || !test->not_) return false;
  // The name must match VALUE exactly and be unquoted. A quoted "VALUE" is an ordinary name, so a
  // condition on it stays a CHECK.
  const auto* value = test->this_.try_get<Kind::Identifier>();
  return value != nullptr && value->name == "VALUE" && !value->quoted;
}

// A writer serves one statement. It holds references to the generator and the statement, so it
// must not outlive either of them. The inheritance is private, so the DdlWriter helpers can be
// used inside the class only.
class TypeTriggerWriter : DdlWriter {
 public:
  TypeTriggerWriter(Generator& g, const Expression& statement) : DdlWriter(g, statement) {}

  Status create_type(const ast::CreateType& t);
  Status create_trigger(const ast::CreateTrigger& t);
  Status drop_trigger(const ast::DropTrigger& d);
  // Drop may be any node type with the members name, if_exists and cascade; here it is DropType.
  template <class Drop>
  Status drop_qualified(std::string_view statement, const Drop& d);
  // Drop also needs parameters, an optional list of data types.
  template <class Drop>
  Status drop_routine(std::string_view statement, const Drop& d);

 private:
  Status definition(const ast::TypeDefinition& d);
};

// Writes the head of the statement and leaves what follows AS to definition(). The alternative
// held by t.definition picks the leading keyword, so both methods must agree on what counts as a
// domain.
Status TypeTriggerWriter::create_type(const ast::CreateType& t) {
  // A domain is written as CREATE DOMAIN: CREATE TYPE ... AS <type> would not read back.
  const bool domain = t.definition.is<ast::TypeDefinition::Domain>();
  g_.write_keyword(domain ? "CREATE DOMAIN" : "CREATE TYPE");
  if (t.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(t.name));
  keyword("AS");
  g_.write_space();
  return definition(t.definition);
}

// Tests the alternatives one after another and writes the first that matches. Each form opens and
// closes its own parentheses except the domain, whose base type follows AS directly.
Status TypeTriggerWriter::definition(const ast::TypeDefinition& d) {
  using Def = ast::TypeDefinition;
  if (const auto* e = d.if_<Def::Enum>()) {
    g_.write_keyword("ENUM");
    g_.write(" (");
    for (std::size_t i = 0; i < e->value.size(); ++i) {
      if (i > 0) g_.write(", ");
      // Labels are values and not names, so they go through the string literal writer: the labels
      // a and b give ENUM ('a', 'b').
      g_.write_string_literal(e->value[i]);
    }
    g_.write(')');
  } else if (const auto* c = d.if_<Def::Composite>()) {
    g_.write('(');
    for (std::size_t i = 0; i < c->value.size(); ++i) {
      if (i > 0) g_.write(", ");
      const ast::TypeAttribute& a = c->value[i];
      TESSORAN_GEN_TRY(g_.generate_identifier(a.name));
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_data_type(a.data_type));
      // COLLATE belongs to the single attribute, so it has to come after its type and before the
      // next comma.
      if (a.collate) {
        TESSORAN_GEN_TRY(keyword_then_name("COLLATE", *a.collate));
      }
    }
    g_.write(')');
  } else if (const auto* r = d.if_<Def::Range>()) {
    g_.write_keyword("RANGE");
    g_.write(" (");
    g_.write_keyword("SUBTYPE");
    g_.write(" = ");
    TESSORAN_GEN_TRY(g_.generate_data_type(r->subtype));
    // SUBTYPE is written in every case, so each optional entry can bring its own leading comma and
    // any combination of them stays well formed. Both entries are kept as text and appended as
    // they stand.
    if (r->subtype_diff) {
      g_.write(", ");
      g_.write_keyword("SUBTYPE_DIFF");
      g_.write(" = " + *r->subtype_diff);
    }
    if (r->canonical) {
      g_.write(", ");
      g_.write_keyword("CANONICAL");
      g_.write(" = " + *r->canonical);
    }
    g_.write(')');
  } else if (const auto* b = d.if_<Def::Base>()) {
    g_.write('(');
    g_.write_keyword("INPUT");
    g_.write(" = " + b->input + ", ");
    g_.write_keyword("OUTPUT");
    g_.write(" = " + b->output);
    if (b->internallength) {
      g_.write(", ");
      g_.write_keyword("INTERNALLENGTH");
      g_.write(" = " + std::to_string(*b->internallength));
    }
    g_.write(')');
  } else if (const auto* domain = d.if_<Def::Domain>()) {
    TESSORAN_GEN_TRY(g_.generate_data_type(domain->base_type));
    if (domain->default_) {
      keyword("DEFAULT");
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_expression(*domain->default_));
    }
    // Constraints keep their order in the tree. One that is neither named nor a NOT NULL falls
    // through both tests to the CHECK below.
    for (const ast::DomainConstraint& c : domain->constraints) {
      if (c.name) {
        // The name is tested first, so a named constraint keeps the CHECK form even for a NOT NULL
        // condition: CONSTRAINT n CHECK (VALUE IS NOT NULL).
        TESSORAN_GEN_TRY(keyword_then_name("CONSTRAINT", *c.name));
      } else if (is_not_null(c.check)) {
        keyword("NOT NULL");
        continue;
      }
      keyword("CHECK");
      g_.write(" (");
      TESSORAN_GEN_TRY(g_.generate_expression(c.check));
      g_.write(')');
    }
  }
  return {};
}

// Writes the clauses in the fixed order the grammar asks for, from the modifiers to the body. The
// test for a temporary trigger stands before the first write, so that refusal leaves no partial
// text behind.
Status TypeTriggerWriter::create_trigger(const ast::CreateTrigger& t) {
  // Only SQLite has triggers that live as long as the connection.
  if (t.temporary && !g_.is_any(DialectType::Sqlite, DialectType::Generic)) return unsupported();
  g_.write_keyword("CREATE");
  if (t.or_replace) keyword("OR REPLACE");
  if (t.temporary) keyword("TEMP");
  if (t.constraint) keyword("CONSTRAINT");
  keyword("TRIGGER");
  if (t.if_not_exists) keyword("IF NOT EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(t.name));
  using Timing = ast::TriggerTiming;
  keyword(t.timing == Timing::Before  ? "BEFORE"
          : t.timing == Timing::After ? "AFTER"
                                      : "INSTEAD OF");
  using E = ast::TriggerEvent;
  // Events are joined by OR: an insert and an update of a and b give INSERT OR UPDATE OF a, b. An
  // event holds one alternative, so at most one of the tests below matches.
  for (std::size_t i = 0; i < t.events.size(); ++i) {
    if (i > 0) keyword("OR");
    const E& event = t.events[i];
    if (event.is<E::Insert>()) keyword("INSERT");
    if (event.is<E::Delete>()) keyword("DELETE");
    if (event.is<E::Truncate>()) keyword("TRUNCATE");
    if (const auto* update = event.if_<E::Update>()) {
      keyword("UPDATE");
      if (update->value) {
        keyword("OF");
        for (std::size_t k = 0; k < update->value->size(); ++k) {
          // The keyword helper leaves no blank behind it, so the first column brings a space where
          // later ones bring a comma.
          g_.write(k > 0 ? ", " : " ");
          TESSORAN_GEN_TRY(g_.generate_identifier((*update->value)[k]));
        }
      }
    }
  }
  keyword("ON");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(t.table));
  if (t.referencing) {
    keyword("REFERENCING");
    // An absent name writes nothing and counts as success, so the four calls below can follow each
    // other without tests of their own.
    auto alias = [&](std::string_view words, const ast::Optional<ast::Identifier>& name) -> Status {
      if (!name) return {};
      keyword(words);
      g_.write_space();
      return g_.generate_identifier(*name);
    };
    TESSORAN_GEN_TRY(alias("OLD TABLE AS", t.referencing->old_table));
    TESSORAN_GEN_TRY(alias("NEW TABLE AS", t.referencing->new_table));
    TESSORAN_GEN_TRY(alias("OLD ROW AS", t.referencing->old_row));
    TESSORAN_GEN_TRY(alias("NEW ROW AS", t.referencing->new_row));
  }
  // Three states: unset writes nothing, while true and false are both spelled out. A trigger that
  // did not state the property is therefore written without it. The next clause works the same
  // way.
  if (t.deferrable) keyword(*t.deferrable ? "DEFERRABLE" : "NOT DEFERRABLE");
  if (t.initially_deferred)
    keyword(*t.initially_deferred ? "INITIALLY DEFERRED" : "INITIALLY IMMEDIATE");
  // SQLite has row triggers only: a trigger read without FOR EACH is written without it.
  if (t.for_each == ast::TriggerForEach::Row || !g_.is(DialectType::Sqlite)) {
    // Reached by a row trigger for every target, and by a statement trigger for every target but
    // SQLite.
    keyword("FOR EACH");
    keyword(t.for_each == ast::TriggerForEach::Row ? "ROW" : "STATEMENT");
  }
  if (t.when) {
    keyword("WHEN");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(*t.when));
    g_.write(')');
  }
  g_.write_space();
  using B = ast::TriggerBody;
  // A body is either a block or a call. The block is kept as text and put between BEGIN and END
  // with one blank on each side.
  if (const auto* block = t.body.if_<B::Block>()) {
    g_.write_keyword("BEGIN");
    g_.write(" " + block->value + " ");
    g_.write_keyword("END");
    return {};
  }
  // get is used without a test, so a body that is not a Block must be an Execute. The parentheses
  // are written even when there are no arguments.
  const auto& execute = t.body.get<B::Execute>();
  g_.write_keyword("EXECUTE FUNCTION");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(execute.function));
  g_.write('(');
  for (std::size_t i = 0; i < execute.args.size(); ++i) {
    if (i > 0) g_.write(", ");
    TESSORAN_GEN_TRY(g_.generate_expression(execute.args[i]));
  }
  g_.write(')');
  return {};
}

// The trigger's own name is a single identifier, unlike the names in the other DROP writers. The
// table is optional because PostgreSQL requires ON table, while SQLite and MySQL name the trigger
// alone.
Status TypeTriggerWriter::drop_trigger(const ast::DropTrigger& d) {
  g_.write_keyword("DROP TRIGGER");
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_identifier(d.name));
  if (d.table) {
    keyword("ON");
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_table(*d.table));
  }
  if (d.cascade) keyword("CASCADE");
  return {};
}

// Serves drops that consist of a name and flags. The name goes through the table writer, as it
// does in create_type.
template <class Drop>
Status TypeTriggerWriter::drop_qualified(std::string_view statement, const Drop& d) {
  g_.write_keyword(statement);
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(d.name));
  if (d.cascade) keyword("CASCADE");
  return {};
}

template <class Drop>
Status TypeTriggerWriter::drop_routine(std::string_view statement, const Drop& d) {
  g_.write_keyword(statement);
  if (d.if_exists) keyword("IF EXISTS");
  g_.write_space();
  TESSORAN_GEN_TRY(g_.generate_table(d.name));
  // An absent list and an empty one differ. In PostgreSQL, DROP FUNCTION f picks f by name alone,
  // while DROP FUNCTION f () picks the overload that takes no arguments.
  if (d.parameters) {
    g_.write(" (");
    for (std::size_t i = 0; i < d.parameters->size(); ++i) {
      if (i > 0) g_.write(", ");
      TESSORAN_GEN_TRY(g_.generate_data_type((*d.parameters)[i]));
    }
    g_.write(')');
  }
  if (d.cascade) keyword("CASCADE");
  return {};
}

}  // namespace

// handled tells the caller whether the kind belongs here, and the status tells whether writing
// worked. A failed write therefore returns with handled still true.
Status generate_type_trigger_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  TypeTriggerWriter writer(g, e);
  switch (e.kind()) {
    case Kind::CreateType: return writer.create_type(e.get<Kind::CreateType>());
    case Kind::CreateTrigger: return writer.create_trigger(e.get<Kind::CreateTrigger>());
    case Kind::DropTrigger: return writer.drop_trigger(e.get<Kind::DropTrigger>());
    case Kind::DropType: return writer.drop_qualified("DROP TYPE", e.get<Kind::DropType>());
    case Kind::DropFunction:
      return writer.drop_routine("DROP FUNCTION", e.get<Kind::DropFunction>());
    case Kind::DropProcedure:
      return writer.drop_routine("DROP PROCEDURE", e.get<Kind::DropProcedure>());
    // Nothing has been written at this point, so the caller is free to ask another writer.
    default: handled = false; return {};
  }
}

}  // namespace tessoran
