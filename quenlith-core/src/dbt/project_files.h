#pragma once
// The file side of the dbt reader: walking model directories without leaving the project
// directory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenlith::dbt {

namespace fs = std::filesystem;

// The largest project, model or property file read.
inline constexpr std::uint64_t kMaxProjectFileBytes = 64ull << 20;

// Confines reads to one directory tree, links resolved.
class ProjectRoot {
 public:
  explicit ProjectRoot(fs::path root);
  const fs::path& path() const { return root_; }
  // The path with links resolved when it exists inside the root; nothing otherwise.
  std::optional<fs::path> resolve_inside(const fs::path& path) const;
  // `path` relative to the root as text (invalid UTF-8 replaced), or the whole path when it
  // does not lie under the root.
  std::string display_path(const fs::path& path) const;

 private:
  fs::path root_;
  fs::path canonical_root_;
};

// Visits every file under `dir`, depth first, entries of a directory in name order; directories
// and files that resolve outside the root, unreadable entries and directories seen before (link
// cycles) are passed over. `skipped` receives, with the reason, entries that lead outside the
// root and directories that cannot be listed. Each directory
// is resolved once and its entries from it, so the work grows with the number of entries, not
// with their depth.
void walk_files(const ProjectRoot& root, const fs::path& dir,
                const std::function<void(const fs::path&)>& visit,
                const std::function<void(const fs::path&, std::string_view)>& skipped);

}  // namespace quenlith::dbt
