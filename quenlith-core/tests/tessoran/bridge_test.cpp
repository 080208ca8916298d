#include "quenlith/tessoran/bridge.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>

#include <nlohmann/json.hpp>
#include <set>

#include "ast/expression.h"
#include "ast/json.h"
#include "corpus.h"
#include "quenlith/schema/sql_names.h"
#include "quenlith/tessoran/big_stack_thread.h"
#include "tessoran/big_stack.h"
#include "tessoran/parse.h"

namespace quenlith {
namespace bridge_test {

TEST(DialectMap, EveryDialectMapsToTheLibraryDialectOfTheSameName) {
  for (SqlDialect dialect : all_sql_dialects()) {
    EXPECT_EQ(tessoran::dialect_name(to_dialect_type(dialect)), write_name(dialect));
  }
}

TEST(BigStackThread, TellsValuePanicAndStackSizeApart) {
  auto value = run_on_big_stack_thread<int>(kBridgeStackBytes, nullptr, [] { return 7; });
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, 7);
  auto panic = run_on_big_stack_thread<int>(kBridgeStackBytes, "tag-analysis", []() -> int {
    throw std::runtime_error("library fault");
  });
  ASSERT_FALSE(panic);
  EXPECT_EQ(panic.error().kind, ThreadFailure::Kind::panic);
  EXPECT_EQ(panic.error().reason, "");
  // Running out of memory is no panic: the caller meets it as its own.
  EXPECT_THROW(run_on_big_stack_thread<int>(kBridgeStackBytes, nullptr,
                                            []() -> int { throw std::bad_alloc(); }),
               std::bad_alloc);
  // A recursion far deeper than a default thread stack would allow.
  std::function<int(int)> recurse = [&](int depth) -> int {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return depth == 0 ? frame[0] : recurse(depth - 1) + 1;
  };
  auto deep =
      run_on_big_stack_thread<int>(kBridgeStackBytes, nullptr, [&] { return recurse(20000); });
  ASSERT_TRUE(deep);
  EXPECT_EQ(*deep, 20000);
}

TEST(Transpile, OneTextPerStatementAndFailuresAsData) {
  auto two = transpile_query("SELECT 1; SELECT a FROM t", SqlDialect::postgres, SqlDialect::tsql);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->success);
  EXPECT_EQ(std::vector<std::string>(two->transpiled_sql.begin(), two->transpiled_sql.end()),
            (std::vector<std::string>{"SELECT 1", "SELECT a FROM t"}));
  EXPECT_EQ(two->source_dialect, "postgres");
  EXPECT_EQ(two->target_dialect, "tsql");
  EXPECT_EQ(two->original_sql, "SELECT 1; SELECT a FROM t");
  EXPECT_FALSE(two->error);
  EXPECT_FALSE(nlohmann::json(*two).contains("error"));

  auto empty = transpile_query("  ", SqlDialect::generic, SqlDialect::generic);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->success);
  EXPECT_TRUE(empty->transpiled_sql.empty());

  const std::string bad = "SELECT FROM WHERE (";
  auto failed = transpile_query(bad, SqlDialect::generic, SqlDialect::snowflake);
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->success);
  EXPECT_TRUE(failed->transpiled_sql.empty());
  EXPECT_EQ(failed->original_sql, bad);
  std::string library_error;
  ASSERT_TRUE(tessoran::run_on_big_stack("test", tessoran::kBigStackBytes, [&] {
    library_error = tessoran::parse_sql(bad, tessoran::DialectType::Generic).error().to_string();
  }));
  EXPECT_EQ(failed->error, library_error);
  EXPECT_EQ(nlohmann::json(*failed)["error"], library_error);
}

TEST(Format, JoinsStatementsAndPrefixesFailures) {
  auto two = format_query("select 1 ; select a from t", SqlDialect::generic);
  ASSERT_TRUE(two);
  EXPECT_TRUE(two->success);
  EXPECT_EQ(two->formatted_sql, "SELECT 1;\nSELECT a FROM t");
  EXPECT_EQ(two->dialect, "generic");
  auto one = format_query("select a from t", SqlDialect::tsql);
  ASSERT_TRUE(one);
  EXPECT_EQ(one->formatted_sql, "SELECT a FROM t");
  EXPECT_EQ(one->dialect, "tsql");

  auto empty = format_query("", SqlDialect::generic);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->success);
  EXPECT_EQ(empty->formatted_sql, "");

  auto parse = format_query("SELECT (", SqlDialect::generic);
  ASSERT_TRUE(parse);
  EXPECT_FALSE(parse->success);
  EXPECT_EQ(parse->formatted_sql, "");
  EXPECT_EQ(parse->original_sql, "SELECT (");
  EXPECT_EQ(*parse->error, "Parse error: Unexpected token: LParen");  // the prefix written once
  auto tokenize = format_query("SELECT 'open", SqlDialect::generic);
  ASSERT_TRUE(tokenize);
  EXPECT_TRUE(tokenize->error->starts_with("Parse error: Tokenization error at line 1, column "))
      << *tokenize->error;
}

// Input nested far deeper than the parser accepts fails as data; the process stays up.
TEST(Bridge, HostileInputIsAnErrorRecord) {
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  auto transpiled = transpile_query("SELECT " + deep, SqlDialect::generic, SqlDialect::postgres);
  ASSERT_TRUE(transpiled);
  EXPECT_FALSE(transpiled->success);
  auto formatted = format_query("SELECT " + deep, SqlDialect::generic);
  ASSERT_TRUE(formatted);
  EXPECT_FALSE(formatted->success);
  // A long AND chain parses flat but is as deep as it is long: writing it stops with an error.
  std::string chain = "SELECT a FROM t WHERE a = 0";
  for (int i = 0; i < 200000; ++i) chain += " AND a = 1";
  auto long_chain = transpile_query(chain, SqlDialect::generic, SqlDialect::postgres);
  ASSERT_TRUE(long_chain);
  EXPECT_EQ(long_chain->error, "Generation error: Nesting too deep to write");
  auto formatted_chain = format_query(chain, SqlDialect::generic);
  ASSERT_TRUE(formatted_chain);
  EXPECT_EQ(formatted_chain->error, "Generation error: Nesting too deep to write");
  // Statements are written as they are read; a later statement that does not parse still makes
  // the text's error a parse error.
  auto then_broken =
      transpile_query(chain + "; SELECT (", SqlDialect::generic, SqlDialect::postgres);
  ASSERT_TRUE(then_broken);
  EXPECT_TRUE(then_broken->error->starts_with("Parse error: ")) << *then_broken->error;
  auto formatted_then_broken = format_query(chain + "; SELECT (", SqlDialect::generic);
  ASSERT_TRUE(formatted_then_broken);
  EXPECT_TRUE(formatted_then_broken->error->starts_with("Parse error: "))
      << *formatted_then_broken->error;
  auto broken =
      transpile_query(std::string("SELECT '\xED\xA0\x80'"), SqlDialect::generic, SqlDialect::mysql);
  ASSERT_TRUE(broken);  // a lone surrogate's bytes read as replacement characters
}

// ---- the tree check of formatting -----------------------------------------------------------

// The JSON trees of a text's statements; null when it does not parse.
nlohmann::json tree_json(const std::string& sql, tessoran::DialectType type) {
  nlohmann::json out;
  EXPECT_TRUE(tessoran::run_on_big_stack("test", tessoran::kBigStackBytes, [&] {
    auto statements = tessoran::parse_sql(sql, type);
    if (!statements) return;
    out = nlohmann::json::array();
    for (const auto& statement : *statements) out.push_back(tessoran::ast::serialize(statement));
  }));
  return out;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Leaves out of a tree the spellings formatting may change: the letter case of function, type and
// keyword words (an identifier, an object with a `quoted` flag and no arguments, keeps its case),
// the optional AS before an alias and the choice between synonyms such as INT and INTEGER.
// Whitespace is not in the tree.
void normalise_spellings(nlohmann::json& tree) {
  if (tree.is_array()) {
    for (auto& item : tree) normalise_spellings(item);
    return;
  }
  if (!tree.is_object()) return;
  const bool identifier = tree.contains("quoted") && !tree.contains("args");
  const bool quoted_call = tree.contains("args") && tree.value("quoted", false);
  for (const char* optional_word : {"alias_explicit_as", "integer_spelling", "real_spelling"})
    tree.erase(optional_word);
  for (auto& [key, value] : tree.items()) {
    const bool spelling = key == "original_name" || key == "kind_text" ||
                          (key == "name" && !identifier && !quoted_call);
    if (spelling && value.is_string()) {
      value = lower(value.get<std::string>());
    } else {
      normalise_spellings(value);
    }
  }
}

// Every place where two trees differ, as paths without list positions ("select/from/expressions").
void differences(const nlohmann::json& a, const nlohmann::json& b, const std::string& path,
                 std::set<std::string>& out) {
  if (a.type() != b.type() || (a.is_array() && a.size() != b.size())) {
    out.insert(path);
    return;
  }
  if (a.is_object()) {
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string inner = path.empty() ? it.key() : path + "/" + it.key();
      if (!b.contains(it.key())) {
        out.insert(inner);
      } else {
        differences(it.value(), b[it.key()], inner, out);
      }
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
      if (!a.contains(it.key())) out.insert(path.empty() ? it.key() : path + "/" + it.key());
    }
  } else if (a.is_array()) {
    for (std::size_t i = 0; i < a.size(); ++i) differences(a[i], b[i], path, out);
  } else if (a != b) {
    out.insert(path);
  }
}

// Where the original's tree and the formatted text's tree differ beyond spellings.
std::set<std::string> tree_changes(const std::string& original, const std::string& formatted,
                                   tessoran::DialectType type) {
  nlohmann::json before = tree_json(original, type);
  nlohmann::json after = tree_json(formatted, type);
  normalise_spellings(before);
  normalise_spellings(after);
  std::set<std::string> out;
  differences(before, after, "", out);
  return out;
}

// Runs `work` on a new thread with a stack of exactly `bytes`, mapped here: a stack the thread
// library kept from an earlier thread may be larger than asked.
void run_with_stack_of(std::size_t bytes, const std::function<void()>& work) {
  void* stack = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(stack, MAP_FAILED);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack, bytes);
  pthread_t thread;
  auto run = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  munmap(stack, bytes);
}

// A short text runs on the caller's own stack when it has room; deeply nested texts of lengths
// around that bound, on threads with the stacks of Node's main thread and of its workers, must
// give exactly what the big stack gives, and never overflow.
TEST(Bridge, TextsOnTheCallersStackGiveTheBigStacksResults) {
  const std::vector<std::pair<std::string, std::string>> shapes = {{"(", ")"},
                                                                   {"NOT ", ""},
                                                                   {"abs(", ")"},
                                                                   {"ARRAY[", "]"},
                                                                   {"CASE WHEN a THEN ", " END"},
                                                                   {"(SELECT * FROM ", ") AS s"},
                                                                   {"a + ", ""}};
  auto nested = [](const std::pair<std::string, std::string>& shape, std::size_t bytes) {
    std::string open, close;
    while (open.size() + close.size() + 8 < bytes) {
      open += shape.first;
      close += shape.second;
    }
    return "SELECT " + open + "1" + close;
  };
  struct Outcome {
    std::vector<std::string> transpiled;
    std::optional<std::string> transpile_error;
    std::string formatted;
    std::optional<std::string> format_error;
    bool operator==(const Outcome&) const = default;
  };
  auto outcome = [](const std::string& sql) {
    auto transpiled = transpile_query(sql, SqlDialect::postgres, SqlDialect::tsql);
    auto formatted = format_query(sql, SqlDialect::postgres);
    if (!transpiled || !formatted) return Outcome{{}, "no thread", {}, "no thread"};
    return Outcome{{transpiled->transpiled_sql.begin(), transpiled->transpiled_sql.end()},
                   transpiled->error,
                   formatted->formatted_sql,
                   formatted->error};
  };
  for (const auto& shape : shapes) {
    for (std::size_t bytes : {100, 400, 1400, 2200}) {
      const std::string sql = nested(shape, bytes);
      Outcome expected;
      ASSERT_TRUE(tessoran::run_on_big_stack("expected", tessoran::kBigStackBytes,
                                             [&] { expected = outcome(sql); }));
      for (std::size_t stack : {std::size_t{8} << 20, std::size_t{4} << 20}) {
        Outcome here;
        run_with_stack_of(stack, [&] { here = outcome(sql); });
        EXPECT_EQ(here, expected) << sql.substr(0, 40) << " (" << bytes << " bytes, stack "
                                  << (stack >> 20) << " MiB)";
      }
    }
  }
}

TEST(Format, TreeCheckSeesChangesOfMeaningAndNothingElse) {
  const tessoran::DialectType generic = tessoran::DialectType::Generic;
  const std::pair<const char*, const char*> same[] = {
      {"select sum(a), count(*), myfunc(b) from t", "SELECT SUM(a), COUNT(*), MYFUNC(b) FROM t"},
      {"SELECT a\n  FROM   t\tWHERE b = 1", "SELECT a FROM t WHERE b = 1"},
      {"SELECT a FROM t x", "SELECT a FROM t AS x"},
      {"SELECT CAST(a AS decimal(10, 2)) FROM t", "SELECT CAST(a AS DECIMAL(10, 2)) FROM t"},
  };
  for (const auto& [original, formatted] : same) {
    EXPECT_EQ(tree_changes(original, formatted, generic), std::set<std::string>{}) << original;
  }
  // Texts that read differently: each must show as a change.
  const std::pair<const char*, const char*> altered[] = {
      {"SELECT \"Col\" FROM t", "SELECT Col FROM t"},
      {"SELECT a FROM t", "SELECT A FROM t"},
      {"SELECT 'Abc' FROM t", "SELECT 'abc' FROM t"},
      {"SELECT 'a  b' FROM t", "SELECT 'a b' FROM t"},
      {"SELECT a - (b - c) FROM t", "SELECT a - b - c FROM t"},
      {"SELECT a FROM t WHERE x = 1 OR y = 2 AND z = 3",
       "SELECT a FROM t WHERE (x = 1 OR y = 2) AND z = 3"},
      {"SELECT \"f\"(a) FROM t", "SELECT F(a) FROM t"},
      {"SELECT a FROM t ORDER BY a DESC", "SELECT a FROM t ORDER BY a"},
  };
  for (const auto& [original, formatted] : altered) {
    EXPECT_NE(tree_changes(original, formatted, generic), std::set<std::string>{}) << original;
  }
}

// An equivalent form a writer puts in place of what was read, which the tree records differently:
// changes at paths ending in one of `paths`, in the dialects listed (all when none) and the
// queries listed (all when none).
struct Respelling {
  const char* what;
  std::set<std::string> dialects;
  std::set<std::string> queries;
  std::vector<std::string> paths;
};

const Respelling kRespellings[] = {
    {"comma joins written as CROSS JOIN",
     {"bigquery", "clickhouse", "databricks", "hive", "spark", "sqlite"},
     {},
     {"from/expressions", "select/joins"}},
    {"DESC NULLS FIRST written as DESC, its default",
     {"oracle", "postgres", "redshift", "snowflake"},
     {},
     {"nulls_first"}},
    {"LIMIT written as TOP", {"tsql"}, {}, {"select/limit", "select/top"}},
    {"EXTRACT written as DATEPART", {"tsql", "fabric"}, {}, {"/extract", "/function"}},
    {"CONCAT written as ||", {"redshift"}, {}, {"/function", "/concat"}},
    {"type names respelled (DECIMAL as NUMBER, read back as a named type; INT as INT64)",
     {"oracle", "bigquery", "clickhouse"},
     {},
     {"to/data_type", "to/name", "to/precision", "to/scale", "to/length"}},
    {"names that are keywords quoted", {"doris", "singlestore", "teradata"}, {}, {"/quoted"}},
    {"SUBSTRING(s FROM a FOR b) as SUBSTR(s, a, b), the only form Oracle reads",
     {"oracle"},
     {},
     {"substring/from_for_syntax"}},
    {"DATE '...' written as CAST or TO_DATE",
     {},
     {"tpch/q14.sql"},
     {"right/literal", "right/cast", "right/function"}},
    // The reader keeps a line comment's text without its marks and a block comment's with them;
    // the writer puts a line comment back as a block comment, so the text read back differs. It
    // changes the comment, not what the query means.
    {"a line comment written back as a block comment",
     {},
     {"tpcds/72.sql"},
     {"/trailing_comments"}},
};

bool respelled(const std::string& dialect, const std::string& query, const std::string& change) {
  for (const Respelling& r : kRespellings) {
    if (!r.dialects.empty() && !r.dialects.contains(dialect)) continue;
    if (!r.queries.empty() && !r.queries.contains(query)) continue;
    for (const std::string& path : r.paths) {
      if (change.ends_with(path)) return true;
    }
  }
  return false;
}

// Formatting every TPC query in every dialect gives text that reads back to the original's tree,
// spellings aside. Where a writer puts an equivalent form in place of what was read (the table
// above), the formatted text must at least format to itself, text and tree.
TEST(Format, EveryTpcQueryInEveryDialectReadsBackToTheOriginalTree) {
  const auto queries = testing::tpc_queries();
  ASSERT_EQ(queries.size(), 121u);
  for (SqlDialect dialect : all_sql_dialects()) {
    const tessoran::DialectType type = to_dialect_type(dialect);
    const std::string dialect_name(write_name(dialect));
    for (const auto& [name, sql] : queries) {
      auto formatted = format_query(sql, dialect);
      ASSERT_TRUE(formatted);
      ASSERT_TRUE(formatted->success)
          << name << " in " << dialect_name << ": " << *formatted->error;
      const std::set<std::string> changes = tree_changes(sql, formatted->formatted_sql, type);
      for (const std::string& change : changes) {
        EXPECT_TRUE(respelled(dialect_name, name, change))
            << name << " in " << dialect_name << " changed at " << change;
      }
      if (changes.empty()) continue;
      auto again = format_query(formatted->formatted_sql, dialect);
      ASSERT_TRUE(again && again->success) << name << " in " << dialect_name;
      EXPECT_EQ(again->formatted_sql, formatted->formatted_sql) << name << " in " << dialect_name;
      EXPECT_EQ(tree_changes(formatted->formatted_sql, again->formatted_sql, type),
                std::set<std::string>{})
          << name << " in " << dialect_name;
    }
  }
}

bool refused_for_unknown_type(const std::string& error) {
  for (std::string_view refusal :
       {"AVG of a value that may be a whole number",
        "ROUND of a value that may be a floating-point",
        "ROUND of a floating-point number's halves", "a quotient that may be an infinity",
        "a cast to a whole number of a floating-point number's halves",
        "a quotient by a floating-point value that may be a negative zero",
        "a quotient of values that may be fractions in further arithmetic"})
    if (error.find(refusal) != std::string::npos) return true;
  return false;
}

TEST(Transpile, EveryTpcQueryBetweenCommonDialects) {
  const SqlDialect common[] = {SqlDialect::generic,   SqlDialect::postgres, SqlDialect::mysql,
                               SqlDialect::snowflake, SqlDialect::bigquery, SqlDialect::tsql,
                               SqlDialect::duckdb,    SqlDialect::spark,    SqlDialect::databricks,
                               SqlDialect::redshift,  SqlDialect::oracle,   SqlDialect::trino};
  for (const auto& [name, sql] : testing::tpc_queries()) {
    for (SqlDialect from : common) {
      for (SqlDialect to : common) {
        auto result = transpile_query(sql, from, to);
        ASSERT_TRUE(result);
        // MySQL has no operator that truncates a quotient of integers only: a truncating
        // source's division of columns is refused there.
        if (to == SqlDialect::mysql && !result->success &&
            result->error->find("integer division of operands of unknown type") !=
                std::string::npos)
          continue;
        // MySQL's LIKE ignores case and accents under its default collation, which no other
        // dialect's LIKE does: a pattern with letters is refused elsewhere.
        if (from == SqlDialect::mysql && !result->success &&
            result->error->find("LIKE ignoring case and accents") != std::string::npos)
          continue;
        // Without a schema the tree knows no column's type: where the source's answer depends on
        // it (T-SQL's and Redshift's AVG of integers is an integer, ROUND takes a double's halves
        // otherwise than a decimal's, DuckDB's quotient by zero is an infinity signed as its
        // divisor's zero and its DOUBLE quotient's cast takes halves to even, MySQL's truncated
        // quotient in further arithmetic is exact on DuckDB for integers only), it is refused.
        if (!result->success && refused_for_unknown_type(*result->error)) continue;
        EXPECT_TRUE(result->success) << name << " " << write_name(from) << " -> " << write_name(to)
                                     << ": " << result->error.value_or("");
      }
    }
  }
}

}  // namespace bridge_test
}  // namespace quenlith
