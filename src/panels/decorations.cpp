/*
 * Draws the bars and pillars that frame the screen, types messages above the board and moves a
 * curtain of boxes down and up. The curtain's hem row lives in g.places.bannerRow, so LowerBanner
 * and RaiseBanner each go on from where the last move left it. TypeMessage lifts the message box
 * by one row, and AnnounceMessage puts it back.
 */
#include "panels/decorations.h"

#include "panels/game_panels.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/column_shape.h"

namespace temiros {
namespace {

// The right pillar is the left half of a pillar standing on the right screen edge; the left
// pillar its mirror image.
constexpr ShapeRow kRightPillar[] = {
    {1, 3, 3, 6, false},   {4, 4, 5, 4, false},   {5, 18, 7, 2, true},   {19, 19, 7, 2, false},
    {20, 20, 5, 4, false}, {21, 21, 3, 6, false}, {22, 22, 1, 8, false},
};
constexpr ShapeRow kLeftPillar[] = {
    {1, 3, 1, 6, false},   {4, 4, 1, 4, false},   {5, 18, 1, 2, true},   {19, 19, 1, 2, false},
    {20, 20, 1, 4, false}, {21, 21, 1, 6, false}, {22, 22, 1, 8, false},
};

// The erosion of the left pillar at step k blanks each row from column k + offset to the
// row's total - 1.
struct ErosionRow {
  int firstRow, lastRow, offset, total;
};
// The offsets let all rows start eroding at the same step: at k = 8 each start, k + offset, equals
// total, one past the row's last column. At k = 7 just the last column goes (rows 1 to 3: from 7 -
// 1 = 6 to 7 - 1 = 6), and a smaller k blanks more.
constexpr ErosionRow kErosion[] = {
    {1, 3, -1, 7},   {4, 4, -3, 5},   {5, 18, -5, 3}, {19, 19, -5, 3},
    {20, 20, -3, 5}, {21, 21, -1, 7}, {22, 22, 1, 9},
};

void DrawBar(Game& g, TextBox& box, int row, char bg) {
  MoveBox(g, box, 1, row, 78, row, 0);
  RepeatCharColoured(g, box, '_', g.layout.bannerWidth, 'W', bg, 1, 1, 0);
}

// The boxes of the curtain at hem row r; rows above the screen are lifted to row 1.
void PlaceRow(Game& g, TextBox& box, int row, int pause) { MoveBoxRows(g, box, row, row, pause); }
// Title row i hangs 14 - i rows above the hem: with r = 20 the rows 0 to 6 stand on screen rows 6
// to 12, above the notice on row 15.
void PlaceTitleRow(Game& g, int i, int r, int pause) {
  PlaceRow(g, g.windows.titleRowBoxes[i], r - 14 + i, pause);
}
void PlaceBackdrop(Game& g, int r) { MoveBoxRows(g, g.windows.backdropBox, 1, r - 1, 0); }

}  // namespace

void DrawScreenFrame(Game& g) {
  Windows& w = g.windows;
  DrawBar(g, w.topBarBox, 1, 'N');
  DrawBar(g, w.subBarBox, 2, 'w');
  DrawBar(g, w.bottomBarBox, 24, 'N');
  const Layout& l = g.layout;
  MoveBox(g, w.rightPillarBox, l.rightPillarX1, l.layoutTopY, l.bannerRight, l.layoutBottomY, 0);
  DrawShape(g, w.rightPillarBox, kRightPillar);
  MoveBox(g, w.leftPillarBox, l.bannerLeft, l.layoutTopY, l.leftPillarX2, l.layoutBottomY, 0);
  DrawShape(g, w.leftPillarBox, kLeftPillar);
}

void ErodeLeftPillar(Game& g, int k) {
  for (const ErosionRow& r : kErosion) {
    for (int row = r.firstRow; row <= r.lastRow; ++row) {
      WriteBarTail(g, g.windows.leftPillarBox, 'N', k + r.offset, r.total, row);
    }
  }
}

// Leaves the message box one row above panelTopY, so a caller that wants it back must reset
// messageTop and place the box again.
void TypeMessage(Game& g, std::string_view text, int delay) {
  Windows& w = g.windows;
  ClearMessageLine(g);
  Pause(g, 5 * delay);
  g.places.messageTop = static_cast<int16_t>(g.layout.panelTopY - 1);
  PlaceMessageBox(g, 0);
  TypeText(g, w.messageBox, delay, text, 'W', 'N', 1, 1);
  WriteUnderline(g, w.stripeBox, g.layout.kolPanelWidth - 4, 3, 1);
}

void AnnounceMessage(Game& g, std::string_view text) {
  Windows& w = g.windows;
  TypeMessage(g, text, 10);
  Pause(g, 500);
  // The message stays on the backdrop's top row, right above the board.
  WriteTextPaced(g, w.stripeBox, text, 'N', 'w', 7, 1, 0);
  // The text already stands on the backdrop, so emptying the box and moving it back does not lose
  // it.
  ClearMessageLine(g);
  g.places.messageTop = g.layout.panelTopY;
  PlaceMessageBox(g, 0);
  Pause(g, 500);
}

// The row only grows and the loop ends only on equality, so target must not be less than
// bannerRow; an equal target places the boxes once and returns. The lowest title row moves first,
// so that each one steps into the row the one below has just left.
void LowerBanner(Game& g, int target, int movePause, int stepPause) {
  if (g.flow.showBanners == 0) return;
  Windows& w = g.windows;
  ShowBox(g, w.backdropBox, 0);
  ShowBox(g, w.noticeBox, 0);
  for (int i = 0; i < g.layout.titleRowCount; ++i) ShowBox(g, w.titleRowBoxes[i], 0);
  ShowBox(g, w.bannerEdgeBox, 0);
  ShowBox(g, w.bannerRuleBox, 0);
  int16_t& r = g.places.bannerRow;
  for (;;) {
    PlaceRow(g, w.bannerEdgeBox, r, 0);
    PlaceRow(g, w.bannerRuleBox, r - 1, movePause);
    PlaceBackdrop(g, r);
    PlaceRow(g, w.noticeBox, r - 5, movePause);
    for (int i = 6; i >= 0; --i) PlaceTitleRow(g, i, r, movePause);
    Pause(g, stepPause);
    if (r == target) {
      if (target == g.layout.bannerBottom) PlaySound(g, kToneBeep, 5, 0, true);
      return;
    }
    r += 1;
  }
}

// Here target must not exceed bannerRow, and the order is reversed: the top title row moves first
// and the hem last.
void RaiseBanner(Game& g, int target, int movePause, int stepPause) {
  if (g.flow.showBanners == 0) return;
  Windows& w = g.windows;
  int16_t& r = g.places.bannerRow;
  for (;;) {
    for (int i = 0; i < g.layout.titleRowCount; ++i) PlaceTitleRow(g, i, r, movePause);
    PlaceRow(g, w.noticeBox, r - 5, movePause);
    PlaceRow(g, w.bannerRuleBox, r - 1, 0);
    PlaceBackdrop(g, r);
    PlaceRow(g, w.bannerEdgeBox, r, movePause);
    Pause(g, stepPause);
    if (r == target) {
      if (target == g.layout.bannerTop) {
        ShowBox(g, w.topBarBox, 0);
        SetBrightBackgrounds(g);
      }
      return;
    }
    r -= 1;
  }
}

}  // namespace temiros
