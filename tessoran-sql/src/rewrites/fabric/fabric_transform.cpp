// Fabric node transform: column types of CREATE TABLE, time precision capped at 6, DECIMAL
// spelled out and epoch conversion through DATEADD; every other node goes to the T-SQL transform,
// whose types pass the Fabric rewrite. Time-zone conversion of time-zone-aware timestamps is a
// statement pass (transforms/fabric_time_zones.cpp): it must see the cast before its type is
// rewritten.
#include <string>
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/fabric/fabric_transform.h"
#include "rewrites/tsql/tsql_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

std::uint32_t capped(std::optional<std::uint32_t> precision) {
  return precision && *precision < 6 ? *precision : 6;
}

DataType custom(std::string base, std::uint32_t precision) {
  return DataType(DataType::Custom{base + "(" + std::to_string(precision) + ")"});
}

// DATEADD(MICROSECONDS, CAST(ROUND(x * 1e6, 0) AS BIGINT), CAST('1970-01-01' AS DATETIME2(6))).
Expression epoch(Expression seconds) {
  std::vector<Expression> args;
  args.push_back(make_identifier("MICROSECONDS"));
  args.push_back(
      make_cast(make_call("ROUND", make_binary(Kind::Mul, std::move(seconds), make_number("1e6")),
                          make_number("0")),
                DataType(DataType::BigInt{})));
  args.push_back(make_cast(make_string("1970-01-01"), custom("DATETIME2", 6)));
  return make_call("DATEADD", std::move(args));
}

Result<Expression> rewrite_create_table(Expression node) {
  for (ast::ColumnDef& column : node.get<Kind::CreateTable>().columns) {
    DataType& type = column.data_type;
    if (auto* c = type.if_<DataType::Char>(); c && !c->length) c->length = 1;
    if (auto* v = type.if_<DataType::VarChar>(); v && !v->length) {
      v->length = 1;
      v->parenthesized_length = false;
    }
    Result<Expression> rewritten = fabric_rewrite_data_type(type);
    if (!rewritten) return std::unexpected(std::move(rewritten).error());
    if (rewritten->is(Kind::DataType)) type = std::move(*rewritten).take<DataType>();
  }
  return node;
}

Expression rewrite_data_type(Expression node) {
  DataType& type = node.get<Kind::DataType>();
  if (const auto* ts = type.if_<DataType::Timestamp>()) {
    type = custom("DATETIME2", capped(ts->precision));
  } else if (const auto* t = type.if_<DataType::Time>()) {
    type = custom("TIME", capped(t->precision));
  } else if (const auto* d = type.if_<DataType::Decimal>()) {
    std::string name = "DECIMAL";
    if (d->precision) {
      name += '(';
      name += std::to_string(*d->precision);
      if (d->scale) {
        name += ", ";
        name += std::to_string(*d->scale);
      }
      name += ')';
    }
    type = DataType::Custom{std::move(name)};
  }
  return node;
}

}  // namespace

Result<Expression> fabric_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"FORMAT", DateCodes::kDotNet}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::CreateTable: return rewrite_create_table(std::move(node));
    case Kind::DataType: {
      const DataType& type = node.get<Kind::DataType>();
      if (type.is<DataType::Timestamp>() || type.is<DataType::Time>() ||
          type.is<DataType::Decimal>())
        return rewrite_data_type(std::move(node));
      break;
    }
    case Kind::Function: {
      auto& call = node.get<Kind::Function>();
      if (!call.args.empty() && upper_name(call.name) == "UNIX_TO_TIME")
        return epoch(std::move(call.args[0]));
      break;
    }
    case Kind::UnixToTime: return epoch(std::move(node.get<Kind::UnixToTime>().this_));
    default: break;
  }
  Result<Expression> tsql = tsql_transform_expr(std::move(node));
  if (!tsql || !tsql->is(Kind::DataType)) return tsql;
  return fabric_rewrite_data_type(std::move(*tsql).take<DataType>());
}

}  // namespace tessoran::rewrites
