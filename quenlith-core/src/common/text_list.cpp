#include "quenlith/common/text_list.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace quenlith {
namespace {

// Enough for most single statements, and small enough for the allocator's per-thread cache.
constexpr std::size_t kFirstBlockBytes = std::size_t{1} << 10;
// Blocks from here up are mapped: by then the list is long, and a map costs less than the
// faults and trims of the same bytes in the heap.
constexpr std::size_t kMappedBlockBytes = std::size_t{256} << 10;
constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Each block doubles the last, up to this, so a list of n bytes takes about log n blocks and
// leaves at most half its last block unused.
constexpr std::size_t kLargestGrowth = std::size_t{64} << 20;

// A fresh mapping of `bytes`, or null. Huge pages where the system grants them on request: a
// block is written from start to end once, and one fault per 2 MiB instead of per 4 KiB is most
// of the cost of a new block.
char* map_block(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  if (bytes >= kHugePageBytes) madvise(block, bytes, MADV_HUGEPAGE);
  return static_cast<char*>(block);
}

}  // namespace

TextList::Block::Block(std::size_t capacity)
    : data_(capacity >= kMappedBlockBytes ? map_block(capacity) : nullptr),
      capacity_(capacity),
      mapped_(data_ != nullptr) {
  // Without a mapping the block comes from operator new, which answers a failure as every other
  // allocation does (the new handler, then std::bad_alloc).
  if (!mapped_) data_ = static_cast<char*>(::operator new(capacity));
}

TextList::Block::Block(Block&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      used_(std::exchange(other.used_, 0)),
      texts_(std::exchange(other.texts_, 0)),
      mapped_(other.mapped_) {}

TextList::Block::~Block() {
  if (!data_) return;
  if (mapped_)
    munmap(data_, capacity_);
  else
    ::operator delete(data_);
}

std::string_view TextList::Block::append(std::string_view text) {
  char* start = data_ + used_;
  if (!text.empty()) std::memcpy(start, text.data(), text.size());
  used_ += text.size();
  ++texts_;
  return {start, text.size()};
}

void TextList::push_back(std::string_view text) {
  if (blocks_.empty() || blocks_.back().room() < text.size()) {
    const std::size_t grown = blocks_.empty()
                                  ? kFirstBlockBytes
                                  : std::min(2 * blocks_.back().capacity(), kLargestGrowth);
    blocks_.emplace_back(std::max(grown, text.size()));
  }
  texts_.push_back(blocks_.back().append(text));
}

void TextList::clear() {
  texts_.clear();
  blocks_.clear();
}

}  // namespace quenlith
