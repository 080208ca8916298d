/*
 * Builds the audit record of a policy check, stamped with the current UTC time and naming the
 * query by a shortened hash instead of its text.
 */
#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "quenlith/common/sha256.h"
#include "quenlith/guardrails/check.h"

namespace quenlith {

// Keeps 16 hex digits, 64 bits of the digest. The bytes are hashed as given, so a changed space
// gives another hash.
std::string sql_hash(std::string_view sql) { return sha256_hex(sql).substr(0, 16); }

std::string utc_timestamp_now() {
  const auto now = std::chrono::system_clock::now();
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // Whole seconds go through the calendar conversion and the rest is printed apart: 5123 ms is
  // second 5 and ".123".
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                     utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                     millis % 1000);
}

AuditRecord build_audit_record(std::string_view sql, bool allowed, std::uint64_t violation_count,
                               std::uint64_t warning_count, std::uint64_t policies_checked,
                               std::uint64_t evaluation_time_ms) {
  return AuditRecord{.timestamp = utc_timestamp_now(),
                     .sql_hash = sql_hash(sql),
                     .allowed = allowed,
                     .violation_count = violation_count,
                     .warning_count = warning_count,
                     .policies_checked = policies_checked,
                     .evaluation_time_ms = evaluation_time_ms};
}

}  // namespace quenlith
