// What the server has stored of each web game's record: the file the record goes to and how many
// of its bytes are in it, kept in a journal file in the results folder beside the id journal, so
// that a chunk sent again (by a browser that got no answer, or after a restart of the server) is
// stored once and a chunk that would leave a gap is refused with what the server has.
//
// Each store is one step under an exclusive fcntl lock of the journal, which several servers on
// one folder share, as the id journal's (id_journal.h):
//   1. the records other servers added since the last step are read;
//   2. an intent record (the game's id, the chunk's offset, length and hash, the file's name and
//      its size) is written and synced;
//   3. the chunk is appended to the record's file (which syncs it);
//   4. a record says whether it was stored.
// A crash between 2 and 4 leaves an intent without its outcome, always the journal's last:
// whoever takes the lock next looks whether the file holds the chunk's bytes where it ended, and
// records what it finds.
//
// Records are lines of text: "W <id> <offset> <length> <hash> <size> <hex file name>",
// "S <id>" (stored), "X <id>" (not stored). A torn record is ended with a line end before the
// next one, and skipped by every reader.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "server/journal_parts.h"

namespace temiros::server {

class RecordJournal {
 public:
  // Its name in the results folder: no ".tr5" or ".tr5rec", so temiros-results passes it by.
  static constexpr const char* kFileName = "temiros-server.records";

  RecordJournal() = default;
  RecordJournal(const RecordJournal&) = delete;
  RecordJournal& operator=(const RecordJournal&) = delete;

  // Opens (creating it when there is none) the journal in the current directory and reads it.
  std::error_code Open();

  enum class Stored {
    kNow,     // appended now, if the append succeeded
    kBefore,  // every byte of it was stored before: nothing done
    kGap,     // it does not begin where the stored bytes end: nothing done
  };
  struct Outcome {
    Stored stored = Stored::kNow;
    long long size = 0;     // the bytes of the game's record stored, after this chunk
    std::string fileName;   // the record's file
    std::error_code error;  // of the journal, or of append
  };

  // Stores chunk as the bytes from offset on of the record of game id, once. The first chunk
  // (offset 0) of a game not seen before names the file the game's record goes to; later
  // chunks (fileName empty) go to that file. append(name) writes the chunk at the end of that
  // file in the current directory. The id holds no blank and no control character.
  Outcome StoreChunk(std::string_view id, long long offset, std::string_view chunk,
                     const std::string& fileName,
                     const std::function<std::error_code(const std::string&)>& append);

  // How many games' records the journal knows.
  size_t Games();

 private:
  struct Game {
    std::string fileName;
    long long size = 0;
  };
  struct Intent {
    std::string id;
    std::string fileName;
    long long offset = 0;
    long long length = 0;
    uint64_t hash = 0;
    long long sizeBefore = 0;  // of the file
  };

  std::error_code CatchUp();
  void Apply(std::string_view record);
  std::error_code Write(const std::string& record, bool sync);
  std::error_code ResolveIntent();
  bool ChunkIsInFile(const Intent& intent) const;

  std::mutex mutex_;  // fcntl locks are the process's: threads take turns here first
  JournalFile file_;
  std::unordered_map<std::string, Game> games_;
  std::optional<Intent> intent_;  // the last intent without its outcome
};

}  // namespace temiros::server
