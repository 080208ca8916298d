// The meaning a statement had in the dialect it was read in, kept where the dialect it is written
// for reads the same spelling otherwise: the text rules of `text_meanings.h`, CONCAT, GREATEST and
// LEAST over NULL, a cast to a whole number, a regular expression replacement's group references,
// a cast to a decimal scale, T-SQL's bracket classes in LIKE and ClickHouse's LIMIT n BY. The
// node transforms see only the target, so `keep_source_meaning` applies these rules during its
// walk.
#pragma once

#include <memory>

#include "ast/expression.h"
#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

// The rules of one pair of dialects, applied to one node after the nodes below it.
class CallMeanings {
 public:
  // Null when the pair reads every such form alike: the same dialect, or either the generic one.
  static std::unique_ptr<CallMeanings> between(DialectType read, DialectType write);
  virtual ~CallMeanings() = default;
  // The node with the reader's meaning spelt out for the writer, or the unsupported error of a
  // form the writer cannot express with that meaning.
  virtual Result<void> rewrite(ast::Expression& node) = 0;
  // The unsupported error of a form the writer lacks that only the whole statement tells, once
  // every node was rewritten.
  virtual Result<void> finish() { return {}; }
};

}  // namespace tessoran::rewrites
