#pragma once
// Classification of one schema column as personal data, from its tags first and its name second,
// with a masking expression in the schema's dialect.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "quenlith/schema/model.h"

namespace quenlith {

struct PiiClassification {
  enum class Kind : std::uint8_t {
    Email,
    Phone,
    SSN,
    Name,
    Address,
    Financial,
    Health,
    DateOfBirth,
    IPAddress,
    Custom,
    None,
  };
  Kind kind = Kind::None;
  std::string custom;  // the text of a Custom kind

  bool operator==(const PiiClassification&) const = default;
};

enum class PiiRiskLevel : std::uint8_t { None, Low, Medium, High };

struct PiiColumn {
  std::string table;
  std::string column;
  PiiClassification classification;
  double confidence = 0.0;
  std::string detection_method;  // "tag", "name_pattern" or "none"
  std::optional<std::string> suggested_masking;
};

PiiColumn classify_column_pii(std::string_view table_name, const schema::ColumnDef& column,
                              SqlDialect dialect);

PiiRiskLevel pii_risk_level(const PiiClassification& classification);

std::string_view pii_risk_level_word(PiiRiskLevel level);

// A unit kind as its word; a custom kind as {"Custom": text}.
void to_json(nlohmann::json& out, const PiiClassification& classification);
void to_json(nlohmann::json& out, const PiiColumn& column);

}  // namespace quenlith
