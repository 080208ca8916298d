// The long forms of REGEXP_SUBSTR and REGEXP_REPLACE (Oracle, Snowflake, Redshift: a position to
// search from, an occurrence, match flags, a group) for targets whose calls take fewer arguments.
// An argument the target has no place for is dropped only when it holds its default; otherwise
// the call is refused, since dropping it would change which text is found or replaced.
#pragma once

#include <string_view>
#include <vector>

#include "ast/all.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// REGEXP_LIKE(s, p [, flags]), RLIKE(s, p) and REGEXP_CONTAINS(s, p) read as plain calls search
// the text for a match anywhere (Snowflake's, which match the whole text, are read as a node of
// their own): the tree's match node, which each target's writer spells (`~` for PostgreSQL,
// RLIKE for the Hive family, a position found for Snowflake). Null for every other node.
ast::OptExpr regexp_search_call_as_match(ast::Expression& node);

// REGEXP_SUBSTR(s, p [, position [, occurrence [, flags [, group]]]]) as REGEXP_EXTRACT(s, p,
// group): the first match from the start; the whole match (group 0) unless a group is given or
// the flags hold 'e' (group 1). `group_zero_by_default`: the target's REGEXP_EXTRACT returns the
// whole match without a group, so group 0 is left out.
Result<ast::Expression> regexp_substr_as_extract(std::vector<ast::Expression> args,
                                                 DialectType target, bool group_zero_by_default);

// REGEXP_SUBSTR(s, p [, position [, occurrence [, flags [, group]]]]) as REGEXP_EXTRACT(s, p
// [, position [, occurrence]]), for targets whose REGEXP_EXTRACT takes a position and an
// occurrence but no flags and picks the group itself: flags 'i', 'm' and 's' go into a literal
// pattern; other flags, flags of a computed pattern, and a group are refused.
Result<ast::Expression> regexp_substr_as_positioned_extract(std::vector<ast::Expression> args,
                                                            DialectType target);

// REGEXP_REPLACE with more than three arguments, for targets whose REGEXP_REPLACE replaces every
// match and takes at most a start position (`takes_position`) after the replacement: Oracle's
// and Snowflake's (s, p, r, position, occurrence, flags) and PostgreSQL's (s, p, r, flags).
// Calls of three arguments or fewer come back unchanged.
Result<ast::Expression> regexp_replace_every_match(ast::Function call, DialectType target,
                                                   bool takes_position);

}  // namespace tessoran::rewrites
