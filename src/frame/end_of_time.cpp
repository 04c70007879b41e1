/*
 * Plays the end of a timed game: ShowTimeOver books the open points, glides the play field to the
 * left, shows the score and brings the reserved piece back for the last blow; ShowFinalScreen
 * waits for a closing key and lowers the banner. The positions live in g.places, which is changed
 * first, with the windows moved to match afterwards. The order in ShowTimeOver matters, since
 * whitening and erasing the piece work only until the reserve is recalled.
 */
#include "frame/end_of_time.h"

#include "experiment/results_file.h"
#include "field/piece.h"
#include "field/play_windows.h"
#include "frame/game_loop.h"
#include "frame/screens.h"
#include "frame/texts.h"
#include "panels/clock_panels.h"
#include "panels/decorations.h"
#include "panels/final_score.h"
#include "panels/game_panels.h"
#include "services/keys.h"
#include "services/pacing.h"
#include "widgets/big_digits.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/panel_ops.h"

namespace temiros {
namespace {

// One step of the glide: the play field one column further left, the left pillar crumbling.
void GlideStep(Game& g) {
  Places& pos = g.places;
  const Layout& l = g.layout;
  Windows& w = g.windows;
  // ShowTimeOver repeats the step until clockLeft reaches scoreLeft: going from 30 to 27, for
  // instance, takes three steps, and none is taken if it is already there.
  pos.clockLeft -= 1;
  PlaceBoardLayout(g, pos.clockLeft);
  if (pos.leftPillarX2 > 1) {
    ErodeLeftPillar(g, pos.leftPillarX2);
  } else {
    HideBox(g, w.leftPillarBox, 0);
  }
  pos.leftPillarX2 -= 1;
  MoveBox(g, w.stripeBox, pos.kolPanelX1, l.layoutTopY, pos.kolPanelX2, l.layoutBottomY, 0);
  PlaceWindow(g, w.boardWindow, pos.boardLeftX, l.boardTopY, pos.boardRightX, l.boardBottomY, 0);
  PlaceMessageBox(g, 0);
  MoveBox(g, w.indicatorBox, pos.boardLeftX, l.labelTopY, pos.boardRightX, l.labelTopY + 1, 0);
  MovePanel(g, w.clockFrameWindow, pos.boardRightX + 3, l.clockTop - 1, l.clockRight + 2,
            l.clockTop + 9, 0);
  // The moves above pass a pause of 0, so the parts shift together and this one wait sets the
  // pace.
  Pause(g, 15);
}

// The KOL and SCORE boxes fly to the bottom; the chain bar and points box follow the score.
void RehomeBottomPanels(Game& g) {
  Places& pos = g.places;
  const Layout& l = g.layout;
  Windows& w = g.windows;
  // The slides start from the old barX and barBottomY, so those are overwritten only after both.
  SlideBox(g, w.kolBox, pos.barX, 38, 10, l.kolTopY, 22, 2, 75);
  MoveBox(g, w.barBox, pos.boardLeftX + 2, pos.barBaseY, pos.boardLeftX + 8, pos.barBottomY + 2, 0);
  MoveBox(g, w.pointsBox, pos.boardLeftX + 3, pos.barBottomY - 1, pos.boardLeftX + 7,
          pos.barBottomY + 2, 0);
  SlideBox(g, w.scoreBox, pos.barX, 55, 10, pos.barBottomY, 22, 2, 75);
  pos.barX = 55;
  pos.barBottomY = 22;
  pos.barBaseY = static_cast<int16_t>(pos.barBottomY - 2);
  // With barBottomY at 22, base and top are both 20.
  g.points.barTopY = pos.barBaseY;
  PlaceChainBar(g, 0);
  MoveBox(g, w.pointsBox, pos.barX + 3, pos.barBottomY - 1, pos.barX + 7, pos.barBottomY + 2, 0);
}

}  // namespace

void ShowTimeOver(Game& g) {
  g.events.Add("time_over");
  Windows& w = g.windows;
  const Layout& l = g.layout;
  DrawBigNumber(g, w.bigLeftWindow, 0, kFormatPlain, 0);
  DrawBigNumber(g, w.bigRightWindow, 0, kFormatTwoDigits, 0);
  WhitenPiece(g);
  RepeatCharColoured(g, w.messageBox, 'Q', 2, 'N', 'W', 7, 2, 0);
  TypeText(g, w.messageBox, 10, " TIME IS OVER ", 'W', 'N', 1, 1);

  // The partial last minute gets its record and the pending points go into the score.
  g.pacing.minutesElapsed += 1;
  AppendMinuteRecord(g);
  SettleTurnPoints(g, g.points.turnPoints);
  // Taken after the pending points are settled, so that it includes them.
  g.points.scoreAtTimeOver = g.points.score;
  g.points.lastBlowPoints = 0;
  PlayChime(g, 1500);

  ShowTimeOverClock(g);
  ClearMessageLine(g);
  FramePanel(g, w.clockFrameWindow, kSingleFramePanel, 'W', 'N', "", kTitleTopCentre);
  // GlideStep does not move the corner window, so it would stay behind.
  HidePlayWindow(g, w.cornerWindow);
  while (g.places.clockLeft > l.scoreLeft) GlideStep(g);

  ShowFinalScore(g);
  g.places.messageTop -= 1;
  PlaceMessageBox(g, 300);
  TypeText(g, w.messageBox, 10, "  LAST  BLOW  ", 'W', 'N', 1, 1);
  Pause(g, 250);
  // Must come before RecallReserve, which sets the state to kRecalled; ErasePiece acts only on
  // kHolding.
  ErasePiece(g);
  RecallReserve(g, 75);
  HidePanel(g, w.lastWindow, 1000);
  RehomeBottomPanels(g);
  Pause(g, 1000);
}

int16_t ShowFinalScreen(Game& g) {
  RefreshColumnLabels(g, g.flow.turnState == TurnState::kNoEmptyColumn ? 100 : 0);
  TypeText(g, g.windows.topBarBox, 10, kClosingLine, 'W', 'N', 1, 1);
  PlayChime(g, 0);
  for (;;) {
    ReadKey(g);
    int16_t key = g.keys.lastKey;
    // Other keys are ignored and the next one is read.
    if (key == kEscChar || key == 'Q' || key == 'X') break;
  }
  LowerBanner(g, g.layout.bannerBottom, 1, 1);
  Pause(g, 500);
  return 1;
}

}  // namespace temiros
