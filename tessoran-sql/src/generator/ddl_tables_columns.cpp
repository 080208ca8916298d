// Column definitions: the type and its qualifiers, the column constraints in the order written,
// auto-increment in each target's form, generated and identity columns.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ast/coldef.h"
#include "ast/ddl.h"
#include "ast/func1.h"
#include "ast/names.h"
#include "ast/ops.h"
#include "generator/ddl_table_writer.h"
#include "generator/statement_writers.h"
#include "generator/text_case.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

namespace {

bool is_date_cast(const Expression& e) {
  const auto* cast = e.try_get<Kind::Cast>();
  return cast && cast->to.is<ast::DataType::Date>();
}

// The argument of YEAR(x), read as a typed call or kept as a plain one; null for anything else.
const Expression* year_argument(const Expression& e) {
  if (const auto* year = e.try_get<Kind::Year>()) return &year->this_;
  const auto* call = e.try_get<Kind::Function>();
  if (call && call->args.size() == 1 && gen::iequals(call->name, "YEAR")) return &call->args[0];
  return nullptr;
}

std::optional<ast::ConstraintType> clause_type(const ast::ColumnConstraint& c) {
  using C = ast::ColumnConstraint;
  using CT = ast::ConstraintType;
  if (c.is<C::NotNull>()) return CT::NotNull;
  if (c.is<C::Null>()) return CT::Null;
  if (c.is<C::Default>()) return CT::Default;
  if (c.is<C::Check>()) return CT::Check;
  if (c.is<C::References>()) return CT::References;
  if (c.is<C::GeneratedAsIdentity>()) return CT::GeneratedAsIdentity;
  if (c.is<C::Collate>()) return CT::Collate;
  if (c.is<C::Comment>()) return CT::Comment;
  if (c.is<C::Path>()) return CT::Path;
  if (c.is<C::Tags>()) return CT::Tags;
  if (c.is<C::ComputedColumn>()) return CT::ComputedColumn;
  if (c.is<C::GeneratedAsRow>()) return CT::GeneratedAsRow;
  return std::nullopt;
}

// The words kept among a column's options that belong to the key clause before them.
bool is_key_word(std::string_view word) {
  return word == "CLUSTERED" || word == "NONCLUSTERED" || word == "NOT ENFORCED";
}

// The clauses of a column built without a recorded order (by hand, from JSON, by a rewrite):
// the key words, nullability, default and auto-increment, then the constraints in list order.
std::vector<ast::ConstraintType> usual_order(const ast::ColumnDef& c) {
  using CT = ast::ConstraintType;
  std::vector<CT> order;
  if (c.primary_key) order.push_back(CT::PrimaryKey);
  if (c.unique) order.push_back(CT::Unique);
  if (c.nullable) order.push_back(*c.nullable ? CT::Null : CT::NotNull);
  if (c.default_) order.push_back(CT::Default);
  if (c.on_update) order.push_back(CT::OnUpdate);
  if (c.auto_increment) order.push_back(CT::AutoIncrement);
  for (const ast::ColumnConstraint& constraint : c.constraints) {
    if (auto type = clause_type(constraint)) order.push_back(*type);
  }
  if (c.encoding) order.push_back(CT::Encode);
  return order;
}

}  // namespace

Status TableWriter::column(const ast::ColumnDef& c) {
  if (std::optional<ast::ColumnDef> form = target_form(c)) return written_column(*form);
  return written_column(c);
}

Status TableWriter::written_column(const ast::ColumnDef& c) {
  TESSORAN_GEN_TRY(g_.generate_identifier(c.name));
  TESSORAN_GEN_TRY(column_type(c));
  // MergeTree column expressions stand where a default would.
  auto expression_clause = [&](std::string_view word, const ast::OptExpr& value) -> Status {
    keyword(word);
    if (!value) return {};
    g_.write_space();
    return g_.generate_expression(*value);
  };
  if (c.ephemeral) TESSORAN_GEN_TRY(expression_clause("EPHEMERAL", *c.ephemeral));
  if (c.materialized_expr) TESSORAN_GEN_TRY(expression_clause("MATERIALIZED", c.materialized_expr));
  if (c.alias_expr) TESSORAN_GEN_TRY(expression_clause("ALIAS", c.alias_expr));
  // Clauses in the order written. A clause may or may not carry an entry in `constraints`
  // (NOT NULL read with the type sets only the flag); an entry is taken when the next one is of
  // the clause's type, otherwise the clause is written from the column's own field.
  using CT = ast::ConstraintType;
  std::size_t next = 0;
  // The words kept among the options after a key clause (T-SQL CLUSTERED / NONCLUSTERED, NOT
  // ENFORCED) follow it; a key of a target that enforces no keys is NOT ENFORCED in any case.
  // `write` is clear for a clause the target leaves out, whose words go with it.
  std::size_t next_option = 0;
  auto key_words = [&](bool write, bool enforceable) {
    bool not_enforced = false;
    for (; next_option < c.options.size(); ++next_option) {
      const auto* word = c.options[next_option].try_get<Kind::Var>();
      if (word == nullptr || !is_key_word(word->this_)) break;
      not_enforced = not_enforced || word->this_ == "NOT ENFORCED";
      if (write) keyword(word->this_);
    }
    if (write && enforceable && !not_enforced && g_.config.keys_not_enforced)
      keyword("NOT ENFORCED");
  };
  bool check_named = false;
  const std::vector<CT> order = c.constraint_order.empty() ? usual_order(c) : c.constraint_order;
  for (CT clause : order) {
    // CONSTRAINT name before a clause that carries one.
    auto named = [&](const ast::OptBox<std::string>& name) -> Status {
      if (!name) return {};
      return keyword_then_name("CONSTRAINT", ast::Identifier::new_(*name));
    };
    if (next < c.constraints.size() && clause_type(c.constraints[next]) == clause) {
      // A target without CHECK constraints or inline comments leaves them out.
      if ((clause == CT::Check && !g_.config.check_constraints) ||
          (clause == CT::Comment && !g_.config.inline_column_comments)) {
        ++next;
        continue;
      }
      // The column keeps one CHECK name: the first CHECK's.
      if (clause == CT::Check && !check_named) {
        TESSORAN_GEN_TRY(named(c.check_constraint_name));
        check_named = true;
      }
      TESSORAN_GEN_TRY(column_constraint(c.constraints[next++]));
      if (clause == CT::References) key_words(true, true);
      continue;
    }
    switch (clause) {
      case CT::PrimaryKey:
        TESSORAN_GEN_TRY(named(c.primary_key_constraint_name));
        keyword("PRIMARY KEY");
        if (c.primary_key_order)
          keyword(*c.primary_key_order == ast::SortOrder::Desc ? "DESC" : "ASC");
        if (g_.config.rowid_auto_increment && c.auto_increment)
          TESSORAN_GEN_TRY(column_identity(c));
        key_words(true, true);
        break;
      case CT::Unique:
        // Left out, with its words, where the target has no unique constraint.
        if (!g_.config.unique_constraints) {
          key_words(false, false);
          break;
        }
        TESSORAN_GEN_TRY(named(c.unique_constraint_name));
        keyword("UNIQUE");
        if (c.unique_nulls_not_distinct) g_.write(" NULLS NOT DISTINCT");
        key_words(true, false);
        break;
      case CT::AutoIncrement:
        // DuckDB has no auto-increment column (a sequence default is its way): left out. Where
        // it belongs to the rowid key, it follows PRIMARY KEY.
        if (!g_.is(DialectType::DuckDb) && !g_.config.rowid_auto_increment)
          TESSORAN_GEN_TRY(column_identity(c));
        break;
      case CT::NotNull:
        TESSORAN_GEN_TRY(named(c.not_null_constraint_name));
        keyword("NOT NULL");
        break;
      case CT::Null: keyword("NULL"); break;
      case CT::Default:
        if (!c.default_) return unsupported();
        keyword("DEFAULT");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_expression(*c.default_));
        break;
      case CT::OnUpdate:
        if (!c.on_update) return unsupported();
        if (!g_.config.column_on_update) return g_.refuse("ON UPDATE of a column");
        keyword("ON UPDATE");
        g_.write_space();
        TESSORAN_GEN_TRY(g_.generate_expression(*c.on_update));
        break;
      case CT::Encode:
        if (!c.encoding) return unsupported();
        keyword("ENCODE");
        TESSORAN_GEN_TRY(word(*c.encoding));
        break;
      default: return unsupported();
    }
  }
  if (next != c.constraints.size()) return unsupported();
  // An unsigned column of a target without UNSIGNED keeps its lower bound as a CHECK.
  if (c.unsigned_ && !g_.config.unsigned_columns && g_.config.check_constraints) {
    keyword("CHECK (");
    TESSORAN_GEN_TRY(g_.generate_identifier(c.name));
    g_.write(" >= 0)");
  }
  // NOT FOR REPLICATION exists in T-SQL only: dropped elsewhere.
  if (c.not_for_replication && g_.is_any(DialectType::TSql, DialectType::Fabric))
    keyword("NOT FOR REPLICATION");
  if (next_option < c.options.size()) {
    const std::span<const Expression> rest(c.options.begin() + next_option, c.options.end());
    keyword("OPTIONS");
    TESSORAN_GEN_TRY(list(rest));
  }
  if (c.codec) {
    keyword("CODEC");
    g_.write("(" + *c.codec + ")");
  }
  if (c.ttl_expr) TESSORAN_GEN_TRY(expression_clause("TTL", c.ttl_expr));
  // The one-column primary key of the table, written in its column.
  if (!c.primary_key && g_.inline_primary_key_columns.contains(gen::to_lower(c.name.name))) {
    keyword("PRIMARY KEY");
    if (g_.config.rowid_auto_increment && c.auto_increment) TESSORAN_GEN_TRY(column_identity(c));
  }
  return {};
}

Status TableWriter::column_type(const ast::ColumnDef& c) {
  using T = ast::DataType;
  // A generated column may stand without a type, held as an empty custom name.
  const auto* custom = c.data_type.if_<T::Custom>();
  const bool untyped =
      c.no_type || c.data_type.is<T::Unknown>() || (custom != nullptr && custom->name.empty());
  if (!untyped) {
    g_.write_space();
    // DuckDB spells the unsigned integers as types of their own.
    std::string_view unsigned_type;
    if (c.unsigned_ && g_.is(DialectType::DuckDb)) {
      if (c.data_type.is<T::TinyInt>()) unsigned_type = "UTINYINT";
      if (c.data_type.is<T::SmallInt>()) unsigned_type = "USMALLINT";
      if (c.data_type.is<T::Int>()) unsigned_type = "UINTEGER";
      if (c.data_type.is<T::BigInt>()) unsigned_type = "UBIGINT";
    }
    std::optional<ast::DataType> wider;
    if (c.unsigned_ && !g_.config.unsigned_columns) wider = wider_signed(c);
    if (unsigned_type.empty()) {
      TESSORAN_GEN_TRY(g_.generate_data_type(wider ? *wider : c.data_type));
    } else {
      g_.write_keyword(unsigned_type);
    }
  }
  // DuckDB's unsigned types stand alone, without the display width attribute ZEROFILL.
  if (g_.config.unsigned_columns && !g_.is(DialectType::DuckDb)) {
    if (c.unsigned_) keyword("UNSIGNED");
    if (c.zerofill) keyword("ZEROFILL");
  }
  if (c.character_set && g_.config.column_character_set) {
    keyword("CHARACTER SET");
    TESSORAN_GEN_TRY(word(*c.character_set));
  }
  if (c.uppercase) keyword("UPPERCASE");
  if (c.casespecific) keyword(*c.casespecific ? "CASESPECIFIC" : "NOT CASESPECIFIC");
  auto quoted = [&](std::string_view word, const ast::OptBox<std::string>& text) {
    if (!text) return;
    keyword(word);
    g_.write_space();
    g_.write_string_literal(*text);
  };
  quoted("FORMAT", c.format);
  quoted("TITLE", c.title);
  if (c.inline_length) {
    keyword("INLINE LENGTH");
    g_.write_space();
    g_.write(std::to_string(*c.inline_length));
  }
  if (c.compress) {
    keyword("COMPRESS");
    const std::vector<Expression>& values = *c.compress;
    const auto* only = values.size() == 1 ? values[0].try_get<Kind::Literal>() : nullptr;
    if (only != nullptr && only->kind == ast::LiteralKind::String) {
      g_.write_space();
      return g_.generate_expression(values[0]);
    }
    if (!values.empty()) return list(values);
  }
  return {};
}

Status TableWriter::column_identity(const ast::ColumnDef& c) {
  using D = DialectType;
  const bool range = c.auto_increment_start || c.auto_increment_increment;
  // START n INCREMENT m [ORDER | NOORDER] after AUTOINCREMENT or AUTO_INCREMENT.
  auto words_tail = [&]() -> Status {
    if (c.auto_increment_start)
      TESSORAN_GEN_TRY(g_.write_keyword_clause("START", *c.auto_increment_start));
    if (c.auto_increment_increment)
      TESSORAN_GEN_TRY(g_.write_keyword_clause("INCREMENT", *c.auto_increment_increment));
    if (c.auto_increment_order) keyword(*c.auto_increment_order ? "ORDER" : "NOORDER");
    return {};
  };
  // (START WITH n INCREMENT BY m) after an identity.
  auto sequence_tail = [&]() -> Status {
    if (!range) return {};
    g_.write(" (");
    if (c.auto_increment_start) {
      g_.write_keyword("START WITH");
      TESSORAN_GEN_TRY(value(*c.auto_increment_start));
    }
    if (c.auto_increment_increment) {
      if (c.auto_increment_start) g_.write_space();
      g_.write_keyword("INCREMENT BY");
      TESSORAN_GEN_TRY(value(*c.auto_increment_increment));
    }
    g_.write(')');
    return {};
  };
  if (g_.is_any(D::Snowflake, D::Sqlite)) {
    keyword("AUTOINCREMENT");
    return words_tail();
  }
  if (g_.is(D::Postgres)) {
    keyword("GENERATED BY DEFAULT AS IDENTITY");
    return sequence_tail();
  }
  if (g_.is(D::Databricks)) {
    keyword("GENERATED ALWAYS AS IDENTITY");
    return sequence_tail();
  }
  if (g_.is_any(D::Redshift, D::TSql, D::Fabric)) {
    keyword("IDENTITY");
    if (!range) return {};
    return seed_and_step(c.auto_increment_start, c.auto_increment_increment);
  }
  keyword("AUTO_INCREMENT");
  return words_tail();
}

Status TableWriter::computed_column(const ast::ComputedColumn& c) {
  using D = DialectType;
  // T-SQL takes a computed column's YEAR of its argument as a DATE: YEAR(CAST(d AS DATE)),
  // written without parentheses around the call.
  const Expression* year_of = g_.is_any(D::TSql, D::Fabric) ? year_argument(c.expression) : nullptr;
  const auto year = [&]() -> Status {
    g_.write_keyword("YEAR");
    g_.write('(');
    if (is_date_cast(*year_of)) {
      TESSORAN_GEN_TRY(g_.generate_expression(*year_of));
    } else {
      g_.write_keyword("CAST");
      g_.write('(');
      TESSORAN_GEN_TRY(g_.generate_expression(*year_of));
      g_.write(' ');
      g_.write_keyword("AS DATE");
      g_.write(')');
    }
    g_.write(')');
    return {};
  };
  auto expression = [&]() -> Status {
    g_.write(" (");
    TESSORAN_GEN_TRY(year_of ? year() : g_.generate_expression(c.expression));
    g_.write(')');
    return {};
  };
  if (c.persistence_kind == "PERSISTED") {
    keyword("AS");
    TESSORAN_GEN_TRY(expression());
    keyword("PERSISTED");
    if (c.data_type) {
      g_.write_space();
      TESSORAN_GEN_TRY(g_.generate_data_type(*c.data_type));
    }
    if (c.not_null) keyword("NOT NULL");
    return {};
  }
  if (c.persistence_kind == "STORED" || c.persistence_kind == "VIRTUAL") {
    keyword("GENERATED ALWAYS AS");
    TESSORAN_GEN_TRY(expression());
    keyword(c.persisted ? "STORED" : "VIRTUAL");
    return {};
  }
  keyword(g_.is_any(D::Hive, D::Spark, D::Databricks) ? "GENERATED ALWAYS AS" : "AS");
  if (!year_of) return expression();
  g_.write_space();
  return year();
}

Status TableWriter::column_constraint(const ast::ColumnConstraint& c) {
  using C = ast::ColumnConstraint;
  if (c.is<C::NotNull>()) {
    keyword("NOT NULL");
  } else if (c.is<C::Null>()) {
    keyword("NULL");
  } else if (const auto* d = c.if_<C::Default>()) {
    keyword("DEFAULT");
    g_.write_space();
    return g_.generate_expression(d->value);
  } else if (const auto* check = c.if_<C::Check>()) {
    keyword("CHECK");
    g_.write(" (");
    TESSORAN_GEN_TRY(g_.generate_expression(check->value));
    g_.write(')');
  } else if (const auto* r = c.if_<C::References>()) {
    if (r->value->constraint_name) {
      TESSORAN_GEN_TRY(
          keyword_then_name("CONSTRAINT", ast::Identifier::new_(*r->value->constraint_name)));
    }
    return references(*r->value);
  } else if (const auto* i = c.if_<C::GeneratedAsIdentity>()) {
    return identity(i->value);
  } else if (const auto* collate = c.if_<C::Collate>()) {
    return collation(collate->value);
  } else if (const auto* comment = c.if_<C::Comment>()) {
    keyword("COMMENT");
    g_.write_space();
    g_.write_string_literal(comment->value);
  } else if (const auto* tags = c.if_<C::Tags>()) {
    g_.write_space();
    return tag_list(tags->value);
  } else if (const auto* computed = c.if_<C::ComputedColumn>()) {
    return computed_column(computed->value);
  } else if (const auto* row = c.if_<C::GeneratedAsRow>()) {
    keyword("GENERATED ALWAYS AS ROW");
    keyword(row->value.start ? "START" : "END");
    if (row->value.hidden) keyword("HIDDEN");
  } else if (const auto* path = c.if_<C::Path>()) {
    // A column of XMLTABLE / JSON_TABLE.
    keyword("PATH");
    g_.write_space();
    return g_.generate_expression(path->value);
  } else {
    return unsupported();
  }
  return {};
}

Status TableWriter::identity(const ast::GeneratedAsIdentity& i) {
  // Redshift's identity column takes its seed and step, nothing else.
  if (g_.is(DialectType::Redshift)) {
    keyword("IDENTITY");
    return seed_and_step(i.start, i.increment);
  }
  keyword(i.always ? "GENERATED ALWAYS" : "GENERATED BY DEFAULT");
  if (i.on_null) keyword("ON NULL");
  keyword("AS IDENTITY");
  if (!i.start && !i.increment && !i.minvalue && !i.maxvalue && !i.cycle) return {};
  g_.write(" (");
  bool first = true;
  auto option = [&](std::string_view name, const ast::OptExpr& value) -> Status {
    if (!value) return {};
    if (!first) g_.write_space();
    first = false;
    g_.write_keyword(name);
    g_.write_space();
    return g_.generate_expression(*value);
  };
  TESSORAN_GEN_TRY(option("START WITH", i.start));
  TESSORAN_GEN_TRY(option("INCREMENT BY", i.increment));
  TESSORAN_GEN_TRY(option("MINVALUE", i.minvalue));
  TESSORAN_GEN_TRY(option("MAXVALUE", i.maxvalue));
  if (i.cycle) {
    if (!first) g_.write_space();
    g_.write_keyword(*i.cycle ? "CYCLE" : "NO CYCLE");
  }
  g_.write(')');
  return {};
}

// "(seed, step)" of an IDENTITY column: 0 and 1 where not given.
Status TableWriter::seed_and_step(const ast::OptExpr& seed, const ast::OptExpr& step) {
  auto number = [&](const ast::OptExpr& value, char otherwise) -> Status {
    if (value) return g_.generate_expression(*value);
    g_.write(otherwise);
    return {};
  };
  g_.write('(');
  TESSORAN_GEN_TRY(number(seed, '0'));
  g_.write(", ");
  TESSORAN_GEN_TRY(number(step, '1'));
  g_.write(')');
  return {};
}

// TAG (name = 'value', ...), of a column or a table.
Status TableWriter::tag_list(const ast::Tags& tags) {
  g_.write_keyword("TAG");
  g_.write_space();
  const std::vector<Expression>& items = tags.expressions;
  return parenthesized(items.size(), false, [&](std::size_t i) -> Status {
    const auto* tag = items[i].try_get<Kind::Property>();
    if (tag == nullptr || !tag->value) return g_.generate_expression(items[i]);
    TESSORAN_GEN_TRY(g_.generate_expression(tag->this_));
    g_.write(" = ");
    return g_.generate_expression(*tag->value);
  });
}

}  // namespace tessoran
