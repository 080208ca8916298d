#include "rewrites/tsql/json_query_meaning.h"

#include <utility>

#include "rewrites/common/collection_meanings.h"
#include "rewrites/common/visit_nodes.h"
#include "rewrites/tsql/tsql_transform.h"

namespace tessoran::rewrites {
namespace {

using D = DialectType;

bool writes_tsql_json_query(D dialect) { return dialect == D::TSql || dialect == D::Fabric; }

}  // namespace

void keep_json_query_scalars(ast::Expression& statement, DialectType read, DialectType write) {
  // A reader whose JSON_QUERY, like T-SQL's, gives NULL where the path finds a scalar.
  if (!writes_tsql_json_query(write) || collection_semantics(read).json_query_drops_scalars) return;
  visit_nodes(statement, [](ast::Expression& node) {
    if (node.kind() != ast::Kind::JsonQuery) return true;
    auto j = std::move(node).take<ast::JsonExtractFunc>();
    node = tsql_json_query_or_value(std::move(j.this_), std::move(j.path));
    // The operands were visited as children of the call; enter them now.
    return true;
  });
}

}  // namespace tessoran::rewrites
