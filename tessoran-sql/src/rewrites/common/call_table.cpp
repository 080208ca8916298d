#include "rewrites/common/call_table.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

CallTable::CallTable(std::initializer_list<std::span<const CallRow>> parts) {
  for (std::span<const CallRow> part : parts)
    for (const CallRow& row : part) rows_[row.name].push_back(&row);
}

Result<ast::OptExpr> CallTable::apply(std::string_view upper, ast::Function& call) const {
  const auto found = rows_.find(upper);
  if (found == rows_.end()) return std::nullopt;
  const std::size_t n = call.args.size();
  for (const CallRow* row : found->second) {
    if (n < row->min || n > row->max) continue;
    if (row->fn) {
      TESSORAN_TRY(ast::OptExpr out, row->fn(upper, call));
      if (out) return out;
      continue;
    }
    const CallRule rename{row->name, row->min, row->max, row->to, row->order};
    return apply_call_rules({&rename, 1}, upper, call);
  }
  return std::nullopt;
}

}  // namespace tessoran::rewrites
