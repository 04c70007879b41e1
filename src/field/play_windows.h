// The play field's own windows (board, reserve, carrier, corner) and the thin drawing layer
// over them: a board cell is two characters wide, row 0 is the bottom line of the window.
#pragma once

#include <cstdint>

#include "game.h"

namespace temiros {

// Opens a black window on x1..x2, y1..y2 into handle; with noFrame 0 it gets a black single
// frame (which the window service draws only on windows of at least 3 x 3). The new window is
// cleared, with its cursor and line wrap off.
void CreatePlayWindow(Game& g, WindowId& handle, int x1, int y1, int x2, int y2, int noFrame);

// Writes glyph1 and glyph2 into board cell (column, row) in colour on light grey. A cell off
// the board (columns 0..6, rows 0..14) is ignored; the current window is then left as it was.
void DrawCell(Game& g, WindowId w, int column, int row, int colour, uint8_t glyph1, uint8_t glyph2);

// Sets the window's background to the colour of a colour letter and clears it.
void PaintWindow(Game& g, WindowId w, int8_t letter);

void ShowPlayWindow(Game& g, WindowId w);
void HidePlayWindow(Game& g, WindowId w);

// Moves the window to x1..x2, y1..y2, then pauses (0 = no pause).
void PlaceWindow(Game& g, WindowId w, int x1, int y1, int x2, int y2, int pause);

// Two full blocks in the colour of piece colour code at (x, y) inside the window.
void DrawReserveCell(Game& g, WindowId w, int8_t code, int x, int y);

// Slides the window in a straight line from (fromX, fromY) to (toX, toY), keeping its size
// (widthMinus1, heightMinus1 are added for the far corner), pausing after every step but the
// last. A target that would leave the screen is ignored.
void SlideWindow(Game& g, WindowId w, int fromX, int toX, int widthMinus1, int fromY, int toY,
                 int heightMinus1, int pause);

}  // namespace temiros
