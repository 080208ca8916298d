// A target's call rules as one table: rows that rename a call (`CallRule`) and rows that build
// its replacement, each with the argument counts it takes, found by one hash probe of the
// upper-cased name.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ast/all.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

// The replacement of `call` (named `upper`, upper-cased), or null to keep the call as it came.
using CallBuildFn = ast::OptExpr (*)(std::string_view upper, ast::Function& call);

struct CallBuildRule {
  std::string_view from;
  std::size_t min;
  std::size_t max;
  CallBuildFn build;
};

// `rule` applied to a call it matches.
ast::Expression apply_call_rule(const CallRule& rule, ast::Function& call);

class CallRuleTable {
 public:
  // Rows of one name are tried in order: the build tables' in turn, then the renames.
  CallRuleTable(std::initializer_list<std::span<const CallBuildRule>> builds,
                std::span<const CallRule> renames);

  // The first row of the call's name that takes its argument count, applied; null when there is
  // none or its builder keeps the call.
  ast::OptExpr apply(std::string_view upper, ast::Function& call) const;

 private:
  struct Row {
    std::size_t min;
    std::size_t max;
    CallBuildFn build;       // null for a rename
    const CallRule* rename;  // null for a build row
  };
  std::unordered_map<std::string_view, std::vector<Row>> rows_;
};

}  // namespace tessoran::rewrites
