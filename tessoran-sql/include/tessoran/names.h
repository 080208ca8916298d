#pragma once
// Names written into SQL text: every name a caller builds a statement from goes through here,
// so that a name never reads back as anything but itself.
#include <span>
#include <string>
#include <string_view>

#include "tessoran/dialect_type.h"
#include "tessoran/error.h"

namespace tessoran {

// `name` as one identifier of `dialect`: bare when the dialect reads it back bare as the same
// single name and does not reserve it; otherwise between the dialect's identifier quotes, the
// closing quote doubled inside. The unsupported error when the dialect cannot quote it.
Result<std::string> write_name(std::string_view name, DialectType dialect);

// A dotted name: each part through `write_name`, joined by '.'.
Result<std::string> write_qualified_name(std::span<const std::string> parts, DialectType dialect);

}  // namespace tessoran
