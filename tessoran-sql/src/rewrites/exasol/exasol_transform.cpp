// Exasol node transform: modulo and bitwise operators as Exasol's functions, GROUP_CONCAT as
// LISTAGG, call renames as tables, and strftime formats of TIME_TO_STR and STR_TO_TIME converted
// to format models.
#include "rewrites/exasol/exasol_transform.h"

#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::Kind;

namespace exasol_transform {
constexpr std::size_t N = kAnyCount;

struct KindCall {
  Kind kind;
  std::string_view name;
};
constexpr KindCall kOperatorCalls[] = {
    {Kind::Mod, "MOD"},
    {Kind::BitwiseAnd, "BIT_AND"},
    {Kind::BitwiseOr, "BIT_OR"},
    {Kind::BitwiseXor, "BIT_XOR"},
    {Kind::BitwiseLeftShift, "BIT_LSHIFT"},
    {Kind::BitwiseRightShift, "BIT_RSHIFT"},
};

constexpr CallRow kRenames[] = {
    {"ALL", 0, N, "EVERY"},
    {"MD5", 0, N, "HASH_MD5"},
    {"SHA", 0, N, "HASH_SHA"},
    {"SHA1", 0, N, "HASH_SHA"},
    {"SHA512", 0, N, "HASH_SHA512"},
    {"STRPOS", 0, N, "INSTR"},
    {"LOCATE", 0, N, "INSTR"},
    {"POSITION", 0, N, "INSTR"},
    {"DATEADD", 0, N, "ADD_DAYS"},
    {"DATE_ADD", 0, N, "ADD_DAYS"},
    {"DATEDIFF", 0, N, "DAYS_BETWEEN"},
    {"VAR_POP", 0, N, "VAR_POP"},
    {"VARIANCE_POP", 0, N, "VAR_POP"},
    // The format is passed on as written.
    {"TO_CHAR", 0, N, "TO_CHAR"},
    {"DATE_FORMAT", 0, N, "TO_CHAR"},
    {"TIME_TO_STR", 0, 1, "TO_CHAR"},
    {"STR_TO_TIME", 0, 1, "TO_DATE"},
    {"WEEKOFYEAR", 0, N, "WEEK"},
    {"WEEK_OF_YEAR", 0, N, "WEEK"},
    {"LEVENSHTEIN", 0, N, "EDIT_DISTANCE"},
    {"LEVENSHTEIN_DISTANCE", 0, N, "EDIT_DISTANCE"},
    {"REGEXP_EXTRACT", 0, N, "REGEXP_SUBSTR"},
    {"APPROX_DISTINCT", 0, N, "APPROXIMATE_COUNT_DISTINCT"},
    {"APPROX_COUNT_DISTINCT", 0, N, "APPROXIMATE_COUNT_DISTINCT"},
    {"AT_TIME_ZONE", 0, N, "CONVERT_TZ"},
    {"SYSTIMESTAMP", 0, N, "SYSTIMESTAMP"},
};

// Sorted by name.
constexpr Rename kAggregates[] = {
    {"ALL", "EVERY"},
    {"APPROX_COUNT_DISTINCT", "APPROXIMATE_COUNT_DISTINCT"},
    {"APPROX_DISTINCT", "APPROXIMATE_COUNT_DISTINCT"},
    {"EVERY", "EVERY"},
    {"GROUP_CONCAT", "LISTAGG"},
    {"STRING_AGG", "LISTAGG"},
};

// NAME(value, format) with a strftime format literal converted to a format model.
Expression with_format_model(std::string_view name, std::vector<Expression> args) {
  Expression format = std::move(args[1]);
  if (const std::string* text = string_literal_text(format))
    format = make_string(strftime_to_format_model(*text));
  return make_call(name, std::move(args[0]), std::move(format));
}

// Exasol names the unit in the function: ADD_MONTHS(d, n), DAYS_BETWEEN(b, a). Sorted by unit.
constexpr Rename kAddUnits[] = {
    {"DAY", "ADD_DAYS"},     {"HOUR", "ADD_HOURS"},     {"MINUTE", "ADD_MINUTES"},
    {"MONTH", "ADD_MONTHS"}, {"SECOND", "ADD_SECONDS"}, {"WEEK", "ADD_WEEKS"},
    {"YEAR", "ADD_YEARS"},
};

using Out = Result<ast::OptExpr>;

// DATEADD(unit, n, d) and DATEDIFF(unit, a, b) with the unit first, as the unit-first dialects
// write them; null when the unit is no word. Only a whole-day difference reads the same in Exasol
// (its other *_BETWEEN functions give fractions): other units are refused.
Out unit_first_date_call(std::string_view name, ast::Function& c) {
  auto& a = c.args;
  const bool add = name != "DATEDIFF";
  const auto* unit = a[0].try_get<Kind::Identifier>();
  if (!unit) return std::nullopt;
  const std::string word = upper_name(unit->name);
  if (!add) {
    if (word != "DAY")
      return std::unexpected(SqlError::unsupported("DATEDIFF by " + word, "exasol"));
    return make_call("DAYS_BETWEEN", std::move(a[2]), std::move(a[1]));
  }
  const std::string_view to = find_rename(kAddUnits, word);
  if (to.empty()) return std::unexpected(SqlError::unsupported("DATEADD by " + word, "exasol"));
  return make_call(to, std::move(a[2]), std::move(a[1]));
}

Out convert_timezone_from_session(std::string_view, ast::Function&) {
  return std::unexpected(
      SqlError::unsupported("CONVERT_TIMEZONE from the session's zone", "exasol"));
}
Out sha256(std::string_view, ast::Function& c) {
  return make_call("HASH_SHA256",
                   c.args.empty() ? Expression::make<Kind::Null>({}) : std::move(c.args[0]));
}
// SHA2(x, bits): 0 means 256; a length without a HASH_ function of its own is refused rather
// than hashed with another.
Out sha2_of_length(std::string_view, ast::Function& c) {
  std::optional<long long> bits = whole_number_literal(c.args[1]);
  if (bits == 0 || bits == 256) return make_call("HASH_SHA256", std::move(c.args[0]));
  if (bits == 512) return make_call("HASH_SHA512", std::move(c.args[0]));
  return std::unexpected(SqlError::unsupported("SHA2 of another length than 256 or 512", "exasol"));
}
Out time_to_str(std::string_view, ast::Function& c) {
  return with_format_model("TO_CHAR", std::move(c.args));
}
Out str_to_time(std::string_view, ast::Function& c) {
  return with_format_model("TO_DATE", std::move(c.args));
}
// Exasol only adds days: the amount is negated so the date still moves back.
Out date_sub(std::string_view, ast::Function& c) {
  Expression back =
      Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = make_paren(std::move(c.args[1]))});
  return make_call("ADD_DAYS", std::move(c.args[0]), std::move(back));
}
Out to_date(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (const std::string* text = string_literal_text(a[1])) a[1] = make_string(upper_name(*text));
  return make_call("TO_DATE", std::move(a));
}

// The calls that change shape, tried before the renames of their names.
constexpr CallRow kCalls[] = {
    // CONVERT_TIMEZONE(from, to, t) is CONVERT_TZ(t, from, to); Exasol names the zone it
    // converts from, which the two-argument form leaves to the session.
    {"CONVERT_TIMEZONE", 3, 3, "CONVERT_TZ", "312"},
    {"CONVERT_TIMEZONE", 2, 2, {}, {}, convert_timezone_from_session},
    {"DATEADD", 3, 3, {}, {}, unit_first_date_call},
    {"DATE_ADD", 3, 3, {}, {}, unit_first_date_call},
    {"TIMESTAMPADD", 3, 3, {}, {}, unit_first_date_call},
    {"DATEDIFF", 3, 3, {}, {}, unit_first_date_call},
    {"SHA2", 2, 2, {}, {}, sha2_of_length},
    {"SHA2", 0, N, {}, {}, sha256},
    {"SHA256", 0, N, {}, {}, sha256},
    {"TIME_TO_STR", 2, N, {}, {}, time_to_str},
    {"STR_TO_TIME", 2, N, {}, {}, str_to_time},
    {"DATESUB", 2, 2, {}, {}, date_sub},
    {"DATE_SUB", 2, 2, {}, {}, date_sub},
    {"TO_DATE", 2, N, {}, {}, to_date},
};

Result<Expression> rewrite_function(Expression node) {
  static const CallTable& table = *new CallTable({kCalls, kRenames});
  auto& call = node.get<Kind::Function>();
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return node;
}

}  // namespace exasol_transform

namespace exasol_transform {

constexpr auto kOperatorCallNames = names_by_kind(kOperatorCalls);

// The cases of the rule switch in `exasol_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::BitwiseNot,
                                    Kind::WeekOfYear,
                                    Kind::Quarter,
                                    Kind::Systimestamp,
                                    Kind::Trim,
                                    Kind::GroupConcat,
                                    Kind::StringAgg,
                                    Kind::ApproxDistinct,
                                    Kind::ApproxCountDistinct,
                                    Kind::Function,
                                    Kind::CountIf,
                                    Kind::DayOfMonth,
                                    Kind::ParseJson,
                                    Kind::JsonExtractScalar,
                                    Kind::AggregateFunction};

}  // namespace exasol_transform

// Every rule below is asked by the kind of its node: the shared rules asked first, the operator
// table and the switch.
constexpr KindSet kExasolRewrittenKinds = any_of_kinds(
    kDateFormattingCallKinds, kNullReplacementKinds,
    kinds_of_rows(exasol_transform::kOperatorCalls), kind_set(exasol_transform::kSwitchKindList));

Result<Expression> exasol_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"TO_CHAR", DateCodes::kExasolModel}))
    return std::move(*out);
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  const Kind kind = node.kind();
  if (std::string_view name = exasol_transform::kOperatorCallNames[static_cast<std::size_t>(kind)];
      !name.empty()) {
    auto op = std::move(node).take<ast::BinaryOp>();
    return make_call(name, std::move(op.left), std::move(op.right));
  }
  switch (kind) {
    case Kind::BitwiseNot:
      return make_call("BIT_NOT", std::move(node.get<Kind::BitwiseNot>().this_));
    case Kind::WeekOfYear: return make_call("WEEK", std::move(node.as<ast::UnaryFunc>().this_));
    // No QUARTER call there: the quarter counted from the month.
    case Kind::Quarter:
      return make_call(
          "CEIL",
          make_binary(Kind::Div, make_call("MONTH", std::move(node.as<ast::UnaryFunc>().this_)),
                      make_number("3")));
    case Kind::Systimestamp: return make_call("SYSTIMESTAMP", std::vector<Expression>{});
    // Its TRIM, LTRIM and RTRIM take the set of characters second.
    case Kind::Trim: return trim_as_call(std::move(node));
    case Kind::GroupConcat: return string_aggregation_as_listagg(std::move(node));
    case Kind::StringAgg: {
      if (node.get<Kind::StringAgg>().limit)
        return std::unexpected(SqlError::unsupported("STRING_AGG with LIMIT", "exasol"));
      return string_aggregation_as_listagg(std::move(node));
    }
    case Kind::ApproxDistinct:
    case Kind::ApproxCountDistinct: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_call("APPROXIMATE_COUNT_DISTINCT", std::move(f.this_));
    }
    case Kind::Function: return exasol_transform::rewrite_function(std::move(node));
    case Kind::CountIf: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(f.this_), f.distinct, std::move(f.filter));
    }
    case Kind::DayOfMonth: return make_call("DAY", std::move(node.as<ast::UnaryFunc>().this_));
    // JSON is text here, and JSON_VALUE reads a scalar from it.
    case Kind::ParseJson: return std::move(node.as<ast::UnaryFunc>().this_);
    case Kind::JsonExtractScalar: {
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      return make_call("JSON_VALUE", std::move(j.this_), std::move(j.path));
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (std::string_view to = find_rename(exasol_transform::kAggregates, upper_name(agg.name));
          !to.empty())
        return make_call(to, std::move(agg.args));
      return node;
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
