// The ids of the games whose lines are stored, kept in a journal file in the results folder, so
// that a post sent again (by a subject's browser that got no answer, after a crash of the
// server, or to another server on the same folder) never stores a game twice.
//
// Each store is one step under an exclusive fcntl lock of the journal, which several servers on
// one folder (on a network file system too) share:
//   1. the records other servers added since the last step are read;
//   2. an intent record (the id, the line, its file and that file's size) is written and
//      synced;
//   3. the line is appended to its results file (which syncs it);
//   4. a record says whether the line was stored.
// A crash between 2 and 4 leaves an intent record without its outcome, always the journal's
// last: whoever takes the lock next looks for the line in its file after the size it had, and
// records what it finds, so a post sent again after the crash is known as stored exactly when
// the line is in the file. The outcome record needs no sync of its own: the next intent's sync
// carries it to the disk, and until then the look into the file stands in for it.
//
// Records are lines of text: "W <id> <size> <hex file name> <line>", "S <id>" (stored),
// "X <id>" (not stored). A torn record (a crash in the middle of its write) is ended with a
// line end before the next record, and skipped by every reader.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "server/journal_parts.h"

namespace temiros::server {

class IdJournal {
 public:
  // The journal's name in the results folder: it ends in no ".tr5", so temiros-results,
  // reading the folder, passes it by.
  static constexpr const char* kFileName = "temiros-server.journal";

  IdJournal() = default;
  IdJournal(const IdJournal&) = delete;
  IdJournal& operator=(const IdJournal&) = delete;

  // Opens (creating it when there is none) the journal in the current directory and reads it.
  std::error_code Open();

  enum class Seen {
    kNew,        // not stored before: stored now, if the append succeeded
    kSameLine,   // stored before, with this line: nothing done
    kOtherLine,  // stored before, with another line: nothing done
  };
  struct Outcome {
    Seen seen = Seen::kNew;
    std::error_code error;  // of the journal, or of append for a new id
  };

  // Stores line (without its line end) under id once: append(), which writes the line with its
  // line end into fileName in the current directory, runs only for an id not stored before.
  // The id holds no blank and no control character; the line holds no line end.
  Outcome StoreOnce(std::string_view id, std::string_view line, const std::string& fileName,
                    const std::function<std::error_code()>& append);

  // How many games the journal knows as stored.
  size_t Stored();

 private:
  struct Intent {
    std::string id;
    std::string fileName;
    std::string line;
    long long sizeBefore = 0;
  };

  std::error_code CatchUp();
  void Apply(std::string_view record);
  std::error_code Write(const std::string& record, bool sync);
  std::error_code ResolveIntent();
  bool LineIsInFile(const Intent& intent) const;

  std::mutex mutex_;  // fcntl locks are the process's: threads take turns here first
  JournalFile file_;
  std::unordered_map<std::string, std::string> stored_;  // id -> line
  std::optional<Intent> intent_;                         // the last intent without its outcome
};

}  // namespace temiros::server
