#pragma once
// Tokenizing for callers that are done with the tokens before the text they read goes away.
#include <string_view>

#include "tessoran/tokenizer.h"

namespace tessoran::tokens {

// As `Tokenizer::tokenize`, except that the texts of tokens spelled as written view `sql` itself
// rather than a copy kept by the list, so `sql` must outlive the list. The parse entries use it:
// they copy what the tree keeps and drop the tokens before they return, so the copy per statement
// would serve nothing.
Result<TokenList> tokenize_viewing(const TokenizerConfig& config, std::string_view sql);

// The error for a text too long to tokenize, checked before anything reads it.
Result<void> check_tokenizable(std::string_view sql);

}  // namespace tessoran::tokens
