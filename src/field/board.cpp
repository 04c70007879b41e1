// The board's cells and its empty columns.
#include "field/board.h"

#include "field/play_windows.h"
#include "platform/glyphs.h"
#include "services/colours.h"

namespace temiros {
void ClearBoard(Game& g, WindowId w) {
  // The board window's light grey is the colour of an empty cell, so empty cells need no ink.
  g.screen.UseWindow(w);
  g.screen.SetTextColor(kEmptyCell);
  g.screen.SetBackColor(kEmptyCell);
  g.screen.ClearWindow();
  for (auto& column : g.board.board) column.fill(kEmptyCell);
}

void SetCell(Game& g, WindowId w, int column, int row, int8_t code) {
  if (!IsBoardCell(column, row)) return;
  const int16_t colour = GameColourOf(g, code);
  g.board.board[column][row] = colour;
  DrawCell(g, w, column, row, colour, kFullBlock, kFullBlock);
}

int16_t EmptyColumnWeight(Game& g) {
  // The stacks have no gaps, so a column is empty exactly when its bottom cell is.
  int16_t sum = 0;
  for (int column = 0; column < kBoardColumns; ++column) {
    const bool empty = g.board.board[column][0] == kEmptyCell;
    g.board.columnEmpty[column] = empty ? 1 : 0;
    if (empty) sum += kColumnWeights[column];
  }
  return sum;
}

}  // namespace temiros
