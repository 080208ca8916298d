// Solr: || is its logical OR (its reader takes it so), and it has no concatenation.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

Result<ast::Expression> solr_transform_expr(ast::Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  // Written as ||, a concatenation would read as OR there.
  if (node.is(ast::Kind::DPipe) || node.is(ast::Kind::Concat))
    return std::unexpected(SqlError::unsupported("concatenation", "solr"));
  return node;
}

}  // namespace tessoran::rewrites
