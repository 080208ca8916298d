// Tableau: two-operand null replacement as IFNULL, string search as FIND, COUNT DISTINCT as
// COUNTD.
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/small_dialects/small_dialects.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace tableau {
constexpr std::size_t N = kAnyCount;

constexpr CallRow kCalls[] = {
    {"NVL", 2, 2, "IFNULL"}, {"ISNULL", 2, 2, "IFNULL"}, {"COALESCE", 2, 2, "IFNULL"},
    {"INSTR", 2, N, "FIND"}, {"STRPOS", 2, N, "FIND"},   {"POSITION", 2, N, "FIND"},
};

}  // namespace tableau

Result<Expression> tableau_transform_expr(Expression node) {
  switch (node.kind()) {
    case Kind::Coalesce: {
      auto& items = node.get<Kind::Coalesce>().expressions;
      if (items.size() != 2) return node;
      return make_call("IFNULL", std::move(items));
    }
    case Kind::IfNull:
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("IFNULL", std::move(f.this_), std::move(f.expression));
    }
    case Kind::Function: {
      static const CallTable& table = *new CallTable({tableau::kCalls});
      auto& call = node.get<Kind::Function>();
      TESSORAN_TRY(ast::OptExpr renamed, table.apply(upper_name(call.name), call));
      if (renamed) return std::move(*renamed);
      return node;
    }
    case Kind::Count: {
      // COUNTD takes one value and no filter; other counts stay as they are.
      auto& count = node.get<Kind::Count>();
      if (!count.distinct || !count.this_ || count.filter || count.this_->is(Kind::Tuple))
        return node;
      return make_call("COUNTD", std::move(*count.this_));
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (!agg.distinct || upper_name(agg.name) != "COUNT") return node;
      return make_call("COUNTD", std::move(agg.args));
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
