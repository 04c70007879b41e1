// A run on the headless machine with the boxes of the game screen opened on the parking
// rectangle, as start-up leaves them, and the board column placed where the game screen has it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "game.h"
#include "services/layout.h"
#include "setup/game_panels.h"
#include "setup/text_boxes.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {

class GameScreenTest : public ::testing::Test {
 protected:
  GameScreenTest() {
    InitLayout(g);
    // The board on columns 21..34, its backdrop on 15..40, as the main screen places them.
    Layout& l = g.layout;
    l.boardLeftX = 21;
    l.boardRightX = 34;
    l.kolPanelX1 = 15;
    l.kolPanelX2 = 40;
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

  ScreenCells Cells() const { return g.screen.Compose(); }
  std::string Text(int row, int x1, int x2) const { return ScreenText(Cells(), row, x1, x2); }
  // Attribute of one screen cell: background * 16 + foreground.
  int Attr(int x, int y) const {
    const ScreenCells c = Cells();
    return BackgroundAt(c, x, y) * 16 + ForegroundAt(c, x, y);
  }

  HeadlessMachine m;
  Game g{m};
};

}  // namespace temiros
