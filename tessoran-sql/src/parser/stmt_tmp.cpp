/*
 * Statements kept as command text; the keyword is consumed first because parse_command_text starts
 * one token back.
 */
#include "parser/stmt.h"
namespace tessoran {
#define TMP(name) Result<ast::Expression> name(Parser& p) { p.advance(); return parse_command_text(p); }
TMP(parse_show) TMP(parse_describe) TMP(parse_grant) TMP(parse_revoke) TMP(parse_copy) TMP(parse_truncate)
}
