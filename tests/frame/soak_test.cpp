// Many whole games in virtual time, played by a seeded bot that presses keys at random: moves,
// drops, Enter, Esc, keys that are no moves, long idle spells, and now and then a stop from
// outside. Every run must end; at every wait the board keeps its gravity; the results file holds
// nothing or one well-formed line that agrees with what the game counted.
//
// TEMIROS_SOAK_GAMES sets the number of games (20 by default), TEMIROS_SOAK_SEED the first seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program_run.h"

namespace temiros {
namespace {

int EnvNumber(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// Keys the bot chooses from, by weight.
struct WeightedKey {
  KeyWord key;
  int weight;
};
constexpr WeightedKey kBotKeys[] = {
    {'0', 10},   {' ', 4},    {0x5200, 2}, {'4', 6},    {'6', 6},    {'5', 6},
    {'a', 3},    {'d', 3},    {'w', 3},    {'q', 2},    {'x', 2},    {'j', 2},
    {'l', 2},    {0x4B00, 3}, {0x4D00, 3}, {0x4800, 2}, {0x5000, 1}, {0x1C0D, 4},
    {0x3B00, 1}, {'b', 1},    {0x0E08, 1}, {0x011B, 1}, {0xA6, 1},   {0xEF, 1},
};

// The board keeps its gravity: no cell hangs over an empty one, every cell is empty or holds
// one of the six piece colours.
std::string GravityFault(const Game& g) {
  constexpr std::array<int16_t, 7> kCellValues = {7, 9, 2, 11, 12, 5, 14};
  for (int c = 0; c < kBoardColumns; ++c) {
    for (int r = 0; r < kBoardRows; ++r) {
      const int16_t cell = g.board.board[c][r];
      if (std::find(kCellValues.begin(), kCellValues.end(), cell) == kCellValues.end()) {
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " holds " +
               std::to_string(cell);
      }
      if (r > 0 && cell != kEmptyCell && g.board.board[c][r - 1] == kEmptyCell) {
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " hangs";
      }
    }
  }
  return "";
}

// Reads a result line field by field, each in its printf format: "%3d" right-aligned in
// blanks, "%02d" padded with zeros, wider values in full.
class LineReader {
 public:
  explicit LineReader(const std::string& line) : s_(line) {}

  bool Literal(std::string_view text) {
    if (s_.compare(i_, text.size(), text) != 0)
      return Fail("expected \"" + std::string(text) + "\"");
    i_ += text.size();
    return true;
  }
  bool At(std::string_view text) const { return s_.compare(i_, text.size(), text) == 0; }
  // "%<width>d": blanks, an optional minus, digits; blanks only to fill the width.
  int Blanked(size_t width) {
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    const size_t blanks = i_ - start;
    if (i_ < s_.size() && s_[i_] == '-') ++i_;
    const int value = Digits();
    if (i_ - start < width || (blanks > 0 && i_ - start != width)) Fail("a blank-padded field");
    return s_[start + blanks] == '-' ? -value : value;
  }
  // "%0<width>d": digits, zeros only to fill the width.
  int Zeroed(size_t width) {
    const size_t start = i_;
    const int value = Digits();
    const size_t n = i_ - start;
    if (n < width || (n > width && s_[start] == '0')) Fail("a zero-padded field");
    return value;
  }
  int Plain() {
    const size_t start = i_;
    const int value = Digits();
    if (i_ - start > 1 && s_[start] == '0') Fail("a plain number");
    return value;
  }
  bool Done() const { return ok_ && i_ == s_.size(); }
  const std::string& Why() const { return why_; }

 private:
  int Digits() {
    int value = 0;
    const size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') value = value * 10 + (s_[i_++] - '0');
    if (i_ == start) Fail("a number");
    return value;
  }
  bool Fail(const std::string& what) {
    if (ok_) why_ = what + " at " + std::to_string(i_);
    ok_ = false;
    return false;
  }

  const std::string& s_;
  size_t i_ = 0;
  bool ok_ = true;
  std::string why_;
};

struct ParsedLine {
  int gameMinutes = 0, minutes = 0, drops = 0, reserveUses = 0;
  int score = 0, atTimeOver = 0, lastBlow = 0;
  std::vector<std::array<int, 4>> records;  // minute, weight, drops, points
};

// "%d,%s_|_" "%d->%d;%3d+%02d;%4d=%4d+%3d_|" then "_%d;%02d,%02d,%03d_" per minute, CR LF.
std::optional<ParsedLine> ParseLine(const std::string& subject, const std::string& line,
                                    std::string& why) {
  LineReader r(line);
  ParsedLine p;
  r.Literal("0,");
  r.Literal(subject);
  r.Literal("_|_");
  p.gameMinutes = r.Plain();
  r.Literal("->");
  p.minutes = r.Plain();
  r.Literal(";");
  p.drops = r.Blanked(3);
  r.Literal("+");
  p.reserveUses = r.Zeroed(2);
  r.Literal(";");
  p.score = r.Blanked(4);
  r.Literal("=");
  p.atTimeOver = r.Blanked(4);
  r.Literal("+");
  p.lastBlow = r.Blanked(3);
  r.Literal("_|");
  while (r.At("_")) {
    std::array<int, 4> record{};
    r.Literal("_");
    record[0] = r.Plain();
    r.Literal(";");
    record[1] = r.Zeroed(2);
    r.Literal(",");
    record[2] = r.Zeroed(2);
    r.Literal(",");
    record[3] = r.Zeroed(3);
    r.Literal("_");
    p.records.push_back(record);
  }
  r.Literal("\r\n");
  if (!r.Done()) {
    why = r.Why().empty() ? "text after the line end" : r.Why();
    return std::nullopt;
  }
  return p;
}

class Soak : public ProgramRun {};

TEST_F(Soak, RandomGamesEndWellAndKeepTheirBooks) {
  const int games = EnvNumber("TEMIROS_SOAK_GAMES", 20);
  const int firstSeed = EnvNumber("TEMIROS_SOAK_SEED", 1);
  int timeOvers = 0, lines = 0, stops = 0;
  for (int seed = firstSeed; seed < firstSeed + games; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(static_cast<uint32_t>(seed));
    auto chance = [&](int percent) {
      return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    HeadlessMachine hm;
    Game game(hm);

    // The requisites, sometimes with a time refused or the confirmation turned down.
    const std::string subject = std::string("S").append(std::to_string(seed));
    const int minutes = std::uniform_int_distribution<int>(2, 9)(rng);
    hm.TypeAtPrompt(subject + "\r");
    hm.TypeAtPrompt("\r");
    if (chance(30)) hm.TypeAtPrompt("1\r");
    if (chance(20)) {
      hm.TypeAtPrompt("4\r");
      hm.TypeAtPrompt("\x1B");
      hm.TypeAtPrompt(subject + "\r");  // the file exists now: no key after "OK"
    }
    hm.TypeAtPrompt(std::to_string(minutes) + "\r");
    hm.TypeAtPrompt("y");

    int totalWeight = 0;
    for (const WeightedKey& k : kBotKeys) totalWeight += k.weight;
    int64_t nextKeyMs = 0;
    std::string fault;
    hm.SetBot([&](HeadlessMachine& h) -> std::optional<KeyWord> {
      if (fault.empty()) fault = GravityFault(game);
      if (h.NowMs() < nextKeyMs) return std::nullopt;
      nextKeyMs = h.NowMs() + (chance(2) ? std::uniform_int_distribution<int>(5000, 70000)(rng)
                                         : std::uniform_int_distribution<int>(20, 900)(rng));
      int pick = std::uniform_int_distribution<int>(0, totalWeight - 1)(rng);
      for (const WeightedKey& k : kBotKeys) {
        if ((pick -= k.weight) < 0) return k.key;
      }
      return std::nullopt;
    });

    // Now and then a stop from outside, at a random moment of the game or of its end.
    const bool stopping = chance(15);
    const int64_t stopAtGameMs =
        std::uniform_int_distribution<int64_t>(0, minutes * 60000 + 15000)(rng);
    int64_t gameStartMs = -1;
    int64_t stoppedAtGameMs = -1;
    bool timeOver = false;
    hm.OnPresent([&](const ScreenCells& cells, int64_t ms) {
      if (gameStartMs < 0 && Shows(cells, kCountDown)) gameStartMs = (ms / 1000 + 1) * 1000;
      if (!timeOver && Shows(cells, kTimeIsOver)) timeOver = true;
      if (stopping && gameStartMs >= 0 && stoppedAtGameMs < 0 && ms - gameStartMs >= stopAtGameMs) {
        stoppedAtGameMs = ms - gameStartMs;
        hm.RequestStop();
      }
    });

    int status = -1;
    try {
      status = RunProgram(game);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the run broke off: " << e.what();
      continue;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fault, "") << "the board lost its gravity";
    stops += stoppedAtGameMs >= 0;
    timeOvers += timeOver;

    const std::string file = FileBytes(subject + ".tr5");
    if (file.empty()) {
      // Only a game left in its first minute leaves no line.
      EXPECT_FALSE(timeOver);
      EXPECT_EQ(game.pacing.minutesElapsed, 0);
      EXPECT_LT(stoppedAtGameMs, 60000) << "a stop after a whole minute lost the experiment";
      continue;
    }
    ++lines;
    EXPECT_EQ(file, LineFromCountersOf(game));
    std::string why;
    const std::optional<ParsedLine> line = ParseLine(subject, file, why);
    ASSERT_TRUE(line.has_value()) << why << ": " << file;
    EXPECT_EQ(line->gameMinutes, minutes);
    int drops = 0, previousMinute = 0;
    for (const auto& record : line->records) {
      drops += record[2];
      EXPECT_GT(record[0], previousMinute) << file;
      previousMinute = record[0];
      EXPECT_LE(record[1], 16) << file;
    }
    EXPECT_EQ(drops, line->drops) << file;
    EXPECT_LE(previousMinute, line->minutes) << file;
    if (timeOver) {
      EXPECT_TRUE(line->minutes == minutes || line->minutes == minutes + 1) << file;
      ASSERT_FALSE(line->records.empty()) << file;
      EXPECT_EQ(line->records.back()[0], line->minutes) << file;
      EXPECT_EQ(line->score, line->atTimeOver + line->lastBlow) << file;
    } else {
      EXPECT_GE(line->minutes, 1) << file;
      EXPECT_LT(line->minutes, minutes) << file;
      EXPECT_EQ(line->atTimeOver, 0) << file;
      EXPECT_EQ(line->lastBlow, 0) << file;
    }
  }
  std::printf("%d games: %d ended by the time, %d lines, %d stopped\n", games, timeOvers, lines,
              stops);
}

}  // namespace
}  // namespace temiros
