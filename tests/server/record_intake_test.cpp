// Chunks of web games' records without a network: the checks before the body and of the lines,
// each chunk stored once and in order in its subject's record file, a gap refused with what the
// server has, and all of it known again after a restart.
#include "server/record_intake.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "record/record_text.h"
#include "support/in_temp_dir.h"

namespace temiros::server {
namespace {

// Runs posts built by hand through a RecordIntake and its RecordJournal in a temporary folder,
// then looks at the answers and at the files left there. A post goes through CheckHeaders first,
// and only a status of 0 lets its body go on to Take. kFirst, kSecond and kThird are consecutive
// pieces of one game's record, so a chunk's offset is the summed size of those before it. What
// outlasts a restart has to come from the folder, since Start builds both objects anew.
constexpr const char* kKey = "study-7f3a";

// The formatted line must bring its own line end, since the tests put further lines straight
// behind it. An empty subject is let through here, as one of the refusal cases needs such a
// header.
std::string Header(const std::string& subject) {
  return FormatRecordLine({12,
                           "game",
                           {{"format", "TR5REC"},
                            {"version", "1"},
                            {"station", "web"},
                            {"subject", subject},
                            {"minutes", "2"},
                            {"seed", "4410012"}}});
}
const std::string kFirst = Header("S07") + "12\tpeek\tv=0000\tn=40\n13\tpiece\tpiece=1\n";
const std::string kSecond = "900\tdrop\tcolumn=3\trow=0\n";
const std::string kThird = "61000\tminute\tminute=1\tweight=3\tdrops=1\tpoints=0\n";

// A post that passes the header checks; tests then spoil one field at a time. The length is taken
// from the body, so a test that changes the length changes only what the header claims.
ResultPost GoodPost(const std::string& body, const std::string& id) {
  ResultPost p;
  p.address = "192.0.2.1";
  p.length = body.size();
  p.contentType = "text/plain; charset=utf-8";
  p.studyKey = kKey;
  p.gameId = id;
  return p;
}

class RecordIntakeTest : public InTempDir {
 protected:
  RecordIntakeTest() { Start(); }

  // The server started (again) on the folder.
  void Start() {
    // The intake was built on the old journal, so it goes first. The old journal is then destroyed
    // by the assignment below, before Open is called on the new one.
    intake_.reset();
    journal_ = std::make_unique<RecordJournal>();
    EXPECT_FALSE(journal_->Open());
    intake_ = std::make_unique<RecordIntake>(kKey, *journal_);
  }

  // Takes a chunk the way the server would: a refusal by the headers is returned as it is and the
  // body is never looked at. Each call also uses up some of the address's allowance for the
  // minute, which a long loop of posts would exhaust.
  Answer Post(const std::string& body, long long offset, const std::string& id = "game-1") {
    const ResultPost post = GoodPost(body, id);
    const Answer checked = intake_->CheckHeaders(post, offset, RateLimit::Clock::now());
    if (checked.status != 0) return checked;
    return intake_->Take(post, offset, body);
  }

  // Declared before the intake so that it is destroyed after it.
  std::unique_ptr<RecordJournal> journal_;
  std::unique_ptr<RecordIntake> intake_;
};

TEST_F(RecordIntakeTest, RefusesChunksByTheirHeadersBeforeTheBody) {
  const struct {
    const char* name;
    // The offset is handed over beside the post because it is not a field of ResultPost. The
    // lambdas capture nothing, which is what lets them convert to plain function pointers.
    void (*change)(ResultPost&, std::optional<long long>&);
    int status;  // 0: the body may be read
  } kCases[] = {
      {"Sound", [](ResultPost&, std::optional<long long>&) {}, 0},
      {"NoLength", [](ResultPost& p, std::optional<long long>&) { p.length.reset(); }, 411},
      {"Chunked", [](ResultPost& p, std::optional<long long>&) { p.chunked = true; }, 411},
      {"Largest", [](ResultPost& p, std::optional<long long>&) { p.length = kLargestRecordChunk; },
       0},
      {"TooBig",
       [](ResultPost& p, std::optional<long long>&) { p.length = kLargestRecordChunk + 1; }, 413},
      {"NoKey", [](ResultPost& p, std::optional<long long>&) { p.studyKey.reset(); }, 403},
      {"WrongKey", [](ResultPost& p, std::optional<long long>&) { p.studyKey = "study-7f3b"; },
       403},
      {"Form",
       [](ResultPost& p, std::optional<long long>&) {
         // The type a plain HTML form posts with.
         p.contentType = "application/x-www-form-urlencoded";
       },
       415},
      {"NoId", [](ResultPost& p, std::optional<long long>&) { p.gameId = ""; }, 400},
      {"IdWithABlank", [](ResultPost& p, std::optional<long long>&) { p.gameId = "game 1"; }, 400},
      {"NoOffset", [](ResultPost&, std::optional<long long>& o) { o.reset(); }, 400},
  };
  // Each case starts from a fresh sound post, but they share one intake and one address, so the
  // whole table has to fit in one minute's allowance.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ResultPost post = GoodPost(kFirst, "game-1");
    std::optional<long long> offset = 0;
    c.change(post, offset);
    EXPECT_EQ(intake_->CheckHeaders(post, offset, RateLimit::Clock::now()).status, c.status);
  }
  EXPECT_FALSE(std::filesystem::exists("S07.tr5rec"));
}

// A minute's allowance of chunks for each address, whatever becomes of them.
TEST_F(RecordIntakeTest, EachAddressHasAMinutesAllowanceOfChunks) {
  // One fixed instant for the whole loop, so that no allowance comes back while it is being used
  // up.
  const auto now = RateLimit::Clock::now();
  ResultPost post = GoodPost(kFirst, "game-1");
  for (int i = 0; i < kRecordChunksPerMinute; ++i) {
    ASSERT_EQ(intake_->CheckHeaders(post, 0, now).status, 0) << i;
  }
  const Answer refused = intake_->CheckHeaders(post, 0, now);
  EXPECT_EQ(refused.status, 429);
  EXPECT_GT(refused.retryAfter, 0);
  post.address = "192.0.2.2";
  EXPECT_EQ(intake_->CheckHeaders(post, 0, now).status, 0);
  post.address = "192.0.2.1";
  // With an even refill, one second gives back a whole chunk only if the allowance is at least 60
  // a minute; a smaller constant would fail here.
  EXPECT_EQ(intake_->CheckHeaders(post, 0, now + std::chrono::seconds(1)).status, 0)
      << "the allowance fills again as the minute goes";
}

TEST_F(RecordIntakeTest, ReadsTheOffsetAsADecimalNumberOfBytes) {
  EXPECT_EQ(RecordOffsetOf("0"), 0);
  EXPECT_EQ(RecordOffsetOf("4096"), 4096);
  // Signs, exponents, hexadecimal and blanks on either side are refused rather than partly read.
  // The last value has twenty digits and does not fit in 64 bits, so it must give nothing instead
  // of a wrapped number.
  for (const char* bad : {"", "-1", "1e3", "0x10", " 5", "5 ", "99999999999999999999"}) {
    EXPECT_EQ(RecordOffsetOf(bad), std::nullopt) << bad;
  }
}

// A game's chunks in the order a page may send them, lost answers and a restart among them: the
// file holds each byte once, in order.
TEST_F(RecordIntakeTest, StoresEachChunkOnceAndInOrder) {
  const long long first = static_cast<long long>(kFirst.size());
  const long long second = first + static_cast<long long>(kSecond.size());
  const struct {
    const char* name;
    std::string body;
    long long offset;
    int status;
    long long size;  // what the server holds of the game after it
    bool restartBefore = false;
  } kSteps[] = {
      {"a chunk before the first leaves a gap", kSecond, first, 409, 0},
      {"the first chunk", kFirst, 0, 201, first},
      {"the first again (its answer was lost)", kFirst, 0, 200, first},
      {"the third before the second", kThird, second, 409, first},
      {"the next chunk", kSecond, first, 201, second},
      {"after a restart, the next again", kSecond, first, 200, second, true},
      {"and the one after", kThird, second, 201, second + static_cast<long long>(kThird.size())},
  };
  // The steps build on each other and their order matters: a 409 leaves the size as it was, so
  // kThird at offset second is refused while the server holds only first bytes, and is taken once
  // kSecond is in.
  for (const auto& s : kSteps) {
    SCOPED_TRACE(s.name);
    if (s.restartBefore) Start();
    const Answer a = Post(s.body, s.offset);
    EXPECT_EQ(a.status, s.status) << a.text;
    EXPECT_EQ(a.recordSize, s.size);
    if (s.status != 409) {
      EXPECT_EQ(a.fileName, "S07.tr5rec");
    }
  }
  EXPECT_EQ(Contents("S07.tr5rec"), kFirst + kSecond + kThird);
  EXPECT_FALSE(std::filesystem::exists("S07.tr5")) << "a record is never a results line";
  Start();
  EXPECT_EQ(journal_->Games(), 1u);
}

// The header sent at offset 400 must get 400 and not the 409 of a gap, though the server holds
// nothing of the game: the lines are judged before the offset is compared.
TEST_F(RecordIntakeTest, RefusesWhatIsNoRecordOfAGame) {
  const struct {
    const char* name;
    std::string body;
    long long offset;
  } kCases[] = {
      {"no header", kSecond, 0},
      {"cut in a line", kFirst.substr(0, kFirst.size() - 3), 0},
      {"no record lines", "0,S07_|_3->3; 41+02; 236= 221+ 15_|\r\n", 0},
      {"CR LF", Header("S07") + "900\tdrop\tcolumn=3\r\n", 0},
      {"a control code", Header("S07") + "900\tdrop\tcolumn=\x01\n", 0},
      {"not UTF-8", Header("S\xff") + kSecond, 0},
      {"a second header", kFirst + Header("S08"), 0},
      {"a header later", Header("S08"), 400},
      {"no subject", Header(""), 0},
      {"another format", FormatRecordLine({0, "game", {{"format", "TR4REC"}, {"subject", "S07"}}}),
       0},
      {"empty", "", 0},
  };
  // The cases can share one game id because none of them is stored.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Post(c.body, c.offset).status, 400);
  }
  // S08 is looked for too, since two of the cases carry a header with that subject.
  EXPECT_FALSE(std::filesystem::exists("S07.tr5rec"));
  EXPECT_FALSE(std::filesystem::exists("S08.tr5rec"));
}

// The file is the subject's by the results' rule, whatever the subject holds: never a path.
TEST_F(RecordIntakeTest, TheSubjectNamesAFileInTheFolderOnly) {
  const struct {
    const char* subject;
    const char* file;
  } kCases[] = {
      {"../x", ".._x.tr5rec"}, {"/etc/passwd", "_etc_passwd.tr5rec"}, {"Юля", "Юля.tr5rec"}};
  int game = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.subject);
    const std::string chunk = Header(c.subject) + kSecond;
    // Each subject needs an id of its own; under a shared one, the second chunk at offset 0 would
    // meet a game that already has bytes.
    const Answer a = Post(chunk, 0, "game-" + std::to_string(++game));
    EXPECT_EQ(a.status, 201) << a.text;
    EXPECT_EQ(a.fileName, c.file);
    // Only the file's name is altered, "../x" becoming ".._x"; the header inside keeps the subject
    // as it was sent.
    EXPECT_EQ(Contents(c.file), chunk);
  }
  EXPECT_FALSE(std::filesystem::exists("../x.tr5rec"));
}

// A server that died between its intent and the append's outcome, with the chunk in the file or
// not yet: after the restart the chunk sent again is known by what the file holds, and the file
// holds it once.
TEST_F(RecordIntakeTest, AStoreCutOffByACrashIsKnownByWhatTheFileHolds) {
  // Thrown out of the append to leave StoreChunk halfway. Being a type of its own, it cannot be
  // mistaken for another exception.
  struct Died {};
  for (const bool appended : {true, false}) {
    SCOPED_TRACE(appended ? "the chunk was in the file" : "the chunk was not");
    // Both rounds run in one folder, so each has its own game and subject file.
    const std::string id = appended ? "game-1" : "game-2";
    const std::string file = appended ? "S07.tr5rec" : "S08.tr5rec";
    const std::string first = Header(appended ? "S07" : "S08");
    ASSERT_EQ(Post(first, 0, id).status, 201);
    const long long offset = static_cast<long long>(first.size());
    // Goes to the journal directly, because the append that has to be cut off is a callback of
    // StoreChunk.
    EXPECT_THROW(journal_->StoreChunk(id, offset, kSecond, "",
                                      [&](const std::string& name) -> std::error_code {
                                        if (appended) {
                                          // The stream is a temporary, closed at the end of this
                                          // statement, so the bytes are in the file before the
                                          // throw.
                                          std::ofstream(name, std::ios::app | std::ios::binary)
                                              << kSecond;
                                        }
                                        throw Died{};
                                      }),
                 Died);
    Start();
    const Answer a = Post(kSecond, offset, id);
    // 200 if the chunk was found in the file, 201 if it had to be appended now; the size and the
    // contents come out the same.
    EXPECT_EQ(a.status, appended ? 200 : 201) << a.text;
    EXPECT_EQ(a.recordSize, offset + static_cast<long long>(kSecond.size()));
    EXPECT_EQ(Contents(file), first + kSecond);
  }
}

}  // namespace
}  // namespace temiros::server
