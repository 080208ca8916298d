#pragma once
// Column and expression types as the planner sees them: a small value type in place of a full
// columnar type system. Only what planning needs: identity, display text and promotion rules.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace planner {

enum class TypeId : std::uint8_t {
  Null,
  Boolean,
  Int8,
  Int16,
  Int32,
  Int64,
  UInt8,
  UInt16,
  UInt32,
  UInt64,
  Float32,
  Float64,
  Decimal128,
  Utf8,
  Binary,
  Date32,
  Time64,
  Timestamp,
  Interval,
  List,
};

enum class TimeUnit : std::uint8_t { Second, Millisecond, Microsecond, Nanosecond };

struct DataType {
  TypeId id = TypeId::Null;
  // Decimal128 only; kept as read, even outside the decimal's own limits.
  std::uint8_t precision = 0;
  std::int8_t scale = 0;
  // Time64 and Timestamp.
  TimeUnit unit = TimeUnit::Microsecond;
  // Timestamp only, null without a zone. Shared, as the element is: types are copied into every
  // expression and field, and most have neither.
  std::shared_ptr<const std::string> time_zone;
  // List only.
  std::shared_ptr<const DataType> element;

  static DataType of(TypeId id) { return DataType{.id = id}; }
  static DataType decimal(std::uint8_t precision, std::int8_t scale) {
    return DataType{.id = TypeId::Decimal128, .precision = precision, .scale = scale};
  }
  static DataType time64(TimeUnit unit) { return DataType{.id = TypeId::Time64, .unit = unit}; }
  static DataType timestamp(TimeUnit unit, std::optional<std::string> tz) {
    return DataType{
        .id = TypeId::Timestamp,
        .unit = unit,
        .time_zone = tz ? std::make_shared<const std::string>(std::move(*tz)) : nullptr};
  }
  static DataType list(DataType element) {
    return DataType{.id = TypeId::List,
                    .element = std::make_shared<const DataType>(std::move(element))};
  }

  bool is_integer() const;
  bool is_numeric() const;
  bool is_temporal() const;

  friend bool operator==(const DataType& a, const DataType& b);
};

// The display text: "Int64", "Utf8", "Decimal128(10, 2)", "Timestamp(Microsecond, None)",
// "Timestamp(Microsecond, Some(\"UTC\"))", "List(Int64)". Equal types give equal texts.
std::string to_string(const DataType& type);

// The type both operands of an arithmetic operation promote to.
DataType numeric_promotion(const DataType& a, const DataType& b);
// The type the branches of CASE, COALESCE, UNION or VALUES share: the first non-null type that
// the others promote to, numeric promotion among numbers, else Utf8 when the types differ.
DataType common_type(const DataType& a, const DataType& b);

}  // namespace planner
