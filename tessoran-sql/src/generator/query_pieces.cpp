// Query pieces with a node of their own: the generic set operation, the SEARCH / CYCLE clause
// of a recursive CTE, ROWS FROM, TABLE(...), pivot values, table hints and Hive's TRANSFORM.
#include "ast/clauses.h"
#include "ast/from.h"
#include "ast/ops.h"
#include "ast/props.h"
#include "ast/query.h"
#include "ast/util.h"
#include "generator/generator.h"
#include "generator/statement_writers.h"
#include "generator/table_factor_support.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;
using D = DialectType;

// The quantifier is written out in both cases, so the operator comes out as UNION DISTINCT or
// UNION ALL. The typed operations in generate_set_operation may leave it off.
Status Generator::generate_generic_set_operation(const ast::SetOperation& s) {
  if (s.with_) {
    TESSORAN_GEN_TRY(generate_expression(*s.with_));
    write_space();
  }
  TESSORAN_GEN_TRY(generate_expression(s.this_));
  write_space();
  if (s.kind) write_keyword(*s.kind);
  write_space();
  write_keyword(s.distinct ? "DISTINCT" : "ALL");
  if (s.by_name) {
    write_space();
    write_keyword("BY NAME");
  }
  write_space();
  return generate_expression(s.expression);
}

// r.kind holds either CYCLE or the search order itself: DEPTH gives SEARCH DEPTH FIRST BY a SET b.
// The comparison is exact, so text other than CYCLE is written as a search order.
Status Generator::generate_recursive_with_search(const ast::RecursiveWithSearch& r) {
  if (r.kind == "CYCLE") {
    write_keyword("CYCLE");
  } else {
    write_keyword("SEARCH");
    write_space();
    write(r.kind);
    write_space();
    write_keyword("FIRST BY");
  }
  write_space();
  // A tuple is unwrapped, because the columns after BY or CYCLE stand without parentheses: a, b
  // and not (a, b).
  if (const auto* columns = r.this_.try_get<Kind::Tuple>()) {
    TESSORAN_GEN_TRY(generate_list(columns->expressions));
  } else {
    TESSORAN_GEN_TRY(generate_expression(r.this_));
  }
  TESSORAN_GEN_TRY(write_keyword_clause("SET", r.expression));
  if (r.using_) {
    TESSORAN_GEN_TRY(write_keyword_clause("USING", *r.using_));
  }
  return {};
}

Status Generator::generate_rows_from(const ast::RowsFrom& r) {
  write_keyword("ROWS FROM");
  write(" (");
  bool first = true;
  for (const Expression& item : r.expressions) {
    if (!first) write(", ");
    first = false;
    // A function with its column definitions: f(...) AS (c type, ...).
    const auto* pair = item.try_get<Kind::Tuple>();
    // Only a tuple of exactly two elements is read as a function with its column definitions. A
    // tuple of another size goes out whole, as an ordinary expression.
    if (pair && pair->expressions.size() == 2) {
      TESSORAN_GEN_TRY(generate_expression(pair->expressions[0]));
      TESSORAN_GEN_TRY(write_keyword_clause("AS", pair->expressions[1]));
    } else {
      TESSORAN_GEN_TRY(generate_expression(item));
    }
  }
  write(')');
  if (r.ordinality) {
    write_space();
    write_keyword("WITH ORDINALITY");
  }
  // The alias comes after WITH ORDINALITY, where PostgreSQL expects it; the other order would not
  // parse.
  if (r.alias) {
    TESSORAN_GEN_TRY(write_keyword_clause("AS", *r.alias));
  }
  return {};
}

Status Generator::generate_table_from_rows(const ast::TableFromRows& t) {
  write_keyword("TABLE");
  write('(');
  TESSORAN_GEN_TRY(generate_expression(t.this_));
  write(')');
  if (t.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    // The alias is plain text here, not an identifier node, so generate_identifier has no part in
    // its quoting.
    write(*t.alias);
  }
  return {};
}

Status Generator::generate_pivot_any(const ast::PivotAny& p) {
  write_keyword("ANY");
  if (!p.this_) return {};
  write_space();
  return generate_expression(*p.this_);
}

Status Generator::generate_pivot_alias(const ast::PivotAlias& p) {
  TESSORAN_GEN_TRY(generate_expression(p.this_));
  write_space();
  write_keyword("AS");
  write_space();
  // A label given as a literal names the column: a string as written, a number quoted.
  const auto* lit = p.alias.try_get<Kind::Literal>();
  // With the option on, 'q1' becomes the name q1 and 2020 becomes a quoted name, since bare digits
  // cannot stand as an identifier. With it off, or for other kinds of alias, the node is written
  // as an expression.
  if (config.pivot_string_alias_as_name && lit &&
      (lit->kind == ast::LiteralKind::String || lit->kind == ast::LiteralKind::Number)) {
    return generate_identifier(
        ast::Identifier{.name = lit->text, .quoted = lit->kind == ast::LiteralKind::Number});
  }
  return generate_expression(p.alias);
}

Status Generator::generate_unpivot_columns(const ast::UnpivotColumns& u) {
  bool any = false;
  // A Null node stands for a missing NAME part. With both parts the result is NAME n VALUE a, b;
  // with neither, nothing is written, and `any` only decides on the blank between them.
  if (!u.this_.is(Kind::Null)) {
    write_keyword("NAME");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(u.this_));
    any = true;
  }
  if (u.expressions.empty()) return {};
  if (any) write_space();
  write_keyword("VALUE");
  write_space();
  return generate_list(u.expressions);
}

Status Generator::generate_with_table_hint(const ast::WithTableHint& h) {
  write_keyword("WITH");
  write(" (");
  TESSORAN_GEN_TRY(generate_list(h.expressions));
  write(')');
  return {};
}

Status Generator::generate_index_table_hint(const ast::IndexTableHint& h) {
  // SQLite's INDEXED BY name and NOT INDEXED.
  if (gen::is_sqlite_index_hint(h)) {
    // get takes the identifier without a check of its own, so this relies on
    // gen::is_sqlite_index_hint accepting only hints whose this_ is an Identifier. With no
    // expressions the loop adds nothing and the keywords stand alone.
    write_keyword(h.this_.get<Kind::Identifier>().name);
    for (const Expression& index : h.expressions) {
      write_space();
      TESSORAN_GEN_TRY(generate_expression(index));
    }
    return {};
  }
  // USE / FORCE / IGNORE and the FOR target are keywords when they are plain names.
  auto word = [&](const Expression& e) -> Status {
    if (const auto* id = e.try_get<Kind::Identifier>()) {
      write_keyword(id->name);
      return {};
    }
    return generate_expression(e);
  };
  TESSORAN_GEN_TRY(word(h.this_));
  write_space();
  write_keyword("INDEX");
  // The target narrows the hint to one use of the index, as in USE INDEX FOR JOIN (a, b).
  if (h.target) {
    write_space();
    write_keyword("FOR");
    write_space();
    TESSORAN_GEN_TRY(word(*h.target));
  }
  // The parentheses are written even for an empty list: MySQL reads USE INDEX () as an order to
  // use no index.
  write(" (");
  TESSORAN_GEN_TRY(generate_list(h.expressions));
  write(')');
  return {};
}

Status Generator::generate_query_transform(const Expression& e) {
  // Only the Hive family runs a script over rows.
  if (config.dialect && !is_any(D::Generic, D::Hive, D::Spark, D::Databricks))
    return refuse("TRANSFORM ... USING");
  const auto& t = e.get<Kind::QueryTransform>();
  write_keyword("TRANSFORM");
  write('(');
  TESSORAN_GEN_TRY(generate_list(t.expressions));
  write(')');
  // The clauses follow Hive's order: the row format and RECORDWRITER before USING describe what
  // the script is fed, those after AS describe what is read back from it. Swapping the two row
  // formats would still parse but change the meaning.
  if (t.row_format_before)
    TESSORAN_GEN_TRY(generate_table_property(*this, *t.row_format_before, e));
  if (t.record_writer) TESSORAN_GEN_TRY(write_keyword_clause("RECORDWRITER", *t.record_writer));
  if (t.command_script) TESSORAN_GEN_TRY(write_keyword_clause("USING", *t.command_script));
  if (t.schema) {
    write_space();
    write_keyword("AS");
    write_space();
    // The output columns, names or names with types: (x, y) or (x STRING, y INT).
    const auto* columns = t.schema->try_get<Kind::Schema>();
    // A Schema without this_ is a bare column list, so its parentheses are written here. Anything
    // else is left to generate_expression.
    if (columns && !columns->this_) {
      write('(');
      TESSORAN_GEN_TRY(generate_list(columns->expressions));
      write(')');
    } else {
      TESSORAN_GEN_TRY(generate_expression(*t.schema));
    }
  }
  if (t.row_format_after) TESSORAN_GEN_TRY(generate_table_property(*this, *t.row_format_after, e));
  if (t.record_reader) TESSORAN_GEN_TRY(write_keyword_clause("RECORDREADER", *t.record_reader));
  return {};
}

}  // namespace tessoran
