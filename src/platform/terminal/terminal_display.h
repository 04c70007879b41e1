// The composed screen on the terminal through ncurses.
//
// The 80 x 25 cells are drawn in the top-left corner, black around them when the terminal is
// larger; ncurses sends only what changed since the last presentation.
#pragma once

#include "platform/screen.h"

namespace temiros {

class TerminalDisplay {
 public:
  // terminalColours: how many colours the terminal has (0 for none).
  explicit TerminalDisplay(int terminalColours) : terminalColours_(terminalColours) {}

  // everything: the terminal's contents are unknown (start, resize, continue), repaint all.
  void Draw(const ScreenCells& cells, const CursorPlace& cursor, bool blinking, bool everything);
  // A terminal too small for the screen shows only this request.
  void ShowEnlargeRequest(int columns, int rows);
  void Bell();

 private:
  int PairOf(int foreground, int background);

  int terminalColours_;
};

}  // namespace temiros
