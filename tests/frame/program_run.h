// Whole runs of the program on the headless machine, each in a fresh temporary directory where
// the results file lands. The run is watched screen by screen for landmarks (texts at their
// places); keys come from cues (given when the game waits and a condition holds) or at times of
// the timed game.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/program.h"
#include "record/recording_machine.h"
#include "results/recorded_games.h"
#include "results/replay.h"
#include "support/headless_machine.h"
#include "support/in_temp_dir.h"
#include "support/screen_text.h"

namespace temiros {

inline constexpr KeyWord kUpKey = 0x4800;

// The texts the screens of a run are recognised by (code page 437 bytes), with the screen row
// and first column where each stands.
struct Landmark {
  const char* name;
  int row;
  int column;
  std::string_view text;
};

inline constexpr Landmark kRequisites = {"requisites", 17, 31, " REQUISITS of ZURI "};
inline constexpr Landmark kPressAnyKey = {"press", 6, 48, "  PressAnyKey  "};
inline constexpr Landmark kCountDown = {"countdown", 6, 49, "  COUNT_DOWN  "};
inline constexpr Landmark kForward = {"forward", 3, 21, "    FORWARD   "};
inline constexpr Landmark kTimeIsOver = {"timeover", 4, 21, " TIME IS OVER "};
inline constexpr Landmark kLastBlow = {"lastblow", 3, 14, "  LAST  BLOW  "};
inline constexpr Landmark kScoreTitle = {"score", 6, 45, "   S C O R E   "};
inline constexpr Landmark kKuu = {"kuu", 6, 7, " KUU "};
inline constexpr Landmark kClosing = {
    "closing", 1, 1,
    "___________END_of_DIROD_JOB______________________THANKS_!___________________"};
// The curtain down: its hem of 78 characters 0x13 on row 24.
inline constexpr Landmark kCurtainDown = {
    "curtain", 24, 1,
    "\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13"
    "\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13"
    "\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13"
    "\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13\x13"};
static_assert(kCurtainDown.text.size() == 78);

// The bytes of a row's columns from x on.
inline std::string CellBytes(const ScreenCells& cells, int row, int x, size_t count) {
  std::string bytes;
  for (size_t i = 0; i < count && x + static_cast<int>(i) < kScreenColumns; ++i) {
    bytes += static_cast<char>(cells[static_cast<size_t>(row * kScreenColumns + x) + i].ch);
  }
  return bytes;
}

inline bool Shows(const ScreenCells& cells, const Landmark& l) {
  return CellBytes(cells, l.row, l.column, l.text.size()) == l.text;
}

// The result line a run should have written, from what its game counted.
inline std::string LineFromCountersOf(const Game& g) {
  char totals[120];
  std::snprintf(totals, sizeof totals, "%d,%s_|_%d->%d;%3d+%02d;%4d=%4d+%3d_|", g.random.seedOffset,
                g.results.subjectName.c_str(), g.flow.gameMinutes, g.pacing.minutesElapsed,
                g.results.totalDrops, g.results.reserveUses, g.points.score,
                g.points.scoreAtTimeOver, g.points.lastBlowPoints);
  return totals + g.results.minuteLog + "\r\n";
}

inline std::string FileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramRun : public InTempDir {
 public:
  struct Seen {
    int64_t ms = -1;
    ScreenCells cells{};
  };

  void SetUp() override {
    m.OnPresent([this](const ScreenCells& cells, int64_t ms) { Watch(cells, ms); });
    recorder.Watch(g.events);
  }

  // Every run keeps its record, as the program's runs do; the record must replay the run to the
  // very line it wrote.
  void TearDown() override {
    if (ran_ && replayable) ExpectTheRecordReplaysTheRun();
  }

  // Types the requisites of a subject without a file, each answer once its question is shown.
  void TypeRequisites(const std::string& subject, int minutes) {
    m.TypeAtPrompt(subject + "\r");
    m.TypeAtPrompt("\r");  // accepts the new file
    m.TypeAtPrompt(std::to_string(minutes) + "\r");
    m.TypeAtPrompt("y");
  }

  // Schedules a key at a virtual time relative to the start of the timed game (the clock
  // second after "  COUNT_DOWN  " shows). Such a key is typed at that time whatever the game
  // is doing; one typed during an animation is thrown away by the game.
  void AtGameMs(int64_t offsetMs, KeyWord key) { atGame_.push_back({offsetMs, key}); }
  // Records the first screen that shows the landmark.
  void Track(const Landmark& l) {
    for (const Landmark* t : tracked_) {
      if (t == &l) return;
    }
    tracked_.push_back(&l);
  }
  // Called with every presented screen, after the landmarks.
  void OnEveryScreen(std::function<void(const ScreenCells&, int64_t)> f) {
    hooks_.push_back(std::move(f));
  }

  // Cues, given in order: the bot gives a cue's key when the game has asked for a key twice
  // in a row, some virtual time apart, with the cue's condition holding. The first ask of a
  // turn comes from the flush of the keyboard buffer, which would throw a key away; the second
  // comes from the wait for a move. A cue may run an action first (to look at the run, or to
  // set up a board), and may ask for a stop instead of giving a key.
  void Cue(std::function<bool()> when, KeyWord key, std::function<void()> action = nullptr) {
    cues_.push_back({std::move(when), key, std::move(action), false});
  }
  void CueStop(std::function<bool()> when, std::function<void()> action = nullptr) {
    cues_.push_back({std::move(when), 0, std::move(action), true});
  }
  // The usual cues of a run: the start key once "  PressAnyKey  " blinks, a key for the last
  // blow, and the key that ends the final screen.
  void CueStartKey() {
    Track(kPressAnyKey);
    Cue([this] { return WasShown(kPressAnyKey); }, ' ');
  }
  void CueGameMs(int64_t ms, KeyWord key, std::function<void()> action = nullptr) {
    Cue([this, ms] { return GameStartMs() >= 0 && GameMs() >= ms; }, key, std::move(action));
  }
  void CueLastBlow(KeyWord key) {
    Track(kLastBlow);
    Cue([this] { return WasShown(kLastBlow); }, key);
  }
  void CueFinalScreen(KeyWord key = 'x') {
    Track(kClosing);
    Cue([this] { return WasShown(kClosing); }, key);
  }
  size_t CuesLeft() const { return cues_.size(); }

  const Seen& First(const Landmark& l) { return seen_[l.name]; }
  bool WasShown(const Landmark& l) { return seen_[l.name].ms >= 0; }
  int64_t GameStartMs() const { return gameStartMs_; }
  // Virtual ms of the timed game: the clock started at a whole second of the machine's clock.
  int64_t GameMs() const { return m.NowMs() - gameStartMs_; }

  int Run() {
    Track(kCountDown);
    if (!cues_.empty()) {
      m.SetBot([this](HeadlessMachine& hm) -> std::optional<KeyWord> { return NextCue(hm); });
    }
    ran_ = true;
    const int status = RunProgram(g);
    recordError = recorder.Finish(true);
    return status;
  }

  // The record of the run's game, if it has one (a run stopped before the requisites ended
  // has none).
  std::optional<results::RecordedGame> RecordedGame() const {
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      if (e.path().extension() != ".tr5rec") continue;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      results::RecordFile file = results::ReadRecordText(text);
      if (!file.games.empty()) return file.games.back();
    }
    return std::nullopt;
  }

  void ExpectTheRecordReplaysTheRun() {
    EXPECT_FALSE(recordError) << recordError.message();
    const std::optional<results::RecordedGame> game = RecordedGame();
    if (!game) {
      EXPECT_EQ(recorder.FileName(), "") << "a record was begun and not written";
      return;
    }
    EXPECT_TRUE(game->ended);
    const results::Replayed replayed = results::ReplayGame(*game);
    EXPECT_FALSE(replayed.ranOut) << "the replay asked for answers the record did not have";
    EXPECT_TRUE(replayed.usedAll) << "the replay left answers of the record unused";
    EXPECT_EQ(replayed.line, game->line.value_or(""));
    EXPECT_EQ(replayed.line,
              g.results.unsavedLine.empty() ? LastLineWritten() : g.results.unsavedLine);
  }

  // The line the run added to its results file, if any.
  std::string LastLineWritten() const {
    const std::string name = recorder.FileName().substr(0, recorder.FileName().size() - 3);
    const std::string bytes = FileBytes(name);
    const size_t end = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string::npos;
    return end == std::string::npos ? bytes : bytes.substr(end + 1);
  }

  std::string LineFromCounters() const { return LineFromCountersOf(g); }

  HeadlessMachine m;
  RecordingMachine recorder{m, {"test", "headless"}, [this] { return m.NowMs(); }};
  Game g{recorder};
  std::error_code recordError;
  // A run whose game is changed by hand (a board laid for the test) cannot be replayed.
  bool replayable = true;

 private:
  struct Timed {
    int64_t offsetMs;
    KeyWord key;
  };

  struct CueStep {
    std::function<bool()> when;
    KeyWord key;
    std::function<void()> action;
    bool stop;
  };

  std::optional<KeyWord> NextCue(HeadlessMachine& hm) {
    if (cues_.empty() || !cues_.front().when()) {
      armedMs_ = -1;
      return std::nullopt;
    }
    if (armedMs_ < 0 || armedMs_ == hm.NowMs()) {
      armedMs_ = hm.NowMs();
      return std::nullopt;
    }
    armedMs_ = -1;
    CueStep step = std::move(cues_.front());
    cues_.pop_front();
    if (step.action) step.action();
    if (step.stop) {
      hm.RequestStop();
      return std::nullopt;
    }
    return step.key;
  }

  void Watch(const ScreenCells& cells, int64_t ms) {
    for (const Landmark* l : tracked_) {
      Seen& s = seen_[l->name];
      if (s.ms >= 0 || !Shows(cells, *l)) continue;
      s = {ms, cells};
      if (l == &kCountDown) {
        gameStartMs_ = (ms / 1000 + 1) * 1000;
        for (const Timed& t : atGame_) m.Key(t.key, gameStartMs_ + t.offsetMs);
      }
    }
    for (auto& hook : hooks_) hook(cells, ms);
  }

  std::vector<const Landmark*> tracked_;
  std::map<std::string, Seen> seen_;
  std::vector<Timed> atGame_;
  std::vector<std::function<void(const ScreenCells&, int64_t)>> hooks_;
  int64_t gameStartMs_ = -1;
  std::deque<CueStep> cues_;
  int64_t armedMs_ = -1;
  bool ran_ = false;
};

}  // namespace temiros
