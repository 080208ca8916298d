// Throughput of the injection scanner on ordinary analytical SQL and on hostile shapes built to
// stress the patterns (long runs of quotes, comments, parentheses and repeated keywords).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "quenlith/safety/scan.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 8,388,608 bytes, which report() shows as 8.4 MB because it divides by 1e6.
constexpr std::size_t kCorpusBytes = 8u << 20;

std::vector<std::string> benchmark_queries() {
  std::vector<std::string> queries;
  for (const char* suite : {"tpch", "tpcds"}) {
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries")) {
      // Binary mode keeps the bytes as stored, with no newline translation.
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream buffer;
      buffer << in.rdbuf();
      queries.push_back(buffer.str());
    }
  }
  return queries;
}

// Repeats whole units, so the text may exceed `bytes` by up to one unit less a byte: "' --" asked
// for 10 bytes gives 12. The reservation covers that excess, so the string never reallocates while
// growing. `unit` must not be empty, as the loop ends only by growth.
std::string repeat(std::string_view unit, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + unit.size());
  while (out.size() < bytes) out += unit;
  return out;
}

void report(const char* name, std::size_t bytes, Clock::duration elapsed, std::size_t threats) {
  const double seconds = std::chrono::duration<double>(elapsed).count();
  std::printf("%-44s %8.1f MB/s  %9zu threats  (%.1f MB)\n", name,
              static_cast<double>(bytes) / seconds / 1e6, threats,
              static_cast<double>(bytes) / 1e6);
}

}  // namespace

int main() {
  const quenlith::SafetyConfig config = quenlith::default_safety_config();
  // The one-off setup gets its own line here and stays out of the rates below; on so short a query
  // there is little else to measure.
  const auto warm_up = Clock::now();
  quenlith::scan_query_safety("SELECT 1", config);  // builds the patterns once
  std::printf("%-44s %8.1f ms\n", "first scan (pattern compilation)",
              std::chrono::duration<double, std::milli>(Clock::now() - warm_up).count());

  // Ordinary SQL: every benchmark query scanned as its own call until the corpus size is reached.
  const std::vector<std::string> queries = benchmark_queries();
  std::size_t bytes = 0;
  std::size_t threats = 0;
  auto start = Clock::now();
  // The size is checked only between full passes, so each query is scanned equally often and the
  // total may pass the target. The loop relies on at least one query having text.
  while (bytes < kCorpusBytes) {
    for (const std::string& query : queries) {
      threats += quenlith::scan_query_safety(query, config).threats.size();
      bytes += query.size();
    }
  }
  report("benchmark queries, one call each", bytes, Clock::now() - start, threats);

  std::string joined;
  // The newline keeps a query's last token or line comment from running into the next query.
  for (const std::string& query : queries) joined += query + "\n";
  const std::string one_text = repeat(joined, kCorpusBytes);
  // Restarted only after the text is built, so joining and repeating are not timed.
  start = Clock::now();
  // Assigned rather than added, so the count belongs to this text alone.
  threats = quenlith::scan_query_safety(one_text, config).threats.size();
  report("benchmark queries, one text", one_text.size(), Clock::now() - start, threats);

  struct Crafted {
    const char* name;
    std::string text;
  };
  // Text outside repeat() gives one starting point with a long tail; text inside it gives many
  // starting points. The two show different costs: one match that runs far, and a rescan from each
  // start, which would grow with the square of the length. All twenty texts are built up front,
  // about 168 MB in memory.
  const Crafted crafted[] = {
      {"run of single quotes", repeat("'", kCorpusBytes)},
      {"run of double quotes", repeat("\"", kCorpusBytes)},
      {"quote, dash, dash", repeat("' --", kCorpusBytes)},
      {"unclosed block comments", repeat("/*", kCorpusBytes)},
      {"UNION /* unclosed comment", "UNION /*" + repeat("*", kCorpusBytes)},
      {"line comments", repeat("-- x\n", kCorpusBytes)},
      {"nested parentheses", repeat("(", kCorpusBytes / 2) + repeat(")", kCorpusBytes / 2)},
      {"semicolons", repeat(";", kCorpusBytes)},
      {"UNION SELECT repeated", repeat("UNION SELECT ", kCorpusBytes)},
      {"UNION SELECT after a non-ASCII letter", repeat("\xc3\xa9UNION SELECT ", kCorpusBytes)},
      {"OR 1=1 repeated", repeat("OR 1=1 ", kCorpusBytes)},
      {"OR 'a' without the comparison", "OR '" + repeat("a", kCorpusBytes)},
      {"OR 'a'='b' repeated (unequal sides)", repeat("OR 'a'='b' ", kCorpusBytes)},
      {"UNION /* */ repeated without SELECT", repeat("UNION /* */ ", kCorpusBytes)},
      {"WHERE repeated on one line", repeat("WHERE ", kCorpusBytes)},
      {"WHERE then a long line of quotes", "WHERE " + repeat("' x ", kCorpusBytes)},
      {"template openers on one line", repeat("{{ {% ", kCorpusBytes)},
      {"SYSTEM$ with a long word", "SYSTEM$" + repeat("a", kCorpusBytes)},
      {"digits", "OR " + repeat("1", kCorpusBytes)},
      {"keywords without boundaries", repeat("commitrollbacksleep", kCorpusBytes)},
  };
  for (const Crafted& c : crafted) {
    start = Clock::now();
    threats = quenlith::scan_query_safety(c.text, config).threats.size();
    // The clock is read after the scan statement has ended, so the time includes releasing the
    // scan's result.
    report(c.name, c.text.size(), Clock::now() - start, threats);
  }
}
