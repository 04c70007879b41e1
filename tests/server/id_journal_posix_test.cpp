// The journal of stored games: once per id, across restarts, crashes and a second server on the
// same folder.
#include "server/id_journal.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/in_temp_dir.h"

namespace temiros::server {
namespace {

constexpr const char* kFile = "S07.tr5";
constexpr const char* kLine = "0,S07_|_2->2;  3+00;   0=   0+  0_|_2;16,03,000_";
constexpr const char* kOtherLine = "0,S07_|_2->2;  4+00;   0=   0+  0_|_2;16,04,000_";

// The file of the tenth of the games that game belongs to (GCC's Release build warns, wrongly,
// of the "literal" + std::to_string(...) this would otherwise be).
std::string FileOfGame(int game) {
  std::string name = "s";
  name += std::to_string(game % 10);
  name += ".tr5";
  return name;
}

class IdJournalTest : public InTempDir {
 protected:
  // An append as the results store makes it: the line and its CR LF at the end of the file.
  static std::error_code AppendTo(const std::string& file, std::string_view line) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << "\r\n";
    out.flush();
    return out ? std::error_code{} : std::make_error_code(std::errc::io_error);
  }

  static IdJournal::Outcome Store(IdJournal& j, const std::string& id, const std::string& line,
                                  const std::string& file = kFile) {
    return j.StoreOnce(id, line, file, [&] { return AppendTo(file, line); });
  }

  static int CountLines(const std::string& bytes, const std::string& line) {
    int n = 0;
    std::istringstream in(bytes);
    for (std::string l; std::getline(in, l);) n += l == line + "\r";
    return n;
  }
};

TEST_F(IdJournalTest, StoresEachIdOnceAndKnowsItsLine) {
  IdJournal j;
  ASSERT_FALSE(j.Open());
  const struct {
    const char* id;
    const char* line;
    IdJournal::Seen seen;
  } kSteps[] = {
      {"game-1", kLine, IdJournal::Seen::kNew},
      {"game-1", kLine, IdJournal::Seen::kSameLine},
      {"game-1", kOtherLine, IdJournal::Seen::kOtherLine},
      {"game-2", kLine, IdJournal::Seen::kNew},
  };
  for (const auto& s : kSteps) {
    const IdJournal::Outcome o = Store(j, s.id, s.line);
    EXPECT_FALSE(o.error) << s.id << ": " << o.error.message();
    EXPECT_EQ(o.seen, s.seen) << s.id;
  }
  // Two games with the same line are two lines; a seen id adds none.
  EXPECT_EQ(Contents(kFile), std::string(kLine) + "\r\n" + kLine + "\r\n");
  EXPECT_EQ(j.Stored(), 2u);

  // A server started again on the folder knows them all.
  IdJournal again;
  ASSERT_FALSE(again.Open());
  EXPECT_EQ(again.Stored(), 2u);
  EXPECT_EQ(Store(again, "game-2", kLine).seen, IdJournal::Seen::kSameLine);
  EXPECT_EQ(Store(again, "game-2", kOtherLine).seen, IdJournal::Seen::kOtherLine);
  EXPECT_EQ(CountLines(Contents(kFile), kLine), 2);
}

TEST_F(IdJournalTest, RefusesWhatWouldBreakARecord) {
  IdJournal j;
  ASSERT_FALSE(j.Open());
  bool appended = false;
  const auto append = [&] {
    appended = true;
    return std::error_code{};
  };
  for (const char* id : {"", "two words", "new\nline", "tab\tid"}) {
    EXPECT_EQ(j.StoreOnce(id, kLine, kFile, append).error, std::errc::invalid_argument) << id;
  }
  EXPECT_EQ(j.StoreOnce("id", "a\nW forged", kFile, append).error, std::errc::invalid_argument);
  EXPECT_EQ(j.StoreOnce("id", kLine, "", append).error, std::errc::invalid_argument);
  EXPECT_FALSE(appended);
  EXPECT_EQ(j.Stored(), 0u);
}

TEST_F(IdJournalTest, AFailedAppendIsNotStored) {
  IdJournal j;
  ASSERT_FALSE(j.Open());
  const IdJournal::Outcome failed = j.StoreOnce(
      "game-1", kLine, kFile, [] { return std::make_error_code(std::errc::no_space_on_device); });
  EXPECT_EQ(failed.error, std::errc::no_space_on_device);
  EXPECT_EQ(j.Stored(), 0u);
  // Sent again, it is stored, by this server or another.
  IdJournal other;
  ASSERT_FALSE(other.Open());
  EXPECT_EQ(Store(other, "game-1", kLine).seen, IdJournal::Seen::kNew);
  EXPECT_EQ(Store(j, "game-1", kLine).seen, IdJournal::Seen::kSameLine);
  EXPECT_EQ(CountLines(Contents(kFile), kLine), 1);
}

// A server that died between the intent and its outcome: the next step finds the line in the
// file, or not, after the size the file had.
TEST_F(IdJournalTest, AnIntentWithoutOutcomeIsSettledByTheFile) {
  const std::string earlier = std::string(kLine) + "\r\n";  // the same line, from another game
  const std::string intent =
      std::string("W game-9 ") + std::to_string(earlier.size()) + " 5330372e747235 " + kLine + "\n";
  const struct {
    const char* name;
    bool lineWasWritten;
    IdJournal::Seen seen;
    int linesAfter;
  } kCases[] = {
      {"DiedAfterTheAppend", true, IdJournal::Seen::kSameLine, 2},
      {"DiedBeforeTheAppend", false, IdJournal::Seen::kNew, 2},
  };
  for (const auto& c : kCases) {
    WriteBytes(kFile, earlier + (c.lineWasWritten ? earlier : ""));
    WriteBytes(IdJournal::kFileName, intent);
    IdJournal j;
    ASSERT_FALSE(j.Open()) << c.name;
    const IdJournal::Outcome o = Store(j, "game-9", kLine);
    EXPECT_FALSE(o.error) << c.name;
    EXPECT_EQ(o.seen, c.seen) << c.name;
    EXPECT_EQ(CountLines(Contents(kFile), kLine), c.linesAfter) << c.name;
    IdJournal again;
    ASSERT_FALSE(again.Open());
    EXPECT_EQ(again.Stored(), 1u) << c.name;
  }
}

// An intent that names a file outside the folder is no record of the server's: the line found
// there does not make the game stored.
TEST_F(IdJournalTest, AnIntentNamingAFileOutsideTheFolderIsPassedBy) {
  ASSERT_EQ(mkdir("results", 0755), 0);
  WriteBytes("outside.tr5", std::string(kLine) + "\r\n");
  // "../outside.tr5", as the journal writes names.
  WriteBytes("results/" + std::string(IdJournal::kFileName),
             std::string("W game-9 0 2e2e2f6f7574736964652e747235 ") + kLine + "\n");
  ASSERT_EQ(chdir("results"), 0);
  IdJournal j;
  ASSERT_FALSE(j.Open());
  EXPECT_EQ(Store(j, "game-9", kLine).seen, IdJournal::Seen::kNew);
  EXPECT_EQ(Contents(kFile), std::string(kLine) + "\r\n");
  EXPECT_EQ(Contents("../outside.tr5"), std::string(kLine) + "\r\n");
  ASSERT_EQ(chdir(".."), 0);
}

// A crash in the middle of a record's write leaves part of it: it is passed by, and the records
// after it are whole.
TEST_F(IdJournalTest, ATornRecordIsPassedBy) {
  {
    IdJournal j;
    ASSERT_FALSE(j.Open());
    ASSERT_EQ(Store(j, "game-1", kLine).seen, IdJournal::Seen::kNew);
  }
  std::ofstream(IdJournal::kFileName, std::ios::binary | std::ios::app) << "W game-2 76 5330";
  IdJournal j;
  ASSERT_FALSE(j.Open());
  EXPECT_EQ(j.Stored(), 1u);
  EXPECT_EQ(Store(j, "game-2", kOtherLine).seen, IdJournal::Seen::kNew);
  EXPECT_EQ(Store(j, "game-1", kLine).seen, IdJournal::Seen::kSameLine);
  IdJournal again;
  ASSERT_FALSE(again.Open());
  EXPECT_EQ(again.Stored(), 2u);
  EXPECT_EQ(Store(again, "game-2", kOtherLine).seen, IdJournal::Seen::kSameLine);
}

// Two servers on one folder, each a process of its own with its own lock, storing the same
// games at the same time: every game once.
TEST_F(IdJournalTest, TwoServersOnOneFolderStoreEachGameOnce) {
  constexpr int kGames = 200;
  const auto run = [&](int firstGame) {
    IdJournal j;
    if (j.Open()) return 0;
    int added = 0;
    for (int k = 0; k < kGames; ++k) {
      // Both go through the same games, from different ends, over ten subjects' files.
      const int game = (firstGame + k) % kGames;
      const std::string line = "game " + std::to_string(game);
      const std::string file = FileOfGame(game);
      added += Store(j, "id-" + std::to_string(game), line, file).seen == IdJournal::Seen::kNew;
    }
    return added;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child tells how many it added by its exit status.
  if (child == 0) _exit(run(kGames / 2));
  const int addedHere = run(0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));

  std::map<std::string, int> times;
  for (int f = 0; f < 10; ++f) {
    std::istringstream in(Contents(FileOfGame(f)));
    for (std::string l; std::getline(in, l);) ++times[l];
  }
  ASSERT_EQ(times.size(), static_cast<size_t>(kGames));
  for (const auto& [line, n] : times) EXPECT_EQ(n, 1) << line;
  EXPECT_EQ(addedHere + WEXITSTATUS(status), kGames);
}

}  // namespace
}  // namespace temiros::server
