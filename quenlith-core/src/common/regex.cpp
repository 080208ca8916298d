/*
 * Wraps the expression and set handles of the on-demand library in objects that free them on
 * destruction. The constructors go through `regex_library`, which throws when the library cannot
 * be loaded. The other methods use the table without a null check: a constructed object means the
 * load succeeded, and its outcome is kept for the whole process.
 */
#include "quenlith/common/regex.h"

#include <stdexcept>

#include "common/on_demand.h"

namespace quenlith {
namespace {

// Matching nothing would pass every text a check searches: without its engine, a call that
// needs an expression fails instead.
const on_demand::Library& regex_library() {
  std::string failure;
  const on_demand::Library* library = on_demand::library(&failure);
  if (library == nullptr) throw std::runtime_error(failure);
  return *library;
}

}  // namespace

Regex::Regex(std::string_view pattern, std::int64_t max_memory)
    : compiled_(regex_library().regex_compile(pattern, max_memory)) {}

Regex::~Regex() { on_demand::library()->regex_free(compiled_); }

bool Regex::ok() const { return on_demand::library()->regex_ok(compiled_); }

std::string Regex::error() const { return on_demand::library()->regex_error(compiled_); }

int Regex::group_count() const { return on_demand::library()->regex_group_count(compiled_); }

int Regex::named_group(std::string_view name) const {
  return on_demand::library()->regex_named_group(compiled_, name);
}

// A pattern that did not compile gives false, like no match; ok() tells them apart. The whole text
// is passed with the range, so a `from` above 0 does not count as the start of the text for an
// anchor.
bool Regex::search(std::string_view text, std::size_t from, std::size_t to,
                   std::span<std::string_view> groups) const {
  return ok() && on_demand::library()->regex_match(compiled_, text, from, to, false, groups.data(),
                                                   static_cast<int>(groups.size()));
}

bool Regex::full_match(std::string_view text, std::span<std::string_view> groups) const {
  return ok() && on_demand::library()->regex_match(compiled_, text, 0, text.size(), true,
                                                   groups.data(), static_cast<int>(groups.size()));
}

RegexSet::RegexSet(std::int64_t max_memory) : compiled_(regex_library().set_new(max_memory)) {}

RegexSet::~RegexSet() { on_demand::library()->set_free(compiled_); }

// Patterns are added before compile(), and match() needs the compiled set.
int RegexSet::add(std::string_view pattern) {
  return on_demand::library()->set_add(compiled_, pattern);
}

bool RegexSet::compile() { return on_demand::library()->set_compile(compiled_); }

// `failed` is not `none`: a caller that merged them would accept a text that was not fully
// searched.
RegexSet::Outcome RegexSet::match(std::string_view text, std::vector<int>& members) const {
  return on_demand::library()->set_match(compiled_, text, members);
}

}  // namespace quenlith
