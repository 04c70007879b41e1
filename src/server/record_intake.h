// The posts of web games' records (POST /records): what is checked before a body is read, what
// is checked of the chunk, and the chunk stored once, in order, in its subject's record file.
//
// The page sends a game's record as it comes, in chunks of whole record lines, each with the
// game's id (Idempotency-Key) and the offset of its first byte in the game's record
// (X-Record-Offset). Every answer that knows the game says in X-Record-Size how many bytes of
// its record the server holds, so a page that lost an answer knows where to go on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/results_store.h"
#include "server/rate_limit.h"
#include "server/record_journal.h"
#include "server/results_intake.h"

namespace temiros::server {

// The largest chunk of a record: the page sends what a game appends at a drop or a minute's
// record (a few kilobytes), more at once only after the server could not be reached.
inline constexpr size_t kLargestRecordChunk = 128 * 1024;

// Chunks each address may send a minute: one comes at every drop, a few a second at most, and
// the page sends the chunks it kept one after another when the server is back.
inline constexpr int kRecordChunksPerMinute = 240;

// The offset of a chunk as its header gives it; nullopt for anything but a decimal number.
std::optional<long long> RecordOffsetOf(std::string_view header);

class RecordIntake {
 public:
  // Stores into the current directory, with the journal opened there.
  RecordIntake(std::string studyKey, RecordJournal& journal);

  // Whether a chunk's body may be sent at all: it has a length (411) of at most
  // kLargestRecordChunk (413).
  static Answer CheckLength(const ResultPost& post);

  // The checks before the body is read: its length (411, 413), the address's allowance of
  // chunks (429), the study key (403), the type of the body (415), the game's id and the
  // chunk's offset (400).
  Answer CheckHeaders(const ResultPost& post, std::optional<long long> offset,
                      RateLimit::Clock::time_point now);

  // The body of a chunk that passed CheckHeaders: whole record lines (400), the first chunk
  // beginning with the game's header line, which names the subject. Stored (201), stored
  // before (200), not where the stored bytes end (409), or not stored for a fault of the
  // folder (500).
  Answer Take(const ResultPost& post, long long offset, std::string_view body);

 private:
  const std::string studyKey_;
  RateLimit rate_;
  RecordJournal& journal_;
  // Used only inside the journal's StoreChunk, one store at a time.
  ResultsStore store_;
};

}  // namespace temiros::server
