// Teradata node transform: casts with a FORMAT phrase as string-to-date/time conversions, call
// renames as a table, COUNT_IF as a sum, RAND as RANDOM, day differences as date subtraction and
// logarithms to a base through LN.
#include "rewrites/teradata/teradata_transform.h"

#include <optional>
#include <string>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_arithmetic.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace teradata_transform {
constexpr std::size_t N = kAnyCount;

// Applied one after the other, each to the whole text: longer tokens before their prefixes.
constexpr Rename kFormatTokens[] = {
    {"YYYY", "%Y"},   {"Y4", "%Y"},  {"YY", "%y"},   {"MMMM", "%B"}, {"MMM", "%b"},  {"MM", "%m"},
    {"M4", "%B"},     {"M3", "%b"},  {"EEEE", "%A"}, {"EEE", "%a"},  {"EE", "%a"},   {"E4", "%A"},
    {"E3", "%a"},     {"DDD", "%j"}, {"DD", "%d"},   {"D3", "%j"},   {"HH24", "%H"}, {"HH", "%H"},
    {"SSSSSS", "%f"}, {"SS", "%S"},  {"MI", "%M"},
};

constexpr CallRow kRenames[] = {
    {"SIZE", 1, 1, "CARDINALITY"},       {"ARRAY_LENGTH", 1, 1, "CARDINALITY"},
    {"ARRAY_SIZE", 1, 1, "CARDINALITY"}, {"STRPOS", 2, N, "INSTR"},
    {"LOCATE", 2, N, "INSTR", "21"},     {"SUBSTR", 0, N, "SUBSTRING"},
    {"DATE_FORMAT", 2, N, "TO_CHAR"},
};

Expression rewrite_cast(Expression node) {
  auto& cast = node.get<Kind::Cast>();
  const std::string* format = cast.format ? string_literal_text(*cast.format) : nullptr;
  const bool date = cast.to.is<DataType::Date>();
  if (!format || (!date && !cast.to.is<DataType::Timestamp>())) return node;
  std::string converted = teradata_format_to_strftime(*format);
  if (date)
    return Expression::make<Kind::StrToDate>(
        ast::StrToDate{.this_ = std::move(cast.this_), .format = std::move(converted)});
  return Expression::make<Kind::StrToTime>(
      ast::StrToTime{.this_ = std::move(cast.this_), .format = std::move(converted)});
}

using Out = Result<ast::OptExpr>;

Out current_timestamp(std::string_view, ast::Function&) {
  return Expression::make<Kind::CurrentTimestamp>({});
}
Out length(std::string_view, ast::Function& c) {
  return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(c.args[0])});
}
Out random_call(std::string_view, ast::Function&) { return Expression::make<Kind::Random>({}); }
// Teradata converts text to a timestamp by a cast with a FORMAT phrase, which the writer of the
// conversion node gives.
Out str_to_time(std::string_view, ast::Function& c) {
  const std::string* format = string_literal_text(c.args[1]);
  if (!format) return std::nullopt;
  return Expression::make<Kind::StrToTime>(
      ast::StrToTime{.this_ = std::move(c.args[0]), .format = *format});
}

// Date minus date counts the days from the second to the first, as DATEDIFF(end, start) does.
Expression day_difference(Expression end, Expression start) {
  return make_paren(make_binary(Kind::Sub, make_cast(std::move(end), DataType(DataType::Date{})),
                                make_cast(std::move(start), DataType(DataType::Date{}))));
}
Out datediff_days(std::string_view, ast::Function& c) {
  return day_difference(std::move(c.args[0]), std::move(c.args[1]));
}

// DATEDIFF(unit, start, end) of the dialects that name the unit first: by days only.
Out datediff_unit_first(std::string_view, ast::Function& c) {
  const std::optional<ast::IntervalUnit> unit = unit_of_argument(c.args[0]);
  if (!unit) return std::nullopt;
  if (*unit != ast::IntervalUnit::Day)
    return std::unexpected(
        SqlError::unsupported("DATEDIFF by " + std::string(interval_unit_name(*unit)), "teradata"));
  return day_difference(std::move(c.args[2]), std::move(c.args[1]));
}

// The calls that change shape.
constexpr CallRow kCalls[] = {
    {"DATEDIFF", 2, 2, {}, {}, datediff_days},
    {"DATEDIFF", 3, 3, {}, {}, datediff_unit_first},
    {"NOW", 0, N, {}, {}, current_timestamp},
    {"GETDATE", 0, N, {}, {}, current_timestamp},
    {"LEN", 1, 1, {}, {}, length},
    {"LENGTH", 1, 1, {}, {}, length},
    {"RAND", 0, N, {}, {}, random_call},
    {"STR_TO_TIME", 2, 2, {}, {}, str_to_time},
};

Result<Expression> rewrite_function(Expression node) {
  static const CallTable& table = *new CallTable({kCalls, kRenames});
  auto& call = node.get<Kind::Function>();
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return node;
}

}  // namespace teradata_transform

std::string teradata_format_to_strftime(std::string_view format) {
  std::string text(format);
  for (const Rename& token : teradata_transform::kFormatTokens) {
    for (std::size_t at = text.find(token.from); at != std::string::npos;
         at = text.find(token.from, at + token.to.size()))
      text.replace(at, token.from.size(), token.to);
  }
  return text;
}

namespace teradata_transform {

// The cases of the rule switch in `teradata_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::Cast,    Kind::Function, Kind::AggregateFunction,
                                    Kind::CountIf, Kind::Coalesce, Kind::SafeCast,
                                    Kind::IfFunc,  Kind::DateDiff, Kind::Log,
                                    Kind::Rand,    Kind::Random,   Kind::Atan2,
                                    Kind::Pi};

}  // namespace teradata_transform

// Every rule below is asked by the kind of its node: the shared rules asked first and the switch.
constexpr KindSet kTeradataRewrittenKinds = any_of_kinds(
    kDateFormattingCallKinds, kNullReplacementKinds, kind_set(teradata_transform::kSwitchKindList));

Result<Expression> teradata_transform_expr(Expression node) {
  if (ast::OptExpr out = date_formatting_call(node, {"TO_CHAR", DateCodes::kFormatModel}))
    return std::move(*out);
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  switch (node.kind()) {
    case Kind::Cast: return teradata_transform::rewrite_cast(std::move(node));
    case Kind::Function: return teradata_transform::rewrite_function(std::move(node));
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty() || upper_name(agg.name) != "COUNT_IF") return node;
      return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
    }
    case Kind::CountIf: {
      auto f = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(f.this_), f.distinct, std::move(f.filter));
    }
    case Kind::Coalesce: node.get<Kind::Coalesce>().original_name.reset(); return node;
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    case Kind::IfFunc: return if_as_case(std::move(node).take<ast::IfFunc>());
    // Only days have a counterpart here.
    case Kind::DateDiff: {
      auto f = std::move(node).take<ast::DateDiffFunc>();
      if (f.unit && *f.unit != ast::IntervalUnit::Day)
        return std::unexpected(SqlError::unsupported(
            "DATEDIFF by " + std::string(interval_unit_name(*f.unit)), "teradata"));
      return teradata_transform::day_difference(std::move(f.this_), std::move(f.expression));
    }
    // Teradata's LOG is decimal and takes no base: another base divides natural logarithms.
    case Kind::Log: {
      auto& log = node.get<Kind::Log>();
      if (!log.base) return node;
      if (const auto* ten = log.base->try_get<Kind::Literal>();
          ten && ten->kind == ast::LiteralKind::Number && ten->text == "10")
        return Expression::make<Kind::Log>(ast::LogFunc{.this_ = std::move(log.this_)});
      return make_paren(make_binary(
          Kind::Div, Expression::make<Kind::Ln>(ast::UnaryFunc{.this_ = std::move(log.this_)}),
          Expression::make<Kind::Ln>(ast::UnaryFunc{.this_ = std::move(*log.base)})));
    }
    // RANDOM takes its bounds there and gives a whole number between them: a fraction has no
    // counterpart.
    case Kind::Rand: {
      const auto& rand = node.get<Kind::Rand>();
      if (rand.lower || rand.upper) return node;
      return std::unexpected(SqlError::unsupported("RANDOM without bounds", "teradata"));
    }
    case Kind::Random:
      return std::unexpected(SqlError::unsupported("RANDOM without bounds", "teradata"));
    // ATAN2(x, y) there is the angle of the point (x, y): the operands of ATAN2(y, x) swapped.
    case Kind::Atan2: {
      auto& f = node.get<Kind::Atan2>();
      std::swap(f.this_, f.expression);
      return node;
    }
    // PI is no function there; the arc cosine of -1 is pi.
    case Kind::Pi: return make_call("ACOS", make_number("-1"));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
