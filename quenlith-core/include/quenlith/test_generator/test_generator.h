#pragma once
// Test cases for a SELECT query, from its text and the schema: boundary values of the columns
// it touches, NULL cases, cases per WHERE predicate, empty tables, type edges and join cases.
// Never runs SQL. Each SELECT gets the cases of its own tables and columns.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "quenlith/common/record_writer.h"
#include "quenlith/common/result.h"
#include "quenlith/schema/model.h"

namespace quenlith {

struct TestInput {
  std::string column;
  std::string value;      // an SQL literal or expression
  std::string data_type;  // as the schema writes it, or "UNKNOWN"
};

struct ReturnsRows {};
struct ReturnsEmpty {};
struct ShouldError {};
struct RowCount {
  std::uint64_t count = 0;
};
using ExpectedOutcome = std::variant<ReturnsRows, ReturnsEmpty, ShouldError, RowCount>;

struct TestCase {
  std::string name;
  std::string category;
  std::string description;
  std::vector<TestInput> inputs;
  ExpectedOutcome expected;
};

struct TestGenerationResult {
  std::string sql;
  std::vector<TestCase> test_cases;
  std::vector<std::string> columns_analyzed;   // sorted, unique
  std::vector<std::string> tables_referenced;  // sorted, unique
};

// The most cases one call gives: a result past it would take gigabytes to hand back.
inline constexpr std::size_t kMaxTestCases = 100000;

// The parser's error for text that does not parse; an error too when the cases would pass
// kMaxTestCases. Text without a SELECT gives no cases.
Result<TestGenerationResult> generate_query_tests(std::string_view sql,
                                                  const SchemaDefinition& schema);

bool is_string_type(std::string_view type);
bool is_numeric_type(std::string_view type);
bool is_temporal_type(std::string_view type);

// Written as a stream (see RecordWriter): the add-on builds its values from it directly, since a
// large query gives tens of megabytes of cases; to_json gives the JSON value.
void write_test_generation_result(RecordWriter& writer, const TestGenerationResult& result);
void to_json(nlohmann::json& out, const TestGenerationResult& result);

}  // namespace quenlith
