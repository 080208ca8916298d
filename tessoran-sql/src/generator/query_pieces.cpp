// Query pieces with a node of their own: the generic set operation, the SEARCH / CYCLE clause
// of a recursive CTE, ROWS FROM and TABLE(...).
#include "ast/clauses.h"
#include "ast/from.h"
#include "ast/ops.h"
#include "ast/query.h"
#include "generator/generator.h"

namespace tessoran {

using ast::Expression;
using ast::Kind;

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
  TESSORAN_GEN_TRY(generate_expression(r.this_));
  write_space();
  write_keyword("SET");
  write_space();
  TESSORAN_GEN_TRY(generate_expression(r.expression));
  if (r.using_) {
    write_space();
    write_keyword("USING");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*r.using_));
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
    if (pair && pair->expressions.size() == 2) {
      TESSORAN_GEN_TRY(generate_expression(pair->expressions[0]));
      write_space();
      write_keyword("AS");
      write_space();
      TESSORAN_GEN_TRY(generate_expression(pair->expressions[1]));
    } else {
      TESSORAN_GEN_TRY(generate_expression(item));
    }
  }
  write(')');
  if (r.ordinality) {
    write_space();
    write_keyword("WITH ORDINALITY");
  }
  if (r.alias) {
    write_space();
    write_keyword("AS");
    write_space();
    TESSORAN_GEN_TRY(generate_expression(*r.alias));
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
    write(*t.alias);
  }
  return {};
}

}  // namespace tessoran
