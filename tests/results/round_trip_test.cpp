// The game's writer and the reader meet: lines written by WriteResultLine, for counters set
// directly and for whole games played on the headless machine, read back to the same counters.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "experiment/results_file.h"
#include "frame/program_run.h"
#include "platform/code_page.h"
#include "platform/results_store.h"
#include "record/example_line.h"
#include "record/result_line.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

using record::Ending;
using record::LineResult;
using record::ParseResultLine;
using record::ResultRecord;
using record::SubjectEncoding;

// The minute log as the game writes it, from the records read.
std::string MinuteLogOf(const ResultRecord& r) {
  std::string log;
  for (const record::MinuteRecord& m : r.minutes) {
    char record[64];
    std::snprintf(record, sizeof record, "_%d;%02d,%02d,%03d_", m.minute, m.emptyWeight, m.drops,
                  m.points);
    log += record;
  }
  return log;
}

// Reads the one line of a results file, which must end in CR LF.
LineResult ReadOnlyLine(const std::string& bytes) {
  if (bytes.size() < 2 || bytes.find('\n') != bytes.size() - 1 ||
      bytes.substr(bytes.size() - 2) != "\r\n") {
    return {std::nullopt, "not one line ending in CR LF: " + bytes};
  }
  return ParseResultLine(std::string_view(bytes).substr(0, bytes.size() - 2));
}

void ExpectSameCounters(const LineResult& result, const Game& g) {
  const ResultRecord& r = *result.record;
  EXPECT_EQ(r.sequence, g.random.seedOffset);
  EXPECT_EQ(r.subject, GlyphsToUtf8(g.results.subjectName));
  EXPECT_EQ(result.subjectEncoding, SubjectEncoding::kUtf8);
  EXPECT_EQ(r.minutesSet, g.flow.gameMinutes);
  EXPECT_EQ(r.minutesReached, g.pacing.minutesElapsed);
  EXPECT_EQ(r.drops, g.results.totalDrops);
  EXPECT_EQ(r.reserveUses, g.results.reserveUses);
  EXPECT_EQ(r.score, g.points.score);
  EXPECT_EQ(r.scoreAtTimeOver, g.points.scoreAtTimeOver);
  EXPECT_EQ(r.lastBlowPoints, g.points.lastBlowPoints);
  EXPECT_EQ(MinuteLogOf(r), g.results.minuteLog);
}

// Counters as a game can leave them, drawn at random: minute records at increasing minutes, the
// last one at the end of time for a game that ran to its end; totals past their field widths
// now and then; any subject that can be typed (its bytes as the screen shows them, separators
// included).
struct DrawnGame {
  std::string subject;
  int16_t minutesSet = 0, minutesReached = 0, reserveUses = 0;
  int16_t score = 0, scoreAtTimeOver = 0, lastBlowPoints = 0;
  std::vector<std::array<int16_t, 4>> records;  // minute, weight, drops, points
  bool timeOver = false;
};

DrawnGame DrawGame(std::mt19937& rng) {
  auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  DrawnGame d;
  const int length = draw(0, 9);
  for (int k = 0; k < length; ++k) {
    // Printable ASCII (the separators "_", "|", ",", ";" among it) or the upper half.
    const int byte = draw(0, 3) == 0 ? draw(0x80, 0xFF) : draw(0x20, 0x7E);
    d.subject += static_cast<char>(byte);
  }
  d.minutesSet = static_cast<int16_t>(draw(2, 9));
  d.timeOver = draw(0, 2) != 0;
  // Late notice of the end of time (a long animation, the Esc box) reaches past the time + 1.
  d.minutesReached =
      static_cast<int16_t>(d.timeOver ? d.minutesSet + (draw(0, 5) == 0 ? draw(2, 4) : draw(0, 1))
                                      : draw(1, d.minutesSet - 1));
  const int lastDuringPlay = d.timeOver ? d.minutesSet - 1 : d.minutesReached;
  int points = 0;
  auto addRecord = [&](int minute) {
    const bool wide = draw(0, 9) == 0;
    const int16_t p = static_cast<int16_t>(wide ? draw(1000, 2500) : draw(0, 300));
    d.records.push_back({static_cast<int16_t>(minute), static_cast<int16_t>(draw(0, 16)),
                         static_cast<int16_t>(wide ? draw(100, 1500) : draw(0, 30)), p});
    points += p;
  };
  for (int minute = 1; minute <= lastDuringPlay; ++minute) {
    if (draw(0, 3) != 0) addRecord(minute);
  }
  if (d.timeOver) addRecord(d.minutesReached);
  d.reserveUses = static_cast<int16_t>(draw(0, 9) == 0 ? draw(100, 300) : draw(0, 20));
  if (d.timeOver) {
    d.scoreAtTimeOver = static_cast<int16_t>(draw(0, points));
    d.lastBlowPoints = static_cast<int16_t>(draw(0, 200));
    d.score = static_cast<int16_t>(d.scoreAtTimeOver + d.lastBlowPoints);
  } else {
    d.score = static_cast<int16_t>(draw(0, points + 300));
  }
  return d;
}

// The game's own writer gives exactly the example line of the results file's format for the
// example's counters.
class ExampleFromTheGame : public InTempDir {};
TEST_F(ExampleFromTheGame, IsTheLineTheGameWrites) {
  HeadlessMachine m;
  Game g(m);
  g.results.subjectName = "S07";
  g.flow.gameMinutes = 3;
  for (const auto [minute, weight, drops, points] :
       {std::array<int16_t, 4>{1, 12, 14, 70}, {2, 7, 13, 81}, {3, 3, 14, 70}}) {
    g.pacing.minutesElapsed = minute;
    g.flow.entryWeight = weight;
    g.results.minuteDrops = drops;
    g.points.minutePoints = points;
    AppendMinuteRecord(g);
  }
  g.results.reserveUses = 2;
  g.points.score = 236;
  g.points.scoreAtTimeOver = 221;
  g.points.lastBlowPoints = 15;
  ASSERT_TRUE(OpenResultsFile(g));
  WriteResultLine(g);
  EXPECT_EQ(Contents("S07.tr5"), record::kExampleLine + "\r\n");
}

class WrittenCounters : public InTempDir {};

TEST_F(WrittenCounters, ReadBackTheSame) {
  std::mt19937 rng(15);
  for (int n = 0; n < 500; ++n) {
    const DrawnGame d = DrawGame(rng);
    HeadlessMachine m;
    Game g(m);
    g.results.subjectName = d.subject;
    g.flow.gameMinutes = d.minutesSet;
    for (const auto& [minute, weight, drops, points] : d.records) {
      g.pacing.minutesElapsed = minute;
      g.flow.entryWeight = weight;
      g.results.minuteDrops = drops;
      g.points.minutePoints = points;
      AppendMinuteRecord(g);
    }
    g.pacing.minutesElapsed = d.minutesReached;
    g.results.reserveUses = d.reserveUses;
    g.points.score = d.score;
    g.points.scoreAtTimeOver = d.scoreAtTimeOver;
    g.points.lastBlowPoints = d.lastBlowPoints;
    ASSERT_TRUE(OpenResultsFile(g));
    WriteResultLine(g);

    // The file's name as this system stores it ("|" is no character of a Windows name).
    const std::string name = StoredFileName(ResultsFileName(d.subject));
    const std::string bytes = Contents(name);
    SCOPED_TRACE(bytes);
    const LineResult result = ReadOnlyLine(bytes);
    ASSERT_TRUE(result.record.has_value()) << result.error;
    ExpectSameCounters(result, g);
    EXPECT_EQ(record::EndingOf(*result.record), d.timeOver ? Ending::kTime : Ending::kEsc);
    std::filesystem::remove(name);
  }
}

// Whole games played by a seeded bot that presses keys at random, idles now and then, and
// leaves with Esc when two come in a row; some are stopped from outside.
struct BotKey {
  KeyWord key;
  int weight;
};
constexpr BotKey kBotKeys[] = {{'0', 12}, {' ', 3},       {'4', 6},    {'6', 6},    {'5', 6},
                               {'a', 2},  {'d', 2},       {0x4B00, 2}, {0x4D00, 2}, {0x4800, 2},
                               {'b', 1},  {kEnterKey, 4}, {kEscKey, 1}};

class PlayedGames : public ProgramRun {};

TEST_F(PlayedGames, BotGamesReadBackTheSame) {
  int lines = 0, timeGames = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<uint32_t>(seed));
    auto draw = [&](int low, int high) {
      return std::uniform_int_distribution<int>(low, high)(rng);
    };
    HeadlessMachine hm;
    Game game(hm);
    std::string subject = "B";
    subject += std::to_string(seed);
    subject += "_|_";
    const int minutes = draw(2, 5);
    hm.TypeAtPrompt(subject + "\r");
    hm.TypeAtPrompt("\r");  // accepts the new file
    hm.TypeAtPrompt(std::to_string(minutes) + "\r");
    hm.TypeAtPrompt("y");

    int totalWeight = 0;
    for (const BotKey& k : kBotKeys) totalWeight += k.weight;
    int64_t nextKeyMs = 0;
    hm.SetBot([&](HeadlessMachine& h) -> std::optional<KeyWord> {
      if (h.NowMs() < nextKeyMs) return std::nullopt;
      nextKeyMs = h.NowMs() + (draw(0, 49) == 0 ? draw(5000, 70000) : draw(20, 900));
      int pick = draw(0, totalWeight - 1);
      for (const BotKey& k : kBotKeys) {
        if ((pick -= k.weight) < 0) return k.key;
      }
      return std::nullopt;
    });
    // Now and then a stop from outside, which ends the game as Esc does, or as the end of time
    // does once the time is over.
    const bool stopping = draw(0, 2) == 0;
    const int64_t stopAtMs = draw(30000, minutes * 60000 + 20000);
    bool timeOver = false;
    hm.OnPresent([&](const ScreenCells& cells, int64_t ms) {
      timeOver = timeOver || Shows(cells, kTimeIsOver);
      if (stopping && ms >= stopAtMs) hm.RequestStop();
    });
    ASSERT_EQ(RunProgram(game), 0);

    const std::string bytes = FileBytes(StoredFileName(ResultsFileName(subject)));
    if (bytes.empty()) continue;  // left in the first minute
    ++lines;
    timeGames += timeOver;
    SCOPED_TRACE(bytes);
    const LineResult result = ReadOnlyLine(bytes);
    ASSERT_TRUE(result.record.has_value()) << result.error;
    ExpectSameCounters(result, game);
    EXPECT_EQ(record::EndingOf(*result.record), timeOver ? Ending::kTime : Ending::kEsc);
  }
  std::printf("%d lines, %d of games that ran to their end\n", lines, timeGames);
  // The seeds give both endings.
  EXPECT_GT(timeGames, 0);
  EXPECT_LT(timeGames, lines);
}

// The Esc box does not follow the clock: a subject who keeps it up past the end of time and
// then goes on reaches minutes well past the time of game, and the game still ran to its end.
TEST_F(PlayedGames, EscBoxKeptUpPastTheEndOfTime) {
  Track(kTimeIsOver);
  TypeRequisites("late", 2);
  CueStartKey();
  CueGameMs(2000, '0');
  CueGameMs(110000, kEscKey);
  CueGameMs(310000, kEnterKey);
  CueLastBlow('0');
  CueFinalScreen();
  ASSERT_EQ(Run(), 0);
  ASSERT_TRUE(WasShown(kTimeIsOver));

  const std::string bytes = FileBytes("late.tr5");
  SCOPED_TRACE(bytes);
  const LineResult result = ReadOnlyLine(bytes);
  ASSERT_TRUE(result.record.has_value()) << result.error;
  ExpectSameCounters(result, g);
  EXPECT_EQ(record::EndingOf(*result.record), Ending::kTime);
  EXPECT_EQ(result.record->minutesReached, 6);
}

}  // namespace
}  // namespace temiros
