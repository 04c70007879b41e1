// A run on the headless machine with the layout table set, and readers of its composed screen.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game.h"
#include "services/layout.h"
#include "support/headless_machine.h"
#include "support/screen_text.h"

namespace temiros {

class LaidOutGameTest : public ::testing::Test {
 protected:
  LaidOutGameTest() { InitLayout(g); }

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
