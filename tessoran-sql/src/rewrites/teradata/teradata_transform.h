// Teradata output: the node transform, with its call renames and the conversion of the FORMAT
// phrase of date and timestamp casts.
#pragma once

#include <string>
#include <string_view>

#include "ast/all.h"
#include "rewrites/common/changed_kinds.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

Result<ast::Expression> teradata_transform_expr(ast::Expression node);
// The kinds some rule of `teradata_transform_expr` rewrites or refuses; a node of any other kind
// comes back as it came.
extern const KindSet kTeradataRewrittenKinds;

// A Teradata date format ('YYYY-MM-DD') as a strftime text ('%Y-%m-%d'); upper-case tokens
// only, everything else kept.
std::string teradata_format_to_strftime(std::string_view format);

}  // namespace tessoran::rewrites
