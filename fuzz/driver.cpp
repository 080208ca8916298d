// A small mutation fuzzer for the targets in targets/: it reads a seed corpus, mutates seeds
// (byte edits, SQL and document words, splices, repeated chunks that build deep nesting) and
// runs the target on each result until the time is up. Built with the sanitizers, a memory
// error, undefined behaviour, a broken invariant (`fuzz_failure`) or an input running longer
// than the time limit ends the run; the input is saved as `crash-<hash>` (or `timeout-<hash>`)
// in the working directory first.
//
//   fuzz_<target> [-max_total_time=S] [-runs=N] [-seed=N] [-max_len=N] [-timeout=S] DIR_OR_FILE...
//
// With files only (no directory), each file is run once and nothing is saved: how a saved input
// is replayed. A failing run also prints its seed and number, and the input written as a C
// string: `-seed=S -runs=N` over the same corpus makes the same inputs again, however fast the
// machine that first ran it (a run limited by time alone stops at another input on each machine).
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fuzz_target.h"

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Words the mutator inserts: SQL keywords, operators and quoting, and schema document syntax.
constexpr std::string_view kWords[] = {"SELECT ",
                                       " FROM ",
                                       " WHERE ",
                                       " AND ",
                                       " OR ",
                                       " NOT ",
                                       "(",
                                       ")",
                                       "[",
                                       "]",
                                       "{",
                                       "}",
                                       ",",
                                       ".",
                                       ";",
                                       "'",
                                       "\"",
                                       "`",
                                       "''",
                                       "\\",
                                       "/*",
                                       "*/",
                                       "--",
                                       "\n",
                                       " ",
                                       "$$",
                                       "$1",
                                       "?",
                                       ":x",
                                       "@v",
                                       "::",
                                       "->",
                                       "->>",
                                       "||",
                                       " = ",
                                       "<>",
                                       "*",
                                       "+",
                                       "-",
                                       "0x1F",
                                       "1e9",
                                       "0.5",
                                       " JOIN ",
                                       " ON ",
                                       " USING ",
                                       " GROUP BY ",
                                       " HAVING ",
                                       " ORDER BY ",
                                       " LIMIT ",
                                       " OFFSET ",
                                       " UNION ",
                                       " ALL ",
                                       " WITH ",
                                       " AS ",
                                       " CASE ",
                                       " WHEN ",
                                       " THEN ",
                                       " ELSE ",
                                       " END ",
                                       " IN ",
                                       " EXISTS ",
                                       " BETWEEN ",
                                       " LIKE ",
                                       " IS NULL",
                                       " CAST(",
                                       " INTERVAL ",
                                       " OVER (",
                                       " PARTITION BY ",
                                       " TABLESAMPLE ",
                                       " PIVOT ",
                                       " LATERAL ",
                                       " VALUES ",
                                       " DISTINCT ",
                                       " TIMESTAMP ",
                                       " DATE ",
                                       " ARRAY",
                                       " STRUCT<",
                                       "MAP(",
                                       " COUNT(*)",
                                       " TOP ",
                                       " FETCH ",
                                       "tables:",
                                       "columns:",
                                       "- ",
                                       "name: ",
                                       "type: ",
                                       "nullable: ",
                                       "primary_key: ",
                                       "foreign_keys: ",
                                       "references: ",
                                       "glossary:",
                                       "{\"tables\":",
                                       "\":",
                                       "null",
                                       "true",
                                       "\xEF\xBB\xBF",
                                       "\xC3\xA9",
                                       "\xF0\x9F\x98\x80",
                                       "\xED\xA0\x80",
                                       "\xFF",
                                       std::string_view("\0", 1),
                                       "&a",
                                       "*a",
                                       "!!str ",
                                       "|\n",
                                       ">\n",
                                       "\\u0000",
                                       "\\ud800",
                                       "\\x00",
                                       "1 OR 1=1",
                                       "SLEEP(5)",
                                       "{{ x }}",
                                       "UNION SELECT "};

std::string g_artifact_prefix = "./";
Bytes g_current;                       // the input being run, saved when the run dies
std::uint64_t g_seed = 0;              // the mutation seed, printed with a failure
std::uint64_t g_run = 0;               // the mutated input's number (0: a seed as it stands)
std::atomic<Clock::rep> g_started{0};  // when the current input started; 0 between inputs

std::string hash_name(const Bytes& data) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : data) h = (h ^ b) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

// Cleared when replaying saved inputs: they are files already.
bool g_save_failures = true;

// Async-signal-safe: open, write and close only.
void save_current(const char* kind) {
  if (!g_save_failures) return;
  char path[512];
  std::snprintf(path, sizeof path, "%s%s-%s", g_artifact_prefix.c_str(), kind,
                hash_name(g_current).c_str());
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  std::size_t done = 0;
  while (done < g_current.size()) {
    const ssize_t n = ::write(fd, g_current.data() + done, g_current.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  char note[640];
  const int n = std::snprintf(
      note, sizeof note, "\nfuzz: input saved as %s (seed %llu, run %llu)\n", path,
      static_cast<unsigned long long>(g_seed), static_cast<unsigned long long>(g_run));
  if (n > 0)
    (void)!::write(2, note, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof note - 1));
}

void on_death() { save_current("crash"); }

void on_signal(int sig) {
  save_current("crash");
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void watch_for_timeouts(std::chrono::seconds limit) {
  std::thread([limit] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const Clock::rep started = g_started.load();
      if (started == 0) continue;
      if (Clock::now() - Clock::time_point(Clock::duration(started)) > limit) {
        save_current("timeout");
        std::fprintf(stderr, "fuzz: one input ran longer than %llds\n",
                     static_cast<long long>(limit.count()));
        std::_Exit(70);
      }
    }
  }).detach();
}

void run_one(const Bytes& input) {
  g_current = input;
  g_started.store(Clock::now().time_since_epoch().count());
  LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
  g_started.store(0);
}

class Mutator {
 public:
  Mutator(std::uint64_t seed, std::size_t max_len) : rng_(seed), max_len_(max_len) {}

  Bytes mutate(const Bytes& seed, const std::vector<Bytes>& pool) {
    Bytes out = seed;
    const int rounds = 1 + pick(4);
    for (int i = 0; i < rounds; ++i) step(out, pool);
    if (out.size() > max_len_) out.resize(max_len_);
    return out;
  }

  std::size_t pick(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

 private:
  void step(Bytes& out, const std::vector<Bytes>& pool) {
    const std::size_t at = pick(out.size() + 1);
    switch (pick(9)) {
      case 0:  // flip a bit
        if (!out.empty()) out[pick(out.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
        break;
      case 1:  // set a byte, the first (the dialect or format choice) included
        if (!out.empty()) out[pick(out.size())] = static_cast<std::uint8_t>(pick(256));
        break;
      case 2:
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                   static_cast<std::uint8_t>(pick(256)));
        break;
      case 3:
      case 4: {  // insert a word
        const std::string_view w = kWords[pick(std::size(kWords))];
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), w.begin(), w.end());
        break;
      }
      case 5: {  // delete a range
        if (out.empty()) break;
        const std::size_t from = pick(out.size());
        const std::size_t len = 1 + pick(std::min<std::size_t>(16, out.size() - from));
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(from),
                  out.begin() + static_cast<std::ptrdiff_t>(from + len));
        break;
      }
      case 6: {  // repeat a chunk: long lists and deep nesting
        if (out.empty()) break;
        const std::size_t from = pick(out.size());
        const std::size_t len = 1 + pick(std::min<std::size_t>(8, out.size() - from));
        const Bytes chunk(out.begin() + static_cast<std::ptrdiff_t>(from),
                          out.begin() + static_cast<std::ptrdiff_t>(from + len));
        const std::size_t times = 1 + pick(pick(2) == 0 ? 8 : 2000);
        for (std::size_t t = 0; t < times && out.size() < max_len_; ++t) {
          out.insert(out.begin() + static_cast<std::ptrdiff_t>(from), chunk.begin(), chunk.end());
        }
        break;
      }
      case 7: {  // splice in part of another seed
        const Bytes& other = pool[pick(pool.size())];
        if (other.empty()) break;
        const std::size_t from = pick(other.size());
        const std::size_t len = 1 + pick(other.size() - from);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                   other.begin() + static_cast<std::ptrdiff_t>(from),
                   other.begin() + static_cast<std::ptrdiff_t>(from + len));
        break;
      }
      default: {  // swap two bytes
        if (out.size() < 2) break;
        std::swap(out[pick(out.size())], out[pick(out.size())]);
        break;
      }
    }
  }

  std::mt19937_64 rng_;
  std::size_t max_len_;
};

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool flag(std::string_view arg, std::string_view name, long long& value) {
  if (!arg.starts_with(name)) return false;
  value = std::atoll(std::string(arg.substr(name.size())).c_str());
  return true;
}

int main_impl(int argc, char** argv) {
  long long max_total_time = 60, runs = -1, seed = 0, max_len = 4096, timeout = 20;
  std::vector<std::filesystem::path> dirs, files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (flag(arg, "-max_total_time=", max_total_time) || flag(arg, "-runs=", runs) ||
        flag(arg, "-seed=", seed) || flag(arg, "-max_len=", max_len) ||
        flag(arg, "-timeout=", timeout)) {
      continue;
    }
    if (arg.starts_with("-artifact_prefix=")) {
      g_artifact_prefix = std::string(arg.substr(17));
      continue;
    }
    if (arg.starts_with("-")) {
      std::cerr << "fuzz: unknown option " << arg << "\n";
      return 2;
    }
    (std::filesystem::is_directory(arg) ? dirs : files).emplace_back(arg);
  }

  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(on_death);
  // Signals a sanitizer already reports (and then calls `on_death` for) are left to it.
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      ::signal(sig, on_signal);
  }
  watch_for_timeouts(std::chrono::seconds(timeout));

  if (dirs.empty()) {  // replay
    g_save_failures = false;
    for (const auto& file : files) {
      std::cerr << "fuzz: running " << file.string() << "\n";
      run_one(read_file(file));
    }
    std::cerr << "fuzz: " << files.size() << " input(s) ran without failure\n";
    return 0;
  }

  // Sorted, so that a run with a given -seed makes the same inputs on every machine.
  for (const auto& dir : dirs) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Bytes> pool;
  for (const auto& file : files) pool.push_back(read_file(file));
  if (pool.empty()) pool.emplace_back();
  for (const Bytes& input : pool) run_one(input);  // every seed as it stands first

  if (seed == 0) seed = static_cast<long long>(std::random_device{}());
  g_seed = static_cast<std::uint64_t>(seed);
  std::cerr << "fuzz: " << pool.size() << " seeds, seed " << seed << ", " << max_total_time
            << "s\n";
  Mutator mutator(g_seed, static_cast<std::size_t>(max_len));
  const auto end = Clock::now() + std::chrono::seconds(max_total_time);
  auto next_report = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end && (runs < 0 || g_run < static_cast<std::uint64_t>(runs))) {
    Bytes input = mutator.mutate(pool[mutator.pick(pool.size())], pool);
    ++g_run;
    run_one(input);
    if (Clock::now() >= next_report) {
      std::cerr << "fuzz: " << g_run << " runs\n";
      next_report += std::chrono::seconds(10);
    }
  }
  std::cerr << "fuzz: done, " << g_run << " runs without failure\n";
  return 0;
}

}  // namespace

void fuzz_failure(std::string_view what, std::string_view detail) {
  std::cerr << "fuzz: FAILURE: " << what << "\n" << detail.substr(0, 4000) << "\n";
  // The input as a C string literal, so that a log alone shows it (first 4000 bytes).
  std::string literal = "\"";
  for (std::size_t i = 0; i < g_current.size() && i < 4000; ++i) {
    const std::uint8_t b = g_current[i];
    if (b == '"' || b == '\\') {
      (literal += '\\') += static_cast<char>(b);
    } else if (b >= 0x20 && b < 0x7F) {
      literal += static_cast<char>(b);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", b);
      literal += escaped;
    }
  }
  std::cerr << "fuzz: input " << literal << "\"\n";
  std::abort();
}

}  // namespace fuzz

// The add-on makes every call into the library on a thread with a big stack; the targets run on
// one as large, so that a deep input the add-on handles (its JSON written recursively) does not
// end a sanitizer run whose frames are several times larger.
int main(int argc, char** argv) {
  constexpr std::size_t kStackBytes = std::size_t{256} << 20;
  struct Args {
    int argc;
    char** argv;
    int status;
  } args{argc, argv, 1};
  pthread_attr_t attr;
  pthread_t runner;
  if (pthread_attr_init(&attr) != 0 || pthread_attr_setstacksize(&attr, kStackBytes) != 0 ||
      pthread_create(
          &runner, &attr,
          [](void* p) -> void* {
            auto* a = static_cast<Args*>(p);
            a->status = fuzz::main_impl(a->argc, a->argv);
            return nullptr;
          },
          &args) != 0) {
    std::cerr << "fuzz: cannot start the thread that runs the target\n";
    return 2;
  }
  pthread_join(runner, nullptr);
  return args.status;
}
