// The DuckDB node transform: JSON arrows and paths, the date calls of other dialects handed to the
// function rewrite, and the type and interval forms DuckDB reads.
#include "rewrites/duckdb/duckdb_transform.h"

#include <array>
#include <cctype>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::IntervalUnit;

// Unit words of an interval written inside its string ('5 days'), singular, plural and short.
struct UnitWord {
  std::string_view word;
  IntervalUnit unit;
};
constexpr UnitWord kUnitWords[] = {
    {"Y", IntervalUnit::Year},          {"YR", IntervalUnit::Year},
    {"YRS", IntervalUnit::Year},        {"YEAR", IntervalUnit::Year},
    {"YEARS", IntervalUnit::Year},      {"QUARTER", IntervalUnit::Quarter},
    {"QUARTERS", IntervalUnit::Quarter}, {"MON", IntervalUnit::Month},
    {"MONS", IntervalUnit::Month},      {"MONTH", IntervalUnit::Month},
    {"MONTHS", IntervalUnit::Month},    {"W", IntervalUnit::Week},
    {"WEEK", IntervalUnit::Week},       {"WEEKS", IntervalUnit::Week},
    {"D", IntervalUnit::Day},           {"DAY", IntervalUnit::Day},
    {"DAYS", IntervalUnit::Day},        {"H", IntervalUnit::Hour},
    {"HR", IntervalUnit::Hour},         {"HRS", IntervalUnit::Hour},
    {"HOUR", IntervalUnit::Hour},       {"HOURS", IntervalUnit::Hour},
    {"M", IntervalUnit::Minute},        {"MIN", IntervalUnit::Minute},
    {"MINS", IntervalUnit::Minute},     {"MINUTE", IntervalUnit::Minute},
    {"MINUTES", IntervalUnit::Minute},  {"S", IntervalUnit::Second},
    {"SEC", IntervalUnit::Second},      {"SECS", IntervalUnit::Second},
    {"SECOND", IntervalUnit::Second},   {"SECONDS", IntervalUnit::Second},
    {"MS", IntervalUnit::Millisecond},  {"MILLISECOND", IntervalUnit::Millisecond},
    {"MILLISECONDS", IntervalUnit::Millisecond}, {"US", IntervalUnit::Microsecond},
    {"MICROSECOND", IntervalUnit::Microsecond}, {"MICROSECONDS", IntervalUnit::Microsecond},
};

std::optional<IntervalUnit> unit_of_word(std::string_view word) {
  const std::string upper = gen::to_upper(word);
  for (const UnitWord& w : kUnitWords)
    if (w.word == upper) return w.unit;
  return std::nullopt;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// '5 days' → ("5", DAY): a signed number, white space, then a unit word of letters only.
std::optional<std::pair<std::string, IntervalUnit>> split_interval_text(std::string_view text) {
  text = trim(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  const std::size_t digits = i;
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
  if (i == digits) return std::nullopt;
  std::string number(text.substr(0, i));
  std::string_view rest = trim(text.substr(i));
  for (char c : rest)
    if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
  auto unit = unit_of_word(rest);
  if (!unit) return std::nullopt;
  return std::pair{std::move(number), *unit};
}

Expression as_call(std::string_view name, Expression node) {
  auto f = std::move(node).take<ast::BinaryFunc>();
  return make_call(name, std::move(f.this_), std::move(f.expression));
}

}  // namespace

Expression duckdb_rewrite_data_type(DataType type) {
  if (auto* v = type.if_<DataType::VarChar>(); v && v->length) type = DataType::Text{};
  else if (auto* c = type.if_<DataType::Custom>(); c && c->name == "int8") type = DataType::BigInt{};
  return Expression::make<Kind::DataType>(std::move(type));
}

Expression duckdb_rewrite_interval(ast::Interval interval) {
  if (!interval.unit && interval.this_) {
    if (const std::string* text = string_literal_text(*interval.this_)) {
      if (auto split = split_interval_text(*text)) {
        interval.this_ = make_string(std::move(split->first));
        interval.unit = ast::IntervalUnitSpec::Simple{.unit = split->second};
      }
    }
  }
  return Expression::make<Kind::Interval>(std::move(interval));
}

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
