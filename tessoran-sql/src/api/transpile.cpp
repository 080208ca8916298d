#include "ast/expression.h"
#include "dialects/registry_slots.h"
#include "parser/try.h"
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

Result<void> transpile_each(std::string_view sql, DialectType read, DialectType write,
                            const TextVisitor& take) {
  const Dialect& writer = writer_dialect(write);
  auto rewrite = [&](ast::Expression statement,
                     std::vector<std::string> comments) -> Result<std::string> {
    TESSORAN_TRY_VOID(rewrites::keep_source_meaning(statement, read, write));
    rewrites::keep_json_query_scalars(statement, read, write);
    TESSORAN_TRY(ast::Expression tree, dialect_transform(writer, std::move(statement)));
    TESSORAN_TRY(std::string text, dialect_generate(writer, tree));
    keep_comments(text, comments, writer);
    return text;
  };
  // Each statement is written as soon as it is read, so a long script holds one statement's tree
  // at a time.
  Result<void> written;
  TESSORAN_TRY_VOID(dialect_parse_each(
      Dialect::get(read), sql, [&](ast::Expression statement, std::vector<std::string> comments) {
        Result<std::string> text = rewrite(std::move(statement), std::move(comments));
        if (!text) {
          written = std::unexpected(std::move(text).error());
          return false;
        }
        take(std::move(*text));
        return true;
      }));
  return written;
}

Result<std::vector<std::string>> transpile_sql(std::string_view sql, DialectType read,
                                               DialectType write) {
  std::vector<std::string> texts;
  TESSORAN_TRY_VOID(transpile_each(sql, read, write,
                                   [&](std::string text) { texts.push_back(std::move(text)); }));
  return texts;
}

}  // namespace tessoran
