/*
 * Reads a whole string as one data type: tokenizes it under the dialect's settings, rejects
 * comments, parses, then requires that no token remains.
 */
#include "tessoran/parse_type.h"

#include <algorithm>

#include "ast/all.h"
#include "parser/parser.h"
#include "parser/try.h"
#include "tessoran/dialect.h"
#include "tokens/tokenize_viewing.h"

namespace tessoran {

Result<ast::DataType> parse_data_type(std::string_view text, DialectType dialect) {
  TESSORAN_TRY(TokenList tokens,
               tokens::tokenize_viewing(Dialect::get(dialect).tokenizer_config, text));
  // Must run before the tokens are moved into the parser; a nonzero comment_entry marks a token
  // that carries a comment.
  const bool commented = std::any_of(tokens.begin(), tokens.end(),
                                     [](const Token& token) { return token.comment_entry != 0; });
  if (commented) return std::unexpected(SqlError::parse("A data type holds no comment"));
  Parser parser(std::move(tokens), text, dialect);
  auto type = parser.parse_column_data_type();
  if (!type) return std::unexpected(parser.with_position(std::move(type).error()));
  // Without this check, text that merely begins with a type, such as `INT )`, would be accepted.
  if (!parser.at_end())
    return std::unexpected(
        parser.with_position(SqlError::parse("Expected the end of the data type")));
  return type;
}

}  // namespace tessoran
