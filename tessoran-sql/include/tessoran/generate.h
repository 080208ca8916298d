#pragma once
// Generating entry points of the SQL library: syntax trees into SQL text of one dialect, and
// transpiling text from one dialect to another.
//
// Writing recurses once per nesting level; call these on a thread with a large stack (the
// library's callers use 32 MiB).
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/dialect.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct Expression;
}

// The tree as SQL text of the dialect; an empty text when it cannot be written.
std::string generate_sql(const ast::Expression& expression, DialectType dialect);

// The tree as SQL text of the dialect, or the generator's error.
Result<std::string> try_generate_sql(const ast::Expression& expression, DialectType dialect);

// The tree pretty-printed with the default settings (no dialect), ending in ";".
Result<std::string> generate_sql_generic(const ast::Expression& expression);

// Writes the tree with the dialect's generator settings (or those its hook computes).
Result<std::string> dialect_generate(const Dialect& dialect, const ast::Expression& expression);

// Appends to `text`, a statement written for `dialect`, each of the statement's source
// `comments` that the text does not hold, in block form: the tree has no place for comments in
// many positions (after a literal, a comma or a closing parenthesis), and a writer must lose none.
void keep_comments(std::string& text, std::span<const std::string> comments,
                   const Dialect& dialect);
// Each statement of `sql`, read in one dialect and written in another: one text per statement
// in source order, or the first error. No comment of `sql` is lost (`keep_comments`).
Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write);
// As `transpile_sql`, handing each statement's text to `take` as soon as it is written, so the
// caller decides where the texts are kept. On an error the texts already taken are no answer.
using TextVisitor = std::function<void(std::string text)>;
Result<void> transpile_each(std::string_view sql, DialectType read, DialectType write,
                            const TextVisitor& take);

}  // namespace tessoran
