// The posts of result lines: what is checked before a body is read, what is checked of the line,
// and the line stored once in its subject's results file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/results_store.h"
#include "server/id_journal.h"
#include "server/rate_limit.h"

namespace temiros::server {

// The largest body a post may have: a result line of the longest game is a few hundred bytes.
inline constexpr size_t kLargestBody = 8 * 1024;

// A post of a result line, as the HTTP layer hands it over.
struct ResultPost {
  std::string address;                       // whose allowance of posts it takes
  std::optional<unsigned long long> length;  // Content-Length, when the post gives one
  bool chunked = false;                      // sent in chunks of unknown total length
  std::string contentType;
  std::optional<std::string> studyKey;  // X-Study-Key
  std::string gameId;                   // Idempotency-Key
};

struct Answer {
  int status = 0;             // the HTTP status; 0 after the header checks: read the body
  std::string text;           // what the answer says, in one line
  std::string fileName;       // the subject's results file, when the line named one
  std::string failure;        // for the log: why a line could not be stored
  int retryAfter = 0;         // for 429: seconds until the next post is allowed
  long long recordSize = -1;  // for a record's chunk: the bytes of the game's record stored
};

// The name of the subject's results file, by the rule of the stations: the subject with ".tr5";
// a "/" in it becomes "_", so that every subject's file is one in the folder.
std::string SubjectFileName(std::string_view subject);

// Whether an id can name a game: 1 to 128 letters, digits and "-", "_", ".", ":" (a UUID, as a
// browser makes them, is one).
bool IsGameId(std::string_view id);

// Whether a body's Content-Type is UTF-8 text: "text/plain", with no charset or with UTF-8's.
bool IsPlainUtf8Text(std::string_view contentType);

class ResultsIntake {
 public:
  // Stores into the current directory, with the journal opened there.
  ResultsIntake(std::string studyKey, int postsPerMinute, IdJournal& journal);

  // Whether a post's body may be sent at all: it has a length (411) of at most kLargestBody
  // (413).
  static Answer CheckLength(const ResultPost& post);

  // The checks a post must pass before its body is read: its length (411, 413), its address's
  // allowance (429), the study key (403), the type of its body (415) and the game's id (400).
  Answer CheckHeaders(const ResultPost& post, RateLimit::Clock::time_point now);

  // The body of a post that passed CheckHeaders: one result line with its CR LF, which must
  // pass the checks of temiros-results (400). Stored (201), stored before (200), stored before
  // with another line under the same id (409), or not stored for a fault of the folder (500).
  Answer Take(const ResultPost& post, std::string_view body);

 private:
  const std::string studyKey_;
  const int postsPerMinute_;
  RateLimit rate_;
  IdJournal& journal_;
  // Used only inside the journal's StoreOnce, one store at a time.
  ResultsStore store_;
};

}  // namespace temiros::server
