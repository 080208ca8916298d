#pragma once
// Masking expressions per dialect for each kind of personal data.
#include <optional>
#include <string>
#include <string_view>

#include "quenlith/pii/classifier.h"

namespace quenlith::pii_detail {

// The expression that masks `column` in `dialect`, the column named through the name writer (the
// constant mask when the dialect cannot name it); nothing for the None kind.
std::optional<std::string> masking_expression(PiiClassification::Kind kind, std::string_view column,
                                              SqlDialect dialect);

}  // namespace quenlith::pii_detail
