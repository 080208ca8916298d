#pragma once
// A list of texts kept end to end in a few blocks rather than in an allocation each. A long
// list's blocks are mapped from the system directly and unmapped with the list: the results of a
// long script (thousands of texts, megabytes in all) neither break up the allocator's heap,
// which the work between them allocates from and frees, nor leave free pages there that only a
// trim would give back.
#include <cstddef>
#include <string_view>
#include <vector>

namespace quenlith {

class TextList {
 public:
  TextList() = default;
  TextList(TextList&&) noexcept = default;
  TextList& operator=(TextList&&) noexcept = default;

  // Keeps a copy of `text` at the end of the list. Throws std::bad_alloc as operator new does.
  void push_back(std::string_view text);
  void clear();

  std::size_t size() const { return texts_.size(); }
  bool empty() const { return texts_.empty(); }
  std::string_view operator[](std::size_t index) const { return texts_[index]; }
  auto begin() const { return texts_.begin(); }
  auto end() const { return texts_.end(); }

  // The texts in runs, each a block's bytes: its texts laid end to end, `texts` of them.
  struct Run {
    std::string_view bytes;
    std::size_t texts;
  };
  std::size_t run_count() const { return blocks_.size(); }
  Run run(std::size_t index) const { return blocks_[index].run(); }

 private:
  class Block {
   public:
    explicit Block(std::size_t capacity);
    Block(Block&& other) noexcept;
    Block& operator=(Block&&) = delete;
    ~Block();

    std::size_t room() const { return capacity_ - used_; }
    std::string_view append(std::string_view text);
    std::size_t capacity() const { return capacity_; }
    Run run() const { return {{data_, used_}, texts_}; }

   private:
    char* data_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::size_t texts_ = 0;
    bool mapped_;
  };

  std::vector<std::string_view> texts_;  // views into `blocks_`, which never move their bytes
  std::vector<Block> blocks_;
};

}  // namespace quenlith
