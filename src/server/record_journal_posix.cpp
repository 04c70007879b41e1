// The record journal on POSIX systems: the file, its lock and its records are a JournalFile
// (journal_parts.h); what is here is what the records mean.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <vector>

#include "server/journal_parts.h"
#include "server/record_journal.h"

namespace temiros::server {
namespace {

// FNV-1a: enough to tell whether the bytes at the end of a file are the chunk of an intent.
uint64_t HashOf(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended, which would change the hash
    // where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

template <typename Number>
bool NumberOf(std::string_view text, Number& value, int base = 10) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be the number: "12x" and an empty word both fail.
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

std::error_code RecordJournal::Open() {
  if (const std::error_code e = file_.Open(kFileName)) return e;
  std::lock_guard guard(mutex_);
  if (const std::error_code e = file_.Lock()) return e;
  // Replays the journal from its start. An intent left open stays in intent_ until the next
  // StoreChunk settles it.
  const std::error_code e = CatchUp();
  file_.Unlock();
  return e;
}

std::error_code RecordJournal::CatchUp() {
  return file_.CatchUp([this](std::string_view record) { Apply(record); });
}

std::error_code RecordJournal::Write(const std::string& record, bool sync) {
  return file_.Write(record, sync, [this](std::string_view record) { Apply(record); });
}

// The one place where games_ and intent_ change, for this server's records as for others'. A
// record that does not parse is passed over. "W" only notes an intent; the "S" with the same id
// makes it count: offset 1000 and length 400 give the game a size of 1400. "X" drops the intent
// and leaves the game as it was.
void RecordJournal::Apply(std::string_view record) {
  size_t at = 0;
  const std::string_view kind = Word(record, at);
  const std::string_view id = Word(record, at);
  if (id.empty()) return;
  if (kind == "W") {
    Intent intent;
    intent.id = id;
    const bool numbers = NumberOf(Word(record, at), intent.offset) &&
                         NumberOf(Word(record, at), intent.length) &&
                         NumberOf(Word(record, at), intent.hash, 16) &&
                         NumberOf(Word(record, at), intent.sizeBefore);
    if (!numbers || intent.offset < 0 || intent.length <= 0 || intent.sizeBefore < 0) return;
    // Only a name in the folder: what the server writes.
    if (!FromHex(Word(record, at), intent.fileName) || intent.fileName.empty() ||
        intent.fileName.find('/') != std::string::npos || at != record.size()) {
      return;
    }
    intent_ = std::move(intent);
  } else if ((kind == "S" || kind == "X") && intent_ && intent_->id == id && at == record.size()) {
    if (kind == "S") {
      games_.insert_or_assign(std::move(intent_->id), Game{std::move(intent_->fileName),
                                                           intent_->offset + intent_->length});
    }
    intent_.reset();
  }
}

bool RecordJournal::ChunkIsInFile(const Intent& intent) const {
  // O_NONBLOCK keeps the open from waiting on a FIFO of that name while the journal is locked; the
  // check for a regular file then turns it down.
  const int fd = openat(file_.Directory(), intent.fileName.c_str(),
                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  std::string bytes;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
      st.st_size >= intent.sizeBefore + intent.length) {
    bytes.resize(static_cast<size_t>(intent.length));
    size_t got = 0;
    while (got < bytes.size()) {
      // Reads from the file's size before the append, not from the chunk's offset in the game, as
      // the two can differ: a first chunk of 300 bytes added to a file of 5000 lies at 5000 to
      // 5299.
      const ssize_t n = ReadAt(fd, bytes.data() + got, bytes.size() - got,
                               static_cast<off_t>(intent.sizeBefore + static_cast<long long>(got)));
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return static_cast<long long>(bytes.size()) == intent.length && HashOf(bytes) == intent.hash;
}

// Needs the journal's lock and an intent that CatchUp has left open; writing the outcome runs
// Apply, which clears intent_.
std::error_code RecordJournal::ResolveIntent() {
  const bool stored = ChunkIsInFile(*intent_);
  return Write((stored ? "S " : "X ") + intent_->id, true);
}

RecordJournal::Outcome RecordJournal::StoreChunk(
    std::string_view id, long long offset, std::string_view chunk, const std::string& fileName,
    const std::function<std::error_code(const std::string&)>& append) {
  std::lock_guard guard(mutex_);
  Outcome outcome;
  if (!file_.IsOpen()) {
    outcome.error = ErrorOf(EBADF);
    return outcome;
  }
  const bool idBreaksRecord = id.empty() || std::any_of(id.begin(), id.end(), [](char c) {
                                return static_cast<unsigned char>(c) <= ' ';
                              });
  if (idBreaksRecord || chunk.empty() || offset < 0 || fileName.find('/') != std::string::npos) {
    outcome.error = ErrorOf(EINVAL);
    return outcome;
  }
  if ((outcome.error = file_.Lock())) return outcome;
  // The steps run in a lambda so that each early return still reaches Unlock below.
  [&] {
    if ((outcome.error = CatchUp())) return;
    // Settled before the game is looked up, since an "S" written here moves the game's stored
    // size.
    if (intent_ && (outcome.error = ResolveIntent())) return;
    const auto known = games_.find(std::string(id));
    const long long stored = known != games_.end() ? known->second.size : 0;
    outcome.fileName = known != games_.end() ? known->second.fileName : fileName;
    outcome.size = stored;
    const long long end = offset + static_cast<long long>(chunk.size());
    if (known != games_.end() && end <= stored) {
      outcome.stored = Stored::kBefore;
      return;
    }
    // With 1000 bytes stored, a chunk at 600 of 400 bytes was stored before, and one at 1000 is
    // new. One at 1200 is a gap, and so is one at 800 of 400 bytes, which overlaps the end.
    if (offset != stored) {
      outcome.stored = Stored::kGap;
      return;
    }
    if (outcome.fileName.empty()) {
      outcome.error = ErrorOf(EINVAL);
      return;
    }
    struct stat st {};
    const bool existed =
        fstatat(file_.Directory(), outcome.fileName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(HashOf(chunk)));
    const std::string intent =
        "W " + std::string(id) + " " + std::to_string(offset) + " " + std::to_string(chunk.size()) +
        " " + hash + " " + std::to_string(existed ? st.st_size : 0) + " " + Hex(outcome.fileName);
    // The intent must be on disk before the file is touched; otherwise a crash could leave bytes
    // in the file that no record accounts for.
    if ((outcome.error = Write(intent, true))) return;
    const std::error_code appended = append(outcome.fileName);
    // A new file's name is synced with its folder, as for a results file (id_journal_posix.cpp).
    std::error_code named;
    if (!appended && !existed && fsync(file_.Directory()) != 0) named = ErrorOf(errno);
    // Not synced: if a crash loses this record, the synced intent is open again and the file's
    // bytes settle it.
    outcome.error = Write((appended ? "X " : "S ") + std::string(id), false);
    if (appended) outcome.error = appended;
    if (named) outcome.error = named;
    if (!appended) outcome.size = end;
  }();
  file_.Unlock();
  return outcome;
}

size_t RecordJournal::Games() {
  // Only the mutex is taken, so the count covers what this server has read so far.
  std::lock_guard guard(mutex_);
  return games_.size();
}

}  // namespace temiros::server
