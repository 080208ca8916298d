#pragma once
// The function registry: every scalar, aggregate and window function the planner knows, with
// its argument count and the rule that gives its return type. Built once, read-only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "planner/data_type.h"
#include "planner/expr.h"

namespace planner {

enum class FunctionKind : std::uint8_t { Scalar, Aggregate, Window };

enum class ReturnRule : std::uint8_t {
  Fixed,        // `fixed`
  FirstArg,     // the first argument's type (Null without arguments)
  CommonArgs,   // the common type of all arguments
  Sum,          // Int64 for integers, Float64 for floats, Decimal128(38, s) for decimals
  Avg,          // Float64, Decimal128(38, s) for decimals
  ListOfFirst,  // List of the first argument's type
  SecondArg,    // the second argument's type (IF-style, NVL2)
};

struct FunctionSignature {
  std::string_view name;  // lower case
  FunctionKind kind;
  std::int16_t min_args;
  std::int16_t max_args;  // -1: any number
  ReturnRule rule;
  TypeId fixed;
};

// The signature of a lower-case name, or nullptr.
const FunctionSignature* find_function(std::string_view lower_name);

// The type a call returns, given its arguments.
DataType return_type(const FunctionSignature& signature, const ExprList& args);

}  // namespace planner
