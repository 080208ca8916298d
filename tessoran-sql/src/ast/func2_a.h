// Typed functions of the second series (I), and the field lists shared by
// the record families of the whole series.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/names.h"
#include "ast/optional.h"

namespace tessoran::ast {

// Field lists shared by several records of the series; each record is its own
// type, carried by the kind of the same name. func2_b.h and func2_c.h stamp
// their records with these macros too, so they stay defined.

#define TESSORAN_TWO_OPERAND_RECORD(Name)              \
  struct Name {                                        \
    Expression this_;                                  \
    Expression expression;                             \
    TESSORAN_FIELDS(Name, (this_, "this"), expression) \
  };

// `this` is a C++ keyword, so the member is spelled `this_` and TESSORAN_FIELDS gets the plain
// name "this" beside it. `expression` may be absent here, so code that reads it must test for it
// first; in the two-operand shape above it is mandatory.
#define TESSORAN_OPERAND_AND_OPTIONAL_RECORD(Name)     \
  struct Name {                                        \
    Expression this_;                                  \
    OptExpr expression;                                \
    TESSORAN_FIELDS(Name, (this_, "this"), expression) \
  };

// A call with arguments (a, b, c) can be held as `this_` = a and `expressions` = [b, c]. An empty
// vector means that nothing follows the first operand; unlike an OptExpr, the list has no separate
// absent state.
#define TESSORAN_OPERAND_AND_LIST_RECORD(Name)          \
  struct Name {                                         \
    Expression this_;                                   \
    std::vector<Expression> expressions;                \
    TESSORAN_FIELDS(Name, (this_, "this"), expressions) \
  };

// There is no "this" field: the whole argument list, its first entry included, sits in
// `expressions`. Code that reaches for a first operand has to check that the list is not empty.
#define TESSORAN_LIST_ONLY_RECORD(Name)  \
  struct Name {                          \
    std::vector<Expression> expressions; \
    TESSORAN_FIELDS(Name, expressions)   \
  };

// Even "this" is optional here, which suits functions that SQL lets you write bare, such as
// CURRENT_USER. The field name alone does not promise an operand.
#define TESSORAN_OPTIONAL_OPERAND_RECORD(Name) \
  struct Name {                                \
    OptExpr this_;                             \
    TESSORAN_FIELDS(Name, (this_, "this"))     \
  };

#define TESSORAN_ONE_OPERAND_RECORD(Name)  \
  struct Name {                            \
    Expression this_;                      \
    TESSORAN_FIELDS(Name, (this_, "this")) \
  };

// `unit` is text and not an expression, so code that handles only child expressions will not meet
// it. The Optional keeps "no unit given" apart from an empty string. TimeSub and TimeDiff in
// func2_b.h use this shape too, so a new field here changes records in both headers.
#define TESSORAN_DATE_TIME_ARITH_RECORD(Name)                \
  struct Name {                                              \
    Expression this_;                                        \
    Expression expression;                                   \
    Optional<std::string> unit;                              \
    TESSORAN_FIELDS(Name, (this_, "this"), expression, unit) \
  };

#define TESSORAN_CONVERSION_RECORD(Name)           \
  struct Name {                                    \
    Expression this_;                              \
    Optional<std::string> format;                  \
    TESSORAN_FIELDS(Name, (this_, "this"), format) \
  };

// `safe` is an expression, so it can be absent, or present and false. Testing only for presence
// would treat an explicit false as if it were set.
#define TESSORAN_SAFE_CONVERSION_RECORD(Name)            \
  struct Name {                                          \
    Expression this_;                                    \
    Optional<std::string> format;                        \
    OptExpr safe;                                        \
    TESSORAN_FIELDS(Name, (this_, "this"), format, safe) \
  };

#define TESSORAN_BASE64_DECODE_RECORD(Name)          \
  struct Name {                                      \
    Expression this_;                                \
    OptExpr alphabet;                                \
    TESSORAN_FIELDS(Name, (this_, "this"), alphabet) \
  };

// An absent bound must stay absent and not turn into 0. The slice [1:] fits as `start` = 1 alone
// and runs to the last element, while an `end` of 0 would select something else.
#define TESSORAN_RANGE_RECORD(Name)         \
  struct Name {                             \
    OptExpr start;                          \
    OptExpr end;                            \
    OptExpr step;                           \
    TESSORAN_FIELDS(Name, start, end, step) \
  };

// ARG_MAX(x, y, 3) fits as `this_` = x, `expression` = y and `count` = 3. Without the third
// argument `count` stays empty, which is the form that returns a single value and not a list.
#define TESSORAN_ARG_EXTREME_RECORD(Name)                     \
  struct Name {                                               \
    Expression this_;                                         \
    Expression expression;                                    \
    OptExpr count;                                            \
    TESSORAN_FIELDS(Name, (this_, "this"), expression, count) \
  };

#define TESSORAN_NAMED_PART_RECORD(Name)                \
  struct Name {                                         \
    Expression this_;                                   \
    OptExpr abbreviated;                                \
    TESSORAN_FIELDS(Name, (this_, "this"), abbreviated) \
  };

// Unlike in the arithmetic shape, `unit` is a plain string and cannot be marked as missing.
// Whoever builds the record must fill it in, since a default-constructed string is empty.
#define TESSORAN_UNIT_TRUNC_RECORD(Name)               \
  struct Name {                                        \
    Expression this_;                                  \
    std::string unit;                                  \
    OptExpr zone;                                      \
    TESSORAN_FIELDS(Name, (this_, "this"), unit, zone) \
  };

// Entries pair up by position: {'a': 1, 'b': 2} is `keys` = ['a', 'b'] and `values` = [1, 2]. Both
// lists must keep the same length, so adding or removing an entry means changing both at the same
// index.
#define TESSORAN_KEY_VALUE_LISTS_RECORD(Name) \
  struct Name {                               \
    std::vector<Expression> keys;             \
    std::vector<Expression> values;           \
    TESSORAN_FIELDS(Name, keys, values)       \
  };

// Two lists keep the two argument groups of a call such as quantile(0.5)(x) apart. Merged into one
// list, it could no longer be told from quantile(0.5, x).
#define TESSORAN_PARAMETERIZED_CALL_RECORD(Name)                \
  struct Name {                                                 \
    Expression this_;                                           \
    std::vector<Expression> expressions;                        \
    std::vector<Expression> params;                             \
    TESSORAN_FIELDS(Name, (this_, "this"), expressions, params) \
  };

// `method` is a plain string, so the record cannot say that the method was left out, whereas
// Compress in func2_b.h holds it as an Optional.
#define TESSORAN_DECOMPRESS_RECORD(Name)           \
  struct Name {                                    \
    Expression this_;                              \
    std::string method;                            \
    TESSORAN_FIELDS(Name, (this_, "this"), method) \
  };

// OBJECT_INSERT(o, 'k', 1, TRUE) fits as `this_` = o, `key` = 'k', `value` = 1 and `update_flag` =
// TRUE. With three arguments `update_flag` stays empty, which differs from an explicit FALSE.
#define TESSORAN_OBJECT_INSERTION_RECORD(Name)                      \
  struct Name {                                                     \
    Expression this_;                                               \
    OptExpr key;                                                    \
    OptExpr value;                                                  \
    OptExpr update_flag;                                            \
    TESSORAN_FIELDS(Name, (this_, "this"), key, value, update_flag) \
  };

// `length` is an integer, so only a constant digest length fits: SHA2(x, 512) gives 512. An
// omitted length and a written 0 stay distinct, and MySQL accepts 0 as a length.
#define TESSORAN_SHA2_RECORD(Name)                 \
  struct Name {                                    \
    Expression this_;                              \
    Optional<std::int64_t> length;                 \
    TESSORAN_FIELDS(Name, (this_, "this"), length) \
  };

#define TESSORAN_MODEL_CALL_RECORD(Name)                              \
  struct Name {                                                       \
    Expression this_;                                                 \
    Expression expression;                                            \
    OptExpr params_struct;                                            \
    TESSORAN_FIELDS(Name, (this_, "this"), expression, params_struct) \
  };

// Only the key and value entries belong in `expressions`; each trailing clause has its own field.
// In JSON_OBJECT('a': 1 ABSENT ON NULL WITH UNIQUE KEYS), the pair is the list, and the two
// clauses belong to `null_handling` and `unique_keys`.
#define TESSORAN_JSON_OBJECT_LIKE_RECORD(Name)                                            \
  struct Name {                                                                           \
    std::vector<Expression> expressions;                                                  \
    OptExpr null_handling;                                                                \
    OptExpr unique_keys;                                                                  \
    OptExpr return_type;                                                                  \
    OptExpr encoding;                                                                     \
    TESSORAN_FIELDS(Name, expressions, null_handling, unique_keys, return_type, encoding) \
  };

// An aggregate restricted by HAVING MAX (`max` present) or HAVING MIN.
struct HavingMax {
  Expression this_;
  Expression expression;
  // Presence alone selects the form, so a HAVING MIN record must leave this empty. An expression
  // for false stored here would still count as present and read as HAVING MAX.
  OptExpr max;
  // The field list repeats the members in declaration order, as it does for the other records
  // here. A new member has to be added in both places, or code that works from the list will not
  // know about it.
  TESSORAN_FIELDS(HavingMax, (this_, "this"), expression, max)
};

TESSORAN_TWO_OPERAND_RECORD(CosineDistance)
TESSORAN_TWO_OPERAND_RECORD(DotProduct)
TESSORAN_TWO_OPERAND_RECORD(EuclideanDistance)
TESSORAN_TWO_OPERAND_RECORD(ManhattanDistance)
TESSORAN_TWO_OPERAND_RECORD(JarowinklerSimilarity)
TESSORAN_TWO_OPERAND_RECORD(Booland)
TESSORAN_TWO_OPERAND_RECORD(Boolor)
TESSORAN_PARAMETERIZED_CALL_RECORD(ParameterizedAgg)
TESSORAN_ARG_EXTREME_RECORD(ArgMax)
TESSORAN_ARG_EXTREME_RECORD(ArgMin)

struct ApproxTopK {
  Expression this_;
  // In APPROX_TOP_K(x, 3, 100) this is the 3, the number of values wanted, and `counters` is the
  // 100. APPROX_TOP_K(x) alone is valid too, so neither can be assumed present.
  OptExpr expression;
  OptExpr counters;
  TESSORAN_FIELDS(ApproxTopK, (this_, "this"), expression, counters)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(ApproxTopKAccumulate)
TESSORAN_OPERAND_AND_OPTIONAL_RECORD(ApproxTopKCombine)
TESSORAN_OPERAND_AND_OPTIONAL_RECORD(ApproxTopKEstimate)
TESSORAN_ARG_EXTREME_RECORD(ApproxTopSum)
TESSORAN_OPERAND_AND_OPTIONAL_RECORD(ApproxQuantiles)
TESSORAN_OPERAND_AND_LIST_RECORD(Minhash)
TESSORAN_LIST_ONLY_RECORD(FarmFingerprint)
TESSORAN_OPERAND_AND_OPTIONAL_RECORD(Float64)
TESSORAN_TWO_OPERAND_RECORD(Transform)

// TRANSLATE(this, from_, to).
struct Translate {
  Expression this_;
  // Unlike `this_`, this member is passed to TESSORAN_FIELDS without a name string, so no plain
  // "from" is declared for it. TRANSLATE('abc', 'ab', 'xy') has `from_` = 'ab' and `to` = 'xy',
  // and yields 'xyc'.
  OptExpr from_;
  OptExpr to;
  TESSORAN_FIELDS(Translate, (this_, "this"), from_, to)
};

TESSORAN_LIST_ONLY_RECORD(Grouping)
TESSORAN_LIST_ONLY_RECORD(GroupingId)
TESSORAN_OPERAND_AND_LIST_RECORD(Anonymous)
TESSORAN_OPERAND_AND_LIST_RECORD(AnonymousAggFunc)
TESSORAN_OPERAND_AND_LIST_RECORD(CombinedAggFunc)
TESSORAN_PARAMETERIZED_CALL_RECORD(CombinedParameterizedAgg)
TESSORAN_OPERAND_AND_LIST_RECORD(HashAgg)
TESSORAN_OPERAND_AND_LIST_RECORD(Hll)
TESSORAN_TWO_OPERAND_RECORD(Apply)

struct ToBoolean {
  Expression this_;
  OptExpr safe;
  TESSORAN_FIELDS(ToBoolean, (this_, "this"), safe)
};

TESSORAN_LIST_ONLY_RECORD(List)
TESSORAN_ONE_OPERAND_RECORD(ToMap)

// A padding whose side is a value: left when `is_left` is true.
struct Pad {
  // LPAD('7', 3, '0') fits as `this_` = '7', `expression` = 3, `fill_pattern` = '0' and a true
  // `is_left`, and yields '007'. `expression` is the target length, not the number of characters
  // to add.
  Expression this_;
  Expression expression;
  OptExpr fill_pattern;
  OptExpr is_left;
  TESSORAN_FIELDS(Pad, (this_, "this"), expression, fill_pattern, is_left)
};

struct ToChar {
  Expression this_;
  Optional<std::string> format;
  OptExpr nlsparam;
  OptExpr is_numeric;
  TESSORAN_FIELDS(ToChar, (this_, "this"), format, nlsparam, is_numeric)
};

struct ToNumber {
  Expression this_;
  // Here `format` is an expression, while ToChar and the conversion records hold it as text. It
  // cannot be assigned from one to the other without converting it.
  OptExpr format;
  OptExpr nlsparam;
  OptExpr precision;
  OptExpr scale;
  OptExpr safe;
  OptExpr safe_name;
  TESSORAN_FIELDS(ToNumber, (this_, "this"), format, nlsparam, precision, scale, safe, safe_name)
};

TESSORAN_SAFE_CONVERSION_RECORD(ToDouble)

struct StringFunc {
  Expression this_;
  OptExpr zone;
  TESSORAN_FIELDS(StringFunc, (this_, "this"), zone)
};

TESSORAN_CONVERSION_RECORD(ToDecfloat)
TESSORAN_CONVERSION_RECORD(TryToDecfloat)

struct ToFile {
  Expression this_;
  OptExpr path;
  OptExpr safe;
  TESSORAN_FIELDS(ToFile, (this_, "this"), path, safe)
};

// COLUMNS(pattern); a true `unpack` marks *COLUMNS(...).
struct Columns {
  Expression this_;
  OptExpr unpack;
  TESSORAN_FIELDS(Columns, (this_, "this"), unpack)
};

// CONVERT(this USING dest).
struct ConvertToCharset {
  Expression this_;
  // CONVERT(x USING utf8mb4) names only the target, which belongs here; `source` is for forms that
  // also name the encoding being converted from.
  OptExpr dest;
  OptExpr source;
  TESSORAN_FIELDS(ConvertToCharset, (this_, "this"), dest, source)
};

struct ConvertTimezone {
  // This comes first in the list but is the argument that may be missing. In
  // CONVERT_TIMEZONE('UTC', ts) the first argument is the target, so filling the fields purely by
  // position would be wrong for two arguments.
  OptExpr source_tz;
  OptExpr target_tz;
  OptExpr timestamp;
  std::vector<Expression> options;
  TESSORAN_FIELDS(ConvertTimezone, source_tz, target_tz, timestamp, options)
};

struct GenerateSeries {
  OptExpr start;
  OptExpr end;
  OptExpr step;
  // This flag lets one record hold both conventions: in DuckDB GENERATE_SERIES(1, 5) includes 5,
  // while RANGE(1, 5) stops at 4. It is also the one field that TESSORAN_RANGE_RECORD lacks.
  OptExpr is_end_exclusive;
  TESSORAN_FIELDS(GenerateSeries, start, end, step, is_end_exclusive)
};

TESSORAN_TWO_OPERAND_RECORD(AIAgg)

struct AIClassify {
  Expression this_;
  OptExpr categories;
  OptExpr config;
  TESSORAN_FIELDS(AIClassify, (this_, "this"), categories, config)
};

TESSORAN_TWO_OPERAND_RECORD(ArrayAll)
TESSORAN_TWO_OPERAND_RECORD(ArrayAny)
TESSORAN_LIST_ONLY_RECORD(ArrayConstructCompact)

struct StPoint {
  Expression this_;
  Expression expression;
  // The lower-case spelling matters: `NULL` is a standard macro and could not be used as a member
  // name.
  OptExpr null;
  TESSORAN_FIELDS(StPoint, (this_, "this"), expression, null)
};

struct StDistance {
  Expression this_;
  Expression expression;
  OptExpr use_spheroid;
  TESSORAN_FIELDS(StDistance, (this_, "this"), expression, use_spheroid)
};

struct StringToArray {
  Expression this_;
  // In PostgreSQL a NULL delimiter splits the string into single characters, so a delimiter given
  // as NULL must not be reduced to an absent one. In STRING_TO_ARRAY('a,b,-', ',', '-') the third
  // argument belongs in `null` and turns the last element into NULL.
  OptExpr expression;
  OptExpr null;
  TESSORAN_FIELDS(StringToArray, (this_, "this"), expression, null)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(ArraySum)
TESSORAN_TWO_OPERAND_RECORD(ObjectAgg)

// CAST(this AS to) with the type given as a string.
struct CastToStrType {
  Expression this_;
  // The type travels as an ordinary, optional expression, while JSONCast in func2_b.h holds a
  // mandatory DataType. Code that handles casts in general has to treat the two apart.
  OptExpr to;
  TESSORAN_FIELDS(CastToStrType, (this_, "this"), to)
};

TESSORAN_ONE_OPERAND_RECORD(CheckJson)

struct CheckXml {
  Expression this_;
  OptExpr disable_auto_convert;
  TESSORAN_FIELDS(CheckXml, (this_, "this"), disable_auto_convert)
};

// TRANSLATE(this USING expression [WITH ERROR]).
struct TranslateCharacters {
  Expression this_;
  Expression expression;
  OptExpr with_error;
  TESSORAN_FIELDS(TranslateCharacters, (this_, "this"), expression, with_error)
};

TESSORAN_OPTIONAL_OPERAND_RECORD(CurrentSchemas)
TESSORAN_OPTIONAL_OPERAND_RECORD(CurrentDatetime)
TESSORAN_OPTIONAL_OPERAND_RECORD(Localtime)
TESSORAN_OPTIONAL_OPERAND_RECORD(Localtimestamp)
TESSORAN_OPTIONAL_OPERAND_RECORD(Systimestamp)
TESSORAN_OPTIONAL_OPERAND_RECORD(CurrentSchema)
TESSORAN_OPTIONAL_OPERAND_RECORD(CurrentUser)
TESSORAN_OPTIONAL_OPERAND_RECORD(UtcTime)
TESSORAN_OPTIONAL_OPERAND_RECORD(UtcTimestamp)

// TIMESTAMP(this [, zone]).
struct TimestampFunc {
  OptExpr this_;
  OptExpr zone;
  // Three states are possible: unset, false and true. Whether a value is present is a separate
  // question from whether it is true. `safe` below is also a bool, not the expression that other
  // records use under that name.
  Optional<bool> with_tz;
  Optional<bool> safe;
  TESSORAN_FIELDS(TimestampFunc, (this_, "this"), zone, with_tz, safe)
};

struct DateBin {
  Expression this_;
  Expression expression;
  Optional<std::string> unit;
  OptExpr zone;
  // Bins are counted from this point, so it shifts their edges. With 15-minute bins, 10:07 falls
  // in the bin starting at 10:00 for an origin at midnight, but in the one starting at 10:05 for
  // an origin at 00:05.
  OptExpr origin;
  TESSORAN_FIELDS(DateBin, (this_, "this"), expression, unit, zone, origin)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(Datetime)
TESSORAN_DATE_TIME_ARITH_RECORD(DatetimeAdd)
TESSORAN_DATE_TIME_ARITH_RECORD(DatetimeSub)
TESSORAN_DATE_TIME_ARITH_RECORD(DatetimeDiff)
TESSORAN_UNIT_TRUNC_RECORD(DatetimeTrunc)
TESSORAN_NAMED_PART_RECORD(Dayname)

struct MakeInterval {
  // The parts are independent, so 2 days and 3 hours needs only `day` and `hour`, with no zeros
  // for the rest. The order, with week between month and day, is that of PostgreSQL's
  // make_interval, which matters for arguments given by position.
  OptExpr year;
  OptExpr month;
  OptExpr week;
  OptExpr day;
  OptExpr hour;
  OptExpr minute;
  OptExpr second;
  TESSORAN_FIELDS(MakeInterval, year, month, week, day, hour, minute, second)
};

TESSORAN_TWO_OPERAND_RECORD(PreviousDay)
TESSORAN_OPERAND_AND_LIST_RECORD(Elt)
TESSORAN_DATE_TIME_ARITH_RECORD(TimestampAdd)
TESSORAN_DATE_TIME_ARITH_RECORD(TimestampSub)
TESSORAN_DATE_TIME_ARITH_RECORD(TimestampDiff)

// TIME_SLICE(this, expression, unit [, kind]).
struct TimeSlice {
  // TIME_SLICE(ts, 15, 'MINUTE', 'END') fits as `this_` = ts, `expression` = 15, `unit` = MINUTE
  // and `kind` = END. For 10:07 the slice runs from 10:00 to 10:15, and `kind` picks which edge is
  // returned.
  Expression this_;
  Expression expression;
  std::string unit;
  Optional<std::string> kind;
  TESSORAN_FIELDS(TimeSlice, (this_, "this"), expression, unit, kind)
};

TESSORAN_DATE_TIME_ARITH_RECORD(TimeAdd)

}  // namespace tessoran::ast
