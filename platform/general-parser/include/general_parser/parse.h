#pragma once
// The strict parse entry of the analysis core over the project's SQL library.
//
// Differences from the library's own entry points, all deliberate:
// - stray semicolons (leading, or following another semicolon) are dropped, so "", ";" and
//   comment-only text give no statement and "SELECT 1;;" parses;
// - a top-level statement must be a statement: a bare expression such as "SELEC 1" (read by the
//   library as a column and a literal) is a parse failure;
// - nesting of parentheses deeper than the given limit fails before the parser runs.
//
// Parsing recurses; run it on a big-stack thread (run_parse_on_big_stack).
#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/token.h"

namespace general_parser {

struct ParseOptions {
  tessoran::DialectType dialect = tessoran::DialectType::Generic;
  // Deepest parenthesis nesting accepted.
  std::size_t max_nesting = 50;
};

// The statements of the text, or the parser's error text ("Parse error: ..."). `tokens`, when
// given, receives the tokens the statements were read from (stray semicolons dropped; their texts
// may view `sql`), for callers that place things in the text.
std::expected<std::vector<tessoran::ast::Expression>, std::string> parse_statements(
    std::string_view sql, const ParseOptions& options, tessoran::TokenList* tokens = nullptr);

// The header group of a node kind ("query", "dml", "ops", "func1" ...): the family it belongs to.
std::string_view kind_group(tessoran::ast::Kind kind);

// True when the node is a statement (a query, DML, DDL or another command) rather than a bare
// expression.
bool is_statement(const tessoran::ast::Expression& node);

// Runs `work` on a thread with a 32 MiB stack and waits for it. Each calling thread keeps one
// such helper thread for its lifetime, so repeated calls do not pay for a new stack each time.
// An exception escaping `work`, or a failure to start the helper, comes back as the error text;
// std::bad_alloc is thrown again on the calling thread.
std::expected<void, std::string> run_on_big_stack(std::string_view name,
                                                  const std::function<void()>& work);

}  // namespace general_parser
