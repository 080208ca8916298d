#include "project_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "quenlith/common/utf8.h"

namespace quenlith::dbt {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool starts_with_path(const fs::path& path, const fs::path& prefix) {
  auto [prefix_end, path_it] =
      std::mismatch(prefix.begin(), prefix.end(), path.begin(), path.end());
  return prefix_end == prefix.end();
}

std::string lossy_text(const std::string& bytes) {
  if (!find_invalid_utf8(bytes)) return bytes;
  std::string out;
  for (char32_t c : decode_utf8(bytes)) {
    char buffer[4];
    std::size_t n = 0;
    if (c < 0x80) {
      buffer[n++] = static_cast<char>(c);
    } else if (c < 0x800) {
      buffer[n++] = static_cast<char>(0xC0 | (c >> 6));
      buffer[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      buffer[n++] = static_cast<char>(0xE0 | (c >> 12));
      buffer[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buffer[n++] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      buffer[n++] = static_cast<char>(0xF0 | (c >> 18));
      buffer[n++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      buffer[n++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      buffer[n++] = static_cast<char>(0x80 | (c & 0x3F));
    }
    out.append(buffer, n);
  }
  return out;
}

void walk(const ProjectRoot& root, const fs::path& dir, std::set<fs::path>& seen,
          const std::function<void(const fs::path&)>& visit,
          const std::function<void(const fs::path&)>& skipped) {
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    entries.push_back(it->path());
  std::sort(entries.begin(), entries.end());
  for (const fs::path& entry : entries) {
    const auto resolved = root.resolve_inside(entry);
    if (!resolved) {
      if (fs::exists(entry, ec)) skipped(entry);
      continue;
    }
    if (fs::is_directory(*resolved, ec)) {
      if (seen.insert(*resolved).second) walk(root, entry, seen, visit, skipped);
    } else {
      visit(entry);
    }
  }
}

}  // namespace

Result<std::string> read_utf8_file(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return error(std::strerror(EISDIR));
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return error(std::strerror(errno));
  std::string text;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, n);
  if (std::ferror(file.get())) return error(std::strerror(errno));
  if (find_invalid_utf8(text)) return error("stream did not contain valid UTF-8");
  return text;
}

ProjectRoot::ProjectRoot(fs::path root) : root_(std::move(root)) {
  std::error_code ec;
  canonical_root_ = fs::weakly_canonical(fs::absolute(root_, ec), ec);
}

std::optional<fs::path> ProjectRoot::resolve_inside(const fs::path& path) const {
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  if (ec || !starts_with_path(resolved, canonical_root_)) return std::nullopt;
  return resolved;
}

std::string ProjectRoot::display_path(const fs::path& path) const {
  const fs::path relative = path.lexically_relative(root_);
  const bool under_root = !relative.empty() && *relative.begin() != "..";
  return lossy_text(under_root ? relative.string() : path.string());
}

void walk_files(const ProjectRoot& root, const fs::path& dir,
                const std::function<void(const fs::path&)>& visit,
                const std::function<void(const fs::path&)>& skipped) {
  std::set<fs::path> seen;
  if (auto resolved = root.resolve_inside(dir)) seen.insert(*resolved);
  walk(root, dir, seen, visit, skipped);
}

}  // namespace quenlith::dbt
