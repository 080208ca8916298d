// Tree diff speed: two TPC-DS queries of about 200 lines, then generated statements of about 1k,
// 10k and 50k indexed nodes diffed against an edited copy, and subqueries nested 250 to 1,000
// deep, so that the growth with tree size and depth is visible. Prints the best of several runs
// on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ast/expression.h"
#include "diff/tree_index.h"
#include "parser/expressions.h"
#include "tessoran/big_stack.h"
#include "tessoran/diff.h"

namespace {

using tessoran::ast::Expression;

std::string read_query(const char* suite, const char* name) {
  std::ifstream in(std::filesystem::path(QUENLITH_FIXTURE_DIR) / suite / "queries" / name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Expression parse(const std::string& sql) {
  auto statements = tessoran::parse_sql_generic(sql);
  if (!statements || statements->empty()) {
    std::fprintf(stderr, "tree_diff: a benchmark query does not parse\n");
    std::exit(1);
  }
  return std::move(statements->front());
}

std::size_t indexed_nodes(const Expression& tree) {
  tessoran::diff::TreeIndex index;
  tessoran::diff::diff_index_tree(index, tree);
  return index.size();
}

// Best wall time of `runs` diffs, in milliseconds; `edits` receives the edit count.
double best_ms(const Expression& a, const Expression& b, int runs, std::size_t& edits) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    edits = tessoran::diff_trees(a, b, true, tessoran::TreeDiffConfig{}).size();
    best = std::min(
        best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count());
  }
  return best;
}

// One CTE per block, about 60 indexed nodes each: projections, a join, a filter, grouping and
// ordering, over names unique to the block. `edited` renames a column in every third block,
// swaps two predicates in every fifth and reorders the select list in every seventh; `suffix`
// goes after every block number, so that a non-empty one changes every name.
std::string generated_statement(int blocks, bool edited, const std::string& suffix = "") {
  std::string sql = "WITH ";
  for (int i = 0; i < blocks; ++i) {
    const std::string n = std::to_string(i) + suffix;
    const bool rename = edited && i % 3 == 0;
    const bool swap = edited && i % 5 == 0;
    const bool reorder = edited && i % 7 == 0;
    std::string first =
        "o" + n + ".amount_" + n + " * (1 - o" + n + ".discount_" + n + ") AS net_" + n;
    std::string second = "c" + n + (rename ? ".customer_label_" : ".customer_name_") + n;
    std::string p1 = "o" + n + ".status_" + n + " = 'open'";
    std::string p2 = "c" + n + ".region_" + n + " IN ('north', 'south', 'east')";
    if (i) sql += ", ";
    sql += "cte_" + n + " AS (SELECT " + (reorder ? second + ", " + first : first + ", " + second) +
           ", COUNT(*) AS orders_" + n + ", CASE WHEN o" + n + ".priority_" + n +
           " > 3 THEN 'high' ELSE 'low' END AS band_" + n + " FROM orders_" + n + " AS o" + n +
           " JOIN customers_" + n + " AS c" + n + " ON o" + n + ".customer_id_" + n + " = c" + n +
           ".id_" + n + " WHERE " + (swap ? p2 + " AND " + p1 : p1 + " AND " + p2) + " AND o" + n +
           ".placed_at_" + n + " >= DATE '2024-01-01' GROUP BY 1, 2, 4 ORDER BY net_" + n +
           " DESC LIMIT 100)";
  }
  return sql + " SELECT * FROM cte_0";
}

void run() {
  std::size_t edits = 0;
  const Expression q66 = parse(read_query("tpcds", "66.sql"));
  std::string q66_text = read_query("tpcds", "66.sql");
  for (std::size_t at = 0; (at = q66_text.find("w_warehouse_sq_ft", at)) != std::string::npos;
       at += 10)
    q66_text.replace(at, 17, "w_warehouse_size_ft");
  const Expression q66_edited = parse(q66_text);
  const Expression q14 = parse(read_query("tpcds", "14.sql"));
  std::printf("tree_diff: TPC-DS 66 (%zu nodes) vs an edited copy: %.2f ms", indexed_nodes(q66),
              best_ms(q66, q66_edited, 5, edits));
  std::printf(", %zu edits\n", edits);
  std::printf("tree_diff: TPC-DS 66 vs TPC-DS 14 (%zu nodes): %.2f ms", indexed_nodes(q14),
              best_ms(q66, q14, 5, edits));
  std::printf(", %zu edits\n", edits);

  for (int blocks : {23, 227, 1136}) {
    const Expression a = parse(generated_statement(blocks, false));
    const Expression b = parse(generated_statement(blocks, true));
    const double ms = best_ms(a, b, blocks > 500 ? 1 : 3, edits);
    std::printf("tree_diff: %zu vs %zu nodes: %.1f ms, %zu edits\n", indexed_nodes(a),
                indexed_nodes(b), ms, edits);
  }
  // Deep trees: subqueries nested in one another, the innermost table renamed.
  for (int depth : {250, 500, 1000}) {
    std::string sql = "SELECT x FROM tab1";
    for (int i = 0; i < depth; ++i)
      sql = "SELECT x FROM (" + sql + ") AS s" + std::to_string(i % 7);
    std::string changed = sql;
    changed.replace(changed.find("tab1"), 4, "tab2");
    const Expression a = parse(sql);
    const Expression b = parse(changed);
    const double ms = best_ms(a, b, 1, edits);
    std::printf("tree_diff: %d nested subqueries (%zu nodes): %.1f ms, %zu edits\n", depth,
                indexed_nodes(a), ms, edits);
  }
  // Worst case: no leaf text survives, so every pair of similar names is scored.
  for (int blocks : {23, 227}) {
    const Expression a = parse(generated_statement(blocks, false));
    const Expression b = parse(generated_statement(blocks, true, "v"));
    const double ms = best_ms(a, b, 1, edits);
    std::printf("tree_diff: every name changed, %zu vs %zu nodes: %.1f ms, %zu edits\n",
                indexed_nodes(a), indexed_nodes(b), ms, edits);
  }
}

}  // namespace

int main() {
  auto ran = tessoran::run_on_big_stack("bench-diff", tessoran::kBigStackBytes, run);
  if (!ran) {
    std::fprintf(stderr, "tree_diff: %s\n", ran.error().c_str());
    return 1;
  }
  return 0;
}
