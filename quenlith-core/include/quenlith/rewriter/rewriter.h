#pragma once
// Rewrite and index suggestions for a query. Each rewrite edits the SQL text that the parser
// prints back for the statement; the schema is read only for table columns.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

struct RewriteSuggestion {
  std::string rule;
  std::string explanation;
  std::string rewritten_sql;
  std::string improvement;
  double confidence = 0.0;
};

struct IndexSuggestion {
  std::string table;
  std::vector<std::string> columns;  // exactly one column
  std::string reason;
  std::string ddl;
};

struct RewriteResult {
  std::string original_sql;
  std::vector<RewriteSuggestion> suggestions;
  std::vector<IndexSuggestion> index_suggestions;
};

// The parser's error for text that does not parse.
Result<RewriteResult> rewrite_query(std::string_view sql, const SchemaDefinition& schema);

void to_json(nlohmann::json& out, const RewriteResult& result);

}  // namespace quenlith
