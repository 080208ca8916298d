#pragma once
// The file side of the dbt reader: reading text files and walking model directories without
// leaving the project directory.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quenlith/common/result.h"

namespace quenlith::dbt {

namespace fs = std::filesystem;

// The whole file as text; the error is the system's reason, or a note that the bytes are not
// UTF-8.
Result<std::string> read_utf8_file(const fs::path& path);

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
// cycles) are passed over. `skipped` receives entries that lead outside the root. Each directory
// is resolved once and its entries from it, so the work grows with the number of entries, not
// with their depth.
void walk_files(const ProjectRoot& root, const fs::path& dir,
                const std::function<void(const fs::path&)>& visit,
                const std::function<void(const fs::path&)>& skipped);

}  // namespace quenlith::dbt
