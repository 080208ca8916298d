/*
 * Compares, prints and combines planner types. A DataType is an id plus parameters that matter
 * only for some ids, so equality and printing both switch on the id. Two functions pick one type
 * for a pair: common_type settles null, equal and mixed pairs itself and hands numeric pairs to
 * numeric_promotion, which ranks them. Both can depend on operand order, as several cases keep the
 * left type.
 */
#include "planner/data_type.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace planner {
namespace {

// Indexed by the numeric value of TypeId, so the entries must stay in the enum's order; kUnitNames
// is tied to the time units in the same way.
constexpr std::array<std::string_view, 20> kTypeNames{
    "Null",   "Boolean", "Int8",   "Int16",     "Int32",    "Int64",      "UInt8",
    "UInt16", "UInt32",  "UInt64", "Float32",   "Float64",  "Decimal128", "Utf8",
    "Binary", "Date32",  "Time64", "Timestamp", "Interval", "List"};

constexpr std::array<std::string_view, 4> kUnitNames{"Second", "Millisecond", "Microsecond",
                                                     "Nanosecond"};

// Rank of the numeric types for promotion: wider integers, then floats.
int numeric_rank(TypeId id) {
  // Signed and unsigned integers of one width share a rank, and 0 marks a type that is not
  // numeric.
  switch (id) {
    case TypeId::Int8:
    case TypeId::UInt8: return 1;
    case TypeId::Int16:
    case TypeId::UInt16: return 2;
    case TypeId::Int32:
    case TypeId::UInt32: return 3;
    case TypeId::Int64:
    case TypeId::UInt64: return 4;
    case TypeId::Decimal128: return 5;
    case TypeId::Float32: return 6;
    case TypeId::Float64: return 7;
    default: return 0;
  }
}

// Both null, or both pointing at equal values.
template <class T>
bool same_value(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  // With at least one side null, the pointer comparison is true only when both are.
  return a && b ? *a == *b : a == b;
}

}  // namespace

// These range tests rely on the order of TypeId: a new enumerator placed inside a range joins that
// group.
bool DataType::is_integer() const { return id >= TypeId::Int8 && id <= TypeId::UInt64; }
bool DataType::is_numeric() const {
  return is_integer() || (id >= TypeId::Float32 && id <= TypeId::Decimal128);
}
bool DataType::is_temporal() const { return id >= TypeId::Date32 && id <= TypeId::Interval; }

bool operator==(const DataType& a, const DataType& b) {
  if (a.id != b.id) return false;
  switch (a.id) {
    case TypeId::Decimal128: return a.precision == b.precision && a.scale == b.scale;
    case TypeId::Time64: return a.unit == b.unit;
    case TypeId::Timestamp: return a.unit == b.unit && same_value(a.time_zone, b.time_zone);
    // Compares element types through this same operator, so nested lists are checked down to the
    // innermost type.
    case TypeId::List: return same_value(a.element, b.element);
    default: return true;
  }
}

std::string to_string(const DataType& type) {
  std::string out(kTypeNames[static_cast<std::size_t>(type.id)]);
  switch (type.id) {
    case TypeId::Decimal128:
      out += fmt::format("({}, {})", int{type.precision}, int{type.scale});
      break;
    case TypeId::Time64:
      out += fmt::format("({})", kUnitNames[static_cast<std::size_t>(type.unit)]);
      break;
    case TypeId::Timestamp:
      out += fmt::format("({}, ", kUnitNames[static_cast<std::size_t>(type.unit)]);
      out += type.time_zone ? fmt::format("Some(\"{}\"))", *type.time_zone) : std::string("None)");
      break;
    case TypeId::List:
      // Recurses into the element: a list of lists of Int64 prints as List(List(Int64)).
      out += fmt::format("({})", type.element ? to_string(*type.element) : std::string("Null"));
      break;
    default: break;
  }
  return out;
}

DataType numeric_promotion(const DataType& a, const DataType& b) {
  if (a.id == TypeId::Null) return b;
  if (b.id == TypeId::Null) return a;
  const int ra = numeric_rank(a.id);
  const int rb = numeric_rank(b.id);
  if (ra == 0 || rb == 0) {
    // Date arithmetic keeps the temporal side; anything else falls back to the left type.
    if (a.is_temporal()) return a;
    if (b.is_temporal()) return b;
    // A numeric left type wins over a non-numeric right one. With neither numeric, Utf8 on the
    // right gives Float64, so Utf8 with Utf8 becomes Float64.
    return ra != 0 ? a : b.id == TypeId::Utf8 ? DataType::of(TypeId::Float64) : a;
  }
  if (a.id == TypeId::Decimal128 && b.id == TypeId::Decimal128) {
    // Precision and scale are maximised separately: (10, 2) with (12, 1) gives (12, 2).
    return DataType::decimal(std::max(a.precision, b.precision), std::max(a.scale, b.scale));
  }
  // Different integers of equal rank differ in sign, so Int32 with UInt32 becomes Int64.
  if (ra == rb) return a.is_integer() && a.id != b.id ? DataType::of(TypeId::Int64) : a;
  // The higher rank wins unchanged: Int64 with Float32 gives Float32.
  return ra > rb ? a : b;
}

DataType common_type(const DataType& a, const DataType& b) {
  if (a.id == TypeId::Null) return b;
  if (b.id == TypeId::Null || a == b) return a;
  if (a.is_numeric() && b.is_numeric()) return numeric_promotion(a, b);
  // The left temporal type wins, so Date32 with Timestamp gives Date32 and the reverse gives
  // Timestamp.
  if (a.is_temporal() && b.is_temporal()) return a;
  // Pairs with nothing in common meet as text, such as Int64 with Date32, or two lists whose
  // elements differ.
  return DataType::of(TypeId::Utf8);
}

}  // namespace planner
