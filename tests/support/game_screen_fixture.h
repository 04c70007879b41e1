// A run on the headless machine with the boxes of the game screen opened on the parking
// rectangle, as start-up leaves them, and the board column placed where the game screen has it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "panels/game_panels.h"
#include "support/laid_out_game.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {

class GameScreenTest : public LaidOutGameTest {
 protected:
  GameScreenTest() {
    // The board on columns 21..34, its backdrop on 15..40, as the main screen places them.
    const Layout& l = g.layout;
    g.places.boardLeftX = 21;
    g.places.boardRightX = 34;
    g.places.kolPanelX1 = 15;
    g.places.kolPanelX2 = 40;
    g.random.colourSequence[0] = 4;  // the first piece's bottom cell is light red
    Windows& w = g.windows;
    for (TextBox* box : {&w.leftPillarBox, &w.stripeBox, &w.rightPillarBox, &w.topBarBox,
                         &w.subBarBox, &w.bottomBarBox, &w.kolBox, &w.barBox, &w.pointsBox,
                         &w.scoreBox, &w.messageBox, &w.indicatorBox}) {
      OpenBox(g, *box, l.parkLeft, l.parkTop, l.parkRight, l.parkBottom);
    }
  }

  // The panels around the board laid out and shown in the main screen's order.
  void LayOutPanels() {
    Windows& w = g.windows;
    LayOutGamePanels(g);
    for (TextBox* box : {&w.stripeBox, &w.messageBox, &w.indicatorBox, &w.barBox, &w.pointsBox,
                         &w.scoreBox, &w.kolBox}) {
      ShowBox(g, *box, 0);
    }
  }
};

}  // namespace temiros
