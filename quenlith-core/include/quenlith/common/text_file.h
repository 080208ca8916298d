#pragma once
// Reading a text file from a path the caller was given: only a regular file is read, so that a
// FIFO, a device or a directory never blocks or feeds the call forever.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "quenlith/common/result.h"

namespace quenlith {

// The longest path the system opens: a message quotes a path up to it, so every path that could be
// read is shown whole and none makes a message grow without bound.
inline constexpr std::size_t kLongestPathBytes = 4096;

// The whole file as UTF-8 text. The errors: "the path contains a NUL byte" (a path the system
// would cut short), the system's reason, "not a regular file", "the file
// is larger than the limit of {max_bytes} bytes", "stream did not contain valid UTF-8". No error
// quotes the file's bytes.
Result<std::string> read_text_file(const std::filesystem::path& path, std::uint64_t max_bytes);

}  // namespace quenlith
