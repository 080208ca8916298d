#include "ast/expression.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran {

Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write) {
  Dialect reader = Dialect::get(read);
  reader.dialect_type = read;
  Dialect writer = Dialect::get(write);
  writer.dialect_type = write;

  Result<std::vector<ast::Expression>> statements = dialect_parse(reader, sql);
  if (!statements) return std::unexpected(std::move(statements).error());

  std::vector<std::string> texts;
  texts.reserve(statements->size());
  for (ast::Expression& statement : *statements) {
    ast::Expression tree = std::move(statement);
    if (writer.transform) {
      Result<ast::Expression> transformed = writer.transform(std::move(tree));
      if (!transformed) return std::unexpected(std::move(transformed).error());
      tree = std::move(*transformed);
    }
    Result<std::string> text = dialect_generate(writer, tree);
    if (!text) return std::unexpected(std::move(text).error());
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace tessoran
