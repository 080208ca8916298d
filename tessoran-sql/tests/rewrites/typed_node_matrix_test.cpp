// Every call the parser reads into a typed node (tests/fixtures/typed_nodes.sql), written for each
// of the dialects: the text reads back there as one statement, or the writer refuses the form
// with the unsupported error; and no output calls a function its target lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tessoran/big_stack.h"
#include "transpile_cases.h"

namespace tessoran::rewrites_test {
namespace typed_node_matrix_test {

// Crosses a fixture of SQL lines with the dialects from `all_dialects` and looks for outputs that
// break a general rule, without listing expected texts. `typed_node_lines` loads the fixture, the
// matrix test transpiles a line for a target, and the text is parsed again and scanned by `calls`
// for the names `absent_calls` holds for that target. Problems are gathered as strings and
// reported together at the end. A second test pins exact texts and refusal messages for chosen
// calls. The name table is the only state kept between calls, and it is not changed once built.
struct Line {
  D read;
  std::string sql;
};

// Reads the fixture into pairs of source dialect and SQL. A line is a dialect name, one tab and
// the statement, as in `postgres`, tab, `SELECT 1`. Order and duplicates are kept, and a malformed
// line is reported and left out of the result.
std::vector<Line> typed_node_lines() {
  // A failed open is not reported here: the first `getline` fails and the result is empty. The
  // matrix test's minimum line count turns that into a failure.
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / "typed_nodes.sql");
  std::vector<Line> out;
  for (std::string line; std::getline(in, line);) {
    // Blank lines and SQL-style comment lines carry no case. The comment mark counts only at the
    // very start of a line, so a `--` later in the statement stays part of the SQL.
    if (line.empty() || line.starts_with("--")) continue;
    // The first tab is the separator, so further tabs belong to the statement.
    const auto tab = line.find('\t');
    // Without a tab, `tab` is npos and `substr` takes the whole line, which is valid. The next
    // test rejects such a line whatever the name parses to.
    auto read = parse_dialect_name(line.substr(0, tab));
    if (tab == std::string::npos || !read) {
      // ADD_FAILURE marks the test as failed but lets the loop go on, so one run shows all
      // malformed lines. An ASSERT macro would not compile here, as it returns without a value
      // from a function that has to return one. The `continue` also keeps `tab + 1` from being
      // computed on npos.
      ADD_FAILURE() << "bad fixture line: " << line;
      continue;
    }
    out.push_back({*read, line.substr(tab + 1)});
  }
  return out;
}

// Calls each target lacks: written there, they fail to run or call another function.
struct Absent {
  // The dialect written, not the one read: the names apply to output for this target from whatever
  // source.
  D target;
  // Names are matched by exact case, so they have to be upper case like the function names the
  // writer gives. The views do not own their text; they must point to string literals or other
  // storage that lives as long as the table.
  std::vector<std::string_view> names;
};

// clang-format off
// Hive: the calls it lacks or spells otherwise (its STDDEV and VARIANCE are the population ones).
const std::vector<std::string_view> kHiveAbsent = {
    "STDDEV", "VARIANCE", "MEDIAN", "MODE", "ANY_VALUE", "ARRAY_CONCAT_AGG",
    "APPROX_COUNT_DISTINCT", "APPROX_DISTINCT", "BIT_AND", "BIT_OR", "BIT_XOR", "NTH_VALUE",
    "ATAN2", "OVERLAY", "NORMALIZE", "CONTAINS", "EPOCH", "EPOCH_MS", "ARRAY_APPEND",
    "ARRAY_PREPEND", "ARRAY_REVERSE", "ARRAY_COMPACT", "ELEMENT_AT", "EXPLODE_OUTER",
    "MAP_CONTAINS_KEY", "MAP_FROM_ARRAYS", "MAP_FROM_ENTRIES", "LIST", "JSON_QUERY", "JSON_VALUE",
    "JSON_EXISTS", "JSON_ARRAY_LENGTH", "JSON_KEYS", "JSON_TYPE", "TYPEOF", "JSON_ARRAY",
    "JSON_OBJECT", "JSON_ARRAYAGG", "JSON_OBJECTAGG", "TO_NUMBER", "IFNULL", "ARRAY_SIZE",
    "ARRAY_LENGTH", "STARTS_WITH", "ENDS_WITH", "ARRAY_POSITION", "TO_TIMESTAMP", "MOD", "NVL2", "TO_JSON", "ARRAY_TO_STRING"};

// Exasol: no arrays or maps, and the calls it spells otherwise.
const std::vector<std::string_view> kExasolAbsent = {
    "ANY_VALUE", "ARRAY_AGG", "ARRAY_LENGTH", "ARRAY_SIZE", "CARDINALITY", "ARRAY_CONTAINS",
    "ARRAY_TO_STRING", "COUNT_IF", "CONTAINS", "STARTS_WITH", "ENDS_WITH", "NORMALIZE", "DAYOFWEEK",
    "DAYOFMONTH", "DAYOFYEAR", "EPOCH", "EPOCH_MS", "MAP", "LIST", "COLLECT_SET", "COLLECT_LIST",
    "JSON_EXTRACT", "JSON_EXTRACT_SCALAR", "JSON_QUERY", "JSON_EXISTS", "PARSE_JSON", "TO_JSON",
    "JSON_KEYS", "SHA2", "MD5", "SHA1", "DATEDIFF", "MODE", "NEXT_DAY", "TRY_CAST", "QUARTER"};

// Teradata: no string aggregation, maps or IF, and the calls it spells otherwise.
const std::vector<std::string_view> kTeradataAbsent = {
    "DATEDIFF", "ANY_VALUE", "REPEAT", "STDDEV", "VARIANCE", "MODE", "APPROX_DISTINCT",
    "APPROX_COUNT_DISTINCT", "ARRAY_AGG", "STRING_AGG", "LISTAGG", "GROUP_CONCAT", "IF", "IIF",
    "CONTAINS", "STARTS_WITH", "ENDS_WITH", "YEAR", "QUARTER", "MONTH", "DAY", "HOUR", "MINUTE",
    "SECOND", "DAYOFWEEK", "DAYOFMONTH", "DAYOFYEAR", "WEEKOFYEAR", "WEEK_OF_YEAR", "EPOCH",
    "EPOCH_MS", "ARRAY_SIZE", "ARRAY_CONTAINS", "MAP", "LIST", "COLLECT_SET", "COLLECT_LIST",
    "JSON_EXTRACT", "JSON_EXTRACT_SCALAR", "TO_JSON", "TYPEOF", "MD5", "SHA1", "SHA2", "NTH_VALUE",
    "PI", "RANDOM", "JSON_QUERY", "JSON_VALUE", "JSON_EXISTS", "PARSE_JSON", "JSON_ARRAY",
    "JSON_OBJECT", "JSON_ARRAYAGG", "JSON_OBJECTAGG"};
// clang-format on

// T-SQL and Fabric: no arrays, and the calls they spell otherwise.
const std::vector<std::string_view> kTsqlAbsent = {"ARRAY_AGG",    "ARRAY_TO_STRING",
                                                   "MD5",          "SHA1",
                                                   "SHA2",         "ANY_VALUE",
                                                   "MEDIAN",       "MODE",
                                                   "COUNT_IF",     "APPROX_DISTINCT",
                                                   "NTH_VALUE",    "OVERLAY",
                                                   "INITCAP",      "NORMALIZE",
                                                   "CONTAINS",     "STARTS_WITH",
                                                   "ENDS_WITH",    "QUARTER",
                                                   "HOUR",         "MINUTE",
                                                   "SECOND",       "DAYOFWEEK",
                                                   "DAYOFMONTH",   "DAYOFYEAR",
                                                   "WEEKOFYEAR",   "WEEK_OF_YEAR",
                                                   "EPOCH",        "EPOCH_MS",
                                                   "ADD_MONTHS",   "MONTHS_BETWEEN",
                                                   "NEXT_DAY",     "MAP",
                                                   "LIST",         "COLLECT_SET",
                                                   "COLLECT_LIST", "JSON_ARRAY_LENGTH",
                                                   "JSON_KEYS",    "JSON_TYPE",
                                                   "TO_JSON",      "TYPEOF",
                                                   "NVL2",         "TO_NUMBER",
                                                   "CHR",          "REPEAT",
                                                   "IFNULL",       "NVL",
                                                   "LENGTH"};

// Calls several targets lack alike.
using Names = std::vector<std::string_view>;
// `a` is taken by value, so the list passed in is not altered and a temporary can be moved in. The
// names of `b` follow those of `a`. Duplicates are not removed, and a name in both lists would be
// reported twice for the same output, so an addition should list only what the base lacks.
Names joined(Names a, const Names& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// The base for several rows below. Adding a name here forbids the call in all of them, including
// the ones that reach this list through `spark_family` or `tableau_solr`.
Names standard_json() {
  return {"JSON_QUERY", "JSON_VALUE", "JSON_EXISTS", "JSON_ARRAY", "JSON_OBJECT"};
}
// Five standard JSON names plus ten more, fifteen in all, shared by the Spark and Databricks rows.
// A name that only one of the two lacks has to be joined in that row instead.
Names spark_family() {
  return joined(standard_json(),
                {"ARRAY_CONCAT_AGG", "NORMALIZE", "EPOCH", "EPOCH_MS", "JSON_TYPE", "JSON_ARRAYAGG",
                 "JSON_OBJECTAGG", "ARRAY_REVERSE", "JSON_KEYS", "LIST"});
}
// Shared by CockroachDB, Materialize and RisingWave. Postgres has a shorter row of its own and
// does not use this list. YEAR and EPOCH here forbid only the call form: `EXTRACT(YEAR FROM d)`
// passes, because a space and not a parenthesis follows the name.
Names postgres_like() {
  return {"MEDIAN",
          "MODE",
          "ANY_VALUE",
          "APPROX_DISTINCT",
          "APPROX_COUNT_DISTINCT",
          "YEAR",
          "MONTH",
          "DAYOFWEEK",
          "WEEK_OF_YEAR",
          "EPOCH",
          "ADD_MONTHS",
          "NEXT_DAY",
          "DATEDIFF",
          "IF",
          "IIF",
          "NVL2",
          "IFNULL",
          "NVL",
          "ARRAY_LENGTH",
          "ARRAY_SIZE",
          "ARRAY_CONTAINS",
          "EXPLODE",
          "PARSE_JSON",
          "TO_JSON",
          "JSON_KEYS",
          "TO_NUMBER",
          "COLLECT_SET",
          "COLLECT_LIST",
          "LIST",
          "SHA2"};
}
// The common part for TiDB, Doris, StarRocks and SingleStore, which add their own names. The MySQL
// row is separate, so a change here does not reach MySQL.
Names mysql_like() {
  return {"ARRAY_CONCAT_AGG", "OVERLAY", "NORMALIZE", "CONTAINS",  "WEEK_OF_YEAR",     "EPOCH",
          "JSON_QUERY",       "TYPEOF",  "NVL2",      "TO_NUMBER", "JSON_ARRAY_LENGTH"};
}
// Array, map and collection calls for Dremio, Drill, DataFusion and Druid, and for Tableau and
// Solr through `tableau_solr`. Druid's row uses this list alone, without `standard_json`, so a
// call such as JSON_VALUE is not reported there.
Names small_engines() {
  return {"ARRAY_CONCAT_AGG", "NORMALIZE",     "EPOCH",           "EPOCH_MS",
          "EXPLODE",          "EXPLODE_OUTER", "MAP_FROM_ARRAYS", "MAP_FROM_ENTRIES",
          "MAP_CONTAINS_KEY", "COLLECT_SET",   "COLLECT_LIST",    "LIST"};
}

// Tableau's calculations and Solr's SQL.
Names tableau_solr() {
  // The inner join builds the base that Dremio and Drill use too, and the outer one adds what
  // these two lack beyond it. The Tableau and Solr rows then add their own names on top.
  return joined(
      joined(small_engines(), standard_json()),
      {"MODE",     "ANY_VALUE",    "BIT_AND",        "BIT_OR",       "BIT_XOR", "STRING_AGG",
       "LISTAGG",  "GROUP_CONCAT", "COUNT_IF",       "NTH_VALUE",    "INITCAP", "OVERLAY",
       "LAST_DAY", "ADD_MONTHS",   "MONTHS_BETWEEN", "NEXT_DAY",     "NVL2",    "TO_NUMBER",
       "TYPEOF",   "TO_JSON",      "PARSE_JSON",     "JSON_EXTRACT", "REPEAT",  "MD5",
       "SHA1",     "SHA2",         "ARRAY_LENGTH",   "MAP"});
}

// The rows are found by target. A target without a row, such as `D::Dune`, gets no name check,
// though its output still has to read back.
const std::vector<Absent>& absent_calls() {
  // Built on the first call, when the lists above are already initialised, and reused afterwards
  // because the matrix test asks for it inside its innermost work. The vector is allocated and not
  // freed, so no destructor runs at exit while something may still refer to it. Returning a
  // reference avoids copying the table for each output.
  static const auto& table = *new std::vector<Absent>{
      {D::Presto, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::Trino, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::Athena, {"ARRAY_LENGTH", "ARRAY_SIZE", "COLLECT_SET", "ARRAY_CONTAINS", "IFNULL"}},
      {D::TSql, kTsqlAbsent},
      {D::Fabric, kTsqlAbsent},
      {D::Hive, kHiveAbsent},
      {D::Exasol, kExasolAbsent},
      {D::Teradata, kTeradataAbsent},
      // clang-format off
      {D::ClickHouse,
       {"ARRAY_LENGTH", "ARRAY_SIZE", "CARDINALITY", "ARRAY_CONTAINS", "IFNULL", "NVL", "MODE",
        "BIT_AND", "BIT_OR", "BIT_XOR", "ARRAY_CONCAT_AGG", "MAP_KEYS", "WEEK_OF_YEAR",
        "JSON_EXTRACT", "JSON_EXTRACT_SCALAR", "ARRAY_APPEND", "ARRAY_PREPEND", "ARRAY_COMPACT",
        "ARRAY_EXCEPT", "ARRAY_UNION", "ARRAY_REMOVE", "ARRAY_DISTINCT", "ARRAY_INTERSECT",
        "ARRAY_REVERSE", "ELEMENT_AT", "MAP_CONTAINS_KEY", "MAP_FROM_ENTRIES", "MAP", "LIST",
        "CONTAINS", "INITCAP", "NORMALIZE", "OVERLAY", "EPOCH", "EPOCH_MS", "LAST_DAY",
        "ADD_MONTHS", "MONTHS_BETWEEN", "NEXT_DAY", "NVL2", "TO_NUMBER", "SHA2", "COLLECT_SET",
        "COLLECT_LIST", "REPEAT", "LOG", "DAYOFWEEK", "DATEDIFF", "TO_TIMESTAMP", "JSON_ARRAY",
        "JSON_OBJECT", "JSON_ARRAYAGG", "JSON_OBJECTAGG", "JSON_ARRAY_LENGTH", "JSON_KEYS",
        "JSON_TYPE", "TO_JSON", "PARSE_JSON", "TRY_CAST"}},
      // clang-format on
      {D::BigQuery, {"IFF", "NVL", "ARRAY_SIZE", "CARDINALITY", "SHA2"}},
      {D::Postgres, {"IFNULL", "NVL", "IF", "ARRAY_SIZE"}},
      {D::Sqlite, {"NVL", "IF", "ARRAY_LENGTH", "CARDINALITY", "SHA2"}},
      {D::MySql,
       {"NVL", "ARRAY_LENGTH", "CARDINALITY", "STRPOS", "STDDEV", "VARIANCE", "ADD_MONTHS",
        "JSON_QUERY", "JSON_EXISTS", "CHR"}},
      {D::Snowflake, {"ARRAY_LENGTH", "CARDINALITY"}},
      {D::DuckDb,
       {"ARRAY_CONCAT_AGG", "OVERLAY", "INITCAP", "NORMALIZE", "MONTHS_BETWEEN", "ARRAY_COMPACT",
        "ARRAY_EXCEPT", "ARRAY_UNION", "ARRAY_REMOVE", "EXPLODE", "EXPLODE_OUTER",
        "MAP_CONTAINS_KEY", "JSON_EXTRACT_SCALAR", "JSON_QUERY", "JSON_ARRAYAGG", "TO_NUMBER",
        "SHA2", "COLLECT_SET", "COLLECT_LIST"}},
      {D::Oracle,
       {"IFNULL", "LEN", "CEILING", "STRPOS", "ARRAY_LENGTH", "REPEAT", "DATEDIFF",
        "ARRAY_CONTAINS", "GETDATE", "POW", "GROUP_CONCAT", "STRING_AGG", "ARRAY_AGG",
        "JSON_EXTRACT", "JSON_EXTRACT_SCALAR"}},
      {D::Spark, spark_family()},
      {D::Databricks, spark_family()},
      {D::Redshift, joined(standard_json(), {"MODE",         "ARRAY_AGG",   "ARRAY_CONCAT_AGG",
                                             "BIT_XOR",      "OVERLAY",     "NORMALIZE",
                                             "CONTAINS",     "STARTS_WITH", "ENDS_WITH",
                                             "YEAR",         "QUARTER",     "MONTH",
                                             "HOUR",         "MINUTE",      "SECOND",
                                             "DAYOFWEEK",    "DAYOFYEAR",   "WEEKOFYEAR",
                                             "WEEK_OF_YEAR", "EPOCH",       "ARRAY_LENGTH",
                                             "CARDINALITY",  "ARRAY_SIZE",  "ARRAY_CONTAINS",
                                             "EXPLODE",      "JSON_KEYS",   "TO_JSON",
                                             "TYPEOF",       "PARSE_JSON",  "IF",
                                             "IIF",          "COLLECT_SET", "COLLECT_LIST",
                                             "GROUP_CONCAT", "STRING_AGG",  "APPROX_COUNT_DISTINCT",
                                             "LIST",         "MAP"})},
      // CockroachDB keeps a MAP call as read.
      {D::CockroachDb, postgres_like()},
      {D::Materialize, joined(postgres_like(), {"JSON_AGG", "JSON_OBJECT_AGG", "MAP"})},
      {D::RisingWave, joined(postgres_like(), {"JSON_AGG", "JSON_OBJECT_AGG", "MAP"})},
      {D::TiDb, joined(mysql_like(), {"STDDEV",
                                      "VARIANCE",
                                      "APPROX_DISTINCT",
                                      "CHR",
                                      "TRY_CAST",
                                      "MEDIAN",
                                      "MODE",
                                      "ARRAY_AGG",
                                      "INITCAP",
                                      "STARTS_WITH",
                                      "ENDS_WITH",
                                      "ADD_MONTHS",
                                      "MONTHS_BETWEEN",
                                      "NEXT_DAY",
                                      "ARRAY_LENGTH",
                                      "CARDINALITY",
                                      "ARRAY_CONTAINS",
                                      "EXPLODE",
                                      "JSON_EXTRACT_SCALAR",
                                      "JSON_VALUE",
                                      "TO_JSON",
                                      "COLLECT_SET",
                                      "COLLECT_LIST",
                                      "LIST",
                                      "MAP"})},
      {D::Doris, joined(mysql_like(), {"JSON_EXTRACT_SCALAR",
                                       "STDDEV",
                                       "VARIANCE",
                                       "MEDIAN",
                                       "MODE",
                                       "NTH_VALUE",
                                       "MONTHS_BETWEEN",
                                       "NEXT_DAY",
                                       "ARRAY_LENGTH",
                                       "ARRAY_APPEND",
                                       "ARRAY_PREPEND",
                                       "ARRAY_REVERSE",
                                       "ARRAY_COMPACT",
                                       "ARRAY_TO_STRING",
                                       "EXPLODE",
                                       "EXPLODE_OUTER",
                                       "MAP_FROM_ARRAYS",
                                       "MAP_FROM_ENTRIES",
                                       "LIST",
                                       "JSON_VALUE",
                                       "JSON_KEYS",
                                       "JSON_TYPE",
                                       "TO_JSON",
                                       "PARSE_JSON",
                                       "APPROX_DISTINCT",
                                       "BIT_AND",
                                       "BIT_OR",
                                       "BIT_XOR",
                                       "CHR",
                                       "DAYOFWEEKISO"})},
      {D::StarRocks, joined(mysql_like(), {"STDDEV",
                                           "VARIANCE",
                                           "MEDIAN",
                                           "MODE",
                                           "NTH_VALUE",
                                           "APPROX_DISTINCT",
                                           "BIT_AND",
                                           "BIT_OR",
                                           "BIT_XOR",
                                           "INITCAP",
                                           "MONTHS_BETWEEN",
                                           "ARRAY_SIZE",
                                           "ARRAY_PREPEND",
                                           "ARRAY_REVERSE",
                                           "ARRAY_COMPACT",
                                           "ARRAY_EXCEPT",
                                           "ARRAY_UNION",
                                           "ARRAY_TO_STRING",
                                           "EXPLODE",
                                           "EXPLODE_OUTER",
                                           "MAP_CONTAINS_KEY",
                                           "MAP_FROM_ENTRIES",
                                           "LIST",
                                           "JSON_VALUE",
                                           "JSON_TYPE",
                                           "TO_JSON",
                                           "JSON_ARRAYAGG",
                                           "JSON_OBJECTAGG",
                                           "SHA1",
                                           "CHR",
                                           "COLLECT_SET",
                                           "COLLECT_LIST",
                                           "DAYOFWEEKISO"})},
      {D::SingleStore, joined(mysql_like(), {"APPROX_DISTINCT",
                                             "RANDOM",
                                             "ADD_MONTHS",
                                             "NEXT_DAY",
                                             "JSON_TYPE",
                                             "ARRAY_TO_STRING",
                                             "STDDEV",
                                             "CHR",
                                             "MODE",
                                             "ARRAY_AGG",
                                             "STARTS_WITH",
                                             "ENDS_WITH",
                                             "ARRAY_LENGTH",
                                             "CARDINALITY",
                                             "ARRAY_CONTAINS",
                                             "EXPLODE",
                                             "JSON_EXTRACT_SCALAR",
                                             "JSON_VALUE",
                                             "JSON_ARRAY",
                                             "JSON_OBJECT",
                                             "JSON_ARRAYAGG",
                                             "JSON_OBJECTAGG",
                                             "COLLECT_SET",
                                             "COLLECT_LIST",
                                             "LIST",
                                             "MAP"})},
      {D::Dremio, joined(small_engines(), standard_json())},
      {D::Drill, joined(small_engines(), standard_json())},
      {D::Tableau,
       joined(tableau_solr(),
              {"STDDEV",   "STDDEV_POP", "STDDEV_SAMP", "VARIANCE",   "VAR_POP",      "VAR_SAMP",
               "CEIL",     "LENGTH",     "STARTS_WITH", "ENDS_WITH",  "WEEK_OF_YEAR", "IF",
               "DATEDIFF", "LOG10",      "MOD",         "SUBSTRING",  "SUBSTR",       "EXTRACT",
               "HOUR",     "MINUTE",     "SECOND",      "DAYOFMONTH", "DAYOFYEAR",    "CAST",
               "TRY_CAST", "RAND",       "TO_TIMESTAMP"})},
      {D::Solr, joined(tableau_solr(), {"MEDIAN", "IF"})},
      {D::DataFusion, joined(small_engines(), standard_json())},
      {D::Druid, small_engines()},
  };
  return table;
}

// The name of a call NAME( written at `at` in `text`, if one is.
bool calls(std::string_view text, std::string_view name) {
  // A rejected hit does not end the search; it resumes one character later. For the name IF in
  // `COUNT_IF(IF(a, 1, 2))`, the hit at offset 6 fails because an underscore precedes it, and the
  // one at offset 9 counts. The scan works on raw text, so a name followed by a parenthesis inside
  // a string literal counts as well.
  for (std::size_t at = text.find(name); at != std::string_view::npos;
       at = text.find(name, at + 1)) {
    // The name must not be the tail of a longer identifier, and a dot before it makes it a
    // qualified call, which is another function. At offset 0 there is no character before it to
    // test. The cast to unsigned char is required, as `isalnum` is undefined for the negative
    // values that bytes of non-ASCII text can have.
    const bool starts = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) ||
                                     text[at - 1] == '_' || text[at - 1] == '.');
    const std::size_t end = at + name.size();
    // The parenthesis has to follow directly, so STDDEV does not match `STDDEV_POP(x)` and a
    // column called MODE is no call. The length test comes first, because the name can be the last
    // thing in the text.
    if (starts && end < text.size() && text[end] == '(') return true;
  }
  return false;
}

// An output passes if it is one statement that parses again and calls nothing on the target's
// list, and a refusal passes if its kind is Unsupported. The texts themselves are not compared, so
// a wrong but readable rewrite needs a row in the test below.
TEST(TypedNodeMatrix, EveryTypedCallReadsBackOrIsRefusedInEveryDialect) {
  const auto lines = typed_node_lines();
  // Without this floor a missing or cut-down fixture would leave the loops with nothing to do and
  // the test would pass. It is a fatal check, so the matrix does not run on too few lines.
  ASSERT_GE(lines.size(), 100u);
  // Problems are collected and not asserted on the spot, so one run shows the whole matrix. The
  // lambda fills this vector by reference, and it is read only after `run_on_big_stack` has
  // returned.
  std::vector<std::string> failures;
  // Both parsing and writing happen within this call, so they have the larger stack for nested
  // expressions. The result tells whether the run itself worked, apart from the failures collected
  // in it.
  auto ran = run_on_big_stack("typed-nodes", kBigStackBytes, [&] {
    for (const Line& line : lines) {
      // The source dialect is not skipped, so when it is among the targets the line is also
      // written back into its own dialect.
      for (D target : all_dialects()) {
        // Made before transpiling so that all the failure branches can use it. It reads like
        // `spark -> bigquery: SELECT ...`, which is enough to find the fixture line and the
        // target.
        const std::string where = std::string(dialect_name(line.read)) + " -> " +
                                  std::string(dialect_name(target)) + ": " + line.sql;
        auto out = transpile_sql(line.sql, line.read, target);
        if (!out) {
          // An Unsupported error is a valid answer. Another kind, such as a parse error, means the
          // fixture line was not understood and is recorded. Either way there is no text to look
          // at, so the loop moves on to the next target.
          if (out.error().kind != SqlError::Kind::Unsupported)
            failures.push_back(where + ": " + out.error().to_string());
          continue;
        }
        // Guards `front()` below, which needs at least one element. The message speaks of several
        // statements, but an empty result lands here too.
        if (out->size() != 1) {
          failures.push_back(where + ": several statements");
          continue;
        }
        const std::string& text = out->front();
        // Catches text in which the writer put a marker in place of the form. A marker inside a
        // comment could still parse, so reading the text back would not reveal it. There is no
        // `continue`, and the remaining checks still run on the same text.
        if (text.find("unimplemented:") != std::string::npos)
          failures.push_back(where + " -> " + text + ": written as a comment");
        // The target's own reader parses the text, so syntax that only the source dialect has is
        // caught. The size is looked at only when parsing gave a value. This shows that the text
        // is readable, not that it means the same.
        if (auto back = parse_sql(text, target); !back || back->size() != 1)
          failures.push_back(where + " -> " + text + ": does not read back");
        // The whole table is scanned and nothing breaks out early, so several rows for one target
        // would add up, and each forbidden name found gives its own entry. A text calling both MD5
        // and SHA1 for T-SQL gives two entries.
        for (const Absent& absent : absent_calls())
          if (absent.target == target)
            for (std::string_view name : absent.names)
              if (calls(text, name))
                failures.push_back(where + " -> " + text + ": calls " + std::string(name));
      }
    }
  });
  // Comes before the failure list is judged: if the run did not complete, an empty list would
  // prove nothing.
  ASSERT_TRUE(ran) << ran.error();
  std::string all;
  // Joined into one text, one problem to a line, so the single expectation below can print them
  // all with their count.
  for (const std::string& f : failures) all += f + "\n";
  EXPECT_TRUE(failures.empty()) << failures.size() << " failures:\n" << all;
}

// A typed call gives what the target's rule for the plain call gives; calls the target lacks are
// written in its terms or refused.
TEST(TypedNodeMatrix, TypedCallsInTheTargetsTerms) {
  // Several rows hide a shift or a default. Postgres numbers Sunday 0 in DOW and SQLite does so in
  // '%w', so DAYOFWEEK adds 1 to give Sunday 1. SHA2 with length 0 means 256 bits. LISTAGG without
  // a separator joins with nothing, while GROUP_CONCAT would put commas, so the empty separator is
  // written out. For SQLite both dates lose their time of day before JULIANDAY, so the difference
  // is in whole days, and ROUND with the cast turns the floating result into an integer.
  // COLLECT_SET needs ARRAY_DISTINCT around ARRAY_AGG to drop duplicates.
  const Case cases[] = {
      {"SELECT ARRAY_LENGTH(arr), ARRAY_SIZE(arr)", D::Generic, D::Presto,
       "SELECT CARDINALITY(arr), CARDINALITY(arr)"},
      {"SELECT ARRAY_LENGTH(arr), ARRAY_CONTAINS(arr, 1)", D::Generic, D::Athena,
       "SELECT CARDINALITY(arr), CONTAINS(arr, 1)"},
      {"SELECT ARRAY_CONTAINS(arr, 1)", D::Generic, D::Trino, "SELECT CONTAINS(arr, 1)"},
      {"SELECT ANY_VALUE(x)", D::Generic, D::Athena, "SELECT ARBITRARY(x)"},
      {"SELECT COLLECT_SET(i), COLLECT_LIST(i)", D::Spark, D::Trino,
       "SELECT ARRAY_DISTINCT(ARRAY_AGG(i)), ARRAY_AGG(i)"},
      {"SELECT CARDINALITY(arr), ARRAY_SIZE(arr)", D::Generic, D::BigQuery,
       "SELECT ARRAY_LENGTH(arr), ARRAY_LENGTH(arr)"},
      {"SELECT BIT_XOR(i), BIT_AND(i), WEEKOFYEAR(d), DAYOFWEEK_ISO(d), ARRAY_LENGTH(arr)",
       D::Generic, D::Snowflake,
       "SELECT BITXOR_AGG(i), BITAND_AGG(i), WEEK(d), DAYOFWEEKISO(d), ARRAY_SIZE(arr)"},
      {"SELECT CHR(65), REPEAT(s, 2)", D::Generic, D::TSql, "SELECT CHAR(65), REPLICATE(s, 2)"},
      // GET_PATH paths in Snowflake's notation.
      {"SELECT GET_PATH(v, 'a:b'), GET_PATH(v, 'my key'), GET_PATH(v, 'key_1'), GET_PATH(v, p)",
       D::Snowflake, D::Snowflake,
       "SELECT GET_PATH(v, 'a.b'), GET_PATH(v, '[\"my key\"]'), GET_PATH(v, 'key_1'), "
       "GET_PATH(v, p)"},
      {"SELECT IFNULL(a, b)", D::Generic, D::Hive, "SELECT COALESCE(a, b)"},
      // DATEDIFF(end, start) counts days; the targets name the unit and order the dates.
      {"SELECT DATEDIFF(a, b)", D::Spark, D::BigQuery, "SELECT DATE_DIFF(a, b, DAY)"},
      {"SELECT DATEDIFF(a, b)", D::MySql, D::Snowflake, "SELECT DATEDIFF(DAY, b, a)"},
      {"SELECT DATEDIFF(a, b)", D::MySql, D::Sqlite,
       "SELECT CAST(ROUND((JULIANDAY(STRFTIME('%Y-%m-%d', a)) - JULIANDAY(STRFTIME('%Y-%m-%d', "
       "b)))) AS INTEGER)"},
      // SHA2 is a hex text; BigQuery's digests are bytes.
      {"SELECT SHA2(x, 512), SHA2(x, 0)", D::Spark, D::BigQuery,
       "SELECT TO_HEX(SHA512(x)), TO_HEX(SHA256(x))"},
      {"SELECT ARRAY_LENGTH(arr), IF(a, 1, 2), YEAR(d), DAYOFWEEK(d), APPROX_DISTINCT(s)",
       D::Generic, D::Postgres,
       "SELECT CARDINALITY(arr), CASE WHEN a THEN 1 ELSE 2 END, EXTRACT(YEAR FROM d), "
       "(EXTRACT(DOW FROM d) + 1), COUNT(DISTINCT s)"},
      {"SELECT LISTAGG(s), COUNT_IF(i > 1), JSON_ARRAY_LENGTH(j)", D::Generic, D::MySql,
       "SELECT GROUP_CONCAT(s SEPARATOR ''), SUM(CASE WHEN i > 1 THEN 1 ELSE 0 END), "
       "JSON_LENGTH(j)"},
      {"SELECT SAFE_CAST(x AS STRING)", D::BigQuery, D::Redshift, "SELECT CAST(x AS VARCHAR)"},
      {"SELECT DAYOFWEEK(d), LISTAGG(s), STRING_AGG(s, ';'), TRIM(LEADING 'x' FROM s)", D::Generic,
       D::Sqlite,
       "SELECT (CAST(STRFTIME('%w', d) AS INTEGER) + 1), GROUP_CONCAT(s, ''), "
       "GROUP_CONCAT(s, ';'), LTRIM(s, 'x')"},
  };
  // These rows leave `reads_back` at its default, so the exact text must match and also parse in
  // the target.
  check_all(cases);
  // The messages are compared in full, including the target's name at the end. They name the
  // construct, which can differ from the call written: TRY_TO_NUMBER is refused under a text about
  // TO_NUMBER, and SAFE_CAST under one that covers TRY_CAST too. SHA2 appears twice because the
  // reasons differ: BigQuery refuses only the length 384, while SQLite refuses the function even
  // at 256.
  const Refusal refusals[] = {
      {"SELECT ARRAY_LENGTH(arr)", D::Generic, D::TSql,
       "Unsupported: ARRAY_LENGTH is not supported in tsql"},
      {"SELECT SHA2(x, 384)", D::Spark, D::BigQuery,
       "Unsupported: SHA2 of another length than 256 or 512 is not supported in bigquery"},
      {"SELECT SHA2(x, 256)", D::Spark, D::Sqlite, "Unsupported: SHA2 is not supported in sqlite"},
      {"SELECT TRY_TO_NUMBER(x, '999')", D::Snowflake, D::Postgres,
       "Unsupported: TO_NUMBER without a format, with a precision, or as TRY_TO_NUMBER is not "
       "supported in postgres"},
      {"SELECT QUARTER(d)", D::Generic, D::Sqlite,
       "Unsupported: QUARTER is not supported in sqlite"},
      // A cast that gives NULL where it cannot convert has no counterpart in Redshift.
      {"SELECT SAFE_CAST(x AS INT64)", D::BigQuery, D::Redshift,
       "Unsupported: TRY_CAST or SAFE_CAST is not supported in redshift"},
  };
  // Picks the `Refusal` overload of `check`, where any text written at all fails the row.
  check_all(refusals);
}

}  // namespace typed_node_matrix_test
}  // namespace tessoran::rewrites_test
