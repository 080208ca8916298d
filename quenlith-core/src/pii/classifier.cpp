/*
 * Decides what kind of personal data a column holds, from its tags first and its name second, and
 * rates the risk of each kind. classify_column_pii lowercases both inputs, because the rule tables
 * are written in lower case and compared exactly, then asks classify_by_tags and, if that gives
 * nothing, classify_by_name. A hit also gets a confidence, the detection method and a masking
 * expression for the dialect. The word tables at the end are indexed by enum value and so depend
 * on the order of the enums.
 */
#include "quenlith/pii/classifier.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include <nlohmann/json.hpp>

#include "pii/masking.h"
#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

using PiiKind = PiiClassification::Kind;

// The list only refers to its elements. They live for the whole program because the rules are
// initialized in place in a static array; a rule assigned from a temporary list would dangle.
struct TagRule {
  PiiKind kind;
  std::initializer_list<std::string_view> tags;
};

// In order; the first rule with a matching tag wins. An email tag counts only next to "pii".
const TagRule kTagRules[] = {
    {PiiKind::Email, {"pii_email", "email"}},
    {PiiKind::Phone, {"pii_phone"}},
    {PiiKind::SSN, {"pii_ssn", "ssn"}},
    {PiiKind::Financial, {"pii_financial", "financial"}},
    {PiiKind::Health, {"pii_health", "health", "hipaa"}},
    {PiiKind::Address, {"pii_address"}},
    {PiiKind::Name, {"pii_name"}},
    {PiiKind::DateOfBirth, {"pii_dob"}},
    {PiiKind::IPAddress, {"pii_ip"}},
};

struct NameRule {
  PiiKind kind;
  // Copied into the classification as its custom text; only the passport rule sets it.
  std::string_view custom;
  std::initializer_list<std::string_view> names;
  std::string_view suffix;  // empty: whole names only
};

// Searched from the top, and the first rule that fits wins. Entries must be lower case, since the
// column name arrives lowercased.
const NameRule kNameRules[] = {
    {PiiKind::Email,
     "",
     {"email", "email_address", "emailaddress", "user_email", "customer_email"},
     "_email"},
    {PiiKind::Phone,
     "",
     {"phone", "phone_number", "phonenumber", "mobile", "mobile_number", "cell_phone", "telephone"},
     "_phone"},
    {PiiKind::SSN,
     "",
     {"ssn", "social_security_number", "socialsecuritynumber", "social_security", "tax_id",
      "national_id"},
     ""},
    {PiiKind::Name,
     "",
     {"first_name", "last_name", "full_name", "firstname", "lastname", "fullname", "customer_name",
      "user_name", "username"},
     ""},
    {PiiKind::Address,
     "",
     {"address", "street_address", "home_address", "mailing_address", "zip_code", "zipcode",
      "postal_code", "city", "state"},
     ""},
    {PiiKind::Financial,
     "",
     {"credit_card", "creditcard", "card_number", "cardnumber", "bank_account", "account_number",
      "routing_number", "salary", "income", "cvv"},
     ""},
    {PiiKind::Health,
     "",
     {"diagnosis", "medical_record", "health_condition", "prescription", "patient_id"},
     ""},
    {PiiKind::DateOfBirth,
     "",
     {"date_of_birth", "dob", "birth_date", "birthdate", "birthday", "dateofbirth"},
     ""},
    {PiiKind::IPAddress,
     "",
     {"ip_address", "ip", "ipaddress", "client_ip", "source_ip", "remote_addr"},
     ""},
    {PiiKind::Custom, "passport", {"passport", "passport_number"}, ""},
};

// Keyed by exact name, so a column caught by a suffix alone gets the default: "email" scores 0.95,
// "work_email" 0.75.
struct NameConfidence {
  double confidence;
  std::initializer_list<std::string_view> names;
};

// Names matched by a rule but listed nowhere here get 0.75.
const NameConfidence kNameConfidences[] = {
    {0.98, {"ssn", "social_security_number"}},
    {0.95,
     {"email", "email_address", "phone", "phone_number", "credit_card", "card_number", "salary"}},
    {0.9, {"diagnosis", "medical_record", "dob", "date_of_birth"}},
    {0.85, {"first_name", "last_name", "full_name"}},
    {0.8, {"address", "zip_code", "ip_address", "ip"}},
};

constexpr double kDefaultNameConfidence = 0.75;

bool one_of(std::initializer_list<std::string_view> list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool any_tag_in(std::span<const std::string> tags, std::initializer_list<std::string_view> words) {
  return std::any_of(tags.begin(), tags.end(),
                     [&](const std::string& tag) { return one_of(words, tag); });
}

// The order of the rules decides, not the order of the tags: {"ssn", "pii_phone"} gives Phone.
// {"email"} alone gives nothing and leaves the column to the name rules, while {"pii", "email"}
// gives Email.
std::optional<PiiClassification> classify_by_tags(std::span<const std::string> tags) {
  const bool general_pii = any_tag_in(tags, {"pii"});
  for (const TagRule& rule : kTagRules) {
    if (!any_tag_in(tags, rule.tags)) continue;
    if (rule.kind == PiiKind::Email && !general_pii) continue;
    return PiiClassification{rule.kind, ""};
  }
  // Reached only when no specific rule applied, so a bare "pii" tag does not hide a more exact
  // one.
  if (general_pii) return PiiClassification{PiiKind::Custom, "unspecified"};
  return std::nullopt;
}

std::optional<PiiClassification> classify_by_name(std::string_view name) {
  for (const NameRule& rule : kNameRules) {
    // The check for an empty suffix is needed because every string ends with the empty string;
    // without it the first rule lacking a suffix would take all remaining names.
    if (one_of(rule.names, name) || (!rule.suffix.empty() && name.ends_with(rule.suffix))) {
      return PiiClassification{rule.kind, std::string(rule.custom)};
    }
  }
  return std::nullopt;
}

double name_confidence(std::string_view name) {
  for (const NameConfidence& entry : kNameConfidences) {
    if (one_of(entry.names, name)) return entry.confidence;
  }
  return kDefaultNameConfidence;
}

}  // namespace

PiiColumn classify_column_pii(std::string_view table_name, const schema::ColumnDef& column,
                              SqlDialect dialect) {
  // Returned as it stands when neither tags nor name match: confidence 0.0, method "none", no
  // masking.
  PiiColumn result{std::string(table_name), column.name, {}, 0.0, "none", std::nullopt};

  std::vector<std::string> tags;
  tags.reserve(column.tags.size());
  for (const std::string& tag : column.tags) tags.push_back(unicode_lower(tag));

  // A tag outranks the name and is taken as certain, so a column `email` tagged "pii_phone" is
  // reported as Phone with 1.0.
  if (auto by_tag = classify_by_tags(tags)) {
    result.classification = std::move(*by_tag);
    result.confidence = 1.0;
    result.detection_method = "tag";
  } else {
    const std::string name = unicode_lower(column.name);
    auto by_name = classify_by_name(name);
    if (!by_name) return result;
    result.classification = std::move(*by_name);
    result.confidence = name_confidence(name);
    result.detection_method = "name_pattern";
  }
  // Uses the name as the schema spells it, not the lowercased copy, so that the expression refers
  // to the real column.
  result.suggested_masking =
      pii_detail::masking_expression(result.classification.kind, column.name, dialect);
  return result;
}

PiiRiskLevel pii_risk_level(const PiiClassification& classification) {
  switch (classification.kind) {
    case PiiKind::SSN:
    case PiiKind::Financial: return PiiRiskLevel::High;
    case PiiKind::Name:
    case PiiKind::Address: return PiiRiskLevel::Low;
    case PiiKind::None: return PiiRiskLevel::None;
    // Covers Email, Phone, Health, DateOfBirth, IPAddress and Custom, and would also take in a
    // newly added kind.
    default: return PiiRiskLevel::Medium;
  }
}

std::string_view pii_risk_level_word(PiiRiskLevel level) {
  // One word per level in enum order; a new level needs its word at the same position, or the
  // index runs past the array.
  static constexpr std::string_view kWords[] = {"None", "Low", "Medium", "High"};
  return kWords[static_cast<std::size_t>(level)];
}

void to_json(nlohmann::json& out, const PiiClassification& classification) {
  // Must follow the order of the Kind enum. "Custom" is not read from here, but it holds the place
  // that keeps "None" at its index.
  static constexpr std::string_view kWords[] = {"Email",     "Phone",     "SSN",    "Name",
                                                "Address",   "Financial", "Health", "DateOfBirth",
                                                "IPAddress", "Custom",    "None"};
  // Custom is the one kind written as an object, to carry its text: {"Custom": "passport"} against
  // plain "Email".
  if (classification.kind == PiiKind::Custom) {
    out = nlohmann::json{{"Custom", classification.custom}};
  } else {
    out = kWords[static_cast<std::size_t>(classification.kind)];
  }
}

void to_json(nlohmann::json& out, const PiiColumn& column) {
  out = nlohmann::json{{"table", column.table},
                       {"column", column.column},
                       {"classification", column.classification},
                       {"confidence", column.confidence},
                       {"detection_method", column.detection_method},
                       {"suggested_masking", nullptr}};
  if (column.suggested_masking) out["suggested_masking"] = *column.suggested_masking;
}

}  // namespace quenlith
