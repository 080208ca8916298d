// Loading, writing and diffing a large schema description: 2,000 tables of 25 columns each,
// with statistics on some columns, keys and a glossary.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "quenlith/schema/ddl_export.h"
#include "quenlith/schema/ddl_import.h"
#include "quenlith/schema/diff.h"
#include "quenlith/schema/loader.h"
#include "quenlith/schema/writer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace quenlith;

constexpr int kTables = 2000;
constexpr int kColumns = 25;

// Builds the same schema for the same `variant`, with no random input. Zero gives the base and any
// other value the changed copy, so a diff of the two finds just the edits made under `variant`.
SchemaDefinition generate_schema(int variant) {
  // Types go round by column number. In the variant, columns 0, 7, 14 and 21 move one place on:
  // column_07 turns from VARCHAR(255) into TIMESTAMP.
  static const char* const kTypes[] = {"INT", "BIGINT", "VARCHAR(255)", "TIMESTAMP",
                                       "DECIMAL(12,2)"};
  SchemaDefinition schema;
  schema.dialect = SqlDialect::postgres;
  schema.database = "warehouse";
  Glossary glossary;
  for (int t = 0; t < kTables; ++t) {
    // Zero-padded to four digits; the foreign keys and the edits after the loop spell names the
    // same way, as in "table_0007".
    const std::string name = fmt::format("table_{:04}", t);
    TableDef& table = schema.tables[name];
    table.description = fmt::format("Facts of area {} recorded daily", t % 37);
    for (int c = 0; c < kColumns; ++c) {
      // The local variable `schema` does not hide the namespace here, because lookup before `::`
      // ignores variables.
      schema::ColumnDef column;
      column.name = fmt::format("column_{:02}", c);
      // The second variant retypes and tightens a few columns.
      column.type = kTypes[(c + (variant && c % 7 == 0 ? 1 : 0)) % 5];
      // Column 0 is the primary key, so it is not nullable in either variant. The variant also
      // tightens columns 11 and 22.
      column.nullable = c != 0 && !(variant && c % 11 == 0);
      // The strides 5, 4 and 6 spread the optional parts in different mixes: column_00 has tags,
      // synonyms and statistics, column_12 only the last two, column_01 none.
      if (c % 5 == 0) column.tags = {"pii", "finance"};
      if (c % 4 == 0) column.synonyms = {fmt::format("alias_{}", c)};
      if (c % 6 == 0) {
        column.statistics = ColumnStatistics{.n_distinct = 1234.5,
                                             .null_fraction = 0.01,
                                             .min_value = "0",
                                             .max_value = "99999",
                                             .most_common_values = {{"1", 0.2}, {"2", 0.1}},
                                             .avg_bytes = 8,
                                             .compression_ratio = 2.5};
      }
      table.columns.push_back(std::move(column));
    }
    table.primary_key = std::vector<std::string>{"column_00"};
    // Chains the tables: table_0001 refers to table_0000 and so on. The first has no predecessor
    // and so no key.
    if (t > 0) {
      table.foreign_keys.push_back(
          {{"column_01"}, {fmt::format("table_{:04}", t - 1), {"column_00"}}});
    }
    table.statistics = TableStatistics{.row_count = 1000000u + static_cast<unsigned>(t),
                                       .partitioned = t % 2 == 0};
    // Gives 40 terms, for tables 0, 50, 100 and so on up to 1950.
    if (t % 50 == 0)
      glossary.terms[name] = {name, "A business term", ColumnReference{name, "column_01"}, {}, {}};
  }
  // One table goes and one comes, so the diff meets both a removal and an addition while the count
  // stays at 2,000. This must follow the loop, which creates the tables used here.
  if (variant) {
    schema.tables.erase("table_0007");
    schema.tables["table_extra"] = schema.tables["table_0001"];
  }
  schema.glossary = glossary;
  return schema;
}

// Returns the mean over `repeats` runs, not the best one, so a single slow run shows in the
// result. `repeats` must be above zero.
template <class F>
double time_ms(F&& run, int repeats) {
  const auto start = Clock::now();
  for (int i = 0; i < repeats; ++i) run();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

// A size of 0 marks a step with no text to measure, and its line leaves out the rate. Otherwise
// 10,000,000 bytes in 50 ms print as 200 MB/s.
void report(const char* name, std::size_t bytes, double ms) {
  if (bytes > 0) {
    std::printf("%-28s %9.1f ms  %8.1f MB/s  (%.1f MB)\n", name, ms,
                static_cast<double>(bytes) / (ms / 1000.0) / 1e6, static_cast<double>(bytes) / 1e6);
  } else {
    std::printf("%-28s %9.1f ms\n", name, ms);
  }
}

}  // namespace

int main() {
  const SchemaDefinition schema = generate_schema(0);
  const SchemaDefinition changed = generate_schema(1);

  std::string json;
  // The writers run first because the texts they leave behind are the input of the load steps.
  const double write_json_ms = time_ms(
      [&] {
        // Each repeat starts from an empty string, so `json` ends up holding one document.
        json.clear();
        serialize_schema_definition_json(schema, json);
      },
      3);
  std::string yaml;
  const double write_yaml_ms =
      time_ms([&] { yaml = *serialize_schema_definition_yaml(schema); }, 1);
  std::string pretty;
  const double write_pretty_ms = time_ms([&] { pretty = write_schema_pretty_json(schema); }, 3);
  std::string ddl;
  const double write_ddl_ms = time_ms([&] { ddl = *schema_to_ddl(schema); }, 3);
  const double write_value_ms = time_ms([&] { (void)write_schema_json_value(schema); }, 3);

  bool ok = load_schema_json(json).has_value();  // warms the allocator
  // `&=` always evaluates its right side, so each repeat really loads; `ok = ok && ...` would skip
  // the work after a failure and time nothing.
  const double load_json_ms = time_ms([&] { ok &= load_schema_json(json).has_value(); }, 3);
  const double load_pretty_ms = time_ms([&] { ok &= load_schema_json(pretty).has_value(); }, 3);
  const double load_yaml_ms = time_ms([&] { ok &= load_schema_yaml(yaml).has_value(); }, 1);
  const double load_ddl_ms =
      time_ms([&] { ok &= schema_from_ddl(ddl, SqlDialect::generic).has_value(); }, 1);
  // The JSON reader alone, as a baseline for the record layer on top of it.
  const double baseline_ms = time_ms([&] { ok &= !nlohmann::json::parse(json).is_null(); }, 3);

  SchemaDiff diff;
  // Assigning over the previous diff also releases it, and that falls within the measured time.
  const double diff_ms = time_ms([&] { diff = compute_schema_diff(schema, changed); }, 3);

  std::printf("schema: %d tables x %d columns\n", kTables, kColumns);
  report("load JSON (compact)", json.size(), load_json_ms);
  report("load JSON (pretty)", pretty.size(), load_pretty_ms);
  report("load YAML", yaml.size(), load_yaml_ms);
  report("load DDL", ddl.size(), load_ddl_ms);
  report("baseline: JSON DOM parse", json.size(), baseline_ms);
  report("write compact JSON", json.size(), write_json_ms);
  report("write pretty JSON", pretty.size(), write_pretty_ms);
  report("write YAML", yaml.size(), write_yaml_ms);
  report("write DDL", ddl.size(), write_ddl_ms);
  report("write JSON value", 0, write_value_ms);
  report("diff two schemas", 0, diff_ms);
  std::printf("diff: %s\n", diff.summary.c_str());
  // A failed load does not stop the run: the timings are still printed and only the exit status
  // tells.
  return ok ? 0 : 1;
}
