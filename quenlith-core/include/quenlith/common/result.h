#pragma once
// The core's error convention: an engine returns its result or an error value carrying the
// message text. Nothing in the core reports failure by unwinding.
#include <expected>
#include <string>
#include <utility>

namespace quenlith {

template <class T>
using Result = std::expected<T, std::string>;

inline std::unexpected<std::string> error(std::string message) {
  return std::unexpected<std::string>(std::move(message));
}

}  // namespace quenlith
