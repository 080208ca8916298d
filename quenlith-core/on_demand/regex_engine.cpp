/*
 * Implements the regular expression entries of the on-demand table with RE2 and installs them in a
 * `Library`. Each compiled expression or set lives on the heap behind a `void*`: the compile and
 * new functions create it, the other entries cast it back, and the free function of the same kind
 * deletes it. A set takes its patterns first, is then compiled, and only after that matched.
 */
#include "regex_engine.h"

#include <re2/re2.h>
#include <re2/set.h>

#include <algorithm>
#include <memory>

namespace quenlith::on_demand {
namespace {

// RE2's own logging is off because errors reach the caller through regex_error. A limit of zero or
// less keeps RE2's default.
RE2::Options engine_options(std::int64_t max_memory) {
  RE2::Options options;
  options.set_log_errors(false);
  if (max_memory > 0) options.set_max_mem(max_memory);
  return options;
}

re2::StringPiece piece(std::string_view text) { return {text.data(), text.size()}; }

const RE2& regex_of(const void* regex) { return *static_cast<const RE2*>(regex); }

// A bad pattern still yields a handle: the caller learns of it from regex_ok and has to free it
// all the same.
void* compile_regex(std::string_view pattern, std::int64_t max_memory) {
  return new RE2(piece(pattern), engine_options(max_memory));
}

void free_regex(void* regex) { delete static_cast<RE2*>(regex); }

bool regex_ok(const void* regex) { return regex_of(regex).ok(); }

std::string regex_error(const void* regex) { return regex_of(regex).error(); }

int regex_group_count(const void* regex) { return regex_of(regex).NumberOfCapturingGroups(); }

// Capturing groups count from 1, as 0 is the whole match, so 0 is free to mean an unknown name.
int regex_named_group(const void* regex, std::string_view name) {
  const auto& named = regex_of(regex).NamedCapturingGroups();
  const auto found = named.find(std::string(name));
  return found == named.end() ? 0 : found->second;
}

bool regex_match(const void* regex, std::string_view text, std::size_t from, std::size_t to,
                 bool whole, std::string_view* groups, int count) {
  // The engine fills at most the whole match and its own groups.
  const int slots = std::min(count, regex_of(regex).NumberOfCapturingGroups() + 1);
  std::vector<re2::StringPiece> found(static_cast<std::size_t>(std::max(slots, 0)));
  const bool matched = regex_of(regex).Match(
      piece(text), from, to, whole ? RE2::ANCHOR_BOTH : RE2::UNANCHORED, found.data(), slots);
  if (!matched) return false;
  // With two groups in the pattern and a `count` of 5, `slots` is min(5, 3) = 3, and groups[3] and
  // groups[4] are reset to null views, so no stale value stays behind.
  for (int i = 0; i < count; ++i) {
    groups[i] = i < slots ? std::string_view(found[i].data(), found[i].size()) : std::string_view();
  }
  return true;
}

void* new_set(std::int64_t max_memory) {
  return new RE2::Set(engine_options(max_memory), RE2::UNANCHORED);
}

void free_set(void* set) { delete static_cast<RE2::Set*>(set); }

int set_add(void* set, std::string_view pattern) {
  return static_cast<RE2::Set*>(set)->Add(piece(pattern), nullptr);
}

bool set_compile(void* set) { return static_cast<RE2::Set*>(set)->Compile(); }

RegexSet::Outcome set_match(const void* set, std::string_view text, std::vector<int>& members) {
  RE2::Set::ErrorInfo error{};
  if (static_cast<const RE2::Set*>(set)->Match(piece(text), &members, &error)) {
    return RegexSet::Outcome::matched;
  }
  // Match returns false both when nothing matched and when the search broke down, for example out
  // of memory; only the error kind separates the two.
  return error.kind == RE2::Set::kNoError ? RegexSet::Outcome::none : RegexSet::Outcome::failed;
}

}  // namespace

void add_regex_engine(Library& library) {
  library.regex_compile = compile_regex;
  library.regex_free = free_regex;
  library.regex_ok = regex_ok;
  library.regex_error = regex_error;
  library.regex_group_count = regex_group_count;
  library.regex_named_group = regex_named_group;
  library.regex_match = regex_match;
  library.set_new = new_set;
  library.set_free = free_set;
  library.set_add = set_add;
  library.set_compile = set_compile;
  library.set_match = set_match;
}

}  // namespace quenlith::on_demand
