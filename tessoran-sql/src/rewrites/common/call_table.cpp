/*
 * Maps an upper-cased call name to its rows and tries those that fit the argument count in order.
 * A row's function can decline with null and pass the call on, while a rename ends the search.
 */
#include "rewrites/common/call_table.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

// The call under the row's new name, with the arguments its `order` keeps.
ast::Expression renamed(const CallRow& row, ast::Function& call) {
  if (row.order.empty()) return make_call(row.to, std::move(call.args));
  std::vector<ast::Expression> args;
  args.reserve(row.order.size());
  for (char position : row.order) {
    // For "-", which sorts below '1', the negative difference wraps to a huge index, so the bound
    // check keeps no argument.
    const std::size_t i = static_cast<std::size_t>(position - '1');
    if (i < call.args.size()) args.push_back(std::move(call.args[i]));
  }
  return make_call(row.to, std::move(args));
}

}  // namespace

CallTable::CallTable(std::initializer_list<std::span<const CallRow>> parts) {
  // Only addresses are stored, so the row arrays must outlive the table.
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
      // The next row gets the same `call`, so a function must leave the arguments in place when it
      // returns null.
      continue;
    }
    return renamed(*row, call);
  }
  return std::nullopt;
}

}  // namespace tessoran::rewrites
