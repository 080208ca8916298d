// tessoran_transpile READ WRITE FILE...: each file's statements read in dialect READ and written
// for WRITE, on a thread with a large stack. Output, per file: one line "-- FILE", then each
// statement followed by ";". A file that fails gives "-- FILE\n-- error: MESSAGE" and the tool
// goes on; the exit status is 0 unless the arguments are wrong. Used by the engine tests.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tessoran/big_stack.h"
#include "tessoran/dialect_type.h"
#include "tessoran/generate.h"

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
  std::string out;
  for (int i = 3; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    out += "-- ";
    out += argv[i];
    out += '\n';
    auto ran = tessoran::run_on_big_stack("transpile", tessoran::kBigStackBytes, [&] {
      auto result = tessoran::transpile_sql(text.str(), *read, *write);
      if (!result) {
        std::string message = result.error().to_string();
        for (char& c : message)
          if (c == '\n') c = ' ';
        out += "-- error: " + message + '\n';
        return;
      }
      for (const std::string& statement : *result) out += statement + ";\n";
    });
    if (!ran) out += "-- error: " + ran.error() + '\n';
  }
  std::cout << out;
  return 0;
}
