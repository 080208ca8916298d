// Athena's identifier quote by statement: its DDL and catalog statements are read by an engine
// that quotes with backticks, its queries and DML by one that quotes with double quotes.
#include <algorithm>

#include "rewrites/athena/athena_transform.h"
#include "rewrites/common/shared_rewrites.h"
#include "tessoran/dialect.h"

namespace tessoran::rewrites {
namespace {

using ast::Kind;

constexpr Kind kBacktickStatements[] = {
    Kind::DropTable,     Kind::AlterTable,   Kind::DropIndex,     Kind::AlterView,
    Kind::AlterIndex,    Kind::CreateSchema, Kind::DropSchema,    Kind::CreateDatabase,
    Kind::DropDatabase,  Kind::DropFunction, Kind::DropProcedure, Kind::DropSequence,
    Kind::AlterSequence, Kind::Describe,     Kind::Show,
};

bool uses_backticks(const ast::Expression& statement) {
  if (const auto* create = statement.try_get<Kind::CreateTable>()) {
    // CREATE EXTERNAL TABLE and a plain table definition are DDL; CREATE TABLE ... AS is a query.
    if (create->table_modifier && upper_name(*create->table_modifier) == "EXTERNAL") return true;
    return !create->as_select;
  }
  return std::ranges::find(kBacktickStatements, statement.kind()) !=
         std::ranges::end(kBacktickStatements);
}

}  // namespace

GeneratorConfig athena_generator_config(const ast::Expression& statement) {
  GeneratorConfig config = Dialect::get(DialectType::Athena).generator_config;
  const char32_t quote = uses_backticks(statement) ? U'`' : U'"';
  config.identifier_quote_start = quote;
  config.identifier_quote_end = quote;
  config.identifier_quote = quote;
  return config;
}

}  // namespace tessoran::rewrites
