#pragma once
// The injection scanner's text passes and threat checks. Each check takes the SQL text and returns
// its threats in match order; none fails and none parses the SQL.
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/safety/threat.h"

namespace quenlith {

// Replaces every character of a single-quoted literal, quotes included, by one space. Only single
// quotes delimit literals; an unterminated literal runs to the end of the text.
std::string preprocess_sql_for_scan(std::string_view sql);

// Splits masked SQL at semicolons, trims white space and drops empty pieces. The views point into
// `masked`.
std::vector<std::string_view> split_statements(std::string_view masked);

std::vector<Threat> check_multi_statement(std::string_view sql);
std::vector<Threat> check_union_injection(std::string_view sql);
std::vector<Threat> check_comment_injection(std::string_view sql);
std::vector<Threat> check_transaction_escape(std::string_view sql);
std::vector<Threat> check_stacked_queries(std::string_view sql);
std::vector<Threat> check_tautology_attack(std::string_view sql);
std::vector<Threat> check_sleep_attack(std::string_view sql);
std::vector<Threat> check_info_schema_probe(std::string_view sql);
std::vector<Threat> check_string_concat_predicate(std::string_view sql);
std::vector<Threat> check_encoding_bypass(std::string_view sql);
// Unprocessed template markup; reported under `encoding_bypass`.
std::vector<Threat> check_jinja_templates(std::string_view sql);

}  // namespace quenlith
