// Error propagation for routines that return `Result`: the first error ends the routine. The
// error branch is marked unlikely so that its code is laid out away from the parse path.
#pragma once

#include <expected>
#include <utility>

#define TESSORAN_TRY_CAT_I(a, b) a##b
#define TESSORAN_TRY_CAT(a, b) TESSORAN_TRY_CAT_I(a, b)

// TESSORAN_TRY(auto x, parse_something()); binds the value or returns the error.
#define TESSORAN_TRY(decl, expr) TESSORAN_TRY_I(decl, expr, TESSORAN_TRY_CAT(try_result_, __LINE__))
#define TESSORAN_TRY_I(decl, expr, tmp)             \
  auto tmp = (expr);                                \
  if (!tmp) [[unlikely]]                            \
    return std::unexpected(std::move(tmp).error()); \
  decl = std::move(*tmp)

// For `Result<void>` steps such as `expect`.
#define TESSORAN_TRY_VOID(expr)                                    \
  do {                                                             \
    auto try_void_result_ = (expr);                                \
    if (!try_void_result_) [[unlikely]]                            \
      return std::unexpected(std::move(try_void_result_).error()); \
  } while (false)
