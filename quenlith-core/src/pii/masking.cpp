/*
 * Builds the SQL expression that hides a column's value, by dialect and kind of data.
 * masking_expression picks the dialect's set of patterns, takes the pattern for the kind and puts
 * the column name, already written for that dialect, in place of each "{}". Where the dialect has
 * no set or cannot write the name, a constant string literal takes the place of the whole value.
 */
#include "pii/masking.h"

#include <array>

#include "quenlith/schema/sql_names.h"

namespace quenlith::pii_detail {
namespace {

using Kind = PiiClassification::Kind;

// "{}" stands for the column name, as many times as it occurs.
struct DialectMasks {
  const char* email;
  const char* phone;
  const char* ssn;
  const char* name;
  const char* financial;
  const char* date_of_birth;
  const char* ip_address;
};

// Both constants carry their own single quotes, since they are used as complete SQL string
// literals.
constexpr const char* kRedacted = "'***REDACTED***'";
constexpr const char* kMasked = "'***MASKED***'";

// The regular expression holds two backslashes because Snowflake string literals treat a backslash
// as an escape; the function then receives \d.
constexpr DialectMasks kSnowflake = {"SHA2({})",
                                     "REGEXP_REPLACE({}, '.', '*')",
                                     "'***-**-' || RIGHT({}, 4)",
                                     "LEFT({}, 1) || '***'",
                                     "'****' || RIGHT({}, 4)",
                                     "DATE_TRUNC('YEAR', {})",
                                     R"(REGEXP_REPLACE({}, '\\d', '*'))"};

// The 'g' flag makes regexp_replace change every match; PostgreSQL replaces only the first without
// it.
constexpr DialectMasks kPostgres = {"encode(sha256({}::bytea), 'hex')",
                                    "regexp_replace({}, '.', '*', 'g')",
                                    "'***-**-' || right({}, 4)",
                                    "left({}, 1) || '***'",
                                    "'****' || right({}, 4)",
                                    "date_trunc('year', {})",
                                    R"(regexp_replace({}, '\d', '*', 'g'))"};

// The r'' literals are raw strings in BigQuery, so a single backslash reaches the regular
// expression.
constexpr DialectMasks kBigQuery = {"SHA256({})",
                                    "REGEXP_REPLACE({}, r'.', '*')",
                                    "CONCAT('***-**-', RIGHT({}, 4))",
                                    "CONCAT(LEFT({}, 1), '***')",
                                    "CONCAT('****', RIGHT({}, 4))",
                                    "DATE_TRUNC({}, YEAR)",
                                    R"(REGEXP_REPLACE({}, r'\d', '*'))"};

constexpr DialectMasks kSpark = {"sha2({}, 256)",
                                 "regexp_replace({}, '.', '*')",
                                 "concat('***-**-', right({}, 4))",
                                 "concat(left({}, 1), '***')",
                                 "concat('****', right({}, 4))",
                                 "date_trunc('YEAR', {})",
                                 R"(regexp_replace({}, '\\d', '*'))"};

// The phone pattern names the column three times, and the IP address mask has no placeholder at
// all, so fill returns it unchanged.
constexpr DialectMasks kMySql = {"SHA2({}, 256)",
                                 "REPLACE({}, SUBSTR({}, 1, LENGTH({})-4), '****')",
                                 "CONCAT('***-**-', RIGHT({}, 4))",
                                 "CONCAT(LEFT({}, 1), '***')",
                                 "CONCAT('****', RIGHT({}, 4))",
                                 "DATE_FORMAT({}, '%Y-01-01')",
                                 "'***.***.***.***'"};

constexpr DialectMasks kRedshift = {"SHA2({}, 256)",
                                    "REGEXP_REPLACE({}, '.', '*')",
                                    "'***-**-' || RIGHT({}, 4)",
                                    "LEFT({}, 1) || '***'",
                                    "'****' || RIGHT({}, 4)",
                                    "DATE_TRUNC('year', {})",
                                    R"(REGEXP_REPLACE({}, '\\d', '*'))"};

// Dialects without masks of their own use one constant for every kind.
const DialectMasks* masks_of(SqlDialect dialect) {
  // A dialect listed here must have a pattern in every field, because fill reads whichever one the
  // kind selects.
  switch (dialect) {
    case SqlDialect::snowflake: return &kSnowflake;
    case SqlDialect::postgres: return &kPostgres;
    case SqlDialect::bigquery: return &kBigQuery;
    case SqlDialect::databricks:
    case SqlDialect::spark: return &kSpark;
    case SqlDialect::mysql: return &kMySql;
    case SqlDialect::redshift: return &kRedshift;
    default: return nullptr;
  }
}

// Address and Health are replaced whole, whatever the dialect. The result is null for None, which
// masking_expression turns away beforehand; fill must not be given a null pattern.
const char* template_for(Kind kind, const DialectMasks& masks) {
  switch (kind) {
    case Kind::Email:
    case Kind::Custom: return masks.email;
    case Kind::Phone: return masks.phone;
    case Kind::SSN: return masks.ssn;
    case Kind::Name: return masks.name;
    case Kind::Financial: return masks.financial;
    case Kind::DateOfBirth: return masks.date_of_birth;
    case Kind::IPAddress: return masks.ip_address;
    case Kind::Address:
    case Kind::Health: return kRedacted;
    case Kind::None: break;
  }
  return nullptr;
}

// Copies the pattern and swaps each "{}" for the column: "RIGHT({}, 4)" with `ssn` becomes
// "RIGHT(ssn, 4)". The inserted text is not scanned again, so braces inside a column name stay as
// they are.
std::string fill(std::string_view pattern, std::string_view column) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the last character compare sees just one byte, which cannot equal "{}", so no bounds
    // check is needed.
    if (pattern.compare(i, 2, "{}") == 0) {
      out += column;
      // Skips the closing brace; the loop's own increment passes the opening one.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> masking_expression(Kind kind, std::string_view column,
                                              SqlDialect dialect) {
  if (kind == Kind::None) return std::nullopt;
  const DialectMasks* masks = masks_of(dialect);
  // A column the dialect cannot name is masked whole, like the dialects without masks.
  auto name = write_sql_name(column, dialect);
  // The name goes into the expression as raw SQL, so only the form returned by write_sql_name may
  // be used, not `column` itself.
  if (masks == nullptr || !name) return std::string(kMasked);
  return fill(template_for(kind, *masks), *name);
}

}  // namespace quenlith::pii_detail
