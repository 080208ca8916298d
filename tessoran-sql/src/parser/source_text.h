#pragma once
// The text a parse reads, for the statements it keeps as written. Tokens give their places as
// character offsets into the text the tokenizer read (the input, or its repaired copy when the
// input is not well-formed UTF-8); this finds the bytes those offsets stand for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tessoran {

class SourceText {
 public:
  SourceText() = default;
  // `sql` must outlive this object.
  explicit SourceText(std::string_view sql) : sql_(sql), present_(true) {}

  bool present() const { return present_; }
  // The characters [from, to) of the text the tokens were read from; offsets past its end stand
  // for its end. Offsets are asked for in nearly ascending order, so a parse's searches together
  // read the text about once.
  std::string_view slice(std::uint32_t from, std::uint32_t to);

 private:
  std::string_view text() const { return repaired_ ? std::string_view(repaired_text_) : sql_; }
  std::size_t byte_offset(std::uint32_t chars);

  std::string_view sql_;
  bool present_ = false;
  bool checked_ = false;  // whether the text was checked for ASCII and well-formed UTF-8
  bool ascii_ = false;
  bool repaired_ = false;
  std::string repaired_text_;
  // The last offset found: the byte where character `chars_` begins (or the text's size).
  std::size_t chars_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace tessoran
