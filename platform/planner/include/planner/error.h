#pragma once
// The planner's one error value: a category and a message. The display text puts the
// category's prefix before the message ("Error during planning: ...").
#include <cstdint>
#include <expected>
#include <string>
#include <utility>

namespace planner {

struct PlanError {
  enum class Category : std::uint8_t { Plan, Schema, NotImplemented, Internal };

  Category category = Category::Plan;
  std::string message;

  static PlanError plan(std::string m) { return {Category::Plan, std::move(m)}; }
  static PlanError schema(std::string m) { return {Category::Schema, std::move(m)}; }
  static PlanError not_implemented(std::string m) {
    return {Category::NotImplemented, std::move(m)};
  }
  static PlanError internal(std::string m) { return {Category::Internal, std::move(m)}; }

  std::string display() const {
    switch (category) {
      case Category::Plan: return "Error during planning: " + message;
      case Category::Schema: return "Schema error: " + message;
      case Category::NotImplemented: return "This feature is not implemented: " + message;
      case Category::Internal: return "Internal error: " + message;
    }
    return message;
  }
};

template <class T>
using PlanResult = std::expected<T, PlanError>;

inline std::unexpected<PlanError> fail(PlanError e) {
  return std::unexpected<PlanError>(std::move(e));
}

}  // namespace planner
