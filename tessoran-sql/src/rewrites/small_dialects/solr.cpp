// Solr: || is its logical OR.
#include <utility>
#include <vector>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

// The walk does not descend into || operands, so a chain is rewritten here whole: its left
// spine in a loop (a long chain is as deep as it is long), the right operands one by one.
Result<ast::Expression> solr_transform_expr(ast::Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  // The readers give || as a concatenation operator, visited like any other.
  if (node.is(ast::Kind::Concat)) {
    node.retag(ast::Kind::Or);
    return node;
  }
  if (!node.is(ast::Kind::DPipe)) return node;
  std::vector<ast::Expression> rights;
  while (node.is(ast::Kind::DPipe)) {
    auto pipe = std::move(node).take<ast::DPipe>();
    rights.push_back(std::move(pipe.expression));
    node = std::move(pipe.this_);
  }
  ast::Expression out = std::move(node);
  for (auto it = rights.rbegin(); it != rights.rend(); ++it) {
    Result<ast::Expression> right = solr_transform_expr(std::move(*it));
    if (!right) return right;
    out = make_binary(ast::Kind::Or, std::move(out), std::move(*right));
  }
  return out;
}

}  // namespace tessoran::rewrites
