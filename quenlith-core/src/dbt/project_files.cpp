#include "project_files.h"

#include <algorithm>
#include <unordered_set>

#include "quenlith/common/utf8.h"

namespace quenlith::dbt {
namespace {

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

// The resolved form of a directory entry whose parent resolved to `parent_resolved`: a plain
// entry adds its name, so only links are resolved again (deep trees stay linear).
std::optional<fs::path> resolve_entry(const ProjectRoot& root, const fs::directory_entry& entry,
                                      const fs::path& parent_resolved) {
  std::error_code ec;
  if (!entry.is_symlink(ec) && !ec) return parent_resolved / entry.path().filename();
  return root.resolve_inside(entry.path());
}

}  // namespace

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
                const std::function<void(const fs::path&, std::string_view)>& skipped) {
  const auto resolved_dir = root.resolve_inside(dir);
  if (!resolved_dir) return;
  // Resolved directories already listed: a link back to one of them would walk it again.
  std::unordered_set<std::string> seen{resolved_dir->native()};
  // Depth first, without recursion: the entries of a directory wait on the stack in reverse
  // name order, each subdirectory's entries pushed on top of its later siblings.
  enum class What { file, directory, outside };
  struct Pending {
    fs::path path;
    What what;
    fs::path resolved;  // for a directory
  };
  std::vector<Pending> stack;
  auto push_entries = [&](const fs::path& listed, const fs::path& listed_resolved) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(listed, ec), end; !ec && it != end; it.increment(ec))
      entries.push_back(*it);
    // A directory that cannot be listed (its path too long for the system, say) hides its files:
    // said, not passed over in silence.
    if (ec) skipped(listed, ec.message());
    std::sort(entries.begin(), entries.end());
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      const auto resolved = resolve_entry(root, *it, listed_resolved);
      if (!resolved) {
        if (fs::exists(it->path(), ec)) stack.push_back(Pending{it->path(), What::outside, {}});
      } else if (it->is_directory(ec)) {
        stack.push_back(Pending{it->path(), What::directory, *resolved});
      } else {
        stack.push_back(Pending{it->path(), What::file, {}});
      }
    }
  };
  push_entries(dir, *resolved_dir);
  while (!stack.empty()) {
    Pending next = std::move(stack.back());
    stack.pop_back();
    switch (next.what) {
      case What::file: visit(next.path); break;
      case What::outside: skipped(next.path, "it resolves outside the project directory"); break;
      case What::directory:
        if (seen.insert(next.resolved.native()).second) push_entries(next.path, next.resolved);
        break;
    }
  }
}

}  // namespace quenlith::dbt
