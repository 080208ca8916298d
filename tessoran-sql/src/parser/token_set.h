// A fixed set of token kinds, built at compile time and tested by one indexed load.
#pragma once

#include <initializer_list>

#include "tessoran/token.h"

namespace tessoran {

class TokenSet {
 public:
  constexpr TokenSet(std::initializer_list<TokenType> kinds) {
    for (TokenType k : kinds) bits_[index(k)] = true;
  }
  constexpr bool contains(TokenType k) const { return bits_[index(k)]; }

 private:
  static constexpr std::size_t index(TokenType k) { return static_cast<std::size_t>(k); }
  bool bits_[kTokenTypeCount] = {};
};

}  // namespace tessoran
