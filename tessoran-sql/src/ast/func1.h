// Generic calls, the records shared by families of function kinds, and the
// typed functions of the first series.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/clauses.h"
#include "ast/optional.h"

namespace tessoran::ast {

TESSORAN_ENUM(TrimPosition, Both, Leading, Trailing)
TESSORAN_ENUM(JsonNullHandling, NullOnNull, AbsentOnNull)

// A date or time field: one of the named fields, WEEK(modifier), or any other
// field name kept as written.
struct DateTimeField {
  // The named fields are empty types: which alternative is held is the whole value.
  // WeekWithModifier and Custom are the two that carry text.
  struct Year {
    TESSORAN_UNIT(Year)
  };
  struct Month {
    TESSORAN_UNIT(Month)
  };
  struct Day {
    TESSORAN_UNIT(Day)
  };
  struct Hour {
    TESSORAN_UNIT(Hour)
  };
  struct Minute {
    TESSORAN_UNIT(Minute)
  };
  struct Second {
    TESSORAN_UNIT(Second)
  };
  struct Millisecond {
    TESSORAN_UNIT(Millisecond)
  };
  struct Microsecond {
    TESSORAN_UNIT(Microsecond)
  };
  struct DayOfWeek {
    TESSORAN_UNIT(DayOfWeek)
  };
  struct DayOfYear {
    TESSORAN_UNIT(DayOfYear)
  };
  struct Week {
    TESSORAN_UNIT(Week)
  };
  // WEEK(MONDAY) is stored here with the value MONDAY, while a bare WEEK is the separate
  // alternative Week; code that handles weeks has to look at both.
  struct WeekWithModifier {
    std::string value;
    TESSORAN_TUPLE(WeekWithModifier, value)
  };
  struct Quarter {
    TESSORAN_UNIT(Quarter)
  };
  struct Epoch {
    TESSORAN_UNIT(Epoch)
  };
  struct Timezone {
    TESSORAN_UNIT(Timezone)
  };
  struct TimezoneHour {
    TESSORAN_UNIT(TimezoneHour)
  };
  struct TimezoneMinute {
    TESSORAN_UNIT(TimezoneMinute)
  };
  struct Date {
    TESSORAN_UNIT(Date)
  };
  struct Time {
    TESSORAN_UNIT(Time)
  };
  // A field such as DECADE has no alternative of its own, so it lands here with its spelling
  // intact. Compare with that in mind: the text is not normalised by this type.
  struct Custom {
    std::string value;
    TESSORAN_TUPLE(Custom, value)
  };
  // The out-of-line form is paired with TESSORAN_VARIANT_DEFINE(DateTimeField) in func1.cpp. A new
  // field needs both its struct above and its name in this list.
  TESSORAN_VARIANT_OUT_OF_LINE(DateTimeField, Year, Month, Day, Hour, Minute, Second, Millisecond,
                               Microsecond, DayOfWeek, DayOfYear, Week, WeekWithModifier, Quarter,
                               Epoch, Timezone, TimezoneHour, TimezoneMinute, Date, Time, Custom)
};

// A call of a function without a typed kind; the name is kept as written.
struct Function {
  std::string name;
  std::vector<Expression> args;
  bool distinct = false;
  Comments trailing_comments;
  bool use_bracket_syntax = false;
  // Separates CURRENT_USER from CURRENT_USER(): both have empty `args`, so the argument count
  // alone cannot tell whether parentheses were written.
  bool no_parens = false;
  bool quoted = false;
  TESSORAN_FIELDS(Function, name, args, distinct, trailing_comments, use_bracket_syntax, no_parens,
                  quoted)
};

// A call of an aggregate without a typed kind.
struct AggregateFunction {
  std::string name;
  std::vector<Expression> args;
  bool distinct = false;
  OptExpr filter;
  std::vector<Ordered> order_by;
  OptExpr limit;
  // IGNORE NULLS is true, RESPECT NULLS false, and absent means neither was written. Testing only
  // has_value() would mix up the first two.
  Optional<bool> ignore_nulls;
  TESSORAN_FIELDS(AggregateFunction, name, args, distinct, filter, order_by, limit, ignore_nulls)
};

// KEEP (DENSE_RANK FIRST | LAST ORDER BY ...).
struct Keep {
  // True for FIRST, false for LAST. A default-built record therefore reads as LAST, so the builder
  // must set this for FIRST.
  bool first = false;
  std::vector<Ordered> order_by;
  TESSORAN_FIELDS(Keep, first, order_by)
};

// A function applied over a window.
struct WindowFunction {
  // The call itself is a node of its own: in SUM(x) OVER (...) this is the SUM node, and its
  // FILTER or DISTINCT stay there, not in this record.
  Expression this_;
  Over over;
  Optional<Keep> keep;
  TESSORAN_FIELDS(WindowFunction, (this_, "this"), over, keep)
};

// The one-argument functions (Upper, Abs, Year ...).
struct UnaryFunc {
  // Which function this is lies in the node's kind, not in the record: as<UnaryFunc>() accepts
  // Upper and Abs alike, and is() tells them apart.
  Expression this_;
  // Expression::retag() changes the kind alone, so a name stored here outlives the change; reset
  // or replace it when turning one function into another.
  Optional<std::string> original_name;
  TESSORAN_FIELDS(UnaryFunc, (this_, "this"), original_name)
};

// The two-argument functions (Power, NullIf, ArrayContains ...).
struct BinaryFunc {
  // Argument order matters: POWER(2, 3) has 2 here and 3 in `expression`, and swapping them
  // changes the result from 8 to 9.
  Expression this_;
  Expression expression;
  Optional<std::string> original_name;
  TESSORAN_FIELDS(BinaryFunc, (this_, "this"), expression, original_name)
};

// The functions of any number of arguments (Greatest, Coalesce ...).
struct VarArgFunc {
  // Nothing here demands an argument, so the list can be empty; check it before taking the first
  // element.
  std::vector<Expression> expressions;
  Optional<std::string> original_name;
  TESSORAN_FIELDS(VarArgFunc, expressions, original_name)
};

// The plain aggregates (Sum, Avg, ArrayAgg ...); `having_max` is (value, true for MAX).
struct AggFunc {
  Expression this_;
  bool distinct = false;
  OptExpr filter;
  std::vector<Ordered> order_by;
  Optional<std::string> name;
  Optional<bool> ignore_nulls;
  // In ANY_VALUE(x HAVING MAX y) the pair is (y, true), and with HAVING MIN it is (y, false). The
  // pair owns its expression like the other fields.
  Optional<std::pair<Expression, bool>> having_max;
  OptExpr limit;
  TESSORAN_FIELDS(AggFunc, (this_, "this"), distinct, filter, order_by, name, ignore_nulls,
                  having_max, limit)
};

// No field says which side is padded, so that has to come from the node's kind. LPAD(x, 5, '0')
// has length 5 and fill '0'; without a third argument `fill` is absent.
struct PadFunc {
  Expression this_;
  Expression length;
  OptExpr fill;
  TESSORAN_FIELDS(PadFunc, (this_, "this"), length, fill)
};

struct LeftRightFunc {
  Expression this_;
  Expression length;
  TESSORAN_FIELDS(LeftRightFunc, (this_, "this"), length)
};

struct DateAddFunc {
  Expression this_;
  Expression interval;
  // Value-initialised and not optional, so a unit that was never set looks like a real one.
  // DateDiffFunc uses an Optional where a missing unit has to be seen.
  IntervalUnit unit{};
  TESSORAN_FIELDS(DateAddFunc, (this_, "this"), interval, unit)
};

struct DateTruncFunc {
  Expression this_;
  // A DateTimeField and not an IntervalUnit, so that truncation to WEEK(MONDAY) or to a field name
  // without its own alternative can be kept.
  DateTimeField unit;
  TESSORAN_FIELDS(DateTruncFunc, (this_, "this"), unit)
};

struct DateFormatFunc {
  Expression this_;
  Expression format;
  TESSORAN_FIELDS(DateFormatFunc, (this_, "this"), format)
};

// NAME(percentile) WITHIN GROUP (ORDER BY ...).
struct PercentileFunc {
  Expression this_;
  Expression percentile;
  Optional<std::vector<Ordered>> order_by;
  OptExpr filter;
  TESSORAN_FIELDS(PercentileFunc, (this_, "this"), percentile, order_by, filter)
};

struct LeadLagFunc {
  Expression this_;
  // LAG(x, 2, 0) has offset 2 and default 0. Absent means not written, for which SQL steps back or
  // forward one row; do not read it as 0.
  OptExpr offset;
  OptExpr default_;
  // A plain bool, so an explicit RESPECT NULLS cannot be told from no clause at all; ValueFunc
  // keeps that difference with an Optional.
  bool ignore_nulls = false;
  TESSORAN_FIELDS(LeadLagFunc, (this_, "this"), offset, (default_, "default"), ignore_nulls)
};

struct ValueFunc {
  Expression this_;
  Optional<bool> ignore_nulls;
  TESSORAN_FIELDS(ValueFunc, (this_, "this"), ignore_nulls)
};

struct SequenceFunc {
  Expression start;
  Expression stop;
  // GENERATE_SERIES(1, 10, 3) has step 3; the two-argument form leaves this absent.
  OptExpr step;
  TESSORAN_FIELDS(SequenceFunc, start, stop, step)
};

struct ArrayJoinFunc {
  Expression this_;
  Expression separator;
  OptExpr null_replacement;
  TESSORAN_FIELDS(ArrayJoinFunc, (this_, "this"), separator, null_replacement)
};

// Same layout as ArrayTransformFunc but a different type, so holds<TransformFunc>() is false for a
// node carrying that record, and retag() between the two would assert.
struct TransformFunc {
  Expression this_;
  Expression transform;
  TESSORAN_FIELDS(TransformFunc, (this_, "this"), transform)
};

struct JsonExtractFunc {
  Expression this_;
  Expression path;
  Optional<DataType> returning;
  // Records spelling, not meaning: `a -> 'b'` and a call by name both keep a in `this_` and 'b' in
  // `path`, and this flag separates the two forms.
  bool arrow_syntax = false;
  bool hash_arrow_syntax = false;
  Optional<std::string> wrapper_option;
  Optional<std::string> quotes_option;
  bool on_scalar_string = false;
  Optional<std::string> on_error;
  TESSORAN_FIELDS(JsonExtractFunc, (this_, "this"), path, returning, arrow_syntax,
                  hash_arrow_syntax, wrapper_option, quotes_option, on_scalar_string, on_error)
};

struct JsonPathFunc {
  Expression this_;
  std::vector<Expression> paths;
  TESSORAN_FIELDS(JsonPathFunc, (this_, "this"), paths)
};

struct JsonModifyFunc {
  Expression this_;
  // JSON_SET(j, '$.a', 1, '$.b', 2) gives two pairs after `this_`. Keep their order, since a later
  // path may depend on what an earlier one wrote.
  std::vector<std::pair<Expression, Expression>> path_values;
  TESSORAN_FIELDS(JsonModifyFunc, (this_, "this"), path_values)
};

struct ConcatWs {
  // Kept out of `expressions`: CONCAT_WS('-', a, b) has two entries there, not three.
  Expression separator;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(ConcatWs, separator, expressions)
};

struct SubstringFunc {
  Expression this_;
  Expression start;
  OptExpr length;
  // SUBSTRING(s FROM 2 FOR 3) and SUBSTRING(s, 2, 3) both store start 2 and length 3; this flag is
  // what keeps the two spellings apart.
  bool from_for_syntax = false;
  TESSORAN_FIELDS(SubstringFunc, (this_, "this"), start, length, from_for_syntax)
};

// TRIM([position] [characters] FROM this) or TRIM(this [, characters]).
struct TrimFunc {
  Expression this_;
  OptExpr characters;
  TrimPosition position{};
  bool sql_standard_syntax = false;
  // `position` holds a value even when none was written, so this flag is needed to tell TRIM(BOTH
  // FROM x) from TRIM(x).
  bool position_explicit = false;
  TESSORAN_FIELDS(TrimFunc, (this_, "this"), characters, position, sql_standard_syntax,
                  position_explicit)
};

struct ReplaceFunc {
  Expression this_;
  Expression old;
  // `new` is a C++ keyword, hence the underscore and the separate name in the field list.
  Expression new_;
  TESSORAN_FIELDS(ReplaceFunc, (this_, "this"), old, (new_, "new"))
};

struct RepeatFunc {
  Expression this_;
  Expression times;
  TESSORAN_FIELDS(RepeatFunc, (this_, "this"), times)
};

struct SplitFunc {
  Expression this_;
  Expression delimiter;
  TESSORAN_FIELDS(SplitFunc, (this_, "this"), delimiter)
};

struct RegexpFunc {
  Expression this_;
  Expression pattern;
  OptExpr flags;
  TESSORAN_FIELDS(RegexpFunc, (this_, "this"), pattern, flags)
};

struct RegexpReplaceFunc {
  Expression this_;
  Expression pattern;
  Expression replacement;
  OptExpr flags;
  TESSORAN_FIELDS(RegexpReplaceFunc, (this_, "this"), pattern, replacement, flags)
};

struct RegexpExtractFunc {
  Expression this_;
  Expression pattern;
  // Absent and 0 are different: group 0 names the whole match, while for an omitted group dialects
  // choose their own default.
  OptExpr group;
  TESSORAN_FIELDS(RegexpExtractFunc, (this_, "this"), pattern, group)
};

// OVERLAY(this PLACING replacement FROM from [FOR length]).
struct OverlayFunc {
  Expression this_;
  Expression replacement;
  Expression from;
  // Without FOR, SQL replaces as many characters as the replacement has: 2 for 'XY'. Rewrites to a
  // form that needs a length must compute it.
  OptExpr length;
  TESSORAN_FIELDS(OverlayFunc, (this_, "this"), replacement, from, length)
};

// POSITION(substring IN string) [, start].
struct PositionFunc {
  // The searched-for text comes first here. INSTR(string, substring) has the opposite order, so
  // building this record from such a call means swapping the arguments.
  Expression substring;
  Expression string;
  OptExpr start;
  TESSORAN_FIELDS(PositionFunc, substring, string, start)
};

// CHAR(args [USING charset]); `name` is the function name as written.
struct CharFunc {
  std::vector<Expression> args;
  Optional<std::string> charset;
  Optional<std::string> name;
  TESSORAN_FIELDS(CharFunc, args, charset, name)
};

// DECODE(this, search1, result1, ..., [default]).
struct DecodeFunc {
  Expression this_;
  // DECODE(x, 1, 'a', 2, 'b', 'z') gives the pairs (1, 'a') and (2, 'b'), and the unpaired 'z'
  // becomes `default_`. With an even number of arguments after x there is no default.
  std::vector<std::pair<Expression, Expression>> search_results;
  OptExpr default_;
  TESSORAN_FIELDS(DecodeFunc, (this_, "this"), search_results, (default_, "default"))
};

struct RoundFunc {
  Expression this_;
  OptExpr decimals;
  TESSORAN_FIELDS(RoundFunc, (this_, "this"), decimals)
};

struct FloorFunc {
  Expression this_;
  // Named `scale` here but `decimals` in CeilFunc, so code handling both records cannot reach the
  // field by one member name. `to` takes a unit, as in FLOOR(t TO DAY).
  OptExpr scale;
  OptExpr to;
  TESSORAN_FIELDS(FloorFunc, (this_, "this"), scale, to)
};

struct CeilFunc {
  Expression this_;
  OptExpr decimals;
  OptExpr to;
  TESSORAN_FIELDS(CeilFunc, (this_, "this"), decimals, to)
};

struct LogFunc {
  Expression this_;
  // Keep an absent base absent: LOG(x) is base 10 in PostgreSQL but the natural logarithm in
  // MySQL, so filling one in fixes a meaning.
  OptExpr base;
  TESSORAN_FIELDS(LogFunc, (this_, "this"), base)
};

struct TruncateFunc {
  Expression this_;
  OptExpr decimals;
  TESSORAN_FIELDS(TruncateFunc, (this_, "this"), decimals)
};

// The three fields are independent of each other, and RAND() sets none of them.
struct Rand {
  OptExpr seed;
  OptExpr lower;
  OptExpr upper;
  TESSORAN_FIELDS(Rand, seed, lower, upper)
};

struct CurrentTime {
  // A number, not a node: CURRENT_TIME(3) stores 3. Precision 0 is a valid request for whole
  // seconds and differs from absent.
  Optional<std::uint32_t> precision;
  TESSORAN_FIELDS(CurrentTime, precision)
};

struct CurrentTimestamp {
  Optional<std::uint32_t> precision;
  bool sysdate = false;
  TESSORAN_FIELDS(CurrentTimestamp, precision, sysdate)
};

struct CurrentTimestampLTZ {
  Optional<std::uint32_t> precision;
  TESSORAN_FIELDS(CurrentTimestampLTZ, precision)
};

struct DateDiffFunc {
  Expression this_;
  Expression expression;
  // Absent for the two-argument DATEDIFF(a, b), where the dialect decides the unit.
  Optional<IntervalUnit> unit;
  TESSORAN_FIELDS(DateDiffFunc, (this_, "this"), expression, unit)
};

// EXTRACT(field FROM this).
struct ExtractFunc {
  Expression this_;
  DateTimeField field;
  TESSORAN_FIELDS(ExtractFunc, (this_, "this"), field)
};

struct ToDateFunc {
  Expression this_;
  OptExpr format;
  TESSORAN_FIELDS(ToDateFunc, (this_, "this"), format)
};

struct ToTimestampFunc {
  Expression this_;
  OptExpr format;
  TESSORAN_FIELDS(ToTimestampFunc, (this_, "this"), format)
};

struct LastDayFunc {
  Expression this_;
  Optional<DateTimeField> unit;
  TESSORAN_FIELDS(LastDayFunc, (this_, "this"), unit)
};

struct FromUnixtimeFunc {
  Expression this_;
  OptExpr format;
  TESSORAN_FIELDS(FromUnixtimeFunc, (this_, "this"), format)
};

struct UnixTimestampFunc {
  // Optional because UNIX_TIMESTAMP() without arguments is valid and means the current time.
  OptExpr this_;
  OptExpr format;
  TESSORAN_FIELDS(UnixTimestampFunc, (this_, "this"), format)
};

struct MakeDateFunc {
  Expression year;
  Expression month;
  Expression day;
  TESSORAN_FIELDS(MakeDateFunc, year, month, day)
};

struct MakeTimestampFunc {
  Expression year;
  Expression month;
  Expression day;
  Expression hour;
  Expression minute;
  Expression second;
  OptExpr timezone;
  TESSORAN_FIELDS(MakeTimestampFunc, year, month, day, hour, minute, second, timezone)
};

struct IfFunc {
  Expression condition;
  Expression true_value;
  // Absent for IF(c, a), which yields NULL when c does not hold. An ELSE value written as NULL is
  // a Null node instead, so has_value() is true for it.
  OptExpr false_value;
  Optional<std::string> original_name;
  TESSORAN_FIELDS(IfFunc, condition, true_value, false_value, original_name)
};

struct Nvl2Func {
  Expression this_;
  // Taken when `this_` is not null: NVL2(x, 1, 0) gives 1 for a non-null x and 0 for a null one.
  Expression true_value;
  Expression false_value;
  TESSORAN_FIELDS(Nvl2Func, (this_, "this"), true_value, false_value)
};

// CONVERT(type, this [, style]).
struct ConvertFunc {
  Expression this_;
  DataType to;
  OptExpr style;
  TESSORAN_FIELDS(ConvertFunc, (this_, "this"), to, style)
};

// COUNT(*) (`star`, no `this`) or COUNT([DISTINCT] this).
struct CountFunc {
  OptExpr this_;
  // The type does not tie this to `this_`, so whoever sets one must leave the other unset.
  // COUNT(*) counts rows, while COUNT(x) skips nulls, so losing the flag changes results.
  bool star = false;
  bool distinct = false;
  OptExpr filter;
  Optional<bool> ignore_nulls;
  Optional<std::string> original_name;
  TESSORAN_FIELDS(CountFunc, (this_, "this"), star, distinct, filter, ignore_nulls, original_name)
};

// GROUP_CONCAT([DISTINCT] this [ORDER BY ...] [SEPARATOR s]).
struct GroupConcatFunc {
  Expression this_;
  // Absent when SEPARATOR was not written; MySQL then uses a comma, which differs from an empty
  // separator string.
  OptExpr separator;
  Optional<std::vector<Ordered>> order_by;
  bool distinct = false;
  OptExpr filter;
  TESSORAN_FIELDS(GroupConcatFunc, (this_, "this"), separator, order_by, distinct, filter)
};

struct StringAggFunc {
  Expression this_;
  OptExpr separator;
  Optional<std::vector<Ordered>> order_by;
  bool distinct = false;
  OptExpr filter;
  // StringAggFunc has this field where GroupConcatFunc has none, so a conversion to that record
  // has nowhere to put it.
  OptExpr limit;
  TESSORAN_FIELDS(StringAggFunc, (this_, "this"), separator, order_by, distinct, filter, limit)
};

// The ON OVERFLOW clause of LISTAGG.
struct ListAggOverflow {
  struct Error {
    TESSORAN_UNIT(Error)
  };
  struct Truncate {
    OptExpr filler;
    // A plain bool: WITHOUT COUNT and an omitted count clause both read as false.
    bool with_count = false;
    TESSORAN_FIELDS(Truncate, filler, with_count)
  };
  // func1.cpp asserts that ListAggOverflow is default-constructible; a change to the alternatives
  // has to keep that true.
  TESSORAN_VARIANT(ListAggOverflow, Error, Truncate)
};

// LISTAGG(this [, separator] [ON OVERFLOW ...]) [WITHIN GROUP (ORDER BY ...)].
struct ListAggFunc {
  Expression this_;
  OptExpr separator;
  // Absent means no clause, while a held Error alternative means ON OVERFLOW ERROR was given.
  Optional<ListAggOverflow> on_overflow;
  Optional<std::vector<Ordered>> order_by;
  bool distinct = false;
  OptExpr filter;
  TESSORAN_FIELDS(ListAggFunc, (this_, "this"), separator, on_overflow, order_by, distinct, filter)
};

struct SumIfFunc {
  Expression this_;
  Expression condition;
  // Separate from `condition`: SUM_IF(x, c) FILTER (WHERE d) needs both, and a row counts when
  // both hold.
  OptExpr filter;
  TESSORAN_FIELDS(SumIfFunc, (this_, "this"), condition, filter)
};

struct ApproxPercentileFunc {
  Expression this_;
  Expression percentile;
  OptExpr accuracy;
  OptExpr filter;
  TESSORAN_FIELDS(ApproxPercentileFunc, (this_, "this"), percentile, accuracy, filter)
};

// RANK, PERCENT_RANK and CUME_DIST: an ORDER BY inside the parentheses, or the
// arguments of the hypothetical-set form.
#define TESSORAN_RANK_LIKE_RECORD(Name)      \
  struct Name {                              \
    Optional<std::vector<Ordered>> order_by; \
    std::vector<Expression> args;            \
    TESSORAN_FIELDS(Name, order_by, args)    \
  };

// Three distinct types with one layout: as<Rank>() does not accept a PercentRank node, and retag()
// between them asserts, so a change of kind needs a new node.
TESSORAN_RANK_LIKE_RECORD(Rank)
TESSORAN_RANK_LIKE_RECORD(PercentRank)
TESSORAN_RANK_LIKE_RECORD(CumeDist)
#undef TESSORAN_RANK_LIKE_RECORD

struct DenseRank {
  std::vector<Expression> args;
  TESSORAN_FIELDS(DenseRank, args)
};

struct NTileFunc {
  OptExpr num_buckets;
  Optional<std::vector<Ordered>> order_by;
  TESSORAN_FIELDS(NTileFunc, num_buckets, order_by)
};

struct NthValueFunc {
  Expression this_;
  // Counted from 1 and required: NTH_VALUE(x, 2) is the value of the second row of the frame.
  Expression offset;
  Optional<bool> ignore_nulls;
  TESSORAN_FIELDS(NthValueFunc, (this_, "this"), offset, ignore_nulls)
};

struct ArrayConstructor {
  std::vector<Expression> expressions;
  bool bracket_notation = false;
  bool use_list_keyword = false;
  TESSORAN_FIELDS(ArrayConstructor, expressions, bracket_notation, use_list_keyword)
};

struct ArraySortFunc {
  Expression this_;
  OptExpr comparator;
  bool desc = false;
  // Absent leaves null placement to the dialect, so do not derive it from `desc`.
  Optional<bool> nulls_first;
  TESSORAN_FIELDS(ArraySortFunc, (this_, "this"), comparator, desc, nulls_first)
};

struct UnnestFunc {
  Expression this_;
  // The arrays after the first: UNNEST(a, b) has a in `this_` and b here, so the number of arrays
  // is size() + 1.
  std::vector<Expression> expressions;
  bool with_ordinality = false;
  Optional<Identifier> alias;
  Optional<Identifier> offset_alias;
  TESSORAN_FIELDS(UnnestFunc, (this_, "this"), expressions, with_ordinality, alias, offset_alias)
};

struct ArrayFilterFunc {
  Expression this_;
  // A required predicate over the elements, unlike the optional `filter` of the aggregate records,
  // which holds a FILTER clause.
  Expression filter;
  TESSORAN_FIELDS(ArrayFilterFunc, (this_, "this"), filter)
};

struct ArrayTransformFunc {
  Expression this_;
  Expression transform;
  TESSORAN_FIELDS(ArrayTransformFunc, (this_, "this"), transform)
};

// STRUCT(value [AS name], ...).
struct StructConstructor {
  // STRUCT(1 AS a, 2) stores (a, 1) and (absent, 2), so check the name before using it.
  std::vector<std::pair<Optional<Identifier>, Expression>> fields;
  TESSORAN_FIELDS(StructConstructor, fields)
};

struct StructExtractFunc {
  Expression this_;
  Identifier field;
  TESSORAN_FIELDS(StructExtractFunc, (this_, "this"), field)
};

struct NamedStructFunc {
  // NAMED_STRUCT('a', 1, 'b', 2) gives two pairs. Names are expressions here, where
  // StructConstructor holds identifiers.
  std::vector<std::pair<Expression, Expression>> pairs;
  TESSORAN_FIELDS(NamedStructFunc, pairs)
};

// MAP(keys, values) or {key: value, ...}; `keys` and `values` run in step.
struct MapConstructor {
  // Entry i is keys[i] with values[i], so insert, erase or reorder in both vectors together.
  std::vector<Expression> keys;
  std::vector<Expression> values;
  bool curly_brace_syntax = false;
  bool with_map_keyword = false;
  TESSORAN_FIELDS(MapConstructor, keys, values, curly_brace_syntax, with_map_keyword)
};

// JSON_OBJECT(key: value, ... [null handling] [WITH UNIQUE KEYS] [RETURNING type]).
struct JsonObjectFunc {
  std::vector<std::pair<Expression, Expression>> pairs;
  // Absent is not a fixed choice: standard SQL keeps nulls by default in JSON_OBJECT but drops
  // them in JSON_ARRAYAGG, so spell the clause out when converting between them.
  Optional<JsonNullHandling> null_handling;
  bool with_unique_keys = false;
  Optional<DataType> returning_type;
  bool format_json = false;
  Optional<std::string> encoding;
  bool star = false;
  TESSORAN_FIELDS(JsonObjectFunc, pairs, null_handling, with_unique_keys, returning_type,
                  format_json, encoding, star)
};

struct JsonArrayAggFunc {
  Expression this_;
  Optional<std::vector<Ordered>> order_by;
  Optional<JsonNullHandling> null_handling;
  OptExpr filter;
  TESSORAN_FIELDS(JsonArrayAggFunc, (this_, "this"), order_by, null_handling, filter)
};

struct JsonObjectAggFunc {
  Expression key;
  Expression value;
  Optional<JsonNullHandling> null_handling;
  OptExpr filter;
  TESSORAN_FIELDS(JsonObjectAggFunc, key, value, null_handling, filter)
};

}  // namespace tessoran::ast
