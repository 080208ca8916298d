// T-SQL's CONVERT(type, x [, style]) for targets without that call. The style number says how a
// date or time is written as text or read from it; those targets spell that with format models.
#pragma once

#include <string_view>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

enum class StyleNotation {
  kFormatModel,  // TO_CHAR(x, model), TO_DATE / TO_TIMESTAMP(x, model)
  kStrftime,     // STRFTIME(x, codes), CAST(STRPTIME(x, codes) AS DATE), STRPTIME(x, codes)
};

// CONVERT read with its type first (`call.args[0]` a data type node): CAST(x AS type) without a
// style (or style 0, the default); with a date style, the target's formatting call when the type
// is text, its parsing call when it is a date or timestamp. Any other style, or a style with any
// other type, is the unsupported error for `target` (dropping the style would change the text).
// Null when the call is not such a CONVERT.
Result<ast::OptExpr> convert_with_type_first(ast::Function& call, std::string_view target,
                                             StyleNotation notation);

}  // namespace tessoran::rewrites
