// Typed calls Spark and Databricks write under another name.
#include <utility>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {

ast::OptExpr spark_family_typed_call(ast::Expression& node) {
  using ast::Kind;
  switch (node.kind()) {
    // REVERSE turns an array around as well as a string.
    case Kind::ArrayReverse:
      return make_call("REVERSE", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::JsonKeys:
      return make_call("JSON_OBJECT_KEYS", std::move(node.as<ast::UnaryFunc>().this_));
    default: return std::nullopt;
  }
}

}  // namespace tessoran::rewrites
