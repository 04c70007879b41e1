/*
 * Appends to and reads a journal of text lines that several processes share. A caller opens the
 * file, takes the lock, catches up, writes and unlocks. CatchUp finds where the last whole record
 * ends and whether a torn one follows, and Write relies on that. Write then reads its own record
 * back through CatchUp, so a caller's state changes by one path for its own records and for other
 * servers'.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "server/journal_parts.h"

namespace temiros::server {
namespace {

constexpr size_t kReadChunk = 64 * 1024;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::error_code ErrorOf(int number) { return {number, std::generic_category()}; }

std::string Hex(std::string_view bytes) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Without the cast a byte from 0x80 up could be a negative char and index before the digits.
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

bool FromHex(std::string_view hex, std::string& bytes) {
  if (hex.size() % 2 != 0) return false;
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]);
    const int low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

// With "S ab" and at 0 the word is "S" and at becomes 2; the next word is "ab" and at becomes 4,
// the size. From there each call gives an empty word, as two blanks in a row do.
std::string_view Word(std::string_view text, size_t& at) {
  const size_t end = std::min(text.find(' ', at), text.size());
  const std::string_view word = text.substr(at, end - at);
  at = end < text.size() ? end + 1 : end;
  return word;
}

ssize_t ReadAt(int fd, char* buffer, size_t size, off_t offset) {
  for (;;) {
    const ssize_t n = pread(fd, buffer, size, offset);
    if (n >= 0 || errno != EINTR) return n;
  }
}

JournalFile::~JournalFile() {
  if (fd_ >= 0) close(fd_);
  if (directory_ >= 0) close(directory_);
}

std::error_code JournalFile::Open(const char* name) {
  directory_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) return ErrorOf(errno);
  fd_ = openat(directory_, name, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) return ErrorOf(errno);
  // Syncs the folder, so that the name of a journal just created outlasts a crash.
  if (fsync(directory_) != 0) return ErrorOf(errno);
  struct stat st {};
  if (fstat(fd_, &st) != 0) return ErrorOf(errno);
  if (!S_ISREG(st.st_mode)) return ErrorOf(EINVAL);
  return {};
}

std::error_code JournalFile::Lock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  // l_start and l_len stay 0, which locks the whole file, bytes appended later included.
  lock.l_whence = SEEK_SET;
  while (fcntl(fd_, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return ErrorOf(errno);
  }
  return {};
}

void JournalFile::Unlock() {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  fcntl(fd_, F_SETLK, &lock);
}

std::error_code JournalFile::CatchUp(const Apply& apply) {
  std::vector<char> chunk(kReadChunk);
  std::string pending;  // a record begun in the chunk before
  long long offset = read_;
  for (;;) {
    const ssize_t n = ReadAt(fd_, chunk.data(), chunk.size(), offset);
    if (n < 0) return ErrorOf(errno);
    if (n == 0) break;
    offset += n;
    std::string_view data(chunk.data(), static_cast<size_t>(n));
    for (size_t end; (end = data.find('\n')) != std::string_view::npos;) {
      pending.append(data.substr(0, end));
      apply(pending);
      // Only whole records move read_ on: from "S ab\nW c" at 0 it goes to 5, and "W c" is read
      // again next time, as a record once a line end follows it.
      read_ += static_cast<long long>(pending.size()) + 1;
      pending.clear();
      data.remove_prefix(end + 1);
    }
    pending.append(data);
  }
  torn_ = !pending.empty();
  return {};
}

std::error_code JournalFile::Write(const std::string& record, bool sync, const Apply& apply) {
  // A torn record is ended first, as a line of its own, so the new record stands on its own.
  const std::string bytes = (torn_ ? "\n" : "") + record + "\n";
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return ErrorOf(n < 0 ? errno : EIO);
    written += static_cast<size_t>(n);
  }
  torn_ = false;
  if (sync && fdatasync(fd_) != 0) return ErrorOf(errno);
  return CatchUp(apply);
}

}  // namespace temiros::server
