// Typed functions of the second series (III): machine-learning calls, regular
// expressions, regression and safe arithmetic, string-to-date and XML functions.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/func2_a.h"
#include "ast/optional.h"

namespace tessoran::ast {

// A record written with a shape macro gives only its type name here, so an edit to the macro
// changes each record that uses it. A kind that needs one more field needs its own struct.
TESSORAN_KEY_VALUE_LISTS_RECORD(VarMap)

// MATCH (columns) AGAINST (this [modifier]).
struct MatchAgainst {
  // Holds the text searched for, not the columns: MATCH (title, body) AGAINST ('db') has 'db'
  // here, and title and body in `expressions`.
  Expression this_;
  std::vector<Expression> expressions;
  OptExpr modifier;
  // `this` is a C++ keyword, so the member is `this_` and the paired string gives the field its
  // name "this". A new member has to be added to this list as well, since the field list is what
  // describes the record to generic code.
  TESSORAN_FIELDS(MatchAgainst, (this_, "this"), expressions, modifier)
};

TESSORAN_OPERAND_AND_LIST_RECORD(MD5Digest)
TESSORAN_NAMED_PART_RECORD(Monthname)
TESSORAN_OPTIONAL_OPERAND_RECORD(Ntile)

// NORMALIZE(this [, form]); NORMALIZE_AND_CASEFOLD when `is_casefold` is set.
struct Normalize {
  Expression this_;
  OptExpr form;
  OptExpr is_casefold;
  TESSORAN_FIELDS(Normalize, (this_, "this"), form, is_casefold)
};

// `stddev` and `gen` have the same type, so an initialiser that swaps them still compiles. Naming
// the members avoids that.
struct Normal {
  Expression this_;
  OptExpr stddev;
  OptExpr gen;
  TESSORAN_FIELDS(Normal, (this_, "this"), stddev, gen)
};

TESSORAN_MODEL_CALL_RECORD(Predict)
TESSORAN_MODEL_CALL_RECORD(MLTranslate)

struct FeaturesAtTime {
  Expression this_;
  OptExpr time;
  OptExpr num_rows;
  OptExpr ignore_feature_nulls;
  TESSORAN_FIELDS(FeaturesAtTime, (this_, "this"), time, num_rows, ignore_feature_nulls)
};

struct GenerateEmbedding {
  Expression this_;
  // Required here, while the field of the same name in MLForecast is an OptExpr and may be empty.
  // Code shared by the two has to allow for that.
  Expression expression;
  OptExpr params_struct;
  OptExpr is_text;
  TESSORAN_FIELDS(GenerateEmbedding, (this_, "this"), expression, params_struct, is_text)
};

struct MLForecast {
  Expression this_;
  OptExpr expression;
  OptExpr params_struct;
  TESSORAN_FIELDS(MLForecast, (this_, "this"), expression, params_struct)
};

TESSORAN_TWO_OPERAND_RECORD(ModelAttribute)

struct VectorSearch {
  Expression this_;
  OptExpr column_to_search;
  OptExpr query_table;
  OptExpr query_column_to_search;
  OptExpr top_k;
  OptExpr distance_type;
  // An empty list is the only way to say that there are no options; the OptExpr fields above have
  // an absent state of their own.
  std::vector<Expression> options;
  TESSORAN_FIELDS(VectorSearch, (this_, "this"), column_to_search, query_table,
                  query_column_to_search, top_k, distance_type, options)
};

struct Quantile {
  Expression this_;
  OptExpr quantile;
  TESSORAN_FIELDS(Quantile, (this_, "this"), quantile)
};

struct ApproxQuantile {
  Expression this_;
  OptExpr quantile;
  OptExpr accuracy;
  OptExpr weight;
  OptExpr error_tolerance;
  TESSORAN_FIELDS(ApproxQuantile, (this_, "this"), quantile, accuracy, weight, error_tolerance)
};

struct ApproxPercentileEstimate {
  Expression this_;
  OptExpr percentile;
  TESSORAN_FIELDS(ApproxPercentileEstimate, (this_, "this"), percentile)
};

TESSORAN_OPTIONAL_OPERAND_RECORD(Randn)

struct Randstr {
  Expression this_;
  OptExpr generator;
  TESSORAN_FIELDS(Randstr, (this_, "this"), generator)
};

// RANGE_N(this BETWEEN expressions [EACH each] [, no_range]); `no_range` holds the partitions
// for values outside the ranges as written: "NO RANGE", "NO RANGE OR UNKNOWN", "UNKNOWN" or
// "NO RANGE, UNKNOWN".
struct RangeN {
  Expression this_;
  std::vector<Expression> expressions;
  OptExpr each;
  // Kept as text rather than flags, so the spelling survives: "NO RANGE OR UNKNOWN" and "NO RANGE,
  // UNKNOWN" stay two different values.
  Optional<std::string> no_range;
  TESSORAN_FIELDS(RangeN, (this_, "this"), expressions, each, no_range)
};

TESSORAN_TWO_OPERAND_RECORD(RangeBucket)
TESSORAN_OPERAND_AND_LIST_RECORD(ReadCSV)
TESSORAN_LIST_ONLY_RECORD(ReadParquet)

struct Reduce {
  Expression this_;
  OptExpr initial;
  OptExpr merge;
  OptExpr finish;
  TESSORAN_FIELDS(Reduce, (this_, "this"), initial, merge, finish)
};

// The optional fields stand in another order than in RegexpInstr: `group` is the first of them
// here and the last there. All are OptExpr, so copying by position between the two compiles but
// puts values under the wrong names.
struct RegexpExtractAll {
  Expression this_;
  Expression expression;
  OptExpr group;
  OptExpr parameters;
  OptExpr position;
  OptExpr occurrence;
  TESSORAN_FIELDS(RegexpExtractAll, (this_, "this"), expression, group, parameters, position,
                  occurrence)
};

struct RegexpILike {
  Expression this_;
  Expression expression;
  OptExpr flag;
  TESSORAN_FIELDS(RegexpILike, (this_, "this"), expression, flag)
};

struct RegexpFullMatch {
  Expression this_;
  Expression expression;
  std::vector<Expression> options;
  TESSORAN_FIELDS(RegexpFullMatch, (this_, "this"), expression, options)
};

struct RegexpInstr {
  Expression this_;
  Expression expression;
  OptExpr position;
  OptExpr occurrence;
  OptExpr option;
  OptExpr parameters;
  OptExpr group;
  TESSORAN_FIELDS(RegexpInstr, (this_, "this"), expression, position, occurrence, option,
                  parameters, group)
};

struct RegexpSplit {
  Expression this_;
  Expression expression;
  OptExpr limit;
  TESSORAN_FIELDS(RegexpSplit, (this_, "this"), expression, limit)
};

struct RegexpCount {
  Expression this_;
  Expression expression;
  OptExpr position;
  OptExpr parameters;
  TESSORAN_FIELDS(RegexpCount, (this_, "this"), expression, position, parameters)
};

// The fifteen records from here to SafeSubtract share one shape and differ only in type, so the
// kind alone tells RegrAvgx from RegrAvgy; the stored operands do not.
TESSORAN_TWO_OPERAND_RECORD(RegrValx)
TESSORAN_TWO_OPERAND_RECORD(RegrValy)
TESSORAN_TWO_OPERAND_RECORD(RegrAvgy)
TESSORAN_TWO_OPERAND_RECORD(RegrAvgx)
TESSORAN_TWO_OPERAND_RECORD(RegrCount)
TESSORAN_TWO_OPERAND_RECORD(RegrIntercept)
TESSORAN_TWO_OPERAND_RECORD(RegrR2)
TESSORAN_TWO_OPERAND_RECORD(RegrSxx)
TESSORAN_TWO_OPERAND_RECORD(RegrSxy)
TESSORAN_TWO_OPERAND_RECORD(RegrSyy)
TESSORAN_TWO_OPERAND_RECORD(RegrSlope)
TESSORAN_TWO_OPERAND_RECORD(SafeAdd)
TESSORAN_TWO_OPERAND_RECORD(SafeDivide)
TESSORAN_TWO_OPERAND_RECORD(SafeMultiply)
TESSORAN_TWO_OPERAND_RECORD(SafeSubtract)
TESSORAN_SHA2_RECORD(SHA2)
TESSORAN_SHA2_RECORD(SHA2Digest)

struct SortArray {
  Expression this_;
  // Both settings can be empty as well as hold a value. Reading empty as false would lose the
  // difference between "not given" and "given as false".
  OptExpr asc;
  OptExpr nulls_first;
  TESSORAN_FIELDS(SortArray, (this_, "this"), asc, nulls_first)
};

struct SplitPart {
  Expression this_;
  OptExpr delimiter;
  OptExpr part_index;
  TESSORAN_FIELDS(SplitPart, (this_, "this"), delimiter, part_index)
};

struct SubstringIndex {
  Expression this_;
  OptExpr delimiter;
  OptExpr count;
  TESSORAN_FIELDS(SubstringIndex, (this_, "this"), delimiter, count)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(StandardHash)

// The position of a substring (STRPOS, POSITION, LOCATE, INSTR, CHARINDEX).
struct StrPosition {
  // The text searched in; `substr` is the piece looked for. The spellings differ in argument
  // order: in MySQL, LOCATE('b', 'abc') and INSTR('abc', 'b') both search 'abc' for 'b' and give
  // 2.
  Expression this_;
  OptExpr substr;
  OptExpr position;
  OptExpr occurrence;
  TESSORAN_FIELDS(StrPosition, (this_, "this"), substr, position, occurrence)
};

struct Search {
  Expression this_;
  Expression expression;
  OptExpr json_scope;
  OptExpr analyzer;
  OptExpr analyzer_options;
  OptExpr search_mode;
  TESSORAN_FIELDS(Search, (this_, "this"), expression, json_scope, analyzer, analyzer_options,
                  search_mode)
};

TESSORAN_TWO_OPERAND_RECORD(SearchIp)
TESSORAN_SAFE_CONVERSION_RECORD(StrToDate)

struct StrToTime {
  Expression this_;
  // A plain string, so there is no absent state, while StrToUnix can lack its format. A format
  // computed by an expression does not fit in this field.
  std::string format;
  OptExpr zone;
  OptExpr safe;
  OptExpr target_type;
  TESSORAN_FIELDS(StrToTime, (this_, "this"), format, zone, safe, target_type)
};

struct StrToUnix {
  // Even the operand may be absent here, so test it before use.
  OptExpr this_;
  Optional<std::string> format;
  TESSORAN_FIELDS(StrToUnix, (this_, "this"), format)
};

struct StrToMap {
  Expression this_;
  OptExpr pair_delim;
  OptExpr key_value_delim;
  OptExpr duplicate_resolution_callback;
  TESSORAN_FIELDS(StrToMap, (this_, "this"), pair_delim, key_value_delim,
                  duplicate_resolution_callback)
};

// FORMAT(this, format [, culture]).
struct NumberToStr {
  Expression this_;
  std::string format;
  OptExpr culture;
  TESSORAN_FIELDS(NumberToStr, (this_, "this"), format, culture)
};

TESSORAN_TWO_OPERAND_RECORD(FromBase)

// STUFF(this, start, length, expression).
struct Stuff {
  Expression this_;
  OptExpr start;
  // A number fixed in the tree, while `start` may be any expression. STUFF('abcdef', 2, 3, 'XY')
  // has `length` 3 and gives 'aXYef': the three characters from position 2 go and 'XY' takes their
  // place.
  Optional<std::int64_t> length;
  Expression expression;
  TESSORAN_FIELDS(Stuff, (this_, "this"), start, length, expression)
};

struct TimeToStr {
  Expression this_;
  std::string format;
  OptExpr culture;
  OptExpr zone;
  TESSORAN_FIELDS(TimeToStr, (this_, "this"), format, culture, zone)
};

struct TimeStrToTime {
  Expression this_;
  OptExpr zone;
  TESSORAN_FIELDS(TimeStrToTime, (this_, "this"), zone)
};

struct TsOrDsAdd {
  Expression this_;
  Expression expression;
  Optional<std::string> unit;
  OptExpr return_type;
  TESSORAN_FIELDS(TsOrDsAdd, (this_, "this"), expression, unit, return_type)
};

TESSORAN_DATE_TIME_ARITH_RECORD(TsOrDsDiff)
TESSORAN_SAFE_CONVERSION_RECORD(TsOrDsToDate)
TESSORAN_SAFE_CONVERSION_RECORD(TsOrDsToTime)
TESSORAN_OPERAND_AND_OPTIONAL_RECORD(Unhex)

struct Uniform {
  Expression this_;
  Expression expression;
  OptExpr gen;
  OptExpr seed;
  TESSORAN_FIELDS(Uniform, (this_, "this"), expression, gen, seed)
};

TESSORAN_CONVERSION_RECORD(UnixToStr)

// A timestamp from a count of seconds; `scale` is the decimal exponent of the unit
// (absent or 0: seconds, 3: milliseconds, 6: microseconds).
struct UnixToTime {
  Expression this_;
  // A count of 1700000000000 with scale 3 is divided by 10^3 = 1000 and means 1700000000 seconds.
  // Absent and 0 name the same unit but remain distinct stored values, so handle both.
  Optional<std::int64_t> scale;
  OptExpr zone;
  OptExpr hours;
  OptExpr minutes;
  Optional<std::string> format;
  OptExpr target_type;
  TESSORAN_FIELDS(UnixToTime, (this_, "this"), scale, zone, hours, minutes, format, target_type)
};

// UUID() and its dialect spellings; `name` is the function name as written.
struct Uuid {
  OptExpr this_;
  // Lets output repeat the spelling that was read. It is optional, so a node built without it
  // needs a default name chosen by whoever writes it out.
  Optional<std::string> name;
  OptExpr is_string;
  TESSORAN_FIELDS(Uuid, (this_, "this"), name, is_string)
};

// Here `zone` and `milli` come before the operands, unlike the records that start with `this_`,
// and each of the four may be absent. A positional initialiser therefore begins with `zone`.
struct TimestampFromParts {
  OptExpr zone;
  OptExpr milli;
  OptExpr this_;
  OptExpr expression;
  TESSORAN_FIELDS(TimestampFromParts, zone, milli, (this_, "this"), expression)
};

struct TimestampTzFromParts {
  OptExpr zone;
  TESSORAN_FIELDS(TimestampTzFromParts, zone)
};

struct Corr {
  Expression this_;
  Expression expression;
  OptExpr null_on_zero_variance;
  TESSORAN_FIELDS(Corr, (this_, "this"), expression, null_on_zero_variance)
};

// Only the operand is required. The type does not tie the bounds, the bucket count and `threshold`
// together, so test each one before use.
struct WidthBucket {
  Expression this_;
  OptExpr min_value;
  OptExpr max_value;
  OptExpr num_buckets;
  OptExpr threshold;
  TESSORAN_FIELDS(WidthBucket, (this_, "this"), min_value, max_value, num_buckets, threshold)
};

TESSORAN_TWO_OPERAND_RECORD(CovarSamp)
TESSORAN_TWO_OPERAND_RECORD(CovarPop)

struct Week {
  Expression this_;
  OptExpr mode;
  TESSORAN_FIELDS(Week, (this_, "this"), mode)
};

// XMLELEMENT(NAME this, ...), or EVALNAME when `evalname` holds true.
struct XMLElement {
  Expression this_;
  std::vector<Expression> expressions;
  // An expression that holds false still means NAME, so testing for presence alone is not enough.
  OptExpr evalname;
  TESSORAN_FIELDS(XMLElement, (this_, "this"), expressions, evalname)
};

struct XMLGet {
  Expression this_;
  Expression expression;
  OptExpr instance;
  TESSORAN_FIELDS(XMLGet, (this_, "this"), expression, instance)
};

// XMLTABLE([XMLNAMESPACES (...),] this PASSING ... [RETURNING SEQUENCE BY REF] COLUMNS ...).
struct XMLTable {
  Expression this_;
  OptExpr namespaces;
  OptExpr passing;
  std::vector<Expression> columns;
  OptExpr by_ref;
  TESSORAN_FIELDS(XMLTable, (this_, "this"), namespaces, passing, columns, by_ref)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(XMLKeyValueOption)

// XMLPARSE(DOCUMENT|CONTENT this).
struct XMLParse {
  Expression this_;
  bool document = false;  // false: CONTENT
  TESSORAN_FIELDS(XMLParse, (this_, "this"), document)
};

// XMLSERIALIZE(DOCUMENT|CONTENT this [AS to] [[NO] INDENT]).
struct XMLSerialize {
  Expression this_;
  OptExpr to;
  bool document = false;  // false: CONTENT
  // A plain truth test asks whether the clause was written, not which one it was: NO INDENT is
  // present and holds false. Test for presence first, then read the value.
  Optional<bool> indent;  // true: INDENT, false: NO INDENT, none: not written
  TESSORAN_FIELDS(XMLSerialize, (this_, "this"), to, document, indent)
};

// SUBSTRING(this SIMILAR pattern ESCAPE escape): the part of this matched between the escaped
// double quotes of a SIMILAR TO pattern.
struct SubstringSimilar {
  Expression this_;
  // With '#' as the escape, SUBSTRING('abcdef' SIMILAR 'a#"%#"f' ESCAPE '#') gives 'bcde': the
  // outer parts match 'a' and 'f', and the part between the two #" marks is returned.
  Expression pattern;
  Expression escape;
  TESSORAN_FIELDS(SubstringSimilar, (this_, "this"), pattern, escape)
};

struct Zipf {
  Expression this_;
  OptExpr elementcount;
  OptExpr gen;
  TESSORAN_FIELDS(Zipf, (this_, "this"), elementcount, gen)
};

}  // namespace tessoran::ast
