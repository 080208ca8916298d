// What a dialect's numeric operators and calls compute where dialects disagree on the same text
// (rounding digits, the width and sign of bitwise results), one row per dialect, and the rules
// that keep the reader's answer for a writer that computes otherwise.
#pragma once

#include <memory>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The rules of one pair of dialects, applied to one node after the nodes below it.
class NumberRules {
 public:
  // Null when the pair computes every such form alike.
  static std::unique_ptr<NumberRules> between(DialectType read, DialectType write);
  virtual ~NumberRules() = default;
  // The node written so that the writer computes the reader's number, or the unsupported error
  // where no form does for every operand.
  virtual Result<void> rewrite(ast::Expression& node) = 0;
};

}  // namespace tessoran::rewrites
