#pragma once
// The TPC-H and TPC-DS query texts of the shared fixtures.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quenlith::testing {

// (file name, text) of every query, TPC-H first, each suite in file-name order.
inline std::vector<std::pair<std::string, std::string>> tpc_queries() {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* suite : {"tpch", "tpcds"}) {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(QUENLITH_FIXTURE_DIR) / suite / "queries")) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      out.emplace_back(std::string(suite) + "/" + file.filename().string(), text.str());
    }
  }
  return out;
}

}  // namespace quenlith::testing
