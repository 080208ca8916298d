// Hive node transform and call rewrites: string aggregation as COLLECT_LIST joined by its
// separator, ILIKE over lower-cased operands, || as CONCAT, NVL as COALESCE, SAFE_CAST as CAST,
// UNNEST as EXPLODE, and the calls Hive names or shapes otherwise.
#include "rewrites/hive/hive_transform.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::Expression;
using ast::Kind;
constexpr std::size_t N = kAnyCount;

constexpr CallRule kCalls[] = {
    {"LOG", 1, 1, "LN"},
    {"INSTR", 2, 2, "LOCATE"},
    {"POSITION", 2, 2, "LOCATE"},
    {"RLIKE", 0, N, "RLIKE"},
    {"REGEXP_LIKE", 0, N, "RLIKE"},
    {"UNNEST", 0, N, "EXPLODE"},
    {"FLATTEN", 0, N, "EXPLODE"},
    {"ARRAY_AGG", 0, N, "COLLECT_LIST"},
    {"DATEPART", 0, N, "EXTRACT"},
    {"DATE_TRUNC", 0, N, "TRUNC"},
    {"ARRAY_SIZE", 0, N, "SIZE"},
    {"CARDINALITY", 0, N, "SIZE"},
    {"ARRAY_LENGTH", 0, N, "SIZE"},
    {"PARSE_JSON", 0, N, "FROM_JSON"},
    {"JSON_EXTRACT", 0, N, "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", 0, N, "GET_JSON_OBJECT"},
    {"STRPOS", 2, 2, "LOCATE", "21"},
};

bool is_string_aggregate(std::string_view upper) {
  return upper == "LISTAGG" || upper == "STRING_AGG" || upper == "GROUP_CONCAT";
}

// CONCAT_WS(separator, COLLECT_LIST(x)): Hive's string aggregation.
Expression joined_collect_list(std::string_view upper, std::vector<Expression> args) {
  Expression list = make_call("COLLECT_LIST", std::move(args.front()));
  Expression separator =
      args.size() > 1 ? std::move(args.back()) : make_string(upper == "GROUP_CONCAT" ? "," : "");
  return make_call("CONCAT_WS", std::move(separator), std::move(list));
}

template <class R>
Expression typed_string_aggregate(Expression node) {
  const bool comma_default = node.kind() == Kind::GroupConcat;
  auto g = std::move(node).take<R>();
  std::vector<Expression> args;
  args.push_back(std::move(g.this_));
  if (g.separator) args.push_back(std::move(*g.separator));
  return joined_collect_list(comma_default ? "GROUP_CONCAT" : "STRING_AGG", std::move(args));
}

Expression date_sub(Expression date, Expression amount) {
  const Kind kind = amount.kind();
  if (kind != Kind::Literal && kind != Kind::Identifier && kind != Kind::Column)
    amount = make_paren(std::move(amount));
  return make_call("DATE_ADD", std::move(date),
                   make_binary(Kind::Mul, std::move(amount), make_number("-1")));
}

}  // namespace

Expression hive_rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  if (is_string_aggregate(name) && n >= 1) return joined_collect_list(name, std::move(a));
  if (ast::OptExpr renamed = apply_call_rules(kCalls, name, call)) return std::move(*renamed);
  if ((name == "NVL" || name == "IFNULL" || name == "ISNULL") && n == 2)
    return make_coalesce(std::move(a[0]), std::move(a[1]));
  if (name == "LEN" && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if ((name == "CEIL" || name == "CEILING") && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if (name == "RAND" || name == "RANDOM") return Expression::make<Kind::Rand>({});
  if (name == "NOW" || name == "GETDATE" || name == "CURRENT_TIMESTAMP")
    return Expression::make<Kind::CurrentTimestamp>({});
  if (name == "CURRENT_DATE") return Expression::make<Kind::CurrentDate>({});
  if (name == "DATE_SUB" && n == 2) return date_sub(std::move(a[0]), std::move(a[1]));
  if (name == "DATE_PART" && n == 2) return spark_date_part(std::move(a[0]), std::move(a[1]));
  return Expression::make<Kind::Function>(std::move(call));
}

Result<Expression> hive_transform_expr(Expression node) {
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {.nvl = true})) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kJavaPattern}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::Function: {
      TESSORAN_TRY(ast::OptExpr partial,
                   spark_family_partial_call(node.get<Kind::Function>(), DialectType::Hive));
      if (partial) return std::move(*partial);
      return hive_rewrite_function(std::move(node).take<ast::Function>());
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      const std::string name = upper_name(agg.name);
      if (agg.args.empty()) return node;
      if (is_string_aggregate(name)) return joined_collect_list(name, std::move(agg.args));
      if (name == "ARRAY_AGG") return make_call("COLLECT_LIST", std::move(agg.args));
      return node;
    }
    case Kind::GroupConcat: return typed_string_aggregate<ast::GroupConcatFunc>(std::move(node));
    case Kind::StringAgg: return typed_string_aggregate<ast::StringAggFunc>(std::move(node));
    case Kind::ListAgg: return typed_string_aggregate<ast::ListAggFunc>(std::move(node));
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::Concat: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("CONCAT", std::move(op.left), std::move(op.right));
    }
    case Kind::IfNull:
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_coalesce(std::move(f.this_), std::move(f.expression));
    }
    case Kind::SafeCast: node.retag(Kind::Cast); return node;
    case Kind::Random: return Expression::make<Kind::Rand>({});
    case Kind::Unnest:
      return Expression::make<Kind::Explode>(
          ast::UnaryFunc{.this_ = std::move(node.get<Kind::Unnest>().this_)});
    default: return node;
  }
}

}  // namespace tessoran::rewrites
