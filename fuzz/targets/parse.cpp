// Tokenize and parse in a dialect picked by the first byte: any input ends in a tree or an error.
#include "tessoran/parse.h"
#include "ast/expression.h"
#include "fuzz_target.h"
#include "tessoran/dialect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& dialects = tessoran::all_dialects();
  const tessoran::Dialect& dialect = tessoran::Dialect::get(dialects[data[0] % dialects.size()]);
  const std::string_view sql = fuzz::as_text(data + 1, size - 1);
  (void)dialect.tokenize(sql);
  (void)tessoran::dialect_parse(dialect, sql);
  return 0;
}
