// DML-parser throughput against query parsing: a generated corpus of INSERTs with 1,000-row
// VALUES lists, UPDATE and DELETE with joins, and MERGE, parsed like the TPC query corpus in the
// same run; prints MB/s of both and their ratio per byte.
#include <cstdio>
#include <random>
#include <string>

#include "parse_corpus.h"

namespace {

// Builds one block of script text. The fixed seed makes the numbers repeat from run to run, and
// every statement ends in ";\n", so copies of the block can be joined end to end.
std::string generated_dml() {
  std::mt19937 random(7);
  // Yields 0 to 99999 as text; each call advances the shared generator, so adding or removing a
  // call changes the values that follow.
  auto number = [&random] { return std::to_string(random() % 100000); };
  std::string text;
  // Each pass adds four statements, so a block holds 80 statements and 20,000 inserted rows.
  for (int statement = 0; statement < 20; ++statement) {
    text += "INSERT INTO sales.orders (id, customer_id, amount, status, created_at) VALUES\n";
    for (int row = 0; row < 1000; ++row) {
      // The separator precedes every row but the first, which leaves no trailing comma before ON
      // CONFLICT.
      if (row > 0) text += ",\n";
      // The day stays a single digit after the literal 0: row 0 gives 01, row 8 gives 09 and row 9
      // starts again at 01.
      text += "  (" + number() + ", " + number() + ", " + number() +
              ".25, 'shipped', DATE '2024-01-0" + std::to_string(row % 9 + 1) + "')";
    }
    text +=
        "\nON CONFLICT (id) DO UPDATE SET amount = excluded.amount, status = excluded.status;\n";
    text +=
        "UPDATE sales.orders AS o SET status = 'late', amount = o.amount * 1.1 FROM "
        "sales.customers AS c "
        "JOIN sales.regions AS r ON c.region_id = r.id WHERE o.customer_id = c.id AND r.name = "
        "'north' "
        "AND o.created_at < CURRENT_DATE - INTERVAL '30' DAY RETURNING o.id, o.status;\n";
    text +=
        "DELETE FROM sales.orders USING sales.customers AS c WHERE orders.customer_id = c.id AND "
        "c.closed IS NOT NULL AND orders.amount < " +
        number() + ";\n";
    text +=
        "MERGE INTO sales.totals AS t USING (SELECT customer_id, SUM(amount) AS total FROM "
        "sales.orders "
        "GROUP BY customer_id) AS s ON t.customer_id = s.customer_id WHEN MATCHED AND s.total > 0 "
        "THEN "
        "UPDATE SET t.total = s.total, t.updated_at = CURRENT_TIMESTAMP WHEN NOT MATCHED THEN "
        "INSERT "
        "(customer_id, total) VALUES (s.customer_id, s.total) WHEN NOT MATCHED BY SOURCE THEN "
        "DELETE;\n";
  }
  return text;
}

// Measures both corpora with the same size target, round count and default dialect, so that the
// ratios reflect the kind of statement.
void run() {
  constexpr std::size_t kBytes = 8u << 20;
  constexpr int kRounds = 3;
  // Whole blocks are appended until the target is reached, so the corpus can run past 8 MB; the
  // rates use its actual size.
  const bench::ParseSpeed dml =
      bench::measure_parse(bench::repeated(generated_dml(), kBytes), kRounds);
  const bench::ParseSpeed query = bench::measure_parse(
      bench::repeated(bench::read_queries("tpch") + bench::read_queries("tpcds"), kBytes), kRounds);
  // measure_parse has already printed the reason for a failure, and its rates may be zero, so no
  // ratio is formed.
  if (!dml.ok || !query.ok) return;
  std::printf(
      "parse_dml: %.1f MB DML corpus, %zu statements, best of %d: parser %.1f MB/s, "
      "tokenize + parse %.1f MB/s\n",
      dml.megabytes, dml.statements, kRounds, dml.parser_mb_s, dml.total_mb_s);
  std::printf(
      "parse_dml: %.1f MB query corpus, %zu statements: parser %.1f MB/s, tokenize + parse %.1f "
      "MB/s\n",
      query.megabytes, query.statements, query.parser_mb_s, query.total_mb_s);
  // Ratios of speeds: 80 MB/s for DML against 100 for queries prints 0.80, so below 1 means DML is
  // slower per byte.
  std::printf("parse_dml: DML / query per byte: parser %.2f, tokenize + parse %.2f\n",
              dml.parser_mb_s / query.parser_mb_s, dml.total_mb_s / query.total_mb_s);
}

}  // namespace

int main() {
  // Returns only after the thread running the benchmark has been joined, so the output is complete
  // before main ends.
  bench::run_on_big_stack(run);
  return 0;
}
