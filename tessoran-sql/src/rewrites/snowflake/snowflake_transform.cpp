// The Snowflake node transform: typed literals as casts, explicit null ordering, bitwise
// operators and date arithmetic as Snowflake's calls, aggregates and extraction in its names.
#include "rewrites/snowflake/snowflake_transform.h"

#include <array>
#include <utility>

#include "generator/text_case.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/snowflake/snowflake_rules.h"
#include "tessoran/error.h"

namespace tessoran::rewrites {

using ast::DataType;
using ast::Expression;
using ast::Kind;

namespace snowflake_transform {

// Operators Snowflake writes as calls.
struct OperatorCall {
  // A row pairs a node kind with the call name it is written as. The same shape serves every table
  // below, but each table's rows must share one payload type, because the transform reads all hits
  // of a table through the same struct.
  Kind kind;
  std::string_view name;
};
// Rows here are read as ast::BinaryOp, left operand first: `a & b` becomes BITAND(a, b). A kind
// with another payload does not belong in this table.
constexpr std::array<OperatorCall, 5> kOperatorCalls{{
    {Kind::BitwiseAnd, "BITAND"},
    {Kind::BitwiseOr, "BITOR"},
    {Kind::BitwiseXor, "BITXOR"},
    {Kind::BitwiseLeftShift, "BITSHIFTLEFT"},
    {Kind::BitwiseRightShift, "BITSHIFTRIGHT"},
}};

// Calls of two operands Snowflake names otherwise.
constexpr std::array<OperatorCall, 2> kTwoOperandCalls{{
    {Kind::StartsWith, "STARTSWITH"},
    {Kind::ArrayIntersect, "ARRAY_INTERSECTION"},
}};

// Aggregates Snowflake writes as a call over their operand alone.
constexpr std::array<OperatorCall, 8> kAggregateCalls{{
    {Kind::ApproxDistinct, "APPROX_COUNT_DISTINCT"},
    {Kind::LogicalAnd, "BOOLAND_AGG"},
    {Kind::LogicalOr, "BOOLOR_AGG"},
    {Kind::Skewness, "SKEW"},
    {Kind::ArrayConcatAgg, "ARRAY_FLATTEN"},
    {Kind::BitwiseAndAgg, "BITAND_AGG"},
    {Kind::BitwiseOrAgg, "BITOR_AGG"},
    {Kind::BitwiseXorAgg, "BITXOR_AGG"},
}};

// Date parts Snowflake writes as a call of their own.
constexpr std::array<OperatorCall, 7> kDatePartCalls{{
    {Kind::YearOfWeek, "YEAROFWEEK"},
    {Kind::YearOfWeekIso, "YEAROFWEEKISO"},
    {Kind::DayOfWeek, "DAYOFWEEK"},
    {Kind::DayOfWeekIso, "DAYOFWEEKISO"},
    {Kind::DayOfMonth, "DAYOFMONTH"},
    {Kind::DayOfYear, "DAYOFYEAR"},
    {Kind::WeekOfYear, "WEEK"},
}};

// The row tables turned into arrays indexed by the numeric value of a Kind, so the transform finds
// a name by one lookup instead of a search. An empty name means the kind has no row, which is why
// a row must not have an empty name.
constexpr auto kOperatorCallNames = names_by_kind(kOperatorCalls);
constexpr auto kTwoOperandCallNames = names_by_kind(kTwoOperandCalls);
constexpr auto kAggregateCallNames = names_by_kind(kAggregateCalls);
constexpr auto kDatePartCallNames = names_by_kind(kDatePartCalls);

// The kinds `distinct_not_taken` refuses under DISTINCT, and the aggregate call it reads.
constexpr OperatorCall kDistinctNotTaken[] = {{Kind::Skewness, "SKEW"},
                                              {Kind::BitwiseXorAgg, "BITXOR_AGG"},
                                              {Kind::ArrayConcatAgg, "ARRAY_FLATTEN"}};

// The DATE_PART name of an EXTRACT field; a custom field without a Snowflake name keeps its text.
std::string field_name(const ast::DateTimeField& field) {
  using F = ast::DateTimeField;
  // Custom fields carry free text, so they are matched by name here and return before the
  // positional table below is read.
  if (auto* c = field.if_<F::Custom>()) {
    std::string upper = gen::to_upper(c->value);
    if (upper == "DOW") return "DAYOFWEEK";
    if (upper == "DOY") return "DAYOFYEAR";
    if (upper == "ISODOW") return "DAYOFWEEKISO";
    if (upper == "DAYOFMONTH") return "DAY";
    // Plural epoch names lose their last letter before the comparison: `epoch_seconds` becomes
    // EPOCH_SECOND. The prefix test keeps other words that end in S whole.
    if (upper.starts_with("EPOCH_") && upper.ends_with('S')) upper.pop_back();
    for (std::string_view epoch :
         {"EPOCH_SECOND", "EPOCH_MILLISECOND", "EPOCH_MICROSECOND", "EPOCH_NANOSECOND"})
      if (upper == epoch) return upper;
    // The original text is returned, not the upper-case copy, so an unknown field keeps its case.
    return c->value;
  }
  // Indexed by the position of the field's alternative, so the order here must follow the order of
  // the alternatives in ast::DateTimeField; an alternative added or moved there shifts the names.
  // The empty slot has no name to give, and `extract_call` turns away WeekWithModifier before it
  // asks for one.
  static constexpr std::string_view kNames[] = {"YEAR",
                                                "MONTH",
                                                "DAY",
                                                "HOUR",
                                                "MINUTE",
                                                "SECOND",
                                                "MILLISECOND",
                                                "MICROSECOND",
                                                "DAYOFWEEK",
                                                "DAYOFYEAR",
                                                "WEEK",
                                                "",
                                                "QUARTER",
                                                "EPOCH_SECOND",
                                                "TIMEZONE",
                                                "TIMEZONE_HOUR",
                                                "TIMEZONE_MINUTE",
                                                "DATE",
                                                "TIME"};
  return std::string(kNames[field.index()]);
}

// EXTRACT(field FROM x) as DATE_PART, or as the cast it is for DATE and TIME; a week that starts
// on a given day has no DATE_PART counterpart: refused.
Result<Expression> extract_call(ast::ExtractFunc f) {
  using F = ast::DateTimeField;
  // This test and the two casts below come before `field_name`, whose result would otherwise be
  // used as the part of a DATE_PART call.
  if (f.field.is<F::WeekWithModifier>())
    return std::unexpected(SqlError::unsupported("EXTRACT of WEEK(day)", "snowflake"));
  if (f.field.is<F::Date>()) return make_cast(std::move(f.this_), DataType::Date{});
  if (f.field.is<F::Time>()) return make_cast(std::move(f.this_), DataType::Time{});
  // The part is passed as an identifier, not a string, and stands before the value: EXTRACT(DOW
  // FROM x) becomes DATE_PART(DAYOFWEEK, x).
  return make_call("DATE_PART", make_identifier(field_name(f.field)), std::move(f.this_));
}

// ASC items sort nulls last and DESC items nulls first unless the query says otherwise.
void make_null_order_explicit(std::vector<ast::Ordered>& items) {
  // An order given in the query is kept. Otherwise the flag copies `desc`: `ORDER BY a DESC` gets
  // nulls first, and `ORDER BY a` gets nulls last.
  for (ast::Ordered& item : items)
    if (!item.nulls_first) item.nulls_first = item.desc;
}

Expression unit_identifier(std::string_view name) { return make_identifier(std::string(name)); }

// The arguments are pushed one by one because elements of an initializer list can only be copied,
// while these expressions are moved.
Expression call3(std::string_view name, Expression a, Expression b, Expression c) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  args.push_back(std::move(c));
  return make_call(name, std::move(args));
}

// The Snowflake aggregate of distinct values, which it takes no DISTINCT for, where a repeated
// value counts (an AND, an OR or a distinct count would drop the word harmlessly); else empty.
std::string_view distinct_not_taken(const Expression& node) {
  // Dedicated aggregate nodes are decided here, with or without DISTINCT. Each kind in the list is
  // read as ast::AggFunc, so a new row must have that payload.
  for (const OperatorCall& row : kDistinctNotTaken)
    if (node.is(row.kind)) return node.as<ast::AggFunc>().distinct ? row.name : std::string_view{};
  // The same aggregates can also arrive as a generic call known by its name alone. SKEWNESS is
  // reported under the Snowflake name SKEW.
  const auto* call = node.try_get<Kind::AggregateFunction>();
  if (!call || !call->distinct) return {};
  if (gen::iequals(call->name, "SKEW") || gen::iequals(call->name, "SKEWNESS")) return "SKEW";
  if (gen::iequals(call->name, "BITXOR_AGG")) return "BITXOR_AGG";
  return {};
}

// A FILTER no argument could take: Snowflake has no such clause.
bool keeps_filter(const Expression& node) {
  // A Filter node still present at this point is refused whatever it wraps; a generic aggregate
  // call is refused only while it holds a filter.
  if (node.is(Kind::Filter)) return true;
  const auto* call = node.try_get<Kind::AggregateFunction>();
  return call && call->filter;
}

// The kinds `keeps_filter` refuses.
constexpr Kind kKeepsFilterKindList[] = {Kind::Filter, Kind::AggregateFunction};

// The cases of the rule switch in `snowflake_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    // Literals, casts, calls and types.
    Kind::Literal, Kind::Cast, Kind::TryCast, Kind::SafeCast, Kind::Function, Kind::JSONObjectAgg,
    Kind::AggregateFunction, Kind::DataType, Kind::Interval, Kind::Select, Kind::WindowFunction,
    Kind::BitwiseNot, Kind::Rand, Kind::In, Kind::Coalesce, Kind::IfFunc, Kind::DateAdd,
    Kind::DateSub, Kind::DateDiff, Kind::Extract, Kind::StringAgg, Kind::GroupConcat, Kind::VarSamp,
    // Statements, then JSON and the remaining calls.
    Kind::CreateTable, Kind::AlterTable, Kind::ArrayConcat, Kind::JsonExtract,
    Kind::JsonExtractScalar, Kind::JsonObject, Kind::Log, Kind::JSONKeys, Kind::Explode,
    Kind::JSONExtract};

}  // namespace snowflake_transform

// Every rule below is asked by the kind of its node: the shared rules and refusals asked first,
// the call tables and the switch.
constexpr KindSet kSnowflakeRewrittenKinds =
    any_of_kinds(kNullReplacementKinds, kSnowflakeObjectRuleKinds, kFilterAsCaseKinds,
                 kinds_of_rows(snowflake_transform::kDistinctNotTaken),
                 kind_set(snowflake_transform::kKeepsFilterKindList),
                 kinds_of_rows(snowflake_transform::kOperatorCalls),
                 kinds_of_rows(snowflake_transform::kTwoOperandCalls),
                 kinds_of_rows(snowflake_transform::kAggregateCalls),
                 kinds_of_rows(snowflake_transform::kDatePartCalls),
                 kind_set(snowflake_transform::kSwitchKindList));

// Runs the rules in a fixed order: shared rewrites, refusals, name tables, then the switch. The
// first rule that yields a result ends the call, and a node no rule changes is returned as it
// came. Refusals come back as an unsupported error in the Result, so a caller must check it before
// using the expression.
Result<Expression> snowflake_transform_expr(Expression node) {
  if (ast::OptExpr out = null_replacement_as_coalesce(node, {})) return std::move(*out);
  // The rule takes the node by reference and may move parts out of it, so a null result must leave
  // the node whole for the rules below; its map cases put their arrays back for that reason. It
  // also sees Function nodes before the switch does, so a MAP call can become OBJECT_CONSTRUCT
  // before `snowflake_rewrite_function` is asked.
  if (ast::OptExpr out = snowflake_object_rule(node)) return std::move(*out);
  // Must run before `keeps_filter`, which refuses the filters this step leaves behind.
  filter_as_case(node);
  // Must come before the aggregate table, which moves out the operand alone and would lose the
  // DISTINCT. Over the values 5 and 5, BITXOR_AGG(DISTINCT x) is 5, but without the word it is 0.
  if (std::string_view name = snowflake_transform::distinct_not_taken(node); !name.empty())
    return std::unexpected(
        SqlError::unsupported(std::string(name) + "(DISTINCT ...)", "snowflake"));
  if (snowflake_transform::keeps_filter(node))
    return std::unexpected(SqlError::unsupported("FILTER", "snowflake"));
  // Copied now because the cases below move the node away; DateSub and JsonExtract still compare
  // `kind` after the move.
  const Kind kind = node.kind();
  if (std::string_view name =
          snowflake_transform::kOperatorCallNames[static_cast<std::size_t>(kind)];
      !name.empty()) {
    auto op = std::move(node).take<ast::BinaryOp>();
    return make_call(name, std::move(op.left), std::move(op.right));
  }
  if (std::string_view name =
          snowflake_transform::kTwoOperandCallNames[static_cast<std::size_t>(kind)];
      !name.empty()) {
    // Operand order is kept: `this_` is the first argument and `expression` the second.
    auto f = std::move(node).take<ast::BinaryFunc>();
    return make_call(name, std::move(f.this_), std::move(f.expression));
  }
  if (std::string_view name =
          snowflake_transform::kAggregateCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::AggFunc>().this_));
  // These nodes are read as ast::UnaryFunc, with the date as the sole argument.
  if (std::string_view name =
          snowflake_transform::kDatePartCallNames[static_cast<std::size_t>(kind)];
      !name.empty())
    return make_call(name, std::move(node.as<ast::UnaryFunc>().this_));
  switch (kind) {
    case Kind::Literal: {
      // Literals with a date or time kind become a cast of their text, so DATE 'x' is written as
      // CAST('x' AS DATE). Numbers, plain strings and other kinds leave `type` empty and return
      // unchanged.
      auto& literal = node.get<Kind::Literal>();
      std::optional<DataType> type;
      if (literal.kind == ast::LiteralKind::Date)
        type = DataType::Date{};
      else if (literal.kind == ast::LiteralKind::Time)
        type = DataType::Time{};
      else if (literal.kind == ast::LiteralKind::Timestamp)
        type = DataType::Timestamp{};
      else if (literal.kind == ast::LiteralKind::Datetime)
        type = DataType::Custom{.name = "DATETIME"};
      if (!type) return node;
      return make_cast(make_string(std::move(literal.text)), std::move(*type));
    }
    case Kind::Cast: {
      auto& cast = node.as<ast::Cast>();
      // Clears the mark of the `x::type` spelling, so the cast is no longer flagged as written
      // that way.
      cast.double_colon_syntax = false;
      // The two spatial types are built by a conversion function in place of a cast.
      if (cast.to.is<DataType::Geography>())
        return make_call("TO_GEOGRAPHY", std::move(cast.this_));
      if (cast.to.is<DataType::Geometry>()) return make_call("TO_GEOMETRY", std::move(cast.this_));
      return node;
    }
    case Kind::TryCast: node.as<ast::Cast>().double_colon_syntax = false; return node;
    case Kind::SafeCast: {
      // The type keeps its zone: a zoned timestamp is written TIMESTAMPTZ, one without a zone
      // (DATETIME) stays TIMESTAMP.
      node.retag(Kind::Cast);
      // Of the custom types, only one named TIMESTAMP, in any case, is renamed; every other target
      // type passes through as it is.
      auto& cast = node.as<ast::Cast>();
      auto* custom = cast.to.if_<DataType::Custom>();
      if (custom && gen::iequals(custom->name, "TIMESTAMP"))
        cast.to = DataType::Custom{.name = "TIMESTAMPTZ"};
      return node;
    }
    case Kind::Function: return snowflake_rewrite_function(std::move(node).take<ast::Function>());
    case Kind::JSONObjectAgg:
      // A null result means the helper made no OBJECT_AGG call, and the node is then returned.
      if (ast::OptExpr out = json_objectagg_as_call(node, "OBJECT_AGG")) return std::move(*out);
      return node;
    case Kind::AggregateFunction:
      return snowflake_rewrite_aggregate(std::move(node).take<ast::AggregateFunction>());
    case Kind::DataType: return snowflake_rewrite_data_type(std::move(node).take<DataType>());
    case Kind::Interval: return snowflake_rewrite_interval(std::move(node).take<ast::Interval>());
    case Kind::Select: {
      auto& select = node.get<Kind::Select>();
      // A query without ORDER BY has no list to complete.
      if (select.order_by)
        snowflake_transform::make_null_order_explicit(select.order_by->expressions);
      return node;
    }
    case Kind::WindowFunction:
      // The ORDER BY inside OVER gets the same treatment as the one of a query, since the place of
      // nulls also decides row numbers and frames.
      snowflake_transform::make_null_order_explicit(node.get<Kind::WindowFunction>().over.order_by);
      return node;
    case Kind::BitwiseNot: return make_call("BITNOT", std::move(node.as<ast::UnaryOp>().this_));
    // RAND() is a fraction wherever it is read; a seeded one may be Snowflake's own RANDOM(n).
    case Kind::Rand: {
      const auto& rand = node.get<Kind::Rand>();
      // A node with a seed or with either bound is left alone; just the bare form becomes the
      // fraction.
      if (rand.seed || rand.lower || rand.upper) return node;
      return snowflake_random_fraction(std::nullopt);
    }
    case Kind::In: {
      auto& in = node.get<Kind::In>();
      // A plain IN needs no change.
      if (!in.not_) return node;
      if (in.query) {
        // x NOT IN (subquery) is x <> ALL (subquery).
        return Expression::make<Kind::All>(ast::QuantifiedExpr{.this_ = std::move(in.this_),
                                                               .subquery = std::move(*in.query),
                                                               .op = ast::QuantifiedOp::Neq});
      }
      // The flag is cleared before the node is wrapped, so the negation is stated once: `x NOT IN
      // (1, 2)` becomes NOT (x IN (1, 2)). Left set, it would negate twice.
      in.not_ = false;
      return Expression::make<Kind::Not>(ast::UnaryOp{.this_ = std::move(node)});
    }
    // Drops the name the call was recorded under, so it no longer carries another function's
    // spelling.
    case Kind::Coalesce: node.as<ast::VarArgFunc>().original_name.reset(); return node;
    case Kind::IfFunc: {
      auto& f = node.get<Kind::IfFunc>();
      f.original_name = "IFF";
      // IFF takes three arguments, so IF(c, x) becomes IFF(c, x, NULL), which is also what a
      // missing branch yields.
      if (!f.false_value) f.false_value = Expression::make<Kind::Null>({});
      return node;
    }
    case Kind::DateAdd:
    case Kind::DateSub: {
      // Both kinds share this payload, and subtraction is addition of the negated amount: taking 3
      // days from d becomes DATEADD(DAY, 3 * -1, d). Multiplying also works when the amount is a
      // column and not a number.
      auto f = std::move(node).take<ast::DateAddFunc>();
      Expression amount = std::move(f.interval);
      if (kind == Kind::DateSub)
        amount = make_binary(Kind::Mul, std::move(amount),
                             Expression::make<Kind::Neg>(ast::UnaryOp{.this_ = make_number("1")}));
      return snowflake_transform::call3(
          "DATEADD", snowflake_transform::unit_identifier(snowflake_date_unit_name(f.unit)),
          std::move(amount), std::move(f.this_));
    }
    case Kind::DateDiff: {
      // The operands swap places. The node holds the end in `this_` and the start in `expression`,
      // while DATEDIFF takes the start first: for an end on day 10 and a start on day 3,
      // DATEDIFF(DAY, start, end) is 7. Without a unit, days are counted.
      auto f = std::move(node).take<ast::DateDiffFunc>();
      std::string_view unit = f.unit ? snowflake_date_unit_name(*f.unit) : "DAY";
      return snowflake_transform::call3("DATEDIFF", snowflake_transform::unit_identifier(unit),
                                        std::move(f.expression), std::move(f.this_));
    }
    case Kind::Extract:
      return snowflake_transform::extract_call(std::move(node).take<ast::ExtractFunc>());
    case Kind::StringAgg: return snowflake_string_agg(std::move(node).take<ast::StringAggFunc>());
    case Kind::GroupConcat:
      return snowflake_group_concat(std::move(node).take<ast::GroupConcatFunc>());
    // Retagging is enough, as the operand stays in the same payload.
    case Kind::VarSamp: node.retag(Kind::Variance); return node;
    case Kind::CreateTable: {
      // Column types are rewritten here, inside the table that holds them. The options step that
      // follows does nothing for a table that is not EXTERNAL.
      auto& table = node.get<Kind::CreateTable>();
      for (ast::ColumnDef& column : table.columns)
        column.data_type = snowflake_data_type(std::move(column.data_type));
      snowflake_external_table_options(table);
      return node;
    }
    case Kind::AlterTable:
      // Of the actions, AddColumn alone has its type rewritten here; the others are left as they
      // are.
      for (ast::AlterTableAction& action : node.get<Kind::AlterTable>().actions)
        if (auto* add = action.if_<ast::AlterTableAction::AddColumn>())
          add->column.data_type = snowflake_data_type(std::move(add->column.data_type));
      return node;
    case Kind::ArrayConcat:
      return make_call("ARRAY_CAT", std::move(node.as<ast::VarArgFunc>().expressions));
    case Kind::JsonExtract:
    case Kind::JsonExtractScalar: {
      auto j = std::move(node).take<ast::JsonExtractFunc>();
      // The two kinds differ in what they return: GET_PATH gives a VARIANT, JSON_EXTRACT_PATH_TEXT
      // gives text. Both take a path without the leading `$`, hence the conversion.
      return make_call(kind == Kind::JsonExtract ? "GET_PATH" : "JSON_EXTRACT_PATH_TEXT",
                       std::move(j.this_), snowflake_json_path_from_root(std::move(j.path)));
    }
    case Kind::JsonObject: {
      auto& object = node.get<Kind::JsonObject>();
      // A plain call has no place for these clauses, so an object that uses one of them stays as
      // it is.
      if (object.star || object.null_handling || object.with_unique_keys || object.returning_type)
        return node;
      std::vector<Expression> args;
      for (auto& [key, value] : object.pairs) {
        args.push_back(std::move(key));
        args.push_back(std::move(value));
      }
      // The KEEP_NULL form matters because OBJECT_CONSTRUCT leaves out pairs whose value is NULL:
      // with 'a' as 1 and 'b' as NULL, the plain call would lose 'b'.
      return make_call("OBJECT_CONSTRUCT_KEEP_NULL", std::move(args));
    }
    case Kind::Log: {
      // LOG(x) is the logarithm to base 10; Snowflake's LOG names the base first.
      auto& log = node.get<Kind::Log>();
      // A call that names its base is left alone. With no base, LOG(100) becomes LOG(10, 100),
      // which is 2.
      if (log.base) return node;
      return make_call("LOG", make_number("10"), std::move(log.this_));
    }
    case Kind::JSONKeys:
      return make_call("OBJECT_KEYS", std::move(node.get<Kind::JSONKeys>().this_));
    case Kind::Explode: return make_call("FLATTEN", std::move(node.as<ast::UnaryFunc>().this_));
    case Kind::JSONExtract: {
      // v:"$x" is written as GET_PATH, whose path names such a key only in brackets.
      auto& x = node.get<Kind::JSONExtract>();
      // The path is rewritten only when it is a string literal on a variant extraction; a computed
      // path is left alone. `path` is read to build the new literal before the assignment replaces
      // the expression it came from.
      if (const std::string* path = string_literal_text(x.expression); path && x.variant_extract)
        x.expression = make_string(snowflake_normalize_json_path(*path));
      return node;
    }
    // A kind given a case above belongs in `kSwitchKindList` too, since `kSnowflakeRewrittenKinds`
    // is built from that list and promises that other kinds come back unchanged.
    default: return node;
  }
}

}  // namespace tessoran::rewrites
