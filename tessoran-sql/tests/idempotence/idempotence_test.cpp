// Every statement the repository holds, read in its dialect and written for each dialect: the
// written text must read back in its target and write again to the same text. Prints the rates,
// queries apart from other statements; fails on a fault that is not a known exception below.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ast/expression.h"
#include "corpus.h"
#include "tessoran/big_stack.h"
#include "tessoran/generate.h"
#include "tessoran/parse.h"

namespace tessoran::idempotence {
namespace idempotence_test {

using D = DialectType;

enum class Fault { DoesNotReadBack, ReadsAsSeveral, RefusedOnRewrite, NotIdempotent };

const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::DoesNotReadBack: return "does not read back";
    case Fault::ReadsAsSeveral: return "reads back as several statements";
    case Fault::RefusedOnRewrite: return "refused when written again";
    case Fault::NotIdempotent: return "not idempotent";
  }
  return "";
}

enum class Category { Query, Statement };

bool is_query(const ast::Expression& statement) {
  using ast::Kind;
  return statement.is(Kind::Select) || statement.is(Kind::Union) || statement.is(Kind::Intersect) ||
         statement.is(Kind::Except) || statement.is(Kind::Subquery);
}

struct Failure {
  const Input* input;
  Category category;
  D target;
  Fault fault;
  std::string written;
  std::string again;  // the second text, or the error
};

struct Tally {
  std::size_t written = 0, read_back = 0, idempotent = 0;
};

// Tallies per category, then per target.
using Tallies = std::array<std::map<D, Tally>, 2>;

// Writes one input for one target and checks each written statement.
void check_target(const Input& input, const std::vector<Category>& categories, D target,
                  Tallies& tallies, std::vector<Failure>& failures) {
  auto first = transpile_sql(input.sql, input.read, target);
  if (!first) return;  // refused: nothing written
  for (std::size_t n = 0; n < first->size(); ++n) {
    const std::string& text = (*first)[n];
    const Category category = categories[std::min(n, categories.size() - 1)];
    Tally& tally = tallies[static_cast<std::size_t>(category)][target];
    ++tally.written;
    auto reread = parse_sql(text, target);
    if (!reread) {
      failures.push_back(
          {&input, category, target, Fault::DoesNotReadBack, text, reread.error().to_string()});
      continue;
    }
    if (reread->size() != 1) {
      failures.push_back({&input, category, target, Fault::ReadsAsSeveral, text, ""});
      continue;
    }
    ++tally.read_back;
    auto second = transpile_sql(text, target, target);
    if (!second) {
      failures.push_back(
          {&input, category, target, Fault::RefusedOnRewrite, text, second.error().to_string()});
    } else if (second->size() != 1 || second->front() != text) {
      failures.push_back({&input, category, target, Fault::NotIdempotent, text,
                          second->empty() ? "" : second->front()});
    } else {
      ++tally.idempotent;
    }
  }
}

// Written queries that do not read back in another dialect today, each with its cause: a
// fragment of the input and the targets. Everything else the test holds to: every statement
// written for its own dialect and every TPC query written for any dialect reads back and writes
// again to the same text; every query written for another dialect reads back there. (Texts
// that read back but change on the second pass, and other statements written for other
// dialects, are printed in the rates only.)
struct KnownFault {
  std::string_view fragment;
  std::vector<D> targets;
  std::string_view cause;
};

const std::vector<KnownFault>& known_faults() {
  static const std::vector<KnownFault> kFaults = {
      {"ARRAY(SELECT", {D::Snowflake}, "written ARRAY_CONSTRUCT(SELECT ...), which Snowflake lacks"},
      {"b'\\\\'", {D::Postgres},
       "a byte string's bytes written as an escape string, where a backslash starts an escape"},
  };
  return kFaults;
}

const KnownFault* known_fault(const Failure& f) {
  for (const KnownFault& k : known_faults())
    if (f.input->sql.find(k.fragment) != std::string::npos &&
        std::find(k.targets.begin(), k.targets.end(), f.target) != k.targets.end())
      return &k;
  return nullptr;
}

bool is_tpc(const Input& input) {
  return input.origin.starts_with("tpch/") || input.origin.starts_with("tpcds/");
}

// Whether the test holds the failure against the library (see `known_faults`).
bool is_regression(const Failure& f) {
  if (f.target == f.input->read || is_tpc(*f.input)) return true;
  if (f.category != Category::Query || f.fault == Fault::NotIdempotent) return false;
  return known_fault(f) == nullptr;
}

double percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 100.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

void print_rates(const char* title, const std::map<D, Tally>& by_target) {
  Tally total;
  std::printf("%s\n%-12s %8s %8s %9s %9s\n", title, "target", "written", "read", "read %",
              "idem %");
  for (const auto& [target, t] : by_target) {
    std::printf("%-12s %8zu %8zu %8.2f%% %8.2f%%\n", std::string(dialect_name(target)).c_str(),
                t.written, t.read_back, percent(t.read_back, t.written),
                percent(t.idempotent, t.written));
    total.written += t.written;
    total.read_back += t.read_back;
    total.idempotent += t.idempotent;
  }
  std::printf("%-12s %8zu %8zu %8.3f%% %8.3f%%\n\n", "all", total.written, total.read_back,
              percent(total.read_back, total.written), percent(total.idempotent, total.written));
}

// Every failure, for whoever runs the matrix by hand: QUENLITH_IDEMPOTENCE_LOG=<file>.
void log_failures(const std::vector<Failure>& failures) {
  const char* path = std::getenv("QUENLITH_IDEMPOTENCE_LOG");
  if (path == nullptr) return;
  std::ofstream log(path);
  for (const Failure& f : failures)
    log << "== " << f.input->origin << " " << dialect_name(f.input->read) << " -> "
        << dialect_name(f.target) << ": " << fault_name(f.fault)
        << (f.category == Category::Query ? " (query)" : " (statement)") << "\n"
        << f.input->sql << "\n-> " << f.written << "\n=> " << f.again << "\n";
}

TEST(Idempotence, EveryWrittenStatementReadsBackAndWritesAgainTheSame) {
  const std::vector<Input> inputs = repository_inputs();
  ASSERT_GT(inputs.size(), 1000u);
  Tallies tallies;
  std::vector<Failure> failures;
  std::size_t unread = 0;
  auto ran = run_on_big_stack("idempotence", kBigStackBytes, [&] {
    for (const Input& input : inputs) {
      auto statements = parse_sql(input.sql, input.read);
      if (!statements || statements->empty()) {
        ++unread;  // the tables' error rows; the parser's tests cover them
        continue;
      }
      std::vector<Category> categories;
      for (const ast::Expression& s : *statements)
        categories.push_back(is_query(s) ? Category::Query : Category::Statement);
      for (D target : all_dialects()) check_target(input, categories, target, tallies, failures);
    }
  });
  ASSERT_TRUE(ran) << ran.error();
  std::printf("%zu inputs, %zu not read in their own dialect\n\n", inputs.size(), unread);
  print_rates("Queries", tallies[0]);
  print_rates("Other statements", tallies[1]);
  log_failures(failures);
  std::map<std::string, std::size_t> by_fault;
  for (const Failure& f : failures) ++by_fault[fault_name(f.fault)];
  for (const auto& [name, count] : by_fault) std::printf("%6zu %s\n", count, name.c_str());
  for (const Failure& f : failures)
    if (is_regression(f))
      ADD_FAILURE() << f.input->origin << " " << dialect_name(f.input->read) << " -> "
                    << dialect_name(f.target) << ": " << fault_name(f.fault) << "\n"
                    << f.input->sql << "\n-> " << f.written << "\n=> " << f.again;
}

}  // namespace idempotence_test
}  // namespace tessoran::idempotence
