#include "panels/final_score.h"

#include "services/keys.h"
#include "services/pacing.h"
#include "widgets/big_digits.h"
#include "widgets/panel_ops.h"

namespace temiros {

void ShowFinalScore(Game& g) {
  const Layout& l = g.layout;
  Windows& w = g.windows;
  // The left digit panel widens over the place of the seconds to hold four digits.
  MovePanel(g, w.bigLeftWindow, l.scoreLeft, l.clockTop, l.clockRight, l.clockTop + 8, 0);
  g.panel.digitBackLetter = 'N';
  g.panel.paperChar = ' ';
  ClearDigitArea(g, w.bigLeftWindow, 4, 0);
  FlashBigNumbers(g, {{w.bigLeftWindow, g.points.score, kFormatFourDigits, 200}});
  FramePanel(g, w.clockFrameWindow, kSingleFramePanel, 'W', 'N', "   S C O R E   ",
             kTitleTopCentre);
}

void AddLastBlowPoints(Game& g, int16_t points) {
  // During the timed game the score panels count the score; only the last blow counts here.
  if (g.flow.gameState != GameState::kNoPlay) return;
  g.points.lastBlowPoints = static_cast<int16_t>(g.points.lastBlowPoints + points);
  for (int i = 0; i < points; ++i) {
    g.points.score = static_cast<int16_t>(g.points.score + 1);
    DrawBigNumber(g, g.windows.bigLeftWindow, g.points.score, kFormatFourDigits, 0);
    PlaySound(g, kToneBeep, 2, 10);
  }
}

}  // namespace temiros
