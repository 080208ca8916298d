// Names, references, literals and data types: the leaves of the tree and the
// records that every other group refers to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "ast/expression.h"
#include "ast/optional.h"
#include "ast/reflect.h"

namespace tessoran::ast {

// The name type of the whole tree: one name as written.
struct Identifier {
  std::string name;
  bool quoted = false;
  Comments trailing_comments;
  TESSORAN_FIELDS(Identifier, name, quoted, trailing_comments)

  // An unquoted name without comments.
  static Identifier new_(std::string_view name) { return Identifier{.name = std::string(name)}; }
};

// A name of several parts joined by dots, each part quoted or not as written (`x."Order"`,
// `db.*`): a quoted part keeps its case and may hold a dot, so the parts are never one text.
struct DottedName {
  std::vector<Identifier> parts;
  TESSORAN_FIELDS(DottedName, parts)

  // The last part: the column of a SET target, the object of a GRANT.
  const Identifier& last() const { return parts.back(); }
};

struct Column {
  Identifier name;
  Optional<Identifier> table;
  bool join_mark = false;
  Comments trailing_comments;
  TESSORAN_FIELDS(Column, name, table, join_mark, trailing_comments)
};

// AT (...), BEFORE (...) or END (...) of a table.
struct HistoricalData {
  Expression this_;
  std::string kind;
  Expression expression;
  TESSORAN_FIELDS(HistoricalData, (this_, "this"), kind, expression)
};

struct Changes {
  OptExpr information;
  OptExpr at_before;
  OptExpr end;
  TESSORAN_FIELDS(Changes, information, at_before, end)
};

struct Version {
  Expression this_;
  std::string kind;
  OptExpr expression;
  TESSORAN_FIELDS(Version, (this_, "this"), kind, expression)
};

TESSORAN_ENUM(SampleMethod, Bernoulli, System, Block, Row, Percent, Bucket, Reservoir)

// A TABLESAMPLE, SAMPLE or USING SAMPLE clause; the flags keep the written form.
struct Sample {
  SampleMethod method = SampleMethod::Bernoulli;
  Expression size;
  OptExpr seed;
  OptExpr offset;
  bool unit_after_size = false;
  bool use_sample_keyword = false;
  bool explicit_method = false;
  bool method_before_size = false;
  bool use_seed_keyword = false;
  OptExpr bucket_numerator;
  OptExpr bucket_denominator;
  OptExpr bucket_field;
  bool is_using_sample = false;
  bool is_percent = false;
  bool suppress_method_output = false;
  // Teradata: SAMPLE WITH REPLACEMENT, SAMPLE RANDOMIZED ALLOCATION.
  bool with_replacement = false;
  bool randomized_allocation = false;
  TESSORAN_FIELDS(Sample, method, size, seed, offset, unit_after_size, use_sample_keyword,
                  explicit_method, method_before_size, use_seed_keyword, bucket_numerator,
                  bucket_denominator, bucket_field, is_using_sample, is_percent,
                  suppress_method_output, with_replacement, randomized_allocation)
};

// A table in a FROM clause or as a DML target.
struct TableRef {
  Identifier name;
  Optional<Identifier> schema;
  Optional<Identifier> catalog;
  Optional<Identifier> alias;
  bool alias_explicit_as = false;
  std::vector<Identifier> column_aliases;
  Comments trailing_comments;
  Optional<HistoricalData> when;
  bool only = false;
  bool final_ = false;
  Optional<Sample> table_sample;
  std::vector<Expression> hints;
  Optional<std::string> system_time;
  std::vector<Identifier> partitions;
  OptExpr identifier_func;
  Optional<Changes> changes;
  Optional<Version> version;
  TESSORAN_FIELDS(TableRef, name, schema, catalog, alias, alias_explicit_as, column_aliases,
                  trailing_comments, when, only, final_, table_sample, hints, system_time,
                  partitions, identifier_func, changes, version)
};

struct Alias {
  Expression this_;
  Identifier alias;
  std::vector<Identifier> column_aliases;
  Comments pre_alias_comments;
  Comments trailing_comments;
  TESSORAN_FIELDS(Alias, (this_, "this"), alias, column_aliases, pre_alias_comments,
                  trailing_comments)
};

struct Star {
  Optional<Identifier> table;
  Optional<std::vector<Identifier>> except;
  Optional<std::vector<Alias>> replace;
  Optional<std::vector<std::pair<Identifier, Identifier>>> rename;
  Comments trailing_comments;
  TESSORAN_FIELDS(Star, table, except, replace, rename, trailing_comments)
};

struct Aliases {
  Expression this_;
  std::vector<Expression> expressions;
  TESSORAN_FIELDS(Aliases, (this_, "this"), expressions)
};

struct TableAlias {
  OptExpr this_;
  std::vector<Expression> columns;
  TESSORAN_FIELDS(TableAlias, (this_, "this"), columns)
};

TESSORAN_ENUM(PseudocolumnType, Rownum, Rowid, Level, Sysdate, ObjectId, ObjectValue)

// The SQL word of a pseudocolumn kind ("OBJECT_ID").
std::string_view pseudocolumn_sql_name(PseudocolumnType t) noexcept;
// The kind named by `name`, compared case-insensitively and whole.
std::optional<PseudocolumnType> pseudocolumn_type_from_name(std::string_view name);

struct Pseudocolumn {
  PseudocolumnType kind = PseudocolumnType::Rownum;
  TESSORAN_FIELDS(Pseudocolumn, kind)
};

// ---- literals ---------------------------------------------------------------------

struct BooleanLiteral {
  bool value = false;
  TESSORAN_FIELDS(BooleanLiteral, value)
};

TESSORAN_ENUM(LiteralKind, String, Number, HexString, HexNumber, BitString, ByteString,
              NationalString, Date, Time, Timestamp, Datetime, TripleQuotedString, EscapeString,
              DollarString, RawString)

// A constant as the source text wrote it. Every kind holds one text; only a
// triple-quoted string also holds its quote character (0 for every other kind).
// A tagged dollar string holds the tag, one NUL character, then the body.
struct Literal {
  LiteralKind kind = LiteralKind::String;
  std::string text;
  char32_t quote = 0;

  static Literal make(LiteralKind kind, std::string text) {
    return Literal{.kind = kind, .text = std::move(text)};
  }
  static Literal string(std::string text) { return make(LiteralKind::String, std::move(text)); }
  static Literal number(std::string text) { return make(LiteralKind::Number, std::move(text)); }
  static Literal triple_quoted(std::string text, char32_t quote) {
    return Literal{
        .kind = LiteralKind::TripleQuotedString, .text = std::move(text), .quote = quote};
  }

  // Appends the literal's SQL text: the stored text between the kind's prefix
  // and suffix, nothing escaped.
  void to_sql(std::string& out) const;
  bool operator==(const Literal&) const = default;
};

struct Introducer {
  Expression this_;
  Expression expression;
  TESSORAN_FIELDS(Introducer, (this_, "this"), expression)
};

struct ByteString {
  Expression this_;
  OptExpr is_bytes;
  TESSORAN_FIELDS(ByteString, (this_, "this"), is_bytes)
};

struct HexStringExpr {
  Expression this_;
  Optional<bool> is_integer;
  TESSORAN_FIELDS(HexStringExpr, (this_, "this"), is_integer)
};

struct UnicodeString {
  Expression this_;
  OptExpr escape;
  TESSORAN_FIELDS(UnicodeString, (this_, "this"), escape)
};

// ---- data types -------------------------------------------------------------------

struct StructField;
using OptU32 = Optional<std::uint32_t>;

struct DataType {
  struct Boolean {
    TESSORAN_UNIT(Boolean)
  };
  struct TinyInt {
    OptU32 length;
    TESSORAN_FIELDS(TinyInt, length)
  };
  struct SmallInt {
    OptU32 length;
    TESSORAN_FIELDS(SmallInt, length)
  };
  struct Int {
    OptU32 length;
    bool integer_spelling = false;
    TESSORAN_FIELDS(Int, length, integer_spelling)
  };
  struct BigInt {
    OptU32 length;
    TESSORAN_FIELDS(BigInt, length)
  };
  struct Float {
    OptU32 precision;
    OptU32 scale;
    bool real_spelling = false;
    TESSORAN_FIELDS(Float, precision, scale, real_spelling)
  };
  struct Double {
    OptU32 precision;
    OptU32 scale;
    TESSORAN_FIELDS(Double, precision, scale)
  };
  struct Decimal {
    OptU32 precision;
    OptU32 scale;
    TESSORAN_FIELDS(Decimal, precision, scale)
  };
  struct Char {
    OptU32 length;
    TESSORAN_FIELDS(Char, length)
  };
  struct VarChar {
    OptU32 length;
    bool parenthesized_length = false;
    TESSORAN_FIELDS(VarChar, length, parenthesized_length)
  };
  struct String {
    OptU32 length;
    TESSORAN_FIELDS(String, length)
  };
  struct Text {
    TESSORAN_UNIT(Text)
  };
  struct Binary {
    OptU32 length;
    TESSORAN_FIELDS(Binary, length)
  };
  struct VarBinary {
    OptU32 length;
    TESSORAN_FIELDS(VarBinary, length)
  };
  struct Blob {
    TESSORAN_UNIT(Blob)
  };
  struct Bit {
    OptU32 length;
    TESSORAN_FIELDS(Bit, length)
  };
  struct VarBit {
    OptU32 length;
    TESSORAN_FIELDS(VarBit, length)
  };
  struct Date {
    TESSORAN_UNIT(Date)
  };
  struct Time {
    OptU32 precision;
    bool timezone = false;
    TESSORAN_FIELDS(Time, precision, timezone)
  };
  struct Timestamp {
    OptU32 precision;
    bool timezone = false;
    TESSORAN_FIELDS(Timestamp, precision, timezone)
  };
  struct Interval {
    Optional<std::string> unit;
    Optional<std::string> to;
    TESSORAN_FIELDS(Interval, unit, to)
  };
  struct Json {
    TESSORAN_UNIT(Json)
  };
  struct JsonB {
    TESSORAN_UNIT(JsonB)
  };
  struct Uuid {
    TESSORAN_UNIT(Uuid)
  };
  struct Array {
    Box<DataType> element_type;
    OptU32 dimension;
    TESSORAN_FIELDS(Array, element_type, dimension)
  };
  struct List {
    Box<DataType> element_type;
    TESSORAN_FIELDS(List, element_type)
  };
  struct Struct {
    std::vector<StructField> fields;
    bool nested = false;
    TESSORAN_FIELDS(Struct, fields, nested)
  };
  struct Map {
    Box<DataType> key_type;
    Box<DataType> value_type;
    TESSORAN_FIELDS(Map, key_type, value_type)
  };
  struct Enum {
    std::vector<std::string> values;
    std::vector<Optional<std::string>> assignments;
    TESSORAN_FIELDS(Enum, values, assignments)
  };
  struct Set {
    std::vector<std::string> values;
    TESSORAN_FIELDS(Set, values)
  };
  struct Union {
    std::vector<std::pair<std::string, DataType>> fields;
    TESSORAN_FIELDS(Union, fields)
  };
  struct Vector {
    OptBox<DataType> element_type;
    OptU32 dimension;
    TESSORAN_FIELDS(Vector, element_type, dimension)
  };
  struct Object {
    std::vector<std::tuple<std::string, DataType, bool>> fields;
    Optional<std::string> modifier;
    TESSORAN_FIELDS(Object, fields, modifier)
  };
  struct Nullable {
    Box<DataType> inner;
    TESSORAN_FIELDS(Nullable, inner)
  };
  struct Custom {
    std::string name;
    TESSORAN_FIELDS(Custom, name)
  };
  struct Geometry {
    Optional<std::string> subtype;
    OptU32 srid;
    TESSORAN_FIELDS(Geometry, subtype, srid)
  };
  struct Geography {
    Optional<std::string> subtype;
    OptU32 srid;
    TESSORAN_FIELDS(Geography, subtype, srid)
  };
  struct CharacterSet {
    std::string name;
    TESSORAN_FIELDS(CharacterSet, name)
  };
  struct Unknown {
    TESSORAN_UNIT(Unknown)
  };

  // A default data type is Unknown: the type of a column declared without one.
  TESSORAN_VARIANT_OUT_OF_LINE(DataType, Boolean, TinyInt, SmallInt, Int, BigInt, Float, Double,
                               Decimal, Char, VarChar, String, Text, Binary, VarBinary, Blob, Bit,
                               VarBit, Date, Time, Timestamp, Interval, Json, JsonB, Uuid, Array,
                               List, Struct, Map, Enum, Set, Union, Vector, Object, Nullable,
                               Custom, Geometry, Geography, CharacterSet, Unknown)
};

// One field of a STRUCT data type.
struct StructField {
  std::string name;
  DataType data_type;
  std::vector<Expression> options;
  Optional<std::string> comment;
  TESSORAN_FIELDS(StructField, name, data_type, options, comment)
};

// ---- small enumerations shared by several groups ---------------------------------

TESSORAN_ENUM(IntervalUnit, Year, Quarter, Month, Week, Day, Hour, Minute, Second, Millisecond,
              Microsecond)

}  // namespace tessoran::ast
