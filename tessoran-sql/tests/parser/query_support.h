// Helpers for the query-parser tests: a compact rendering of query trees that names the clauses
// (Select[a, b | from: t AS x | where: Gt(a, 1)]), built on the expression rendering of
// core_support.h, and accessors for the first statement of a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ast/clauses.h"
#include "ast/from.h"
#include "ast/query.h"
#include "core_support.h"

namespace tessoran::test {

// Writes a query tree as one line of text in which each clause is named, so that tests can compare
// trees as strings. `query_text` picks a form by node kind and calls the list, join, select and
// set-operation helpers, which call it again for their children; that mutual recursion is why it
// is declared before them. Kinds without a form here go to `render`, and what lies below them is
// written in that function's style. `parse_query_text` runs the whole path from SQL to string,
// while `first_statement` hands back the tree itself.
std::string query_text(const ast::Expression& e);

inline std::string list_text(const std::vector<ast::Expression>& items) {
  std::string out;
  for (const auto& item : items) {
    if (!out.empty()) out += ", ";
    out += query_text(item);
  }
  return out;
}

inline std::string ordered_text(const std::vector<ast::Ordered>& items) {
  std::string out;
  for (const auto& o : items) {
    if (!out.empty()) out += ", ";
    out += query_text(o.this_);
    // DESC and ASC come from separate flags, so a plain `a` and a written `a ASC` stay
    // distinguishable.
    if (o.desc) out += " DESC";
    if (o.explicit_asc) out += " ASC";
    // Three states: unset prints nothing, true NULLS FIRST, false NULLS LAST.
    if (o.nulls_first) out += *o.nulls_first ? " NULLS FIRST" : " NULLS LAST";
  }
  return out;
}

// Alias and column list are independent. Columns a, b without an alias give `(a, b)` with neither
// AS nor a space.
inline std::string alias_text(const ast::Optional<ast::Identifier>& alias,
                              const std::vector<ast::Identifier>& columns = {}) {
  std::string out;
  if (alias) out += " AS " + name_text(*alias);
  if (!columns.empty()) {
    out += "(";
    // The index decides on the comma because `out` already holds the bracket and cannot tell the
    // first column by being empty.
    for (std::size_t i = 0; i < columns.size(); ++i) out += (i ? ", " : "") + name_text(columns[i]);
    out += ")";
  }
  return out;
}

inline std::string join_text(const ast::Join& j) {
  std::string out = std::string(ast::ast_enum_name(j.kind)) + " " + query_text(j.this_);
  if (j.join_hint) out += " hint " + *j.join_hint;
  if (j.match_condition) out += " MATCH_CONDITION " + query_text(*j.match_condition);
  if (j.on) out += " ON " + query_text(*j.on);
  if (!j.using_.empty()) {
    out += " USING";
    for (const auto& u : j.using_) {
      out += ' ';
      out += name_text(u);
    }
  }
  // Without this mark, `a JOIN b JOIN c ON p ON q` would read the same as `a JOIN b ON q JOIN c ON
  // p`.
  if (j.deferred_condition) out += " (deferred)";
  for (const auto& pivot : j.pivots) {
    out += ' ';
    out += query_text(pivot);
  }
  return out;
}

inline std::string select_text(const ast::Select& s) {
  std::string out = "Select[" + list_text(s.expressions);
  auto clause = [&out](std::string_view name, const std::string& text) {
    out += " | ";
    out += name;
    out += ": " + text;
  };
  // A clause is printed when its node exists, even if its list is empty, which keeps GROUP BY ALL
  // apart from no GROUP BY.
  if (s.from) clause("from", list_text(s.from->expressions));
  for (const auto& j : s.joins) clause("join", join_text(j));
  if (s.where_clause) clause("where", query_text(s.where_clause->this_));
  if (s.group_by) clause("group", list_text(s.group_by->expressions));
  if (s.having) clause("having", query_text(s.having->this_));
  if (s.qualify) clause("qualify", query_text(s.qualify->this_));
  if (s.order_by) clause("order", ordered_text(s.order_by->expressions));
  if (s.limit) clause("limit", query_text(s.limit->this_));
  if (s.offset) clause("offset", query_text(s.offset->this_));
  if (s.with) {
    std::string ctes;
    for (const auto& cte : s.with->ctes) {
      if (!ctes.empty()) ctes += ", ";
      ctes += name_text(cte.alias) + " = " + query_text(cte.this_);
    }
    clause("with", ctes);
  }
  return out + "]";
}

// A template because the three set operations are separate node types that share these field
// names. Here limit and offset hold the expression directly, whereas in a Select they are nodes
// with the expression in `this_`.
template <class SetOp>
std::string set_operation_text(std::string_view name, const SetOp& op) {
  std::string out(name);
  if (op.all) out += " ALL";
  if (op.distinct) out += " DISTINCT";
  if (op.side) out += " side " + *op.side;
  if (op.kind) out += " kind " + *op.kind;
  if (op.by_name) out += " BY NAME";
  out += "(" + query_text(op.left) + ", " + query_text(op.right) + ")";
  if (op.order_by) out += " order: " + ordered_text(op.order_by->expressions);
  if (op.limit) out += " limit: " + query_text(*op.limit);
  if (op.offset) out += " offset: " + query_text(*op.offset);
  return out;
}

inline std::string query_text(const ast::Expression& e) {
  using ast::Kind;
  // Must come before `kind()`: an empty expression gets a visible marker in place of a node form.
  if (!e) return "<empty>";
  switch (e.kind()) {
    case Kind::Select: return select_text(e.get<Kind::Select>());
    case Kind::Union: return set_operation_text("Union", e.get<Kind::Union>());
    case Kind::Intersect: return set_operation_text("Intersect", e.get<Kind::Intersect>());
    case Kind::Except: return set_operation_text("Except", e.get<Kind::Except>());
    case Kind::Table: {
      const auto& t = e.get<Kind::Table>();
      std::string out;
      if (t.catalog) out += name_text(*t.catalog) + ".";
      if (t.schema) out += name_text(*t.schema) + ".";
      return out + name_text(t.name) + alias_text(t.alias, t.column_aliases);
    }
    case Kind::Alias: {
      const auto& a = e.get<Kind::Alias>();
      return query_text(a.this_) + alias_text(a.alias, a.column_aliases);
    }
    case Kind::Subquery: {
      const auto& s = e.get<Kind::Subquery>();
      std::string out = (s.lateral ? "LATERAL (" : "(") + query_text(s.this_) + ")";
      // The tail goes between the closing bracket and the alias, so it reads as part of this
      // subquery and not of the query inside.
      if (s.order_by) out += " order: " + ordered_text(s.order_by->expressions);
      if (s.limit) out += " limit: " + query_text(s.limit->this_);
      return out + alias_text(s.alias, s.column_aliases);
    }
    case Kind::Paren: return "Paren(" + query_text(e.get<Kind::Paren>().this_) + ")";
    case Kind::JoinedTable: {
      const auto& j = e.get<Kind::JoinedTable>();
      std::string out = "Joined(" + query_text(j.left);
      for (const auto& join : j.joins) out += " | " + join_text(join);
      return out + ")" + alias_text(j.alias);
    }
    case Kind::Star: {
      const auto& s = e.get<Kind::Star>();
      std::string out = s.table ? name_text(*s.table) + ".*" : "*";
      if (s.except) {
        out += " EXCEPT";
        for (const auto& n : *s.except) out += " " + name_text(n);
      }
      // Just the number of entries is shown for REPLACE and RENAME; a test that needs their
      // content has to look at the node.
      if (s.replace) out += " REPLACE " + std::to_string(s.replace->size());
      if (s.rename) out += " RENAME " + std::to_string(s.rename->size());
      return out;
    }
    case Kind::Values: {
      std::string out = "Values[";
      for (const auto& row : e.get<Kind::Values>().expressions)
        out += "(" + list_text(row.expressions) + ")";
      return out + "]" +
             alias_text(e.get<Kind::Values>().alias, e.get<Kind::Values>().column_aliases);
    }
    // From here down the text is `render`'s: a query nested in an expression appears as
    // `Select(...)`, not `Select[...]`.
    default: return render(e);
  }
}

// The first statement of `sql`, or a failed test with the error.
inline std::optional<ast::Expression> first_statement(
    std::string_view sql, std::optional<DialectType> dialect = std::nullopt) {
  auto statements = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
  // ADD_FAILURE records the failure without stopping the test, so a caller has to check the result
  // before using it.
  if (!statements) {
    ADD_FAILURE() << sql << ": " << statements.error().to_string();
    return std::nullopt;
  }
  if (statements->empty()) {
    ADD_FAILURE() << sql << ": no statement";
    return std::nullopt;
  }
  return std::move(statements->front());
}

// The query of `sql` rendered, or "error: <message>".
inline std::string parse_query_text(std::string_view sql,
                                    std::optional<DialectType> dialect = std::nullopt) {
  auto statements = dialect ? parse_sql_in_dialect(sql, *dialect) : parse_sql_generic(sql);
  // The message alone is returned, without the separate line and column, so expected strings need
  // no positions.
  if (!statements) return "error: " + statements.error().message;
  std::string out;
  for (const auto& s : *statements) {
    // Further statements are joined with `; `, so an unexpected second one makes the comparison
    // fail. Text without statements gives an empty string.
    if (!out.empty()) out += "; ";
    out += query_text(s);
  }
  return out;
}

}  // namespace tessoran::test
