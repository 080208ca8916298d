#pragma once
// The error text of a call that ran out of memory. Short enough to be held without allocating,
// as it is made just after an allocation failed.
namespace quenlith::binding {

inline constexpr const char kOutOfMemoryMessage[] = "Out of memory";

}  // namespace quenlith::binding
