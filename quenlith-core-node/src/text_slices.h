#pragma once
// Texts of one long JavaScript string as slices of it. The engine makes a slice without copying
// characters, so the thousands of texts of a long result cost one long string, made outside the
// young generation, and a small value each: made one string each, they were copied through the
// young generation's collections. A slice keeps its whole string alive.
//
// The slices are made by the engine's own String.prototype.substring, taken as the module loads
// and checked on a sample, so that a later change to the prototype never reaches a result.
#include <node_api.h>

#include <cstddef>
#include <string_view>

namespace quenlith::binding {

// String.prototype.substring, kept for the environment; nullptr where it is missing or does not
// give a substring's characters.
napi_ref keep_substring(napi_env env);

// True when every byte of `text` is ASCII: its bytes are then its characters, and a byte offset
// is a character offset.
bool is_ascii(std::string_view text) noexcept;

// Characters [start, end) of `whole` through `substring`, as `*slice`.
napi_status slice_text(napi_env env, napi_value substring, napi_value whole, std::size_t start,
                       std::size_t end, napi_value* slice);

}  // namespace quenlith::binding
