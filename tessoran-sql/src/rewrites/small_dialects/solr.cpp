// Solr: || is its logical OR (its reader takes it so), and it has no concatenation.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

namespace solr {

// The kinds its rules below the shared one refuse or rewrite.
constexpr ast::Kind kKindList[] = {ast::Kind::DPipe, ast::Kind::Concat, ast::Kind::IfFunc,
                                   ast::Kind::ArrayOverlaps, ast::Kind::RegexpFullMatch};

}  // namespace solr

constexpr KindSet kSolrRewrittenKinds =
    any_of_kinds(kStrPositionWithStartKinds, kind_set(solr::kKindList));

Result<ast::Expression> solr_transform_expr(ast::Expression node) {
  // STRPOS takes no start: a search from one is a search of the rest of the text.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  // Written as ||, a concatenation would read as OR there.
  if (node.is(ast::Kind::DPipe) || node.is(ast::Kind::Concat))
    return std::unexpected(SqlError::unsupported("concatenation", "solr"));
  // IF and IIF are no functions of its SQL.
  if (node.is(ast::Kind::IfFunc)) return if_as_case(std::move(node).take<ast::IfFunc>());
  // Its && is AND too.
  if (node.is(ast::Kind::ArrayOverlaps))
    return std::unexpected(SqlError::unsupported("the array overlap operator &&", "solr"));
  // A whole-text match is anchored there by joining ^( and )$ to the pattern, which only a
  // literal pattern allows without concatenation.
  if (const auto* match = node.try_get<ast::Kind::RegexpFullMatch>();
      match && !match->expression.is(ast::Kind::Literal))
    return std::unexpected(SqlError::unsupported("concatenation", "solr"));
  return node;
}

}  // namespace tessoran::rewrites
