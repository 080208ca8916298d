// The bodies of SQL functions written as text (`AS 'SELECT ...'`, `AS $$ ... $$`), for targets
// whose functions take the statement itself.
#pragma once

#include <optional>
#include <vector>

#include "ast/all.h"
#include "ast/ddl.h"

namespace tessoran::rewrites {

// True when the function is written in SQL: no LANGUAGE clause, or LANGUAGE SQL.
bool is_sql_function(const ast::CreateFunction& f);

// True for a SELECT or a set operation of them.
bool is_query(const ast::Expression& node);

// The statements of a text body (a string or dollar-quoted body) read as generic SQL; none when
// the body is no text or does not parse.
std::optional<std::vector<ast::Expression>> text_body_statements(const ast::FunctionBody& body);

}  // namespace tessoran::rewrites
