/*
 * Lays out the boxes around the board and keeps the points on show in step with the counters in
 * g.points. During a turn CreditPoints adds to the running counters and displays them;
 * SettleTurnPoints then brings the chain bar down and moves turnPoints into the score.
 * LayOutGamePanels gives the boxes their places and needs g.places and the colour sequence filled
 * in beforehand.
 */
#include "panels/game_panels.h"

#include "services/colours.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/column_shape.h"
#include "widgets/number_fields.h"

namespace temiros {
namespace {

// The column-shaped backdrop around the board: capital, shaft and base.
constexpr ShapeRow kBackdrop[] = {
    {1, 3, 3, 22, false},   {4, 4, 5, 18, false},   {5, 18, 7, 14, true},   {19, 19, 7, 14, false},
    {20, 20, 5, 18, false}, {21, 21, 3, 22, false}, {22, 22, 1, 26, false},
};

}  // namespace

void LayOutGamePanels(Game& g) {
  Places& pos = g.places;
  Windows& w = g.windows;
  const Layout& l = g.layout;
  MoveBox(g, w.stripeBox, pos.kolPanelX1, l.layoutTopY, pos.kolPanelX2, l.layoutBottomY, 0);
  DrawShape(g, w.stripeBox, kBackdrop);

  MoveBox(g, w.indicatorBox, pos.boardLeftX, l.labelTopY, pos.boardRightX, l.labelTopY + 1, 0);
  RepeatCharColoured(g, w.indicatorBox, '_', g.layout.boardWidth, 'W', 'w', 1, 1, 0);

  pos.messageTop = l.panelTopY;
  PlaceMessageBox(g, 0);
  FrameBox(g, w.messageBox, 'W', 'N', kNoFrameKind, kNoTitle);
  WriteUnderline(g, w.messageBox, 2, 1, 2);
  WriteUnderline(g, w.messageBox, 2, 13, 2);
  WriteUnderline(g, w.messageBox, 4, 1, 3);
  WriteUnderline(g, w.messageBox, 4, 11, 3);
  // The swatch above the middle column shows the colour of the first piece's bottom cell.
  const auto firstColour = GameColourOf(g, static_cast<int8_t>(g.random.colourSequence[0]));
  WriteBar(g, w.messageBox, static_cast<char>(firstColour), 2, 7, 2);

  MoveBox(g, w.kolBox, pos.barX, l.kolTopY, pos.barX + 10, l.kolTopY + 2, 0);
  // The chain bar starts at rest.
  g.points.barTopY = pos.barBaseY;
  // PlaceChainBar takes the bar's top from barTopY, so the resting value has to be set before this
  // call.
  PlaceChainBar(g, 0);
  MoveBox(g, w.pointsBox, pos.barX + 3, pos.barBottomY - 1, pos.barX + 7, pos.barBottomY + 2, 0);
  MoveBox(g, w.scoreBox, pos.barX, pos.barBottomY, pos.barX + 10, pos.barBottomY + 2, 0);

  FrameBox(g, w.kolBox, 'W', 'b', kDoubleFrameKind, " KOL ");
  FrameBox(g, w.scoreBox, 'W', 'R', kDoubleFrameKind, " SCORE ");
  FrameBox(g, w.barBox, 'w', 'R', kNoFrameKind, kNoTitle);
  PaintBoxFrame(g, w.barBox, 'W', 'R', kSingleFrameKind, kNoTitle);
  FrameBox(g, w.pointsBox, 'W', 'R', kNoFrameKind, kNoTitle);
}

void PlaceMessageBox(Game& g, int pause) {
  const Places& pos = g.places;
  MoveBox(g, g.windows.messageBox, pos.boardLeftX, pos.messageTop, pos.boardRightX,
          pos.messageTop + 2, pause);
}

void ClearMessageLine(Game& g) {
  WriteBar(g, g.windows.messageBox, 'N', g.layout.boardWidth, 1, 1);
}

// Only the top edge follows barTopY while the bottom stays fixed, so a smaller barTopY means a
// taller bar.
void PlaceChainBar(Game& g, int pause) {
  const Places& pos = g.places;
  MoveBox(g, g.windows.barBox, pos.barX + 2, g.points.barTopY, pos.barX + 8, pos.barBottomY + 2,
          pause);
}

// Each chain step has its own line in the bar, row chainStep + 1, so step 2 writes on row 3. The
// pause grows with the points: 4 points wait 60. Neither this method nor SettleTurnPoints resets
// minutePoints or removalPoints.
void CreditPoints(Game& g, int points) {
  PointsState& p = g.points;
  p.turnPoints = static_cast<int16_t>(p.turnPoints + points);
  p.minutePoints = static_cast<int16_t>(p.minutePoints + points);
  WriteSignedRight(g, g.windows.pointsBox, '+', p.turnPoints, 5, 1);
  p.removalPoints = static_cast<int16_t>(p.removalPoints + points);
  WriteNumberOverTemplate(g, g.windows.barBox, "_____", p.removalPoints, 1, g.flow.chainStep + 1);
  Pause(g, 15 * points);
}

// The amount is only a switch; what joins the score is turnPoints. With score 100, turnPoints 12
// and amount 5, the score becomes 112 and turnPoints 0. With amount 0 both keep their values, but
// the points box is blanked all the same.
void SettleTurnPoints(Game& g, int amount) {
  PointsState& p = g.points;
  const int16_t base = g.places.barBaseY;
  if (p.barTopY >= base) {
    p.barTopY = base;
    PlaceChainBar(g, 0);
  } else {
    // The bar comes down one row at a time, slower after a longer chain.
    while (p.barTopY < base) {
      // chainStep must still hold the finished chain's value here: at 3, a bar two rows above its
      // base takes two moves with a pause of 60 each.
      p.barTopY += 1;
      PlaceChainBar(g, 20 * g.flow.chainStep);
    }
  }
  ClearBox(g, g.windows.barBox);
  if (amount != 0) {
    p.score = static_cast<int16_t>(p.score + p.turnPoints);
    WriteNumberCentred(g, g.windows.scoreBox, p.score, 11, 1);
    p.turnPoints = 0;
  }
  WriteTextPaced(g, g.windows.pointsBox, "_____", 'W', 'R', 1, 1, 0);
}

// The column counts from 0, as it indexes kColumnBonusTexts directly. The label goes to the upper
// row, and the two underscores wipe the copy that DimColumnLabel leaves on the lower one.
void LightColumnLabel(Game& g, int column) {
  const int x = CellWindowX(column);
  WriteTextPaced(g, g.windows.indicatorBox, kColumnBonusTexts[column], 'W', 'N', x, 1, 0);
  RepeatCharColoured(g, g.windows.indicatorBox, '_', 2, 'W', 'w', x, 2, 0);
}

void DimColumnLabel(Game& g, int column) {
  const int x = CellWindowX(column);
  TextBox& box = g.windows.indicatorBox;
  RepeatCharColoured(g, box, ' ', 2, 'W', 'N', x, 1, 0);
  WriteTextPaced(g, box, kColumnBonusTexts[column], 'N', 'w', x, 2, 0);
  // This covers the sign of the label just written, so "+3" ends as "_3"; drawn before the label,
  // the underscore would be overwritten.
  RepeatCharColoured(g, box, '_', 1, 'W', 'w', x, 2, 0);
}

}  // namespace temiros
