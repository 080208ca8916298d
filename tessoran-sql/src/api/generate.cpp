/*
 * Turns an expression tree into SQL text by choosing a generator configuration and handing it with
 * the tree to `Generator::render`. Where a hook exists, it computes the configuration from the
 * expression and wins over the stored one.
 */
#include "tessoran/generate.h"

#include "ast/expression.h"
#include "generator/generator.h"
#include "rewrites/node_transforms.h"

namespace tessoran {

Result<std::string> dialect_generate(const Dialect& dialect, const ast::Expression& expression) {
  if (dialect.generator_config_hook)
    return Generator::render(dialect.generator_config_hook(expression), expression);
  return Generator::render(dialect.generator_config, expression);
}

Result<std::string> try_generate_sql(const ast::Expression& expression, DialectType dialect) {
  if (GeneratorConfigHook hook = rewrites::generator_config_hook(dialect))
    return Generator::render(hook(expression), expression);
  // The registry's entry as it stands: copying the dialect's settings would cost more than
  // writing a short statement.
  return dialect_generate(Dialect::get(dialect), expression);
}

// A render error becomes an empty string, so a caller that must tell failure from empty output
// needs `try_generate_sql`.
std::string generate_sql(const ast::Expression& expression, DialectType dialect) {
  Result<std::string> text = try_generate_sql(expression, dialect);
  return text ? std::move(*text) : std::string();
}

Result<std::string> generate_sql_generic(const ast::Expression& expression) {
  GeneratorConfig config = GeneratorConfig::default_();
  config.pretty = true;
  Result<std::string> text = Generator::render(config, expression);
  if (!text) return text;
  // The emptiness test comes first because `back()` on an empty string is undefined; empty output
  // becomes ";" alone.
  if (text->empty() || text->back() != ';') text->push_back(';');
  return text;
}

}  // namespace tessoran
