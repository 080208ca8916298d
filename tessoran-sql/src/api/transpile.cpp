#include <array>

#include "ast/expression.h"
#include "rewrites/node_transforms.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace {

// Each dialect with its rewrites installed, built once per process (and never torn down, so a
// call during exit still finds it): copying a dialect's settings on every call cost more than
// writing a short statement.
const Dialect& writer_dialect(DialectType type) {
  static const auto* const writers = [] {
    auto* table = new std::array<Dialect, kDialectCount>();
    for (DialectType each : all_dialects())
      (*table)[static_cast<std::size_t>(each)] = rewrites::dialect_with_rewrites(each);
    return table;
  }();
  const auto index = static_cast<std::size_t>(type);
  return (*writers)[index < kDialectCount ? index : 0];
}

}  // namespace

Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write) {
  const Dialect& writer = writer_dialect(write);

  Result<std::vector<ast::Expression>> statements = dialect_parse(Dialect::get(read), sql);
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
