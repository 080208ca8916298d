/*
 * Expands a quantified LIKE or ILIKE into a chain of plain matches: each pattern is moved out of
 * the list, the left side and the escape are cloned for it, and the matches are folded from left
 * to right.
 */
#include "rewrites/common/quantified_like.h"

#include <string>
#include <utility>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

Result<ast::OptExpr> like_without_quantifier(Expression& node, std::string_view target) {
  if (!node.is(Kind::Like) && !node.is(Kind::ILike)) return std::nullopt;
  auto& like = node.as<ast::LikeOp>();
  if (!like.quantifier) return std::nullopt;
  auto* patterns = like.right.try_get<Kind::Tuple>();
  // An empty list is refused here too, so the loop runs at least once and `combined` holds a value
  // when it is dereferenced.
  if (!patterns || patterns->expressions.empty())
    return std::unexpected(SqlError::unsupported(
        "LIKE " + *like.quantifier + " over a query or an array", std::string(target)));
  const Kind connective = upper_name_is(*like.quantifier, "ALL") ? Kind::And : Kind::Or;
  ast::OptExpr combined;
  for (Expression& pattern : patterns->expressions) {
    Expression match = Expression::make<Kind::Like>(
        ast::LikeOp{.left = like.left.clone(),
                    .right = std::move(pattern),
                    .escape = like.escape ? ast::OptExpr(like.escape->clone()) : std::nullopt,
                    .negated = like.negated});
    // Built as a Like, then given the node's own kind so that an ILIKE stays one.
    match.retag(node.kind());
    combined = combined ? make_binary(connective, std::move(*combined), std::move(match))
                        : std::move(match);
  }
  return make_paren(std::move(*combined));
}

}  // namespace tessoran::rewrites
