// Opening a results file on POSIX systems: the type of what the name leads to is looked at
// before anything is opened (so a device behind the name or a link is never opened), the open
// cannot wait (O_NONBLOCK: a FIFO swapped in meanwhile is opened at once, and refused), and the
// type of what was opened is checked again.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "results/input_file.h"

namespace temiros::results {
namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

InputFile::~InputFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

InputFile::Opened InputFile::Open(const std::string& path) {
  struct stat named {};
  if (stat(path.c_str(), &named) != 0) {
    error_ = std::strerror(errno);
    return Opened::kFailed;
  }
  if (!S_ISREG(named.st_mode)) return Opened::kNotRegular;
  const int fd = open(path.c_str(), kReadFlags);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return Opened::kFailed;
  }
  struct stat held {};
  if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    close(fd);
    return Opened::kNotRegular;
  }
  handle_ = fd;
  return Opened::kOpen;
}

std::ptrdiff_t InputFile::Read(char* buffer, size_t size) {
  return read(static_cast<int>(handle_), buffer, size);
}

}  // namespace temiros::results
