#include <algorithm>
#include <memory>

#include "tessoran/token.h"

namespace tessoran {
namespace {

// Storage above this size is freed rather than kept, so a thread that once read a large script
// does not hold its memory.
constexpr std::size_t kMaxKeptTokens = (std::size_t{1} << 20) / sizeof(Token);

Token* allocate_tokens(std::size_t count) {
  return static_cast<Token*>(::operator new(count * sizeof(Token)));
}

// Set when the calling thread's spare storage has been destroyed at the thread's end; a list
// destroyed after that (by another thread-local object's destructor) frees its storage.
// Trivially destructible, so it stays readable until the thread is gone.
thread_local bool spare_gone = false;

// Storage for tokens, none of them alive.
struct SpareTokens {
  Token* data = nullptr;
  std::size_t capacity = 0;
  ~SpareTokens() {
    ::operator delete(data);
    spare_gone = true;
  }
};
thread_local SpareTokens spare;

}  // namespace

constinit const TokenList::Comments TokenList::kNoComments{};

TokenList::TokenList(std::vector<Token> tokens) {
  if (tokens.empty()) return;
  data_ = allocate_tokens(tokens.size());
  capacity_ = tokens.size();
  std::uninitialized_move(tokens.begin(), tokens.end(), data_);
  size_ = tokens.size();
}

void TokenList::reallocate(size_type count) {
  Token* data = nullptr;
  size_type capacity = count;
  if (data_ == nullptr && !spare_gone && spare.data != nullptr && spare.capacity >= count) {
    data = std::exchange(spare.data, nullptr);
    capacity = std::exchange(spare.capacity, 0);
  } else {
    data = allocate_tokens(count);
  }
  for (size_type i = 0; i < size_; ++i) {
    ::new (static_cast<void*>(data + i)) Token(std::move(data_[i]));
    data_[i].~Token();
  }
  ::operator delete(data_);
  data_ = data;
  capacity_ = capacity;
}

void TokenList::erase(const Token* first, const Token* last) {
  Token* const to = data_ + (first - data_);
  Token* const end = std::move(data_ + (last - data_), data_ + size_, to);
  std::destroy(end, data_ + size_);
  size_ = static_cast<size_type>(end - data_);
}

TokenList::Comments TokenList::comments_in(size_type from, size_type to) const {
  Comments out;
  if (comments_.empty()) return out;  // most lists have none
  for (size_type i = from; i < to && i < size_; ++i) {
    if (data_[i].comment_entry == 0) continue;
    const Comments& leading = comments(data_[i]);
    const Comments& trailing = trailing_comments(data_[i]);
    out.insert(out.end(), leading.begin(), leading.end());
    out.insert(out.end(), trailing.begin(), trailing.end());
  }
  return out;
}

TokenList::CommentEntry& TokenList::entry(Token& token) {
  const std::size_t index = token.comment_entry;
  if (index != 0 && index <= comments_.size()) return comments_[index - 1];
  comments_.emplace_back();
  token.comment_entry = static_cast<uint32_t>(comments_.size());
  return comments_.back();
}

void TokenList::recycle() noexcept {
  std::destroy(data_, data_ + size_);
  Token* data = std::exchange(data_, nullptr);
  size_type capacity = std::exchange(capacity_, 0);
  size_ = 0;
  // The larger block is the one worth keeping; the other is freed.
  if (!spare_gone && capacity <= kMaxKeptTokens && capacity > spare.capacity) {
    std::swap(data, spare.data);
    std::swap(capacity, spare.capacity);
  }
  ::operator delete(data);
}

}  // namespace tessoran
