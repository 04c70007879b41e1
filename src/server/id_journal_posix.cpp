// The journal on POSIX systems: one descriptor opened for appending, whole-file fcntl locks,
// fdatasync for the intent records.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <vector>

#include "server/id_journal.h"
#include "server/journal_parts.h"

namespace temiros::server {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kReadChunk = 64 * 1024;

}  // namespace

IdJournal::~IdJournal() {
  if (fd_ >= 0) close(fd_);
  if (directory_ >= 0) close(directory_);
}

std::error_code IdJournal::Open() {
  directory_ = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_ < 0) return ErrorOf(errno);
  fd_ = openat(directory_, kFileName, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) return ErrorOf(errno);
  if (fsync(directory_) != 0) return ErrorOf(errno);
  struct stat st {};
  if (fstat(fd_, &st) != 0) return ErrorOf(errno);
  if (!S_ISREG(st.st_mode)) return ErrorOf(EINVAL);
  std::lock_guard guard(mutex_);
  if (const std::error_code e = Lock()) return e;
  const std::error_code e = CatchUp();
  Unlock();
  return e;
}

std::error_code IdJournal::Lock() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (fcntl(fd_, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return ErrorOf(errno);
  }
  return {};
}

void IdJournal::Unlock() {
  struct flock lock {};
  lock.l_type = F_UNLCK;
  lock.l_whence = SEEK_SET;
  fcntl(fd_, F_SETLK, &lock);
}

void IdJournal::Apply(std::string_view record) {
  size_t at = 0;
  const std::string_view kind = Word(record, at);
  const std::string_view id = Word(record, at);
  if (id.empty()) return;
  if (kind == "W") {
    Intent intent;
    intent.id = id;
    const std::string_view size = Word(record, at);
    const auto [end, error] =
        std::from_chars(size.data(), size.data() + size.size(), intent.sizeBefore);
    if (error != std::errc() || end != size.data() + size.size() || intent.sizeBefore < 0) return;
    // Only a name in the folder, and a line: what the server writes.
    if (!FromHex(Word(record, at), intent.fileName) || intent.fileName.empty() ||
        intent.fileName.find('/') != std::string::npos || at >= record.size()) {
      return;
    }
    intent.line = record.substr(at);
    intent_ = std::move(intent);
  } else if ((kind == "S" || kind == "X") && intent_ && intent_->id == id && at == record.size()) {
    if (kind == "S") stored_.insert_or_assign(std::move(intent_->id), std::move(intent_->line));
    intent_.reset();
  }
}

std::error_code IdJournal::CatchUp() {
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
      Apply(pending);
      read_ += static_cast<long long>(pending.size()) + 1;
      pending.clear();
      data.remove_prefix(end + 1);
    }
    pending.append(data);
  }
  torn_ = !pending.empty();
  return {};
}

std::error_code IdJournal::Write(const std::string& record, bool sync) {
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
  return CatchUp();
}

bool IdJournal::LineIsInFile(const Intent& intent) const {
  const int fd =
      openat(directory_, intent.fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string tail;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A file replaced since the intent may be shorter than the file was: then all of it.
    const long long from = st.st_size >= intent.sizeBefore ? intent.sizeBefore : 0;
    tail.resize(static_cast<size_t>(st.st_size - from));
    size_t got = 0;
    while (got < tail.size()) {
      const ssize_t n = ReadAt(fd, tail.data() + got, tail.size() - got, from + got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    tail.resize(got);
  }
  close(fd);
  // The line begins where the file ended, or after a line end of a line appended before it.
  const std::string needle = intent.line + std::string(kLineEnd);
  for (size_t at = 0; (at = tail.find(needle, at)) != std::string::npos; ++at) {
    if (at == 0 || tail[at - 1] == '\n') return true;
  }
  return false;
}

std::error_code IdJournal::ResolveIntent() {
  const bool stored = LineIsInFile(*intent_);
  return Write((stored ? "S " : "X ") + intent_->id, true);
}

IdJournal::Outcome IdJournal::StoreOnce(std::string_view id, std::string_view line,
                                        const std::string& fileName,
                                        const std::function<std::error_code()>& append) {
  std::lock_guard guard(mutex_);
  Outcome outcome;
  if (fd_ < 0) {
    outcome.error = ErrorOf(EBADF);
    return outcome;
  }
  // An id or a line that would break a record's shape is not written.
  const auto breaksRecord = [](std::string_view text, bool blanks) {
    for (const char c : text) {
      if (c == '\n' || c == '\r' || (!blanks && static_cast<unsigned char>(c) <= ' ')) return true;
    }
    return text.empty();
  };
  if (breaksRecord(id, false) || breaksRecord(line, true) || fileName.empty()) {
    outcome.error = ErrorOf(EINVAL);
    return outcome;
  }
  if ((outcome.error = Lock())) return outcome;
  [&] {
    if ((outcome.error = CatchUp())) return;
    if (intent_ && (outcome.error = ResolveIntent())) return;
    if (const auto it = stored_.find(std::string(id)); it != stored_.end()) {
      outcome.seen = it->second == line ? Seen::kSameLine : Seen::kOtherLine;
      return;
    }
    struct stat st {};
    const bool existed = fstatat(directory_, fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const long long sizeBefore = existed ? st.st_size : 0;
    const std::string size = std::to_string(sizeBefore);
    const std::string name = Hex(fileName);
    std::string intent;
    intent.reserve(id.size() + size.size() + name.size() + line.size() + 5);
    for (const std::string_view part :
         {std::string_view("W"), id, std::string_view(size), std::string_view(name), line}) {
      if (!intent.empty()) intent += ' ';
      intent.append(part);
    }
    if ((outcome.error = Write(intent, true))) return;
    const std::error_code appended = append();
    // A new file's name is synced with its folder: without it, a power cut could take a synced
    // line away with the name of the file that holds it. The line is in the file all the same,
    // so it counts as stored: sent again, it is answered as stored before.
    std::error_code named;
    if (!appended && !existed && fsync(directory_) != 0) named = ErrorOf(errno);
    std::string result = appended ? "X " : "S ";
    result.append(id);
    outcome.error = Write(result, false);
    if (appended) outcome.error = appended;
    if (named) outcome.error = named;
  }();
  Unlock();
  return outcome;
}

size_t IdJournal::Stored() {
  std::lock_guard guard(mutex_);
  return stored_.size();
}

}  // namespace temiros::server
