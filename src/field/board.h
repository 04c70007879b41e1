// The board (7 columns of 15 rows, colour numbers, row 0 at the bottom) and its empty
// columns.
#pragma once

#include <array>
#include <cstdint>

#include "game.h"

namespace temiros {

// Paints the window light grey and empties every slot of the board, the sentinel row included.
void ClearBoard(Game& g, WindowId w);

// Stores the colour number of code (a piece colour code 1..6, or 'N' for a removed cell) at
// (column, row) and draws it; a cell off the board is ignored.
void SetCell(Game& g, WindowId w, int column, int row, int8_t code);

// Refreshes columnEmpty and returns the summed weights of the empty columns (0..16).
int16_t EmptyColumnWeight(Game& g);

}  // namespace temiros
