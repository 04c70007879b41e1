// The composed screen on the terminal through ncurses.
//
// The 80 x 25 cells are drawn in the top-left corner, black around them when the terminal is
// larger. A full repaint (start, resize, continue, a change of display mode) goes through
// ncurses, each attribute's colour pair from a table made once per display mode; the changes
// between full repaints are written by the terminal writer, which keeps the colours in effect
// from one update to the next. While the cursor is hidden it stays wherever the last update
// put it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/screen.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_writer.h"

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
  // Whether the writer can show the changes on this terminal as ncurses would.
  bool WriterUsable();
  void WriteChanges(const ScreenCells& cells, const CursorPlace& cursor);
  // ncurses knows nothing of what the writer sent: before it draws, the terminal goes back to
  // plain colours and ncurses repaints everything.
  void HandBackToNcurses();

  int terminalColours_;
  std::array<Look, 256> looks_{};
  bool looksMade_ = false;
  bool looksBlinking_ = false;
  // The terminal has fewer colour pairs than the attributes need: pairs are allocated as cells
  // are drawn, and ncurses recycles the least recently used.
  bool pairsShort_ = false;
  ScreenCells drawn_{};  // what the terminal shows, when drawnValid_
  bool drawnValid_ = false;
  std::array<TerminalColours, 256> colours_{};  // of every attribute, for the writer
  TerminalCodes codes_;
  bool codesMade_ = false;
  bool codesComplete_ = false;  // the terminal has every sequence the writer needs
  TerminalState state_;
  bool written_ = false;  // the writer has written since ncurses last drew
};

}  // namespace temiros
