// The record of a game as temiros-results uses it: a replay proves a game's line and catches a
// line or a record that was changed, cut or swapped; a game cut off is recovered with the line a
// stop at its last recorded moment writes; the piece table says what the subject did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frame/program_run.h"
#include "results/record_program.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

// The keys of a scripted game, at times of its timed game; a stop at stopMs when it is set.
struct Script {
  std::vector<std::pair<int64_t, KeyWord>> keys;
  int64_t stopMs = -1;
  // The station's notes, at times of the run.
  std::vector<std::pair<int64_t, std::string>> notes = {};
};

const Script kPlayed = {
    {{2000, 'w'}, {3000, 'e'}, {4000, '0'}, {30000, '0'}, {62000, '0'}, {70000, '0'}}};

struct Files {
  std::string results;  // S07.tr5
  std::string record;   // S07.tr5rec
};

// Plays the script to its end (or its stop) in a folder of its own; returns the two files.
Files Play(const Script& script) {
  struct Twin : ProgramRun {
    void TestBody() override {}
  } run;
  run.SetUp();
  run.TypeRequisites("S07", 2);
  run.CueStartKey();
  for (const auto& [ms, key] : script.keys) run.CueGameMs(ms, key);
  for (const auto& [ms, kind] : script.notes) run.m.Note(kind, ms);
  if (script.stopMs >= 0) {
    run.CueStop([&run, &script] { return run.GameMs() >= script.stopMs; });
  } else {
    run.CueLastBlow('0');
  }
  run.CueFinalScreen();
  EXPECT_EQ(run.Run(), 0);
  Files files{FileBytes("S07.tr5"), FileBytes("S07.tr5rec")};
  run.TearDown();
  return files;
}

class RecordTest : public InTempDir {
 protected:
  void Put(const Files& f) {
    WriteBytes("S07.tr5", f.results);
    WriteBytes("S07.tr5rec", f.record);
  }
  int Tool(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunRecordProgram(args, out, err);
  }
  std::ostringstream out;
  std::ostringstream err;
};

// The record cut right after the line of the last event of that kind at or before ms (of the
// run), as a crash leaves it after the write of that event.
std::string CutAfter(const std::string& record, const std::string& kind, int64_t ms) {
  size_t keep = 0;
  size_t start = 0;
  while (start < record.size()) {
    const size_t end = record.find('\n', start);
    const std::optional<RecordLine> line = ParseRecordLine(record.substr(start, end - start));
    if (line && line->kind == kind && line->ms <= ms) keep = end + 1;
    start = end + 1;
  }
  return record.substr(0, keep);
}

int64_t ClockStartMs(const std::string& record) {
  const RecordFile file = ReadRecordText(record);
  for (const RecordLine& l : file.games.front().lines) {
    if (l.kind == "clock_start") return l.ms;
  }
  return -1;
}

TEST_F(RecordTest, ReplayProvesALineAndCatchesWhatWasChanged) {
  const Files played = Play(kPlayed);
  ASSERT_FALSE(played.results.empty());
  Put(played);
  ASSERT_EQ(Tool({"--replay", "."}), 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("game 1 (line 1, subject \"S07\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("ok, the line is proved"), std::string::npos) << out.str();

  // The score of the line one point more, in the results file or in the record.
  auto onePointMore = [](std::string text) {
    const size_t at = text.find('=');
    const size_t digit = text.find_last_of("0123456789", at);
    text[digit] = text[digit] == '9' ? '8' : static_cast<char>(text[digit] + 1);
    return text;
  };
  const Files other = Play({{{2000, '0'}, {5000, '0'}, {64000, 'e'}, {65000, '0'}}});
  struct Change {
    const char* name;
    Files files;
    const char* said;
  };
  const std::string lineInRecord = "text=" + EscapeRecordValue(played.results);
  const std::string changedLine = "text=" + EscapeRecordValue(onePointMore(played.results));
  std::string recordWithChangedLine = played.record;
  recordWithChangedLine.replace(recordWithChangedLine.find(lineInRecord), lineInRecord.size(),
                                changedLine);
  const Change kChanges[] = {
      {"line edited", {onePointMore(played.results), played.record}, "does not hold its line"},
      {"record's line edited",
       {onePointMore(played.results), recordWithChangedLine},
       "the game gives"},
      {"record cut in a line",
       {played.results, played.record.substr(0, played.record.size() / 2)},
       "UNFINISHED"},
      {"another game's record", {played.results, other.record}, "DIFFERS"},
  };
  for (const Change& c : kChanges) {
    SCOPED_TRACE(c.name);
    Put(c.files);
    EXPECT_EQ(Tool({"--replay", "S07.tr5rec"}), 1) << out.str();
    EXPECT_NE(out.str().find(c.said), std::string::npos) << out.str();
  }
}

// The station's notes (the page hidden, full screen left ...) are events of the record at the
// time they happened; the replay passes them by, as they answer nothing.
TEST_F(RecordTest, TheStationsNotesAreEventsTheReplayPassesBy) {
  Script noted = kPlayed;
  noted.notes = {
      {25000, "hidden"}, {25500, "visible"}, {50000, "fullscreen_left"}, {90000, "focus_lost"}};
  const Files played = Play(noted);
  Put(played);
  ASSERT_EQ(Tool({"--replay", "."}), 0) << out.str() << err.str();
  ASSERT_EQ(Tool({"--events", "."}), 0) << err.str();
  for (const auto& [ms, kind] : noted.notes) {
    const std::string row = "S07.tr5rec,1,S07," + std::to_string(ms) + "," + kind + ",";
    EXPECT_NE(out.str().find(row), std::string::npos) << row << "\n" << out.str();
  }
  EXPECT_EQ(Play(kPlayed).results, played.results) << "the notes changed the game";
}

// A game killed after its first minute: its record ends at its last drop, and its results file
// holds nothing of it. Recovered, it gets the line of its twin, stopped from outside at that
// moment, and the replay then accepts it.
TEST_F(RecordTest, RecoveryWritesTheLineOfAStopAtTheLastRecordedMoment) {
  const Files played = Play(kPlayed);
  const int64_t start = ClockStartMs(played.record);
  ASSERT_GT(start, 0);
  const std::string cut = CutAfter(played.record, "drop", start + 71000);
  Script twin = kPlayed;
  twin.stopMs = 72000;
  const Files stopped = Play(twin);
  ASSERT_FALSE(stopped.results.empty());

  Put({"", cut});
  EXPECT_EQ(CheckUnfinishedGames({"."}, err), 1);
  EXPECT_NE(err.str().find("unfinished"), std::string::npos);
  EXPECT_EQ(Tool({"--recover", "--dry-run", "."}), 0) << err.str();
  EXPECT_NE(out.str().find("would recover: appends"), std::string::npos) << out.str();
  EXPECT_EQ(Contents("S07.tr5"), "");

  EXPECT_EQ(Tool({"--recover", "."}), 0) << err.str();
  EXPECT_EQ(Contents("S07.tr5"), stopped.results);
  EXPECT_EQ(Tool({"--replay", "."}), 0) << out.str();
  EXPECT_NE(out.str().find("ok, the line is proved (recovered)"), std::string::npos);
  EXPECT_EQ(Tool({"--recover", "."}), 0);
  EXPECT_EQ(Contents("S07.tr5"), stopped.results) << "a game is recovered once";
  err.str("");
  EXPECT_EQ(CheckUnfinishedGames({"."}, err), 0) << err.str();
}

TEST_F(RecordTest, AGameCutOffInItsFirstMinuteGetsNoLine) {
  const Files played = Play(kPlayed);
  Put({"", CutAfter(played.record, "drop", ClockStartMs(played.record) + 31000)});
  EXPECT_EQ(Tool({"--recover", "."}), 0) << err.str();
  EXPECT_NE(out.str().find("no line is due"), std::string::npos) << out.str();
  EXPECT_EQ(Contents("S07.tr5"), "");
}

// The piece table of the script: the first piece rotated, moved right and dropped in column 4;
// the others dropped where they came, in the entry column.
TEST_F(RecordTest, ThePieceTableSaysWhatTheSubjectDid) {
  const Files played = Play(kPlayed);
  Put(played);
  ASSERT_EQ(Tool({"--pieces", "."}), 0) << err.str();
  std::istringstream table(out.str());
  std::string header;
  std::getline(table, header);
  EXPECT_EQ(header,
            "file,game,subject,piece,entered_ms,first_move_ms,dropped_ms,moves,rotations,"
            "refused_keys,reserve,column,row,points");
  const int64_t start = ClockStartMs(played.record);
  struct Expected {
    int64_t moveMs;  // of the timed game
    int moves;
    int rotations;
    int column;
  };
  const Expected kPieces[] = {
      {2000, 1, 1, 4}, {30000, 0, 0, 3}, {62000, 0, 0, 3}, {70000, 0, 0, 3}};
  for (const Expected& e : kPieces) {
    std::string row;
    ASSERT_TRUE(std::getline(table, row));
    SCOPED_TRACE(row);
    std::vector<std::string> f;
    std::stringstream cells(row);
    for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
    f.resize(14);
    const int64_t entered = std::stoll(f[4]);
    const int64_t firstMove = std::stoll(f[5]);
    const int64_t dropped = std::stoll(f[6]);
    EXPECT_LE(entered, start + e.moveMs);
    // The key is given at the game's second ask for it after its time.
    EXPECT_GE(firstMove, start + e.moveMs);
    EXPECT_LT(firstMove, start + e.moveMs + 100);
    EXPECT_GE(dropped, firstMove);
    EXPECT_EQ(std::stoi(f[7]), e.moves);
    EXPECT_EQ(std::stoi(f[8]), e.rotations);
    EXPECT_EQ(std::stoi(f[11]), e.column);
  }
}

}  // namespace
}  // namespace temiros::results
