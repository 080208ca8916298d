// Parse in a dialect picked by the first byte, write each statement back in that dialect and read
// the text again: a text the library writes must read back in its own dialect.
#include <string>

#include "ast/expression.h"
#include "fuzz_target.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& dialects = tessoran::all_dialects();
  const tessoran::DialectType dialect = dialects[data[0] % dialects.size()];
  auto statements = tessoran::parse_sql(fuzz::as_text(data + 1, size - 1), dialect);
  if (!statements) return 0;
  for (const tessoran::ast::Expression& statement : *statements) {
    auto text = tessoran::try_generate_sql(statement, dialect);
    if (!text) continue;  // a statement the writer does not support yet
    auto again = tessoran::parse_sql(*text, dialect);
    // A written form can nest deeper than the one read (`x::INT::INT` becomes nested CASTs):
    // running out of stack for it is a limit, not a text that fails to read.
    if (!again && again.error().message == "Nesting too deep to parse") continue;
    if (!again) {
      fuzz::fuzz_failure(
          "written SQL does not read back in " + std::string(tessoran::dialect_name(dialect)),
          *text + "\n" + again.error().to_string());
    }
  }
  return 0;
}
