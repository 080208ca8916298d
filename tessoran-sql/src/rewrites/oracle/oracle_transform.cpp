// Oracle node transform and call rewrites: NVL for two-operand COALESCE and IFNULL, CAST for
// TRY_CAST, DBMS_RANDOM.VALUE, TABLE() for UNNEST, LISTAGG and COLLECT for string and array
// aggregation, and the calls Oracle names or shapes otherwise.
#include "rewrites/oracle/oracle_transform.h"

#include <charconv>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace oracle_transform {
constexpr std::size_t N = kAnyCount;

constexpr Rename kAggregateCalls[] = {
    {"ARRAY_AGG", "COLLECT"},
    {"GROUP_CONCAT", "LISTAGG"},
    {"STRING_AGG", "LISTAGG"},
};

Expression nvl(Expression a, Expression b) {
  return Expression::make<Kind::Nvl>(
      ast::BinaryFunc{.this_ = std::move(a), .expression = std::move(b)});
}

// The precision of CURRENT_TIMESTAMP(n): a number literal of digits (one leading "+" allowed)
// within 32 bits.
std::optional<std::uint32_t> precision_of(const Expression& arg) {
  const auto* literal = arg.try_get<Kind::Literal>();
  if (!literal || literal->kind != ast::LiteralKind::Number) return std::nullopt;
  std::string_view text = literal->text;
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint32_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// DATE_TRUNC('unit', x) as TRUNC(x, 'model'), Oracle's format model for the same period. Oracle
// reads the unit words themselves otherwise ('day' starts the week), so a unit without a model
// is refused.
Result<ast::OptExpr> date_trunc_as_trunc(Expression& node) {
  auto* call = node.try_get<Kind::Function>();
  if (!call || call->args.size() != 2 || upper_name(call->name) != "DATE_TRUNC")
    return std::nullopt;
  const std::string* unit = string_literal_text(call->args[0]);
  if (!unit) return std::nullopt;
  // The unit words and abbreviations of the dialects whose DATE_TRUNC takes the unit first.
  static constexpr std::pair<std::string_view, std::string_view> kModels[] = {
      {"YEAR", "YYYY"},  {"YEARS", "YYYY"}, {"YYYY", "YYYY"}, {"YY", "YYYY"},   {"YR", "YYYY"},
      {"QUARTER", "Q"},  {"QUARTERS", "Q"}, {"QTR", "Q"},     {"Q", "Q"},       {"MONTH", "MM"},
      {"MONTHS", "MM"},  {"MON", "MM"},     {"MONS", "MM"},   {"MM", "MM"},     {"WEEK", "IW"},
      {"WEEKS", "IW"},   {"WK", "IW"},      {"DAY", "DD"},    {"DAYS", "DD"},   {"DD", "DD"},
      {"HOUR", "HH24"},  {"HOURS", "HH24"}, {"HH", "HH24"},   {"HH24", "HH24"}, {"MINUTE", "MI"},
      {"MINUTES", "MI"}, {"MIN", "MI"},     {"MI", "MI"},
  };
  const std::string word = upper_name(*unit);
  for (auto [name, model] : kModels)
    if (word == name)
      return make_call("TRUNC", std::move(call->args[1]), make_string(std::string(model)));
  return std::unexpected(
      SqlError::unsupported("DATE_TRUNC to '" + *unit + "'", std::string("oracle")));
}

// The calendar days from `start` to `end`: Oracle subtracts dates, their times cut off.
Expression day_difference(Expression end, Expression start) {
  return make_binary(Kind::Sub, make_call("TRUNC", std::move(end), make_string("DD")),
                     make_call("TRUNC", std::move(start), make_string("DD")));
}

using Args = std::vector<Expression>;
ast::OptExpr build_nvl(Args& a) { return nvl(std::move(a[0]), std::move(a[1])); }
ast::OptExpr build_length(Args& a) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
}
ast::OptExpr build_ceil(Args& a) {
  return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
}
ast::OptExpr build_current_timestamp(Args&) { return Expression::make<Kind::CurrentTimestamp>({}); }
// DATEDIFF(end, start) of the dialects that count days so.
ast::OptExpr build_day_difference(Args& a) {
  return day_difference(std::move(a[0]), std::move(a[1]));
}
ast::OptExpr build_current_date(Args&) { return Expression::make<Kind::CurrentDate>({}); }
ast::OptExpr build_precise_timestamp(Args& a) {
  if (auto precision = precision_of(a[0]))
    return Expression::make<Kind::CurrentTimestamp>(ast::CurrentTimestamp{.precision = precision});
  return std::nullopt;
}
// SYSDATE takes no parentheses in Oracle.
ast::OptExpr build_sysdate(Args&) {
  return Expression::make<Kind::CurrentTimestamp>(ast::CurrentTimestamp{.sysdate = true});
}
ast::OptExpr build_trunc_to_day(Args& a) {
  a.push_back(make_string("DD"));
  return make_call("TRUNC", std::move(a));
}

// The call rules: a call of `name` with `min`..`max` arguments is built by its builder, or,
// without one, renamed to `to` with the arguments `order` keeps; rows of one name are tried in
// order.
constexpr CallRow kCalls[] = {
    {"CEIL", 1, 1, {}, {}, on_args<build_ceil>},
    {"CEILING", 1, 1, {}, {}, on_args<build_ceil>},
    {"CHARINDEX", 2, 2, "INSTR", "21"},
    {"CHARINDEX", 3, N, "INSTR", "213"},
    {"CURRENT_DATE", 0, N, {}, {}, on_args<build_current_date>},
    {"CURRENT_TIMESTAMP", 0, 0, {}, {}, on_args<build_current_timestamp>},
    {"CURRENT_TIMESTAMP", 1, 1, {}, {}, on_args<build_precise_timestamp>},
    {"DATEDIFF", 2, 2, {}, {}, on_args<build_day_difference>},
    {"DATE_FORMAT", 0, N, "TO_CHAR"},
    // Oracle's TRUNC takes the value first and the unit second.
    {"DATE_TRUNC", 2, 2, "TRUNC", "21"},
    {"GETDATE", 0, N, {}, {}, on_args<build_sysdate>},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"IFNULL", 2, 2, {}, {}, on_args<build_nvl>},
    {"ISNULL", 2, 2, {}, {}, on_args<build_nvl>},
    {"JSON_EXTRACT", 0, N, "JSON_VALUE"},
    {"JSON_EXTRACT_SCALAR", 0, N, "JSON_VALUE"},
    {"LEN", 1, 1, {}, {}, on_args<build_length>},
    {"LOG", 1, 1, "LN"},
    {"NOW", 0, N, {}, {}, on_args<build_current_timestamp>},
    {"NVL", 2, 2, {}, {}, on_args<build_nvl>},
    {"POSITION", 2, 2, "INSTR", "21"},
    {"POW", 0, N, "POWER"},
    {"POWER", 0, N, "POWER"},
    {"RAND", 0, N, "DBMS_RANDOM.VALUE", "-"},
    {"RANDOM", 0, N, "DBMS_RANDOM.VALUE", "-"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"STRPOS", 2, 2, "INSTR"},
    {"SUBSTRING", 0, N, "SUBSTR"},
    {"TRUNC", 1, 1, {}, {}, on_args<build_trunc_to_day>},
};

}  // namespace oracle_transform

Result<Expression> oracle_rewrite_function(ast::Function call) {
  static const CallTable& table = *new CallTable({oracle_transform::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

namespace oracle_transform {

// The calls Oracle has no counterpart of, refused, before the call rules.
Result<Expression> rewrite_call(ast::Function call) {
  // SPLIT gives an array, which no Oracle function builds from a text.
  for (std::string_view missing : {"SPLIT", "REPEAT"})
    if (upper_name_is(call.name, missing))
      return std::unexpected(SqlError::unsupported(std::string(missing), "oracle"));
  // DATEDIFF(unit, start, end) from another dialect, its unit a word: only whole days read the
  // same as a date subtraction.
  const auto* unit = call.args.size() == 3 ? call.args[0].try_get<Kind::Identifier>() : nullptr;
  if (unit && upper_name_is(call.name, "DATEDIFF")) {
    const std::string word = upper_name(unit->name);
    if (word != "DAY")
      return std::unexpected(SqlError::unsupported("DATEDIFF by " + word, "oracle"));
    return day_difference(std::move(call.args[2]), std::move(call.args[1]));
  }
  return oracle_rewrite_function(std::move(call));
}

// TABLE(arr) t(x): Oracle names no columns of a FROM item, and calls the one column of a
// collection's rows COLUMN_VALUE, so (SELECT COLUMN_VALUE AS x FROM TABLE(arr)) t.
Result<Expression> named_collection_column(Expression node) {
  auto& a = node.get<Kind::Alias>();
  const auto* call = a.this_.try_get<Kind::Function>();
  if (!call || !upper_name_is(call->name, "TABLE") || a.column_aliases.empty()) return node;
  if (a.column_aliases.size() > 1)
    return std::unexpected(SqlError::unsupported("TABLE() with several column names", "oracle"));
  ast::Select select;
  select.expressions.push_back(
      Expression::make<Kind::Alias>(ast::Alias{.this_ = Expression::make<Kind::Column>(ast::Column{
                                                   .name = ast::Identifier::new_("COLUMN_VALUE")}),
                                               .alias = std::move(a.column_aliases.front())}));
  select.from = ast::From{};
  select.from->expressions.push_back(std::move(a.this_));
  return Expression::make<Kind::Subquery>(ast::Subquery{
      .this_ = Expression::make<Kind::Select>(std::move(select)), .alias = std::move(a.alias)});
}

}  // namespace oracle_transform

namespace oracle_transform {

// The kinds `date_trunc_as_trunc` rewrites.
constexpr Kind kDateTruncKindList[] = {Kind::Function};

// The cases of the rule switch in `oracle_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::ILike,         Kind::Coalesce,
                                    Kind::IfNull,        Kind::TryCast,
                                    Kind::SafeCast,      Kind::Random,
                                    Kind::Rand,          Kind::Unnest,
                                    Kind::Explode,       Kind::Alias,
                                    Kind::StringAgg,     Kind::GroupConcat,
                                    Kind::Function,      Kind::Log,
                                    Kind::ArrayAgg,      Kind::DateDiff,
                                    Kind::ArrayLength,   Kind::Contains,
                                    Kind::ArrayContains, Kind::Repeat,
                                    Kind::JsonExtract,   Kind::JsonExtractScalar,
                                    Kind::Select,        Kind::AggregateFunction};

}  // namespace oracle_transform

// Every rule below is asked by the kind of its node: the truncation and date formatting asked
// first and the switch.
constexpr KindSet kOracleRewrittenKinds =
    any_of_kinds(kind_set(oracle_transform::kDateTruncKindList), kDateFormattingCallKinds,
                 kind_set(oracle_transform::kSwitchKindList));

Result<Expression> oracle_transform_expr(Expression node) {
  TESSORAN_TRY(ast::OptExpr period_start, oracle_transform::date_trunc_as_trunc(node));
  if (period_start) return std::move(*period_start);
  if (ast::OptExpr out = date_formatting_call(node, {"TO_CHAR", DateCodes::kFormatModel}))
    return std::move(*out);
  switch (node.kind()) {
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::Coalesce: {
      auto& items = node.get<Kind::Coalesce>().expressions;
      if (items.size() != 2) return node;
      return oracle_transform::nvl(std::move(items[0]), std::move(items[1]));
    }
    case Kind::IfNull: node.retag(Kind::Nvl); return node;
    case Kind::TryCast:
    case Kind::SafeCast: node.retag(Kind::Cast); return node;
    case Kind::Random:
    case Kind::Rand: return make_call("DBMS_RANDOM.VALUE", std::vector<Expression>{});
    case Kind::Unnest: return make_call("TABLE", std::move(node.get<Kind::Unnest>().this_));
    case Kind::Explode: return make_call("TABLE", std::move(node.get<Kind::Explode>().this_));
    case Kind::Alias: return oracle_transform::named_collection_column(std::move(node));
    // Oracle has no STRING_AGG or GROUP_CONCAT: LISTAGG keeps the separator, order and DISTINCT.
    case Kind::StringAgg:
    case Kind::GroupConcat: return string_aggregation_as_listagg(std::move(node));
    case Kind::Function:
      return oracle_transform::rewrite_call(std::move(node).take<ast::Function>());
    // Oracle's LOG always names its base; without one the logarithm is decimal.
    case Kind::Log: {
      auto& log = node.get<Kind::Log>();
      if (!log.base) log.base = make_number("10");
      return node;
    }
    case Kind::ArrayAgg: {
      auto& agg = node.get<Kind::ArrayAgg>();
      if (!agg.order_by.empty() || agg.filter)
        return std::unexpected(
            SqlError::unsupported("ARRAY_AGG with ORDER BY or FILTER", "oracle"));
      Expression collect = make_call("COLLECT", std::move(agg.this_));
      collect.get<Kind::Function>().distinct = agg.distinct;
      return collect;
    }
    case Kind::DateDiff: {
      auto f = std::move(node).take<ast::DateDiffFunc>();
      if (f.unit && *f.unit != ast::IntervalUnit::Day)
        return std::unexpected(SqlError::unsupported(
            "DATEDIFF by " + std::string(interval_unit_name(*f.unit)), "oracle"));
      return oracle_transform::day_difference(std::move(f.this_), std::move(f.expression));
    }
    // Oracle's collections count their elements with CARDINALITY; INSTR finds text.
    case Kind::ArrayLength:
      return make_call("CARDINALITY", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::Contains: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_binary(Kind::Gt, make_call("INSTR", std::move(f.this_), std::move(f.expression)),
                         make_number("0"));
    }
    case Kind::ArrayContains:
      return std::unexpected(SqlError::unsupported("ARRAY_CONTAINS", "oracle"));
    case Kind::Repeat: return std::unexpected(SqlError::unsupported("REPEAT", "oracle"));
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      auto& f = node.as<ast::JsonExtractFunc>();
      if (f.returning || f.wrapper_option || f.quotes_option || f.on_error) return node;
      return make_call("JSON_VALUE", std::move(f.this_), std::move(f.path));
    }
    case Kind::Select: {
      // Oracle limits rows with FETCH FIRST only; LIMIT and TOP read there as aliases or fail.
      auto& select = node.get<Kind::Select>();
      if (select.offset) select.offset->rows = true;  // Oracle's OFFSET takes ROWS
      if (select.fetch) return node;
      if (select.limit && ast::is_limit_all(*select.limit)) {  // no limit
        select.limit.reset();
      } else if (select.limit && !select.limit->percent) {
        select.fetch =
            ast::Fetch{.direction = "FIRST", .count = std::move(select.limit->this_), .rows = true};
        select.limit.reset();
      } else if (select.top && !select.limit) {
        select.fetch = ast::Fetch{.direction = "FIRST",
                                  .count = std::move(select.top->this_),
                                  .percent = select.top->percent,
                                  .rows = true,
                                  .with_ties = select.top->with_ties};
        select.top.reset();
      }
      return node;
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty()) return node;
      if (std::string_view to =
              find_rename(oracle_transform::kAggregateCalls, upper_name(agg.name));
          !to.empty())
        return make_call(to, std::move(agg.args));
      return node;
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
