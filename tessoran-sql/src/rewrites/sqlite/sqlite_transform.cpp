// SQLite has no typed dates, no EXTRACT, no ILIKE and integer division between integers: the
// rules below map those constructs, and the functions SQLite names otherwise, onto its
// built-ins.
#include "rewrites/sqlite/sqlite_transform.h"

#include <array>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/current_values.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/sqlite/sqlite_date_diff.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

DataType real_type() { return DataType(DataType::Float{.real_spelling = true}); }
DataType integer_type() { return DataType(DataType::Int{.integer_spelling = true}); }

Expression lower(Expression inner) {
  return Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(inner)});
}

Expression current_timestamp() { return Expression::make<Kind::CurrentTimestamp>({}); }

// Plain renames: the arguments are kept, `min_args` is the fewest the rule accepts.
struct SqliteRename {
  std::string_view from;
  std::string_view to;
  std::size_t min_args;
};
constexpr std::array<SqliteRename, 6> kRenames{{
    {"CHR", "CHAR", 1},
    {"LEVENSHTEIN", "EDITDIST3", 1},
    {"LISTAGG", "GROUP_CONCAT", 1},
    {"RAND", "RANDOM", 0},
    {"STRING_AGG", "GROUP_CONCAT", 1},
    {"SUBSTRING", "SUBSTR", 0},
}};

// The difference of two dates in `unit` as a whole number through JULIANDAY.
Expression julian_difference(Expression a, Expression b, const Expression& unit_arg) {
  std::string unit = "day";
  if (const std::string* text = string_literal_text(unit_arg))
    unit = *text;
  else if (auto* id = unit_arg.try_get<Kind::Identifier>())
    unit = id->name;
  else if (auto* column = unit_arg.try_get<Kind::Column>(); column && !column->table)
    unit = column->name.name;
  unit = gen::to_lower(unit);
  std::vector<Expression> left_args, right_args;
  left_args.push_back(std::move(a));
  right_args.push_back(std::move(b));
  Expression diff = make_paren(make_binary(Kind::Sub, make_call("JULIANDAY", std::move(left_args)),
                                           make_call("JULIANDAY", std::move(right_args))));
  struct Scale {
    std::string_view unit;
    Kind op;
    std::string_view factor;
  };
  static constexpr Scale kScales[] = {{"minute", Kind::Mul, "1440.0"},
                                      {"second", Kind::Mul, "86400.0"},
                                      {"hour", Kind::Mul, "24.0"},
                                      {"month", Kind::Div, "30.0"},
                                      {"year", Kind::Div, "365.0"}};
  for (const Scale& s : kScales)
    if (unit == s.unit)
      diff = make_binary(s.op, std::move(diff), make_number(std::string(s.factor)));
  return make_cast(std::move(diff), integer_type());
}

Result<Expression> rewrite_function(ast::Function call) {
  const std::string name = upper_name(call.name);
  auto& a = call.args;
  const std::size_t n = a.size();
  for (const SqliteRename& r : kRenames)
    if (name == r.from && n >= r.min_args)
      return r.to == "RANDOM" ? make_call("RANDOM", std::vector<Expression>{})
                              : rename_call(std::move(call), r.to);
  if (ast::OptExpr out = null_replacement_call_as_coalesce(call, {.ifnull = true}))
    return std::move(*out);
  if (ast::OptExpr out = current_value_call(DialectType::Sqlite, call)) return std::move(*out);
  // CONVERT(type, x) is a cast, which the cast rules below then spell for SQLite.
  if (ast::OptExpr cast = convert_call_as_cast(call, name)) return std::move(*cast);
  if (name == "LEN" && n == 1)
    return Expression::make<Kind::Length>(ast::UnaryFunc{.this_ = std::move(a[0])});
  if (name == "LIKE" && (n == 2 || n == 3)) {
    ast::LikeOp like{.left = std::move(a[1]), .right = std::move(a[0])};
    if (n == 3) like.escape = std::move(a[2]);
    return Expression::make<Kind::Like>(std::move(like));
  }
  if (name == "GLOB" && n == 2) return make_binary(Kind::Glob, std::move(a[1]), std::move(a[0]));
  if (name == "STRPOS" && n == 2) return rename_call(std::move(call), "INSTR");
  if (name == "POSITION" && n == 2) {
    std::vector<Expression> args;
    args.push_back(std::move(a[1]));
    args.push_back(std::move(a[0]));
    return make_call("INSTR", std::move(args));
  }
  if (name == "CEILING" && n == 1)
    return Expression::make<Kind::Ceil>(ast::CeilFunc{.this_ = std::move(a[0])});
  if (name == "COALESCE")
    return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(a)});
  if (name == "STRFTIME" && n == 2) {
    // DuckDB's order (value, format) as SQLite's (format, value).
    if (auto parts = strftime_arguments(call))
      return make_call("STRFTIME", std::move(parts->format), std::move(parts->value));
  }
  if (name == "STRFTIME" && n == 1) {
    a.push_back(current_timestamp());
    return rename_call(std::move(call), "STRFTIME");
  }
  // DATEDIFF(unit, a, b): the unit first, as Snowflake and T-SQL write it.
  if ((name == "DATEDIFF" || name == "DATE_DIFF") && n == 3)
    if (std::optional<DateDiffUnit> unit = leading_date_diff_unit(a[0]))
      return sqlite_boundaries_between(*unit, std::move(a[1]), std::move(a[2]));
  if ((name == "DATEDIFF" || name == "DATE_DIFF") && n == 3)
    return julian_difference(std::move(a[0]), std::move(a[1]), a[2]);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression rewrite_aggregate(Expression node) {
  auto& agg = node.get<Kind::AggregateFunction>();
  if (agg.args.empty()) return node;
  const std::string name = upper_name(agg.name);
  if (name == "LISTAGG" || name == "ARRAY_AGG" || name == "STRING_AGG")
    return make_call("GROUP_CONCAT", std::move(agg.args));
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
  if (name == "ANY_VALUE")
    return Expression::make<Kind::Max>(ast::AggFunc{.this_ = std::move(agg.args[0]),
                                                    .distinct = agg.distinct,
                                                    .filter = std::move(agg.filter)});
  return node;
}

bool is_decimal_number(const Expression& node) {
  const auto* literal = node.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number &&
         literal->text.find('.') != std::string::npos;
}

// The strftime code of an EXTRACT field SQLite can compute, or empty.
std::string_view extract_code(const ast::DateTimeField& field) {
  using F = ast::DateTimeField;
  if (field.is<F::Year>()) return "%Y";
  if (field.is<F::Month>()) return "%m";
  if (field.is<F::Day>()) return "%d";
  if (field.is<F::Hour>()) return "%H";
  if (field.is<F::Minute>()) return "%M";
  if (field.is<F::Second>()) return "%S";
  if (field.is<F::DayOfWeek>()) return "%w";
  if (field.is<F::DayOfYear>()) return "%j";
  if (field.is<F::Epoch>()) return "%s";
  return {};
}

// SQLite keeps dates as ISO texts: a cast to DATE or a timestamp type (which SQLite would read
// as a cast to a number) becomes DATE(x) or DATETIME(x); other dialects' timestamp types, which
// the writer spells TIMESTAMP or TIMESTAMPTZ, too.
std::string_view date_function_of(const DataType& type) {
  if (type.is<DataType::Date>()) return "DATE";
  if (type.is<DataType::Timestamp>()) return "DATETIME";
  if (const auto* custom = type.if_<DataType::Custom>()) {
    const std::string_view name = custom->name;
    const std::string head = upper_name(name.substr(0, name.find('(')));
    for (std::string_view timestamp :
         {"DATETIME2", "SMALLDATETIME", "DATETIMEOFFSET", "TIMESTAMPTZ", "TIMESTAMPLTZ"})
      if (head == timestamp) return "DATETIME";
  }
  return {};
}

// SQLite has no column list after a derived table's alias: the names move onto the select
// list of the subquery (`(SELECT a, COUNT(b) ...) AS t(x, y)` → `(SELECT a AS x, COUNT(b) AS
// y ...) AS t`). A subquery whose list does not match one name per item is left as it is.
// Whether a failed conversion to `type` gives NULL in SQLite as in TRY_CAST: a date function,
// or no conversion at all (text).
bool cast_never_fails(const DataType& type) {
  return !date_function_of(type).empty() || type.is<DataType::Text>() ||
         type.is<DataType::VarChar>() || type.is<DataType::Char>() || type.is<DataType::String>();
}

Expression move_column_aliases_inside(Expression node) {
  auto& sub = node.get<Kind::Subquery>();
  auto* select = sub.column_aliases.empty() ? nullptr : sub.this_.try_get<Kind::Select>();
  if (!select || select->expressions.size() != sub.column_aliases.size()) return node;
  for (const Expression& item : select->expressions)
    if (item.is(Kind::Star)) return node;
  for (std::size_t i = 0; i < select->expressions.size(); ++i) {
    Expression& item = select->expressions[i];
    if (auto* alias = item.try_get<Kind::Alias>()) {
      alias->alias = std::move(sub.column_aliases[i]);
    } else {
      item = Expression::make<Kind::Alias>(
          ast::Alias{.this_ = std::move(item), .alias = std::move(sub.column_aliases[i])});
    }
  }
  sub.column_aliases.clear();
  return node;
}

}  // namespace

bool sqlite_is_double_cast(const Expression& node) {
  const auto* cast = node.empty() ? nullptr : node.try_get<Kind::Cast>();
  if (!cast) return false;
  if (cast->to.is<DataType::Float>() || cast->to.is<DataType::Double>()) return true;
  const auto* custom = cast->to.if_<DataType::Custom>();
  return custom && (gen::iequals(custom->name, "double") || gen::iequals(custom->name, "real"));
}

Result<Expression> sqlite_transform_expr(Expression node) {
  // INSTR takes no start position here.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  switch (node.kind()) {
    case Kind::Div: {
      auto& op = node.as<ast::BinaryOp>();
      if (is_decimal_number(op.right) || sqlite_is_double_cast(op.right) ||
          sqlite_is_double_cast(op.left))
        return node;
      op.left = make_cast(std::move(op.left), real_type());
      return node;
    }
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = lower(std::move(like.left));
      like.right = lower(std::move(like.right));
      node.retag(Kind::Like);
      return node;
    }
    case Kind::IfFunc: {
      auto f = std::move(node).take<ast::IfFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.condition));
      args.push_back(std::move(f.true_value));
      if (f.false_value) args.push_back(std::move(*f.false_value));
      return make_call("IIF", std::move(args));
    }
    case Kind::Nvl: node.retag(Kind::IfNull); return node;
    case Kind::TryCast:
    case Kind::SafeCast:
      // SQLite's casts never fail: a text that is no number becomes 0, not NULL. Its date
      // functions do give NULL, and a cast to text cannot fail.
      if (!cast_never_fails(node.as<ast::Cast>().to))
        return std::unexpected(SqlError::unsupported("TRY_CAST", "sqlite"));
      node.retag(Kind::Cast);
      [[fallthrough]];
    case Kind::Cast: {
      auto& cast = node.as<ast::Cast>();
      // BINARY and VARBINARY would give numeric affinity in SQLite.
      if (cast.to.is<DataType::Binary>() || cast.to.is<DataType::VarBinary>())
        cast.to = DataType::Blob{};
      std::string_view fn = date_function_of(cast.to);
      if (fn.empty() || cast.format) return node;
      std::vector<Expression> args;
      args.push_back(std::move(cast.this_));
      return make_call(fn, std::move(args));
    }
    case Kind::Literal: {
      auto& literal = node.get<Kind::Literal>();
      std::string_view fn = literal.kind == ast::LiteralKind::Date ? "DATE"
                            : literal.kind == ast::LiteralKind::Timestamp ||
                                    literal.kind == ast::LiteralKind::Datetime
                                ? "DATETIME"
                                : "";
      if (fn.empty()) return node;
      std::vector<Expression> args;
      args.push_back(make_string(std::move(literal.text)));
      return make_call(fn, std::move(args));
    }
    case Kind::Extract: {
      auto& extract = node.get<Kind::Extract>();
      std::string_view code = extract_code(extract.field);
      if (code.empty()) return node;
      std::vector<Expression> args;
      args.push_back(make_string(std::string(code)));
      args.push_back(std::move(extract.this_));
      return make_cast(make_call("STRFTIME", std::move(args)), integer_type());
    }
    case Kind::Substring: {
      auto s = std::move(node).take<ast::SubstringFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(s.this_));
      args.push_back(std::move(s.start));
      if (s.length) args.push_back(std::move(*s.length));
      return make_call("SUBSTR", std::move(args));
    }
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case Kind::Subquery: return move_column_aliases_inside(std::move(node));
    case Kind::JSONObjectAgg:
      if (ast::OptExpr out = json_objectagg_as_call(node, "JSON_GROUP_OBJECT"))
        return std::move(*out);
      return node;
    case Kind::Random:
    case Kind::Rand: return make_call("RANDOM", std::vector<Expression>{});
    case Kind::Function: return rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction: return rewrite_aggregate(std::move(node));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
