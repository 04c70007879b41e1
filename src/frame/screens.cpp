/*
 * Builds the screens that come before the timed game and leaves the game state ready for the clock
 * to start. The functions run in a fixed order: opening screen, requisites, game screen, start
 * screen. Between them the banner curtain is lowered and raised, and the coordinates in Places are
 * updated as boxes move. The last two also set the starting values that the turn code relies on.
 */
#include "frame/screens.h"

#include <string_view>

#include "experiment/requisites_dialog.h"
#include "field/board.h"
#include "field/play_windows.h"
#include "field/turn_start.h"
#include "frame/game_loop.h"
#include "frame/texts.h"
#include "panels/clock_panels.h"
#include "panels/decorations.h"
#include "panels/game_panels.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/panel_ops.h"

namespace temiros {

void PlaceBoardLayout(Game& g, int x) {
  Places& pos = g.places;
  const Layout& l = g.layout;
  // With x at 38 the board takes columns 21..34, which leaves three columns free before x. The KOL
  // panel is 12 columns wider, 6 on each side, and takes 15..40.
  pos.boardLeftX = static_cast<int16_t>(x - (l.boardWidth + 3));
  pos.boardRightX = static_cast<int16_t>(pos.boardLeftX + l.boardWidth - 1);
  pos.kolPanelX1 = static_cast<int16_t>(pos.boardLeftX - (l.kolPanelWidth - l.boardWidth) / 2);
  pos.kolPanelX2 = static_cast<int16_t>(pos.kolPanelX1 + l.kolPanelWidth - 1);
}

void ShowOpeningScreen(Game& g) {
  Windows& w = g.windows;
  for (TextBox* box : {&w.requisitesBox, &w.bottomBarBox, &w.leftPillarBox, &w.rightPillarBox,
                       &w.topBarBox, &w.subBarBox}) {
    ShowBox(g, *box, 0);
  }
  ShowPanel(g, w.escWindow, 0);
  ShowPanel(g, w.lastWindow, 0);
  SetBrightBackgrounds(g);
  // Records the curtain's hem one row above the target of the next call: row 23 for a bannerBottom
  // of 24.
  g.places.bannerRow = static_cast<int16_t>(g.layout.bannerBottom - 1);
  LowerBanner(g, g.layout.bannerBottom, 0, 0);
  DrawScreenFrame(g);
  WriteTextPaced(g, w.rightPillarBox, kCityLabel, 'W', 'w', 1, 22, 0);
  WriteTextPaced(g, w.leftPillarBox, kInstituteLabel, 'W', 'w', 1, 22, 0);
}

int16_t EnterRequisites(Game& g) {
  const Layout& l = g.layout;
  TextBox& box = g.windows.requisitesBox;
  MoveBox(g, box, l.dialogLeft - 4, l.dialogTop - 3, l.dialogRight + 4, l.dialogBottom - 1, 0);
  FrameBox(g, box, 'Y', 'b', kDoubleFrameKind, kRequisitesTitle);
  // The box is moved and framed before the curtain rises. With dialogTop at 20 the curtain is
  // raised to row 15, two rows above the top of the box at 17.
  RaiseBanner(g, l.dialogTop - 5, 10, 10);
  RequisitesDialog(g);
  g.random.seedOffset = 0;
  return 1;
}

void PrepareMainScreen(Game& g) {
  Windows& w = g.windows;
  const Layout& l = g.layout;
  for (TextBox* box : {&w.stripeBox, &w.messageBox, &w.indicatorBox, &w.barBox, &w.pointsBox,
                       &w.scoreBox, &w.kolBox}) {
    ShowBox(g, *box, 0);
  }
  for (WindowId window : {w.cornerWindow, w.boardWindow, w.reserveWindow, w.carrierWindow}) {
    ShowPlayWindow(g, window);
  }
  ShowBox(g, w.blankBox, 0);
  for (WindowId panel : {w.clockFrameWindow, w.bigLeftWindow, w.bigRightWindow}) {
    ShowPanel(g, panel, 0);
  }
  LowerBanner(g, l.bannerBottom, 3, 3);
  // Hidden only after the curtain has been lowered; the board and panels are then arranged.
  HideBox(g, w.requisitesBox, 0);
  PlaceBoardLayout(g, g.places.clockLeft - 1);
  ArrangeClockPanels(g);
  LayOutGamePanels(g);
  PrepareBoard(g);
  WriteTextPaced(g, w.topBarBox, kInstitutionLine, 'W', 'N', 1, 1, 0);
  WriteTextPaced(g, w.leftPillarBox, "TEMiROS5", 'W', 'w', 1, 22, 0);
  WriteTextPaced(g, w.rightPillarBox, "14-12-97", 'W', 'w', 1, 22, 0);

  // The labels light up and the points box is set with the quick pauses of the timed game.
  g.flow.gameState = GameState::kTimedGame;
  ResetColumnFlags(g);
  SettleTurnPoints(g, 0);
  // ResetColumnFlags has just marked all columns empty, which agrees with a board before its first
  // landing. The state returns to kNoPlay because the clock has not been started yet.
  g.flow.turnState = TurnState::kNoLanding;
  g.flow.firstOverflow = 1;
  g.flow.gameState = GameState::kNoPlay;
}

void ShowForwardScreen(Game& g) {
  Windows& w = g.windows;
  const Layout& l = g.layout;
  RaiseBanner(g, l.bannerTop, 2, 2);
  Pause(g, 500);
  // Fills all 78 columns first; the tagline has 77 characters, so the last column keeps its
  // underscore. BeginTurn repeats this fill in the second turn to wipe the tagline.
  RepeatCharColoured(g, w.topBarBox, '_', g.layout.bannerWidth, 'W', 'N', 1, 1, 0);
  WriteTextPaced(g, w.subBarBox, kInstitutionLine, 'W', 'w', 1, 1, 0);
  PlaySound(g, kToneBeep, 5, 250);
  TypeText(g, w.topBarBox, 3, kTagline, 'W', 'N', 1, 1);
  AnnounceGameTime(g);
  g.places.messageTop -= 1;
  PlaceMessageBox(g, 300);
  AnnounceMessage(g, "    FORWARD   ");
  ClearBoard(g, w.boardWindow);
  ShowPlayWindow(g, w.boardWindow);

  PointsState& p = g.points;
  // Zeroed last, after the setup has used the points box, so the game starts its counts from
  // nothing. BeginTurn needs columnsStarted at 0 to recognise the first turn.
  p.score = p.minutePoints = p.scoreAtTimeOver = p.lastBlowPoints = 0;
  g.flow.columnsStarted = 0;
  g.results.minuteDrops = g.results.totalDrops = g.results.reserveUses = 0;
}

}  // namespace temiros
