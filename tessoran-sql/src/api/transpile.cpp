#include "ast/expression.h"
#include "dialects/registry_slots.h"
#include "rewrites/common/source_meaning.h"
#include "rewrites/node_transforms.h"
#include "rewrites/tsql/json_query_meaning.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"
#include "tessoran/transform.h"

namespace tessoran {
namespace {

// Each dialect with its rewrites installed, built on its first request and never torn down (so a
// call during exit still finds it): copying a dialect's settings on every call cost more than
// writing a short statement.
const Dialect& writer_dialect(DialectType type) {
  static dialects::RegistrySlots<Dialect, kDialectCount> writers;
  const auto index = static_cast<std::size_t>(type);
  return writers.get(index < kDialectCount ? index : 0, [](std::size_t i) {
    return rewrites::dialect_with_rewrites(static_cast<DialectType>(i));
  });
}

}  // namespace

Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write) {
  const Dialect& writer = writer_dialect(write);

  std::vector<std::vector<std::string>> comments;
  Result<std::vector<ast::Expression>> statements =
      dialect_parse_with_comments(Dialect::get(read), sql, comments);
  if (!statements) return std::unexpected(std::move(statements).error());

  std::vector<std::string> texts;
  texts.reserve(statements->size());
  for (std::size_t i = 0; i < statements->size(); ++i) {
    if (Result<void> kept = rewrites::keep_source_meaning((*statements)[i], read, write); !kept)
      return std::unexpected(std::move(kept).error());
    rewrites::keep_json_query_scalars((*statements)[i], read, write);
    Result<ast::Expression> tree = dialect_transform(writer, std::move((*statements)[i]));
    if (!tree) return std::unexpected(std::move(tree).error());
    Result<std::string> text = dialect_generate(writer, *tree);
    if (!text) return std::unexpected(std::move(text).error());
    keep_comments(*text, comments[i], writer);
    texts.push_back(std::move(*text));
  }
  return texts;
}

}  // namespace tessoran
