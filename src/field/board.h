// The board (7 columns of 15 rows, colour numbers, row 0 at the bottom), its empty columns and
// the line finder.
#pragma once

#include <array>
#include <cstdint>

#include "game.h"

namespace temiros {

inline constexpr int16_t boardColumns = kBoardColumns;
inline constexpr int16_t boardRows = kBoardRows;

// One step along a line of direction d is kLineSteps[d - 1]: 1 horizontal to the right,
// 2 vertical upward, 3 diagonal rising to the right, 4 diagonal rising to the left.
struct BoardStep {
  int column;
  int row;
};
inline constexpr std::array<BoardStep, 4> kLineSteps = {{{+1, 0}, {0, +1}, {+1, +1}, {-1, +1}}};

// Paints the window light grey and empties every slot of the board, the sentinel row included.
void ClearBoard(Game& g, WindowId w);

// Stores the colour number of code (a piece colour code 1..6, or 'N' for a removed cell) at
// (column, row) and draws it; a cell off the board is ignored.
void SetCell(Game& g, WindowId w, int column, int row, int8_t code);

// Refreshes columnEmpty and returns the summed weights of the empty columns (0..16).
int16_t EmptyColumnWeight(Game& g);

// Marks every straight run of three or more equal cells in lineMarks (plane 0 any line, 1..4
// by direction) and returns how many lines it found. Draws nothing.
int16_t FindLines(Game& g, WindowId w);

}  // namespace temiros
