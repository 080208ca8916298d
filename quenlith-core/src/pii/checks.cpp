/*
 * Finds the columns that hold personal data, for a whole schema or for one SQL text, and turns the
 * results into JSON. Both entry points walk tables and columns, leave the verdict on a column to
 * classify_column_pii, and gather the columns with the highest risk met. The query check works on
 * plain text, not on a parsed statement: a table or column counts as used when its lowercased name
 * stands in the lowercased text as a whole word.
 */
#include "quenlith/pii/checks.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "quenlith/common/unicode_case.h"

namespace quenlith {
namespace {

// ASCII only: a byte of a multi-byte UTF-8 character is not a word byte, so it ends a word.
bool is_word_byte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Bytes of a UTF-8 sequence introduced by `lead`; one for ASCII and for stray bytes.
std::size_t lead_sequence_length(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

// Tries each occurrence until one has no word byte on either side. In "user_id id" the search for
// "id" drops the match at 5, because "_" precedes it, and accepts the one at 8, which ends the
// text.
bool contains_whole_word(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  // A rejected match is skipped by one whole character, so the search does not resume inside a
  // UTF-8 sequence. The min covers a word cut off in the middle of its first character.
  const std::size_t step =
      std::min(lead_sequence_length(static_cast<unsigned char>(word[0])), word.size());
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + step)) {
    const std::size_t end = at + word.size();
    const bool starts = at == 0 || !is_word_byte(static_cast<unsigned char>(text[at - 1]));
    const bool ends = end == text.size() || !is_word_byte(static_cast<unsigned char>(text[end]));
    if (starts && ends) return true;
  }
  return false;
}

PiiClassificationResult classify_schema_pii(const SchemaDefinition& schema) {
  PiiClassificationResult result;
  for (const auto& [table_name, table] : schema.tables) {
    for (const schema::ColumnDef& column : table.columns) {
      PiiColumn classified = classify_column_pii(table_name, column, schema.dialect);
      if (classified.classification.kind != PiiClassification::Kind::None) ++result.pii_count;
      // Taking the larger value relies on PiiRiskLevel rising from None to High.
      result.risk_level = std::max(result.risk_level, pii_risk_level(classified.classification));
      // Moved last, since the count and the risk above still read the classification.
      result.columns.push_back(std::move(classified));
    }
  }
  result.total_columns = result.columns.size();
  return result;
}

QueryPiiResult detect_query_pii(std::string_view sql, const SchemaDefinition& schema) {
  QueryPiiResult result;
  const std::string text = unicode_lower(sql);
  for (const auto& [table_name, table] : schema.tables) {
    if (!contains_whole_word(text, unicode_lower(table_name))) continue;
    for (const schema::ColumnDef& column : table.columns) {
      // The name is sought in the whole text, not next to its table: if two tables named in the
      // query both have an `email` column, one mention of it reports both.
      if (!contains_whole_word(text, unicode_lower(column.name))) continue;
      PiiColumn classified = classify_column_pii(table_name, column, schema.dialect);
      if (classified.classification.kind == PiiClassification::Kind::None) continue;
      // Must come before the push_back below, which moves the masking text away.
      if (classified.suggested_masking) {
        result.suggested_alternatives.push_back(fmt::format(
            "Replace `{}.{}` with `{}`", table_name, column.name, *classified.suggested_masking));
      }
      result.risk_level = std::max(result.risk_level, pii_risk_level(classified.classification));
      result.pii_columns.push_back(QueryPiiColumn{table_name, column.name,
                                                  std::move(classified.classification),
                                                  std::move(classified.suggested_masking)});
    }
  }
  result.accesses_pii = !result.pii_columns.empty();
  return result;
}

void to_json(nlohmann::json& out, const PiiClassificationResult& result) {
  out = nlohmann::json{{"columns", result.columns},
                       {"pii_count", result.pii_count},
                       {"total_columns", result.total_columns},
                       {"risk_level", pii_risk_level_word(result.risk_level)}};
}

void to_json(nlohmann::json& out, const QueryPiiColumn& column) {
  // The masking key is present even without a mask, as null.
  out = nlohmann::json{{"table", column.table},
                       {"column", column.column},
                       {"classification", column.classification},
                       {"suggested_masking", nullptr}};
  if (column.suggested_masking) out["suggested_masking"] = *column.suggested_masking;
}

void to_json(nlohmann::json& out, const QueryPiiResult& result) {
  out = nlohmann::json{{"accesses_pii", result.accesses_pii},
                       {"pii_columns", result.pii_columns},
                       {"suggested_alternatives", result.suggested_alternatives},
                       {"risk_level", pii_risk_level_word(result.risk_level)}};
}

}  // namespace quenlith
