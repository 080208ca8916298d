// Trino node transform: the calls Trino names or shapes otherwise (a table of renames and the
// rules below it), string aggregation as LISTAGG, COUNT_IF as a sum, ILIKE over lower-cased
// operands, UNNEST for EXPLODE, standard TRIM and intervals whose unit is inside the string.
#include "rewrites/trino/trino_transform.h"

#include <utility>
#include <vector>

#include "ast/list_transforms.h"
#include "parser/try.h"
#include "rewrites/common/date_formats.h"
#include "rewrites/common/foreign_idioms.h"
#include "rewrites/common/quantified_like.h"
#include "rewrites/common/shared_rewrites.h"
#include "rewrites/common/within_group.h"
#include "rewrites/presto/presto_family_calls.h"

namespace tessoran::rewrites {

using ast::Expression;
using ast::IntervalUnit;
using ast::Kind;

namespace trino_transform {
constexpr std::size_t N = kAnyCount;

// LOCATE(part, text) names its operands the other way round from STRPOS(text, part), hence the
// order "21". The rows that start at two arguments leave a shorter call to keep its name.
constexpr CallRow kCalls[] = {
    {"RAND", 0, N, "RANDOM", "-"},
    {"SIZE", 1, 1, "CARDINALITY"},
    {"ARRAY_LENGTH", 1, 1, "CARDINALITY"},
    {"ARRAY_SIZE", 1, 1, "CARDINALITY"},
    {"INSTR", 2, N, "STRPOS"},
    {"LOCATE", 2, N, "STRPOS", "21"},
    {"RLIKE", 2, 2, "REGEXP_LIKE"},
    {"REGEXP", 2, 2, "REGEXP_LIKE"},
    {"SUBSTR", 0, N, "SUBSTRING"},
    {"TO_DATE", 2, N, "DATE_PARSE"},
    {"TO_TIMESTAMP", 2, N, "DATE_PARSE"},
    {"STRING_AGG", 1, N, "LISTAGG"},
    {"GROUP_CONCAT", 1, N, "LISTAGG"},
    {"LEVENSHTEIN", 1, N, "LEVENSHTEIN_DISTANCE"},
    {"COLLECT_LIST", 1, N, "ARRAY_AGG"},
    {"ARRAY_CONTAINS", 2, 2, "CONTAINS"},
    {"GET_JSON_OBJECT", 2, 2, "JSON_EXTRACT_SCALAR"},
};

// ARRAY_AGG keeps duplicates, so COLLECT_SET cannot share the plain rename that COLLECT_LIST has
// above.
constexpr CallRow kBuilds[] = {
    {"COLLECT_SET", 1, N, {}, {}, presto_family_collect_set},
};

struct UnitWord {
  std::string_view word;
  IntervalUnit unit;
};
// The words are compared whole with an upper-cased input, so each row has to be in upper case. A
// unit without a row leaves its interval untouched: INTERVAL '2 weeks' comes back as it came.
constexpr UnitWord kUnitWords[] = {
    {"YEAR", IntervalUnit::Year},
    {"YEARS", IntervalUnit::Year},
    {"MONTH", IntervalUnit::Month},
    {"MONTHS", IntervalUnit::Month},
    {"DAY", IntervalUnit::Day},
    {"DAYS", IntervalUnit::Day},
    {"HOUR", IntervalUnit::Hour},
    {"HOURS", IntervalUnit::Hour},
    {"MINUTE", IntervalUnit::Minute},
    {"MINUTES", IntervalUnit::Minute},
    {"SECOND", IntervalUnit::Second},
    {"SECONDS", IntervalUnit::Second},
    {"MILLISECOND", IntervalUnit::Millisecond},
    {"MILLISECONDS", IntervalUnit::Millisecond},
    {"MICROSECOND", IntervalUnit::Microsecond},
    {"MICROSECONDS", IntervalUnit::Microsecond},
};

Expression coalesce_of(Expression a, Expression b) {
  // The operands are pushed one by one because a braced list would copy them instead of moving
  // them.
  std::vector<Expression> items;
  items.push_back(std::move(a));
  items.push_back(std::move(b));
  return Expression::make<Kind::Coalesce>(ast::VarArgFunc{.expressions = std::move(items)});
}

// Takes the call out of its node, so a call that no rule answers has to be wrapped in a new
// Function node at the end. The table is built on the first call and never freed, so no destructor
// runs for it at exit.
Result<Expression> rewrite_function(ast::Function call) {
  static const CallTable& table =
      *new CallTable({presto_family_null_rules(), presto_family_build_rules(), kBuilds, kCalls});
  TESSORAN_TRY(ast::OptExpr out, table.apply(upper_name(call.name), call));
  if (out) return std::move(*out);
  return Expression::make<Kind::Function>(std::move(call));
}

// GROUP_CONCAT joins with a comma by default, the others with nothing.
template <class R>
Expression as_listagg(Expression node) {
  // Read before `take` moves the node away. The two source structs differ, so the caller has to
  // give the R that belongs to the node's kind.
  const bool comma = node.is(Kind::GroupConcat);
  auto g = std::move(node).take<R>();
  return Expression::make<Kind::ListAgg>(ast::ListAggFunc{
      .this_ = std::move(g.this_),
      .separator = g.separator ? std::move(g.separator) : make_string(comma ? "," : ""),
      .order_by = std::move(g.order_by),
      .distinct = g.distinct,
      .filter = std::move(g.filter)});
}

// The cases of the rule switch in `trino_transform_expr`.
constexpr Kind kSwitchKindList[] = {
    Kind::Function, Kind::AggregateFunction, Kind::CountIf,     Kind::IfNull,  Kind::Nvl,
    Kind::Coalesce, Kind::SafeCast,          Kind::ILike,       Kind::Explode, Kind::ExplodeOuter,
    Kind::Trim,     Kind::StringAgg,         Kind::GroupConcat, Kind::Rand,    Kind::ListAgg,
    Kind::Variance, Kind::Interval};

}  // namespace trino_transform

// Every rule below is asked by the kind of its node: the shared rules asked first and the switch.
constexpr KindSet kTrinoRewrittenKinds = any_of_kinds(
    kForeignIdiomKinds, kLikeWithoutQuantifierKinds, kStrPositionWithStartKinds,
    kDateFormattingCallKinds, kWithinGroupKinds, kind_set(trino_transform::kSwitchKindList));

// '5 days' splits into "5" and "days", and DAYS finds the Day row. '5' alone and '1 day 2 hours'
// have one and four pieces and give nothing. The first piece is not checked to be a number: '-5
// days' gives "-5", and 'x days' gives "x".
std::optional<std::pair<std::string, ast::IntervalUnitSpec>> trino_interval_unit(
    std::string_view text) {
  const std::vector<std::string_view> pieces = ast::collect_split_strs(text);
  if (pieces.size() != 2) return std::nullopt;
  const std::string word = upper_name(pieces[1]);
  for (const trino_transform::UnitWord& row : trino_transform::kUnitWords)
    if (row.word == word)
      return std::pair{std::string(pieces[0]),
                       ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{.unit = row.unit})};
  return std::nullopt;
}

// The shared rules come first because every case of the switch returns, so a rule placed after it
// would never be asked. They work on the node by reference, and an empty answer hands it on to the
// next rule. An aggregation built from WITHIN GROUP goes through the whole function again, so that
// its new kind meets its own rule. A case added to the switch also needs its kind in
// `kSwitchKindList`, from which the exported set is made.
Result<Expression> trino_transform_expr(Expression node) {
  TESSORAN_TRY(ast::OptExpr idiom,
               foreign_idiom_in_standard_form(node, {.dialect = "trino", .decode = true}));
  if (idiom) return std::move(*idiom);
  TESSORAN_TRY(ast::OptExpr unquantified, like_without_quantifier(node, "trino"));
  if (unquantified) return std::move(*unquantified);
  // STRPOS's third argument counts occurrences, not a start.
  if (ast::OptExpr out = str_position_with_start(node)) return std::move(*out);
  if (ast::OptExpr out = date_formatting_call(node, {"DATE_FORMAT", DateCodes::kMySql}))
    return std::move(*out);
  // The walk leaves LISTAGG(...) WITHIN GROUP (...) to this node: the ordered aggregation.
  if (ast::OptExpr ordered = string_aggregation_within_group(node))
    return trino_transform_expr(std::move(*ordered));
  switch (node.kind()) {
    case Kind::Function:
      return trino_transform::rewrite_function(std::move(node).take<ast::Function>());
    case Kind::AggregateFunction:
      if (ast::OptExpr out =
              apply_aggregate_rules(trino_aggregate_rules(), node.get<Kind::AggregateFunction>()))
        return std::move(*out);
      return node;
    // DISTINCT and FILTER travel with the condition, since both decide which rows are counted.
    case Kind::CountIf: {
      auto agg = std::move(node).take<ast::AggFunc>();
      return make_count_if_sum(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    // Both kinds hold a BinaryFunc, and COALESCE of two operands gives the same value: the first
    // unless it is NULL, else the second.
    case Kind::IfNull:
    case Kind::Nvl: {
      auto f = std::move(node).take<ast::BinaryFunc>();
      return trino_transform::coalesce_of(std::move(f.this_), std::move(f.expression));
    }
    case Kind::Coalesce: node.as<ast::VarArgFunc>().original_name.reset(); return node;
    // Only the kind changes, the operand and the target type stay. TRY_CAST also gives NULL where
    // the conversion fails.
    case Kind::SafeCast: node.retag(Kind::TryCast); return node;
    // x ILIKE 'Ab%' becomes LOWER(x) LIKE LOWER('Ab%'). Both sides need the call: a lower-cased x
    // alone could never match the capital A. The node is retagged rather than rebuilt, so whatever
    // else the LikeOp holds is kept.
    case Kind::ILike: {
      auto& like = node.as<ast::LikeOp>();
      like.left = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.left)});
      like.right = Expression::make<Kind::Lower>(ast::UnaryFunc{.this_ = std::move(like.right)});
      node.retag(Kind::Like);
      return node;
    }
    case Kind::Explode:
    case Kind::ExplodeOuter:
      return Expression::make<Kind::Unnest>(
          ast::UnnestFunc{.this_ = std::move(node.as<ast::UnaryFunc>().this_)});
    case Kind::Trim: {
      auto& trim = node.get<Kind::Trim>();
      // Trimming given characters takes the standard form TRIM(chars FROM text); a TRIM without
      // them keeps the form it had.
      if (trim.characters) trim.sql_standard_syntax = true;
      return node;
    }
    // Trino has no STRING_AGG or GROUP_CONCAT; a seed given to RAND would make RANDOM(n) draw
    // integers below n.
    case Kind::StringAgg: return trino_transform::as_listagg<ast::StringAggFunc>(std::move(node));
    case Kind::GroupConcat:
      return trino_transform::as_listagg<ast::GroupConcatFunc>(std::move(node));
    case Kind::Rand: return make_call("RANDOM", std::vector<Expression>{});
    // LISTAGG without a separator joins with nothing; Trino's needs one written.
    case Kind::ListAgg: {
      auto& list = node.get<Kind::ListAgg>();
      if (!list.separator) list.separator = make_string("");
      return node;
    }
    // VARIANCE is the sample variance.
    case Kind::Variance: node.retag(Kind::VarSamp); return node;
    // INTERVAL '5 days' becomes INTERVAL '5' DAY, since Trino wants the unit outside the string.
    case Kind::Interval: {
      auto& interval = node.get<Kind::Interval>();
      // An interval that already has its unit needs no splitting, and one without an operand has
      // nothing to split.
      if (interval.unit || !interval.this_) return node;
      const std::string* text = string_literal_text(*interval.this_);
      // A computed operand has no text to read at this point, so it stays whole.
      if (!text) return node;
      auto split = trino_interval_unit(*text);
      if (!split) return node;
      // `text` points into the operand replaced here and must not be read afterwards. The split
      // holds its own copy of the value, so it outlives the old literal.
      interval.this_ = make_string(std::move(split->first));
      interval.unit = std::move(split->second);
      return node;
    }
    default: return node;
  }
}

}  // namespace tessoran::rewrites
