// Typed functions of the second series (II): encodings, JSON and JSON paths, maps.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast/func2_a.h"
#include "ast/optional.h"

namespace tessoran::ast {

// These continue the date and time records of func2_a.h and depend on the macros defined there, so
// undefining a shape at the end of that header would break this one.
TESSORAN_DATE_TIME_ARITH_RECORD(TimeSub)
TESSORAN_DATE_TIME_ARITH_RECORD(TimeDiff)
TESSORAN_UNIT_TRUNC_RECORD(TimeTrunc)

struct DateFromParts {
  OptExpr year;
  OptExpr month;
  OptExpr day;
  // This concerns parts outside their usual range. Where overflow is allowed, as in Snowflake's
  // DATE_FROM_PARTS, (2024, 13, 1) rolls over to 2025-01-01 instead of failing.
  OptExpr allow_overflow;
  TESSORAN_FIELDS(DateFromParts, year, month, day, allow_overflow)
};

struct TimeFromParts {
  OptExpr hour;
  OptExpr min;
  OptExpr sec;
  OptExpr nano;
  // A fraction has no meaning without `precision`, which gives its scale: in T-SQL's
  // TIMEFROMPARTS, 5 with precision 1 is 0.5 seconds, and 5 with precision 3 is 0.005. `nano` is a
  // separate way to give the sub-second part.
  OptExpr fractions;
  Optional<std::int64_t> precision;
  TESSORAN_FIELDS(TimeFromParts, hour, min, sec, nano, fractions, precision)
};

TESSORAN_LIST_ONLY_RECORD(DecodeCase)

struct Decrypt {
  Expression this_;
  OptExpr passphrase;
  OptExpr aad;
  OptExpr encryption_method;
  OptExpr safe;
  TESSORAN_FIELDS(Decrypt, (this_, "this"), passphrase, aad, encryption_method, safe)
};

struct DecryptRaw {
  Expression this_;
  OptExpr key;
  OptExpr iv;
  OptExpr aad;
  OptExpr encryption_method;
  // EncryptRaw has no counterpart for this field or for `safe`, so the two records cannot be
  // mapped onto each other field by field.
  OptExpr aead;
  OptExpr safe;
  TESSORAN_FIELDS(DecryptRaw, (this_, "this"), key, iv, aad, encryption_method, aead, safe)
};

struct Encode {
  Expression this_;
  OptExpr charset;
  TESSORAN_FIELDS(Encode, (this_, "this"), charset)
};

struct Encrypt {
  Expression this_;
  OptExpr passphrase;
  OptExpr aad;
  OptExpr encryption_method;
  TESSORAN_FIELDS(Encrypt, (this_, "this"), passphrase, aad, encryption_method)
};

struct EncryptRaw {
  Expression this_;
  OptExpr key;
  OptExpr iv;
  OptExpr aad;
  OptExpr encryption_method;
  TESSORAN_FIELDS(EncryptRaw, (this_, "this"), key, iv, aad, encryption_method)
};

TESSORAN_TWO_OPERAND_RECORD(EqualNull)
TESSORAN_SAFE_CONVERSION_RECORD(ToBinary)
TESSORAN_BASE64_DECODE_RECORD(Base64DecodeBinary)
TESSORAN_BASE64_DECODE_RECORD(Base64DecodeString)

struct Base64Encode {
  Expression this_;
  // This field is why encoding does not use the decode shape: it has a line length to carry as
  // well as the alphabet.
  OptExpr max_line_length;
  OptExpr alphabet;
  TESSORAN_FIELDS(Base64Encode, (this_, "this"), max_line_length, alphabet)
};

TESSORAN_BASE64_DECODE_RECORD(TryBase64DecodeBinary)
TESSORAN_BASE64_DECODE_RECORD(TryBase64DecodeString)

struct GapFill {
  Expression this_;
  OptExpr ts_column;
  OptExpr bucket_width;
  // This and `value_columns` are single expressions, not vectors, so several columns have to be
  // wrapped in one expression, such as an array.
  OptExpr partitioning_columns;
  OptExpr value_columns;
  OptExpr origin;
  OptExpr ignore_nulls;
  TESSORAN_FIELDS(GapFill, (this_, "this"), ts_column, bucket_width, partitioning_columns,
                  value_columns, origin, ignore_nulls)
};

TESSORAN_RANGE_RECORD(GenerateDateArray)
TESSORAN_RANGE_RECORD(GenerateTimestampArray)
TESSORAN_TWO_OPERAND_RECORD(GetExtract)

struct Getbit {
  Expression this_;
  Expression expression;
  // This decides which end position 0 is counted from. For the single byte 128 (binary 10000000),
  // bit 0 is 0 when counted from the least significant end and 1 from the most significant.
  OptExpr zero_is_msb;
  TESSORAN_FIELDS(Getbit, (this_, "this"), expression, zero_is_msb)
};

// TRUNCATE [filler] WITH COUNT | WITHOUT COUNT, as a node.
struct OverflowTruncateBehavior {
  OptExpr this_;
  // ON OVERFLOW TRUNCATE '...' WITHOUT COUNT has '...' as the filler and a false value here.
  // Absence is a third state, so presence alone must not be read as WITH COUNT.
  OptExpr with_count;
  TESSORAN_FIELDS(OverflowTruncateBehavior, (this_, "this"), with_count)
};

struct HexEncode {
  Expression this_;
  // `case` is a C++ keyword, hence the underscore here and the explicit "case" in the field list.
  OptExpr case_;
  TESSORAN_FIELDS(HexEncode, (this_, "this"), (case_, "case"))
};

// COMPRESS(this [, method]).
struct Compress {
  Expression this_;
  Optional<std::string> method;
  TESSORAN_FIELDS(Compress, (this_, "this"), method)
};

TESSORAN_DECOMPRESS_RECORD(DecompressBinary)
TESSORAN_DECOMPRESS_RECORD(DecompressString)

// a XOR b sets the two operands; XOR(a, b, c) sets only `expressions`.
struct Xor {
  // Both operands are empty in the call form, so code must look at `expressions` before it reads
  // them. Handling only the infix form would find nothing in XOR(a, b, c).
  OptExpr this_;
  OptExpr expression;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Xor, (this_, "this"), expression, expressions)
};

TESSORAN_TWO_OPERAND_RECORD(Nullif)

// The JSON [this] [WITH | WITHOUT] [UNIQUE KEYS] type phrase.
struct JSON {
  OptExpr this_;
  OptExpr with_;
  // The initializer matters because a plain bool has no absent state and would otherwise start out
  // indeterminate. `with_` is optional, so it can still tell an unwritten WITH or WITHOUT from a
  // written one.
  bool unique = false;
  TESSORAN_FIELDS(JSON, (this_, "this"), with_, unique)
};

// A JSON path as its path nodes in order ($.a[0]: root, key a, subscript 0).
struct JSONPath {
  // The order is the meaning: $.a[0] takes key a and then element 0, while $[0].a does the
  // reverse. Sorting or regrouping the nodes would change what the path selects.
  std::vector<Expression> expressions;
  OptExpr escape;
  TESSORAN_FIELDS(JSONPath, expressions, escape)
};

TESSORAN_ONE_OPERAND_RECORD(JSONPathFilter)
TESSORAN_ONE_OPERAND_RECORD(JSONPathKey)
TESSORAN_OPTIONAL_OPERAND_RECORD(JSONPathRecursive)
TESSORAN_ONE_OPERAND_RECORD(JSONPathScript)
TESSORAN_RANGE_RECORD(JSONPathSlice)
TESSORAN_ONE_OPERAND_RECORD(JSONPathSelector)
TESSORAN_ONE_OPERAND_RECORD(JSONPathSubscript)
TESSORAN_LIST_ONLY_RECORD(JSONPathUnion)
TESSORAN_OPERAND_AND_LIST_RECORD(Format)

struct JSONKeys {
  Expression this_;
  OptExpr expression;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(JSONKeys, (this_, "this"), expression, expressions)
};

TESSORAN_TWO_OPERAND_RECORD(JSONKeyValue)

struct JSONKeysAtDepth {
  Expression this_;
  OptExpr expression;
  OptExpr mode;
  TESSORAN_FIELDS(JSONKeysAtDepth, (this_, "this"), expression, mode)
};

TESSORAN_JSON_OBJECT_LIKE_RECORD(JSONObject)
TESSORAN_JSON_OBJECT_LIKE_RECORD(JSONObjectAgg)
TESSORAN_TWO_OPERAND_RECORD(JSONBObjectAgg)

struct JSONArray {
  std::vector<Expression> expressions;
  OptExpr null_handling;
  OptExpr return_type;
  OptExpr strict;
  TESSORAN_FIELDS(JSONArray, expressions, null_handling, return_type, strict)
};

struct JSONArrayAgg {
  Expression this_;
  // Element order is visible in a JSON array, so the aggregate has its own field for ordering.
  // JSONArray needs none, since its list already fixes the order.
  OptExpr order;
  OptExpr null_handling;
  OptExpr return_type;
  OptExpr strict;
  TESSORAN_FIELDS(JSONArrayAgg, (this_, "this"), order, null_handling, return_type, strict)
};

struct JSONExists {
  Expression this_;
  OptExpr path;
  OptExpr passing;
  OptExpr on_condition;
  OptExpr from_dcolonqmark;
  TESSORAN_FIELDS(JSONExists, (this_, "this"), path, passing, on_condition, from_dcolonqmark)
};

// One column of a JSON_TABLE COLUMNS list.
struct JSONColumnDef {
  // Name and type are both optional because columns differ in form. NESTED PATH '$.x' COLUMNS
  // (...) needs only `path` and `nested_schema`, while a FOR ORDINALITY column has a name but no
  // type.
  OptExpr this_;
  Optional<std::string> kind;
  OptExpr path;
  OptExpr nested_schema;
  OptExpr ordinality;
  TESSORAN_FIELDS(JSONColumnDef, (this_, "this"), kind, path, nested_schema, ordinality)
};

TESSORAN_LIST_ONLY_RECORD(JSONSchema)
TESSORAN_OPERAND_AND_LIST_RECORD(JSONSet)

struct JSONStripNulls {
  Expression this_;
  OptExpr expression;
  OptExpr include_arrays;
  OptExpr remove_empty;
  TESSORAN_FIELDS(JSONStripNulls, (this_, "this"), expression, include_arrays, remove_empty)
};

struct JSONValue {
  Expression this_;
  OptExpr path;
  OptExpr returning;
  OptExpr on_condition;
  TESSORAN_FIELDS(JSONValue, (this_, "this"), path, returning, on_condition)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(JSONValueArray)
TESSORAN_OPERAND_AND_LIST_RECORD(JSONRemove)

struct JSONTable {
  Expression this_;
  OptExpr schema;
  OptExpr path;
  // Errors and empty results are separate conditions in SQL/JSON, ON ERROR and ON EMPTY, so each
  // has its own field. JSONValue and JSONExists have a single `on_condition` instead.
  OptExpr error_handling;
  OptExpr empty_handling;
  OptExpr passing;
  TESSORAN_FIELDS(JSONTable, (this_, "this"), schema, path, error_handling, empty_handling, passing)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(JSONType)
TESSORAN_OBJECT_INSERTION_RECORD(ObjectInsert)

// One column of OPENJSON ... WITH (...).
struct OpenJSONColumnDef {
  Expression this_;
  // The type appears here as mandatory text and again in `data_type` as an optional DataType. Code
  // that changes a column's type has to keep the two in agreement.
  std::string kind;
  OptExpr path;
  OptExpr as_json;
  Optional<DataType> data_type;
  TESSORAN_FIELDS(OpenJSONColumnDef, (this_, "this"), kind, path, as_json, data_type)
};

// OPENJSON(this [, path]) [WITH (columns)].
struct OpenJSON {
  Expression this_;
  OptExpr path;
  // An empty list stands for a call without a WITH clause, for which T-SQL returns its default
  // key, value and type columns.
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(OpenJSON, (this_, "this"), path, expressions)
};

struct JSONBExists {
  Expression this_;
  OptExpr path;
  TESSORAN_FIELDS(JSONBExists, (this_, "this"), path)
};

// A cast of a JSON value: this.:type.
struct JSONCast {
  Expression this_;
  DataType to;
  TESSORAN_FIELDS(JSONCast, (this_, "this"), to)
};

struct JSONExtract {
  Expression this_;
  Expression expression;
  OptExpr only_json_types;
  // Paths after the first belong here: JSON_EXTRACT(j, '$.a', '$.b') fits as `expression` = '$.a'
  // and `expressions` = ['$.b']. Code that rewrites paths has to visit both fields.
  std::vector<Expression> expressions;
  OptExpr variant_extract;
  OptExpr json_query;
  OptExpr option;
  OptExpr quote;
  OptExpr on_condition;
  OptExpr requires_json;
  TESSORAN_FIELDS(JSONExtract, (this_, "this"), expression, only_json_types, expressions,
                  variant_extract, json_query, option, quote, on_condition, requires_json)
};

// The QUOTES option of a JSON extraction.
struct JSONExtractQuote {
  // In OMIT QUOTES ON SCALAR STRING, the choice between KEEP and OMIT belongs here and the ON
  // SCALAR STRING part in `scalar`.
  OptExpr option;
  OptExpr scalar;
  TESSORAN_FIELDS(JSONExtractQuote, option, scalar)
};

TESSORAN_OPERAND_AND_OPTIONAL_RECORD(JSONExtractArray)

struct JSONExtractScalar {
  Expression this_;
  Expression expression;
  OptExpr only_json_types;
  std::vector<Expression> expressions;
  OptExpr json_type;
  OptExpr scalar_only;
  TESSORAN_FIELDS(JSONExtractScalar, (this_, "this"), expression, only_json_types, expressions,
                  json_type, scalar_only)
};

struct JSONBExtractScalar {
  Expression this_;
  Expression expression;
  OptExpr json_type;
  TESSORAN_FIELDS(JSONBExtractScalar, (this_, "this"), expression, json_type)
};

// this FORMAT JSON.
struct JSONFormat {
  OptExpr this_;
  std::vector<Expression> options;
  OptExpr is_json;
  OptExpr to_json;
  TESSORAN_FIELDS(JSONFormat, (this_, "this"), options, is_json, to_json)
};

TESSORAN_OPERAND_AND_LIST_RECORD(JSONArrayAppend)

struct JSONArrayContains {
  Expression this_;
  Expression expression;
  OptExpr json_type;
  TESSORAN_FIELDS(JSONArrayContains, (this_, "this"), expression, json_type)
};

TESSORAN_OPERAND_AND_LIST_RECORD(JSONArrayInsert)

struct ParseJSON {
  Expression this_;
  OptExpr expression;
  OptExpr safe;
  TESSORAN_FIELDS(ParseJSON, (this_, "this"), expression, safe)
};

struct ParseUrl {
  Expression this_;
  OptExpr part_to_extract;
  OptExpr key;
  OptExpr permissive;
  TESSORAN_FIELDS(ParseUrl, (this_, "this"), part_to_extract, key, permissive)
};

struct ParseIp {
  Expression this_;
  OptExpr type_;
  OptExpr permissive;
  TESSORAN_FIELDS(ParseIp, (this_, "this"), type_, permissive)
};

struct ParseTime {
  Expression this_;
  // The format is mandatory here but optional in ParseDatetime, so turning that record into this
  // one needs a rule for a missing format.
  std::string format;
  TESSORAN_FIELDS(ParseTime, (this_, "this"), format)
};

struct ParseDatetime {
  Expression this_;
  Optional<std::string> format;
  OptExpr zone;
  TESSORAN_FIELDS(ParseDatetime, (this_, "this"), format, zone)
};

TESSORAN_KEY_VALUE_LISTS_RECORD(Map)
TESSORAN_TWO_OPERAND_RECORD(MapCat)
TESSORAN_OPERAND_AND_LIST_RECORD(MapDelete)
TESSORAN_OBJECT_INSERTION_RECORD(MapInsert)
TESSORAN_OPERAND_AND_LIST_RECORD(MapPick)

}  // namespace tessoran::ast
