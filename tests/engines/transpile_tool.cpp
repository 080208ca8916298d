// tessoran_transpile READ WRITE FILE...: each file's statements read in dialect READ and written
// for WRITE, on a thread with a large stack. Output, per file: one line "-- FILE", then each
// statement followed by ";". A file that fails gives "-- FILE\n-- error: MESSAGE" and the tool
// goes on; the exit status is 0 unless the arguments are wrong. Used by the engine tests.
// tessoran_transpile READ WRITE --lines: each line of standard input is one statement; each gives
// one line of output, the statement written (without its ";") or "-- error: MESSAGE".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tessoran/big_stack.h"
#include "tessoran/dialect_type.h"
#include "tessoran/generate.h"

namespace {

std::string one_line(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

// The statements of `text` written for WRITE, each followed by `end`, or "-- error: MESSAGE".
// Callers run on one big-stack thread for all their statements (this call then runs in place): a
// thread started per statement costs more than the statement.
std::string transpile_text(const std::string& text, tessoran::DialectType read,
                           tessoran::DialectType write, std::string_view end) {
  std::string out;
  auto ran = tessoran::run_on_big_stack("transpile", tessoran::kBigStackBytes, [&] {
    auto result = tessoran::transpile_sql(text, read, write);
    if (!result) {
      out = "-- error: " + one_line(result.error().to_string());
      return;
    }
    for (const std::string& statement : *result) (out += statement) += end;
  });
  if (!ran) out = "-- error: " + one_line(ran.error());
  return out;
}

int transpile_lines(tessoran::DialectType read, tessoran::DialectType write) {
  std::string line, out;
  auto ran = tessoran::run_on_big_stack("transpile", tessoran::kBigStackBytes, [&] {
    while (std::getline(std::cin, line)) {
      std::string written = one_line(transpile_text(line, read, write, "; "));
      if (written.ends_with("; ")) written.resize(written.size() - 2);
      (out += written) += '\n';
    }
  });
  if (!ran) {
    std::fprintf(stderr, "%s\n", ran.error().c_str());
    return 1;
  }
  std::cout << out;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tessoran_transpile READ WRITE FILE...\n");
    return 2;
  }
  auto read = tessoran::parse_dialect_name(argv[1]);
  auto write = tessoran::parse_dialect_name(argv[2]);
  if (!read || !write) {
    std::fprintf(stderr, "unknown dialect\n");
    return 2;
  }
  if (argc == 4 && std::string(argv[3]) == "--lines") return transpile_lines(*read, *write);
  std::string out;
  auto ran = tessoran::run_on_big_stack("transpile", tessoran::kBigStackBytes, [&] {
    for (int i = 3; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      std::string written = transpile_text(text.str(), *read, *write, ";\n");
      if (written.starts_with("-- error: ")) written += '\n';
      out += "-- " + std::string(argv[i]) + '\n' + written;
    }
  });
  if (!ran) {
    std::fprintf(stderr, "%s\n", ran.error().c_str());
    return 1;
  }
  std::cout << out;
  return 0;
}
