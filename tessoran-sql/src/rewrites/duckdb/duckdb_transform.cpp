// The DuckDB node transform: JSON arrows and paths, the date calls of other dialects handed to the
// function rewrite, and the type and interval forms DuckDB reads.
#include "rewrites/duckdb/duckdb_transform.h"

#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

Expression as_call(std::string_view name, Expression node) {
  auto f = std::move(node).take<ast::BinaryFunc>();
  return make_call(name, std::move(f.this_), std::move(f.expression));
}

}  // namespace

Result<Expression> duckdb_transform_expr(Expression node) {
  switch (node.kind()) {
    case Kind::Eq: case Kind::Neq: case Kind::Lt: case Kind::Lte: case Kind::Gt: case Kind::Gte: {
      auto& op = node.as<ast::BinaryOp>();
      op.left = parenthesize_json_arrow_operand(std::move(op.left));
      op.right = parenthesize_json_arrow_operand(std::move(op.right));
      return node;
    }
    case Kind::JsonExtract: case Kind::JsonExtractScalar: {
      auto& j = node.as<ast::JsonExtractFunc>();
      if (auto* literal = j.path.try_get<Kind::Literal>(); literal && literal->kind == ast::LiteralKind::String)
        literal->text = json_path_bracket_keys_to_dots(literal->text);
      return node;
    }
    case Kind::Function: return duckdb_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction:
      return duckdb_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::AddMonths: return duckdb_rewrite_function(as_call("ADD_MONTHS", std::move(node)).take<ast::Function>());
    case Kind::NextDay: return duckdb_rewrite_function(as_call("NEXT_DAY", std::move(node)).take<ast::Function>());
    case Kind::Nvl2: {
      auto f = std::move(node).take<ast::Nvl2Func>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.true_value));
      args.push_back(std::move(f.false_value));
      return duckdb_rewrite_function(ast::new_function("NVL2", std::move(args)));
    }
    case Kind::DataType: return duckdb_rewrite_data_type(std::move(node).take<DataType>());
    case Kind::Interval: return duckdb_rewrite_interval(std::move(node).take<ast::Interval>());
    default: return node;
  }
}

}  // namespace tessoran::rewrites
