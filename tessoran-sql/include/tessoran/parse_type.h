#pragma once
// Reading one data type on its own, as a schema description holds a column's type.
#include <string_view>

#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran {

namespace ast {
struct DataType;
}

// `text` as exactly one data type of `dialect`: the type must take every token of the text, and
// the text may hold no comment (a comment in a type written into a statement would hide the rest
// of its line). Anything else is a parse error.
Result<ast::DataType> parse_data_type(std::string_view text, DialectType dialect);

}  // namespace tessoran
