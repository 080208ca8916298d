/*
 * Classifies a function by its language and a node by its kind, and parses the text of a function
 * body into statements.
 */
#include "rewrites/common/function_bodies.h"

#include <string_view>

#include "parser/expressions.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

bool is_sql_function(const ast::CreateFunction& f) {
  // The name is compared in upper case, so LANGUAGE sql counts too.
  return !f.language || upper_name(*f.language) == "SQL";
}

bool is_query(const ast::Expression& node) {
  using ast::Kind;
  const Kind k = node.kind();
  // Only the top node is looked at, so a query wrapped in a Subquery node gives false.
  return k == Kind::Select || k == Kind::Union || k == Kind::Intersect || k == Kind::Except;
}

std::optional<std::vector<ast::Expression>> text_body_statements(const ast::FunctionBody& body) {
  std::string_view text;
  if (const auto* s = body.if_<ast::FunctionBody::StringLiteral>())
    text = s->value;
  else if (const auto* d = body.if_<ast::FunctionBody::DollarQuoted>())
    text = d->content;
  else
    return std::nullopt;
  Result<std::vector<ast::Expression>> parsed = parse_sql_generic(text);
  if (!parsed) return std::nullopt;
  return std::move(*parsed);
}

}  // namespace tessoran::rewrites
