/*
 * Judges a posted result line in two stages and turns each outcome into an Answer. CheckHeaders
 * looks at the head alone and takes from the address's allowance; a status of 0 from it means the
 * body may be read. Take then checks and parses that body and has the journal store it under the
 * game's id. The append to the subject's file happens inside the callback given to the journal.
 */
#include "server/results_intake.h"

#include <cctype>

#include "record/result_line.h"
#include "server/study_key.h"

namespace temiros::server {
namespace {

constexpr std::string_view kExtension = ".tr5";
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kLongestGameId = 128;

Answer Refused(int status, std::string text) {
  Answer a;
  a.status = status;
  a.text = std::move(text);
  return a;
}

// The reason is sent back as one line of plain text: a control character of the posted line,
// quoted in it, is shown as "?".
std::string OneLine(std::string text) {
  for (char& c : text) {
    // Without the cast, bytes of UTF-8 letters would be negative where char is signed, count as
    // below 0x20 and turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

std::string Lowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string SubjectFileName(std::string_view subject) {
  std::string name(subject);
  for (char& c : name) {
    if (c == '/' || c == '\0') c = '_';
  }
  // The ending also keeps a subject such as ".." an ordinary file name, "...tr5".
  name += kExtension;
  return name;
}

bool IsPlainUtf8Text(std::string_view contentType) {
  std::string type = Lowercase(contentType);
  // With blanks gone and case folded, "Text/Plain; Charset=UTF-8" becomes
  // "text/plain;charset=utf-8" and matches; any further parameter makes the comparison fail.
  std::erase(type, ' ');
  std::erase(type, '\t');
  return type == "text/plain" || type == "text/plain;charset=utf-8" ||
         type == "text/plain;charset=\"utf-8\"";
}

bool IsGameId(std::string_view id) {
  if (id.empty() || id.size() > kLongestGameId) return false;
  for (const char c : id) {
    const bool allowed =
        std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == ':';
    if (!allowed) return false;
  }
  return true;
}

// The journal is held by reference and must outlive this object.
ResultsIntake::ResultsIntake(std::string studyKey, int postsPerMinute, IdJournal& journal)
    : studyKey_(std::move(studyKey)),
      postsPerMinute_(postsPerMinute),
      rate_(postsPerMinute),
      journal_(journal) {}

Answer ResultsIntake::CheckLength(const ResultPost& post) {
  if (post.chunked || !post.length) return Refused(411, "a result post needs a Content-Length");
  if (*post.length > kLargestBody) {
    return Refused(413, "a result line has at most " + std::to_string(kLargestBody) + " bytes");
  }
  return {};
}

Answer ResultsIntake::CheckHeaders(const ResultPost& post, RateLimit::Clock::time_point now) {
  // The length first: a body that is not read must not be waited for, whoever sends it.
  if (Answer a = CheckLength(post); a.status != 0) return a;
  // Every post takes from the allowance, so that guessing the key is as slow as posting.
  if (!rate_.Take(post.address, now)) {
    Answer a = Refused(429, "too many posts from this address; send the line again later");
    // Seconds per post, rounded up: 60 a minute gives 1, 7 a minute gives 66 / 7 = 9.
    // postsPerMinute_ must be at least 1, as it divides.
    a.retryAfter = (60 + postsPerMinute_ - 1) / postsPerMinute_;
    return a;
  }
  if (!post.studyKey || !IsStudyKey(studyKey_, *post.studyKey)) {
    return Refused(403, "the study key is wrong or missing");
  }
  if (!IsPlainUtf8Text(post.contentType)) {
    return Refused(415, "a result line is sent as text/plain; charset=utf-8");
  }
  if (!IsGameId(post.gameId)) {
    return Refused(400,
                   "the Idempotency-Key must name the game: 1 to 128 letters, digits, - _ . :");
  }
  return {};
}

Answer ResultsIntake::Take(const ResultPost& post, std::string_view body) {
  // The size is compared first, since the unsigned subtraction would wrap for a body of 0 or 1
  // bytes.
  if (body.size() < kLineEnd.size() || body.substr(body.size() - kLineEnd.size()) != kLineEnd) {
    return Refused(400, "the line does not end in CR LF");
  }
  const std::string_view line = body.substr(0, body.size() - kLineEnd.size());
  if (line.find_first_of("\r\n") != std::string_view::npos) {
    return Refused(400, "the body holds more than one line");
  }
  const record::LineResult parsed = record::ParseResultLine(line);
  if (!parsed.record) return Refused(400, OneLine(parsed.error));
  if (parsed.subjectEncoding != record::SubjectEncoding::kUtf8) {
    return Refused(400, "the subject is not written in UTF-8 as the game writes it");
  }

  Answer a;
  a.fileName = SubjectFileName(parsed.record->subject);
  std::error_code appendError;
  // The journal gets the line without its CR LF, the results file the body with it. An error from
  // the callback is also kept in appendError, which tells a results file's fault from the
  // journal's own below.
  const IdJournal::Outcome outcome = journal_.StoreOnce(post.gameId, line, a.fileName, [&] {
    if (const std::error_code e = store_.Open(a.fileName)) return appendError = e;
    return appendError = store_.Append(body);
  });
  if (outcome.error) {
    a.status = 500;
    a.text = "the line could not be stored; send it again later";
    a.failure = (appendError ? "results file: " : "journal: ") + outcome.error.message();
    return a;
  }
  switch (outcome.seen) {
    case IdJournal::Seen::kNew:
      a.status = 201;
      a.text = "stored";
      break;
    // A client that lost the first answer can send the same line again and gets a success.
    case IdJournal::Seen::kSameLine:
      a.status = 200;
      a.text = "stored before";
      break;
    case IdJournal::Seen::kOtherLine:
      a.status = 409;
      a.text = "this game's id was stored before with another line";
      break;
  }
  return a;
}

}  // namespace temiros::server
