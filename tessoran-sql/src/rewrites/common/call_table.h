// A dialect's call rewrites as one table: a hash lookup of the upper-cased name, then the
// argument-count guard of each row of that name, so a call with another count stays as written.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/all.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The rewritten call, or null to leave it to the next row of its name (or as written when there
// is none); `upper` is the upper-cased name.
using CallRowFn = Result<ast::OptExpr> (*)(std::string_view upper, ast::Function& call);

// A row: a call named `name` (upper case) with `min`..`max` arguments is renamed to `to`, keeping
// the arguments `order` lists by their 1-based position ("21" swaps two and drops the rest, "-"
// keeps none; empty keeps them all in order), or, when `fn` is set, rewritten by it.
struct CallRow {
  std::string_view name;
  std::size_t min;
  std::size_t max;
  std::string_view to = {};
  std::string_view order = {};
  CallRowFn fn = nullptr;
};

// A builder of the call's arguments as a row's rule: `build(args)` gives the replacement, or null
// to keep the call as written.
template <auto build>
Result<ast::OptExpr> on_args(std::string_view, ast::Function& call) {
  return build(call.args);
}

class CallTable {
 public:
  // The rows of all `parts`; rows of one name are tried in the order given.
  CallTable(std::initializer_list<std::span<const CallRow>> parts);
  // The rows of the call's name that take its argument count, tried in order; null when none
  // rewrites the call.
  Result<ast::OptExpr> apply(std::string_view upper, ast::Function& call) const;

 private:
  std::unordered_map<std::string_view, std::vector<const CallRow*>> rows_;
};

}  // namespace tessoran::rewrites
