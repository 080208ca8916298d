#include "quenlith/common/text_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "quenlith/common/utf8.h"

namespace quenlith {

// Opened without blocking (a FIFO would wait for a writer) and read only when it is a regular
// file within the limit: a device or a pipe could feed bytes forever.
Result<std::string> read_text_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
  struct Descriptor {
    int fd;
    ~Descriptor() {
      if (fd >= 0) ::close(fd);
    }
  };
  // The system would read the path only up to a NUL: another file than the one named.
  if (path.native().find('\0') != std::string::npos) return error("the path contains a NUL byte");
  const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  const int fd = file.fd;
  if (fd < 0) return error(std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0) return error(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return error("not a regular file");
  const std::string too_large =
      fmt::format("the file is larger than the limit of {} bytes", max_bytes);
  if (static_cast<std::uint64_t>(info.st_size) > max_bytes) return error(too_large);
  std::string text;
  text.reserve(static_cast<std::size_t>(info.st_size));
  std::array<char, 1 << 16> chunk;
  while (true) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return error(std::strerror(errno));
    if (got == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(got) > max_bytes) return error(too_large);
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  if (find_invalid_utf8(text)) return error("stream did not contain valid UTF-8");
  return text;
}

}  // namespace quenlith
