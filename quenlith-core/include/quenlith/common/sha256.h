#pragma once
// SHA-256 of a byte string, written as 64 lower-case hexadecimal digits.
//
// Self-contained on purpose: it keeps no library context, so a task still hashing while the
// process exits (after exit handlers have torn down shared crypto libraries) stays safe.
#include <string>
#include <string_view>

namespace quenlith {

std::string sha256_hex(std::string_view bytes);

}  // namespace quenlith
