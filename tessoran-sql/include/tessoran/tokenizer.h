#pragma once
// Tokenizer settings and the tokenizer. One tokenizer serves every dialect; what differs between
// dialects is the `TokenizerConfig` it is given.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "tessoran/error.h"
#include "tessoran/token.h"

namespace tessoran {

// Word-at-a-time pieces of the keyword lookup, shared by its inline and out-of-line parts.
namespace keyword_bytes {

inline constexpr uint64_t kOnes = 0x0101010101010101ull;
inline constexpr uint64_t kHighBits = 0x8080808080808080ull;
inline constexpr size_t kHead = sizeof(uint64_t);

// Eight bytes with the ASCII lower-case letters among them upper-cased, all at once: a byte's
// high bit marks whether its low seven bits reach "a" and whether they pass "z".
inline uint64_t upper_bytes(uint64_t x) {
  const uint64_t low = x & ~kHighBits;
  const uint64_t from_a = low + kOnes * (0x80 - 'a');
  const uint64_t past_z = low + kOnes * (0x80 - 'z' - 1);
  const uint64_t lower = from_a & ~past_z & ~x & kHighBits;
  return x ^ (lower >> 2);
}
// The `n` (0 to 8) bytes at `p` as one little-endian word, zero above them, read in at most
// two loads that stay within the bytes.
inline uint64_t load_bytes(const char* p, size_t n) {
  auto load = [](const char* at, auto word) {
    std::memcpy(&word, at, sizeof word);
    return uint64_t{word};
  };
  if (n >= 4) {
    if (n == 8) return load(p, uint64_t{});
    // Two four-byte loads that overlap where n < 8; the shared bytes agree.
    return load(p, uint32_t{}) | (load(p + n - 4, uint32_t{}) << ((n - 4) * 8));
  }
  if (n >= 2) return load(p, uint16_t{}) | (load(p + n - 2, uint16_t{}) << ((n - 2) * 8));
  return n == 0 ? 0 : static_cast<unsigned char>(*p);
}
// Hash of a key's upper-cased form from its first eight bytes and, for a longer key, its last
// eight; its top bits choose the slot.
inline uint64_t key_hash(uint64_t head, uint64_t tail, size_t size) {
  return (head ^ std::rotl(tail, 29) ^ size) * 0x9E3779B97F4A7C15ull;
}

}  // namespace keyword_bytes

// Map from upper-case keyword text to token kind. Lookups are exact and allocation-free;
// `find_upper` looks up the ASCII upper-case form of a word without building it.
class KeywordMap {
 public:
  // Adds the word, or gives an existing word the new kind.
  void insert(std::string_view word, TokenType type);
  // Removes the word; false when it was not there.
  bool erase(std::string_view word);
  std::optional<TokenType> find(std::string_view word) const;
  bool contains(std::string_view word) const { return find(word).has_value(); }
  // Finds the entry whose key equals the UTF-8 `word` with ASCII letters upper-cased. Words
  // holding non-ASCII characters match nothing. Inline, as the tokenizer asks it for every word:
  // most words are names, and most are short, so one load, one hash and, at a quarter of the
  // slots in use, about one probe settle them.
  std::optional<TokenType> find_upper(std::string_view word) const {
    using namespace keyword_bytes;
    const size_t size = word.size();
    if (size - 1 >= longest_) return std::nullopt;  // empty, or longer than every key
    if (size > kHead) return find_long_upper(word);
    const uint64_t loaded = load_bytes(word.data(), size);
    if (loaded & kHighBits) return std::nullopt;
    const uint64_t head = upper_bytes(loaded);
    const auto size_plus_one = static_cast<uint32_t>(size + 1);
    const Slot* const slots = slots_.data();
    for (size_t slot = key_hash(head, 0, size) >> shift_;; slot = (slot + 1) & mask_) {
      const Slot& candidate = slots[slot];
      if (candidate.head == head && candidate.size_plus_one == size_plus_one) {
        return candidate.type;
      }
      if (candidate.size_plus_one == 0) return std::nullopt;
    }
  }
  size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, TokenType>>& entries() const { return entries_; }

 private:
  // One place of the open-addressing index, where keys sit by the hash of their upper-cased
  // form. It holds what settles nearly every lookup without leaving the slot: the key's first
  // eight bytes as written (zero past its end), its size and its kind.
  struct Slot {
    uint64_t head = 0;
    uint32_t size_plus_one = 0;  // 0 marks a free slot
    TokenType type = TokenType::Eof;
  };
  // `find_upper` for words longer than eight bytes, which are rare.
  std::optional<TokenType> find_long_upper(std::string_view word) const;
  // Index of the slot holding `word` exactly; -1 when there is none.
  int64_t slot_of(std::string_view word) const;
  void place(size_t position);
  void rebuild_index();

  std::vector<std::pair<std::string, TokenType>> entries_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> positions_;  // per slot, the entry it holds
  unsigned shift_ = 64;              // a hash shifted right by this many bits is a slot index
  size_t mask_ = 0;                  // the number of slots less one, which wraps a probe
  size_t longest_ = 0;               // size of the longest key
};

// Map keyed by a character (Unicode scalar value), with a direct table for ASCII keys.
template <class V>
class CharMap {
 public:
  CharMap() = default;
  CharMap(std::initializer_list<std::pair<char32_t, V>> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
  }

  void insert(char32_t key, V value) {
    if (key < 128) {
      if (!ascii_[key]) ++size_;
      ascii_[key] = value;
      return;
    }
    for (auto& entry : others_) {
      if (entry.first == key) {
        entry.second = value;
        return;
      }
    }
    others_.emplace_back(key, value);
    ++size_;
  }
  bool erase(char32_t key) {
    if (key < 128) {
      if (!ascii_[key]) return false;
      ascii_[key].reset();
      --size_;
      return true;
    }
    for (auto it = others_.begin(); it != others_.end(); ++it) {
      if (it->first == key) {
        others_.erase(it);
        --size_;
        return true;
      }
    }
    return false;
  }
  void clear() { *this = CharMap(); }
  std::optional<V> find(char32_t key) const {
    if (key < 128) return ascii_[key];
    for (const auto& entry : others_) {
      if (entry.first == key) return entry.second;
    }
    return std::nullopt;
  }
  bool contains(char32_t key) const { return find(key).has_value(); }
  size_t size() const { return size_; }

 private:
  std::array<std::optional<V>, 128> ascii_{};
  std::vector<std::pair<char32_t, V>> others_;
  size_t size_ = 0;
};

// Everything that makes the tokenizer read one dialect's SQL.
struct TokenizerConfig {
  // Escape characters inside quoted strings; only the presence of the backslash matters.
  std::vector<char32_t> string_escapes;
  // Characters recognised after a backslash; only whether the list is empty matters.
  std::vector<char32_t> escape_sequence_chars;
  // Upper-case word to kind; a word that is no key is a Var token.
  KeywordMap keywords;
  // Characters that form a one-character token.
  CharMap<TokenType> single_tokens;
  // String delimiters, opening text to closing text. The tokenizer consults only the keys of one
  // double quote, three double quotes and three single quotes.
  std::unordered_map<std::string, std::string> quotes;
  // Quoted-identifier delimiters, opening to closing character.
  CharMap<char32_t> identifiers;
  // The dialect's comment forms (no closing text: runs to the end of the line). The tokenizer
  // recognises "--" line comments and "/*" ... "*/" block comments whatever this holds.
  std::unordered_map<std::string, std::optional<std::string>> comment_delimiters;
  // Upper-case suffix allowed after a number to the type name it stands for ("L" -> "BIGINT").
  std::unordered_map<std::string, std::string> numeric_suffixes;
  // "/*" inside a block comment opens a nested comment.
  bool nested_comments = true;
  // Inside a quoted name, a backslash before the closing quote or a backslash stands for that
  // character; the writer escapes names so there instead of doubling the quote.
  bool identifier_backslash_escapes = false;
  // B'...' is a ByteString rather than a BitString.
  bool b_strings_are_bytes = false;
  // A number directly followed by a letter or "_" continues as one Identifier token.
  bool identifiers_can_start_with_digit = false;
  // "0x"/"0X" followed by hexadecimal digits is one hexadecimal literal.
  bool hex_number_literals = false;
  // That literal is a HexNumber rather than a HexString.
  bool hex_literals_are_numbers = false;
  // Inside a raw string, a backslash before the string's quote stands for the quote.
  bool raw_string_escapes_quote = true;
  // q'[...]' (or q'!...!' with any delimiter) is a string whose quotes need no doubling.
  bool q_quoted_strings = false;
  // "\N" outside a string is NULL.
  bool backslash_n_is_null = false;
  // Operators follow PostgreSQL: the longest run of operator characters, a trailing + or - cut
  // off unless the run holds one of ~ ! @ # % ^ & | ? (the backtick quotes names here); a run
  // that is no known operator is one UserOperator token.
  bool postgres_operators = false;
  // "@" is an operator character only: "@a" is "@" before a, and "a@b" three tokens.
  bool at_sign_is_operator = false;
  // "||" and "&&" are the logical OR and AND (the MySQL family's default mode), not string
  // concatenation and array overlap.
  bool symbolic_logical_operators = false;

  // The base settings every dialect starts from.
  static TokenizerConfig default_();
};

// Turns SQL text into tokens under one dialect's settings. No state survives a call.
class Tokenizer {
 public:
  explicit Tokenizer(const TokenizerConfig& config) : config_(config) {}

  // The tokens in source order (no end-of-input token), or a Tokenize error carrying the line
  // and column at which scanning stopped. Invalid UTF-8 sequences read as U+FFFD. The list keeps
  // its own copy of `sql`, which the token texts spelled as written view.
  Result<TokenList> tokenize(std::string_view sql) const;

 private:
  const TokenizerConfig& config_;
};

inline Result<TokenList> tokenize(const TokenizerConfig& config, std::string_view sql) {
  return Tokenizer(config).tokenize(sql);
}

// A tagged dollar-quoted string's token text is the tag, one NUL character and the body; an
// untagged one's is the body alone.
struct DollarStringParts {
  std::optional<std::string> tag;
  std::string body;
};

// Splits a DollarString token text at its first NUL into tag and body; without a NUL there is
// no tag and the whole text is the body.
DollarStringParts split_dollar_string(std::string_view text);

// What a backslash followed by `c` stands for inside a string where backslashes escape, or
// nothing when the pair has no meaning of its own.
std::optional<char32_t> backslash_escape(char32_t c);

}  // namespace tessoran
