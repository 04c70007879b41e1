// The results store on POSIX systems: names looked up relative to a descriptor of the directory,
// O_NOFOLLOW against links, device and inode to recognise the file, fcntl record locks, which
// network file systems pass on to the server.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/results_store.h"
#include "platform/stop_signals.h"

namespace temiros {
namespace {

std::error_code ErrorOf(int number) { return {number, std::generic_category()}; }

// The directory is only a place to look names up in, so it needs no read permission where the
// system can open it as a bare path.
#ifdef O_PATH
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// Non-blocking, so that a FIFO of that name cannot hang the program: opening one without a
// reader fails at once.
constexpr int kAppendFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // less the umask

// A file replaced again and again while the line is being written: how many times the name is
// opened afresh before the append gives up.
constexpr int kMostReopens = 3;

int Fd(intptr_t handle) { return static_cast<int>(handle); }

// Opens name in directory for appending; -1 with errno set when it cannot be opened.
int OpenForAppending(int directory, const std::string& name) {
  const int fd = openat(directory, name.c_str(), kAppendFlags, kNewFileMode);
  if (fd < 0) return -1;
  // Non-blocking was for the open only; the writes wait as writes to a file do.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Whether fd is the file that bears name in directory right now (not a link of that name).
bool BearsTheName(int fd, int directory, const std::string& name) {
  struct stat held {};
  struct stat named {};
  if (fstat(fd, &held) != 0) return false;
  if (fstatat(directory, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Takes the exclusive lock on the whole file, waiting for other writers to finish. Returns 0 or
// the errno of the failure.
int LockWholeFile(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  while (fcntl(fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

// Writes text to the end of fd and syncs it. Returns 0 or the errno of the failure. A write cut
// short is continued; a failure after part of the text went out cuts a regular file back to
// its earlier length.
int WriteAndSync(int fd, std::string_view text, bool regular, off_t sizeBefore) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      const int error = n < 0 ? errno : EIO;
      if (written > 0 && regular) (void)ftruncate(fd, sizeBefore);
      return error;
    }
  }
  // EINVAL and EROFS only say that this kind of file cannot be synced (a pipe, a device).
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

}  // namespace

// A POSIX file name may hold any byte but "/" and NUL, which the program never asks for.
std::string StoredFileName(std::string_view name) { return std::string(name); }

ResultsStore::ResultsStore() {
  // A write to a FIFO whose reader has gone, or beyond a file size limit, would otherwise end
  // the program with the experiment's line unsaved; ignored, the write fails with EPIPE or
  // EFBIG and the line is kept.
  IgnoreWriteFailureSignals();

  const int fd = open(".", kDirectoryFlags);
  if (fd < 0) {
    directoryError_ = ErrorOf(errno);
  } else {
    directory_ = fd;
  }
}

ResultsStore::~ResultsStore() {
  Close();
  if (directory_ != kNone) close(Fd(directory_));
}

bool ResultsStore::Exists(const std::string& name) const {
  if (directory_ == kNone) return false;
  // Looked at, not opened: a file that is there but cannot be opened still exists (and is then
  // refused when it is opened), and a FIFO of that name is never opened. A link does not count.
  struct stat st {};
  if (fstatat(Fd(directory_), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return !S_ISLNK(st.st_mode);
}

std::error_code ResultsStore::Open(const std::string& name) {
  Close();
  if (directory_ == kNone) return directoryError_;
  const int fd = OpenForAppending(Fd(directory_), name);
  if (fd < 0) return ErrorOf(errno);
  file_ = fd;
  name_ = name;
  return {};
}

void ResultsStore::Close() {
  if (file_ != kNone) close(Fd(file_));
  file_ = kNone;
}

std::error_code ResultsStore::Append(std::string_view text) {
  if (file_ == kNone) return ErrorOf(EBADF);
  const int directory = Fd(directory_);
  int error = 0;
  // Lock, then look whether the locked file still bears the name: a file replaced after the
  // look could take the line past the lock. A file that does not bear it is left for the one
  // that does (created if the name is gone), opened afresh by name.
  for (int reopens = 0;; ++reopens) {
    const int fd = Fd(file_);
    struct stat st {};
    if (fstat(fd, &st) != 0) {
      error = errno;
      break;
    }
    const bool regular = S_ISREG(st.st_mode);
    // Only a regular file can take part-lines from two writers; pipes and devices are not
    // locked.
    if (regular && (error = LockWholeFile(fd)) != 0) break;
    if (BearsTheName(fd, directory, name_)) {
      // The size under the lock: where a failed write is cut back to.
      if (regular && fstat(fd, &st) != 0) {
        error = errno;
        break;
      }
      error = WriteAndSync(fd, text, regular, st.st_size);
      break;
    }
    if (reopens == kMostReopens) {
      error = EAGAIN;
      break;
    }
    Close();
    const int reopened = OpenForAppending(directory, name_);
    if (reopened < 0) {
      error = errno;
      break;
    }
    file_ = reopened;
  }
  // Closing gives up the lock.
  Close();
  return error != 0 ? ErrorOf(error) : std::error_code{};
}

}  // namespace temiros
