#include "rewrites/common/geometric_types.h"

#include <string>

#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

Result<ast::Expression> geometric_type_for_target(ast::Expression node, DialectType target) {
  if (target == DialectType::Postgres) return node;
  // The PostgreSQL reader keeps these two as types of their own name; every other reader makes
  // them spatial subtypes.
  const auto* custom = node.get<ast::Kind::DataType>().if_<ast::DataType::Custom>();
  if (custom == nullptr) return node;
  for (const char* name : {"POINT", "POLYGON"})
    if (upper_name_is(custom->name, name))
      return std::unexpected(SqlError::unsupported(std::string("the geometric type ") + name,
                                                   std::string(dialect_name(target))));
  return node;
}

}  // namespace tessoran::rewrites
