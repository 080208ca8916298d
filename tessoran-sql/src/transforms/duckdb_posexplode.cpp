// DuckDB has no POSEXPLODE: a call in the projections (or as a FROM item) becomes a 0-based
// GENERATE_SUBSCRIPTS position and an UNNEST value.
#include <algorithm>

#include "generator/text_case.h"
#include "transforms/nodes.h"
#include "transforms/passes.h"

namespace tessoran::transforms {
namespace {

using ast::Expression;
using ast::Kind;

// The array of `POSEXPLODE(array)`, or null.
const Expression* posexplode_array(const Expression& e) {
  // The result points into `e`, so it holds only while `e` is neither moved nor overwritten.
  const auto* call = e.try_get<Kind::Function>();
  // A call with no argument or more than one is no match and stays as written; the name is
  // compared without regard to case.
  if (!call || call->args.size() != 1 || !gen::iequals(call->name, "posexplode")) return nullptr;
  return &call->args[0];
}

// The column names used when the call's alias gives none.
struct Names {
  std::string position = "pos";
  std::string value = "col";
};

// The array of the call, bare or under one alias, and the alias when there is one.
const Expression* match(const Expression& e, const ast::Alias** alias) {
  *alias = e.try_get<Kind::Alias>();
  return *alias ? posexplode_array((*alias)->this_) : posexplode_array(e);
}

// Fills both names from a list of exactly two column aliases, position first; otherwise `names`
// keeps what it held.
bool two_column_names(const ast::Alias* alias, Names& names) {
  if (!alias || alias->column_aliases.size() != 2) return false;
  names.position = alias->column_aliases[0].name;
  names.value = alias->column_aliases[1].name;
  return true;
}

void append_columns(std::vector<Expression>& out, const Expression& array, const Names& names) {
  std::vector<Expression> args;
  args.push_back(array.clone());
  // GENERATE_SUBSCRIPTS takes the array dimension, here the first, and counts from 1; the
  // subtraction turns 1, 2, 3 into 0, 1, 2.
  args.push_back(nodes::number("1"));
  out.push_back(
      nodes::alias(nodes::binary(Kind::Sub, nodes::function("GENERATE_SUBSCRIPTS", std::move(args)),
                                 nodes::number("1")),
                   nodes::name(names.position)));
  out.push_back(
      nodes::alias(Expression::make<Kind::Unnest>(ast::UnnestFunc{.this_ = array.clone()}),
                   nodes::name(names.value)));
}

bool holds_posexplode(const Expression& e) {
  const ast::Alias* alias = nullptr;
  return match(e, &alias) != nullptr;
}

}  // namespace

Result<Expression> duckdb_explode_to_unnest(Expression statement) {
  auto* select = statement.try_get<Kind::Select>();
  // Most statements have no POSEXPLODE: their lists are not rebuilt.
  if (!select ||
      (std::none_of(select->expressions.begin(), select->expressions.end(), holds_posexplode) &&
       (!select->from || std::none_of(select->from->expressions.begin(),
                                      select->from->expressions.end(), holds_posexplode))))
    return statement;
  std::vector<Expression> projections;
  projections.reserve(select->expressions.size());
  for (Expression& e : select->expressions) {
    const ast::Alias* alias = nullptr;
    const Expression* array = match(e, &alias);
    if (!array) {
      projections.push_back(std::move(e));
      continue;
    }
    Names names;
    // Two column names win over the plain alias, which names the value alone: `POSEXPLODE(a) AS x`
    // gives `pos` and `x`, `AS (i, v)` gives `i` and `v`.
    if (!two_column_names(alias, names) && alias && !alias->alias.name.empty()) {
      names.value = alias->alias.name;
    }
    // `array` still points into the old list, which therefore has to live until the loop is done;
    // the new columns hold clones.
    append_columns(projections, *array, names);
  }
  select->expressions = std::move(projections);

  if (!select->from) return statement;
  for (Expression& source : select->from->expressions) {
    const ast::Alias* alias = nullptr;
    const Expression* array = match(source, &alias);
    if (!array) continue;
    Names names;
    two_column_names(alias, names);
    std::vector<Expression> columns;
    append_columns(columns, *array, names);
    // The assignment destroys the call that `array` points into, so the columns have to be cloned
    // from it first.
    source = nodes::subquery(nodes::select(std::move(columns), {}));
  }
  return statement;
}

}  // namespace tessoran::transforms
