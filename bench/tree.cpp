// Syntax-tree costs: build, deep copy, equality, JSON, debug text and release
// of (1) a SELECT with 10,000 projected `col_i + i AS alias_i` items and (2) a
// left-deep chain of 100,000 ANDs. Prints nodes per second for each step (best
// of several runs) and heap bytes per node, measured with the allocator's own
// statistics; a baseline that only allocates and frees one small block per node
// runs in the same process.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ast/display.h"
#include "ast/json.h"
#include "ast/queries.h"
#include "ast/query.h"
#include "tessoran/big_stack.h"

namespace {

using namespace tessoran::ast;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

Expression column(const std::string& name) {
  return Expression::make<Kind::Column>(Column{.name = Identifier::new_(name)});
}

Expression wide_select(int columns) {
  Select s;
  s.expressions.reserve(columns);
  for (int i = 0; i < columns; ++i) {
    const std::string n = std::to_string(i);
    Expression sum = Expression::make<Kind::Add>(BinaryOp{
        .left = column("col_" + n), .right = Expression::make<Kind::Literal>(Literal::number(n))});
    s.expressions.push_back(Expression::make<Kind::Alias>(
        Alias{.this_ = std::move(sum), .alias = Identifier::new_("alias_" + n)}));
  }
  s.from = From{};
  s.from->expressions.push_back(
      Expression::make<Kind::Table>(TableRef{.name = Identifier::new_("t")}));
  return Expression::make<Kind::Select>(std::move(s));
}

Expression deep_and(int terms) {
  Expression e = column("a");
  for (int i = 1; i < terms; ++i)
    e = Expression::make<Kind::And>(BinaryOp{.left = std::move(e), .right = column("a")});
  return e;
}

// Best wall time of `kRuns` runs of `step` in seconds.
double best_of(const std::function<void()>& step) {
  double best = 1e30;
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = Clock::now();
    step();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
  }
  return best;
}

// Every node, counted through an ordinary recursive visit of the payloads
// (the walk of walk.h skips some slots on purpose).
std::size_t all_nodes(const Expression& root) {
  std::size_t n = 0;
  std::vector<const Expression*> stack{&root};
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    ++n;
    if (const auto* op = e->try_as<BinaryOp>())
      stack.push_back(&op->left), stack.push_back(&op->right);
    if (const auto* a = e->try_get<Kind::Alias>()) stack.push_back(&a->this_);
    if (const auto* s = e->try_get<Kind::Select>()) {
      for (const Expression& x : s->expressions) stack.push_back(&x);
      for (const Expression& x : s->from->expressions) stack.push_back(&x);
    }
  }
  return n;
}

void report(const char* tree, const std::function<Expression()>& build) {
  const std::size_t heap_before = mallinfo2().uordblks;
  Expression sample = build();
  const std::size_t heap = mallinfo2().uordblks - heap_before;
  const std::size_t nodes = all_nodes(sample);
  std::printf("%s: %zu nodes, %.1f heap bytes per node\n", tree, nodes,
              double(heap) / double(nodes));

  const auto rate = [&](const char* what, double seconds) {
    std::printf("  %-12s %8.2f M nodes/s  (%.2f ms)\n", what, double(nodes) / seconds / 1e6,
                seconds * 1e3);
  };
  rate("build+free", best_of([&] { Expression e = build(); }));
  std::vector<Expression> copies(kRuns);
  int next = 0;
  rate("clone", best_of([&] { copies[next++] = sample.clone(); }));
  rate("release", best_of([&] { copies[--next] = Expression(); }));
  const Expression twin = sample.clone();
  bool same = true;
  rate("compare", best_of([&] { same = same && (twin == sample); }));
  rate("json", best_of([&] { (void)serialize(sample); }));
  rate("debug text", best_of([&] { (void)debug_text(sample); }));
  rate("walk", best_of([&] { (void)count_nodes(sample); }));
  if (!same) std::printf("  (copies compared unequal)\n");
}

void baseline(std::size_t nodes) {
  const double seconds = best_of([&] {
    std::vector<std::unique_ptr<char[]>> blocks(nodes);
    for (auto& b : blocks) b.reset(new char[64]);
  });
  std::printf("baseline: allocate and free %zu 64-byte blocks: %.2f M blocks/s\n", nodes,
              double(nodes) / seconds / 1e6);
}

}  // namespace

int main() {
  const auto result = tessoran::run_on_big_stack("bench-tree", tessoran::kBigStackBytes, [] {
    report("SELECT with 10,000 items", [] { return wide_select(10'000); });
    report("left-deep AND chain, 100,000 terms", [] { return deep_and(100'000); });
    baseline(200'000);
  });
  if (!result) std::printf("failed: %s\n", result.error().c_str());
  return result ? 0 : 1;
}
