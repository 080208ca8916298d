// Databricks node transform and call rewrites: string aggregation as ARRAY_JOIN over
// COLLECT_LIST, DATE_SUB as DATE_ADD of the negated amount, unit-first date functions, and the
// calls Databricks names or shapes otherwise.
#include "rewrites/databricks/databricks_transform.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "parser/try.h"
#include "rewrites/common/call_table.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/spark/spark_transform.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace databricks_transform {
constexpr std::size_t N = kAnyCount;

// Renames, arguments kept (STRPOS reordered).
constexpr CallRow kCalls[] = {
    {"SUBSTR", 0, N, "SUBSTRING"},       {"ROW", 0, N, "STRUCT"},
    {"ARRAY_AGG", 1, N, "COLLECT_LIST"}, {"GENERATE_SERIES", 1, N, "SEQUENCE"},
    {"REGEXP", 2, 2, "RLIKE"},           {"POSITION", 2, 2, "LOCATE"},
    {"CARDINALITY", 1, 1, "SIZE"},       {"ARRAY_LENGTH", 1, 1, "SIZE"},
    {"STRPOS", 2, 2, "LOCATE", "21"},    {"UNNEST", 1, 1, "EXPLODE"},
};

bool is_string_aggregate(std::string_view upper) {
  return upper == "LISTAGG" || upper == "STRING_AGG" || upper == "GROUP_CONCAT";
}

bool is_number(const Expression& e) {
  const auto* literal = e.try_get<Kind::Literal>();
  return literal && literal->kind == ast::LiteralKind::Number;
}

// DATE_SUB(d, n) as DATE_ADD(d, -n); a string amount holding an integer becomes that number.
Expression date_sub(Expression node) {
  auto f = std::move(node).take<ast::DateAddFunc>();
  Expression amount = std::move(f.interval);
  if (const std::string* text = string_literal_text(amount)) {
    std::int64_t value = 0;
    std::string_view digits = *text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    if (!digits.empty() && ec == std::errc{} && ptr == end) amount = make_number(*text);
  }
  return make_call("DATE_ADD", std::move(f.this_),
                   Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = std::move(amount)}));
}

Expression call3(std::string_view name, Expression a, Expression b, Expression c) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  args.push_back(std::move(c));
  return make_call(name, std::move(args));
}

// UNIFORM(min, max, generator): a random generator gives its seed, or nothing.
Expression uniform(std::vector<Expression> a) {
  Expression generator = std::move(a[2]);
  std::vector<Expression> args;
  args.push_back(std::move(a[0]));
  args.push_back(std::move(a[1]));
  if (auto* call = generator.try_get<Kind::Function>();
      call && upper_name(call->name) == "RANDOM") {
    if (call->args.size() == 1) args.push_back(std::move(call->args[0]));
  } else if (auto* rand = generator.try_get<Kind::Rand>()) {
    if (rand->seed) args.push_back(std::move(*rand->seed));
  } else {
    args.push_back(std::move(generator));
  }
  return make_call("UNIFORM", std::move(args));
}

// GET_JSON_OBJECT(value, '$.a.b') as the path operator value:a.b; the operator's path is written
// as text, so a path computed at run time, the root path or a quoted key stays in the call.
ast::OptExpr json_extract(ast::Function& call) {
  const std::string* text = string_literal_text(call.args[1]);
  if (!text) return std::nullopt;
  std::string_view p = *text;
  if (p.starts_with("$."))
    p.remove_prefix(2);
  else if (p.starts_with("$"))
    p.remove_prefix(1);
  if (p.empty()) return std::nullopt;  // the whole document: the operator needs a key
  // Keys the operator writes bare: words, dots and positions; a quoted key stays in the call.
  const bool plain = std::all_of(p.begin(), p.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '[' ||
           c == ']';
  });
  if (!plain) return std::nullopt;
  return Expression::make<Kind::JSONExtract>(ast::JSONExtract{
      .this_ = std::move(call.args[0]),
      .expression = make_string(std::string(p)),
      .variant_extract = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true})});
}

using Out = Result<ast::OptExpr>;

// CONTAINS(LOWER(a), LOWER(b)) is a case-blind text search, kept; anything else an array's.
Out contains(std::string_view, ast::Function& c) {
  auto& a = c.args;
  if (a[0].kind() == Kind::Lower && a[1].kind() == Kind::Lower)
    return Expression::make<Kind::Function>(std::move(c));
  return make_call("ARRAY_CONTAINS", std::move(a[0]), std::move(a[1]));
}
// DATE_ADD(d, n) adds days: a column amount takes the unit-first form.
Out date_add_days(std::string_view, ast::Function& c) {
  auto& a = c.args;
  // An interval amount (MySQL's DATE_ADD(d, INTERVAL 1 DAY)) is added to the date.
  if (a[1].kind() == Kind::Interval)
    return make_binary(Kind::Add, std::move(a[0]), std::move(a[1]));
  if (a[1].kind() == Kind::Neg || is_number(a[1])) return make_call("DATE_ADD", std::move(a));
  return call3("DATEADD", make_identifier("DAY"), std::move(a[1]), std::move(a[0]));
}
Out datediff_days(std::string_view, ast::Function& c) {
  return call3("DATEDIFF", make_identifier("DAY"), std::move(c.args[1]), std::move(c.args[0]));
}
// The unit-first forms with the unit upper-cased; DATE_DIFF is named DATEDIFF.
Out unit_first(std::string_view name, ast::Function& c) {
  return make_call(name == "DATE_DIFF" ? "DATEDIFF" : name,
                   uppercase_unit_argument(std::move(c.args)));
}
Out from_utc_timestamp(std::string_view, ast::Function& c) {
  auto& a = c.args;
  const auto* cast = a[0].try_get<Kind::Cast>();
  if (!cast || !cast->to.is<DataType::Timestamp>())
    a[0] = make_cast(std::move(a[0]), DataType(DataType::Timestamp{}));
  return make_call("FROM_UTC_TIMESTAMP", std::move(a));
}
Out uniform_call(std::string_view, ast::Function& c) { return uniform(std::move(c.args)); }
Out get_json_object(std::string_view, ast::Function& c) { return json_extract(c); }

constexpr CallRow kRules[] = {
    {"LISTAGG", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"STRING_AGG", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"GROUP_CONCAT", 1, N, {}, {}, spark_rule_joined_collect_list},
    {"CONTAINS", 2, 2, {}, {}, contains},
    {"RANDOM", 0, N, {}, {}, spark_rule_rand},
    {"NOW", 0, N, {}, {}, spark_rule_current_timestamp},
    {"GETDATE", 0, N, {}, {}, spark_rule_current_timestamp},
    {"CURDATE", 0, N, {}, {}, spark_rule_current_date},
    {"CURRENT_DATE", 0, 0, {}, {}, spark_rule_current_date},
    {"LEN", 1, 1, {}, {}, spark_rule_length},
    {"DATE_ADD", 2, 2, {}, {}, date_add_days},
    {"DATEDIFF", 2, 2, {}, {}, datediff_days},
    {"DATEADD", 0, N, {}, {}, unit_first},
    {"DATE_ADD", 0, N, {}, {}, unit_first},
    {"DATE_DIFF", 0, N, {}, {}, unit_first},
    {"DATEDIFF", 0, N, {}, {}, unit_first},
    {"FROM_UTC_TIMESTAMP", 2, N, {}, {}, from_utc_timestamp},
    {"UNIFORM", 3, 3, {}, {}, uniform_call},
    {"GET_JSON_OBJECT", 2, 2, {}, {}, get_json_object},
    {"UNNEST", 2, N, {}, {}, spark_zipped_unnest},
};

// The cases of the rule switch in `databricks_transform_expr`.
constexpr Kind kSwitchKindList[] = {Kind::Function,    Kind::AggregateFunction, Kind::GroupConcat,
                                    Kind::StringAgg,   Kind::ListAgg,           Kind::ArrayAgg,
                                    Kind::JsonExtract, Kind::JsonExtractScalar, Kind::Concat,
                                    Kind::SafeCast,    Kind::DateSub,           Kind::Random,
                                    Kind::Unnest};

}  // namespace databricks_transform

// Every rule below is asked by the kind of its node: the shared rules asked first, the typed
// calls of the family and the switch.
constexpr KindSet kDatabricksRewrittenKinds =
    any_of_kinds(kWithinGroupKinds, kDateFormattingCallKinds, kNullReplacementKinds,
                 kSparkFamilyTypedCallKinds, kind_set(databricks_transform::kSwitchKindList));

Result<Expression> databricks_rewrite_function(ast::Function call) {
  static const CallTable& table =
      *new CallTable({databricks_transform::kRules, databricks_transform::kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

Result<Expression> databricks_transform_expr(Expression node) {
  if (ast::OptExpr inner = string_aggregation_within_group(node))
    return databricks_transform_expr(std::move(*inner));
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kJavaPattern}))
    return std::move(*out);
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  if (ast::OptExpr typed = spark_family_typed_call(node)) return std::move(*typed);
  switch (node.kind()) {
    case Kind::Function: {
      TESSORAN_TRY(ast::OptExpr partial,
                   spark_family_partial_call(node.get<Kind::Function>(), DialectType::Databricks));
      if (partial) return std::move(*partial);
      return databricks_rewrite_function(std::move(node).take<ast::Function>());
    }
    case Kind::AggregateFunction: {
      auto& agg = node.get<Kind::AggregateFunction>();
      if (agg.args.empty()) return node;
      const std::string name = upper_name(agg.name);
      if (databricks_transform::is_string_aggregate(name))
        return spark_joined_collect_list(name, std::move(agg.args));
      if (name == "ARRAY_AGG") return make_call("COLLECT_LIST", std::move(agg.args));
      if (name == "APPROX_DISTINCT") {
        agg.name = "APPROX_COUNT_DISTINCT";
        agg.order_by.clear();
        agg.limit.reset();
        agg.ignore_nulls.reset();
      }
      return node;
    }
    case Kind::GroupConcat:
    case Kind::StringAgg:
    case Kind::ListAgg:
      return spark_joined_string_aggregation(std::move(node), DialectType::Databricks);
    case Kind::ArrayAgg: return spark_array_aggregation(std::move(node), DialectType::Databricks);
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: return spark_json_extract_call(std::move(node));
    case Kind::Concat: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("CONCAT", std::move(op.left), std::move(op.right));
    }
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    case Kind::DateSub: return databricks_transform::date_sub(std::move(node));
    case Kind::Random: return Expression::make<Kind::Rand>({});
    case Kind::Unnest: return spark_unnest_node(std::move(node));
    default: return node;
  }
}

}  // namespace tessoran::rewrites
