// BigQuery's CREATE FUNCTION: BigQuery types for the parameters and the result, a table
// function's column list as TABLE <...>, and SQL bodies written as text turned into the query
// they hold (BigQuery reads a text body only for other languages).
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "generator/text_replace.h"
#include "rewrites/bigquery/bigquery_transform.h"
#include "rewrites/common/function_bodies.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
using Body = ast::FunctionBody;

// "TABLE (a INT, b TEXT)" as "TABLE <a INT64, b STRING>": the column list between the prefix and
// the closing parenthesis, its common type names respelt. None for any other text.
std::optional<std::string> table_columns_as_bigquery(std::string_view text) {
  std::size_t start = 0;
  if (text.size() > 6 && text.starts_with("TABLE ("))
    start = 7;
  else if (text.size() >= 6 && text.starts_with("TABLE("))
    start = 6;
  if (start == 0 || !text.ends_with(')') || text.size() <= start + 1) return std::nullopt;
  std::string columns(text.substr(start, text.size() - start - 1));
  constexpr std::pair<std::string_view, std::string_view> kRespellings[] = {
      {" INT,", " INT64,"},     {" INT)", " INT64)"},     {" INTEGER,", " INT64,"},
      {" INTEGER)", " INT64)"}, {" FLOAT,", " FLOAT64,"}, {" FLOAT)", " FLOAT64)"},
      {" BOOLEAN,", " BOOL,"},  {" BOOLEAN)", " BOOL)"},  {" VARCHAR", " STRING"},
      {" TEXT", " STRING"},
  };
  for (const auto& [from, to] : kRespellings) columns = gen::replace_all(columns, from, to);
  if (columns.ends_with(" INT")) columns += "64";
  return "TABLE <" + columns + ">";
}

}  // namespace

Expression bigquery_create_function(Expression node) {
  auto& f = node.get<Kind::CreateFunction>();
  for (ast::FunctionParameter& p : f.parameters)
    p.data_type = bigquery_rewrite_data_type(std::move(p.data_type));
  if (f.return_type) f.return_type = bigquery_rewrite_data_type(std::move(*f.return_type));
  if (f.returns_table_body) {
    if (auto columns = table_columns_as_bigquery(*f.returns_table_body)) {
      f.returns_table_body = std::move(*columns);
      f.is_table_function = true;
    }
  }
  if (!f.body || !is_sql_function(f)) return node;
  // SQL is the default language; BigQuery names only the others.
  f.language.reset();
  if (auto* r = f.body->if_<Body::Return>()) {
    // RETURN expr: BigQuery's body is the parenthesised expression.
    Expression value = std::move(r->value);
    if (value.kind() != Kind::Paren) value = make_paren(std::move(value));
    f.body = Body::Expression{std::move(value)};
    return node;
  }
  auto statements = text_body_statements(*f.body);
  if (!statements || statements->empty()) return node;
  Expression statement = std::move(statements->front());
  if (f.is_table_function) {
    f.body = Body::Expression{std::move(statement)};
  } else if (is_query(statement) && statements->size() == 1) {
    // A scalar function's body is a parenthesised expression: here a scalar subquery.
    Expression subquery =
        Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(statement)});
    f.body = Body::Expression{make_paren(std::move(subquery))};
  }
  return node;
}

}  // namespace tessoran::rewrites
