// The interface every fuzz target implements: one call per input, inputs of any bytes. A target
// reports a broken invariant with `fuzz_failure`, which ends the run as a crash would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Prints `what` and `detail` to stderr and aborts: the driver saves the input that did it.
[[noreturn]] void fuzz_failure(std::string_view what, std::string_view detail);

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
