/*
 * Cuts slices out of a JavaScript string by calling an engine function held as a value.
 * keep_substring finds that function through the global object, tries it on a sample by way of
 * slice_text, and returns a reference to it. Later calls hand the function back to slice_text,
 * whose offsets count characters, so byte offsets fit only for text that is_ascii accepts.
 */
#include "text_slices.h"

#include <cstdint>
#include <cstring>

namespace quenlith::binding {
namespace {

napi_value named(napi_env env, napi_value object, const char* name) {
  napi_value value = nullptr;
  return napi_get_named_property(env, object, name, &value) == napi_ok ? value : nullptr;
}

// Whether `substring` slices a sample as the engine's own does.
bool slices_sample(napi_env env, napi_value substring) {
  constexpr std::string_view kSample = "0123456789abcdefghijklmnop";
  // Offset 3 and length 20 give "3456789abcdefghijklm", which is what bounds 3 and 23 must return.
  constexpr std::string_view kExpected = kSample.substr(3, 20);
  napi_value sample = nullptr;
  napi_value slice = nullptr;
  if (napi_create_string_latin1(env, kSample.data(), kSample.size(), &sample) != napi_ok ||
      slice_text(env, substring, sample, 3, 23, &slice) != napi_ok)
    return false;
  // One spare byte holds the terminator; the other lets a slice that is one character too long
  // show as length 21 instead of being cut to a matching 20.
  char read[kExpected.size() + 2] = {};
  std::size_t length = 0;
  return napi_get_value_string_latin1(env, slice, read, sizeof read, &length) == napi_ok &&
         std::string_view(read, length) == kExpected;
}

}  // namespace

napi_ref keep_substring(napi_env env) {
  napi_value global = nullptr;
  if (napi_get_global(env, &global) != napi_ok) return nullptr;
  napi_value string_class = named(env, global, "String");
  napi_value prototype = string_class ? named(env, string_class, "prototype") : nullptr;
  napi_value substring = prototype ? named(env, prototype, "substring") : nullptr;
  napi_valuetype type = napi_undefined;
  if (!substring || napi_typeof(env, substring, &type) != napi_ok || type != napi_function ||
      !slices_sample(env, substring))
    return nullptr;
  // The initial count of 1 makes the reference strong, so the function outlives this handle scope.
  napi_ref kept = nullptr;
  return napi_create_reference(env, substring, 1, &kept) == napi_ok ? kept : nullptr;
}

bool is_ascii(std::string_view text) noexcept {
  std::uint64_t high = 0;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    high |= word;
  }
  for (; at < text.size(); ++at) high |= static_cast<unsigned char>(text[at]);
  // ORing keeps any top bit seen, whichever word or tail byte it came from: "é" in UTF-8 is C3 A9,
  // and both bytes set theirs. Empty text leaves zero and counts as ASCII.
  return (high & 0x8080808080808080u) == 0;
}

napi_status slice_text(napi_env env, napi_value substring, napi_value whole, std::size_t start,
                       std::size_t end, napi_value* slice) {
  // `whole` is passed as the receiver. Keep start <= end, since substring swaps reversed bounds
  // rather than failing.
  napi_value bounds[2] = {nullptr, nullptr};
  napi_status status = napi_create_double(env, static_cast<double>(start), &bounds[0]);
  if (status == napi_ok) status = napi_create_double(env, static_cast<double>(end), &bounds[1]);
  if (status == napi_ok) status = napi_call_function(env, whole, substring, 2, bounds, slice);
  return status;
}

}  // namespace quenlith::binding
