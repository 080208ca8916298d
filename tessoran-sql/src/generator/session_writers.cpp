// Writers of the session and transaction statements: SET, BEGIN / START TRANSACTION, COMMIT,
// ROLLBACK, USE and the teradata SET QUERY_BAND.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "ast/dml.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "ast/util.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

namespace {

// Null both for an absent expression and for one of another kind, so callers need to test only the
// pointer.
const ast::Identifier* identifier_of(const ast::OptExpr& e) {
  return e ? e->try_get<Kind::Identifier>() : nullptr;
}

// False for an absent expression and for any node that is not a boolean, so testing for `false` is
// not the opposite of testing for `true`: a non-boolean node fails both.
bool is_boolean(const ast::OptExpr& e, bool value) {
  const auto* b = e ? e->try_get<Kind::Boolean>() : nullptr;
  return b != nullptr && b->value == value;
}

class SessionWriter {
 public:
  explicit SessionWriter(Generator& g) : g_(g) {}

  Status transaction(const ast::Transaction& t);
  Status commit(const ast::Commit& c);
  Status rollback(const ast::Rollback& r);
  Status use(const ast::Use& u);
  Status set_statement(const ast::SetStatement& s);
  Status set_item(const ast::SetItem& i);
  Status query_band(const ast::QueryBand& q);

 private:
  // The TRANSACTION word and name after COMMIT or ROLLBACK.
  Status transaction_word(const ast::OptExpr& name);
  Status set_value(const Expression& value);
  // A setting name: an identifier as written, anything else through the dispatch.
  Status setting_name(const Expression& name, std::string_view drop_prefix = {});

  Generator& g_;
};

Status SessionWriter::transaction(const ast::Transaction& t) {
  // The mark has two uses. An identifier there only selects the opening words (START or
  // TRANSACTION), while a literal is the description written after WITH MARK.
  std::string_view mark_text;
  const auto* mark_literal = t.mark ? t.mark->try_get<Kind::Literal>() : nullptr;
  if (const auto* id = identifier_of(t.mark))
    mark_text = id->name;
  else if (mark_literal)
    mark_text = mark_literal->text;
  // The literal test keeps a description whose text happens to be START from turning the statement
  // into START TRANSACTION.
  if (mark_text == "START" && !mark_literal) {
    g_.write_keyword("START TRANSACTION");
    if (!t.modes) return {};
    g_.write_space();
    return g_.generate_expression(*t.modes);
  }
  g_.write_keyword("BEGIN");
  // WITH MARK is only valid after BEGIN TRANSACTION, so a literal mark brings the word with it. An
  // identifier TRANSACTION with the name t1 gives BEGIN TRANSACTION t1, and without either the
  // output is plain BEGIN.
  if (mark_literal || mark_text == "TRANSACTION") {
    g_.write_space();
    g_.write_keyword("TRANSACTION");
  }
  if (t.this_) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*t.this_));
  }
  if (mark_literal) {
    g_.write_space();
    g_.write_keyword("WITH MARK");
    // The description is optional, so an empty one leaves WITH MARK standing alone.
    if (!mark_literal->text.empty()) g_.write_string_literal(mark_literal->text);
  }
  if (t.modes) {
    g_.write_space();
    TESSORAN_GEN_TRY(g_.generate_expression(*t.modes));
  }
  return {};
}

Status SessionWriter::transaction_word(const ast::OptExpr& name) {
  // With no name, only T-SQL and Fabric spell the word out: the same tree gives COMMIT TRANSACTION
  // there and COMMIT elsewhere.
  if (!name) {
    if (g_.is_any(D::TSql, D::Fabric)) {
      g_.write_space();
      g_.write_keyword("TRANSACTION");
    }
    return {};
  }
  g_.write_space();
  g_.write_keyword("TRANSACTION");
  const auto* id = identifier_of(name);
  // An identifier that is itself TRANSACTION records the bare word and is no name; without this
  // return the output would be COMMIT TRANSACTION TRANSACTION.
  if (id != nullptr && id->name == "TRANSACTION") return {};
  g_.write_space();
  return g_.generate_expression(*name);
}

Status SessionWriter::commit(const ast::Commit& c) {
  g_.write_keyword("COMMIT");
  TESSORAN_GEN_TRY(transaction_word(c.this_));
  if (c.durability) {
    g_.write_space();
    g_.write_keyword("WITH");
    g_.write(" (");
    g_.write_keyword("DELAYED_DURABILITY");
    g_.write(" = ");
    // Only a literal true gives ON; any other value that is present is written as OFF.
    g_.write_keyword(is_boolean(c.durability, true) ? "ON" : "OFF");
    g_.write(')');
  }
  if (c.chain) {
    g_.write_space();
    // Only a literal false gives AND NO CHAIN. Any other value gives AND CHAIN, and an absent one
    // writes neither.
    g_.write_keyword(is_boolean(c.chain, false) ? "AND NO CHAIN" : "AND CHAIN");
  }
  return {};
}

Status SessionWriter::rollback(const ast::Rollback& r) {
  g_.write_keyword("ROLLBACK");
  TESSORAN_GEN_TRY(transaction_word(r.this_));
  if (r.savepoint) TESSORAN_GEN_TRY(g_.write_keyword_clause("TO", *r.savepoint));
  return {};
}

Status SessionWriter::use(const ast::Use& u) {
  // Teradata changes the default database with DATABASE x, so the kind of object is not consulted
  // on this path.
  if (g_.is(D::Teradata)) {
    g_.write_keyword("DATABASE");
    g_.write_space();
    return g_.generate_identifier(u.this_);
  }
  g_.write_keyword("USE");
  if (u.kind) {
    // Indexed by the numeric value of the UseKind, so the entries must keep the enum's order and a
    // new enumerator needs its entry here; otherwise the lookup below picks a wrong word or reads
    // past the end.
    static constexpr std::string_view kKinds[] = {"DATABASE",  "SCHEMA",  "ROLE",
                                                  "WAREHOUSE", "CATALOG", "SECONDARY ROLES"};
    g_.write_space();
    g_.write_keyword(kKinds[static_cast<std::size_t>(*u.kind)]);
  }
  g_.write_space();
  // What follows SECONDARY ROLES is a word such as ALL or NONE, so it is written raw: identifier
  // quoting could turn it into a role name.
  if (u.kind == ast::UseKind::SecondaryRoles) {
    g_.write(u.this_.name);
    return {};
  }
  return g_.generate_identifier(u.this_);
}

Status SessionWriter::set_value(const Expression& value) {
  // These three are switch words, written as keywords so that they never pass through identifier
  // quoting. The comparison is with the exact upper-case spelling; other values take the ordinary
  // dispatch.
  if (const auto* id = value.try_get<Kind::Identifier>();
      id != nullptr && (id->name == "ON" || id->name == "OFF" || id->name == "DEFAULT")) {
    g_.write_keyword(id->name);
    return {};
  }
  return g_.generate_expression(value);
}

// Works on a view of the name in three steps: drop the prefix, split off a trailing switch, then
// write the head and the dotted rest. With the prefix `VARIABLE `, the name `VARIABLE t.order`
// shrinks to `t.order`, `t.` is written as it stands and `order` goes through the name writer,
// which can quote it.
Status SessionWriter::setting_name(const Expression& name, std::string_view drop_prefix) {
  const auto* id = name.try_get<Kind::Identifier>();
  if (id == nullptr || id->quoted) return g_.generate_expression(name);
  std::string_view text = id->name;
  if (!drop_prefix.empty() && text.starts_with(drop_prefix)) text.remove_prefix(drop_prefix.size());
  // `NOCOUNT ON`: the switch read after the name is a keyword, not part of it.
  std::string_view switch_word;
  // The leading blank is part of the match, so `NOCOUNT ON` is split but a name that merely ends
  // in those letters, such as `VERSION`, is not. The same blank later separates the switch from
  // the name.
  for (std::string_view word : {" ON", " OFF"})
    if (text.ends_with(word)) switch_word = word;
  // With no switch found the size is zero and the text stays whole.
  text.remove_suffix(switch_word.size());
  // The first part is a setting or variable name kept as written (`@@session`, `search_path`);
  // the parts after a dot are names, quoted where the target reserves them (`t."order"`).
  // A name holding a string, a quoted part or a part that is no plain word (`t.a:b`, which the
  // reader takes only bare) is written whole, as read.
  const std::size_t dot = text.find('.');
  const auto plain_part_char = [](char c) {
    // The cast is needed because isalnum is undefined for a negative char, which bytes above 127
    // can be.
    return c == '.' || c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0;
  };
  // The npos test has to come first: the range below starts at `begin() + dot`, which is only
  // valid when a dot was found.
  if (dot == std::string_view::npos || text.starts_with('@') ||
      !std::all_of(text.begin() + dot, text.end(), plain_part_char)) {
    TESSORAN_GEN_TRY(g_.write_kept_text(text));
  } else {
    g_.write(text.substr(0, dot + 1));
    ast::DottedName rest;
    // For `a.b.c` the head `a.` is already out; from = 2 yields `b`, then from = 4 yields `c` and
    // the loop ends. On that last part `next - from` is a huge count, which substr cuts to the end
    // of the text.
    for (std::size_t from = dot + 1;;) {
      const std::size_t next = text.find('.', from);
      rest.parts.push_back(ast::Identifier::new_(text.substr(from, next - from)));
      if (next == std::string_view::npos) break;
      from = next + 1;
    }
    TESSORAN_GEN_TRY(g_.generate_dotted_name(rest));
  }
  if (!switch_word.empty()) g_.write_keyword(switch_word);
  return {};
}

// Each item is tried against the special forms first (TRANSACTION, then the character set words,
// then variables), and whatever is left is written as a plain setting. The order matters because
// the last branches would put an equals sign into forms that take none.
Status SessionWriter::set_statement(const ast::SetStatement& s) {
  g_.write_keyword("SET");
  for (std::size_t k = 0; k < s.items.size(); ++k) {
    const ast::SetItem& item = s.items[k];
    if (k > 0) g_.write(',');
    g_.write_space();
    if (item.kind) {
      g_.write_keyword(*item.kind);
      g_.write_space();
    }
    const auto* name = item.name.try_get<Kind::Identifier>();
    const auto* value_id = item.value.try_get<Kind::Identifier>();
    // An identifier with an empty name stands for no value, as for `NOCOUNT ON`, where the switch
    // is held in the name itself.
    const bool no_value = value_id != nullptr && value_id->name.empty();
    std::string_view text = name ? std::string_view(name->name) : std::string_view();
    if (name && text == "TRANSACTION") {
      g_.write_keyword("TRANSACTION");
      if (value_id != nullptr && !value_id->name.empty()) {
        g_.write_space();
        // The characteristics are one run of words held as a name, so they are written raw; as an
        // identifier they could be quoted as a whole.
        g_.write(value_id->name);
      }
      continue;
    }
    // These forms take their value after a blank, without an equals sign.
    if (name && (text == "CHARACTER SET" || text == "NAMES" || text == "COLLATE")) {
      g_.write_keyword(text);
      g_.write_space();
      TESSORAN_GEN_TRY(set_value(item.value));
      continue;
    }
    // A variable is recorded either by the item's kind or by a `VARIABLE ` prefix inside the name.
    const bool prefixed = name && text.starts_with("VARIABLE ");
    if (item.kind == "VARIABLE" || prefixed) {
      // The kind was already written above, so DuckDB gets the word here only when it came from
      // the prefix. The name `VARIABLE x` with value 1 gives SET VARIABLE x = 1 in DuckDB and SET
      // x = 1 elsewhere.
      if (g_.is(D::DuckDb) && prefixed && item.kind != "VARIABLE") {
        g_.write_keyword("VARIABLE");
        g_.write_space();
      }
      TESSORAN_GEN_TRY(setting_name(item.name, "VARIABLE "));
      g_.write(" = ");
      TESSORAN_GEN_TRY(set_value(item.value));
      continue;
    }
    if (no_value) {
      // T-SQL also has settings whose value follows a blank, such as SET DATEFORMAT dmy. For other
      // targets `no_equals` has no effect and the equals sign is written.
      TESSORAN_GEN_TRY(setting_name(item.name));
    } else if (g_.is(D::TSql) && item.no_equals) {
      TESSORAN_GEN_TRY(g_.generate_expression(item.name));
      g_.write_space();
      TESSORAN_GEN_TRY(set_value(item.value));
    } else {
      TESSORAN_GEN_TRY(setting_name(item.name));
      g_.write(" = ");
      TESSORAN_GEN_TRY(set_value(item.value));
    }
  }
  return {};
}

// Writes an item met on its own, outside a SET statement. Name and value go straight to the
// dispatch, without the special forms that set_statement tests for.
Status SessionWriter::set_item(const ast::SetItem& i) {
  if (i.kind) {
    g_.write_keyword(*i.kind);
    g_.write_space();
  }
  TESSORAN_GEN_TRY(g_.generate_expression(i.name));
  g_.write(" = ");
  return g_.generate_expression(i.value);
}

Status SessionWriter::query_band(const ast::QueryBand& q) {
  // Only Teradata gets the leading SET; other targets start at QUERY_BAND.
  if (g_.is(D::Teradata)) {
    g_.write_keyword("SET");
    g_.write_space();
  }
  g_.write_keyword("QUERY_BAND");
  g_.write(" = ");
  TESSORAN_GEN_TRY(g_.generate_expression(q.this_));
  if (q.update) {
    g_.write_space();
    g_.write_keyword("UPDATE");
  }
  if (q.scope) TESSORAN_GEN_TRY(g_.write_keyword_clause("FOR", *q.scope));
  return {};
}

}  // namespace

// `handled` is set before the dispatch, so a writer that fails still counts as having claimed the
// node. Only the default branch clears it, and it writes nothing, which leaves the caller free to
// try another group of writers.
Status generate_session_statement(Generator& g, const Expression& e, bool& handled) {
  handled = true;
  SessionWriter w(g);
  switch (e.kind()) {
    case Kind::Transaction: return w.transaction(e.get<Kind::Transaction>());
    case Kind::Commit: return w.commit(e.get<Kind::Commit>());
    case Kind::Rollback: return w.rollback(e.get<Kind::Rollback>());
    case Kind::Use: return w.use(e.get<Kind::Use>());
    case Kind::SetStatement: return w.set_statement(e.get<Kind::SetStatement>());
    case Kind::SetItem: return w.set_item(e.get<Kind::SetItem>());
    case Kind::QueryBand: return w.query_band(e.get<Kind::QueryBand>());
    default: handled = false; return {};
  }
}

}  // namespace tessoran
