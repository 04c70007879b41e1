// The layout table: the screen coordinates of every window, set once at start-up.
#include "services/layout.h"

namespace temiros {

void InitLayout(Game& g) {
  Layout& l = g.layout;

  // Every window is created on the parking rectangle; hidden boxes go back there.
  l.parkLeft = 74;
  l.parkTop = 20;
  l.parkRight = 75;
  l.parkBottom = 21;

  l.layoutTopY = 3;
  l.layoutBottomY = 24;
  l.panelTopY = l.layoutTopY + 1;

  l.boardTopY = 7;
  l.boardBottomY = 21;
  l.labelTopY = l.boardBottomY + 1;
  l.boardWidth = 14;
  l.kolPanelWidth = 26;

  l.leftPillarX2 = 8;
  l.rightPillarX1 = 71;

  l.barX = 6;
  l.barBottomY = 18;
  l.barBaseY = l.barBottomY - 2;
  g.points.barTopY = l.barBaseY;  // the chain bar starts at rest
  l.kolTopY = 9;

  l.clockLeft = 39;
  l.clockTop = 7;
  l.clockMid = l.clockLeft + 12;
  l.clockRight = l.clockMid + 21;

  l.scoreLeft = 31;

  l.escLeft = 5;
  l.escTop = 4;
  l.escRight = l.escLeft + 8;
  l.escBottom = l.escTop + 4;

  l.lastLeft = 63;
  l.lastTop = 15;
  l.lastRight = l.lastLeft + 9;
  l.lastBottom = l.lastTop + 8;
  l.reserveLeft = l.lastLeft + 4;
  l.reserveTop = l.lastTop + 4;

  l.dialogLeft = 26;
  l.dialogTop = 20;
  l.dialogRight = l.dialogLeft + 28;
  l.dialogBottom = l.dialogTop + 4;

  l.bannerLeft = 1;
  l.bannerRight = 78;
  l.bannerWidth = 78;
  l.bannerTop = 1;
  l.bannerBottom = 24;
  l.titleRowCount = 7;
}

}  // namespace temiros
