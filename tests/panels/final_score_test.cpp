/*
 * Checks the score panel that takes the clock's place, and the points later added to that score.
 * The fixture reaches its starting screen through the clock calls themselves, so a change there
 * can fail these tests too. Results are read back from the screen cells, and pauses are measured
 * in virtual time.
 */
#include <vector>

#include "panels/clock_panels.h"
#include "panels/final_score.h"
#include "support/panel_fixture.h"

namespace temiros {
namespace {

class FinalScoreTest : public PanelTest {
 protected:
  // The panels as the end of time leaves them: the clock taken off, its frame glided left.
  FinalScoreTest() {
    ShowClockPanels();
    g.panel = {kFullBlock, ' ', 'W', 'N'};
    ShowTimeOverClock(g);
    // The left edge goes from column 37 to 30 while the right stays at 74, making room for four
    // digits from column 33.
    MovePanel(g, g.windows.clockFrameWindow, 30, 6, 74, 16, 0);
    g.flow.gameState = GameState::kNoPlay;
    g.points.score = 7;
  }
};

TEST_F(FinalScoreTest, ShowsTheScoreInFourFlashingDigits) {
  std::vector<std::string> shown;
  m.OnPresent([&shown](const ScreenCells& cells, int64_t) {
    const std::string digits = ReadBigDigits(cells, 33, 8, 4);
    // Repeats are dropped, so the list holds one entry for each change of digits or style, however
    // many screens are presented.
    if (shown.empty() || shown.back() != digits) shown.push_back(digits);
  });
  const int64_t before = m.NowMs();

  ShowFinalScore(g);

  EXPECT_EQ(m.NowMs() - before, 800);
  EXPECT_EQ(shown, (std::vector<std::string>{"0007 llll", "0007 LLLL", "0007 gggg", "0007 bbbb"}));
  EXPECT_EQ(ReadBigDigits(Cells(), 33, 8, 4), "0007 bbbb");
  // The widened panel is cleared black from edge to edge.
  for (int y = 8; y <= 14; ++y) {
    EXPECT_EQ(Text(y, 31, 32), "  ");
    EXPECT_EQ(Text(y, 71, 72), "  ");
    EXPECT_EQ(Backgrounds(y, 31, 72), std::string(42, '0')) << "row " << y;
  }
  EXPECT_EQ(Text(6, 44, 60), "\u2500   S C O R E   \u2500");
}

struct LastBlowCase {
  int16_t gameState;
  int16_t points;
  int16_t score;
  int16_t lastBlowPoints;
  size_t beeps;
};

class LastBlowTest : public FinalScoreTest, public ::testing::WithParamInterface<LastBlowCase> {};

TEST_P(LastBlowTest, CountsPointsOnlyInTheLastBlow) {
  const LastBlowCase& c = GetParam();
  ShowFinalScore(g);
  g.points.lastBlowPoints = 5;
  g.flow.gameState = GameState{c.gameState};
  // Drops earlier tones so that the count below covers only the call under test.
  m.ClearTones();
  const ScreenCells before = Cells();
  const int64_t start = m.NowMs();

  AddLastBlowPoints(g, c.points);

  EXPECT_EQ(g.points.score, c.score);
  EXPECT_EQ(g.points.lastBlowPoints, c.lastBlowPoints);
  ASSERT_EQ(m.Tones().size(), c.beeps);
  for (size_t i = 0; i < c.beeps; ++i) {
    EXPECT_EQ(m.Tones()[i].hz, 500);
    EXPECT_EQ(m.Tones()[i].lengthMs, 2);
    // One beep a point: a 2 ms tone every 12 ms, the first with no pause before it.
    EXPECT_EQ(m.Tones()[i].startMs, start + 12 * static_cast<int64_t>(i));
  }
  if (c.beeps == 0) {
    EXPECT_EQ(Cells(), before);
    EXPECT_EQ(m.NowMs(), start);
  } else {
    EXPECT_EQ(ReadBigDigits(Cells(), 33, 8, 4), "0010 bbbb");
  }
}

// From score 7 and last blow 5, three points in state 0 give 10 and 8; zero points, or another
// state, reset the last blow to 0 and leave the score.
INSTANTIATE_TEST_SUITE_P(States, LastBlowTest,
                         ::testing::Values(LastBlowCase{0, 3, 10, 8, 3},
                                           LastBlowCase{0, 0, 7, 5, 0}, LastBlowCase{1, 3, 7, 5, 0},
                                           LastBlowCase{2, 3, 7, 5, 0}));

}  // namespace
}  // namespace temiros
