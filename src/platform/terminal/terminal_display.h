// The composed screen on the terminal through ncurses.
//
// The 80 x 25 cells are drawn in the top-left corner, black around them when the terminal is
// larger. Only the cells that changed since the last presentation are handed to ncurses, each
// attribute's colour pair comes from a table made once per display mode, and while the cursor
// is hidden ncurses leaves the terminal's cursor wherever the last update put it.
#pragma once

#include <array>
#include <cstdint>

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
  // How a cell attribute is drawn: its colour pair and its ncurses attributes.
  struct Look {
    int pair = 0;
    unsigned attributes = 0;
  };
  void MakeLooks(bool blinking);
  Look LookOf(uint8_t attr);
  int PairOf(int foreground, int background);

  int terminalColours_;
  std::array<Look, 256> looks_{};
  bool looksMade_ = false;
  bool looksBlinking_ = false;
  // The terminal has fewer colour pairs than the attributes need: pairs are allocated as cells
  // are drawn, and ncurses recycles the least recently used.
  bool pairsShort_ = false;
  ScreenCells drawn_{};  // what the terminal shows, when drawnValid_
  bool drawnValid_ = false;
};

}  // namespace temiros
