// Calls of other dialects that DuckDB has under another name or shape: typed nodes the parser
// builds (OVERLAY, ARRAY_CONCAT_AGG, ELEMENT_AT, JSON_QUERY ...) and the plain calls SHA2,
// MAP(key, value) and DATEDIFF(end, start). Each form keeps the call's meaning for NULLs and edge
// values; a form DuckDB has no counterpart of is refused.
#include <string>
#include <utility>
#include <vector>

#include "rewrites/common/shared_rewrites.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "rewrites/duckdb/duckdb_transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;
using ast::OptExpr;

std::unexpected<SqlError> refuse(std::string what) {
  return std::unexpected(SqlError::unsupported(std::move(what), "duckdb"));
}

Expression is_not_null(Expression e) {
  return Expression::make<Kind::IsNull>(ast::IsNull{.this_ = std::move(e), .not_ = true});
}

Expression concat(Expression a, Expression b) {
  return Expression::make<Kind::DPipe>(
      ast::DPipe{.this_ = std::move(a), .expression = std::move(b)});
}

// ARRAY_AGG(value) with the aggregate's DISTINCT, FILTER and ORDER BY.
Expression array_agg(Expression value, bool distinct, OptExpr filter,
                     std::vector<ast::Ordered> order_by) {
  return Expression::make<Kind::ArrayAgg>(ast::AggFunc{.this_ = std::move(value),
                                                       .distinct = distinct,
                                                       .filter = std::move(filter),
                                                       .order_by = std::move(order_by)});
}

// The same over the rows where the value is not NULL (DuckDB's list aggregate keeps NULLs).
Expression list_of_values(Expression value, bool distinct, OptExpr filter,
                          std::vector<ast::Ordered> order_by) {
  Expression present = is_not_null(value.clone());
  if (filter) present = make_binary(Kind::And, make_paren(std::move(*filter)), std::move(present));
  return array_agg(std::move(value), distinct, std::move(present), std::move(order_by));
}

// ARRAY_CONCAT_AGG(a): the lists of the group joined; NULL lists are skipped, and a group with
// none but NULL lists gives NULL. The lambda reads its parameters alone.
Result<Expression> array_concat_agg(ast::AggFunc agg) {
  if (agg.limit || agg.having_max) return refuse("ARRAY_CONCAT_AGG with LIMIT or HAVING");
  Expression lists = list_of_values(std::move(agg.this_), agg.distinct, std::move(agg.filter),
                                    std::move(agg.order_by));
  Expression joined = make_call("LIST_CONCAT", make_identifier("x"), make_identifier("y"));
  Expression lambda = Expression::make<Kind::Lambda>(
      ast::LambdaExpr{.parameters = {ast::Identifier::new_("x"), ast::Identifier::new_("y")},
                      .body = std::move(joined)});
  return make_call("LIST_REDUCE", std::move(lists), std::move(lambda));
}

// OVERLAY(s PLACING r FROM p [FOR n]) is SUBSTRING(s, 1, p - 1) || r || SUBSTRING(s, p + n);
// n defaults to the length of r. A NULL operand gives NULL, as || does.
Expression overlay(ast::OverlayFunc f) {
  Expression length = f.length ? std::move(*f.length) : make_call("LENGTH", f.replacement.clone());
  Expression from = paren_if_arithmetic(std::move(f.from));
  Expression head = make_call(
      "SUBSTRING",
      {f.this_.clone(), make_number("1"), make_binary(Kind::Sub, from.clone(), make_number("1"))});
  Expression rest = make_binary(Kind::Add, std::move(from), paren_if_arithmetic(std::move(length)));
  Expression tail = make_call("SUBSTRING", std::move(f.this_), std::move(rest));
  return concat(concat(std::move(head), std::move(f.replacement)), std::move(tail));
}

// The text of a word argument: a string, an identifier or a column without table.
std::string word_text(const Expression& e) {
  if (const std::string* text = string_literal_text(e)) return *text;
  if (const auto* id = e.try_get<Kind::Identifier>()) return id->name;
  if (const auto* column = e.try_get<Kind::Column>(); column && !column->table)
    return column->name.name;
  if (const auto* var = e.try_get<Kind::Var>()) return var->this_;
  return {};
}

// NORMALIZE(s [, NFC]): DuckDB normalises to NFC only.
Result<Expression> normalize(ast::Normalize n) {
  if (n.is_casefold || (n.form && upper_name(word_text(*n.form)) != "NFC"))
    return refuse("NORMALIZE to another form than NFC");
  return make_call("NFC_NORMALIZE", std::move(n.this_));
}

// Spark's EXPLODE_OUTER: a NULL or empty list gives one row holding NULL.
Expression explode_outer(Expression list) {
  std::vector<Expression> only_null;
  only_null.push_back(Expression::make<Kind::Null>({}));
  Expression rows = Expression::make<Kind::Coalesce>(ast::VarArgFunc{});
  auto& alternatives = rows.get<Kind::Coalesce>().expressions;
  alternatives.push_back(
      make_call("NULLIF", std::move(list), Expression::make<Kind::Array>(ast::Array{})));
  alternatives.push_back(
      Expression::make<Kind::Array>(ast::Array{.expressions = std::move(only_null)}));
  return Expression::make<Kind::Unnest>(ast::UnnestFunc{.this_ = std::move(rows)});
}

// LIST_FILTER(list, x -> x IS NOT NULL): the lambda reads its parameter alone.
Expression without_nulls(Expression list) {
  Expression lambda = Expression::make<Kind::Lambda>(ast::LambdaExpr{
      .parameters = {ast::Identifier::new_("x")}, .body = is_not_null(make_identifier("x"))});
  return make_call("LIST_FILTER", std::move(list), std::move(lambda));
}

// JSON_QUERY(j, path) yields what the path finds, scalars included: the JSON arrow. Its wrapper,
// quote and error clauses have no counterpart there.
Result<Expression> json_query(ast::JsonExtractFunc j) {
  if (j.wrapper_option || j.quotes_option || j.on_scalar_string || j.on_error || j.returning)
    return refuse("JSON_QUERY with WRAPPER, QUOTES, ON ERROR or RETURNING");
  if (const std::string* text = string_literal_text(j.path))
    j.path = make_string(json_path_bracket_keys_to_dots(*text));
  j.arrow_syntax = true;
  return Expression::make<Kind::JsonExtract>(std::move(j));
}

// JSON_ARRAYAGG(x [ORDER BY ...] [ABSENT ON NULL]): JSON_GROUP_ARRAY(x), which keeps NULLs; it is
// a macro, so an order or ABSENT ON NULL makes it TO_JSON of the ordered list without NULLs.
Result<Expression> json_arrayagg(ast::JSONArrayAgg agg) {
  if (agg.return_type || agg.strict) return refuse("JSON_ARRAYAGG with RETURNING or STRICT");
  std::vector<ast::Ordered> order_by;
  if (agg.order) {
    auto* order = agg.order->try_get<Kind::OrderBy>();
    if (!order) return refuse("JSON_ARRAYAGG with this ORDER BY");
    order_by = std::move(order->expressions);
  }
  const bool absent =
      agg.null_handling && upper_name(word_text(*agg.null_handling)).starts_with("ABSENT");
  if (!absent && order_by.empty()) return make_call("JSON_GROUP_ARRAY", std::move(agg.this_));
  OptExpr filter;
  if (absent) filter = is_not_null(agg.this_.clone());
  return make_call("TO_JSON",
                   array_agg(std::move(agg.this_), false, std::move(filter), std::move(order_by)));
}

// TO_NUMBER(x [, precision [, scale]]) and its TRY_ forms as casts: to DOUBLE, or to the DECIMAL
// of the precision and scale; a format has no counterpart.
Result<Expression> to_number(ast::ToNumber n) {
  // TO_NUMBER(x, precision [, scale]): a number in the format's place is the precision.
  if (n.format && whole_number_literal(*n.format) && !n.scale) {
    n.scale = std::move(n.precision);
    n.precision = std::move(n.format);
    n.format.reset();
  }
  if (n.format || n.nlsparam) return refuse("TO_NUMBER with a format");
  DataType type(DataType::Double{});
  if (n.precision) {
    std::optional<long long> precision = whole_number_literal(*n.precision);
    std::optional<long long> scale =
        n.scale ? whole_number_literal(*n.scale) : std::optional<long long>(0);
    if (!precision || !scale || *precision < 1 || *precision > 38 || *scale < 0 ||
        *scale > *precision)
      return refuse("TO_NUMBER with a precision or scale other than constants DuckDB takes");
    type = DataType::Decimal{.precision = static_cast<std::uint32_t>(*precision),
                             .scale = static_cast<std::uint32_t>(*scale)};
  } else if (n.scale)
    return refuse("TO_NUMBER with a scale and no precision");
  if (n.safe) return duckdb_try_cast(std::move(n.this_), std::move(type));
  return duckdb_cast(std::move(n.this_), std::move(type));
}

// CHAR(n, ... [USING charset]): the bytes of each code, read in the character set. A code below
// 128 (256 in latin1) is that one character; a larger or unknown code has no counterpart.
Result<Expression> char_codes(ast::CharFunc f) {
  const std::string charset = upper_name(f.charset.value_or("utf8mb4"));
  const long long limit = charset == "LATIN1" ? 256 : 128;
  OptExpr out;
  for (Expression& arg : f.args) {
    std::optional<long long> code = whole_number_literal(arg);
    if (!code || *code < 0 || *code >= limit)
      return refuse("CHAR of a code that is not a constant single-byte character");
    Expression character = make_call("CHR", std::move(arg));
    out = out ? concat(std::move(*out), std::move(character)) : std::move(character);
  }
  if (!out) return refuse("CHAR without codes");
  return std::move(*out);
}

// DATEDIFF(end, start) without a unit counts the days between the two dates.
Expression day_difference(Expression end, Expression start) {
  const DataType date(DataType::Date{});
  return make_call("DATE_DIFF", {make_string("DAY"), duckdb_cast(std::move(start), date),
                                 duckdb_cast(std::move(end), date)});
}

Result<OptExpr> day_difference_call(std::string_view, ast::Function& call) {
  return day_difference(std::move(call.args[0]), std::move(call.args[1]));
}

// SHA2(x, bits) as the hex digest SHA256 (0 means 256); DuckDB has no other length.
Result<Expression> sha2(Expression value, std::optional<long long> bits) {
  if (bits == 0) bits = 256;
  if (bits != 256) return refuse("SHA2 of another length than 256");
  return make_call("SHA256", std::move(value));
}

Result<OptExpr> sha2_call(std::string_view, ast::Function& call) {
  auto& a = call.args;
  return sha2(std::move(a[0]), a.size() == 1 ? 256 : whole_number_literal(a[1]));
}

// MAP(k1, v1, ...) of one entry per pair: DuckDB's MAP {k1: v1, ...}. DuckDB's own MAP(keys,
// values) of two lists is read as the map from arrays, never as this call.
Result<OptExpr> map_of_pairs(std::string_view, ast::Function& call) {
  auto& a = call.args;
  if (a.size() % 2 != 0) return OptExpr{};
  ast::MapConstructor map{.curly_brace_syntax = true, .with_map_keyword = true};
  for (std::size_t i = 0; i < a.size(); i += 2) {
    map.keys.push_back(std::move(a[i]));
    map.values.push_back(std::move(a[i + 1]));
  }
  return Expression::make<Kind::MapFunc>(std::move(map));
}

constexpr CallRow kRules[] = {
    {"DATEDIFF", 2, 2, {}, {}, day_difference_call},
    {"SHA2", 1, 2, {}, {}, sha2_call},
    {"MAP", 2, kAnyCount, {}, {}, map_of_pairs},
};

}  // namespace

std::span<const CallRow> duckdb_foreign_call_rules() { return kRules; }

Result<Expression> duckdb_collect(bool distinct, ast::AggregateFunction agg) {
  return list_of_values(std::move(agg.args[0]), distinct, std::move(agg.filter),
                        std::move(agg.order_by));
}

Result<OptExpr> duckdb_foreign_typed_call(Expression& node) {
  switch (node.kind()) {
    case Kind::ArrayConcatAgg: return array_concat_agg(std::move(node).take<ast::AggFunc>());
    // IGNORE NULLS, which DuckDB's ARRAY_AGG does not take, as a filter.
    case Kind::ArrayAgg: {
      if (node.get<Kind::ArrayAgg>().ignore_nulls != true) return OptExpr{};
      auto agg = std::move(node).take<ast::AggFunc>();
      return list_of_values(std::move(agg.this_), agg.distinct, std::move(agg.filter),
                            std::move(agg.order_by));
    }
    case Kind::Overlay: return overlay(std::move(node).take<ast::OverlayFunc>());
    case Kind::Normalize: return normalize(std::move(node).take<ast::Normalize>());
    case Kind::ArrayPrepend: {
      // LIST_PREPEND takes the element first.
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("LIST_PREPEND", std::move(f.expression), std::move(f.this_));
    }
    case Kind::ArrayCompact: return without_nulls(std::move(node).take<ast::UnaryFunc>().this_);
    case Kind::ElementAt: {
      // A list's element from 1 (negative from the end) or a map's value: a subscript, NULL
      // outside the list.
      auto f = std::move(node).take<ast::BinaryFunc>();
      return Expression::make<Kind::Subscript>(
          ast::Subscript{.this_ = std::move(f.this_), .index = std::move(f.expression)});
    }
    case Kind::ExplodeOuter: return explode_outer(std::move(node).take<ast::UnaryFunc>().this_);
    case Kind::MapContainsKey: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return make_call("MAP_CONTAINS", std::move(f.this_), std::move(f.expression));
    }
    case Kind::JsonQuery: return json_query(std::move(node).take<ast::JsonExtractFunc>());
    case Kind::JSONArrayAgg: return json_arrayagg(std::move(node).take<ast::JSONArrayAgg>());
    case Kind::ToNumber: return to_number(std::move(node).take<ast::ToNumber>());
    case Kind::CharFunc: return char_codes(std::move(node).take<ast::CharFunc>());
    case Kind::DateDiff:
      if (node.get<Kind::DateDiff>().unit) return OptExpr{};
      {
        auto f = std::move(node).take<ast::DateDiffFunc>();
        return day_difference(std::move(f.this_), std::move(f.expression));
      }
    case Kind::SHA2: {
      auto f = std::move(node).take<ast::SHA2>();
      return sha2(std::move(f.this_), f.length.value_or(256));
    }
    default: return OptExpr{};
  }
}

}  // namespace tessoran::rewrites
