#include "quenlith/common/regex.h"

#include "common/on_demand.h"

namespace quenlith {

Regex::Regex(std::string_view pattern, std::int64_t max_memory) {
  if (const auto* library = on_demand::library()) {
    compiled_ = library->regex_compile(pattern, max_memory);
  }
}

Regex::~Regex() {
  if (compiled_ != nullptr) on_demand::library()->regex_free(compiled_);
}

bool Regex::ok() const { return compiled_ != nullptr && on_demand::library()->regex_ok(compiled_); }

std::string Regex::error() const {
  std::string unavailable;
  const on_demand::Library* library = on_demand::library(&unavailable);
  return library == nullptr ? unavailable : library->regex_error(compiled_);
}

int Regex::group_count() const {
  return compiled_ == nullptr ? 0 : on_demand::library()->regex_group_count(compiled_);
}

int Regex::named_group(std::string_view name) const {
  return compiled_ == nullptr ? 0 : on_demand::library()->regex_named_group(compiled_, name);
}

bool Regex::search(std::string_view text, std::size_t from, std::size_t to,
                   std::span<std::string_view> groups) const {
  return ok() && on_demand::library()->regex_match(compiled_, text, from, to, false, groups.data(),
                                                   static_cast<int>(groups.size()));
}

bool Regex::full_match(std::string_view text, std::span<std::string_view> groups) const {
  return ok() && on_demand::library()->regex_match(compiled_, text, 0, text.size(), true,
                                                   groups.data(), static_cast<int>(groups.size()));
}

RegexSet::RegexSet(std::int64_t max_memory) {
  if (const auto* library = on_demand::library()) {
    compiled_ = library->set_new(max_memory);
  }
}

RegexSet::~RegexSet() {
  if (compiled_ != nullptr) on_demand::library()->set_free(compiled_);
}

int RegexSet::add(std::string_view pattern) {
  return compiled_ == nullptr ? -1 : on_demand::library()->set_add(compiled_, pattern);
}

bool RegexSet::compile() {
  return compiled_ != nullptr && on_demand::library()->set_compile(compiled_);
}

RegexSet::Outcome RegexSet::match(std::string_view text, std::vector<int>& members) const {
  if (compiled_ == nullptr) return Outcome::failed;
  return on_demand::library()->set_match(compiled_, text, members);
}

}  // namespace quenlith
