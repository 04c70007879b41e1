// A run on the headless machine with one text box, and a way to find a box on the screen.
#pragma once

#include <gtest/gtest.h>

#include "support/laid_out_game.h"
#include "support/screen_text.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"

namespace temiros {

struct CellRect {
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;
  bool operator==(const CellRect&) const = default;
};

inline void PrintTo(const CellRect& r, std::ostream* os) {
  *os << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")";
}

// The bounding rectangle of the cells with the given background; all -1 when there is none.
inline CellRect FindBackground(const ScreenCells& cells, int background) {
  CellRect r;
  for (int y = 0; y < kScreenRows; ++y) {
    for (int x = 0; x < kScreenColumns; ++x) {
      if (BackgroundAt(cells, x, y) != background) continue;
      if (r.x1 < 0 || x < r.x1) r.x1 = x;
      if (r.y1 < 0) r.y1 = y;
      r.x2 = std::max(r.x2, x);
      r.y2 = y;
    }
  }
  return r;
}

class BoxTest : public LaidOutGameTest {
 protected:
  // Opens the box on the rectangle, shows it and clears it to a background of its own.
  void Open(int x1, int y1, int x2, int y2, char bg = 'Y') {
    OpenBox(g, box, x1, y1, x2, y2);
    ShowBox(g, box, 0);
    ClearBoxTo(g, box, bg);
  }

  TextBox box;
};

}  // namespace temiros
