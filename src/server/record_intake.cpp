/*
 * Checks the posted chunks of games' records and turns what became of each into an HTTP answer.
 * CheckHeaders judges a post before its body is read, and Take then checks the body's lines and
 * hands the chunk to the journal. The journal decides whether the chunk is new, a repeat or out of
 * place, and calls back to append it only when it is new. An answer with status 0 means that a
 * check found nothing to refuse.
 */
#include "server/record_intake.h"

#include <charconv>

#include "platform/utf8.h"
#include "record/record_text.h"
#include "server/study_key.h"

namespace temiros::server {
namespace {

Answer Refused(int status, std::string text) {
  Answer a;
  a.status = status;
  a.text = std::move(text);
  return a;
}

// What is wrong with the lines of a chunk, or nothing. A record's line is UTF-8 text with no
// control code but its tabs and its LF, and parses; the game's header line stands first in the
// first chunk and nowhere else. The header's subject is put in subject.
std::string CheckLines(std::string_view body, bool first, std::string& subject) {
  if (body.empty() || body.back() != '\n')
    return "a chunk is whole record lines, each ending in LF";
  for (size_t i = 0; i < body.size();) {
    char32_t c = 0;
    const size_t n = Utf8SequenceAt(body, i, c);
    if (n == 0) return "a record is UTF-8 text";
    // A CR is refused here as well, so lines ending in CR LF do not pass.
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7f) {
      return "a record's line holds no control code";
    }
    i += n;
  }
  size_t number = 0;
  for (size_t start = 0; start < body.size(); ++number) {
    // The check for a final LF above means that find succeeds for each line.
    const size_t end = body.find('\n', start);
    const std::optional<RecordLine> line = ParseRecordLine(body.substr(start, end - start));
    start = end + 1;
    const std::string at = "line " + std::to_string(number + 1) + " of the chunk";
    if (!line) return at + " is no record line";
    const bool header = line->kind == "game";
    // Two faults meet here: a first chunk that does not open with a game line, and a game line
    // anywhere else, be it a later line or a later chunk.
    if (header != (first && number == 0)) {
      return first && number == 0 ? "a game's record begins with its game line"
                                  : at + " is a game line, which only begins a record";
    }
    if (header) {
      if (line->Field("format") != kRecordFormat) return "the game line names no TR5REC record";
      subject = std::string(line->Field("subject").value_or(""));
      if (subject.empty()) return "the game line names no subject";
    }
  }
  return {};
}

}  // namespace

std::optional<long long> RecordOffsetOf(std::string_view header) {
  long long offset = 0;
  const auto [end, error] = std::from_chars(header.data(), header.data() + header.size(), offset);
  // The number must fill the whole header: "12x" stops at the x, and a number too large for long
  // long sets error; both give nullopt.
  if (header.empty() || error != std::errc() || end != header.data() + header.size() ||
      offset < 0) {
    return std::nullopt;
  }
  return offset;
}

RecordIntake::RecordIntake(std::string studyKey, RecordJournal& journal)
    : studyKey_(std::move(studyKey)), rate_(kRecordChunksPerMinute), journal_(journal) {}

Answer RecordIntake::CheckLength(const ResultPost& post) {
  if (post.chunked || !post.length) return Refused(411, "a record's chunk needs a Content-Length");
  if (*post.length > kLargestRecordChunk) {
    return Refused(
        413, "a record's chunk has at most " + std::to_string(kLargestRecordChunk) + " bytes");
  }
  return {};
}

Answer RecordIntake::CheckHeaders(const ResultPost& post, std::optional<long long> offset,
                                  RateLimit::Clock::time_point now) {
  // The length comes before the allowance, so a post refused for its length uses up none of it.
  // The allowance comes before the key, so posts with a wrong key do use it up.
  if (Answer a = CheckLength(post); a.status != 0) return a;
  if (!rate_.Take(post.address, now)) {
    Answer a = Refused(429, "too many chunks from this address; send them again later");
    // At 240 chunks a minute a bucket regains four a second, so a short wait is enough.
    a.retryAfter = 1;
    return a;
  }
  if (!post.studyKey || !IsStudyKey(studyKey_, *post.studyKey)) {
    return Refused(403, "the study key is wrong or missing");
  }
  if (!IsPlainUtf8Text(post.contentType)) {
    return Refused(415, "a record is sent as text/plain; charset=utf-8");
  }
  if (!IsGameId(post.gameId)) {
    return Refused(400,
                   "the Idempotency-Key must name the game: 1 to 128 letters, digits, - _ . :");
  }
  if (!offset) return Refused(400, "X-Record-Offset must give the chunk's offset in bytes");
  return {};
}

Answer RecordIntake::Take(const ResultPost& post, long long offset, std::string_view body) {
  std::string subject;
  // Offset 0 marks the first chunk, the one that must carry the header; for later chunks subject
  // stays empty, and so does fileName below, which leaves the journal to supply the file it noted
  // for the game.
  if (const std::string wrong = CheckLines(body, offset == 0, subject); !wrong.empty()) {
    return Refused(400, wrong);
  }
  // The file by the results' rule, with "rec": never a path the client gives.
  const std::string fileName = subject.empty() ? std::string() : SubjectFileName(subject) + "rec";
  std::error_code appendError;
  const RecordJournal::Outcome outcome =
      journal_.StoreChunk(post.gameId, offset, body, fileName, [&](const std::string& name) {
        // appendError keeps the store's own error apart, so that the failure text below can tell a
        // fault of the record's file from one of the journal.
        if (const std::error_code e = store_.Open(name)) return appendError = e;
        return appendError = store_.Append(body);
      });
  Answer a;
  a.fileName = outcome.fileName;
  // Set before the outcome is looked at, so refusals for a gap and failures carry the size too.
  a.recordSize = outcome.size;
  if (outcome.error) {
    a.status = 500;
    a.text = "the chunk could not be stored; send it again later";
    a.failure = (appendError ? "record file: " : "record journal: ") + outcome.error.message();
    return a;
  }
  switch (outcome.stored) {
    case RecordJournal::Stored::kNow:
      a.status = 201;
      a.text = "stored";
      break;
    case RecordJournal::Stored::kBefore:
      a.status = 200;
      a.text = "stored before";
      break;
    case RecordJournal::Stored::kGap:
      a.status = 409;
      a.text = "the server holds " + std::to_string(outcome.size) +
               " bytes of this game's record: send from there";
      break;
  }
  return a;
}

}  // namespace temiros::server
