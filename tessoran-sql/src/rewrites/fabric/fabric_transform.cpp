// Fabric node transform: column types of CREATE TABLE, time precision capped at 6, DECIMAL
// spelled out and epoch conversion through DATEADD; every other node goes to the T-SQL transform,
// whose types pass the Fabric rewrite. Time-zone conversion of time-zone-aware timestamps is a
// statement pass (transforms/fabric_time_zones.cpp): it must see the cast before its type is
// rewritten.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/fabric/fabric_transform.h"
#include "rewrites/tsql/tsql_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace fabric_transform {

DataType custom(std::string base, std::uint32_t precision) {
  return DataType(DataType::Custom{base + "(" + std::to_string(precision) + ")"});
}

Expression dateadd(std::string_view unit, Expression amount, Expression date) {
  std::vector<Expression> args;
  args.push_back(make_identifier(std::string(unit)));
  args.push_back(std::move(amount));
  args.push_back(std::move(date));
  return make_call("DATEADD", std::move(args));
}

// Seconds since 1970 as a DATETIME2(6). DATEADD takes an int, which a count of microseconds (or,
// after 2038, of seconds) since then overflows: whole days, the seconds of the last day and the
// microseconds of the last second are added one after the other. T-SQL's / and % truncate
// towards zero, so days * 86400 + seconds is the whole number of seconds for negative ones too.
Expression epoch(Expression seconds) {
  const auto whole = [&] {
    return make_cast(make_call("FLOOR", seconds.clone()), DataType::BigInt{});
  };
  Expression days = make_binary(Kind::Div, whole(), make_number("86400"));
  Expression rest = make_binary(Kind::Mod, whole(), make_number("86400"));
  Expression x = seconds.is(Kind::Column) || seconds.is(Kind::Literal)
                     ? seconds.clone()
                     : make_paren(seconds.clone());
  Expression fraction =
      make_paren(make_binary(Kind::Sub, std::move(x), make_call("FLOOR", std::move(seconds))));
  Expression micros =
      make_cast(make_call("ROUND", make_binary(Kind::Mul, std::move(fraction), make_number("1e6")),
                          make_number("0")),
                DataType::BigInt{});
  Expression date = make_cast(make_string("1970-01-01"), custom("DATETIME2", 6));
  date = dateadd("DAY", std::move(days), std::move(date));
  date = dateadd("SECOND", std::move(rest), std::move(date));
  return dateadd("MICROSECOND", std::move(micros), std::move(date));
}

// A count of seconds (scale 0) or of their thousandths, millionths or billionths (3, 6, 9).
Result<Expression> epoch_of_scale(Expression count, std::optional<std::int64_t> scale) {
  if (scale == 0) return epoch(std::move(count));
  if (scale != 3 && scale != 6 && scale != 9)
    return std::unexpected(SqlError::unsupported("UNIX_TO_TIME of this scale", "fabric"));
  if (!count.is(Kind::Column) && !count.is(Kind::Literal)) count = make_paren(std::move(count));
  return epoch(
      make_binary(Kind::Div, std::move(count), make_number("1e" + std::to_string(*scale))));
}

Result<void> respell_cast_type(Expression& cast) {
  ast::Cast& c = cast.get<Kind::Cast>();
  Result<Expression> type = fabric_rewrite_data_type(c.to);
  if (!type) return std::unexpected(std::move(type).error());
  if (type->is(Kind::DataType)) c.to = std::move(*type).take<DataType>();
  return {};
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

}  // namespace fabric_transform

namespace fabric_transform {

// The cases of the rule switch in `fabric_transform_expr`, and the casts whose type it respells
// after T-SQL's rules, which leave them as they came.
constexpr Kind kFabricKindList[] = {Kind::CreateTable, Kind::DataType, Kind::Function,
                                    Kind::UnixToTime, Kind::Cast};

}  // namespace fabric_transform

const KindSet& fabric_rewritten_kinds() {
  // Fabric's own rules, then T-SQL's, to which it hands every node.
  static const KindSet kinds = any_of_kinds(
      kDateFormattingCallKinds, kind_set(fabric_transform::kFabricKindList), kTSqlRewrittenKinds);
  return kinds;
}

Result<Expression> fabric_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"FORMAT", DateCodes::kDotNet}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::CreateTable: return fabric_transform::rewrite_create_table(std::move(node));
    case Kind::DataType: {
      const DataType& type = node.get<Kind::DataType>();
      if (type.is<DataType::Timestamp>() || type.is<DataType::Time>() ||
          type.is<DataType::Decimal>())
        return fabric_rewrite_data_type(std::move(node).take<DataType>());
      break;
    }
    case Kind::Function: {
      auto& call = node.get<Kind::Function>();
      if (call.args.empty() || call.args.size() > 2 || upper_name(call.name) != "UNIX_TO_TIME")
        break;
      std::optional<std::int64_t> scale = 0;
      if (call.args.size() == 2) {
        const auto* digits = call.args[1].try_get<Kind::Literal>();
        scale = digits && digits->kind == ast::LiteralKind::Number && digits->text.size() == 1
                    ? std::optional<std::int64_t>(digits->text[0] - '0')
                    : std::nullopt;
      }
      return fabric_transform::epoch_of_scale(std::move(call.args[0]), scale);
    }
    case Kind::UnixToTime: {
      auto& f = node.get<Kind::UnixToTime>();
      return fabric_transform::epoch_of_scale(std::move(f.this_), f.scale.value_or(0));
    }
    default: break;
  }
  Result<Expression> tsql = tsql_transform_expr(std::move(node));
  if (!tsql) {
    // T-SQL's refusals are Fabric's too, and name the target written for.
    SqlError error = std::move(tsql).error();
    if (error.kind == SqlError::Kind::Unsupported) error.dialect = "fabric";
    return std::unexpected(std::move(error));
  }
  // A cast T-SQL's rules build (Oracle's TRUNC of a date, a text date in DATETRUNC) is not
  // walked again: its type gets Fabric's spelling here.
  if (tsql->is(Kind::Cast)) {
    if (Result<void> done = fabric_transform::respell_cast_type(*tsql); !done)
      return std::unexpected(std::move(done).error());
    return tsql;
  }
  if (auto* call = tsql->try_get<Kind::Function>()) {
    for (Expression& arg : call->args) {
      if (!arg.is(Kind::Cast)) continue;
      if (Result<void> done = fabric_transform::respell_cast_type(arg); !done)
        return std::unexpected(std::move(done).error());
    }
    return tsql;
  }
  if (!tsql->is(Kind::DataType)) return tsql;
  return fabric_rewrite_data_type(std::move(*tsql).take<DataType>());
}

}  // namespace tessoran::rewrites
