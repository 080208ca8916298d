#include <algorithm>

#include "tessoran/token.h"

namespace tessoran {
namespace {

// Storage above this size is freed rather than kept, so a thread that once read a large script
// does not hold its memory.
constexpr std::size_t kMaxKeptTokens = (std::size_t{1} << 20) / sizeof(Token);

// Set when the calling thread's spare storage has been destroyed at the thread's end; a list
// destroyed after that (by another thread-local object's destructor) frees its storage.
// Trivially destructible, so it stays readable until the thread is gone.
thread_local bool spare_gone = false;

struct SpareTokens {
  std::vector<Token> tokens;
  ~SpareTokens() { spare_gone = true; }
};
thread_local SpareTokens spare;

}  // namespace

std::vector<Token> TokenList::storage(size_type count) {
  if (!spare_gone && spare.tokens.capacity() >= count) return std::move(spare.tokens);
  std::vector<Token> tokens;
  tokens.reserve(count);
  return tokens;
}

void TokenList::recycle(std::vector<Token>&& tokens) noexcept {
  tokens.clear();
  if (spare_gone || tokens.capacity() > kMaxKeptTokens) return;
  // The larger block is the one worth keeping; the other is freed with `tokens`.
  if (tokens.capacity() > spare.tokens.capacity()) std::swap(tokens, spare.tokens);
}

}  // namespace tessoran
