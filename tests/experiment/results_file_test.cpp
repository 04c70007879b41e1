/*
 * Pins down the text of the result line and the file it goes to, by setting the game's counters
 * directly instead of playing. AppendMinuteRecord turns one minute's counters into a record in
 * results.minuteLog; WriteResultLine puts the totals in front of that log and appends the whole to
 * the file that OpenResultsFile opened. The order is therefore records, end-of-game totals, open,
 * write. Tests that touch the disk use the InTempDir fixture and read the outcome back with
 * Contents() and Names().
 */
#include "experiment/results_file.h"

#include <filesystem>

#include "experiment/short_game.h"
#include "game.h"
#include "platform/results_store.h"
#include "support/headless_machine.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

// The fields stand in the order of the printed record: {1, 12, 14, 45} becomes _1;12,14,045_.
// Weight and drops are padded to two digits and points to three, while wider numbers are printed
// whole, as in 05,1234,000.
struct Minute {
  int16_t minute, weight, drops, points;
};

// Filled by position in kLineCases, so the field order must match the table.
struct LineCase {
  const char* name;
  std::string subject;  // code page 866 bytes, as typed
  int16_t gameMinutes;
  // Minutes may be skipped (1, 3, 4 in one case); an empty list leaves nothing after the last bar
  // of the line.
  std::vector<Minute> minutes;  // the minute records, in the order the game writes them
  int16_t minutesAtEnd, reserveUses, score, scoreAtTimeOver, lastBlowPoints;
  std::string fileName;  // UTF-8
  std::string line;
};

// Each case: name, subject, gameMinutes, minute records; minutesAtEnd, reserveUses, score,
// scoreAtTimeOver, lastBlowPoints, file name; the line.
// clang-format off
const LineCase kLineCases[] = {
    {"ThreeMinutesToTheEnd", "S07", 3, {{1, 12, 14, 45}, {2, 7, 13, 96}, {3, 3, 14, 80}},
     3, 2, 236, 221, 15, "S07.tr5",
     "0,S07_|_3->3; 41+02; 236= 221+ 15_|_1;12,14,045__2;07,13,096__3;03,14,080_\r\n"},
    {"IdleThroughAMinute", "idle", 4, {{1, 16, 10, 30}, {3, 4, 21, 210}, {4, 0, 5, 9}},
     4, 0, 249, 249, 0, "idle.tr5",
     "0,idle_|_4->4; 36+00; 249= 249+  0_|_1;16,10,030__3;04,21,210__4;00,05,009_\r\n"},
    {"LeftAfterOneAndAHalfMinutes", "quit", 5, {{1, 8, 11, 60}},
     1, 1, 60, 0, 0, "quit.tr5",
     "0,quit_|_5->1; 11+01;  60=   0+  0_|_1;08,11,060_\r\n"},
    {"LeftBeforeAnyRecord", "slow", 2, {},
     1, 0, 0, 0, 0, "slow.tr5",
     "0,slow_|_2->1;  0+00;   0=   0+  0_|\r\n"},
    {"TotalsFillTheirFields", "wide", 9, {{1, 16, 60, 999}, {2, 0, 63, 1000}},
     10, 7, 12345, 1999, 1234, "wide.tr5",
     "0,wide_|_9->10;123+07;12345=1999+1234_|_1;16,60,999__2;00,63,1000_\r\n"},
    {"TotalsWiderThanTheirFields", "wider", 2, {{1, 5, 1234, 0}},
     2, 100, 0, 0, 0, "wider.tr5",
     "0,wider_|_2->2;1234+100;   0=   0+  0_|_1;05,1234,000_\r\n"},
    {"SeparatorsInTheSubject", "a_|,;b", 2, {{2, 16, 3, 0}},
     2, 0, 0, 0, 0, "a_|,;b.tr5",
     "0,a_|,;b_|_2->2;  3+00;   0=   0+  0_|_2;16,03,000_\r\n"},
    {"SlashInTheSubject", "a/b", 2, {{2, 1, 2, 3}},
     2, 0, 3, 3, 0, "a_b.tr5",
     "0,a/b_|_2->2;  2+00;   3=   3+  0_|_2;01,02,003_\r\n"},
    {"EmptySubject", "", 2, {{2, 1, 2, 3}},
     3, 0, 3, 3, 0, ".tr5",
     "0,_|_2->3;  2+00;   3=   3+  0_|_2;01,02,003_\r\n"},
    {"GlyphsAfterTheLetters", "A\xF2\xFD" "B", 2, {{2, 16, 9, 12}},
     2, 0, 12, 12, 0, "A\xE2\x89\xA5\xC2\xB2" "B.tr5",
     "0,A\xE2\x89\xA5\xC2\xB2" "B_|_2->2;  9+00;  12=  12+  0_|_2;16,09,012_\r\n"},
    {"CyrillicSubject", "\x8F\xA5\xE2\xE0", 2, {{2, 16, 9, 12}},
     2, 3, 12, 12, 0, "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80.tr5",
     "0,\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80_|_2->2;  9+03;  12=  12+  0_|_2;16,09,012_\r\n"},
};
// clang-format on

// Plays the case's counters into the game: each minute record as the game loop writes it,
// then the end-of-game totals.
void PlayCase(Game& g, const LineCase& c) {
  g.results.subjectName = c.subject;
  g.flow.gameMinutes = c.gameMinutes;
  for (const Minute& minute : c.minutes) {
    // AppendMinuteRecord reads these four counters, so they are set afresh before each call.
    g.pacing.minutesElapsed = minute.minute;
    g.flow.entryWeight = minute.weight;
    g.results.minuteDrops = minute.drops;
    g.points.minutePoints = minute.points;
    // Also adds the minute's drops to totalDrops, which is why no total is set below: 14 + 13 + 14
    // gives the 41 of the first case.
    AppendMinuteRecord(g);
  }
  // Replaces the minute of the last record, since a game may end later: one case has records for
  // minutes 1 and 2 and ends at 10.
  g.pacing.minutesElapsed = c.minutesAtEnd;
  g.results.reserveUses = c.reserveUses;
  g.points.score = c.score;
  g.points.scoreAtTimeOver = c.scoreAtTimeOver;
  g.points.lastBlowPoints = c.lastBlowPoints;
}

// InTempDir is already a test fixture, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
class ResultLineTest : public InTempDir, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResultLineTest, IsAppendedByteForByteToTheSubjectsFileHere) {
  const LineCase& c = GetParam();
  HeadlessMachine m;
  Game g(m);
  PlayCase(g, c);
  ASSERT_TRUE(OpenResultsFile(g));
  WriteResultLine(g);

  // The name as this system stores it (where it forbids some characters in file names).
  const std::string fileName = StoredFileName(c.fileName);
  EXPECT_EQ(Contents(fileName), c.line);
  EXPECT_EQ(Names(), std::vector<std::string>{fileName});
  // WriteResultLine closes the file itself; there is no CloseResultsFile call here.
  EXPECT_FALSE(g.results.store.IsOpen());
  EXPECT_EQ(g.results.unsavedLine, "");
  EXPECT_EQ(g.results.saveError, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Slashes and NUL bytes become underscores while dots stay, so ".." plus the extension is the
// ordinary name "...tr5".
TEST(ResultsFileNameTest, NeverLeavesTheCurrentDirectory) {
  EXPECT_EQ(ResultsFileName("S07"), "S07.tr5");
  EXPECT_EQ(ResultsFileName("../up"), ".._up.tr5");
  EXPECT_EQ(ResultsFileName("/etc/x"), "_etc_x.tr5");
  // The length is given because a plain C string would end at the NUL.
  EXPECT_EQ(ResultsFileName(std::string("a\0b", 3)), "a_b.tr5");
  EXPECT_EQ(ResultsFileName(".."), "...tr5");
}

// Starts from a log and a total already in use, to show that both are extended: 7 + 4 drops make
// 11, and the new record follows the old one directly.
TEST(MinuteRecordTest, ClosesTheMinuteAndSwitchesToBrightBackgrounds) {
  HeadlessMachine m;
  Game g(m);
  g.results.minuteLog = "_1;03,07,020_";
  g.results.totalDrops = 7;
  g.results.minuteDrops = 4;
  g.points.minutePoints = 33;
  g.pacing.minutesElapsed = 3;
  g.flow.entryWeight = 16;
  AppendMinuteRecord(g);

  EXPECT_EQ(g.results.minuteLog, "_1;03,07,020__3;16,04,033_");
  EXPECT_EQ(g.results.lastLoggedMinute, 3);
  EXPECT_EQ(g.results.totalDrops, 11);
  EXPECT_EQ(g.results.minuteDrops, 0);
  EXPECT_EQ(g.points.minutePoints, 0);
  // With blinking off, the top bit of a text attribute selects a bright background.
  EXPECT_FALSE(m.Blinking());
  EXPECT_EQ(m.NowMs(), 100);
}

using ResultsFileTest = InTempDir;

TEST_F(ResultsFileTest, KeepsEarlierLinesAndAddsOneLinePerGame) {
  const std::string earlier =
      "0,S07_|_2->2; 20+00;  50=  50+  0_|_1;16,10,020__2;08,10,030_\r\n"
      "0,S07_|_2->1;  9+01;  20=   0+  0_|_1;16,09,020_\r\n";
  WriteBytes("S07.tr5", earlier);
  std::string expected = earlier;
  // Each round has a new machine and game, so only the file on disk carries over.
  for (int16_t score : {5, 6}) {
    HeadlessMachine m;
    Game g(m);
    g.results.subjectName = "S07";
    g.flow.gameMinutes = 2;
    g.pacing.minutesElapsed = 1;
    g.points.score = score;
    // Asked before opening, because OpenResultsFile creates a file that does not exist yet.
    ASSERT_TRUE(ResultsFileExists(g));
    ASSERT_TRUE(OpenResultsFile(g));
    WriteResultLine(g);
    // The score field is four wide, so the three spaces are right for one-digit scores only.
    expected += "0,S07_|_2->1;  0+00;   " + std::to_string(score) + "=   0+  0_|\r\n";
  }
  EXPECT_EQ(Contents("S07.tr5"), expected);
}

TEST_F(ResultsFileTest, ADirectoryOfTheFilesNameCannotBeOpened) {
  ASSERT_TRUE(std::filesystem::create_directory("dir.tr5"));
  HeadlessMachine m;
  Game g(m);
  g.results.subjectName = "dir";
  EXPECT_FALSE(OpenResultsFile(g));
  EXPECT_FALSE(g.results.store.IsOpen());
}

// Without an open file the line goes to unsavedLine with a reason in saveError, and no file
// appears.
TEST_F(ResultsFileTest, ALineWithoutAnOpenFileIsKept) {
  HeadlessMachine m;
  Game g(m);
  PlayShortGame(g);
  WriteResultLine(g);
  EXPECT_EQ(g.results.unsavedLine, kShortGameLine);
  EXPECT_NE(g.results.saveError, "");
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace temiros
