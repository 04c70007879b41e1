// The pictures' folder on POSIX systems: names opened relative to a descriptor of the folder,
// new files with O_CREAT | O_EXCL (which never follows a link, not even a dangling one), a
// replacement written to a temporary file of an unused name, synced and renamed over the old.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "results/plot_folder.h"

namespace temiros::results {
namespace {

constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // less the umask
// How many temporary names are tried before a replacement gives up.
constexpr int kTemporaryNames = 100;

// Writes all of text to fd; 0 or the errno of the failure.
int WriteAll(int fd, std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n == 0) {
      return EIO;
    } else if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

}  // namespace

PlotFolder::~PlotFolder() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool PlotFolder::Open(const std::string& path) {
  path_ = path;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  handle_ = fd;
  return true;
}

PlotFolder::Written PlotFolder::Write(const std::string& name, std::string_view contents,
                                      bool replace) {
  const int folder = static_cast<int>(handle_);
  // A replacement is written under a temporary name first; a new picture under its own.
  std::string written = name;
  int fd = -1;
  if (replace) {
    for (int k = 0; k < kTemporaryNames && fd < 0; ++k) {
      written = "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++temporaries_) +
                ".tmp";
      fd = openat(folder, written.c_str(), kNewFileFlags, kNewFileMode);
      if (fd < 0 && errno != EEXIST) break;
    }
  } else {
    fd = openat(folder, name.c_str(), kNewFileFlags, kNewFileMode);
    if (fd < 0 && errno == EEXIST) return Written::kExists;
  }
  if (fd < 0) {
    error_ = std::strerror(errno);
    return Written::kFailed;
  }
  int error = WriteAll(fd, contents);
  if (error == 0 && replace && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && replace && renameat(folder, written.c_str(), folder, name.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlinkat(folder, written.c_str(), 0);
    error_ = std::strerror(error);
    return Written::kFailed;
  }
  return Written::kWritten;
}

}  // namespace temiros::results
