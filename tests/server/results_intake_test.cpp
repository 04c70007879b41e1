// Result posts without a network: the checks before the body, the checks of the line, and where
// the line is stored.
#include "server/results_intake.h"

#include <sys/stat.h>
#include <unistd.h>

#include "experiment/results_file.h"
#include "platform/code_page.h"
#include "support/in_temp_dir.h"

namespace temiros::server {
namespace {

constexpr const char* kKey = "study-7f3a";
// A game of S07 that ran to its end, as the game writes it.
constexpr const char* kLine =
    "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,045__2;07,13,096__3;03,14,080_\r\n";
// The line of a game that was left early, with the subject to put in front of its totals.
std::string LeftEarly(const std::string& subject) {
  return "0," + subject + "_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_\r\n";
}

ResultPost GoodPost(const std::string& body, const std::string& id = "game-1") {
  ResultPost p;
  p.address = "192.0.2.1";
  p.length = body.size();
  p.contentType = "text/plain; charset=utf-8";
  p.studyKey = kKey;
  p.gameId = id;
  return p;
}

class ResultsIntakeTest : public InTempDir {
 protected:
  ResultsIntakeTest() { EXPECT_FALSE(journal_.Open()); }

  // A post that passed the header checks, taken with its body.
  Answer Post(const std::string& body, const std::string& id = "game-1") {
    const ResultPost post = GoodPost(body, id);
    const Answer checked = intake_.CheckHeaders(post, RateLimit::Clock::now());
    if (checked.status != 0) return checked;
    return intake_.Take(post, body);
  }

  IdJournal journal_;
  ResultsIntake intake_{kKey, 1000, journal_};
};

TEST_F(ResultsIntakeTest, RefusesPostsByTheirHeadersBeforeTheBody) {
  const struct {
    const char* name;
    void (*change)(ResultPost&);
    int status;  // 0: the body may be read
  } kCases[] = {
      {"Sound", [](ResultPost&) {}, 0},
      {"NoLength", [](ResultPost& p) { p.length.reset(); }, 411},
      {"Chunked", [](ResultPost& p) { p.chunked = true; }, 411},
      {"LargestBody", [](ResultPost& p) { p.length = kLargestBody; }, 0},
      {"OneByteTooLong", [](ResultPost& p) { p.length = kLargestBody + 1; }, 413},
      {"HundredMegabytes", [](ResultPost& p) { p.length = 100'000'000; }, 413},
      {"NoKey", [](ResultPost& p) { p.studyKey.reset(); }, 403},
      {"EmptyKey", [](ResultPost& p) { p.studyKey = ""; }, 403},
      {"WrongKey", [](ResultPost& p) { p.studyKey = "study-7f3b"; }, 403},
      {"KeyAndMore", [](ResultPost& p) { p.studyKey = std::string(kKey) + "x"; }, 403},
      {"PlainText", [](ResultPost& p) { p.contentType = "text/plain"; }, 0},
      {"Capitals", [](ResultPost& p) { p.contentType = "Text/Plain;Charset=UTF-8"; }, 0},
      {"OtherCharset", [](ResultPost& p) { p.contentType = "text/plain; charset=koi8-r"; }, 415},
      {"Form", [](ResultPost& p) { p.contentType = "application/x-www-form-urlencoded"; }, 415},
      {"NoType", [](ResultPost& p) { p.contentType = ""; }, 415},
      {"NoId", [](ResultPost& p) { p.gameId = ""; }, 400},
      {"IdWithABlank", [](ResultPost& p) { p.gameId = "game 1"; }, 400},
      {"IdWithALineEnd", [](ResultPost& p) { p.gameId = "game\r\nS x"; }, 400},
      {"Uuid", [](ResultPost& p) { p.gameId = "3b241101-e2bb-4255-8caf-4136c566a962"; }, 0},
      {"LongestId", [](ResultPost& p) { p.gameId = std::string(128, 'a'); }, 0},
      {"IdTooLong", [](ResultPost& p) { p.gameId = std::string(129, 'a'); }, 400},
  };
  for (const auto& c : kCases) {
    ResultPost post = GoodPost(kLine);
    c.change(post);
    const Answer a = intake_.CheckHeaders(post, RateLimit::Clock::now());
    EXPECT_EQ(a.status, c.status) << c.name;
    EXPECT_EQ(a.text.empty(), c.status == 0) << c.name;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{IdJournal::kFileName});
}

TEST_F(ResultsIntakeTest, EveryPostTakesFromItsAddresssAllowance) {
  IdJournal journal;
  ASSERT_FALSE(journal.Open());
  ResultsIntake intake(kKey, 3, journal);
  const auto now = RateLimit::Clock::now();
  ResultPost wrongKey = GoodPost(kLine);
  wrongKey.studyKey = "guess";
  EXPECT_EQ(intake.CheckHeaders(wrongKey, now).status, 403);
  EXPECT_EQ(intake.CheckHeaders(wrongKey, now).status, 403);
  EXPECT_EQ(intake.CheckHeaders(GoodPost(kLine), now).status, 0);
  const Answer refused = intake.CheckHeaders(GoodPost(kLine), now);
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.retryAfter, 20);
  ResultPost elsewhere = GoodPost(kLine);
  elsewhere.address = "192.0.2.2";
  EXPECT_EQ(intake.CheckHeaders(elsewhere, now).status, 0);
  // A post refused for its length is refused before it counts.
  ResultPost tooLong = GoodPost(kLine);
  tooLong.address = "192.0.2.3";
  tooLong.length = 100'000'000;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(intake.CheckHeaders(tooLong, now).status, 413);
  tooLong.length = 10;
  EXPECT_EQ(intake.CheckHeaders(tooLong, now).status, 0);
}

TEST_F(ResultsIntakeTest, StoresTheLineByteForByteInTheSubjectsFile) {
  const Answer a = Post(kLine);
  EXPECT_EQ(a.status, 201) << a.text;
  EXPECT_EQ(a.fileName, "S07.tr5");
  EXPECT_EQ(Contents("S07.tr5"), kLine);
}

TEST_F(ResultsIntakeTest, RefusesBodiesThatAreNotOneSoundLine) {
  const std::string line = kLine;
  const std::string bare = line.substr(0, line.size() - 2);
  const struct {
    const char* name;
    std::string body;
    const char* reason;  // a part of the answer's text
  } kCases[] = {
      {"NoLineEnd", bare, "CR LF"},
      {"LineFeedOnly", bare + "\n", "CR LF"},
      {"Empty", "", "CR LF"},
      {"TwoLines", line + line, "more than one line"},
      {"CarriageReturnInside", bare + "\r" + line, "more than one line"},
      {"NotALine", "hello\r\n", "field 1"},
      {"DropsDoNotAddUp",
       "0,S07_|_3->3; 42+02; 236= 221+ 15_|_1;12,14,045__2;07,13,096__3;03,14,080_\r\n", "drops"},
      {"ControlInTheSubject", LeftEarly("S\x1b[2J"), "control character"},
      {"SubjectTooLong", LeftEarly("ABCDEFGHIJ"), "characters"},
      {"Cp866Subject", LeftEarly("\x80\xAD\xEF"), "UTF-8"},
  };
  for (const auto& c : kCases) {
    const Answer a = Post(c.body, std::string("id-") + c.name);
    EXPECT_EQ(a.status, 400) << c.name;
    EXPECT_NE(a.text.find(c.reason), std::string::npos) << c.name << ": " << a.text;
    EXPECT_EQ(a.text.find_first_of("\r\n\x1b"), std::string::npos) << c.name;
  }
  EXPECT_EQ(Names(), std::vector<std::string>{IdJournal::kFileName});
}

TEST_F(ResultsIntakeTest, TheSameGameIsStoredOnce) {
  EXPECT_EQ(Post(kLine, "game-1").status, 201);
  EXPECT_EQ(Post(kLine, "game-1").status, 200);
  // Another line under a stored game's id is a fault of the sender, never a second line, and
  // not taken for the stored one either: the sender keeps it.
  const Answer other = Post(LeftEarly("S07"), "game-1");
  EXPECT_EQ(other.status, 409);
  // The same line as another game is another game.
  EXPECT_EQ(Post(kLine, "game-2").status, 201);
  EXPECT_EQ(Contents("S07.tr5"), std::string(kLine) + kLine);
}

// Subjects are the subjects the game takes: each names one file in the folder, by the rule the
// stations name it.
TEST_F(ResultsIntakeTest, EverySubjectNamesAFileInTheFolderAsAStationNamesIt) {
  const struct {
    std::string typed;  // the subject's bytes as the station takes them (code page 866)
    const char* fileName;
  } kCases[] = {
      {"../x", ".._x.tr5"}, {"/etc/pwd", "_etc_pwd.tr5"},
      {"..", "...tr5"},     {"CON", "CON.tr5"},
      {"a b", "a b.tr5"},   {"\x80\xAD\xEF", "\xD0\x90\xD0\xBD\xD1\x8F.tr5"},
  };
  int game = 0;
  for (const auto& c : kCases) {
    EXPECT_EQ(ResultsFileName(c.typed), c.fileName) << c.typed;
    const std::string body = LeftEarly(GlyphsToUtf8(c.typed));
    const Answer a = Post(body, "game-" + std::to_string(++game));
    EXPECT_EQ(a.status, 201) << c.typed << ": " << a.text;
    EXPECT_EQ(a.fileName, c.fileName);
    EXPECT_EQ(Contents(c.fileName), body) << c.typed;
  }
  // Nothing beside the folder: every name is one of its own.
  EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "x.tr5"));
  EXPECT_EQ(Names().size(), std::size(kCases) + 1);
}

TEST_F(ResultsIntakeTest, ASymbolicLinkUnderTheSubjectsNameIsNotWrittenThrough) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  WriteBytes("elsewhere/target", "kept\n");
  ASSERT_EQ(symlink("elsewhere/target", "S07.tr5"), 0);
  const Answer a = Post(kLine);
  EXPECT_EQ(a.status, 500);
  EXPECT_NE(a.failure.find("results file"), std::string::npos) << a.failure;
  EXPECT_EQ(Contents("elsewhere/target"), "kept\n");
  // Once the link is gone, the same post is stored: the failure did not mark the game stored.
  ASSERT_EQ(unlink("S07.tr5"), 0);
  EXPECT_EQ(Post(kLine).status, 201);
  EXPECT_EQ(Contents("S07.tr5"), kLine);
}

}  // namespace
}  // namespace temiros::server
