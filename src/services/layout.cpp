// The layout table's positions that move during a run, set to where they start.
#include "services/layout.h"

namespace temiros {

void InitLayout(Game& g) {
  const Layout& l = g.layout;
  Places& p = g.places;
  p.clockLeft = l.clockLeft;
  p.leftPillarX2 = l.leftPillarX2;
  p.barX = l.barX;
  p.barBottomY = l.barBottomY;
  p.barBaseY = l.barBaseY;
  g.points.barTopY = l.barBaseY;  // the chain bar starts at rest
}

}  // namespace temiros
