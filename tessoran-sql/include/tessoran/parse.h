#pragma once
// Parsing entry points of the SQL library: SQL text of one dialect into syntax trees.
//
// Parsing recurses once per nesting level; call these on a thread with a large stack (the
// library's callers use 32 MiB). Input nested deeper than the parser accepts fails with a parse
// error instead of exhausting the stack.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/dialect.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct Expression;
}

// Every statement of the text, in source order. Empty or blank text gives an empty list.
Result<std::vector<ast::Expression>> parse_sql(std::string_view sql, DialectType dialect);

// The single statement of the text; "Expected 1 statement, found {}" for any other count.
Result<ast::Expression> parse_one(std::string_view sql, DialectType dialect);

// Tokenizes with the dialect's settings and parses under its grammar.
Result<std::vector<ast::Expression>> dialect_parse(const Dialect& dialect, std::string_view sql);

// Takes one statement, read from a text, with the comments its text held in source order, and
// answers whether to go on. A tree keeps a comment only where its node has a place for it;
// writers that must lose none pass these to `keep_comments` (generate.h).
using StatementVisitor =
    std::function<bool(ast::Expression statement, std::vector<std::string> comments)>;

// As `dialect_parse`, handing each statement to `visit` as soon as it is read instead of keeping
// them all: a long script then holds one statement's tree at a time. Once `visit` says stop, no
// further statement is handed on, but the text is still read to its end, so that a text that
// does not parse gives its parse error wherever the caller's work stopped.
Result<void> dialect_parse_each(const Dialect& dialect, std::string_view sql,
                                const StatementVisitor& visit);

// The first statement of a template text (default settings, no dialect) as a subquery;
// "Failed to parse template SQL" when the text holds no statement.
Result<ast::Expression> parse_template_subquery(std::string sql);

}  // namespace tessoran
