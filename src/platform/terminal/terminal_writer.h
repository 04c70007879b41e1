// The bytes that bring the terminal from one presented screen to the next.
//
// ncurses ends every update by giving the terminal back its default colours and attributes, and
// sends foreground and background at every change of colour pair; in play that is more than
// half of what it writes. Between two full repaints by ncurses the screen's changes are written
// here instead: the terminal keeps its colours from one update to the next, and only what differs
// from the colours in effect is sent. The sequences come from the terminal description, so the
// colours shown are the same as ncurses would show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/terminal_colours.h"

namespace temiros {

// The terminal's own sequences, taken from its description once.
struct TerminalCodes {
  std::vector<std::string> moves;  // to each screen cell, row by row
  std::array<std::string, 256> foregrounds;
  std::array<std::string, 256> backgrounds;
  std::string plain;  // no attributes, the default colours
  std::string bold;
  std::string reverse;
};

// No attributes and the terminal's default colours, as the plain sequence leaves it; no cell is
// drawn in them.
inline constexpr TerminalColours kPlainLook{-1, -1, false, false};

// What the terminal is known to be in after the bytes written so far.
struct TerminalState {
  bool lookKnown = false;
  TerminalColours look;  // colours and attributes in effect, when lookKnown
  bool placeKnown = false;
  int place = 0;  // the cell the cursor is on, when placeKnown
};

// Appends to out the bytes that turn the cells `before` into `after` on a terminal in `state`,
// and updates state. looks holds the terminal colours of every attribute.
void WriteChanges(const ScreenCells& before, const ScreenCells& after,
                  const std::array<TerminalColours, 256>& looks, const TerminalCodes& codes,
                  TerminalState& state, std::string& out);

// Appends the bytes that put the cursor on a cell.
void WriteCursorPlace(int place, const TerminalCodes& codes, TerminalState& state,
                      std::string& out);

}  // namespace temiros
