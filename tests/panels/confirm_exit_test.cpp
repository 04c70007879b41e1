#include <vector>

#include "panels/confirm_exit.h"
#include "panels/final_score.h"
#include "services/keys.h"
#include "support/panel_fixture.h"

namespace temiros {
namespace {

class ConfirmExitTest : public PanelTest {
 protected:
  ConfirmExitTest() {
    g.flow.gameState = GameState::kTimedGame;  // Esc is read while the game runs
    // Record the Esc box's corner and " KUU " line on every presented screen.
    m.OnPresent([this](const ScreenCells& cells, int64_t nowMs) {
      corners.push_back(CellAt(cells, 5, 4).attr);
      if (kuuAtMs < 0 && ScreenText(cells, 6, 7, 11) == " KUU ") kuuAtMs = nowMs;
    });
  }

  std::vector<int> corners;
  int64_t kuuAtMs = -1;
};

TEST_F(ConfirmExitTest, AnotherKeyTakesTheBoxAwayAndIsUsedUp) {
  const ScreenCells before = Cells();
  m.Key(kEnterKey, 1250);

  EXPECT_EQ(ConfirmExit(g), 0);

  // While it waited the box stood at its place, its frame blinking.
  EXPECT_NE(std::find(corners.begin(), corners.end(), 0x70), corners.end());
  EXPECT_NE(std::find(corners.begin(), corners.end(), 0x0F), corners.end());
  EXPECT_GE(m.NowMs(), 1250);
  EXPECT_LT(m.NowMs(), 1250 + 120);

  // The box is gone, the Enter key with it; the game goes on.
  EXPECT_EQ(Cells(), before);
  EXPECT_EQ(m.KeysLeft(), 0u);
  EXPECT_EQ(KeyHit(g), 0);
  EXPECT_EQ(g.flow.gameState, GameState::kTimedGame);

  // The next Esc brings the box back, fresh, and a second Esc confirms.
  m.Key(kEscKey, 2000);
  EXPECT_EQ(ConfirmExit(g), 1);
  EXPECT_EQ(Text(6, 5, 13), "\u2551  KUU  \u2551");
  EXPECT_EQ(Text(5, 5, 13), "\u2551       \u2551");
  EXPECT_EQ(Backgrounds(5, 6, 12), "7777777");
}

TEST_F(ConfirmExitTest, TheBoxShowsItsTitle) {
  m.Key(kEnterKey, 50);
  std::string title;
  m.OnPresent([&title](const ScreenCells& cells, int64_t) {
    if (title.empty()) title = ScreenText(cells, 4, 5, 13);
  });
  ConfirmExit(g);
  EXPECT_EQ(title, "\u250C\u2500 Esc \u2500\u2510");
}

struct SecondEscCase {
  int16_t gameState;
  size_t beeps;
  int64_t pauseMs;
};

class SecondEscTest : public ConfirmExitTest,
                      public ::testing::WithParamInterface<SecondEscCase> {};

TEST_P(SecondEscTest, ASecondEscConfirms) {
  const SecondEscCase& c = GetParam();
  g.flow.gameState = GameState{c.gameState};
  m.Key(kEscKey, 700);

  EXPECT_EQ(ConfirmExit(g), 1);

  // Double frame black on white, " KUU " white on black; the box stays.
  EXPECT_EQ(Text(4, 5, 13), "\u2554\u2550 Esc \u2550\u2557");
  EXPECT_EQ(Attr(5, 4), 0xF0);
  EXPECT_EQ(Text(6, 7, 11), " KUU ");
  EXPECT_EQ(ScreenColours(Cells(), 7, 6, 11, 6)[0], "0F0F0F0F0F");
  EXPECT_EQ(Attr(6, 5), 0x70);
  EXPECT_EQ(m.KeysLeft(), 0u);
  // The answer comes after the pause, which is paced like every other one.
  ASSERT_GE(kuuAtMs, 700);
  EXPECT_EQ(m.NowMs() - kuuAtMs, c.pauseMs);
  ASSERT_EQ(m.Tones().size(), c.beeps);
  if (c.beeps > 0) {
    EXPECT_EQ(m.Tones()[0].hz, 500);
    EXPECT_EQ(m.Tones()[0].lengthMs, 5);
    EXPECT_EQ(m.Tones()[0].startMs + 5, kuuAtMs);
  }
}

INSTANTIATE_TEST_SUITE_P(States, SecondEscTest,
                         ::testing::Values(SecondEscCase{1, 0, 100}, SecondEscCase{0, 1, 500}));

}  // namespace
}  // namespace temiros
