// Tableau: two-operand null replacement as IFNULL, string search as FIND, COUNT DISTINCT as
// COUNTD, date parts through DATEPART and casts as its conversion functions; window calls (its
// table calculations take no OVER) are refused.
#include <string_view>
#include <utility>
#include <vector>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/convert_styles.h"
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
    {Kind::Stddev, "STDEV"}, {Kind::StddevSamp, "STDEV"},      {Kind::StddevPop, "STDEVP"},
    {Kind::Variance, "VAR"}, {Kind::VarSamp, "VAR"},           {Kind::VarPop, "VARP"},
    {Kind::Length, "LEN"},   {Kind::StartsWith, "STARTSWITH"}, {Kind::EndsWith, "ENDSWITH"},
};

// EXTRACT's fields by the name DATEPART takes; a field not here has no counterpart. The day of the
// week (Sunday 0) comes from the ISO weekday, which no locale setting changes.
struct DatePart {
  ast::DateTimeField field;
  std::string_view name;
};
const DatePart kDateParts[] = {
    {ast::DateTimeField::Year{}, "year"},
    {ast::DateTimeField::Quarter{}, "quarter"},
    {ast::DateTimeField::Month{}, "month"},
    {ast::DateTimeField::Day{}, "day"},
    {ast::DateTimeField::DayOfYear{}, "dayofyear"},
    {ast::DateTimeField::Week{}, "iso-week"},
    {ast::DateTimeField::Hour{}, "hour"},
    {ast::DateTimeField::Minute{}, "minute"},
    {ast::DateTimeField::Second{}, "second"},
    {ast::DateTimeField::DayOfWeek{}, "iso-weekday"},
};

// Typed date parts without a call of the same name there, as the EXTRACT field they read.
struct TypedPart {
  Kind kind;
  ast::DateTimeField field;
};
const TypedPart kTypedParts[] = {
    {Kind::Hour, ast::DateTimeField::Hour{}},
    {Kind::Minute, ast::DateTimeField::Minute{}},
    {Kind::Second, ast::DateTimeField::Second{}},
    {Kind::DayOfMonth, ast::DateTimeField::Day{}},
    {Kind::DayOfYear, ast::DateTimeField::DayOfYear{}},
    {Kind::WeekOfYear, ast::DateTimeField::Week{}},
    {Kind::DayOfWeek, ast::DateTimeField::DayOfWeek{}},
    {Kind::DayOfWeekIso, ast::DateTimeField::Custom{"ISODOW"}},
};

Expression iso_weekday(Expression date) {
  return make_call("DATEPART", make_string("iso-weekday"), std::move(date));
}

Result<Expression> date_part(Expression date, const ast::DateTimeField& field) {
  if (field == ast::DateTimeField::Custom{"ISODOW"}) return iso_weekday(std::move(date));
  for (const DatePart& row : kDateParts) {
    if (!(row.field == field)) continue;
    if (field.is<ast::DateTimeField::DayOfWeek>())
      return make_binary(Kind::Mod, iso_weekday(std::move(date)), make_number("7"));
    return make_call("DATEPART", make_string(std::string(row.name)), std::move(date));
  }
  return std::unexpected(SqlError::unsupported("EXTRACT of this field", "tableau"));
}

// A typed date part as DATEPART; DAYOFWEEK counts from Sunday 1.
ast::OptExpr typed_date_part(Expression& node) {
  for (const TypedPart& row : kTypedParts) {
    if (row.kind != node.kind()) continue;
    Result<Expression> part = date_part(std::move(node.as<ast::UnaryFunc>().this_), row.field);
    if (row.kind != Kind::DayOfWeek) return std::move(*part);
    return make_binary(Kind::Add, make_paren(std::move(*part)), make_number("1"));
  }
  return std::nullopt;
}

// The conversion function that casts to `to`, or empty where none does: its conversions give NULL
// where a value does not convert, as TRY_CAST does. A text of a given length, a decimal of a
// given scale and a time zone have no counterpart.
std::string_view conversion(const ast::DataType& to) {
  using T = ast::DataType;
  if (to.is<T::TinyInt>() || to.is<T::SmallInt>() || to.is<T::Int>() || to.is<T::BigInt>())
    return "INT";
  if (to.is<T::Float>() || to.is<T::Double>()) return "FLOAT";
  if (to.is<T::Text>()) return "STR";
  if (const auto* v = to.if_<T::VarChar>(); v && !v->length) return "STR";
  if (const auto* v = to.if_<T::String>(); v && !v->length) return "STR";
  if (to.is<T::Date>()) return "DATE";
  if (const auto* v = to.if_<T::Timestamp>(); v && !v->timezone) return "DATETIME";
  return {};
}

Result<Expression> converted(Expression value, const ast::DataType& to) {
  const std::string_view name = conversion(to);
  if (name.empty()) return std::unexpected(SqlError::unsupported("CAST to this type", "tableau"));
  return make_call(name, std::move(value));
}

Result<Expression> cast_as_conversion(Expression node) {
  auto& cast = node.as<ast::Cast>();
  if (cast.format || cast.default_)
    return std::unexpected(SqlError::unsupported("CAST with a format or a default", "tableau"));
  return converted(std::move(cast.this_), cast.to);
}

// DATEPART is read as a DATE_PART call: written back under its own name where the part is one of
// its own.
ast::OptExpr date_part_call(ast::Function& call) {
  if (call.args.size() != 2 || upper_name(call.name) != "DATE_PART") return std::nullopt;
  const std::string* part = string_literal_text(call.args[0]);
  if (!part) return std::nullopt;
  for (const DatePart& row : kDateParts)
    if (row.name == *part) return make_call("DATEPART", std::move(call.args));
  return std::nullopt;
}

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

// The cases of the rule switch in `tableau_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::Window,   Kind::WindowFunction,
                                    Kind::Extract,  Kind::Cast,
                                    Kind::TryCast,  Kind::SafeCast,
                                    Kind::Rand,     Kind::Random,
                                    Kind::IfFunc,   Kind::Log,
                                    Kind::ModFunc,  Kind::Substring,
                                    Kind::Trim,     Kind::Ceil,
                                    Kind::Coalesce, Kind::IfNull,
                                    Kind::Nvl,      Kind::Function,
                                    Kind::Count,    Kind::AggregateFunction};

}  // namespace tableau

const KindSet& tableau_rewritten_kinds() {
  // Every rule below is asked by the kind of its node: the tables of named calls and date parts
  // and the switch. Built on first use: the date parts' fields are no compile-time constants.
  static const KindSet kinds =
      any_of_kinds(kinds_of_rows(tableau::kNames), kinds_of_rows(tableau::kTypedParts),
                   kind_set(tableau::kSwitchKindList));
  return kinds;
}

Result<Expression> tableau_transform_expr(Expression node) {
  if (ast::OptExpr out = tableau::named(node)) return std::move(*out);
  if (ast::OptExpr out = tableau::typed_date_part(node)) return std::move(*out);
  switch (node.kind()) {
    // Its table calculations (RANK, WINDOW_SUM, ...) take no OVER: the partition and order are
    // set outside the calculation.
    case Kind::Window:
    case Kind::WindowFunction:
      return std::unexpected(SqlError::unsupported("window functions", "tableau"));
    case Kind::Extract: {
      auto f = std::move(node).take<ast::ExtractFunc>();
      return tableau::date_part(std::move(f.this_), f.field);
    }
    case Kind::Cast:
    case Kind::TryCast:
    case Kind::SafeCast: return tableau::cast_as_conversion(std::move(node));
    // RANDOM() takes no seed or bounds there.
    case Kind::Rand:
    case Kind::Random: {
      if (const auto* rand = node.try_get<Kind::Rand>();
          rand && (rand->seed || rand->lower || rand->upper))
        return std::unexpected(SqlError::unsupported("RAND with a seed or bounds", "tableau"));
      return make_call("RANDOM", std::vector<Expression>{});
    }
    // IIF(test, then, else): IF is a statement there.
    case Kind::IfFunc: return if_as_call(std::move(node).take<ast::IfFunc>(), "IIF");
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
      if (ast::OptExpr part = tableau::date_part_call(call)) return std::move(*part);
      // T-SQL's CONVERT(type, x) as the conversion; a date style has no counterpart.
      TESSORAN_TRY(ast::OptExpr convert,
                   convert_with_type_first(call, "tableau", StyleNotation::kFormatModel));
      if (convert && convert->is(Kind::Cast))
        return tableau::cast_as_conversion(std::move(*convert));
      if (convert) return std::unexpected(SqlError::unsupported("CONVERT with a style", "tableau"));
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
