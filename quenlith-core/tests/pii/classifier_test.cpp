/*
 * Pins how a column is classified from its tags and name, and which masking expression is proposed
 * for it in each dialect. The main test is a table of cases: each row becomes a column definition,
 * goes through classify_column_pii and has every field of the result compared. Tags are tried
 * first and give confidence 1.0, name patterns follow with lower values, and a column that matches
 * neither is None with no masking. The other tests cover letter case, risk levels and the JSON
 * form.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quenlith/pii/classifier.h"

namespace quenlith {
namespace classifier_test {

using Kind = PiiClassification::Kind;

// The type is the same for every column, so the results compared here can differ only through
// name, tags and dialect.
schema::ColumnDef column(std::string name, std::vector<std::string> tags = {}) {
  schema::ColumnDef def;
  def.name = std::move(name);
  def.type = "VARCHAR";
  def.tags = std::move(tags);
  return def;
}

TEST(PiiColumnClassifier, ClassifiesByTagsThenName) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    SqlDialect dialect;
    Kind kind;
    // Filled only in rows of kind Custom: "passport" comes from the name, "unspecified" from a pii
    // tag that says nothing more.
    const char* custom;
    double confidence;
    const char* method;
    // Empty exactly in the rows whose kind is None.
    std::optional<std::string> masking;
  };
  // A whole-name match scores higher than the same word after an underscore: email gets 0.95,
  // Work_Email 0.75. Matching ignores case, but the masking keeps the name as declared. The
  // Snowflake pattern has two backslashes where Postgres has one, since Snowflake string literals
  // treat a backslash as an escape. The MySQL phone mask replaces all but the last four
  // characters: 5551234567 becomes ****4567.
  const Case cases[] = {
      {"email",
       {},
       SqlDialect::postgres,
       Kind::Email,
       "",
       0.95,
       "name_pattern",
       "encode(sha256(email::bytea), 'hex')"},
      {"Work_Email",
       {},
       SqlDialect::postgres,
       Kind::Email,
       "",
       0.75,
       "name_pattern",
       "encode(sha256(Work_Email::bytea), 'hex')"},
      {"_email", {}, SqlDialect::snowflake, Kind::Email, "", 0.75, "name_pattern", "SHA2(_email)"},
      {"contact",
       {"PII", "Email"},
       SqlDialect::generic,
       Kind::Email,
       "",
       1.0,
       "tag",
       "'***MASKED***'"},
      // An email tag without "pii" does not count: the name decides.
      {"contact", {"email"}, SqlDialect::generic, Kind::None, "", 0.0, "none", std::nullopt},
      {"ssn", {"email"}, SqlDialect::duckdb, Kind::SSN, "", 0.98, "name_pattern", "'***MASKED***'"},
      {"blob",
       {"pii"},
       SqlDialect::postgres,
       Kind::Custom,
       "unspecified",
       1.0,
       "tag",
       "encode(sha256(blob::bytea), 'hex')"},
      {"notes", {"hipaa"}, SqlDialect::snowflake, Kind::Health, "", 1.0, "tag", "'***REDACTED***'"},
      // The first tag rule in order wins, whatever the tag order.
      {"x",
       {"pii_dob", "pii_phone"},
       SqlDialect::bigquery,
       Kind::Phone,
       "",
       1.0,
       "tag",
       "REGEXP_REPLACE(x, r'.', '*')"},
      {"passport_number",
       {},
       SqlDialect::generic,
       Kind::Custom,
       "passport",
       0.75,
       "name_pattern",
       "'***MASKED***'"},
      {"phone",
       {},
       SqlDialect::mysql,
       Kind::Phone,
       "",
       0.95,
       "name_pattern",
       "REPLACE(phone, SUBSTR(phone, 1, LENGTH(phone)-4), '****')"},
      {"ip", {}, SqlDialect::mysql, Kind::IPAddress, "", 0.8, "name_pattern", "'***.***.***.***'"},
      {"ip",
       {},
       SqlDialect::snowflake,
       Kind::IPAddress,
       "",
       0.8,
       "name_pattern",
       R"(REGEXP_REPLACE(ip, '\\d', '*'))"},
      {"client_ip",
       {},
       SqlDialect::postgres,
       Kind::IPAddress,
       "",
       0.75,
       "name_pattern",
       R"(regexp_replace(client_ip, '\d', '*', 'g'))"},
      {"SALARY",
       {},
       SqlDialect::spark,
       Kind::Financial,
       "",
       0.95,
       "name_pattern",
       "concat('****', right(SALARY, 4))"},
      {"dob",
       {},
       SqlDialect::databricks,
       Kind::DateOfBirth,
       "",
       0.9,
       "name_pattern",
       "date_trunc('YEAR', dob)"},
      {"first_name",
       {},
       SqlDialect::redshift,
       Kind::Name,
       "",
       0.85,
       "name_pattern",
       "LEFT(first_name, 1) || '***'"},
      {"city",
       {},
       SqlDialect::redshift,
       Kind::Address,
       "",
       0.75,
       "name_pattern",
       "'***REDACTED***'"},
      {"emails", {}, SqlDialect::postgres, Kind::None, "", 0.0, "none", std::nullopt},
      {"e_mail", {}, SqlDialect::postgres, Kind::None, "", 0.0, "none", std::nullopt},
  };
  for (const Case& c : cases) {
    // Adds the column name to any failure inside the loop. Both ip and contact appear in two rows,
    // so look at the compared values to tell those apart.
    SCOPED_TRACE(c.name);
    const PiiColumn result = classify_column_pii("people", column(c.name, c.tags), c.dialect);
    EXPECT_EQ(result.table, "people");
    EXPECT_EQ(result.column, c.name);
    EXPECT_EQ(result.classification.kind, c.kind);
    EXPECT_EQ(result.classification.custom, c.custom);
    EXPECT_EQ(result.confidence, c.confidence);
    EXPECT_EQ(result.detection_method, c.method);
    EXPECT_EQ(result.suggested_masking, c.masking);
  }
}

TEST(PiiColumnClassifier, NamesAndTagsAreLowerCasedInFull) {
  // Full lower-casing maps the Kelvin sign to k and İ to i + combining dot, so the latter fails.
  EXPECT_EQ(classify_column_pii("t", column("EMAİL"), SqlDialect::generic).classification.kind,
            Kind::None);
  // The name x gives no hint, so the kind has to come from the upper-case tag.
  EXPECT_EQ(
      classify_column_pii("t", column("x", {"PII_SSN"}), SqlDialect::generic).classification.kind,
      Kind::SSN);
}

// The second member is the custom label, which is empty except for the Custom kind. SSN and
// Financial rank High, Name and Address Low, and the other personal kinds tested here Medium.
TEST(PiiColumnClassifier, RiskLevels) {
  EXPECT_EQ(pii_risk_level({Kind::SSN, ""}), PiiRiskLevel::High);
  EXPECT_EQ(pii_risk_level({Kind::Financial, ""}), PiiRiskLevel::High);
  EXPECT_EQ(pii_risk_level({Kind::Name, ""}), PiiRiskLevel::Low);
  EXPECT_EQ(pii_risk_level({Kind::Address, ""}), PiiRiskLevel::Low);
  EXPECT_EQ(pii_risk_level({Kind::Custom, "passport"}), PiiRiskLevel::Medium);
  EXPECT_EQ(pii_risk_level({Kind::IPAddress, ""}), PiiRiskLevel::Medium);
  EXPECT_EQ(pii_risk_level({Kind::None, ""}), PiiRiskLevel::None);
}

TEST(PiiColumnClassifier, JsonForm) {
  const nlohmann::json custom = classify_column_pii("t", column("passport"), SqlDialect::generic);
  // The nested braces build an object with the single key Custom, which carries the label. Kinds
  // without a label are written as a plain string, as the two cases below show.
  EXPECT_EQ(custom["classification"], nlohmann::json({{"Custom", "passport"}}));
  EXPECT_EQ(custom["confidence"], 0.75);
  EXPECT_EQ(custom["detection_method"], "name_pattern");
  EXPECT_EQ(custom["table"], "t");
  EXPECT_EQ(custom["column"], "passport");

  const nlohmann::json none = classify_column_pii("t", column("id"), SqlDialect::generic);
  EXPECT_EQ(none["classification"], "None");
  // A missing masking is written as null and its key is kept, which is why the object still has
  // six entries.
  EXPECT_TRUE(none["suggested_masking"].is_null());
  EXPECT_EQ(none.size(), 6u);

  const nlohmann::json dob = classify_column_pii("t", column("dob"), SqlDialect::generic);
  EXPECT_EQ(dob["classification"], "DateOfBirth");
  // The generic dialect gets the fixed mask, whereas the databricks row above truncates the same
  // kind of column to its year.
  EXPECT_EQ(dob["suggested_masking"], "'***MASKED***'");
}

}  // namespace classifier_test
}  // namespace quenlith
