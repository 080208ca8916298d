// Text forms of tree values for messages: the one-line debug text of any node
// and the short display, which names a few simple kinds in SQL words.
#pragma once

#include <string>

#include "ast/expression.h"

namespace tessoran::ast {

// Kind(payload), e.g. Column(Column { name: Identifier { ... }, ... }).
std::string debug_text(const Expression& e);
void debug_text(const Expression& e, std::string& out);

// Literals as SQL, identifiers and columns by name, "*", "SELECT ...", NULL,
// TRUE and FALSE; the debug text for every other kind of a small subtree, the
// kind name and "(...)" for a larger one. At most an excerpt's length
// (tessoran/excerpt.h), cut with "...".
void short_display(const Expression& e, std::string& out);
std::string short_text(const Expression& e);

}  // namespace tessoran::ast
