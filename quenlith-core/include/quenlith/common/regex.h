#pragma once
// Regular expressions of a linear-time engine (no backtracking on hostile input), whose library is
// loaded on first use (common/on_demand.h). Should it fail to load, constructing an expression
// throws std::runtime_error with the reason: the call that needs one fails.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenlith {

class Regex {
 public:
  // `max_memory`: bytes for the automata, 0 for the engine's default.
  explicit Regex(std::string_view pattern, std::int64_t max_memory = 0);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool ok() const;
  // Why the expression is not ok.
  std::string error() const;
  int group_count() const;
  // The number of the group of that name, or 0.
  int named_group(std::string_view name) const;

  // The first match within text[from, to): `groups` receives the whole match, then the groups in
  // order, as many as it holds; a group that took no part is a view with a null data pointer.
  bool search(std::string_view text, std::size_t from, std::size_t to,
              std::span<std::string_view> groups) const;
  bool search(std::string_view text, std::span<std::string_view> groups) const {
    return search(text, 0, text.size(), groups);
  }
  // Whether the whole text matches; `groups` as in `search`.
  bool full_match(std::string_view text, std::span<std::string_view> groups) const;

 private:
  void* compiled_ = nullptr;
};

// Several expressions matched in one pass, telling which of them match.
class RegexSet {
 public:
  explicit RegexSet(std::int64_t max_memory = 0);
  ~RegexSet();
  RegexSet(const RegexSet&) = delete;
  RegexSet& operator=(const RegexSet&) = delete;

  // The new member's index, or -1 when the expression does not compile.
  int add(std::string_view pattern);
  // After the last `add`.
  bool compile();
  enum class Outcome : std::uint8_t { matched, none, failed };
  // `members` receives the indexes of the members that match; `failed` when the engine ran out
  // of memory for its automaton.
  Outcome match(std::string_view text, std::vector<int>& members) const;

 private:
  void* compiled_ = nullptr;
};

}  // namespace quenlith
