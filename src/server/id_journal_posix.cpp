// The journal of stored ids on POSIX systems: the file, its lock and its records are a
// JournalFile (journal_parts.h); what is here is what the records mean.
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

}  // namespace

std::error_code IdJournal::Open() {
  if (const std::error_code e = file_.Open(kFileName)) return e;
  std::lock_guard guard(mutex_);
  if (const std::error_code e = file_.Lock()) return e;
  const std::error_code e = CatchUp();
  file_.Unlock();
  return e;
}

std::error_code IdJournal::CatchUp() {
  return file_.CatchUp([this](std::string_view record) { Apply(record); });
}

std::error_code IdJournal::Write(const std::string& record, bool sync) {
  return file_.Write(record, sync, [this](std::string_view record) { Apply(record); });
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

bool IdJournal::LineIsInFile(const Intent& intent) const {
  const int fd = openat(file_.Directory(), intent.fileName.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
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
  if (!file_.IsOpen()) {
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
  if ((outcome.error = file_.Lock())) return outcome;
  [&] {
    if ((outcome.error = CatchUp())) return;
    if (intent_ && (outcome.error = ResolveIntent())) return;
    if (const auto it = stored_.find(std::string(id)); it != stored_.end()) {
      outcome.seen = it->second == line ? Seen::kSameLine : Seen::kOtherLine;
      return;
    }
    struct stat st {};
    const bool existed =
        fstatat(file_.Directory(), fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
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
    if (!appended && !existed && fsync(file_.Directory()) != 0) named = ErrorOf(errno);
    std::string result = appended ? "X " : "S ";
    result.append(id);
    outcome.error = Write(result, false);
    if (appended) outcome.error = appended;
    if (named) outcome.error = named;
  }();
  file_.Unlock();
  return outcome;
}

size_t IdJournal::Stored() {
  std::lock_guard guard(mutex_);
  return stored_.size();
}

}  // namespace temiros::server
