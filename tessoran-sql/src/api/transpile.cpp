#include "ast/expression.h"
#include "rewrites/node_transforms.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {

Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write) {
  Dialect reader = Dialect::get(read);
  reader.dialect_type = read;
  const Dialect writer = rewrites::dialect_with_rewrites(write);

  Result<std::vector<ast::Expression>> statements = dialect_parse(reader, sql);
  if (!statements) return std::unexpected(std::move(statements).error());

  std::vector<std::string> texts;
  texts.reserve(statements->size());
  for (ast::Expression& statement : *statements) {
    Result<ast::Expression> tree = dialect_transform(writer, std::move(statement));
    if (!tree) return std::unexpected(std::move(tree).error());
    Result<std::string> text = dialect_generate(writer, *tree);
    if (!text) return std::unexpected(std::move(text).error());
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace tessoran
