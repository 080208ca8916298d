// The DuckDB node transform: JSON arrows and paths, the date calls of other dialects handed to the
// function rewrite, and the type and interval forms DuckDB reads.
#include "rewrites/duckdb/duckdb_transform.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/text_case.h"
#include "parser/try.h"
#include "rewrites/common/convert_styles.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/function_bodies.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/duckdb/duckdb_rules.h"
#include "tessoran/transform.h"

namespace tessoran::rewrites {
namespace {

using ast::DataType;
using ast::Expression;
using ast::Kind;

// Typed nodes DuckDB writes as calls of their operands.
struct NodeAsCall {
  Kind kind;
  std::string_view name;
};
constexpr NodeAsCall kNodeCalls[] = {
    {Kind::UnixMillis, "EPOCH_MS"},
    {Kind::UnixMicros, "EPOCH_US"},
    {Kind::TimeStrToUnix, "EPOCH"},
    {Kind::TimeToUnix, "EPOCH"},
    {Kind::IsNan, "ISNAN"},
    {Kind::IsInf, "ISINF"},
    {Kind::DayOfWeek, "DAYOFWEEK"},
    {Kind::DayOfWeekIso, "ISODOW"},
    {Kind::DayOfMonth, "DAYOFMONTH"},
    {Kind::DayOfYear, "DAYOFYEAR"},
    {Kind::WeekOfYear, "WEEKOFYEAR"},
    {Kind::SHA, "SHA1"},
    {Kind::Cardinality, "ARRAY_LENGTH"},
    {Kind::ArrayAppend, "LIST_APPEND"},
    {Kind::ArraySize, "ARRAY_LENGTH"},
    {Kind::VarPop, "VAR_POP"},
    {Kind::VarSamp, "VARIANCE"},
    {Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"},
};

constexpr auto kNodeCallNames = names_by_kind(kNodeCalls);

// The call for a typed node of the table, or null.
ast::OptExpr node_as_call(Expression& node) {
  const std::string_view name = kNodeCallNames[static_cast<std::size_t>(node.kind())];
  if (name.empty()) return std::nullopt;
  if (auto* unary = node.try_as<ast::UnaryFunc>()) return make_call(name, std::move(unary->this_));
  if (auto* binary = node.try_as<ast::BinaryFunc>())
    return make_call(name, std::move(binary->this_), std::move(binary->expression));
  if (auto* aggregate = node.try_as<ast::AggFunc>())
    return make_call(name, std::move(aggregate->this_));
  return std::nullopt;
}

// A windowed CASE WHEN ISNAN(x) ... ELSE CORR(...) END: the window moves into the ISNAN test
// too, so both branches see the same frame. A test already over a window (the rule's own
// output, read back) keeps it.
void duckdb_window_isnan_branches(std::vector<std::pair<Expression, Expression>>& whens,
                                  const ast::Over& over) {
  for (auto& [condition, result] : whens) {
    auto* call = condition.try_get<Kind::Function>();
    if (!call || call->args.size() != 1 || upper_name(call->name) != "ISNAN" ||
        call->args[0].is(Kind::WindowFunction))
      continue;
    Expression windowed = Expression::make<Kind::WindowFunction>(
        ast::WindowFunction{.this_ = std::move(call->args[0]), .over = over});
    condition = make_call("ISNAN", std::move(windowed));
  }
}

bool is_corr_case(const Expression& e) {
  const auto* c = e.try_get<Kind::Case>();
  if (!c || c->whens.size() != 1 || !c->else_) return false;
  const auto* agg = c->else_->try_get<Kind::AggregateFunction>();
  return agg && upper_name(agg->name) == "CORR";
}

Expression as_call(std::string_view name, Expression node) {
  auto f = std::move(node).take<ast::BinaryFunc>();
  return make_call(name, std::move(f.this_), std::move(f.expression));
}

// The column names of a "TABLE (a INT, b DECIMAL(10, 2))" text, in order; empty when the text
// has no such list.
std::vector<std::string> table_column_names(std::string_view text) {
  std::vector<std::string> names;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos || !text.ends_with(')')) return names;
  int depth = 0;
  bool at_name = true;
  std::string name;
  for (std::size_t i = open + 1; i + 1 < text.size(); ++i) {
    const char c = text[i];
    if (at_name && name.empty() && c == ' ') continue;
    if (at_name && c == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string_view::npos) return {};
      name.assign(text.substr(i + 1, close - i - 1));
      i = close;
      at_name = false;
      continue;
    }
    if (at_name && c != ' ') {
      name += c;
      continue;
    }
    if (at_name) at_name = false;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      names.push_back(std::move(name));
      name.clear();
      at_name = true;
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

// The outputs of the query's first SELECT named `names` (a set operation takes its names from
// there), when there is one name for each output and no star.
void name_outputs(Expression& query, const std::vector<std::string>& names) {
  Expression* first = &query;
  for (;;) {
    if (auto* u = first->try_get<Kind::Union>())
      first = &u->left;
    else if (auto* i = first->try_get<Kind::Intersect>())
      first = &i->left;
    else if (auto* e = first->try_get<Kind::Except>())
      first = &e->left;
    else
      break;
  }
  auto* select = first->try_get<Kind::Select>();
  if (!select || select->expressions.size() != names.size()) return;
  for (const Expression& item : select->expressions)
    if (item.kind() == Kind::Star) return;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Expression& item = select->expressions[i];
    if (auto* alias = item.try_get<Kind::Alias>()) {
      alias->alias = ast::Identifier::new_(names[i]);
      continue;
    }
    Expression value = std::move(item);
    item = Expression::make<Kind::Alias>(
        ast::Alias{.this_ = std::move(value), .alias = ast::Identifier::new_(names[i])});
  }
}

// DuckDB's SQL functions (macros) take untyped parameters and declare no return type, no
// language and no TABLE FUNCTION: a table macro is marked by AS TABLE before its query, a scalar
// one holds an expression. A SQL body written as text becomes the statement it holds (a text
// would be the macro's constant value).
Result<Expression> duckdb_macro(Expression node) {
  auto& f = node.get<Kind::CreateFunction>();
  for (ast::FunctionParameter& p : f.parameters) {
    p.data_type = DataType::Custom{};
    p.mode.reset();
  }
  const auto* returned = f.return_type ? f.return_type->if_<DataType::Custom>() : nullptr;
  const bool returns_table =
      f.is_table_function || f.returns_table_body || (returned && returned->name == "TABLE");
  const std::vector<std::string> columns =
      f.returns_table_body ? table_column_names(*f.returns_table_body) : std::vector<std::string>{};
  f.return_type.reset();
  f.returns_table_body.reset();
  f.is_table_function = false;
  if (returns_table) f.returns_table_body.emplace();
  if (!f.body || !is_sql_function(f)) return node;
  f.language.reset();
  using Body = ast::FunctionBody;
  if (auto statements = text_body_statements(*f.body); statements && statements->size() == 1) {
    TESSORAN_TRY(Expression statement,
                 transform_recursive(std::move(statements->front()), duckdb_transform_expr));
    f.body = Body::Expression{std::move(statement)};
  }
  auto* held = f.body->if_<Body::Expression>();
  if (!held || !is_query(held->value)) return node;
  Expression query = std::move(held->value);
  if (returns_table) {
    // A macro's table has the query's column names, not the declared ones.
    name_outputs(query, columns);
    f.body = Body::Return{std::move(query)};
  } else
    f.body = Body::Expression{
        Expression::make<Kind::Subquery>(ast::Subquery{.this_ = std::move(query)})};
  return node;
}

// X'0A1B' as UNHEX('0A1B'), and a byte string as UNHEX of its bytes: written in hexadecimal, no
// byte (a quote, a backslash, a control character) can change how the text reads.
ast::OptExpr binary_literal(const ast::Literal& literal) {
  if (literal.kind == ast::LiteralKind::HexString)
    return make_call("UNHEX", make_string(literal.text));
  if (literal.kind != ast::LiteralKind::ByteString) return std::nullopt;
  return make_call("UNHEX", make_string(byte_string_hex(literal.text)));
}

// TABLE(RANGE(n)) is RANGE(n); TABLE(GENERATOR(ROWCOUNT => n)) is RANGE(n), the last ROWCOUNT
// counting.
ast::OptExpr table_argument(ast::TableArgument& t) {
  if (upper_name(t.prefix) != "TABLE") return std::nullopt;
  auto* call = t.this_.try_get<Kind::Function>();
  if (!call) return std::nullopt;
  const std::string name = upper_name(call->name);
  if (name == "RANGE") return std::move(t.this_);
  if (name != "GENERATOR") return std::nullopt;
  ast::OptExpr count = duckdb_generator_rowcount(*call);
  if (!count) return std::nullopt;
  return make_call("RANGE", std::move(*count));
}

// FROM t, UNNEST(t.a) AS u: every UNNEST after the first FROM item joins ON TRUE, ahead of the
// written joins, so that it may read the columns of the items before it.
bool is_unnest_item(const Expression& item) {
  const auto* alias = item.try_get<Kind::Alias>();
  return item.is(Kind::Unnest) || (alias && alias->this_.is(Kind::Unnest));
}

void unnest_items_as_joins(ast::Select& select) {
  if (!select.from || select.from->expressions.size() < 2) return;
  auto& items = select.from->expressions;
  if (std::none_of(items.begin() + 1, items.end(), is_unnest_item)) return;
  std::vector<ast::Join> joins;
  std::vector<Expression> kept;
  kept.push_back(std::move(items[0]));
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (is_unnest_item(items[i]))
      joins.push_back(
          ast::Join{.this_ = std::move(items[i]),
                    .on = Expression::make<Kind::Boolean>(ast::BooleanLiteral{.value = true}),
                    .kind = ast::JoinKind::Inner});
    else
      kept.push_back(std::move(items[i]));
  }
  items = std::move(kept);
  for (ast::Join& j : select.joins) joins.push_back(std::move(j));
  select.joins = std::move(joins);
}

// The cases of the rule switch in `duckdb_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Operators whose operands may be arrow extractions, and DuckDB's spellings of others.
    Kind::And, Kind::Or, Kind::Add, Kind::Sub, Kind::Mul, Kind::Div, Kind::Mod, Kind::Concat,
    Kind::Eq, Kind::Neq, Kind::Lt, Kind::Lte, Kind::Gt, Kind::Gte, Kind::Not, Kind::In,
    Kind::BitwiseXor, Kind::ArrayContainedBy, Kind::RegexpLike, Kind::EuclideanDistance,
    Kind::RegexpILike,
    // Calls, literals, casts, types and clauses.
    Kind::IfFunc, Kind::Literal, Kind::JSONExtract, Kind::TableArgument, Kind::Select,
    Kind::WithinGroup, Kind::ListAgg, Kind::SafeCast, Kind::Cast, Kind::Explode,
    Kind::ArrayUniqueAgg, Kind::JsonExtract, Kind::JsonExtractScalar, Kind::Function,
    Kind::AggregateFunction, Kind::GroupConcat, Kind::AddMonths, Kind::NextDay, Kind::LastDay,
    Kind::Ceil, Kind::Floor, Kind::Decode, Kind::CreateFunction, Kind::JSONObjectAgg,
    Kind::WindowFunction, Kind::Nvl2, Kind::DataType, Kind::Interval};

}  // namespace

// Every rule below is asked by the kind of its node: the shared rules asked first, the typed
// calls of other dialects, the call table and the switch.
constexpr KindSet kDuckDbRewrittenKinds = any_of_kinds(
    kForeignIdiomKinds, kNullReplacementKinds, kStrPositionWithStartKinds,
    kDuckDbForeignTypedCallKinds, kinds_of_rows(kNodeCalls), kind_set(kSwitchKindList));

Result<Expression> duckdb_transform_expr(Expression node) {
  if (auto* call = node.try_get<Kind::Function>()) {
    TESSORAN_TRY(ast::OptExpr convert,
                 convert_with_type_first(*call, "duckdb", StyleNotation::kStrftime));
    if (convert) return std::move(*convert);
  }
  // The shared rules and the typed calls of other dialects are asked by their kinds: most nodes
  // are of none of them.
  if (in_kinds(kForeignIdiomKinds, node)) {
    TESSORAN_TRY(ast::OptExpr idiom, foreign_idiom_in_standard_form(node, {.dialect = "duckdb"}));
    if (idiom) return std::move(*idiom);
  }
  if (in_kinds(kNullReplacementKinds, node))
    if (ast::OptExpr out = null_replacement_as_coalesce(node, kDuckDbNullReplacements))
      return std::move(*out);
  if (in_kinds(kStrPositionWithStartKinds, node))
    if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (in_kinds(kDuckDbForeignTypedCallKinds, node)) {
    TESSORAN_TRY(ast::OptExpr foreign, duckdb_foreign_typed_call(node));
    if (foreign) return std::move(*foreign);
  }
  if (ast::OptExpr call = node_as_call(node)) return std::move(*call);
  switch (node.kind()) {
    case Kind::And:
    case Kind::Or:
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod:
    case Kind::Concat:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Not: return parenthesize_json_arrow_operands(std::move(node));
    case Kind::In: {
      node = parenthesize_json_arrow_operands(std::move(node));
      auto& in = node.get<Kind::In>();
      if (!in.not_) return node;
      in.not_ = false;
      return Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(node)});
    }
    case Kind::BitwiseXor: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_call("XOR", std::move(op.left), std::move(op.right));
    }
    case Kind::ArrayContainedBy: {
      auto op = std::move(node).take<ast::BinaryOp>();
      return make_binary(Kind::ArrayContainsAll, std::move(op.right), std::move(op.left));
    }
    case Kind::RegexpLike: {
      // A match anywhere in the text, like the operators of the other dialects; the flags are
      // DuckDB's options argument.
      auto f = std::move(node).take<ast::RegexpFunc>();
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.pattern));
      if (f.flags) args.push_back(std::move(*f.flags));
      return make_call("REGEXP_MATCHES", std::move(args));
    }
    case Kind::EuclideanDistance: {
      auto d = std::move(node).take<ast::EuclideanDistance>();
      return make_call("LIST_DISTANCE", std::move(d.this_), std::move(d.expression));
    }
    case Kind::RegexpILike: {
      auto f = std::move(node).take<ast::RegexpILike>();
      Expression options = make_string("i");
      if (f.flag) {
        const std::string* text = string_literal_text(*f.flag);
        options = text ? make_string("i" + *text)
                       : Expression::make<Kind::DPipe>(ast::DPipe{
                             .this_ = std::move(options), .expression = std::move(*f.flag)});
      }
      std::vector<Expression> args;
      args.push_back(std::move(f.this_));
      args.push_back(std::move(f.expression));
      args.push_back(std::move(options));
      return make_call("REGEXP_MATCHES", std::move(args));
    }
    case Kind::IfFunc: {
      auto f = std::move(node).take<ast::IfFunc>();
      return make_case(std::move(f.condition), std::move(f.true_value), std::move(f.false_value));
    }
    case Kind::Literal:
      if (ast::OptExpr out = binary_literal(node.get<Kind::Literal>())) return std::move(*out);
      return node;
    case Kind::JSONExtract:
      if (!node.get<Kind::JSONExtract>().variant_extract) return node;
      {
        auto x = std::move(node).take<ast::JSONExtract>();
        return duckdb_json_path_arrow(std::move(x.this_), std::move(x.expression));
      }
    case Kind::TableArgument:
      if (ast::OptExpr out = table_argument(node.get<Kind::TableArgument>()))
        return std::move(*out);
      return node;
    case Kind::Select: unnest_items_as_joins(node.get<Kind::Select>()); return node;
    // ARRAY_AGG(x) WITHIN GROUP (ORDER BY y), which DuckDB does not read with DISTINCT, as
    // ARRAY_AGG(x ORDER BY y).
    case Kind::WithinGroup: {
      if (ast::OptExpr inner = string_aggregation_within_group(node))
        return duckdb_transform_expr(std::move(*inner));
      auto& group = node.get<Kind::WithinGroup>();
      auto* agg = group.this_.try_get<Kind::ArrayAgg>();
      if (!agg || !agg->order_by.empty()) return node;
      agg->order_by = std::move(group.order_by);
      return std::move(group.this_);
    }
    case Kind::ListAgg: {
      if (node.get<Kind::ListAgg>().on_overflow)
        return std::unexpected(SqlError::unsupported("LISTAGG ON OVERFLOW", "duckdb"));
      return listagg_as_string_agg(std::move(node));
    }
    case Kind::SafeCast: return Expression::make<Kind::TryCast>(std::move(node).take<ast::Cast>());
    case Kind::Cast: {
      // DuckDB's DECIMAL without precision is DECIMAL(18, 3); an integer division keeps its own.
      auto& cast = node.get<Kind::Cast>();
      const auto* decimal = cast.to.if_<DataType::Decimal>();
      if (decimal && !decimal->precision && !cast.this_.is(Kind::IntDiv))
        cast.to = DataType::Decimal{.precision = 18, .scale = 3};
      return node;
    }
    case Kind::Explode:
      return Expression::make<Kind::Unnest>(
          ast::UnnestFunc{.this_ = std::move(node).take<ast::UnaryFunc>().this_});
    case Kind::ArrayUniqueAgg: {
      // The distinct values: a LIST without DISTINCT would keep repeats.
      Expression list = make_call("LIST", std::move(node).take<ast::AggFunc>().this_);
      list.get<Kind::Function>().distinct = true;
      return list;
    }
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      auto& j = node.as<ast::JsonExtractFunc>();
      j.arrow_syntax = true;
      if (auto* literal = j.path.try_get<Kind::Literal>();
          literal && literal->kind == ast::LiteralKind::String)
        literal->text = json_path_bracket_keys_to_dots(literal->text);
      return node;
    }
    case Kind::Function: return duckdb_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction:
      return duckdb_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::GroupConcat:
      return group_concat_as_string_agg(std::move(node).take<ast::GroupConcatFunc>(), false);
    // The calls go back to the walk, which shows them to the function rules once their operands
    // are rewritten.
    case Kind::AddMonths: return as_call("ADD_MONTHS", std::move(node));
    case Kind::NextDay: return as_call("NEXT_DAY", std::move(node));
    case Kind::LastDay:
      if (ast::OptExpr out = duckdb_last_day_node(node.get<Kind::LastDay>()))
        return std::move(*out);
      return node;
    case Kind::Ceil:
    case Kind::Floor: {
      // CEIL(x, digits) and FLOOR(x, digits); the one-argument forms are DuckDB's own.
      const bool ceil = node.is(Kind::Ceil);
      ast::OptExpr& digits = ceil ? node.get<Kind::Ceil>().decimals : node.get<Kind::Floor>().scale;
      if (!digits) return node;
      Expression value =
          std::move(ceil ? node.get<Kind::Ceil>().this_ : node.get<Kind::Floor>().this_);
      ast::Function call = ast::new_function(ceil ? "CEIL" : "FLOOR", {});
      call.args.push_back(std::move(value));
      call.args.push_back(std::move(*digits));
      return duckdb_rewrite_function(std::move(call));
    }
    case Kind::Decode: {
      auto d = std::move(node).take<ast::DecodeFunc>();
      ast::Function call = ast::new_function("DECODE", {});
      call.args.push_back(std::move(d.this_));
      for (auto& [search, result] : d.search_results) {
        call.args.push_back(std::move(search));
        call.args.push_back(std::move(result));
      }
      if (d.default_) call.args.push_back(std::move(*d.default_));
      return duckdb_rewrite_function(std::move(call));
    }
    case Kind::CreateFunction: return duckdb_macro(std::move(node));
    case Kind::JSONObjectAgg:
      if (ast::OptExpr out = json_objectagg_as_call(node, "JSON_GROUP_OBJECT"))
        return std::move(*out);
      return node;
    case Kind::WindowFunction: {
      auto& w = node.get<Kind::WindowFunction>();
      if (is_corr_case(w.this_))
        duckdb_window_isnan_branches(w.this_.get<Kind::Case>().whens, w.over);
      return node;
    }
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
