#pragma once
// Process-wide word and token-kind sets, built once on first use and read-only afterwards:
// the reserved words that make the generator quote a name, the functions written without
// parentheses, and the token kinds that begin a data type.
#include <bitset>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>

#include "tessoran/dialect_type.h"
#include "tessoran/token.h"

namespace tessoran {

// Hash that lets string sets be searched with a string_view.
struct TransparentStringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using WordSet = std::unordered_set<std::string, TransparentStringHash, std::equal_to<>>;

// A set of token kinds.
class TokenTypeSet {
 public:
  TokenTypeSet() = default;
  TokenTypeSet(std::initializer_list<TokenType> types) {
    for (TokenType type : types) insert(type);
  }
  void insert(TokenType type) { bits_.set(static_cast<size_t>(type)); }
  bool contains(TokenType type) const { return bits_.test(static_cast<size_t>(type)); }
  size_t size() const { return bits_.count(); }

 private:
  std::bitset<kTokenTypeCount> bits_;
};

// The reserved-word set of a dialect (lower-case words): the words its reader refuses as a bare
// name, and those its engine reserves. Never null for one of the 34 dialects.
const WordSet* reserved_words(DialectType dialect);

// Whether `word`, compared without regard to ASCII case, is reserved in the dialect, so that a
// name spelled so must be quoted there.
bool is_reserved_word(DialectType dialect, std::string_view word);

// The 22 upper-case names of functions written without parentheses (CURRENT_DATE, NOW, ...).
const WordSet& force_no_paren_functions();

// The 15 token kinds under which the tokenizer delivers such functions when they are keywords.
const TokenTypeSet& no_paren_function_tokens();

// The 128 token kinds that begin a data type.
const TokenTypeSet& data_type_tokens();

}  // namespace tessoran
