#include <functional>
#include <map>
#include <vector>

#include "panels/clock_panels.h"
#include "services/keys.h"
#include "support/panel_fixture.h"

namespace temiros {
namespace {

const std::string kLine = "\u2500";

class ClockTest : public PanelTest {
 protected:
  ClockTest() { ShowClockPanels(); }

  std::string TitleLine() const { return Text(6, 37, 74); }

  // The game loop's wait for a move: while no key is waiting, TickClock. Records the face of
  // the clock at each new second it draws (by seconds elapsed) and the virtual time of it;
  // after each, the hook may let time pass as a long animation would.
  void RunClock(const std::function<void(int)>& hook = {}) {
    int shown = g.clock.shownSecond;
    while (g.flow.gameState == GameState::kTimedGame) {
      if (KeyHit(g) != 0) break;
      TickClock(g);
      if (g.clock.shownSecond == shown) continue;
      shown = g.clock.shownSecond;
      faces[shown] = ReadClockFace(Cells());
      drawnAt[shown] = m.NowMs();
      if (hook) hook(shown);
    }
  }

  std::map<int, std::string> faces;
  std::map<int, int64_t> drawnAt;
};

TEST_F(ClockTest, ArrangeDrawsTheClockFrameAndTheLastBox) {
  EXPECT_EQ(TitleLine(), "\u250C" + Repeat(kLine, 36) + "\u2510");
  EXPECT_EQ(Text(16, 37, 74), "\u2514" + Repeat(kLine, 36) + "\u2518");
  EXPECT_EQ(Attr(37, 6), 0x0F);
  EXPECT_EQ(ScreenColours(Cells(), 38, 7, 73, 7)[0], Repeat("00", 36));
  EXPECT_EQ(ScreenColours(Cells(), 38, 15, 73, 15)[0], Repeat("00", 36));

  EXPECT_EQ(Text(17, 63, 71), "\u250C LAST \u2500\u2510");
  const char* lastRows[] = {
      "\u2502  \u250C\u2500\u2510  \u2502", "\u2502  \u2502K\u2502  \u2502",
      "\u2502  \u2502O\u2502  \u2502",      "\u2502  \u2502L\u2502  \u2502",
      "\u2502  \u2514\u2500\u2518  \u2502",
  };
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(Text(18 + r, 63, 71), lastRows[r]) << "row " << 18 + r;
    EXPECT_EQ(ScreenColours(Cells(), 64, 18 + r, 70, 18 + r)[0], Repeat("70", 7));
  }
  EXPECT_EQ(Text(23, 63, 71), "\u2514" + Repeat(kLine, 7) + "\u2518");
  EXPECT_EQ(Attr(63, 20), 0x0F);
  EXPECT_EQ(Attr(72, 20), kBackdropAttr);
}

TEST_F(ClockTest, CountsTwoMinutesDown) {
  m.SetClockBase(5000);  // the clock's second at virtual time 0
  m.AdvanceMs(300);
  StartClock(g);
  // The game starts on the edge of a clock second.
  EXPECT_EQ(m.NowMs(), 1000);
  EXPECT_EQ(g.clock.clockStart, 5001);
  EXPECT_EQ(g.flow.gameState, GameState::kTimedGame);
  EXPECT_EQ(ReadClockFace(Cells()), "2:00 n:nn \u2593");
  EXPECT_EQ(TitleLine(),
            "\u250C" + Repeat(kLine, 11) + "  COUNT_DOWN  " + Repeat(kLine, 11) + "\u2510");
  const int64_t startMs = m.NowMs();

  RunClock();

  ASSERT_EQ(faces.size(), 119u);
  for (const auto& [elapsed, face] : faces) {
    const int left = 119 - elapsed;
    const std::string time = std::to_string(left / 60) + ":" + std::to_string(left % 60 / 10) +
                             std::to_string(left % 10);
    EXPECT_EQ(face.substr(0, 4), time) << "after " << elapsed << " s";
    EXPECT_GE(drawnAt[elapsed] - startMs, elapsed * 1000);
    EXPECT_LT(drawnAt[elapsed] - startMs, elapsed * 1000 + 30);
  }
  const std::map<int, std::string> styled = {
      {0, "1:59 n:nn \u2593"},   {1, "1:58 n:nn \u2593"},   {58, "1:01 n:nn \u2593"},
      {59, "1:00 b:bb \u2588"},  {60, "0:59 b:nn \u2593"},  {61, "0:58 b:nn \u2593"},
      {109, "0:10 b:nn \u2593"}, {110, "0:09 b:bb \u2588"}, {118, "0:01 b:bb \u2588"},
  };
  for (const auto& [elapsed, face] : styled) EXPECT_EQ(faces[elapsed], face) << elapsed;

  // The time is over at 119 s; 0:01 stays on the clock.
  EXPECT_EQ(g.flow.gameState, GameState::kTimeOver);
  EXPECT_GE(m.NowMs() - startMs, 119000);
  EXPECT_LT(m.NowMs() - startMs, 119030);
  EXPECT_EQ(ReadClockFace(Cells()), "0:01 b:bb \u2588");

  // One beep, at the full minute; forced, so heard in play, though a fifth as long.
  ASSERT_EQ(m.Tones().size(), 1u);
  EXPECT_EQ(m.Tones()[0].hz, 500);
  EXPECT_EQ(m.Tones()[0].lengthMs, 1);
  EXPECT_GE(m.Tones()[0].startMs - startMs, 59000);
  EXPECT_LT(m.Tones()[0].startMs - startMs, 59030);
}

TEST_F(ClockTest, SkippedSecondsJumpToTheCurrentValue) {
  StartClock(g);
  RunClock([this](int elapsed) {
    if (elapsed == 57) m.AdvanceMs(3000);   // over the full minute
    if (elapsed == 108) m.AdvanceMs(6000);  // over the switch to the last ten seconds
  });
  for (int skipped : {58, 59, 109, 110, 111, 112, 113}) EXPECT_EQ(faces.count(skipped), 0u);
  EXPECT_EQ(faces[57], "1:02 n:nn \u2593");
  // Neither the beep nor the bright style of the skipped seconds happens.
  EXPECT_EQ(faces[60], "0:59 n:nn \u2593");
  EXPECT_EQ(faces[108], "0:11 n:nn \u2593");
  EXPECT_EQ(faces[114], "0:05 n:nn \u2593");
  EXPECT_EQ(faces[118], "0:01 n:nn \u2593");
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(g.flow.gameState, GameState::kTimeOver);
}

// The minutes are drawn only at :00 and :59; when an animation hides both, or the clock's
// first second, the minutes still come up to date at the next second drawn.
TEST_F(ClockTest, SkippedMinuteChangesStillShowTheRightMinutes) {
  StartClock(g);
  m.AdvanceMs(2500);  // the first seconds pass without a look at the clock
  RunClock([this](int elapsed) {
    if (elapsed == 57) m.AdvanceMs(4000);  // over both :00 and :59 of the first minute
  });
  EXPECT_EQ(faces.begin()->first, 2);
  EXPECT_EQ(faces[2], "1:57 n:nn \u2593");
  EXPECT_EQ(faces.count(59) + faces.count(60), 0u);
  // The last minute's 0 in the bright style its :00 would have given it.
  EXPECT_EQ(faces[61], "0:58 b:nn \u2593");
  EXPECT_EQ(faces[118], "0:01 b:bb \u2588");
  EXPECT_TRUE(m.Tones().empty());
}

TEST_F(ClockTest, AnnounceFlashesAndTakesAKeyTypedMeanwhile) {
  std::vector<std::string> shown;
  m.OnPresent([&shown](const ScreenCells& cells, int64_t) {
    const std::string face = ReadClockFace(cells);
    if (shown.empty() || shown.back() != face) shown.push_back(face);
  });
  m.Key(0x1C0D, 200);
  m.Key('x', 300);

  AnnounceGameTime(g);

  EXPECT_EQ(shown,
            (std::vector<std::string>{"2:00 l:ll  ", "2:00 L:LL  ", "2:00 g:gg  ", "2:00 b:bb  "}));
  EXPECT_FALSE(m.Blinking());
  // The wait for the next clock second does not look at keys; the first check then takes
  // both keys, before any second has blinked or beeped.
  EXPECT_GE(m.NowMs(), 1000);
  EXPECT_LT(m.NowMs(), 1030);
  EXPECT_EQ(m.KeysLeft(), 0u);
  EXPECT_TRUE(m.Tones().empty());
  EXPECT_EQ(g.keys.lastKey, 13);
  EXPECT_EQ(KeyHit(g), 0);
}

struct BeepCase {
  int64_t keyAtMs;
  int beeps;
  bool titleShown;  // the blink phase the last second left
};

class AnnounceBeepTest : public ClockTest, public ::testing::WithParamInterface<BeepCase> {};

TEST_P(AnnounceBeepTest, BlinksEachSecondWithALongerBeep) {
  const BeepCase& c = GetParam();
  m.Key(0x3920, c.keyAtMs);

  AnnounceGameTime(g);

  EXPECT_GE(m.NowMs(), c.keyAtMs);
  EXPECT_LT(m.NowMs(), c.keyAtMs + 30);
  const std::vector<Tone>& tones = m.Tones();
  ASSERT_EQ(static_cast<int>(tones.size()), c.beeps);
  for (int i = 0; i < c.beeps; ++i) {
    EXPECT_EQ(tones[i].hz, 500);
    EXPECT_EQ(tones[i].lengthMs, std::min(i + 1, 100)) << "beep " << i;
    EXPECT_GE(tones[i].startMs, (i + 2) * 1000);
    EXPECT_LT(tones[i].startMs, (i + 2) * 1000 + 20);
  }
  const std::string title = c.titleShown ? "  PressAnyKey  " : std::string(15, ' ');
  EXPECT_EQ(TitleLine(), "\u250C" + Repeat(kLine, 10) + title + Repeat(kLine, 11) + "\u2510");
  EXPECT_EQ(ReadClockFace(Cells()), std::string("2:00 b:bb ") + (c.titleShown ? " " : "\u2588"));
  EXPECT_EQ(Attr(50, 10), 0x0F);
}

INSTANTIATE_TEST_SUITE_P(KeyAfterSomeSeconds, AnnounceBeepTest,
                         ::testing::Values(BeepCase{6500, 5, true}, BeepCase{5500, 4, false},
                                           BeepCase{105500, 104, false}));

TEST_F(ClockTest, TimeOverFlashesZeroAndTakesTheSecondsAway) {
  StartClock(g);
  g.panel = {kFullBlock, ' ', 'W', 'N'};  // as the last ten seconds leave it
  g.flow.gameState = GameState::kTimeOver;
  std::vector<std::string> shown;
  m.OnPresent([&shown](const ScreenCells& cells, int64_t) {
    const std::string face = ReadClockFace(cells).substr(0, 9);
    if (shown.empty() || shown.back() != face) shown.push_back(face);
  });
  const int64_t before = m.NowMs();

  ShowTimeOverClock(g);

  EXPECT_EQ(m.NowMs() - before, 600);
  EXPECT_EQ(shown, (std::vector<std::string>{"0:00 L:LL", "0:00 l:ll"}));
  for (int y = 7; y <= 15; ++y) {
    EXPECT_EQ(Text(y, 39, 72), std::string(34, ' ')) << "row " << y;
    EXPECT_EQ(Backgrounds(y, 39, 72), std::string(34, '0'));
  }
}

}  // namespace
}  // namespace temiros
