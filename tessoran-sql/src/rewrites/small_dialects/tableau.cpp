// Tableau: two-operand null replacement as IFNULL, string search as FIND, COUNT DISTINCT as
// COUNTD.
#include <string_view>
#include <utility>
#include <vector>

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

// Typed calls under Tableau's names, operands kept: its deviations and variances are STDEV and
// VAR (sample) and STDEVP and VARP (population).
struct KindName {
  Kind kind;
  std::string_view name;
};
constexpr KindName kNames[] = {
    {Kind::Stddev, "STDEV"},    {Kind::StddevSamp, "STDEV"},      {Kind::StddevPop, "STDEVP"},
    {Kind::Variance, "VAR"},    {Kind::VarSamp, "VAR"},           {Kind::VarPop, "VARP"},
    {Kind::Length, "LEN"},      {Kind::StartsWith, "STARTSWITH"}, {Kind::EndsWith, "ENDSWITH"},
    {Kind::WeekOfYear, "WEEK"},
};

ast::OptExpr named(Expression& node) {
  for (const KindName& row : kNames) {
    if (row.kind != node.kind()) continue;
    if (auto* f = node.try_as<ast::BinaryFunc>())
      return make_call(row.name, std::move(f->this_), std::move(f->expression));
    if (auto* f = node.try_as<ast::UnaryFunc>()) return make_call(row.name, std::move(f->this_));
    // An aggregate: a DISTINCT or a filter has no place in Tableau's call.
    auto& agg = node.as<ast::AggFunc>();
    if (agg.distinct || agg.filter) return std::nullopt;
    return make_call(row.name, std::move(agg.this_));
  }
  return std::nullopt;
}

}  // namespace tableau

Result<Expression> tableau_transform_expr(Expression node) {
  if (ast::OptExpr out = tableau::named(node)) return std::move(*out);
  switch (node.kind()) {
    // IIF(test, then, else): IF is a statement there.
    case Kind::IfFunc: {
      auto f = std::move(node).take<ast::IfFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.condition));
      args.push_back(std::move(f.true_value));
      args.push_back(f.false_value ? std::move(*f.false_value) : Expression::make<Kind::Null>({}));
      return make_call("IIF", std::move(args));
    }
    // LOG(x) there is the decimal logarithm (LOG10 is no function); MOD is the % operator.
    case Kind::Log: {
      auto& log = node.get<Kind::Log>();
      if (log.base) return node;
      return make_call("LOG", std::move(log.this_));
    }
    case Kind::ModFunc: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_binary(Kind::Mod, std::move(f.this_), std::move(f.expression));
    }
    // MID(text, start [, length]) takes a substring.
    case Kind::Substring: {
      auto f = std::move(node).take<ast::SubstringFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.start));
      if (f.length) args.push_back(std::move(*f.length));
      return make_call("MID", std::move(args));
    }
    // TRIM, LTRIM and RTRIM take the text alone and strip blanks.
    case Kind::Trim: return trim_of_blanks(std::move(node), "tableau");
    case Kind::Ceil: {
      auto& f = node.get<Kind::Ceil>();
      if (f.decimals || f.to) return node;
      return make_call("CEILING", std::move(f.this_));
    }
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
